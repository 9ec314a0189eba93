/*
 * Holds the active module state per thread, with one shared host state as fallback.
 * AFX_MAINTAIN_STATE2 remembers the previous pointer and puts it back on destruction, so nested
 * switches must end in reverse order.
 */
#include "mfc/ModuleState.h"

namespace mfc {
namespace {

AFX_MODULE_STATE& hostState() {
    static AFX_MODULE_STATE state("host", nullptr);
    return state;
}

thread_local AFX_MODULE_STATE* current = nullptr;

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
    return current != nullptr ? current : &hostState();
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE resources) {
    AfxGetModuleState()->m_hCurrentResourceHandle = resources;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : previous_(current) {
    current = state;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    current = previous_;
}

}  // namespace mfc
