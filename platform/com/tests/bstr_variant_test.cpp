/*
 * Tests BSTR allocation, the ComBstr and ComVariant wrappers, variant clearing and copying, and
 * the clearing of EXCEPINFO. Most of the tests take the number of live BSTRs at the start and
 * compare it afterwards, so a leak or a double free shows up as a wrong count. Comparing with the
 * starting number rather than zero keeps them independent of texts that already exist.
 * CountedUnknown does the same job for interface references.
 */
#include <gtest/gtest.h>

#include "com/Com.h"

namespace {

TEST(Bstr, KeepsLengthIncludingEmbeddedNulsAndEndsWithNul) {
    const std::size_t before = com::liveBstrCount();
    const wchar_t text[] = {L'a', L'\0', L'b'};
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 3 * sizeof(wchar_t));
    EXPECT_EQ(s[1], L'\0');
    EXPECT_EQ(s[2], L'b');
    // The terminator lies beyond the reported length of 3.
    EXPECT_EQ(s[3], L'\0');
    EXPECT_EQ(com::liveBstrCount(), before + 1);
    SysFreeString(s);
    EXPECT_EQ(com::liveBstrCount(), before);
}

TEST(Bstr, NullIsTheEmptyText) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    // Freeing null has to be harmless, as null stands for an empty text.
    SysFreeString(nullptr);
    // A null source with a length still allocates, here two characters and the terminator.
    BSTR zeros = SysAllocStringLen(nullptr, 2);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringLen(zeros), 2u);
    EXPECT_EQ(zeros[0], L'\0');
    SysFreeString(zeros);
}

TEST(Bstr, AllocationFailsOnDemand) {
    // The fault is used up by the first allocation, so the second ComBstr succeeds.
    com::ComFaults::failNext("SysAllocString", E_OUTOFMEMORY);
    com::ComBstr failed(L"text");
    EXPECT_FALSE(failed.ok());
    com::ComBstr next(L"text");
    EXPECT_EQ(next.str(), L"text");
}

TEST(Bstr, SmartTextFreesAndHandsOver) {
    const std::size_t before = com::liveBstrCount();
    {
        com::ComBstr a(std::wstring(L"wide"));
        com::ComBstr b = a;
        EXPECT_EQ(b.str(), L"wide");
        // Copying must allocate a second text; a shared pointer would be freed twice.
        EXPECT_NE(a.get(), b.get());
        BSTR raw = b.detach();
        // detach gives up ownership without freeing, so both texts still count until raw is freed
        // by hand.
        EXPECT_EQ(com::liveBstrCount(), before + 2);
        SysFreeString(raw);
        *a.put() = SysAllocString(L"other");
        EXPECT_EQ(a.str(), L"other");
    }
    EXPECT_EQ(com::liveBstrCount(), before);
}

// Counts references so tests see what variants do with interfaces.
class CountedUnknown final : public IUnknown {
  public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++count; }
    // Does not delete at zero, because the tests keep these objects on the stack.
    ULONG Release() override { return --count; }
    ULONG count = 1;
};

TEST(Variant, ClearFreesWhatTheVariantOwns) {
    const std::size_t before = com::liveBstrCount();
    CountedUnknown object;
    VARIANT text, unknown, byRef, number;
    VariantInit(&text);
    VariantInit(&unknown);
    VariantInit(&byRef);
    VariantInit(&number);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"owned");
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &object;
    // Gives the variant a reference of its own: the count goes to 2, and VariantClear brings it
    // back to 1.
    object.AddRef();
    BSTR kept = SysAllocString(L"kept");
    // With VT_BYREF the variant only points at kept, so clearing must not free the text.
    byRef.vt = VT_BSTR | VT_BYREF;
    byRef.pbstrVal = &kept;
    number.vt = VT_R8;
    number.dblVal = 2.5;
    for (VARIANT* v : {&text, &unknown, &byRef, &number}) {
        EXPECT_EQ(VariantClear(v), S_OK);
        EXPECT_EQ(v->vt, VT_EMPTY);
    }
    EXPECT_EQ(object.count, 1u);
    EXPECT_EQ(com::liveBstrCount(), before + 1);  // the referenced text is not the variant's
    SysFreeString(kept);
    VARIANT unknownType;
    VariantInit(&unknownType);
    // A type VariantClear does not know must be reported rather than cleared silently.
    unknownType.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&unknownType), DISP_E_BADVARTYPE);
}

TEST(Variant, CopyDuplicatesTextsAndReferencesInterfaces) {
    const std::size_t before = com::liveBstrCount();
    CountedUnknown object;
    {
        com::ComVariant a;
        a->vt = VT_BSTR;
        a->bstrVal = SysAllocString(L"copy me");
        com::ComVariant b = a;
        EXPECT_NE(b->bstrVal, a->bstrVal);
        EXPECT_EQ(std::wstring(b->bstrVal), L"copy me");
        com::ComVariant c;
        c->vt = VT_UNKNOWN;
        c->punkVal = &object;
        object.AddRef();
        com::ComVariant d = c;
        // One reference belongs to the test, one to c and one to its copy d.
        EXPECT_EQ(object.count, 3u);
    }
    EXPECT_EQ(object.count, 1u);
    EXPECT_EQ(com::liveBstrCount(), before);
}

TEST(ExcepInfo, ClearFreesItsTexts) {
    const std::size_t before = com::liveBstrCount();
    EXCEPINFO info{};
    info.bstrSource = SysAllocString(L"source");
    info.bstrDescription = SysAllocString(L"description");
    info.scode = E_FAIL;
    com::clearExcepInfo(info);
    // The pointer must be reset as well as freed, so that clearing again cannot free it twice.
    EXPECT_EQ(info.bstrSource, nullptr);
    EXPECT_EQ(info.scode, 0);
    EXPECT_EQ(com::liveBstrCount(), before);
}

}  // namespace
