#pragma once

#include "creo/Model.h"

namespace fixture {
struct Model;
}  // namespace fixture

namespace creo {

// The named datums of a fixture model as the model's geometry items: points, axes, datum planes
// (plane surfaces), edges, curves and surfaces. A datum's "creo" block may give its "id".
void addFixtureDatums(Model& model, const fixture::Model& source);

// The references of the constraints that the fixture's assembly `source` gives its components,
// set on the constraints made from them (in the same order). A fixed or default placement has no
// references, as in the toolkit; components whose "creo" block lists constraints of their own are
// left as they are.
void addFixtureReferences(Model& assembly, const fixture::Model& source);

}  // namespace creo
