/*
 * Counts the elements of interest in an exported XML file and turns the counts into lines of text.
 * The file is streamed through expat, which calls startElement at each opening tag; the handler
 * reaches the running totals through the Counting object passed as user data. A file that cannot
 * be read or parsed yields a summary with only an error text, so `readable` has to be checked
 * before the counts are used, as formatSummary does.
 */
#include "ExportSummary.h"

#include <expat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// What the streaming pass gathers; the document itself is never held.
struct Counting {
    // Not owned: it points at the caller's summary, which must outlive the parse.
    ExportSummary* summary;
    std::filesystem::path folder;
};

// Expat passes names and values in turn, closed by a null pointer, hence the step of two. A
// missing attribute gives an empty string, not null.
const char* attribute(const XML_Char** attributes, const char* name) {
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    }
    return "";
}

// Only the element's name decides, not its place, so an Instance with two more inside counts as 3.
// The parser does no namespace processing, so a prefixed name such as "x:Part" does not match.
void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& counting = *static_cast<Counting*>(data);
    ExportSummary& summary = *counting.summary;
    if (std::strcmp(name, "Instance") == 0) {
        ++summary.instances;
    } else if (std::strcmp(name, "Part") == 0) {
        ++summary.parts;
    } else if (std::strcmp(name, "Frame") == 0) {
        ++summary.frames;
    } else if (std::strcmp(name, "GeometryFile") == 0) {
        std::error_code error;
        // Names are resolved against the XML file's folder. With the error code, a check that
        // fails counts as missing and raises no filesystem exception through expat's C code.
        if (std::filesystem::exists(counting.folder / attribute(attributes, "name"), error))
            ++summary.geometryFiles;
        else
            ++summary.missingGeometry;
    }
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Counts the elements in one pass over the file, a block at a time; false with `error` set when the
// file cannot be read or is not well-formed XML.
bool countElements(const std::string& xmlPath, ExportSummary& summary, std::string& error) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(xmlPath.c_str(), "rb"));
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        error = "out of memory";
        return false;
    }
    Counting counting{&summary, std::filesystem::path(xmlPath).parent_path()};
    XML_SetUserData(parser.get(), &counting);
    XML_SetStartElementHandler(parser.get(), startElement);
    constexpr int kBlock = 64 * 1024;
    for (;;) {
        // Lets fread fill expat's own memory without a copy. The buffer has to be asked for again
        // before each block.
        void* buffer = XML_GetBuffer(parser.get(), kBlock);
        if (buffer == nullptr) {
            error = "out of memory";
            return false;
        }
        const std::size_t read = std::fread(buffer, 1, kBlock, file.get());
        // Checked before the length, because a failed read is also short and would pass for the
        // end of the file.
        if (std::ferror(file.get())) {
            error = "cannot read the file";
            return false;
        }
        // A short block is the last: 150000 bytes come as 65536, 65536 and 18928. A file of
        // exactly 65536 bytes takes a second, empty read, which tells expat to finish and lets it
        // report unclosed elements.
        const bool last = read < static_cast<std::size_t>(kBlock);
        if (XML_ParseBuffer(parser.get(), static_cast<int>(read), last) != XML_STATUS_OK) {
            error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                    std::to_string(XML_GetCurrentLineNumber(parser.get()));
            return false;
        }
        if (last)
            return true;
    }
}

}  // namespace

ExportSummary summarizeExport(const std::string& xmlPath) {
    ExportSummary counted;
    std::string error;
    // Counts gathered before an error are dropped by returning a fresh summary, so a broken file
    // never shows partial numbers.
    if (!countElements(xmlPath, counted, error)) {
        ExportSummary unreadable;
        unreadable.error = error;
        return unreadable;
    }
    counted.readable = true;
    std::filesystem::path path(xmlPath);
    // For "out/asm.xml" the report looked for is "out/asm_error.txt".
    std::filesystem::path report = path.parent_path() / (path.stem().string() + "_error.txt");
    if (std::filesystem::exists(report))
        counted.errorReport = report.string();
    return counted;
}

std::vector<std::string> formatSummary(const std::string& xmlPath, const ExportSummary& summary) {
    std::vector<std::string> lines{"xml: " + xmlPath};
    // The counts are all zero here and would mislead, so only the path and the reason are given.
    if (!summary.readable) {
        lines.push_back("not readable: " + summary.error);
        return lines;
    }
    lines.push_back("instances: " + std::to_string(summary.instances));
    lines.push_back("parts: " + std::to_string(summary.parts));
    lines.push_back("frames: " + std::to_string(summary.frames));
    std::string geometry = "geometry files: " + std::to_string(summary.geometryFiles);
    if (summary.missingGeometry > 0)
        geometry += " (" + std::to_string(summary.missingGeometry) + " named but missing)";
    lines.push_back(geometry);
    lines.push_back("error report: " +
                    (summary.errorReport.empty() ? std::string("none") : summary.errorReport));
    return lines;
}
