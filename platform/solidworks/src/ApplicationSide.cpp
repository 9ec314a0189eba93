// The application side of the application: add-ins and their callback object, menus, save-as
// file types, document iteration, the user unit without a document, the frame, events and pages.
#include <algorithm>

#include "Internal.h"
#include "com/ComBstr.h"
#include "com/Ole.h"
#include "com/Registry.h"
#include "platform/CodePage.h"
#include "solidworks/Application.h"
#include "solidworks/Document.h"
#include "solidworks/Frame.h"
#include "solidworks/PropertyManagerPage.h"
#include "solidworks/UserUnit.h"

namespace sw {

using detail::proceed;

namespace {

// Each subkey here is named by the class identifier of an add-in, which loadAddins parses and
// creates.
constexpr const char* kAddinsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\SolidWorks\\AddIns";

// A text argument as the menu log shows it.
std::string shown(BSTR text) {
    // Null and empty arguments stay apart in the log: null shows as the bare word, an empty text
    // as a pair of quotes.
    if (text == nullptr)
        return "null";
    return "\"" + platform::CodePage::wideToUtf8(detail::textOf(text)) + "\"";
}

// For out parameters the caller may leave null. Value is deduced from both arguments and must come
// out the same, which is why callers write -1L or cast to long when the target is a long.
template <class Value>
void setIf(Value* out, Value value) {
    if (out != nullptr)
        *out = value;
}

bool endsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

HRESULT Application::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // The event source is an object of its own, so the request goes to its QueryInterface and the
    // caller gets a reference to that object.
    if (riid == IID_IConnectionPointContainer)
        return events_->QueryInterface(riid, object);
    return ComObject<ISldWorks>::QueryInterface(riid, object);
}

// Add-ins reach the application early-bound only.
HRESULT Application::GetTypeInfoCount(UINT* count) {
    // A count of 0 tells a caller that there is no type information to ask for, in keeping with
    // GetTypeInfo below.
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Application::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Application::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT Application::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

HRESULT Application::SetAddinCallbackInfo(long moduleHandle, IDispatch* callback, long cookie,
                                          VARIANT_BOOL* done) {
    setIf(done, VARIANT_FALSE);
    HRESULT hr;
    if (!proceed("ISldWorks::SetAddinCallbackInfo", "", hr))
        return hr;
    // There is one callback object for the whole application: a later registration replaces the
    // earlier one together with its module and cookie. It is held until shutDown lets it go.
    callback_ = com::ComPtr<IDispatch>(callback);
    callbackModule = moduleHandle;
    callbackCookie = cookie;
    setIf(done, VARIANT_TRUE);
    return S_OK;
}

HRESULT Application::AddMenu(long documentType, BSTR title, long position, long* index) {
    setIf(index, -1L);
    // Logged before proceed is asked, so the log also shows calls that were refused; the other
    // menu and file type methods do the same.
    menuLog.push_back("AddMenu(" + std::to_string(documentType) + ", " + shown(title) + ", " +
                      std::to_string(position) + ")");
    HRESULT hr;
    if (!proceed("ISldWorks::AddMenu", "", hr))
        return hr;
    menus.push_back(detail::textOf(title));
    // The index is the place in `menus`, counted from 0, so the third menu gets 2. The position
    // asked for goes into the log only. A refused call leaves the -1 set at the start.
    setIf(index, static_cast<long>(menus.size() - 1));
    return S_OK;
}

HRESULT Application::AddMenuItem2(long documentType, long cookie, BSTR item, long position, BSTR callback,
                                  BSTR enableMethod, BSTR hint, long* index) {
    setIf(index, -1L);
    menuLog.push_back("AddMenuItem2(" + std::to_string(documentType) + ", " + std::to_string(cookie) + ", " +
                      shown(item) + ", " + std::to_string(position) + ", " + shown(callback) + ", " +
                      shown(enableMethod) + ", " + shown(hint) + ")");
    HRESULT hr;
    if (!proceed("ISldWorks::AddMenuItem2", "", hr))
        return hr;
    // Submenus and separators are stored as well; their empty callback is what chooseMenuItem
    // later tells them by. The position and the enable method are kept in the log alone.
    menuItems.push_back(
        MenuItem{documentType, cookie, detail::textOf(item), detail::textOf(callback), detail::textOf(hint)});
    setIf(index, static_cast<long>(menuItems.size() - 1));
    return S_OK;
}

HRESULT Application::RemoveMenu(long documentType, BSTR title, BSTR callback, VARIANT_BOOL* removed) {
    setIf(removed, VARIANT_FALSE);
    menuLog.push_back("RemoveMenu(" + std::to_string(documentType) + ", " + shown(title) + ", " +
                      shown(callback) + ")");
    HRESULT hr;
    if (!proceed("ISldWorks::RemoveMenu", "", hr))
        return hr;
    const std::wstring menu = detail::textOf(title);
    const auto found = std::find(menus.begin(), menus.end(), menu);
    // Removing a menu that is not there is no error: the result is S_OK and `removed` stays false.
    if (found == menus.end())
        return S_OK;
    menus.erase(found);
    // The menu's items, its submenus' included, go with it.
    const std::wstring below = L"@" + menu;
    // Item paths run from the item up to its menu. For the menu "Tools", both "Export@Tools" and
    // "Step@Export@Tools" end in "@Tools" and go, while "Export@MyTools" stays because the "@" is
    // part of the comparison.
    menuItems.erase(std::remove_if(menuItems.begin(), menuItems.end(),
                                   [&](const MenuItem& item) { return endsWith(item.path, below); }),
                    menuItems.end());
    setIf(removed, VARIANT_TRUE);
    return S_OK;
}

HRESULT Application::AddFileSaveAsItem2(long cookie, BSTR method, BSTR description, BSTR extension,
                                        long documentType, VARIANT_BOOL* added) {
    setIf(added, VARIANT_FALSE);
    menuLog.push_back("AddFileSaveAsItem2(" + std::to_string(cookie) + ", " + shown(method) + ", " +
                      shown(description) + ", " + shown(extension) + ", " + std::to_string(documentType) +
                      ")");
    HRESULT hr;
    if (!proceed("ISldWorks::AddFileSaveAsItem2", "", hr))
        return hr;
    // Duplicates are not merged, so a type added twice has to be removed twice.
    saveAsTypes.push_back(SaveAsType{cookie, detail::textOf(method), detail::textOf(description),
                                     detail::textOf(extension), documentType});
    setIf(added, VARIANT_TRUE);
    return S_OK;
}

HRESULT Application::RemoveFileSaveAsItem2(long cookie, BSTR method, BSTR description, BSTR extension,
                                           long documentType, VARIANT_BOOL* removed) {
    setIf(removed, VARIANT_FALSE);
    menuLog.push_back("RemoveFileSaveAsItem2(" + std::to_string(cookie) + ", " + shown(method) + ", " +
                      shown(description) + ", " + shown(extension) + ", " + std::to_string(documentType) +
                      ")");
    HRESULT hr;
    if (!proceed("ISldWorks::RemoveFileSaveAsItem2", "", hr))
        return hr;
    const SaveAsType wanted{cookie, detail::textOf(method), detail::textOf(description),
                            detail::textOf(extension), documentType};
    // All five values must equal those given to AddFileSaveAsItem2; only the first entry that
    // matches is removed, and a mismatch in any of them leaves `removed` false with S_OK.
    const auto found = std::find_if(saveAsTypes.begin(), saveAsTypes.end(), [&](const SaveAsType& type) {
        return type.cookie == wanted.cookie && type.method == wanted.method &&
               type.description == wanted.description && type.extension == wanted.extension &&
               type.documentType == wanted.documentType;
    });
    if (found == saveAsTypes.end())
        return S_OK;
    saveAsTypes.erase(found);
    setIf(removed, VARIANT_TRUE);
    return S_OK;
}

HRESULT Application::IGetFirstDocument2(IModelDoc2** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::IGetFirstDocument2", "", hr))
        return hr;
    return detail::putInterface<IModelDoc2>(out, documents_.empty() ? nullptr : documents_.front().get());
}

HRESULT Application::IGetNextDocument(IModelDoc2* after, IModelDoc2** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::IGetNextDocument", "", hr))
        return hr;
    // The document pointer is converted to the interface before comparing, so that both sides are
    // the same kind of pointer. The walk depends on the current list: a document that has been
    // closed since is no longer found.
    const auto found = std::find_if(
        documents_.begin(), documents_.end(),
        [&](const com::ComPtr<Document>& d) { return static_cast<IModelDoc2*>(d.get()) == after; });
    // The last document and an unknown one both end the walk with S_OK and a null result, so
    // callers must test the pointer and not the HRESULT.
    if (found == documents_.end() || found + 1 == documents_.end())
        return S_OK;
    return detail::putInterface<IModelDoc2>(out, (found + 1)->get());
}

HRESULT Application::GetUserUnit(long unitType, IUserUnit** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::GetUserUnit", std::to_string(unitType), hr))
        return hr;
    // Only the length unit is kept here.
    if (unitType != 0)
        return S_OK;
    // Each call makes a new unit with the factor of this moment; changing lengthFactor later does
    // not reach units already handed out. The temporary lives until putInterface has returned.
    return detail::putInterface<IUserUnit>(out, make<UserUnit>("", lengthFactor).get());
}

HRESULT Application::IFrameObject(IFrame** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::IFrameObject", "", hr))
        return hr;
    return detail::putInterface<IFrame>(out, make<Frame>(frameWindow).get());
}

HRESULT Application::CreatePropertyManagerPage(BSTR title, long options, IUnknown* handler, long* errors,
                                               IPropertyManagerPage2** out) {
    // Starts as 1 so that a null `out` or a refused call reads as a failure; it becomes 0 only
    // once proceed has let the call through.
    setIf(errors, 1L);
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::CreatePropertyManagerPage", "", hr))
        return hr;
    setIf(errors, 0L);
    return detail::putInterface<IPropertyManagerPage2>(
        out, make<PropertyManagerPage>(detail::textOf(title), options, com::ComPtr<IUnknown>(handler)).get());
}

// Creates and connects every add-in registered under the key. Names that are no identifier and
// classes that cannot be created are skipped without a trace. The returned number counts the
// add-ins that were called, whatever they answered; the answers are in connectResults, in call
// order.
int Application::loadAddins() {
    int connected = 0;
    for (const std::string& name : com::Registry::subKeys(kAddinsKey)) {
        CLSID clsid;
        if (!com::guidFromString(name, clsid))
            continue;
        com::ComPtr<ISwAddin> addin;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISwAddin, addin.putVoid())) ||
            !addin)
            continue;
        // Starts as false, so an add-in that does not write its answer is recorded as not
        // connected.
        VARIANT_BOOL result = VARIANT_FALSE;
        // Cookies start at 1 and follow the add-ins held: with none loaded the first gets 1, the
        // next 2. A skipped registry entry uses up no number.
        const long cookie = static_cast<long>(addins_.size() + 1);
        addin->ConnectToSW(static_cast<ISldWorks*>(this), cookie, &result);
        connectResults.push_back(result);
        addins_.push_back(addin);
        ++connected;
    }
    return connected;
}

