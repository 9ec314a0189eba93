// The object base, dispatch objects, safe arrays and connection points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/Com.h"

namespace {

// {6A1B2C3D-0001-4E5F-8A9B-0C1D2E3F4A5B}
constexpr IID IID_IProbeEvents = {
    0x6A1B2C3D, 0x0001, 0x4E5F, {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};
// {6A1B2C3D-0002-4E5F-8A9B-0C1D2E3F4A5B}
constexpr IID IID_IProbeDual = {0x6A1B2C3D, 0x0002, 0x4E5F, {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};

// The destructor is protected and not virtual, so code holding an IProbeDual pointer cannot delete
// through it; the object goes only by way of Release.
class IProbeDual : public IDispatch {
  public:
    virtual HRESULT Twice(LONG value, LONG* result) = 0;

  protected:
    ~IProbeDual() = default;
};

}  // namespace

// The unnamed namespace is closed before this line and reopened after it, so the macro expands at
// global scope, and it stands ahead of DualObject, which names IProbeDual as a template argument.
VYR_COM_INTERFACE_ID(IProbeDual, IID_IProbeDual);

namespace {

constexpr DISPID kTwice = 7;

// A dual object answering "Twice" both early and late bound; also a source of IProbeEvents.
class DualObject final : public com::DispatchObject<IProbeDual, IConnectionPointContainer> {
  public:
    explicit DualObject(com::ObjectCount* count) : DispatchObject(count) {}

    HRESULT Twice(LONG value, LONG* result) override {
        if (result == nullptr)
            return E_POINTER;
        *result = 2 * value;
        return S_OK;
    }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // Hands the lookup to `points`, which knows IID_IProbeEvents alone. Asking for IID_IDispatch
    // gives CONNECT_E_NOCONNECTION, although the object itself does answer that interface.
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
        return points.find(riid, point);
    }

    // Public so that the tests can get past the COM interfaces to the concrete connection point,
    // which they fire, and to the ledger, where they plant failures.
    com::ConnectionPoints points{*this, {IID_IProbeEvents}};

  private:
    const std::vector<com::DispatchName>& dispatchNames() const override {
        // Static because the caller receives a reference, which has to stay valid after this call
        // returns.
        static const std::vector<com::DispatchName> names{{L"Twice", kTwice}};
        return names;
    }
    // The late bound way into Twice. The id is checked before the arguments, so id 99 gives
    // DISP_E_MEMBERNOTFOUND whatever was passed. For an argument of 21, the result is tagged VT_I4
    // first and Twice then writes 42 straight into its lVal. An argument of another type is
    // refused, not converted.
    HRESULT invokeMember(DISPID dispId, WORD, DISPPARAMS& params, VARIANT* result, EXCEPINFO*,
                         UINT*) override {
        if (dispId != kTwice)
            return DISP_E_MEMBERNOTFOUND;
        const VARIANT* value = com::dispatchArgument(params, 0);
        if (value == nullptr || value->vt != VT_I4)
            return DISP_E_TYPEMISMATCH;
        VariantInit(result);
        result->vt = VT_I4;
        return Twice(value->lVal, &result->lVal);
    }
};

// A sink of IProbeEvents that notes each event with its arguments.
class EventSink final : public com::DispatchObject<IDispatch> {
  public:
    explicit EventSink(std::vector<std::string>& heard) : heard_(heard) {}

    // What Invoke returns for each event; a failure code here lets a test see what the source
    // makes of a failing sink.
    HRESULT answer = S_OK;
    // When set, the sink ends its own connection from inside the event, using `cookie`. The
    // pointer is not owned, so the connection point has to outlive the events.
    com::ConnectionPoint* unadviseFrom = nullptr;
    DWORD cookie = 0;

  private:
    // The event interface has no C++ type of its own: its events arrive through IDispatch, so its
    // id is answered with the IDispatch pointer. Without this case, Advise would refuse the sink
    // with CONNECT_E_CANNOTCONNECT, as it does a DualObject.
    void* findInterface(REFIID riid) override {
        if (riid == IID_IProbeEvents)
            return static_cast<IDispatch*>(this);
        return DispatchObject::findInterface(riid);
    }
    // Turns an event into one line of text: event 5 with arguments 3 and 4 becomes "5 3 4", in the
    // order given to fire(). It reads lVal without looking at the type, so events sent to this
    // sink must carry VT_I4 arguments.
    HRESULT invokeMember(DISPID dispId, WORD, DISPPARAMS& params, VARIANT*, EXCEPINFO*, UINT*) override {
        std::string note = std::to_string(dispId);
        for (UINT i = 0; i < params.cArgs; ++i)
            note += " " + std::to_string(com::dispatchArgument(params, i)->lVal);
        // Noted before the sink unadvises, so the event in which a sink leaves still counts as
        // heard.
        heard_.push_back(note);
        if (unadviseFrom != nullptr)
            unadviseFrom->Unadvise(cookie);
        return answer;
    }

    // Shared by the sinks of one test and owned by the fixture, so it must outlive each of them.
    std::vector<std::string>& heard_;
};

// A VT_I4 variant owns no memory, so the result can be copied freely and needs no VariantClear.
VARIANT longValue(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

TEST(ObjectBase, CountsReferencesAndGoesWithTheLastRelease) {
    com::ObjectCount count;
    com::ComPtr<IProbeDual> dual;
    ASSERT_EQ(com::createObject<DualObject>(IID_IProbeDual, dual.putVoid(), &count), S_OK);
    EXPECT_EQ(count.live(), 1);
    // createObject hands its reference over to `dual`, leaving one and not two. The downcast holds
    // because the object was created as a DualObject.
    EXPECT_EQ(static_cast<DualObject*>(dual.get())->references(), 1u);
    {
        com::ComPtr<IDispatch> dispatch;
        com::ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(dual.queryInterface(IID_IDispatch, dispatch), S_OK);
        EXPECT_EQ(dual.queryInterface(IID_IConnectionPointContainer, container), S_OK);
        // One reference from `dual` and one from each of the two queries; leaving the block gives
        // the two back.
        EXPECT_EQ(static_cast<DualObject*>(dual.get())->references(), 3u);
    }
    EXPECT_EQ(static_cast<DualObject*>(dual.get())->references(), 1u);
    dual.reset();
    EXPECT_EQ(count.live(), 0);
}

// COM compares objects by their IUnknown pointer, so that pointer must be the same whichever
// interface is asked. The two interfaces are separate bases of DualObject with their own
// addresses, which is why the container is queried as well.
TEST(ObjectBase, AnswersEachListedInterfaceWithOneIdentity) {
    com::ComPtr<IProbeDual> dual;
    ASSERT_EQ(com::createObject<DualObject>(IID_IProbeDual, dual.putVoid(), nullptr), S_OK);
    com::ComPtr<IUnknown> fromDual, fromContainer;
    com::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(dual.queryInterface(IID_IUnknown, fromDual), S_OK);
    ASSERT_EQ(dual.queryInterface(IID_IConnectionPointContainer, container), S_OK);
    ASSERT_EQ(container.queryInterface(IID_IUnknown, fromContainer), S_OK);
    EXPECT_EQ(fromDual.get(), fromContainer.get());

    // Starts as a non-null value, so the null seen afterwards proves that the refused query
    // cleared it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(dual->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(dual->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ObjectBase, CreationForARefusedInterfaceFreesTheObject) {
    com::ObjectCount count;
    void* object = nullptr;
    // The object exists before its interface is queried, so a refusal has to destroy it again; a
    // live count of 0 shows that nothing leaked.
    EXPECT_EQ(com::createObject<DualObject>(IID_IClassFactory, &object, &count), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(count.live(), 0);
}

TEST(DispatchObject, FindsMembersByNameAndInvokesThem) {
    com::ComPtr<IDispatch> dispatch;
    ASSERT_EQ(com::createObject<DualObject>(IID_IDispatch, dispatch.putVoid(), nullptr), S_OK);
    // The spelling differs from "Twice" in case alone, so this checks that names match without
    // regard to case. A std::wstring supplies the writable buffer that LPOLESTR calls for.
    std::wstring name = L"tWICE";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, kTwice);
    std::wstring unknown = L"Thrice";
    names[0] = unknown.data();
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    // The id still held 7 from the successful lookup, so the failed one must have overwritten it.
    EXPECT_EQ(id, DISPID_UNKNOWN);

    VARIANT argument = longValue(21);
    // One positional argument and no named ones: the fields are the arguments, the ids of named
    // arguments, and then the two counts.
    DISPPARAMS params{&argument, nullptr, 1, 0};
    com::ComVariant result;
    ASSERT_EQ(dispatch->Invoke(kTwice, IID_NULL, 0, DISPATCH_METHOD, &params, result.put(), nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result->lVal, 42);
    // The interface id parameter of Invoke is reserved and must be IID_NULL, so another id is
    // refused even though the member and its arguments are good.
    EXPECT_EQ(dispatch->Invoke(kTwice, IID_IDispatch, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(dispatch->Invoke(kTwice, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              E_POINTER);
    EXPECT_EQ(dispatch->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST(SafeArray, HoldsDoublesWithinItsBounds) {
    // Three elements from lower bound 1 give the indexes 1 to 3, so the upper bound is 3 and not
    // 2.
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, 3);
    ASSERT_NE(array, nullptr);
    LONG low = 0, high = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 3);
    // Dimensions are numbered from 1 and a vector has one, so asking for the second is an index
    // error.
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &low), DISP_E_BADINDEX);
    for (LONG i = 1; i <= 3; ++i) {
        const double value = i * 1.5;
        EXPECT_EQ(SafeArrayPutElement(array, &i, &value), S_OK);
    }
    // The nearest indexes on either side of the range 1 to 3; reading and writing must both refuse
    // them.
    for (LONG outside : {0, 4}) {
        double value = 0;
        EXPECT_EQ(SafeArrayGetElement(array, &outside, &value), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayPutElement(array, &outside, &value), DISP_E_BADINDEX);
    }
    std::vector<double> values;
    EXPECT_TRUE(com::ComSafeArray::read(array, values));
    EXPECT_EQ(values, (std::vector<double>{1.5, 3.0, 4.5}));
    std::vector<BYTE> bytes;
    // The element type has to match the vector's: an array of VT_R8 is not reinterpreted as bytes.
    // Reading leaves ownership with the caller, so the array is still destroyed by hand below.
    EXPECT_FALSE(com::ComSafeArray::read(array, bytes));
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, RefusesOtherTypesAndDimensionsAndFailsOnDemand) {
    EXPECT_EQ(SafeArrayCreateVector(VT_BSTR, 0, 2), nullptr);
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_R8, 2, bounds), nullptr);
    // The planted failure is used up by the next creation: the first ofBytes yields no array and
    // the identical second call succeeds.
    com::ComFaults::failNext("SafeArrayCreate", E_OUTOFMEMORY);
    EXPECT_EQ(com::ComSafeArray::ofBytes({1, 2}).get(), nullptr);
    EXPECT_NE(com::ComSafeArray::ofBytes({1, 2}).get(), nullptr);
}

TEST(SafeArray, IsNotDestroyedWhileItsDataIsAccessed) {
    com::ComSafeArray array = com::ComSafeArray::ofBytes({7, 8, 9});
    void* data = nullptr;
    // Accessing the data locks the array. While the lock is held, SafeArrayDestroy refuses, so
    // `data` cannot be left dangling; one SafeArrayUnaccessData removes the lock, and a second
    // finds nothing to undo.
    ASSERT_EQ(SafeArrayAccessData(array.get(), &data), S_OK);
    EXPECT_EQ(static_cast<BYTE*>(data)[2], 9);
    EXPECT_EQ(SafeArrayDestroy(array.get()), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array.get()), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(array.get()), E_UNEXPECTED);
}

TEST(SafeArray, VariantsCopyAndFreeTheirArrays) {
    // The count covers arrays beyond this test's own, so the checks compare with the value at the
    // start and not with zero.
    const std::size_t before = com::liveSafeArrayCount();
    {
        com::ComVariant held;
        held->vt = VT_ARRAY | VT_R8;
        // detach() gives up the wrapper's ownership, which makes the variant the one to free the
        // array. Without it both would own the same array.
        held->parray = com::ComSafeArray::ofDoubles({1.0, 2.0}).detach();
        com::ComVariant copy(held);
        EXPECT_NE(copy->parray, held->parray);
        std::vector<double> values;
        EXPECT_TRUE(com::ComSafeArray::read(copy->parray, values));
        EXPECT_EQ(values, (std::vector<double>{1.0, 2.0}));
        // One array for `held` and one for `copy`: copying the variant duplicates the array, so
        // each variant can free its own when the block ends.
        EXPECT_EQ(com::liveSafeArrayCount(), before + 2);
    }
    EXPECT_EQ(com::liveSafeArrayCount(), before);
}

// Holds a DualObject by its container interface, together with its connection point for
// IProbeEvents. Members are destroyed in reverse order, so the pointers to the source go before
// `heard` and `count`, which the sinks and the source refer to.
class ConnectionPointTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(com::createObject<DualObject>(IID_IConnectionPointContainer, container.putVoid(), &count),
                  S_OK);
        ASSERT_EQ(container->FindConnectionPoint(IID_IProbeEvents, point.put()), S_OK);
    }
    // Reaches the concrete connection point behind `point`, since the tests need fire(),
    // isConnected() and ledger() besides Advise and Unadvise. The reference is good only while the
    // container lives.
    com::ConnectionPoint& source() {
        return *static_cast<DualObject*>(container.get())->points.point(IID_IProbeEvents);
    }
    com::ComPtr<IDispatch> makeSink() {
        com::ComPtr<IDispatch> sink;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns one.
        EXPECT_EQ(com::createObject<EventSink>(IID_IDispatch, sink.putVoid(), heard), S_OK);
        return sink;
    }

