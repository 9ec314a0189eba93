#pragma once

#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "com/ComVariant.h"
#include "com/IDispatch.h"

// Late-bound automation calls by DISPID: the only way the exporter reaches Inventor's objects.
// Every call on a null object fails with E_POINTER, so a read on a missing object simply fails.
namespace latebound {

using Object = com::ComPtr<IDispatch>;

// `args` in the order the member declares them (they are handed over last first).
HRESULT Invoke(IDispatch* object, DISPID id, WORD kind, const std::vector<VARIANT>& args, VARIANT* result);
HRESULT GetProperty(IDispatch* object, DISPID id, VARIANT* result);
HRESULT GetProperty(IDispatch* object, DISPID id, const std::vector<VARIANT>& args, VARIANT* result);
HRESULT PutProperty(IDispatch* object, DISPID id, const VARIANT& value);
// An indexed property put: the index arguments, then the value.
HRESULT PutProperty(IDispatch* object, DISPID id, const std::vector<VARIANT>& args, const VARIANT& value);
HRESULT CallMethod(IDispatch* object, DISPID id, const std::vector<VARIANT>& args, VARIANT* result = nullptr);

// Typed property reads. A value of another type fails with DISP_E_TYPEMISMATCH; an object read
// that answers nothing (empty or null) succeeds with a null object.
HRESULT GetObject(IDispatch* object, DISPID id, Object& out);
HRESULT GetText(IDispatch* object, DISPID id, std::wstring& out);
HRESULT GetInt(IDispatch* object, DISPID id, long& out);
HRESULT GetBool(IDispatch* object, DISPID id, bool& out);
HRESULT GetDouble(IDispatch* object, DISPID id, double& out);

// Calls a method whose one argument receives an array of doubles; fails unless it gives `count`.
HRESULT ReadDoubles(IDispatch* object, DISPID id, double* out, std::size_t count);

// Conversions of a result.
HRESULT ToObject(const VARIANT& value, Object& out);
HRESULT ToInt(const VARIANT& value, long& out);

// Argument makers. A text argument borrows the BSTR, which the caller keeps alive.
VARIANT Int(long value);
// VT_INT, as options maps are given their integer values.
VARIANT PlainInt(int value);
VARIANT Bool(bool value);
VARIANT Double(double value);
VARIANT Text(BSTR text);
VARIANT Dispatch(IDispatch* object);
VARIANT Missing();
VARIANT RefDouble(double* target);
VARIANT RefByte(BYTE* target);
VARIANT RefInt(LONG* target);
VARIANT RefVariant(VARIANT* target);

// Whether the object answers the interface.
bool Answers(IDispatch* object, REFIID iid);

}  // namespace latebound
