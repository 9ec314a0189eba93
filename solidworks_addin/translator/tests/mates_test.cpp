/*
 * Checks how the export turns mates into constraint elements, and what the error report says when
 * it cannot. Each test starts from kPair, two parts joined by one mate, and most change the mate,
 * its entities or a call's result before exporting. exportConstraints runs the export and returns
 * the Constraints element of the root assembly, while reported searches the report for the text of
 * a message number. Changes must come before the export, since the tests look only at its outcome.
 */
#include <pugixml.hpp>

#include "TranslatorTest.h"

namespace {

// Two parts joined by one mate, MATE, between a plane of the first and an axis of the second.
const char* kPair = R"({"root": "PAIR", "models": [
    {"name": "PAIR", "kind": "assembly", "planes": [{"name": "PAIR_TOP"}],
     "components": [{"id": 1, "name": "LEFT", "model": "P"},
                    {"id": 2, "name": "RIGHT", "model": "Q", "placement": {"translation": [10, 0, 0]}}],
     "constraints": [{"name": "MATE", "kind": "coincident",
                      "first": {"component": 1, "datum": "P_FACE"}, "second": {"component": 2, "datum": "Q_AXIS"}}]},
    {"name": "P", "kind": "part", "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]},
     "planes": [{"name": "P_FACE", "origin": [0, 0, 1]}]},
    {"name": "Q", "kind": "part", "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]},
     "axes": [{"name": "Q_AXIS", "start": [0, 0, 0], "end": [0, 0, 1]}]},
    {"name": "UNPLACED", "kind": "part", "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}}]})";

class MatesTest : public TranslatorTest {
  public:
    void SetUp() override {
        TranslatorTest::SetUp();
        root = &openText(kPair);
        mate = mateFeature(*root, L"MATE");
    }

    // Entity 0 belongs to LEFT and its plane, entity 1 to RIGHT and its axis, in the order of
    // first and second in kPair.
    sw::MateEntity& entity(std::size_t index) { return *mate->mate->entities[index].get(); }

    // The constraints of the root assembly and the error report after an export.
    pugi::xml_node exportConstraints() {
        outcome = run();
        EXPECT_FALSE(outcome.failed) << outcome.text;
        EXPECT_TRUE(document.load_string(xml().c_str()));
        return document.child("KestraneMultibodyImportXML").child("RootAssembly").child("Constraints");
    }

    bool reported(int id) const { return outcome.text.find(detailsOf(id)) != std::string::npos; }

    static std::string detailsOf(int id) {
        switch (id) {
            case 17779:
                return "An error occurred while processing constraint";
            case 17780:
                return "Constraint is not supported. The constraint has been ignored.";
            case 17781:
                return "Constrained components are not resolved.";
            case 17782:
                return "exported as unknown constraint.";
            // Stands for 17783, the one other number the tests ask for.
            default:
                return "Constraint geometry is not supported.";
        }
    }

    sw::Document* root = nullptr;
    sw::Feature* mate = nullptr;
    SwExportOutcome outcome;
    pugi::xml_document document;
};

struct MateKind {
    long type;
    const char* element;
};

class MateKindTest : public MatesTest, public ::testing::WithParamInterface<MateKind> {};

TEST_P(MateKindTest, TypeGivesItsElement) {
    mate->mate->mateType = GetParam().type;
    const pugi::xml_node constraints = exportConstraints();
    const pugi::xml_node written = constraints.first_child();
    EXPECT_STREQ(written.name(), GetParam().element);
    EXPECT_STREQ(written.attribute("name").value(), "MATE");
    // One geometry for each of the mate's two entities, also when the constraint itself is
    // unknown.
    EXPECT_EQ(std::distance(written.children("ConstraintGeometry").begin(),
                            written.children("ConstraintGeometry").end()),
              2);
    // An unknown kind is still written, but it adds an entry to the report; the known ones leave
    // the report empty.
    const bool unknown = std::string(GetParam().element) == "UnknownConstraint";
    EXPECT_EQ(reported(17782), unknown) << outcome.text;
    EXPECT_EQ(outcome.text.empty(), !unknown);
}

// Types 0 to 6 have elements of their own; 7 and 16 stand for types without one.
INSTANTIATE_TEST_SUITE_P(Types, MateKindTest,
                         ::testing::Values(MateKind{0, "Coincident"}, MateKind{1, "Concentric"},
                                           MateKind{2, "Perpendicular"}, MateKind{3, "Parallel"},
                                           MateKind{4, "Tangent"}, MateKind{5, "Distance"},
                                           MateKind{6, "Angle"}, MateKind{7, "UnknownConstraint"},
                                           MateKind{16, "UnknownConstraint"}));

struct GeometryKind {
    long referenceType;
    const char* geomType;
    bool position;
    bool axis;
};

class GeometryKindTest : public MatesTest, public ::testing::WithParamInterface<GeometryKind> {};

TEST_P(GeometryKindTest, ReferenceTypeGivesItsKindAndElements) {
    entity(1).referenceType = GetParam().referenceType;
    const pugi::xml_node geometry =
        exportConstraints().first_child().child("ConstraintGeometry").next_sibling();
    EXPECT_STREQ(geometry.attribute("geomType").value(), GetParam().geomType);
    EXPECT_STREQ(geometry.child("InstancePath").child("Uid").text().get(), "RIGHT");
    EXPECT_EQ(static_cast<bool>(geometry.child("Position")), GetParam().position);
    EXPECT_EQ(static_cast<bool>(geometry.child("Axis")), GetParam().axis);
    EXPECT_EQ(reported(17783), std::string(GetParam().geomType) == "Unknown") << outcome.text;
}

// Points and spheres have a position but no axis, and types 2 and 11 both give a circle. Types 6
// and 8 are unknown: they get neither child but still an instance path.
INSTANTIATE_TEST_SUITE_P(
    References, GeometryKindTest,
    ::testing::Values(GeometryKind{0, "point", true, false}, GeometryKind{1, "line", true, true},
                      GeometryKind{2, "circle", true, true}, GeometryKind{11, "circle", true, true},
                      GeometryKind{3, "plane", true, true}, GeometryKind{4, "cylinder", true, true},
                      GeometryKind{5, "sphere", true, false}, GeometryKind{6, "Unknown", false, false},
                      GeometryKind{7, "cone", true, true}, GeometryKind{8, "Unknown", false, false}));

TEST_F(MatesTest, GeometryIsGivenInTheComponentsOwnCoordinates) {
    // The axis entity lies at x = 10 mm in the assembly; in RIGHT's own coordinates at its origin.
    const pugi::xml_node geometry =
        exportConstraints().first_child().child("ConstraintGeometry").next_sibling();
    EXPECT_STREQ(geometry.child("Position").text().get(), "0 0 0");
    EXPECT_STREQ(geometry.child("Axis").text().get(), "0 0 1");
}

TEST_F(MatesTest, AnEntityWithFewerThanSixParametersIsUnknownAndNothingPastItIsRead) {
    // Five is one short of what is needed, so the geometry falls back to Unknown with no position,
    // though the reference type is untouched.
    entity(1).parameters.resize(5);
    const pugi::xml_node geometry =
        exportConstraints().first_child().child("ConstraintGeometry").next_sibling();
    EXPECT_STREQ(geometry.attribute("geomType").value(), "Unknown");
    EXPECT_FALSE(geometry.child("Position"));
    EXPECT_TRUE(reported(17783));
}

struct Untranslatable {
    const char* what;
    std::function<void(MatesTest&)> change;
    int id;
};

class UntranslatableMateTest : public MatesTest, public ::testing::WithParamInterface<Untranslatable> {};

// The export as a whole succeeds here: exportConstraints expects no failure, the mate is left out
// and the report tells why.
TEST_P(UntranslatableMateTest, IsReportedAndNotWritten) {
    GetParam().change(*this);
    const pugi::xml_node constraints = exportConstraints();
    EXPECT_FALSE(constraints.first_child()) << GetParam().what;
    EXPECT_TRUE(reported(GetParam().id)) << GetParam().what << "\n" << outcome.text;
    EXPECT_EQ(outcome.text.find("Constraint Name: MATE\n"), outcome.text.find("Constraint Name: "));
}

// Three messages share these cases. 17780 is for a mate whose makeup cannot be used: three
// entities, no interface or no readable count. 17781 is for an entity whose component is missing
// or not fully resolved, and 17779 for a failed read or a part that the instance tree lacks. The
// three entities, for example, are made by adding the second one again.
INSTANTIATE_TEST_SUITE_P(
    Mates, UntranslatableMateTest,
    ::testing::Values(
        Untranslatable{"three entities",
                       [](MatesTest& t) { t.mate->mate->entities.push_back(t.mate->mate->entities[1]); },
                       17780},
        Untranslatable{"no mate interface", [](MatesTest& t) { t.mate->mate.reset(); }, 17780},
        Untranslatable{"entity count unreadable",
                       [](MatesTest&) { sw::Calls::fail("IMate2::GetMateEntityCount", "PAIR:MATE"); }, 17780},
        Untranslatable{"entity unreadable",
                       [](MatesTest&) { sw::Calls::failAfter("IMate2::MateEntity", 1, 1, "PAIR:MATE"); },
                       17779},
        Untranslatable{
            "component unreadable",
            [](MatesTest&) { sw::Calls::failAfter("IMateEntity2::ReferenceComponent", 0, 1, "PAIR:MATE:0"); },
            17779},
        Untranslatable{"entity without component", [](MatesTest& t) { t.entity(0).component.reset(); },
                       17781},
        Untranslatable{
            "component not fully resolved",
            [](MatesTest& t) { t.component(*t.root, L"RIGHT")->suppression = sw::swComponentResolved; },
            17781},
        Untranslatable{"part not in the instance tree",
                       [](MatesTest& t) {
                           // A component outside the assembly's tree, given the UNPLACED part of
                           // kPair, which has a document but no placement, so a lookup of its
                           // instance has nothing to find.
                           com::ComPtr<sw::Component> elsewhere =
                               sw::make<sw::Component>("PAIR", L"ELSEWHERE");
                           elsewhere->document = t.application->findDocument(L"UNPLACED.SLDPRT");
                           t.entity(1).component = elsewhere;
                       },
                       17779}));

TEST_F(MatesTest, ASuppressedMateGivesNeitherElementNorEntry) {
    mate->suppressed = true;
    const pugi::xml_node constraints = exportConstraints();
    // The Constraints element itself is still written, only without children.
    EXPECT_TRUE(constraints);
    EXPECT_FALSE(constraints.first_child());
    EXPECT_TRUE(outcome.text.empty()) << outcome.text;
}

TEST_F(MatesTest, AnEntryNamesTheFullComponentNamesAndAnEmptyOneForTheAssemblyItself) {
    // Without a component the entity counts as the assembly itself and its name stays empty; only
    // the first line of the report is compared.
    entity(0).component.reset();
    exportConstraints();
    EXPECT_EQ(outcome.text.substr(0, outcome.text.find('\n')), "Constrained Instances: '', 'RIGHT'");
}

TEST_F(MatesTest, AFailedCallInsideAConstraintClosesOnlyTheConstraintElement) {
    // Unlike a failed read of an entity or its component, which only skips the mate, this failure
    // ends the export. The constraint element is closed but Constraints, RootAssembly and the root
    // stay open, so the file is compared as text and not parsed.
    sw::Calls::fail("IMateEntity2::GetEntityParamsSize", "PAIR:MATE:1");
    outcome = run();
    ASSERT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.text, "  GetEntityParamsSize failed");
    const std::string text = xml();
    const std::string tail = text.substr(text.rfind("</ConstraintGeometry>"));
    EXPECT_EQ(tail, "</ConstraintGeometry>\n</Coincident>\n");
}

struct InstancePathCase {
    std::wstring name;
    std::vector<std::string> uids;
};

class InstancePathTest : public MatesTest, public ::testing::WithParamInterface<InstancePathCase> {};

TEST_P(InstancePathTest, PiecesBetweenSlashesAreUids) {
    // Only the name changes; the entity keeps its component, so the mate is still translated.
    entity(1).component->name = GetParam().name;
    const pugi::xml_node path =
        exportConstraints().first_child().child("ConstraintGeometry").next_sibling().child("InstancePath");
    std::vector<std::string> uids;
    for (const pugi::xml_node uid : path.children("Uid"))
        uids.push_back(uid.text().get());
    EXPECT_EQ(uids, GetParam().uids);
}

// An empty piece counts when a slash follows it: SUB//RIGHT gives SUB, an empty uid and RIGHT, and
// /RIGHT begins with an empty one. A last piece that is empty is dropped, so SUB/ gives SUB alone.
INSTANTIATE_TEST_SUITE_P(Names, InstancePathTest,
                         ::testing::Values(InstancePathCase{L"RIGHT", {"RIGHT"}},
                                           InstancePathCase{L"SUB/RIGHT", {"SUB", "RIGHT"}},
                                           InstancePathCase{L"/RIGHT", {"", "RIGHT"}},
                                           InstancePathCase{L"SUB//RIGHT", {"SUB", "", "RIGHT"}},
                                           InstancePathCase{L"SUB/", {"SUB"}}));

}  // namespace
