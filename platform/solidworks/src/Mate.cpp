/*
 * Answers a mate's type, its entity count and its entities by index. The getters check the out
 * pointer, clear it, and give the stored value only after proceed agrees.
 */
#include "solidworks/Mate.h"

#include "Internal.h"
#include "solidworks/MateEntity.h"

namespace sw {

using detail::proceed;

Mate::Mate(const std::string& featureKey, long mateType) : key(featureKey), mateType(mateType) {}
Mate::~Mate() = default;

HRESULT Mate::Type(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IMate2::Type", [this] { return key; }, hr))
        return hr;
    *out = mateType;
    return S_OK;
}

HRESULT Mate::GetMateEntityCount(long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed(
            "IMate2::GetMateEntityCount", [this] { return key; }, hr))
        return hr;
    *out = static_cast<long>(entities.size());
    return S_OK;
}

HRESULT Mate::MateEntity(long index, IMateEntity2** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed(
            "IMate2::MateEntity", [this] { return key; }, hr))
        return hr;
    // With two entities, indexes 0 and 1 pass, while -1 and 2 get E_INVALIDARG and leave *out
    // null.
    if (index < 0 || static_cast<std::size_t>(index) >= entities.size())
        return E_INVALIDARG;
    // The caller gets a reference of its own to release; the mate keeps the one in its list.
    return detail::putInterface(out, entities[static_cast<std::size_t>(index)].get());
}

}  // namespace sw
