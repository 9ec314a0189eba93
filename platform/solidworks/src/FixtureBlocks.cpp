/*
 * Checks the solidworks blocks of a fixture's models, components and constraints for unknown keys,
 * wrong types and values out of range. Each block is wrapped in a JsonNode that carries its JSON
 * pointer and source name, so that fail can say where the bad value stands. Null blocks are
 * skipped, but the configuration a component asks for is looked up in the model it places, even
 * when that model has no block.
 */
#include "solidworks/FixtureBlocks.h"

#include <set>
#include <string>

#include "fixture/Fixture.h"
#include "fixture/JsonNode.h"

namespace sw {

namespace {

// An empty result means that the block has no list, since a list without entries goes to fail.
// Callers turn it into the one name "Default".
std::set<std::string> configurationNames(const fixture::JsonNode& block) {
    std::set<std::string> names;
    if (auto list = block.optionalChild("configurations")) {
        const std::size_t count = list->arraySize();
        if (count == 0)
            list->fail("a document has at least one configuration");
        for (std::size_t i = 0; i < count; ++i) {
            const fixture::JsonNode entry = list->element(i);
            // insert reports false in second when the name is already in the set, which is how a
            // duplicate is caught.
            if (!names.insert(entry.nonEmptyText()).second)
                entry.fail("configuration \"" + entry.text() + "\" is listed twice");
        }
    }
    return names;
}

// The configurations of a model: those its block lists, else the one default configuration.
std::set<std::string> configurationsOf(const fixture::Model& model, const std::string& pointer,
                                       const std::string& source) {
    if (model.cad.solidworks.is_null())
        return {"Default"};
    std::set<std::string> names =
        configurationNames(fixture::JsonNode(model.cad.solidworks, pointer + "/solidworks", source));
    return names.empty() ? std::set<std::string>{"Default"} : names;
}

// Returns at the first match; the list built on the way serves only the message. For "loose"
// against rigid and flexible it reads: must be one of "rigid", "flexible", got "loose".
void checkChoice(const fixture::JsonNode& node, std::initializer_list<const char*> choices) {
    const std::string value = node.text();
    std::string list;
    for (const char* choice : choices) {
        if (value == choice)
            return;
        list += list.empty() ? std::string("\"") + choice + "\"" : std::string(", \"") + choice + "\"";
    }
    node.fail("must be one of " + list + ", got \"" + value + "\"");
}

void checkModel(const fixture::JsonNode& node, const std::set<std::string>& configurations) {
    node.allowOnly({"configurations", "activeConfiguration", "path", "updateStamp", "lengthUnit", "visible"});
    if (auto active = node.optionalChild("activeConfiguration")) {
        // The name must be among the configurations listed in the same block, or be "Default" if
        // it lists none.
        if (configurations.count(active->nonEmptyText()) == 0)
            active->fail("no configuration \"" + active->text() + "\"");
    }
    // The typed read is the check itself; its value is not needed here.
    if (auto path = node.optionalChild("path"))
        path->nonEmptyText();
    if (auto stamp = node.optionalChild("updateStamp"))
        stamp->integer();
    if (auto unit = node.optionalChild("lengthUnit")) {
        const int code = unit->integer();
        // Both ends are valid: 0 and 9 pass, -1 and 10 fail.
        if (code < 0 || code > 9)
            unit->fail("a length unit code runs from 0 to 9, got " + std::to_string(code));
    }
    if (auto visible = node.optionalChild("visible"))
        visible->boolean();
}

// The configurations passed in are those of the placed model, not of the assembly that holds the
// component.
void checkComponent(const fixture::JsonNode& node, const std::set<std::string>& configurations) {
    node.allowOnly({"configuration", "suppression", "solving", "fixed"});
    if (auto configuration = node.optionalChild("configuration")) {
        if (configurations.count(configuration->nonEmptyText()) == 0)
            configuration->fail("the component's model has no configuration \"" + configuration->text() +
                                "\"");
    }
    if (auto suppression = node.optionalChild("suppression"))
        checkChoice(*suppression, {"suppressed", "lightweight", "fullyResolved", "resolved"});
    if (auto solving = node.optionalChild("solving"))
        checkChoice(*solving, {"rigid", "flexible"});
    if (auto fixed = node.optionalChild("fixed"))
        fixed->boolean();
}

void checkConstraint(const fixture::JsonNode& node) {
    node.allowOnly({"type", "suppressed"});
    if (auto type = node.optionalChild("type")) {
        // There is no upper limit, so a fixture can give a type that has no mate name of its own.
        if (type->integer() < 0)
            type->fail("a mate type is not negative");
    }
    if (auto suppressed = node.optionalChild("suppressed"))
        suppressed->boolean();
}

}  // namespace

void checkSolidWorksBlocks(const fixture::Fixture& fixture) {
    const std::string& source = fixture.sourceName;
    for (std::size_t m = 0; m < fixture.models.size(); ++m) {
        const fixture::Model& model = fixture.models[m];
        const std::string at = "/models/" + std::to_string(m);
        if (!model.cad.solidworks.is_null())
            checkModel(fixture::JsonNode(model.cad.solidworks, at + "/solidworks", source),
                       configurationsOf(model, at, source));
        for (std::size_t c = 0; c < model.components.size(); ++c) {
            const fixture::Component& component = model.components[c];
            if (component.cad.solidworks.is_null())
                continue;
            const fixture::Model* placed = fixture.findModel(component.model);
            // Finds the placed model's index by address, because the pointer in a message needs
            // its position: the fourth model gives /models/3. The component must name a model of
            // this fixture, as the result is dereferenced below.
            std::size_t placedIndex = 0;
            while (placedIndex < fixture.models.size() && &fixture.models[placedIndex] != placed)
                ++placedIndex;
            checkComponent(fixture::JsonNode(component.cad.solidworks,
                                             at + "/components/" + std::to_string(c) + "/solidworks", source),
                           configurationsOf(*placed, "/models/" + std::to_string(placedIndex), source));
        }
        for (std::size_t c = 0; c < model.constraints.size(); ++c)
            if (!model.constraints[c].cad.solidworks.is_null())
                checkConstraint(fixture::JsonNode(model.constraints[c].cad.solidworks,
                                                  at + "/constraints/" + std::to_string(c) + "/solidworks",
                                                  source));
    }
}

}  // namespace sw
