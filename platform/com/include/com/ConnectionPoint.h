#pragma once

#include <map>
#include <memory>
#include <vector>

#include "com/CallLedger.h"
#include "com/ComObject.h"
#include "com/IConnectionPointContainer.h"
#include "platform/Visibility.h"

VYR_COM_INTERFACE_ID(IConnectionPoint, IID_IConnectionPoint);
VYR_COM_INTERFACE_ID(IConnectionPointContainer, IID_IConnectionPointContainer);

namespace com {

// The connection point of one outgoing dispatch interface, a part of its container object: its
// references are the container's. Advise asks the sink for the outgoing interface and keeps that
// reference under a new cookie (1, 2, ...) until Unadvise; fire calls every sink's Invoke.
// "Advise" and "Unadvise" can be failed on demand through ledger().
class VYR_VISIBLE ConnectionPoint final : public IConnectionPoint {
  public:
    ConnectionPoint(IConnectionPointContainer& container, REFIID source);
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    // Calls method `dispId` on every sink, in the order they were advised, with `arguments` in the
    // order written. S_OK, or the first failure of a sink (every sink is still called). A sink may
    // unadvise during the call.
    HRESULT fire(DISPID dispId, const std::vector<VARIANT>& arguments = {});

    const IID& source() const { return source_; }
    std::size_t connectionCount() const { return sinks_.size(); }
    bool isConnected(DWORD cookie) const { return sinks_.count(cookie) != 0; }
    CallLedger& ledger() { return ledger_; }
    // Drops every sink (the source goes away).
    void disconnectAll();

  private:
    IConnectionPointContainer& container_;
    IID source_;
    std::map<DWORD, IDispatch*> sinks_;
    DWORD nextCookie_ = 1;
    CallLedger ledger_;
};

// The connection points of one container object, one per outgoing interface; the object's
// FindConnectionPoint answers through find. "FindConnectionPoint" can be failed through ledger().
class VYR_VISIBLE ConnectionPoints {
  public:
    ConnectionPoints(IConnectionPointContainer& container, const std::vector<IID>& sources);
    ConnectionPoints(const ConnectionPoints&) = delete;
    ConnectionPoints& operator=(const ConnectionPoints&) = delete;

    // CONNECT_E_NOCONNECTION for an interface this object does not source.
    HRESULT find(REFIID riid, IConnectionPoint** point);
    // Null when this object does not source `riid`.
    ConnectionPoint* point(REFIID riid);
    CallLedger& ledger() { return ledger_; }

  private:
    std::vector<std::unique_ptr<ConnectionPoint>> points_;
    CallLedger ledger_;
};

}  // namespace com
