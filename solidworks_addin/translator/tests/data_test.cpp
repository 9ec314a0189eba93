/*
 * Checks what the export writes for a single part: its units, file names, mass and visual
 * properties, and coordinate frames. onePart builds the JSON of an assembly that places one part,
 * a test splices its special values in, and some tests then alter the opened document or the
 * application directly. exportPart runs the export, parses the XML and returns the Part element,
 * whose contents the tests compare mostly as exact text. The suites with parameters run one test
 * body over a table of inputs and expected results.
 */
#include <pugixml.hpp>

#include "TranslatorTest.h"

namespace {

// One part P placed once; `partBlock` and `componentBlock` are spliced into its "solidworks" blocks and
// `partExtra` into the part model.
std::string onePart(const std::string& partBlock = "{}", const std::string& componentBlock = "{}",
                    const std::string& partExtra = "") {
    // The two blocks must be complete JSON objects, while partExtra follows the finished shape
    // value and so has to begin with its own comma.
    return R"({"root": "ONE", "models": [
        {"name": "ONE", "kind": "assembly", "components": [{"name": "P_1", "model": "P", "solidworks": )" +
           componentBlock + R"(}]},
        {"name": "P", "kind": "part", "solidworks": )" +
           partBlock + R"(, "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]})" + partExtra +
           "}]}";
}

class DataTest : public TranslatorTest {
  public:
    // The returned node points into the document member, so it is valid until the next load.
    // pugixml gives a null node for a missing child, so a chain of lookups ends in empty text and
    // fails the comparison instead of crashing.
    pugi::xml_node exportPart(const SwExportOptions& options = SwExportOptions()) {
        outcome = run(options);
        EXPECT_FALSE(outcome.failed) << outcome.text;
        EXPECT_TRUE(document.load_string(xml().c_str()));
        return document.child("KestraneMultibodyImportXML").child("Parts").child("Part");
    }

    SwExportOutcome outcome;
    pugi::xml_document document;
};

struct UnitCase {
    long code;
    const char* length;
    long stlUnit;
};

class LengthUnitTest : public DataTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(LengthUnitTest, NamesTheUnitAndWritesStlFilesInIt) {
    openText(onePart(R"({"lengthUnit": )" + std::to_string(GetParam().code) + "}"));
    // No case expects 7 as its STL unit, so finding 7 again after the export shows that the
    // preference was put back and not merely left as the save needed it.
    application->integers[211] = 7;
    SwExportOptions options;
    options.geometryFormat = GeometryFormat::STL;
    const pugi::xml_node part = exportPart(options);
    EXPECT_STREQ(part.child("ModelUnits").attribute("length").value(), GetParam().length);
    EXPECT_STREQ(part.child("ModelUnits").attribute("mass").value(), "kilogram");
    EXPECT_STREQ(part.child("GeometryFile").attribute("name").value(), "P_Default_sldprt.STL");
    EXPECT_STREQ(part.child("GeometryFile").attribute("type").value(), "STL");
    ASSERT_EQ(application->saves.size(), 1u);
    EXPECT_EQ(application->saves[0].stlUnitPreference, GetParam().stlUnit);
    EXPECT_EQ(application->saves[0].version, 0);
    EXPECT_EQ(application->saves[0].options, 1);
    EXPECT_EQ(application->integers[211], 7);
    // The numbers stay in metres whatever the model's unit.
    const pugi::xml_node data = document.child("KestraneMultibodyImportXML").child("DataUnits");
    EXPECT_STREQ(data.attribute("length").value(), "meter");
}

// Codes 5 and 9 are the fallback cases: they are named as meter and saved with STL unit 2, just
// like code 2.
INSTANTIATE_TEST_SUITE_P(Codes, LengthUnitTest,
                         ::testing::Values(UnitCase{0, "millimeter", 0}, UnitCase{1, "centimeter", 1},
                                           UnitCase{2, "meter", 2}, UnitCase{3, "inch", 3},
                                           UnitCase{4, "foot", 4}, UnitCase{8, "micrometer", 8},
                                           UnitCase{5, "meter", 2}, UnitCase{9, "meter", 2}));

TEST_F(DataTest, AnStlUnitPreferenceReadAsMinusOneIsNotPutBack) {
    openText(onePart());
    application->integers[211] = -1;
    SwExportOptions options;
    options.geometryFormat = GeometryFormat::STL;
    exportPart(options);
    // The 0 is the unit set for the save, as in the millimetre case above; an old value of -1 is
    // not written back over it.
    EXPECT_EQ(application->integers[211], 0);
}

