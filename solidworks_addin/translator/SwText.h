#pragma once

#include <string>

#include "com/ComPtr.h"
#include "solidworks/IComponent2.h"
#include "solidworks/IModelDoc2.h"

// Texts read from SolidWorks, turned into narrow texts of the thread's ANSI code page.
namespace swtext {

// The document's path name as SolidWorks gives it ("  GetPathName failed" when it cannot).
std::string PathName(IModelDoc2* document);
// The path name without drive, folder and extension; empty for a document never saved.
std::string ModelBaseName(IModelDoc2* document);
// The component's full name ("sub-1/part-1"), empty when it has none; "  Name2 failed" when it
// cannot be read.
std::string ComponentName(IComponent2* component);
// The name with everything up to and including its last "/" removed.
std::string InstanceName(const std::string& componentName);
// A BSTR result: the text, or empty for a null one. The BSTR is freed.
std::string Take(BSTR text);

}  // namespace swtext
