#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Visibility.h"

namespace com {

// The registry: a tree of keys with named text and number values, kept in one file so that what one
// process registers the next one sees. Its location is the environment variable VYR_COM_REGISTRY,
// else "vyr_com_registry.json" in the temporary folder (TMPDIR, else /tmp).
//
// Keys are paths of names separated by backslashes, starting at a root key: HKEY_CLASSES_ROOT,
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, HKU). Names compare
// without regard to ASCII case, as on Windows. The value named "" is the key's default value.
// Every call reads the file afresh; a change is written to a new file that then replaces the old
// one, under a lock, so a failed or concurrent write never leaves a half-written registry. A file
// that cannot be read as a registry makes every call fail and is never overwritten.
class VYR_VISIBLE Registry {
  public:
    static std::string location();

    // Creates the key and the keys above it.
    static bool createKey(const std::string& key);
    static bool keyExists(const std::string& key);
    // Removes the key with everything below it; false when it does not exist.
    static bool deleteKey(const std::string& key);

    // Set values, creating the key when needed.
    static bool setString(const std::string& key, const std::string& name, const std::string& value);
    static bool setDword(const std::string& key, const std::string& name, std::uint32_t value);
    static std::optional<std::string> getString(const std::string& key, const std::string& name);
    static std::optional<std::uint32_t> getDword(const std::string& key, const std::string& name);
    static bool deleteValue(const std::string& key, const std::string& name);

    static std::vector<std::string> subKeys(const std::string& key);
    static std::vector<std::string> valueNames(const std::string& key);
};

}  // namespace com
