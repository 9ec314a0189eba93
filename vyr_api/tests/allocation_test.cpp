// Failed allocations inside the flat functions. This test program replaces the global allocation
// functions, so that a test can make every allocation fail for the length of one call.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "com/Com.h"
#include "talvox/TalvoxTestHost.h"
#include "vyr_api/vyr_api.h"

namespace {

std::atomic<bool> failAllocations{false};

// Every allocation fails while it lives.
class NoMemory {
  public:
    NoMemory() { failAllocations = true; }
    ~NoMemory() { failAllocations = false; }
    NoMemory(const NoMemory&) = delete;
    NoMemory& operator=(const NoMemory&) = delete;
};

}  // namespace

// The replacements below pair malloc with free; the compiler cannot see that they belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (!failAllocations) {
        if (void* p = std::malloc(size == 0 ? 1 : size))
            return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

const double kValues[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

class AllocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The host link exists already, so that the calls below reach their own allocations.
        ASSERT_EQ(vyrt_disconnectfrom_talvox(), 0);
        ASSERT_EQ(vyrt_create_cadmodel(&model, "m", 1, kValues, kValues, 1, 1, "", nullptr), 0);
        ASSERT_EQ(vyrt_create_cadmodelref(&ref, "r", "1", model, kValues, kValues, 1, 0, 0, nullptr), 0);
        ASSERT_EQ(vyrt_create_cad2mb(&converter, model, "g", "c", "d", "u", "m"), 0);
    }
    void TearDown() override {
        for (vyrt_handle h : {model, ref, converter})
            vyrt_release_object(h);
        vyrt_disconnectfrom_talvox();
        EXPECT_EQ(com::oleInitCount(), 0);
    }

    talvox::TalvoxTestHost host;
    vyrt_handle model = nullptr;
    vyrt_handle ref = nullptr;
    vyrt_handle converter = nullptr;
};

TEST_F(AllocationTest, HostCommandsReportAFailedAllocationAs1) {
    struct Case {
        const char* what;
        int (*call)();
    };
    const Case cases[] = {
        {"connect", [] { return vyrt_connectto_talvox(); }},
        {"help", [] { return vyrt_open_help(nullptr); }},
        {"help with a topic", [] { return vyrt_open_help("vyrimport/Body"); }},
        {"demo", [] { return vyrt_open_demo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        try {
            NoMemory noMemory;
            status = c.call();
        } catch (...) {
            ADD_FAILURE() << "an exception left the flat interface";
        }
        EXPECT_EQ(status, 1);
        // A connect attempt that failed half-way leaves OLE as it found it.
        EXPECT_EQ(com::oleInitCount(), 0);
        EXPECT_TRUE(host.commands().empty());
    }
}

TEST_F(AllocationTest, ModelFunctionsReportAFailedAllocationAs1) {
    vyrt_handle out = &out;
    {
        NoMemory noMemory;
        EXPECT_EQ(vyrt_create_cadmodel(&out, "a name longer than a short text", 1, kValues, kValues, 1, 1, "",
                                       nullptr),
                  1);
    }
    EXPECT_EQ(out, nullptr);
    out = &out;
    {
        NoMemory noMemory;
        EXPECT_EQ(vyrt_cadmodelref_getcadmodel(&out, ref), 1);
    }
    EXPECT_EQ(out, &out);
    char* text = reinterpret_cast<char*>(&out);
    {
        NoMemory noMemory;
        EXPECT_EQ(vyrt_write_xml(&text, converter, ""), 1);
    }
    EXPECT_EQ(text, nullptr);
}

}  // namespace
