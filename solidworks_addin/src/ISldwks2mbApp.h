#pragma once

#include "AddinIds.h"
#include "com/ComObject.h"
#include "com/IDispatch.h"

// The add-in's dual interface: the menu items and the save-as type call its members by name.
class ISldwks2mbApp : public IDispatch {
  public:
    virtual HRESULT MenuEnable(long* status) = 0;
    virtual HRESULT ShowPropMgrPage() = 0;
    virtual HRESULT EnablePropMgrPage(long* status) = 0;
    virtual HRESULT ShowHelp() = 0;
    virtual HRESULT ShowAboutDlg() = 0;
    virtual HRESULT ExportDorvantGen1XML() = 0;
    virtual HRESULT ExportCADXML() = 0;
    virtual HRESULT SaveAsDorvantXml(BSTR fileName) = 0;
    virtual HRESULT ShowDemo() = 0;

  protected:
    ~ISldwks2mbApp() = default;
};

VYR_COM_INTERFACE_ID(ISldwks2mbApp, IID_ISldwks2mbApp);

// Dispatch identifiers of its members, in their order.
enum Sldwks2mbAppDispId : DISPID {
    kDispMenuEnable = 1,
    kDispShowPropMgrPage = 2,
    kDispEnablePropMgrPage = 3,
    kDispShowHelp = 4,
    kDispShowAboutDlg = 5,
    kDispExportDorvantGen1XML = 6,
    kDispExportCADXML = 7,
    kDispSaveAsDorvantXml = 8,
    kDispShowDemo = 9,
};
