/*
 * Runs a translation and reads its XML back into the toolkit's model, so that tests can inspect
 * objects instead of text. The instance helpers search that tree, and trianglePart supplies parts
 * with a simple solid. The fixture counts live toolkit objects and notes the working directory
 * before each test, then compares both afterwards to expose leaks.
 */
#include "TranslatorSupport.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>

#include "vyr_api/vyr_api.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/LiveObjects.h"

namespace translator_test {

Translation translate(creo::Model& root, const std::string& folder, const TranslateOptions& options) {
    ExportSettings settings;
    settings.exportFrames = options.exportFrames;
    settings.framePrefix = options.framePrefix;
    Translation result;
    {
        // The translator is destroyed at the end of this block, before the tree is built from the
        // XML text.
        proe2mb::XMLTranslator translator(settings);
        translator.SetClock(creo_test::fixedTime);
        result.status =
            translator.Translate(root.handle(), "9.0 - M120", options.target, folder, &result.xml);
    }
    VyrtError status = VYRT_UNKNOWN_ERROR;
    result.tree = vyr_toolkit::Cad2MB::readFromXML(status, result.xml, result.units);
    return result;
}

std::vector<const vyr_toolkit::CadModelRef*> instances(const vyr_toolkit::CadModel& root) {
    std::vector<const vyr_toolkit::CadModelRef*> all;
    // The lambda calls itself, so it needs a named std::function. An instance is listed before
    // those beneath it, and a model placed twice is walked once per placement.
    std::function<void(const vyr_toolkit::CadModel&)> walk = [&](const vyr_toolkit::CadModel& model) {
        for (const auto& ref : model.getCadModelRefs()) {
            all.push_back(ref.get());
            walk(*ref->placedModel());
        }
    };
    walk(root);
    return all;
}

const vyr_toolkit::CadModelRef* instanceAt(const vyr_toolkit::CadModel& root, const std::string& path) {
    for (const vyr_toolkit::CadModelRef* ref : instances(root))
        if (ref->path == path)
            return ref;
    return nullptr;
}

creo::Model& trianglePart(creo::Session& session, const std::wstring& name, creo::UnitSystem units,
                          double mass) {
    creo::MassProperties properties;
    properties.mass = mass;
    properties.volume = 1;
    properties.surfaceArea = 1;
    // Only the diagonal is set here, to 1 in each direction.
    properties.inertia[0][0] = properties.inertia[1][1] = properties.inertia[2][2] = 1;
    creo::Model& part = session.addPart(name, units);
    part.geometry = std::make_shared<TriangleGeometry>(properties);
    return part;
}

std::size_t liveCadObjects() {
    std::size_t n = 0;
    for (const char* kind : {"CadModel", "CadModelRef", "AssemComp", "Constrain", "CadCS", "Cad2MB"})
        n += vyr_toolkit::LiveObjects::count(kind);
    return n;
}

namespace {

std::string currentDirectory() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

}  // namespace

void TranslatorTest::SetUp() {
    objectsBefore = liveCadObjects();
    directoryBefore = currentDirectory();
}

void TranslatorTest::TearDown() {
    // The clean-up runs before the comparisons. Locals of the test body, such as a returned tree,
    // are already gone by now and must not be counted, while the fixture's own host and folder
    // still exist.
    vyr_toolkit::CadFaults::clear();
    vyrt_disconnectfrom_talvox();
    vyrt_set_units(0, 0);
    EXPECT_EQ(liveCadObjects(), objectsBefore);
    EXPECT_EQ(currentDirectory(), directoryBefore);
}

}  // namespace translator_test
