/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it, with its
 * contents, when the object goes.
 */
#include "sweep/RunFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace sweep {

RunFolder::RunFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = buffer.data();
}

RunFolder::~RunFolder() {
    // With an error code, remove_all reports a failed deletion here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace sweep
