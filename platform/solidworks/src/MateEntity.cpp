/*
 * Answers which component a mate entity refers to, its reference type and its numeric parameters.
 * Callers ask GetEntityParamsSize first and then pass an array of that length to IGetEntityParams.
 */
#include "solidworks/MateEntity.h"

#include "Internal.h"
#include "solidworks/Component.h"

namespace sw {

using detail::proceed;

MateEntity::MateEntity(const std::string& key, long referenceType) : key(key), referenceType(referenceType) {}
MateEntity::~MateEntity() = default;

HRESULT MateEntity::ReferenceComponent(IComponent2** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IMateEntity2::ReferenceComponent", [this] { return key; }, hr))
        return hr;
    // A missing component still gives S_OK with a null pointer, so callers must test the pointer
    // too.
    return detail::putInterface(out, component.get());
}

HRESULT MateEntity::get_ReferenceType(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IMateEntity2::get_ReferenceType", [this] { return key; }, hr))
        return hr;
    *out = referenceType;
    return S_OK;
}

HRESULT MateEntity::GetEntityParamsSize(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IMateEntity2::GetEntityParamsSize", [this] { return key; }, hr))
        return hr;
    *out = static_cast<long>(parameters.size());
    return S_OK;
}

HRESULT MateEntity::IGetEntityParams(long size, double* out) {
    // A null array is accepted when size is zero or less, since the copy loop then never runs.
    if (out == nullptr && size > 0)
        return E_POINTER;
    HRESULT hr;
    if (!proceed(
            "IMateEntity2::IGetEntityParams", [this] { return key; }, hr))
        return hr;
    // Copies the smaller of the two lengths: with 8 stored, size 10 writes eight values and leaves
    // the last two untouched.
    for (long i = 0; i < size && static_cast<std::size_t>(i) < parameters.size(); ++i)
        out[i] = parameters[static_cast<std::size_t>(i)];
    return S_OK;
}

}  // namespace sw
