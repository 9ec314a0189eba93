// The settings page on the stand-in's property-manager page: built at connect, loaded from the
// add-in's settings when shown, its option groups kept apart, and OK storing what it reads.
#include <gtest/gtest.h>

#include "AddinObject.h"
#include "CPMPageHandler.h"
#include "mfc/MessageBox.h"
#include "solidworks/Document.h"
#include "solidworks/PropertyManagerPage.h"

namespace {

// The page exists as soon as the add-in is connected, so the tests act on it through the fake page
// as a user would, then read the add-in's settings. A test that needs another environment calls
// start() again.
class PageTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    void start(std::map<std::string, std::string> environment = {}) {
        // The previous host's environment goes before the next one's is installed.
        addin.reset();
        test.reset();
        test = std::make_unique<AddinTestHost>(std::move(environment));
        addin = std::make_unique<AddinObject>(*test);
        // back() on an empty list would be undefined, so the fixture stops here if connecting made
        // no page.
        ASSERT_FALSE(sw::PropertyManagerPage::live().empty());
        page = sw::PropertyManagerPage::live().back();
    }
    // The add-in goes first while the host still lives: letting go of the page is its own duty and
    // is checked before the host could hide a leak.
    void TearDown() override {
        addin.reset();
        EXPECT_TRUE(sw::PropertyManagerPage::live().empty());
        test.reset();
        EXPECT_EQ(sw::liveObjects(), 0u);
    }
    // A millimetre assembly as the active document.
    void openMillimetreDocument() {
        sw::Document& document = test->application->addDocument(sw::swDocASSEMBLY, L"C:\\m\\ARM.SLDASM");
        // Slot 0 is the length unit, and 0 stands for millimetres.
        document.units[0] = 0;
        test->application->openDocument(document, false);
    }
    void show() { (*addin)->ShowPropMgrPage(); }
    long checked(long id) const { return page->control(id)->checked; }
    std::wstring text(long id) const { return page->control(id)->text; }
    bool enabled(long id) const { return page->control(id)->enabled; }

    std::unique_ptr<AddinTestHost> test;
    std::unique_ptr<AddinObject> addin;
    // Borrowed from the list of live pages and not owned; it must not be used after addin.reset().
    sw::PropertyManagerPage* page = nullptr;
};

