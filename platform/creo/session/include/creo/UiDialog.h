#pragma once

#include <optional>
#include <string>
#include <vector>

#include "creo_toolkit/UIDialogs.h"
#include "platform/Visibility.h"

namespace creo {

// One component of a UI dialog, as its resource names it.
struct UiComponent {
    std::string kind;  // "inputpanel", "radiogroup", "pushbutton" or "label"
    std::string name;
    std::string label;
    bool numeric = false;               // input panel holding a double
    std::string value;                  // input panel text (local code page)
    std::vector<std::string> choices;   // radio group button names
    std::vector<std::string> selected;  // radio group selection
    ProUIAction action = nullptr;
    ProAppData data = nullptr;
};

// A dialog made from a resource file. Resource lines:
//   dialog "<title>"
//   inputpanel <name> double|string ["<label>"] [initial value]
//   radiogroup <name> ["<label>"] <button names...>
//   pushbutton <name> ["<label>"]
//   label <name> "<text>"
// Blank lines and lines starting with "#" are skipped.
class VYR_VISIBLE UiDialog {
  public:
    // Throws std::runtime_error naming the line that cannot be read.
    static UiDialog parse(const std::string& name, const std::string& resource, const std::string& content);

    UiComponent* component(const std::string& name);
    // One line per component: "LTolPanel = 1e-05", "CSOptGroup = NONE".
    std::vector<std::string> describe() const;

    std::string name;
    std::string resource;
    std::string title;
    std::vector<UiComponent> components;
    bool running = false;
    bool exited = false;
    int exitStatus = 0;
};

}  // namespace creo