TEST_F(DataTest, StepFilesLeaveTheStlPreferenceAlone) {
    openText(onePart());
    exportPart();
    // Looks at the recorded changes and not at the final value, which would also be unchanged
    // after a set and restore.
    for (const sw::PreferenceChange& change : application->preferenceChanges)
        EXPECT_NE(change.preference, 211);
}

struct FileNameCase {
    const char* configuration;
    const char* file;
};

class GeometryFileNameTest : public DataTest, public ::testing::WithParamInterface<FileNameCase> {};

TEST_P(GeometryFileNameTest, ReplacesSeparatorsInTheConfigurationName) {
    // dump adds the quotes and escapes, so A\B goes into the JSON as "A\\B" and is read back with
    // one backslash. The name goes into both the part and the component, so that the component
    // refers to a configuration the part has.
    const std::string name = nlohmann::json(GetParam().configuration).dump();
    openText(onePart(R"({"configurations": [)" + name + "]}", R"({"configuration": )" + name + "}"));
    const pugi::xml_node part = exportPart();
    EXPECT_STREQ(part.child("GeometryFile").attribute("name").value(), GetParam().file);
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + GetParam().file)) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Names, GeometryFileNameTest,
                         ::testing::Values(FileNameCase{"Default", "P_Default_sldprt.STEP"},
                                           FileNameCase{"A/B", "P_A-B_sldprt.STEP"},
                                           FileNameCase{"A\\B", "P_A-B_sldprt.STEP"},
                                           FileNameCase{"A,B^C", "P_A-B-C_sldprt.STEP"},
                                           FileNameCase{"Long Version", "P_Long Version_sldprt.STEP"}));

// Three names come from one path: PartFile drops everything up to the last caret, the Part element
// keeps a^b^P, and the geometry file turns each caret into a hyphen.
TEST_F(DataTest, APartFileNameWithACaretKeepsTheTextAfterItsLastCaret) {
    openText(onePart(R"({"path": "C:\\Library\\a^b^P.SLDPRT"})"));
    const pugi::xml_node part = exportPart();
    EXPECT_STREQ(part.child("PartFile").attribute("name").value(), "P.SLDPRT");
    EXPECT_STREQ(part.attribute("name").value(), "a^b^P");
    EXPECT_STREQ(part.child("GeometryFile").attribute("name").value(), "a-b-P_Default_sldprt.STEP");
}

// The fixture gives millimetres, so 3 becomes 0.003 m and an inertia of 1 becomes 1e-06. The
// centre's 1e-13 mm turns into 1e-16 m, which is written as 0 too. The long decimals are the
// stored doubles at 17 significant digits.
TEST_F(DataTest, InertiaIsWrittenAsTensorEntriesAndATinyProductAsZero) {
    openText(onePart("{}", "{}", R"(, "massProperties": {"mass": 2, "centerOfMass": [1e-13, 0, 3],
        "inertia": {"xx": 1, "yy": 2, "zz": 3, "xy": 1e-10, "yz": 0.5, "zx": -0.25}})"));
    const pugi::xml_node mass = exportPart().child("MassProperties");
    EXPECT_STREQ(mass.child("Mass").text().get(), "2");
    EXPECT_STREQ(mass.child("CenterOfMass").text().get(), "0 0 0.0030000000000000001");
    // xx yy zz yz zx xy in kg m^2; the product of 1e-16 is written 0, not -0.
    EXPECT_STREQ(
        mass.child("Inertia").text().get(),
        "9.9999999999999995e-07 1.9999999999999999e-06 3.0000000000000001e-06 4.9999999999999998e-07 "
        "-2.4999999999999999e-07 0");
}

TEST_F(DataTest, AnInertiaResultOfTheWrongKindEndsTheExportWithEveryElementClosed) {
    openText(onePart());
    application->findDocument(L"P.SLDPRT")->inertiaElementType = VT_I4;
    const SwExportOutcome failed = run();
    ASSERT_TRUE(failed.failed);
    EXPECT_EQ(failed.text, "  GetMomentOfInertia failed");
    pugi::xml_document parsed;
    EXPECT_TRUE(parsed.load_string(xml().c_str()));
    // Ending in these three tags shows that nothing was opened after the part whose inertia
    // failed.
    const std::string end = "</Part>\n</Parts>\n</KestraneMultibodyImportXML>\n";
    EXPECT_EQ(xml().substr(xml().size() - end.size()), end);
}

