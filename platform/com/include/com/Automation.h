#pragma once

#include "com/Bstr.h"
#include "platform/Visibility.h"

class IUnknown;
class IDispatch;
struct SAFEARRAY;

// Variant types.
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        long long llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        double date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        char cVal;
        USHORT uiVal;
        ULONG ulVal;
        unsigned long long ullVal;
        INT intVal;
        UINT uintVal;
        LONG* plVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        SAFEARRAY* parray;
        SAFEARRAY** pparray;
        void* byref;
    };
};

using VARIANTARG = VARIANT;

// Arguments of IDispatch::Invoke, the last argument first.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// The error a server reports with DISP_E_EXCEPTION; the caller frees its texts.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

VYR_VISIBLE void VariantInit(VARIANTARG* variant);
// Frees what the variant owns (text, interface reference, array) and leaves it VT_EMPTY. References
// (VT_BYREF) own nothing. DISP_E_BADVARTYPE for a type this layer does not know, which stays as it is.
VYR_VISIBLE HRESULT VariantClear(VARIANTARG* variant);
// Clears `target`, then makes it a copy of `source` (texts and arrays copied, interfaces referenced
// again).
VYR_VISIBLE HRESULT VariantCopy(VARIANTARG* target, const VARIANTARG* source);

namespace com {

// Frees the three texts of an exception record and empties it.
VYR_VISIBLE void clearExcepInfo(EXCEPINFO& info);

}  // namespace com
