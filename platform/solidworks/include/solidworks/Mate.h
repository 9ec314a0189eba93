/*
 * Pairs the IMate2 calls with the public data of a mate, its key, type and entities; the counted
 * pointers keep each entity alive for as long as the mate lists it.
 */
#pragma once

#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IMate2.h"

namespace sw {

class MateEntity;

// A mate; object key as its feature's.
class VYR_VISIBLE Mate : public ComObject<IMate2> {
  public:
    explicit Mate(const std::string& featureKey, long mateType);
    ~Mate() override;

    HRESULT Type(long* mateType) override;
    HRESULT GetMateEntityCount(long* count) override;
    HRESULT MateEntity(long index, IMateEntity2** entity) override;

    std::string key;
    long mateType;
    std::vector<com::ComPtr<sw::MateEntity>> entities;
};

}  // namespace sw
