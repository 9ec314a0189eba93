/*
 * Derives the file names of an export by text work alone; the disk is not touched. The functions
 * share no state and differ in how they find the extension: one cuts at the last dot of the whole
 * path, one strips only a trailing ".xml", and one drops the folder before it looks for a dot.
 */
#include "ExportPaths.h"

#include <algorithm>
#include <cctype>

#include "platform/Path.h"

namespace sldwks2mb {

namespace {

constexpr const char* kXmlExtension = ".xml";

std::string LowerAscii(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string ErrorFilePath(const std::string& xmlPath) {
    std::string::size_type dot = xmlPath.rfind('.');
    std::string stem = dot == std::string::npos ? xmlPath : xmlPath.substr(0, dot);
    return stem + "_error" + ".txt";
}

std::string SaveAsXmlPath(const std::string& fileName) {
    const std::string extension = kXmlExtension;
    std::string lower = LowerAscii(fileName);
    // Only an extension at the end counts: "a.xml.bak" keeps its whole name.
    bool endsWithExtension = lower.size() >= extension.size() &&
                             lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0;
    // The lower-cased copy only decides; the stem is cut from the original, so "Robot.XML" becomes
    // "Robot.xml".
    std::string stem = endsWithExtension ? fileName.substr(0, fileName.size() - extension.size()) : fileName;
    return stem + extension;
}

std::string DefaultExportFileName(const std::string& documentPath) {
    std::string name = platform::splitPath(documentPath).name;
    std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name + kXmlExtension;
}

}  // namespace sldwks2mb
