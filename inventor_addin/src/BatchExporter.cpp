/*
 * Runs a list of assembly exports with no user present, driving Inventor through late-bound COM
 * calls. RunBatchExport opens the error log first, turns the data file into entries, then takes
 * each entry through path checks, opening, export and closing. The folder settings read from the
 * environment shape both how a line is parsed and where the output goes. A problem with one entry
 * becomes log lines and the loop moves on, while an unreadable data file or a failed read of
 * Documents ends the run.
 */
#include "BatchExporter.h"

#include <charconv>

#include "AddInCalls.h"
#include "ExportAssemblyXML.h"
#include "Inventor2MbDefines.h"
#include "atl/CComBSTR.h"
#include "atl/ComError.h"
#include "inventor/InventorIds.h"
#include "win32/AnsiText.h"
#include "win32/FileSystem.h"

namespace {

// An unset variable and an empty one both come back as an empty string, so the rest of the class
// needs only an empty() test.
std::string environmentValue(const char* name) {
    return win32::AnsiText::getenv(name).value_or(std::string());
}

// Where the folder part of a Windows or native path ends (the last backslash, else slash).
std::size_t folderEnd(const std::string& path) {
    const std::size_t backslash = path.rfind('\\');
    return backslash != std::string::npos ? backslash : path.rfind('/');
}

std::string joinWindowsPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

}  // namespace

BatchExporter::BatchExporter(IDispatch* app)
    : application(app),
      talvoxRoot(environmentValue("CAD_TALVOXROOT")),
      tempFolder(environmentValue("TEMP_FILE_LOC")) {}

// Only a space ends a plain token; a tab is skipped before a token but kept inside one. A quote
// discards the text copied before it, so ab"c d" gives c d. Null means success even when the token
// is empty, as after "", so the callers test for that themselves.
const char* BatchExporter::ReadToken(const std::string& line, std::size_t& position, std::string& token,
                                     std::size_t limit) {
    token.clear();
    while (position < line.size() && (line[position] == ' ' || line[position] == '\t'))
        ++position;
    if (position >= line.size())
        return "END";
    while (position < line.size() && line[position] != ' ') {
        if (line[position] == '"') {
            // A quoted text replaces what was copied; the closing quote ends the token.
            token.clear();
            ++position;
            while (position < line.size() && line[position] != '"') {
                if (token.size() == limit) {
                    ++position;  // the character at the cut is dropped
                    return nullptr;
                }
                token += line[position++];
            }
            // Steps over the closing quote if there is one; an unclosed quote takes the rest of
            // the line.
            if (position < line.size())
                ++position;
            return nullptr;
        }
        // With the number limit of 31, a plain run of 40 characters gives 31 now and the other 9
        // on the next call.
        if (token.size() == limit)
            return nullptr;  // cut: the rest is the following tokens
        token += line[position++];
    }
    return nullptr;
}

const char* BatchExporter::ReadString(const std::string& line, std::size_t& position, std::string& value) {
    std::string token;
    if (const char* failure = ReadToken(line, position, token, kLineLimit))
        return failure;
    if (token.empty())
        return "String not found";
    // Written only on success, so a caller's earlier value survives a missing or empty token.
    value = token;
    return nullptr;
}

const char* BatchExporter::ReadDouble(const std::string& line, std::size_t& position, double& value) {
    std::string token;
    if (const char* failure = ReadToken(line, position, token, kNumberLimit))
        return failure;
    if (token.empty())
        return "Double not found";
    // A number at the start of the token, in the classic form whatever the locale; what follows it
    // is accepted.
    const char* first = token.data();
    // from_chars accepts a minus sign but not a plus, so +0.5 has to be read from the 0.
    if (*first == '+')
        ++first;
    double read = 0;
    const auto [stop, error] = std::from_chars(first, token.data() + token.size(), read);
    // 0.5mm stops at the first m and is taken as 0.5, while mm stops where it began and is
    // refused.
    if (error == std::errc::invalid_argument || stop == first)
        return "Invalid number format";
    value = read;
    return nullptr;
}

