#pragma once

#include "CommandHandler.h"

// The Help command: the host's help page of the product.
class HelpCmdHandler : public CommandHandler {
  public:
    HRESULT OnExecute() override;
};
