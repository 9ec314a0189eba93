#include "TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tcos/HostHarness.h"

std::string binFolder() {
    const char* folder = std::getenv("VYR_BIN_DIR");
    if (folder == nullptr)
        throw std::runtime_error("VYR_BIN_DIR is not set");
    return folder;
}

const std::vector<std::string>& vyrimportClasses() {
    static const std::vector<std::string> names = {
        "vyrimport.MBBase",   "vyrimport.Body",      "vyrimport.BodyRef",     "vyrimport.Frame",
        "vyrimport.FrameRef", "vyrimport.Ground",    "vyrimport.Joint",       "vyrimport.Primitive",
        "vyrimport.MBModel",  "vyrimport.Subsystem", "vyrimport.SubsystemRef"};
    return names;
}

bool hasPackage(const std::string& name) {
    const std::vector<std::string> packages = tcos::HostHarness::packageNames();
    return std::find(packages.begin(), packages.end(), name) != packages.end();
}
