#pragma once

#include "platform/Visibility.h"

namespace fixture {
struct Fixture;
}  // namespace fixture

namespace creo {

// Checks every "creo" block of a fixture as the loader checks the rest of it: known members only,
// each of its type and range, so that nothing reaches the toolkit's enumerations unchecked. Throws
// fixture::FixtureError ("<file>: <pointer>: <fault>").
VYR_VISIBLE void checkCreoBlocks(const fixture::Fixture& fixture);

}  // namespace creo
