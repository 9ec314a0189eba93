#pragma once

#include "LateBound.h"

// The add-in's late-bound reads of Inventor objects, over the exporter's calls.
namespace addin {

// A property that must give an object: an empty answer is a failure (E_POINTER).
inline HRESULT readObject(IDispatch* from, DISPID id, latebound::Object& into) {
    HRESULT hr = latebound::GetObject(from, id, into);
    if (SUCCEEDED(hr) && !into)
        hr = E_POINTER;
    return hr;
}

// A collection's item by index or name; not there is a failure as well.
inline HRESULT readItem(IDispatch* collection, const VARIANT& key, latebound::Object& into) {
    into.reset();
    com::ComVariant value;
    HRESULT hr = latebound::GetProperty(collection, 0, {key}, value.put());
    if (SUCCEEDED(hr))
        hr = latebound::ToObject(*value, into);
    if (SUCCEEDED(hr) && !into)
        hr = E_POINTER;
    return hr;
}

// A method that must give an object.
inline HRESULT callForObject(IDispatch* object, DISPID id, const std::vector<VARIANT>& args,
                             latebound::Object& into) {
    into.reset();
    com::ComVariant made;
    HRESULT hr = latebound::CallMethod(object, id, args, made.put());
    if (SUCCEEDED(hr))
        hr = latebound::ToObject(*made, into);
    if (SUCCEEDED(hr) && !into)
        hr = E_POINTER;
    return hr;
}

}  // namespace addin
