/*
 * Maps one environment variable to a format, testing that it is set before reading its text.
 */
#include "GeometryFormat.h"

#include <optional>
#include <string>

#include "platform/Environment.h"

GeometryFormat GeometryFormatFromEnvironment() {
    std::optional<std::string> option = platform::Environment::get("CADOption");
    return option && *option == "STL" ? GeometryFormat::STL : GeometryFormat::STEP;
}
