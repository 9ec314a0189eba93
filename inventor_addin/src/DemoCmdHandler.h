#pragma once

#include "CommandHandler.h"

// The Demos command: the host's demos page.
class DemoCmdHandler : public CommandHandler {
  public:
    HRESULT OnExecute() override;
};