TEST_F(DataTest, VisualPropertiesScaleTheColourPerTermAndGiveOpacity) {
    openText(onePart("{}", "{}", R"(, "appearance": {"color": [0.5, 1, 0.25], "ambient": 0.5, "diffuse": 1,
        "specular": 0.25, "shininess": 0.125, "transparency": 0.25, "emission": 0})"));
    const pugi::xml_node visual = exportPart().child("VisualProperties");
    // Each row is the colour times the term's factor: ambient 0.5 times (0.5, 1, 0.25) gives 0.25,
    // 0.5, 0.125. The alpha is 1 minus the transparency of 0.25, the same for each term.
    const char* expected[4][4] = {{"Ambient", "0.25", "0.5", "0.125"},
                                  {"Diffuse", "0.5", "1", "0.25"},
                                  {"Specular", "0.125", "0.25", "0.0625"},
                                  {"Emissive", "0", "0", "0"}};
    for (const auto& row : expected) {
        const pugi::xml_node term = visual.child(row[0]);
        EXPECT_STREQ(term.attribute("r").value(), row[1]) << row[0];
        EXPECT_STREQ(term.attribute("g").value(), row[2]) << row[0];
        EXPECT_STREQ(term.attribute("b").value(), row[3]) << row[0];
        EXPECT_STREQ(term.attribute("a").value(), "0.75") << row[0];
    }
    EXPECT_STREQ(visual.child("Shininess").text().get(), "0.125");
}

TEST_F(DataTest, MaterialValuesShorterThanNineAreNotRead) {
    openText(onePart("{}", "{}", R"(, "appearance": {"color": [0.5, 1, 0.25]})"));
    // One value short of the nine needed; the part is still exported, only without its visual
    // properties.
    application->findDocument(L"P.SLDPRT")->materialValues->resize(8);
    EXPECT_FALSE(exportPart().child("VisualProperties"));
}

struct FramesCase {
    bool exportFrames;
    const char* prefix;
    std::vector<std::string> frames;  // empty with exportFrames: an empty Frames element
};

class FramesTest : public DataTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(FramesTest, CoordinateSystemsNamedWithThePrefix) {
    openText(onePart("{}", "{}", R"(, "coordinateSystems": [{"name": "QORBEL_TOP", "origin": [0, 0, 1000]},
        {"name": "HELPER"}, {"name": "MY_QORBEL_SIDE"}])"));
    SwExportOptions options;
    options.exportFrames = GetParam().exportFrames;
    options.framePrefix = GetParam().prefix;
    const pugi::xml_node frames = exportPart(options).child("Frames");
    EXPECT_EQ(static_cast<bool>(frames), GetParam().exportFrames);
    std::vector<std::string> names;
    for (const pugi::xml_node frame : frames.children("Frame")) {
        names.push_back(frame.attribute("name").value());
        EXPECT_STREQ(frame.attribute("uid").value(), frame.attribute("name").value());
    }
    EXPECT_EQ(names, GetParam().frames);
}

// The prefix may stand anywhere in the name, so MY_QORBEL_SIDE matches QORBEL_, and an empty
// prefix matches all three.
INSTANTIATE_TEST_SUITE_P(Prefixes, FramesTest,
                         ::testing::Values(FramesCase{false, "QORBEL_", {}},
                                           FramesCase{true, "QORBEL_", {"QORBEL_TOP", "MY_QORBEL_SIDE"}},
                                           FramesCase{true, "", {"QORBEL_TOP", "HELPER", "MY_QORBEL_SIDE"}},
                                           FramesCase{true, "NONE_", {}}));

TEST_F(DataTest, AFrameIsGivenInItsModelsCoordinatesInMetres) {
    openText(onePart("{}", "{}", R"(, "coordinateSystems": [{"name": "QORBEL_TOP", "origin": [0, 0, 1000],
        "axisAngle": {"axis": [0, 0, 1], "degrees": 90}}])"));
    SwExportOptions options;
    options.exportFrames = true;
    const pugi::xml_node transform = exportPart(options).child("Frames").child("Frame").child("Transform");
    // A quarter turn about z written row by row, with the 1000 mm origin below as 1 m.
    EXPECT_STREQ(transform.child("Rotation").text().get(), "0 -1 0 1 0 0 0 0 1");
    EXPECT_STREQ(transform.child("Translation").text().get(), "0 0 1");
}

}  // namespace