// Compares by position, so adding or moving a group or a control means changing the tables in the
// same order. The ids are also the ones the other tests click and type into.
TEST_F(PageTest, ThePageIsBuiltWithItsGroupsAndControlsInOrder) {
    EXPECT_EQ(page->title, L"Kestrane Multibody Link");
    EXPECT_EQ(page->options, 3);
    EXPECT_EQ(page->message, L"Settings to export XML file for Kestrane Multibody");
    EXPECT_EQ(page->messageKind, 3);
    ASSERT_EQ(page->groups.size(), 4u);
    const std::pair<long, std::wstring> groups[] = {{1, L"Solve Subassemblies Using"},
                                                    {8, L"Assembly Tolerances"},
                                                    {20, L"Export Coordinate Systems"},
                                                    {25, L"Geometry File Format"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page->groups[i].id, groups[i].first);
        EXPECT_EQ(page->groups[i].caption, groups[i].second);
        EXPECT_EQ(page->groups[i].options, 12);
    }
    struct Row {
        long group, id;
        short kind;
        std::wstring caption;
        short alignment;
        long options;
        std::wstring tip;
    };
    // Groups 1, 20 and 25 each begin with an option that has no caption (6, 21 and 26) and the
    // options value 4, where every other control has 3. The prefix box 24 is created with the
    // default prefix as its caption.
    const Row rows[] = {
        {1, 6, 4, L"", 1, 4, L""},
        {1, 4, 4, L"Component properties", 1, 3,
         L"Uses settings in Component Properties dialog of subassembly"},
        {1, 5, 4, L"Flexible settings", 1, 3, L"Assumes all subassemblies are flexible"},
        {8, 17, 1, L"Linear tolerance (m)", 1, 3, L""},
        {8, 14, 5, L"Linear tolerance", 2, 3,
         L"Specify linear assembly tolerance for determining colocation of points."},
        {8, 18, 1, L"Angular tolerance (rad):", 1, 3, L""},
        {8, 15, 5, L"Angular tolerance (rad):", 2, 3,
         L"Specify angular assembly tolerance for determining axes alignment."},
        {8, 19, 1, L"Relative roundoff:", 1, 3, L""},
        {8, 16, 5, L"Relative roundoff:", 2, 3,
         L"Specify tolerance for rounding final assembly vector values to zero."},
        {20, 21, 4, L"", 1, 4, L""},
        {20, 22, 4, L"Do not export coordinate systems", 1, 3, L"Do not export coordinate systems."},
        {20, 23, 4, L"Export only CSs with this prefix:", 1, 3, L"Export only CSs with this prefix."},
        {20, 24, 5, L"QORBEL_", 2, 3, L"Specify prefix for selecting coordinate systems to export."},
        {25, 26, 4, L"", 1, 4, L""},
        {25, 28, 4, L"STEP", 1, 3, L"Specify geometry as a STEP file, a high-level surface representation."},
        {25, 27, 4, L"STL", 1, 3,
         L"Specify geometry as an STL file, an unstructured collection of triangles."},
    };
    // Stops on a wrong count, as the loop below indexes both lists with the same i.
    ASSERT_EQ(page->controls.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const sw::PropertyManagerControl& control = *page->controls[i].get();
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(control.group, rows[i].group);
        EXPECT_EQ(control.id, rows[i].id);
        EXPECT_EQ(control.kind, rows[i].kind);
        EXPECT_EQ(control.caption, rows[i].caption);
        EXPECT_EQ(control.alignment, rows[i].alignment);
        EXPECT_EQ(control.options, rows[i].options);
        EXPECT_EQ(control.tip, rows[i].tip);
    }
    CSldwks2mbPage* settingsPage = (*addin)->page();
    ASSERT_NE(settingsPage, nullptr);
    // The page object already holds the default choice of each option group before it is first
    // shown.
    EXPECT_EQ(settingsPage->subassemblyChoice(), 4);
    EXPECT_EQ(settingsPage->frameChoice(), 22);
    EXPECT_EQ(settingsPage->formatChoice(), 28);
    EXPECT_FALSE(page->shown);
}

// Settings are kept in metres: 1e-5 m times 1000 shows as 0.01 mm. The angular and relative
// tolerances have no length unit and show unchanged. The prefix box is filled even while it is
// disabled.
TEST_F(PageTest, ShowingLoadsTheSettingsInTheDocumentsLengthUnit) {
    openMillimetreDocument();
    show();
    EXPECT_TRUE(page->shown);
    EXPECT_EQ(text(14), L"0.01");
    EXPECT_EQ(text(15), L"1e-05");
    EXPECT_EQ(text(16), L"1e-12");
    EXPECT_EQ(checked(28), 1);
    EXPECT_EQ(checked(27), 0);
    EXPECT_EQ(checked(4), 1);
    EXPECT_EQ(checked(5), 0);
    EXPECT_EQ(checked(22), 1);
    EXPECT_EQ(checked(23), 0);
    EXPECT_FALSE(enabled(24));
    EXPECT_EQ(text(24), L"QORBEL_");
}

TEST_F(PageTest, SettingsFromTheEnvironmentShowAsChosen) {
    // Replaces the add-in that SetUp() made, because the environment is given to the host when it
    // is built.
    start({{"CADOption", "STL"}, {"BH_QORBEL_CSEXPORT_PRE", " LINK_"}});
    (*addin)->setSolveSubassembliesFlexible(true);
    show();
    EXPECT_EQ(checked(27), 1);
    EXPECT_EQ(checked(28), 0);
    EXPECT_EQ(checked(5), 1);
    EXPECT_EQ(checked(23), 1);
    EXPECT_TRUE(enabled(24));
    EXPECT_EQ(text(24), L"LINK_");
    // Without a document the application's unit (metres) applies.
    EXPECT_EQ(text(14), L"1e-05");
}

