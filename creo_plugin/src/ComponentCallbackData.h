#pragma once

#include <map>
#include <string>
#include <vector>

#include "ExportSettings.h"
#include "ModelUnitItems.h"
#include "OwnedHandle.h"
#include "creo_toolkit/Toolkit.h"

namespace proe2mb {

// What the translator's walk carries through Creo's visit callbacks, for one tree build.
struct ComponentCallbackData {
    // The toolkit model and the Creo model of the assembly whose components are visited.
    vyrt_handle parentModel = nullptr;
    ProMdl parentSolid = nullptr;
    // From the root to the component being visited: one id more on entering a component.
    ProAsmcomppath path{};
    bool hasUnderconstrained = false;
    // The instance made for each visited component, by path key; they are released with the map.
    std::map<std::string, OwnedHandle> cadModelRefMap;
    // Instances of the sub-assemblies being descended, outermost first.
    std::vector<vyrt_handle> assemblyRefs;
    double massFactor = 1.0;
    double lengthFactor = 1.0;
    std::string geometryFolder;
    // Body number of each visited component by path key; the root ("") is body 1.
    std::map<std::string, int> rigidLumpBodyMap;
    int nextBodyNumber = 2;
    ModelUnitItems rootUnits;
    const ExportSettings* settings = nullptr;
    std::wstring messageFile;
};

}  // namespace proe2mb
