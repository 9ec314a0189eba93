// The document and view sinks inside the add-in: what each holds, and how a view sink leaves its
// document's view map.
#include <gtest/gtest.h>

#include "AddinObject.h"
#include "CDocView.h"
#include "CSwDocument.h"
#include "solidworks/Document.h"
#include "solidworks/ModelView.h"

namespace {

// Gives each test one open part and an add-in connected to its application. Members are
// initialised in the order they are declared, so the part is already open when the add-in
// connects.
class DocumentSinkTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The add-in goes first because it disconnects through the application that the test host
        // owns. Once both are gone, a live object count other than zero means that a test left a
        // COM reference behind.
        addin.reset();
        test.reset();
        EXPECT_EQ(sw::liveObjects(), 0u);
    }

    std::unique_ptr<AddinTestHost> test = std::make_unique<AddinTestHost>();
    sw::Document& part = test->application->addDocument(sw::swDocPART, L"C:\\m\\PLATE.SLDPRT");
    std::unique_ptr<AddinObject> addin = std::make_unique<AddinObject>(*test);
};

// Makes a view sink, ties it to its document and view, advises it, and then enters it in the
// document's view map. The caller gets a counted reference of its own.
com::ComPtr<atl::CComObject<CDocView>> attachView(CSwDocument* document, sw::ModelView* view) {
    atl::CComObject<CDocView>* made = nullptr;
    // ATL's CreateInstance hands out an object with a reference count of zero; the ComPtr made
    // next takes the first reference.
    atl::CComObject<CDocView>::CreateInstance(&made);
    com::ComPtr<atl::CComObject<CDocView>> sink(made);
    sink->Init(document, view);
    EXPECT_TRUE(sink->AttachEventHandlers());
    document->AddView(view, sink.get());
    return sink;
}

TEST_F(DocumentSinkTest, ASinkAdvisesTheEventsOfItsDocumentsType) {
    CSwDocument* sink = (*addin)->documentSink(&part);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->documentType(), sw::swDocPART);
    EXPECT_NE(sink->cookie(), CSldwks2mbApp::kNoAdvise);
    EXPECT_NE((*addin)->eventCookie(), CSldwks2mbApp::kNoAdvise);
    // Exactly one connection is expected, since a second would deliver each event twice.
    EXPECT_EQ(sw::Application::documentEvents(part).connections(DIID_DPartDocEvents), 1u);
}

TEST_F(DocumentSinkTest, AViewSinkLeavesItsDocumentWhenTheViewIsDestroyed) {
    CSwDocument* sink = (*addin)->documentSink(&part);
    ASSERT_NE(sink, nullptr);
    com::ComPtr<sw::ModelView> view = sw::make<sw::ModelView>("v1");
    com::ComPtr<atl::CComObject<CDocView>> viewSink = attachView(sink, view.get());
    EXPECT_EQ(sink->views(), 1u);
    EXPECT_EQ(view->events().connections(DIID_DModelViewEvents), 1u);
    // Event 1 must leave the sink in place; event 6 is the one that makes it unadvise and leave
    // the view map.
    view->fireEvent(1);
    EXPECT_EQ(sink->views(), 1u);
    view->fireEvent(6);
    EXPECT_EQ(sink->views(), 0u);
    // viewSink still holds a reference, so the cookie can be read after the document let the sink
    // go.
    EXPECT_EQ(viewSink->cookie(), CSldwks2mbApp::kNoAdvise);
    EXPECT_EQ(view->events().connections(DIID_DModelViewEvents), 0u);
}

TEST_F(DocumentSinkTest, AViewWhoseUnadviseFailsStaysInItsDocumentUntilTheDocumentGoes) {
    CSwDocument* sink = (*addin)->documentSink(&part);
    ASSERT_NE(sink, nullptr);
    com::ComPtr<sw::ModelView> view = sw::make<sw::ModelView>("v1");
    // The returned reference is dropped at once, so the sink lives on through its event
    // connection.
    attachView(sink, view.get());
    // The next Unadvise on this connection point fails, so the sink cannot finish leaving on event
    // 6 and keeps its place in the view map.
    view->events().point(DIID_DModelViewEvents)->ledger().failNext("Unadvise", E_FAIL);
    view->fireEvent(6);
    EXPECT_EQ(sink->views(), 1u);
    // The view goes (dropping the sink it could not unadvise), then the document takes its views.
    view->events().disconnectAll();
    test->application->closeDocument(part);
    EXPECT_FALSE((*addin)->isTracked(&part));
}

TEST_F(DocumentSinkTest, ADocumentOfAnotherTypeGetsNoSink) {
    // The add-in has no sink for type 9, so attaching is refused and the document is not tracked.
    sw::Document& odd = test->application->addDocument(9, L"C:\\m\\ODD.X");
    EXPECT_FALSE((*addin)->AttachDocument(&odd));
    EXPECT_FALSE((*addin)->isTracked(&odd));
    // Attaching a document that already has its sink succeeds without advising again, so the
    // connection count stays at 1.
    EXPECT_TRUE((*addin)->AttachDocument(&part));
    EXPECT_EQ(sw::Application::documentEvents(part).connections(DIID_DPartDocEvents), 1u);
}

TEST_F(DocumentSinkTest, AFailedTextAllocationEndsTheConnectWithoutCrossingIntoSolidWorks) {
    // The fixture's add-in disconnects first, so menus found at the end could only come from the
    // fresh one.
    addin.reset();
    atl::CComObject<CSldwks2mbApp>* made = nullptr;
    ASSERT_EQ(atl::CComObject<CSldwks2mbApp>::CreateInstance(&made), S_OK);
    com::ComPtr<atl::CComObject<CSldwks2mbApp>> fresh(made);
    com::ComFaults::failNext("SysAllocString", E_OUTOFMEMORY);
    // Starts as true so that the check below proves that the failed connect wrote false.
    VARIANT_BOOL connected = VARIANT_TRUE;
    EXPECT_EQ(fresh->ConnectToSW(static_cast<ISldWorks*>(test->application.get()), 1, &connected),
              E_OUTOFMEMORY);
    EXPECT_EQ(connected, VARIANT_FALSE);
    com::ComFaults::clear();
    VARIANT_BOOL disconnected = VARIANT_FALSE;
    // Disconnecting must succeed even after a connect that broke off, and no menu may remain.
    EXPECT_EQ(fresh->DisconnectFromSW(&disconnected), S_OK);
    EXPECT_TRUE(test->application->menus.empty());
}

}  // namespace
