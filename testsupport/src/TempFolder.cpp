/*
 * Makes a uniquely named folder for a test and, on destruction, restores the owner's rights inside
 * it before deleting it all.
 */
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vyr_test_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder under " +
                                 fs::temp_directory_path().string());
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    for (auto it =
             fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // An entry is visited before the iterator descends into it, so a directory unlocked here
        // can be opened by the next increment.
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The iterator does not yield the top folder itself, and entries can be removed only from a
    // writable folder.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const {
    return (fs::path(path_) / name).string();
}

}  // namespace testsupport
