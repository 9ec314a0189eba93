/*
 * Hands out constraint handles and the selections inside them, and answers queries on those
 * selections. The session keeps one handle for each constraint address and reuses it. Holders are
 * counted, and the handle is tracked while the count is above zero, which is what the reference
 * queries test. The two selections are members of the handle, so they are neither allocated nor
 * freed on their own. A selection leads on to its component path or to the model item it refers
 * to.
 */
#include "Internal.h"
#include "creo/Datums.h"

using namespace creo;
using namespace creo::detail;

namespace creo::detail {

CreoConstraintHandle* holdConstraintHandle(Session& session, Constraint& constraint, Model* owner,
                                           int componentId, int index) {
    // A reference to the session's own slot, so that assigning a new handle below also stores it
    // there.
    CreoConstraintHandle*& kept = session.constraintHandle(&constraint);
    if (kept == nullptr)
        kept = new CreoConstraintHandle;
    CreoConstraintHandle* handle = kept;
    // Only the first holder starts tracking. Two holds followed by one release leave the count at
    // 1 and the handle still usable.
    if (handle->holders++ == 0)
        session.track(handle, "constraint");
    // What the handle names is set again each time: a constraint made where a removed one was gets
    // the removed one's handle.
    handle->constraint = &constraint;
    handle->owner = owner;
    handle->componentId = componentId;
    handle->index = index;
    // Both sides are rebuilt along with the handle, so a selection pointer obtained earlier from
    // the same handle shows the new contents.
    handle->assemblySide =
        CreoSelectionHandle{owner, &constraint.assemblyReference, componentId, index, "asm"};
    handle->componentSide =
        CreoSelectionHandle{owner, &constraint.componentReference, componentId, index, "comp"};
    return handle;
}

// The last release ends tracking but does not delete the handle. It stays in the session's slot
// for the next hold and is deleted with the session.
void releaseConstraintHandle(Session& session, CreoConstraintHandle* handle) {
    if (session.tracked(handle) && --handle->holders == 0)
        session.untrack(handle);
}

// Checks tracking before reading the handle, because the entry macros ask for this key ahead of
// the argument checks.
std::string constraintKey(const CreoConstraintHandle* constraint) {
    Session* session = Session::current();
    return constraint != nullptr && session != nullptr && session->tracked(constraint) ? constraint->key()
                                                                                       : std::string();
}

}  // namespace creo::detail

namespace {

// Joins owner name, component id and constraint index, so constraint 0 of component 42 in frame is
// frame:42:0. A missing owner shows as a question mark.
std::string constraintHandleKey(const creo::Model* owner, int componentId, int index) {
    return (owner ? owner->narrowName() : std::string("?")) + ":" + std::to_string(componentId) + ":" +
           std::to_string(index);
}

}  // namespace

std::string CreoConstraintHandle::key() const {
    return constraintHandleKey(owner, componentId, index);
}

// Adds the side to the constraint's key, for instance frame:42:0:asm or frame:42:0:comp.
std::string CreoSelectionHandle::key() const {
    return constraintHandleKey(owner, componentId, index) + ":" + side;
}

namespace {

// Selections are parts of a live constraint handle: one whose owner is gone is refused.
bool valid(Session& session, ProSelection selection) {
    return selection != nullptr && selection->reference != nullptr && selection->owner != nullptr &&
           session.model(selection->owner->handle()) != nullptr;
}

}  // namespace

CREO_TOOLKIT_API ProError ProAsmcompconstraintAsmreferenceGet(ProAsmcompconstraint constraint,
                                                              ProSelection* reference) {
    CREO_ENTER("ProAsmcompconstraintAsmreferenceGet", constraintKey(constraint));
    // The tracking test stands before any use of the constraint's fields, so a handle with no
    // holders left is refused.
    if (constraint == nullptr || reference == nullptr || !session->tracked(constraint))
        return PRO_TK_BAD_INPUTS;
    *reference =
        constraint->constraint->assemblyReference.itemType == 0 ? nullptr : &constraint->assemblySide;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProAsmcompconstraintCompreferenceGet(ProAsmcompconstraint constraint,
                                                               ProSelection* reference) {
    CREO_ENTER("ProAsmcompconstraintCompreferenceGet", constraintKey(constraint));
    // As for the assembly side, an item type of 0 means that no reference was set: the caller gets
    // a null selection together with success.
    if (constraint == nullptr || reference == nullptr || !session->tracked(constraint))
        return PRO_TK_BAD_INPUTS;
    *reference =
        constraint->constraint->componentReference.itemType == 0 ? nullptr : &constraint->componentSide;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProSelectionAsmcomppathGet(ProSelection selection, ProAsmcomppath* path) {
    CREO_ENTER("ProSelectionAsmcomppathGet", selection ? selection->key() : std::string());
    if (!valid(*session, selection) || path == nullptr)
        return PRO_TK_BAD_INPUTS;
    const std::vector<int>& ids = selection->reference->path;
    // The path must fit the toolkit's fixed table. A longer one is refused whole instead of being
    // cut short.
    if (ids.size() > PRO_MAX_ASSEM_LEVEL)
        return PRO_TK_BAD_CONTEXT;
    // The path starts at the assembly that owns the constraint, so the ids are read from there
    // downwards.
    path->owner = selection->owner->handle();
    path->table_num = static_cast<int>(ids.size());
    fillPath(*path, ids.data(), path->table_num);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProSelectionModelitemGet(ProSelection selection, ProModelitem* item) {
    CREO_ENTER("ProSelectionModelitemGet", selection ? selection->key() : std::string());
    if (!valid(*session, selection) || item == nullptr)
        return PRO_TK_BAD_INPUTS;
    // Follows the component ids from the owner down to the model that holds the referenced item.
    Model* model = modelAtPath(*selection->owner, selection->reference->path);
    if (model == nullptr)
        return PRO_TK_E_NOT_FOUND;
    item->type = selection->reference->itemType;
    item->id = selection->reference->itemId;
    // The item belongs to the model at the end of the path, not to the assembly that owns the
    // constraint. Its id has meaning only within that model.
    item->owner = model->handle();
    return PRO_TK_NO_ERROR;
}
