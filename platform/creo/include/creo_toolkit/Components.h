#pragma once

#include "creo_toolkit/Types.h"

// Assembly components: their models, flags, constraints and placements.
CREO_TOOLKIT_API ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* model);
CREO_TOOLKIT_API ProError ProAsmcompIsFrozen(ProAsmcomp* component, ProBoolean* frozen);
CREO_TOOLKIT_API ProError ProAsmcompIsUnderconstrained(ProAsmcomp* component, ProBoolean* under);

// One placement constraint of a component.
typedef struct CreoConstraintHandle* ProAsmcompconstraint;

// Attribute bits of a constraint.
#define PRO_ASM_CONSTR_ATTR_NONE 0
#define PRO_ASM_CONSTR_ATTR_IGNORE 0x20

typedef enum {
    PRO_ASM_MATE = 0,
    PRO_ASM_MATE_OFF = 1,
    PRO_ASM_ALIGN = 2,
    PRO_ASM_ALIGN_OFF = 3,
    PRO_ASM_INSERT = 4,
    PRO_ASM_ORIENT = 5,
    PRO_ASM_CSYS = 6,
    PRO_ASM_TANGENT = 7,
    PRO_ASM_PNT_ON_SRF = 8,
    PRO_ASM_EDGE_ON_SRF = 9,
    PRO_ASM_FIX = 10,
    PRO_ASM_PNT_ON_LINE = 12,
    PRO_ASM_DEF_PLACEMENT = 13,
    PRO_ASM_ALIGN_ANG_OFF = 15,
    PRO_ASM_MATE_ANG_OFF = 16,
} ProAsmcompConstrType;

// The component's constraints as a toolkit array of handles, or a null array when it has none;
// freed with ProAsmcompconstraintArrayFree.
CREO_TOOLKIT_API ProError ProAsmcompConstraintsGet(ProAsmcomp* component, ProAsmcompconstraint** constraints);
// The newer form: the same, seen through a component path (null: the component's own owner).
CREO_TOOLKIT_API ProError ProAsmcompConstraintsWithComppathGet(ProAsmcomp* component, ProAsmcomppath* path,
                                                               ProAsmcompconstraint** constraints);
CREO_TOOLKIT_API ProError ProAsmcompconstraintArrayFree(ProAsmcompconstraint* constraints);
CREO_TOOLKIT_API ProError ProAsmcompconstraintAttributesGet(ProAsmcompconstraint constraint, int* attributes);
CREO_TOOLKIT_API ProError ProAsmcompconstraintTypeGet(ProAsmcompconstraint constraint,
                                                      ProAsmcompConstrType* type);

CREO_TOOLKIT_API ProError ProAsmcomppathInit(ProSolid owner, ProIdTable ids, int count, ProAsmcomppath* path);
// The placement of the path's last component: bottom up (true) maps the component's coordinates
// into the owner's; top down the inverse. Rows 0 to 2 hold the axes, row 3 the origin.
CREO_TOOLKIT_API ProError ProAsmcomppathTrfGet(ProAsmcomppath* path, ProBoolean bottomUp,
                                               ProMatrix transformation);
