#include "inventor/InventorIds.h"
#include "inventor/InventorCodes.h"
#include "ExportBase.h"

#include <cstdio>

#include "Inventor2MbDefines.h"
#include "win32/AnsiText.h"
#include "win32/FileSystem.h"
#include "win32/SplitPath.h"
#include "platform/Path.h"

using latebound::Object;
using namespace inventor;

namespace {

constexpr const char* kSource = "ExportBase";

std::string readText(IDispatch* object, DISPID id) {
    std::wstring text;
    latebound::GetText(object, id, text);
    return win32::AnsiText::fromWide(text);
}

}  // namespace

std::string ExportBase::Narrow(const std::wstring& text) {
    return win32::AnsiText::fromWide(text);
}

mfc::CString ExportBase::Message(UINT id, const std::wstring& first, const std::wstring& second) {
    mfc::CString text = LoadResourceText(id);
    text.Replace(L"%1", first.c_str());
    text.Replace(L"%2", second.c_str());
    return text;
}

void ExportBase::Log(int line, const std::string& text) {
    DebugLogLine(kSource, line, text);
}

void ExportBase::Fail(int line, const std::string& text) {
    Log(line, text);
    throw text;
}

ExportBase::ExportBase(IDispatch* app) : application(app) {
    bool flag = false;
    if (SUCCEEDED(latebound::GetBool(application.get(), dispid::ScreenUpdating, flag)) && flag) {
        savedApplicationFlag = true;
        latebound::PutProperty(application.get(), dispid::ScreenUpdating, latebound::Bool(false));
    }
}

ExportBase::~ExportBase() {
    if (savedApplicationFlag)
        latebound::PutProperty(application.get(), dispid::ScreenUpdating, latebound::Bool(true));
}

void ExportBase::AttachActiveDocument() {
    Object document;
    if (FAILED(latebound::GetObject(application.get(), dispid::ActiveDocument, document)))
        Fail(250, "  get_ActiveDocument failed.");
    if (!document || !latebound::Answers(document.get(), iid::AssemblyDocument))
        throw LoadResourceText(1017);

    std::wstring fullName;
    latebound::GetText(document.get(), dispid::FullFileName, fullName);
    if (outputFolder.empty()) {
        // The folder part starts with its own separator: joined to the drive as it is, never doubled.
        const auto parts = win32::splitPath(fullName);
        SetOutputFolder(parts.drive + parts.folder);
    }

    assemblyDocument = document;
    latebound::GetObject(document.get(), dispid::ReferenceKeyManager, referenceKeys);
    latebound::GetObject(application.get(), dispid::TransientGeometry, transientGeometry);
    Object version;
    long major = 0;
    if (SUCCEEDED(latebound::GetObject(application.get(), dispid::SoftwareVersion, version)) &&
        SUCCEEDED(latebound::GetInt(version.get(), dispid::Major, major)))
        inventorVersion = major;

    GetXmlFilePath();
}

std::string ExportBase::GetXmlFilePath() {
    if (!xmlFilePath.empty())
        return xmlFilePath;
    std::string name = readText(assemblyDocument.get(), dispid::DisplayName);
    const std::size_t iam = name.find(".iam");
    if (iam != std::string::npos)
        name.erase(iam);
    xmlFilePath = platform::joinPath(outputFolder, name + ".xml");
    return xmlFilePath;
}

void ExportBase::SetXmlFilePath(const std::wstring& path) {
    if (path.empty())
        return;
    const std::string narrow = Narrow(path);
    const auto parts = win32::splitPath(path);
    SetOutputFolder(parts.drive + parts.folder);
    xmlFilePath = narrow;
}

void ExportBase::SetOutputFolder(const std::wstring& folder) {
    if (folder.empty())
        return;
    const std::string narrow = Narrow(folder);
    if (!win32::FileSystem::isFolder(narrow))
        throw Message(1023, folder);
    if (!win32::FileSystem::isWritable(narrow))
        throw Message(1022, folder);
    outputFolder = narrow;
}

void ExportBase::SetDocumentUnits(long massCode, long lengthCode) {
    massUnitCode = massCode;
    if (lengthCode == code::Micron)
        lengthCode = code::Millimeter;
    else if (lengthCode == code::Yard || lengthCode == code::Mile)
        lengthCode = code::Centimeter;
    lengthUnitCode = lengthCode;
}

void ExportBase::SetTolerances(double linear, double angular, double relative) {
    linearTolerance = linear;
    angularTolerance = angular;
    relativeTolerance = relative;
}

void ExportBase::GetMatrixTransform(IDispatch* matrix, double rotation[9], double translation[3]) {
    for (int i = 0; i < 9; ++i)
        rotation[i] = (i % 4 == 0) ? 1.0 : 0.0;
    translation[0] = translation[1] = translation[2] = 0.0;
    if (matrix == nullptr)
        return;
    double m[16];
    if (FAILED(latebound::ReadDoubles(matrix, dispid::GetMatrixData, m, 16)))
        Fail(878, "  GetMatrixData failed.");
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            rotation[3 * i + j] = m[4 * i + j];
        translation[i] = m[4 * i + 3];
    }
}

std::string ExportBase::HashText(const std::string& text) {
    std::uint32_t h = 0;
    for (char c : text)
        h = h * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", h);
    return buffer;
}
