#pragma once

#include <vector>

#include "atl/Atl.h"
#include "inventor/InventorIds.h"

// The base of the five command handlers: an ATL object listening to the execute event of its
// button definition, whose command is OnExecute. The server's handler list holds each one.
class CommandHandler : public IUnknown,
                       public atl::CComObjectRoot,
                       public atl::IDispEventImpl<0, CommandHandler> {
  public:
    using ButtonSink = atl::IDispEventImpl<0, CommandHandler>;

    CommandHandler() : ButtonSink(inventor::iid::ButtonDefinitionSink) {}

    BEGIN_COM_MAP(CommandHandler)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    // Keeps `application`, makes the button definition (no icons: the two -1 are not passed on)
    // and listens to it.
    HRESULT CreateButtonDefinition(IDispatch* application, BSTR displayName, BSTR internalName,
                                   LONG classification, const VARIANT& clientId, BSTR description,
                                   BSTR tooltip, LONG standardIcon, LONG largeIcon, LONG buttonDisplay);
    HRESULT GetButtonDefinition(IDispatch** definition) const;

    // The command; whatever it throws stays inside the event.
    virtual HRESULT OnExecute() = 0;
    // Stops listening to the button definition and releases it; the definition stays in Inventor.
    virtual HRESULT Remove();

    static const std::vector<atl::SinkEntry<CommandHandler>>& sinkMap();

  protected:
    atl::CComPtr<IDispatch> buttonDefinition;
    atl::CComPtr<IDispatch> application;
};
