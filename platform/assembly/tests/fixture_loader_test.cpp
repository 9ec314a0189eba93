/*
 * Tests the fixture loader from JSON text to Model objects, and the lookup and geometry helpers
 * used on the result. Many tests start from the text kBase, change one thing in a parsed copy,
 * dump it back to text and hand it to parseFixture, then check either the Fixture that comes back
 * or the message of the FixtureError. Deep and wide assemblies are built in code instead. The
 * expected messages contain JSON pointers, so they depend on the order of the lists in kBase, and
 * inserting a model there shifts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "fixture/FixtureError.h"
#include "fixture/FixtureLoader.h"
#include "fixture/Names.h"

using nlohmann::json;
using namespace fixture;

namespace {

// A small valid fixture; each malformed case below patches one fault into it.
const char* const kBase = R"({
  "root": "TOP",
  "units": {"length": "mm", "mass": "kg", "time": "sec"},
  "models": [
    {"name": "TOP", "kind": "assembly",
     "coordinateSystems": [{"name": "ASM_CS"}],
     "planes": [{"name": "ASM_TOP", "zAxis": [0, 0, 1]}],
     "components": [
       {"id": 12, "name": "base", "model": "PLATE"},
       {"name": "pin", "model": "PIN", "placement": {"translation": [0, 0, 10]}},
       {"id": 1, "model": "SUB", "status": "suppressed", "visible": false}
     ],
     "constraints": [
       {"kind": "coincident", "first": {"component": 12, "datum": "TOP_FACE"},
        "second": {"component": "pin", "datum": "BOTTOM"}, "orientation": "opposed"}
     ]},
    {"name": "SUB", "kind": "assembly", "units": {"length": "in", "mass": "lbm"},
     "components": [{"id": 3, "name": "inner", "model": "PIN", "underconstrained": true}]},
    {"name": "PLATE", "kind": "part", "density": 7.8e-6,
     "shape": {"primitives": [{"kind": "box", "size": [100, 50, 10]}]},
     "surfaces": [{"name": "TOP_FACE", "kind": "plane", "origin": [0, 0, 10]}],
     "edges": [{"name": "RIM", "kind": "arc", "radius": 5, "startDegrees": 0, "endDegrees": 90}]},
    {"name": "PIN", "kind": "part",
     "shape": {"primitives": [{"kind": "cylinder", "radius": 5, "height": 20}]},
     "planes": [{"name": "BOTTOM"}],
     "axes": [{"name": "PIN_AXIS", "start": [0, 0, 0], "end": [0, 0, 20]}],
     "creo": {"versionStamp": "7-1", "typeCode": 2}}
  ]
})";

struct MalformedCase {
    const char* label;
    const char* patch;  // a JSON patch applied to kBase
    // Looked for anywhere in the error text, so a row may leave out the file name or the end of
    // the message. Rows that begin with "base.json: " pin the file name as well.
    const char* message;
};

// The indices follow kBase: models 0 to 3 are TOP, SUB, PLATE and PIN. A path ending in /-
// appends, so adding to the components of SUB, which has one, makes index 1. Appending TOP there
// closes the loop TOP -> SUB -> TOP, because TOP already holds SUB. Some rows fix the order of
// checks too: renaming the axis of PIN to BOTTOM is reported at the plane, not at the renamed
// axis. The huge spline row needs 64-bit arithmetic, as 2000000000 x 2000000000 is far beyond 32
// bits.
const MalformedCase kMalformed[] = {
    {"models missing", R"([{"op": "remove", "path": "/models"}])",
     "base.json: (document): missing \"models\""},
    {"no models", R"([{"op": "replace", "path": "/models", "value": []}])",
     "/models: a fixture needs at least one"},
    {"models not a list", R"([{"op": "replace", "path": "/models", "value": {}}])",
     "/models: expected an array, got an object"},
    {"model not an object", R"([{"op": "replace", "path": "/models/2", "value": 7}])",
     "/models/2: expected an object, got a number"},
    {"negative box side",
     R"([{"op": "replace", "path": "/models/2/shape/primitives/0/size/1", "value": -5}])",
     "base.json: /models/2/shape/primitives/0/size/1: must be positive, got -5"},
    {"zero radius", R"([{"op": "replace", "path": "/models/3/shape/primitives/0/radius", "value": 0}])",
     "/models/3/shape/primitives/0/radius: must be positive"},
    {"radius as text", R"([{"op": "replace", "path": "/models/3/shape/primitives/0/radius", "value": "5"}])",
     "/models/3/shape/primitives/0/radius: expected a number, got a string"},
    {"box size of two",
     R"([{"op": "replace", "path": "/models/2/shape/primitives/0/size", "value": [1, 2]}])",
     "/models/2/shape/primitives/0/size: expected three numbers, got 2 values"},
    {"box with a radius", R"([{"op": "add", "path": "/models/2/shape/primitives/0/radius", "value": 2}])",
     "/models/2/shape/primitives/0: unknown member \"radius\""},
    {"unknown primitive",
     R"([{"op": "replace", "path": "/models/2/shape/primitives/0/kind", "value": "gear"}])",
     "/models/2/shape/primitives/0/kind: unknown value \"gear\"; expected \"box\", \"cylinder\", \"cone\" or "
     "\"sphere\""},
    {"no primitives", R"([{"op": "replace", "path": "/models/2/shape/primitives", "value": []}])",
     "/models/2/shape/primitives: a shape needs at least one primitive"},
    {"first primitive cut",
     R"([{"op": "add", "path": "/models/2/shape/primitives/0/subtract", "value": true}])",
     "/models/2/shape/primitives/0/subtract: the first primitive cannot be subtracted"},
    {"part without shape", R"([{"op": "remove", "path": "/models/3/shape"}])",
     "/models/3: missing \"shape\""},
    {"misspelt member", R"([{"op": "add", "path": "/models/2/densty", "value": 1}])",
     "/models/2: unknown member \"densty\""},
    {"negative density", R"([{"op": "replace", "path": "/models/2/density", "value": -1}])",
     "/models/2/density: must be positive"},
    {"unknown model kind", R"([{"op": "replace", "path": "/models/2/kind", "value": "sheet"}])",
     "/models/2/kind: unknown value \"sheet\"; expected \"part\" or \"assembly\""},
    {"part with components",
     R"([{"op": "add", "path": "/models/2/components", "value": [{"model": "PIN"}]}])",
     "/models/2/components: a part has no components"},
    {"assembly with a shape", R"([{"op": "add", "path": "/models/1/density", "value": 2}])",
     "/models/1/density: an assembly has no density of its own"},
    {"second model of a name", R"([{"op": "replace", "path": "/models/3/name", "value": "PLATE"}])",
     "/models/3/name: a second model named \"PLATE\""},
    {"empty model name", R"([{"op": "replace", "path": "/models/3/name", "value": ""}])",
     "/models/3/name: must not be empty"},
    {"component of a missing model",
     R"([{"op": "replace", "path": "/models/0/components/1/model", "value": "NOPE"}])",
     "/models/0/components/1/model: no model named \"NOPE\""},
    {"assembly in itself", R"([{"op": "add", "path": "/models/1/components/-", "value": {"model": "SUB"}}])",
     "/models/1/components/1/model: assemblies contain each other: SUB -> SUB"},
    {"assemblies in each other",
     R"([{"op": "add", "path": "/models/1/components/-", "value": {"model": "TOP"}}])",
     "/models/1/components/1/model: assemblies contain each other: TOP -> SUB -> TOP"},
    {"root missing", R"([{"op": "replace", "path": "/root", "value": "NOPE"}])",
     "/root: no model named \"NOPE\""},
    {"root not given", R"([{"op": "remove", "path": "/root"}])", "(document): missing \"root\""},
    {"second component id", R"([{"op": "replace", "path": "/models/0/components/2/id", "value": 12}])",
     "/models/0/components/2/id: a second component with id 12"},
    {"fractional id", R"([{"op": "replace", "path": "/models/0/components/0/id", "value": 1.5}])",
     "/models/0/components/0/id: expected an integer, got a fraction"},
    {"negative id", R"([{"op": "replace", "path": "/models/0/components/0/id", "value": -4}])",
     "/models/0/components/0/id: a component id must be positive"},
    {"huge id", R"([{"op": "replace", "path": "/models/0/components/0/id", "value": 99999999999}])",
     "/models/0/components/0/id: integer out of range"},
    {"unknown status", R"([{"op": "replace", "path": "/models/0/components/2/status", "value": "gone"}])",
     "/models/0/components/2/status: unknown value \"gone\"; expected \"active\", \"suppressed\" or "
     "\"unregenerated\""},
    {"visible as text", R"([{"op": "replace", "path": "/models/0/components/2/visible", "value": "no"}])",
     "/models/0/components/2/visible: expected true or false, got a string"},
    {"sheared rotation",
     R"([{"op": "add", "path": "/models/0/components/0/placement", "value": {"rotation": [[1,0.6,0],[0,0.8,0],[0,0,1]]}}])",
     "/models/0/components/0/placement/rotation: the axes are not perpendicular"},
    {"scaled rotation",
     R"([{"op": "add", "path": "/models/0/components/0/placement", "value": {"rotation": [[2,0,0],[0,2,0],[0,0,2]]}}])",
     "/models/0/components/0/placement/rotation: the axes are not unit vectors"},
    {"mirrored rotation",
     R"([{"op": "add", "path": "/models/0/components/0/placement", "value": {"rotation": [[-1,0,0],[0,1,0],[0,0,1]]}}])",
     "/models/0/components/0/placement/rotation: the axes form a left-handed frame"},
    {"matrix with a projective row",
     R"([{"op": "add", "path": "/models/0/components/0/placement", "value": {"matrix": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,1,1]]}}])",
     "/models/0/components/0/placement/matrix: the last row must be 0 0 0 1"},
    {"matrix and translation",
     R"([{"op": "add", "path": "/models/0/components/0/placement", "value": {"matrix": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]], "translation": [1,2,3]}}])",
     "/models/0/components/0/placement: \"matrix\" and \"translation\" cannot both be given"},
    {"one x axis only",
     R"([{"op": "replace", "path": "/models/0/planes/0", "value": {"name": "P", "xAxis": [1,0,0]}}])",
     "/models/0/planes/0: give two axes"},
    {"axis not unit", R"([{"op": "replace", "path": "/models/0/planes/0/zAxis", "value": [0,0,2]}])",
     "/models/0/planes/0/zAxis: expected a unit vector"},
    {"mass and force", R"([{"op": "add", "path": "/models/1/units/force", "value": "lbf"}])",
     "/models/1/units: give either \"mass\" or \"force\", not both"},
    {"empty unit name", R"([{"op": "replace", "path": "/models/1/units/length", "value": ""}])",
     "/models/1/units/length: must not be empty"},
    {"colour out of range",
     R"([{"op": "add", "path": "/models/2/appearance", "value": {"color": [0.5, 1.5, 0]}}])",
     "/models/2/appearance/color/1: must lie between 0 and 1, got 1.5"},
    {"second datum of a name", R"([{"op": "replace", "path": "/models/3/axes/0/name", "value": "BOTTOM"}])",
     "/models/3/planes/0/name: a second datum named \"BOTTOM\""},
    {"axis of one point", R"([{"op": "replace", "path": "/models/3/axes/0/end", "value": [0,0,0]}])",
     "/models/3/axes/0: an axis needs two different points"},
    {"arc without angles", R"([{"op": "remove", "path": "/models/2/edges/0/endDegrees"}])",
     "/models/2/edges/0: missing \"endDegrees\""},
    {"arc running backwards", R"([{"op": "replace", "path": "/models/2/edges/0/endDegrees", "value": -10}])",
     "/models/2/edges/0: \"endDegrees\" must exceed \"startDegrees\""},
    {"spline of wrong count",
     R"([{"op": "add", "path": "/models/2/surfaces/-", "value": {"name": "S", "kind": "spline", "uCount": 2, "vCount": 2, "controlPoints": [[0,0,0],[1,0,0],[0,1,0]]}}])",
     "/models/2/surfaces/1/controlPoints: expected uCount x vCount = 4 points, got 3"},
    {"huge spline grid",
     R"([{"op": "add", "path": "/models/2/surfaces/-", "value": {"name": "S", "kind": "spline", "uCount": 2000000000, "vCount": 2000000000, "controlPoints": []}}])",
     "/models/2/surfaces/1/controlPoints: expected uCount x vCount = 4000000000000000000 points, got 0"},
    {"turn of many revolutions",
     R"([{"op": "add", "path": "/models/0/components/0/placement", "value": {"axisAngle": {"axis": [0, 0, 1], "degrees": 1e308}}}])",
     "/models/0/components/0/placement/axisAngle/degrees: an angle beyond ten turns"},
    {"cone of right angle",
     R"([{"op": "add", "path": "/models/2/surfaces/-", "value": {"name": "C", "kind": "cone", "halfAngleDegrees": 90}}])",
     "/models/2/surfaces/1/halfAngleDegrees: must lie strictly between 0 and 90"},
    {"constraint on a missing datum",
     R"([{"op": "replace", "path": "/models/0/constraints/0/first/datum", "value": "NOPE"}])",
     "/models/0/constraints/0/first/datum: no datum named \"NOPE\" in \"PLATE\""},
    {"constraint on a missing component",
     R"([{"op": "replace", "path": "/models/0/constraints/0/second/component", "value": "peg"}])",
     "/models/0/constraints/0/second/component: no component named \"peg\" in \"TOP\""},
    {"constraint on a missing id",
     R"([{"op": "replace", "path": "/models/0/constraints/0/first/component", "value": 99}])",
     "/models/0/constraints/0/first/component: no component with id 99 in \"TOP\""},
    {"path through a part",
     R"([{"op": "replace", "path": "/models/0/constraints/0/first", "value": {"path": [12, 3], "datum": "X"}}])",
     "/models/0/constraints/0/first/path/1: \"PLATE\" is a part and has no components"},
    {"component given twice",
     R"([{"op": "add", "path": "/models/0/constraints/0/first/path", "value": [12]}])",
     "/models/0/constraints/0/first: give either \"component\" or \"path\", not both"},
    {"end of a plane", R"([{"op": "add", "path": "/models/0/constraints/0/first/point", "value": "end"}])",
     "/models/0/constraints/0/first/point: only edges, curves and axes have a start and an end"},
    {"unknown constraint kind",
     R"([{"op": "replace", "path": "/models/0/constraints/0/kind", "value": "glue"}])",
     "/models/0/constraints/0/kind: unknown value \"glue\""},
    {"angle with an offset",
     R"([{"op": "replace", "path": "/models/0/constraints/0/kind", "value": "angle"}, {"op": "add", "path": "/models/0/constraints/0/offset", "value": 3}])",
     "/models/0/constraints/0/offset: an angle constraint takes \"angleDegrees\""},
    {"creo block not an object", R"([{"op": "replace", "path": "/models/3/creo", "value": 5}])",
     "/models/3/creo: expected an object of creo fields, got a number"},
    {"NUL in a model name", R"([{"op": "replace", "path": "/models/3/name", "value": "PIN\u0000b"}])",
     "/models/3/name: must not contain a NUL character"},
    {"NUL in a component name",
     R"([{"op": "replace", "path": "/models/0/components/1/name", "value": "p\u0000in"}])",
     "/models/0/components/1/name: must not contain a NUL character"},
    {"NUL in a datum name", R"([{"op": "replace", "path": "/models/3/planes/0/name", "value": "\u0000"}])",
     "/models/3/planes/0/name: must not contain a NUL character"},
    {"explicit mass without inertia",
     R"([{"op": "add", "path": "/models/2/massProperties", "value": {"mass": 2, "centerOfMass": [0,0,0]}}])",
     "/models/2/massProperties: missing \"inertia\""},
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter.
// Without it a failing row would show as the raw bytes of three pointers.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.label;
}

class MalformedFixture : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFixture, IsReportedWithFileWhereAndWhat) {
    const MalformedCase& c = GetParam();
    // The patch is applied to a fresh parse of kBase, so rows cannot affect one another. This
    // stands outside the try block: a patch that replaces or removes a path that does not exist
    // throws a json exception, and the row fails as a broken test, not as a result of the loader.
    json document = json::parse(kBase).patch(json::parse(c.patch));
    try {
        parseFixture(document.dump(), "base.json");
        // Reached when nothing was thrown. FAIL records the failure and returns from the test
        // body, so the handler below does not run.
        FAIL() << "accepted: " << c.label;
    } catch (const FixtureError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
            << c.label << "\n  got:      " << e.what() << "\n  expected: " << c.message;
    }
}

// The tests are numbered by position in the table, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Table, MalformedFixture, ::testing::ValuesIn(kMalformed));

// Holds a whole text where MalformedCase holds a patch, for faults in the text itself. It owns
// neither string.
struct MalformedText {
    const char* text;
    const char* message;
};

TEST(MalformedFixtureText, IsReportedWithoutCrashing) {
    // The first text is 9 characters long and stops where a value is due, so the error stands at
    // column 10. 1e999 is well-formed JSON but exceeds the largest double, about 1.8e308; it has
    // to be refused while parsing, before it could become an infinity that passes a check such as
    // radius > 0.
    const MalformedText cases[] = {
        {"{\"root\": ", "doc.json: (document): not valid JSON: parse error at line 1, column 10"},
        {"", "doc.json: (document): not valid JSON"},
        {"[1, 2]", "doc.json: (document): expected an object, got an array"},
        {R"({"root": "P", "models": [{"name": "P", "kind": "part", "shape": {"primitives": [{"kind": "sphere", "radius": 1e999}]}}]})",
         "doc.json: (document): not valid JSON: number overflow parsing '1e999'"},
        {R"({"root": "P", "models": [{"name": "P", "kind": "part", "shape": {"primitives": [{"kind": "sphere", "radius": 1}]},
             "points": [{"name": "Q", "position": [0, -1e999, 0]}]}]})",
         "not valid JSON: number overflow parsing '-1e999'"},
    };
    // The brackets balance, so the text is well formed and its depth is the fault: 100000 arrays
    // against a limit of 64. Code that recursed once per level could exhaust the stack here, which
    // no handler would catch.
    const std::string deep = std::string(R"({"root": "P", "models": [{"name": "P", "kind": "part",
        "shape": {"primitives": [{"kind": "sphere", "radius": 1}]}, "creo": {"x": )") +
                             std::string(100000, '[') + std::string(100000, ']') + "}}]}";
    // Points into deep, which therefore has to outlive the loop and stay unchanged.
    const MalformedText nested{deep.c_str(), "doc.json: (document): nested deeper than 64 levels"};
    std::vector<MalformedText> all(std::begin(cases), std::end(cases));
    all.push_back(nested);
    for (const MalformedText& c : all) {
        try {
            parseFixture(c.text, "doc.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const FixtureError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << e.what() << "\nexpected: " << c.message;
        }
    }
}

// Walks the value depth first and records the pointer of the value itself before those of its
// children. {"a": [7]} gives the empty pointer, /a and /a/0, in that order. Containers are listed
// as well as leaves, so the sweep below also replaces whole objects and lists.
void collectPointers(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& into) {
    into.push_back(at);
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            collectPointers(it.value(), at / it.key(), into);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            collectPointers(value[i], at / i, into);
        }
    }
}

// Every value of the document replaced by each value of another type: the loader either accepts the
// result or reports it as a FixtureError; nothing else escapes.
TEST(MalformedFixtureSweep, EveryWrongValueEverywhereIsReportedAsAFixtureError) {
    const json base = json::parse(kBase);
    std::vector<json::json_pointer> pointers;
    collectPointers(base, json::json_pointer(), pointers);
    // Covers null, text, numbers, a boolean and both containers, with edge values among the
    // numbers: negative, zero, a fraction, and 1e300, which is finite as a double but far beyond
    // the built-in integer types. The list of three numbers has the shape of a vector, so where a
    // vector is due it gets past the length check and tests what comes after.
    const json replacements[] = {
        nullptr, "x", "", -1, 0, 1.5, 1e300, true, json::array(), json::object(), json::array({1, 2, 3})};
    int rejected = 0;
    for (const json::json_pointer& pointer : pointers) {
        for (const json& replacement : replacements) {
            json document = base;
            // The pointer came from base, so it names an existing place and creates nothing. The
            // empty pointer names the root and swaps the whole document.
            document[pointer] = replacement;
            try {
                parseFixture(document.dump(), "sweep.json");
            } catch (const FixtureError& e) {
                ++rejected;
                // rfind with position 0 can match only at the start, so this tests for a prefix.
                EXPECT_EQ(std::string(e.what()).rfind("sweep.json: ", 0), 0u) << e.what();
            } catch (const std::exception& e) {
                // Takes exceptions of other kinds, such as one from the json library that got out
                // of the loader.
                ADD_FAILURE() << pointer.to_string() << " = " << replacement.dump() << ": " << e.what();
            }
        }
    }
    // Guards against a sweep that passes because no replacement was refused.
    EXPECT_GT(rejected, 0);
}

// A chain of `depth` assemblies, each holding the next, the last holding one part.
std::string assemblyChain(int depth) {
    json models = json::array();
    for (int level = 0; level < depth; ++level) {
        // For depth 3: A0 holds A1, A1 holds A2 and A2 holds P. The index in models equals the
        // level, which the tests below use to name places, and the list ends up with depth + 1
        // entries.
        const std::string next = level + 1 < depth ? "A" + std::to_string(level + 1) : "P";
        models.push_back({{"name", "A" + std::to_string(level)},
                          {"kind", "assembly"},
                          {"components", json::array({{{"model", next}}})}});
    }
    // Assemblies name models that come after them in the list, so names can be resolved only once
    // the whole list has been read.
    models.push_back({{"name", "P"},
                      {"kind", "part"},
                      {"shape", {{"primitives", json::array({{{"kind", "sphere"}, {"radius", 1}}})}}}});
    return json{{"root", "A0"}, {"models", models}}.dump();
}

TEST(AssemblyNesting, AChainDeeperThanTheLimitIsRefusedNamingTheLimit) {
    // Far deeper than any call stack bears when walked recursively.
    for (int depth : {201, 10000}) {
        // Both depths have to give the same text. A0 is level 1 and A199 is level 200, so the
        // component in A199 that places A200 is the first to go beyond. At 201 the limit is passed
        // by one level; at 10000 the walk has to stop at the same place instead of going on down.
        try {
            parseFixture(assemblyChain(depth), "chain.json");
            ADD_FAILURE() << "accepted a chain of " << depth;
        } catch (const FixtureError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "chain.json: /models/199/components/0/model: assemblies nested deeper than 200 levels");
        }
    }
}

TEST(AssemblyNesting, AChainAtTheLimitLoads) {
    // 200 assemblies and the part make 201 models. The part does not count as a level, or this
    // chain would be refused.
    const Fixture fixture = parseFixture(assemblyChain(200), "chain.json");
    ASSERT_EQ(fixture.models.size(), 201u);
    EXPECT_EQ(fixture.rootModel().components.at(0).model, "A1");
}

TEST(AssemblyNesting, ACycleFarDownTheChainIsNamed) {
    json document = json::parse(assemblyChain(150));
    // A149 is the last assembly and held P. Pointing it back to A147 makes a loop of three, and
    // the message has to start at A147, not at A0, where the chain begins. 150 levels stay under
    // the limit of 200, so the loop is what gets reported.
    document["models"][149]["components"][0]["model"] = "A147";
    try {
        parseFixture(document.dump(), "cycle.json");
        FAIL();
    } catch (const FixtureError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cycle.json: /models/149/components/0/model: assemblies contain each "
                  "other: A147 -> A148 -> A149 -> A147");
    }
}

// findModel has to answer from the current contents of models, which callers can change directly;
// an index built once while loading would go stale.
TEST(FindModel, FindsEveryModelOfAWideFixtureAndFollowsChangesToTheList) {
    json models = json::array();
    json components = json::array();
    // Large enough that a linear search for each component, up to 100 million name comparisons in
    // all, would show in the running time.
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        models.push_back({{"name", "P" + std::to_string(i)},
                          {"kind", "part"},
                          {"shape", {{"primitives", json::array({{{"kind", "sphere"}, {"radius", 1}}})}}}});
        components.push_back({{"model", "P" + std::to_string(i)}});
    }
    models.push_back({{"name", "TOP"}, {"kind", "assembly"}, {"components", components}});
    Fixture fixture = parseFixture(json{{"root", "TOP"}, {"models", models}}.dump(), "wide.json");
    for (int i : {0, 1, count / 2, count - 1}) {
        const Model* found = fixture.findModel("P" + std::to_string(i));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, "P" + std::to_string(i));
    }
    EXPECT_EQ(fixture.findModel("P" + std::to_string(count)), nullptr);
    // The old name has to stop matching and the new one start, with no call that announces the
    // change.
    fixture.models.front().name = "RENAMED";
    EXPECT_EQ(fixture.findModel("P0"), nullptr);
    EXPECT_EQ(fixture.findModel("RENAMED"), &fixture.models.front());
    Model added;
    added.name = "ADDED";
    // push_back may move the vector's elements, so pointers returned before it can no longer be
    // used; the check below takes the address afterwards.
    fixture.models.push_back(added);
    EXPECT_EQ(fixture.findModel("ADDED"), &fixture.models.back());
    // The copy has to find its own model: a copied index of pointers would lead back into fixture.
    const Fixture copy = fixture;
    EXPECT_EQ(copy.findModel("ADDED"), &copy.models.back());
}

TEST(LoadFixture, NamesAFileThatCannotBeOpened) {
    try {
        // The path given here becomes the source named in the message, and source() returns it
        // without the rest.
        loadFixture("/nonexistent-folder/arm.json");
        FAIL();
    } catch (const FixtureError& e) {
        EXPECT_EQ(std::string(e.what()), "/nonexistent-folder/arm.json: (document): cannot open the file");
        EXPECT_EQ(e.source(), "/nonexistent-folder/arm.json");
    }
}

TEST(ParseFixture, ReadsModelsComponentsAndUnits) {
    const Fixture fixture = parseFixture(kBase, "base.json");
    EXPECT_EQ(fixture.sourceName, "base.json");
    const Model& top = fixture.rootModel();
    ASSERT_EQ(top.name, "TOP");
    ASSERT_TRUE(top.isAssembly());
    ASSERT_EQ(top.components.size(), 3u);
    // The unnumbered component takes the lowest id the others leave free.
    EXPECT_EQ(top.components[0].id, 12);
    // The id 1 belongs to a component further down the list, so the given ids have to be collected
    // before free ones are handed out. Numbering in one pass would give 1 here and then clash.
    EXPECT_EQ(top.components[1].id, 2);
    EXPECT_EQ(top.components[2].id, 1);
    EXPECT_EQ(top.components[1].placement.origin, (Vec3{0, 0, 10}));
    EXPECT_EQ(top.components[2].status, ComponentStatus::Suppressed);
    EXPECT_FALSE(top.components[2].visible);
    EXPECT_TRUE(top.components[0].visible);

    const Model& sub = *fixture.findModel("SUB");
    // SUB gives a length and a mass but no time: defaults are filled in member by member, not as a
    // block.
    EXPECT_EQ(sub.units.length, "in");
    EXPECT_EQ(sub.units.mass, "lbm");
    EXPECT_EQ(sub.units.time, "sec");  // unit defaults come from the fixture's own "units"
    EXPECT_TRUE(sub.components[0].underconstrained);

    const Model& pin = *fixture.findModel("PIN");
    // Neither PIN nor TOP gives units, so both hold those of the fixture in full.
    EXPECT_EQ(pin.units, top.units);
    EXPECT_FALSE(pin.density.has_value());
    // The creo block is kept as json under its own keys; at() throws if the key is missing. The
    // inventor block, absent from the text, reads as null.
    EXPECT_EQ(pin.cad.creo.at("versionStamp"), "7-1");
    EXPECT_TRUE(pin.cad.inventor.is_null());
    EXPECT_DOUBLE_EQ(fixture.findModel("PLATE")->density.value(), 7.8e-6);
}

TEST(ParseFixture, ResolvesConstraintReferencesToIdPathsAndDatumKinds) {
    json document = json::parse(kBase);
    // Becomes constraint 1, after the one in kBase. Its first side names no component, and its
    // second gives a path that mixes an id with a name.
    document["models"][0]["constraints"].push_back(json::parse(R"(
        {"kind": "distance", "offset": 2.5, "first": {"datum": "ASM_TOP"},
         "second": {"path": [1, "inner"], "datum": "PIN_AXIS", "point": "end"}})"));
    const Fixture fixture = parseFixture(document.dump(), "base.json");
    const Model& top = fixture.rootModel();
    ASSERT_EQ(top.constraints.size(), 2u);

    const Constraint& mate = top.constraints[0];
    EXPECT_EQ(mate.kind, ConstraintKind::Coincident);
    // kBase gives this constraint no name, so one is made from the word for its kind and a number,
    // 0 for this first one.
    EXPECT_EQ(mate.name, "coincident_0");
    EXPECT_EQ(mate.first.path, (std::vector<int>{12}));
    // The datum kind follows the list that holds the name: TOP_FACE is among the surfaces of
    // PLATE, BOTTOM among the planes of PIN. That TOP_FACE is a surface of kind plane does not
    // make it DatumKind::Plane.
    EXPECT_EQ(mate.first.datumKind, DatumKind::Surface);
    EXPECT_EQ(mate.second.path, (std::vector<int>{2}));  // "pin" by name
    EXPECT_EQ(mate.second.datumKind, DatumKind::Plane);
    EXPECT_EQ(mate.orientation, Orientation::Opposed);
    // An absent offset is kept apart from an offset of 0.
    EXPECT_FALSE(mate.offset.has_value());

    const Constraint& distance = top.constraints[1];
    EXPECT_TRUE(distance.first.path.empty());  // a datum of the assembly itself
    EXPECT_EQ(distance.first.datumKind, DatumKind::Plane);
    // 1 is SUB within TOP, and inner has id 3 within SUB, so each step is looked up in the model
    // the step before led to. SUB is suppressed in TOP, which does not stop a constraint from
    // referring to it.
    EXPECT_EQ(distance.second.path, (std::vector<int>{1, 3}));
    EXPECT_EQ(distance.second.datumKind, DatumKind::Axis);
    EXPECT_EQ(distance.second.point, CurvePoint::End);
    EXPECT_DOUBLE_EQ(distance.offset.value(), 2.5);
}

TEST(ParseFixture, ForceBasedUnitsDeriveTheirTypeAndSystemName) {
    json document = json::parse(kBase);
    // PIN has no units in kBase, so operator[] creates the member. Giving force in place of mass
    // is what decides the type.
    document["models"][3]["units"] = json::parse(R"({"length": "in", "force": "lbf", "time": "sec"})");
    // The delimiter json is needed: the text has a closing parenthesis and a quote right after
    // mmNs, which would end a plain raw string too early.
    document["models"][2]["units"] =
        json::parse(R"json({"system": "millimeter Newton Second (mmNs)", "force": "N"})json");
    const Fixture fixture = parseFixture(document.dump(), "base.json");
    const Units& pin = fixture.findModel("PIN")->units;
    EXPECT_EQ(pin.type, UnitSystemType::ForceLengthTime);
    EXPECT_EQ(pin.force, "lbf");
    // The default mass unit of the fixture, kg, must not carry over into a force-based system.
    EXPECT_EQ(pin.mass, "");
    // Put together from length, force and time when no system is given. PLATE below gives one, and
    // it is kept word for word.
    EXPECT_EQ(pin.system, "in lbf sec");
    const Units& plate = fixture.findModel("PLATE")->units;
    EXPECT_EQ(plate.system, "millimeter Newton Second (mmNs)");
    EXPECT_EQ(plate.length, "mm");
    EXPECT_EQ(fixture.findModel("TOP")->units.type, UnitSystemType::MassLengthTime);
}

// Each way of writing a placement gives the same frame: a quarter turn about z, then a shift.
TEST(ParseFixture, PlacementFormsAgree) {
    // The turn takes x to (0, 1, 0) and y to (-1, 0, 0). In the matrix and rotation forms these
    // are columns; read as rows they would give a turn the other way. The last two forms leave out
    // an axis that follows from the others: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1), and (-1, 0, 0) x
    // (0, 0, 1) = (0, 1, 0).
    const char* const forms[] = {
        R"({"matrix": [[0, -1, 0, 1], [1, 0, 0, 2], [0, 0, 1, 3], [0, 0, 0, 1]]})",
        R"({"rotation": [[0, -1, 0], [1, 0, 0], [0, 0, 1]], "translation": [1, 2, 3]})",
        R"({"axisAngle": {"axis": [0, 0, 1], "degrees": 90}, "origin": [1, 2, 3]})",
        R"({"xAxis": [0, 1, 0], "yAxis": [-1, 0, 0], "origin": [1, 2, 3]})",
        R"({"yAxis": [-1, 0, 0], "zAxis": [0, 0, 1], "origin": [1, 2, 3]})",
    };
    for (const char* form : forms) {
        json document = json::parse(kBase);
        document["models"][0]["components"][0]["placement"] = json::parse(form);
        // Copied by value: the Fixture is a temporary that ends with this statement, and a
        // reference into it would dangle.
        const Frame frame = parseFixture(document.dump(), "base.json").rootModel().components[0].placement;
        const Frame expected{{1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            // Compared with a tolerance because the angle form need not come out exact: the cosine
            // of 90 degrees, computed in doubles, is about 6e-17 and not 0.
            EXPECT_NEAR(frame.origin[i], expected.origin[i], 1e-12) << form;
            EXPECT_NEAR(frame.xAxis[i], expected.xAxis[i], 1e-12) << form;
            EXPECT_NEAR(frame.yAxis[i], expected.yAxis[i], 1e-12) << form;
            EXPECT_NEAR(frame.zAxis[i], expected.zAxis[i], 1e-12) << form;
        }
        const Matrix4 m = toMatrix(frame);
        EXPECT_NEAR(m[0][1], -1.0, 1e-12) << form;  // column 1 is the y axis
        // The row index comes first and column 3 holds the origin, so this is the y of the shift.
        EXPECT_NEAR(m[1][3], 2.0, 1e-12) << form;
    }
}

TEST(ParseFixture, ZAxisAloneCompletesARightHandedFrame) {
    json document = json::parse(kBase);
    // A unit vector, as 0.36 + 0.64 = 1, but along none of the coordinate axes. A fixed x axis of
    // (1, 0, 0) would fail below, since its dot product with this is 0.6.
    document["models"][0]["planes"][0]["zAxis"] = {0.6, 0.0, 0.8};
    const Frame frame = parseFixture(document.dump(), "base.json").rootModel().planes[0].frame;
    auto dot = [](const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    // The text does not say where x points, so the checks test how the axes relate and not their
    // values.
    EXPECT_NEAR(dot(frame.xAxis, frame.zAxis), 0.0, 1e-12);
    EXPECT_NEAR(dot(frame.xAxis, frame.xAxis), 1.0, 1e-12);
    EXPECT_NEAR(dot(frame.yAxis, frame.zAxis), 0.0, 1e-12);
    // The cross product of x and y. For perpendicular unit axes it equals z in a right-handed
    // frame, giving 1 below, and -z in a left-handed one, giving -1.
    const Vec3 xy{frame.xAxis[1] * frame.yAxis[2] - frame.xAxis[2] * frame.yAxis[1],
                  frame.xAxis[2] * frame.yAxis[0] - frame.xAxis[0] * frame.yAxis[2],
                  frame.xAxis[0] * frame.yAxis[1] - frame.xAxis[1] * frame.yAxis[0]};
    EXPECT_NEAR(dot(xy, frame.zAxis), 1.0, 1e-12);
}

TEST(Curve, PointAtFollowsTheArcFromStartToEnd) {
    const Fixture fixture = parseFixture(kBase, "base.json");
    // RIM gives a radius of 5 and angles from 0 to 90 degrees but no centre or axes. The expected
    // points, (5, 0) at parameter 0 and (0, 5) at 1, therefore rest on the defaults as well: a
    // centre at the origin and angle 0 along x.
    const Curve& rim = fixture.findModel("PLATE")->edges[0];
    EXPECT_EQ(rim.kind, CurveKind::Arc);
    const Vec3 start = pointAt(rim, 0.0);
    const Vec3 end = pointAt(rim, 1.0);
    EXPECT_NEAR(start[0], 5.0, 1e-12);
    EXPECT_NEAR(start[1], 0.0, 1e-12);
    EXPECT_NEAR(end[0], 0.0, 1e-12);
    EXPECT_NEAR(end[1], 5.0, 1e-12);
}

// EXPECT_STREQ compares the characters, where EXPECT_EQ on C strings would compare pointers. A
// changed word here would no longer match the fixtures: unregenerated, for one, is among the
// status words the loader lists in its message above.
TEST(Names, AreTheFormatsOwnWords) {
    EXPECT_STREQ(nameOf(ConstraintKind::PointOnLine), "pointOnLine");
    EXPECT_STREQ(nameOf(ComponentStatus::Unregenerated), "unregenerated");
    EXPECT_STREQ(nameOf(SurfaceKind::Torus), "torus");
    EXPECT_STREQ(nameOf(UnitSystemType::ForceLengthTime), "force");
}

}  // namespace
