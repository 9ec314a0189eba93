#pragma once

#include <string>

namespace testsupport {

// The bytes of a file as they are on disk; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace testsupport
