/*
 * Gives the tests the install folder, the class names expected of vyrimport and a search for a
 * package in the host harness.
 */
#include "TestPaths.h"

#include <algorithm>

#include "tcos/HostHarness.h"
#include "testsupport/Folders.h"

std::string binFolder() {
    return testsupport::binFolder();
}

const std::vector<std::string>& vyrimportClasses() {
    // One static vector, so begin() and end() taken from two separate calls belong to the same
    // container.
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
