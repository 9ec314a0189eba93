/*
 * Starts the bundle through the component runtime instead of calling its exports, and checks what
 * the host sees: the classes available after a start, what remains after shutdown, and what a
 * refused library path leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.h"
#include "builtin/BuiltinReg.h"
#include "cppmicroservices/ComponentRuntime.h"
#include "tcos/HostHarness.h"

namespace builtinreg = Brontheim::builtin::builtinreg;
using cppmicroservices::ComponentRuntime;
using tcos::HostHarness;

namespace {

// Puts the runtime's errors, one to a line, into the message of a failed assertion.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class BundleStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostHarness::reset();
        // A failure set up by one test would still hold in the next, so it is cleared before and
        // after.
        builtinreg::clearLibraryPathFailures();
    }
    void TearDown() override {
        builtinreg::clearLibraryPathFailures();
        HostHarness::reset();
    }
};

}  // namespace

TEST_F(BundleStartTest, StartingTheRuntimeOnTheInstallFolderMakesVyrimportAvailable) {
    ComponentRuntime runtime;
    ASSERT_TRUE(runtime.start(binFolder())) << joined(runtime.errors());
    EXPECT_EQ(runtime.startedBundles(), std::vector<std::string>{"com_brontheim_vyr_tvi_builtinimpl"});
    EXPECT_NE(runtime.builtinModule("vyr_tvi"), nullptr);
    EXPECT_EQ(HostHarness::classNames("vyrimport"), vyrimportClasses());

    runtime.shutdown();
    EXPECT_TRUE(runtime.errors().empty()) << joined(runtime.errors());
    EXPECT_EQ(runtime.builtinModule("vyr_tvi"), nullptr);
    // Terminating undoes nothing: host programs still find the classes.
    EXPECT_NE(HostHarness::findClass("vyrimport.MBModel"), nullptr);
}

TEST_F(BundleStartTest, ARefusedLibraryPathKeepsTheBindingsOutAndIsReported) {
    builtinreg::failLibraryPathLookups("no builtin library here", -1, L"bin/win64/vyr_tvi.dll");
    ComponentRuntime runtime;
    EXPECT_FALSE(runtime.start(binFolder()));
    ASSERT_EQ(runtime.errors().size(), 1u);
    // The module's exception arrives as an error text; a search for part of it leaves the wording
    // around it free to change.
    EXPECT_NE(runtime.errors()[0].find("initialize failed: no builtin library here"), std::string::npos)
        << runtime.errors()[0];
    EXPECT_EQ(runtime.builtinModule("vyr_tvi"), nullptr);
    EXPECT_FALSE(hasPackage("vyrimport"));
}
