/*
 * Answers queries about the components of an assembly: their models, state flags, placement
 * constraints and position along a component path. The component queries resolve their argument
 * through componentOf. Constraint queries hand out an array of handles, which has to go back
 * through ProAsmcompconstraintArrayFree so that the handles are released along with the array. A
 * path is filled by ProAsmcomppathInit and later walked, level by level, by ProAsmcomppathTrfGet.
 */
#include <cstdlib>

#include "Internal.h"
#include "MatrixMath.h"

using namespace creo;
using namespace creo::detail;

namespace {

// Gives null for a feature of another type as well as for one not found; the callers turn both
// into PRO_TK_BAD_INPUTS.
Component* componentOf(Session& session, ProAsmcomp* component) {
    Component* found = featureOf(session, component);
    return found != nullptr && found->featureType == PRO_FEAT_COMPONENT ? found : nullptr;
}

ProError collectConstraints(Session& session, ProAsmcomp* component, ProAsmcompconstraint** constraints) {
    Component* found = componentOf(session, component);
    if (found == nullptr || constraints == nullptr)
        return PRO_TK_BAD_INPUTS;
    *constraints = nullptr;
    // Having no constraint array differs from having an empty one: the first gives
    // PRO_TK_E_NOT_FOUND and a null result, the second succeeds with an array of size 0 that the
    // caller must still free.
    if (!found->hasConstraintArray)
        return PRO_TK_E_NOT_FOUND;
    // Made at its full size, so that filling it moves nothing.
    ProArray array = nullptr;
    ProError status = arrayAlloc(session, static_cast<int>(found->constraints.size()),
                                 sizeof(ProAsmcompconstraint), 4, &array);
    if (status != PRO_TK_NO_ERROR)
        return status;
    auto* handles = static_cast<ProAsmcompconstraint*>(array);
    Model* owner = session.model(component->owner);
    int index = 0;
    for (Constraint& constraint : found->constraints) {
        // Each entry takes a hold on its constraint's handle, matched by one
        // releaseConstraintHandle when the array is freed.
        handles[index] = holdConstraintHandle(session, constraint, owner, component->id, index);
        ++index;
    }
    *constraints = static_cast<ProAsmcompconstraint*>(array);
    return PRO_TK_NO_ERROR;
}

}  // namespace

