#pragma once

#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IMateEntity2.h"

namespace sw {

class Component;

// One side of a mate. Object key: the mate's key, ":" and the entity's index ("ROBOT_ARM:PIN:1").
class VYR_VISIBLE MateEntity : public ComObject<IMateEntity2> {
  public:
    MateEntity(const std::string& key, long referenceType);
    ~MateEntity() override;

    HRESULT ReferenceComponent(IComponent2** component) override;
    HRESULT get_ReferenceType(long* referenceType) override;
    HRESULT GetEntityParamsSize(long* size) override;
    HRESULT IGetEntityParams(long size, double* parameters) override;

    std::string key;
    long referenceType;
    com::ComPtr<Component> component;  // none for a datum of the assembly itself
    std::vector<double> parameters;    // point, direction, then the kind's own numbers
};

}  // namespace sw
