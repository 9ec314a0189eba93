#pragma once

#include "CommandHandler.h"

// The Export command: the active assembly into the XML description chosen in a file dialog.
class ExportCmdHandler : public CommandHandler {
  public:
    HRESULT OnExecute() override;
};
