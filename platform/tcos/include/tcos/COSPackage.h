#pragma once

#include "tcos/TcosApi.h"

class COSPackageInfo;

class TCOS_API COSPackage {
  public:
    // The host takes ownership. A second package of a name already registered is destroyed and the
    // first one kept.
    static void addPackage(COSPackageInfo* package);
};
