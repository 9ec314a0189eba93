/*
 * Connects the add-in to SolidWorks, adds its menus and carries out their commands: settings page,
 * help, demo, About box and export. Connecting stores the application and cookie, then adds the
 * menus, makes the page and advises the events; disconnecting undoes this and drops the
 * application last. Open documents are kept in a map from document pointer to event sink, filled
 * by a walk at connect and by the document-loaded event. Commands arrive by name through the
 * dispatch table and run inside GuardEntry, as do connect and disconnect.
 */
#include "CSldwks2mbApp.h"

#include <new>
#include <sstream>
#include <vector>

#include "CSldwks2mbPage.h"
#include "CSwDocument.h"
#include "EntryGuard.h"
#include "ExportPaths.h"
#include "Messages.h"
#include "Module.h"
#include "Sldwks2mbErrorDlg.h"
#include "com/ComBstr.h"
#include "com/DispatchObject.h"
#include "mbixml.h"
#include "solidworks/IUserUnit.h"
#include "solidworks/SwGuids.h"
#include "vyr_api/vyr_api.h"
#include "vyr_toolkit/VyrtTypes.h"
#include "win32/AnsiText.h"

namespace {

constexpr long kAssemblyDocument = 2;
constexpr DISPID kFileOpenNotify = 11;
constexpr const wchar_t* kMenuTitle = L"Kestrane Multibody Link";
constexpr const wchar_t* kSaveAsMethod = L"SaveAsDorvantXml";
constexpr const wchar_t* kSaveAsDescription = L"Kestrane Multibody Link (*.xml)";
constexpr const wchar_t* kSaveAsExtension = L"xml";
constexpr const char* kSaveAsVariable = "KestraneMultibodyImportXML";
constexpr const char* kAboutCaption = "About Kestrane(TM) Multibody(TM) Link";
constexpr const char* kAboutText =
    "Kestrane Multibody is a tool for the design and simulation of mechanical systems made of rigid "
    "bodies connected by joints.\n\n"
    "Kestrane Multibody Link converts a SolidWorks assembly into an XML description and graphics files "
    "that can be imported as a Kestrane Multibody model.\n\n"
    "Copyright the Kestrane Multibody Link authors. All rights reserved.\n\n";

// One menu item: path gives its own name first and then its parent menus, parted by @. A null
// callback means that the item runs no method.
struct MenuEntry {
    const wchar_t* path;
    const wchar_t* callback;
    const wchar_t* hint;
};

// A parent stands before its items, as Export does here. Each callback text must equal a name in
// dispatchMembers, because SolidWorks calls the method by that name.
const MenuEntry kMenuEntries[] = {
    {L"Export@Kestrane Multibody Link", nullptr, L",Export"},
    {L"Kestrane Multibody...@Export@Kestrane Multibody Link", L"ExportCADXML",
     L",Export for Kestrane Multibody"},
    {L"Settings...@Kestrane Multibody Link", L"ShowPropMgrPage", L",Configure Settings"},
    {L"Help@Kestrane Multibody Link", L"ShowHelp", L",Opens Help"},
    {L"Demos@Kestrane Multibody Link", L"ShowDemo", L",Opens Demo"},
    {L"@Kestrane Multibody Link", nullptr, nullptr},
    {L"&About Kestrane Multibody Link...@Kestrane Multibody Link", L"ShowAboutDlg",
     L",Displays program information, version number, and copyright."},
};

using Member = atl::DispatchMember<CSldwks2mbApp>;

// A member without arguments.
template <HRESULT (CSldwks2mbApp::*Method)()>
HRESULT call(CSldwks2mbApp& app, DISPPARAMS&, VARIANT*) {
    // The method is a template argument, so each instance is a plain function whose address fits
    // the member table.
    return (app.*Method)();
}

// A member that answers a status.
template <HRESULT (CSldwks2mbApp::*Method)(long*)>
HRESULT callWithStatus(CSldwks2mbApp& app, DISPPARAMS&, VARIANT* result) {
    long status = 0;
    const HRESULT hr = (app.*Method)(&status);
    // The result is touched just when the method succeeded and the caller wants one. VariantClear
    // first frees what the variant held, which would leak if it were overwritten.
    if (result != nullptr && SUCCEEDED(hr)) {
        VariantClear(result);
        result->vt = VT_I4;
        result->lVal = status;
    }
    return hr;
}

// The name must arrive as a BSTR. No conversion is tried, so a number, for example, gives
// DISP_E_TYPEMISMATCH.
HRESULT callSaveAs(CSldwks2mbApp& app, DISPPARAMS& params, VARIANT*) {
    const VARIANT* fileName = com::dispatchArgument(params, 0);
    if (fileName == nullptr)
        return DISP_E_BADPARAMCOUNT;
    if (fileName->vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    return app.SaveAsDorvantXml(fileName->bstrVal);
}

HRESULT onFileOpen(CSldwks2mbApp& app, DISPPARAMS& params) {
    // SolidWorks calls the sink directly, and a C++ exception must not cross a COM call.
    return sldwks2mb::GuardEntry([&] { return app.OnDocumentLoaded(params); });
}

HRESULT nothing(CSldwks2mbApp&, DISPPARAMS&) {
    return S_OK;
}

// A menu text as a BSTR; a failed allocation ends the connect with E_OUTOFMEMORY.
com::ComBstr menuText(const wchar_t* text) {
    // A null text stays a null BSTR, which is what items without callback or hint pass on. It is
    // answered before the ok() check so that it is not taken for a failed allocation.
    if (text == nullptr)
        return com::ComBstr();
    com::ComBstr made(text);
    if (!made.ok())
        atl::AtlThrow(E_OUTOFMEMORY);
    return made;
}

}  // namespace

// The environment gives the starting settings once, when the object is made; later changes come
// through settings() and SetLinearTolerance.
CSldwks2mbApp::CSldwks2mbApp()
    : IDispEventImpl(DIID_DSldWorksEvents), settings_(sldwks2mb::ExportSettings::FromEnvironment()) {}

const std::vector<atl::DispatchMember<CSldwks2mbApp>>& CSldwks2mbApp::dispatchMembers() {
    // Names here are tied to the texts in kMenuEntries and kSaveAsMethod: renaming one side alone
    // leaves a command that SolidWorks cannot find. The table is built at the first call and
    // shared by all instances.
    static const std::vector<Member> members{
        {L"MenuEnable", kDispMenuEnable, DISPATCH_METHOD, &callWithStatus<&CSldwks2mbApp::MenuEnable>},
        {L"ShowPropMgrPage", kDispShowPropMgrPage, DISPATCH_METHOD, &call<&CSldwks2mbApp::ShowPropMgrPage>},
        {L"EnablePropMgrPage", kDispEnablePropMgrPage, DISPATCH_METHOD,
         &callWithStatus<&CSldwks2mbApp::EnablePropMgrPage>},
        {L"ShowHelp", kDispShowHelp, DISPATCH_METHOD, &call<&CSldwks2mbApp::ShowHelp>},
        {L"ShowAboutDlg", kDispShowAboutDlg, DISPATCH_METHOD, &call<&CSldwks2mbApp::ShowAboutDlg>},
        {L"ExportDorvantGen1XML", kDispExportDorvantGen1XML, DISPATCH_METHOD,
         &call<&CSldwks2mbApp::ExportDorvantGen1XML>},
        {L"ExportCADXML", kDispExportCADXML, DISPATCH_METHOD, &call<&CSldwks2mbApp::ExportCADXML>},
        {L"SaveAsDorvantXml", kDispSaveAsDorvantXml, DISPATCH_METHOD, &callSaveAs},
        {L"ShowDemo", kDispShowDemo, DISPATCH_METHOD, &call<&CSldwks2mbApp::ShowDemo>},
    };
    return members;
}

// Application events: 11, a document was loaded; 4, 5 and 12 need nothing.
const std::vector<atl::SinkEntry<CSldwks2mbApp>>& CSldwks2mbApp::sinkMap() {
    // The leading 1 is the source number given to IDispEventImpl in the class declaration; the two
    // must agree for an event to find its handler.
    static const std::vector<atl::SinkEntry<CSldwks2mbApp>> entries{
        {1, 4, &nothing},
        {1, 5, &nothing},
        {1, kFileOpenNotify, &onFileOpen},
        {1, 12, &nothing},
    };
    return entries;
}

// Defined here because the header just forward-declares Sldwks2mbErrorDlg, and a unique_ptr cannot
// delete an incomplete type.
CSldwks2mbApp::~CSldwks2mbApp() = default;

CSldwks2mbPage* CSldwks2mbApp::page() const {
    return page_.get();
}

// --- ISwAddin

HRESULT CSldwks2mbApp::ConnectToSW(IDispatch* thisSW, long cookie, VARIANT_BOOL* isConnected) {
    // Answered false before any work, so a failure that GuardEntry catches early leaves the caller
    // with VARIANT_FALSE.
    if (isConnected != nullptr)
        *isConnected = VARIANT_FALSE;
    return sldwks2mb::GuardEntry([&] { return Connect(thisSW, cookie, isConnected); });
}

HRESULT CSldwks2mbApp::Connect(IDispatch* thisSW, long cookie, VARIANT_BOOL* isConnected) {
    if (thisSW != nullptr)
        thisSW->QueryInterface(IID_ISldWorks, application_.putVoid());
    cookie_ = cookie;
    if (application_) {
        VARIANT_BOOL done = VARIANT_FALSE;
        // Gives SolidWorks the object on which it calls the menu methods by name. This precedes
        // AddMenus, whose items refer to those methods under the same cookie.
        application_->SetAddinCallbackInfo(sldwks2mb::ModuleHandleNumber(), static_cast<ISldwks2mbApp*>(this),
                                           cookie_, &done);
        AddMenus();
    }

    atl::CComObject<CSldwks2mbPage>* page = nullptr;
    // The add-in connects without a page too: ShowPropMgrPage then does nothing and
    // EnablePropMgrPage answers 0.
    if (SUCCEEDED(atl::CComObject<CSldwks2mbPage>::CreateInstance(&page))) {
        page_ = com::ComPtr<atl::CComObject<CSldwks2mbPage>>(page);
        page_->Create(this);
    }

    AdviseAndAttachDocuments();
    if (isConnected != nullptr)
        *isConnected = VARIANT_TRUE;
    sldwks2mb::UseModuleResources();
    ReadRevision();
    return S_OK;
}

void CSldwks2mbApp::AddMenus() {
    com::ComBstr title = menuText(kMenuTitle);
    long index = 0;
    application_->AddMenu(kAssemblyDocument, title.get(), 6, &index);
    for (const MenuEntry& entry : kMenuEntries) {
        com::ComBstr path = menuText(entry.path);
        com::ComBstr callback = menuText(entry.callback);
        com::ComBstr hint = menuText(entry.hint);
        application_->AddMenuItem2(kAssemblyDocument, cookie_, path.get(), -1, callback.get(), nullptr,
                                   hint.get(), &index);
    }
    // The variable counts as soon as it exists, even with an empty value, since getenv answers an
    // optional.
    if (win32::AnsiText::getenv(kSaveAsVariable)) {
        com::ComBstr method = menuText(kSaveAsMethod);
        com::ComBstr description = menuText(kSaveAsDescription);
        com::ComBstr extension = menuText(kSaveAsExtension);
        VARIANT_BOOL added = VARIANT_FALSE;
        application_->AddFileSaveAsItem2(cookie_, method.get(), description.get(), extension.get(),
                                         kAssemblyDocument, &added);
    }
}

// Uses the same texts as AddMenus, because the menu and the file type are named by them when they
// are removed. The items are not removed one by one; just their top menu is.
void CSldwks2mbApp::RemoveMenus() {
    com::ComBstr title = menuText(kMenuTitle);
    VARIANT_BOOL removed = VARIANT_FALSE;
    application_->RemoveMenu(kAssemblyDocument, title.get(), nullptr, &removed);
    // Asked also when the file type was never added.
    com::ComBstr method = menuText(kSaveAsMethod);
    com::ComBstr description = menuText(kSaveAsDescription);
    com::ComBstr extension = menuText(kSaveAsExtension);
    application_->RemoveFileSaveAsItem2(cookie_, method.get(), description.get(), extension.get(),
                                        kAssemblyDocument, &removed);
}

bool CSldwks2mbApp::AdviseAndAttachDocuments() {
    // Refused (E_FAIL) while an advise is in place.
    if (FAILED(DispEventAdvise(application_.get())))
        return false;
    com::ComPtr<IModelDoc2> document;
    application_->IGetFirstDocument2(document.put());
    while (document) {
        // The walk ends at the first document that cannot be attached; those before it stay
        // tracked.
        if (!AttachDocument(document.get()))
            return false;
        com::ComPtr<IModelDoc2> next;
        application_->IGetNextDocument(document.get(), next.put());
        // The current document is held until the next one has been fetched from it, and this move
        // then releases it.
        document = std::move(next);
    }
    return true;
}

// Adds a document to the map once its sink is listening, so a failed attach leaves no entry. A
// document already tracked answers true without a second sink, which would handle its events
// twice.
bool CSldwks2mbApp::AttachDocument(IModelDoc2* document) {
    if (document == nullptr)
        return false;
    if (documents_.count(document) != 0)
        return true;
    atl::CComObject<CSwDocument>* made = nullptr;
    if (FAILED(atl::CComObject<CSwDocument>::CreateInstance(&made)))
        return false;
    com::ComPtr<atl::CComObject<CSwDocument>> sink(made);
    sink->Init(this, document);
    if (!sink->AttachEventHandlers())
        return false;
    // The entry's reference keeps the document alive, so the pointer used as key cannot come to
    // mean another object while it is in the map.
    documents_[document] = TrackedDocument{com::ComPtr<IModelDoc2>(document), sink};
    return true;
}

// The pointer is borrowed from the map without a new reference. A caller that may cause
// RemoveDocument meanwhile has to hold its own.
CSwDocument* CSldwks2mbApp::documentSink(IModelDoc2* document) const {
    auto found = documents_.find(document);
    return found != documents_.end() ? found->second.sink.get() : nullptr;
}

void CSldwks2mbApp::RemoveDocument(IModelDoc2* document) {
    // A document that is not tracked is passed over, so removing one twice does no harm.
    auto found = documents_.find(document);
    if (found == documents_.end())
        return;
    // Released after the map no longer names them, since the sink may go with its reference.
    TrackedDocument leaving = std::move(found->second);
    documents_.erase(found);
}

HRESULT CSldwks2mbApp::DisconnectFromSW(VARIANT_BOOL* isDisconnected) {
    if (isDisconnected != nullptr)
        *isDisconnected = VARIANT_FALSE;
    return sldwks2mb::GuardEntry([&] { return Disconnect(isDisconnected); });
}

// The order matters: RemoveMenus and the unadvise need application_, and sinks can ask for it
// through application() while they detach, so it is released after all of them.
HRESULT CSldwks2mbApp::Disconnect(VARIANT_BOOL* isDisconnected) {
    vyrt_disconnectfrom_talvox();
    if (errorDialog_) {
        // The window goes before the object that serves it is deleted.
        errorDialog_->DestroyWindow();
        errorDialog_.reset();
    }
    if (application_)
        RemoveMenus();
    if (page_) {
        page_->ClosePage();
        page_.reset();
    }

    // The cookie is reset whatever the application answers.
    const bool unadvised = application_ && SUCCEEDED(DispEventUnadvise(application_.get()));
    // Every document is detached, even when the application refused the unadvise, so no sink is
    // left holding the add-in.
    bool lastDetach = true;
    // The local sink pointer keeps the sink alive while its detach drops the map's reference. A
    // pass that leaves the count unchanged erases the entry itself, so the loop comes to an end:
    // with two documents, the second refusing, the size goes from 2 to 1 by the sink and from 1 to
    // 0 by the erase.
    while (!documents_.empty()) {
        com::ComPtr<atl::CComObject<CSwDocument>> sink = documents_.begin()->second.sink;
        const std::size_t before = documents_.size();
        lastDetach = sink->DetachEventHandlers();
        if (documents_.size() == before)
            documents_.erase(documents_.begin());
    }
    // True needs both an accepted unadvise and a successful detach of the last document handled;
    // with no documents lastDetach is still true. The method returns S_OK in either case.
    if (isDisconnected != nullptr)
        *isDisconnected = unadvised && lastDetach ? VARIANT_TRUE : VARIANT_FALSE;
    application_.reset();
    // A sink may have put off its last release until its running call was over; what still waits
    // is let go now.
    sldwks2mb::ReleaseDeferredObjects();
    return S_OK;
}

// --- Application events

HRESULT CSldwks2mbApp::OnDocumentLoaded(DISPPARAMS& params) {
    // A missing argument, or one that is not a BSTR, counts as an empty name.
    const VARIANT* argument = com::dispatchArgument(params, 0);
    const std::string loaded = argument != nullptr && argument->vt == VT_BSTR
                                   ? win32::AnsiText::fromBstr(argument->bstrVal)
                                   : std::string();
    if (!application_)
        return S_OK;
    com::ComPtr<IModelDoc2> document;
    application_->IGetFirstDocument2(document.put());
    while (document) {
        com::ComBstr title;
        document->GetTitle(title.put());
        // The event brings a name and no pointer, so the open documents are compared by title.
        // Titles can repeat, so the walk goes on after a match, and documents already tracked are
        // skipped.
        if (win32::AnsiText::fromBstr(title.get()) == loaded && documents_.count(document.get()) == 0 &&
            !AttachDocument(document.get()))
            return E_FAIL;
        com::ComPtr<IModelDoc2> next;
        application_->IGetNextDocument(document.get(), next.put());
        document = std::move(next);
    }
    return S_OK;
}

// Keeps the number before the first dot: "27.1.0" gives 27. Text without a dot leaves the stored
// revision as it was, -1 at first.
void CSldwks2mbApp::ReadRevision() {
    if (!application_)
        return;
    com::ComBstr revision;
    application_->RevisionNumber(revision.put());
    const std::string text = win32::AnsiText::fromBstr(revision.get());
    const std::string::size_type dot = text.find('.');
    if (dot == std::string::npos)
        return;
    std::istringstream major(text.substr(0, dot));
    // The classic locale keeps the digit grouping of the user's locale out of the parsing.
    major.imbue(std::locale::classic());
    int value = 0;
    // A failed read changes value as well, so the member is set on success alone.
    if (major >> value)
        solidWorksMajorRevision_ = value;
}

// --- Settings

bool CSldwks2mbApp::LengthFactor(double& factor) {
    // The unit comes from the active document, or from the application when no document is active.
    // An active document that gives no unit ends in false; the application is not asked then.
    if (!application_)
        return false;
    com::ComPtr<IUserUnit> unit;
    com::ComPtr<IModelDoc2> document;
    application_->IActiveDoc2(document.put());
    if (document)
        document->GetUserUnit(0, unit.put());
    else
        application_->GetUserUnit(0, unit.put());
    if (!unit)
        return false;
    com::ComPtr<IUserUnit> asked;
    if (FAILED(unit.queryInterface(IID_IUserUnit, asked)) || !asked)
        return false;
    factor = 1.0;
    return SUCCEEDED(asked->GetConversionFactor(&factor));
}

HRESULT CSldwks2mbApp::GetLinearTolerance(double* value) {
    if (value == nullptr)
        return E_POINTER;
    *value = settings_.linearTolerance;
    // The stored value is in metres, so 0.001 with a factor of 1000 is shown as 1 millimetre.
    double factor = 1.0;
    if (!LengthFactor(factor))
        return E_FAIL;
    *value = settings_.linearTolerance * factor;
    return S_OK;
}

HRESULT CSldwks2mbApp::SetLinearTolerance(double value) {
    double factor = 1.0;
    if (!LengthFactor(factor))
        return E_FAIL;
    // The reverse of GetLinearTolerance: 2 millimetres with a factor of 1000 are stored as 0.002.
    // A factor of 0 cannot divide and stores 0.
    settings_.linearTolerance = factor != 0.0 ? value / factor : 0.0;
    return S_OK;
}

// --- ISldwks2mbApp

HRESULT CSldwks2mbApp::MenuEnable(long* status) {
    if (status != nullptr)
        *status = 1;
    return S_OK;
}

HRESULT CSldwks2mbApp::ShowPropMgrPage() {
    return sldwks2mb::GuardEntry([&] {
        if (page_)
            page_->ShowPage();
        return S_OK;
    });
}

HRESULT CSldwks2mbApp::EnablePropMgrPage(long* status) {
    return sldwks2mb::GuardEntry([&] {
        long enabled = 0;
        // The answer is 1 when the page exists and a document is active, and 0 in every other
        // case, before connect included.
        if (page_ && application_) {
            com::ComPtr<IModelDoc2> document;
            application_->IActiveDoc2(document.put());
            enabled = document ? 1 : 0;
        }
        if (status != nullptr)
            *status = enabled;
        return S_OK;
    });
}

HRESULT CSldwks2mbApp::ShowHelp() {
    return sldwks2mb::GuardEntry([&] {
        // Lives until the lambda returns and so spans the help call. The revision is -1 when
        // ReadRevision found none.
        sldwks2mb::RaisedMessageDelay raised(solidWorksMajorRevision_);
        sldwks2mb::ShowHelpTopic("");
        return S_OK;
    });
}

HRESULT CSldwks2mbApp::ShowDemo() {
    return sldwks2mb::GuardEntry([&] {
        sldwks2mb::RaisedMessageDelay raised(solidWorksMajorRevision_);
        // Just a failed connection is told to the user; any other result ends the command without
        // a message.
        if (vyrt_open_demo() == VYRT_TALVOX_CONNECT_ERROR)
            sldwks2mb::ShowMessage(sldwks2mb::LoadResString(IDS_HOST_NOT_STARTED));
        return S_OK;
    });
}

HRESULT CSldwks2mbApp::ShowAboutDlg() {
    return sldwks2mb::GuardEntry([&] {
        // While the box is open a second command returns S_OK at once and opens no other.
        if (aboutOpen_)
            return S_OK;
        aboutOpen_ = true;
        // Cleared whatever the box answers, so the About box can always be shown again.
        struct ClearAbout {
            bool& open;
            // The member is held by reference, so this resets aboutOpen_ even when ShowAboutBox
            // throws.
            ~ClearAbout() { open = false; }
        } clear{aboutOpen_};
        sldwks2mb::ShowAboutBox(std::string(kAboutText) + mbixml::ABOUT_VERSION_TEXT, kAboutCaption);
        return S_OK;
    });
}

HRESULT CSldwks2mbApp::ExportDorvantGen1XML() {
    return ExportCADXML();
}

HRESULT CSldwks2mbApp::ExportCADXML() {
    return sldwks2mb::GuardEntry([&] {
        // An empty name ends the command with S_OK and exports nothing.
        const std::string path = AskExportFileName();
        if (!path.empty())
            RunExport(path);
        return S_OK;
    });
}

HRESULT CSldwks2mbApp::SaveAsDorvantXml(BSTR fileName) {
    return sldwks2mb::GuardEntry([&] {
        // No file name is asked for here, as the caller passes one; SaveAsXmlPath makes the export
        // path from it.
        RunExport(sldwks2mb::SaveAsXmlPath(win32::AnsiText::fromBstr(fileName)));
        return S_OK;
    });
}