CREO_TOOLKIT_API ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* model) {
    CREO_ENTER("ProAsmcompMdlGet", componentKey(component));
    Component* found = componentOf(*session, component);
    if (found == nullptr || model == nullptr)
        return PRO_TK_BAD_INPUTS;
    // The component exists but has no model behind it, which is reported apart from a bad
    // argument.
    if (found->model == nullptr)
        return PRO_TK_E_NOT_FOUND;
    *model = found->model->handle();
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAsmcompIsFrozen(ProAsmcomp* component, ProBoolean* frozen) {
    CREO_ENTER("ProAsmcompIsFrozen", componentKey(component));
    Component* found = componentOf(*session, component);
    if (found == nullptr || frozen == nullptr)
        return PRO_TK_BAD_INPUTS;
    *frozen = found->frozen ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAsmcompIsUnderconstrained(ProAsmcomp* component, ProBoolean* under) {
    CREO_ENTER("ProAsmcompIsUnderconstrained", componentKey(component));
    Component* found = componentOf(*session, component);
    if (found == nullptr || under == nullptr)
        return PRO_TK_BAD_INPUTS;
    *under = found->underconstrained ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAsmcompConstraintsGet(ProAsmcomp* component,
                                                   ProAsmcompconstraint** constraints) {
    CREO_ENTER("ProAsmcompConstraintsGet", componentKey(component));
    return collectConstraints(*session, component, constraints);
}

CREO_TOOLKIT_API ProError ProAsmcompConstraintsWithComppathGet(ProAsmcomp* component, ProAsmcomppath* path,
                                                               ProAsmcompconstraint** constraints) {
    // The path has no influence on the result, which is the same as that of
    // ProAsmcompConstraintsGet.
    CREO_ENTER("ProAsmcompConstraintsWithComppathGet", componentKey(component));
    (void)path;
    return collectConstraints(*session, component, constraints);
}

CREO_TOOLKIT_API ProError ProAsmcompconstraintArrayFree(ProAsmcompconstraint* constraints) {
    CREO_ENTER("ProAsmcompconstraintArrayFree", std::string());
    // The array must be known to the session before its size or entries are read.
    if (constraints == nullptr || !session->tracked(constraints))
        return PRO_TK_BAD_INPUTS;
    int count = 0;
    arraySize(*session, constraints, &count);
    // The handles are stored in the array itself, so they are released before its block is freed.
    // ProArrayFree alone would free the block and leave the holds in place.
    for (int i = 0; i < count; ++i)
        releaseConstraintHandle(*session, constraints[i]);
    // arrayFree clears the variable it is given, here a local copy, so the caller's own pointer
    // keeps its old value.
    ProArray array = constraints;
    return arrayFree(*session, &array);
}

CREO_TOOLKIT_API ProError ProAsmcompconstraintAttributesGet(ProAsmcompconstraint constraint,
                                                            int* attributes) {
    CREO_ENTER("ProAsmcompconstraintAttributesGet", constraintKey(constraint));
    // The tracked check must stand before the handle is dereferenced below, since a handle that is
    // no longer live may point to freed memory.
    if (constraint == nullptr || attributes == nullptr || !session->tracked(constraint))
        return PRO_TK_BAD_INPUTS;
    *attributes = constraint->constraint->attributes;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAsmcompconstraintTypeGet(ProAsmcompconstraint constraint,
                                                      ProAsmcompConstrType* type) {
    CREO_ENTER("ProAsmcompconstraintTypeGet", constraintKey(constraint));
    if (constraint == nullptr || type == nullptr || !session->tracked(constraint))
        return PRO_TK_BAD_INPUTS;
    *type = static_cast<ProAsmcompConstrType>(constraint->constraint->type);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAsmcomppathInit(ProSolid owner, ProIdTable ids, int count,
                                             ProAsmcomppath* path) {
    CREO_ENTER("ProAsmcomppathInit", [&] {
        Model* model = session->model(owner);
        return model ? model->narrowName() : std::string();
    }());
    // Only the owner and the count are checked; whether the ids name components shows when the
    // path is walked. A count of 0 is valid, even with null ids, and stands for the owner itself.
    if (session->model(owner) == nullptr || path == nullptr || count < 0 || count > PRO_MAX_ASSEM_LEVEL ||
        (count > 0 && ids == nullptr))
        return PRO_TK_BAD_INPUTS;
    path->owner = owner;
    path->table_num = count;
    fillPath(*path, ids, count);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAsmcomppathTrfGet(ProAsmcomppath* path, ProBoolean bottomUp,
                                               ProMatrix transformation) {
    // The key lists the ids after the owner's name: ids 12 and 7 in TOP give "TOP:12/7". The loop
    // has its own upper bound because table_num has not been checked yet.
    CREO_ENTER("ProAsmcomppathTrfGet", [&] {
        if (path == nullptr)
            return std::string();
        Model* model = session->model(path->owner);
        std::string key = (model ? model->narrowName() : std::string()) + ":";
        for (int i = 0; i < path->table_num && i < PRO_MAX_ASSEM_LEVEL; ++i)
            key += (i ? "/" : "") + std::to_string(path->comp_id_table[i]);
        return key;
    }());
    if (path == nullptr || transformation == nullptr || path->table_num < 0 ||
        path->table_num > PRO_MAX_ASSEM_LEVEL)
        return PRO_TK_BAD_INPUTS;
    Model* owner = session->model(path->owner);
    if (owner == nullptr)
        return PRO_TK_BAD_INPUTS;
    // Row vectors: a point of the last component maps to the owner by the product of the
    // placements from the last component up to the first.
    Matrix4 total = identityMatrix();
    // The model in which the next id is looked up: first the owner, then the model of each
    // component passed.
    Model* level = owner;
    for (int i = 0; i < path->table_num; ++i) {
        Component* component = level->findFeature(path->comp_id_table[i]);
        if (component == nullptr || component->featureType != PRO_FEAT_COMPONENT ||
            component->model == nullptr)
            return PRO_TK_E_NOT_FOUND;
        Matrix4 placement = scaledPlacement(*component, *level);
        // The deeper placement goes on the left. For ids 12 and 7, total is P12 after the first
        // step and P7 * P12 after the second. level moves on only afterwards, because
        // scaledPlacement needs the assembly that holds the component.
        total = multiply(placement, total);
        level = component->model;
    }
    // The product maps from the last component to the owner, which is the bottom-up direction; any
    // value but PRO_B_TRUE asks for the way back. A component shifted by 10 along x gives 10
    // bottom-up and -10 otherwise.
    if (bottomUp != PRO_B_TRUE)
        total = inverse(total);
    // Written only once the whole path has been resolved, so an error leaves the caller's matrix
    // as it was.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            transformation[r][c] = total[r][c];
    return PRO_TK_NO_ERROR;
}
