#include "Objects.h"

#include "inventor/InventorIds.h"
#include "platform/CodePage.h"

namespace inventor::objects {

// Passes on the session's monitor, the same one that Session::faults() and Session::log() expose
// to tests.
DispatchObject* make(const Session& session, const std::string& className, const std::string& key) {
    return DispatchObject::create(session->monitor, className, key);
}

std::string narrow(const std::wstring& text) {
    return platform::CodePage::wideToUtf8(text);
}

namespace {

IDispatch* options(const Session& session) {
    DispatchObject* object = make(session, "ApplicationOptions", "ApplicationOptions");
    ApplicationData* app = &session->application;
    // `app` is a raw pointer into the session data; capturing `s` beside it keeps that data alive
    // while a handler can still run.
    const Session s = session;
    object->property(
        dispid::BatchOption, "BatchOption",
        [s, app](Invocation& call) { return call.returnInteger(app->batchOption); },
        [s, app](Invocation& call) { return call.valueInteger(app->batchOption); });
    return object;
}

// Major, Minor and DisplayVersion get a getter only; a test changes them through the session's
// application data.
IDispatch* softwareVersion(const Session& session) {
    DispatchObject* object = make(session, "SoftwareVersion", "SoftwareVersion");
    ApplicationData* app = &session->application;
    const Session s = session;
    object->property(dispid::Major, "Major",
                     [s, app](Invocation& call) { return call.returnInteger(app->majorVersion); });
    object->property(dispid::Minor, "Minor",
                     [s, app](Invocation& call) { return call.returnInteger(app->minorVersion); });
    object->property(dispid::DisplayVersion, "DisplayVersion",
                     [s, app](Invocation& call) { return call.returnText(app->displayVersion); });
    return object;
}

// Holds the record's position, not a pointer or reference, because a later StartTransaction
// appends to the vector and may move its records. `index` must already exist, since the name is
// read at once.
IDispatch* transaction(const Session& s, std::size_t index) {
    DispatchObject* object = make(s, "Transaction", narrow(s->transactions[index].name));
    // Ending or aborting an open transaction; one that is over refuses both.
    const auto finish = [s, index](TransactionState state) {
        // Each call of `finish` yields a handler with its target state fixed. End followed by
        // Abort gives S_OK, then E_FAIL, and the record stays Ended.
        return [s, index, state](Invocation&) {
            TransactionRecord& record = s->transactions[index];
            if (record.state != TransactionState::Open)
                return E_FAIL;
            record.state = state;
            return S_OK;
        };
    };
    object->method(dispid::TransactionEnd, "End", finish(TransactionState::Ended));
    object->method(dispid::TransactionAbort, "Abort", finish(TransactionState::Aborted));
    return object;
}

IDispatch* transactionManager(const Session& s) {
    DispatchObject* object = make(s, "TransactionManager", "TransactionManager");
    object->method(dispid::StartTransaction, "StartTransaction", [s](Invocation& call) {
        IDispatch* target = nullptr;
        std::wstring name;
        // `target` is borrowed from the argument, so no path here releases it.
        HRESULT hr = call.object(0, target);
        if (SUCCEEDED(hr))
            hr = call.text(1, name);
        if (FAILED(hr))
            return hr;
        // An object that yields no document state is refused before anything is recorded, so a
        // failed start leaves no transaction behind.
        const auto document = stateOf<DocumentData>(target);
        if (!document)
            return E_INVALIDARG;
        s->transactions.push_back({document->displayName, name, TransactionState::Open});
        // The new record is the last one: the first transaction gets index 0, the second index 1.
        return call.returnObject(transaction(s, s->transactions.size() - 1));
    });
    return object;
}

// A boolean property of the application's values.
void flag(const Session& s, DispatchObject* object, DISPID id, const std::string& name, bool* value) {
    // `value` must point into the data of session `s`, as the captured `s` is what keeps it valid.
    object->property(
        id, name, [s, value](Invocation& call) { return call.returnBoolean(*value); },
        [s, value](Invocation& call) { return call.valueBoolean(*value); });
}

}  // namespace

IDispatch* application(const Session& session) {
    DispatchObject* object = make(session, "Application", "Application");
    object->answer(iid::Application);
    ApplicationData* app = &session->application;
    // The lambdas keep the session alive as long as the add-in holds the application.
    const Session s = session;
    object->property(dispid::MainFrameHWND, "MainFrameHWND",
                     [s, app](Invocation& call) { return call.returnInteger(app->mainWindow); });
    object->property(dispid::ApplicationOptions, "GeneralOptions", [s, app](Invocation& call) {
        // Unavailable options are answered with a null object, not with a failure code.
        return app->optionsAvailable ? call.returnObject(options(s)) : call.returnObject(nullptr);
    });
    object->property(dispid::SoftwareVersion, "SoftwareVersion",
                     [s](Invocation& call) { return call.returnObject(softwareVersion(s)); });
    object->property(dispid::UserName, "UserName",
                     [s, app](Invocation& call) { return call.returnText(app->userName); });
    flag(s, object, dispid::Ready, "Ready", &app->ready);
    flag(s, object, dispid::SilentOperation, "SilentOperation", &app->silentOperation);
    flag(s, object, dispid::ScreenUpdating, "ScreenUpdating", &app->screenUpdating);
    // Only counts the call; the session and its documents stay as they were.
    object->method(dispid::Quit, "Quit", [s, app](Invocation&) {
        ++app->quitCalls;
        return S_OK;
    });
    object->property(dispid::ApplicationEvents, "ApplicationEvents", [s](Invocation& call) {
        // Hands out the session's one lasting event object, since sinks advised on a fresh object
        // would not be reached by events fired from the session's. returnObject consumes a
        // reference, so the session's own is not given away.
        return call.returnObject(s->applicationEvents ? s->applicationEvents->reference() : nullptr);
    });
    object->property(dispid::Documents, "Documents",
                     [s](Invocation& call) { return call.returnObject(documents(s)); });
    object->property(dispid::TransientGeometry, "TransientGeometry",
                     [s](Invocation& call) { return call.returnObject(transientGeometry(s)); });
    object->property(dispid::TransientObjects, "TransientObjects",
                     [s](Invocation& call) { return call.returnObject(transientObjects(s)); });
    object->property(dispid::ApplicationAddIns, "ApplicationAddIns",
                     [s](Invocation& call) { return call.returnObject(applicationAddIns(s)); });
    object->property(dispid::CommandManager, "CommandManager",
                     [s](Invocation& call) { return call.returnObject(commandManager(s)); });
    object->property(dispid::UserInterfaceManager, "UserInterfaceManager",
                     [s](Invocation& call) { return call.returnObject(userInterfaceManager(s)); });
    object->property(dispid::TransactionManager, "TransactionManager",
                     [s](Invocation& call) { return call.returnObject(transactionManager(s)); });
    object->property(dispid::ActiveDocument, "ActiveDocument", [s](Invocation& call) {
        // With no active document the property succeeds with a null object.
        return call.returnObject(s->active ? document(s, s->active) : nullptr);
    });
    return object;
}

// Returns the DispatchObject itself, not a plain IDispatch, in the type SessionData stores for its
// event sources. No handler here captures the session: the session holds such objects, so a
// capture would form a cycle that never frees either.
DispatchObject* eventSource(const Session& session, const std::string& className, REFIID outgoing) {
    DispatchObject* object = make(session, className, className);
    object->source({outgoing});
    return object;
}

IDispatch* addInSite(const Session& session) {
    DispatchObject* object = make(session, "ApplicationAddInSite", "ApplicationAddInSite");
    object->answer(iid::ApplicationAddInSite);
    const Session s = session;
    // Reading this twice gives two application objects over the same session, so a value set
    // through one is seen through the other.
    object->property(dispid::SiteApplication, "Application",
                     [s](Invocation& call) { return call.returnObject(application(s)); });
    return object;
}

}  // namespace inventor::objects