// Fields are positional, so the first one that fails ends the reading and it and the later ones
// keep their defaults. A line with a model, an XML path and 0.01 sets only the linear tolerance;
// the other two stay at 1e-5 and 1e-12.
void BatchExporter::ReadEntry(const std::string& line, BatchEntry& entry) const {
    std::size_t position = 0;
    std::string model;
    if (ReadString(line, position, model) != nullptr)
        return;
    entry.modelFile = talvoxRoot.empty() ? model : talvoxRoot + "\\" + model;
    // With TEMP_FILE_LOC set a line has no XML field: the token after the model is read as the
    // linear tolerance, and xmlFile stays empty.
    if (tempFolder.empty() && ReadString(line, position, entry.xmlFile) != nullptr)
        return;
    if (ReadDouble(line, position, entry.linearTolerance) != nullptr)
        return;
    if (ReadDouble(line, position, entry.angularTolerance) != nullptr)
        return;
    ReadDouble(line, position, entry.relativeTolerance);
}

bool BatchExporter::ReadBatchDataFile(const std::string& dataFile) {
    const std::optional<std::string> path = win32::FileSystem::nativePath(dataFile);
    std::ifstream in;
    if (path && !path->empty())
        in.open(*path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // Skipped lines get no entry, so the index in the error log counts from 0 over the
        // remaining lines, not over the lines of the file.
        if (line.empty() || line.front() == '#')
            continue;
        entries.push_back(std::make_unique<BatchEntry>());
        // A line over the limit is refused whole: its entry stays empty and is reported as such.
        if (line.size() <= kLineLimit)
            ReadEntry(line, *entries.back());
    }
    return true;
}

// C:\jobs\run.txt gives C:\jobs\run_error.txt, or D:\tmp\run_error.txt when tempFolder is D:\tmp.
// The dot is searched for in the file name alone, so one in a folder name cuts nothing.
std::string BatchExporter::ErrorLogPath(const std::string& dataFile) const {
    const std::size_t end = folderEnd(dataFile);
    const std::size_t nameStart = end == std::string::npos ? 0 : end + 1;
    std::string stem = dataFile.substr(nameStart);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    if (!tempFolder.empty())
        return joinWindowsPath(tempFolder, stem + "_error.txt");
    return dataFile.substr(0, nameStart) + stem + "_error.txt";
}

std::string BatchExporter::XmlPathOfModel(const std::string& modelFile) {
    const std::size_t end = folderEnd(modelFile);
    const std::size_t nameStart = end == std::string::npos ? 0 : end + 1;
    const std::string extension = ".iam";
    // The length test keeps the subtraction in compare from wrapping on short names and keeps the
    // match inside the file name. The match is case-sensitive: a.iam gives a.xml, but A.IAM gives
    // A.IAM.xml.
    if (modelFile.size() >= nameStart + extension.size() &&
        modelFile.compare(modelFile.size() - extension.size(), extension.size(), extension) == 0)
        return modelFile.substr(0, modelFile.size() - extension.size()) + ".xml";
    return modelFile + ".xml";
}

// Flushing after each line keeps what was logged so far in the file if the process ends during a
// later export.
void BatchExporter::Log(const std::string& line) {
    // A log that could not be made takes nothing.
    if (errorLog.is_open())
        errorLog << line << '\n' << std::flush;
}

void BatchExporter::RunBatchExport(const std::string& dataFile) {
    // The log is opened before the data file is read so that a failed read can be reported;
    // truncation drops the lines of an earlier run.
    const std::optional<std::string> logPath = win32::FileSystem::nativePath(ErrorLogPath(dataFile));
    if (logPath && !logPath->empty())
        errorLog.open(*logPath, std::ios::out | std::ios::trunc);

    if (!ReadBatchDataFile(dataFile)) {
        Log("Batch data file " + dataFile + " cannot be read.");
        errorLog.close();
        return;
    }
    latebound::Object documents;
    if (FAILED(addin::readObject(application, inventor::dispid::Documents, documents))) {
        Log("get_Documents failed.");
        errorLog.close();
        return;
    }
    for (std::size_t index = 0; index < entries.size(); ++index)
        ExportEntry(documents.get(), *entries[index], index);
    documents.reset();
    errorLog.close();
}

