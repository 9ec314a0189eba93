/*
 * Declares the object SolidWorks calls while a settings page is open. The page is set through
 * put_OwnerPage on the handler's own interface, and the callbacks come in through
 * IPropertyManagerPage2Handler2. The owner is held by a counted reference, so a page that also
 * holds its handler makes a cycle, which ReleaseOwner breaks.
 */
#pragma once

#include <vector>

#include "AddinIds.h"
#include "atl/CComCoClass.h"
#include "atl/CComObject.h"
#include "atl/IDispatchImpl.h"
#include "com/ComPtr.h"
#include "solidworks/IPropertyManagerPage2Handler2.h"

class ISldwks2mbPage;

// The handler's own dual interface: the page its callbacks go to.
class IPMPageHandler : public IDispatch {
  public:
    virtual HRESULT get_OwnerPage(IDispatch** page) = 0;
    virtual HRESULT put_OwnerPage(IDispatch* page) = 0;

  protected:
    // Protected and not virtual: holders of the interface let go through Release and cannot delete
    // through this pointer.
    ~IPMPageHandler() = default;
};
VYR_COM_INTERFACE_ID(IPMPageHandler, IID_IPMPageHandler);

// The callbacks of the settings page: OK runs the page's ProcessOK, an option check its
// OnOptionCheck; every other callback does nothing.
class CPMPageHandler : public atl::CComObjectRootEx<>,
                       public atl::CComCoClass<CPMPageHandler>,
                       public atl::IDispatchImpl<CPMPageHandler, IPMPageHandler>,
                       public IPropertyManagerPage2Handler2 {
  public:
    static const CLSID& classId() { return CLSID_PMPageHandler; }
    static HRESULT UpdateRegistry(bool) { return S_OK; }

    // A query for IDispatch gets the IPMPageHandler side, whose OwnerPage property is the one
    // listed in dispatchMembers.
    BEGIN_COM_MAP(CPMPageHandler)
    COM_INTERFACE_ENTRY(IPMPageHandler)
    COM_INTERFACE_ENTRY2(IDispatch, IPMPageHandler)
    COM_INTERFACE_ENTRY(IPropertyManagerPage2Handler2)
    END_COM_MAP()

    static const std::vector<atl::DispatchMember<CPMPageHandler>>& dispatchMembers();

    HRESULT get_OwnerPage(IDispatch** page) override;
    HRESULT put_OwnerPage(IDispatch* page) override;

    HRESULT AfterActivation() override { return S_OK; }
    HRESULT OnClose(long reason) override;
    HRESULT AfterClose() override { return S_OK; }
    // Help, previous and next answer VARIANT_TRUE and do no more.
    HRESULT OnHelp(VARIANT_BOOL* handled) override { return answerTrue(handled); }
    HRESULT OnPreviousPage(VARIANT_BOOL* handled) override { return answerTrue(handled); }
    HRESULT OnNextPage(VARIANT_BOOL* handled) override { return answerTrue(handled); }
    HRESULT OnActiveXControlCreated(long, VARIANT_BOOL, long* result) override;
    HRESULT OnGroupExpand(long, VARIANT_BOOL) override { return S_OK; }
    HRESULT OnCheckboxCheck(long, VARIANT_BOOL) override { return S_OK; }
    HRESULT OnOptionCheck(long id) override;
    HRESULT OnButtonPress(long) override { return S_OK; }
    HRESULT OnTextboxChanged(long, BSTR) override { return S_OK; }
    HRESULT OnNumberboxChanged(long, double) override { return S_OK; }

    // The page lets go of its handler.
    void ReleaseOwner() { ownerPage_.reset(); }

  private:
    // The answer pointer may be null: nothing is written then and the call still succeeds.
    static HRESULT answerTrue(VARIANT_BOOL* answer) {
        if (answer != nullptr)
            *answer = VARIANT_TRUE;
        return S_OK;
    }
    // E_POINTER when the owner is no settings page.
    HRESULT Owner(com::ComPtr<ISldwks2mbPage>& page) const;

    // Null until put_OwnerPage and again after ReleaseOwner. While it is null, get_OwnerPage gives
    // null and Owner fails.
    com::ComPtr<IDispatch> ownerPage_;
};
