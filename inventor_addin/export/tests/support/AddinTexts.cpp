// The add-in's string table for every test of the exporter, as Activate would select it.
#include <gtest/gtest.h>

#include "Inventor2MbDefines.h"
#include "win32/ResourceModule.h"

const win32::ResourceModule& addinResources();

namespace {

class AddinTexts : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_EQ(addinResources().error(), "");
        resourceHandle() = addinResources().handle();
    }
    void TearDown() override {
        CloseDebugLog();
        resourceHandle() = nullptr;
    }
};

const ::testing::Environment* const texts = ::testing::AddGlobalTestEnvironment(new AddinTexts);

}  // namespace
