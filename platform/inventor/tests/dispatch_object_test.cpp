/*
 * Checks the dispatch layer through the late-bound helpers: reading and writing members, planned
 * faults, name lookup, interface queries and event connections. Each test builds its own session,
 * reaches the application through it, and compares both the returned codes and what the session's
 * log or data shows. Faults are set through session.faults() before the calls they should affect.
 * The shared fixture then checks that the test left no objects or strings behind.
 */
#include <gtest/gtest.h>

#include "LateBound.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"

namespace {

using namespace latebound;
using inventor::FailureKind;
namespace dispid = inventor::dispid;

class DispatchObjectTest : public ::testing::Test {
  protected:
    // Runs after the test body has returned, when its session and smart pointers are gone.
    // Whatever is still counted here was leaked, for example through a missing Release. Sessions
    // and pointers must therefore stay local to the test and not become fixture members.
    void TearDown() override {
        EXPECT_EQ(inventor::DispatchObject::liveCount(), 0u);
        EXPECT_EQ(com::liveBstrCount(), 0u);
    }
};

TEST_F(DispatchObjectTest, ActivationReadsTheSiteTheWindowAndTheBatchOption) {
    inventor::Session session;
    // The values are set directly on the session's data, so what the client reads later must have
    // come through the object model.
    session.application().mainWindow = 0x1234;
    session.application().batchOption = 555;
    com::ComPtr<IDispatch> site = session.addInSite();
    com::ComPtr<IUnknown> siteInterface;
    ASSERT_EQ(site.queryInterface(inventor::iid::ApplicationAddInSite, siteInterface), S_OK);
    com::ComPtr<IDispatch> app = getObject(site.get(), dispid::SiteApplication);
    ASSERT_TRUE(app);
    EXPECT_EQ(getInteger(app.get(), dispid::MainFrameHWND), 0x1234);
    com::ComPtr<IDispatch> options = getObject(app.get(), dispid::ApplicationOptions);
    ASSERT_TRUE(options);
    EXPECT_EQ(getInteger(options.get(), dispid::BatchOption), 555);
    EXPECT_EQ(put(options.get(), dispid::BatchOption, integer(70916)), S_OK);
    // Reading the data directly shows that the put reached the session, and it adds nothing to the
    // log.
    EXPECT_EQ(session.application().batchOption, 70916);
    com::ComPtr<IDispatch> version = getObject(app.get(), dispid::SoftwareVersion);
    EXPECT_EQ(getInteger(version.get(), dispid::Major), 25);
    // The log counts calls per member. The count of 2 for BatchOption is one read plus one write;
    // the first entry names the object as well as the member.
    EXPECT_EQ(session.log().count("Application.MainFrameHWND"), 1u);
    EXPECT_EQ(session.log().count("BatchOption"), 2u);
}

TEST_F(DispatchObjectTest, TheApplicationOutlivesTheSessionWhileTheAddInHoldsIt) {
    com::ComPtr<IDispatch> app;
    {
        inventor::Session session;
        // The pointer declared outside the block keeps the application object after the session is
        // destroyed. Reading UserName then shows that the object still has the data it needs.
        app = session.applicationObject();
    }
    EXPECT_EQ(getText(app.get(), dispid::UserName), L"inventor_user");
}

// One way for a member to fail, with the result code and the variant type the caller should see.
// The name becomes the suffix of the generated test.
struct FailureCase {
    const char* name;
    FailureKind kind;
    HRESULT expected;
    VARTYPE resultType;
};

class MemberFailureTest : public DispatchObjectTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MemberFailureTest, AMemberFailsAsAsked) {
    const FailureCase& c = GetParam();
    inventor::Session session;
    com::ComPtr<IDispatch> app = session.applicationObject();
    // The same rule is set up for each kind, though a kind may ignore parts of it: the
    // access-denied code is returned directly for Hresult, travels inside the exception details
    // for ComError, and does not show for the kinds that succeed.
    session.faults()
        .fail("Application.GeneralOptions", c.kind)
        .withResult(E_ACCESSDENIED)
        .describing(L"no options");
    com::ComVariant result;
    EXCEPINFO info{};
    HRESULT hr = invoke(app.get(), dispid::ApplicationOptions, DISPATCH_PROPERTYGET, {}, result.put(), &info);
    EXPECT_EQ(hr, c.expected);
    EXPECT_EQ(result->vt, c.resultType);
    // With ComError the call itself returns DISP_E_EXCEPTION, and the real code and the
    // description must be read from the exception structure.
    if (c.kind == FailureKind::ComError) {
        EXPECT_EQ(info.scode, E_ACCESSDENIED);
        EXPECT_EQ(std::wstring(info.bstrDescription), L"no options");
    }
    if (c.kind == FailureKind::NullObject) {
        EXPECT_EQ(result->pdispVal, nullptr);
    }
    // The description is a BSTR owned by the caller. Without this, the string count in TearDown
    // would not return to zero.
    com::clearExcepInfo(info);
    // Only that member fails, and every later call of it.
    EXPECT_EQ(getInteger(app.get(), dispid::MainFrameHWND), session.application().mainWindow);
    EXPECT_EQ(invoke(app.get(), dispid::ApplicationOptions, DISPATCH_PROPERTYGET, {}, result.put()),
              c.expected);
}

