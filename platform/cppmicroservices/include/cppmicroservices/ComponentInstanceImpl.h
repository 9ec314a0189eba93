#pragma once

#include <memory>

#include "cppmicroservices/ComponentInstance.h"
#include "cppmicroservices/InterfaceName.h"

namespace cppmicroservices::service::component::detail {

// The component wrapper a bundle instantiates for its implementation class: the object is made by its
// parameterless constructor and offered under each of the interfaces listed. No references are
// injected.
template <class Impl, class... Interfaces>
class ComponentInstanceImpl final : public ComponentInstance {
  public:
    void CreateAndActivate() override {
        if (object_ != nullptr)
            return;
        object_ = std::make_shared<Impl>();
        (interfaces_.emplace(interfaceName<Interfaces>(),
                             std::shared_ptr<void>(std::static_pointer_cast<Interfaces>(object_))),
         ...);
    }

    void Deactivate() override {
        interfaces_.clear();
        object_.reset();
    }

    const InterfaceMap& GetInterfaceMap() const override { return interfaces_; }

  private:
    std::shared_ptr<Impl> object_;
    InterfaceMap interfaces_;
};

}  // namespace cppmicroservices::service::component::detail
