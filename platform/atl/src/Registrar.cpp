/*
 * Turns a registry script into a tree of keys and values, then applies that tree to the registry.
 * Parser splits the text into tokens and fills in replacements while it is constructed; roots()
 * then reads the tokens by recursive descent, reporting errors by exception. Registrar::run parses
 * the whole script before it touches the registry, then walks the tree with registerKey, parents
 * before children, or unregisterKey, children before parents. Nothing is rolled back when a
 * registry call fails midway.
 */
#include "atl/Registrar.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "com/Registry.h"

namespace atl {
namespace {

// `quoted` keeps text such as '{' or 'val' from being read as a brace or keyword.
struct Token {
    std::string text;
    bool quoted = false;
};

// An empty name means the key's default value; `isNumber` tells which of `text` and `number`
// counts.
struct Value {
    std::string name;
    bool isNumber = false;
    std::string text;
    std::uint32_t number = 0;
};

struct Key {
    std::string name;
    bool forceRemove = false;
    bool noRemove = false;
    std::optional<Value> defaultValue;
    std::vector<Value> values;
    std::vector<Key> subKeys;
};

class Parser {
  public:
    Parser(const std::string& script, const std::map<std::string, std::string>& replacements)
        : replacements_(replacements) {
        tokenize(script);
    }

    std::vector<Key> roots() {
        std::vector<Key> keys;
        while (position_ < tokens_.size()) {
            Key root;
            root.name = rootName(next().text);
            expect("{");
            root.subKeys = block(root.values);
            keys.push_back(std::move(root));
        }
        return keys;
    }

  private:
    // Only white space ends a bare word, so braces and "=" must stand apart: `Key{` is a single
    // word. An apostrophe opens quoted text only at the start of a token.
    void tokenize(const std::string& script) {
        std::size_t i = 0;
        while (i < script.size()) {
            if (std::isspace(static_cast<unsigned char>(script[i]))) {
                ++i;
            } else if (script[i] == '\'') {
                Token token{"", true};
                for (++i;; ++i) {
                    if (i >= script.size())
                        throw std::runtime_error("unterminated text");
                    if (script[i] == '\'') {
                        // A doubled apostrophe stands for one: 'it''s' reads as it's. The extra
                        // step moves to the second apostrophe, and the loop's own step goes past
                        // it.
                        if (i + 1 < script.size() && script[i + 1] == '\'') {
                            token.text += '\'';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    token.text += script[i];
                }
                // Replaced only after the token is cut, so a path with spaces or apostrophes stays
                // one token.
                token.text = replace(token.text);
                tokens_.push_back(token);
            } else {
                Token token;
                while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])))
                    token.text += script[i++];
                token.text = replace(token.text);
                tokens_.push_back(token);
            }
        }
    }

