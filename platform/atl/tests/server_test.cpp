// The ATL-style probe server registered, created and unloaded through platform/com, as a CAD
// system loads an add-in.
#include <gtest/gtest.h>

#include "ProbeClasses.h"
#include "TestRegistry.h"
#include "atl/CComPtr.h"
#include "com/Com.h"
#include "platform/Environment.h"
#include "platform/Library.h"
#include "platform/Path.h"

VYR_COM_INTERFACE_ID(IWidget, IID_IWidget);

namespace {

// The registry member comes before the library, so it is built first and destroyed last. Its
// variables are in place when SetUp looks for the server, and the library handle is gone before
// the folder is removed.
class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const platform::PathParts parts =
            platform::splitPath(platform::Environment::value("ATL_PROBE_SERVER"));
        library = platform::Library::load(parts.folder, parts.name);
        ASSERT_TRUE(library.isLoaded()) << library.error();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    // Clears failures a test armed but did not use up, so they cannot strike the next one, and
    // lets COM drop idle libraries before it shuts down.
    void TearDown() override {
        com::ComFaults::clear();
        CoFreeUnusedLibraries();
        CoUninitialize();
    }
    // The looked-up address is cast without a check, so the name must be an export that takes
    // nothing and returns an HRESULT.
    HRESULT call(const char* function) { return library.function<HRESULT (*)()>(function)(); }
    long locks() { return library.function<long (*)()>("atl_probe_lock_count")(); }

    TestRegistry registry;
    platform::Library library;
};

const std::string kWidgetKey = "HKCR\\CLSID\\{7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A81}";
// The library's id ends in 80, one below the widget class, so the two keys are easy to mix up.
const std::string kTypeLibKey = "HKCR\\TypeLib\\{7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A80}";

TEST_F(ServerTest, RegistersEveryClassAndItsTypeLibrary) {
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    EXPECT_EQ(com::Registry::getString(kWidgetKey + "\\InprocServer32", ""), library.path());
    EXPECT_TRUE(com::Registry::keyExists("HKCR\\CLSID\\{7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A82}"));
    EXPECT_EQ(com::Registry::getString(kTypeLibKey + "\\1.0", ""), std::string("atl_probe 1.0 Type Library"));
    EXPECT_EQ(com::Registry::getString(kTypeLibKey + "\\1.0\\0\\win32", ""), library.path());
    EXPECT_EQ(com::Registry::getString("HKCR\\Interface\\{7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A83}", ""),
              std::string("IWidget"));

    ASSERT_EQ(call("DllUnregisterServer"), S_OK);
    EXPECT_FALSE(com::Registry::keyExists(kWidgetKey));
    EXPECT_FALSE(com::Registry::keyExists(kTypeLibKey));
    EXPECT_FALSE(com::Registry::keyExists("HKCR\\Interface\\{7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A83}"));
    // The shared CLSID key outlives the classes registered below it.
    EXPECT_TRUE(com::Registry::keyExists("HKCR\\CLSID"));
}

