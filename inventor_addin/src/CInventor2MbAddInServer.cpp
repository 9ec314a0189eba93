/*
 * Connects the add-in to Inventor: activation obtains the application object, builds the user
 * interface and subscribes to events, and deactivation undoes this. A data file named in the
 * environment switches on batch mode, which changes one application option and waits for the ready
 * event before exporting and quitting Inventor. The batch path is shared through batchDataFile(),
 * where empty means an interactive session. Two static tables route incoming events and late-bound
 * calls to the member functions.
 */
#include "CInventor2MbAddInServer.h"

#include "EntryGuard.h"
#include "Inventor2MbDefines.h"
#include "BatchExporter.h"
#include "AddInCalls.h"
#include "inventor/InventorIds.h"
#include "mfc/ModuleState.h"
#include "vyr_api/vyr_api.h"
#include "win32/AnsiText.h"

namespace {

const char* const kSource = "Inventor2MbAddInServer";
const wchar_t* const kCommandBarName = L"Dorvantrelle:DorvantrelleBar";
// The application option the batch mode sets while it runs.
const LONG kBatchOptionValue = 70916;

// The dispatch object a property read gave, or null.
IDispatch* dispatchOf(const VARIANT& value) {
    // The pointer is borrowed from the VARIANT, so a caller that keeps it must take its own
    // reference before the VARIANT is cleared.
    return value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
}

}  // namespace

// The function-local static is created on first use and is one string for the whole module, so
// Activate, the ready event and Deactivate see the same path.
std::string& batchDataFile() {
    static std::string path;
    return path;
}

CInventor2MbAddInServer::CInventor2MbAddInServer()
    : UserInterfaceSink(inventor::iid::UserInterfaceEventsSink),
      ApplicationSink(inventor::iid::ApplicationEventsSink),
      savedBatchOption(kBatchOptionValue) {}

// The module state is switched before anything else so that MFC resource lookups use this DLL and
// not the host program. The work sits in activate() so that guardedEntry can surround it, with
// E_FAIL as its fallback result.
HRESULT CInventor2MbAddInServer::Activate(IDispatch* pDisp, VARIANT_BOOL FirstTime) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return guardedEntry(E_FAIL, [&] { return activate(pDisp, FirstTime); });
}

HRESULT CInventor2MbAddInServer::activate(IDispatch* pDisp, VARIANT_BOOL FirstTime) {
    // A null site is a failed query, not a crash.
    HRESULT hr = E_POINTER;
    // QueryInterface writes the raw pointer, so a site held from an earlier activation has to be
    // released first or its reference would be lost.
    addInSite.Release();
    if (pDisp != nullptr)
        hr = pDisp->QueryInterface(inventor::iid::ApplicationAddInSite, reinterpret_cast<void**>(&addInSite));
    if (FAILED(hr)) {
        DebugLogLine(kSource, 82, "  ApplicationAddInSite query interface failed.");
        return hr;
    }

    atl::CComVariant site;
    hr = addInSite.GetProperty(inventor::dispid::SiteApplication, &site);
    // A successful call can still give a value that is no object or a null one; that becomes an
    // error here, before the pointer is used.
    if (SUCCEEDED(hr) && dispatchOf(site) == nullptr)
        hr = E_POINTER;
    if (FAILED(hr)) {
        DebugLogLine(kSource, 85, "  get_Application failed.");
        return hr;
    }
    // The member needs a reference of its own, because site drops its reference when this function
    // ends.
    application = dispatchOf(site);

    wchar_t classText[64];
    // A GUID in text form takes 38 characters with braces and hyphens, 39 with the terminator, so
    // 64 is enough.
    StringFromGUID2(CLSID_Inventor2MbAddInServer, classText, 64);
    if (clientId.str() != classText)
        clientId = classText;
    if (commandBarName.str() != kCommandBarName)
        commandBarName = kCommandBarName;

    atl::CComVariant window;
    // A missing window handle does not stop activation; the stored handle just keeps its earlier
    // value.
    if (SUCCEEDED(application.GetProperty(inventor::dispid::MainFrameHWND, &window)) && window.vt == VT_I4)
        mainWindowHandle() = win32::windowFromNumber(window.lVal);
    resourceHandle() = mfc::AfxGetResourceHandle();

    const std::optional<std::string> batch = win32::AnsiText::getenv("INVENTOR2MB_BATCH_MODE");
    if (batch && !batch->empty()) {
        batchDataFile() = *batch;
        if (atl::CComPtr<IDispatch> options = applicationOptions()) {
            atl::CComVariant saved;
            // The current value has to be saved before the write below, since Deactivate puts it
            // back from savedBatchOption.
            if (SUCCEEDED(options.GetProperty(inventor::dispid::BatchOption, &saved)) && saved.vt == VT_I4)
                savedBatchOption = saved.lVal;
            options.PutProperty(inventor::dispid::BatchOption, atl::CComVariant(kBatchOptionValue));
        }
    }

    // Cleared before the application events are connected, so a ready event after this activation
    // can start one batch run.
    batchDone = false;
    hr = BuildUI(FirstTime);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 117, "  BuildUI failed.");
        return hr;
    }

    atl::CComVariant events;
    hr = application.GetProperty(inventor::dispid::ApplicationEvents, &events);
    if (SUCCEEDED(hr) && dispatchOf(events) == nullptr)
        hr = E_POINTER;
    if (FAILED(hr))
        return hr;
    // Kept as a member because Deactivate must disconnect from the same source object that is
    // connected here.
    applicationEvents = dispatchOf(events);

    hr = ApplicationSink::DispEventAdvise(applicationEvents);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 125, "  DispEventAdvise failed.");
        return hr;
    }
    return S_OK;
}

