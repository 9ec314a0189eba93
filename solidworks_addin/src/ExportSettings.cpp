/*
 * Fills the starting export settings from the environment, leaving the tolerances at the defaults
 * of the struct.
 */
#include "ExportSettings.h"

#include "mbixml.h"
#include "win32/AnsiText.h"

namespace sldwks2mb {

ExportSettings ExportSettings::FromEnvironment() {
    ExportSettings settings;
    settings.geometryFormat = GeometryFormatFromEnvironment();
    settings.framePrefix = mbixml::FRAME_PREFIX_DEFAULT;
    if (std::optional<std::string> prefix = win32::AnsiText::getenv(mbixml::FRAME_PREFIX_ENV)) {
        // Setting the variable is enough to turn frame export on. A value of blanks alone gives an
        // empty prefix, not the default one.
        settings.exportFrames = true;
        std::string::size_type first = prefix->find_first_not_of(' ');
        settings.framePrefix = first == std::string::npos ? std::string() : prefix->substr(first);
    }
    return settings;
}

}  // namespace sldwks2mb