    com::ObjectCount count;
    std::vector<std::string> heard;
    com::ComPtr<IConnectionPointContainer> container;
    com::ComPtr<IConnectionPoint> point;
};

TEST_F(ConnectionPointTest, AdvisedSinksHearEventsUntilUnadvised) {
    com::ComPtr<IDispatch> first = makeSink(), second = makeSink();
    DWORD firstCookie = 0, secondCookie = 0;
    ASSERT_EQ(point->Advise(first.get(), &firstCookie), S_OK);
    ASSERT_EQ(point->Advise(second.get(), &secondCookie), S_OK);
    // Cookies count up from 1, which keeps 0 free to mean that there is no connection.
    EXPECT_EQ(firstCookie, 1u);
    EXPECT_EQ(secondCookie, 2u);
    EXPECT_EQ(source().fire(5, {longValue(3), longValue(4)}), S_OK);
    EXPECT_EQ(heard, (std::vector<std::string>{"5 3 4", "5 3 4"}));

    EXPECT_EQ(point->Unadvise(firstCookie), S_OK);
    EXPECT_EQ(point->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
    heard.clear();
    EXPECT_EQ(source().fire(6), S_OK);
    // After the first sink has left, one note arrives and not two, and its text is the bare id
    // because event 6 carries no arguments.
    EXPECT_EQ(heard, (std::vector<std::string>{"6"}));
    EXPECT_FALSE(source().isConnected(firstCookie));
    EXPECT_TRUE(source().isConnected(secondCookie));
}

TEST_F(ConnectionPointTest, ReportsWhatCannotBeAdvisedOrFound) {
    com::ComPtr<IProbeDual> notASink;
    ASSERT_EQ(com::createObject<DualObject>(IID_IProbeDual, notASink.putVoid(), nullptr), S_OK);
    // Starts at 9 so that the 0 expected below shows that a refused Advise clears the cookie.
    DWORD cookie = 9;
    EXPECT_EQ(point->Advise(notASink.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
    com::ComPtr<IConnectionPoint> other;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, other.put()), CONNECT_E_NOCONNECTION);

    com::ComPtr<IDispatch> sink = makeSink();
    source().ledger().failNext("Advise", E_ACCESSDENIED);
    EXPECT_EQ(point->Advise(sink.get(), &cookie), E_ACCESSDENIED);
    // A planted failure must leave the source as it was: no connection after a failed Advise and,
    // below, the connection still standing after a failed Unadvise.
    EXPECT_EQ(source().connectionCount(), 0u);
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    source().ledger().failNext("Unadvise", E_FAIL);
    EXPECT_EQ(point->Unadvise(cookie), E_FAIL);
    EXPECT_TRUE(source().isConnected(cookie));
    // Failed calls count too: the object that is no sink, the null pointer, the planted failure
    // and the one that succeeded make 4.
    EXPECT_EQ(source().ledger().calls("Advise"), 4);
    static_cast<DualObject*>(container.get())->points.ledger().failNext("FindConnectionPoint", E_UNEXPECTED);
    EXPECT_EQ(container->FindConnectionPoint(IID_IProbeEvents, other.put()), E_UNEXPECTED);
}

TEST_F(ConnectionPointTest, EverySinkIsCalledAndTheFirstFailureReported) {
    com::ComPtr<IDispatch> failing = makeSink(), leaving = makeSink(), last = makeSink();
    static_cast<EventSink*>(failing.get())->answer = E_ABORT;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(failing.get(), &cookie), S_OK);
    ASSERT_EQ(point->Advise(leaving.get(), &cookie), S_OK);
    static_cast<EventSink*>(leaving.get())->unadviseFrom = &source();
    static_cast<EventSink*>(leaving.get())->cookie = cookie;
    ASSERT_EQ(point->Advise(last.get(), &cookie), S_OK);
    // From here the connection holds the test's last reference to this sink, so its Unadvise
    // inside the event drops that reference while its own Invoke is still running.
    leaving.reset();
    // The first sink's E_ABORT is reported although the two after it return S_OK, and it does not
    // stop them: three notes are heard. Two connections remain, because failing does not
    // disconnect a sink while leaving does.
    EXPECT_EQ(source().fire(1), E_ABORT);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(source().connectionCount(), 2u);
}

