/*
 * Drives the automation server as a COM client would: a ProgID gives the class, the class gives an
 * IDispatch, and commands go through Invoke. What the server did is then read back from the test
 * host, which logs the commands and sets how the next server behaves. The fixture keeps the result
 * and exception of the latest call, so a test must check them before it calls again. The last test
 * stands outside the fixture and runs the registration tool as a separate process.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "com/Com.h"
#include "talvox/TalvoxServer.h"
#include "talvox/TalvoxTestHost.h"

using talvox::TalvoxTestHost;

namespace {

class ServerTest : public ::testing::Test {
  protected:
    // The fixture's members, the test host among them, are constructed before SetUp and destroyed
    // after TearDown. Servers held in a test body are released before OleUninitialize runs.
    void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
    void TearDown() override { OleUninitialize(); }

    // The host object by ProgID, as a client makes it.
    HRESULT create(com::ComPtr<IDispatch>& host) {
        CLSID clsid{};
        HRESULT hr = CLSIDFromProgID(talvox::kProgIdWide, &clsid);
        if (FAILED(hr))
            return hr;
        return host.createInstance(clsid, IID_IDispatch);
    }

    // One call of "Execute"; the result and exception texts are kept for the test.
    HRESULT execute(IDispatch* host, const wchar_t* command) {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR name = const_cast<LPOLESTR>(L"Execute");
        // The id is looked up by name on each call, so these tests also cover the path of a
        // late-bound client.
        HRESULT hr = host->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr))
            return hr;
        com::ComVariant argument;
        argument->vt = VT_BSTR;
        argument->bstrVal = SysAllocString(command);
        // One positional argument and no named ones.
        DISPPARAMS params{argument.get(), nullptr, 1, 0};
        // Invoke may fill this struct again, so texts left from an earlier call are cleared first.
        com::clearExcepInfo(exception);
        return host->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.put(),
                            &exception, nullptr);
    }

    com::ComVariant result;
    EXCEPINFO exception{};
    TalvoxTestHost host;
};

TEST_F(ServerTest, LogsEveryCommandInOrderAndAnswersWithAText) {
    // The count covers the whole process and earlier tests may have made servers, so only the
    // difference is checked.
    const int created = TalvoxTestHost::serversCreated();
    com::ComPtr<IDispatch> server;
    ASSERT_EQ(create(server), S_OK);
    EXPECT_EQ(TalvoxTestHost::serversCreated(), created + 1);
    EXPECT_EQ(execute(server.get(), L"a=2"), S_OK);
    EXPECT_EQ(result->vt, VT_BSTR);
    EXPECT_EQ(execute(server.get(), L"doc caf\u00e9 / x"), S_OK);
    // The é is one UTF-16 unit in the command (U+00E9) and two bytes, C3 A9, in the UTF-8 log.
    EXPECT_EQ(host.commands(), (std::vector<std::string>{"a=2", "doc caf\xc3\xa9 / x"}));
    // This drops the only reference, so the server must be gone by the next line.
    server.reset();
    EXPECT_EQ(TalvoxTestHost::serversLive(), 0);
}

TEST_F(ServerTest, RejectsWhatIsNotOneTextForExecute) {
    com::ComPtr<IDispatch> server;
    ASSERT_EQ(create(server), S_OK);
    // Starts as 0 so that the check below proves the failed lookup wrote DISPID_UNKNOWN.
    DISPID id = 0;
    LPOLESTR unknown = const_cast<LPOLESTR>(L"Evaluate");
    EXPECT_EQ(server->GetIDsOfNames(IID_NULL, &unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    com::ComVariant number;
    number->vt = VT_I4;
    number->lVal = 2;
    // Starts at 99 so that a 0 afterwards must have been written by Invoke as the index of the bad
    // argument.
    UINT badArgument = 99;
    DISPPARAMS one{number.get(), nullptr, 1, 0};
    EXPECT_EQ(server->Invoke(talvox::kExecuteDispId, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr,
                             &badArgument),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(badArgument, 0u);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(server->Invoke(talvox::kExecuteDispId, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                             nullptr),
              DISP_E_BADPARAMCOUNT);
    // An unknown member with no arguments gives the member error, not the count error, so the id
    // is judged before the arguments.
    EXPECT_EQ(server->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(host.commands().empty());
}

TEST_F(ServerTest, ARefusingHostReportsAnExceptionWithTexts) {
    host.control("refuse");
    com::ComPtr<IDispatch> server;
    ASSERT_EQ(create(server), S_OK);
    // The call itself reports only DISP_E_EXCEPTION; the cause, E_FAIL, and the text travel in the
    // exception struct.
    EXPECT_EQ(execute(server.get(), L"doc qorbel"), DISP_E_EXCEPTION);
    EXPECT_EQ(std::wstring(exception.bstrDescription), L"Command refused: doc qorbel");
    EXPECT_EQ(exception.scode, E_FAIL);
    // The caller owns the texts an exception brings, so they are cleared before the test ends.
    com::clearExcepInfo(exception);
}

TEST_F(ServerTest, AHostClosesAfterItsCommandsAndANewOneAnswersAgain) {
    // The 2 is the number of commands a server answers: "one" and "two" succeed, "three" finds it
    // disconnected and is not logged. The second server starts its own count, so "four" succeeds.
    host.control("normal", 2);
    com::ComPtr<IDispatch> first;
    ASSERT_EQ(create(first), S_OK);
    EXPECT_EQ(execute(first.get(), L"one"), S_OK);
    EXPECT_EQ(execute(first.get(), L"two"), S_OK);
    EXPECT_EQ(execute(first.get(), L"three"), RPC_E_DISCONNECTED);
    com::ComPtr<IDispatch> second;
    ASSERT_EQ(create(second), S_OK);
    EXPECT_EQ(execute(second.get(), L"four"), S_OK);
    EXPECT_EQ(host.commands(), (std::vector<std::string>{"one", "two", "four"}));
}

TEST_F(ServerTest, AnAbsentHostCannotBeCreated) {
    host.control("absent");
    com::ComPtr<IDispatch> server;
    // A missing ProgID would give CO_E_CLASSSTRING, so this code shows that the lookup worked and
    // the creation failed.
    EXPECT_EQ(create(server), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(server);
}

TEST_F(ServerTest, BadControlSettingsAreRefusedClearly) {
    host.control("sleepy");
    com::ComPtr<IDispatch> server;
    // An unknown mode fails the creation instead of falling back to normal behaviour.
    EXPECT_EQ(create(server), E_INVALIDARG);
}

TEST_F(ServerTest, UnregisteredServerHasNoClass) {
    ASSERT_TRUE(host.unregisterServer());
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(talvox::kProgIdWide, &clsid), CO_E_CLASSSTRING);
    void* object = nullptr;
    // With the class id already known the ProgID step is skipped, and creation fails with its own
    // error code.
    EXPECT_EQ(CoCreateInstance(talvox::kServerClass, nullptr, CLSCTX_ALL, IID_IDispatch, &object),
              REGDB_E_CLASSNOTREG);
}

TEST(RegisterTool, RegistersAndUnregistersInTheNamedRegistry) {
    TalvoxTestHost host({}, false);
    // The tool is a child process and gets the registry path through its environment. The quotes
    // keep paths with spaces whole in the shell.
    const std::string prefix = "VYR_COM_REGISTRY='" + host.registryPath() + "' '" TALVOX_REGISTER_TOOL "' ";
    ASSERT_EQ(std::system((prefix + "register >/dev/null").c_str()), 0);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(talvox::kProgIdWide, &clsid), S_OK);
    EXPECT_EQ(clsid, talvox::kServerClass);
    ASSERT_EQ(std::system((prefix + "unregister >/dev/null").c_str()), 0);
    EXPECT_EQ(CLSIDFromProgID(talvox::kProgIdWide, &clsid), CO_E_CLASSSTRING);
    // An unknown action makes the tool print its usage and exit with 2, which system reports as a
    // nonzero status.
    EXPECT_NE(std::system((prefix + "reinstall 2>/dev/null").c_str()), 0);
}

}  // namespace
