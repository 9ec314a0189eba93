#pragma once

#include <string>

namespace sldwks2mb {

// The error report next to an XML file: the path up to its last "." (the whole path when it has
// none), then "_error.txt". The search runs over the whole path, folder names included.
std::string ErrorFilePath(const std::string& xmlPath);

// The XML path for a name from SolidWorks' save-as dialog: an ".xml" of any case at the end is
// replaced by the lower-case extension; any other name gets ".xml" appended.
std::string SaveAsXmlPath(const std::string& fileName);

// The file dialog's default name: the document file's name without folder and extension, then
// ".xml"; just ".xml" for an unsaved document.
std::string DefaultExportFileName(const std::string& documentPath);

}  // namespace sldwks2mb
