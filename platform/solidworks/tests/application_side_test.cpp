/*
 * Drives the application, its documents, views, frame, user unit and property pages both as an
 * add-in would, through COM interfaces, and as a user would, through direct calls such as
 * chooseMenuItem and clickOption. Recorder and PageHandler write what reaches them into string
 * vectors, which the tests compare as whole sequences, so order counts as much as content. The
 * fixture resets the shared Calls state around each test and finally checks that no object is
 * still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ComBstr.h"
#include "com/DispatchObject.h"
#include "solidworks/Application.h"
#include "solidworks/Calls.h"
#include "solidworks/Document.h"
#include "solidworks/Frame.h"
#include "solidworks/IUserUnit.h"
#include "solidworks/ModelView.h"
#include "solidworks/PropertyManagerPage.h"

namespace {

// An event sink or callback object that writes down what reached it: "<dispid>" or
// "<name>(<text>)".
class Recorder final : public com::DispatchObject<IDispatch> {
  public:
    // `heard` is kept by reference, so the vector must outlive the recorder. `source` is the one
    // extra interface id the recorder will answer to.
    Recorder(std::vector<std::string>& heard, const IID& source) : heard_(heard), source_(source) {}

  private:
    // Events arrive through IDispatch::Invoke, so the IDispatch pointer serves for the event
    // interface's id as well.
    void* findInterface(REFIID riid) override {
        if (riid == source_)
            return static_cast<IDispatch*>(this);
        return DispatchObject::findInterface(riid);
    }
    // Ties callback names to dispatch ids: a menu item naming ShowHelp arrives in invokeMember as
    // 4, and SaveAsDorvantXml as 8.
    const std::vector<com::DispatchName>& dispatchNames() const override {
        static const std::vector<com::DispatchName> names{{L"ShowHelp", 4}, {L"SaveAsDorvantXml", 8}};
        return names;
    }
    // Writes the id alone unless argument 0 is a BSTR, whose text then follows in brackets, as in
    // "11(PLATE.SLDPRT)". Other argument types leave no trace in the entry.
    HRESULT invokeMember(DISPID dispId, WORD, DISPPARAMS& params, VARIANT*, EXCEPINFO*, UINT*) override {
        std::string entry = std::to_string(dispId);
        // Each wide character is narrowed on its own, which keeps ASCII text such as these paths
        // and names intact.
        if (const VARIANT* text = com::dispatchArgument(params, 0); text != nullptr && text->vt == VT_BSTR)
            entry += "(" + std::string(text->bstrVal, text->bstrVal + SysStringLen(text->bstrVal)) + ")";
        heard_.push_back(entry);
        return S_OK;
    }

    std::vector<std::string>& heard_;
    IID source_;
};

// Follows the standard COM route from source to container to connection point, and returns the
// first failure. A source that does not offer `events` is expected to fail at FindConnectionPoint,
// before the sink is touched.
HRESULT advise(IUnknown* source, const IID& events, IUnknown* sink, DWORD* cookie) {
    com::ComPtr<IConnectionPointContainer> container;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.putVoid());
    if (FAILED(hr))
        return hr;
    com::ComPtr<IConnectionPoint> point;
    hr = container->FindConnectionPoint(events, point.put());
    if (FAILED(hr))
        return hr;
    return point->Advise(sink, cookie);
}

class ApplicationSideTest : public ::testing::Test {
  protected:
    void SetUp() override { sw::Calls::reset(); }
    // The application is released before the count, since it would itself be a live object.
    // Pointers local to a test body are already gone by now, so anything left over points to a
    // reference that was never released.
    void TearDown() override {
        application.reset();
        sw::Calls::reset();
        EXPECT_EQ(sw::liveObjects(), 0u);
    }

    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
    std::vector<std::string> heard;
};

// Registers a menu, an item and a save-as type, uses them as a user would, then removes them and
// compares the log.
TEST_F(ApplicationSideTest, MenusAndFileTypesAreLoggedKeptAndRemoved) {
    com::ComBstr menu(L"Tools");
    com::ComBstr item(L"Help@Tools");
    com::ComBstr callback(L"ShowHelp");
    com::ComBstr hint(L",Opens Help");
    long index = -2;
    EXPECT_EQ(application->AddMenu(2, menu.get(), 6, &index), S_OK);
    EXPECT_EQ(application->AddMenuItem2(2, 7, item.get(), -1, callback.get(), nullptr, hint.get(), &index),
              S_OK);
    com::ComBstr method(L"SaveAsDorvantXml");
    com::ComBstr description(L"Link (*.xml)");
    com::ComBstr extension(L"xml");
    VARIANT_BOOL done = VARIANT_FALSE;
    EXPECT_EQ(application->AddFileSaveAsItem2(7, method.get(), description.get(), extension.get(), 2, &done),
              S_OK);
    EXPECT_EQ(done, VARIANT_TRUE);

    // IID_NULL is passed because this recorder is no event sink; the application reaches it
    // through its callback names.
    com::ComPtr<Recorder> recorder = sw::make<Recorder>(heard, IID_NULL);
    EXPECT_EQ(application->SetAddinCallbackInfo(42, recorder.get(), 7, &done), S_OK);
    EXPECT_EQ(application->chooseMenuItem(L"Help@Tools"), S_OK);
    // The type is picked by its extension, and the chosen path reaches the callback as argument 0
    // with its case kept.
    EXPECT_EQ(application->saveAs(L"xml", L"C:\\out\\a.XML"), S_OK);
    // An unknown item fails without reaching the recorder, so the list below holds two entries and
    // not three.
    EXPECT_EQ(application->chooseMenuItem(L"Missing@Tools"), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(heard, (std::vector<std::string>{"4", "8(C:\\out\\a.XML)"}));

    // Only the menu is named here, yet the item below it has to go too, as the check on menuItems
    // shows.
    EXPECT_EQ(application->RemoveMenu(2, menu.get(), nullptr, &done), S_OK);
    EXPECT_EQ(done, VARIANT_TRUE);
    EXPECT_TRUE(application->menus.empty());
    EXPECT_TRUE(application->menuItems.empty());
    EXPECT_EQ(
        application->RemoveFileSaveAsItem2(7, method.get(), description.get(), extension.get(), 2, &done),
        S_OK);
    EXPECT_TRUE(application->saveAsTypes.empty());
    // Additions and removals appear in call order, with a missing string written as null without
    // quotes. The callback registration and the user's choices between them add no entry.
    EXPECT_EQ(application->menuLog,
              (std::vector<std::string>{
                  "AddMenu(2, \"Tools\", 6)",
                  "AddMenuItem2(2, 7, \"Help@Tools\", -1, \"ShowHelp\", null, \",Opens Help\")",
                  "AddFileSaveAsItem2(7, \"SaveAsDorvantXml\", \"Link (*.xml)\", \"xml\", 2)",
                  "RemoveMenu(2, \"Tools\", null)",
                  "RemoveFileSaveAsItem2(7, \"SaveAsDorvantXml\", \"Link (*.xml)\", \"xml\", 2)",
              }));
    application->shutDown();
}

// Only ARM goes through openDocument, yet both documents are iterated, in the order in which
// addDocument made them.
TEST_F(ApplicationSideTest, DocumentsIterateInOpeningOrderAndTheActiveOneIsTheLastOpened) {
    sw::Document& plate = application->addDocument(sw::swDocPART, L"C:\\m\\PLATE.SLDPRT");
    sw::Document& arm = application->addDocument(sw::swDocASSEMBLY, L"C:\\m\\ARM.SLDASM");
    application->openDocument(arm, false);
    com::ComPtr<IModelDoc2> document;
    ASSERT_EQ(application->IGetFirstDocument2(document.put()), S_OK);
    EXPECT_EQ(document.get(), static_cast<IModelDoc2*>(&plate));
    com::ComPtr<IModelDoc2> next;
    ASSERT_EQ(application->IGetNextDocument(document.get(), next.put()), S_OK);
    EXPECT_EQ(next.get(), static_cast<IModelDoc2*>(&arm));
    // Asking past the last document succeeds and gives null, so a caller's loop must end on the
    // pointer and not on the result.
    ASSERT_EQ(application->IGetNextDocument(next.get(), document.put()), S_OK);
    EXPECT_FALSE(document);
    ASSERT_EQ(application->IActiveDoc2(document.put()), S_OK);
    EXPECT_EQ(document.get(), static_cast<IModelDoc2*>(&arm));

    // Forces the case of success without a value. `document` held ARM until now, so the check also
    // shows that the old pointer does not linger.
    sw::Calls::answerNull("ISldWorks::IGetFirstDocument2");
    EXPECT_EQ(application->IGetFirstDocument2(document.put()), S_OK);
    EXPECT_FALSE(document);
}

// Sets distinctive values on the application first, then checks that the objects it hands out
// report the same ones.
TEST_F(ApplicationSideTest, UserUnitAndFrameAnswerTheirValuesOrFail) {
    application->lengthFactor = 1000.0;
    application->frameWindow = 0x2222;
    com::ComPtr<IUserUnit> unit;
    ASSERT_EQ(application->GetUserUnit(0, unit.put()), S_OK);
    com::ComPtr<IUserUnit> asked;
    // Goes through QueryInterface so that the unit's answer to its own interface id is covered
    // too.
    ASSERT_EQ(unit.queryInterface(IID_IUserUnit, asked), S_OK);
    double factor = 0;
    EXPECT_EQ(asked->GetConversionFactor(&factor), S_OK);
    EXPECT_EQ(factor, 1000.0);
    com::ComPtr<IFrame> frame;
    ASSERT_EQ(application->IFrameObject(frame.put()), S_OK);
    long window = 0;
    EXPECT_EQ(frame->GetHWnd(&window), S_OK);
    EXPECT_EQ(window, 0x2222);

    // The configured HRESULT must come back unchanged, and `frame`, which held an object from the
    // earlier call, must end up empty.
    sw::Calls::fail("ISldWorks::IFrameObject", "", E_UNEXPECTED);
    EXPECT_EQ(application->IFrameObject(frame.put()), E_UNEXPECTED);
    EXPECT_FALSE(frame);
}

// Connects one sink each to the application, a part and a view. Each has its own vector, so an
// event delivered to the wrong sink would show up in the comparison.
TEST_F(ApplicationSideTest, ApplicationDocumentAndViewEventsReachTheirSinks) {
    sw::Document& plate = application->addDocument(sw::swDocPART, L"C:\\m\\PLATE.SLDPRT");
    com::ComPtr<Recorder> appSink = sw::make<Recorder>(heard, DIID_DSldWorksEvents);
    DWORD cookie = 0;
    ASSERT_EQ(
        advise(static_cast<ISldWorks*>(application.get()), DIID_DSldWorksEvents, appSink.get(), &cookie),
        S_OK);
    std::vector<std::string> documentHeard;
    com::ComPtr<Recorder> documentSink = sw::make<Recorder>(documentHeard, DIID_DPartDocEvents);
    DWORD documentCookie = 0;
    // A part answers the part events only.
    EXPECT_NE(advise(static_cast<IModelDoc2*>(&plate), DIID_DAssemblyDocEvents, documentSink.get(),
                     &documentCookie),
              S_OK);
    ASSERT_EQ(
        advise(static_cast<IModelDoc2*>(&plate), DIID_DPartDocEvents, documentSink.get(), &documentCookie),
        S_OK);

    application->openDocument(plate);
    // The event carries the file name without its folder.
    EXPECT_EQ(heard, (std::vector<std::string>{"11(PLATE.SLDPRT)"}));
    application->closeDocument(plate);
    // Closing reaches the part's own sink as a bare id, with no text argument.
    EXPECT_EQ(documentHeard, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(application->documents().empty());

    com::ComPtr<sw::ModelView> view = sw::make<sw::ModelView>("v1");
    std::vector<std::string> viewHeard;
    com::ComPtr<Recorder> viewSink = sw::make<Recorder>(viewHeard, DIID_DModelViewEvents);
    ASSERT_EQ(advise(static_cast<IModelView*>(view.get()), DIID_DModelViewEvents, viewSink.get(), &cookie),
              S_OK);
    view->fireEvent(6);
    EXPECT_EQ(viewHeard, (std::vector<std::string>{"6"}));
    // The test made this view itself rather than getting it from the application, so it drops the
    // view's sinks itself before shutting the application down.
    view->events().disconnectAll();
    application->shutDown();
}

// A page handler that logs its callbacks and answers OK as told.
class PageHandler final : public sw::ComObject<IPropertyManagerPage2Handler2> {
  public:
    explicit PageHandler(std::vector<std::string>& heard) : heard_(heard) {}
    // What OnClose answers to an OK; a value other than S_OK keeps the page open. Other close
    // reasons get S_OK whatever is set here.
    HRESULT okAnswer = S_OK;

    HRESULT AfterActivation() override { return note("AfterActivation"); }
    // The reason is noted before the answer is chosen, so a refused close is recorded as well.
    HRESULT OnClose(long reason) override {
        note("OnClose " + std::to_string(reason));
        return reason == kPageCloseOkay ? okAnswer : S_OK;
    }
    HRESULT AfterClose() override { return note("AfterClose"); }
    HRESULT OnHelp(VARIANT_BOOL*) override { return note("OnHelp"); }
    HRESULT OnPreviousPage(VARIANT_BOOL*) override { return note("OnPreviousPage"); }
    HRESULT OnNextPage(VARIANT_BOOL*) override { return note("OnNextPage"); }
    HRESULT OnActiveXControlCreated(long, VARIANT_BOOL, long*) override { return note("OnActiveX"); }
    HRESULT OnGroupExpand(long, VARIANT_BOOL) override { return note("OnGroupExpand"); }
    HRESULT OnCheckboxCheck(long, VARIANT_BOOL) override { return note("OnCheckboxCheck"); }
    HRESULT OnOptionCheck(long id) override { return note("OnOptionCheck " + std::to_string(id)); }
    HRESULT OnButtonPress(long) override { return note("OnButtonPress"); }
    HRESULT OnTextboxChanged(long id, BSTR) override {
        return note("OnTextboxChanged " + std::to_string(id));
    }
    HRESULT OnNumberboxChanged(long, double) override { return note("OnNumberboxChanged"); }

  private:
    // Returns S_OK so that a callback can record itself and answer in one expression.
    HRESULT note(const std::string& what) {
        heard_.push_back(what);
        return S_OK;
    }
    std::vector<std::string>& heard_;
};

// Covers option buttons spread over two groups, typing into a text box, and a close that is
// refused once and then cancelled.
TEST_F(ApplicationSideTest, APageSetsItsOptionsAsOneSetAndClosesAsTheHandlerSays) {
    com::ComPtr<PageHandler> handler = sw::make<PageHandler>(heard);
    com::ComBstr title(L"Settings");
    long errors = -1;
    com::ComPtr<IPropertyManagerPage2> page;
    ASSERT_EQ(application->CreatePropertyManagerPage(title.get(), 3, handler.get(), &errors, page.put()),
              S_OK);
    EXPECT_EQ(errors, 0);
    // A new page adds itself at the end of the live list, so back() is the one just created. The
    // concrete class is needed for the user actions, such as clickOption and pressOk.
    sw::PropertyManagerPage& standIn = *sw::PropertyManagerPage::live().back();
    com::ComPtr<IPropertyManagerPageGroup> first;
    com::ComPtr<IPropertyManagerPageGroup> second;
    com::ComBstr caption(L"Choice");
    ASSERT_EQ(page->AddGroupBox(1, caption.get(), 12, first.put()), S_OK);
    ASSERT_EQ(page->AddGroupBox(2, caption.get(), 12, second.put()), S_OK);
    com::ComPtr<IUnknown> a, b, box;
    ASSERT_EQ(first->AddControl(4, kPageOption, caption.get(), 1, 3, nullptr, a.put()), S_OK);
    ASSERT_EQ(second->AddControl(5, kPageOption, caption.get(), 1, 3, nullptr, b.put()), S_OK);
    ASSERT_EQ(second->AddControl(9, kPageTextbox, caption.get(), 2, 3, nullptr, box.put()), S_OK);
    com::ComPtr<IPropertyManagerPageOption> option;
    // AddControl hands out IUnknown, so the kind given there shows only in which interfaces the
    // control admits to.
    EXPECT_EQ(a.queryInterface(IID_IPropertyManagerPageOption, option), S_OK);
    com::ComPtr<IPropertyManagerPageTextbox> notText;
    EXPECT_EQ(a.queryInterface(IID_IPropertyManagerPageTextbox, notText), E_NOINTERFACE);
    // Both options are switched on directly, bypassing the exclusive choice, so the later click on
    // 5 has to clear 4 and cannot pass merely because 4 was already off.
    option->put_Checked(1);
    standIn.control(5)->checked = 1;

    long status = -1;
    EXPECT_EQ(page->Show(&status), S_OK);
    EXPECT_EQ(standIn.clickOption(5), S_OK);
    EXPECT_EQ(standIn.control(4)->checked, 0);
    EXPECT_EQ(standIn.control(5)->checked, 1);
    EXPECT_EQ(standIn.typeText(9, L"0.5"), S_OK);
    EXPECT_EQ(standIn.control(9)->text, L"0.5");

    // S_FALSE is a success code, so this proves that the page demands exactly S_OK and not just
    // any success.
    handler->okAnswer = S_FALSE;
    EXPECT_FALSE(standIn.pressOk());
    EXPECT_TRUE(standIn.shown);
    // okAnswer is still S_FALSE here, but it applies to OK alone, so the cancel goes through.
    standIn.pressCancel();
    EXPECT_FALSE(standIn.shown);
    // No AfterClose follows "OnClose 1", because the refused OK left the page open; it comes only
    // after the cancel, "OnClose 2".
    EXPECT_EQ(heard, (std::vector<std::string>{"AfterActivation", "OnOptionCheck 5", "OnTextboxChanged 9",
                                               "OnClose 1", "OnClose 2", "AfterClose"}));
    application->shutDown();
}

}  // namespace
