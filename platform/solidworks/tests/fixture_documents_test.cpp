#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "fixture/FixtureError.h"
#include "fixture/FixtureLoader.h"
#include "platform/Environment.h"
#include "solidworks/Application.h"
#include "solidworks/Calls.h"
#include "solidworks/Component.h"
#include "solidworks/Configuration.h"
#include "solidworks/Document.h"
#include "solidworks/Feature.h"
#include "solidworks/FixtureDocuments.h"
#include "solidworks/Mate.h"
#include "solidworks/MateEntity.h"

namespace fs = std::filesystem;

namespace {

// VYR_SOURCE_DIR has to name the folder that contains examples, or the example files are not
// found.
fs::path examplePath(const std::string& name) {
    return fs::path(platform::Environment::value("VYR_SOURCE_DIR")) / "examples" / name;
}

class FixtureDocumentsTest : public ::testing::Test {
  protected:
    void SetUp() override { sw::Calls::reset(); }
    void TearDown() override { sw::Calls::reset(); }

    // Opens into the fixture's own application, so a test can go on to ask that application for
    // the part documents that came with the root.
    sw::Document& open(const std::string& example) {
        return sw::openFixture(*application.get(), fixture::loadFixture(examplePath(example).string()));
    }

    // Flattens the active configuration's tree and compares full names, so a nested component is
    // found by its path, such as "SHOULDER/BRACKET", and not by its last part alone.
    static sw::Component* find(sw::Document& document, const std::wstring& name) {
        std::vector<sw::Component*> all;
        document.activeConfiguration()->rootComponent->collect(all);
        for (sw::Component* component : all)
            if (component->name == name)
                return component;
        return nullptr;
    }

