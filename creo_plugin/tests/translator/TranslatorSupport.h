#pragma once

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "XMLTranslator.h"
#include "creo/Session.h"
#include "creo/TriangleGeometry.h"
#include "talvox/TalvoxTestHost.h"
#include "vyr_toolkit/Cad2MB.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/CadUnit.h"

namespace translator_test {

// One translation of a root assembly, and the toolkit's model read back from its XML.
struct Translation {
    int status = -1;
    std::string xml;
    boost::shared_ptr<vyr_toolkit::Cad2MB> tree;  // null when the XML did not read back
    vyr_toolkit::CadUnit units;
};

struct TranslateOptions {
    bool exportFrames = false;
    std::string framePrefix = "QORBEL_";
    std::string target;  // file the toolkit also writes, if any
};

Translation translate(creo::Model& root, const std::string& folder, const TranslateOptions& options = {});

// Every instance of the tree by path text, depth first.
std::vector<const vyr_toolkit::CadModelRef*> instances(const vyr_toolkit::CadModel& root);
const vyr_toolkit::CadModelRef* instanceAt(const vyr_toolkit::CadModel& root, const std::string& path);

// Each test has a host of its own and ends with no toolkit object, no Creo allocation and the
// working directory it began in.
class TranslatorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    talvox::TalvoxTestHost host;
    creo_test::TempFolder folder;
    std::size_t objectsBefore = 0;
    std::string directoryBefore;
};

using creo::TriangleGeometry;

// A part of the given mass (unit inertia, centre at the origin) with a triangle as its solid.
creo::Model& trianglePart(creo::Session& session, const std::wstring& name, creo::UnitSystem units = {},
                          double mass = 1.0);

// Live toolkit objects of the CAD side.
std::size_t liveCadObjects();

}  // namespace translator_test
