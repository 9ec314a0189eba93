#pragma once

#include "com/IUnknown.h"

// A command handler as the server's handler list holds it: the button's command, its removal from
// the button it listens to, and its reference.
class CommandHandler : public IUnknown {
  public:
    virtual HRESULT OnExecute() = 0;
    // Stops listening to the button definition and releases it; the definition stays in Inventor.
    virtual HRESULT Remove() = 0;

  protected:
    ~CommandHandler() = default;
};
