#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AddinIds.h"
#include "ExportSettings.h"
#include "ISldwks2mbApp.h"
#include "atl/CComCoClass.h"
#include "atl/CComObject.h"
#include "atl/IDispEventImpl.h"
#include "atl/IDispatchImpl.h"
#include "com/ComPtr.h"
#include "resource.h"
#include "solidworks/IModelDoc2.h"
#include "solidworks/ISldWorks.h"
#include "solidworks/ISwAddin.h"

class CSldwks2mbPage;
class CSwDocument;
class Sldwks2mbErrorDlg;

// The add-in: SolidWorks creates it through its class factory, connects it, calls its menu
// methods by name and disconnects it. It holds the export settings from load to unload and tracks
// every open document with one CSwDocument. Nothing thrown inside reaches SolidWorks: every entry
// turns it into a failure result.
class CSldwks2mbApp : public atl::CComObjectRootEx<>,
                      public atl::CComCoClass<CSldwks2mbApp>,
                      public atl::IDispatchImpl<CSldwks2mbApp, ISldwks2mbApp>,
                      public ISwAddin,
                      public atl::IDispEventImpl<1, CSldwks2mbApp> {
  public:
    CSldwks2mbApp();
    ~CSldwks2mbApp() override;

    static const CLSID& classId() { return CLSID_Sldwks2mbApp; }
    DECLARE_REGISTRY_RESOURCEID(IDR_SLDWKS2MBAPP)

    BEGIN_COM_MAP(CSldwks2mbApp)
    COM_INTERFACE_ENTRY(ISldwks2mbApp)
    COM_INTERFACE_ENTRY2(IDispatch, ISldwks2mbApp)
    COM_INTERFACE_ENTRY(ISwAddin)
    END_COM_MAP()

    // --- ISwAddin
    HRESULT ConnectToSW(IDispatch* thisSW, long cookie, VARIANT_BOOL* isConnected) override;
    HRESULT DisconnectFromSW(VARIANT_BOOL* isDisconnected) override;

    // The members SolidWorks calls by name, and the application events handled.
    static const std::vector<atl::DispatchMember<CSldwks2mbApp>>& dispatchMembers();
    static const std::vector<atl::SinkEntry<CSldwks2mbApp>>& sinkMap();

    // --- ISldwks2mbApp
    HRESULT MenuEnable(long* status) override;
    HRESULT ShowPropMgrPage() override;
    HRESULT EnablePropMgrPage(long* status) override;
    HRESULT ShowHelp() override;
    HRESULT ShowAboutDlg() override;
    HRESULT ExportDorvantGen1XML() override;
    HRESULT ExportCADXML() override;
    HRESULT SaveAsDorvantXml(BSTR fileName) override;
    HRESULT ShowDemo() override;

    // --- Settings, as the settings page reads and stores them
    // The linear tolerance in the user's length unit; E_FAIL (and the stored metres) when no unit
    // factor is available.
    HRESULT GetLinearTolerance(double* value);
    // Stores a linear tolerance given in the user's length unit; E_FAIL (nothing stored) when no
    // unit factor is available.
    HRESULT SetLinearTolerance(double value);
    const sldwks2mb::ExportSettings& settings() const { return settings_; }
    sldwks2mb::ExportSettings& settings() { return settings_; }
    bool solveSubassembliesFlexible() const { return solveSubassembliesFlexible_; }
    void setSolveSubassembliesFlexible(bool flexible) { solveSubassembliesFlexible_ = flexible; }

    // --- The export driver
    std::string AskExportFileName();
    void RunExport(const std::string& path);
    void ShowErrorDialog(const std::string& summary, const std::string& errorText,
                         const std::string& helpTopic);

    // --- Document tracking, also used by the document sinks
    ISldWorks* application() const { return application_.get(); }
    // Attaches a sink to the document unless it has one; false when the sink could not be advised.
    bool AttachDocument(IModelDoc2* document);
    // Drops the map's references on the document and its sink.
    void RemoveDocument(IModelDoc2* document);
    std::size_t trackedDocuments() const { return documents_.size(); }
    // Application event 11: attaches the open documents whose title is the loaded name.
    HRESULT OnDocumentLoaded(DISPPARAMS& params);
    bool isTracked(IModelDoc2* document) const { return documents_.count(document) != 0; }
    // The sink of a tracked document, null for another.
    CSwDocument* documentSink(IModelDoc2* document) const;

    // What tests look at.
    long cookie() const { return cookie_; }
    unsigned long eventCookie() const { return m_dwEventCookie; }
    int solidWorksMajorRevision() const { return solidWorksMajorRevision_; }
    bool aboutOpen() const { return aboutOpen_; }
    CSldwks2mbPage* page() const;
    Sldwks2mbErrorDlg* errorDialog() const { return errorDialog_.get(); }

    static constexpr unsigned long kNoAdvise = atl::kNotConnected;

  private:
    struct TrackedDocument {
        com::ComPtr<IModelDoc2> document;
        com::ComPtr<atl::CComObject<CSwDocument>> sink;
    };

    HRESULT Connect(IDispatch* thisSW, long cookie, VARIANT_BOOL* isConnected);
    HRESULT Disconnect(VARIANT_BOOL* isDisconnected);
    void AddMenus();
    void RemoveMenus();
    bool AdviseAndAttachDocuments();
    void ReadRevision();
    // The factor from metres to the user's length unit, or nothing.
    bool LengthFactor(double& factor);

    long cookie_ = 0;
    com::ComPtr<ISldWorks> application_;
    com::ComPtr<atl::CComObject<CSldwks2mbPage>> page_;
    std::map<IModelDoc2*, TrackedDocument> documents_;
    std::unique_ptr<Sldwks2mbErrorDlg> errorDialog_;
    sldwks2mb::ExportSettings settings_;
    bool solveSubassembliesFlexible_ = false;
    bool aboutOpen_ = false;
    int solidWorksMajorRevision_ = -1;
};
