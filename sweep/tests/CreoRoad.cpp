#include "CreoRoad.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "creo/FixtureSession.h"
#include "creo/PluginHost.h"
#include "creo_toolkit/UIDialogs.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

namespace {

const char* const kExportCommand = "Dorvantrelle2G Export";
const char* const kSuccess = "Dorvantrelle TransSuccess %0s";
const char* const kAbort = "Dorvantrelle AbortExport";

// The calls through which the command shows its failure messages: when one of them is the one
// failing, the message cannot appear, and its absence is no dishonesty.
bool showsTheFailure(const std::string& call) {
    return call == "ProUIMessageDialogDisplay" || call == "ProMessageDisplay" || call == "ProArrayAlloc" ||
           call == "ProMessageToBuffer";
}

// A release that fails keeps what it was to release: nothing else the plug-in could do about it.
bool releases(const std::string& call) {
    return call.size() > 4 && call.compare(call.size() - 4, 4, "Free") == 0;
}

// The command's first reading of the model's name ends it silently when it fails.
bool endsSilently(const sweep::FailurePoint& point) {
    return point.call == "ProMdlMdlnameGet" && point.occurrence == 0;
}

}  // namespace

CreoRoad::CreoRoad(const std::string& examplePath, std::map<std::string, std::string> environment,
                   std::shared_ptr<fixture::GeometryCache> geometry)
    : temporary_("creo_road"), directoryBefore_(platform::currentDirectory()) {
    name_ = "Creo " + std::filesystem::path(examplePath).stem().string();
    for (const auto& setting : environment)
        name_ += " " + setting.first + "=" + setting.second;
    const char* bin = std::getenv("VYR_BIN_DIR");
    const std::string install = temporary_.path() + "/plugin";
    const std::string failure =
        creo::PluginHost::install(bin ? bin : "", install, {"creo_plugin.so", "vyr_api.so", "text"});
    if (!failure.empty())
        throw std::runtime_error(failure);
    ui_.setApplication(platform::CodePage::localToWide(install + "/creo_plugin.so"),
                       platform::CodePage::localToWide(install + "/text"));
    host_ = std::make_unique<talvox::TalvoxTestHost>(std::move(environment), true);
    app_ = std::make_unique<proe2mb::AddinApp>();
    creo::fillSession(session_, fixture::loadFixture(examplePath), std::move(geometry));
    std::string startMessage;
    if (app_->Initialize("10.0.2.0", "2026330", startMessage) != 0)
        throw std::runtime_error("the plug-in did not start: " + startMessage);
}

CreoRoad::~CreoRoad() {
    app_.reset();
    host_.reset();
    platform::changeDirectory(directoryBefore_);
}

sweep::RoadRun CreoRoad::run(const std::string& folder, const sweep::FailurePoint* failing) {
    // A failed change back to the saved directory leaves the session in the last output folder,
    // which the sweep then removes; every run starts where the first did.
    platform::changeDirectory(directoryBefore_);
    session_.failures().clear();
    session_.messages().clear();
    ui_.script() = creo::UiScript();
    ui_.script().chooseFolder(folder).type("sweep");
    const std::size_t dialogsBefore = ui_.messageDialogs().size();
    const std::size_t liveBefore = session_.liveAllocations();
    if (failing != nullptr)
        session_.failures().failAfter(failing->call, static_cast<int>(failing->occurrence), 1);
    else
        session_.recordCalls(true);

    const creo::UserInterface::CommandRun command = ui_.runCommand(kExportCommand);
    session_.recordCalls(false);

    sweep::RoadRun run;
    if (failing == nullptr) {
        for (const creo::CallRecord& call : session_.recordedCalls())
            run.calls.push_back({call.call, call.occurrence, call.site});
    }
    run.failureGiven = failing != nullptr && session_.failures().given() > 0;
    session_.failures().clear();
    for (const creo::MessageEntry& entry : session_.messages().entries()) {
        run.shown += "[" + entry.key + (entry.argument.empty() ? "" : ": " + entry.argument) + "] ";
        if (entry.key == kSuccess) {
            run.reportedSuccess = true;
            run.xmlPath = entry.argument;
        }
        run.reportedFailure = run.reportedFailure || entry.key == kAbort;
    }
    const std::vector<creo::UserInterface::MessageDialog>& dialogs = ui_.messageDialogs();
    for (std::size_t i = dialogsBefore; i < dialogs.size(); ++i) {
        run.shown += "[dialog: " + platform::CodePage::wideToUtf8(dialogs[i].text) + "] ";
        // The constraint report's dialog goes with success; every other one tells of a failure.
        run.reportedFailure = run.reportedFailure || !run.reportedSuccess;
    }
    if (!command.ran)
        run.shown += "[the command did not run] ";
    else if (command.result != 0)
        run.shown += "[command result " + std::to_string(command.result) + "] ";
    if (failing != nullptr && !run.reportedSuccess &&
        (showsTheFailure(failing->call) || (endsSilently(*failing) && command.ran && command.result != 0)))
        run.reportedFailure = true;
    const std::size_t liveAfter = session_.liveAllocations();
    if (failing == nullptr || !releases(failing->call))
        run.leakedObjects = liveAfter > liveBefore ? liveAfter - liveBefore : 0;
    return run;
}
