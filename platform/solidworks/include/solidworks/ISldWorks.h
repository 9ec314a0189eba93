#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IMathUtility;
class IModelDoc2;

// The application. The members below are those the document side serves; the application side
// (menus, frames, events, pages, document iteration) adds its own after them.
class ISldWorks : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_ISldWorks; }

    virtual HRESULT IActiveDoc2(IModelDoc2** document) = 0;
    // Activates the open document of that path or title; `errors` 0 on success.
    virtual HRESULT ActivateDoc3(BSTR name, VARIANT_BOOL useUserPreferences, long option, long* errors,
                                 IModelDoc2** document) = 0;
    virtual HRESULT CloseDoc(BSTR name) = 0;
    // Dot-separated numbers, the major revision first ("26.1.0").
    virtual HRESULT RevisionNumber(BSTR* revision) = 0;
    virtual HRESULT GetUserPreferenceToggle(long preference, VARIANT_BOOL* value) = 0;
    virtual HRESULT SetUserPreferenceToggle(long preference, VARIANT_BOOL value) = 0;
    virtual HRESULT GetUserPreferenceIntegerValue(long preference, long* value) = 0;
    virtual HRESULT SetUserPreferenceIntegerValue(long preference, long value, VARIANT_BOOL* set) = 0;
    virtual HRESULT IGetMathUtility(IMathUtility** utility) = 0;

  protected:
    ~ISldWorks() = default;
};

VYR_COM_INTERFACE_ID(ISldWorks, IID_ISldWorks);
