/*
 * Builds the export settings from defaults and overrides them from the environment.
 */
#include "ExportSettings.h"

#include "BuildVariant.h"
#include "mbixml.h"
#include "platform/Environment.h"

ExportSettings::ExportSettings() : framePrefix(mbixml::FRAME_PREFIX_DEFAULT) {}

ExportSettings ExportSettings::FromEnvironment() {
    ExportSettings settings;
    if constexpr (!build::older)
        settings.geometryFormat = GeometryFormatFromEnvironment();
    std::optional<std::string> prefix = platform::Environment::get(mbixml::FRAME_PREFIX_ENV);
    // Setting the variable at all switches frame export on, even when its value is blank.
    if (prefix) {
        settings.exportFrames = true;
        // Leading blanks are dropped, so "  AB " becomes "AB "; a value of blanks alone gives an
        // empty prefix.
        std::size_t first = prefix->find_first_not_of(' ');
        settings.framePrefix = first == std::string::npos ? std::string() : prefix->substr(first);
    }
    return settings;
}
