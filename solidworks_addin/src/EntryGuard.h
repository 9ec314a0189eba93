#pragma once

#include <new>

#include "DeferredRelease.h"
#include "atl/CAtlException.h"
#include "atl/ComError.h"
#include "com/ComTypes.h"
#include "mfc/ModuleState.h"

namespace sldwks2mb {

// Runs one entry that SolidWorks calls, in the add-in's module state, and gives its result. Nothing
// thrown inside crosses back into SolidWorks: a failed allocation becomes E_OUTOFMEMORY, a COM
// error its result, anything else E_FAIL.
template <class Body>
HRESULT GuardEntry(Body&& body) noexcept {
    try {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        ReleaseDeferredObjects();
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const atl::CAtlException& error) {
        return FAILED(error.m_hr) ? error.m_hr : E_FAIL;
    } catch (const _com_error& error) {
        return FAILED(error.Error()) ? error.Error() : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace sldwks2mb
