#pragma once

#include <string>

namespace testsupport {

// Folders of this source tree and build, fixed when the build is configured.
std::string sourceFolder();
// The example fixtures (examples/*.json).
std::string examplesFolder();
// Where the build puts every library and program.
std::string binFolder();

}  // namespace testsupport
