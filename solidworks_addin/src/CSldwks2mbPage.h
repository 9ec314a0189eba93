#pragma once

#include <map>
#include <vector>

#include "AddinIds.h"
#include "NumberBox.h"
#include "atl/CComCoClass.h"
#include "atl/CComObject.h"
#include "atl/IDispatchImpl.h"
#include "com/ComPtr.h"
#include "solidworks/IPropertyManagerPage2.h"
#include "solidworks/ISldWorks.h"

class CPMPageHandler;
class CSldwks2mbApp;

// The settings page's dual interface.
class ISldwks2mbPage : public IDispatch {
  public:
    // The add-in's IDispatch; E_POINTER for a null out pointer, E_INVALIDARG when it already holds
    // an interface.
    virtual HRESULT get_AddIn(IDispatch** addIn) = 0;
    // S_OK when the values were stored, S_FALSE when they were refused.
    virtual HRESULT ProcessOK() = 0;
    virtual HRESULT OnOptionCheck(long id) = 0;

  protected:
    ~ISldwks2mbPage() = default;
};
VYR_COM_INTERFACE_ID(ISldwks2mbPage, IID_ISldwks2mbPage);

// The settings page on a SolidWorks property-manager page: the values live in the add-in, the page
// keeps its controls and the option last chosen in each group.
class CSldwks2mbPage : public atl::CComObjectRootEx<>,
                       public atl::CComCoClass<CSldwks2mbPage>,
                       public atl::IDispatchImpl<CSldwks2mbPage, ISldwks2mbPage> {
  public:
    CSldwks2mbPage();
    ~CSldwks2mbPage() override;

    static const CLSID& classId() { return CLSID_Sldwks2mbPage; }
    static HRESULT UpdateRegistry(bool) { return S_OK; }

    BEGIN_COM_MAP(CSldwks2mbPage)
    COM_INTERFACE_ENTRY(ISldwks2mbPage)
    COM_INTERFACE_ENTRY2(IDispatch, ISldwks2mbPage)
    END_COM_MAP()

    static const std::vector<atl::DispatchMember<CSldwks2mbPage>>& dispatchMembers();

    HRESULT get_AddIn(IDispatch** addIn) override;
    HRESULT ProcessOK() override;
    HRESULT OnOptionCheck(long id) override;

    // Called by the add-in when it connects: keeps it and makes the page.
    void Create(CSldwks2mbApp* addIn);
    // Loads the add-in's values into the controls and shows the page.
    void ShowPage();
    // Closes the page without OK and lets it go.
    void ClosePage();

    IPropertyManagerPage2* propertyPage() const { return propertyPage_.get(); }
    long subassemblyChoice() const { return subassemblyChoice_; }
    long frameChoice() const { return frameChoice_; }
    long formatChoice() const { return formatChoice_; }

  private:
    void Build();
    void SetChecked(long id, bool checked);
    bool IsChecked(long id) const;
    void EnablePrefixBox(bool enabled);

    com::ComPtr<atl::CComObject<CSldwks2mbApp>> addIn_;
    com::ComPtr<ISldWorks> application_;
    com::ComPtr<IPropertyManagerPage2> propertyPage_;
    com::ComPtr<atl::CComObject<CPMPageHandler>> handler_;
    std::map<long, com::ComPtr<IPropertyManagerPageGroup>> groups_;
    std::map<long, com::ComPtr<IPropertyManagerPageOption>> options_;
    std::map<long, com::ComPtr<IUnknown>> labels_;
    sldwks2mb::NumberBox linearBox_;
    sldwks2mb::NumberBox angularBox_;
    sldwks2mb::NumberBox relativeBox_;
    com::ComPtr<IPropertyManagerPageTextbox> prefixBox_;
    long subassemblyChoice_ = 4;
    long frameChoice_ = 22;
    long formatChoice_ = 28;
};