// An event sink that is a part of its owner counts no references; this owner ends its
// connection and deletes itself inside the event, as a document sink does when its document goes.
class SelfDeletingOwner {
  public:
    // Lives inside its owner, so AddRef and Release return a constant and the owner alone decides
    // its lifetime. For the same reason QueryInterface hands out the pointer without counting. The
    // source therefore cannot keep this sink alive by holding a reference.
    class Sink final : public IDispatch {
      public:
        explicit Sink(SelfDeletingOwner& owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID riid, void** object) override {
            if (object == nullptr)
                return E_POINTER;
            *object =
                riid == IID_IProbeEvents || riid == IID_IDispatch || riid == IID_IUnknown ? this : nullptr;
            return *object != nullptr ? S_OK : E_NOINTERFACE;
        }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
        HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
            // The owner is taken into a local first, because owner_ lies in the sink and is gone
            // after the delete. Unadvise has to come before the delete, or the source would keep a
            // pointer to a destroyed sink. Nothing after the delete touches a member.
            SelfDeletingOwner& owner = owner_;
            owner.source_.Unadvise(owner.cookie_);
            ++*owner.heard_;
            delete &owner;
            return S_OK;
        }

      private:
        SelfDeletingOwner& owner_;
    };

    // The sink is already built when the body runs, since members are initialised before it, so it
    // can be advised here. The counter is held by pointer and must outlive this object, as it is
    // incremented just before the deletion.
    SelfDeletingOwner(com::ConnectionPoint& source, int& heard) : source_(source), heard_(&heard) {
        source_.Advise(&sink_, &cookie_);
    }

  private:
    com::ConnectionPoint& source_;
    int* heard_;
    DWORD cookie_ = 0;
    Sink sink_{*this};
};

