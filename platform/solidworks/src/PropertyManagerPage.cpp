/*
 * Models a property page whose controls keep their state in fields and whose handler hears when
 * the page is shown, clicked, typed into or closed. AddGroupBox makes a group, and AddControl on
 * that group puts the control in the page's single list, where the page later finds it by id. The
 * COM property and page calls ask Calls::enter first and return its failure before changing the
 * page. The user-side actions, clickOption, typeText, pressOk and pressCancel, skip that step and
 * go straight to the state and the handler.
 */
#include "solidworks/PropertyManagerPage.h"

#include <algorithm>
#include <cstdio>

#include "com/Bstr.h"
#include "com/ComBstr.h"
#include "solidworks/Calls.h"

namespace sw {

namespace {

// The length comes from the BSTR itself, so text with embedded nulls survives. A null BSTR counts
// as empty text.
std::wstring textOf(BSTR text) {
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// The pointers hold no reference: the page's constructor adds its entry and the destructor removes
// it, so an entry lasts as long as its page.
std::vector<PropertyManagerPage*>& livePages() {
    static std::vector<PropertyManagerPage*> pages;
    return pages;
}

// Ten characters and the terminator fit in the buffer; S_FALSE, for example, prints as 0x00000001.
std::string resultText(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

}  // namespace

// The caption doubles as the starting text, so a text box reads back its caption until put_Text or
// typeText replaces it.
PropertyManagerControl::PropertyManagerControl(long id, short kind, std::wstring caption, short alignment,
                                               long options, std::wstring tip, long group)
    : id(id),
      kind(kind),
      caption(caption),
      alignment(alignment),
      options(options),
      tip(tip),
      group(group),
      text(caption) {}

// One class serves both option buttons and text boxes, so the kind has to decide which interface
// is admitted before ComObject gets to answer.
HRESULT PropertyManagerControl::QueryInterface(REFIID riid, void** object) {
    // Only option buttons are options and only text boxes are text boxes.
    if ((riid == IID_IPropertyManagerPageOption && kind != kPageOption) ||
        (riid == IID_IPropertyManagerPageTextbox && kind != kPageTextbox)) {
        // Callers may rely on a null pointer after a refusal, so it is cleared here as well.
        if (object != nullptr)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(riid, object);
}

HRESULT PropertyManagerControl::get_Enabled(VARIANT_BOOL* value) {
    if (value == nullptr)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const Answer answer = Calls::enter("IPropertyManagerPageControl::Enabled", object());
    if (answer.failed())
        return answer.result;
    *value = enabled ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT PropertyManagerControl::put_Enabled(VARIANT_BOOL value) {
    const Answer answer = Calls::enter("IPropertyManagerPageControl::put_Enabled", object());
    if (answer.failed())
        return answer.result;
    // Any nonzero value counts as true, not just VARIANT_TRUE, which is -1.
    enabled = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT PropertyManagerControl::get_Checked(long* value) {
    if (value == nullptr)
        return E_POINTER;
    *value = 0;
    const Answer answer = Calls::enter("IPropertyManagerPageOption::Checked", object());
    if (answer.failed())
        return answer.result;
    *value = checked;
    return S_OK;
}

// Changes this button alone and calls no handler; clearing the other options is done by
// clickOption.
HRESULT PropertyManagerControl::put_Checked(long value) {
    const Answer answer = Calls::enter("IPropertyManagerPageOption::put_Checked", object());
    if (answer.failed())
        return answer.result;
    checked = value;
    return S_OK;
}

HRESULT PropertyManagerControl::get_Text(BSTR* value) {
    if (value == nullptr)
        return E_POINTER;
    *value = nullptr;
    const Answer answer = Calls::enter("IPropertyManagerPageTextbox::Text", object());
    if (answer.failed())
        return answer.result;
    // A null answer is S_OK with a null BSTR, which differs from the allocated, zero-length BSTR
    // given for empty text.
    if (answer.null())
        return S_OK;
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Calls no handler, unlike typeText. Null clears the text.
HRESULT PropertyManagerControl::put_Text(BSTR value) {
    const Answer answer = Calls::enter("IPropertyManagerPageTextbox::put_Text", object());
    if (answer.failed())
        return answer.result;
    text = textOf(value);
    return S_OK;
}

PropertyManagerGroup::PropertyManagerGroup(PropertyManagerPage& page, long id)
    : page_(static_cast<IPropertyManagerPage2*>(&page)), owner_(page), id_(id) {}

// The control is tagged with this group's id but stored with the page. Ids are not compared with
// earlier ones, and PropertyManagerPage::control returns the first match.
HRESULT PropertyManagerGroup::AddControl(long id, short kind, BSTR caption, short alignment, long options,
                                         BSTR tip, IUnknown** control) {
    if (control == nullptr)
        return E_POINTER;
    *control = nullptr;
    const Answer answer =
        Calls::enter("IPropertyManagerPageGroup::AddControl", "group:" + std::to_string(id_));
    if (answer.failed())
        return answer.result;
    if (answer.null())
        return S_OK;
    com::ComPtr<PropertyManagerControl> made =
        make<PropertyManagerControl>(id, kind, textOf(caption), alignment, options, textOf(tip), id_);
    // The page's list keeps one reference and AddRef below gives the caller another, so the
    // control stays after the caller releases it.
    owner_.controls.push_back(made);
    *control = static_cast<IPropertyManagerPageControl*>(made.get());
    (*control)->AddRef();
    return S_OK;
}

PropertyManagerPage::PropertyManagerPage(std::wstring title, long options, com::ComPtr<IUnknown> handler)
    : title(std::move(title)), options(options), handler_(std::move(handler)) {
    livePages().push_back(this);
}

PropertyManagerPage::~PropertyManagerPage() {
    auto& pages = livePages();
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
}

const std::vector<PropertyManagerPage*>& PropertyManagerPage::live() {
    return livePages();
}

// `done` is optional and turns true only once the message and its kind are stored.
HRESULT PropertyManagerPage::SetMessage(BSTR text, long kind, VARIANT_BOOL* done) {
    if (done != nullptr)
        *done = VARIANT_FALSE;
    const Answer answer = Calls::enter("IPropertyManagerPage2::SetMessage", "page");
    if (answer.failed())
        return answer.result;
    message = textOf(text);
    messageKind = kind;
    if (done != nullptr)
        *done = VARIANT_TRUE;
    return S_OK;
}

HRESULT PropertyManagerPage::AddGroupBox(long id, BSTR caption, long groupOptions,
                                         IPropertyManagerPageGroup** group) {
    if (group == nullptr)
        return E_POINTER;
    *group = nullptr;
    const Answer answer = Calls::enter("IPropertyManagerPage2::AddGroupBox", "page");
    if (answer.failed())
        return answer.result;
    if (answer.null())
        return S_OK;
    // The page keeps just this record of the box; the group object made next goes to the caller.
    groups.push_back(PageGroupBox{id, textOf(caption), groupOptions});
    *group = new PropertyManagerGroup(*this, id);
    (*group)->AddRef();
    return S_OK;
}

// Status reads -1 on failure and 0 once shown. The state is set before AfterActivation, so a
// handler that looks at the page finds it shown; the handler's result is ignored.
HRESULT PropertyManagerPage::Show(long* status) {
    if (status != nullptr)
        *status = -1;
    const Answer answer = Calls::enter("IPropertyManagerPage2::Show", "page");
    if (answer.failed())
        return answer.result;
    shown = true;
    ++showCount;
    if (status != nullptr)
        *status = 0;
    if (com::ComPtr<IPropertyManagerPage2Handler2> handler = handlerInterface()) {
        callbackLog.push_back("AfterActivation()");
        handler->AfterActivation();
    }
    return S_OK;
}

// A page that is not shown gives S_OK without callbacks. S_OK also comes back when the handler
// refuses an OK, so `shown` tells whether the page closed.
HRESULT PropertyManagerPage::Close(VARIANT_BOOL okay) {
    const Answer answer = Calls::enter("IPropertyManagerPage2::Close", "page");
    if (answer.failed())
        return answer.result;
    if (shown)
        closeWith(okay != VARIANT_FALSE ? kPageCloseOkay : kPageCloseCancel);
    return S_OK;
}

// The pointer is borrowed from the list, without an added reference, and is null for an unknown
// id.
PropertyManagerControl* PropertyManagerPage::control(long id) const {
    for (const com::ComPtr<PropertyManagerControl>& made : controls)
        if (made->id == id)
            return made.get();
    return nullptr;
}

// Returns the handler's own result, or S_OK without a handler. An id that is unknown or not an
// option button is refused before any button changes.
HRESULT PropertyManagerPage::clickOption(long id) {
    PropertyManagerControl* clicked = control(id);
    if (clicked == nullptr || clicked->kind != kPageOption)
        return E_INVALIDARG;
    // The page's option buttons are one set, whatever group holds them.
    for (const com::ComPtr<PropertyManagerControl>& made : controls)
        if (made->kind == kPageOption)
            made->checked = 0;
    clicked->checked = 1;
    callbackLog.push_back("OnOptionCheck(" + std::to_string(id) + ")");
    com::ComPtr<IPropertyManagerPage2Handler2> handler = handlerInterface();
    return handler ? handler->OnOptionCheck(id) : S_OK;
}

// The text is stored before the handler is called, so a handler that reads the control sees the
// new text.
HRESULT PropertyManagerPage::typeText(long id, const std::wstring& typed) {
    PropertyManagerControl* box = control(id);
    if (box == nullptr || box->kind != kPageTextbox)
        return E_INVALIDARG;
    box->text = typed;
    callbackLog.push_back("OnTextboxChanged(" + std::to_string(id) + ")");
    com::ComPtr<IPropertyManagerPage2Handler2> handler = handlerInterface();
    if (!handler)
        return S_OK;
    com::ComBstr text(typed);
    return handler->OnTextboxChanged(id, text.get());
}

bool PropertyManagerPage::pressOk() {
    return closeWith(kPageCloseOkay);
}

// The result can be dropped because only an OK can be refused.
void PropertyManagerPage::pressCancel() {
    closeWith(kPageCloseCancel);
}

// Asked afresh for each action. The result is empty when there is no handler or it lacks the
// interface, and callers then carry on without callbacks.
com::ComPtr<IPropertyManagerPage2Handler2> PropertyManagerPage::handlerInterface() {
    com::ComPtr<IPropertyManagerPage2Handler2> handler;
    if (handler_)
        handler_->QueryInterface(IID_IPropertyManagerPage2Handler2, handler.putVoid());
    return handler;
}

// For an OK, any OnClose result but S_OK, S_FALSE included, keeps the page open and skips
// AfterClose. Other reasons close the page whatever the handler answers, and a page without a
// handler simply closes.
bool PropertyManagerPage::closeWith(long reason) {
    com::ComPtr<IPropertyManagerPage2Handler2> handler = handlerInterface();
    if (handler) {
        const HRESULT hr = handler->OnClose(reason);
        callbackLog.push_back("OnClose(" + std::to_string(reason) + ") -> " + resultText(hr));
        if (reason == kPageCloseOkay && hr != S_OK)
            return false;
    }
    // Cleared ahead of AfterClose, so the handler finds the page already closed.
    shown = false;
    if (handler) {
        callbackLog.push_back("AfterClose()");
        handler->AfterClose();
    }
    return true;
}

}  // namespace sw
