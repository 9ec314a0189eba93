// The walk over a stand-in Inventor: the description as a golden file, units, mass and visual
// properties, and the instance tree's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "inventor/InventorCodes.h"
#include "support/ExportRun.h"
#include "support/RichRobot.h"
#include "support/TempFolder.h"

namespace {

using inventor::DocumentData;
using inventor::MassData;
using inventor::StyleData;
namespace code = inventor::code;

// The directory comes from a macro that has to be defined as a string when the tests are built.
// Golden files are therefore found wherever the tests run from, and an update writes to that same
// place.
std::string goldenPath(const std::string& name) {
    return std::string(INVENTOR_EXPORT_TEST_SOURCE_DIR) + "/golden/" + name;
}

// Compares with the golden file; INVENTOR_EXPORT_UPDATE_GOLDEN=1 rewrites it instead.
void expectGolden(const std::string& name, const std::string& actual) {
    // Just the presence of the variable counts, so a value of 0 rewrites the file too. The unnamed
    // stream is closed at the end of its statement, before the file is read back, and so the
    // comparison that follows an update sees the new text.
    if (std::getenv("INVENTOR_EXPORT_UPDATE_GOLDEN") != nullptr)
        std::ofstream(goldenPath(name), std::ios::binary) << actual;
    EXPECT_EQ(readFile(goldenPath(name)), actual) << "golden file " << name;
}

StyleData orange() {
    return RichRobot::orange();
}

TEST(ExportWalk, RichAssemblyAsGoldenFile) {
    RichRobot scene(true);
    TempFolder out;
    const ExportRun run = runExport(scene.session, out.file("robot.xml"));
    // This has to stop the test before the comparison, or in update mode the text of a failed
    // export would replace the golden file.
    ASSERT_TRUE(run.succeeded()) << run.failure << "\n" << run.xml;
    expectGolden("rich.xml", run.xml);
}

TEST(ExportWalk, AssemblyWithoutOccurrencesWritesEmptyLists) {
    inventor::Session session;
    session.activate(session.addAssembly("Empty"));
    TempFolder out;
    const ExportRun run = runExport(session, out.file("empty.xml"));
    ASSERT_TRUE(run.succeeded()) << run.failure;
    // An empty list is written as a start tag and an end tag on two lines, not left out and not
    // shortened to a single tag.
    for (const char* list : {"InstanceTree", "Assemblies", "Parts", "Constraints", "Joints"})
        EXPECT_NE(run.xml.find(std::string("<") + list + ">\n</" + list + ">\n"), std::string::npos) << list;
}

// Root units against part units: the root always writes its own, a part only where it differs from
// the root's codes as read.
struct UnitsCase {
    long rootMass, rootLength, partMass, partLength;
    // Holds the middle of the element, from the mass name to the length name: kilogram"
    // length="inch is completed to <ModelUnits mass="kilogram" length="inch"/>.
    const char* rootUnits;
    const char* partUnits;  // null: the part writes none
};

TEST(ExportWalk, ModelUnitsAsATableOverTheUnitCodes) {
    // One differing code is enough for a part to write both units. The second row differs in
    // length alone and the third in mass alone, and each expects the whole element.
    const UnitsCase cases[] = {
        {code::Kilogram, code::Inch, code::Kilogram, code::Inch, "kilogram\" length=\"inch", nullptr},
        {code::Kilogram, code::Inch, code::Kilogram, code::Millimeter, "kilogram\" length=\"inch",
         "kilogram\" length=\"millimeter"},
        {code::Gram, code::Centimeter, code::Slug, code::Centimeter, "gram\" length=\"centimeter",
         "slug\" length=\"centimeter"},
        {code::LbMass, code::Foot, code::Ounce, code::Meter, "lbmass\" length=\"foot",
         "ounce\" length=\"meter"},
        // Micron, yard and mile roots: a part in the root's unit writes none, one in the folded unit does.
        {code::Kilogram, code::Micron, code::Kilogram, code::Micron, "kilogram\" length=\"micron", nullptr},
        {code::Kilogram, code::Micron, code::Kilogram, code::Millimeter, "kilogram\" length=\"micron",
         "kilogram\" length=\"millimeter"},
        {code::Kilogram, code::Yard, code::Kilogram, code::Yard, "kilogram\" length=\"yard", nullptr},
        {code::Kilogram, code::Mile, code::Kilogram, code::Centimeter, "kilogram\" length=\"mile",
         "kilogram\" length=\"centimeter"},
    };
    for (const UnitsCase& c : cases) {
        inventor::Session session;
        auto root = session.addAssembly("Root");
        root->massUnits = c.rootMass;
        root->lengthUnits = c.rootLength;
        auto part = session.addPart("Part");
        part->massUnits = c.partMass;
        part->lengthUnits = c.partLength;
        session.place(*root, part);
        session.activate(root);
        TempFolder out;
        const ExportRun run = runExport(session, out.file("units.xml"));
        ASSERT_TRUE(run.succeeded()) << run.failure;
        const std::string rootLine = std::string("<ModelUnits mass=\"") + c.rootUnits + "\"/>\n";
        // The text in front and behind pins the place as well as the content: the root's units
        // directly follow another element, and DataUnits comes right after them. DataUnits stays
        // kilogram and centimeter whatever the row's codes are.
        EXPECT_NE(
            run.xml.find("\"/>\n" + rootLine + "<DataUnits mass=\"kilogram\" length=\"centimeter\"/>\n"),
            std::string::npos)
            << rootLine;
        // The blank after the name keeps <Parts> from matching. Searching for units from here on
        // passes over the root's own element, which stands earlier in the file.
        const std::size_t partAt = run.xml.find("<Part ");
        ASSERT_NE(partAt, std::string::npos);
        const std::size_t partUnits = run.xml.find("<ModelUnits", partAt);
        if (c.partUnits == nullptr)
            EXPECT_EQ(partUnits, std::string::npos) << rootLine;
        else
            EXPECT_EQ(run.xml.substr(partUnits, run.xml.find('\n', partUnits) - partUnits),
                      std::string("<ModelUnits mass=\"") + c.partUnits + "\"/>")
                << rootLine;
    }
}

TEST(ExportWalk, AnUnlistedUnitEndsTheExport) {
    // The same unknown code is put first into the mass unit and then into the length unit, and
    // each has its own failure text.
    for (const bool massUnit : {true, false}) {
        inventor::Session session;
        auto root = session.addAssembly("Root");
        auto part = session.addPart("Part");
        (massUnit ? part->massUnits : part->lengthUnits) = 11299;
        session.place(*root, part);
        session.activate(root);
        TempFolder out;
        const ExportRun run = runExport(session, out.file("units.xml"));
        EXPECT_EQ(run.failure, massUnit ? "Unsupported mass unit type" : "Unsupported length unit type");
        // Part, Parts and the root are closed on the way out.
        const std::string tail = "</Part>\n</Parts>\n</KestraneMultibodyImportXML>\n";
        // The tail begins with </Part> because the part's element is already open when its units
        // are looked up.
        EXPECT_EQ(run.xml.substr(run.xml.size() - tail.size()), tail);
    }
}

TEST(ExportWalk, MassPropertiesInTheFormatsOrderWithNoiseAsZero) {
    inventor::Session session;
    auto root = session.addAssembly("Root");
    auto part = session.addPart("Part");
    MassData data;
    data.mass = 3e-16;  // the mass keeps its value
    // Coordinates as small as 3e-16 are written as a plain 0, and the negative one carries no
    // minus sign.
    data.centerOfMass = {3e-16, -4e-16, 7.5};
    // Each moment has a different value so that a swapped pair would show. The written row 1 2 3 5
    // 0 4 stands for xx, yy, zz, yz, zx, xy, with the tiny zx turned into 0.
    data.xx = 1, data.yy = 2, data.zz = 3, data.xy = 4, data.yz = 5, data.zx = -4e-16;
    part->mass = data;
    session.place(*root, part);
    session.activate(root);
    TempFolder out;
    const ExportRun run = runExport(session, out.file("mass.xml"));
    ASSERT_TRUE(run.succeeded()) << run.failure;
    // Numbers are written with up to 17 significant digits, enough to read the same double back,
    // which is why 3e-16 appears as 2.9999999999999999e-16.
    EXPECT_NE(run.xml.find("<MassProperties>\n<Mass>2.9999999999999999e-16</Mass>\n"
                           "<CenterOfMass>0 0 7.5</CenterOfMass>\n<Inertia>1 2 3 5 0 4</Inertia>\n"
                           "</MassProperties>\n"),
              std::string::npos)
        << run.xml;
}

TEST(ExportWalk, ALookOfThePartComesFromTheFirstOccurrenceThatHasOne) {
    inventor::Session session;
    auto root = session.addAssembly("Root");
    auto part = session.addPart("Part");
    // Both occurrences are of the same part. This first one offers no style, so an exporter that
    // asked just the first occurrence would write no look for the part.
    auto plain = session.place(*root, part);
    plain->styleSource = code::NoStyleSource;
    auto looked = session.place(*root, part);
    // This occurrence takes its style from the part, so the look to expect is the one set on the
    // part document below.
    looked->styleSource = code::PartStyleSource;
    part->style = orange();
    plain->styleSource = code::NoStyleSource;
    session.activate(root);
    TempFolder out;
    const ExportRun run = runExport(session, out.file("look.xml"));
    ASSERT_TRUE(run.succeeded()) << run.failure;
    const std::size_t partAt = run.xml.find("<Part ");
    ASSERT_NE(partAt, std::string::npos);
    // The search starts at the part, so a look written earlier in the file cannot satisfy it. The
    // green value is 128 / 255 with 17 digits.
    EXPECT_NE(
        run.xml.find("<VisualProperties>\n<Ambient r=\"1\" g=\"0.50196078431372548\" b=\"0\" a=\"0.75\"/>\n",
                     partAt),
        std::string::npos)
        << run.xml;
    EXPECT_NE(run.xml.find("<Shininess>0.40000000000000002</Shininess>\n", partAt), std::string::npos);
}

}  // namespace

