/*
 * Answers questions about a model's unit system and converts units through a table in which each
 * unit names a reference and a factor. A unit system item carries its owner's handle, and each
 * call on it finds the model again through the session. The conversion call goes by the unit's
 * name and returns a single step of the chain, while scaleToBaseUnit follows the chain to its end.
 * kilogramsPerMassUnit builds on the latter to treat mass-based and force-based systems alike.
 */
#include <map>

#include "Internal.h"
#include "UnitTable.h"

using namespace creo;
using namespace creo::detail;

CREO_TOOLKIT_API ProError ProMdlPrincipalunitsystemGet(ProMdl handle, ProUnitsystem* system) {
    // The key is built before the arguments are checked, so a handle without a model has to give
    // an empty name here.
    CREO_ENTER("ProMdlPrincipalunitsystemGet", [&] {
        Model* model = session->model(handle);
        return model ? model->narrowName() : std::string();
    }());
    Model* model = session->model(handle);
    if (model == nullptr || system == nullptr)
        return PRO_TK_BAD_INPUTS;
    // The owner is what later calls use to find the model again; they do not look at the system's
    // name.
    system->owner = handle;
    // The capacity is counted in wide characters, not in bytes.
    copyText(system->name, sizeof(ProName) / sizeof(wchar_t), model->units.name);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUnitsystemTypeGet(ProUnitsystem* system, ProUnitsystemType* type) {
    CREO_ENTER("ProUnitsystemTypeGet", [&] {
        Model* model = system ? session->model(system->owner) : nullptr;
        return model ? model->narrowName() : std::string();
    }());
    Model* model = system ? session->model(system->owner) : nullptr;
    if (model == nullptr || type == nullptr)
        return PRO_TK_BAD_INPUTS;
    *type = static_cast<ProUnitsystemType>(model->units.type);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUnitsystemUnitGet(ProUnitsystem* system, ProUnitType type, ProUnititem* unit) {
    CREO_ENTER("ProUnitsystemUnitGet", [&] {
        Model* model = system ? session->model(system->owner) : nullptr;
        return (model ? model->narrowName() : std::string()) + ":" + std::to_string(type);
    }());
    Model* model = system ? session->model(system->owner) : nullptr;
    if (model == nullptr || unit == nullptr)
        return PRO_TK_BAD_INPUTS;
    const UnitSystem& units = model->units;
    const bool massBased = units.type == PRO_UNITSYSTEM_MLT;
    // Stays null when the system does not define the requested kind of unit. Mass and force share
    // one field, and the system's type tells which of them it holds: with type PRO_UNITSYSTEM_MLT
    // and "kg" in the field, mass gives "kg" and force gives PRO_TK_E_NOT_FOUND.
    const std::wstring* name = nullptr;
    switch (type) {
        case PRO_UNITTYPE_LENGTH:
            name = &units.length;
            break;
        case PRO_UNITTYPE_MASS:
            if (massBased)
                name = &units.massOrForce;
            break;
        case PRO_UNITTYPE_FORCE:
            if (!massBased)
                name = &units.massOrForce;
            break;
        case PRO_UNITTYPE_TIME:
            name = &units.time;
            break;
        default:
            break;
    }
    if (name == nullptr)
        return PRO_TK_E_NOT_FOUND;
    unit->owner = system->owner;
    copyText(unit->name, sizeof(ProName) / sizeof(wchar_t), *name);
    return PRO_TK_NO_ERROR;
}

namespace {

// The scale is the number of reference units in one unit: g has 0.001 with the reference kg.
struct ReferenceUnit {
    const wchar_t* name;
    double scale;
};

// Each unit leads to its reference, some through another unit first (mg to g to kg); the base
// units of mass, force, length and time are their own references.
const std::map<std::wstring, ReferenceUnit>& referenceUnits() {
    // Built once, on the first call. The slug is the mass that one lbf accelerates by one foot per
    // second squared: 4.4482216152605 / 0.3048 is about 14.594 kg, and divided by 0.45359237 about
    // 32.174 lbm. A new unit needs a reference that is itself in the table, or its scale comes out
    // as 0.
    static const std::map<std::wstring, ReferenceUnit> table = {
        {L"kg", {L"kg", 1}},
        {L"g", {L"kg", 0.001}},
        {L"mg", {L"g", 0.001}},
        {L"tonne", {L"kg", 1000}},
        {L"lbm", {L"kg", 0.45359237}},
        {L"ounce-m", {L"lbm", 0.0625}},
        {L"ton-m", {L"lbm", 2000}},
        {L"slug", {L"lbm", 4.4482216152605 / 0.3048 / 0.45359237}},
        {L"N", {L"N", 1}},
        {L"kN", {L"N", 1000}},
        {L"dyne", {L"N", 1e-5}},
        {L"kg-f", {L"N", 9.80665}},
        {L"lbf", {L"N", 4.4482216152605}},
        {L"kip", {L"lbf", 1000}},
        {L"ounce-f", {L"lbf", 0.0625}},
        {L"ton", {L"lbf", 2000}},
        {L"m", {L"m", 1}},
        {L"mm", {L"m", 0.001}},
        {L"cm", {L"m", 0.01}},
        {L"micron", {L"mm", 0.001}},
        {L"in", {L"m", 0.0254}},
        {L"ft", {L"in", 12}},
        {L"mil", {L"in", 0.001}},
        {L"sec", {L"sec", 1}},
        {L"msec", {L"sec", 0.001}},
        {L"micro-sec", {L"msec", 0.001}},
        {L"min", {L"sec", 60}},
        {L"hr", {L"min", 60}},
        {L"day", {L"hr", 24}},
        {L"week", {L"day", 7}},
    };
    return table;
}

}  // namespace

namespace creo::detail {

// Multiplies the factors along the chain until a unit is its own reference. A week passes day, hr,
// min and sec: 7 * 24 * 60 * 60 * 1 = 604800 seconds.
double scaleToBaseUnit(const std::wstring& unit) {
    double scale = 1.0;
    std::wstring current = unit;
    // The limit ends the search if table entries ever refer to each other in a circle. The longest
    // chain now, from week, takes five lookups; one of more than eight would count as unknown.
    for (int step = 0; step < 8; ++step) {
        auto found = referenceUnits().find(current);
        if (found == referenceUnits().end())
            return 0.0;
        scale *= found->second.scale;
        if (current == found->second.name)
            return scale;
        current = found->second.name;
    }
    return 0.0;
}

double kilogramsPerMassUnit(const UnitSystem& units) {
    if (units.type == PRO_UNITSYSTEM_MLT)
        return scaleToBaseUnit(units.massOrForce);
    // The mass unit of a force-based system: force times time squared over length.
    const double force = scaleToBaseUnit(units.massOrForce);
    const double time = scaleToBaseUnit(units.time);
    const double length = scaleToBaseUnit(units.length);
    // With lbf, sec and in this gives 4.4482 * 1 * 1 / 0.0254, about 175.13 kg. An unknown force
    // or time has scale 0 and makes the product 0; an unknown length would be a division by zero,
    // hence the test.
    return length > 0 ? force * time * time / length : 0.0;
}

}  // namespace creo::detail

// Gives one step, not the scale to the base unit: mg yields 0.001 and g, and the caller asks again
// with g to reach kg. A base unit returns itself with scale 1, which marks the end.
CREO_TOOLKIT_API ProError ProUnitConversionGet(ProUnititem* unit, ProUnitConversion* conversion,
                                               ProUnititem* reference) {
    CREO_ENTER("ProUnitConversionGet", [&] {
        Model* model = unit ? session->model(unit->owner) : nullptr;
        return (model ? model->narrowName() : std::string()) + ":" +
               (unit ? narrow(unit->name) : std::string());
    }());
    if (unit == nullptr || conversion == nullptr || reference == nullptr)
        return PRO_TK_BAD_INPUTS;
    auto found = referenceUnits().find(unit->name);
    if (found == referenceUnits().end())
        return PRO_TK_E_NOT_FOUND;
    conversion->scale = found->second.scale;
    // The units in the table differ from their references by a factor alone, so the offset is 0.
    conversion->offset = 0;
    reference->owner = unit->owner;
    copyText(reference->name, sizeof(ProName) / sizeof(wchar_t), found->second.name);
    return PRO_TK_NO_ERROR;
}
