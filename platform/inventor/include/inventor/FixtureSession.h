#pragma once

#include <memory>

#include "inventor/DocumentData.h"
#include "platform/Visibility.h"

namespace fixture {
struct Fixture;
class GeometryCache;
}  // namespace fixture

namespace inventor {

class Session;

// Fills a session from a neutral assembly fixture, in Inventor's terms: one document per model (its
// unit codes from the model's units; lengths in centimetres, masses in kilograms), occurrences named
// "NAME:n" with their flags, entities from the datums, constraints and joints from the neutral
// constraints, styles from appearances, the parts' solids (mass properties, translator output)
// through `cache`. Every document is open and can be opened by its file name; the root is visible
// and active, and is returned. The README of this folder gives the mapping and the `inventor`
// blocks; a malformed block throws fixture::FixtureError ("<file>: <JSON pointer>: <fault>").
VYR_VISIBLE std::shared_ptr<DocumentData> fillSession(
    Session& session, const fixture::Fixture& fixture,
    std::shared_ptr<fixture::GeometryCache> cache = nullptr);

// Length unit code of a fixture unit name ("mm", "in", ...); 0 for a name Inventor lacks.
VYR_VISIBLE LONG lengthUnitCode(const std::string& name);
// Centimetres per unit of a length code (1 for an unknown code).
VYR_VISIBLE double centimetresPer(LONG lengthCode);
// Mass unit code of a fixture mass name ("kg", "lbm", ...); 0 for a name Inventor lacks.
VYR_VISIBLE LONG massUnitCode(const std::string& name);

}  // namespace inventor
