#pragma once

#include <string>

#include "creo/Model.h"

namespace creo::detail {

// How many base units (kg, N, m, sec) one unit is, following its reference units; 0 when unknown.
double scaleToBaseUnit(const std::wstring& unit);
// Kilograms in one mass unit of the system (for a force-based system, its derived mass unit); 0
// when a unit is unknown.
double kilogramsPerMassUnit(const UnitSystem& units);

}  // namespace creo::detail
