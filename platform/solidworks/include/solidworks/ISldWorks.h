#pragma once

#include "com/ComObject.h"
#include "com/IDispatch.h"
#include "solidworks/SwGuids.h"

class IFrame;
class IMathUtility;
class IModelDoc2;
class IPropertyManagerPage2;
class IUserUnit;

// The application. The members below are those the document side serves; the application side
// (menus, frames, events, pages, document iteration) adds its own after them. The interface is
// dual, so an add-in is handed it as IDispatch; the application also answers
// IConnectionPointContainer for its events (DIID_DSldWorksEvents).
class ISldWorks : public IDispatch {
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

    // --- Application side
    // Registers the object whose methods the add-in's menu items and file types name.
    virtual HRESULT SetAddinCallbackInfo(long moduleHandle, IDispatch* callback, long cookie,
                                         VARIANT_BOOL* done) = 0;
    // A menu on documents of `documentType` (1 part, 2 assembly, 3 drawing); its position back.
    virtual HRESULT AddMenu(long documentType, BSTR title, long position, long* index) = 0;
    // An item below the menu after its "@"; without a callback it is a submenu or, for an empty
    // name, a separator. Its position back.
    virtual HRESULT AddMenuItem2(long documentType, long cookie, BSTR item, long position, BSTR callback,
                                 BSTR enableMethod, BSTR hint, long* index) = 0;
    virtual HRESULT RemoveMenu(long documentType, BSTR title, BSTR callback, VARIANT_BOOL* removed) = 0;
    // A file type of the save-as dialog: choosing it calls `method` with the chosen file name.
    virtual HRESULT AddFileSaveAsItem2(long cookie, BSTR method, BSTR description, BSTR extension,
                                       long documentType, VARIANT_BOOL* added) = 0;
    virtual HRESULT RemoveFileSaveAsItem2(long cookie, BSTR method, BSTR description, BSTR extension,
                                          long documentType, VARIANT_BOOL* removed) = 0;
    // The open documents in the order they were opened: the first, then each one's next.
    virtual HRESULT IGetFirstDocument2(IModelDoc2** document) = 0;
    virtual HRESULT IGetNextDocument(IModelDoc2* after, IModelDoc2** next) = 0;
    // A unit the user works in, for when no document is active (0: length).
    virtual HRESULT GetUserUnit(long unitType, IUserUnit** unit) = 0;
    // The main frame window.
    virtual HRESULT IFrameObject(IFrame** frame) = 0;
    // A property-manager page whose callbacks go to `handler` (it answers
    // IPropertyManagerPage2Handler2); `errors` 0 when it was made.
    virtual HRESULT CreatePropertyManagerPage(BSTR title, long options, IUnknown* handler, long* errors,
                                              IPropertyManagerPage2** page) = 0;

  protected:
    ~ISldWorks() = default;
};

VYR_COM_INTERFACE_ID(ISldWorks, IID_ISldWorks);
