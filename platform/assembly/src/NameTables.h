/*
 * Translates enumeration values to words and back with one small table per enumeration, searched
 * linearly in both directions. The declared tables are shared by the code that reads words, prints
 * them or lists the accepted ones in an error.
 */
#pragma once

#include <cstddef>
#include <string>

#include "fixture/Names.h"

namespace fixture {

// One table per enumeration: its values and their words in the fixture format.
template <typename E>
struct NameEntry {
    E value;
    const char* name;
};

// Only points at its entries, so the array must live at least as long as the table.
template <typename E>
struct NameTable {
    const NameEntry<E>* entries;
    std::size_t size;

    const char* nameOf(E value) const {
        for (std::size_t i = 0; i < size; ++i) {
            if (entries[i].value == value) {
                return entries[i].name;
            }
        }
        // A value without a row still gives printable text instead of a null pointer.
        return "?";
    }
    // The match is exact and case-sensitive; on failure "value" keeps what it had.
    bool find(const std::string& name, E& value) const {
        for (std::size_t i = 0; i < size; ++i) {
            if (name == entries[i].name) {
                value = entries[i].value;
                return true;
            }
        }
        return false;
    }
    // "a", "b" or "c", for error messages.
    std::string choices() const {
        std::string text;
        for (std::size_t i = 0; i < size; ++i) {
            // The separator goes before each word: none before the first, " or " before the last.
            // Two entries therefore give "part" or "assembly" without a comma.
            text += i == 0 ? "" : (i + 1 == size ? " or " : ", ");
            text += std::string("\"") + entries[i].name + "\"";
        }
        return text;
    }
};

extern const NameTable<ModelKind> kModelKinds;
extern const NameTable<PrimitiveKind> kPrimitiveKinds;
extern const NameTable<UnitSystemType> kUnitSystemTypes;
extern const NameTable<ComponentStatus> kComponentStatuses;
extern const NameTable<ConstraintKind> kConstraintKinds;
extern const NameTable<Orientation> kOrientations;
extern const NameTable<CurveKind> kCurveKinds;
extern const NameTable<SurfaceKind> kSurfaceKinds;
extern const NameTable<DatumKind> kDatumKinds;
extern const NameTable<CurvePoint> kCurvePoints;

}  // namespace fixture
