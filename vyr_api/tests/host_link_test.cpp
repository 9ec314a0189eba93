/*
 * Tests the link between the flat functions and the Talvox host, with a test host that records
 * commands and can refuse, close or be absent. The first call that needs the host creates it,
 * later calls probe it with "a=2" before their own command, and a failed probe has it replaced.
 * The fixture counts servers, OLE initialisations and BSTRs around each test, so that a leak on
 * any tested path fails.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "ApiFixture.h"
#include "com/Com.h"
#include "talvox/TalvoxTestHost.h"

namespace {

using talvox::TalvoxTestHost;
using Commands = std::vector<std::string>;

class HostLinkTest : public ApiTest {
  protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The server counter covers the whole process, so each test measures from its own starting
        // value.
        created = TalvoxTestHost::serversCreated();
        textsBefore = com::liveBstrCount();
    }
    void TearDown() override {
        // Tests may end while connected. The base TearDown therefore has to run before the counts
        // are checked for zero.
        ApiTest::TearDown();
        EXPECT_EQ(com::oleInitCount(), 0);
        EXPECT_EQ(TalvoxTestHost::serversLive(), 0);
        com::ComFaults::clear();
        // Every BSTR made for a call, given back in a result or an exception, was freed.
        EXPECT_EQ(com::liveBstrCount(), textsBefore);
    }
    int newServers() const { return TalvoxTestHost::serversCreated() - created; }

    TalvoxTestHost host;
    int created = 0;
    std::size_t textsBefore = 0;
};

TEST_F(HostLinkTest, FirstConnectCreatesTheHostAndTheNextOneProbesIt) {
    EXPECT_EQ(vyrt_connectto_talvox(), 0);
    EXPECT_EQ(newServers(), 1);
    EXPECT_TRUE(host.commands().empty());
    EXPECT_EQ(com::oleInitCount(), 1);
    EXPECT_EQ(vyrt_connectto_talvox(), 0);
    EXPECT_EQ(newServers(), 1);
    EXPECT_EQ(host.commands(), Commands{"a=2"});
    EXPECT_EQ(com::oleInitCount(), 1);
    EXPECT_EQ(vyrt_disconnectfrom_talvox(), 0);
    EXPECT_EQ(com::oleInitCount(), 0);
    EXPECT_EQ(vyrt_disconnectfrom_talvox(), 0);
}

// The host is set to answer two commands. The demo call uses up both, one for the probe and one
// for the demo itself, so the probe of the next connect fails.
TEST_F(HostLinkTest, ClosedHostIsDroppedAndANewOneMade) {
    host.control("normal", 2);
    ASSERT_EQ(vyrt_connectto_talvox(), 0);
    ASSERT_EQ(vyrt_open_demo(), 0);
    EXPECT_EQ(host.commands(), (Commands{"a=2", "demo talvox 'Kestrane Multibody Link'"}));
    // The host answered its two commands and is closed now.
    EXPECT_EQ(vyrt_connectto_talvox(), 0);
    EXPECT_EQ(newServers(), 2);
    EXPECT_EQ(TalvoxTestHost::serversLive(), 1);
    EXPECT_EQ(com::oleInitCount(), 1);
}

TEST_F(HostLinkTest, CommandTextsAreExact) {
    struct Case {
        const char* topic;  // null: the demo
        bool help;
        const char* sent;
    };
    const Case cases[] = {
        {nullptr, true, "doc qorbel"},
        {"", true, "doc "},
        {"vyrimport/Body:getMass 2.x_y-z", true, "doc vyrimport/Body:getMass 2.x_y-z"},
        {nullptr, false, "demo talvox 'Kestrane Multibody Link'"},
    };
    Commands expected;
    for (const Case& c : cases) {
        EXPECT_EQ(c.help ? vyrt_open_help(c.topic) : vyrt_open_demo(), 0) << c.sent;
        expected.push_back(c.sent);
        expected.push_back("a=2");  // each later call probes the held host first
    }
    // The last call has no later one to probe the host. Four calls thus give four commands and
    // three probes.
    expected.pop_back();
    EXPECT_EQ(host.commands(), expected);
}

// The topic is checked before the host is touched, so status 5 comes back with no server created.
TEST_F(HostLinkTest, HelpTopicsThatCouldCarryCommandsAreRefused) {
    for (const char* topic : {"x; delete('*')", "a\nb", "it's", "x,y", "caf\xe9", "a=2", "(x)"}) {
        EXPECT_EQ(vyrt_open_help(topic), 5) << topic;
    }
    EXPECT_TRUE(host.commands().empty());
    EXPECT_EQ(newServers(), 0);
}

TEST_F(HostLinkTest, ARefusedCommandGives7AndFreesTheHostsTexts) {
    ASSERT_EQ(vyrt_connectto_talvox(), 0);
    // From here on, every call finds its probe refused: help replaces server 1 by 2 and the demo
    // replaces 2 by 3, which makes three in all.
    host.control("refuse");
    // The refused probe drops the host and a new one is made, which refuses the command itself.
    EXPECT_EQ(vyrt_open_help("x"), 7);
    EXPECT_EQ(vyrt_open_demo(), 7);
    EXPECT_EQ(newServers(), 3);
    EXPECT_EQ(host.commands(), (Commands{"a=2", "doc x", "a=2", "demo talvox 'Kestrane Multibody Link'"}));
    EXPECT_EQ(com::oleInitCount(), 1);
}

TEST_F(HostLinkTest, CommandTextThatCannotBeConvertedGives1) {
    ASSERT_EQ(vyrt_connectto_talvox(), 0);
    // The fault hits a single conversion, so the second demo call works again.
    com::ComFaults::failNext("SysAllocString", E_OUTOFMEMORY);
    EXPECT_EQ(vyrt_open_demo(), 1);
    EXPECT_EQ(vyrt_open_demo(), 0);
}

TEST_F(HostLinkTest, FailedOleInitialisationLeavesNothingToUndo) {
    com::ComFaults::failNext("OleInitialize", E_OUTOFMEMORY);
    EXPECT_EQ(vyrt_connectto_talvox(), 7);
    EXPECT_EQ(com::oleInitCount(), 0);
    EXPECT_EQ(vyrt_connectto_talvox(), 0);
    EXPECT_EQ(com::oleInitCount(), 1);
}

// The link may use an OLE initialisation it did not make, but must not undo it: the count stays at
// 1 after the disconnect.
TEST_F(HostLinkTest, HostHeldWithoutItsOwnOleInitialisationLeavesTheCallersOne) {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);  // the calling application's own
    com::ComFaults::failNext("OleInitialize", E_UNEXPECTED);
    EXPECT_EQ(vyrt_connectto_talvox(), 0);
    EXPECT_EQ(com::oleInitCount(), 1);
    EXPECT_EQ(vyrt_disconnectfrom_talvox(), 0);
    EXPECT_EQ(com::oleInitCount(), 1);
    OleUninitialize();
}

TEST_F(HostLinkTest, ProcessExitWhileConnectedLetsTheHostGo) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int status = vyrt_connectto_talvox();
        // std::exit runs the exit routines, which _exit would skip. A crash in them shows as a
        // child that did not exit normally.
        std::exit(status == 0 ? 0 : 3);  // the link is dropped by the exit routine
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

class NoHostTest : public HostLinkTest {};

TEST_F(NoHostTest, EveryHostFunctionGives7AndOleStaysBalanced) {
    struct Variant {
        const char* what;
        void (*arrange)(TalvoxTestHost&);
    };
    const Variant variants[] = {
        {"not registered", [](TalvoxTestHost& h) { ASSERT_TRUE(h.unregisterServer()); }},
        {"absent", [](TalvoxTestHost& h) { h.control("absent"); }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        v.arrange(host);
        EXPECT_EQ(vyrt_connectto_talvox(), 7);
        // The second attempt shows that the first failure left nothing behind that looks like a
        // connection.
        EXPECT_EQ(vyrt_connectto_talvox(), 7);
        EXPECT_EQ(vyrt_open_help(nullptr), 7);
        EXPECT_EQ(vyrt_open_demo(), 7);
        vyrt_handle root = newModel("asm");
        vyrt_handle converter = nullptr;
        ASSERT_EQ(vyrt_create_cad2mb(&converter, root, "g", "c", "d", "u", "m"), 0);
        int marker = 0;
        char* text = reinterpret_cast<char*>(&marker);
        EXPECT_EQ(vyrt_write_xml(&text, converter, ""), 7);
        EXPECT_EQ(text, nullptr);
        vyrt_release_object(converter);
        vyrt_release_object(root);
        EXPECT_EQ(com::oleInitCount(), 0);
        EXPECT_EQ(newServers(), 0);
        EXPECT_TRUE(host.commands().empty());
        // Both settings are restored whichever variant ran, because the variants share one host
        // object.
        host.control("normal");
        host.registerServer();
    }
}

}  // namespace
