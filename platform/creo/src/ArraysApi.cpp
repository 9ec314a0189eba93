/*
 * Implements the toolkit's expandable arrays as single heap blocks: a header, then the elements,
 * with the caller holding a pointer to the first element. The session tracks that element pointer,
 * and the functions refuse an untracked one before they read the header in front of it. The
 * exported functions enter the session and then hand over to the detail functions.
 */
#include <cstdlib>
#include <cstring>

#include "Internal.h"

using namespace creo;
using namespace creo::detail;

namespace {

struct ArrayHeader {
    int elementSize;
    int count;
    int capacity;
    int growBy;
};

// Valid only for a pointer made by arrayAlloc or arrayObjectAdd, because it steps back over the
// header without a check.
ArrayHeader* headerOf(ProArray array) {
    return reinterpret_cast<ArrayHeader*>(static_cast<char*>(array) - sizeof(ArrayHeader));
}

// Passed to track so that the session can free an array still alive at its end; free needs the
// start of the block, not the element pointer.
void releaseArray(const void* array) {
    std::free(headerOf(const_cast<void*>(array)));
}

}  // namespace

namespace creo::detail {

// The array functions without a call of their own: the session's own uses of arrays are neither
// counted nor failed as the plug-in's calls are.
ProError arrayAlloc(Session& session, int count, int elementSize, int growBy, ProArray* array) {
    if (array == nullptr || count < 0 || elementSize <= 0)
        return PRO_TK_BAD_INPUTS;
    // An empty array still gets room for one element, and calloc leaves the elements zeroed.
    int capacity = count > 0 ? count : 1;
    auto* header = static_cast<ArrayHeader*>(
        std::calloc(1, sizeof(ArrayHeader) + static_cast<std::size_t>(capacity) * elementSize));
    if (header == nullptr)
        return PRO_TK_OUT_OF_MEMORY;
    *header = ArrayHeader{elementSize, count, capacity, growBy > 0 ? growBy : 1};
    *array = reinterpret_cast<char*>(header) + sizeof(ArrayHeader);
    session.track(*array, "array", releaseArray);
    return PRO_TK_NO_ERROR;
}

ProError arrayFree(Session& session, ProArray* array) {
    // Untracking doubles as the check that the array is live, so it must come before the header is
    // used.
    if (array == nullptr || *array == nullptr || !session.untrack(*array))
        return PRO_TK_BAD_INPUTS;
    std::free(headerOf(*array));
    *array = nullptr;
    return PRO_TK_NO_ERROR;
}

ProError arraySize(Session& session, ProArray array, int* size) {
    if (array == nullptr || size == nullptr || !session.tracked(array))
        return PRO_TK_BAD_INPUTS;
    *size = headerOf(array)->count;
    return PRO_TK_NO_ERROR;
}

ProError arrayObjectAdd(Session& session, ProArray* array, int at, int count, const void* objects) {
    if (array == nullptr || *array == nullptr || !session.tracked(*array) || count < 0 || objects == nullptr)
        return PRO_TK_BAD_INPUTS;
    ArrayHeader* header = headerOf(*array);
    // A position below zero or past the end means append.
    if (at < 0 || at > header->count)
        at = header->count;
    if (header->count + count > header->capacity) {
        int capacity = header->capacity;
        // Each step adds the larger of growBy and the present capacity. Capacity 4 with growBy 1
        // and 11 elements needed goes 4, 8, 16.
        while (capacity < header->count + count)
            capacity += header->growBy > capacity ? header->growBy : capacity;
        auto* grown = static_cast<ArrayHeader*>(std::realloc(
            header, sizeof(ArrayHeader) + static_cast<std::size_t>(capacity) * header->elementSize));
        // A failed realloc leaves the old block intact, still tracked and still in the caller's
        // hands.
        if (grown == nullptr)
            return PRO_TK_OUT_OF_MEMORY;
        // The block may have moved, so the session must forget the old address and learn the new
        // one.
        session.untrack(*array);
        header = grown;
        header->capacity = capacity;
        *array = reinterpret_cast<char*>(header) + sizeof(ArrayHeader);
        session.track(*array, "array", releaseArray);
    }
    char* data = static_cast<char*>(*array);
    std::size_t size = static_cast<std::size_t>(header->elementSize);
    // Opens the gap before count changes; memmove is needed as the ranges can overlap. With 3
    // elements, adding 2 at position 1 moves elements 1 and 2 to 3 and 4.
    std::memmove(data + (at + count) * size, data + at * size, (header->count - at) * size);
    std::memcpy(data + at * size, objects, count * size);
    header->count += count;
    return PRO_TK_NO_ERROR;
}

}  // namespace creo::detail

CREO_TOOLKIT_API ProError ProArrayAlloc(int count, int elementSize, int growBy, ProArray* array) {
    CREO_ENTER("ProArrayAlloc", std::string());
    return arrayAlloc(*session, count, elementSize, growBy, array);
}

CREO_TOOLKIT_API ProError ProArrayFree(ProArray* array) {
    CREO_ENTER("ProArrayFree", std::string());
    return arrayFree(*session, array);
}

CREO_TOOLKIT_API ProError ProArraySizeGet(ProArray array, int* size) {
    CREO_ENTER("ProArraySizeGet", std::string());
    return arraySize(*session, array, size);
}

CREO_TOOLKIT_API ProError ProArrayObjectAdd(ProArray* array, int at, int count, const void* objects) {
    CREO_ENTER("ProArrayObjectAdd", std::string());
    return arrayObjectAdd(*session, array, at, count, objects);
}
