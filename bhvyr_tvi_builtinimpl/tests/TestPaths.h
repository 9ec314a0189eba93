#pragma once

#include <string>
#include <vector>

// The folder the build puts every library in: the install folder of the bundle.
std::string binFolder();

// Full names of the classes of package vyrimport, in the order the bindings add them.
const std::vector<std::string>& vyrimportClasses();

bool hasPackage(const std::string& name);