    // Inserted values are not scanned again. With MODULE as /a/b.so, `%MODULE%,1` finds `end` at
    // 7, appends the path and resumes at index 8 with the comma; `%%` has an empty name and gives
    // one %.
    std::string replace(const std::string& text) const {
        std::string result;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%') {
                result += text[i];
                continue;
            }
            const std::size_t end = text.find('%', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated replacement");
            const std::string name = text.substr(i + 1, end - i - 1);
            if (name.empty()) {
                result += '%';
            } else {
                const auto it = replacements_.find(name);
                if (it == replacements_.end())
                    throw std::runtime_error("unknown replacement " + name);
                result += it->second;
            }
            i = end;
        }
        return result;
    }

    // The returned reference stays valid across further calls, as tokens_ does not change after
    // construction; value() and block() rely on that.
    const Token& next() {
        if (position_ >= tokens_.size())
            throw std::runtime_error("script ends early");
        return tokens_[position_++];
    }
    bool peekIs(const char* text) const {
        return position_ < tokens_.size() && !tokens_[position_].quoted && tokens_[position_].text == text;
    }
    void expect(const char* text) {
        const Token& token = next();
        if (token.quoted || token.text != text)
            throw std::runtime_error(std::string("expected ") + text);
    }
    static bool isWord(const Token& token, const char* word) {
        if (token.quoted)
            return false;
        const std::string& text = token.text;
        const std::string other(word);
        if (text.size() != other.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) !=
                std::tolower(static_cast<unsigned char>(other[i])))
                return false;
        return true;
    }

    // Unlike the keywords, root names must match in exact case.
    static std::string rootName(const std::string& name) {
        static const std::map<std::string, std::string> roots{
            {"HKCR", "HKEY_CLASSES_ROOT"},  {"HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT"},
            {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"},
            {"HKCU", "HKEY_CURRENT_USER"},  {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER"},
            {"HKU", "HKEY_USERS"},          {"HKEY_USERS", "HKEY_USERS"}};
        const auto it = roots.find(name);
        if (it == roots.end())
            throw std::runtime_error("unknown root key " + name);
        return it->second;
    }

    // `= s '...'` or `= d n`, the "=" already read.
    Value value(const std::string& name) {
        Value v;
        v.name = name;
        const Token& kind = next();
        const Token& data = next();
        if (isWord(kind, "s")) {
            v.text = data.text;
        } else if (isWord(kind, "d")) {
            v.isNumber = true;
            std::size_t used = 0;
            // Base 0 goes by the prefix: 16, 0x10 and 020 all give 16. Text that stoul cannot read
            // throws, and `used` catches trailing characters: for 12x it is 2 out of 3.
            const unsigned long number = std::stoul(data.text, &used, 0);
            if (used != data.text.size())
                throw std::runtime_error("not a number: " + data.text);
            v.number = static_cast<std::uint32_t>(number);
        } else {
            throw std::runtime_error("unknown value type " + kind.text);
        }
        return v;
    }

    // The entries up to the closing brace.
    std::vector<Key> block(std::vector<Value>& values) {
        std::vector<Key> keys;
        // At the end of the script peekIs is false, so next() throws; a missing closing brace is
        // caught this way.
        while (!peekIs("}")) {
            const Token& first = next();
            // Keywords match only when unquoted, so a key named val has to be written in quotes.
            if (isWord(first, "val")) {
                const std::string name = next().text;
                expect("=");
                values.push_back(value(name));
                continue;
            }
            Key key;
            const Token* name = &first;
            if (isWord(first, "ForceRemove")) {
                key.forceRemove = true;
                name = &next();
            } else if (isWord(first, "NoRemove")) {
                key.noRemove = true;
                name = &next();
            }
            // Catches a missing name, as in `ForceRemove {`; a quoted brace is a valid name.
            if (!name->quoted && (name->text == "{" || name->text == "}" || name->text == "="))
                throw std::runtime_error("key name expected");
            key.name = name->text;
            if (peekIs("=")) {
                next();
                key.defaultValue = value("");
            }
            if (peekIs("{")) {
                next();
                // The nested block returns its subkeys and adds its val entries to this key.
                key.subKeys = block(key.values);
            }
            keys.push_back(std::move(key));
        }
        next();
        return keys;
    }

    // Refers to the caller's map, which must outlive the parser.
    const std::map<std::string, std::string>& replacements_;
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
};

bool setValue(const std::string& path, const Value& value) {
    return value.isNumber ? com::Registry::setDword(path, value.name, value.number)
                          : com::Registry::setString(path, value.name, value.text);
}

// Without ForceRemove nothing already under the key is deleted first; the script's values are
// written into it.
bool registerKey(const std::string& parent, const Key& key) {
    const std::string path = parent + "\\" + key.name;
    if (key.forceRemove && com::Registry::keyExists(path) && !com::Registry::deleteKey(path))
        return false;
    if (!com::Registry::createKey(path))
        return false;
    if (key.defaultValue && !setValue(path, *key.defaultValue))
        return false;
    for (const Value& value : key.values)
        if (!setValue(path, value))
            return false;
    for (const Key& sub : key.subKeys)
        if (!registerKey(path, sub))
            return false;
    return true;
}

bool unregisterKey(const std::string& parent, const Key& key) {
    const std::string path = parent + "\\" + key.name;
    // A key already gone counts as removed, so unregistering can be repeated.
    if (!com::Registry::keyExists(path))
        return true;
    if (key.forceRemove)
        return com::Registry::deleteKey(path);
    for (const Key& sub : key.subKeys)
        if (!unregisterKey(path, sub))
            return false;
    // Returns before the values are reached, so those of a NoRemove key stay.
    if (key.noRemove)
        return true;
    // The results are ignored: a value that cannot be deleted does not stop the removal.
    for (const Value& value : key.values)
        com::Registry::deleteValue(path, value.name);
    // Subkeys from elsewhere keep the key: if the script made A\B and another program added A\C, B
    // goes and A stays for C. Values do not count, so leftover ones go with the key.
    if (com::Registry::subKeys(path).empty())
        return com::Registry::deleteKey(path);
    return true;
}

}  // namespace

HRESULT Registrar::run(const std::string& script, bool doRegister) {
    std::vector<Key> roots;
    try {
        roots = Parser(script, replacements_).roots();
    } catch (const std::exception&) {
        return DISP_E_EXCEPTION;
    }
    for (const Key& root : roots)
        for (const Key& key : root.subKeys) {
            const bool ok = doRegister ? registerKey(root.name, key) : unregisterKey(root.name, key);
            if (!ok)
                return REGDB_E_WRITEREGDB;
        }
    return S_OK;
}

}  // namespace atl
