/*
 * Writes a model's mass and length units to the XML and supplies the factors for converting
 * between models with different units. ExportModelUnits reads the principal unit system, derives a
 * mass unit when the system is based on force, and leaves massFactor set for the model handled
 * last. Length ratios come from lengthConversions, which BuildLengthConversions has to fill
 * beforehand. A lookup for a unit missing from the tables throws a string.
 */
#include <cwctype>

#include "ToolkitText.h"
#include "XMLExporter.h"
#include "XMLWriter.h"
#include "mbixml.h"

namespace {

struct ModelUnitNames {
    int systemType = 0;
    std::string mass;  // mass unit, or force unit of a force-based system
    std::string length;
    std::string time;
};

ProUnitsystem PrincipalUnitSystem(ProMdl model) {
    ProUnitsystem system{};
    if (ProMdlPrincipalunitsystemGet(model, &system) != PRO_TK_NO_ERROR)
        throw std::string("ProMdlPrincipalunitsystemGet failed");
    return system;
}

// A unit's name; an item the toolkit does not fill stays empty (zeroed), never stale memory.
std::string UnitName(ProUnitsystem& system, ProUnitType type) {
    ProUnititem unit{};
    ProUnitsystemUnitGet(&system, type, &unit);
    // Ends the text at the buffer's last element, so the conversion cannot read past the array.
    unit.name[sizeof(unit.name) / sizeof(unit.name[0]) - 1] = L'\0';
    return toLocal(unit.name);
}

}  // namespace

void XMLExporter::BuildLengthConversions() {
    // A value is the number of units in one centimetre: 10 for mm, 1 / 2.54 for inches. Rows
    // without a third spelling carry a null that the loop skips.
    const struct {
        const char* keys[3];
        double value;
    } table[] = {
        {{"cm2km", "centimeter2kilometer", nullptr}, 1e-5},
        {{"cm2m", "centimeter2meter", nullptr}, 0.01},
        {{"cm2cm", "centimeter2centimeter", nullptr}, 1},
        {{"cm2mm", "centimeter2millimeter", nullptr}, 10},
        {{"cm2um", "centimeter2micrometer", nullptr}, 10000},
        {{"cm2in", "centimeter2inch", nullptr}, 1 / 2.54},
        {{"cm2ft", "centimeter2feet", "centimeter2foot"}, 1 / 30.48},
        {{"cm2yd", "centimeter2yard", nullptr}, 1 / 91.44},
        {{"cm2mi", "centimeter2mile", nullptr}, 1 / 160934.4},
    };
    for (const auto& row : table)
        for (const char* key : row.keys)
            if (key != nullptr)
                lengthConversions[key] = row.value;
}

void XMLExporter::ExportModelUnits(ProMdl model, bool document) {
    ProUnitsystem system = PrincipalUnitSystem(model);
    ProUnitsystemType type = PRO_UNITSYSTEM_MLT;
    if (ProUnitsystemTypeGet(&system, &type) != PRO_TK_NO_ERROR)
        throw std::string("ProUnitsystemTypeGet failed");
    const bool massBased = type == PRO_UNITSYSTEM_MLT;
    const std::string massOrForce = UnitName(system, massBased ? PRO_UNITTYPE_MASS : PRO_UNITTYPE_FORCE);
    const std::string length = UnitName(system, PRO_UNITTYPE_LENGTH);
    const std::string time = UnitName(system, PRO_UNITTYPE_TIME);

    std::string mass;
    if (massBased) {
        // Set back to 1 because the previous model may have been force-based.
        massFactor = 1.0;
        mass = massOrForce;
    } else {
        mass = MassUnitFromForce(massOrForce, length, time);
    }

    // A model that matches the document's units adds no element, so those must be set beforehand.
    // Time is compared but not written: a model that differs in time alone still gets an element.
    // massFactor is already updated in either case.
    if (document) {
        SetDocumentUnits(mass, length, time);
    } else if (mass == documentMassUnit && length == documentLengthUnit && time == documentTimeUnit) {
        return;
    }
    writer->OpenStartTag(mbixml::MODEL_UNITS);
    writer->WriteStringAttribute("mass", mass);
    writer->WriteStringAttribute("length", length);
    writer->CloseEmptyElement();
}

void XMLExporter::SetDocumentUnits(const std::string& mass, const std::string& length,
                                   const std::string& time) {
    documentMassUnit = mass;
    documentLengthUnit = length;
    documentTimeUnit = time;
}

