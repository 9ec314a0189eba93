/*
 * Checks the wrappers for text, variants, interface pointers and COM errors. The text and variant
 * tests count live BSTRs before an inner scope and again after it, so a string left behind shows
 * as a difference. They then make one allocation fail to see how each wrapper reports it. The
 * pointer test works on a small dispatch object that stores one number.
 */
#include <gtest/gtest.h>

#include "atl/CComBSTR.h"
#include "atl/CComPtr.h"
#include "atl/CComVariant.h"
#include "atl/ComError.h"
#include "com/Com.h"

namespace {

TEST(CComBSTR, OwnsItsTextAndThrowsWhenItCannotBeMade) {
    const std::size_t before = com::liveBstrCount();
    {
        atl::CComBSTR name(L"Dorvantrelle:DorvantrelleBar");
        atl::CComBSTR copy = name;
        // Different addresses mean the copy has its own string, so appending to it leaves name
        // unchanged.
        EXPECT_NE(copy.m_str, name.m_str);
        EXPECT_TRUE(copy == name);
        EXPECT_EQ(copy.Append(L"!"), S_OK);
        EXPECT_EQ(copy.str(), L"Dorvantrelle:DorvantrelleBar!");
        // The original text has 28 characters, and the added mark makes 29.
        EXPECT_EQ(copy.Length(), 29u);
        atl::CComBSTR empty;
        EXPECT_TRUE(!empty);
        EXPECT_EQ(empty.Length(), 0u);
        BSTR out = nullptr;
        EXPECT_EQ(name.CopyTo(&out), S_OK);
        // CopyTo hands out a new string that belongs to the caller; without this the count below
        // would be one too high.
        SysFreeString(out);
    }
    EXPECT_EQ(com::liveBstrCount(), before);
    com::ComFaults::failNext("SysAllocString", E_OUTOFMEMORY);
    // A constructor has no result to return, so the failed allocation comes out as an exception.
    EXPECT_THROW(atl::CComBSTR(L"x"), atl::CAtlException);
    EXPECT_EQ(com::liveBstrCount(), before);
}

TEST(CComVariant, HoldsTheAutomationTypesAndFreesThem) {
    const std::size_t before = com::liveBstrCount();
    {
        atl::CComVariant text(L"AMxAssemblyEnvironment");
        EXPECT_EQ(text.vt, VT_BSTR);
        atl::CComVariant number(0x11504);
        EXPECT_EQ(number.vt, VT_I4);
        EXPECT_EQ(number.lVal, 70916);
        atl::CComVariant flag(true);
        // VARIANT_TRUE is -1, not 1, so a plain conversion from bool would not match.
        EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
        atl::CComVariant copy(text);
        EXPECT_NE(copy.bstrVal, text.bstrVal);
        VARIANT out;
        VariantInit(&out);
        // Moves the string into out and leaves copy empty, so out has to be cleared by hand.
        EXPECT_EQ(copy.Detach(&out), S_OK);
        EXPECT_EQ(copy.vt, VT_EMPTY);
        VariantClear(&out);
    }
    EXPECT_EQ(com::liveBstrCount(), before);
    com::ComFaults::failNext("SysAllocString", E_OUTOFMEMORY);
    // Unlike CComBSTR, the variant does not throw: it turns into a VT_ERROR value that carries the
    // code.
    atl::CComVariant failed(L"x");
    EXPECT_EQ(failed.vt, VT_ERROR);
    EXPECT_EQ(failed.scode, E_OUTOFMEMORY);
}

// Ignores the member id, so a read or write under any id reaches the same stored number. Whatever
// is not a property put is treated as a read.
class Thing final : public com::DispatchObject<IDispatch> {
    HRESULT invokeMember(DISPID, WORD flags, DISPPARAMS& params, VARIANT* result, EXCEPINFO*,
                         UINT*) override {
        if (flags == DISPATCH_PROPERTYPUT) {
            // Automation passes the new value of a property as a named argument with this reserved
            // id, so PutProperty has to supply it.
            if (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                return DISP_E_PARAMNOTFOUND;
            stored = params.rgvarg[0].lVal;
            return S_OK;
        }
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = stored;
        return S_OK;
    }

  public:
    LONG stored = 0;
};

TEST(CComPtr, CountsReferencesAndMakesLateBoundCalls) {
    atl::CComPtr<IDispatch> thing;
    ASSERT_EQ(com::createObject<Thing>(IID_IDispatch, reinterpret_cast<void**>(&thing)), S_OK);
    Thing& object = *static_cast<Thing*>(thing.p);
    {
        atl::CComPtr<IDispatch> second = thing;
        atl::CComQIPtr<IUnknown> unknown(thing.p);
        EXPECT_TRUE(unknown);
        // The three holders are thing, second and unknown; the last two let go at the end of the
        // scope.
        EXPECT_EQ(object.references(), 3u);
    }
    EXPECT_EQ(object.references(), 1u);
    EXPECT_EQ(thing.PutProperty(5, atl::CComVariant(70916)), S_OK);
    atl::CComVariant value;
    EXPECT_EQ(thing.GetProperty(5, &value), S_OK);
    EXPECT_EQ(value.lVal, 70916);
    atl::CComPtr<IDispatch> none;
    // A call through an empty pointer is answered with an error and does not crash.
    EXPECT_EQ(none.Invoke0(1), E_POINTER);
    // The object does not offer this interface, so the failed query leaves the pointer empty.
    atl::CComQIPtr<IClassFactory> refused(thing.p);
    EXPECT_FALSE(refused);
}

TEST(ComError, CarriesItsResult) {
    try {
        _com_raise_error(E_NOINTERFACE);
        // Reached only if the line above returns instead of throwing.
        FAIL();
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), E_NOINTERFACE);
        EXPECT_EQ(error.ErrorText(), "0x80004002");
    }
}

}  // namespace
