#pragma once

#include <string>
#include <vector>

#include "com/ComTypes.h"

namespace inventor {

// A button definition made through the command manager.
struct ButtonDefinitionData {
    std::wstring displayName;
    std::wstring internalName;
    LONG classification = 0;
    std::wstring clientId;
    std::wstring description;
    std::wstring tooltip;
    LONG buttonDisplay = 0;
    bool enabled = false;
};

// A control of a command bar: a button (by its definition's internal name) or a popup of a bar.
struct ControlData {
    std::wstring internalName;
    bool popup = false;
    LONG position = 0;
};

struct CommandBarData {
    std::wstring displayName;
    std::wstring internalName;
    LONG barType = 0;
    std::wstring clientId;
    std::vector<ControlData> controls;
};

struct CategoryData {
    std::wstring displayName;
    std::wstring internalName;
    std::wstring clientId;
    std::vector<std::wstring> buttons;  // internal names of the definitions added
};

// An environment (by internal name) with the controls of its default menu bar.
struct EnvironmentData {
    std::wstring internalName;
    CommandBarData defaultMenuBar;
};

// What the add-in built in Inventor's user interface; it stays when the add-in is unloaded.
struct UserInterfaceData {
    std::vector<ButtonDefinitionData> buttons;
    std::vector<CategoryData> categories;
    std::vector<CommandBarData> commandBars;
    std::vector<EnvironmentData> environments{
        {L"AMxAssemblyEnvironment", {L"Menu", L"AMxAssemblyMenuBar", 0, L"", {}}},
        {L"PMxPartEnvironment", {L"Menu", L"PMxPartMenuBar", 0, L"", {}}}};
};

}  // namespace inventor
