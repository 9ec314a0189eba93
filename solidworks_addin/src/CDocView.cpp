#include "CDocView.h"

#include "CSwDocument.h"
#include "DeferredRelease.h"
#include "EntryGuard.h"
#include "solidworks/SwGuids.h"

namespace {

// View events handled: 6, the view is being destroyed; 1 needs nothing.
constexpr DISPID kViewDestroyNotify = 6;
constexpr DISPID kIgnoredEvent = 1;

HRESULT nothing(CDocView&, DISPPARAMS&) {
    return S_OK;
}

HRESULT destroyNotify(CDocView& view, DISPPARAMS&) {
    return sldwks2mb::GuardEntry([&] {
        // The view map may hold the last reference; this call is still running on the sink.
        sldwks2mb::ReleaseAfterThisCall(com::ComPtr<IUnknown>(static_cast<IDocView*>(&view)));
        view.DetachEventHandlers();
        return S_OK;
    });
}

}  // namespace

CDocView::CDocView() : IDispEventImpl(DIID_DModelViewEvents) {}

CDocView::~CDocView() = default;

const std::vector<atl::SinkEntry<CDocView>>& CDocView::sinkMap() {
    static const std::vector<atl::SinkEntry<CDocView>> entries{
        {1, kViewDestroyNotify, &destroyNotify},
        {1, kIgnoredEvent, &nothing},
    };
    return entries;
}

void CDocView::Init(CSwDocument* owner, IModelView* view) {
    owner_ = com::ComPtr<atl::CComObject<CSwDocument>>(static_cast<atl::CComObject<CSwDocument>*>(owner));
    view_ = com::ComPtr<IModelView>(view);
}

bool CDocView::AttachEventHandlers() {
    return SUCCEEDED(DispEventAdvise(view_.get()));
}

bool CDocView::DetachEventHandlers() {
    if (FAILED(DispEventUnadvise(view_.get())))
        return false;
    // The owner's map may hold the last reference to this sink.
    com::ComPtr<IDocView> keepAlive(static_cast<IDocView*>(this));
    com::ComPtr<atl::CComObject<CSwDocument>> owner = std::move(owner_);
    if (owner)
        owner->RemoveView(view_.get());
    view_.reset();
    return true;
}
