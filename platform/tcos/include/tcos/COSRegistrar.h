#pragma once

#include <string>

#include "tcos/TcosApi.h"

class COSClassInfo;

// Receives the class descriptions of one package; takes ownership of each.
class TCOS_API COSRegistrar {
  public:
    explicit COSRegistrar(std::string packageName);
    void addClass(COSClassInfo* classInfo, int option);
    const std::string& packageName() const;

  private:
    std::string packageName_;
};
