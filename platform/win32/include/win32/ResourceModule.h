#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Visibility.h"
#include "win32/WinTypes.h"

namespace win32 {

// The resources of one module (an add-in library), built into it from a resource description kept
// as data beside its sources (see vyr_embed_resources). The description is JSON:
//   "strings":  {"<id>": "<text>"}          the string table
//   "registry": {"<id>": "<file>"}          registry scripts (REGISTRY resources)
//   "typelib":  {"<id>": {...}}             type-library records (TYPELIB resources)
//   "version":  {"<name>": "<text>"}        the version resource
// The module's handle is the HINSTANCE that the resource functions take.
class VYR_VISIBLE ResourceModule {
  public:
    // `files`: name and content of each file the description refers to. A description that cannot
    // be read leaves the module without resources and `error()` says why.
    ResourceModule(const std::string& description, std::vector<std::pair<std::string, std::string>> files);
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HINSTANCE handle() const;
    // Null for a handle that is no live module's.
    static const ResourceModule* fromHandle(HINSTANCE handle);

    std::optional<std::wstring> string(unsigned id) const;
    // The content of a resource of type "REGISTRY" (the script text) or "TYPELIB" (the record as
    // JSON text).
    std::optional<std::string> resource(const std::string& type, unsigned id) const;
    std::optional<std::string> versionValue(const std::string& name) const;
    const std::string& error() const { return error_; }

  private:
    std::map<unsigned, std::wstring> strings_;
    std::map<std::pair<std::string, unsigned>, std::string> resources_;
    std::map<std::string, std::string> version_;
    std::string error_;
};

// The string-table lookup of Windows: copies the text (cut to `bufferLength` - 1 characters) with a
// NUL and gives its length; 0 when the module or the id is unknown.
VYR_VISIBLE int LoadStringW(HINSTANCE module, unsigned id, wchar_t* buffer, int bufferLength);

}  // namespace win32
