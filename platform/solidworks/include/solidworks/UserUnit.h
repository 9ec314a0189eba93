#pragma once

#include <string>

#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IUserUnit.h"

namespace sw {

// A user unit with its factor from metres; object key as its document's ("" for the application's).
class VYR_VISIBLE UserUnit : public ComObject<IUserUnit> {
  public:
    UserUnit(const std::string& key, double factorFromMetres);
    ~UserUnit() override;

    HRESULT GetConversionFactor(double* factor) override;

    std::string key;
    double factor;
};

}  // namespace sw
