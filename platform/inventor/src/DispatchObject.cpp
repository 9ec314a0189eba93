/*
 * A late-bound COM object whose members are handlers registered at run time. Registration fills
 * two tables, one from dispatch id to handlers and one from case-folded name to id; a caller goes
 * through GetIDsOfNames to an id and through invokeMember to the handler. Monitored calls run
 * between begin, which may order a failure in place of the real work, and end, which logs the
 * result, so the two must stay paired.
 */
#include "inventor/DispatchObject.h"

#include <algorithm>
#include <cwctype>

namespace inventor {

namespace {

// One counter for all objects of this class: the constructor hands it to the base class and
// liveCount reads it.
com::ObjectCount liveObjects;

// Member names are matched without regard to case, as automation does.
std::string folded(const std::wstring& name) {
    // Wide names are lowered and narrowed to match the keys made from narrow names at
    // registration: L"VALUE" becomes "value".
    std::string out;
    out.reserve(name.size());
    for (wchar_t c : name)
        out.push_back(static_cast<char>(std::towlower(static_cast<wint_t>(c))));
    return out;
}

std::string folded(const std::string& name) {
    std::string out = name;
    // Taking the character as unsigned matters, since tolower is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Turns a rule into what the caller sees. The empty variant and null object kinds report success,
// so they show how a caller copes with a call that worked but brought nothing usable.
HRESULT applyFailure(const FailureRule& rule, const std::string& source, VARIANT* result,
                     EXCEPINFO* exception) {
    switch (rule.kind) {
        case FailureKind::Hresult:
            return rule.result;
        case FailureKind::ComError:
            if (exception != nullptr) {
                *exception = EXCEPINFO{};
                const std::wstring wideSource(source.begin(), source.end());
                // By COM convention the caller frees these strings. The rule's own code travels in
                // scode, while the call itself returns DISP_E_EXCEPTION.
                exception->bstrSource = SysAllocString(wideSource.c_str());
                exception->bstrDescription = SysAllocString(rule.description.c_str());
                exception->scode = rule.result;
            }
            return DISP_E_EXCEPTION;
        case FailureKind::UnknownDispid:
            return DISP_E_MEMBERNOTFOUND;
        case FailureKind::EmptyVariant:
            if (result != nullptr)
                VariantInit(result);
            return S_OK;
        case FailureKind::NullObject:
            if (result != nullptr) {
                VariantInit(result);
                result->vt = VT_DISPATCH;
                result->pdispVal = nullptr;
            }
            return S_OK;
    }
    return E_FAIL;
}

}  // namespace

DispatchObject::DispatchObject(std::shared_ptr<CallMonitor> monitor, std::string className, std::string key)
    : com::DispatchObject<IDispatch, IConnectionPointContainer>(&liveObjects),
      monitor_(std::move(monitor)),
      className_(std::move(className)),
      key_(std::move(key)) {}

DispatchObject::~DispatchObject() = default;

DispatchObject* DispatchObject::create(std::shared_ptr<CallMonitor> monitor, std::string className,
                                       std::string key) {
    auto* object = new DispatchObject(std::move(monitor), std::move(className), std::move(key));
    // The pointer returned carries this reference, so whoever takes it over has to release it.
    object->AddRef();
    return object;
}

std::size_t DispatchObject::liveCount() {
    return static_cast<std::size_t>(liveObjects.live());
}

bool DispatchObject::answers(REFIID riid) const {
    return std::find(interfaces_.begin(), interfaces_.end(), riid) != interfaces_.end();
}

// Asked only by `from`: the object itself, whatever interface it is reached through.
constexpr IID kStandInObject = {0x4E56FFFF, 0x5A11, 0x4C0E, {0x9D, 0, 0, 0, 0, 0, 0, 0x02}};

// Finds the implementation behind a COM pointer by asking for an id that only this class knows; a
// foreign object refuses and gives null.
DispatchObject* DispatchObject::from(IUnknown* object) {
    if (object == nullptr)
        return nullptr;
    void* self = nullptr;
    if (FAILED(object->QueryInterface(kStandInObject, &self)) || self == nullptr)
        return nullptr;
    auto* found = static_cast<DispatchObject*>(self);
    // Gives back the reference QueryInterface added, so the result is borrowed and lasts only as
    // long as the caller's own reference.
    found->Release();
    return found;
}

void* DispatchObject::findInterface(REFIID riid) {
    // Answered before the monitor is asked, so these requests are neither logged nor failed, and
    // IUnknown gives the same pointer each time, as COM identity requires.
    if (riid == IID_IUnknown || riid == IID_IDispatch)
        return static_cast<IDispatch*>(this);
    // Must be this, uncast: from turns the void pointer straight back into a DispatchObject.
    if (riid == kStandInObject)
        return this;
    // The connection point container is offered only once source has been called.
    const bool known = answers(riid) || (riid == IID_IConnectionPointContainer && points_ != nullptr);
    void* found = nullptr;
    HRESULT hr = E_NOINTERFACE;
    // A rule of whatever kind has the same effect here: the interface is refused with
    // E_NOINTERFACE.
    if (const auto failure = monitor_->begin(className_, "QueryInterface", key_)) {
        (void)failure;
    } else if (known) {
        // The two bases lie at different addresses, so the cast has to match the interface asked
        // for. Registered interfaces are all served by the IDispatch pointer.
        found = riid == IID_IConnectionPointContainer
                    ? static_cast<void*>(static_cast<IConnectionPointContainer*>(this))
                    : static_cast<void*>(static_cast<IDispatch*>(this));
        hr = S_OK;
    }
    monitor_->end(className_, "QueryInterface", key_, 0, 0, hr);
    return found;
}

HRESULT DispatchObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points != nullptr)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT DispatchObject::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    if (point == nullptr)
        return E_POINTER;
    *point = nullptr;
    HRESULT hr = CONNECT_E_NOCONNECTION;
    // Only an Hresult rule brings its own code; other kinds become CONNECT_E_NOCONNECTION.
    if (const auto failure = monitor_->begin(className_, "FindConnectionPoint", key_))
        hr = failure->kind == FailureKind::Hresult ? failure->result : CONNECT_E_NOCONNECTION;
    else if (points_ != nullptr)
        hr = points_->find(riid, point);
    monitor_->end(className_, "FindConnectionPoint", key_, 0, 0, hr);
    return hr;
}

