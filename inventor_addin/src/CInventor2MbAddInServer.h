#pragma once

#include <string>
#include <vector>

#include "CommandButton.h"
#include "CommandHandler.h"
#include "IInventor2MbAddInServer.h"
#include "atl/Atl.h"
#include "inventor/InventorIds.h"

// The add-in server that Inventor creates and activates: apartment-threaded, aggregatable, with a
// sink for the user interface's events (1) and one for the application's (2).
class CInventor2MbAddInServer : public atl::CComObjectRoot,
                                public atl::CComCoClass<CInventor2MbAddInServer>,
                                public atl::IDispatchImpl<CInventor2MbAddInServer, IInventor2MbAddInServer>,
                                public atl::IDispEventImpl<1, CInventor2MbAddInServer>,
                                public atl::IDispEventImpl<2, CInventor2MbAddInServer> {
  public:
    using UserInterfaceSink = atl::IDispEventImpl<1, CInventor2MbAddInServer>;
    using ApplicationSink = atl::IDispEventImpl<2, CInventor2MbAddInServer>;

    CInventor2MbAddInServer();

    static const CLSID& classId() { return CLSID_Inventor2MbAddInServer; }
    DECLARE_REGISTRY_RESOURCEID(102)

    BEGIN_COM_MAP(CInventor2MbAddInServer)
    COM_INTERFACE_ENTRY(IInventor2MbAddInServer)
    COM_INTERFACE_ENTRY2(IDispatch, IInventor2MbAddInServer)
    // Inventor asks for its own add-in server interface, which this one is member for member.
    COM_INTERFACE_ENTRY_IID(inventor::iid::ApplicationAddInServer, IInventor2MbAddInServer)
    END_COM_MAP()

    HRESULT Activate(IDispatch* pDisp, VARIANT_BOOL FirstTime) override;
    HRESULT Deactivate() override;
    HRESULT ExecuteCommand(LONG CommandID) override;
    HRESULT get_Automation(IDispatch** Result) override;

    virtual HRESULT OnResetCommandBars(IDispatch* commandBars);
    virtual HRESULT OnResetUserInterface(VARIANT_BOOL resetAll);
    virtual HRESULT OnBatchReady();

    static const std::vector<atl::DispatchMember<CInventor2MbAddInServer>>& dispatchMembers();
    static const std::vector<atl::SinkEntry<CInventor2MbAddInServer>>& sinkMap();

  private:
    HRESULT activate(IDispatch* pDisp, VARIANT_BOOL FirstTime);
    void deactivate();
    HRESULT BuildUI(VARIANT_BOOL FirstTime);
    HRESULT AddCommandsToCategory();
    HRESULT AddCommandButtonToCommandBar(IDispatch* commandBar);
    // Makes one command's handler and button definition and appends it to `handlers`.
    template <class Handler>
    HRESULT AddHandler(const CommandButton& button);
    // Adds the popup of the command bar to the assembly environment's default menu bar;
    // `removeOld` (a first load) first deletes the popups of earlier loads and answers S_FALSE when
    // there is no assembly environment.
    HRESULT AddPopupToAssemblyMenu(IDispatch* userInterfaceManager, IDispatch* commandBar, bool removeOld,
                                   const int lines[3]);
    void ReleaseHandlers();
    // The application's options object, when it can be had.
    atl::CComPtr<IDispatch> applicationOptions() const;

    atl::CComPtr<IDispatch> application;
    atl::CComPtr<IDispatch> applicationEvents;
    atl::CComPtr<IDispatch> addInSite;
    atl::CComPtr<IDispatch> userInterfaceEvents;
    CommandHandler* exportHandler = nullptr;
    atl::CComBSTR commandBarName;
    atl::CComBSTR clientId;
    std::vector<CommandHandler*> handlers;
    LONG savedBatchOption;
    // The batch runs once per activation, whatever number of ready events follows.
    bool batchDone = false;
};

// The path of the batch data file; empty for interactive use.
std::string& batchDataFile();
