// inventor_export_runner: exports one assembly fixture through the Inventor stand-in and the
// exporter into a folder, as the Export command would, so that the Inventor road's output can be set
// beside the other roads'.
//
//   inventor_export_runner --fixture examples/robot_arm.json --out out/robot_arm [--stl]
//
// Writes <out>/<root>.xml, the geometry files and, when constraints failed, the error report; prints
// what it wrote. Exit status 0 when the export ended as the Export command reports success or the
// error report, 1 on a failure, 2 on a usage error.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ExportAssemblyXML.h"
#include "Inventor2MbDefines.h"
#include "atl/ComError.h"
#include "fixture/FixtureError.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/FixtureSession.h"
#include "inventor/Session.h"
#include "win32/AnsiText.h"
#include "win32/ResourceModule.h"

const win32::ResourceModule& addinResources();

namespace {

struct Options {
    std::string fixture;
    std::string out;
    GeometryFormat format = GeometryFormat::STEP;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--fixture" && i + 1 < argc)
            options.fixture = argv[++i];
        else if (argument == "--out" && i + 1 < argc)
            options.out = argv[++i];
        else if (argument == "--stl")
            options.format = GeometryFormat::STL;
        else
            return false;
    }
    return !options.fixture.empty() && !options.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: inventor_export_runner --fixture <file.json> --out <folder> [--stl]\n";
        return 2;
    }
    resourceHandle() = addinResources().handle();
    try {
        const fixture::Fixture loaded = fixture::loadFixture(options.fixture);
        inventor::Session session;
        inventor::fillSession(session, loaded, std::make_shared<fixture::GeometryCache>());
        std::filesystem::create_directories(options.out);
        const std::string xmlPath = (std::filesystem::path(options.out) / (loaded.root + ".xml")).string();

        std::string outcome = "exported";
        int status = 0;
        {
            auto application = session.applicationObject();
            ExportAssemblyXML exporter(application.get());
            try {
                exporter.SetXmlFilePath(win32::AnsiText::toWide(xmlPath));
                exporter.SetGeometryFormat(options.format);
                exporter.Export();
            } catch (const mfc::CString& message) {
                // The error report written beside the XML is a finished export too.
                outcome = win32::AnsiText::fromWide(message.str());
                const std::wstring reported = LoadResourceText(1033).str();
                status =
                    message.str().compare(0, reported.find(L"%1"), reported, 0, reported.find(L"%1")) == 0
                        ? 0
                        : 1;
            } catch (const std::string& failure) {
                outcome = "failed:" + failure;  // the text starts with its own blanks
                status = 1;
            } catch (const _com_error& error) {
                outcome = "failed: COM error " + error.ErrorText();
                status = 1;
            }
        }
        CloseDebugLog();
        std::cout << "fixture: " << options.fixture << "\n" << outcome << "\n";
        std::vector<std::filesystem::directory_entry> files(std::filesystem::directory_iterator(options.out),
                                                            {});
        std::sort(files.begin(), files.end());
        for (const auto& entry : files)
            std::cout << "  " << entry.path().filename().string() << " (" << entry.file_size() << " bytes)\n";
        return status;
    } catch (const fixture::FixtureError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
