#pragma once

#include "com/ComTypes.h"

// An Inventor call whose failure the add-in reports as a COM error rather than by naming the call:
// caught at the command's and the batch run's entries.
class ComError {
  public:
    explicit ComError(HRESULT result) : result(result) {}

    HRESULT Result() const { return result; }

  private:
    HRESULT result;
};
