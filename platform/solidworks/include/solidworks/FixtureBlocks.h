#pragma once

#include "platform/Visibility.h"

namespace fixture {
struct Fixture;
}

namespace sw {

// Checks every "solidworks" block of a fixture as the loader checks the rest: known members only,
// each of its type and range, configuration names that exist. Throws fixture::FixtureError
// ("<file>: <JSON pointer>: <fault>") before anything enters the application.
VYR_VISIBLE void checkSolidWorksBlocks(const fixture::Fixture& fixture);

}  // namespace sw
