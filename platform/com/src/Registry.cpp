/*
 * Keeps a Windows-style registry in one JSON file that several processes can share. Every node has
 * a "keys" object with its subkeys and a "values" object with typed entries; the root keys are
 * ordinary nodes below the document. Public calls split the path into names and pass an action to
 * withRegistry, which locks, loads the file afresh, runs the action and saves if something
 * changed. Nothing is cached between calls, so a change by another process is seen by the next
 * call. Names are matched without regard to ASCII case but keep the spelling they were first
 * stored with.
 */
#include "com/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Environment.h"
#include "platform/Path.h"

namespace com {
namespace {

using nlohmann::json;

// Written into new documents and demanded by load, so changing it makes existing files unreadable
// to this code.
const char* const kFormat = "vyr-com-registry-1";

// Folds only A to Z; other bytes, such as those of UTF-8 letters, must match exactly.
std::string folded(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool sameName(const std::string& a, const std::string& b) {
    return folded(a) == folded(b);
}

// The canonical root name, or "" when the path starts with no known root.
std::string rootName(const std::string& name) {
    static const std::pair<const char*, const char*> roots[] = {
        {"HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT"},
        {"HKCR", "HKEY_CLASSES_ROOT"},
        {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER"},
        {"HKCU", "HKEY_CURRENT_USER"},
        {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"},
        {"HKLM", "HKEY_LOCAL_MACHINE"},
        {"HKEY_USERS", "HKEY_USERS"},
        {"HKU", "HKEY_USERS"},
    };
    for (const auto& root : roots)
        if (sameName(name, root.first))
            return root.second;
    return std::string();
}

// The key path as names, the root first in its canonical form; empty when the path is not valid.
std::vector<std::string> splitKey(const std::string& key) {
    // For example, HKCR\App\CLSID becomes HKEY_CLASSES_ROOT, App, CLSID. An empty name makes the
    // whole path invalid, so a leading, doubled or trailing backslash is refused.
    std::vector<std::string> names;
    std::string current;
    for (char c : key) {
        if (c == '\\') {
            if (current.empty())
                return {};
            names.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (current.empty())
        return {};
    names.push_back(current);
    names[0] = rootName(names[0]);
    if (names[0].empty())
        return {};
    return names;
}

// Searches one by one because a JSON object looks names up by exact spelling. A node without
// "keys" gets a null entry from operator[], which iterates as empty; a node of the wrong kind
// throws, and withRegistry catches that.
json* findChild(json& node, const std::string& name) {
    json& keys = node["keys"];
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (sameName(it.key(), name))
            return &it.value();
    return nullptr;
}

// Works like findChild, but can also report the stored spelling, which callers need to replace or
// erase the entry by its exact name.
json* findValue(json& node, const std::string& name, std::string* storedName = nullptr) {
    json& values = node["values"];
    for (auto it = values.begin(); it != values.end(); ++it)
        if (sameName(it.key(), name)) {
            if (storedName != nullptr)
                *storedName = it.key();
            return &it.value();
        }
    return nullptr;
}

json emptyNode() {
    return json{{"keys", json::object()}, {"values", json::object()}};
}

json emptyDocument() {
    json doc = emptyNode();
    doc["format"] = kFormat;
    return doc;
}

// Walks to the key; with `create` the missing keys are made on the way.
json* walk(json& doc, const std::vector<std::string>& names, bool create) {
    json* node = &doc;
    for (const std::string& name : names) {
        json* child = findChild(*node, name);
        if (child == nullptr) {
            if (!create)
                return nullptr;
            (*node)["keys"][name] = emptyNode();
            child = &(*node)["keys"][name];
        }
        node = child;
    }
    return node;
}

// Serialises access between threads of this process; the lock file does it between processes.
std::mutex& processMutex() {
    static std::mutex m;
    return m;
}

class FileLock {
  public:
    explicit FileLock(const std::string& path) {
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and, with it,
        // the lock.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // Waits until the current holder lets go. If locking fails, the descriptor is closed and
        // ok() reports false.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool ok() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// False when the file exists but is no registry.
bool load(const std::string& path, json& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        doc = emptyDocument();
        // A missing file counts as an empty registry, while one that exists but cannot be opened
        // is an error.
        return ::access(path.c_str(), F_OK) != 0;
    }
    std::stringstream text;
    text << in.rdbuf();
    // A file of zero length is also taken as an empty registry.
    if (text.str().empty()) {
        doc = emptyDocument();
        return true;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value. The tests below
    // depend on their order: value() throws on anything but an object, and "keys" is looked up
    // only once it is known to exist.
    doc = json::parse(text.str(), nullptr, false);
    return !doc.is_discarded() && doc.is_object() && doc.value("format", "") == kFormat &&
           doc.contains("keys") && doc["keys"].is_object();
}

bool save(const std::string& path, const json& doc) {
    // Lies beside the target so that rename stays within one file system and replaces the old file
    // in one step. The process id keeps writers in different processes from sharing a temporary
    // file.
    const std::string temporary = path + ".new." + std::to_string(::getpid());
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << doc.dump(2) << '\n';
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Runs `action` on the loaded registry under the lock; a change (action returns true with
// `changed`) is saved. Returns false when the registry cannot be read or the change not saved.
bool withRegistry(bool write, const std::function<bool(json&, bool& changed)>& action) {
    const std::string path = Registry::location();
    // The mutex is not recursive, so an action must not call Registry functions itself; it would
    // wait for its own thread.
    std::lock_guard<std::mutex> guard(processMutex());
    // The lock is on a separate file because save replaces the registry file: a lock on the old
    // file would not stop a process that opens the new one. Reads take the same exclusive lock.
    FileLock lock(path + ".lock");
    if (!lock.ok())
        return false;
    json doc;
    if (!load(path, doc))
        return false;
    bool changed = false;
    try {
        // An action that returns false ends the call with false and nothing is saved, whatever it
        // did to doc.
        if (!action(doc, changed))
            return false;
    } catch (const json::exception&) {
        // Keys or values of the wrong kind below the top: no registry this layer can use or change.
        return false;
    }
    // Changes made to doc during a read, such as null entries added by lookups, are dropped here.
    if (write && changed)
        return save(path, doc);
    return true;
}

bool setValue(const std::string& key, const std::string& name, const json& value) {
    const auto names = splitKey(key);
    if (names.empty())
        return false;
    return withRegistry(true, [&](json& doc, bool& changed) {
        json* node = walk(doc, names, true);
        // Starts as the caller's spelling and is overwritten if the value already exists. Setting
        // PATH when Path is stored then replaces Path; otherwise both would exist side by side.
        std::string stored = name;
        findValue(*node, name, &stored);
        (*node)["values"][stored] = value;
        changed = true;
        return true;
    });
}

std::optional<json> getValue(const std::string& key, const std::string& name) {
    const auto names = splitKey(key);
    if (names.empty())
        return std::nullopt;
    std::optional<json> result;
    // The result is ignored, so an unreadable registry looks the same to the caller as a missing
    // value.
    withRegistry(false, [&](json& doc, bool&) {
        json* node = walk(doc, names, false);
        if (node != nullptr) {
            json* value = findValue(*node, name);
            if (value != nullptr)
                result = *value;
        }
        return true;
    });
    return result;
}

// The names of the key's subkeys ("keys") or values ("values").
std::vector<std::string> namesBelow(const std::string& key, const char* kind) {
    // An invalid path, a missing key and an unreadable registry all give an empty list.
    std::vector<std::string> result;
    const auto names = splitKey(key);
    if (names.empty())
        return result;
    withRegistry(false, [&](json& doc, bool&) {
        if (json* node = walk(doc, names, false))
            for (auto it = (*node)[kind].begin(); it != (*node)[kind].end(); ++it)
                result.push_back(it.key());
        return true;
    });
    return result;
}

}  // namespace

std::string Registry::location() {
    // Asked again for each registry access, so a changed variable takes effect with the next call.
    if (auto configured = platform::Environment::get("VYR_COM_REGISTRY"); configured && !configured->empty())
        return *configured;
    std::string temporary = platform::Environment::value("TMPDIR");
    if (temporary.empty())
        temporary = "/tmp";
    return platform::joinPath(temporary, "vyr_com_registry.json");
}

bool Registry::createKey(const std::string& key) {
    const auto names = splitKey(key);
    if (names.empty())
        return false;
    return withRegistry(true, [&](json& doc, bool& changed) {
        // The first walk only finds out whether the key is missing. An existing key still gives
        // true, but the file is not rewritten.
        changed = walk(doc, names, false) == nullptr;
        walk(doc, names, true);
        return true;
    });
}

bool Registry::keyExists(const std::string& key) {
    const auto names = splitKey(key);
    if (names.empty())
        return false;
    bool exists = false;
    withRegistry(false, [&](json& doc, bool&) {
        // A root key is no exception: it exists only once something has been created under it.
        exists = walk(doc, names, false) != nullptr;
        return true;
    });
    return exists;
}

bool Registry::deleteKey(const std::string& key) {
    auto names = splitKey(key);
    // Also catches invalid paths, for which splitKey returns no names.
    if (names.size() < 2)
        return false;  // the root keys stay
    const std::string last = names.back();
    names.pop_back();
    return withRegistry(true, [&](json& doc, bool& changed) {
        json* parent = walk(doc, names, false);
        if (parent == nullptr)
            return false;
        json& keys = (*parent)["keys"];
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (sameName(it.key(), last)) {
                // Removes the key with everything below it. The erase invalidates the iterator, so
                // the loop has to end here.
                keys.erase(it);
                changed = true;
                return true;
            }
        return false;
    });
}

bool Registry::setString(const std::string& key, const std::string& name, const std::string& value) {
    return setValue(key, name, json{{"type", "sz"}, {"data", value}});
}

bool Registry::setDword(const std::string& key, const std::string& name, std::uint32_t value) {
    return setValue(key, name, json{{"type", "dword"}, {"data", value}});
}

std::optional<std::string> Registry::getString(const std::string& key, const std::string& name) {
    auto value = getValue(key, name);
    // There is no conversion between types: a dword read as a string gives nullopt. A missing
    // "data" becomes null in this local copy and fails the string test.
    if (!value || !value->is_object() || value->value("type", "") != "sz" || !(*value)["data"].is_string())
        return std::nullopt;
    return (*value)["data"].get<std::string>();
}

std::optional<std::uint32_t> Registry::getDword(const std::string& key, const std::string& name) {
    auto value = getValue(key, name);
    // The parser stores non-negative integers as unsigned, so a negative or fractional number in
    // the file is refused.
    if (!value || !value->is_object() || value->value("type", "") != "dword" ||
        !(*value)["data"].is_number_unsigned())
        return std::nullopt;
    return (*value)["data"].get<std::uint32_t>();
}

bool Registry::deleteValue(const std::string& key, const std::string& name) {
    const auto names = splitKey(key);
    if (names.empty())
        return false;
    return withRegistry(true, [&](json& doc, bool& changed) {
        json* node = walk(doc, names, false);
        std::string stored;
        // Deleting a value that is not there returns false and leaves the file alone.
        if (node == nullptr || findValue(*node, name, &stored) == nullptr)
            return false;
        (*node)["values"].erase(stored);
        changed = true;
        return true;
    });
}

std::vector<std::string> Registry::subKeys(const std::string& key) {
    return namesBelow(key, "keys");
}

std::vector<std::string> Registry::valueNames(const std::string& key) {
    return namesBelow(key, "values");
}

}  // namespace com