// The clicks build on each other: after each one the two other groups must still hold their
// earlier choice. The prefix box is enabled by option 23 and disabled again by option 22.
TEST_F(PageTest, EachOptionGroupKeepsItsChoiceWhenAnotherIsClicked) {
    show();
    page->clickOption(23);
    EXPECT_TRUE(enabled(24));
    EXPECT_EQ(checked(4), 1);
    EXPECT_EQ(checked(28), 1);
    EXPECT_EQ(checked(23), 1);
    page->clickOption(27);
    EXPECT_EQ(checked(23), 1);
    EXPECT_EQ(checked(4), 1);
    EXPECT_EQ(checked(27), 1);
    EXPECT_EQ(checked(28), 0);
    page->clickOption(5);
    EXPECT_EQ(checked(5), 1);
    EXPECT_EQ(checked(23), 1);
    EXPECT_EQ(checked(27), 1);
    page->clickOption(22);
    EXPECT_FALSE(enabled(24));
    EXPECT_EQ(checked(22), 1);
    EXPECT_EQ(checked(5), 1);
    EXPECT_EQ(checked(27), 1);
}

TEST_F(PageTest, OkStoresWhatThePageShows) {
    openMillimetreDocument();
    show();
    // Typed in millimetres and stored in metres: 0.01 divided by 1000 is 1e-5. Without the
    // conversion 0.01 itself would be stored.
    page->typeText(14, L"0.01");
    page->typeText(15, L" 2.5E-3");
    page->typeText(16, L"1e-9");
    page->clickOption(5);
    page->clickOption(27);
    // The box is disabled at this point because option 22 is still chosen, yet its text is stored
    // with its blank and comma kept.
    page->typeText(24, L"MY PREFIX, ALL");
    EXPECT_TRUE(page->pressOk());
    const sldwks2mb::ExportSettings& settings = (*addin)->settings();
    EXPECT_DOUBLE_EQ(settings.linearTolerance, 1e-5);
    EXPECT_DOUBLE_EQ(settings.angularTolerance, 2.5e-3);
    EXPECT_DOUBLE_EQ(settings.relativeTolerance, 1e-9);
    EXPECT_TRUE((*addin)->solveSubassembliesFlexible());
    EXPECT_EQ(settings.geometryFormat, GeometryFormat::STL);
    // "Do not export" stays checked: frames off, the prefix stored as shown.
    EXPECT_FALSE(settings.exportFrames);
    EXPECT_EQ(settings.framePrefix, "MY PREFIX, ALL");
    EXPECT_TRUE(mfc::UiRecorder::instance().transcript().empty());
}

// The zero is a readable number for ParseNumberBoxText, but no valid tolerance, so the page
// refuses it along with the unreadable texts.
TEST_F(PageTest, ARefusedToleranceKeepsThePageOpenAndEverySetting) {
    const wchar_t* refused[] = {L"0", L"1e-5e", L"1..2", L"1 2", L"1,2", L"abc", L"5mm", L""};
    for (const wchar_t* typed : refused) {
        SCOPED_TRACE(std::wstring(typed).size());
        // The transcript would otherwise grow with each text, and the check for exactly one box
        // would fail on the second.
        mfc::UiRecorder::instance().clear();
        show();
        // A valid change made beside the bad one. The format must still be STEP after OK, which
        // shows that nothing is stored until every tolerance has passed.
        page->clickOption(27);
        page->typeText(15, typed);
        EXPECT_FALSE(page->pressOk());
        EXPECT_TRUE(page->shown);
        const auto& transcript = mfc::UiRecorder::instance().transcript();
        ASSERT_EQ(transcript.size(), 1u);
        EXPECT_EQ(transcript[0].text, L"Invalid Tolerance Parameter Detected.");
        EXPECT_EQ(transcript[0].caption, L"Error");
        EXPECT_EQ(transcript[0].owner, nullptr);
        EXPECT_EQ(transcript[0].flags, mfc::MB_OK | mfc::MB_ICONERROR);
        EXPECT_EQ((*addin)->settings().angularTolerance, 1e-5);
        EXPECT_EQ((*addin)->settings().geometryFormat, GeometryFormat::STEP);
        // The refused page is still open; cancelling closes it before the next round shows it
        // again.
        page->pressCancel();
    }
}

