/*
 * Checks how creo blocks in a fixture document are validated when a session is filled from it.
 * Each table row patches one block into a fresh copy of the base document, parses the result and
 * hands it to fillSession(). A row either passes without an exception or must fail with one exact
 * message and leave the root model out of the session. A separate test follows the highest
 * accepted constraint type through to the toolkit call that reads it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "creo/FixtureSession.h"
#include "creo_toolkit/Toolkit.h"
#include "fixture/Fixture.h"
#include "fixture/FixtureError.h"
#include "fixture/FixtureLoader.h"

using nlohmann::json;

namespace {

// An assembly with one component and every kind of object that may carry a creo block; each case
// patches one block into it.
const char* const kBase = R"({
  "root": "TOP",
  "models": [
    {"name": "TOP", "kind": "assembly",
     "components": [{"id": 1, "model": "PIN"}],
     "constraints": [{"kind": "coincident", "first": {"datum": "TOP_PLANE"},
                      "second": {"component": 1, "datum": "PIN_PLANE"}}],
     "planes": [{"name": "TOP_PLANE"}]},
    {"name": "PIN", "kind": "part",
     "shape": {"primitives": [{"kind": "sphere", "radius": 1}]},
     "planes": [{"name": "PIN_PLANE"}],
     "coordinateSystems": [{"name": "PIN_CS"}],
     "axes": [{"name": "PIN_AXIS", "start": [0, 0, 0], "end": [0, 0, 1]}]}
  ]
})";

// One table row. The pointer names a creo member that the base document does not have yet, in an
// object that it does have.
struct BlockCase {
    const char* label;
    const char* pointer;  // where the creo block goes
    const char* block;
    const char* message;  // empty: accepted
};

// Messages are compared whole, so they include the document name and the JSON pointer of the
// fault. An unknown member is reported at the block itself, a bad value at the member that holds
// it. The range rows lie outside 0 to 16 on both sides, and the id 3000000000 is above 2147483647,
// the largest 32-bit signed integer.
const BlockCase kCases[] = {
    {"version stamp", "/models/1/creo", R"({"versionStamp": "PIN-2"})", ""},
    {"version stamp a number", "/models/1/creo", R"({"versionStamp": 2})",
     "blocks.json: /models/1/creo/versionStamp: expected a string, got a number"},
    {"unknown model field", "/models/1/creo", R"({"typeCode": 2})",
     "blocks.json: /models/1/creo: unknown member \"typeCode\""},
    {"component constraints", "/models/0/components/0/creo",
     R"({"featureType": 1000, "constraints": [{"type": 16, "attributes": 32}, {"type": 0}]})", ""},
    {"constraint type beyond the toolkit's", "/models/0/components/0/creo",
     R"({"constraints": [{"type": 1000000}]})",
     "blocks.json: /models/0/components/0/creo/constraints/0/type: a constraint type runs from 0 to 16, got "
     "1000000"},
    {"negative constraint type", "/models/0/constraints/0/creo", R"({"type": -1})",
     "blocks.json: /models/0/constraints/0/creo/type: a constraint type runs from 0 to 16, got -1"},
    {"constraint type a text", "/models/0/constraints/0/creo", R"({"type": "mate"})",
     "blocks.json: /models/0/constraints/0/creo/type: expected an integer, got a string"},
    {"attributes a fraction", "/models/0/constraints/0/creo", R"({"attributes": 0.5})",
     "blocks.json: /models/0/constraints/0/creo/attributes: expected an integer, got a fraction"},
    {"constraints not a list", "/models/0/components/0/creo", R"({"constraints": {"type": 2}})",
     "blocks.json: /models/0/components/0/creo/constraints: expected an array, got an object"},
    {"feature type a text", "/models/0/components/0/creo", R"({"featureType": "component"})",
     "blocks.json: /models/0/components/0/creo/featureType: expected an integer, got a string"},
    {"coordinate system id", "/models/1/coordinateSystems/0/creo", R"({"id": 40})", ""},
    {"coordinate system id zero", "/models/1/coordinateSystems/0/creo", R"({"id": 0})",
     "blocks.json: /models/1/coordinateSystems/0/creo/id: an id must be positive"},
    {"axis id a text", "/models/1/axes/0/creo", R"({"id": "7"})",
     "blocks.json: /models/1/axes/0/creo/id: expected an integer, got a string"},
    {"plane id too large", "/models/1/planes/0/creo", R"({"id": 3000000000})",
     "blocks.json: /models/1/planes/0/creo/id: integer out of range"},
};

// GoogleTest finds this through the namespace of its argument, so it must stay in the same
// namespace as BlockCase. Without it a failing case would be printed as raw bytes and not by its
// label.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.label;
}

// Holds no state; it only ties the test body to the table's row type.
class CreoBlock : public ::testing::TestWithParam<BlockCase> {};

}  // namespace

TEST_P(CreoBlock, IsCheckedBeforeTheSessionIsFilled) {
    const BlockCase& c = GetParam();
    // Parsed anew for each row, so no patch carries over into the next.
    json document = json::parse(kBase);
    // Indexing by a JSON pointer adds the missing last member, which is how the creo block gets
    // in.
    document[json::json_pointer(c.pointer)] = json::parse(c.block);
    // Stays outside the try block: the parser must accept each document, and the expected errors
    // have to come from fillSession().
    const fixture::Fixture source = fixture::parseFixture(document.dump(), "blocks.json");
    creo::Session session;
    if (std::string(c.message).empty()) {
        EXPECT_NO_THROW(creo::fillSession(session, source));
        // Accepted rows stop here, as the checks below are for refused blocks.
        return;
    }
    try {
        creo::fillSession(session, source);
        // Reached only when nothing was thrown; it ends the test and names the row.
        FAIL() << "accepted: " << c.label;
    } catch (const fixture::FixtureError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The blocks sit at different depths, some in the second model, so finding no TOP shows that
    // the root was not added before a later block was refused.
    EXPECT_EQ(session.findModel(L"TOP"), nullptr) << "nothing enters the session";
}

// Makes one test per row, so one bad row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Table, CreoBlock, ::testing::ValuesIn(kCases));

// The largest type the toolkit knows reaches its enumeration as given.
TEST(CreoBlockConstraint, TheLastToolkitTypeIsReadBack) {
    json document = json::parse(kBase);
    // The same place as /models/0/components/0/creo in the table, reached by index.
    document["models"][0]["components"][0]["creo"] = json::parse(R"({"constraints": [{"type": 16}]})");
    const fixture::Fixture source = fixture::parseFixture(document.dump(), "blocks.json");
    creo::Session session;
    creo::Model& root = creo::fillSession(session, source);
    // Id 1 is the component's id in the base document, and the root comes from fillSession().
    ProAsmcomp component{PRO_FEATURE, 1, root.handle()};
    ProAsmcompconstraint* constraints = nullptr;
    ASSERT_EQ(ProAsmcompConstraintsGet(&component, &constraints), PRO_TK_NO_ERROR);
    ProAsmcompConstrType type{};
    ASSERT_EQ(ProAsmcompconstraintTypeGet(constraints[0], &type), PRO_TK_NO_ERROR);
    // Type 16 is the upper limit named in the table's messages, so this ties that limit to the
    // toolkit's own enumeration.
    EXPECT_EQ(type, PRO_ASM_MATE_ANG_OFF);
    ProAsmcompconstraintArrayFree(constraints);
}
