#include "RemoteTalvox.h"

#include <cstring>
#include <utility>

namespace {

const wchar_t* const kProgId = L"Talvox.AutoServer";
const wchar_t* const kExecute = L"Execute";
const char* const kProbe = "a=2";

// The command as a BSTR in the calling thread's ANSI code page; null when it cannot be made.
BSTR commandText(const std::string& command) {
    if (command.empty())
        return SysAllocStringLen(nullptr, 0);
    const int length = static_cast<int>(command.size());
    const int wideLength = MultiByteToWideChar(CP_THREAD_ACP, 0, command.data(), length, nullptr, 0);
    if (wideLength <= 0)
        return nullptr;
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(wideLength));
    if (text == nullptr)
        return nullptr;
    if (MultiByteToWideChar(CP_THREAD_ACP, 0, command.data(), length, text, wideLength) != wideLength) {
        SysFreeString(text);
        return nullptr;
    }
    return text;
}

// The host's automation object by its ProgID, as IDispatch; none when any step fails.
com::ComPtr<IDispatch> createHost() {
    CLSID clsid{};
    com::ComPtr<IUnknown> unknown;
    com::ComPtr<IDispatch> dispatch;
    if (SUCCEEDED(CLSIDFromProgID(kProgId, &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.putVoid())))
        unknown.queryInterface(IID_IDispatch, dispatch);
    return dispatch;
}

}  // namespace

void RemoteTalvoxDestroy::destroy(RemoteTalvox* instance) {
    delete instance;
}

RemoteTalvox::~RemoteTalvox() {
    disconnect();
}

bool RemoteTalvox::connect() {
    if (dispatch_) {
        if (invokeExecute(dispatch_.get(), kProbe))
            return true;
        // The host no longer answers (closed by the user): start afresh.
        disconnect();
    }
    const HRESULT initialised = OleInitialize(nullptr);
    com::ComPtr<IDispatch> dispatch;
    try {
        dispatch = createHost();
    } catch (...) {
        // An attempt that ends in an exception (a failed allocation) holds nothing either.
        if (SUCCEEDED(initialised))
            OleUninitialize();
        throw;
    }
    if (!dispatch) {
        // No interface is held, so no initialisation may stay behind for one.
        if (SUCCEEDED(initialised))
            OleUninitialize();
        return false;
    }
    dispatch_ = std::move(dispatch);
    oleInitialised_ = SUCCEEDED(initialised);
    return true;
}

bool RemoteTalvox::execute(const std::string& command) {
    if (!connect())
        return false;
    return invokeExecute(dispatch_.get(), command);
}

bool RemoteTalvox::invokeExecute(IDispatch* dispatch, const std::string& command) {
    DISPID dispId = DISPID_UNKNOWN;
    LPOLESTR name = const_cast<LPOLESTR>(kExecute);
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispId)))
        return false;
    com::ComVariant argument;
    argument->bstrVal = commandText(command);
    if (argument->bstrVal == nullptr)
        throw ComCallError("the command text cannot be converted", E_OUTOFMEMORY);
    argument->vt = VT_BSTR;
    DISPPARAMS params{argument.get(), nullptr, 1, 0};
    com::ComVariant result;
    EXCEPINFO exception;
    std::memset(&exception, 0, sizeof exception);
    UINT argumentError = 0;
    const HRESULT hr = dispatch->Invoke(dispId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                        result.get(), &exception, &argumentError);
    // The host's texts are not read, but they are ours to free.
    com::clearExcepInfo(exception);
    return SUCCEEDED(hr);
}

void RemoteTalvox::disconnect() {
    if (!dispatch_)
        return;
    dispatch_.reset();
    if (std::exchange(oleInitialised_, false))
        OleUninitialize();
}
