#pragma once

#include <memory>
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

// A control of a command bar: a button (by its definition's internal name) or a popup of a bar
// (by the bar's internal name).
struct ControlData {
    std::wstring internalName;
    bool popup = false;
    LONG before = 0;  // the position argument the add-in gave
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

// An environment (by internal name) with its default menu bar.
struct EnvironmentData {
    std::wstring internalName;
    std::shared_ptr<CommandBarData> defaultMenuBar;
};

// What the add-in built in Inventor's user interface; it stays when the add-in is unloaded.
struct UserInterfaceData {
    std::vector<std::shared_ptr<ButtonDefinitionData>> buttons;
    std::vector<std::shared_ptr<CategoryData>> categories;
    std::vector<std::shared_ptr<CommandBarData>> commandBars;
    std::vector<EnvironmentData> environments{
        {L"AMxAssemblyEnvironment",
         std::make_shared<CommandBarData>(CommandBarData{L"Menu", L"AMxAssemblyMenuBar", 0, L"", {}})},
        {L"PMxPartEnvironment",
         std::make_shared<CommandBarData>(CommandBarData{L"Menu", L"PMxPartMenuBar", 0, L"", {}})}};
};

}  // namespace inventor
