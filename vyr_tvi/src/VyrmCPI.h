/*
 * Declares the package description that gives the host the package name and, when asked, registers
 * the classes with the registrar it receives.
 */
#pragma once

#include "tcos/COSPackageInfo.h"
#include "tcos/COSRegistrar.h"

namespace vyr_toolkit_tvi {

// The package description of "vyrimport".
class VyrmCPI final : public COSPackageInfo {
  public:
    ~VyrmCPI() override;
    const char* getName() const override;
    void registerClasses(COSRegistrar* registrar) override;

  private:
    COSRegistrar* registrar_ = nullptr;
};

}  // namespace vyr_toolkit_tvi
