/*
 * Exports a model's shape to a STEP or STL file and writes an XML element that names the file.
 * ExportGeometryFile picks the writer from geometryFormat, and both writers take their file name
 * from MakeGeometryFileName. The result for a name is kept in geometryFiles, with an empty string
 * for a failed export, so a model met again is not exported again. That empty string also keeps
 * the element out of the XML.
 */
#include "BuildVariant.h"
#include "GeometryFileName.h"
#include "ToolkitText.h"
#include "XMLExporter.h"
#include "XMLWriter.h"
#include "mbixml.h"
#include "vyr_toolkit/util.h"

#include <algorithm>

namespace {

void IdentityMatrix(ProMatrix m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

}  // namespace

void XMLExporter::ExportGeometryFile(ProMdl model) {
    std::string name;
    std::string type;
    if (geometryFormat == GeometryFormat::STEP) {
        name = WriteStepFile(model);
        type = "STEP";
    } else if (geometryFormat == GeometryFormat::STL) {
        name = WriteStlFile(model);
        type = "STL";
    }
    if (name.empty())
        return;
    writer->OpenStartTag("GeometryFile");
    writer->WriteStringAttribute("name", name);
    writer->WriteStringAttribute("type", type);
    writer->CloseEmptyElement();
}

// A part named Bracket becomes bracket_prt.step if ReplaceFileNameCharacters leaves the name as it
// is. The suffix keeps a part and an assembly of the same name in separate files.
std::string XMLExporter::MakeGeometryFileName(ProMdl model, GeometryFormat format) {
    std::string name = ReplaceFileNameCharacters(ModelName(model));
    name += ModelType(model) == PRO_MDL_ASSEMBLY ? "_asm" : "_prt";
    name += format == GeometryFormat::STEP ? ".step" : ".stl";
    // Lowers the plain letters A to Z and leaves other bytes alone, so this step does not depend
    // on the locale.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

void XMLExporter::ShowMessage(const char* key, const std::wstring& argument) {
    ProMessageDisplay(messageFile.c_str(), key, argument.c_str());
}

namespace {

// The model's name as the message argument, read as the build reads names.
std::wstring MessageModelName(ProMdl model) {
    // The two calls fill different buffer types. A failed read gives an empty argument, and the
    // message is shown without a name.
    if constexpr (build::olderCalls) {
        ProName name{};
        if (ProMdlNameGet(model, name) != PRO_TK_NO_ERROR)
            return std::wstring();
        return name;
    } else {
        ProMdlName name{};
        if (ProMdlMdlnameGet(model, name) != PRO_TK_NO_ERROR)
            return std::wstring();
        return name;
    }
}

}  // namespace

std::string XMLExporter::WriteStepFile(ProMdl model) {
    const std::string name = MakeGeometryFileName(model, GeometryFormat::STEP);
    // The key is the file name, not the model: two parts whose names differ only in case share one
    // entry, and the second gets the first one's result.
    auto stored = geometryFiles.find(name);
    if (stored != geometryFiles.end())
        return stored->second;
    const std::wstring wideName = toWide(name);
    ProError status = build::mdlnameFileWrite
                          ? ProOutputFileMdlnameWrite(model, wideName.c_str(), PRO_INTF_EXPORT_STEP, nullptr,
                                                      nullptr, nullptr, nullptr)
                          : ProOutputFileWrite(model, wideName.c_str(), PRO_INTF_EXPORT_STEP, nullptr,
                                               nullptr, nullptr, nullptr);
    std::string result = name;
    if (status != PRO_TK_NO_ERROR) {
        ShowMessage("Dorvantrelle Generated-STEP-For-Part %0w", MessageModelName(model));
        result.clear();
    }
    geometryFiles[name] = result;
    return result;
}

std::string XMLExporter::WriteStlFile(ProMdl model) {
    const std::string name = MakeGeometryFileName(model, GeometryFormat::STL);
    auto stored = geometryFiles.find(name);
    if (stored != geometryFiles.end())
        return stored->second;
    const std::wstring wideName = toWide(name);
    ProMatrix identity;
    IdentityMatrix(identity);
    bool written = false;
    bool announce = false;
    // Outside a template the branch not taken is still compiled, so both must stay valid in either
    // build.
    if constexpr (build::olderCalls) {
        written = ProIntfSliceFileExport(model, wideName.c_str(), PRO_INTF_EXPORT_STL, -1.0, 0.5, identity,
                                         nullptr) == PRO_TK_NO_ERROR;
        if (!written) {
            // Retry with chord heights from the model's size, finer each time.
            double chord = 0.05;
            ProOutline outline{};
            if (ProSolidOutlineGet(model, outline) == PRO_TK_NO_ERROR) {
                double smallest = -1;
                for (int c = 0; c < 3; ++c) {
                    double extent = std::abs(outline[1][c] - outline[0][c]);
                    // The starting value of -1 means not set yet, so the first extent is taken
                    // whatever its size.
                    if (smallest < 0 || extent < smallest)
                        smallest = extent;
                }
                // With extents of 200, 50 and 10 chord becomes 1, and the loop tries 1, 0.1, 0.01
                // and finally 0. If the outline cannot be read, it starts from 0.05.
                chord = smallest / 10.0;
            }
            for (double height : {chord, chord / 10.0, chord / 100.0, 0.0}) {
                if (ProIntfSliceFileExport(model, wideName.c_str(), PRO_INTF_EXPORT_STL, height, 0.5,
                                           identity, nullptr) == PRO_TK_NO_ERROR) {
                    written = true;
                    announce = true;
                    break;
                }
            }
        }
    } else {
        // Tried in order until one succeeds; the last two share their quality values and differ in
        // flags.
        struct Attempt {
            double quality[3];
            int flags;
        } attempts[] = {{{0, 0.5, 0}, 56}, {{2.0, 0.5, 1.0}, 56}, {{2.0, 0.5, 1.0}, 0}};
        for (Attempt& attempt : attempts) {
            if (ProIntfSliceFileWithOptionsMdlnameExport(model, wideName.c_str(), PRO_INTF_EXPORT_STL,
                                                         attempt.quality, attempt.flags, identity,
                                                         nullptr) == PRO_TK_NO_ERROR) {
                written = true;
                announce = true;
                break;
            }
        }
    }
    // announce is still false if the first attempt with the older calls succeeded or if nothing
    // was written.
    if (announce && !messageFile.empty())
        ShowMessage("Dorvantrelle Generated-STL-For-Part %0w", MessageModelName(model));
    const std::string result = written ? name : std::string();
    geometryFiles[name] = result;
    return result;
}
