/*
 * Returns the factor given at construction, unchanged, once proceed allows the call; a failed or
 * empty answer leaves 0.0 in the out parameter.
 */
#include "solidworks/UserUnit.h"

#include "Internal.h"

namespace sw {

UserUnit::UserUnit(const std::string& key, double factorFromMetres) : key(key), factor(factorFromMetres) {}
UserUnit::~UserUnit() = default;

HRESULT UserUnit::GetConversionFactor(double* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0.0;
    HRESULT hr;
    if (!detail::proceed(
            "IUserUnit::GetConversionFactor", [this] { return key; }, hr))
        return hr;
    *out = factor;
    return S_OK;
}

}  // namespace sw
