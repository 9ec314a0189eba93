/*
 * Runs a host harness against a small in-memory package and checks lazy registration, overload
 * choice, object lifetime, text conversion, error passing and forced failures. A call goes from
 * HostHarness through a method's invoke, which reads its arguments from the in slots, writes
 * results to the out slots and sets the produced count. An object's int is stored as instance data
 * by a constructor method, reached again through dataOf and released by the class info. The
 * fixture starts each test from a reset harness with the package added, and afterwards requires
 * that no object, reference or array is left alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dwf/ustring.h"
#include "libtx/txArray.h"
#include "platform/ScopedCodePage.h"
#include "tcos/COSArrays.h"
#include "tcos/COSClass.h"
#include "tcos/COSClassInfo.h"
#include "tcos/COSError.h"
#include "tcos/COSMethodInfo.h"
#include "tcos/COSPackage.h"
#include "tcos/COSPackageInfo.h"
#include "tcos/COSRegistrar.h"
#include "tcos/HostHarness.h"

using tcos::HostError;
using tcos::HostHarness;
using tcos::HostValue;

namespace {

// A tiny package "demo" with a class Counter (instance data: an int) and a subclass Named.
int destroyed = 0;
// Together with registerCalls this shows when the lazy callbacks run; SetUp zeroes the counters
// because they outlive a single test.
int defineCalls = 0;
int registerCalls = 0;

struct Method : COSMethodInfo {
    const char* name;
    // Owned by the method and filled once in the constructor; getSignature only lends the pointer.
    std::unique_ptr<COSMethodSignature> signature{COSMethodSignature::createMethodSignature()};
    bool statik;
    Method(const char* n, std::initializer_list<const char*> in, std::initializer_list<const char*> out,
           bool s = false)
        : name(n), statik(s) {
        for (auto* t : in)
            signature->addInputType(makeInterned(t));
        for (auto* t : out)
            signature->addOutputType(makeInterned(t));
    }
    const char* getName() const override { return name; }
    const COSMethodSignature* getSignature() const override { return signature.get(); }
    bool isStatic() const override { return statik; }
};

// The slot carries an array whose element 0 is the object. The data is looked up under the
// object's own class name, the key Construct stored it with, so an inherited method called on a
// demo.Named object still finds it.
int* dataOf(COSSlot slot) {
    COSInterfacePtr object = cosiGetArrayElement(cosArrayFromSlot(slot), 0);
    auto* data = static_cast<int*>(object->getInstanceData(object->getObjectClass()->getInternedName()));
    if (data == nullptr)
        cosRaiseError("no data");
    return data;
}

struct Construct : Method {
    // The method name is the class name, which makes it that class's constructor. The output type
    // stays demo.Counter for Named as well.
    Construct(const char* cls) : Method(cls, {"int32 scalar"}, {"demo.Counter"}) {}
    void invoke(int, int& produced, COSSlot* out, int, COSSlot* in) override {
        // The object already sits in output slot 0 when a constructor is invoked; this code only
        // attaches data to it.
        COSInterfacePtr object = cosiGetArrayElement(cosArrayFromSlot(out[0]), 0);
        // The new int passes to the object and is deleted later in destroyInstanceData, so both
        // sides must agree on the type int.
        object->setInstanceData(object->getObjectClass()->getInternedName(),
                                new int(static_cast<int>(static_cast<std::int32_t>(in[0]))));
        produced = 1;
    }
};

struct Get : Method {
    Get() : Method("get", {"demo.Counter"}, {"int32 scalar"}) {}
    void invoke(int, int& produced, COSSlot* out, int, COSSlot* in) override {
        // Widening through a signed 64-bit value keeps the sign of a negative count.
        out[0] = static_cast<COSSlot>(static_cast<std::int64_t>(*dataOf(in[0])));
        produced = 1;
    }
};

struct Add : Method {
    Add(const char* type) : Method("add", {"demo.Counter", type}, {}) {}
    // Both overloads share this body, so the declared type of the second input decides how its
    // slot is decoded. A double is truncated toward zero: 2.9 adds 2.
    void invoke(int, int& produced, COSSlot*, int, COSSlot* in) override {
        *dataOf(in[0]) += std::string(signature->getInputType(1)->text()) == "double scalar"
                              ? static_cast<int>(cosDoubleFromSlot(in[1]))
                              : static_cast<int>(static_cast<std::int32_t>(in[1]));
        produced = 0;
    }
};

struct Text : Method {
    Text() : Method("describe", {"char vector"}, {"char vector"}, true) {}
    void invoke(int, int& produced, COSSlot* out, int, COSSlot* in) override {
        // Passing through the local code page is deliberate: characters that page lacks are lost
        // here, which the text test relies on.
        std::string local = dwf::ustring_to_local_encoded_string(dwf::to_ustring(cosArrayFromSlot(in[0])));
        out[0] = cosSlotFromArray(txCreateUString(dwf::local_encoded_string_to_ustring("<" + local + ">")));
        produced = 1;
    }
};

struct Fail : Method {
    Fail() : Method("fail", {}, {"char vector"}, true) {}
    void invoke(int, int&, COSSlot* out, int, COSSlot*) override {
        // The output is written but the produced count is not set before the error is raised, so
        // the caller has to free this array without relying on that count.
        out[0] = cosSlotFromArray(txCreateString("written before the failure"));
        cosRaiseError("it failed");
    }
};

struct CounterInfo : COSClassInfo {
    const char* getName() const override { return "Counter"; }
    void defineClass(COSClass* cls) override {
        ++defineCalls;
        cls->addMethod(new Construct("Counter"));
        cls->addMethod(new Get);
        cls->addMethod(new Add("int32 scalar"));
        cls->addMethod(new Add("double scalar"));
        cls->addMethod(new Text);
        cls->addMethod(new Fail);
    }
    // NamedInfo inherits this, so data of both classes is freed and counted here.
    void destroyInstanceData(void* data) override {
        ++destroyed;
        delete static_cast<int*>(data);
    }
};

struct NamedInfo : CounterInfo {
    const char* getName() const override { return "Named"; }
    void defineClass(COSClass* cls) override {
        ++defineCalls;
        // The superclass is given by its interned qualified name; get, add and describe reach
        // Named through it.
        cls->addSuperclass(makeInterned("demo.Counter"), true, nullptr, true);
        cls->addMethod(new Construct("Named"));
    }
};

struct DemoPackage : COSPackageInfo {
    const char* getName() const override { return "demo"; }
    void registerClasses(COSRegistrar* registrar) override {
        ++registerCalls;
        // The 2 is the registration option that the first test reads back from the class.
        registrar->addClass(new CounterInfo, 2);
        registrar->addClass(new NamedInfo, 2);
    }
};

class Harness : public ::testing::Test {
  protected:
    void SetUp() override {
        HostHarness::reset();
        HostHarness::clearFailures();
        // Zeroed after the reset, so callbacks run by the reset itself are not counted.
        destroyed = defineCalls = registerCalls = 0;
        COSPackage::addPackage(new DemoPackage);
    }
    void TearDown() override {
        HostHarness::clearFailures();
        // The leak checks come before the final reset, which could otherwise hide objects a test
        // left behind.
        EXPECT_EQ(COSInterface::liveCount(), 0u);
        EXPECT_EQ(COSInterface::liveReferences(), 0);
        EXPECT_EQ(txLiveArrays(), 0u);
        HostHarness::reset();
    }
};

}  // namespace

TEST_F(Harness, PackagesAreAskedForClassesOnFirstNeedAndClassesForMembersOnFirstUse) {
    EXPECT_EQ(HostHarness::packageNames(), std::vector<std::string>{"demo"});
    EXPECT_EQ(registerCalls, 0);
    EXPECT_EQ(HostHarness::classNames("demo"), (std::vector<std::string>{"demo.Counter", "demo.Named"}));
    EXPECT_EQ(registerCalls, 1);
    EXPECT_EQ(defineCalls, 0);
    COSClass* named = HostHarness::findClass("demo.Named");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->registrationOption(), 2);
    // Searching Named and then its superclass defines both classes, hence two define calls below.
    EXPECT_EQ(HostHarness::findMethods("demo.Named", "get").size(), 1u);  // found in the superclass
    EXPECT_EQ(defineCalls, 2);
    EXPECT_TRUE(named->isa(HostHarness::findClass("demo.Counter")));
    EXPECT_EQ(HostHarness::findClass("demo.Missing"), nullptr);
    EXPECT_THROW(HostHarness::classNames("nothing"), HostError);
}

TEST_F(Harness, DuplicatePackageKeepsTheFirst) {
    std::size_t before = COSPackageInfo::liveCount();
    COSPackage::addPackage(new DemoPackage);
    // An unchanged live count shows that the rejected duplicate was deleted, not leaked.
    EXPECT_EQ(COSPackageInfo::liveCount(), before);
    EXPECT_EQ(HostHarness::packageNames().size(), 1u);
}

TEST_F(Harness, ConstructorsGetTheirObjectInSlotZeroAndOverloadsGoBySignature) {
    auto made = HostHarness::call("demo.Named", "Named", {HostValue::int32(-5)});
    const HostValue& counter = made.at(0);
    EXPECT_EQ(counter.className(), "demo.Named");
    HostHarness::callOn(counter, "add", {HostValue::number(2.9)});
    HostHarness::callOn(counter, "add", {HostValue::int32(10)});
    // -5 + 2 (2.9 truncated) + 10 = 7, which proves that each call reached the overload for its
    // own type.
    EXPECT_EQ(HostHarness::callOn(counter, "get").at(0).asInt32(), 7);
    EXPECT_THROW(HostHarness::callOn(counter, "add", {HostValue::text("x")}), HostError);
    EXPECT_THROW(HostHarness::callOn(counter, "nothing"), HostError);
}

TEST_F(Harness, InstanceDataIsDestroyedWhenTheLastReferenceGoes) {
    {
        auto made = HostHarness::call("demo.Counter", "Counter", {HostValue::int32(1)});
        // The copy refers to the same object, so leaving the scope drops both holders but destroys
        // the data once.
        HostValue copy = made.at(0);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Harness, TextCrossesAsUtf16AndTheLocalCodePage) {
    platform::ScopedCodePage cp("Windows-1252");
    auto r = HostHarness::call("demo.Counter", "describe", {HostValue::text("Gr\xC3\xBC\xC3\x9F")});
    EXPECT_EQ(r.at(0).asText(), "<Gr\xC3\xBC\xC3\x9F>");
    auto lost = HostHarness::call("demo.Counter", "describe", {HostValue::text("\xE6\x97\xA5")});
    EXPECT_EQ(lost.at(0).asText(), "<?>");  // Windows-1252 has no such character
}

TEST_F(Harness, ErrorsOfACallBecomeHostErrorsAndWrittenOutputsAreStillFreed) {
    try {
        HostHarness::call("demo.Counter", "fail", {});
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_STREQ(e.what(), "it failed");
    }
}

TEST_F(Harness, OperationsFailOnDemand) {
    // A requested failure applies once: the first construction throws and the next succeeds.
    HostHarness::failOperation("newInstance");
    EXPECT_THROW(HostHarness::call("demo.Counter", "Counter", {HostValue::int32(1)}), HostError);
    EXPECT_NO_THROW(HostHarness::call("demo.Counter", "Counter", {HostValue::int32(1)}));
    // The count selects which call fails, here the second.
    HostHarness::failOperation("txCreateString", 2);
    EXPECT_NO_THROW(HostValue::text("first"));
    EXPECT_THROW(HostValue::text("second"), std::bad_alloc);
    HostHarness::failOperation("allocate");
    // The delete is reached only if the allocation wrongly succeeds, and then avoids a leak.
    EXPECT_THROW(delete new CounterInfo, std::bad_alloc);
    HostHarness::failOperation("allocate");
    EXPECT_EQ(new (std::nothrow) CounterInfo, nullptr);
}

TEST_F(Harness, ArraysKnowTheirClassAndShape) {
    txArray* cube = txCreateNumericArray({3, 2, 2}, txDOUBLE_CLASS);
    EXPECT_EQ(txGetM(cube), 3u);
    // Trailing dimensions fold into the column count: 2 x 2 = 4.
    EXPECT_EQ(txGetN(cube), 4u);
    txDestroyArray(cube);
    txArray* single = txCreateNumericArray({3, 3}, txSINGLE_CLASS);
    EXPECT_EQ(txGetPr(single), nullptr);
    txDestroyArray(single);
    // Called directly, outside a harness call, so the original COSError arrives instead of a
    // HostError.
    EXPECT_THROW(dwf::to_ustring(nullptr), COSError);
}
