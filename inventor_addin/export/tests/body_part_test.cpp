// The temporary part document that holds one occurrence's bodies: what it is made of, and that a
// failure at any step leaves no document behind.
#include <gtest/gtest.h>

#include "ExportBase.h"
#include "Inventor2MbDefines.h"
#include "fixture/Model.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"
#include "platform/Environment.h"
#include "support/ExportRun.h"
#include "support/TempFolder.h"

namespace {

using latebound::Object;
using namespace inventor;

// Makes ExportBase usable on its own: it takes over the base constructors, and its export does no
// more than attach the active document, so a test can call CreateBodyPart directly afterwards.
class Access : public ExportBase {
  public:
    using ExportBase::ExportBase;
    void Export() override { AttachActiveDocument(); }
};

// The HRESULT is dropped because a failed read leaves a null object, and a read on null fails in
// turn. A chain of these calls therefore ends in null when any link is missing.
Object child(IDispatch* object, DISPID id) {
    Object out;
    latebound::GetObject(object, id, out);
    return out;
}

Object item(IDispatch* collection, long index) {
    com::ComVariant value;
    Object out;
    latebound::GetProperty(collection, dispid::Item, {latebound::Int(index)}, value.put());
    latebound::ToObject(*value, out);
    return out;
}

// An assembly placing a bracket twice; the second one is the occurrence whose bodies are captured.
struct BracketScene {
    // The order of the members matters: the documents below are made by this session in their
    // initialisers, so it has to be declared before them. Destruction runs in reverse, which
    // releases the exporter and the objects before the session.
    Session session;
    std::shared_ptr<DocumentData> assembly = session.addAssembly("Frame");
    std::shared_ptr<DocumentData> bracket = session.addPart("Bracket");
    // A turn and a shift together, so that a placement left in the captured bodies would show up
    // in the transform check.
    Matrix4 placement = rotation({0, 1, 0}, 90, {5, 0, 0});
    TempFolder out;
    std::unique_ptr<Access> access;
    Object occurrence, partDocument, partDefinition;

    BracketScene() {
        bracket->shape = std::make_shared<fixture::Model>();
        // Units and density are set on the source part so that the first test can find the same
        // values in the new document.
        bracket->lengthUnits = code::Inch;
        bracket->massUnits = code::LbMass;
        bracket->density = 7.85;
        session.place(*assembly, bracket);
        session.place(*assembly, bracket, placement);
        // The assembly must be active before the export call below, which attaches whatever
        // document is active at that moment.
        session.activate(assembly);
        access = std::make_unique<Access>(session.applicationObject().get());
        // The file itself is not written by this scene; its folder is where the first test expects
        // the body part's path to lie.
        access->SetXmlFilePath(std::wstring(out.path().begin(), out.path().end()) + L"/frame.xml");
        access->Export();
        Object document = child(session.applicationObject().get(), dispid::ActiveDocument);
        Object occurrences =
            child(child(document.get(), dispid::AssemblyComponentDefinition).get(), dispid::Occurrences);
        // Index 2 is the second placement, the one with the turn and shift. It is also the source
        // of the "_2" in the expected names.
        occurrence = item(occurrences.get(), 2);
        partDocument = child(child(occurrence.get(), dispid::Definition).get(), dispid::DefinitionDocument);
        partDefinition = child(partDocument.get(), dispid::PartComponentDefinition);
    }

    // Finds the document that CreateBodyPart added among those of the session, or gives null when
    // there is none. The first test needs it to be present, the failure test needs it to be gone.
    std::shared_ptr<DocumentData> created() {
        for (const auto& document : session.data().documents)
            if (document->created)
                return document;
        return nullptr;
    }
};

TEST(BodyPart, NamedAfterTheOccurrenceInTheOutputFolderWithItsUnitsDensityAndBodies) {
    BracketScene scene;
    Object document, definition;
    // The occurrence says which bodies to take and where they are placed, while the part's
    // document and definition are passed along as the source. The last two arguments receive the
    // new document and its definition.
    const HRESULT hr = scene.access->CreateBodyPart(scene.occurrence.get(), scene.partDocument.get(),
                                                    scene.partDefinition.get(), document, definition);
    ASSERT_TRUE(SUCCEEDED(hr));
    ASSERT_TRUE(document && definition);
    const auto made = scene.created();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->displayName, L"Bracket_2");
    EXPECT_EQ(made->internalName, L"Bracket_2");
    // The occurrence's reference key as text (the stand-in's key is its path's bytes in hex).
    EXPECT_EQ(made->revisionId, L"427261636B65743A32");
    EXPECT_EQ(made->fullFileName,
              std::wstring(scene.out.path().begin(), scene.out.path().end()) + L"/Bracket_2.ipt");
    EXPECT_FALSE(made->visible);
    EXPECT_EQ(made->lengthUnits, code::Inch);
    EXPECT_EQ(made->massUnits, code::LbMass);
    EXPECT_DOUBLE_EQ(made->density, 7.85);
    // Asserted rather than expected, because the transform below is read from element 0.
    ASSERT_EQ(made->baseFeatures.size(), 1u);
    // The bodies, which the assembly sees placed, come in the occurrence's own coordinates: the
    // placement undone leaves the solid where its part has it.
    const Matrix4& undone = made->baseFeatures[0].transform;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(undone[i][j], i == j ? 1.0 : 0.0, 1e-12) << i << j;
}

