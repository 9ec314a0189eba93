#pragma once

#include <string>
#include <vector>

#include "creo_toolkit/Types.h"

// Carries the assembly through the plug-in's flat-interface translator, as a caller of that
// component would: its XML text into `folder` as `<name>_translator.xml`, its STL files beside it.
// Returns the translator's status; `lines` tells what was written.
int runTranslator(ProMdl root, const std::string& version, const std::string& folder, const std::string& name,
                  std::vector<std::string>& lines);
