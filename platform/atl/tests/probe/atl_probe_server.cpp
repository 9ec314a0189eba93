// An ATL-style in-process server for the tests: an aggregatable dual class and a class that refuses
// aggregation, with registry scripts and a type library among its built-in resources.
#include "ProbeClasses.h"
#include "atl/Atl.h"
#include "win32/ResourceModule.h"

VYR_COM_INTERFACE_ID(IWidget, IID_IWidget);

const win32::ResourceModule& probeResources();

namespace {

// Passes the handle of the built-in resources to the module base, which is where the registry
// scripts and the type library are kept.
class ProbeModule : public atl::CAtlDllModule {
  public:
    ProbeModule() : CAtlDllModule(probeResources().handle()) {}
};

ProbeModule module;

// Callers reach the widget in two ways: directly through IWidget, or late bound through the table
// in dispatchMembers. The handlers there call the same get_Size and Grow, so both ways act on one
// size_.
class CWidget : public atl::CComObjectRoot,
                public atl::CComCoClass<CWidget>,
                public atl::IDispatchImpl<CWidget, IWidget> {
  public:
    static const CLSID& classId() { return kWidgetClass; }
    DECLARE_REGISTRY_RESOURCEID(101)

    BEGIN_COM_MAP(CWidget)
    COM_INTERFACE_ENTRY(IWidget)
    COM_INTERFACE_ENTRY2(IDispatch, IWidget)
    END_COM_MAP()

    HRESULT get_Size(LONG* size) override {
        if (size == nullptr)
            return E_POINTER;
        *size = size_;
        return S_OK;
    }
    HRESULT Grow(LONG by) override {
        size_ += by;
        return S_OK;
    }

    // Ties each member's name and DISPID to one kind of call and a handler. The table is a local
    // static, built on the first call, so the returned reference stays valid afterwards.
    static const std::vector<atl::DispatchMember<CWidget>>& dispatchMembers() {
        static const std::vector<atl::DispatchMember<CWidget>> members{
            {L"Size", kWidgetSize, DISPATCH_PROPERTYGET,
             [](CWidget& self, DISPPARAMS&, VARIANT* result) {
                 if (result == nullptr)
                     return E_POINTER;
                 // VariantInit sets the type without freeing earlier content. The type is set by
                 // hand because get_Size writes straight into lVal.
                 VariantInit(result);
                 result->vt = VT_I4;
                 return self.get_Size(&result->lVal);
             }},
            {L"Grow", kWidgetGrow, DISPATCH_METHOD, [](CWidget& self, DISPPARAMS& params, VARIANT*) {
                 // A missing argument arrives as null and is reported as a wrong count. The value
                 // is not converted, so a VT_I2 argument is refused as a type mismatch.
                 const VARIANT* by = com::dispatchArgument(params, 0);
                 if (by == nullptr)
                     return DISP_E_BADPARAMCOUNT;
                 if (by->vt != VT_I4)
                     return DISP_E_TYPEMISMATCH;
                 return self.Grow(by->lVal);
             }}};
        return members;
    }

  private:
    // Starts at 1, which the tests count on: Grow(4) on a new widget makes it 5.
    LONG size_ = 1;
};

OBJECT_ENTRY_AUTO(CWidget)

class CSolo : public atl::CComObjectRoot, public atl::CComCoClass<CSolo>, public IUnknown {
  public:
    static const CLSID& classId() { return kSoloClass; }
    // Makes creation with an outer object fail with CLASS_E_NOAGGREGATION, even when IUnknown is
    // asked for.
    DECLARE_NOT_AGGREGATABLE(CSolo)
    DECLARE_REGISTRY_RESOURCEID(102)

    BEGIN_COM_MAP(CSolo)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()
};

OBJECT_ENTRY_AUTO(CSolo)

}  // namespace

// C linkage keeps the plain function name and default visibility exports it, so the tests can look
// these functions up by name.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT HRESULT DllCanUnloadNow() {
    return module.DllCanUnloadNow();
}
PROBE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    return module.DllGetClassObject(clsid, riid, object);
}
PROBE_EXPORT HRESULT DllRegisterServer() {
    return module.DllRegisterServer();
}
PROBE_EXPORT HRESULT DllUnregisterServer() {
    return module.DllUnregisterServer();
}
// An extra export for the tests, which otherwise see only the yes or no of DllCanUnloadNow.
PROBE_EXPORT long atl_probe_lock_count() {
    return module.GetLockCount();
}