namespace {

TEST(ExportWalk, BodyPartsOfSameNamedOccurrencesInDifferentSubAssembliesStayApart) {
    inventor::Session session;
    auto root = session.addAssembly("Root");
    auto part = session.addPart("Bracket");
    part->mass = RichRobot::mass(1);
    for (const char* name : {"Left", "Right"}) {
        auto side = session.addAssembly(name);
        // Each side is a separate assembly document that numbers its own occurrences, which is how
        // the two names come to be equal.
        session.place(*side, part)->bodyCapture = true;  // "Bracket:1" in both
        session.place(*root, side)->flexible = true;
    }
    session.activate(root);
    TempFolder out;
    const ExportRun run = runExport(session, out.file("sides.xml"));
    ASSERT_TRUE(run.succeeded()) << run.failure;
    // The names along the path are joined with the colon turned into an underscore: Left:1 and
    // Bracket:1 give Left_1_Bracket_1. The part's name holds that path once and its transient uid
    // holds it twice. Without the side in the path the two parts would share one name.
    EXPECT_NE(run.xml.find("transientUid=\"Left_1_Bracket_1_Left_1_Bracket_1\""), std::string::npos)
        << run.xml;
    EXPECT_NE(run.xml.find("transientUid=\"Right_1_Bracket_1_Right_1_Bracket_1\""), std::string::npos);
    EXPECT_NE(run.xml.find("<Part transient=\"true\" name=\"Left_1_Bracket_1\""), std::string::npos);
    EXPECT_NE(run.xml.find("<Part transient=\"true\" name=\"Right_1_Bracket_1\""), std::string::npos);
}

TEST(ExportWalk, TheGeometryFormatStartsAsStep) {
    RichRobot scene(true);
    TempFolder out;
    {
        // Declared before the exporter and so destroyed after it, which keeps the raw pointer
        // handed over valid for the exporter's whole life.
        auto application = scene.session.applicationObject();
        // The exporter is driven by hand because runExport takes a format, and this test is about
        // the one in force when none has been set.
        ExportAssemblyXML exporter(application.get());
        // Each char is widened to one wchar_t, which is right for a folder path in plain ASCII.
        exporter.SetXmlFilePath(std::wstring(out.path().begin(), out.path().end()) + L"/robot.xml");
        exporter.Export();
    }
    // Read after the block, when the exporter is gone and can no longer hold the file open or have
    // text left to write.
    EXPECT_NE(readFile(out.file("robot.xml")).find("type=\"STEP\"/>"), std::string::npos);
    // Has to end the test when the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(scene.session.data().translations.empty());
    EXPECT_EQ(scene.session.data().translations.front().translator, "STEP");
}

}  // namespace
