/*
 * Gives an object its COM event side: clients look up a connection point by interface, and the
 * object fires events through it. The points come from the same interface list that disconnectAll
 * walks. FindConnectionPoint asks Calls first, and a failed answer ends it before the lookup.
 */
#include "solidworks/EventSource.h"

#include "solidworks/Calls.h"

namespace sw {

EventSource::EventSource(const std::vector<IID>& sources, std::string owner)
    : sources_(sources), points_(*this, sources), owner_(std::move(owner)) {}

HRESULT EventSource::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points != nullptr)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT EventSource::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    if (point != nullptr)
        *point = nullptr;
    const Answer answer = Calls::enter("IConnectionPointContainer::FindConnectionPoint", owner_);
    if (answer.failed())
        return answer.result;
    return points_.find(riid, point);
}

// An interface without a point here counts as success, so callers need not check for one first.
HRESULT EventSource::fire(REFIID source, DISPID dispId, const std::vector<VARIANT>& arguments) {
    com::ConnectionPoint* target = points_.point(source);
    return target != nullptr ? target->fire(dispId, arguments) : S_OK;
}

std::size_t EventSource::connections(REFIID source) {
    com::ConnectionPoint* target = points_.point(source);
    return target != nullptr ? target->connectionCount() : 0;
}

void EventSource::disconnectAll() {
    for (const IID& source : sources_)
        points_.point(source)->disconnectAll();
}

}  // namespace sw
