/*
 * Holds a mass and a length unit that are accepted or rejected as a pair, and provides one shared
 * default instance.
 */
#include "vyr_toolkit/CadUnit.h"

#include "vyr_toolkit/CadFaults.h"

namespace vyr_toolkit {
namespace {

bool knownMass(int value) {
    // The range test relies on the mass enumerators filling this span without gaps.
    return value >= VYRT_KG && value <= VYRT_SLUG;
}

bool knownLength(int value) {
    return value == VYRT_M || value == VYRT_CM || value == VYRT_MM || value == VYRT_IN || value == VYRT_FT;
}

}  // namespace

CadUnit::~CadUnit() = default;

void CadUnit::set(VyrtMassUnit mass, VyrtLengthUnit length) {
    set(static_cast<int>(mass), static_cast<int>(length));
}

void CadUnit::set(int mass, int length) {
    CadFaults::enter("CadUnit::set");
    // One bad value resets both units, so a half-known pair is never stored.
    if (knownMass(mass) && knownLength(length)) {
        massUnit = static_cast<VyrtMassUnit>(mass);
        lengthUnit = static_cast<VyrtLengthUnit>(length);
    } else {
        massUnit = VYRT_MASS_UNKNOWN;
        lengthUnit = VYRT_LENGTH_UNKNOWN;
    }
}

bool CadUnit::isValid() const {
    return massUnit != VYRT_MASS_UNKNOWN && lengthUnit != VYRT_LENGTH_UNKNOWN;
}

CadUnit& s_getDefaultCadUnit() {
    static CadUnit unit;
    return unit;
}

}  // namespace vyr_toolkit
