#pragma once

#include <algorithm>
#include <cwchar>
#include <string>

#include "creo/Session.h"
#include "creo_toolkit/Toolkit.h"

// A constraint handle names one constraint of one component of `owner`; it holds the constraint's
// two selections, which live as long as the handle. The session keeps one handle per constraint and
// hands it out in every array of the constraint's component; it is live (tracked) while an array
// holds it, until the last of them is freed.
// Failure keys are made only when a failure asks for one, since handles are handed out by the thousand.
struct CreoSelectionHandle {
    creo::Model* owner = nullptr;
    const creo::ConstraintReference* reference = nullptr;
    int componentId = 0;
    int index = 0;
    const char* side = "";
    // Failure key: owner, component id, constraint and side, e.g. "ASM:12:0:asm".
    std::string key() const;
};
struct CreoConstraintHandle {
    creo::Constraint* constraint = nullptr;
    creo::Model* owner = nullptr;
    int componentId = 0;
    int index = 0;
    CreoSelectionHandle assemblySide;
    CreoSelectionHandle componentSide;
    int holders = 0;  // live arrays that hold the handle
    // Failure key: owner, component id and index, e.g. "ASM:12:0".
    std::string key() const;
};

namespace creo::detail {

// The handle of the `index`th constraint of component `componentId` of `owner`, for one more array.
CreoConstraintHandle* holdConstraintHandle(Session& session, Constraint& constraint, Model* owner,
                                           int componentId, int index);
// One array fewer holds the handle: the last one releases it.
void releaseConstraintHandle(Session& session, CreoConstraintHandle* handle);
// The failure key of a live constraint handle ("ASM:12:0"), empty for any other.
std::string constraintKey(const CreoConstraintHandle* constraint);

// Copies a text into a fixed toolkit buffer, cut to its room.
inline void copyText(wchar_t* target, std::size_t room, const std::wstring& text) {
    std::size_t length = text.size() < room - 1 ? text.size() : room - 1;
    std::wmemcpy(target, text.data(), length);
    target[length] = L'\0';
}

// Fills a path's id table with `count` ids (at most PRO_MAX_ASSEM_LEVEL), -1 after them.
inline void fillPath(ProAsmcomppath& path, const int* ids, int count) {
    std::copy_n(ids, count, path.comp_id_table);
    std::fill(path.comp_id_table + count, path.comp_id_table + PRO_MAX_ASSEM_LEVEL, -1);
}

std::string narrow(const std::wstring& text);
std::string componentKey(const ProModelitem* item);

// Enters a toolkit call: no session gives BAD_CONTEXT, an injected failure its status.
#define CREO_ENTER(call, keyExpression)                                                               \
    ::creo::Session* session = ::creo::Session::current();                                            \
    if (session == nullptr)                                                                           \
        return PRO_TK_BAD_CONTEXT;                                                                    \
    static const ::creo::CallSlot callSlot(call);                                                     \
    if (ProError injected = session->enter(callSlot, [&]() -> std::string { return keyExpression; }); \
        injected != PRO_TK_NO_ERROR)                                                                  \
    return injected

// Toolkit arrays as the session itself uses them: not counted as calls, never failed on demand.
ProError arrayAlloc(Session& session, int count, int elementSize, int growBy, ProArray* array);
ProError arrayFree(Session& session, ProArray* array);
ProError arraySize(Session& session, ProArray array, int* size);
ProError arrayObjectAdd(Session& session, ProArray* array, int at, int count, const void* objects);

// The model behind a handle of the current session, or null.
Model* modelOf(Session& session, ProMdl handle);
// The feature an item names, or null.
Component* featureOf(Session& session, const ProModelitem* item);

// Frees a geometry item's data with what it points to.
void releaseGeometryData(const void* data);

}  // namespace creo::detail
