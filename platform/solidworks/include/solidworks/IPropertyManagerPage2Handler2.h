#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

// Reasons a page closes.
enum PropertyManagerCloseReason : long { kPageCloseOkay = 1, kPageCloseCancel = 2 };

// The callbacks of a property-manager page, implemented by the add-in that made the page.
class IPropertyManagerPage2Handler2 : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPropertyManagerPage2Handler2; }

    virtual HRESULT AfterActivation() = 0;
    // A result other than S_OK on an OK keeps the page open.
    virtual HRESULT OnClose(long reason) = 0;
    virtual HRESULT AfterClose() = 0;
    virtual HRESULT OnHelp(VARIANT_BOOL* handled) = 0;
    virtual HRESULT OnPreviousPage(VARIANT_BOOL* handled) = 0;
    virtual HRESULT OnNextPage(VARIANT_BOOL* handled) = 0;
    virtual HRESULT OnActiveXControlCreated(long id, VARIANT_BOOL status, long* result) = 0;
    virtual HRESULT OnGroupExpand(long id, VARIANT_BOOL expanded) = 0;
    virtual HRESULT OnCheckboxCheck(long id, VARIANT_BOOL checked) = 0;
    virtual HRESULT OnOptionCheck(long id) = 0;
    virtual HRESULT OnButtonPress(long id) = 0;
    virtual HRESULT OnTextboxChanged(long id, BSTR text) = 0;
    virtual HRESULT OnNumberboxChanged(long id, double value) = 0;

  protected:
    ~IPropertyManagerPage2Handler2() = default;
};

VYR_COM_INTERFACE_ID(IPropertyManagerPage2Handler2, IID_IPropertyManagerPage2Handler2);
