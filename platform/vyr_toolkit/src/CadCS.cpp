/*
 * Builds a named coordinate system by copying nine axis and three origin values, so the caller's
 * arrays are needed only during construction.
 */
#include "vyr_toolkit/CadCS.h"

#include "CadValues.h"
#include "vyr_toolkit/CadFaults.h"

namespace vyr_toolkit {

CadCS::CadCS(const std::string& name, const std::string& secondName, const double* axes, const double* origin)
    : name(name), secondName(secondName) {
    CadFaults::enter("CadCS");
    copyValues(this->axes, axes, 9, "axes");
    copyValues(this->origin, origin, 3, "origin");
}

CadCS::~CadCS() = default;

}  // namespace vyr_toolkit
