#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace inventor {

// The `inventor` block of one fixture object, checked as the rest of a fixture is: unknown members
// and wrong types throw fixture::FixtureError with the block's JSON pointer.
class InventorBlock {
  public:
    InventorBlock(const nlohmann::json& block, std::string source, std::string pointer);

    bool present() const { return !block_.is_null(); }
    void allowOnly(std::initializer_list<const char*> keys) const;
    std::optional<bool> boolean(const char* key) const;
    std::optional<long> integer(const char* key) const;
    std::optional<double> number(const char* key) const;
    std::optional<std::string> text(const char* key) const;
    // A text from `choices`, as the index of the choice.
    std::optional<std::size_t> choice(const char* key, std::initializer_list<const char*> choices) const;
    std::optional<std::array<double, 3>> triple(const char* key) const;
    [[noreturn]] void fail(const std::string& key, const std::string& what) const;
    // The member as it stands; null when absent.
    const nlohmann::json* member(const char* key) const;

  private:
    const nlohmann::json& block_;
    std::string source_;
    std::string pointer_;
};

}  // namespace inventor
