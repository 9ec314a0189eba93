/*
 * Runs registrar scripts against a registry of the test's own and reads the outcome back through
 * com::Registry. One script serves most tests: they register it, unregister it, or do both with
 * keys planted beforehand to see what is replaced and what is kept. The rest feed in scripts that
 * cannot be read, or a damaged registry file, and check the error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestRegistry.h"
#include "atl/Registrar.h"
#include "com/Registry.h"

using com::Registry;

namespace {

// An equals sign gives a key its default value and val adds a named one, with s for text and d for
// a number. Inside quotes, '' stands for one quote and %% for one percent sign, while %MODULE% is
// filled in by the registrar.
const char* const kScript = R"(HKCR
{
    Probe.Thing.1 = s 'Thing Class'
    {
        CLSID = s '{11111111-2222-3333-4444-555555555555}'
    }
    NoRemove CLSID
    {
        ForceRemove {11111111-2222-3333-4444-555555555555} = s 'It''s a thing'
        {
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            'Implemented Categories'
            {
                {39AD2B5C-7A29-11D6-8E0A-0010B541CAA8}
            }
            Settings
            {
                val Version = d 1
                val Mask = d '0x11504'
            }
            Description = s ''
        }
    }
}
HKLM
{
    NoRemove SOFTWARE
    {
        Maker = d 0
        {
            val Title = s '100%% sure'
        }
    }
})";

const char* const kClass = "HKCR\\CLSID\\{11111111-2222-3333-4444-555555555555}";

class RegistrarTest : public ::testing::Test {
  protected:
    // Each call makes its own Registrar, so registering and unregistering share nothing but the
    // registry file.
    HRESULT run(bool doRegister, const std::string& script = kScript) {
        atl::Registrar registrar;
        registrar.AddReplacement("MODULE", "/opt/lib/thing.so");
        return doRegister ? registrar.ResourceRegister(script) : registrar.ResourceUnregister(script);
    }
    TestRegistry registry;
};

TEST_F(RegistrarTest, RegisteringWritesKeysAndValuesOfTheScript) {
    ASSERT_EQ(run(true), S_OK);
    EXPECT_EQ(Registry::getString("HKCR\\Probe.Thing.1", ""), std::string("Thing Class"));
    EXPECT_EQ(Registry::getString("HKCR\\Probe.Thing.1\\CLSID", ""),
              std::string("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(Registry::getString(kClass, ""), std::string("It's a thing"));
    EXPECT_EQ(Registry::getString(std::string(kClass) + "\\InprocServer32", ""),
              std::string("/opt/lib/thing.so"));
    EXPECT_EQ(Registry::getString(std::string(kClass) + "\\InprocServer32", "ThreadingModel"),
              std::string("Apartment"));
    EXPECT_TRUE(Registry::keyExists(std::string(kClass) +
                                    "\\Implemented Categories\\{39AD2B5C-7A29-11D6-8E0A-0010B541CAA8}"));
    // The category is written as a bare name in braces, which makes a subkey and not a value of
    // its parent.
    EXPECT_EQ(Registry::valueNames(std::string(kClass) + "\\Implemented Categories").size(), 0u);
    EXPECT_EQ(Registry::getDword(std::string(kClass) + "\\Settings", "Version"),
              std::optional<std::uint32_t>(1));
    // The quoted number is hexadecimal: 0x11504 is 65536 + 4096 + 1280 + 4 = 70916.
    EXPECT_EQ(Registry::getDword(std::string(kClass) + "\\Settings", "Mask"),
              std::optional<std::uint32_t>(70916));
    EXPECT_EQ(Registry::getString(std::string(kClass) + "\\Description", ""), std::string(""));
    EXPECT_EQ(Registry::getDword("HKLM\\SOFTWARE\\Maker", ""), std::optional<std::uint32_t>(0));
    EXPECT_EQ(Registry::getString("HKLM\\SOFTWARE\\Maker", "Title"), std::string("100% sure"));
}

TEST_F(RegistrarTest, ForceRemoveReplacesWhatAnEarlierRegistrationLeft) {
    // Planted below the key marked ForceRemove, so it disappears only if that key is deleted with
    // its subkeys before being written anew.
    ASSERT_TRUE(Registry::setString(std::string(kClass) + "\\Stale", "", "old"));
    ASSERT_EQ(run(true), S_OK);
    EXPECT_FALSE(Registry::keyExists(std::string(kClass) + "\\Stale"));
}

TEST_F(RegistrarTest, UnregisteringKeepsNoRemoveKeysAndWhatOthersOwn) {
    // These neighbours sit under CLSID and SOFTWARE, the two NoRemove keys. Unregistering has to
    // pass through both and remove just what the script names below them.
    ASSERT_TRUE(Registry::setString("HKCR\\CLSID\\{OTHER}", "", "someone else"));
    ASSERT_TRUE(Registry::setString("HKLM\\SOFTWARE\\Other", "", "kept"));
    ASSERT_EQ(run(true), S_OK);
    ASSERT_EQ(run(false), S_OK);
    EXPECT_FALSE(Registry::keyExists("HKCR\\Probe.Thing.1"));
    EXPECT_FALSE(Registry::keyExists(kClass));
    EXPECT_FALSE(Registry::keyExists("HKLM\\SOFTWARE\\Maker"));
    EXPECT_TRUE(Registry::keyExists("HKCR\\CLSID\\{OTHER}"));
    EXPECT_TRUE(Registry::keyExists("HKLM\\SOFTWARE\\Other"));
    // Removing again finds nothing to remove and is fine.
    EXPECT_EQ(run(false), S_OK);
}

TEST_F(RegistrarTest, AScriptThatCannotBeReadChangesNothing) {
    // Each script breaks in its own way: unclosed text, an unknown type letter, a number that is
    // not one, an unknown root, a replacement nobody supplied, and a block left open.
    const char* const broken[] = {
        "HKCR { Key = s 'unterminated }", "HKCR { Key = x 'text' }",
        "HKCR { Key = d 'twelve' }",      "HKXX { Key }",
        "HKCR { Key = s '%UNKNOWN%' }",   "HKCR { First = s 'a' Second {",
    };
    for (const char* script : broken) {
        EXPECT_EQ(run(true, script), DISP_E_EXCEPTION) << script;
        // The last script has a good key before the break, so the script must be read to its end
        // before anything is written.
        EXPECT_TRUE(Registry::subKeys("HKCR").empty()) << script;
    }
}

TEST_F(RegistrarTest, ARegistryThatCannotBeWrittenIsReported) {
    // The temporary stream closes at the end of this statement, so the text is on disk before run
    // opens the registry.
    std::ofstream(registry.file()) << "not a registry";
    // A registry failure has its own code, distinct from the DISP_E_EXCEPTION of an unreadable
    // script.
    EXPECT_EQ(run(true), REGDB_E_WRITEREGDB);
}

}  // namespace
