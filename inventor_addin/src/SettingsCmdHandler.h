#pragma once

#include "CommandHandler.h"

// The Settings command: the export settings dialog over Inventor's main window.
class SettingsCmdHandler : public CommandHandler {
  public:
    HRESULT OnExecute() override;
};
