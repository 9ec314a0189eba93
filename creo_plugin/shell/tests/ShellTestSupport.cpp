#include "ShellTestSupport.h"

#include <filesystem>

#include "VyrApiLink.h"
#include "creo/PluginHost.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/Path.h"
#include "testsupport/Folders.h"

namespace shell_test {

std::string binFolder() {
    return testsupport::binFolder();
}

// Takes the folder without its trailing separator: "/t/out" and "a.b" give "/t/out/a.b.xml" and
// "/t/out/a.b_error.txt".
std::wstring constraintErrorDialogText(const std::string& folder, const std::string& fileName) {
    const std::wstring base = platform::CodePage::localToWide(folder + "/" + fileName);
    return L"Some constraints could not be translated.\n"
           L"The multibody description was written to\n" +
           base +
           L".xml\n"
           L"The untranslated constraints are written into it\n"
           L"as unknown constraints; check the model after import.\n"
           L"Each untranslated constraint is listed in the error report.\n"
           L"Error report: " +
           base + L"_error.txt";
}

ShellTest::ShellTest() {
    install = temp.path() + "/plugin";
    out = temp.path() + "/out";
    std::filesystem::create_directories(out);
    // The current directory belongs to the whole process, so it is noted here and put back by the
    // destructor for the tests that follow.
    directoryBefore = platform::currentDirectory();

    creo::Model& base = session.addPart(L"BASE");
    base.geometry = creo_test::textGeometry(2.0);
    creo::Model& arm = session.addPart(L"ARM");
    arm.geometry = creo_test::textGeometry(1.0);
    creo::Model& assembly = session.addAssembly(L"ROBOT");
    assembly.addComponent(&base);
    assembly.addComponent(&arm).at(0, 0, 100);
    robot = &assembly;
    session.setCurrentModel(robot);
}

ShellTest::~ShellTest() {
    // The application goes before the host it may still talk to, and both go before the directory
    // is put back. The temporary folder is a member and is destroyed only after this body.
    app.reset();
    host.reset();
    platform::changeDirectory(directoryBefore);
}

void ShellTest::prepare(std::map<std::string, std::string> environment, bool hostRegistered,
                        std::vector<std::string> files) {
    std::string failure = creo::PluginHost::install(binFolder(), install, files);
    // ASSERT_EQ returns from the function it stands in, so prepare() has to be void.
    ASSERT_EQ(failure, "");
    ui.setApplication(platform::CodePage::localToWide(install + "/creo_plugin.so"),
                      platform::CodePage::localToWide(install + "/text"));
    host = std::make_unique<talvox::TalvoxTestHost>(std::move(environment), hostRegistered);
    app = std::make_unique<proe2mb::AddinApp>();
}

int ShellTest::start(std::map<std::string, std::string> environment, bool hostRegistered) {
    // After an explicit prepare() the arguments of start() have no effect; the environment and
    // registration given there hold.
    if (!app)
        prepare(std::move(environment), hostRegistered);
    int result = app->Initialize("10.0.2.0", "2026330", startMessage);
    // The host link lives in the process; each test starts without one.
    if (result == 0)
        proe2mb::VyrApiLink::DisconnectFromTalvox();
    // Start-up messages are dropped, so messageKeys() gives only what the test itself caused.
    session.messages().clear();
    return result;
}

creo::UserInterface::CommandRun ShellTest::run(const std::string& action) {
    return ui.runCommand(action);
}

std::vector<std::string> ShellTest::messageKeys() {
    std::vector<std::string> keys;
    for (const creo::MessageEntry& entry : session.messages().entries())
        keys.push_back(entry.key);
    return keys;
}

std::string ShellTest::transcriptText() const {
    std::string text;
    for (const std::string& line : ui.transcript())
        text += line + "\n";
    return text;
}

}  // namespace shell_test
