/*
 * Turns an Inventor button into a call of the handler's own command. CreateButtonDefinition walks
 * from the application to its command manager and control definitions by late-bound calls, adds
 * the button definition and advises the sink on it; a step that fails is logged and ends the
 * method with its HRESULT. From then on the execute event reaches runCommand through the sink map,
 * and runCommand calls OnExecute. Remove undoes the connection and drops the definition.
 */
#include "CommandHandler.h"

#include "AddInCalls.h"
#include "Inventor2MbDefines.h"

namespace {

const char* const kSource = "CommandHandler";
const UINT kExportFailed = 1036;
const int kErrorCaption = 1012;

// Nothing a command throws leaves the execute event: what the command did not catch itself is
// shown as a failed export.
HRESULT runCommand(CommandHandler& handler) {
    // A failure code from OnExecute goes back as it is, without a message; only an exception leads
    // to the box below and to S_OK.
    try {
        return handler.OnExecute();
    } catch (...) {
    }
    try {
        ShowMessageById(kExportFailed, kErrorCaption);
    } catch (...) {
        // Not even the message could be made; the event still ends here.
    }
    return S_OK;
}

}  // namespace

HRESULT CommandHandler::CreateButtonDefinition(IDispatch* app, BSTR displayName, BSTR internalName,
                                               LONG classification, const VARIANT& clientId, BSTR description,
                                               BSTR tooltip, LONG, LONG, LONG buttonDisplay) {
    application = app;
    latebound::Object commandManager;
    HRESULT hr = addin::readObject(application, inventor::dispid::CommandManager, commandManager);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 109, "  get_CommandManager failed.");
        return hr;
    }
    latebound::Object definitions;
    hr = addin::readObject(commandManager.get(), inventor::dispid::ControlDefinitions, definitions);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 113, "  get_ControlDefinitions failed.");
        return hr;
    }
    // The arguments go by position, so the two icons need a null object each to keep buttonDisplay
    // in its place.
    const VARIANT noIcon = latebound::Dispatch(nullptr);
    latebound::Object definition;
    hr = addin::callForObject(definitions.get(), inventor::dispid::AddButtonDefinition,
                              {latebound::Text(displayName), latebound::Text(internalName),
                               latebound::Int(classification), clientId, latebound::Text(description),
                               latebound::Text(tooltip), noIcon, noIcon, latebound::Int(buttonDisplay)},
                              definition);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 121, "  AddButtonDefinition failed.");
        return hr;
    }
    // The member is set before the advise: if that fails, the definition is still held, and Remove
    // finds it but skips the unadvise when isAdvised says no.
    buttonDefinition = definition.get();
    latebound::PutProperty(buttonDefinition, inventor::dispid::ButtonEnabled, latebound::Bool(true));
    hr = ButtonSink::DispEventAdvise(buttonDefinition);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 126, "  DispEventAdvise failed.");
        return hr;
    }
    return S_OK;
}

HRESULT CommandHandler::GetButtonDefinition(IDispatch** definition) const {
    if (definition == nullptr)
        return E_POINTER;
    *definition = nullptr;
    // This is the state before a successful creation and again after Remove.
    if (!buttonDefinition)
        return E_FAIL;
    return buttonDefinition.CopyTo(definition);
}

HRESULT CommandHandler::Remove() {
    // The unadvise needs the definition as its event source, so it comes before the release. A
    // second call finds no definition and changes nothing.
    if (buttonDefinition && ButtonSink::isAdvised())
        ButtonSink::DispEventUnadvise(buttonDefinition);
    m_dwEventCookie = atl::kNotConnected;
    buttonDefinition.Release();
    return S_OK;
}

const std::vector<atl::SinkEntry<CommandHandler>>& CommandHandler::sinkMap() {
    static const std::vector<atl::SinkEntry<CommandHandler>> entries{
        {0, inventor::dispid::OnExecute, [](CommandHandler& self, DISPPARAMS&) { return runCommand(self); }},
    };
    return entries;
}