void DispatchObject::source(const std::vector<IID>& outgoing) {
    // A second call replaces the whole set, along with the points made before.
    points_ = std::make_unique<com::ConnectionPoints>(*this, outgoing);
}

com::ConnectionPoint* DispatchObject::connectionPoint(REFIID outgoing) {
    return points_ != nullptr ? points_->point(outgoing) : nullptr;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds) {
    if (names == nullptr || dispIds == nullptr || nameCount == 0)
        return E_POINTER;
    HRESULT hr = S_OK;
    if (const auto failure = monitor_->begin(className_, "GetIDsOfNames", key_)) {
        hr = failure->kind == FailureKind::Hresult ? failure->result : DISP_E_UNKNOWNNAME;
        // An ordered failure marks every name unknown, even registered ones.
        for (UINT i = 0; i < nameCount; ++i)
            dispIds[i] = DISPID_UNKNOWN;
    } else {
        for (UINT i = 0; i < nameCount; ++i) {
            const auto found =
                names[i] != nullptr ? names_.find(folded(std::wstring(names[i]))) : names_.end();
            // The loop goes on after a miss, so known names still get their ids while the result
            // reports DISP_E_UNKNOWNNAME.
            dispIds[i] = found != names_.end() ? found->second : DISPID_UNKNOWN;
            if (found == names_.end())
                hr = DISP_E_UNKNOWNNAME;
        }
    }
    monitor_->end(className_, "GetIDsOfNames", key_, 0, 0, hr);
    return hr;
}

HRESULT DispatchObject::invokeMember(DISPID dispId, WORD flags, DISPPARAMS& params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) {
    if (argumentError != nullptr)
        *argumentError = 0;
    const auto found = members_.find(dispId);
    // Resolved before begin so that rules and log get a name even for an unregistered id: 7
    // appears as "#7".
    const std::string member = found != members_.end() ? found->second.name : "#" + std::to_string(dispId);
    HRESULT hr = S_OK;
    // Keep this object alive while a handler runs, whatever the caller releases meanwhile.
    AddRef();
    // Rules come before the check for a missing member, so they can also act on ids that were
    // never registered.
    if (const auto failure = monitor_->begin(className_, member, key_)) {
        hr = applyFailure(*failure, className_, result, exception);
    } else if (found == members_.end()) {
        hr = DISP_E_MEMBERNOTFOUND;
    } else {
        hr = dispatch(found->second, flags, &params, result);
    }
    // Must come before Release, which may destroy the object and with it the names passed here.
    monitor_->end(className_, member, key_, dispId, flags, hr);
    Release();
    return hr;
}

HRESULT DispatchObject::dispatch(Member& member, WORD flags, DISPPARAMS* params, VARIANT* result) {
    // Gives handlers an empty argument list to work on when the caller passed none.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    Invocation call(flags, params != nullptr ? params : &none, result);
    if (call.isPut())
        return member.put ? member.put(call) : DISP_E_MEMBERNOTFOUND;
    // A call handler goes before a getter. Automation clients may set both flags for one call, and
    // a plain property still answers a method call through the next test.
    if ((flags & DISPATCH_METHOD) != 0 && member.call)
        return member.call(call);
    if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0 && member.get)
        return member.get(call);
    return DISP_E_MEMBERNOTFOUND;
}

// Registering an id again replaces both get and put, so leaving out put makes the property
// read-only. An earlier name for the id stays valid.
void DispatchObject::property(DISPID dispId, const std::string& name, MemberHandler get, MemberHandler put) {
    Member& member = members_[dispId];
    member.name = name;
    member.get = std::move(get);
    member.put = std::move(put);
    names_[folded(name)] = dispId;
}

// Sets only the call handler; get and put registered under the same id remain.
void DispatchObject::method(DISPID dispId, const std::string& name, MemberHandler call) {
    Member& member = members_[dispId];
    member.name = name;
    member.call = std::move(call);
    names_[folded(name)] = dispId;
}

// Adds another name for an id without touching its handlers or the name used in the log.
void DispatchObject::alias(const std::string& name, DISPID dispId) {
    names_[folded(name)] = dispId;
}

}  // namespace inventor
