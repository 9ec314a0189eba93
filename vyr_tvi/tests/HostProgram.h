#pragma once

#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "VyrmHolder.h"
#include "libtx/txArray.h"
#include "tcos/COSClass.h"
#include "tcos/COSInterface.h"
#include "tcos/HostHarness.h"
#include "vyr_toolkit/LiveObjects.h"
#include "vyr_tvi/vyr_tvi.h"

// Calls into the package as a host program would, through the host harness.
namespace host {

using tcos::CallResult;
using tcos::HostError;
using tcos::HostHarness;
using tcos::HostValue;

inline HostValue text(const std::string& utf8) {
    return HostValue::text(utf8);
}
inline HostValue num(double value) {
    return HostValue::number(value);
}
inline HostValue i32(std::int32_t value) {
    return HostValue::int32(value);
}
inline HostValue u32(std::uint32_t value) {
    return HostValue::uint32(value);
}
inline HostValue mat(std::size_t rows, std::size_t columns, const std::vector<double>& columnMajor) {
    return HostValue::matrix(rows, columns, columnMajor);
}
inline HostValue col3(double x, double y, double z) {
    return HostValue::matrix(3, 1, {x, y, z});
}
inline HostValue row3(double x, double y, double z) {
    return HostValue::matrix(1, 3, {x, y, z});
}
inline HostValue identity3() {
    return HostValue::matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

// A constructor call: the new object.
inline HostValue make(const std::string& cls, const std::vector<HostValue>& args) {
    return HostHarness::call("vyrimport." + cls, cls, args).at(0);
}
// A static call or constructor of a class, all outputs.
inline CallResult callClass(const std::string& cls, const std::string& method,
                            const std::vector<HostValue>& args) {
    return HostHarness::call("vyrimport." + cls, method, args);
}
// An instance method: its first output (or nothing).
inline HostValue on(const HostValue& self, const std::string& method,
                    const std::vector<HostValue>& rest = {}) {
    CallResult r = HostHarness::callOn(self, method, rest);
    return r.outputs.empty() ? HostValue() : r.outputs[0];
}
inline std::string textOf(const HostValue& self, const std::string& method,
                          const std::vector<HostValue>& rest = {}) {
    return on(self, method, rest).asText();
}
inline bool isEmpty(const HostValue& object) {
    return HostHarness::call("vyrimport.MBBase", "isEmpty", {object}).at(0).asInt32() == 1;
}
// The toolkit object behind two host objects is the same when a name set through one is read through
// the other.
inline bool sameToolkitObject(const HostValue& a, const HostValue& b) {
    std::string saved = textOf(a, "getName");
    on(a, "setName", {text("probe-of-identity")});
    bool same = textOf(b, "getName") == "probe-of-identity";
    on(a, "setName", {text(saved)});
    return same;
}

// The toolkit object that a host object holds, as T (null when it holds none or another class), to
// check what the toolkit received.
template <class T>
boost::shared_ptr<T> toolkitOf(const HostValue& object) {
    COSInterface* o = object.objectAt0();
    if (o == nullptr)
        return nullptr;
    auto* holder =
        static_cast<vyr_toolkit_tvi::VyrmHolder*>(o->getInstanceData(o->getObjectClass()->getInternedName()));
    return holder == nullptr ? nullptr : boost::dynamic_pointer_cast<T>(holder->object);
}

// Registers the package once per process and checks after every test that no host object, host
// reference, host array or toolkit object outlived it.
class Program : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { TVInitialize_vyr_tvi(); }
    void SetUp() override {
        HostHarness::clearFailures();
        objects_ = COSInterface::liveCount();
        references_ = COSInterface::liveReferences();
        arrays_ = txLiveArrays();
        toolkit_ = vyr_toolkit::LiveObjects::total();
    }
    void TearDown() override {
        HostHarness::clearFailures();
        EXPECT_EQ(COSInterface::liveCount(), objects_) << "host objects leaked";
        EXPECT_EQ(COSInterface::liveReferences(), references_) << "host references leaked";
        EXPECT_EQ(txLiveArrays(), arrays_) << "host arrays leaked";
        EXPECT_EQ(vyr_toolkit::LiveObjects::total(), toolkit_) << "toolkit objects leaked";
    }

  private:
    std::size_t objects_ = 0;
    long references_ = 0;
    std::size_t arrays_ = 0;
    std::size_t toolkit_ = 0;
};

}  // namespace host
