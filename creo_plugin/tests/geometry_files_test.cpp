/*
 * These tests pin how geometry files get their names and when they are written. A scene is built
 * in a creo::Session, exported into a temporary folder with runExport, and the resulting XML is
 * then compared with the files on disk, the calls the session recorded and the messages it
 * collected. The naming rule is also tested alone, by calling MakeGeometryFileName without an
 * export. Failures have to be armed on the session before the export runs, and the calls and
 * messages can only be read after it. The last parameterised suite repeats the export under
 * several local code pages.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "TestSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "platform/ScopedCodePage.h"

using namespace creo_test;

namespace {

// One row of the naming table. The assembly flag decides how the model is added to the session,
// which in turn decides between the _asm and _prt suffix.
struct NameCase {
    std::wstring model;
    bool assembly;
    GeometryFormat format;
    std::string expected;
};

class GeometryFileName : public ::testing::TestWithParam<NameCase> {};

// Returns one entry per Part in document order. A part without a GeometryFile element, or with an
// empty name, gives "" because pugixml answers lookups on missing nodes with empty handles, so the
// list length still equals the number of parts. The load is checked with EXPECT because ASSERT
// can't be used in a function that returns a value.
std::vector<std::string> geometryNames(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::string> names;
    for (pugi::xml_node part : doc.first_element_by_path("KestraneMultibodyImportXML/Parts").children("Part"))
        names.push_back(part.child("GeometryFile").attribute("name").value());
    return names;
}

}  // namespace

TEST_P(GeometryFileName, IsTheLowerCasedModelNameWithSeparatorsReplaced) {
    const NameCase& c = GetParam();
    creo::Session session;
    creo::Model& model = c.assembly ? session.addAssembly(c.model) : session.addPart(c.model);
    // The exporter serves just for its naming method here; Export is not called, so the output
    // name plays no part in the result.
    XMLExporter exporter("", "unused.xml", model.handle());
    EXPECT_EQ(exporter.MakeGeometryFileName(model.handle(), c.format), c.expected);
}

// Slash, backslash and comma each become one hyphen, so PIN/A,2 gives pin-a-2. In the last row the
// byte 0xC4 is kept while the D after it is lowered. That expected literal is split in two because
// a hex escape takes in as many hex digits as follow, and the d would otherwise be read as part of
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, GeometryFileName,
    ::testing::Values(NameCase{L"BOLT", false, GeometryFormat::STEP, "bolt_prt.step"},
                      NameCase{L"PIN/A,2", false, GeometryFormat::STEP, "pin-a-2_prt.step"},
                      NameCase{L"A\\B", false, GeometryFormat::STL, "a-b_prt.stl"},
                      NameCase{L"SUB", true, GeometryFormat::STEP, "sub_asm.step"},
                      // Only ASCII letters are lowered; other bytes of the local text stay.
                      NameCase{L"R\u00c4D", false, GeometryFormat::STL,
                               "r\xc4"
                               "d_prt.stl"}));

namespace {

// One row of the retry table. The length of flagsTried is also the number of attempts expected:
// one more than the failures, but at most three.
struct StlCase {
    int failures;  // how many of the three attempts fail
    std::vector<int> flagsTried;
    bool written;
};

class StlRetries : public ::testing::TestWithParam<StlCase> {};

}  // namespace

TEST_P(StlRetries, TryThreeSettingsInOrderAndAnnounceOnlyAWrittenFile) {
    const StlCase& c = GetParam();
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"BOLT");
    part.geometry = textGeometry();
    root.addComponent(&part, L"B", 1);
    // Makes the first c.failures slice exports fail and lets later ones through. It must be armed
    // before runExport, which makes the calls.
    session.failures().failTimes("ProIntfSliceFileWithOptionsMdlnameExport", c.failures);
    TempFolder folder;
    ExportOptions options;
    options.format = GeometryFormat::STL;
    ExportResult result = runExport(root, folder.path(), "out", options);
    ASSERT_EQ(result.failure, "");

    // One row per attempt, in order. The second and third rows are equal, so the last attempt
    // differs from the second only in its flags, which go from 56 to 0.
    const double qualities[3][3] = {{0, 0.5, 0}, {2.0, 0.5, 1.0}, {2.0, 0.5, 1.0}};
    std::vector<int> flags;
    for (std::size_t i = 0; i < session.exportCalls().size(); ++i) {
        const creo::ExportCall& call = session.exportCalls()[i];
        EXPECT_EQ(call.call, "ProIntfSliceFileWithOptionsMdlnameExport");
        EXPECT_EQ(call.fileName, "bolt_prt.stl");
        EXPECT_EQ(call.type, 11);
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ(call.quality[q], qualities[i][q]) << "attempt " << i;
        flags.push_back(call.flags);
    }
    // Comparing whole vectors checks the number of attempts as well as their flags. With one
    // failure the list is 56, 56, which shows that exporting stops at the first success.
    EXPECT_EQ(flags, c.flagsTried);
    // When the third attempt fails too, the part still appears in the XML, but with no file name,
    // so a reader isn't sent to a missing file.
    EXPECT_EQ(geometryNames(result.xml), std::vector<std::string>{c.written ? "bolt_prt.stl" : ""});
    EXPECT_EQ(fileExists(folder.file("bolt_prt.stl")), c.written);
    // For STL it is success that is announced. A part whose three attempts failed gets no such
    // message.
    EXPECT_EQ(session.messages().count("Dorvantrelle Generated-STL-For-Part %0w"), c.written ? 1u : 0u);
    if (c.written) {
        EXPECT_EQ(session.messages().entries().back().argument, "BOLT");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StlRetries,
                         ::testing::Values(StlCase{0, {56}, true}, StlCase{1, {56, 56}, true},
                                           StlCase{2, {56, 56, 0}, true}, StlCase{3, {56, 56, 0}, false}));

// AB and Ab are different models whose names both lower to ab_prt.step. The exporter is expected
// to write that file once and to give both parts the outcome of that one call, whether it
// succeeded or failed.
TEST(GeometryFiles, OneExporterCallPerFileNameWhateverItsOutcome) {
    for (bool firstFails : {false, true}) {
        creo::Session session;
        creo::Model& root = session.addAssembly(L"ROOT");
        creo::Model& upper = session.addPart(L"AB");
        creo::Model& mixed = session.addPart(L"Ab");
        upper.geometry = textGeometry();
        mixed.geometry = textGeometry();
        root.addComponent(&mixed, L"M", 1);
        root.addComponent(&upper, L"U", 2);
        // Without the shared outcome, a failed first write would lead the second part to try the
        // same name again, and the call count below would be 2.
        if (firstFails)
            session.failures().fail("ProOutputFileWrite");
        TempFolder folder;
        ExportResult result = runExport(root, folder.path());
        ASSERT_EQ(result.failure, "");
        EXPECT_EQ(session.callCount("ProOutputFileWrite"), 1u);
        const std::string name = firstFails ? "" : "ab_prt.step";
        EXPECT_EQ(geometryNames(result.xml), (std::vector<std::string>{name, name}));
        // A failed STEP write is told, once, with the model's name.
        EXPECT_EQ(session.messages().count("Dorvantrelle Generated-STEP-For-Part %0w"), firstFails ? 1u : 0u);
        // The message carries AB although Ab is the first component placed, so the order of
        // writing can't be read off the order of placement.
        if (firstFails) {
            EXPECT_EQ(session.messages().entries().front().argument, "AB");
        }
    }
}

TEST(GeometryFiles, UnknownFormatWritesNoFileAndNoElement) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"BOLT");
    part.geometry = textGeometry();
    root.addComponent(&part, L"B", 1);
    TempFolder folder;
    ExportOptions options;
    // A value that is neither STEP nor STL. The export as a whole must still succeed, with the
    // part listed but no exporter call made for it.
    options.format = static_cast<GeometryFormat>(2);
    ExportResult result = runExport(root, folder.path(), "out", options);
    ASSERT_EQ(result.failure, "");
    EXPECT_TRUE(session.exportCalls().empty());
    EXPECT_EQ(geometryNames(result.xml), std::vector<std::string>{""});
}

TEST(GeometryFiles, StlWithoutMessageFileIsWrittenSilently) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"BOLT");
    part.geometry = textGeometry();
    root.addComponent(&part, L"B", 1);
    TempFolder folder;
    ExportOptions options;
    options.format = GeometryFormat::STL;
    // An empty message file name turns the messages off. The same STL export announces its part
    // when a message file is set, so the empty list below is due to this line.
    options.messageFile = L"";
    ExportResult result = runExport(root, folder.path(), "out", options);
    ASSERT_EQ(result.failure, "");
    EXPECT_TRUE(fileExists(folder.file("bolt_prt.stl")));
    EXPECT_TRUE(session.messages().entries().empty());
}

namespace {

// Part names of several scripts, a backslash trail byte in Shift_JIS ("ソ", "表") and control
// characters, each a sphere whose files Open CASCADE writes.
const char* const kAwkwardNames[] = {"Größe",      "部品",   "ソ表",  "ｱｲ",
                                     "BEL\u0007X", "TAB\tX", "LF\nX", "DEL\u007fX"};

// Builds the fixture text with one sphere part per awkward name and a ROOT assembly that places
// each of them once. The extra braces around the primitive make it an array with one object in it.
// dump() escapes the bell, tab and line feed, which JSON doesn't allow raw inside a string.
std::string awkwardFixture() {
    nlohmann::json models = nlohmann::json::array();
    nlohmann::json components = nlohmann::json::array();
    for (const char* name : kAwkwardNames) {
        models.push_back({{"name", name},
                          {"kind", "part"},
                          {"shape", {{"primitives", {{{"kind", "sphere"}, {"radius", 2}}}}}}});
        components.push_back({{"model", name}});
    }
    models.push_back({{"name", "ROOT"}, {"kind", "assembly"}, {"components", components}});
    return nlohmann::json{{"root", "ROOT"}, {"models", models}}.dump();
}

struct CodePageCase {
    const char* codePage;
    GeometryFormat format;
    std::size_t parts;  // names that the code page lacks come out as "?" and fall together
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as CodePageCase. Without it, a case would be shown as raw bytes.
void PrintTo(const CodePageCase& c, std::ostream* os) {
    *os << c.codePage << (c.format == GeometryFormat::STEP ? " STEP" : " STL");
}

class GeometryFileNameEncoding : public ::testing::TestWithParam<CodePageCase> {};

}  // namespace

// Whatever the local code page, every file the XML names exists under that very name and holds
// data, and no file lies under any other name.
TEST_P(GeometryFileNameEncoding, EveryNamedFileExistsUnderItsNameWithData) {
    const CodePageCase& c = GetParam();
    // The object needs a name so that it lives until the test ends. An unnamed temporary would be
    // destroyed at once, before the session is filled and exported.
    platform::ScopedCodePage codePage(c.codePage);
    const fixture::Fixture source = fixture::parseFixture(awkwardFixture(), "awkward.json");
    creo::Session session;
    creo::Model& root = creo::fillSession(session, source);
    TempFolder folder;
    ExportOptions options;
    options.format = c.format;
    ExportResult result = runExport(root, folder.path(), "out", options);
    ASSERT_EQ(result.failure, "");

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    // Starts with the XML file itself, which lies in the same folder and would otherwise count as
    // an unnamed file in the sweep at the end.
    std::set<std::string> named{"out.xml"};
    std::size_t parts = 0;
    for (pugi::xml_node part :
         doc.first_element_by_path("KestraneMultibodyImportXML/Parts").children("Part")) {
        ++parts;
        const std::string name = part.child("GeometryFile").attribute("name").value();
        ASSERT_FALSE(name.empty()) << part.attribute("name").value();
        // Shift_JIS trail bytes that equal a backslash are replaced byte by byte, as the name rule says,
        // which leaves an invalid sequence; elsewhere no character is lost.
        if (std::string(c.codePage) != "Shift_JIS") {
            // In Shift_JIS "ソ" is 0x83 0x5C. Replacing the 0x5C with a hyphen leaves 0x83 0x2D,
            // which is not a valid character, so this check can't hold for that code page.
            EXPECT_EQ(name.find("\xef\xbf\xbd"), std::string::npos) << "no replacement character: " << name;
        }
        const std::filesystem::path path = std::filesystem::path(folder.path()) / name;
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << name;
        EXPECT_GT(std::filesystem::file_size(path), 0u) << name;
        named.insert(name);
    }
    EXPECT_EQ(parts, c.parts);
    // The reverse check: the loop above shows that named files exist, and this one shows that
    // existing files are named. A file written under a differently encoded name would be caught
    // here.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(named.count(entry.path().filename().string()), 1u) << "unnamed file " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(CodePages, GeometryFileNameEncoding,
                         ::testing::Values(CodePageCase{"Windows-1252", GeometryFormat::STEP, 6},
                                           CodePageCase{"Windows-1252", GeometryFormat::STL, 6},
                                           CodePageCase{"UTF-8", GeometryFormat::STEP, 8},
                                           CodePageCase{"UTF-8", GeometryFormat::STL, 8},
                                           CodePageCase{"Shift_JIS", GeometryFormat::STEP, 8},
                                           CodePageCase{"Shift_JIS", GeometryFormat::STL, 8}));

// A plain TEST, so it is registered as GeometryFileName, apart from the parameterised cases, which
// carry the Table prefix. It shows that DEL is replaced just like the control characters below the
// space.
TEST(GeometryFileName, ControlCharactersAreReplacedLikeSeparators) {
    creo::Session session;
    creo::Model& model = session.addPart(L"A\tB\nC\u0001D\u007fE");
    XMLExporter exporter("", "unused.xml", model.handle());
    EXPECT_EQ(exporter.MakeGeometryFileName(model.handle(), GeometryFormat::STEP), "a-b-c-d-e_prt.step");
}
