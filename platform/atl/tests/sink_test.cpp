// Event sinks of an owner advised on a source's connection points and routed by its sink map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atl/IDispEventImpl.h"
#include "com/Com.h"

namespace {

// {5E1F0000-0001-4000-8000-000000000001}, {5E1F0000-0002-4000-8000-000000000001}
constexpr IID DIID_FirstEvents = {0x5E1F0000, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
constexpr IID DIID_SecondEvents = {0x5E1F0000, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

// A source with two connection points, one for each event interface. Lookup goes straight to
// points, and listing them is left unimplemented because the tests look points up by id.
class Source final : public com::Object<IConnectionPointContainer> {
  public:
    HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
        return points.find(riid, point);
    }
    com::ConnectionPoints points{*this, {DIID_FirstEvents, DIID_SecondEvents}};
};

// Derives twice from one template, told apart by the number 1 or 2, so each base has its own
// cookie and connection. Members of the bases are therefore ambiguous and must be named through
// First or Second.
class Listener : public atl::IDispEventImpl<1, Listener>, public atl::IDispEventImpl<2, Listener> {
  public:
    Listener()
        : IDispEventImpl<1, Listener>(DIID_FirstEvents), IDispEventImpl<2, Listener>(DIID_SecondEvents) {}
    using First = atl::IDispEventImpl<1, Listener>;
    using Second = atl::IDispEventImpl<2, Listener>;

    // Shared by both bases. The two rows have the same event id, so only the sink number in front
    // decides which handler runs.
    static const std::vector<atl::SinkEntry<Listener>>& sinkMap() {
        static const std::vector<atl::SinkEntry<Listener>> entries{
            {1, 0x3011202, [](Listener& self, DISPPARAMS& params) { return self.heard("first", params); }},
            {2, 0x3011202, [](Listener& self, DISPPARAMS& params) { return self.heard("second", params); }},
        };
        return entries;
    }
    // Notes the sink and its argument count, so an event with one argument on the second sink
    // reads "second 1".
    HRESULT heard(const std::string& sink, DISPPARAMS& params) {
        events.push_back(sink + " " + std::to_string(params.cArgs));
        return S_OK;
    }
    std::vector<std::string> events;
};

class SinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(com::createObject<Source>(IID_IUnknown, reinterpret_cast<void**>(&sourceUnknown)), S_OK);
        // IUnknown is cast to the interface and then to the class, which holds because
        // createObject made a Source. The pointer is borrowed: the only reference is in
        // sourceUnknown, released in TearDown.
        source = static_cast<Source*>(static_cast<IConnectionPointContainer*>(sourceUnknown));
    }
    void TearDown() override { sourceUnknown->Release(); }
    // The iid must be one of the two the source was built with, since the result is dereferenced
    // unchecked.
    com::ConnectionPoint& point(const IID& iid) { return *source->points.point(iid); }

    IUnknown* sourceUnknown = nullptr;
    Source* source = nullptr;
    Listener listener;
};

TEST_F(SinkTest, EachSinkHearsItsOwnSourceInterface) {
    ASSERT_EQ(listener.First::DispEventAdvise(sourceUnknown), S_OK);
    ASSERT_EQ(listener.Second::DispEventAdvise(sourceUnknown), S_OK);
    EXPECT_EQ(listener.First::m_dwEventCookie, 1u);
    // The second interface fires first and with one argument, so a mix-up of sinks would show in
    // both the order and the counts.
    EXPECT_EQ(point(DIID_SecondEvents).fire(0x3011202, {VARIANT{}}), S_OK);
    EXPECT_EQ(point(DIID_FirstEvents).fire(0x3011202), S_OK);
    // No row of the sink map has this id: the event succeeds and leaves no entry in the list.
    EXPECT_EQ(point(DIID_FirstEvents).fire(0x999), S_OK);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"second 1", "first 0"}));
}

TEST_F(SinkTest, AdviseTwiceFailsAndUnadviseAlwaysDisconnects) {
    ASSERT_EQ(listener.First::DispEventAdvise(sourceUnknown), S_OK);
    // The refused second call must leave the first connection alone, so the count stays at 1.
    EXPECT_EQ(listener.First::DispEventAdvise(sourceUnknown), E_FAIL);
    EXPECT_EQ(point(DIID_FirstEvents).connectionCount(), 1u);
    // Even when the source reports an error, the sink returns that error and still forgets its
    // cookie, so it counts as not connected.
    point(DIID_FirstEvents).ledger().failNext("Unadvise", E_UNEXPECTED);
    EXPECT_EQ(listener.First::DispEventUnadvise(sourceUnknown), E_UNEXPECTED);
    EXPECT_FALSE(listener.First::isAdvised());
    EXPECT_EQ(listener.First::m_dwEventCookie, atl::kNotConnected);
}

TEST_F(SinkTest, AdviseFailuresLeaveTheSinkNotConnected) {
    // The failures come at different steps: the Advise call itself, then the search for the
    // connection point, then a null source.
    point(DIID_SecondEvents).ledger().failNext("Advise", CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(listener.Second::DispEventAdvise(sourceUnknown), CONNECT_E_ADVISELIMIT);
    EXPECT_FALSE(listener.Second::isAdvised());
    // This ledger belongs to the whole set of points, not to a single one, because the search
    // happens before a point is known.
    source->points.ledger().failNext("FindConnectionPoint", E_FAIL);
    EXPECT_EQ(listener.Second::DispEventAdvise(sourceUnknown), E_FAIL);
    EXPECT_EQ(listener.Second::DispEventAdvise(nullptr), E_POINTER);
    EXPECT_FALSE(listener.Second::isAdvised());
}

}  // namespace
