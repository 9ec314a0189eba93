/*
 * Tests OLE initialisation and the creation of objects from an in-process server that is found
 * through the registry. The server tests run with OLE initialised and a registry file of their
 * own; most first register the probe module, then resolve a ProgID or create the class directly.
 * Live objects are counted by the module itself and read back through one of its exports. Failures
 * are planted through ComFaults, which is shared state and is cleared after each server test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "testsupport/TempFolder.h"
#include "com/Com.h"
#include "platform/Environment.h"
#include "platform/Library.h"
#include "platform/Path.h"
#include "platform/ScopedEnvironment.h"

namespace {

// {0B9E2D4C-1A7F-4E3B-9C5D-6F8A1B2C3D4E}, the class of the probe server.
constexpr CLSID kProbeClass = {0x0B9E2D4C, 0x1A7F, 0x4E3B, {0x9C, 0x5D, 0x6F, 0x8A, 0x1B, 0x2C, 0x3D, 0x4E}};
// Must spell the same GUID as kProbeClass, since the module is registered under this key but
// looked up by class id.
const char* const kProbeKey = "HKCR\\CLSID\\{0B9E2D4C-1A7F-4E3B-9C5D-6F8A1B2C3D4E}";

TEST(OleInitialize, IsCountedPerThread) {
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // S_FALSE is a success meaning already initialised, and it counts: two calls need two
    // OleUninitialize calls. The COM count rises along with the OLE count.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    EXPECT_EQ(com::oleInitCount(), 2);
    EXPECT_EQ(com::comInitCount(), 2);
    std::thread other([] {
        // The new thread sees 0 while the first one stands at 2, so neither thread's calls can
        // balance the other's.
        EXPECT_EQ(com::oleInitCount(), 0);
        EXPECT_EQ(OleInitialize(nullptr), S_OK);
        OleUninitialize();
        EXPECT_EQ(com::oleInitCount(), 0);
    });
    other.join();
    OleUninitialize();
    OleUninitialize();
    OleUninitialize();  // one too many does not go below zero
    EXPECT_EQ(com::oleInitCount(), 0);
    EXPECT_EQ(com::comInitCount(), 0);
}

TEST(OleInitialize, FailsOnDemandWithoutCounting) {
    com::ComFaults::failNext("OleInitialize", E_OUTOFMEMORY);
    EXPECT_EQ(OleInitialize(nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(com::oleInitCount(), 0);
    EXPECT_EQ(com::comInitCount(), 0);
}

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(probePath.empty());
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        OleUninitialize();
        // Drops a planted failure that was not used up, which would otherwise strike in a later
        // test.
        com::ComFaults::clear();
    }
    // Writes the two links that creation follows: from the class id to the module's path, and from
    // the ProgID to the class id.
    void registerProbe() {
        ASSERT_TRUE(com::Registry::setString(kProbeKey + std::string("\\InprocServer32"), "", probePath));
        ASSERT_TRUE(
            com::Registry::setString("HKCR\\Probe.Server\\CLSID", "", com::guidToString(kProbeClass)));
    }
    // Asks the server module for its own counter. The figure is meaningful because this load
    // reaches the same module image, and so the same counter, as the one CoCreateInstance uses.
    int liveProbeObjects() {
        platform::PathParts parts = platform::splitPath(probePath);
        platform::Library library = platform::Library::load(parts.folder, parts.name);
        return library.function<int (*)()>("probe_live_objects")();
    }

    std::string probePath = COM_PROBE_SERVER;
    testsupport::TempFolder folder;
    // Declared after `folder` because its initialiser uses it; being destroyed first, it also
    // restores the environment before the folder goes.
    platform::ScopedEnvironment env{{"VYR_COM_REGISTRY", folder.file("registry.json")}};
};

TEST_F(ServerTest, CreatesARegisteredServerByItsProgId) {
    registerProbe();
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"probe.server", &clsid), S_OK);
    EXPECT_EQ(clsid, kProbeClass);
    com::ComPtr<IUnknown> object;
    ASSERT_EQ(object.createInstance(clsid, IID_IUnknown), S_OK);
    EXPECT_EQ(liveProbeObjects(), 1);
    // Copying the pointer shares the object, so the count stays at 1 through the first reset and
    // falls to 0 with the second.
    com::ComPtr<IUnknown> second = object;
    object.reset();
    EXPECT_EQ(liveProbeObjects(), 1);
    second.reset();
    EXPECT_EQ(liveProbeObjects(), 0);
}

TEST_F(ServerTest, FollowsCurVerOfAVersionIndependentProgId) {
    registerProbe();
    // Probe.Any has no CLSID of its own; the lookup has to go on to Probe.Server and take the
    // class id from there.
    ASSERT_TRUE(com::Registry::setString("HKCR\\Probe.Any\\CurVer", "", "Probe.Server"));
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"Probe.Any", &clsid), S_OK);
    EXPECT_EQ(clsid, kProbeClass);
}

// Removes one obstacle at a time, so each call fails at a later stage: no ProgID, no class, no
// module file, the wrong context, a refused interface and finally a planted failure.
TEST_F(ServerTest, CreationFailuresReportTheirCause) {
    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(CLSIDFromProgID(L"Probe.Server", &clsid), CO_E_CLASSSTRING);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    ASSERT_TRUE(
        com::Registry::setString(kProbeKey + std::string("\\InprocServer32"), "", folder.file("none.so")));
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_DLLNOTFOUND);

    // Overwrites the path of the absent none.so, so the failures that follow are not due to a
    // missing module.
    registerProbe();
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_ALL, IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    com::ComFaults::failNext("CoCreateInstance", E_ACCESSDENIED);
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), E_ACCESSDENIED);
    EXPECT_EQ(liveProbeObjects(), 0);
}

// The fixture initialises OLE on its own thread only, so the new thread is refused even though the
// class is registered.
TEST_F(ServerTest, CreationNeedsComOnTheThread) {
    registerProbe();
    std::thread other([] {
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
                  CO_E_NOTINITIALIZED);
    });
    other.join();
}

TEST_F(ServerTest, UnusedServerIsUnloadedButAServerInUseStays) {
    registerProbe();
    com::ComPtr<IUnknown> object;
    ASSERT_EQ(object.createInstance(kProbeClass, IID_IUnknown), S_OK);
    // Taken as a baseline because servers loaded by other tests may still be counted. While the
    // object lives the module answers that it cannot be unloaded; once it is released, exactly one
    // server goes.
    const std::size_t loaded = com::loadedServerCount();
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::loadedServerCount(), loaded);
    object.reset();
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::loadedServerCount(), loaded - 1);
}

}  // namespace
