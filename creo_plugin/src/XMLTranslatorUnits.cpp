/*
 * Works out how a model's masses and lengths convert, in two independent ways. ReadModelUnits
 * fetches the principal unit system and UnitFactor follows the toolkit's own conversion chain,
 * which suits comparing one model's unit with another's. SetUnits instead looks the unit names up
 * in fixed tables, sets the translator's mass and length factors and announces the target units. A
 * name that is not in a table leaves its factor alone.
 */
#include <cmath>
#include <cstring>

#include "ToolkitText.h"
#include "XMLTranslator.h"
#include "XMLTranslatorWalk.h"

namespace proe2mb {

namespace translator {

namespace {

// Enough for the longest chain of reference units; a chain that never reaches a scale of 1 would
// otherwise be walked for ever.
constexpr int kMaxUnitSteps = 16;

// One character less than the buffer is copied, so the zeroed last element always ends the text.
std::string UnitName(const ProUnititem& unit) {
    ProName name{};
    std::wmemcpy(name, unit.name, sizeof(ProName) / sizeof(wchar_t) - 1);
    return toLocal(name);
}

}  // namespace

// The result is cleared first, so after a failure its read flag cannot be left over from an
// earlier model.
bool ReadModelUnits(ProMdl model, ModelUnitItems& units) {
    units = ModelUnitItems();
    ProUnitsystem system{};
    ProUnitsystemType type = PRO_UNITSYSTEM_MLT;
    if (ProMdlPrincipalunitsystemGet(model, &system) != PRO_TK_NO_ERROR ||
        ProUnitsystemTypeGet(&system, &type) != PRO_TK_NO_ERROR)
        return false;
    // In a force-based system there is no basic mass unit, so the mass field holds the force unit
    // instead; readers must check massBased before they interpret it.
    units.massBased = type == PRO_UNITSYSTEM_MLT;
    // An item the toolkit does not fill stays empty, a name no table knows.
    ProUnitsystemUnitGet(&system, units.massBased ? PRO_UNITTYPE_MASS : PRO_UNITTYPE_FORCE, &units.mass);
    ProUnitsystemUnitGet(&system, PRO_UNITTYPE_LENGTH, &units.length);
    ProUnitsystemUnitGet(&system, PRO_UNITTYPE_TIME, &units.time);
    units.read = true;
    return true;
}

// Scales of 2000, 0.5 and 1 along the chain give 1000. If a step cannot be read the product so far
// is returned, which is 1 when the first step fails.
double UnitFactor(const ProUnititem& unit) {
    double factor = 1.0;
    ProUnititem current = unit;
    for (int step = 0; step < kMaxUnitSteps; ++step) {
        ProUnitConversion conversion{};
        ProUnititem reference{};
        if (ProUnitConversionGet(&current, &conversion, &reference) != PRO_TK_NO_ERROR)
            break;
        factor *= conversion.scale;
        if (std::fabs(conversion.scale - 1.0) <= 1e-6)
            break;
        current = reference;
    }
    return factor;
}

}  // namespace translator

namespace {

// In the length, mass and force tables, unit is the code passed on to vyrt_set_units; the
// remaining tables are consulted for their factor alone.
struct NamedUnit {
    const char* name;
    int unit;
    double factor;
};

// The match is exact, including case. An unknown name gives null, which callers treat as a factor
// of 1.
const NamedUnit* Find(const NamedUnit* table, std::size_t size, const std::string& name) {
    for (std::size_t i = 0; i < size; ++i)
        if (name == table[i].name)
            return &table[i];
    return nullptr;
}

// Takes the row count from the array's type, so a table can grow without a separate count to
// update.
template <std::size_t N>
const NamedUnit* Find(const NamedUnit (&table)[N], const std::string& name) {
    return Find(table, N, name);
}

constexpr int kNone = -1;
// These two must equal the codes of "kg" and "slug" in the mass table, since the force table
// yields them as mass units.
constexpr int kKg = 0;
constexpr int kSlug = 5;

}  // namespace

void XMLTranslator::SetUnits(ProMdl model) {
    // A unit without a code of its own borrows another's and carries the ratio: "mil" is 0.001 of
    // code 4, the inch.
    static const NamedUnit lengths[] = {
        {"cm", 1, 1}, {"ft", 5, 1},         {"in", 4, 1},      {"m", 0, 1},
        {"mm", 2, 1}, {"micron", 2, 0.001}, {"mil", 4, 0.001},
    };
    static const NamedUnit masses[] = {
        {"g", 1, 1},       {"kg", 0, 1},   {"lbm", 3, 1},      {"mg", 2, 1},
        {"ounce-m", 4, 1}, {"slug", 5, 1}, {"ton-m", 3, 2000}, {"tonne", 0, 1000},
    };
    // Each force is given in newtons for the kg rows and in pounds-force for the slug rows.
    static const NamedUnit forces[] = {
        {"dyne", kKg, 1e-5},  {"kg-f", kKg, 9.80665}, {"kN", kKg, 1000},          {"N", kKg, 1},
        {"kip", kSlug, 1000}, {"lbf", kSlug, 1},      {"ounce-f", kSlug, 0.0625}, {"ton", kSlug, 2000},
    };
    // A force-based system's mass unit per length unit, for kg and for slug.
    static const NamedUnit kgLengths[] = {
        {"cm", kKg, 100},         {"ft", kKg, 3.2808399},   {"in", kKg, 39.3700787},
        {"micron", kKg, 1000000}, {"mil", kKg, 39370.0787}, {"mm", kKg, 1000},
    };
    // The counts are per foot here and per metre in the kg table, so "ft" here and "m" there need
    // no row: their factor is 1.
    static const NamedUnit slugLengths[] = {
        {"cm", kSlug, 30.48},      {"in", kSlug, 12},     {"m", kSlug, 0.3048},
        {"micron", kSlug, 304800}, {"mil", kSlug, 12000}, {"mm", kSlug, 304.8},
    };
    // The factors are one over the unit's seconds squared: a minute is 1/3600. A second has no
    // row, as its factor would be 1.
    static const NamedUnit times[] = {
        {"day", 0, 1.3395919127229082e-10},
        {"hr", 0, 7.716049395061727e-08},
        {"micro-sec", 0, 1e12},
        {"min", 0, 0.00027777777888888887},
        {"msec", 0, 1e6},
        {"week", 0, 2.7338610227527228e-12},
    };

    massFactor = lengthFactor = 1.0;
    ModelUnitItems units;
    if (!translator::ReadModelUnits(model, units))
        return;
    const std::string massName = translator::UnitName(units.mass);
    const std::string lengthName = translator::UnitName(units.length);
    int massUnit = kNone;
    int lengthUnit = kNone;
    if (const NamedUnit* length = Find(lengths, lengthName)) {
        lengthUnit = length->unit;
        lengthFactor *= length->factor;
    }
    if (units.massBased) {
        if (const NamedUnit* mass = Find(masses, massName)) {
            massUnit = mass->unit;
            massFactor *= mass->factor;
        }
    } else if (const NamedUnit* force = Find(forces, massName)) {
        massUnit = force->unit;
        massFactor *= force->factor;
        // Mass is force times time squared over length. With N, mm and seconds the factor becomes
        // 1 * 1000, so one mass unit is 1000 kg; with lbf, inches and seconds it is 12 slugs.
        const NamedUnit* perLength =
            massUnit == kKg ? Find(kgLengths, lengthName) : Find(slugLengths, lengthName);
        if (perLength != nullptr)
            massFactor *= perLength->factor;
        if (const NamedUnit* time = Find(times, translator::UnitName(units.time)))
            massFactor /= time->factor;
    }
    // Both codes go out in one call, so neither is announced when one name is unknown.
    if (massUnit != kNone && lengthUnit != kNone)
        vyrt_set_units(massUnit, lengthUnit);
}

}  // namespace proe2mb
