#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/ConnectionPoint.h"
#include "com/DispatchObject.h"
#include "com/IDispatch.h"
#include "inventor/CallMonitor.h"
#include "inventor/Invocation.h"
#include "platform/Visibility.h"

namespace inventor {

using MemberHandler = std::function<HRESULT(Invocation&)>;

// The one COM object every Inventor object of the stand-in is: a table of members by DISPID (property
// getter, setter, method), the names GetIDsOfNames answers, and the IIDs it answers besides IUnknown
// and IDispatch. Every call goes through the session's monitor, which records it and may make it fail.
// An object that sources events also answers IConnectionPointContainer, with one connection point
// per outgoing interface. Objects come from `create` with one reference, which their creator hands
// on; they free themselves in their last Release.
class VYR_VISIBLE DispatchObject : public com::DispatchObject<IDispatch, IConnectionPointContainer> {
  public:
    DispatchObject(std::shared_ptr<CallMonitor> monitor, std::string className, std::string key);

    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID locale,
                          DISPID* dispIds) override;
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    const std::string& className() const { return className_; }
    const std::string& key() const { return key_; }
    bool answers(REFIID riid) const;
    bool knows(DISPID dispId) const { return members_.count(dispId) != 0; }
    // A new reference to this object, for handing out.
    IDispatch* reference() {
        AddRef();
        return static_cast<IDispatch*>(this);
    }

    // The state an object of the stand-in carries for its own kind (a matrix, a point, ...).
    template <class T>
    void hold(std::shared_ptr<T> state) {
        payload_ = std::move(state);
    }
    template <class T>
    std::shared_ptr<T> held() const {
        const auto* state = std::any_cast<std::shared_ptr<T>>(&payload_);
        return state != nullptr ? *state : nullptr;
    }
    // The stand-in object behind an interface pointer; null for an object from elsewhere. No
    // reference is taken and no call is counted.
    static DispatchObject* from(IUnknown* object);

    // Objects of all sessions alive now, so tests can prove that every object was freed.
    static std::size_t liveCount();

    // A new object holding one reference for the caller; its members are filled in next.
    static DispatchObject* create(std::shared_ptr<CallMonitor> monitor, std::string className,
                                  std::string key);

    // Filling the tables (done by whoever creates the object, before handing it out).
    void answer(REFIID riid) { interfaces_.push_back(riid); }
    void property(DISPID dispId, const std::string& name, MemberHandler get, MemberHandler put = {});
    void method(DISPID dispId, const std::string& name, MemberHandler call);
    // Another name GetIDsOfNames answers with `dispId`.
    void alias(const std::string& name, DISPID dispId);
    // Makes this object a source of the given outgoing interfaces.
    void source(const std::vector<IID>& outgoing);
    // The connection point of one outgoing interface; null when this object does not source it.
    com::ConnectionPoint* connectionPoint(REFIID outgoing);

  protected:
    ~DispatchObject() override;
    void* findInterface(REFIID riid) override;
    HRESULT invokeMember(DISPID dispId, WORD flags, DISPPARAMS& params, VARIANT* result, EXCEPINFO* exception,
                         UINT* argumentError) override;

  private:
    struct Member {
        std::string name;
        MemberHandler get;
        MemberHandler put;
        MemberHandler call;
    };
    HRESULT dispatch(Member& member, WORD flags, DISPPARAMS* params, VARIANT* result);

    std::shared_ptr<CallMonitor> monitor_;
    std::string className_;
    std::string key_;
    std::vector<IID> interfaces_;
    std::map<DISPID, Member> members_;
    std::map<std::string, DISPID> names_;
    std::unique_ptr<com::ConnectionPoints> points_;
    std::any payload_;
};

}  // namespace inventor