TEST_F(ConnectionPointTest, ASinkThatCountsNoReferencesMayGoInsideItsEvent) {
    int heard = 0;
    // Needs an owner created with new, as the event deletes it; no pointer is kept because none
    // would be valid after fire().
    new SelfDeletingOwner(source(), heard);  // deletes itself when it hears the event
    com::ComPtr<IDispatch> after = makeSink();
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(after.get(), &cookie), S_OK);
    EXPECT_EQ(source().fire(4), S_OK);
    EXPECT_EQ(heard, 1);
    // The local counter hides the fixture's member of the same name, hence `this->`. The sink
    // advised second still gets event 4, so the source went on correctly after the first had been
    // deleted in the middle of the round.
    EXPECT_EQ(this->heard, (std::vector<std::string>{"4"}));
    EXPECT_EQ(source().connectionCount(), 1u);
}

TEST_F(ConnectionPointTest, TheSourceReleasesItsSinksWhenItGoes) {
    {
        com::ComPtr<IDispatch> sink = makeSink();
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
        // One reference is the test's and one the connection's.
        EXPECT_EQ(static_cast<EventSink*>(sink.get())->references(), 2u);
        // Both pointers into the source are dropped so that it is destroyed, which the count of 0
        // confirms. Only then does the sink's count falling from 2 to 1 show that the dying source
        // released it without an Unadvise.
        point.reset();
        container.reset();
        EXPECT_EQ(count.live(), 0);
        EXPECT_EQ(static_cast<EventSink*>(sink.get())->references(), 1u);
    }
}

}  // namespace
