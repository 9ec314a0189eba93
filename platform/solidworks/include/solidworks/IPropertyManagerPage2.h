#pragma once

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IPropertyManagerPageGroup;

// A property-manager page: a message, group boxes with their controls, shown and closed.
class IPropertyManagerPage2 : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPropertyManagerPage2; }

    virtual HRESULT SetMessage(BSTR message, long kind, VARIANT_BOOL* done) = 0;
    virtual HRESULT AddGroupBox(long id, BSTR caption, long options, IPropertyManagerPageGroup** group) = 0;
    virtual HRESULT Show(long* status) = 0;
    // Closes the page as OK (true) or cancelled (false); the handler hears of it.
    virtual HRESULT Close(VARIANT_BOOL okay) = 0;

  protected:
    ~IPropertyManagerPage2() = default;
};

// Kinds of control a group box makes.
enum PropertyManagerControlKind : short { kPageLabel = 1, kPageOption = 4, kPageTextbox = 5 };

// A group box of a page.
class IPropertyManagerPageGroup : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPropertyManagerPageGroup; }

    // The new control; it answers IPropertyManagerPageControl and, by its kind,
    // IPropertyManagerPageOption or IPropertyManagerPageTextbox.
    virtual HRESULT AddControl(long id, short kind, BSTR caption, short alignment, long options, BSTR tip,
                               IUnknown** control) = 0;

  protected:
    ~IPropertyManagerPageGroup() = default;
};

// What every control of a page has.
class IPropertyManagerPageControl : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPropertyManagerPageControl; }

    virtual HRESULT get_Enabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT put_Enabled(VARIANT_BOOL enabled) = 0;

  protected:
    ~IPropertyManagerPageControl() = default;
};

// An option button. Every option button of a page is one set: checking one by a click unchecks
// all the others.
class IPropertyManagerPageOption : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPropertyManagerPageOption; }

    // 1 checked, 0 not.
    virtual HRESULT get_Checked(long* checked) = 0;
    virtual HRESULT put_Checked(long checked) = 0;

  protected:
    ~IPropertyManagerPageOption() = default;
};

class IPropertyManagerPageTextbox : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IPropertyManagerPageTextbox; }

    virtual HRESULT get_Text(BSTR* text) = 0;
    virtual HRESULT put_Text(BSTR text) = 0;

  protected:
    ~IPropertyManagerPageTextbox() = default;
};

VYR_COM_INTERFACE_ID(IPropertyManagerPage2, IID_IPropertyManagerPage2);
VYR_COM_INTERFACE_ID(IPropertyManagerPageGroup, IID_IPropertyManagerPageGroup);
VYR_COM_INTERFACE_ID(IPropertyManagerPageControl, IID_IPropertyManagerPageControl);
VYR_COM_INTERFACE_ID(IPropertyManagerPageOption, IID_IPropertyManagerPageOption);
VYR_COM_INTERFACE_ID(IPropertyManagerPageTextbox, IID_IPropertyManagerPageTextbox);
