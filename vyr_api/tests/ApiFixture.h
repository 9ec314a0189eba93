/*
 * Gives API tests sample values, helpers that create handles, and a base fixture that compares the
 * number of live toolkit objects before and after each test. Handles from the helpers belong to
 * the test, which must release them before TearDown counts.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "vyr_api/vyr_api.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/LiveObjects.h"

// Values that the flat functions read.
const double kInertia[6] = {1, 2, 3, 0, 0, 0};
const double kZero3[3] = {0, 0, 0};
const double kAxis[3] = {0, 0, 1};
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

inline std::size_t liveCadObjects() {
    std::size_t n = 0;
    for (const char* kind : {"CadModel", "CadModelRef", "AssemComp", "Constrain", "CadCS", "Cad2MB"})
        n += vyr_toolkit::LiveObjects::count(kind);
    return n;
}

inline vyrt_handle newModel(const char* name) {
    vyrt_handle h = nullptr;
    // An expectation, since gtest's fatal assertions need a function returning void.
    EXPECT_EQ(vyrt_create_cadmodel(&h, name, 1, kInertia, kZero3, 1, 1, "", nullptr), 0);
    return h;
}

inline vyrt_handle newRef(const char* path, vyrt_handle model) {
    vyrt_handle h = nullptr;
    EXPECT_EQ(vyrt_create_cadmodelref(&h, path, path, model, kIdentity, kZero3, 1, 0, 0, nullptr), 0);
    return h;
}

// Every test leaves no toolkit object, no injected fault and no host link behind.
class ApiTest : public ::testing::Test {
  protected:
    // Counts are compared with this start value, so objects left by an earlier test do not fail
    // later ones.
    void SetUp() override { objectsBefore = liveCadObjects(); }
    void TearDown() override {
        vyr_toolkit::CadFaults::clear();
        vyrt_disconnectfrom_talvox();
        vyrt_set_units(0, 0);
        EXPECT_EQ(liveCadObjects(), objectsBefore);
    }
    std::size_t objectsBefore = 0;
};
