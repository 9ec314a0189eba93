#pragma once

#include "platform/Visibility.h"

namespace fixture {
struct Fixture;
}

namespace sw {

class Application;
class Document;

// Opens a neutral assembly fixture in the application: one document per model (the root visible
// and active, the others loaded in the background), configurations with their component trees,
// coordinate systems, mates, mass properties, material values and the solids that save-as writes.
// The application keeps the fixture. See the README for the mapping and the "solidworks" blocks.
VYR_VISIBLE Document& openFixture(Application& application, const fixture::Fixture& fixture);

}  // namespace sw
