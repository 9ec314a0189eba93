// The add-in's presence in Inventor: its command handlers and buttons, the command category, the
// command bar with its popup in the assembly environment's menu, and the two reset events.
#include "AboutCmdHandler.h"
#include "AddInCalls.h"
#include "CInventor2MbAddInServer.h"
#include "DemoCmdHandler.h"
#include "ExportCmdHandler.h"
#include "HelpCmdHandler.h"
#include "Inventor2MbDefines.h"
#include "SettingsCmdHandler.h"

namespace {

// The source name that logged puts on each of its lines in the debug log.
const char* const kSource = "Inventor2MbAddInServer";
const wchar_t* const kAssemblyEnvironment = L"AMxAssemblyEnvironment";
const LONG kButtonClassification = 2;
const LONG kButtonDisplay = 43010;
const LONG kCommandBarType = 43266;
const LONG kPopupPosition = 4;
const UINT kCommandBarDisplayName = 1001;

// Each of these tables holds a button's internal name, its three string ids, and a number and text
// to log for each of the two ways AddHandler can fail. The numbers are fixed labels in the log and
// do not follow the position of the code.
const CommandButton kSettings{L"Dorvantrelle_Internal:Settings",
                              1026,
                              1027,
                              1028,
                              151,
                              "  SettingsCmdHandler create instance failed.",
                              164,
                              "  Settings create button definition failed."};
const CommandButton kExport{L"Dorvantrelle_Internal:Export2G",
                            1038,
                            1039,
                            1040,
                            173,
                            "  ExportCmdHandler(2G) create instance failed.",
                            185,
                            "  Export create button definition failed."};
const CommandButton kHelp{L"Dorvantrelle_Internal:Help",
                          1005,
                          1006,
                          1007,
                          195,
                          "  HelpCmdHandler create instance failed.",
                          207,
                          "  Help create button definition failed."};
const CommandButton kDemo{L"Dorvantrelle_Internal:Demo",
                          1029,
                          1030,
                          1031,
                          217,
                          "  DemoCmdHandler create instance failed.",
                          230,
                          "  Demo create button definition failed."};
const CommandButton kAbout{L"Dorvantrelle_Internal:About",
                           1008,
                           1009,
                           1010,
                           240,
                           "  AboutCmdHandler create instance failed.",
                           252,
                           "  About create button definition failed."};

// Runs one step: its failure writes its line.
HRESULT logged(HRESULT hr, int line, const char* text) {
    // The result is passed through unchanged, so a caller can log and return in one expression.
    // S_FALSE is a success code and writes nothing.
    if (FAILED(hr))
        DebugLogLine(kSource, line, text);
    return hr;
}

atl::CComBSTR text(UINT id) {
    return atl::CComBSTR(LoadResourceText(id).str());
}

}  // namespace

void CInventor2MbAddInServer::ReleaseHandlers() {
    // The list is emptied first, so a second call releases nothing twice.
    std::vector<CommandHandler*> released;
    released.swap(handlers);
    // This pointer holds no reference of its own, as BuildUI only copies it from the list, so it
    // is cleared before the handlers are released.
    exportHandler = nullptr;
    for (CommandHandler* handler : released) {
        // Remove comes first, while the handler is still held; Release then gives back the
        // reference that AddHandler took.
        handler->Remove();
        handler->Release();
    }
}

// Creates a handler, gives it its button and puts it at the end of the list, which then owns one
// reference. On failure the list stays as it was and the step has already been logged, so the
// caller only has to pass the result on.
template <class Handler>
HRESULT CInventor2MbAddInServer::AddHandler(const CommandButton& button) {
    atl::CComObject<Handler>* handler = nullptr;
    HRESULT hr = atl::CComObject<Handler>::CreateInstance(&handler);
    if (FAILED(hr))
        return logged(hr, button.createLine, button.createFailed);
    // ATL's CreateInstance hands out an object with a count of zero. Without this reference, a
    // passing AddRef and Release inside the next call would destroy it.
    handler->AddRef();
    const atl::CComBSTR internalName(button.internalName);
    const atl::CComVariant client(static_cast<const OLECHAR*>(clientId));
    hr = handler->CreateButtonDefinition(application, text(button.displayName), internalName,
                                         kButtonClassification, client, text(button.description),
                                         text(button.tooltip), -1, -1, kButtonDisplay);
    if (FAILED(hr)) {
        // A handler without its button is not kept.
        handler->Remove();
        handler->Release();
        return logged(hr, button.definitionLine, button.definitionFailed);
    }
    // The reference taken above passes to the list; ReleaseHandlers gives it back.
    handlers.push_back(handler);
    return S_OK;
}