struct StepFailure {
    // The name under which the session's fault list knows the call that is to fail.
    const char* member;
    const char* logged;  // the debug-log line
    bool thrown;         // the step throws its text instead of returning a failure
};

TEST(BodyPart, AFailureAtAnyStepClosesTheDocumentItAdded) {
    // Each row makes one call fail and names the single log line that must result. The comparison
    // covers the whole line, so changing the number or the wording that ExportBase logs means
    // changing the row too.
    const StepFailure steps[] = {
        {"Application.Documents", "ExportBase:1224:   get_Documents failed", false},
        {"Documents.Add", "ExportBase:1229:   Add failed", false},
        {"UnitsOfMeasure.MassUnits", "ExportBase:1333:   get_MassUnits failed.", true},
        {"Material.Density", "ExportBase:1372:   get_Density failed.", true},
        {"PartDocument.PutInternalNameAndRevisionId",
         "ExportBase:1269:   PutInternalNameAndRevisionId failed", false},
        {"PartFeatures.NonParametricBaseFeatures", "ExportBase:1286:   get_NonParametricBaseFeatures failed",
         false},
        {"ComponentOccurrence.Transformation", "ExportBase:1290:   get_Transformation failed", false},
        {"Matrix.Invert", "ExportBase:1293:   Invert failed.", true},
        {"ComponentOccurrence.SurfaceBodies", "ExportBase:1297:   get_SurfaceBodies failed", false},
        {"NonParametricBaseFeatures.Add", "ExportBase:1310:   Add failed", false},
    };
    for (const StepFailure& step : steps) {
        // A new scene for each row keeps the fault and any document left by one step out of the
        // next.
        BracketScene scene;
        const std::string log = scene.out.file("debug.log");
        // The variable is set before the log is closed, so that the next logged line opens this
        // scene's file and not the one chosen for an earlier row.
        platform::Environment::set("INVENTOR_DEBUG_FILE", log);
        CloseDebugLog();
        // Armed only after the scene is built, since its constructor makes calls on the same
        // objects and must not run into the fault.
        scene.session.faults().fail(step.member);
        Object document, definition;
        HRESULT hr = S_OK;
        try {
            hr = scene.access->CreateBodyPart(scene.occurrence.get(), scene.partDocument.get(),
                                              scene.partDefinition.get(), document, definition);
            // Reached only when nothing was thrown, so this fails for a step that should have
            // thrown. The handler checks the opposite case.
            EXPECT_FALSE(step.thrown) << step.member;
        } catch (const std::string&) {
            EXPECT_TRUE(step.thrown) << step.member;
            // Turns a thrown text into a failure code, so that the checks below apply to both
            // kinds of step. An exception of another type is not caught here.
            hr = E_FAIL;
        }
        // Closing ends the use of this file before it is read, and unsetting the variable keeps
        // later tests from logging into this scene's folder.
        CloseDebugLog();
        platform::Environment::unset("INVENTOR_DEBUG_FILE");
        EXPECT_TRUE(FAILED(hr)) << step.member;
        // The caller must not be handed a document either, even where the failing step came after
        // the document had been added.
        EXPECT_FALSE(document) << step.member;
        EXPECT_FALSE(scene.created()) << step.member << ": the added document is still open";
        // Equality with one line also shows that closing the document after the failure logs
        // nothing further.
        EXPECT_EQ(readFile(log), std::string(step.logged) + "\n") << step.member;
    }
}

}  // namespace
