/*
 * Tests a registry that is kept in a JSON file and reached through static calls. The fixture
 * points VYR_COM_REGISTRY at a file in a temporary folder, so each test starts with no stored keys
 * and leaves none behind. Values are written and read back under other spellings, from another
 * process and after damage to the file. Failures show as false or an empty optional, not as
 * exceptions.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "testsupport/TempFolder.h"
#include "com/Registry.h"
#include "platform/ScopedEnvironment.h"

using com::Registry;

namespace {

class RegistryTest : public ::testing::Test {
  protected:
    // Declared before `env`, which needs the folder's path and is undone before the folder is
    // destroyed.
    testsupport::TempFolder folder;
    platform::ScopedEnvironment env{{"VYR_COM_REGISTRY", folder.file("registry.json")}};
};

TEST_F(RegistryTest, LocationComesFromTheEnvironmentElseTheTemporaryFolder) {
    EXPECT_EQ(Registry::location(), folder.file("registry.json"));
    platform::ScopedEnvironment other{{"TMPDIR", "/some/tmp"}};
    EXPECT_EQ(Registry::location(), "/some/tmp/vyr_com_registry.json");
}

TEST_F(RegistryTest, ValuesAreFoundWithoutRegardToCaseAndThroughRootAliases) {
    ASSERT_TRUE(Registry::setString("HKEY_CLASSES_ROOT\\Talvox.AutoServer\\CLSID", "", "{X}"));
    ASSERT_TRUE(Registry::setDword("HKLM\\SOFTWARE\\Maker", "Count", 7));
    struct Case {
        const char* key;
        const char* name;
    };
    // Written under the long root name and read under the short one, then under the long one in
    // another case.
    const Case stringKeys[] = {{"HKCR\\talvox.autoserver\\clsid", ""},
                               {"hkey_classes_root\\TALVOX.AUTOSERVER\\CLSID", ""}};
    for (const Case& c : stringKeys)
        EXPECT_EQ(Registry::getString(c.key, c.name).value_or("missing"), "{X}") << c.key;
    EXPECT_EQ(Registry::getDword("HKEY_LOCAL_MACHINE\\software\\maker", "count").value_or(0), 7u);
    // A value of the other type is not returned as this one.
    EXPECT_FALSE(Registry::getString("HKLM\\SOFTWARE\\Maker", "Count"));
    // The unnamed value of this key is the string "{X}", so reading it as a number finds nothing.
    EXPECT_FALSE(Registry::getDword("HKCR\\Talvox.AutoServer\\CLSID", ""));
    // Overwriting keeps one value under its first spelling.
    ASSERT_TRUE(Registry::setDword("HKLM\\SOFTWARE\\Maker", "COUNT", 8));
    // Writing "COUNT" replaces the value stored as "Count": the list still has one name, in the
    // older spelling, while the number becomes 8.
    EXPECT_EQ(Registry::valueNames("HKLM\\SOFTWARE\\Maker"), std::vector<std::string>{"Count"});
    EXPECT_EQ(Registry::getDword("HKLM\\SOFTWARE\\Maker", "Count").value_or(0), 8u);
}

TEST_F(RegistryTest, RejectsPathsWithoutAKnownRootOrWithEmptyNames) {
    // In order: no path, no root, an unknown root, an empty name between two separators, and an
    // empty name after a trailing one.
    const char* bad[] = {"", "CLSID\\{X}", "HKEY_NOWHERE\\A", "HKCR\\\\A", "HKCR\\A\\"};
    for (const char* key : bad) {
        EXPECT_FALSE(Registry::setString(key, "", "v")) << key;
        EXPECT_FALSE(Registry::keyExists(key)) << key;
    }
    // A root by itself is a valid path but may not be deleted.
    EXPECT_FALSE(Registry::deleteKey("HKEY_CLASSES_ROOT"));
}

TEST_F(RegistryTest, DeleteKeyRemovesTheSubtreeOnly) {
    ASSERT_TRUE(Registry::setString("HKCR\\CLSID\\{A}\\InprocServer32", "", "a.so"));
    ASSERT_TRUE(Registry::setString("HKCR\\CLSID\\{B}", "", "b"));
    EXPECT_TRUE(Registry::deleteKey("HKCR\\clsid\\{a}"));
    EXPECT_FALSE(Registry::keyExists("HKCR\\CLSID\\{A}\\InprocServer32"));
    // The sibling {B} survives, and so does the parent key. A second deletion of {A} returns
    // false, because nothing is left to delete.
    EXPECT_EQ(Registry::subKeys("HKCR\\CLSID"), std::vector<std::string>{"{B}"});
    EXPECT_FALSE(Registry::deleteKey("HKCR\\CLSID\\{A}"));
    EXPECT_TRUE(Registry::deleteValue("HKCR\\CLSID\\{B}", ""));
    EXPECT_FALSE(Registry::deleteValue("HKCR\\CLSID\\{B}", ""));
    // Deleting a key's last value leaves the key itself in place.
    EXPECT_TRUE(Registry::keyExists("HKCR\\CLSID\\{B}"));
}

TEST_F(RegistryTest, AnotherProcessSeesWhatOneRegistered) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports through its exit code, since a failed expectation there would not
        // reach the parent. It leaves by _exit, which skips the destructors, so the temporary
        // folder stays for the parent to read.
        bool ok = Registry::setString("HKCR\\Probe.Server\\CLSID", "", "{FROM-CHILD}");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child ensures that its write is finished before the parent reads.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Registry::getString("HKCR\\Probe.Server\\CLSID", "").value_or(""), "{FROM-CHILD}");
}

// A damaged file must not be taken for an empty registry, or the next write would wipe out
// whatever it still holds. The samples are text that is no JSON, a root that is a number, and a
// key whose subkeys are an array instead of an object.
TEST_F(RegistryTest, ACorruptFileIsNeitherReadNorOverwritten) {
    const std::string path = folder.file("registry.json");
    const char* const corrupt[] = {
        "{ not a registry",
        // Well-formed JSON of the right format whose keys or values below the top are of the wrong kind.
        R"({"format": "vyr-com-registry-1", "keys": {"HKEY_CLASSES_ROOT": 5}, "values": {}})",
        R"({"format": "vyr-com-registry-1", "keys": {"HKEY_CLASSES_ROOT": {"keys": {"A": {"keys": [],
            "values": {"": "v"}}}, "values": {}}}, "values": {}})",
    };
    for (const char* text : corrupt) {
        SCOPED_TRACE(text);
        { std::ofstream(path, std::ios::trunc) << text; }
        EXPECT_FALSE(Registry::setString("HKCR\\A\\B", "", "v"));
        EXPECT_FALSE(Registry::getString("HKCR\\A", ""));
        EXPECT_FALSE(Registry::getDword("HKCR\\A", ""));
        EXPECT_FALSE(Registry::keyExists("HKCR\\A\\B"));
        EXPECT_TRUE(Registry::subKeys("HKCR\\A").empty());
        // The file is compared whole with what was put there, which shows that the refused
        // setString left it untouched.
        std::stringstream kept;
        kept << std::ifstream(path).rdbuf();
        EXPECT_EQ(kept.str(), text);
    }
}

TEST_F(RegistryTest, AnUnwritableLocationFailsTheWrite) {
    // The parent folders do not exist and are not created, so the write has to report failure, and
    // the key must not appear to exist afterwards.
    platform::ScopedEnvironment missing{{"VYR_COM_REGISTRY", folder.file("no/such/folder/registry.json")}};
    EXPECT_FALSE(Registry::setString("HKCR\\A", "", "v"));
    EXPECT_FALSE(Registry::keyExists("HKCR\\A"));
}

}  // namespace
