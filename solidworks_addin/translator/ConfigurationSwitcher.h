#pragma once

#include <string>

#include "solidworks/IModelDoc2.h"

// Shows a wanted configuration of a document for the time of a bracket and the one shown before
// afterwards.
class ConfigurationSwitcher {
  public:
    ConfigurationSwitcher(IModelDoc2* document, const std::string& configuration);
    ~ConfigurationSwitcher();
    ConfigurationSwitcher(const ConfigurationSwitcher&) = delete;
    ConfigurationSwitcher& operator=(const ConfigurationSwitcher&) = delete;

    // The wanted configuration is the one shown (it already was, or the switch succeeded).
    bool IsShown() const { return shown; }

  private:
    IModelDoc2* document;
    std::string remembered;
    bool switched = false;
    bool shown = false;
};
