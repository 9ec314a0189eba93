#pragma once

#include <string>

#include "tcos/TcosApi.h"

// An interned name: one object per distinct text, valid for the life of the process, so names compare
// by address.
class TCOS_API COSInternedBase {
  public:
    explicit COSInternedBase(std::string text);
    const std::string& text() const;
    const char* c_str() const;

  private:
    std::string text_;
};

using COSInterned = const COSInternedBase*;

TCOS_API COSInterned makeInterned(const std::string& text);