// Each step runs only if the ones before it succeeded, so the result is that of the first failure.
// The options map names the Master level of detail and the Default design view, so what is opened
// does not depend on the representations last saved in the model.
HRESULT BatchExporter::OpenModel(IDispatch* documents, const std::string& modelFile) {
    latebound::Object transientObjects;
    HRESULT hr = addin::readObject(application, inventor::dispid::TransientObjects, transientObjects);
    latebound::Object options;
    if (SUCCEEDED(hr))
        hr = addin::callForObject(transientObjects.get(), inventor::dispid::CreateNameValueMap, {}, options);
    const atl::CComBSTR levelName(L"LevelOfDetailRepresentation"), level(L"Master");
    const atl::CComBSTR viewName(L"DesignViewRepresentation"), view(L"Default");
    if (SUCCEEDED(hr))
        hr = latebound::CallMethod(options.get(), inventor::dispid::NameValueMapAdd,
                                   {latebound::Text(levelName), latebound::Text(level)});
    if (SUCCEEDED(hr))
        hr = latebound::CallMethod(options.get(), inventor::dispid::NameValueMapAdd,
                                   {latebound::Text(viewName), latebound::Text(view)});
    const atl::CComBSTR file(win32::AnsiText::toWide(modelFile));
    if (SUCCEEDED(hr))
        hr = latebound::CallMethod(
            documents, inventor::dispid::DocumentsOpenWithOptions,
            {latebound::Text(file), latebound::Dispatch(options.get()), latebound::Bool(true)});
    return hr;
}

// Takes the entry by reference because it settles the final XML path in it before exporting.
void BatchExporter::ExportEntry(IDispatch* documents, BatchEntry& entry, std::size_t index) {
    const std::string at = std::to_string(index);
    if (entry.modelFile.empty()) {
        Log("Found empty model file at index: " + at);
        Log("  Skipping this data.");
        return;
    }
    if (!win32::FileSystem::exists(entry.modelFile)) {
        Log("Model file " + entry.modelFile + " not found.");
        return;
    }
    if (entry.xmlFile.empty() && tempFolder.empty()) {
        entry.xmlFile = XmlPathOfModel(entry.modelFile);
        Log("Found empty XML file at index: " + at);
        Log("  Using: " + entry.xmlFile);
    } else if (!entry.xmlFile.empty() && folderEnd(entry.xmlFile) == std::string::npos) {
        // A bare file name goes beside the model, where the XML goes by default.
        const std::size_t end = folderEnd(entry.modelFile);
        // With the model C:\m\a.iam, b.xml becomes C:\m\b.xml; a path that has a folder part is
        // left alone.
        entry.xmlFile = entry.modelFile.substr(0, end == std::string::npos ? 0 : end + 1) + entry.xmlFile;
    }
    if (FAILED(OpenModel(documents, entry.modelFile))) {
        Log("Opening document " + entry.modelFile + " failed.");
        return;
    }
    try {
        // The exporter lives only inside the try block, so it is destroyed before the documents
        // are closed below. The handlers turn each kind of failure into log lines, which lets the
        // next entry run.
        ExportAssemblyXML exporter(application);
        exporter.SetGeometryFormat(GeometryFormatFromEnvironment());
        // The path is still empty here only when tempFolder is set, since the steps above filled
        // it in otherwise; the exporter then gets just a folder.
        if (!entry.xmlFile.empty())
            exporter.SetXmlFilePath(win32::AnsiText::toWide(entry.xmlFile));
        else
            exporter.SetOutputFolder(win32::AnsiText::toWide(tempFolder));
        exporter.SetTolerances(entry.linearTolerance, entry.angularTolerance, entry.relativeTolerance);
        exporter.Export();
    } catch (const mfc::CString& message) {
        Log("For data at index: " + at);
        Log("  " + win32::AnsiText::fromWide(message.str()));
    } catch (const std::string& failedCall) {
        Log("For data at index: " + at);
        Log("  " + failedCall);
    } catch (const _com_error& error) {
        Log("For data at index: " + at);
        Log("  COM error " + error.ErrorText());
    } catch (const std::bad_alloc&) {
        Log("For data at index: " + at);
        Log("  Out of memory.");
    } catch (...) {
        Log("For data at index: " + at);
        Log("  Unexpected failure.");
    }
    // Reached after a caught failure as well as after success, so the model does not stay open
    // into the next entry. False asks for all documents to be closed, not just unreferenced ones.
    if (FAILED(latebound::CallMethod(documents, inventor::dispid::CloseAll, {latebound::Bool(false)})))
        Log("CloseAll failed for document" + entry.modelFile);
}
