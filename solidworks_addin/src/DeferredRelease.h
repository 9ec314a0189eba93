#pragma once

#include "com/ComPtr.h"
#include "com/IUnknown.h"

namespace sldwks2mb {

// A sink that detaches itself while SolidWorks calls it must outlive that call: its sink does not
// count references, and the caller still touches it after the handler returns. Its last reference
// is handed here and let go at the next entry into the add-in (or at disconnect).
void ReleaseAfterThisCall(com::ComPtr<IUnknown> object);
void ReleaseDeferredObjects();

}  // namespace sldwks2mb
