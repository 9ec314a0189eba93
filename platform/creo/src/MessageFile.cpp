/*
 * Reads message files into a map from key to wide text, and puts an argument into such a text. A
 * group is a key line, a text line and further lines up to one that starts with #. Reading from
 * disk only loads the bytes and hands them to the parser.
 */
#include "creo/MessageFile.h"

#include <fstream>
#include <sstream>

#include "platform/CodePage.h"

namespace creo {

namespace {

// Files are read in binary mode, so lines ending in CR LF still carry the CR after getline.
std::string withoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace

std::optional<MessageFile> MessageFile::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return parse(content.str());
}

MessageFile MessageFile::parse(const std::string& content) {
    MessageFile file;
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        line = withoutCarriageReturn(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::string key = line;
        std::string text;
        if (std::getline(in, text)) {
            text = withoutCarriageReturn(text);
            // The translation line (or the end of the group) follows; skip to the group's end.
            while (std::getline(in, line) && withoutCarriageReturn(line).rfind('#', 0) != 0) {
            }
        }
        // A key on the last line gets an empty text, and a repeated key keeps its last text.
        file.texts_[key] = platform::CodePage::utf8ToWide(text);
    }
    return file;
}

const std::wstring* MessageFile::text(const std::string& key) const {
    auto found = texts_.find(key);
    return found == texts_.end() ? nullptr : &found->second;
}

std::wstring MessageFile::fill(const std::wstring& text, const std::wstring& argument) {
    std::wstring result;
    result.reserve(text.size() + argument.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 2 < text.size() && text[i + 1] == L'0' &&
            (text[i + 2] == L's' || text[i + 2] == L'w')) {
            // Skipping 2 here plus the loop's own step passes all three characters: "Open %0s now"
            // with "a" gives "Open a now". The inserted argument is not searched for placeholders.
            result += argument;
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace creo
