#pragma once

#include "atl/CAtlModule.h"
#include "win32/ResourceModule.h"

// The add-in's resources, built in from resources/sldwks2mb.json.
const win32::ResourceModule& sldwks2mbResources();

namespace sldwks2mb {

// The module of the add-in library: lock count, resources, type library and object map.
atl::CAtlDllModule& Module();

// The library's instance handle as the number SolidWorks is given.
long ModuleHandleNumber();
// From now on texts are loaded from the add-in's own resources (connect does this).
void UseModuleResources();
// The module texts are loaded from; null before the add-in connected.
HINSTANCE ResourceHandle();

}  // namespace sldwks2mb
