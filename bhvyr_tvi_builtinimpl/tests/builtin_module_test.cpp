/*
 * Loads the built bundle library from the install folder and drives its module as a host would.
 * The fixture finds the exports by name, makes a component instance, activates it and takes the
 * module out of the interface map. The tests then call the module and compare the effects with
 * what builtinreg and the host harness have recorded. Those records outlive a single test, so
 * SetUp clears them first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "builtin/BuiltinError.h"
#include "builtin/BuiltinReg.h"
#include "builtin/IBuiltinModule.h"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/ComponentInstance.h"
#include "cppmicroservices/InterfaceName.h"
#include "platform/Library.h"
#include "tcos/HostHarness.h"

namespace builtinreg = Brontheim::builtin::builtinreg;
using Brontheim::builtin::BuiltinError;
using Brontheim::builtin::IBuiltinModule;
using cppmicroservices::service::component::ComponentInstance;
using tcos::HostHarness;

namespace {

// These must match the extern "C" names in BundleExports.cpp letter for letter: the lookup is by
// text at run time, so the compiler cannot notice a difference.
const char* const kNewInstance = "NewInstance_Brontheim_builtin__vyr_tvi_builtinimpl__IBuiltinModuleImpl";
const char* const kDeleteInstance =
    "DeleteInstance_Brontheim_builtin__vyr_tvi_builtinimpl__IBuiltinModuleImpl";
const char* const kSetContext = "_us_set_bundle_context_instance_com_brontheim_vyr_tvi_builtinimpl";

using NewInstance = ComponentInstance* (*)();
using DeleteInstance = void (*)(ComponentInstance*);
using SetContext = void (*)(cppmicroservices::BundleContext*);

// The module made as the runtime makes it: through the bundle's exports and its component wrapper.
class BuiltinModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostHarness::reset();
        builtinreg::setHostRoot(binFolder());
        builtinreg::clearLibraryPathFailures();
        builtinreg::clearLibraryPathRequests();
        library_ = platform::Library::load(binFolder(), "bhvyr_tvi_builtinimpl.dll");
        ASSERT_TRUE(library_.isLoaded()) << library_.error();
        auto newInstance = library_.function<NewInstance>(kNewInstance);
        deleteInstance_ = library_.function<DeleteInstance>(kDeleteInstance);
        ASSERT_NE(newInstance, nullptr);
        ASSERT_NE(deleteInstance_, nullptr);
        instance_ = newInstance();
        ASSERT_NE(instance_, nullptr);
        instance_->CreateAndActivate();
        const auto& offered = instance_->GetInterfaceMap();
        ASSERT_EQ(offered.size(), 1u);
        const auto it = offered.find(cppmicroservices::interfaceName<IBuiltinModule>());
        ASSERT_NE(it, offered.end());
        module_ = static_cast<IBuiltinModule*>(it->second.get());
    }

    void TearDown() override {
        // TearDown runs even when an assertion ended SetUp early, so there may be no instance. It
        // goes back through the bundle's own export, and before library_, which holds its code, is
        // destroyed.
        if (instance_ != nullptr)
            deleteInstance_(instance_);
        builtinreg::clearLibraryPathFailures();
        HostHarness::reset();
    }

    platform::Library library_;
    DeleteInstance deleteInstance_ = nullptr;
    ComponentInstance* instance_ = nullptr;
    // Not owned: it belongs to instance_ and is valid until TearDown deletes that.
    IBuiltinModule* module_ = nullptr;
};

}  // namespace

TEST_F(BuiltinModuleTest, DynamicSymbolTableHoldsTheThreeExports) {
    for (const char* name : {kNewInstance, kDeleteInstance, kSetContext})
        EXPECT_NE(library_.symbol(name), nullptr) << name;
    // The context export takes a context and takes it back.
    auto setContext = library_.function<SetContext>(kSetContext);
    cppmicroservices::BundleContext context("com_brontheim_vyr_tvi_builtinimpl", library_.path());
    setContext(&context);
    // The bundle stores the bare pointer, and context dies with this test, so it is taken back
    // first.
    setContext(nullptr);
}

// Nothing but the three entry points: no template instance the module happens to use.
TEST_F(BuiltinModuleTest, DynamicSymbolTableHoldsExactlyTheThreeExports) {
    std::set<std::string> exported;
    FILE* listing = ::popen(("nm -D --defined-only '" + library_.path() + "'").c_str(), "r");
    ASSERT_NE(listing, nullptr);
    char line[1024];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // nm prints address, kind and name; a line with fewer than three fields is passed over.
        if (fields >> address >> kind >> name)
            exported.insert(name);
    }
    // A status other than 0 means that nm failed, and its list would say nothing about the
    // library.
    ASSERT_EQ(::pclose(listing), 0);
    EXPECT_EQ(exported, (std::set<std::string>{kNewInstance, kDeleteInstance, kSetContext}));
}

TEST_F(BuiltinModuleTest, InitializeAsksForTheLibraryPathRegistersVyrimportAndReleasesTheCallback) {
    // The lambda holds a copy of calls, so the use count stays above 1 while a copy of the
    // callback lives. A count back at 1 shows that the module dropped it, and a value of 0 that it
    // did so without calling it.
    auto calls = std::make_shared<int>(0);
    module_->initialize(7, [calls] { ++*calls; });
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(calls.use_count(), 1);
    EXPECT_EQ(builtinreg::libraryPathRequests(), std::vector<std::wstring>{L"bin/win64/vyr_tvi.dll"});
    EXPECT_EQ(HostHarness::classNames("vyrimport"), vyrimportClasses());
}

TEST_F(BuiltinModuleTest, FailedLibraryPathLookupLeavesBeforeTheBindingsAndStillReleasesTheCallback) {
    // The refusal leaves the path query as an exception, so TVInitialize_vyr_tvi is not reached,
    // and the callback is cleared while the stack unwinds.
    builtinreg::failLibraryPathLookups("library path refused", 1);
    auto calls = std::make_shared<int>(0);
    try {
        module_->initialize(0, [calls] { ++*calls; });
        ADD_FAILURE() << "initialize passed the host's error over";
    } catch (const BuiltinError& error) {
        EXPECT_STREQ(error.what(), "library path refused");
    }
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(calls.use_count(), 1);
    EXPECT_FALSE(hasPackage("vyrimport"));
}

TEST_F(BuiltinModuleTest, LookupsAnswerNothingBeforeAndAfterInitialize) {
    std::vector<std::string> names = {"", "vyr_tvi", "TVInitialize_vyr_tvi", "vyrimport", "caf\xc3\xa9"};
    names.insert(names.end(), vyrimportClasses().begin(), vyrimportClasses().end());
    int argument = 3;
    // Round 0 asks before the first initialize, round 1 after it; both must find the tables empty.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& name : names) {
            // Widens byte by byte without decoding, so the two UTF-8 bytes of the accented letter
            // become two wide characters.
            const std::wstring wide(name.begin(), name.end());
            EXPECT_EQ(module_->findByWideName(wide), nullptr) << name;
            EXPECT_EQ(module_->createByName(name, &argument), nullptr) << name;
            EXPECT_EQ(module_->createByName(name, nullptr), nullptr) << name;
        }
        module_->initialize(0, [] {});
    }
}

TEST_F(BuiltinModuleTest, TerminateChangesNothingBeforeOrAfterInitialize) {
    // Neither call may depend on an earlier initialize or register a package.
    module_->terminate();
    module_->extraHook();
    EXPECT_TRUE(HostHarness::packageNames().empty());

    module_->initialize(0, [] {});
    module_->terminate();
    // The package stays, and the host can still ask it for its classes.
    EXPECT_TRUE(hasPackage("vyrimport"));
    EXPECT_EQ(HostHarness::classNames("vyrimport"), vyrimportClasses());
    EXPECT_NE(HostHarness::findClass("vyrimport.Body"), nullptr);
}

TEST_F(BuiltinModuleTest, DeleteInstanceOfNoneDoesNothing) {
    // Deleting a null pointer does nothing in C++, so the export needs no check of its own.
    deleteInstance_(nullptr);
    // The module made before is untouched.
    EXPECT_EQ(module_->findByWideName(L"vyr_tvi"), nullptr);
    module_->initialize(0, [] {});
    EXPECT_TRUE(hasPackage("vyrimport"));
}