void Application::unloadAddins() {
    std::vector<com::ComPtr<ISwAddin>> loaded;
    // The list is emptied before any add-in is called, so a nested or repeated unload finds
    // nothing to disconnect twice. The add-ins themselves are released when `loaded` goes out of
    // scope.
    loaded.swap(addins_);
    for (com::ComPtr<ISwAddin>& addin : loaded) {
        VARIANT_BOOL result = VARIANT_FALSE;
        addin->DisconnectFromSW(&result);
        disconnectResults.push_back(result);
    }
}

void Application::giveDocumentEvents(Document& document) {
    // A document of any other type still gets an event source, only with no event interface in it,
    // so documentEvents works for it too.
    std::vector<IID> sources;
    if (document.type == swDocPART)
        sources.push_back(DIID_DPartDocEvents);
    else if (document.type == swDocASSEMBLY)
        sources.push_back(DIID_DAssemblyDocEvents);
    else if (document.type == swDocDRAWING)
        sources.push_back(DIID_DDrawingDocEvents);
    // As the fallback, the source answers the document's requests for IConnectionPointContainer,
    // and the document keeps it alive.
    document.setInterfaceFallback(com::ComPtr<IUnknown>(make<EventSource>(sources, document.key()).get()));
}

EventSource& Application::documentEvents(Document& document) {
    // This pointer is released on return; the reference given back stays good because the document
    // holds the source, so it must not be used after the document is gone.
    com::ComPtr<IConnectionPointContainer> container;
    document.QueryInterface(IID_IConnectionPointContainer, container.putVoid());
    // Every document is given its event source when it is added, and every connection-point
    // container of the stand-in is an EventSource.
    return *static_cast<EventSource*>(container.get());
}

