// The stand-in host automation server: an in-process server whose objects accept command texts
// through "Execute", write each one to the log and answer as the settings say.
#include <dlfcn.h>

#include <atomic>
#include <fstream>
#include <vector>

#include "ServerSettings.h"
#include "com/Com.h"
#include "platform/CodePage.h"
#include "talvox/TalvoxServer.h"

// C linkage keeps the names unmangled, so that a loader can find them by their plain text, and
// default visibility keeps them exported even when the library is built with hidden symbols.
#define TALVOX_EXPORT extern "C" __attribute__((visibility("default")))

namespace talvox {
namespace {

// Goes up with each host object and never down, unlike objectsLive, which DllCanUnloadNow relies
// on.
std::atomic<int> objectsCreated{0};
com::ObjectCount objectsLive;

// An empty path means that no log is wanted and counts as success. The file is opened for
// appending at each command and flushed before the stream is tested, so a failed write shows in
// the result and a test can read the line as soon as the command returns.
bool appendToLog(const std::string& path, const std::wstring& command) {
    if (path.empty())
        return true;
    std::ofstream log(path, std::ios::binary | std::ios::app);
    log << platform::CodePage::wideToUtf8(command) << '\n';
    log.flush();
    return static_cast<bool>(log);
}

// A caller may pass null when it wants no details. The strings allocated here belong to the caller
// afterwards, as is usual for EXCEPINFO.
void fillException(EXCEPINFO* exception, const std::wstring& description) {
    if (exception == nullptr)
        return;
    *exception = EXCEPINFO{};
    exception->bstrSource = SysAllocString(kProgIdWide);
    exception->bstrDescription = SysAllocString(description.c_str());
    exception->scode = E_FAIL;
}

// One running host. It answers commands until it has answered `closeAfter` of them; after that it
// behaves as a host the user closed: every call fails as for a vanished server.
class HostObject final : public com::DispatchObject<IDispatch> {
  public:
    HostObject() : DispatchObject(&objectsLive) { ++objectsCreated; }

  private:
    const std::vector<com::DispatchName>& dispatchNames() const override {
        static const std::vector<com::DispatchName> names{{kExecuteName, kExecuteDispId}};
        return names;
    }

    HRESULT availability() override { return closed(ServerSettings::current()) ? RPC_E_DISCONNECTED : S_OK; }

