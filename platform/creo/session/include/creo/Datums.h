#pragma once

#include <string>
#include <vector>

#include "creo/ConstraintReference.h"
#include "creo/GeometryItem.h"
#include "creo/Model.h"
#include "platform/Visibility.h"

namespace creo {

// Building the datums and constraints of a session in C++.

// Adds an item to a model under the next free geometry id, or `item.id` when given.
VYR_VISIBLE GeometryItem& addGeometryItem(Model& model, GeometryItem item);
VYR_VISIBLE GeometryItem* findGeometryItem(Model& model, int id);
VYR_VISIBLE GeometryItem* findGeometryItem(Model& model, const std::wstring& name);

// The model a component path leads to from `assembly` (the assembly itself for an empty path), or
// null when an id names no component with a model.
VYR_VISIBLE Model* modelAtPath(Model& assembly, const std::vector<int>& path);

// A reference to the item or coordinate system named `name` of the model at `path` from
// `assembly`; `end` 0 means the whole item, 1 its start, 2 its end (edges and curves only).
// Throws std::invalid_argument naming what is missing.
VYR_VISIBLE ConstraintReference referenceTo(Model& assembly, const std::vector<int>& path,
                                            const std::wstring& name, int end = 0);

// Adds a constraint of `type` to `component` of `assembly`, between `assemblySide` and
// `componentSide`.
VYR_VISIBLE Constraint& addConstraint(Component& component, int type, ConstraintReference assemblySide,
                                      ConstraintReference componentSide, int attributes = 0);

}  // namespace creo
