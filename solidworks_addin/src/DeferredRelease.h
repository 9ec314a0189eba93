#pragma once

#include <cstddef>

#include "com/ComPtr.h"
#include "com/IUnknown.h"

namespace sldwks2mb {

// A sink that detaches itself while SolidWorks calls it must outlive that call: its sink does not
// count references, and the caller still touches it after the handler returns. Its last reference
// is handed here and let go at the next entry into the add-in (or at disconnect).
void ReleaseAfterThisCall(com::ComPtr<IUnknown> object);
void ReleaseDeferredObjects();

// A sink whose source refused the unadvise may still be called: its object is kept for the rest
// of the process (and with it the library), rather than left dangling in the source.
void KeepForItsSource(com::ComPtr<IUnknown> object);
std::size_t ObjectsKeptForTheirSources();

}  // namespace sldwks2mb
