#pragma once

#include <map>
#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "solidworks/ComObject.h"
#include "solidworks/IPropertyManagerPage2.h"
#include "solidworks/IPropertyManagerPage2Handler2.h"

namespace sw {

class PropertyManagerPage;

// One control of a page: what the add-in made it with and its state. Option buttons and text
// boxes answer their own interface besides IPropertyManagerPageControl. Members log as
// "control:<id>".
class VYR_VISIBLE PropertyManagerControl final
    : public ComObject<IPropertyManagerPageControl, IPropertyManagerPageOption, IPropertyManagerPageTextbox> {
  public:
    PropertyManagerControl(long id, short kind, std::wstring caption, short alignment, long options,
                           std::wstring tip, long group);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT get_Enabled(VARIANT_BOOL* enabled) override;
    HRESULT put_Enabled(VARIANT_BOOL enabled) override;
    HRESULT get_Checked(long* checked) override;
    HRESULT put_Checked(long checked) override;
    HRESULT get_Text(BSTR* text) override;
    HRESULT put_Text(BSTR text) override;

    const long id;
    const short kind;
    const std::wstring caption;
    const short alignment;
    const long options;
    const std::wstring tip;
    const long group;
    bool enabled = true;
    long checked = 0;
    std::wstring text;

  private:
    std::string object() const { return "control:" + std::to_string(id); }
};

// A group box: it adds its controls to its page.
class VYR_VISIBLE PropertyManagerGroup final : public ComObject<IPropertyManagerPageGroup> {
  public:
    PropertyManagerGroup(PropertyManagerPage& page, long id);
    HRESULT AddControl(long id, short kind, BSTR caption, short alignment, long options, BSTR tip,
                       IUnknown** control) override;

  private:
    com::ComPtr<IUnknown> page_;
    PropertyManagerPage& owner_;
    long id_;
};

struct PageGroupBox {
    long id = 0;
    std::wstring caption;
    long options = 0;
};

// A property-manager page with its handler. Tests play the user on it: click an option button
// (checked, every other option of the page unchecked, then the handler hears of it), type into a
// text box, press OK or Cancel. Members log as "page".
class VYR_VISIBLE PropertyManagerPage final : public ComObject<IPropertyManagerPage2> {
  public:
    PropertyManagerPage(std::wstring title, long options, com::ComPtr<IUnknown> handler);

    HRESULT SetMessage(BSTR message, long kind, VARIANT_BOOL* done) override;
    HRESULT AddGroupBox(long id, BSTR caption, long options, IPropertyManagerPageGroup** group) override;
    HRESULT Show(long* status) override;
    HRESULT Close(VARIANT_BOOL okay) override;

    // --- The user
    HRESULT clickOption(long id);
    HRESULT typeText(long id, const std::wstring& text);
    // OK: the handler's OnClose(1); the page closes when it answers S_OK. True when it closed.
    bool pressOk();
    void pressCancel();

    // --- What the add-in made
    const std::wstring title;
    const long options;
    std::wstring message;
    long messageKind = 0;
    bool shown = false;
    int showCount = 0;
    std::vector<PageGroupBox> groups;
    // Controls in creation order.
    std::vector<com::ComPtr<PropertyManagerControl>> controls;
    // Null when no control has the id.
    PropertyManagerControl* control(long id) const;
    IUnknown* handler() const { return handler_.get(); }
    // The callbacks the page made, in order ("OnOptionCheck(4)", "OnClose(1) -> 0x00000001").
    std::vector<std::string> callbackLog;

    // Pages alive now, oldest first, so a test finds the page an add-in made.
    static const std::vector<PropertyManagerPage*>& live();

  private:
    friend class PropertyManagerGroup;
    ~PropertyManagerPage() override;
    com::ComPtr<IPropertyManagerPage2Handler2> handlerInterface();
    // OnClose then AfterClose; false when OnClose kept an OK page open.
    bool closeWith(long reason);

    com::ComPtr<IUnknown> handler_;
};

}  // namespace sw
