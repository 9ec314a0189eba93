#pragma once

#include <string>

#include "creo_toolkit/Toolkit.h"

// What a constraint reference is, where it lies and which way it points, read through the toolkit
// in the coordinates the toolkit gives the item's geometry in (no transformation; axes as the
// toolkit gives them, not normalised). Each fills `kind` with a geometry kind ("point", "line",
// "circle", "plane", "cylinder", "cone", or "Unknown" for one that cannot be described) and the
// position and axis; a failing toolkit call throws a std::string naming it.

// Dispatches on the item type: surfaces, and edges, axes, curves and the ends of edges and curves;
// any other item type throws "Unsupported geometry type".
void GeometryKindName(ProModelitem& item, std::string& kind, ProVector position, ProVector axis);
void EvaluateCurveGeometry(ProModelitem& item, std::string& kind, ProVector position, ProVector axis);
void EvaluateSurfaceGeometry(ProModelitem& item, std::string& kind, ProVector position, ProVector axis);
