/*
 * Models the command and user interface side of the application: button definitions, categories,
 * command bars with their controls, and environments. Two entry points, commandManager and
 * userInterfaceManager, lead to collections over the lists in the session's ui data. Most objects
 * are thin views created on request, so two views of one bar show the same controls; button
 * definitions are the exception, with one lasting object each in buttonObjects. Collections pass
 * positions from 1 to their item callbacks, while the lists and helpers such as control and
 * environment count from 0.
 */
#include "Objects.h"
#include "inventor/InventorIds.h"

namespace inventor::objects {

namespace {

using Bar = std::shared_ptr<CommandBarData>;

// Reads several text arguments, each pair giving an argument position and the string to fill. It
// stops at the first failure and returns that code; strings read earlier stay filled, so callers
// read into a fresh record and drop it on failure.
HRESULT texts(const Invocation& call, std::initializer_list<std::pair<unsigned, std::wstring*>> wanted) {
    for (const auto& entry : wanted) {
        const HRESULT hr = call.text(entry.first, *entry.second);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Hands out another reference to the stored object instead of building a new one, so event sinks
// connected to a definition stay with the object that later lookups return. The index counts from
// 0 and must be in range, as it is not checked here.
IDispatch* buttonDefinition(const Session& s, std::size_t index) {
    return s->buttonObjects[index]->reference();
}

// Builds the lasting object for a definition. AddButtonDefinition attaches the result to the
// session's slot, which then owns it.
DispatchObject* newButtonObject(const Session& s, const std::shared_ptr<ButtonDefinitionData>& b) {
    DispatchObject* object = make(s, "ButtonDefinition", narrow(b->internalName));
    object->answer(iid::ButtonDefinition);
    object->source({iid::ButtonDefinitionSink});
    // Holding the data lets CategoryAdd and AddButton recover the definition when a client passes
    // this object back as an argument.
    object->hold(b);
    // The definition's members hold only its data, not the session: the session holds the object.
    object->property(
        dispid::ButtonEnabled, "Enabled", [b](Invocation& call) { return call.returnBoolean(b->enabled); },
        [b](Invocation& call) { return call.valueBoolean(b->enabled); });
    object->property(dispid::DefinitionInternalName, "InternalName",
                     [b](Invocation& call) { return call.returnText(b->internalName); });
    object->property(dispid::DefinitionDisplayName, "DisplayName",
                     [b](Invocation& call) { return call.returnText(b->displayName); });
    return object;
}

IDispatch* controlDefinitions(const Session& s) {
    DispatchObject* object = collection(
        s, "ControlDefinitions", "ControlDefinitions", [s] { return s->ui.buttons.size(); },
        [s](std::size_t i) { return buttonDefinition(s, i - 1); },
        [s](const std::wstring& name) -> IDispatch* {
            // The search compares exactly, including case, and uses the index from ui.buttons to
            // pick the object from buttonObjects. No match gives null.
            for (std::size_t i = 0; i < s->ui.buttons.size(); ++i)
                if (s->ui.buttons[i]->internalName == name)
                    return buttonDefinition(s, i);
            return nullptr;
        });
    // AddButtonDefinition(display name, internal name, classification, client id, description,
    // tooltip, standard icon, large icon, button display). A definition of a known internal name is
    // the one Inventor kept from an earlier load; it is given again.
    object->method(dispid::AddButtonDefinition, "AddButtonDefinition", [s](Invocation& call) {
        auto b = std::make_shared<ButtonDefinitionData>();
        // Positions 6 and 7, the two icons, are not read, so a client may pass whatever it has
        // there. The later reads run only while hr is still a success, which keeps the first error
        // as the result.
        HRESULT hr = texts(call, {{0, &b->displayName},
                                  {1, &b->internalName},
                                  {3, &b->clientId},
                                  {4, &b->description},
                                  {5, &b->tooltip}});
        if (SUCCEEDED(hr))
            hr = call.integer(2, b->classification);
        // The button display is optional; when it is absent the record keeps its default.
        if (SUCCEEDED(hr) && call.present(8))
            hr = call.integer(8, b->buttonDisplay);
        if (FAILED(hr))
            return hr;
        // On a match the new record is dropped, so the stored definition keeps its earlier display
        // name, description and enabled state whatever this call passed.
        for (std::size_t i = 0; i < s->ui.buttons.size(); ++i)
            if (s->ui.buttons[i]->internalName == b->internalName)
                return call.returnObject(buttonDefinition(s, i));
        // The two lists run in parallel: entry i of buttonObjects is the object for entry i of
        // buttons. Both must grow together and in the same order, or lookups by index would return
        // another button's object.
        s->ui.buttons.push_back(b);
        s->buttonObjects.emplace_back();
        s->buttonObjects.back().attach(newButtonObject(s, b));
        return call.returnObject(buttonDefinition(s, s->ui.buttons.size() - 1));
    });
    return object;
}

IDispatch* category(const Session& s, const std::shared_ptr<CategoryData>& c) {
    DispatchObject* object = make(s, "CommandCategory", narrow(c->internalName));
    object->property(dispid::CategoryInternalName, "InternalName",
                     [s, c](Invocation& call) { return call.returnText(c->internalName); });
    object->method(dispid::CategoryAdd, "Add", [s, c](Invocation& call) {
        IDispatch* given = nullptr;
        const HRESULT hr = call.object(0, given);
        if (FAILED(hr))
            return hr;
        // An object without button data, such as a command bar, is refused before the category
        // changes.
        const auto b = stateOf<ButtonDefinitionData>(given);
        if (!b)
            return E_INVALIDARG;
        // The category stores the internal name, not the object, and does not look for duplicates:
        // adding one button twice leaves two entries.
        c->buttons.push_back(b->internalName);
        return S_OK;
    });
    return object;
}

IDispatch* categories(const Session& s) {
    // Without a name callback, categories are reached by position through this collection;
    // position 1 maps to entry 0.
    DispatchObject* object = collection(
        s, "CommandCategories", "CommandCategories", [s] { return s->ui.categories.size(); },
        [s](std::size_t i) { return category(s, s->ui.categories[i - 1]); });
    // Add(display name, internal name, client id): an existing internal name is refused.
    object->method(dispid::CategoriesAdd, "Add", [s](Invocation& call) {
        auto c = std::make_shared<CategoryData>();
        const HRESULT hr = texts(call, {{0, &c->displayName}, {1, &c->internalName}, {2, &c->clientId}});
        if (FAILED(hr))
            return hr;
        // A known internal name gives back the existing category, and the record just read is
        // dropped. The list therefore holds one category per internal name.
        for (const auto& existing : s->ui.categories)
            if (existing->internalName == c->internalName)
                return call.returnObject(category(s, existing));
        s->ui.categories.push_back(c);
        return call.returnObject(category(s, c));
    });
    return object;
}

IDispatch* commandBar(const Session& s, const Bar& bar);

IDispatch* control(const Session& s, const Bar& bar, std::size_t index) {
    // This reference is read only while the object is being built. The handlers get a copy of the
    // name, since adding or deleting controls can move the vector's elements and leave the
    // reference dangling.
    const ControlData& c = bar->controls[index];
    DispatchObject* object = make(s, "CommandBarControl", narrow(c.internalName));
    const std::wstring name = c.internalName;
    object->property(dispid::ControlInternalName, "InternalName",
                     [s, name](Invocation& call) { return call.returnText(name); });
    object->method(dispid::ControlDelete, "Delete", [s, bar, name](Invocation&) {
        // The control is searched by name at the time of the call because earlier deletions shift
        // positions. The loop returns right after the erase, which invalidates the iterator. If
        // the control is already gone, the result is E_FAIL.
        for (auto it = bar->controls.begin(); it != bar->controls.end(); ++it)
            if (it->internalName == name) {
                bar->controls.erase(it);
                return S_OK;
            }
        return E_FAIL;
    });
    return object;
}

// Add a control for the object passed first (a button definition, or a bar for a popup) before the
// position passed second.
template <class Source>
MemberHandler addControl(const Session& s, const Bar& bar, bool popup) {
    // The handler outlives this function, so it captures the session and the bar by value; both
    // are shared pointers that keep their targets alive.
    return [s, bar, popup](Invocation& call) {
        IDispatch* given = nullptr;
        const HRESULT hr = call.object(0, given);
        if (FAILED(hr))
            return hr;
        // The template argument decides what is accepted: AddButton looks for button data and
        // AddPopup for bar data, so passing a bar to AddButton gives E_INVALIDARG.
        const auto source = stateOf<Source>(given);
        if (!source)
            return E_INVALIDARG;
        LONG before = 0;
        if (call.present(1))
            call.integer(1, before);
        // The control goes to the end of the list and the requested position is stored with it as
        // data. That is why the new control is found at size minus 1: in a bar with two controls,
        // the third gets index 2.
        bar->controls.push_back({source->internalName, popup, before});
        return call.returnObject(control(s, bar, bar->controls.size() - 1));
    };
}

IDispatch* controls(const Session& s, const Bar& bar) {
    DispatchObject* object = collection(
        s, "CommandBarControls", narrow(bar->internalName), [bar] { return bar->controls.size(); },
        [s, bar](std::size_t i) { return control(s, bar, i - 1); });
    // Both methods share one handler template; the flag stored with the control tells a popup from
    // a button.
    object->method(dispid::ControlsAddButton, "AddButton", addControl<ButtonDefinitionData>(s, bar, false));
    object->method(dispid::ControlsAddPopup, "AddPopup", addControl<CommandBarData>(s, bar, true));
    return object;
}

IDispatch* commandBar(const Session& s, const Bar& bar) {
    DispatchObject* object = make(s, "CommandBar", narrow(bar->internalName));
    object->answer(iid::CommandBar);
    // Holding the bar lets AddPopup recover it when a client passes this object as the popup's
    // source.
    object->hold(bar);
    object->property(dispid::CommandBarInternalName, "InternalName",
                     [s, bar](Invocation& call) { return call.returnText(bar->internalName); });
    // Each read builds a new collection over the same shared bar, so a collection fetched earlier
    // also sees controls added later.
    object->property(dispid::CommandBarControls, "Controls",
                     [s, bar](Invocation& call) { return call.returnObject(controls(s, bar)); });
    return object;
}

IDispatch* commandBars(const Session& s) {
    DispatchObject* object = collection(
        s, "CommandBars", "CommandBars", [s] { return s->ui.commandBars.size(); },
        [s](std::size_t i) { return commandBar(s, s->ui.commandBars[i - 1]); },
        [s](const std::wstring& name) -> IDispatch* {
            for (const auto& bar : s->ui.commandBars)
                if (bar->internalName == name)
                    return commandBar(s, bar);
            return nullptr;
        });
    // Add(display name, internal name, bar type, client id): an existing internal name is refused.
    object->method(dispid::CommandBarsAdd, "Add", [s](Invocation& call) {
        auto bar = std::make_shared<CommandBarData>();
        HRESULT hr = texts(call, {{0, &bar->displayName}, {1, &bar->internalName}});
        // Bar type and client id are optional. Checking hr first keeps an earlier failure from
        // being overwritten by a later success.
        if (SUCCEEDED(hr) && call.present(2))
            hr = call.integer(2, bar->barType);
        if (SUCCEEDED(hr) && call.present(3))
            hr = call.text(3, bar->clientId);
        if (FAILED(hr))
            return hr;
        // The check comes before the list is changed, so a refused Add leaves the bars as they
        // were. Unlike the categories, a repeated name here is an error and not a way to fetch the
        // existing bar.
        for (const auto& existing : s->ui.commandBars)
            if (existing->internalName == bar->internalName)
                return E_INVALIDARG;
        s->ui.commandBars.push_back(bar);
        return call.returnObject(commandBar(s, bar));
    });
    return object;
}

IDispatch* environment(const Session& s, std::size_t index) {
    // The index counts from 0 and is not checked here. As in control, the reference serves just to
    // copy out what the handlers need.
    const EnvironmentData& e = s->ui.environments[index];
    DispatchObject* object = make(s, "Environment", narrow(e.internalName));
    // The bar is captured as a shared pointer when the environment object is made. It must not be
    // null by the time DefaultMenuBar is read, because commandBar dereferences it.
    const Bar bar = e.defaultMenuBar;
    const std::wstring name = e.internalName;
    object->property(dispid::EnvironmentInternalName, "InternalName",
                     [s, name](Invocation& call) { return call.returnText(name); });
    object->property(dispid::DefaultMenuBar, "DefaultMenuBar",
                     [s, bar](Invocation& call) { return call.returnObject(commandBar(s, bar)); });
    return object;
}

IDispatch* environments(const Session& s) {
    // There is no Add here: environments come from the session's data, and a client can look them
    // up by position or by exact name.
    return collection(
        s, "Environments", "Environments", [s] { return s->ui.environments.size(); },
        [s](std::size_t i) { return environment(s, i - 1); },
        [s](const std::wstring& name) -> IDispatch* {
            for (std::size_t i = 0; i < s->ui.environments.size(); ++i)
                if (s->ui.environments[i].internalName == name)
                    return environment(s, i);
            return nullptr;
        });
}

}  // namespace

IDispatch* commandManager(const Session& s) {
    // The manager keeps no data of its own. Everything is reached through the captured session, so
    // repeated reads agree with each other.
    DispatchObject* object = make(s, "CommandManager", "CommandManager");
    object->property(dispid::ControlDefinitions, "ControlDefinitions",
                     [s](Invocation& call) { return call.returnObject(controlDefinitions(s)); });
    object->property(dispid::CommandCategories, "CommandCategories",
                     [s](Invocation& call) { return call.returnObject(categories(s)); });
    return object;
}

IDispatch* userInterfaceManager(const Session& s) {
    DispatchObject* object = make(s, "UserInterfaceManager", "UserInterfaceManager");
    object->property(dispid::CommandBars, "CommandBars",
                     [s](Invocation& call) { return call.returnObject(commandBars(s)); });
    object->property(dispid::Environments, "Environments",
                     [s](Invocation& call) { return call.returnObject(environments(s)); });
    object->property(dispid::UserInterfaceEvents, "UserInterfaceEvents", [s](Invocation& call) {
        // The session owns a single events object and hands out references to it, so sinks
        // connected through separate reads meet on the same source. Without one, the property
        // succeeds with a null object.
        return call.returnObject(s->userInterfaceEvents ? s->userInterfaceEvents->reference() : nullptr);
    });
    return object;
}

}  // namespace inventor::objects
