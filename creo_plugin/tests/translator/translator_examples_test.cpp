/*
 * Runs the example assemblies through both the exporter and the translator and uses the exporter's
 * XML as the reference. The exporter's instance tree is flattened into a map keyed by id path, and
 * each translated instance is looked up there by its own path. Suppressed components have to be
 * passed over first, because the translator visits them and the exporter does not write them.
 * Rotation layout and translation unit also differ between the two outputs and are brought
 * together before they are compared. A second test follows the geometry file names down the tree
 * and reads each mesh back.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <RWStl.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "TranslatorSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "vyr_toolkit/Constrain.h"
#include "vyr_toolkit/util.h"
#include "testsupport/Folders.h"

using namespace translator_test;
using creo_test::exampleFiles;

namespace {

// Reading stops at the first token that is not a number, and an empty text gives an empty vector.
// A caller has to check the size before it indexes the result.
std::vector<double> numbersOf(const char* text) {
    std::vector<double> values;
    std::istringstream in(text);
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

// The exporter's placement of one instance, by the translator's path text.
struct Placement {
    std::vector<double> rotation;  // as the exporter writes it: the matrix column by column
    std::vector<double> translation;
    std::string model;
    bool grounded;
    bool flexible;  // a sub-assembly not written as rigid
};

// Fills the map depth first, with the parent's path and a slash before each id: instance 2 inside
// instance 1 gets the key "1/2". The prefix is empty at the top level, so keys never begin with a
// slash.
void collectInstances(const pugi::xml_node& parent, const std::string& prefix,
                      std::map<std::string, Placement>& out) {
    for (pugi::xml_node instance : parent.children("Instance")) {
        const std::string path = prefix + instance.attribute("uid").value();
        const std::string entity = instance.attribute("entityUid").value();
        pugi::xml_node transform = instance.child("Transform");
        // The kind is read from the last four characters of the entity uid, and the same four are
        // cut off to get the model name: "ARM_asm" gives an assembly named "ARM".
        const bool assembly = entity.size() > 4 && entity.substr(entity.size() - 4) == "_asm";
        out[path] = Placement{numbersOf(transform.child_value("Rotation")),
                              numbersOf(transform.child_value("Translation")),
                              entity.substr(0, entity.size() - 4), instance.attribute("grounded").as_bool(),
                              assembly && !instance.attribute("rigid").as_bool()};
        collectInstances(instance, path + "/", out);
    }
}

// Constraints the translator makes: every one not ignored and not a fixed or default placement,
// whose sides can be read.
std::size_t translatableConstraints(const creo::Model& model) {
    // A model is counted again at each place where it is used: a sub-assembly with 3 such
    // constraints placed twice adds 6. constraintsOf walks the tree the same way, so the two
    // totals can be compared.
    std::size_t n = 0;
    for (const creo::Component& component : model.features()) {
        // A component without a model is left out together with its own constraints, and there is
        // nothing below it to descend into.
        if (component.model == nullptr)
            continue;
        for (const creo::Constraint& c : component.constraints)
            if ((c.attributes & 0x20) == 0 && c.type != 10 && c.type != 13)
                ++n;
        n += translatableConstraints(*component.model);
    }
    return n;
}

// Adds the model's own constraints to those of each placed model beneath it, once per reference
// and not once per distinct model.
std::size_t constraintsOf(const vyr_toolkit::CadModel& model) {
    std::size_t n = model.getConstrains().size();
    for (const auto& ref : model.getCadModelRefs())
        n += constraintsOf(*ref->placedModel());
    return n;
}

// The length unit in which an instance's translation is given: its holder's.
double holderMetres(creo::Model& root, const std::string& path) {
    creo::Model* holder = &root;
    std::istringstream ids(path);
    std::vector<int> chain;
    for (std::string id; std::getline(ids, id, '/');)
        chain.push_back(std::stoi(id));
    // The last id is the instance itself, so dropping it leaves the way to its holder. For "4/2/7"
    // the walk goes through 4 and 2; for "3" nothing is left and the holder is the root. The path
    // must hold at least one id, as pop_back needs a non-empty vector.
    chain.pop_back();
    for (int id : chain)
        holder = holder->findFeature(id)->model;
    return creo::metresPerLengthUnit(holder->units.length);
}

// The visit walks every component feature, suppressed ones too, which the exporter leaves out.
bool suppressed(creo::Model& root, const std::string& path) {
    creo::Model* holder = &root;
    std::istringstream ids(path);
    // The walk starts at the root and stops at the first suppressed component, so an instance
    // below a suppressed sub-assembly counts as suppressed too, whatever its own status.
    for (std::string id; std::getline(ids, id, '/');) {
        creo::Component* component = holder->findFeature(std::stoi(id));
        if (component->status == PRO_FEAT_SUPPRESSED)
            return true;
        holder = component->model;
    }
    return false;
}

class TranslatorExamples : public TranslatorTest {
  protected:
    static void SetUpTestSuite() {
        // The messenger is shared by the whole process, so removing its printers once per suite
        // silences the geometry library's output for the tests that follow as well.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    }
};

}  // namespace

TEST_F(TranslatorExamples, EveryExampleReadsBackWithTheExportersInstancesPlacementsFlagsModelsAndUnits) {
    const std::vector<std::string> files = exampleFiles(testsupport::examplesFolder());
    // Without this check an empty or wrong examples folder would let the loop run zero times and
    // the test pass.
    ASSERT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        creo::Session session;
        creo::Model& root = creo::fillSession(session, fixture::loadFixture(file));
        creo_test::TempFolder exported;
        creo_test::ExportOptions exportOptions;
        exportOptions.format = GeometryFormat::STL;
        creo_test::ExportResult exporter =
            creo_test::runExport(root, exported.path(), "example", exportOptions);
        ASSERT_EQ(exporter.failure, "");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(exporter.xml.c_str()));
        pugi::xml_node top = doc.child("KestraneMultibodyImportXML");

        // The translator gets a folder of its own, so its geometry files cannot mix with those of
        // the exporter run above.
        creo_test::TempFolder geometry;
        Translation result = translate(root, geometry.path());
        ASSERT_EQ(result.status, 0);
        ASSERT_TRUE(result.tree) << result.xml;
        // This reference points into result, which therefore has to stay alive for the rest of the
        // loop body.
        const vyr_toolkit::CadModel& tree = *result.tree->getRoot();

        EXPECT_EQ(util::fromMassUnitToStr(result.units.massUnit),
                  top.child("ModelUnits").attribute("mass").value());
        EXPECT_EQ(util::fromLengthUnitToStr(result.units.lengthUnit),
                  top.child("ModelUnits").attribute("length").value());

        std::map<std::string, Placement> expected;
        collectInstances(top.child("RootAssembly").child("InstanceTree"), "", expected);
        std::set<std::string> paths;
        for (const vyr_toolkit::CadModelRef* ref : instances(tree)) {
            SCOPED_TRACE(ref->path);
            if (suppressed(root, ref->path))
                continue;
            paths.insert(ref->path);
            auto found = expected.find(ref->path);
            ASSERT_NE(found, expected.end());
            const Placement& placement = found->second;
            EXPECT_EQ(ref->placedModel()->name, placement.model);
            EXPECT_EQ(ref->isFixed, placement.grounded);
            EXPECT_EQ(ref->isFlexible, placement.flexible);
            // Must come before the index loop, which would read past the end if the Rotation text
            // were short or absent.
            ASSERT_EQ(placement.rotation.size(), 9u);
            // The toolkit's matrix is row by row and the exporter's column by column, so the
            // indices are swapped: for r = 0 and c = 1, element 1 is compared with element 3.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(ref->rotation[r * 3 + c], placement.rotation[c * 3 + r], 1e-12);
            // The exporter writes translations in the root's unit, the toolkit in the holder's.
            const double toRoot =
                holderMetres(root, ref->path) / creo::metresPerLengthUnit(root.units.length);
            // For an inch holder under a millimetre root the factor is 0.0254 / 0.001 = 25.4, so a
            // translation of 2 is compared with 50.8.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(ref->translation[c] * toRoot, placement.translation[c], 1e-9);
        }
        std::set<std::string> expectedPaths;
        for (const auto& entry : expected)
            expectedPaths.insert(entry.first);
        // The lookup in the loop shows that each translated path is known to the exporter; this
        // comparison adds the other direction, that no exported path is missing from the tree.
        EXPECT_EQ(paths, expectedPaths);

        // The exporter names its root on the RootAssembly element, so that name is put in first.
        // Being sets, both sides hold a model used several times just once.
        std::set<std::string> models, exportedModels{top.child("RootAssembly").attribute("name").value()};
        for (const vyr_toolkit::CadModelRef* ref : instances(tree))
            if (!suppressed(root, ref->path))
                models.insert(ref->placedModel()->name);
        // The root is not an instance of anything, so the loop above cannot reach its name.
        models.insert(tree.name);
        for (const char* list : {"Assemblies", "Parts"})
            for (pugi::xml_node model : top.child(list).children())
                exportedModels.insert(model.attribute("name").value());
        EXPECT_EQ(models, exportedModels);
        // Neither count leaves out suppressed components, unlike the path and model comparisons
        // above.
        EXPECT_EQ(constraintsOf(tree), translatableConstraints(root));
    }
}

TEST_F(TranslatorExamples, EveryGeometryFileNamedInTheModelIsWrittenAndEveryPartIsCovered) {
    for (const std::string& file : exampleFiles(testsupport::examplesFolder())) {
        SCOPED_TRACE(file);
        creo::Session session;
        creo::Model& root = creo::fillSession(session, fixture::loadFixture(file));
        creo_test::TempFolder geometry;
        Translation result = translate(root, geometry.path());
        ASSERT_EQ(result.status, 0);
        ASSERT_TRUE(result.tree);
        // A std::function is used because the lambda has to call itself. The covered flag is
        // passed by value, so a file found in one branch says nothing about its siblings.
        std::function<void(const vyr_toolkit::CadModel&, bool)> check =
            [&](const vyr_toolkit::CadModel& model, bool covered) {
                if (!model.geomFileName.empty()) {
                    // The reader gives a null handle when a file is absent or unreadable, so one
                    // check covers a missing file, a broken one and a mesh without triangles.
                    Handle(Poly_Triangulation) mesh =
                        RWStl::ReadFile(geometry.file(model.geomFileName).c_str());
                    EXPECT_TRUE(!mesh.IsNull() && mesh->NbTriangles() > 0) << model.geomFileName;
                    // One file for a sub-assembly stands for everything beneath it, so parts
                    // further down need no file of their own.
                    covered = true;
                }
                // A model without references is taken as a part: either it or a model above it
                // must have named a file.
                if (model.getCadModelRefs().empty()) {
                    EXPECT_TRUE(covered) << "no geometry for part " << model.name;
                }
                for (const auto& ref : model.getCadModelRefs())
                    check(*ref->placedModel(), covered);
            };
        check(*result.tree->getRoot(), false);
    }
}