// Reports success whatever happens inside, so the result tells the caller nothing about a failed
// step.
HRESULT CInventor2MbAddInServer::Deactivate() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Deactivation ignores every failure.
    guardedEntry(S_OK, [this] {
        deactivate();
        return S_OK;
    });
    return S_OK;
}

// Order matters: the handlers and event connections go first, and the application is released last
// because restoring the option still needs it.
void CInventor2MbAddInServer::deactivate() {
    vyrt_disconnectfrom_talvox();

    ReleaseHandlers();

    CloseDebugLog();

    if (userInterfaceEvents)
        UserInterfaceSink::DispEventUnadvise(userInterfaceEvents);
    if (applicationEvents)
        ApplicationSink::DispEventUnadvise(applicationEvents);

    // Only batch mode changed the option, so an interactive session leaves it untouched.
    if (!batchDataFile().empty())
        if (atl::CComPtr<IDispatch> options = applicationOptions())
            options.PutProperty(inventor::dispid::BatchOption, atl::CComVariant(savedBatchOption));

    addInSite.Release();
    application.Release();
}

HRESULT CInventor2MbAddInServer::ExecuteCommand(LONG) {
    return E_NOTIMPL;
}

// The output is cleared before the error is returned, so the caller does not find an uninitialized
// pointer in it.
HRESULT CInventor2MbAddInServer::get_Automation(IDispatch** Result) {
    if (Result == nullptr)
        return E_INVALIDARG;
    *Result = nullptr;
    return E_NOTIMPL;
}

// Gives null when there is no application or the property cannot be read, so callers test the
// result before using it. The returned smart pointer holds its own reference, which outlives the
// local VARIANT.
atl::CComPtr<IDispatch> CInventor2MbAddInServer::applicationOptions() const {
    atl::CComPtr<IDispatch> options;
    if (!application)
        return options;
    atl::CComVariant value;
    if (SUCCEEDED(application.GetProperty(inventor::dispid::ApplicationOptions, &value)))
        options = dispatchOf(value);
    return options;
}

// Does nothing unless the application reports itself ready, a data file is set and no run has
// started since activation. The ready event therefore has no effect in an interactive session.
HRESULT CInventor2MbAddInServer::OnBatchReady() {
    bool ready = false;
    if (FAILED(latebound::GetBool(application, inventor::dispid::Ready, ready)) || !ready ||
        batchDataFile().empty() || batchDone)
        return S_OK;
    // Set before the run, not after it, so another ready event that arrives while models are being
    // opened cannot start a second run.
    batchDone = true;
    latebound::PutProperty(application, inventor::dispid::SilentOperation, latebound::Bool(false));
    try {
        // The exporter is local to the try block, so it lets go of its application pointer before
        // Quit is called.
        BatchExporter exporter(application);
        exporter.RunBatchExport(batchDataFile());
    } catch (...) {
        // Whatever the run could not handle, Inventor is still asked to quit.
    }
    CloseDebugLog();
    latebound::CallMethod(application, inventor::dispid::Quit, {});
    return S_OK;
}

