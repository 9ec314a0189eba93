#include "builtin/BuiltinReg.h"

#include <mutex>

#include "builtin/BuiltinError.h"
#include "platform/CodePage.h"

namespace Brontheim::builtin::builtinreg {

namespace {

struct LookupFailure {
    std::string message;
    int remaining = 0;  // negative: every lookup while set
    std::wstring onlyFor;
};

struct Registry {
    std::mutex mutex;
    std::filesystem::path root;
    std::vector<LookupFailure> failures;
    std::vector<std::wstring> requests;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool isAbsolute(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return true;
    // A Windows drive ("C:") is absolute too, even without a separator after it.
    return path.size() >= 2 && path[1] == ':';
}

std::filesystem::path checkedRelative(const std::wstring& relativePath) {
    std::string text = platform::CodePage::wideToUtf8(relativePath);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (text.empty())
        throw BuiltinError("builtin library path is empty");
    if (isAbsolute(text))
        throw BuiltinError("builtin library path is not relative to the host root: " + text);
    std::filesystem::path relative(text);
    for (const auto& part : relative)
        if (part == "..")
            throw BuiltinError("builtin library path leaves the host root: " + text);
    return relative;
}

// Consumes the first failure that applies to the lookup; answers its message, or none.
bool takeFailure(Registry& reg, const std::wstring& relativePath, std::string& message) {
    for (auto it = reg.failures.begin(); it != reg.failures.end(); ++it) {
        if (!it->onlyFor.empty() && it->onlyFor != relativePath)
            continue;
        message = it->message;
        if (it->remaining > 0 && --it->remaining == 0)
            reg.failures.erase(it);
        return true;
    }
    return false;
}

}  // namespace

std::filesystem::path getBuiltinLibraryPath(const std::wstring& relativePath) {
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.requests.push_back(relativePath);
    std::string failure;
    if (takeFailure(reg, relativePath, failure))
        throw BuiltinError(failure);
    if (reg.root.empty())
        throw BuiltinError("the host root is not set");
    return reg.root / checkedRelative(relativePath);
}

void setHostRoot(const std::filesystem::path& root) {
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.root = root;
}

std::filesystem::path hostRoot() {
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    return reg.root;
}

void failLibraryPathLookups(const std::string& message, int times, const std::wstring& onlyFor) {
    if (times == 0)
        return;
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.failures.push_back(LookupFailure{message, times, onlyFor});
}

void clearLibraryPathFailures() {
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.failures.clear();
}

std::vector<std::wstring> libraryPathRequests() {
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    return reg.requests;
}

void clearLibraryPathRequests() {
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.requests.clear();
}

}  // namespace Brontheim::builtin::builtinreg