// Builds in an order that matters: handlers first, because the category and the command bar are
// filled from their list, then the bar and popup on a first load, and the events last. The first
// failure ends the build and is returned. Handlers made up to then stay in the list, where the
// next ReleaseHandlers finds them.
HRESULT CInventor2MbAddInServer::BuildUI(VARIANT_BOOL FirstTime) {
    // Handlers of an earlier activation that was not deactivated are let go, not leaked.
    ReleaseHandlers();

    // The order of these calls is the order of the buttons, since both the category and the bar
    // are filled by walking the list. Once one call fails, the rest are skipped.
    HRESULT hr = AddHandler<SettingsCmdHandler>(kSettings);
    if (SUCCEEDED(hr)) {
        hr = AddHandler<ExportCmdHandler>(kExport);
        // back() is the Export handler only at this point; the next AddHandler puts another one
        // behind it.
        if (SUCCEEDED(hr))
            exportHandler = handlers.back();
    }
    if (SUCCEEDED(hr))
        hr = AddHandler<HelpCmdHandler>(kHelp);
    if (SUCCEEDED(hr))
        hr = AddHandler<DemoCmdHandler>(kDemo);
    if (SUCCEEDED(hr))
        hr = AddHandler<AboutCmdHandler>(kAbout);
    // Nothing is logged here because AddHandler has already written the line.
    if (FAILED(hr))
        return hr;

    hr = AddCommandsToCategory();
    if (FAILED(hr))
        return logged(hr, 260, "  Add Command to Category failed.");

    latebound::Object manager;
    hr = addin::readObject(application, inventor::dispid::UserInterfaceManager, manager);
    if (FAILED(hr))
        return logged(hr, 265, "  get_UserInterfaceManager failed.");

    // Bar and popup are made only on a first load. Later activations go straight to the events,
    // with the handlers and the category set up again above.
    if (FirstTime != VARIANT_FALSE) {
        latebound::Object bars;
        hr = addin::readObject(manager.get(), inventor::dispid::CommandBars, bars);
        if (FAILED(hr))
            return logged(hr, 271, "  get_CommandBars failed.");
        const atl::CComBSTR displayName = text(kCommandBarDisplayName);
        latebound::Object bar;
        // The bar is registered under commandBarName. Both reset handlers and the search for old
        // popups look for exactly this name, so all of them must use the same one.
        hr = addin::callForObject(bars.get(), inventor::dispid::CommandBarsAdd,
                                  {latebound::Text(displayName), latebound::Text(commandBarName),
                                   latebound::Int(kCommandBarType), latebound::Text(clientId)},
                                  bar);
        if (FAILED(hr))
            return logged(hr, 279, "  Add command bar failed.");
        hr = AddCommandButtonToCommandBar(bar.get());
        if (FAILED(hr))
            return logged(hr, 282, "  Add button to command bar failed.");
        // The log numbers for the menu bar, its controls and the popup. The reset path passes its
        // own three, so the log shows which caller failed.
        static const int lines[3] = {296, 300, 323};
        hr = AddPopupToAssemblyMenu(manager.get(), bar.get(), true, lines);
        // A missing assembly environment comes back as S_FALSE, which is not a failure, so the
        // build goes on to the events without a popup.
        if (FAILED(hr))
            return hr;
    }

    latebound::Object events;
    hr = addin::readObject(manager.get(), inventor::dispid::UserInterfaceEvents, events);
    if (FAILED(hr))
        return logged(hr, 330, "  get_UserInterfaceEvents failed.");
    userInterfaceEvents = events.get();
    // Connected last, when the list of handlers is complete, as a reset of the bars refills them
    // from that list.
    return logged(UserInterfaceSink::DispEventAdvise(userInterfaceEvents), 334, "  DispEventAdvise failed.");
}