namespace {

// The index counts in declared order, 0 being the first parameter, although COM stores the
// arguments last first. A missing argument and one of another type both give null.
IDispatch* dispatchArgument(const DISPPARAMS& params, UINT index) {
    const VARIANT* argument = com::dispatchArgument(params, index);
    return argument != nullptr ? dispatchOf(*argument) : nullptr;
}

// A missing argument or one that is not VT_BOOL counts as false; no conversion is tried.
VARIANT_BOOL booleanArgument(const DISPPARAMS& params, UINT index) {
    const VARIANT* argument = com::dispatchArgument(params, index);
    return argument != nullptr && argument->vt == VT_BOOL ? argument->boolVal : VARIANT_FALSE;
}

}  // namespace

// The first number in a row names the event source: 1 for user interface events, 2 for application
// events. The table is built once and shared by all instances, so the lambdas capture nothing and
// receive the object as self.
const std::vector<atl::SinkEntry<CInventor2MbAddInServer>>& CInventor2MbAddInServer::sinkMap() {
    using Self = CInventor2MbAddInServer;
    static const std::vector<atl::SinkEntry<Self>> entries{
        {1, inventor::dispid::OnResetCommandBars,
         [](Self& self, DISPPARAMS& params) {
             return guardedEntry(E_FAIL,
                                 [&] { return self.OnResetCommandBars(dispatchArgument(params, 0)); });
         }},
        {1, inventor::dispid::OnResetUserInterface,
         [](Self& self, DISPPARAMS& params) {
             return guardedEntry(E_FAIL,
                                 [&] { return self.OnResetUserInterface(booleanArgument(params, 0)); });
         }},
        {2, inventor::dispid::OnReady,
         [](Self& self, DISPPARAMS&) { return guardedEntry(E_FAIL, [&] { return self.OnBatchReady(); }); }},
    };
    return entries;
}

// Lets a client call the members by name or dispatch id through IDispatch. Each lambda checks or
// converts the loosely typed arguments and then calls the typed member.
const std::vector<atl::DispatchMember<CInventor2MbAddInServer>>& CInventor2MbAddInServer::dispatchMembers() {
    using Self = CInventor2MbAddInServer;
    static const std::vector<atl::DispatchMember<Self>> members{
        {L"Activate", addin_dispid::Activate, DISPATCH_METHOD,
         [](Self& self, DISPPARAMS& params, VARIANT*) {
             // The count is checked first because firstTime is dereferenced below without a null
             // test.
             if (params.cArgs != 2)
                 return DISP_E_BADPARAMCOUNT;
             const VARIANT* firstTime = com::dispatchArgument(params, 1);
             if (firstTime->vt != VT_BOOL)
                 return DISP_E_TYPEMISMATCH;
             return self.Activate(dispatchArgument(params, 0), firstTime->boolVal);
         }},
        {L"Deactivate", addin_dispid::Deactivate, DISPATCH_METHOD,
         [](Self& self, DISPPARAMS&, VARIANT*) { return self.Deactivate(); }},
        {L"ExecuteCommand", addin_dispid::ExecuteCommand, DISPATCH_METHOD,
         [](Self& self, DISPPARAMS& params, VARIANT*) {
             const VARIANT* command = com::dispatchArgument(params, 0);
             if (command == nullptr)
                 return DISP_E_BADPARAMCOUNT;
             // A command of another type than VT_I4 is passed on as 0, while a missing one was
             // already refused above.
             return self.ExecuteCommand(command->vt == VT_I4 ? command->lVal : 0);
         }},
        {L"Automation", addin_dispid::Automation, DISPATCH_PROPERTYGET,
         [](Self& self, DISPPARAMS&, VARIANT* result) {
             if (result == nullptr)
                 return self.get_Automation(nullptr);
             // The VARIANT is tagged as an object before the call, and get_Automation sets its
             // pointer to null, so a caller that clears it after the error releases nothing.
             VariantInit(result);
             result->vt = VT_DISPATCH;
             return self.get_Automation(&result->pdispVal);
         }},
    };
    return members;
}
