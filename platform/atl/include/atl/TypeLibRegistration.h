#pragma once

#include <string>
#include <vector>

#include "com/Guid.h"

namespace atl {

// What registering a type library writes: the library under HKCR\TypeLib\{libid}\<version>
// (description, "0\win32" = the library path, FLAGS, HELPDIR) and each of its interfaces under
// HKCR\Interface\{iid} (name, the automation proxy, the library). Read from the TYPELIB resource
// record: {"libid", "name", "description", "version", "interfaces": [{"iid", "name"}]}.
struct TypeLibRegistration {
    struct Interface {
        IID iid;
        std::string name;
    };
    GUID libid = GUID_NULL;
    std::string name;
    std::string description;
    std::string version;
    std::vector<Interface> interfaces;

    // False when the record lacks an identifier or a version.
    static bool fromRecord(const std::string& record, TypeLibRegistration& registration);

    // "RegisterTypeLib" / "UnRegisterTypeLib" of ComFaults fail these on demand.
    HRESULT registerFor(const std::string& libraryPath) const;
    HRESULT unregister() const;
};

}  // namespace atl
