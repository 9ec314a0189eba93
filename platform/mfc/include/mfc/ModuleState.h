#pragma once

#include <string>

#include "platform/Visibility.h"
#include "win32/WinTypes.h"

namespace mfc {

// The state of one module as MFC keeps it: its name and the handle its resources (strings,
// dialogs) are loaded from. Each thread has a current module state: the host's until a library
// switches to its own with AFX_MANAGE_STATE.
struct VYR_VISIBLE AFX_MODULE_STATE {
    AFX_MODULE_STATE(std::string name, HINSTANCE resources)
        : m_name(std::move(name)), m_hCurrentResourceHandle(resources) {}

    std::string m_name;
    HINSTANCE m_hCurrentResourceHandle;
};

// The current module state of this thread; the host's (named "host", no resources) by default.
VYR_VISIBLE AFX_MODULE_STATE* AfxGetModuleState();
VYR_VISIBLE HINSTANCE AfxGetResourceHandle();
VYR_VISIBLE void AfxSetResourceHandle(HINSTANCE resources);

// Makes `state` current for one scope and restores the one before it, also when the scope is left
// by an exception.
class VYR_VISIBLE AFX_MAINTAIN_STATE2 {
  public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

  private:
    AFX_MODULE_STATE* previous_;
};

}  // namespace mfc

// The module state of the library that calls it: each library defines it once with
// IMPLEMENT_STATIC_MODULE_STATE(name, resource handle).
mfc::AFX_MODULE_STATE* AfxGetStaticModuleState();

#define IMPLEMENT_STATIC_MODULE_STATE(name, resources)       \
    mfc::AFX_MODULE_STATE* AfxGetStaticModuleState() {       \
        static mfc::AFX_MODULE_STATE state(name, resources); \
        return &state;                                       \
    }

#define VYR_MFC_JOIN2(a, b) a##b
#define VYR_MFC_JOIN(a, b) VYR_MFC_JOIN2(a, b)
#define AFX_MANAGE_STATE(state) ::mfc::AFX_MAINTAIN_STATE2 VYR_MFC_JOIN(moduleStateSwitch, __LINE__)(state)
