/*
 * Turns a JSON record that describes a type library into a registration object, and writes or
 * removes the registry keys for it. fromRecord fills the object; registerFor and unregister then
 * build their paths with the same two key helpers, so one finds what the other wrote. Both ask
 * com::ComFaults for a pending failure first and return it before the registry is touched.
 */
#include "atl/TypeLibRegistration.h"

#include <nlohmann/json.hpp>

#include "com/ComFaults.h"
#include "com/Registry.h"
#include "platform/Path.h"

namespace atl {
namespace {

// The automation marshaler that proxies dual and dispatch interfaces.
const char* const kAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

std::string libraryKey(const TypeLibRegistration& registration) {
    return "HKEY_CLASSES_ROOT\\TypeLib\\" + com::guidToString(registration.libid);
}

std::string interfaceKey(const IID& iid) {
    return "HKEY_CLASSES_ROOT\\Interface\\" + com::guidToString(iid);
}

}  // namespace

// Builds the result in a local object and assigns it last, so a false return leaves the caller's
// registration as it was. The libid, the version and the iid of each listed interface are
// required; names, the description and the interface list may be absent. Malformed JSON and values
// of the wrong type throw, and come back as false too.
bool TypeLibRegistration::fromRecord(const std::string& record, TypeLibRegistration& registration) {
    try {
        const nlohmann::json root = nlohmann::json::parse(record);
        TypeLibRegistration made;
        if (!com::guidFromString(root.at("libid").get<std::string>(), made.libid))
            return false;
        made.name = root.value("name", "");
        made.description = root.value("description", "");
        made.version = root.at("version").get<std::string>();
        for (const nlohmann::json& entry : root.value("interfaces", nlohmann::json::array())) {
            Interface described{IID_NULL, entry.value("name", "")};
            if (!com::guidFromString(entry.at("iid").get<std::string>(), described.iid))
                return false;
            made.interfaces.push_back(described);
        }
        registration = made;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

HRESULT TypeLibRegistration::registerFor(const std::string& libraryPath) const {
    HRESULT failure;
    if (com::ComFaults::take("RegisterTypeLib", failure))
        return failure;
    const std::string version = libraryKey(*this) + "\\" + this->version;
    const std::string libid = com::guidToString(this->libid);
    // The first write that fails skips the later ones, and ok carries that into the loop below.
    // Version "1.0" puts the library path under TypeLib\{libid}\1.0\0\win32.
    bool ok = com::Registry::setString(version, "", description) &&
              com::Registry::setString(version + "\\0\\win32", "", libraryPath) &&
              com::Registry::setString(version + "\\FLAGS", "", "0") &&
              com::Registry::setString(version + "\\HELPDIR", "", platform::splitPath(libraryPath).folder);
    for (const Interface& described : interfaces) {
        const std::string key = interfaceKey(described.iid);
        ok = ok && com::Registry::setString(key, "", described.name) &&
             com::Registry::setString(key + "\\ProxyStubClsid32", "", kAutomationProxy) &&
             com::Registry::setString(key + "\\TypeLib", "", libid) &&
             com::Registry::setString(key + "\\TypeLib", "Version", this->version);
    }
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT TypeLibRegistration::unregister() const {
    HRESULT failure;
    if (com::ComFaults::take("UnRegisterTypeLib", failure))
        return failure;
    // The results of the deletes are not looked at. What counts is the check at the end, whether
    // the version key is still there.
    for (const Interface& described : interfaces)
        com::Registry::deleteKey(interfaceKey(described.iid));
    com::Registry::deleteKey(libraryKey(*this) + "\\" + version);
    // Versions of one library share this parent key, so it goes only when no version is left under
    // it.
    if (com::Registry::keyExists(libraryKey(*this)) && com::Registry::subKeys(libraryKey(*this)).empty())
        com::Registry::deleteKey(libraryKey(*this));
    return com::Registry::keyExists(libraryKey(*this) + "\\" + version) ? TYPE_E_REGISTRYACCESS : S_OK;
}

}  // namespace atl
