/*
 * Reads one JSON value with checks and reports a mismatch as a FixtureError that names the source
 * and the JSON pointer. Callers walk down with child, optionalChild or element, each of which
 * returns a new node with a longer pointer, and then convert the value at the end. The conversions
 * build on one another: the range checks start from number, and vec3 goes through arraySize,
 * element and number, so an error points at the innermost bad value.
 */
#include "fixture/JsonNode.h"

#include <cmath>
#include <limits>
#include <vector>

#include "fixture/FixtureError.h"

namespace fixture {

namespace {

// JSON pointer escaping of one key (RFC 6901).
std::string escapeKey(const std::string& key) {
    std::string escaped;
    // Working through the original key once keeps the "~" of a replacement from being escaped
    // again: "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Members with these names pass allowOnly in every object, whatever list the caller gives.
bool isCadBlockKey(const std::string& key) {
    return key == "creo" || key == "inventor" || key == "solidworks" || key == "comment";
}

std::string formatNumber(double value) {
    // The JSON writer prints the shortest text that reads back as the same double, so a tiny value
    // such as -1e-9 stays visible, where std::to_string would show -0.000000.
    std::string text = nlohmann::json(value).dump();
    return text;
}

}  // namespace

// The value and the source name are held by reference, so the document and the source string must
// outlive this node and every node derived from it.
JsonNode::JsonNode(const nlohmann::json& value, std::string pointer, const std::string& source)
    : value_(value), pointer_(std::move(pointer)), source_(source) {}

void JsonNode::fail(const std::string& what) const {
    throw FixtureError(source_, pointer_, what);
}

std::string JsonNode::typeName() const {
    if (value_.is_number()) {
        return "a number";
    }
    if (value_.is_string()) {
        return "a string";
    }
    if (value_.is_object()) {
        return "an object";
    }
    if (value_.is_array()) {
        return "an array";
    }
    if (value_.is_boolean()) {
        return "a boolean";
    }
    return "null";
}

void JsonNode::expectObject() const {
    if (!value_.is_object()) {
        fail("expected an object, got " + typeName());
    }
}

bool JsonNode::has(const char* key) const {
    return value_.is_object() && value_.contains(key);
}

JsonNode JsonNode::child(const char* key) const {
    // Checked first because find on a value that is no object also returns end(), which would be
    // reported as a missing member instead of a wrong type.
    expectObject();
    auto found = value_.find(key);
    if (found == value_.end()) {
        fail(std::string("missing \"") + key + "\"");
    }
    return JsonNode(*found, pointer_ + "/" + escapeKey(key), source_);
}

std::optional<JsonNode> JsonNode::optionalChild(const char* key) const {
    expectObject();
    auto found = value_.find(key);
    // Only an absent member gives nullopt; a member that is present but null still gives a node,
    // and its conversion then fails.
    if (found == value_.end()) {
        return std::nullopt;
    }
    return JsonNode(*found, pointer_ + "/" + escapeKey(key), source_);
}

void JsonNode::allowOnly(std::initializer_list<const char*> keys) const {
    allowOnly(keys, {});
}

void JsonNode::allowOnly(std::initializer_list<const char*> keys,
                         std::initializer_list<const char*> moreKeys) const {
    expectObject();
    // Stops at the first unknown member, and the error carries the pointer of the object that
    // holds it.
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        const std::string& key = it.key();
        bool known = isCadBlockKey(key);
        for (const char* allowed : keys) {
            known = known || key == allowed;
        }
        for (const char* allowed : moreKeys) {
            known = known || key == allowed;
        }
        if (!known) {
            fail("unknown member \"" + key + "\"");
        }
    }
}

CadBlocks JsonNode::cadBlocks() const {
    CadBlocks blocks;
    // A value that is no object simply has no blocks; unlike in child, this is not an error.
    if (!value_.is_object()) {
        return blocks;
    }
    auto take = [this](const char* key, nlohmann::json& into) {
        if (auto block = optionalChild(key)) {
            if (!block->value().is_object()) {
                // Raised on the block's own node, so that the pointer ends in the block's key,
                // such as "/creo", and not at the object around it.
                block->fail("expected an object of " + std::string(key) + " fields, got " +
                            block->typeName());
            }
            into = block->value();
        }
    };
    take("creo", blocks.creo);
    take("inventor", blocks.inventor);
    take("solidworks", blocks.solidworks);
    return blocks;
}

std::size_t JsonNode::arraySize() const {
    if (!value_.is_array()) {
        fail("expected an array, got " + typeName());
    }
    return value_.size();
}

JsonNode JsonNode::element(std::size_t index) const {
    // The value must be an array and the index below arraySize(). A bad index makes at() throw the
    // JSON library's own exception, not a FixtureError.
    return JsonNode(value_.at(index), pointer_ + "/" + std::to_string(index), source_);
}

double JsonNode::number() const {
    if (!value_.is_number()) {
        fail("expected a number, got " + typeName());
    }
    const double result = value_.get<double>();
    // JSON text has no way to write NaN or infinity, but a value built in memory can hold them.
    // The range checks that call number() rely on their absence, as NaN would pass "result < 0.0".
    if (!std::isfinite(result)) {
        fail("expected a finite number");
    }
    return result;
}

double JsonNode::positive() const {
    const double result = number();
    if (!(result > 0.0)) {
        fail("must be positive, got " + formatNumber(result));
    }
    return result;
}

double JsonNode::nonNegative() const {
    const double result = number();
    if (result < 0.0) {
        fail("must not be negative, got " + formatNumber(result));
    }
    return result;
}

double JsonNode::unitInterval() const {
    const double result = number();
    if (result < 0.0 || result > 1.0) {
        fail("must lie between 0 and 1, got " + formatNumber(result));
    }
    return result;
}

int JsonNode::integer() const {
    // The test looks at how the number is stored, not at its value: 3.0 is a floating-point number
    // and is refused as "a fraction".
    if (!value_.is_number_integer()) {
        fail("expected an integer, got " + (value_.is_number() ? std::string("a fraction") : typeName()));
    }
    // Unsigned values are handled on their own because one above the int64 maximum would turn
    // negative if read as int64. 2147483648 is the first positive value that does not fit a 32-bit
    // int.
    if (value_.is_number_unsigned()) {
        const auto u = value_.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            fail("integer out of range");
        }
        return static_cast<int>(u);
    }
    const auto i = value_.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        fail("integer out of range");
    }
    return static_cast<int>(i);
}

bool JsonNode::boolean() const {
    if (!value_.is_boolean()) {
        fail("expected true or false, got " + typeName());
    }
    return value_.get<bool>();
}

std::string JsonNode::text() const {
    if (!value_.is_string()) {
        fail("expected a string, got " + typeName());
    }
    // The CAD interfaces take names as C strings: a NUL would cut a name short and merge two.
    std::string result = value_.get<std::string>();
    if (result.find('\0') != std::string::npos) {
        fail("must not contain a NUL character");
    }
    return result;
}

std::string JsonNode::nonEmptyText() const {
    std::string result = text();
    if (result.empty()) {
        fail("must not be empty");
    }
    return result;
}

Vec3 JsonNode::vec3() const {
    if (arraySize() != 3) {
        fail("expected three numbers, got " + std::to_string(value_.size()) + " values");
    }
    Vec3 result{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each component is read through its own node, so a bad third value is reported at the
        // array's pointer plus "/2".
        result[i] = element(i).number();
    }
    return result;
}

}  // namespace fixture
