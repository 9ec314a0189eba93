#pragma once

#include <map>
#include <string>

#include "com/ComTypes.h"

namespace atl {

// Runs registry scripts over the registry of platform/com. The subset of the script syntax:
//   HKCR | HKLM | HKCU | HKU (or the long root names) followed by a block { ... }
//   [ForceRemove | NoRemove] <name> [= s '<text>' | = d <number>] [{ ... }]
//   val <name> = s '<text>' | d <number>
// Names are bare words or quoted ('' is a quote inside); %NAME% is replaced by a replacement and
// %% by %. Registering creates keys and sets values; a ForceRemove key is removed first. Removing
// deletes ForceRemove keys whole, keeps NoRemove keys (going into them), deletes the values of the
// script, and deletes any other key once it has no subkeys left.
class Registrar {
  public:
    void AddReplacement(const std::string& name, const std::string& value) { replacements_[name] = value; }
    // DISP_E_EXCEPTION for a script that cannot be read (nothing is changed then);
    // REGDB_E_WRITEREGDB when the registry cannot be changed.
    HRESULT ResourceRegister(const std::string& script) { return run(script, true); }
    HRESULT ResourceUnregister(const std::string& script) { return run(script, false); }

  private:
    HRESULT run(const std::string& script, bool doRegister);
    std::map<std::string, std::string> replacements_;
};

}  // namespace atl
