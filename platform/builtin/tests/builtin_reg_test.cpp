/*
 * Checks the lookup that turns a wide relative path into a full path under a configured host root.
 * The root, the injected failures and the record of requested paths are state behind the
 * builtinreg functions, shared by the whole process, so the fixture sets or clears them around
 * each test. A refused lookup throws BuiltinError, and a small helper turns that exception into
 * its message so that tests can compare texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin/BuiltinError.h"
#include "builtin/BuiltinReg.h"

namespace builtinreg = Brontheim::builtin::builtinreg;
using Brontheim::builtin::BuiltinError;

namespace {

class BuiltinRegTest : public ::testing::Test {
  protected:
    void SetUp() override {
        builtinreg::setHostRoot("/opt/host");
        builtinreg::clearLibraryPathFailures();
        builtinreg::clearLibraryPathRequests();
    }
    void TearDown() override {
        // An empty root counts as no root, so a lookup after this fails until the next SetUp sets
        // one.
        builtinreg::setHostRoot({});
        builtinreg::clearLibraryPathFailures();
        builtinreg::clearLibraryPathRequests();
    }
};

// Gives an empty text when the lookup answers; an exception of another type passes through and
// fails the test.
std::string errorOf(const std::wstring& relative) {
    try {
        builtinreg::getBuiltinLibraryPath(relative);
    } catch (const BuiltinError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST_F(BuiltinRegTest, JoinsTheHostRootWithTheRelativePath) {
    struct Case {
        std::wstring relative;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {L"bin/win64/vyr_tvi.dll", "/opt/host/bin/win64/vyr_tvi.dll"},
        {L"bin\\win64\\vyr_tvi.dll", "/opt/host/bin/win64/vyr_tvi.dll"},
        {L"vyr_tvi.dll", "/opt/host/vyr_tvi.dll"},
        // Wide text becomes UTF-8 whatever the process locale is.
        {L"bin/\u00e9t\u00e9.dll", "/opt/host/bin/\xc3\xa9t\xc3\xa9.dll"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builtinreg::getBuiltinLibraryPath(c.relative).string(), c.expected);
}

TEST_F(BuiltinRegTest, RefusesPathsOutsideTheRoot) {
    // Either slash at the front, a drive letter with or without a separator, and upward steps are
    // all refused. From /opt/host, bin/../../etc/x.dll would end at /opt/etc/x.dll.
    for (const std::wstring& relative :
         {std::wstring(), std::wstring(L"/etc/passwd"), std::wstring(L"\\bin\\x.dll"),
          std::wstring(L"C:\\host\\x.dll"), std::wstring(L"c:x.dll"), std::wstring(L"bin/../../etc/x.dll"),
          std::wstring(L"..\\x.dll")}) {
        // Narrowing character by character is enough for the failure message, since these inputs
        // are all ASCII.
        EXPECT_FALSE(errorOf(relative).empty()) << std::string(relative.begin(), relative.end());
    }
}

TEST_F(BuiltinRegTest, FailsWithoutAHostRoot) {
    builtinreg::setHostRoot({});
    EXPECT_EQ(errorOf(L"bin/win64/vyr_tvi.dll"), "the host root is not set");
}

TEST_F(BuiltinRegTest, CountedFailureFailsThatManyLookupsThenAnswers) {
    builtinreg::failLibraryPathLookups("lookup refused", 2);
    EXPECT_EQ(errorOf(L"a.dll"), "lookup refused");
    EXPECT_EQ(errorOf(L"b.dll"), "lookup refused");
    EXPECT_EQ(builtinreg::getBuiltinLibraryPath(L"a.dll").string(), "/opt/host/a.dll");
    // Failed lookups are recorded like answered ones.
    EXPECT_EQ(builtinreg::libraryPathRequests(), (std::vector<std::wstring>{L"a.dll", L"b.dll", L"a.dll"}));
}

TEST_F(BuiltinRegTest, FailureForOnePathLeavesOthersAndLastsUntilCleared) {
    // A count of -1 does not run down, so the same path fails twice below.
    builtinreg::failLibraryPathLookups("no such library", -1, L"bin/win64/vyr_tvi.dll");
    EXPECT_EQ(builtinreg::getBuiltinLibraryPath(L"bin/other.dll").string(), "/opt/host/bin/other.dll");
    EXPECT_EQ(errorOf(L"bin/win64/vyr_tvi.dll"), "no such library");
    EXPECT_EQ(errorOf(L"bin/win64/vyr_tvi.dll"), "no such library");
    builtinreg::clearLibraryPathFailures();
    EXPECT_EQ(builtinreg::getBuiltinLibraryPath(L"bin/win64/vyr_tvi.dll").string(),
              "/opt/host/bin/win64/vyr_tvi.dll");
}
