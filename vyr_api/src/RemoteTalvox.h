#pragma once

#include <stdexcept>
#include <string>

#include "Singleton.h"
#include "com/Com.h"

class RemoteTalvox;

struct RemoteTalvoxDestroy {
    static void destroy(RemoteTalvox* instance);
};

// A COM call that failed in a way the link cannot report as a refused command.
class ComCallError : public std::runtime_error {
  public:
    ComCallError(const char* what, HRESULT result) : std::runtime_error(what), result(result) {}
    HRESULT result;
};

// The process-wide client of the host's automation server: holds one IDispatch of the host's
// automation object and runs command texts through its method "Execute". Holding an interface
// goes with one OLE initialisation of the thread that connected.
class RemoteTalvox : public Singleton<RemoteTalvox, RemoteTalvoxDestroy> {
  public:
    ~RemoteTalvox() override;

    // True when a live interface is held after the call.
    bool connect();
    // True when the host accepted the command.
    bool execute(const std::string& command);
    // One call of "Execute"; throws ComCallError (E_OUTOFMEMORY) when the text cannot be converted.
    static bool invokeExecute(IDispatch* dispatch, const std::string& command);
    void disconnect();

    bool isConnected() const { return static_cast<bool>(dispatch_); }

  private:
    friend class Singleton<RemoteTalvox, RemoteTalvoxDestroy>;
    RemoteTalvox() = default;

    com::ComPtr<IDispatch> dispatch_;
    // Whether the OLE initialisation made for the held interface succeeded, so that letting the
    // interface go undoes only what connecting did, never the caller's own initialisation.
    bool oleInitialised_ = false;
};