void Application::openDocument(Document& document, bool fireLoadEvent) {
    document.visible = true;
    // Set before the event fires, so a sink that asks for the active document already gets this
    // one.
    active_ = &document;
    if (!fireLoadEvent)
        return;
    com::ComBstr title(document.title);
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    // The variant only borrows the string. `title` owns it and outlives the call, so the variant
    // must not be cleared, or the string would be freed twice.
    name.bstrVal = title.get();
    fireEvent(11, {name});
}

void Application::closeDocument(Document& document) {
    // The list may hold the last reference. Without this one, the erase below could destroy the
    // document while its fields and event source are still in use.
    com::ComPtr<Document> held(&document);
    EventSource& events = documentEvents(document);
    // Fired while the document is still listed and tied to the application, so sinks can look it
    // up. giveDocumentEvents gave it at most one of these interfaces.
    for (const IID& source : {DIID_DPartDocEvents, DIID_DAssemblyDocEvents, DIID_DDrawingDocEvents})
        events.fire(source, 2);
    events.disconnectAll();
    documents_.erase(std::remove_if(documents_.begin(), documents_.end(),
                                    [&](const com::ComPtr<Document>& d) { return d.get() == &document; }),
                     documents_.end());
    if (active_ == &document)
        active_ = nullptr;
    // Also marks the document as closed for findDocument, whose index may still hold it.
    document.application = nullptr;
}

