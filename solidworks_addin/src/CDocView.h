#pragma once

#include <vector>

#include "AddinIds.h"
#include "atl/CComCoClass.h"
#include "atl/CComObject.h"
#include "atl/IDispEventImpl.h"
#include "com/ComPtr.h"
#include "solidworks/IModelView.h"

class CSwDocument;

// The add-in's interface of a view sink (no members).
class IDocView : public IUnknown {
  protected:
    ~IDocView() = default;
};
VYR_COM_INTERFACE_ID(IDocView, IID_IDocView);

// Tracks one view of a document: it listens to the view's events and leaves its document's view
// map when the view is destroyed. Made only through its class factory.
class CDocView : public atl::CComObjectRootEx<>,
                 public atl::CComCoClass<CDocView>,
                 public IDocView,
                 public atl::IDispEventImpl<1, CDocView> {
  public:
    CDocView();
    ~CDocView() override;

    static const CLSID& classId() { return CLSID_DocView; }
    static HRESULT UpdateRegistry(bool) { return S_OK; }

    static const std::vector<atl::SinkEntry<CDocView>>& sinkMap();

    BEGIN_COM_MAP(CDocView)
    COM_INTERFACE_ENTRY(IDocView)
    END_COM_MAP()

    void Init(CSwDocument* owner, IModelView* view);
    bool AttachEventHandlers();
    // Unadvises the view events; when that succeeded, leaves the owner's view map.
    bool DetachEventHandlers();
    unsigned long cookie() const { return m_dwEventCookie; }
    // Its document goes without it: it lets go of the document and the view.
    void Abandon();

  private:
    com::ComPtr<atl::CComObject<CSwDocument>> owner_;
    com::ComPtr<IModelView> view_;
};
