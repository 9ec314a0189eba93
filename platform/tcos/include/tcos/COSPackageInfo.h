#pragma once

#include <cstddef>

#include "tcos/TcosApi.h"

class COSRegistrar;

// A package description. The host asks it for its classes through `registerClasses` the first time
// one of them is needed.
class TCOS_API COSPackageInfo {
  public:
    COSPackageInfo();
    virtual ~COSPackageInfo();
    virtual const char* getName() const = 0;
    virtual int getMethodSelector() const;
    virtual void registerClasses(COSRegistrar* registrar) = 0;

    static std::size_t liveCount();

    COSPackageInfo(const COSPackageInfo&) = delete;
    COSPackageInfo& operator=(const COSPackageInfo&) = delete;
};
