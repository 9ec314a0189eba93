/*
 * Loads a plug-in library, runs its start entry and later its stop entry, and links plug-in files
 * into an install folder. A host holds one plug-in at a time, so starting another stops the
 * current one first. A user interface must exist before the start. The result separates a library
 * that could not be loaded from a plug-in that loaded but returned an error.
 */
#include "creo/PluginHost.h"

#include <filesystem>
#include <system_error>

#include "creo/UserInterface.h"
#include "creo_toolkit/Application.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

namespace creo {

PluginHost::~PluginHost() {
    stop();
}

PluginHost::Start PluginHost::start(const std::string& folder, const std::string& moduleName,
                                    const Options& options) {
    stop();
    Start start;
    UserInterface* ui = UserInterface::current();
    if (ui == nullptr) {
        start.loadError = "no user interface to load the plug-in into";
        return start;
    }
    std::error_code pathError;
    std::string absoluteFolder = std::filesystem::absolute(folder, pathError).string();
    module_ = platform::Library::load(pathError ? folder : absoluteFolder, moduleName);
    if (!module_.isLoaded()) {
        start.loadError = module_.error();
        return start;
    }
    auto initialize = module_.function<ProUserInitializeFn>("user_initialize_plus");
    auto terminate = module_.function<ProUserTerminateFn>("user_terminate_plus");
    // Both entries are required up front, so a plug-in that could not be stopped later is never
    // started.
    if (initialize == nullptr || terminate == nullptr) {
        // The message needs the module's path, so it is made before the library is dropped.
        start.loadError = module_.path() + " has no user_initialize_plus and user_terminate_plus";
        module_ = platform::Library();
        return start;
    }
    start.loaded = true;
    std::string modulePath = module_.path();
    // Set before the start entry runs, so the interface already knows the paths when the plug-in
    // begins adding to it. For /opt/tool/app.so the text folder is /opt/tool/text.
    ui->setApplication(
        platform::CodePage::localToWide(modulePath),
        platform::CodePage::localToWide(platform::joinPath(platform::splitPath(modulePath).folder, "text")));

    std::vector<std::string> arguments{modulePath};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, which must not change until the call
    // returns. The closing null is not part of the count.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The entry takes writable character pointers, so it gets copies instead of the caller's
    // options.
    std::string version = options.version;
    std::string build = options.build;
    wchar_t errorText[80] = {};
    start.result =
        initialize(static_cast<int>(arguments.size()), argv.data(), version.data(), build.data(), errorText);
    // Ends the text even if the plug-in filled all 80 characters.
    errorText[79] = L'\0';
    start.errorText = errorText;
    if (start.result == 0) {
        running_ = true;
    } else {
        // A plug-in that failed to start is unloaded without its stop entry.
        module_ = platform::Library();
    }
    return start;
}

void PluginHost::stop() {
    // The stop entry runs only after a successful start, and must finish before the library is
    // unloaded.
    if (running_) {
        running_ = false;
        if (auto terminate = module_.function<ProUserTerminateFn>("user_terminate_plus"))
            terminate();
    }
    module_ = platform::Library();
}

std::string PluginHost::install(const std::string& fromFolder, const std::string& installFolder,
                                const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(installFolder, error);
    if (error)
        return "cannot make " + installFolder + ": " + error.message();
    for (const std::string& name : names) {
        // The link needs an absolute source, since a relative one would be resolved from the
        // install folder.
        fs::path source = fs::absolute(fs::path(fromFolder) / name, error);
        if (error || !fs::exists(source))
            return "nothing to install at " + source.string();
        fs::path target = fs::path(installFolder) / name;
        // Clears an earlier installation of the same name. If the target is a link, only the link
        // goes, not what it leads to.
        fs::remove_all(target, error);
        fs::create_symlink(source, target, error);
        // The first failure ends the run, and links already made stay in place. An empty string
        // means success.
        if (error)
            return "cannot link " + target.string() + ": " + error.message();
    }
    return std::string();
}

}  // namespace creo
