#pragma once

#include <map>
#include <vector>

#include "AddinIds.h"
#include "atl/CComCoClass.h"
#include "atl/CComObject.h"
#include "atl/IDispEventImpl.h"
#include "com/ComPtr.h"
#include "solidworks/IModelDoc2.h"
#include "solidworks/IModelView.h"
#include "solidworks/ISldWorks.h"

class CDocView;
class CSldwks2mbApp;

// The add-in's interface of a document sink (no members).
class ISwDocument : public IUnknown {
  protected:
    ~ISwDocument() = default;
};
VYR_COM_INTERFACE_ID(ISwDocument, IID_ISwDocument);

// Tracks one open document: it listens to the document's events of its type (part, assembly or
// drawing) and detaches the document when SolidWorks destroys it.
class CSwDocument : public atl::CComObjectRootEx<>,
                    public atl::CComCoClass<CSwDocument>,
                    public ISwDocument,
                    public atl::IDispEventImpl<1, CSwDocument>,
                    public atl::IDispEventImpl<2, CSwDocument>,
                    public atl::IDispEventImpl<3, CSwDocument> {
  public:
    CSwDocument();
    ~CSwDocument() override;

    static const CLSID& classId() { return CLSID_SwDocument; }
    static HRESULT UpdateRegistry(bool) { return S_OK; }

    using PartEvents = atl::IDispEventImpl<1, CSwDocument>;
    using AssemblyEvents = atl::IDispEventImpl<2, CSwDocument>;
    using DrawingEvents = atl::IDispEventImpl<3, CSwDocument>;
    static const std::vector<atl::SinkEntry<CSwDocument>>& sinkMap();

    BEGIN_COM_MAP(CSwDocument)
    COM_INTERFACE_ENTRY(ISwDocument)
    END_COM_MAP()

    // Takes its own references to the add-in, the document and the application, and asks the
    // document for its type.
    void Init(CSldwks2mbApp* owner, IModelDoc2* document);
    // Advises the document events of its type; false for another type or a failed advise.
    bool AttachEventHandlers();
    // Unadvises, detaches every view and leaves the add-in's map; false for a document of
    // another type.
    bool DetachEventHandlers();
    // Removes a view from the view map (the view sink detached itself).
    void RemoveView(IModelView* view);
    // Enters a view sink into the view map; the add-in itself never does.
    void AddView(IModelView* view, atl::CComObject<CDocView>* sink);

    long documentType() const { return documentType_; }
    // The cookie of the advise that matches the document's type.
    unsigned long cookie() const;
    std::size_t views() const { return views_.size(); }

  private:
    struct TrackedView {
        com::ComPtr<IModelView> view;
        com::ComPtr<atl::CComObject<CDocView>> sink;
    };

    com::ComPtr<atl::CComObject<CSldwks2mbApp>> owner_;
    com::ComPtr<ISldWorks> application_;
    com::ComPtr<IModelDoc2> document_;
    long documentType_ = 0;
    std::map<IModelView*, TrackedView> views_;
};
