#pragma once

#include <vector>

#include "com/ConnectionPoint.h"
#include "solidworks/ComObject.h"

namespace sw {

// The event connection points of one stand-in object (application, document, view), answered for
// it as its interface fallback: advising and firing go through here.
class VYR_VISIBLE EventSource final : public ComObject<IConnectionPointContainer> {
  public:
    EventSource(const std::vector<IID>& sources, std::string owner);

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    // Calls method `dispId` of the outgoing interface `source` on every advised sink; S_OK when
    // the object does not source it.
    HRESULT fire(REFIID source, DISPID dispId, const std::vector<VARIANT>& arguments = {});
    std::size_t connections(REFIID source);
    // The connection point of `source` (for failures on demand), null when not sourced.
    com::ConnectionPoint* point(REFIID source) { return points_.point(source); }
    com::ConnectionPoints& points() { return points_; }
    // The object goes away: every sink is let go.
    void disconnectAll();

  private:
    ~EventSource() override = default;

    std::vector<IID> sources_;
    com::ConnectionPoints points_;
    std::string owner_;
};

}  // namespace sw