    // Mates are sub-features of a feature of type MateGroup, so other features are passed over.
    // The pointer returned still belongs to the document.
    static sw::Feature* mate(sw::Document& document, const std::wstring& name) {
        for (const auto& feature : document.features)
            if (feature->typeName == L"MateGroup")
                for (const auto& sub : feature->subFeatures)
                    if (sub->name == name)
                        return sub.get();
        return nullptr;
    }

    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
};

TEST_F(FixtureDocumentsTest, EveryExampleOpensWithItsRootActive) {
    for (const char* example : {"two_part.json", "robot_arm.json", "mixed_units.json"}) {
        // A new application per example means that activeDocument() cannot be left over from the
        // example before.
        com::ComPtr<sw::Application> fresh = sw::make<sw::Application>();
        sw::Document& root =
            sw::openFixture(*fresh.get(), fixture::loadFixture(examplePath(example).string()));
        EXPECT_EQ(fresh->activeDocument(), &root) << example;
        EXPECT_EQ(root.type, sw::swDocASSEMBLY) << example;
        EXPECT_TRUE(root.visible) << example;
    }
}

TEST_F(FixtureDocumentsTest, TreesNameComponentsByPathAndPlaceThemInMetresInTheHoldersCoordinates) {
    sw::Document& root = open("robot_arm.json");
    EXPECT_EQ(root.path, L"C:\\Models\\ROBOT_ARM.SLDASM");
    sw::Component* shoulder = find(root, L"SHOULDER");
    ASSERT_NE(shoulder, nullptr);
    // Values 0 to 8 hold the images of the three axes row by row and 9 to 11 the translation, so
    // index 11 is the z shift: 0.14 m, or 140 mm.
    EXPECT_NEAR(shoulder->transform.values[11], 0.14, 1e-12);
    sw::Component* bracket = find(root, L"SHOULDER/BRACKET");
    ASSERT_NE(bracket, nullptr);
    ASSERT_NE(bracket->document, nullptr);
    // The document's key is SHOULDER_BRACKET, with an underscore, while the component's name has a
    // slash: one names the model, the other the place in the tree.
    EXPECT_EQ(bracket->document->key(), "SHOULDER_BRACKET");
    // The sub-assembly document has a tree of its own, named from itself down.
    sw::Document* sub = shoulder->document;
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(find(*sub, L"BRACKET"), nullptr);
    EXPECT_FALSE(sub->visible);
    // A 30 degree turn about z: the x axis's image is row 0.
    EXPECT_NEAR(shoulder->transform.values[0], std::cos(M_PI / 6), 1e-12);
    // Row 0 is about (0.866, 0.5), since a positive turn takes x towards y. A matrix stored by
    // columns would have -0.5 at this index and fail.
    EXPECT_NEAR(shoulder->transform.values[1], std::sin(M_PI / 6), 1e-12);
    // Nested components carry the chain of placements.
    const sw::Component* inSub = find(*sub, L"BRACKET");
    // The bracket's place within the sub-assembly applies first, then the sub-assembly's place in
    // the root. Swapping the two would turn the wrong offset and give another position.
    const sw::Transform chained = inSub->transform.followedBy(shoulder->transform);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(bracket->transform.values[i], chained.values[i], 1e-12) << i;
}

TEST_F(FixtureDocumentsTest, UnnamedComponentsAreNumberedPerModel) {
    sw::Document& root =
        sw::openFixture(*application.get(), fixture::parseFixture(R"({"root": "A", "models": [
        {"name": "A", "kind": "assembly", "components": [{"model": "P"}, {"name": "KEPT", "model": "P"}, {"model": "P"}]},
        {"name": "P", "kind": "part", "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}}]})",
                                                                  "names.json"));
    std::vector<std::wstring> names;
    for (const auto& child : root.activeConfiguration()->rootComponent->children)
        names.push_back(child->name);
    // A component with a name of its own uses up no number, so the third one is P-2 and not P-3.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"P-1", L"KEPT", L"P-2"}));
}

TEST_F(FixtureDocumentsTest, StatesComeFromTheNeutralFields) {
    sw::Document& root = open("robot_arm.json");
    EXPECT_EQ(find(root, L"TOOL_CHANGER")->suppression, sw::swComponentSuppressed);
    EXPECT_EQ(find(root, L"CABLE_CLIP")->suppression, sw::swComponentFullyResolved);
    EXPECT_EQ(find(root, L"CAMERA")->visible, 0);
    EXPECT_EQ(find(root, L"BASE")->fixed, 1);
    EXPECT_EQ(find(root, L"CAMERA")->fixed, 0);
    // Flexible exactly when a component below is underconstrained.
    EXPECT_EQ(find(root, L"UPPER_ARM")->solving, 1);
    // SHOULDER holds a BRACKET and is still rigid, so having components below is not enough to
    // make one flexible.
    EXPECT_EQ(find(root, L"SHOULDER")->solving, 0);
    // WRIST sits inside the flexible UPPER_ARM and keeps 0, so the state is not handed down to the
    // components below.
    EXPECT_EQ(find(root, L"UPPER_ARM/WRIST")->solving, 0);
}

TEST_F(FixtureDocumentsTest, MatesJoinEntitiesOfTheHoldersTree) {
    sw::Document& root = open("two_part.json");
    EXPECT_EQ(mate(root, L"PLATE_DEFAULT"), nullptr);  // a default placement fixes the plate instead
    sw::Feature* concentric = mate(root, L"PIN_IN_BORE");
    ASSERT_NE(concentric, nullptr);
    EXPECT_EQ(concentric->typeName, L"MateConcentric");
    // Checked before index 1 is read. The order of the entities matters, as the second one is the
    // pin's.
    ASSERT_EQ(concentric->mate->entities.size(), 2u);
    const sw::MateEntity& pin = *concentric->mate->entities[1].get();
    EXPECT_EQ(pin.referenceType, 1);
    EXPECT_EQ(pin.component->name, L"PIN");
    // The pin axis starts at the pin's origin, placed 20 mm below the assembly's.
    ASSERT_GE(pin.parameters.size(), 6u);
    EXPECT_NEAR(pin.parameters[2], -0.02, 1e-12);
    // The three point coordinates are followed by the three of the direction; a z of 1.0 means
    // that the axis points along the assembly's positive z.
    EXPECT_NEAR(pin.parameters[5], 1.0, 1e-12);
    EXPECT_EQ(mate(root, L"HEAD_ON_PLATE")->mate->mateType, 0);
}

TEST_F(FixtureDocumentsTest, MassPropertiesAreInKilogramsAndMetres) {
    // The root is not needed here: the parts are looked up in the application, which holds them
    // once the fixture is open.
    open("mixed_units.json");
    sw::Document* block = application->findDocument(L"C:\\Models\\LBF_BLOCK.SLDPRT");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->units[0], 3);
    EXPECT_GT(block->massValues.mass, 0.0);
    sw::Document* shaft = application->findDocument(L"C:\\Models\\METRE_SHAFT.SLDPRT");
    ASSERT_NE(shaft, nullptr);
    // The two parts come from one fixture yet report 3 and 2, so the unit belongs to the document
    // and not to the file as a whole.
    EXPECT_EQ(shaft->units[0], 2);
}

TEST_F(FixtureDocumentsTest, SaveAsWritesTheSolidAndRecordsThePreference) {
    sw::Document& root = open("two_part.json");
    (void)root;
    // A bare file name is enough here, where the mass test gives the full path; findDocument
    // answers to both.
    sw::Document* pin = application->findDocument(L"PIN.SLDPRT");
    ASSERT_NE(pin, nullptr);
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("sw_save_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Has to be set before the save, because the entry in saves records the preference at that
    // moment and is compared with this 0 below.
    application->integers[211] = 0;
    EXPECT_TRUE(application->saveDocument(*pin, (folder / "PIN_Default_sldprt.STL").wstring(), 0, 1));
    EXPECT_TRUE(fs::exists(folder / "PIN_Default_sldprt.STL"));
    ASSERT_EQ(application->saves.size(), 1u);
    EXPECT_EQ(application->saves[0].stlUnitPreference, 0);
    // The .IGES name is refused with false. This comes after the size of saves is checked, so that
    // count covers the STL save alone.
    EXPECT_FALSE(application->saveDocument(*pin, (folder / "PIN.IGES").wstring(), 0, 1));
    fs::remove_all(folder);
}

// The block is a bare JSON member without braces around it, ready to be spliced into a component.
// The message is the whole text of the error, file name and JSON pointer included.
struct BadBlock {
    const char* block;
    const char* message;
};

class SolidWorksBlockTest : public ::testing::TestWithParam<BadBlock> {};

TEST_P(SolidWorksBlockTest, IsRejectedWithItsPointer) {
    // The block lands inside the first component of the first model, which is why the expected
    // pointers begin with /models/0/components/0/solidworks. Part P declares the configurations
    // One and Two, so "Three" is well-formed JSON that refers to nothing.
    const std::string text = std::string(R"({"root": "A", "models": [
        {"name": "A", "kind": "assembly", "components": [{"model": "P", )") +
                             GetParam().block + R"(}]},
        {"name": "P", "kind": "part", "solidworks": {"configurations": ["One", "Two"]},
         "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}}]})";
    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
    try {
        sw::openFixture(*application.get(), fixture::parseFixture(text, "bad.json"));
        // Reached when nothing was thrown. An exception of another type passes the handler below
        // and fails the test as well.
        FAIL() << "accepted";
    } catch (const fixture::FixtureError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    // A rejected fixture must leave no half-built documents in the application.
    EXPECT_TRUE(application->documents().empty());
}

// The cases are a name that refers to nothing, a value outside the allowed words, a wrong JSON
// type and an unknown member. For the last, the pointer stops at the solidworks block, since it is
// the member's name that is at fault; the others point to the member itself.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SolidWorksBlockTest,
    ::testing::Values(
        BadBlock{
            R"("solidworks": {"configuration": "Three"})",
            R"(bad.json: /models/0/components/0/solidworks/configuration: the component's model has no configuration "Three")"},
        BadBlock{
            R"("solidworks": {"solving": "loose"})",
            R"(bad.json: /models/0/components/0/solidworks/solving: must be one of "rigid", "flexible", got "loose")"},
        BadBlock{R"("solidworks": {"fixed": 1})",
                 "bad.json: /models/0/components/0/solidworks/fixed: expected true or false, got a number"},
        BadBlock{R"("solidworks": {"colour": 1})",
                 R"(bad.json: /models/0/components/0/solidworks: unknown member "colour")"}));

}  // namespace
