/*
 * Passes the callbacks of a settings page on to the page that owns the handler. The owner is kept
 * as a plain IDispatch and asked for ISldwks2mbPage at each call that needs it, so OnOptionCheck,
 * and OnClose after OK, answer E_POINTER when it is gone.
 */
#include "CPMPageHandler.h"

#include "CSldwks2mbPage.h"
#include "DispatchResult.h"
#include "com/DispatchNames.h"

const std::vector<atl::DispatchMember<CPMPageHandler>>& CPMPageHandler::dispatchMembers() {
    static const std::vector<atl::DispatchMember<CPMPageHandler>> members{
        {L"OwnerPage", 1, DISPATCH_PROPERTYGET,
         [](CPMPageHandler& handler, DISPPARAMS&, VARIANT* result) {
             IDispatch* page = nullptr;
             return sldwks2mb::GiveDispatchResult(handler.get_OwnerPage(&page), page, result);
         }},
    };
    return members;
}

HRESULT CPMPageHandler::get_OwnerPage(IDispatch** page) {
    if (page == nullptr)
        return E_POINTER;
    *page = ownerPage_.get();
    // The caller gets a reference of its own to release. Without an owner the answer is null and
    // still S_OK.
    if (*page != nullptr)
        (*page)->AddRef();
    return S_OK;
}

HRESULT CPMPageHandler::put_OwnerPage(IDispatch* page) {
    ownerPage_ = com::ComPtr<IDispatch>(page);
    return S_OK;
}

HRESULT CPMPageHandler::Owner(com::ComPtr<ISldwks2mbPage>& page) const {
    if (!ownerPage_ || FAILED(ownerPage_.queryInterface(IID_ISldwks2mbPage, page)) || !page)
        return E_POINTER;
    return S_OK;
}

HRESULT CPMPageHandler::OnClose(long reason) {
    // Any other way of closing succeeds without asking the page, even when there is no owner.
    if (reason != kPageCloseOkay)
        return S_OK;
    com::ComPtr<ISldwks2mbPage> page;
    if (FAILED(Owner(page)))
        return E_POINTER;
    return page->ProcessOK();
}

HRESULT CPMPageHandler::OnOptionCheck(long id) {
    com::ComPtr<ISldwks2mbPage> page;
    if (FAILED(Owner(page)))
        return E_POINTER;
    return page->OnOptionCheck(id);
}

HRESULT CPMPageHandler::OnActiveXControlCreated(long, VARIANT_BOOL, long* result) {
    if (result != nullptr)
        *result = -1;
    return S_OK;
}
