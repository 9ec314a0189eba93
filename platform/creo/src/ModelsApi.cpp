/*
 * Answers toolkit queries about models and model items, and manages version stamps. Handles are
 * resolved through the session first, and one it doesn't know gives a bad-inputs error. A stamp is
 * allocated, filled from a model, read as text and freed, in that order. Stamps and their text
 * copies are separate allocations, each tracked by the session, and each has its own free call.
 */
#include <cstdlib>
#include <cstring>

#include "Internal.h"

using namespace creo;
using namespace creo::detail;

// Version stamps hold a copy of the model's stamp text.
struct CreoVerstampHandle {
    // Stays false until ProMdlVerstampGet has run, which separates a new stamp from one taken of a
    // model.
    bool filled = false;
    std::optional<std::string> text;
};

namespace {

// Gives the model's UTF-8 name as the key for the entry macro. It is used before the handle has
// been checked, so an unknown handle gives an empty key.
std::string modelKey(Session& session, ProMdl handle) {
    Model* model = session.model(handle);
    return model ? model->narrowName() : std::string();
}

}  // namespace

CREO_TOOLKIT_API ProError ProMdlCurrentGet(ProMdl* model) {
    CREO_ENTER("ProMdlCurrentGet", std::string());
    if (model == nullptr)
        return PRO_TK_BAD_INPUTS;
    // Having no current model is an error of context, and the caller's variable is left unchanged.
    if (session->currentModel() == nullptr)
        return PRO_TK_BAD_CONTEXT;
    *model = session->currentModel()->handle();
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMdlMdlnameGet(ProMdl handle, ProMdlName name) {
    CREO_ENTER("ProMdlMdlnameGet", modelKey(*session, handle));
    Model* model = session->model(handle);
    if (model == nullptr || name == nullptr)
        return PRO_TK_BAD_INPUTS;
    // The room is counted in wide characters, not bytes. It is taken from the type because the
    // array parameter is really a pointer, whose size would be wrong.
    copyText(name, sizeof(ProMdlName) / sizeof(wchar_t), model->name);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMdlNameGet(ProMdl handle, ProName name) {
    CREO_ENTER("ProMdlNameGet", modelKey(*session, handle));
    Model* model = session->model(handle);
    if (model == nullptr || name == nullptr)
        return PRO_TK_BAD_INPUTS;
    copyText(name, sizeof(ProName) / sizeof(wchar_t), model->name);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMdlTypeGet(ProMdl handle, ProMdlType* type) {
    CREO_ENTER("ProMdlTypeGet", modelKey(*session, handle));
    Model* model = session->model(handle);
    if (model == nullptr || type == nullptr)
        return PRO_TK_BAD_INPUTS;
    *type = static_cast<ProMdlType>(model->type);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMdlToModelitem(ProMdl handle, ProModelitem* item) {
    CREO_ENTER("ProMdlToModelitem", modelKey(*session, handle));
    Model* model = session->model(handle);
    if (model == nullptr || item == nullptr)
        return PRO_TK_BAD_INPUTS;
    // The model itself becomes an item with id 0, owned by its own handle. ProModelitemNameGet can
    // take it back and answers with the model's name.
    item->type = model->isAssembly() ? PRO_ASSEMBLY : PRO_PART;
    item->id = 0;
    item->owner = handle;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProModelitemNameGet(const ProModelitem* item, ProName name) {
    // Built ahead of the argument checks below, so it has to cope with a null item and an unknown
    // owner. A coordinate system CS0 in model bracket gives bracket:CS0, and one that isn't found
    // gives bracket: with nothing after it.
    CREO_ENTER("ProModelitemNameGet", [&]() -> std::string {
        if (item == nullptr)
            return std::string();
        Model* owner = session->model(item->owner);
        if (owner && item->type == PRO_CSYS) {
            CoordinateSystem* csys = owner->findCoordinateSystem(item->id);
            return owner->narrowName() + ":" + (csys ? narrow(csys->name) : std::string());
        }
        if (item->type == PRO_FEATURE)
            return componentKey(item);
        return owner ? owner->narrowName() : std::string();
    }());
    if (item == nullptr || name == nullptr)
        return PRO_TK_BAD_INPUTS;
    Model* owner = session->model(item->owner);
    if (owner == nullptr)
        return PRO_TK_BAD_INPUTS;
    const std::size_t room = sizeof(ProName) / sizeof(wchar_t);
    switch (item->type) {
        case PRO_FEATURE: {
            Component* feature = owner->findFeature(item->id);
            // A known owner without such an id reports not found, unlike an unknown owner, which
            // counts as bad input.
            if (feature == nullptr)
                return PRO_TK_E_NOT_FOUND;
            copyText(name, room, feature->name);
            return PRO_TK_NO_ERROR;
        }
        case PRO_CSYS: {
            CoordinateSystem* csys = owner->findCoordinateSystem(item->id);
            if (csys == nullptr)
                return PRO_TK_E_NOT_FOUND;
            copyText(name, room, csys->name);
            return PRO_TK_NO_ERROR;
        }
        // The item's id plays no part for whole models; the owner alone decides the name.
        case PRO_ASSEMBLY:
        case PRO_PART:
            copyText(name, room, owner->name);
            return PRO_TK_NO_ERROR;
        default:
            return PRO_TK_BAD_INPUTS;
    }
}

CREO_TOOLKIT_API ProError ProVerstampAlloc(ProVerstamp* stamp) {
    CREO_ENTER("ProVerstampAlloc", std::string());
    if (stamp == nullptr)
        return PRO_TK_BAD_INPUTS;
    *stamp = new CreoVerstampHandle();
    // The release function lets the session delete a stamp that the caller never freed.
    session->track(*stamp, "verstamp",
                   [](const void* s) { delete static_cast<const CreoVerstampHandle*>(s); });
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMdlVerstampGet(ProMdl handle, ProVerstamp* stamp) {
    CREO_ENTER("ProMdlVerstampGet", modelKey(*session, handle));
    Model* model = session->model(handle);
    // The stamp must be known to the session before it is dereferenced, which refuses one already
    // freed.
    if (model == nullptr || stamp == nullptr || *stamp == nullptr || !session->tracked(*stamp))
        return PRO_TK_BAD_INPUTS;
    (*stamp)->filled = true;
    (*stamp)->text = model->versionStamp;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProVerstampStringGet(ProVerstamp stamp, char** text) {
    CREO_ENTER("ProVerstampStringGet", std::string());
    if (stamp == nullptr || text == nullptr || !session->tracked(stamp))
        return PRO_TK_BAD_INPUTS;
    // Covers both a stamp that was never filled and a model that has no stamp text.
    if (!stamp->filled || !stamp->text)
        return PRO_TK_E_NOT_FOUND;
    // Allocated with malloc because both ProVerstampStringFree and the session's own release use
    // free. The extra byte holds the terminator, so a text of 5 characters takes 6 bytes.
    char* copy = static_cast<char*>(std::malloc(stamp->text->size() + 1));
    if (copy == nullptr)
        return PRO_TK_OUT_OF_MEMORY;
    std::memcpy(copy, stamp->text->c_str(), stamp->text->size() + 1);
    session->track(copy, "verstamp text", [](const void* t) { std::free(const_cast<void*>(t)); });
    *text = copy;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProVerstampStringFree(char** text) {
    CREO_ENTER("ProVerstampStringFree", std::string());
    // Untracking comes first and doubles as the check: a pointer the session doesn't hold is
    // refused before free sees it.
    if (text == nullptr || *text == nullptr || !session->untrack(*text))
        return PRO_TK_BAD_INPUTS;
    std::free(*text);
    *text = nullptr;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProVerstampFree(ProVerstamp* stamp) {
    CREO_ENTER("ProVerstampFree", std::string());
    // Text copies obtained from the stamp are not freed along with it and stay valid.
    if (stamp == nullptr || *stamp == nullptr || !session->untrack(*stamp))
        return PRO_TK_BAD_INPUTS;
    delete *stamp;
    *stamp = nullptr;
    return PRO_TK_NO_ERROR;
}
