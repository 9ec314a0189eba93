#pragma once

#include <string>

#include "com/ComPtr.h"
#include "solidworks/IPropertyManagerPage2.h"

namespace sldwks2mb {

// Reads and writes a double in a text box of the settings page.
class NumberBox {
  public:
    std::string displayFormat = "%g";
    std::string unitText;
    // Values shown lie strictly between these.
    double lowerBound = 1e-20;
    double upperBound = 1e20;

    void Bind(IPropertyManagerPageTextbox* box) { box_ = com::ComPtr<IPropertyManagerPageTextbox>(box); }
    IPropertyManagerPageTextbox* box() const { return box_.get(); }

    // E_FAIL without a text box or for a text that is not one number.
    HRESULT GetValue(double& value) const;
    // E_INVALIDARG (the text left as it is) for a value outside the bounds; E_FAIL without a box.
    HRESULT SetValue(double value) const;

  private:
    com::ComPtr<IPropertyManagerPageTextbox> box_;
};

}  // namespace sldwks2mb
