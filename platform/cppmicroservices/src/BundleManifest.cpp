/*
 * Turns manifest text into a BundleManifest, or into one message saying what is wrong. parse
 * bounds the nesting on the raw text, parses the JSON, checks the bundle's own fields and passes
 * each component entry to parseComponent. Names that end up in export names must pass the
 * identifier checks here. The first problem ends the parse, so a caller gets a whole manifest or
 * none. Keys that are not looked up are ignored.
 */
#include "cppmicroservices/BundleManifest.h"

#include <nlohmann/json.hpp>

namespace cppmicroservices {

namespace {

using Json = nlohmann::json;

// Far deeper than any manifest needs, and shallow enough that no hostile file can exhaust the stack.
constexpr int kMaxDepth = 64;

// Counts the brackets open outside strings: 64 levels pass, the 65th answers true. Whether
// brackets match is left to Json::parse.
bool tooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escaped character is skipped, so the quote in "a\"[" does not end the string and
            // the bracket after it is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

bool isIdentifier(const std::string& text) {
    if (text.empty())
        return false;
    // Explicit ASCII ranges keep the result independent of the locale. A digit may also come
    // first.
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// "A::B::C" with every part an identifier; the export names are made from it.
bool isQualifiedName(const std::string& text) {
    std::size_t start = 0;
    while (true) {
        // "Probe::ProbeModule" is checked as "Probe" (end 5), then from start 7 as "ProbeModule".
        // "A::" fails on its empty last part, and "A:B" fails on the single colon.
        const std::size_t end = text.find("::", start);
        if (!isIdentifier(text.substr(start, end == std::string::npos ? std::string::npos : end - start)))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 2;
    }
}

// The pointer leads into `object`, so it holds only while that value lives unchanged. Callers
// check first that `object` is a JSON object.
const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Fills `component` as it goes; after a false return it may be half filled, and parse drops it.
// `index` counts from 0 and appears so in messages.
bool parseComponent(const Json& entry, std::size_t index, ComponentDescription& component,
                    std::string& error) {
    const std::string where = "\"scr\" / \"components\" entry " + std::to_string(index);
    if (!entry.is_object()) {
        error = where + " is not an object";
        return false;
    }
    const Json* implementation = member(entry, "implementation-class");
    if (implementation == nullptr || !implementation->is_string() ||
        !isQualifiedName(implementation->get<std::string>())) {
        error = where + " lacks a valid \"implementation-class\"";
        return false;
    }
    component.implementationClass = implementation->get<std::string>();
    // "service" is optional: without it the interface list stays empty and the runtime demands
    // none. Once present, it must hold an "interfaces" list, though that list may be empty.
    if (const Json* service = member(entry, "service")) {
        const Json* interfaces = service->is_object() ? member(*service, "interfaces") : nullptr;
        if (interfaces == nullptr || !interfaces->is_array()) {
            error = where + ": \"service\" / \"interfaces\" is not a list";
            return false;
        }
        for (const Json& name : *interfaces) {
            if (!name.is_string() || !isQualifiedName(name.get<std::string>())) {
                error = where + ": \"service\" / \"interfaces\" holds a value that is no interface name";
                return false;
            }
            component.interfaces.push_back(name.get<std::string>());
        }
    }
    if (const Json* properties = member(entry, "properties")) {
        if (!properties->is_object()) {
            error = where + ": \"properties\" is not an object";
            return false;
        }
        // A missing "bh", or one that is no object, leaves builtinModule as it was; only a
        // "builtin_module" that is not a text refuses the manifest.
        const Json* bh = member(*properties, "bh");
        const Json* module = bh != nullptr && bh->is_object() ? member(*bh, "builtin_module") : nullptr;
        if (module != nullptr) {
            if (!module->is_string()) {
                error = where + ": \"properties\" / \"bh\" / \"builtin_module\" is not a text";
                return false;
            }
            component.builtinModule = module->get<std::string>();
        }
    }
    return true;
}

}  // namespace

std::optional<BundleManifest> BundleManifest::parse(const std::string& text, std::string& error) {
    if (tooDeep(text)) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    BundleManifest manifest;
    // The name becomes part of the context export's name and must equal the archive folder, hence
    // the narrow character set.
    const Json* name = member(document, "bundle.symbolic_name");
    if (name == nullptr || !name->is_string() || !isIdentifier(name->get<std::string>())) {
        error = "\"bundle.symbolic_name\" is missing or not a name of letters, digits and '_'";
        return std::nullopt;
    }
    manifest.symbolicName_ = name->get<std::string>();
    if (const Json* activator = member(document, "bundle.activator")) {
        if (!activator->is_boolean()) {
            error = "\"bundle.activator\" is not true or false";
            return std::nullopt;
        }
        // An explicit false counts the same as a missing key.
        if (activator->get<bool>()) {
            error = "bundle activators are not supported";
            return std::nullopt;
        }
    }
    const Json* scr = member(document, "scr");
    if (scr == nullptr)
        return manifest;  // a bundle without components: nothing to start
    if (!scr->is_object()) {
        error = "\"scr\" is not an object";
        return std::nullopt;
    }
    // A missing version passes. The text "1" is refused, since it does not equal the number 1.
    if (const Json* version = member(*scr, "version"); version != nullptr && *version != 1) {
        error = "\"scr\" / \"version\" " + version->dump() + " is not supported";
        return std::nullopt;
    }
    const Json* components = member(*scr, "components");
    if (components == nullptr || !components->is_array()) {
        error = "\"scr\" / \"components\" is not a list";
        return std::nullopt;
    }
    // Manifest order is kept: the runtime creates components in this order and takes them down in
    // reverse.
    for (std::size_t i = 0; i < components->size(); ++i) {
        ComponentDescription component;
        if (!parseComponent((*components)[i], i, component, error))
            return std::nullopt;
        manifest.components_.push_back(std::move(component));
    }
    return manifest;
}

}  // namespace cppmicroservices
