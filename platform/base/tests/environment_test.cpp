#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Environment.h"
#include "platform/ScopedEnvironment.h"

using platform::Environment;
using platform::ScopedEnvironment;

TEST(Environment, SnapshotHidesProcessEnvironment) {
    ::setenv("VYR_ENV_PROBE", "process", 1);
    EXPECT_EQ(Environment::value("VYR_ENV_PROBE"), "process");
    {
        ScopedEnvironment env({{"OTHER", "x"}});
        EXPECT_FALSE(Environment::isSet("VYR_ENV_PROBE"));
        EXPECT_EQ(Environment::value("OTHER"), "x");
        Environment::set("VYR_ENV_PROBE", "snap");
        EXPECT_EQ(Environment::value("VYR_ENV_PROBE"), "snap");
        Environment::unset("OTHER");
        EXPECT_FALSE(Environment::get("OTHER").has_value());
    }
    EXPECT_EQ(Environment::value("VYR_ENV_PROBE"), "process");
    EXPECT_FALSE(Environment::usingSnapshot());
    ::unsetenv("VYR_ENV_PROBE");
}

TEST(Environment, NestedScopesRestoreOuterSnapshot) {
    ScopedEnvironment outer({{"A", "1"}});
    {
        ScopedEnvironment inner({{"B", "2"}});
        EXPECT_FALSE(Environment::isSet("A"));
    }
    EXPECT_EQ(Environment::value("A"), "1");
    EXPECT_FALSE(Environment::isSet("B"));
}

TEST(Environment, EmptyValueIsSetButEmpty) {
    ScopedEnvironment env({{"EMPTY", ""}});
    EXPECT_TRUE(Environment::isSet("EMPTY"));
    EXPECT_EQ(Environment::value("EMPTY"), "");
}
