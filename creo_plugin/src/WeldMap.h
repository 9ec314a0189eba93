#pragma once

#include <map>

#include "XMLExporter.h"

// Weld ids: positive ids are groups numbered by `nextWeldId`; -1 is "not computed"; -2 is what a
// lookup gives for a path that leads to no record (the assembly itself, or a component without a
// record yet).
inline constexpr int kWeldIdNotComputed = -1;
inline constexpr int kWeldIdNoRecord = -2;

// The process-wide weld group counter: set to 1 by each weld map build; a new group takes its
// value and increments it.
extern int nextWeldId;

// The weld id of the record a path leads to through the nested maps, or -2.
int FindWeldId(const std::map<int, WeldRecord>& map, const ProAsmcomppath& path);
// Sets the weld id of the record a path leads to, when there is one.
void SetWeldId(std::map<int, WeldRecord>& map, int weldId, const ProAsmcomppath& path);
