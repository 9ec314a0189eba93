#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fixture/CadBlocks.h"
#include "fixture/Vec3.h"

namespace fixture {

// A value of the fixture document together with its JSON pointer, so that every check can say
// exactly where the document is wrong. All failures throw FixtureError.
class JsonNode {
  public:
    JsonNode(const nlohmann::json& value, std::string pointer, const std::string& source);

    const nlohmann::json& value() const { return value_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& source() const { return source_; }

    [[noreturn]] void fail(const std::string& what) const;

    // Objects.
    void expectObject() const;
    bool has(const char* key) const;
    JsonNode child(const char* key) const;  // a required member
    std::optional<JsonNode> optionalChild(const char* key) const;
    // Rejects members other than these (and "comment", which is always allowed, and the CAD blocks).
    void allowOnly(std::initializer_list<const char*> keys) const;
    void allowOnly(std::initializer_list<const char*> keys,
                   std::initializer_list<const char*> moreKeys) const;
    CadBlocks cadBlocks() const;

    // Arrays.
    std::size_t arraySize() const;  // fails unless an array
    JsonNode element(std::size_t index) const;

    // Scalars.
    double number() const;  // finite
    double positive() const;
    double nonNegative() const;
    double unitInterval() const;  // 0..1
    int integer() const;
    bool boolean() const;
    std::string text() const;
    std::string nonEmptyText() const;
    Vec3 vec3() const;

    std::string typeName() const;

  private:
    const nlohmann::json& value_;
    std::string pointer_;
    const std::string& source_;
};

}  // namespace fixture
