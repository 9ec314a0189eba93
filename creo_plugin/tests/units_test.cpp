/*
 * Checks how the exporter turns a model's unit names into mass units, length factors and written
 * coordinates. The first tests call the conversion methods directly on an exporter with an empty
 * root assembly. The later ones build small assemblies in a simulated session, give models
 * different unit systems, run a whole export and look at the resulting XML. Conversion errors
 * travel as plain strings: the direct tests catch them, and an export reports the same text in its
 * result's failure. Where the XML is parsed, that failure is checked first.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <sstream>

#include "TestSupport.h"
#include "platform/CodePage.h"

using namespace creo_test;

namespace {

// The derived mass unit is force times time squared over length, and factor says how many of the
// named mass unit it holds. For N, mm and sec, 1 N·s²/mm is 1000 N·s²/m, hence 1000 kg.
struct ForceCase {
    std::string force, length, time;
    std::string mass;  // empty: throws `failure`
    // Not looked at for a case that throws; the table holds 0 there.
    double factor;
    std::string failure;
};

class MassFromForce : public ::testing::TestWithParam<ForceCase> {};

// The order of the members matters: root refers to a model inside session, and the exporter takes
// root's handle. They are built from top to bottom and destroyed in reverse.
struct ExporterOnEmptyRoot {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    XMLExporter exporter{"", "unused.xml", root.handle()};
};

}  // namespace

TEST_P(MassFromForce, GivesTheMassUnitAndFactorOrNamesTheUnsupportedUnit) {
    const ForceCase& c = GetParam();
    ExporterOnEmptyRoot e;
    if (c.mass.empty()) {
        // FAIL returns from the test without throwing, so the handler sees only what
        // MassUnitFromForce throws. An exception of another type is not caught here and fails the
        // test through the framework.
        try {
            e.exporter.MassUnitFromForce(c.force, c.length, c.time);
            FAIL() << "no failure";
        } catch (const std::string& failure) {
            EXPECT_EQ(failure, c.failure);
        }
        return;
    }
    // This call must come before MassFactor, which is given no units and so depends on what the
    // call left in the exporter.
    EXPECT_EQ(e.exporter.MassUnitFromForce(c.force, c.length, c.time), c.mass);
    // The tolerance is relative because the expected factors run from about 3e-13 to about 2e20;
    // no single absolute tolerance would suit both ends.
    EXPECT_NEAR(e.exporter.MassFactor(), c.factor, std::fabs(c.factor) * 1e-12);
}

// Metric forces give kg, worked out through metres: dyne, cm and sec make 1e-5 N times 100 cm per
// metre, which is 1e-3. Pound-based forces give slug, worked out through feet: ton, micron and
// week make 2000 lbf times 304800 microns per foot times 604800 squared. The rows that throw fix
// the order of the checks, force, then length, then time: pdl is reported although nm and
// fortnight are unknown too. Names are case-sensitive, as n shows.
INSTANTIATE_TEST_SUITE_P(
    Table, MassFromForce,
    ::testing::Values(ForceCase{"N", "mm", "sec", "kg", 1000, ""},
                      ForceCase{"lbf", "in", "sec", "slug", 12, ""},
                      ForceCase{"dyne", "cm", "sec", "kg", 1e-3, ""},
                      ForceCase{"kg-f", "m", "hr", "kg", 9.80665 * 12960000, ""},
                      ForceCase{"kip", "ft", "min", "slug", 1000 * 3600, ""},
                      ForceCase{"ounce-f", "mm", "msec", "slug", 0.0625 * 304.8 * 1e-6, ""},
                      ForceCase{"ton", "micron", "week", "slug", 2000 * 304800 * 3.6578304e11, ""},
                      ForceCase{"kN", "mil", "day", "kg", 1000 * (1e5 / 2.54) * 7.46496e9, ""},
                      // The length factor of each unit for the other mass unit.
                      ForceCase{"lbf", "cm", "sec", "slug", 12 * 2.54, ""},
                      ForceCase{"N", "ft", "sec", "kg", 100 / (12 * 2.54), ""},
                      ForceCase{"N", "in", "sec", "kg", 100 / 2.54, ""},
                      ForceCase{"N", "micron", "sec", "kg", 1e6, ""},
                      ForceCase{"lbf", "mil", "sec", "slug", 12000, ""},
                      ForceCase{"lbf", "m", "micro-sec", "slug", 12 * 2.54 / 100 * 1e-12, ""},
                      ForceCase{"pdl", "nm", "fortnight", "", 0, "Unsupported mass unit: pdl"},
                      ForceCase{"N", "nm", "fortnight", "", 0, "Unsupported length unit: nm"},
                      ForceCase{"lbf", "ft", "fortnight", "", 0, "Unsupported time unit: fortnight"},
                      ForceCase{"n", "mm", "sec", "", 0, "Unsupported mass unit: n"}));

// The first argument is the unit converted from, the second the unit converted to: one km is
// 100000 cm, and divided by 91.44 cm that is about 1093.6 yd. The accepted names differ from those
// of MassUnitFromForce: um works here, while micron and mil do not.
TEST(LengthConversion, FactorIsUnitsOfAInOneOfBAndUnknownNamesThrowBFirst) {
    ExporterOnEmptyRoot e;
    EXPECT_DOUBLE_EQ(e.exporter.LengthConversionFactor("mm", "in"), 1 / 25.4);
    EXPECT_DOUBLE_EQ(e.exporter.LengthConversionFactor("in", "mm"), 25.4);
    EXPECT_DOUBLE_EQ(e.exporter.LengthConversionFactor("m", "mm"), 1000);
    EXPECT_DOUBLE_EQ(e.exporter.LengthConversionFactor("mi", "ft"), 5280);
    EXPECT_DOUBLE_EQ(e.exporter.LengthConversionFactor("km", "yd"), 1e5 / 91.44);
    EXPECT_DOUBLE_EQ(e.exporter.LengthConversionFactor("um", "cm"), 1e-4);
    // Both names of the first row are unknown, and the first argument is the one reported. The
    // other rows have one bad name, once in each position.
    for (auto [b, a, bad] : {std::tuple<const char*, const char*, const char*>{"micron", "mil", "micron"},
                             {"mm", "mil", "mil"},
                             {"inch", "mm", "inch"}}) {
        try {
            e.exporter.LengthConversionFactor(b, a);
            ADD_FAILURE() << b << " " << a;
        } catch (const std::string& failure) {
            EXPECT_EQ(failure, std::string("Unsupported unit type: ") + bad);
        }
    }
}

namespace {

// Type and time unit keep their defaults, so two systems made here differ only in name, length and
// mass.
creo::UnitSystem units(const wchar_t* length, const wchar_t* mass = L"kg") {
    creo::UnitSystem u;
    u.name = length;
    u.length = length;
    u.massOrForce = mass;
    return u;
}

// Reading stops at the first text that is not a number, and a missing node gives no values, so
// malformed output shows up as a wrong count in expectNear.
std::vector<double> numbers(const pugi::xml_node& node) {
    std::vector<double> values;
    std::istringstream in(node.child_value());
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

// Compares values rather than text, so rounding from the scaling does not matter. The count is
// asserted first to keep the loop inside expected; that assertion leaves only this helper, and the
// calling test goes on.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "value " << i;
}

}  // namespace

TEST(PlacementCorrection, ComponentRotationIsUnscaledAndOwnerTranslationsConverted) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT", units(L"mm"));
    creo::Model& inchPart = session.addPart(L"INCHPART", units(L"in"));
    creo::Model& metreSub = session.addAssembly(L"METRESUB", units(L"m"));
    creo::Model& mmPart = session.addPart(L"MMPART", units(L"mm"));
    for (creo::Model* part : {&inchPart, &mmPart})
        part->geometry = textGeometry();
    creo::Component& turned = root.addComponent(&inchPart, L"I", 1);
    // The rows are the component's axes followed by its origin: x points along the parent's y, and
    // y along its negative x. The export writes the rotation transposed, so its first row is 0 -1
    // 0.
    turned.placement = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};
    root.addComponent(&metreSub, L"S", 2).at(1, 2, 3);
    // These numbers are metres, the unit of the owning assembly, while the document takes mm from
    // the root: 0.5 times 1000 is written as 500.
    metreSub.addComponent(&mmPart, L"M", 1).at(0.5, 0.25, -2);

    TempFolder folder;
    ExportResult result = runExport(root, folder.path());
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    const char* tree = "KestraneMultibodyImportXML/RootAssembly/InstanceTree/";
    // A pugixml lookup that finds nothing returns a null node, which reads as empty text, so a
    // missing instance fails the comparisons below instead of crashing.
    pugi::xml_node i = doc.first_element_by_path(tree).find_child_by_attribute("Instance", "uid", "1");
    // The toolkit's matrix carries 25.4 mm per inch in its axes; the exporter takes it out.
    expectNear(numbers(i.first_element_by_path("Transform/Rotation")), {0, -1, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_STREQ(i.first_element_by_path("Transform/Translation").child_value(), "5 6 7");
    pugi::xml_node s = doc.first_element_by_path(tree).find_child_by_attribute("Instance", "uid", "2");
    // Its own placement is in the root's unit already; the rotation is scaled back to unit axes.
    EXPECT_STREQ(s.first_element_by_path("Transform/Translation").child_value(), "1 2 3");
    expectNear(numbers(s.first_element_by_path("Transform/Rotation")), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    // Translations inside the metre owner are written in millimetres.
    pugi::xml_node m = s.child("Instance");
    EXPECT_STREQ(m.first_element_by_path("Transform/Translation").child_value(), "500 250 -2000");
    EXPECT_STREQ(m.first_element_by_path("Transform/Rotation").child_value(), "1 0 0 0 1 0 0 0 1");

    // Units are written inside models only where they differ from the document's.
    pugi::xml_node parts = doc.first_element_by_path("KestraneMultibodyImportXML/Parts");
    EXPECT_STREQ(parts.find_child_by_attribute("Part", "name", "INCHPART")
                     .child("ModelUnits")
                     .attribute("length")
                     .value(),
                 "in");
    EXPECT_FALSE(parts.find_child_by_attribute("Part", "name", "MMPART").child("ModelUnits"));
    EXPECT_STREQ(
        doc.first_element_by_path("KestraneMultibodyImportXML/ModelUnits").attribute("length").value(), "mm");
}

// LengthConversionFactor knows neither name, so an export that needs a factor between one of them
// and mm ends with its error text. With the same name on both sides no factor is needed, and the
// translation is written unchanged.
TEST(PlacementCorrection, MicronOrMilUnderAnotherLengthUnitThrowsAndEqualNamesNeverLookUp) {
    for (const wchar_t* unit : {L"micron", L"mil"}) {
        creo::Session session;
        creo::Model& root = session.addAssembly(L"ROOT", units(L"mm"));
        creo::Model& part = session.addPart(L"SMALL", units(unit));
        root.addComponent(&part, L"S", 1);
        TempFolder folder;
        ExportResult result = runExport(root, folder.path());
        EXPECT_EQ(result.failure, "Unsupported unit type: " + platform::CodePage::wideToUtf8(unit));
    }
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT", units(L"micron"));
    creo::Model& part = session.addPart(L"SMALL", units(L"micron"));
    part.geometry = textGeometry();
    root.addComponent(&part, L"S", 1).at(1, 2, 3);
    TempFolder folder;
    ExportResult result = runExport(root, folder.path());
    EXPECT_EQ(result.failure, "");
    EXPECT_NE(result.xml.find("<Translation>1 2 3</Translation>"), std::string::npos);
}

TEST(Units, FailedUnitReadGivesAnEmptyNameNotStaleMemory) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"P");
    part.geometry = textGeometry();
    root.addComponent(&part, L"P", 1);
    // Length is unit type 0. The placement reads it once; the part's own units element reads it
    // next, right after the mass unit, and that read fails.
    session.failures().failAfter("ProUnitsystemUnitGet", 1, 1, "P:0");
    TempFolder folder;
    ExportResult result = runExport(root, folder.path());
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    pugi::xml_node unitsNode = doc.first_element_by_path("KestraneMultibodyImportXML/Parts/Part/ModelUnits");
    // The element is written because the empty length name left by the failed read differs from
    // the document's.
    ASSERT_TRUE(unitsNode);
    EXPECT_STREQ(unitsNode.attribute("mass").value(), "kg");
    EXPECT_STREQ(unitsNode.attribute("length").value(), "");
}

// A model's own units element is left out only when mass, length and time all match the
// document's (the time unit, though never written, counts too).
TEST(Units, ModelUnitsOnlyWhereMassLengthOrTimeDiffer) {
    struct Case {
        creo::UnitSystem units;
        const char* mass;  // nullptr: no ModelUnits element
        const char* length;
    };
    creo::UnitSystem same;
    creo::UnitSystem hours;
    hours.time = L"hr";
    creo::UnitSystem grams;
    grams.massOrForce = L"g";
    creo::UnitSystem metres;
    metres.length = L"m";
    creo::UnitSystem inchPound;
    // With this type massOrForce is taken as a force, so lbf is expected to come out as slug,
    // whereas g under the default type is written as it stands.
    inchPound.type = 2;
    inchPound.massOrForce = L"lbf";
    inchPound.length = L"in";
    const std::vector<Case> cases = {
        {same, nullptr, nullptr}, {hours, "kg", "mm"},       {grams, "g", "mm"},
        {metres, "kg", "m"},      {inchPound, "slug", "in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::CodePage::wideToUtf8(c.units.massOrForce + L" " + c.units.length + L" " +
                                                    c.units.time));
        creo::Session session;
        creo::Model& root = session.addAssembly(L"ROOT");
        creo::Model& part = session.addPart(L"P", c.units);
        part.geometry = textGeometry();
        root.addComponent(&part, L"P", 1);
        TempFolder folder;
        ExportResult result = runExport(root, folder.path());
        ASSERT_EQ(result.failure, "");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(result.xml.c_str()));
        pugi::xml_node own = doc.first_element_by_path("KestraneMultibodyImportXML/Parts/Part/ModelUnits");
        if (c.mass == nullptr) {
            EXPECT_FALSE(own);
            // Without an element there are no attributes to compare, but the remaining cases still
            // have to run.
            continue;
        }
        ASSERT_TRUE(own);
        EXPECT_STREQ(own.attribute("mass").value(), c.mass);
        EXPECT_STREQ(own.attribute("length").value(), c.length);
    }
}
