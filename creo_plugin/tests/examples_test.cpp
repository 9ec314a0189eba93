/*
 * Exports the example fixtures once as STEP and once as STL, and checks the XML against the files
 * on disk. Each round loads one example, fills a new session from it, exports it into a temporary
 * folder and parses the XML that comes back. The geometry names gathered from the Part elements
 * are then used twice: to read each file back with Open CASCADE, and to account for what lies in
 * the folder.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <RWStl.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>
#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "testsupport/Folders.h"

using namespace creo_test;

namespace {

bool stepReadsBack(const std::string& path) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return false;
    // ReadFile only loads the STEP entities. Shapes exist once the roots are transferred, so the
    // count and the null check must come after this call.
    reader.TransferRoots();
    return reader.NbShapes() > 0 && !reader.OneShape().IsNull();
}

bool stlReadsBack(const std::string& path) {
    Handle(Poly_Triangulation) mesh = RWStl::ReadFile(path.c_str());
    return !mesh.IsNull() && mesh->NbTriangles() > 0;
}

class ExampleExport : public ::testing::TestWithParam<GeometryFormat> {
  protected:
    static void SetUpTestSuite() {
        // Open CASCADE's readers report on standard output otherwise.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    }
};

}  // namespace

TEST_P(ExampleExport, EveryExampleGivesValidXmlNamingOnlyGeometryFilesThatExist) {
    const GeometryFormat format = GetParam();
    const std::vector<std::string> files = exampleFiles(testsupport::examplesFolder());
    // With an empty or wrong folder the loop below would run zero times and the test would pass
    // without checking anything.
    ASSERT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        // A failed ASSERT leaves the whole test, so later examples then go unchecked; the trace
        // tells which file stopped it.
        SCOPED_TRACE(file);
        fixture::Fixture source = fixture::loadFixture(file);
        creo::Session session;
        creo::Model& root = creo::fillSession(session, source);
        TempFolder folder;
        ExportOptions options;
        options.format = format;
        options.exportFrames = true;
        ExportResult result = runExport(root, folder.path(), "example", options);
        ASSERT_EQ(result.failure, "");

        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(result.xml.c_str()));
        pugi::xml_node parts = doc.first_element_by_path("KestraneMultibodyImportXML/Parts");
        ASSERT_TRUE(parts);
        std::set<std::string> named;
        std::size_t partCount = 0;
        for (pugi::xml_node part : parts.children("Part")) {
            ++partCount;
            pugi::xml_node geometry = part.child("GeometryFile");
            ASSERT_TRUE(geometry) << part.attribute("name").value();
            const std::string name = geometry.attribute("name").value();
            EXPECT_STREQ(geometry.attribute("type").value(), format == GeometryFormat::STEP ? "STEP" : "STL");
            const std::string path = folder.file(name);
            ASSERT_TRUE(fileExists(path)) << name;
            // insert reports true only the first time a name is seen, so a file named by two parts
            // is read back once.
            if (named.insert(name).second) {
                EXPECT_TRUE(format == GeometryFormat::STEP ? stepReadsBack(path) : stlReadsBack(path))
                    << name;
            }
        }
        EXPECT_GT(partCount, 0u);
        // Each named geometry file is in the folder, and nothing else but the XML is.
        std::size_t filesInFolder = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "example.xml") {
                EXPECT_TRUE(named.count(name)) << "unnamed file " << name;
            }
            ++filesInFolder;
        }
        // The extra entry is example.xml: three distinct geometry names, for instance, must give
        // four entries.
        EXPECT_EQ(filesInFolder, named.size() + 1);
        EXPECT_EQ(session.liveAllocations(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ExampleExport,
                         ::testing::Values(GeometryFormat::STEP, GeometryFormat::STL));
