#include <pugixml.hpp>

#include "TranslatorTest.h"

namespace {

// A root with a part placed twice and a sub-assembly in a configuration of its own holding a part in
// two configurations.
const char* kNested = R"({"root": "TOP", "models": [
    {"name": "TOP", "kind": "assembly",
     "components": [{"id": 1, "name": "FIRST", "model": "P"}, {"id": 2, "name": "SECOND", "model": "P"},
                    {"id": 3, "name": "SUB", "model": "SUB_ASM", "solidworks": {"configuration": "Folded"},
                     "placement": {"translation": [0, 0, 100]}}]},
    {"name": "SUB_ASM", "kind": "assembly", "solidworks": {"configurations": ["Open", "Folded"]},
     "components": [{"id": 1, "name": "INNER", "model": "Q", "solidworks": {"configuration": "Small"},
                     "placement": {"translation": [10, 0, 0]}},
                    {"id": 2, "name": "OTHER", "model": "Q", "solidworks": {"configuration": "Large"}}]},
    {"name": "P", "kind": "part", "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}},
    {"name": "Q", "kind": "part", "solidworks": {"configurations": ["Small", "Large"]},
     "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}}]})";

class WalkEdgeTest : public TranslatorTest {
  public:
    // The returned node is only a handle into `document`, so that member has to outlive it, and a
    // second call in the same test would invalidate nodes from the first. The check is an EXPECT
    // because an ASSERT can't be used in a function that returns a value. After a failed parse,
    // lookups on a missing node give empty nodes and empty strings, so the test goes on to fail
    // without crashing.
    pugi::xml_node exportRoot() {
        outcome = run();
        EXPECT_TRUE(document.load_string(xml().c_str())) << xml();
        return document.child("KestraneMultibodyImportXML");
    }

    // Parsing shows that the elements are balanced, and the ending shows that the root's closing
    // tag and its newline were the last things written. The size is compared first because the
    // unsigned subtraction would wrap round for a text shorter than the ending.
    bool wellFormedAndClosed() {
        pugi::xml_document parsed;
        const std::string text = xml();
        const std::string end = "</KestraneMultibodyImportXML>\n";
        return parsed.load_string(text.c_str()) && text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // Filled by exportRoot only. Tests that call run() themselves keep its result in a local
    // variable, and this one then stays at its initial state.
    SwExportOutcome outcome;
    pugi::xml_document document;
};

TEST_F(WalkEdgeTest, APartDocumentIsNotExported) {
    openText(kNested);
    // P is loaded because TOP uses it, so it can be made the active document without opening
    // another text.
    application->setActiveDocument(application->findDocument(L"P.SLDPRT"));
    const SwExportOutcome failed = run();
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.text, "Only assembly document can be exported.");
    // The refusal comes before the output file is created, so no empty or partial XML is left in
    // the folder.
    EXPECT_FALSE(std::filesystem::exists(folder + "/out.xml"));
}

TEST_F(WalkEdgeTest, TheSameModelInTwoConfigurationsGivesTwoPartsInByteOrderOfTheirUids) {
    openText(kNested);
    const pugi::xml_node root = exportRoot();
    ASSERT_FALSE(outcome.failed) << outcome.text;
    std::vector<std::string> uids;
    for (const pugi::xml_node part : root.child("Parts").children("Part"))
        uids.push_back(part.attribute("uid").value());
    // Q lists Small before Large, yet Large comes first here because 'L' sorts before 'S'. The two
    // assemblies get no Part.
    EXPECT_EQ(uids, (std::vector<std::string>{"P*:*Default", "Q*:*Large", "Q*:*Small"}));
    // One Part for the part placed twice.
    const pugi::xml_node tree = root.child("RootAssembly").child("InstanceTree");
    EXPECT_STREQ(tree.first_child().attribute("entityUid").value(), "P*:*Default");
    EXPECT_STREQ(tree.first_child().next_sibling().attribute("entityUid").value(), "P*:*Default");
}

TEST_F(WalkEdgeTest, AnInstanceInsideASubAssemblyIsPlacedRelativeToIt) {
    openText(kNested);
    const pugi::xml_node sub = exportRoot()
                                   .child("RootAssembly")
                                   .child("InstanceTree")
                                   .find_child_by_attribute("Instance", "name", "SUB");
    // Lengths are written divided by 1000: the 100 in the text becomes 0.1, which reads
    // 0.10000000000000001 when printed with 17 significant digits.
    EXPECT_STREQ(sub.child("Transform").child("Translation").text().get(), "0 0 0.10000000000000001");
    // INNER sits at x = 10 inside SUB, and SUB at z = 100 in the root. A position relative to the
    // root would read 0.01 in x and 0.1 in z, so the zero in z shows that SUB's own placement is
    // not added again.
    EXPECT_STREQ(sub.child("Instance").child("Transform").child("Translation").text().get(), "0.01 0 0");
}

TEST_F(WalkEdgeTest, ConfigurationsAndTheActiveDocumentAreAsTheyWereAfterwards) {
    sw::Document& top = openText(kNested);
    exportRoot();
    ASSERT_FALSE(outcome.failed) << outcome.text;
    EXPECT_EQ(application->activeDocument(), &top);
    // The root places this sub-assembly as Folded, but its document has Open active, and the
    // export must not leave it switched.
    EXPECT_EQ(application->findDocument(L"SUB_ASM.SLDASM")->activeConfiguration()->name, L"Open");
    EXPECT_EQ(application->findDocument(L"Q.SLDPRT")->activeConfiguration()->name, L"Small");
    // Part documents open in the background were activated for their files and closed again.
    EXPECT_FALSE(application->findDocument(L"Q.SLDPRT")->visible);
    // Once for P, once for each configuration entry of Q.
    EXPECT_EQ(application->closed,
              (std::vector<std::wstring>{L"C:\\Models\\P.SLDPRT", L"C:\\Models\\Q.SLDPRT",
                                         L"C:\\Models\\Q.SLDPRT"}));
    // Both configurations of Q were shown for their parts, Large first (byte order of the uids).
    EXPECT_GE(sw::Calls::count("IModelDoc2::ShowConfiguration2", "Q"), 2u);
}

TEST_F(WalkEdgeTest, TheTogglesAreSetForTheExportAndPutBackAfterwards) {
    openText(kNested);
    // 72 and 70 already have the values the export gives them, while the other four differ.
    // Putting back must therefore use the remembered values: simply inverting the toggles
    // afterwards would leave these two wrong.
    application->toggles = {{71, false}, {72, true}, {69, true}, {70, false}, {191, true}, {73, true}};
    const std::map<long, bool> before = application->toggles;
    exportRoot();
    // Six changes to set the toggles and six to put them back. It is an ASSERT because the loop
    // below indexes the first six entries.
    ASSERT_GE(application->preferenceChanges.size(), 12u);
    // Pairs of preference and value, in the order in which the export has to make its first six
    // changes.
    const long set[6][2] = {{71, 1}, {72, 1}, {69, 0}, {70, 0}, {191, 0}, {73, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(application->preferenceChanges[static_cast<std::size_t>(i)].preference, set[i][0]);
        EXPECT_EQ(application->preferenceChanges[static_cast<std::size_t>(i)].value, set[i][1]);
    }
    EXPECT_EQ(application->toggles, before);
}

TEST_F(WalkEdgeTest, ALightweightComponentThatStaysSoEndsTheExportWithEveryElementClosed) {
    sw::Document& top = openText(kNested);
    component(top, L"SECOND")->suppression = sw::swComponentLightweight;
    // With this call answering nothing, SECOND is still lightweight when the export looks at it.
    sw::Calls::answerNull("IAssemblyDoc::ResolveAllLightWeightComponents");
    const SwExportOutcome failed = run();
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.text, "Resolve all components and try again.");
    // Unlike a failed call, this stop is one the export decides on itself, so it still closes the
    // elements it has opened.
    EXPECT_TRUE(wellFormedAndClosed()) << xml();
}

TEST_F(WalkEdgeTest, AFailedCallLeavesTheFileAsFarAsItWasWritten) {
    openText(kNested);
    // The failure is tied to the one component SECOND, so FIRST, which comes before it, is walked
    // normally.
    sw::Calls::fail("IComponent2::IGetModelDoc", "TOP:SECOND");
    const SwExportOutcome failed = run();
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.text, "  IGetModelDoc failed");
    const std::string text = xml();
    const std::string end = "</Instance>\n";
    // The text stops after a finished Instance, with the closing tags of the tree and the root
    // absent. Such a file is not well-formed, which is why this test doesn't parse it.
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(WalkEdgeTest, ATransformArrayTooShortForTheTranslationIsAFailedRead) {
    sw::Document& top = openText(kNested);
    // Elements 0 to 8 of the array hold the rotation and 9 to 11 the translation. A length of 11
    // ends at element 10 and lacks just the last translation value, the tightest case that has to
    // be refused.
    component(top, L"FIRST")->transformArrayLength = 11;
    const SwExportOutcome failed = run();
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.text, "  GetArrayData failed");
}

TEST_F(WalkEdgeTest, GroundingInsideASubAssemblyComesFromItsOwnDocument) {
    sw::Document& top = openText(kNested);
    sw::Document& sub = *application->findDocument(L"SUB_ASM.SLDASM");
    // The instance in the root's tree says floating; the sub-assembly's own child says fixed.
    component(top, L"SUB/INNER")->fixed = 0;
    // Set in all configurations of the sub-assembly, so the result doesn't depend on which of them
    // is read. The first child is INNER.
    for (const auto& configuration : sub.configurations)
        configuration->rootComponent->children[0]->fixed = 1;
    const pugi::xml_node inner = exportRoot()
                                     .child("RootAssembly")
                                     .child("InstanceTree")
                                     .find_child_by_attribute("Instance", "name", "SUB")
                                     .child("Instance");
    EXPECT_STREQ(inner.attribute("grounded").value(), "true");
}

TEST_F(WalkEdgeTest, TwoDocumentsUnderOneNameEndTheExportWithAMessage) {
    // The paths differ only in their folders. Uids are built from the file name without its
    // folder, so both parts would otherwise share one uid.
    openText(R"({"root": "TOP", "models": [
        {"name": "TOP", "kind": "assembly", "components": [{"name": "A", "model": "P1"}, {"name": "B", "model": "P2"}]},
        {"name": "P1", "kind": "part", "solidworks": {"path": "C:\\One\\SAME.SLDPRT"},
         "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}},
        {"name": "P2", "kind": "part", "solidworks": {"path": "C:\\Two\\SAME.SLDPRT"},
         "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}}]})");
    const SwExportOutcome failed = run();
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(
        failed.text,
        "Two different documents have the same name \"SAME\": C:\\One\\SAME.SLDPRT and C:\\Two\\SAME.SLDPRT. "
        "Rename one of them and try again.");
    EXPECT_TRUE(wellFormedAndClosed()) << xml();
}

TEST_F(WalkEdgeTest, AConfigurationThatCannotBeShownIsReportedAndItsPartLeftOut) {
    openText(kNested);
    sw::Calls::failAfter("IModelDoc2::ShowConfiguration2", 0, -1, "Q");
    const pugi::xml_node root = exportRoot();
    // A part that can't be shown does not fail the export: `failed` stays false and the text
    // carries the report instead.
    ASSERT_FALSE(outcome.failed) << outcome.text;
    // Q's active configuration (Small) needs no switch; Large cannot be shown.
    std::vector<std::string> uids;
    for (const pugi::xml_node part : root.child("Parts").children("Part"))
        uids.push_back(part.attribute("uid").value());
    EXPECT_EQ(uids, (std::vector<std::string>{"P*:*Default", "Q*:*Small"}));
    // Comparing the whole text also proves that there is a single entry, closed by its line of 81
    // dashes.
    EXPECT_EQ(outcome.text,
              "Constrained Instances: 'Q*:*Large'\nConstraint Name: Large\nError Details: The configuration "
              "could not "
              "be shown. The part has been ignored.\n" +
                  std::string(81, '-') + "\n");
}

TEST_F(WalkEdgeTest, AFailedGeometrySaveIsReportedWithThePartAndTheFile) {
    openText(kNested);
    sw::Calls::answerNull("IModelDoc2::SaveAs4", "P");
    const pugi::xml_node root = exportRoot();
    ASSERT_FALSE(outcome.failed) << outcome.text;
    // The Part element itself stays, without a GeometryFile, so the XML never names a file that
    // was not saved. P is the first Part by uid.
    EXPECT_FALSE(root.child("Parts").child("Part").child("GeometryFile"));
    EXPECT_NE(
        outcome.text.find("Constrained Instances: 'P*:*Default'\nConstraint Name: P_Default_sldprt.STEP\n"),
        std::string::npos)
        << outcome.text;
    EXPECT_NE(outcome.text.find("could not save the geometry file"), std::string::npos);
}

TEST_F(WalkEdgeTest, AGeometryFileNameOfTwoPartsIsReportedAndNotShared) {
    // The slash can't stand in a file name and becomes "-", so X/Y and X-Y both lead to
    // P_X-Y_sldprt.STEP.
    openText(R"({"root": "TOP", "models": [
        {"name": "TOP", "kind": "assembly", "components": [
            {"name": "A", "model": "P", "solidworks": {"configuration": "X/Y"}},
            {"name": "B", "model": "P", "solidworks": {"configuration": "X-Y"}}]},
        {"name": "P", "kind": "part", "solidworks": {"configurations": ["X-Y", "X/Y"]},
         "shape": {"primitives": [{"kind": "box", "size": [1, 1, 1]}]}}]})");
    const pugi::xml_node parts = exportRoot().child("Parts");
    ASSERT_FALSE(outcome.failed) << outcome.text;
    const pugi::xml_node first = parts.child("Part");
    // '-' sorts before '/', so X-Y is handled first and keeps the file name; X/Y then goes without
    // a file.
    EXPECT_STREQ(first.attribute("uid").value(), "P*:*X-Y");
    EXPECT_STREQ(first.child("GeometryFile").attribute("name").value(), "P_X-Y_sldprt.STEP");
    EXPECT_FALSE(first.next_sibling("Part").child("GeometryFile"));
    EXPECT_NE(outcome.text.find("Constrained Instances: 'P*:*X/Y'"), std::string::npos) << outcome.text;
    EXPECT_NE(outcome.text.find("is that of the part P*:*X-Y"), std::string::npos) << outcome.text;
}

TEST_F(WalkEdgeTest, AnXmlFileThatCannotBeOpenedIsAFailure) {
    openText(kNested);
    // Called directly to pass a subfolder that doesn't exist, which makes opening the file fail.
    const SwExportOutcome failed = runTranslator(*application.get(), folder + "/missing", "out.xml");
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.text, "The XML file could not be opened: " + folder + "/missing/out.xml");
}

TEST_F(WalkEdgeTest, AnAssemblyWithoutComponentsWritesEmptyElements) {
    openText(R"({"root": "EMPTY", "models": [{"name": "EMPTY", "kind": "assembly"}]})");
    const pugi::xml_node root = exportRoot();
    ASSERT_FALSE(outcome.failed) << outcome.text;
    // A missing node converts to false, so this line proves that the element is there and the next
    // one that it is empty.
    EXPECT_TRUE(root.child("RootAssembly").child("InstanceTree")) << xml();
    EXPECT_FALSE(root.child("RootAssembly").child("InstanceTree").first_child());
    EXPECT_TRUE(root.child("RootAssembly").child("Constraints"));
    EXPECT_FALSE(root.child("RootAssembly").child("Constraints").first_child());
    EXPECT_FALSE(root.child("Parts").first_child());
}

}  // namespace
