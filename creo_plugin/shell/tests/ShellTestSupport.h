#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AddinApp.h"
#include "TestSupport.h"
#include "creo/Session.h"
#include "creo/UserInterface.h"
#include "talvox/TalvoxTestHost.h"

namespace shell_test {

// The build's folder of libraries and the plug-in's text folder.
std::string binFolder();

// The text of the dialog after an export whose constraints did not all translate.
std::wstring constraintErrorDialogText(const std::string& folder, const std::string& fileName);

// A session with the plug-in installed in a fresh folder (the module, vyr_api and the text folder,
// as links into the build), a stand-in host of its own and an assembly ROBOT of two parts.
class ShellTest : public ::testing::Test {
  protected:
    ShellTest();
    ~ShellTest() override;

    // Installs `files` (default: the whole plug-in) and makes the host with `environment`; the
    // application object is made after, so that it reads that environment.
    void prepare(std::map<std::string, std::string> environment = {}, bool hostRegistered = true,
                 std::vector<std::string> files = {"creo_plugin.so", "vyr_api.so", "text"});
    // prepare() when not done yet, then start-up; drops any host link an earlier test left.
    int start(std::map<std::string, std::string> environment = {}, bool hostRegistered = true);

    creo::UserInterface::CommandRun run(const std::string& action);
    // The keys shown in the message area, in order.
    std::vector<std::string> messageKeys();
    std::string transcriptText() const;
    std::string outFile(const std::string& name) const { return out + "/" + name; }

    creo_test::TempFolder temp;
    std::string install;
    std::string out;
    creo::Session session;
    creo::UserInterface ui;
    creo::Model* robot = nullptr;
    std::unique_ptr<talvox::TalvoxTestHost> host;
    std::unique_ptr<proe2mb::AddinApp> app;
    std::string startMessage;
    std::string directoryBefore;
};

}  // namespace shell_test
