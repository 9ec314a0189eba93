#pragma once

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "ComError.h"
#include "ExportAssemblyXML.h"
#include "InventorDebugLog.h"
#include "MessageText.h"
#include "inventor/Session.h"
#include "win32/Clock.h"

// One export of the session's active document into `xmlPath`, as the Export command runs it, with
// the clock fixed at 12/17/26 11:45:52.
struct ExportRun {
    std::string xml;      // the file as written, empty when there is none
    std::string failure;  // a failed-call text
    int message = 0;      // the id of a message text
    std::wstring messageText;
    HRESULT comError = S_OK;  // a COM error's result

    bool succeeded() const { return failure.empty() && message == 0 && comError == S_OK; }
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
        } catch (const MessageText& message) {
            run.message = message.Id();
            run.messageText = message.Text();
        } catch (const ComError& error) {
            run.comError = error.Result();
        }
    }
    InventorDebugLog::Close();
    win32::Clock::useSystem();
    run.xml = readFile(xmlPath);
    return run;
}
