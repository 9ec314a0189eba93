#pragma once

#include "CommandHandler.h"

// The About command: the product's version and purpose in a message box.
class AboutCmdHandler : public CommandHandler {
  public:
    HRESULT OnExecute() override;
};
