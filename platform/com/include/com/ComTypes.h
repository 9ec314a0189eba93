/*
 * Supplies the integer aliases, result codes and flag values that the rest of the COM layer is
 * written against. The aliases have fixed widths where size matters: LONG is 32 bits even on
 * platforms whose own long has 64. Results are signed, so the top bit of a code makes it negative
 * and thereby a failure. Nearly everything here is an alias or a compile-time constant, so the
 * header holds no state.
 */
#pragma once

#include <cstdint>

// Base types and result codes of the COM and OLE layer, under the names the system's code uses.

using HRESULT = std::int32_t;
using SCODE = HRESULT;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

// Wide characters are the platform's wchar_t.
using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// All 16 bits are set, so this differs from TRUE, which is 1. Compare a VARIANT_BOOL with
// VARIANT_FALSE rather than with TRUE.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Any value from 0 up is a success, including S_FALSE (1), so code that must tell the two
// successes apart has to compare with S_OK.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// The failure codes exceed the largest signed 32-bit value, so they are written as unsigned and
// converted here. For example, 0x80004005 becomes -2147467259.
constexpr HRESULT hresultOf(std::uint32_t code) {
    return static_cast<HRESULT>(code);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT NOERROR = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hresultOf(0x80004001u);
constexpr HRESULT E_NOINTERFACE = hresultOf(0x80004002u);
constexpr HRESULT E_POINTER = hresultOf(0x80004003u);
constexpr HRESULT E_ABORT = hresultOf(0x80004004u);
constexpr HRESULT E_FAIL = hresultOf(0x80004005u);
constexpr HRESULT E_UNEXPECTED = hresultOf(0x8000FFFFu);
// Codes starting with 0x8007 carry a system error number in their low 16 bits: 5 here, then 14
// (0x0E) and 87 (0x57) in the next two.
constexpr HRESULT E_ACCESSDENIED = hresultOf(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = hresultOf(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = hresultOf(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = hresultOf(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresultOf(0x80040111u);
constexpr HRESULT REGDB_E_READREGDB = hresultOf(0x80040150u);
constexpr HRESULT REGDB_E_WRITEREGDB = hresultOf(0x80040151u);
constexpr HRESULT REGDB_E_CLASSNOTREG = hresultOf(0x80040154u);
// This value and the next are also those of CONNECT_E_NOCONNECTION and CONNECT_E_ADVISELIMIT
// below. Only the call that returned the code tells which is meant, and one switch cannot have a
// case for both names.
constexpr HRESULT SELFREG_E_TYPELIB = hresultOf(0x80040200u);
constexpr HRESULT SELFREG_E_CLASS = hresultOf(0x80040201u);
constexpr HRESULT TYPE_E_REGISTRYACCESS = hresultOf(0x8002801Cu);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = hresultOf(0x80029C4Au);
constexpr HRESULT CO_E_NOTINITIALIZED = hresultOf(0x800401F0u);
constexpr HRESULT CO_E_CLASSSTRING = hresultOf(0x800401F3u);
constexpr HRESULT CO_E_DLLNOTFOUND = hresultOf(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = hresultOf(0x800401F9u);
constexpr HRESULT RPC_E_DISCONNECTED = hresultOf(0x80010108u);
constexpr HRESULT RPC_E_SERVERFAULT = hresultOf(0x80010105u);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresultOf(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresultOf(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = hresultOf(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = hresultOf(0x80020005u);
// DispatchNames::find also returns this when the member was found but further names were passed;
// dispIds[0] then still holds the member's identifier.
constexpr HRESULT DISP_E_UNKNOWNNAME = hresultOf(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = hresultOf(0x80020007u);
constexpr HRESULT DISP_E_BADVARTYPE = hresultOf(0x80020008u);
constexpr HRESULT DISP_E_EXCEPTION = hresultOf(0x80020009u);
constexpr HRESULT DISP_E_BADINDEX = hresultOf(0x8002000Bu);
constexpr HRESULT DISP_E_ARRAYISLOCKED = hresultOf(0x8002000Du);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hresultOf(0x8002000Eu);
constexpr HRESULT CONNECT_E_NOCONNECTION = hresultOf(0x80040200u);
constexpr HRESULT CONNECT_E_ADVISELIMIT = hresultOf(0x80040201u);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = hresultOf(0x80040202u);

// Creation contexts.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
// The contexts are separate bits, so they combine with |: this is 0x17, CLSCTX_SERVER is 0x15 and
// CLSCTX_INPROC is 0x3.
constexpr DWORD CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// Thread models of CoInitializeEx.
constexpr DWORD COINIT_MULTITHREADED = 0x0;
// The multithreaded model is 0 and has no bit of its own, so test for the absence of this bit
// instead.
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// Locales.
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_NEUTRAL = 0x0000;

// Kinds of an IDispatch::Invoke call.
constexpr WORD DISPATCH_METHOD = 0x1;
// These kinds are bits too: a call that may be a method or a property read passes 0x1 | 0x2 = 0x3,
// so test them with & and not with ==.
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// DispatchNames::find writes this into every output slot before it searches, so names it does not
// resolve keep it.
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
// Identifies the named argument that carries the new value in a property put.
constexpr DISPID DISPID_PROPERTYPUT = -3;

// Code pages of the text conversions.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;