    // The order of the checks decides what is counted and logged. A malformed call returns before
    // the counter moves; bad settings count but are not logged; a refused command is both counted
    // and logged.
    HRESULT invokeMember(DISPID dispId, WORD flags, DISPPARAMS& params, VARIANT* result, EXCEPINFO* exception,
                         UINT* argumentError) override {
        const ServerSettings settings = ServerSettings::current();
        // The flags are a bit mask, so the method bit is tested instead of comparing the whole
        // value.
        if (dispId != kExecuteDispId || (flags & DISPATCH_METHOD) == 0)
            return DISP_E_MEMBERNOTFOUND;
        if (params.cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        if (params.cArgs != 1 || params.rgvarg == nullptr)
            return DISP_E_BADPARAMCOUNT;
        const VARIANT& argument = params.rgvarg[0];
        BSTR text = nullptr;
        if (argument.vt == VT_BSTR)
            text = argument.bstrVal;
        else if (argument.vt == (VT_BSTR | VT_BYREF) && argument.pbstrVal != nullptr)
            text = *argument.pbstrVal;
        else {
            // The index refers to rgvarg, and the single argument is at 0.
            if (argumentError != nullptr)
                *argumentError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        // The length comes from the BSTR itself, so embedded null characters survive. A null BSTR
        // has length 0 and becomes an empty command.
        const std::wstring command(text != nullptr ? text : L"", SysStringLen(text));
        ++answered_;
        if (!settings.error.empty()) {
            fillException(exception,
                          L"Bad server settings: " + platform::CodePage::utf8ToWide(settings.error));
            return DISP_E_EXCEPTION;
        }
        // Logging comes before the refusal below, so a test can see which commands were sent to a
        // refusing host.
        if (!appendToLog(settings.logPath, command)) {
            fillException(exception, L"The command log cannot be written.");
            return DISP_E_EXCEPTION;
        }
        if (settings.mode == ServerMode::Refuse) {
            fillException(exception, L"Command refused: " + command);
            return DISP_E_EXCEPTION;
        }
        // The caller may not want an answer. If it does, the string passes into its VARIANT, to be
        // freed with VariantClear.
        if (result != nullptr) {
            VariantInit(result);
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(L"ok");
        }
        return S_OK;
    }

    // Without closeAfter the host never closes. With 2, two commands are answered and the third
    // finds answered_ at 2 and the host closed; with 0 it is closed from the start. Since the
    // settings are read afresh, raising the limit opens the same object again.
    bool closed(const ServerSettings& settings) const {
        return settings.closeAfter && answered_ >= *settings.closeAfter;
    }

    long answered_ = 0;
};

// Absent is tested ahead of the settings error, so a host that is meant to be missing reports an
// unregistered class even when another setting is bad.
HRESULT createHost(REFIID riid, void** object) {
    const ServerSettings settings = ServerSettings::current();
    if (settings.mode == ServerMode::Absent)
        return REGDB_E_CLASSNOTREG;
    if (!settings.error.empty())
        return E_INVALIDARG;
    return com::createObject<HostObject>(riid, object);
}

com::StaticClassFactory factory(createHost);

// Looks up the address of this very function, which gives the file of the library it was linked
// into and not that of the running program. An empty result makes registration fail.
std::string ownLibraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ownLibraryPath), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

const std::string kProgIdKey = std::string("HKEY_CLASSES_ROOT\\") + kProgId;
std::string classKey() {
    return "HKEY_CLASSES_ROOT\\CLSID\\" + com::guidToString(kServerClass);
}

}  // namespace
}  // namespace talvox

using namespace talvox;

TALVOX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // The output is already null by now, so a caller that asks for another class is not left with
    // a stale pointer.
    if (clsid != kServerClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, object);
}

TALVOX_EXPORT HRESULT DllCanUnloadNow() {
    // Both conditions are needed for S_OK: a live host object or a lock on the factory keeps the
    // library loaded.
    return objectsLive.live() == 0 && !factory.locked() ? S_OK : S_FALSE;
}

TALVOX_EXPORT HRESULT DllRegisterServer() {
    const std::string path = ownLibraryPath();
    const std::string clsid = com::guidToString(kServerClass);
    const char* const description = "Talvox Automation Server";
    // The ProgID key leads to the class id, and the class key leads to the library path under
    // InprocServer32. The chain stops at the first write that fails, and the call then reports
    // failure.
    const bool ok = !path.empty() && com::Registry::setString(kProgIdKey, "", description) &&
                    com::Registry::setString(kProgIdKey + "\\CLSID", "", clsid) &&
                    com::Registry::setString(classKey(), "", description) &&
                    com::Registry::setString(classKey() + "\\ProgID", "", kProgId) &&
                    com::Registry::setString(classKey() + "\\InprocServer32", "", path) &&
                    com::Registry::setString(classKey() + "\\InprocServer32", "ThreadingModel", "Apartment");
    return ok ? S_OK : SELFREG_E_CLASS;
}

TALVOX_EXPORT HRESULT DllUnregisterServer() {
    // Keys already gone are fine; a registry that cannot be changed is not.
    com::Registry::deleteKey(kProgIdKey);
    com::Registry::deleteKey(classKey());
    // Success is judged by whether the keys are still there, not by what the deletions returned.
    const bool gone = !com::Registry::keyExists(kProgIdKey) && !com::Registry::keyExists(classKey());
    return gone ? S_OK : SELFREG_E_CLASS;
}

TALVOX_EXPORT int talvox_autoserver_created() {
    return objectsCreated;
}

TALVOX_EXPORT int talvox_autoserver_live() {
    return static_cast<int>(objectsLive.live());
}