// Hangs the bar as a popup in the assembly environment's default menu. It serves both the first
// load and the full reset, and removeOld tells them apart: it turns on the search for old popups
// and also decides the first log number and how a missing environment is answered.
HRESULT CInventor2MbAddInServer::AddPopupToAssemblyMenu(IDispatch* manager, IDispatch* bar, bool removeOld,
                                                        const int lines[3]) {
    latebound::Object environments;
    HRESULT hr = addin::readObject(manager, inventor::dispid::Environments, environments);
    if (FAILED(hr))
        return logged(hr, removeOld ? 286 : 493, "  get_Environments failed.");
    const atl::CComBSTR environmentName(kAssemblyEnvironment);
    latebound::Object environment;
    // No assembly environment ends without a line: on a first load the popup is then left out.
    hr = addin::readItem(environments.get(), latebound::Text(environmentName), environment);
    // The reset path gets the error itself, so there a missing environment counts as a failure.
    if (FAILED(hr))
        return removeOld ? S_FALSE : hr;
    latebound::Object menuBar;
    hr = addin::readObject(environment.get(), inventor::dispid::DefaultMenuBar, menuBar);
    if (FAILED(hr))
        return logged(hr, lines[0], "  get_DefaultMenuBar failed.");
    latebound::Object controls;
    hr = addin::readObject(menuBar.get(), inventor::dispid::CommandBarControls, controls);
    if (FAILED(hr))
        return logged(hr, lines[1], "  get_Controls failed.");

    long count = 0;
    // If the count cannot be read, the clean-up is skipped and the popup is added all the same.
    if (removeOld && SUCCEEDED(latebound::GetInt(controls.get(), inventor::dispid::Count, count))) {
        // From the last to the first, so that deleting one does not skip the one after it.
        for (long index = count; index >= 1; --index) {
            latebound::Object item;
            std::wstring name;
            // A control that cannot be read or has no readable name is passed over; it cannot be
            // recognized as an old popup.
            if (FAILED(addin::readItem(controls.get(), latebound::Int(index), item)) ||
                FAILED(latebound::GetText(item.get(), inventor::dispid::ControlInternalName, name)))
                continue;
            // An earlier popup is known by the bar's internal name. The result of the deletion is
            // not looked at, so the new popup is added either way.
            if (name == commandBarName.str())
                latebound::CallMethod(item.get(), inventor::dispid::ControlDelete, {});
        }
    }
    hr = latebound::CallMethod(controls.get(), inventor::dispid::ControlsAddPopup,
                               {latebound::Dispatch(bar), latebound::Int(kPopupPosition)});
    if (FAILED(hr))
        return logged(hr, lines[2], "  AddPopup failed.");
    return S_OK;
}

// Makes the add-in's command category and puts every handler's button into it. It needs the filled
// list, so BuildUI calls it after the last AddHandler, and one failing button ends the whole step.
HRESULT CInventor2MbAddInServer::AddCommandsToCategory() {
    latebound::Object manager;
    HRESULT hr = addin::readObject(application, inventor::dispid::CommandManager, manager);
    if (FAILED(hr))
        return logged(hr, 568, "  get_CommandManager failed.");
    latebound::Object categories;
    hr = addin::readObject(manager.get(), inventor::dispid::CommandCategories, categories);
    if (FAILED(hr))
        return logged(hr, 572, "  get_CommandCategories failed.");
    const atl::CComBSTR displayName(L"Dorvantrelle Category");
    const atl::CComBSTR internalName(L"Dorvantrelle:Category");
    latebound::Object category;
    hr = addin::callForObject(
        categories.get(), inventor::dispid::CategoriesAdd,
        {latebound::Text(displayName), latebound::Text(internalName), latebound::Text(clientId)}, category);
    if (FAILED(hr))
        return logged(hr, 579, "  Categories add failed.");
    for (CommandHandler* handler : handlers) {
        // A fresh pointer for each handler, so that one definition is released before the next is
        // fetched.
        atl::CComPtr<IDispatch> definition;
        hr = handler->GetButtonDefinition(&definition);
        if (FAILED(hr))
            return logged(hr, 588, "  GetButtonDefinition failed.");
        hr = latebound::CallMethod(category.get(), inventor::dispid::CategoryAdd,
                                   {latebound::Dispatch(definition)});
        if (FAILED(hr))
            return logged(hr, 591, "  CommandCategory Add failed.");
    }
    return S_OK;
}

