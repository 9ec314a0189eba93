#pragma once

#include <memory>

#include "creo/Session.h"
#include "platform/Visibility.h"

namespace fixture {
struct Fixture;
class GeometryCache;
}  // namespace fixture

namespace creo {

// Fills a session from a neutral assembly fixture: every model with its units, appearance,
// version stamp, coordinate systems and components, and the real solids of the parts (mass
// properties, outline, STEP and STL files) through `cache`, which the session's models share.
// Returns the root model, which becomes the current model.
//
// Creo-only fields come from each object's "creo" block: a model's "versionStamp"; a
// component's "featureType" and "constraints" ([{"type", "attributes"}], in place of those
// derived from the neutral constraints placing it); a coordinate system's "id". A malformed block
// throws fixture::FixtureError before anything enters the session.
VYR_VISIBLE Model& fillSession(Session& session, const fixture::Fixture& fixture,
                               std::shared_ptr<fixture::GeometryCache> cache = nullptr);

}  // namespace creo
