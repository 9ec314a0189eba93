/*
 * Reads a whole file in binary mode, so line endings and zero bytes survive.
 */
#include "testsupport/Files.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testsupport
