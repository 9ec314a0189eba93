#pragma once

#include <stdexcept>
#include <string>

#include "tcos/TcosApi.h"

// An error raised inside the host's libraries; the host reports it as the error of the current call.
class TCOS_API COSError : public std::runtime_error {
  public:
    explicit COSError(const std::string& message);
};

// Raises a host error with the given text.
[[noreturn]] TCOS_API void cosRaiseError(const std::string& message);
