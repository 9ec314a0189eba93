#pragma once

#include <string>

#include "vyr_toolkit/ToolkitApi.h"
#include "vyr_toolkit/VyrtTypes.h"

// Text helpers of the model toolkit.
namespace util {

// Text in the process's local code page, as UTF-8.
VYR_TOOLKIT_API std::string to_utf8_String(const std::string& localText);

// A copy of the text with every `from` replaced by `to`.
VYR_TOOLKIT_API std::string replace_char(const std::string& text, char from, char to);

// One number in the shortest text that reads back to the same double; never localised.
VYR_TOOLKIT_API std::string to_string(double value);

// A run of numbers separated by ","; false (and an empty text) when the run is absent or negative.
VYR_TOOLKIT_API bool to_string(std::string& text, const double* values, int count);

// A rows x columns matrix, row by row: "," between the values of a row, ";" between rows.
VYR_TOOLKIT_API bool to_string(std::string& text, const double* values, int rows, int columns);

// Text names of the toolkit's enumerations, case-sensitive. A name the toolkit does not know gives the
// enumeration's unknown value (-1); a value without a name gives "Unknown".
VYR_TOOLKIT_API VyrtMassUnit fromStrToMassUnit(const std::string& text);
VYR_TOOLKIT_API std::string fromMassUnitToStr(VyrtMassUnit value);
VYR_TOOLKIT_API VyrtLengthUnit fromStrToLengthUnit(const std::string& text);
VYR_TOOLKIT_API std::string fromLengthUnitToStr(VyrtLengthUnit value);
VYR_TOOLKIT_API VyrtInertiaUnit fromStrToInertiaUnit(const std::string& text);
VYR_TOOLKIT_API std::string fromInertiaUnitToStr(VyrtInertiaUnit value);
VYR_TOOLKIT_API VyrtVolUnit fromStrToVolUnit(const std::string& text);
VYR_TOOLKIT_API std::string fromVolUnitToStr(VyrtVolUnit value);
VYR_TOOLKIT_API VyrtSAreaUnit fromStrToSAreaUnit(const std::string& text);
VYR_TOOLKIT_API std::string fromSAreaUnitToStr(VyrtSAreaUnit value);
VYR_TOOLKIT_API VyrtAngleUnit fromStrToAngleUnit(const std::string& text);
VYR_TOOLKIT_API std::string fromAngleUnitToStr(VyrtAngleUnit value);
VYR_TOOLKIT_API VyrtRotType fromStrToRotType(const std::string& text);
VYR_TOOLKIT_API std::string fromRotTypeToStr(VyrtRotType value);
VYR_TOOLKIT_API VyrtJointType fromStrToJointType(const std::string& text);
VYR_TOOLKIT_API std::string fromJointTypeToStr(VyrtJointType value);
VYR_TOOLKIT_API VyrtPrimType fromStrToPrimType(const std::string& text);
VYR_TOOLKIT_API std::string fromPrimTypeToStr(VyrtPrimType value);
VYR_TOOLKIT_API VyrtConstrainType fromStrToConstrainType(const std::string& text);
VYR_TOOLKIT_API std::string fromConstrainTypeToStr(VyrtConstrainType value);
VYR_TOOLKIT_API VyrtGeomType fromStrToGeomType(const std::string& text);
VYR_TOOLKIT_API std::string fromGeomTypeToStr(VyrtGeomType value);
VYR_TOOLKIT_API VyrtError fromStrToError(const std::string& text);
VYR_TOOLKIT_API std::string fromErrorToStr(VyrtError value);

}  // namespace util
