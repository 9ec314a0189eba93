/*
 * Checks the "creo" blocks of a fixture before a session is filled from it. The walk goes through
 * the models and, inside each, its components, constraints and datums, and gives each block found
 * to the check for its kind. The nodes carry a JSON pointer and the source name, so that a
 * complaint can say where the value stands.
 */
#include "creo/FixtureCreoBlocks.h"

#include <string>
#include <vector>

#include "creo_toolkit/Components.h"
#include "fixture/Fixture.h"
#include "fixture/JsonNode.h"

namespace creo {

namespace {

// The toolkit's constraint types: a value outside this range has no meaning in its enumeration.
constexpr int kFirstConstraintType = PRO_ASM_MATE;
constexpr int kLastConstraintType = PRO_ASM_MATE_ANG_OFF;

// The "creo" block of the object at `pointer`, when it has one.
template <typename Check>
void checkBlock(const nlohmann::json& block, const std::string& pointer, const std::string& source,
                Check check) {
    // A null block means the object has none, which is allowed. The pointer is extended here, for
    // example to "/models/0/components/2/creo".
    if (!block.is_null())
        check(fixture::JsonNode(block, pointer + "/creo", source));
}

void checkConstraint(const fixture::JsonNode& node) {
    node.allowOnly({"type", "attributes"});
    if (auto type = node.optionalChild("type")) {
        const int value = type->integer();
        // Both limits are themselves valid types.
        if (value < kFirstConstraintType || value > kLastConstraintType)
            type->fail("a constraint type runs from " + std::to_string(kFirstConstraintType) + " to " +
                       std::to_string(kLastConstraintType) + ", got " + std::to_string(value));
    }
    // The value is read for the check that reading makes and then dropped; no range applies.
    if (auto attributes = node.optionalChild("attributes"))
        attributes->integer();
}

// Constraints listed here have the same form as the block of a neutral constraint, so both go
// through checkConstraint.
void checkComponent(const fixture::JsonNode& node) {
    node.allowOnly({"featureType", "constraints"});
    if (auto featureType = node.optionalChild("featureType"))
        featureType->integer();
    if (auto constraints = node.optionalChild("constraints")) {
        const std::size_t count = constraints->arraySize();
        for (std::size_t i = 0; i < count; ++i)
            checkConstraint(constraints->element(i));
    }
}

void checkDatum(const fixture::JsonNode& node) {
    node.allowOnly({"id"});
    if (auto id = node.optionalChild("id")) {
        // Zero is refused because it means "no id given" when the datums are built:
        // addGeometryItem would replace it with a number of its own.
        if (id->integer() <= 0)
            id->fail("an id must be positive");
    }
}

// A template because the lists hold different datum types; what they share is the cad.creo block.
template <typename T>
void checkDatums(const std::vector<T>& items, const std::string& pointer, const std::string& source) {
    for (std::size_t i = 0; i < items.size(); ++i)
        checkBlock(items[i].cad.creo, pointer + "/" + std::to_string(i), source, checkDatum);
}

}  // namespace

void checkCreoBlocks(const fixture::Fixture& fixture) {
    const std::string& source = fixture.sourceName;
    for (std::size_t m = 0; m < fixture.models.size(); ++m) {
        const fixture::Model& model = fixture.models[m];
        const std::string at = "/models/" + std::to_string(m);
        checkBlock(model.cad.creo, at, source, [](const fixture::JsonNode& node) {
            node.allowOnly({"versionStamp"});
            if (auto stamp = node.optionalChild("versionStamp"))
                stamp->text();
        });
        // The index in the pointer is the position in the list, counted from 0, not the
        // component's id.
        for (std::size_t c = 0; c < model.components.size(); ++c)
            checkBlock(model.components[c].cad.creo, at + "/components/" + std::to_string(c), source,
                       checkComponent);
        for (std::size_t c = 0; c < model.constraints.size(); ++c)
            checkBlock(model.constraints[c].cad.creo, at + "/constraints/" + std::to_string(c), source,
                       checkConstraint);
        checkDatums(model.coordinateSystems, at + "/coordinateSystems", source);
        checkDatums(model.points, at + "/points", source);
        checkDatums(model.axes, at + "/axes", source);
        checkDatums(model.planes, at + "/planes", source);
        checkDatums(model.edges, at + "/edges", source);
        checkDatums(model.curves, at + "/curves", source);
        checkDatums(model.surfaces, at + "/surfaces", source);
    }
}

}  // namespace creo