HRESULT Application::chooseMenuItem(const std::wstring& path) {
    const auto found = std::find_if(menuItems.begin(), menuItems.end(), [&](const MenuItem& item) {
        // Entries without a callback are submenus or separators and cannot be chosen. The path
        // must match in full, as in "Export@Tools".
        return item.path == path && !item.callback.empty();
    });
    if (found == menuItems.end())
        return DISP_E_UNKNOWNNAME;
    return invokeCallback(found->callback);
}

HRESULT Application::saveAs(const std::wstring& extension, const std::wstring& fileName) {
    // The extension is compared exactly, case included, with the one the add-in registered; when
    // several types share it, the first one added is called.
    const auto found = std::find_if(saveAsTypes.begin(), saveAsTypes.end(),
                                    [&](const SaveAsType& type) { return type.extension == extension; });
    if (found == saveAsTypes.end())
        return DISP_E_UNKNOWNNAME;
    return invokeCallback(found->method, {fileName});
}

HRESULT Application::invokeCallback(const std::wstring& method,
                                    const std::vector<std::wstring>& textArguments) {
    if (!callback_)
        return E_POINTER;
    std::wstring name = method;
    // GetIDsOfNames takes pointers to writable text, hence the copy of the constant name.
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = callback_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    // These own the strings until the call is over; the variants below just point at them and are
    // therefore not cleared. The vector is filled in one go, before any pointer into it is taken.
    std::vector<com::ComBstr> texts(textArguments.begin(), textArguments.end());
    // DISPPARAMS holds the last argument first.
    std::vector<VARIANT> arguments;
    // Walks backwards: the texts "a", "b" become arguments[0] = "b" and arguments[1] = "a".
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_BSTR;
        argument.bstrVal = it->get();
        arguments.push_back(argument);
    }
    DISPPARAMS params{arguments.empty() ? nullptr : arguments.data(), nullptr,
                      static_cast<UINT>(arguments.size()), 0};
    VARIANT result;
    VariantInit(&result);
    hr = callback_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                           nullptr);
    // The method's return value is dropped, but it may own memory such as a string, so it is
    // cleared here. The caller learns only the HRESULT.
    VariantClear(&result);
    return hr;
}

HRESULT Application::fireEvent(DISPID dispId, const std::vector<VARIANT>& arguments) {
    return events_->fire(DIID_DSldWorksEvents, dispId, arguments);
}

void Application::shutDown() {
    // Add-ins are disconnected while the callback object and the event connections still exist, so
    // their own cleanup can use them.
    unloadAddins();
    // Sinks first: an add-in's sinks may be parts of the callback object that goes after them.
    for (const com::ComPtr<Document>& document : documents_)
        documentEvents(*document.get()).disconnectAll();
    events_->disconnectAll();
    callback_.reset();
}

}  // namespace sw