// The mass unit of a force-based system is force times time squared over length. The returned name
// is kg or slug, and massFactor tells how many of those one derived unit holds. For N, mm and sec
// that is 1 * 1000 * 1 = 1000 kg; for lbf, in and sec it is 12 slug.
std::string XMLExporter::MassUnitFromForce(const std::string& force, const std::string& length,
                                           const std::string& time) {
    // The factor is in newtons for kg rows and in lbf for slug rows.
    static const struct {
        const char* force;
        const char* mass;
        double factor;
    } forces[] = {
        {"dyne", "kg", 1e-5},  {"kg-f", "kg", 9.80665}, {"kN", "kg", 1000},          {"N", "kg", 1},
        {"kip", "slug", 1000}, {"lbf", "slug", 1},      {"ounce-f", "slug", 0.0625}, {"ton", "slug", 2000},
    };
    // Dividing by the length unit becomes a multiplication: forKg counts the units in a metre,
    // forSlug those in a foot.
    static const struct {
        const char* length;
        double forKg;
        double forSlug;
    } lengths[] = {
        {"cm", 100, 12 * 2.54},     {"ft", 100 / (12 * 2.54), 1},
        {"in", 100 / 2.54, 12},     {"micron", 1e6, 12 * 2.54 * 10000},
        {"mil", 1e5 / 2.54, 12000}, {"mm", 1000, 12 * 2.54 * 10},
        {"m", 1, 12 * 2.54 / 100},
    };
    // The factor is the square of the unit in seconds, such as 60 * 60 = 3600 for min.
    static const struct {
        const char* time;
        double factor;
    } times[] = {
        {"sec", 1},    {"day", 7.46496e9}, {"hr", 12960000},       {"micro-sec", 1e-12},
        {"min", 3600}, {"msec", 1e-6},     {"week", 3.6578304e11},
    };

    std::string mass;
    double factor = 0;
    for (const auto& row : forces)
        if (force == row.force) {
            mass = row.mass;
            factor = row.factor;
            break;
        }
    if (mass.empty())
        throw "Unsupported mass unit: " + force;

    bool lengthFound = false;
    for (const auto& row : lengths)
        if (length == row.length) {
            factor *= mass == "kg" ? row.forKg : row.forSlug;
            lengthFound = true;
            break;
        }
    if (!lengthFound)
        throw "Unsupported length unit: " + length;

    bool timeFound = false;
    for (const auto& row : times)
        if (time == row.time) {
            factor *= row.factor;
            timeFound = true;
            break;
        }
    if (!timeFound)
        throw "Unsupported time unit: " + time;

    // Stored last, so a throw above leaves the earlier massFactor in place.
    massFactor = factor;
    return mass;
}

std::string XMLExporter::LengthUnitName(ProMdl model) {
    ProUnitsystem system = PrincipalUnitSystem(model);
    return UnitName(system, PRO_UNITTYPE_LENGTH);
}

bool XMLExporter::LengthUnitRatio(ProMdl a, ProMdl b, double& ratio) {
    ratio = 1.0;
    const std::string unitA = LengthUnitName(a);
    const std::string unitB = LengthUnitName(b);
    // Equal names need no table entry, so two models that share a unit missing from the table
    // still get a ratio of 1.
    if (unitA == unitB)
        return false;
    ratio = LengthConversionFactor(unitB, unitA);
    return true;
}

// Placements ask for the same few pairs of models again and again: the answer is kept per pair.
bool XMLExporter::PlacementUnitRatio(ProMdl a, ProMdl b, double& ratio) {
    auto known = placementRatios.find({a, b});
    if (known != placementRatios.end()) {
        ratio = known->second.second;
        return known->second.first;
    }
    // A throw here stores nothing, and the pair is worked out again next time. Order counts: (a,
    // b) and (b, a) are separate entries.
    const bool differ = LengthUnitRatio(a, b, ratio);
    placementRatios.emplace(std::make_pair(a, b), std::make_pair(differ, ratio));
    return differ;
}

// The result turns a length in unitB into one in unitA. With unitB "in" and unitA "mm" it is 10 /
// (1 / 2.54) = 25.4.
double XMLExporter::LengthConversionFactor(const std::string& unitB, const std::string& unitA) const {
    auto b = lengthConversions.find("cm2" + unitB);
    if (b == lengthConversions.end())
        throw "Unsupported unit type: " + unitB;
    auto a = lengthConversions.find("cm2" + unitA);
    if (a == lengthConversions.end())
        throw "Unsupported unit type: " + unitA;
    return a->second / b->second;
}