TEST_F(ServerTest, AFailingTypeLibraryRegistrationIsReported) {
    // The armed failure is picked up by ComFaults::take at the top of registerFor, and
    // DllRegisterServer must pass the code on unchanged.
    com::ComFaults::failNext("RegisterTypeLib", TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(call("DllRegisterServer"), TYPE_E_REGISTRYACCESS);
    // Armed only now, after the first call, and under the other name, which is the one unregister
    // asks for.
    com::ComFaults::failNext("UnRegisterTypeLib", TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(call("DllUnregisterServer"), TYPE_E_REGISTRYACCESS);
}

TEST_F(ServerTest, ObjectsAndServerLocksKeepTheLibraryLoaded) {
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    atl::CComPtr<IWidget> widget;
    ASSERT_EQ(widget.CoCreateInstance(kWidgetClass), S_OK);
    // One living widget counts as one lock, which is enough to make DllCanUnloadNow answer
    // S_FALSE.
    EXPECT_EQ(locks(), 1);
    EXPECT_EQ(call("DllCanUnloadNow"), S_FALSE);
    LONG size = 0;
    ASSERT_EQ(widget->Grow(4), S_OK);
    ASSERT_EQ(widget->get_Size(&size), S_OK);
    // A new widget has size 1, and 1 + 4 = 5.
    EXPECT_EQ(size, 5);
    widget.Release();
    EXPECT_EQ(locks(), 0);

    atl::CComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kWidgetClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    // Holding the class factory does not count as a lock; a client has to call LockServer to keep
    // the server in.
    EXPECT_EQ(locks(), 0);
    factory->LockServer(TRUE);
    EXPECT_EQ(call("DllCanUnloadNow"), S_FALSE);
    factory->LockServer(FALSE);
    EXPECT_EQ(call("DllCanUnloadNow"), S_OK);
}

TEST_F(ServerTest, TheDualClassAnswersLateBoundCalls) {
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    atl::CComPtr<IDispatch> widget;
    ASSERT_EQ(widget.CoCreateInstance(kWidgetClass), S_OK);
    VARIANT by;
    VariantInit(&by);
    by.vt = VT_I4;
    by.lVal = 2;
    // Travels through IDispatch to the Grow entry of the widget's member table, taking the size
    // from 1 to 3.
    EXPECT_EQ(widget.Invoke1(kWidgetGrow, by), S_OK);
    com::ComVariant size;
    EXPECT_EQ(widget.GetProperty(kWidgetSize, size.put()), S_OK);
    EXPECT_EQ(size->lVal, 3);
    // Size is listed as a property read only, so calling it as a method finds no member.
    EXPECT_EQ(widget.Invoke0(kWidgetSize), DISP_E_MEMBERNOTFOUND);
    // Grow is found here, but its handler gets no argument and reports the count.
    EXPECT_EQ(widget.Invoke0(kWidgetGrow), DISP_E_BADPARAMCOUNT);
    // The lower-case spelling shows that name lookup ignores case. A wstring is used because
    // LPOLESTR points to text that is not const.
    std::wstring name = L"grow";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    EXPECT_EQ(widget->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, kWidgetGrow);
}

// An outer object for aggregation: it owns the inner IUnknown.
class Outer final : public com::Object<IDispatch> {
  public:
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    // Holds the inner object's own IUnknown, the one interface whose reference count stays with
    // the inner object and is not passed on to the outer.
    atl::CComPtr<IUnknown> inner;

  protected:
    // Tries the outer's own interfaces first, so IUnknown and IDispatch are answered by the outer,
    // and asks the inner object only for the rest.
    void* findInterface(REFIID riid) override {
        void* found = Object::findInterface(riid);
        if (found == nullptr && inner) {
            IUnknown* answer = nullptr;
            if (SUCCEEDED(inner->QueryInterface(riid, reinterpret_cast<void**>(&answer)))) {
                // The result is handed back without a reference of its own, so the one
                // QueryInterface added is given up. The pointer stays good because inner keeps the
                // object alive.
                answer->Release();
                found = answer;
            }
        }
        return found;
    }
};

TEST_F(ServerTest, AggregationIsAcceptedOrRefusedByClass) {
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    atl::CComPtr<IDispatch> outer;
    ASSERT_EQ(com::createObject<Outer>(IID_IDispatch, reinterpret_cast<void**>(&outer)), S_OK);
    // The cast holds because createObject was told to make an Outer; it gives access to inner and
    // to the reference count.
    Outer& owner = *static_cast<Outer*>(outer.p);
    void* none = nullptr;
    // COM allows an aggregated object to be created only through IUnknown, so asking for IWidget
    // is refused although the class can be aggregated.
    EXPECT_EQ(CoCreateInstance(kWidgetClass, outer, CLSCTX_INPROC_SERVER, IID_IWidget, &none),
              CLASS_E_NOAGGREGATION);
    // This request asks for IUnknown as it should; here the class itself refuses.
    EXPECT_EQ(CoCreateInstance(kSoloClass, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &none),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(CoCreateInstance(kWidgetClass, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&owner.inner)),
              S_OK);
    EXPECT_EQ(locks(), 1);
    // The inner interfaces are the outer object's: asked through them, IUnknown is the outer.
    atl::CComPtr<IWidget> widget;
    ASSERT_EQ(outer.QueryInterface(&widget), S_OK);
    atl::CComPtr<IUnknown> identity;
    ASSERT_EQ(widget.QueryInterface(&identity), S_OK);
    EXPECT_EQ(identity.p, static_cast<IUnknown*>(outer.p));
    // The three are outer, widget and identity. The widget pointer's reference is passed on to the
    // outer, while the one in inner is not counted here.
    EXPECT_EQ(owner.references(), 3u);
    // The widget pointer leads into the inner object, so it has to go before inner is released.
    // After that nothing holds the inner object and the lock count falls to 0.
    widget.Release();
    identity.Release();
    owner.inner.Release();
    EXPECT_EQ(locks(), 0);
}

}  // namespace
