/*
 * Parses a JSON description once into lookup tables for strings, resources and version values, and
 * answers later queries from them. A module's handle is its own address, and a locked table of
 * live modules decides whether a handle may be used. LoadStringW takes such a handle, resolves it
 * through fromHandle and copies the string into the caller's buffer.
 */
#include "win32/ResourceModule.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/CodePage.h"

namespace win32 {
namespace {

struct LiveModules {
    std::mutex mutex;
    std::set<const ResourceModule*> modules;
};

LiveModules& live() {
    // Allocated once and not freed, so modules with static lifetime can still unregister while the
    // program shuts down.
    static LiveModules* table = new LiveModules;
    return *table;
}

unsigned idOf(const std::string& key) {
    std::size_t used = 0;
    const unsigned long id = std::stoul(key, &used);
    // stoul stops at the first character that is not a digit, so "12x" would pass as 12 without
    // this comparison.
    if (used != key.size())
        throw std::invalid_argument("resource id is not a number: " + key);
    return static_cast<unsigned>(id);
}

const nlohmann::json& section(const nlohmann::json& root, const char* name) {
    // Static because a reference is returned. A section that is absent reads as an empty object,
    // which makes every section optional.
    static const nlohmann::json none = nlohmann::json::object();
    const auto it = root.find(name);
    return it != root.end() ? *it : none;
}

}  // namespace

ResourceModule::ResourceModule(const std::string& description,
                               std::vector<std::pair<std::string, std::string>> files) {
    try {
        const nlohmann::json root = nlohmann::json::parse(description);
        for (const auto& [key, text] : section(root, "strings").items())
            strings_[idOf(key)] = platform::CodePage::utf8ToWide(text.get<std::string>());
        for (const auto& [key, file] : section(root, "registry").items()) {
            const std::string name = file.get<std::string>();
            const auto found =
                std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
            if (found == files.end())
                throw std::invalid_argument("registry script not built in: " + name);
            // Type and id together form the key, so a registry script and a type library may have
            // the same id.
            resources_[{"REGISTRY", idOf(key)}] = found->second;
        }
        for (const auto& [key, record] : section(root, "typelib").items())
            resources_[{"TYPELIB", idOf(key)}] = record.dump();
        for (const auto& [name, text] : section(root, "version").items())
            version_[name] = text.get<std::string>();
    } catch (const std::exception& failure) {
        // An error may come after some entries are stored, so all three tables are emptied: a
        // module has either its whole description or nothing.
        strings_.clear();
        resources_.clear();
        version_.clear();
        error_ = failure.what();
    }
    std::lock_guard<std::mutex> lock(live().mutex);
    // Done last, so a module can be found by its handle only once its tables are filled. A module
    // whose description failed is registered too, and its lookups find nothing.
    live().modules.insert(this);
}

ResourceModule::~ResourceModule() {
    std::lock_guard<std::mutex> lock(live().mutex);
    live().modules.erase(this);
}

HINSTANCE ResourceModule::handle() const {
    return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(this));
}

const ResourceModule* ResourceModule::fromHandle(HINSTANCE handle) {
    // The pointer is only compared with the live ones and not followed, so a null, stale or
    // made-up handle gives null.
    const auto* module = reinterpret_cast<const ResourceModule*>(handle);
    std::lock_guard<std::mutex> lock(live().mutex);
    return live().modules.count(module) != 0 ? module : nullptr;
}

std::optional<std::wstring> ResourceModule::string(unsigned id) const {
    const auto it = strings_.find(id);
    if (it == strings_.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> ResourceModule::resource(const std::string& type, unsigned id) const {
    const auto it = resources_.find({type, id});
    if (it == resources_.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> ResourceModule::versionValue(const std::string& name) const {
    const auto it = version_.find(name);
    if (it == version_.end())
        return std::nullopt;
    return it->second;
}

int LoadStringW(HINSTANCE module, unsigned id, wchar_t* buffer, int bufferLength) {
    const ResourceModule* resources = ResourceModule::fromHandle(module);
    // Here the buffer is left untouched, while an unknown id below writes an empty text into it.
    if (resources == nullptr || buffer == nullptr || bufferLength <= 0)
        return 0;
    const std::optional<std::wstring> text = resources->string(id);
    if (!text) {
        buffer[0] = L'\0';
        return 0;
    }
    // One place is kept for the NUL: "Hello" with a bufferLength of 4 is stored as "Hel" and gives
    // 3, and a bufferLength of 1 stores only the NUL.
    const std::size_t length = std::min(text->size(), static_cast<std::size_t>(bufferLength - 1));
    std::copy_n(text->begin(), length, buffer);
    buffer[length] = L'\0';
    return static_cast<int>(length);
}

}  // namespace win32
