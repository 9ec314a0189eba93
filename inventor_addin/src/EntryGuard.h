#pragma once

#include <new>

#include "atl/CAtlException.h"
#include "atl/ComError.h"

// Runs the body of a function Inventor or Windows calls: nothing thrown inside reaches the caller.
// A COM error or an allocation failure becomes its result; anything else becomes `otherwise`.
template <class Body>
HRESULT guardedEntry(HRESULT otherwise, Body body) {
    try {
        return body();
    } catch (const atl::CAtlException& error) {
        return error.m_hr;
    } catch (const _com_error& error) {
        return error.Error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return otherwise;
    }
}
