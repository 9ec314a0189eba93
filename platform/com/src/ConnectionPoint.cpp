/*
 * Connects a source object to its event sinks: ConnectionPoints looks up the point for an outgoing
 * interface, Advise stores a sink under a cookie, and fire calls the stored sinks. A point has no
 * reference count of its own but passes AddRef and Release to its container, so holding a point
 * keeps the container alive. Each stored sink carries one reference, given back by Unadvise or
 * disconnectAll.
 */
#include "com/ConnectionPoint.h"

#include <algorithm>

namespace com {

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, REFIID source)
    : container_(container), source_(source) {}

ConnectionPoint::~ConnectionPoint() {
    disconnectAll();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // Only the point's own interfaces are answered; the container is reached through
    // GetConnectionPointContainer.
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionPoint::AddRef() {
    return container_.AddRef();
}

ULONG ConnectionPoint::Release() {
    return container_.Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr)
        return E_POINTER;
    *iid = source_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (container == nullptr)
        return E_POINTER;
    *container = &container_;
    container_.AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (cookie != nullptr)
        *cookie = 0;
    // The ledger is asked before the arguments are checked, so a call with a null sink is counted
    // too and can use up a planned failure.
    const HRESULT due = ledger_.answer("Advise");
    if (FAILED(due))
        return due;
    if (sink == nullptr || cookie == nullptr)
        return E_POINTER;
    void* outgoing = nullptr;
    if (FAILED(sink->QueryInterface(source_, &outgoing)) || outgoing == nullptr)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    // The reference from QueryInterface is kept as the connection's own, hence no AddRef. The cast
    // from void* needs source_ to name an interface that derives from IDispatch. A sink advised
    // twice gets two cookies and is called twice by fire.
    sinks_[*cookie] = static_cast<IDispatch*>(outgoing);
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    const HRESULT due = ledger_.answer("Unadvise");
    if (FAILED(due))
        return due;
    const auto it = sinks_.find(cookie);
    if (it == sinks_.end())
        return CONNECT_E_NOCONNECTION;
    IDispatch* sink = it->second;
    // The entry goes before the Release, which may run the sink's destructor and lead back into
    // this point; the map must no longer hold the sink then.
    sinks_.erase(it);
    sink->Release();
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections != nullptr)
        *connections = nullptr;
    return E_NOTIMPL;
}

HRESULT ConnectionPoint::fire(DISPID dispId, const std::vector<VARIANT>& arguments) {
    // The connections of this moment, each called only while it is still advised and held during
    // its call, so a sink that unadvises in it stays alive. A sink whose AddRef answers 1 counts no
    // references: it is a part of its owner (the add-ins' event sinks), which may delete itself in
    // the call, so such a sink is not touched again afterwards.
    std::vector<DWORD> cookies;
    cookies.reserve(sinks_.size());
    for (const auto& entry : sinks_)
        cookies.push_back(entry.first);
    // DISPPARAMS takes arguments last first: for (a, b), rgvarg[0] is b. These are flat copies, so
    // strings and references still belong to the caller and are not cleared here.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    HRESULT first = S_OK;
    for (DWORD cookie : cookies) {
        // Looked up afresh for each cookie, because a sink's Invoke may change the map and make a
        // kept iterator invalid. Sinks advised during the loop are not in cookies and wait for the
        // next fire.
        const auto it = sinks_.find(cookie);
        if (it == sinks_.end())
            continue;
        IDispatch* sink = it->second;
        const bool counted = sink->AddRef() > 1;
        DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                          static_cast<UINT>(reversed.size()), 0};
        VARIANT result;
        VariantInit(&result);
        const HRESULT hr = sink->Invoke(dispId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                        &result, nullptr, nullptr);
        VariantClear(&result);
        // A failing sink does not stop the others; the first failure is what the caller gets.
        if (FAILED(hr) && SUCCEEDED(first))
            first = hr;
        if (counted)
            sink->Release();
    }
    return first;
}

void ConnectionPoint::disconnectAll() {
    std::map<DWORD, IDispatch*> sinks;
    // The map is emptied before any Release, so an Unadvise made from within one finds no
    // connection and cannot release the sink a second time.
    sinks.swap(sinks_);
    for (auto& entry : sinks)
        entry.second->Release();
}

ConnectionPoints::ConnectionPoints(IConnectionPointContainer& container, const std::vector<IID>& sources) {
    for (const IID& source : sources)
        points_.push_back(std::make_unique<ConnectionPoint>(container, source));
}

HRESULT ConnectionPoints::find(REFIID riid, IConnectionPoint** point) {
    if (point == nullptr)
        return E_POINTER;
    *point = nullptr;
    const HRESULT due = ledger_.answer("FindConnectionPoint");
    if (FAILED(due))
        return due;
    ConnectionPoint* found = this->point(riid);
    if (found == nullptr)
        return CONNECT_E_NOCONNECTION;
    *point = found;
    // This counts on the container, and the caller's Release on the point undoes it.
    found->AddRef();
    return S_OK;
}

// Gives a plain pointer without adding a reference, or null when no point has this interface; the
// point stays owned by points_.
ConnectionPoint* ConnectionPoints::point(REFIID riid) {
    const auto it =
        std::find_if(points_.begin(), points_.end(),
                     [&](const std::unique_ptr<ConnectionPoint>& p) { return p->source() == riid; });
    return it != points_.end() ? it->get() : nullptr;
}

}  // namespace com
