#pragma once

#include <string>

#include "ComponentCallbackData.h"
#include "OwnedHandle.h"
#include "creo_toolkit/Toolkit.h"

// The steps of the translator's walk, shared by its source files.
namespace proe2mb::translator {

// A path key: the path's ids in decimal, each followed by "," ("12,7,"; the root is "").
std::string PathKey(const ProAsmcomppath& path);
// A path text: the ids joined by "/" ("12/7").
std::string PathText(const ProAsmcomppath& path);
// False when the path is as deep as the toolkit allows.
bool PushId(ProAsmcomppath& path, int id);
// The path from the root to a constraint reference: the visited component's path less its last id,
// then the ids of the reference's own path (which starts at the component's holder).
ProAsmcomppath ReferencePath(const ProAsmcomppath& componentPath, const ProAsmcomppath& selectionPath);
// The uniform scale of a transform (the length of its first axis); false when the axes disagree.
bool TransformScale(const ProMatrix m, double& scale);
// The scale of the path's full transform from the root (the length of its first axis).
bool FullPathScale(ProAsmcomppath path, double& scale);

bool ModelName(ProMdl model, std::string& name);
int ModelType(ProMdl model);  // -1 when it cannot be read
bool ReadModelUnits(ProMdl model, ModelUnitItems& units);
// The product of the scales from the unit to its reference unit and on, to a scale of 1.
double UnitFactor(const ProUnititem& unit);

OwnedHandle CreateModel(ProMdl model, const ComponentCallbackData& data);
bool VisualRecord(ProMdl model, vyrt_vis_mat_prop& visual);
bool WriteStlFile(ProMdl model, vyrt_handle modelHandle, const std::string& folder, double scale,
                  const std::wstring& messageFile);
void AddCoordinateSystems(vyrt_handle modelHandle, ProMdl model, const ComponentCallbackData& data);

// Adds the component's constraints to the parent model; true when the component is fixed.
bool AddConstraints(ProAsmcomp& component, ComponentCallbackData& data);
bool IsRigidlyLumped(ProAsmcomp& component, ComponentCallbackData& data);

}  // namespace proe2mb::translator