// The typed text and the clicked option live on the page alone. The second show has to fill them
// from the settings again, or the cancelled values would reappear.
TEST_F(PageTest, CancelKeepsTheSettingsAndTheNextShowReloadsThem) {
    show();
    page->typeText(15, L"0.5");
    page->clickOption(27);
    page->pressCancel();
    EXPECT_FALSE(page->shown);
    EXPECT_EQ((*addin)->settings().angularTolerance, 1e-5);
    show();
    EXPECT_EQ(text(15), L"1e-05");
    EXPECT_EQ(checked(28), 1);
    EXPECT_EQ(checked(27), 0);
}

// The box is first given a text unlike any setting, then the setting becomes 1e-25, which is too
// small to be displayed. The old text staying in place shows that loading skipped the box.
TEST_F(PageTest, AValueOutsideTheDisplayBoundsLeavesTheBoxText) {
    show();
    page->typeText(16, L"0.5");
    (*addin)->settings().relativeTolerance = 1e-25;
    show();
    EXPECT_EQ(text(16), L"0.5");
}

// This handler is made by hand and never given a page, so callbacks that need one answer E_POINTER
// while the rest work.
TEST_F(PageTest, TheHandlerAnswersItsOtherCallbacksAndNeedsAPage) {
    atl::CComObject<CPMPageHandler>* made = nullptr;
    ASSERT_EQ(atl::CComObject<CPMPageHandler>::CreateInstance(&made), S_OK);
    // As in ATL, CreateInstance returns an object whose count is still zero; this pointer takes
    // the first reference and releases it at the end.
    com::ComPtr<atl::CComObject<CPMPageHandler>> handler(made);
    // Set to the opposite of the expected answer, so that VARIANT_TRUE proves the handler wrote
    // it.
    VARIANT_BOOL answer = VARIANT_FALSE;
    EXPECT_EQ(handler->OnHelp(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    answer = VARIANT_FALSE;
    EXPECT_EQ(handler->OnNextPage(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    long number = 0;
    EXPECT_EQ(handler->OnActiveXControlCreated(1, VARIANT_TRUE, &number), S_OK);
    EXPECT_EQ(number, -1);
    // Reason 2 is a cancel, which has nothing to store. Reason 1 is OK, which must read the page
    // and so fails without one.
    EXPECT_EQ(handler->OnClose(2), S_OK);
    EXPECT_EQ(handler->OnClose(1), E_POINTER);
    EXPECT_EQ(handler->OnOptionCheck(4), E_POINTER);

    CSldwks2mbPage* settingsPage = (*addin)->page();
    IDispatch* addIn = nullptr;
    EXPECT_EQ(settingsPage->get_AddIn(nullptr), E_POINTER);
    ASSERT_EQ(settingsPage->get_AddIn(&addIn), S_OK);
    ASSERT_NE(addIn, nullptr);
    // The variable still holds the first pointer. The call refuses to write over it, which would
    // lose that reference.
    EXPECT_EQ(settingsPage->get_AddIn(&addIn), E_INVALIDARG);
    // Gives back the reference that get_AddIn handed out; otherwise the add-in would still be held
    // when TearDown() counts the live pages.
    addIn->Release();
}

// The add-in goes away while its page is open. It must close the page itself, exactly once, and
// that close must not act like OK. The checks read the call log and the live list, since the page
// pointer is no longer valid.
TEST_F(PageTest, DisconnectClosesThePageWithoutOkAndLetsItGo) {
    show();
    page->typeText(15, L"0.5");
    addin.reset();
    EXPECT_EQ(sw::Calls::count("IPropertyManagerPage2::Close"), 1u);
    // Without OK the page stored nothing, so no box asked about the tolerance.
    EXPECT_TRUE(mfc::UiRecorder::instance().transcript().empty());
    EXPECT_TRUE(sw::PropertyManagerPage::live().empty());
}

}  // namespace