// The last two kinds return S_OK yet give nothing usable: an empty variant, or a variant of object
// type with a null pointer. Client code that checks just the result code would miss both.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MemberFailureTest,
    ::testing::Values(FailureCase{"Hresult", FailureKind::Hresult, E_ACCESSDENIED, VT_EMPTY},
                      FailureCase{"ComError", FailureKind::ComError, DISP_E_EXCEPTION, VT_EMPTY},
                      FailureCase{"UnknownDispid", FailureKind::UnknownDispid, DISP_E_MEMBERNOTFOUND,
                                  VT_EMPTY},
                      FailureCase{"EmptyVariant", FailureKind::EmptyVariant, S_OK, VT_EMPTY},
                      FailureCase{"NullObject", FailureKind::NullObject, S_OK, VT_DISPATCH}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(DispatchObjectTest, RulesCountPassesAndTimesAndCanNameOneObject) {
    inventor::Session session;
    com::ComPtr<IDispatch> app = session.applicationObject();
    // The rule lets one matching call pass and then fails the next two. Four reads therefore give
    // success, failure, failure, success.
    session.faults().fail("UserName").after(1).only(2);
    com::ComVariant v;
    EXPECT_EQ(get(app.get(), dispid::UserName, v), S_OK);
    EXPECT_EQ(get(app.get(), dispid::UserName, v), E_FAIL);
    EXPECT_EQ(get(app.get(), dispid::UserName, v), E_FAIL);
    EXPECT_EQ(get(app.get(), dispid::UserName, v), S_OK);

    // Rules add up within a session, so the first one is cleared before the next case.
    session.faults().clear();
    // The star matches any member, while the last argument limits the rule to the object of that
    // name. Fetching the options from the application still works; reading a member of the options
    // object fails.
    session.faults().fail("*", FailureKind::Hresult, "ApplicationOptions");
    com::ComPtr<IDispatch> options = getObject(app.get(), dispid::ApplicationOptions);
    ASSERT_TRUE(options);
    EXPECT_EQ(get(options.get(), dispid::BatchOption, v), E_FAIL);
}

TEST_F(DispatchObjectTest, TheNthCallFailsAloneAndInterfacesCanBeRefused) {
    inventor::Session session;
    com::ComPtr<IDispatch> site = session.addInSite();
    // The log may already have entries, so the later check compares against this starting total.
    const std::size_t before = session.log().total();
    // The count is taken relative to the calls already answered. Fetching the application is call
    // 1 and passes, the first window read is call 2 and fails, and the second read is call 3 and
    // passes.
    session.faults().failCall(session.data().monitor->callsAnswered() + 2);
    com::ComPtr<IDispatch> app = getObject(site.get(), dispid::SiteApplication);
    ASSERT_TRUE(app);
    com::ComVariant v;
    EXPECT_EQ(get(app.get(), dispid::MainFrameHWND, v), E_FAIL);
    EXPECT_EQ(get(app.get(), dispid::MainFrameHWND, v), S_OK);
    // The failed call is logged too, which makes three entries and not two.
    EXPECT_EQ(session.log().total(), before + 3);

    // Interface queries can be matched by a rule like members. The refusal appears as
    // E_NOINTERFACE, and the output pointer must stay empty.
    session.faults().fail("ApplicationAddInSite.QueryInterface");
    com::ComPtr<IUnknown> refused;
    EXPECT_EQ(site.queryInterface(inventor::iid::ApplicationAddInSite, refused), E_NOINTERFACE);
    EXPECT_FALSE(refused);
}

TEST_F(DispatchObjectTest, NamesAreFoundWithoutRegardToCaseAndUnknownOnesRefused) {
    inventor::Session session;
    com::ComPtr<IDispatch> app = session.applicationObject();
    std::wstring name = L"mainframehwnd";
    LPOLESTR names[] = {name.data()};
    DISPID found = 0;
    EXPECT_EQ(app->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &found), S_OK);
    EXPECT_EQ(found, dispid::MainFrameHWND);
    std::wstring unknown = L"NoSuchMember";
    names[0] = unknown.data();
    EXPECT_EQ(app->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &found), DISP_E_UNKNOWNNAME);
    // The output must be overwritten on failure; otherwise it would still hold the identifier
    // found by the first lookup.
    EXPECT_EQ(found, DISPID_UNKNOWN);
    com::ComVariant v;
    EXPECT_EQ(get(app.get(), 0x12345, v), DISP_E_MEMBERNOTFOUND);
}

}  // namespace

