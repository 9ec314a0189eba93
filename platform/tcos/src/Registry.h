#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tcos/COSClass.h"
#include "tcos/COSInterned.h"
#include "tcos/COSPackageInfo.h"
#include "tcos/COSRegistrar.h"

namespace tcos {

// The host's one table of packages and classes.
struct Registry {
    struct Package {
        std::unique_ptr<COSPackageInfo> info;
        std::string name;
        std::unique_ptr<COSRegistrar> registrar;
        bool registered = false;
        std::vector<std::unique_ptr<COSClass>> classes;
    };

    std::vector<std::unique_ptr<Package>> packages;
    std::map<COSInterned, COSClass*> classes;

    static Registry& instance();
    Package* findPackage(const std::string& name);
    // Asks the package for its classes if it has not been asked yet.
    void ensureRegistered(Package& package);
};

}  // namespace tcos