// Adds one button for each handler, in list order. It does not look for buttons already there, so
// it is meant for a bar that was just made or just reset. The first failure ends it, with the
// buttons before it already added.
HRESULT CInventor2MbAddInServer::AddCommandButtonToCommandBar(IDispatch* commandBar) {
    latebound::Object controls;
    HRESULT hr = addin::readObject(commandBar, inventor::dispid::CommandBarControls, controls);
    if (FAILED(hr))
        return logged(hr, 612, "  get_Controls failed.");
    for (CommandHandler* handler : handlers) {
        atl::CComPtr<IDispatch> definition;
        hr = handler->GetButtonDefinition(&definition);
        if (FAILED(hr))
            return logged(hr, 621, "  GetButtonDefinition failed.");
        hr = latebound::CallMethod(controls.get(), inventor::dispid::ControlsAddButton,
                                   {latebound::Dispatch(definition), latebound::Int(0)});
        if (FAILED(hr))
            return logged(hr, 626, "  AddButton failed.");
    }
    return S_OK;
}

// Puts the buttons back after command bars were reset. It goes through the bars it is given,
// refills the first one that carries the add-in's name and stops there. If that bar is not among
// them, there is nothing to do and the answer is S_OK.
HRESULT CInventor2MbAddInServer::OnResetCommandBars(IDispatch* commandBars) {
    if (commandBars == nullptr)
        return S_OK;
    long count = 0;
    HRESULT hr = latebound::GetInt(commandBars, inventor::dispid::Count, count);
    if (FAILED(hr))
        return hr;
    // The collection counts from 1, so the last index is count itself.
    for (long index = 1; index <= count; ++index) {
        latebound::Object item;
        if (FAILED(addin::readItem(commandBars, latebound::Int(index), item)))
            continue;
        // Only the success of the query matters, as a test that the item is a command bar; its
        // name is then read through the item itself.
        com::ComPtr<IUnknown> asBar;
        if (FAILED(item.queryInterface(inventor::iid::CommandBar, asBar)))
            continue;
        std::wstring name;
        if (FAILED(latebound::GetText(item.get(), inventor::dispid::CommandBarInternalName, name)) ||
            name != commandBarName.str())
            continue;
        return logged(AddCommandButtonToCommandBar(item.get()), 451,
                      "  AddCommandButtonToCommandBar failed.");
    }
    return S_OK;
}

// Puts the popup back into the assembly menu after a full reset; a partial one is left alone. It
// looks up the existing bar by name and does not make a new one, so a bar that is not found is
// logged and returned as a failure.
HRESULT CInventor2MbAddInServer::OnResetUserInterface(VARIANT_BOOL resetAll) {
    if (resetAll == VARIANT_FALSE)
        return S_OK;
    latebound::Object manager;
    HRESULT hr = addin::readObject(application, inventor::dispid::UserInterfaceManager, manager);
    if (FAILED(hr))
        return logged(hr, 481, "  get_UserInterfaceManager failed.");
    latebound::Object bars;
    hr = addin::readObject(manager.get(), inventor::dispid::CommandBars, bars);
    if (FAILED(hr))
        return logged(hr, 485, "  get_CommandBars failed.");
    latebound::Object bar;
    hr = addin::readItem(bars.get(), latebound::Text(commandBarName), bar);
    if (FAILED(hr))
        return logged(hr, 489, "  CommandBar get_Item failed.");
    static const int lines[3] = {503, 507, 511};
    // With removeOld false, the menu is not searched for an earlier popup, and a missing assembly
    // environment is returned as an error instead of S_FALSE.
    return AddPopupToAssemblyMenu(manager.get(), bar.get(), false, lines);
}