namespace {

TEST_F(DispatchObjectTest, ApplicationEventsReachTheAdvisedSinkUntilItUnadvises) {
    inventor::Session session;
    int readyCalls = 0;
    // The sink starts with one reference that belongs to the test, held as a raw pointer until the
    // Release below. Its handler captures the counter by reference, so the counter must outlive
    // the sink.
    auto* sink = inventor::DispatchObject::create(session.data().monitor, "Sink", "sink");
    sink->answer(inventor::iid::ApplicationEventsSink);
    sink->method(dispid::OnReady, "OnReady", [&readyCalls](inventor::Invocation&) {
        ++readyCalls;
        return S_OK;
    });
    com::ComPtr<IDispatch> app = session.applicationObject();
    com::ComPtr<IDispatch> events = getObject(app.get(), dispid::ApplicationEvents);
    com::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(events.queryInterface(IID_IConnectionPointContainer, container), S_OK);
    com::ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(inventor::iid::ApplicationEventsSink, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink), &cookie), S_OK);
    // The connection has taken its own reference by now, so the test gives up its one. From here
    // the connection alone keeps the sink alive, and the raw pointer must not be used after
    // Unadvise.
    sink->Release();
    EXPECT_EQ(session.applicationSinkCount(), 1u);
    EXPECT_EQ(session.fireApplicationEvent(dispid::OnReady), S_OK);
    EXPECT_EQ(readyCalls, 1);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    // Firing an event with no sink connected is still a success; the unchanged counter shows that
    // the sink was not called.
    EXPECT_EQ(session.fireApplicationEvent(dispid::OnReady), S_OK);
    EXPECT_EQ(readyCalls, 1);

    // The fault is added last because the same lookup had to succeed earlier in the test. It
    // affects a container that the client already holds.
    session.faults().fail("ApplicationEvents.FindConnectionPoint");
    EXPECT_EQ(container->FindConnectionPoint(inventor::iid::ApplicationEventsSink, point.put()), E_FAIL);
}

}  // namespace
