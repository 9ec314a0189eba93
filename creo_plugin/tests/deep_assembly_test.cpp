#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <nlohmann/json.hpp>
#include <string>

#include "TestSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureError.h"
#include "fixture/FixtureLoader.h"

using namespace creo_test;

namespace {

// A chain of `depth` assemblies, each holding the next, the last holding one part; every level
// flexible, so that the walk also recurses for constraints.
std::string assemblyChain(int depth) {
    nlohmann::json models = nlohmann::json::array();
    for (int level = 0; level < depth; ++level) {
        const std::string next = level + 1 < depth ? "A" + std::to_string(level + 1) : "P";
        models.push_back({{"name", "A" + std::to_string(level)},
                          {"kind", "assembly"},
                          {"components", {{{"model", next}, {"underconstrained", true}}}}});
    }
    models.push_back({{"name", "P"},
                      {"kind", "part"},
                      {"shape", {{"primitives", {{{"kind", "sphere"}, {"radius", 1}}}}}}});
    return nlohmann::json{{"root", "A0"}, {"models", models}}.dump();
}

}  // namespace

// The deepest chain the loader accepts is exported whole, without exhausting the stack.
TEST(DeepAssembly, TheDeepestChainTheLoaderAcceptsIsExportedWhole) {
    const fixture::Fixture source = fixture::parseFixture(assemblyChain(200), "chain.json");
    creo::Session session;
    creo::Model& root = creo::fillSession(session, source);
    TempFolder folder;
    ExportResult result = runExport(root, folder.path(), "chain");
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    EXPECT_EQ(doc.select_nodes("//Instance").size(), 200u);
    EXPECT_EQ(doc.select_nodes("/*/Assemblies/Assembly").size(), 199u);
    EXPECT_TRUE(fileExists(folder.file("p_prt.step")));
    EXPECT_EQ(session.liveAllocations(), 0u);
    EXPECT_THROW(fixture::parseFixture(assemblyChain(201), "chain.json"), fixture::FixtureError);
}
