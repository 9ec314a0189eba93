/*
 * Listens to the events of one open document and takes it out of the add-in when SolidWorks
 * destroys it. Init must come before AttachEventHandlers, because it stores the document and the
 * type that selects one of three event sinks. Detaching runs the other way: unadvise, detach the
 * views, leave the add-in's map, then drop the references.
 */
#include "CSwDocument.h"

#include "CDocView.h"
#include "CSldwks2mbApp.h"
#include "DeferredRelease.h"
#include "EntryGuard.h"
#include "solidworks/SwGuids.h"

namespace {

// Document events handled: 2, the document is being destroyed; 5 needs nothing.
constexpr DISPID kDestroyNotify = 2;
constexpr DISPID kIgnoredEvent = 5;

HRESULT nothing(CSwDocument&, DISPPARAMS&) {
    return S_OK;
}

HRESULT destroyNotify(CSwDocument& document, DISPPARAMS&) {
    // GuardEntry empties the deferred list before it runs this body, so the reference added here
    // outlasts the current call and goes at a later entry.
    return sldwks2mb::GuardEntry([&] {
        // The map may hold the last reference; this call is still running on the sink.
        sldwks2mb::ReleaseAfterThisCall(com::ComPtr<IUnknown>(static_cast<ISwDocument*>(&document)));
        document.DetachEventHandlers();
        return S_OK;
    });
}

}  // namespace

CSwDocument::CSwDocument()
    : PartEvents(DIID_DPartDocEvents),
      AssemblyEvents(DIID_DAssemblyDocEvents),
      DrawingEvents(DIID_DDrawingDocEvents) {}

CSwDocument::~CSwDocument() = default;

const std::vector<atl::SinkEntry<CSwDocument>>& CSwDocument::sinkMap() {
    // The first number is the sink's template index, which equals the document type: 1 part, 2
    // assembly, 3 drawing.
    static const std::vector<atl::SinkEntry<CSwDocument>> entries{
        {1, kDestroyNotify, &destroyNotify}, {1, kIgnoredEvent, &nothing},
        {2, kDestroyNotify, &destroyNotify}, {2, kIgnoredEvent, &nothing},
        {3, kDestroyNotify, &destroyNotify}, {3, kIgnoredEvent, &nothing},
    };
    return entries;
}

void CSwDocument::Init(CSldwks2mbApp* owner, IModelDoc2* document) {
    owner_ = com::ComPtr<atl::CComObject<CSldwks2mbApp>>(static_cast<atl::CComObject<CSldwks2mbApp>*>(owner));
    application_ = com::ComPtr<ISldWorks>(owner->application());
    document_ = com::ComPtr<IModelDoc2>(document);
    // Zero matches no case in the switches below, so a GetType that stores nothing leaves a
    // document that neither attaches nor detaches.
    documentType_ = 0;
    document->GetType(&documentType_);
}

unsigned long CSwDocument::cookie() const {
    switch (documentType_) {
        case 1:
            return PartEvents::m_dwEventCookie;
        case 2:
            return AssemblyEvents::m_dwEventCookie;
        case 3:
            return DrawingEvents::m_dwEventCookie;
        default:
            return atl::kNotConnected;
    }
}

bool CSwDocument::AttachEventHandlers() {
    switch (documentType_) {
        case 1:
            return SUCCEEDED(PartEvents::DispEventAdvise(document_.get()));
        case 2:
            return SUCCEEDED(AssemblyEvents::DispEventAdvise(document_.get()));
        case 3:
            return SUCCEEDED(DrawingEvents::DispEventAdvise(document_.get()));
        default:
            return false;
    }
}

bool CSwDocument::DetachEventHandlers() {
    // A failed unadvise is ignored: the document leaves the map all the same.
    switch (documentType_) {
        case 1:
            PartEvents::DispEventUnadvise(document_.get());
            break;
        case 2:
            AssemblyEvents::DispEventUnadvise(document_.get());
            break;
        case 3:
            DrawingEvents::DispEventUnadvise(document_.get());
            break;
        default:
            return false;
    }
    // The owner's map may hold the last reference to this sink.
    com::ComPtr<ISwDocument> keepAlive(static_cast<ISwDocument*>(this));
    while (!views_.empty()) {
        // Holds the sink, since its detaching may erase the map entry that owns it. With two
        // views, a drop to one means the view removed itself; if the count is still two, the first
        // entry is erased here, so the loop always ends.
        com::ComPtr<atl::CComObject<CDocView>> view = views_.begin()->second.sink;
        const std::size_t before = views_.size();
        view->DetachEventHandlers();
        // A view whose unadvise failed would stay in the map; the document goes, so it goes too.
        if (views_.size() == before)
            views_.erase(views_.begin());
    }
    // Moved out first so that owner_ is already empty if RemoveDocument leads back here, while the
    // local keeps the add-in alive. document_ is the key for that call and so is reset only
    // afterwards.
    com::ComPtr<atl::CComObject<CSldwks2mbApp>> owner = std::move(owner_);
    if (owner)
        owner->RemoveDocument(document_.get());
    application_.reset();
    document_.reset();
    return true;
}

// A second sink for the same view replaces the first. The sink must not be null, because
// DetachEventHandlers calls through it.
void CSwDocument::AddView(IModelView* view, atl::CComObject<CDocView>* sink) {
    views_[view] = TrackedView{com::ComPtr<IModelView>(view), com::ComPtr<atl::CComObject<CDocView>>(sink)};
}

void CSwDocument::RemoveView(IModelView* view) {
    auto found = views_.find(view);
    if (found == views_.end())
        return;
    // Keeps the references until the entry is gone, so any code run by their release sees a
    // consistent map.
    TrackedView leaving = std::move(found->second);
    views_.erase(found);
}
