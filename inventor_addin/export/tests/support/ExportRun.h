#pragma once

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "ExportAssemblyXML.h"
#include "Inventor2MbDefines.h"
#include "atl/ComError.h"
#include "inventor/Session.h"
#include "win32/Clock.h"

// One export of the session's active document into `xmlPath`, as the Export command runs it, with
// the clock fixed at 12/17/26 11:45:52.
struct ExportRun {
    std::string xml;          // the file as written, empty when there is none
    std::string failure;      // a failed-call text
    std::wstring message;     // a message text of the add-in's string table
    HRESULT comError = S_OK;  // a COM error's result

    bool succeeded() const { return failure.empty() && message.empty() && comError == S_OK; }
    // Whether the export ended with string `id` (its text up to the first "%1").
    bool endedWith(UINT id) const {
        const std::wstring text = LoadResourceText(id).str();
        return !message.empty() && message.compare(0, text.find(L"%1"), text, 0, text.find(L"%1")) == 0;
    }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::tm fixedTime() {
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 17;
    time.tm_hour = 11;
    time.tm_min = 45;
    time.tm_sec = 52;
    return time;
}

inline ExportRun runExport(inventor::Session& session, const std::string& xmlPath,
                           GeometryFormat format = GeometryFormat::STEP) {
    ExportRun run;
    win32::Clock::fix(fixedTime());
    {
        auto application = session.applicationObject();
        ExportAssemblyXML exporter(application.get());
        try {
            exporter.SetXmlFilePath(std::wstring(xmlPath.begin(), xmlPath.end()));
            exporter.SetGeometryFormat(format);
            exporter.Export();
        } catch (const std::string& text) {
            run.failure = text;
        } catch (const mfc::CString& message) {
            run.message = message.str();
        } catch (const _com_error& error) {
            run.comError = error.Error();
        }
    }
    CloseDebugLog();
    win32::Clock::useSystem();
    run.xml = readFile(xmlPath);
    return run;
}
