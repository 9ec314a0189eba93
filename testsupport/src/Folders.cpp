/*
 * Gives folder paths compiled in through macros, so callers need no environment variable.
 */
#include "testsupport/Folders.h"

namespace testsupport {

std::string sourceFolder() {
    return VYR_TESTSUPPORT_SOURCE_DIR;
}

std::string examplesFolder() {
    return sourceFolder() + "/examples";
}

std::string binFolder() {
    return VYR_TESTSUPPORT_BIN_DIR;
}

}  // namespace testsupport
