/*
 * Gives typed, optional reads of one JSON object from a fixture. The typed readers look their key
 * up through member, return an empty optional when the key or the whole block is absent, and
 * otherwise check the JSON type before converting. Wrong input ends in fail, which throws with the
 * source and a pointer to the offending member.
 */
#include "InventorBlock.h"

#include "fixture/FixtureError.h"

namespace inventor {

// The block is kept by reference, so its JSON must outlive this object. A pointer "/objects/0"
// becomes "/objects/0/inventor".
InventorBlock::InventorBlock(const nlohmann::json& block, std::string source, std::string pointer)
    : block_(block), source_(std::move(source)), pointer_(std::move(pointer) + "/inventor") {
    // A null block counts as absent and passes; a list, text or number is refused.
    if (present() && !block_.is_object())
        throw fixture::FixtureError(source_, pointer_, "must be an object");
}

// An empty key blames the block itself. The key may also be a path below the block, as in triple.
void InventorBlock::fail(const std::string& key, const std::string& what) const {
    throw fixture::FixtureError(source_, key.empty() ? pointer_ : pointer_ + "/" + key, what);
}

void InventorBlock::allowOnly(std::initializer_list<const char*> keys) const {
    if (!present())
        return;
    for (const auto& item : block_.items()) {
        // A member named comment is accepted whatever the caller lists.
        bool known = item.key() == "comment";
        for (const char* key : keys)
            known = known || item.key() == key;
        if (!known)
            fail(item.key(), "unknown member");
    }
}

const nlohmann::json* InventorBlock::member(const char* key) const {
    if (!present())
        return nullptr;
    // A member written as null is found, not absent, so the typed readers reject it.
    const auto found = block_.find(key);
    return found == block_.end() ? nullptr : &*found;
}

std::optional<bool> InventorBlock::boolean(const char* key) const {
    const nlohmann::json* value = member(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_boolean())
        fail(key, "must be true or false");
    return value->get<bool>();
}

std::optional<long> InventorBlock::integer(const char* key) const {
    const nlohmann::json* value = member(key);
    if (value == nullptr)
        return std::nullopt;
    // This tests how the number is stored: 3 passes, while 3.0 is parsed as floating point and
    // refused.
    if (!value->is_number_integer())
        fail(key, "must be an integer");
    return value->get<long>();
}

std::optional<double> InventorBlock::number(const char* key) const {
    const nlohmann::json* value = member(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_number())
        fail(key, "must be a number");
    return value->get<double>();
}

std::optional<std::string> InventorBlock::text(const char* key) const {
    const nlohmann::json* value = member(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "must be a text");
    return value->get<std::string>();
}

std::optional<std::size_t> InventorBlock::choice(const char* key,
                                                 std::initializer_list<const char*> choices) const {
    const std::optional<std::string> value = text(key);
    if (!value)
        return std::nullopt;
    std::size_t index = 0;
    std::string listed;
    for (const char* choice : choices) {
        if (*value == choice)
            return index;
        // The index also tells whether a comma is needed: the first choice gets none.
        listed += (index++ == 0 ? "" : ", ") + std::string("\"") + choice + "\"";
    }
    fail(key, "must be one of " + listed + ", got \"" + *value + "\"");
}

std::optional<std::array<double, 3>> InventorBlock::triple(const char* key) const {
    const nlohmann::json* value = member(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_array() || value->size() != 3)
        fail(key, "must be a list of three numbers");
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        // A bad second element is reported at the key followed by "/1".
        if (!(*value)[i].is_number())
            fail(std::string(key) + "/" + std::to_string(i), "must be a number");
        out[i] = (*value)[i].get<double>();
    }
    return out;
}

}  // namespace inventor
