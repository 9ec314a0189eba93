#include "XMLWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "NumberText.h"
#include "vyr_toolkit/util.h"

namespace {

// Bytes gathered before they are handed to the file in one write.
constexpr std::size_t kBufferSize = 128 * 1024;

constexpr double kSmallValue = 1e-16;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// Length of the well-formed UTF-8 character at `data` that XML can carry, or 0; `skip` is then the
// length of the broken sequence to drop (its longest valid prefix, at least one byte).
std::size_t validSequence(const unsigned char* data, std::size_t left, std::size_t& skip) {
    const unsigned char lead = data[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        else if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        else if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF
    }
    skip = 1;
    if (length == 0)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const bool ok = i < left && (i == 1 ? inRange(data[i], low, high) : inRange(data[i], 0x80, 0xBF));
        if (!ok) {
            skip = i;
            return 0;
        }
    }
    // U+FFFE and U+FFFF are not XML characters.
    if (lead == 0xEF && data[1] == 0xBF && (data[2] == 0xBE || data[2] == 0xBF)) {
        skip = 3;
        return 0;
    }
    return length;
}

// The ASCII bytes that the escaping rules look at: control characters and the five marks.
constexpr bool needsCare(unsigned char c) {
    return c < 0x20 || c == '"' || c == '&' || c == '\'' || c == '<' || c == '>';
}

// The escaping rules: what an ASCII byte that needs care becomes; empty when it is copied as it is.
// The table that escapes straight into the buffer is built from these.
constexpr std::string_view asciiReplacement(unsigned char c, bool attribute) {
    switch (c) {
        case '"':
            return "&quot;";
        case '&':
            return "&amp;";
        case '\'':
            return "&apos;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '\t':
            return attribute ? "&#9;" : "";
        case '\n':
            return attribute ? "&#10;" : "";
        case '\r':
            return attribute ? "&#13;" : "";
        default:
            return kReplacement;  // the other control characters
    }
}

// Hands UTF-8 text to `append(data, size)` escaped for an attribute value or for element content;
// runs that need nothing are handed on whole.
template <class Append>
void escapeUtf8(const std::string& utf8, bool attribute, Append&& append) {
    const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        std::string_view replacement;
        std::size_t consumed = 1;
        if (c >= 0x80) {
            std::size_t skip = 1;
            const std::size_t length = validSequence(data + i, size - i, skip);
            if (length != 0) {
                i += length;
                continue;
            }
            replacement = kReplacement;
            consumed = skip;
        } else if (needsCare(c)) {
            replacement = asciiReplacement(c, attribute);
            if (replacement.empty()) {
                ++i;
                continue;
            }
        } else {
            ++i;
            continue;
        }
        append(utf8.data() + runStart, i - runStart);
        append(replacement.data(), replacement.size());
        i += consumed;
        runStart = i;
    }
    append(utf8.data() + runStart, size - runStart);
}

// ASCII is the same in every local code page the plug-ins meet, so it needs no conversion.
template <class Append>
void escapeLocal(const std::string& localText, bool attribute, Append&& append) {
    if (isAscii(localText))
        escapeUtf8(localText, attribute, append);
    else
        escapeUtf8(util::to_utf8_String(localText), attribute, append);
}

// Copies the short pieces of a tag without a library call, which would cost more than the copy.
inline char* copyBytes(char* out, const char* data, std::size_t size) {
    if (size >= 8 && size <= 16) {
        std::memcpy(out, data, 8);
        std::memcpy(out + size - 8, data + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(out, data, 4);
        std::memcpy(out + size - 4, data + size - 4, 4);
    } else if (size < 4) {
        if (size > 0) {
            out[0] = data[0];
            out[size / 2] = data[size / 2];
            out[size - 1] = data[size - 1];
        }
    } else {
        std::memcpy(out, data, size);
    }
    return out + size;
}

double smallZeroed(double value) {
    return std::fabs(value) < kSmallValue ? 0.0 : value;
}

// What each byte becomes when a text is escaped straight into the buffer: the same byte, a short
// replacement, or nothing yet (a byte beyond ASCII: the text needs the code-page conversion first).
// Built from asciiReplacement, which serves the converted texts, so the two cannot disagree.
struct EscapeTable {
    enum Kind : unsigned char { kCopy, kReplace, kNotAscii };
    Kind kind[256];
    char replacement[128][8];  // zero-padded, so that one fixed-size copy writes any of them
    unsigned char length[128];

    constexpr explicit EscapeTable(bool attribute) : kind(), replacement(), length() {
        for (int c = 0x80; c < 256; ++c)
            kind[c] = kNotAscii;
        for (int c = 0; c < 0x80; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            if (needsCare(byte))
                set(c, asciiReplacement(byte, attribute));
        }
    }

    // An empty replacement leaves the byte copied.
    constexpr void set(int c, std::string_view text) {
        if (text.empty())
            return;
        kind[c] = kReplace;
        for (std::size_t n = 0; n < text.size(); ++n)
            replacement[c][n] = text[n];
        length[c] = static_cast<unsigned char>(text.size());
    }
};

constexpr EscapeTable kAttributeEscapes(true);
constexpr EscapeTable kContentEscapes(false);

// Longest replacement of one byte, and the bytes a fixed-size replacement copy may touch.
constexpr std::size_t kEscapeGrowth = 6;
constexpr std::size_t kEscapeSlack = 8;

constexpr bool fitsEscapeRoom(const EscapeTable& table) {
    for (int c = 0; c < 128; ++c) {
        if (table.length[c] > kEscapeGrowth)
            return false;
    }
    return true;
}
static_assert(fitsEscapeRoom(kAttributeEscapes) && fitsEscapeRoom(kContentEscapes),
              "a replacement is longer than the room escapeAsciiInto is given");

// Whether none of the 8 bytes of `word` needs escaping: no control character, nothing beyond ASCII,
// none of the five marks. May answer false for a word that needs nothing (then it goes byte by
// byte), never true for one that needs something.
inline bool plainWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto hasByte = [](std::uint64_t w, unsigned char c) {
        const std::uint64_t x = w ^ (kOnes * c);
        return (x - kOnes) & ~x;
    };
    const std::uint64_t flagged = ((word - kOnes * 0x20) | word | hasByte(word, '"') | hasByte(word, '&') |
                                   hasByte(word, '\'') | hasByte(word, '<') | hasByte(word, '>')) &
                                  kHighs;
    return flagged == 0;
}

// Names and texts longer than this are streamed in pieces instead of being written into the buffer in
// one step.
constexpr std::size_t kDirectLimit = kBufferSize / 16;

// Room for one number and the blank before it.
constexpr std::size_t kNumberRoom = xmlnumber::kMaxLength + 1;

// Whether the UTF-8 text of one byte of the local code page can stand for that byte in any text: one
// character beyond ASCII that XML carries as it is. U+FFFD is what the conversion gives a byte that
// only begins a character (or has none), which the whole text's conversion must then decide.
bool standsAlone(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > 4 || utf8 == kReplacement)
        return false;
    std::size_t skip = 1;
    return validSequence(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), skip) ==
           utf8.size();
}

}  // namespace

struct XMLWriter::LocalBytes {
    // Byte 0x80 + i becomes the first length[i] bytes of utf8[i] (zero-padded, so that one fixed-size
    // copy writes it); length 0 where it needs the whole text's conversion.
    unsigned char length[128] = {};
    char utf8[128][8] = {};
};

// Descriptions repeat many of their numbers (colours, unit rotations, positions and properties shared
// by instances of one part): a value met lately costs a lookup instead of a conversion. Direct-mapped
// by a hash of the value's bits; every entry starts as 0, which is its own text.
struct XMLWriter::RecentNumbers {
    static constexpr int kIndexBits = 8;
    static constexpr std::size_t kTextRoom = 24;  // the longest text, "-2.2250738585072014e-308"
    static_assert(xmlnumber::kMaxLength >= kTextRoom, "a text is copied whole into the room of one number");
    struct Entry {
        std::uint64_t bits = 0;
        char text[kTextRoom] = {'0'};
        std::size_t length = 1;
    };
    Entry entries[std::size_t{1} << kIndexBits];

    Entry& entryFor(std::uint64_t bits) {
        return entries[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kIndexBits)];
    }
};

void XMLWriter::FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

XMLWriter::XMLWriter(const std::string& path)
    : fileName(path), recentNumbers(std::make_unique<RecentNumbers>()) {
    stream.reset(std::fopen(path.c_str(), "wb"));
    opened = stream != nullptr;
    if (!opened)
        return;
    buffer.reset(new char[kBufferSize]);
    cursor = buffer.get();
    limit = cursor + kBufferSize;
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    put(declaration, sizeof(declaration) - 1);
}

XMLWriter::~XMLWriter() {
    Close();
}

void XMLWriter::rejectName() {
    if (opened)
        failed = true;
}

bool XMLWriter::Close() {
    if (closed || !opened)
        return Good();
    flushBuffer();
    closed = true;
    // From now on every reservation fails, and marks the writer failed.
    cursor = limit = nullptr;
    std::FILE* file = stream.release();
    if (std::fflush(file) != 0)
        failed = true;
    if (std::fclose(file) != 0)
        failed = true;
    return Good();
}

// `out` has room for xmlnumber::kMaxLength bytes, as for xmlnumber::format itself.
inline char* XMLWriter::formatNumber(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    RecentNumbers::Entry& entry = recentNumbers->entryFor(bits);
    if (entry.bits == bits) {
        std::memcpy(out, entry.text, RecentNumbers::kTextRoom);
        return out + entry.length;
    }
    char* end = xmlnumber::format(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= RecentNumbers::kTextRoom) {
        entry.bits = bits;
        std::memcpy(entry.text, out, RecentNumbers::kTextRoom);
        entry.length = length;
    }
    return end;
}

void XMLWriter::flushBuffer() {
    const auto size = static_cast<std::size_t>(cursor - buffer.get());
    if (size != 0 && std::fwrite(buffer.get(), 1, size, stream.get()) != size)
        failed = true;
    cursor = buffer.get();
}

bool XMLWriter::writable() {
    if (opened && !closed)
        return true;
    // Nowhere to go: the bytes are lost, and the owner learns it from Good() and Close().
    if (opened)
        failed = true;
    return false;
}

inline char* XMLWriter::reserve(std::size_t size) {
    if (static_cast<std::size_t>(limit - cursor) >= size)
        return cursor;
    return reserveAfterFlush(size);
}

char* XMLWriter::reserveAfterFlush(std::size_t size) {
    if (!writable() || size > kBufferSize)
        return nullptr;
    flushBuffer();
    return cursor;
}

void XMLWriter::put(char c) {
    if (char* out = reserve(1)) {
        *out = c;
        cursor = out + 1;
    }
}

void XMLWriter::put(const char* data, std::size_t size) {
    if (size > kDirectLimit) {
        if (writable()) {
            flushBuffer();
            if (std::fwrite(data, 1, size, stream.get()) != size)
                failed = true;
        }
        return;
    }
    if (char* out = reserve(size))
        cursor = copyBytes(out, data, size);
}

void XMLWriter::putAround(const char* before, std::size_t beforeSize, const char* name, std::size_t nameSize,
                          const char* after, std::size_t afterSize) {
    if (nameSize > kDirectLimit) {
        put(before, beforeSize);
        put(name, nameSize);
        put(after, afterSize);
        return;
    }
    if (char* out = reserve(beforeSize + nameSize + afterSize)) {
        out = copyBytes(out, before, beforeSize);
        out = copyBytes(out, name, nameSize);
        cursor = copyBytes(out, after, afterSize);
    }
}

void XMLWriter::putEscaped(const std::string& localText, bool attribute) {
    escapeLocal(localText, attribute, [this](const char* data, std::size_t size) { put(data, size); });
}

// `out` has room for kEscapeGrowth bytes per byte of the text plus kEscapeSlack.
char* XMLWriter::escapeInto(char* out, const char* text, std::size_t size, bool attribute) {
    const EscapeTable& table = attribute ? kAttributeEscapes : kContentEscapes;
    const auto* data = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size) {
        // Runs that need nothing, a word at a time, then the next word byte by byte.
        for (; i + 8 <= size; i += 8, out += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            if (!plainWord(word))
                break;
            std::memcpy(out, &word, 8);
        }
        const std::size_t end = size - i < 8 ? size : i + 8;
        for (; i < end; ++i) {
            const unsigned char c = data[i];
            const EscapeTable::Kind kind = table.kind[c];
            if (kind == EscapeTable::kCopy) {
                *out++ = static_cast<char>(c);
            } else if (kind == EscapeTable::kReplace) {
                std::memcpy(out, table.replacement[c], 8);
                out += table.length[c];
            } else {
                if (!localBytesLearnt)
                    learnLocalBytes();
                const unsigned index = c - 0x80u;
                if (localBytes->length[index] == 0)
                    return nullptr;
                std::memcpy(out, localBytes->utf8[index], 8);
                out += localBytes->length[index];
            }
        }
    }
    return out;
}

// The local code page is read once per writer: a description is written in one code page.
void XMLWriter::learnLocalBytes() {
    localBytes = std::make_unique<LocalBytes>();
    localBytesLearnt = true;
    for (unsigned index = 0; index < 128; ++index) {
        const std::string utf8 = util::to_utf8_String(std::string(1, static_cast<char>(0x80 + index)));
        if (!standsAlone(utf8))
            continue;
        localBytes->length[index] = static_cast<unsigned char>(utf8.size());
        std::memcpy(localBytes->utf8[index], utf8.data(), utf8.size());
    }
}

void XMLWriter::putEscapedAttribute(const char* name, std::size_t nameSize, const char* text,
                                    std::size_t size) {
    // Texts that need no conversion of the whole, the common case, go straight into the buffer.
    if (nameSize <= kDirectLimit && size <= kDirectLimit / kEscapeGrowth) {
        char* out = reserve(nameSize + 4 + kEscapeGrowth * size + kEscapeSlack);
        if (out == nullptr)
            return;
        *out++ = ' ';
        out = copyBytes(out, name, nameSize);
        *out++ = '=';
        *out++ = '"';
        out = escapeInto(out, text, size, true);
        if (out != nullptr) {
            *out++ = '"';
            cursor = out;
            return;
        }
    }
    openAttribute(name, nameSize);
    putEscaped(std::string(text, size), true);
    put('"');
}

void XMLWriter::openStartTag(const char* name, std::size_t size) {
    putAround("<", 1, name, size, "", 0);
}

void XMLWriter::CloseStartTag() {
    put(">\n", 2);
}

void XMLWriter::CloseEmptyElement() {
    put("/>\n", 3);
}

void XMLWriter::writeStartTag(const char* name, std::size_t size) {
    putAround("<", 1, name, size, ">\n", 2);
}

void XMLWriter::writeEndTag(const char* name, std::size_t size) {
    putAround("</", 2, name, size, ">\n", 2);
}

void XMLWriter::putAttribute(const char* name, std::size_t nameSize, const char* value,
                             std::size_t valueSize) {
    if (nameSize > kDirectLimit || valueSize > kDirectLimit) {
        openAttribute(name, nameSize);
        put(value, valueSize);
        put('"');
        return;
    }
    if (char* out = reserve(nameSize + valueSize + 4)) {
        *out++ = ' ';
        out = copyBytes(out, name, nameSize);
        *out++ = '=';
        *out++ = '"';
        out = copyBytes(out, value, valueSize);
        *out++ = '"';
        cursor = out;
    }
}

void XMLWriter::openAttribute(const char* name, std::size_t nameSize) {
    putAround(" ", 1, name, nameSize, "=\"", 2);
}

void XMLWriter::writeIntAttribute(const char* name, std::size_t size, int value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    putAttribute(name, size, digits, static_cast<std::size_t>(end - digits));
}

void XMLWriter::writeDoubleAttribute(const char* name, std::size_t size, double value) {
    if (size > kDirectLimit) {
        char text[xmlnumber::kMaxLength];
        const char* end = formatNumber(text, smallZeroed(value));
        putAttribute(name, size, text, static_cast<std::size_t>(end - text));
        return;
    }
    if (char* out = reserve(size + 4 + xmlnumber::kMaxLength)) {
        *out++ = ' ';
        out = copyBytes(out, name, size);
        *out++ = '=';
        *out++ = '"';
        out = formatNumber(out, smallZeroed(value));
        *out++ = '"';
        cursor = out;
    }
}

void XMLWriter::writeBoolAttribute(const char* name, std::size_t size, bool value) {
    if (value)
        putAttribute(name, size, "true", 4);
    else
        putAttribute(name, size, "false", 5);
}

void XMLWriter::writeTextElement(const char* name, std::size_t size, const std::string& text) {
    if (size <= kDirectLimit && text.size() <= kDirectLimit / kEscapeGrowth) {
        char* out = reserve(2 * size + 5 + kEscapeGrowth * text.size() + kEscapeSlack);
        if (out == nullptr)
            return;
        *out++ = '<';
        out = copyBytes(out, name, size);
        *out++ = '>';
        out = escapeInto(out, text.data(), text.size(), false);
        if (out != nullptr) {
            *out++ = '<';
            *out++ = '/';
            out = copyBytes(out, name, size);
            *out++ = '>';
            *out++ = '\n';
            cursor = out;
            return;
        }
    }
    putAround("<", 1, name, size, ">", 1);
    putEscaped(text, false);
    writeEndTag(name, size);
}

void XMLWriter::writeNumberElement(const char* name, std::size_t size, double value) {
    if (size > kDirectLimit) {
        putAround("<", 1, name, size, ">", 1);
        if (char* out = reserve(xmlnumber::kMaxLength))
            cursor = formatNumber(out, value);
        writeEndTag(name, size);
        return;
    }
    if (char* out = reserve(2 * size + 5 + xmlnumber::kMaxLength)) {
        *out++ = '<';
        out = copyBytes(out, name, size);
        *out++ = '>';
        out = formatNumber(out, value);
        *out++ = '<';
        *out++ = '/';
        out = copyBytes(out, name, size);
        *out++ = '>';
        *out++ = '\n';
        cursor = out;
    }
}

void XMLWriter::writeNumberListElement(const char* name, std::size_t size, const double* values,
                                       std::size_t count) {
    putAround("<", 1, name, size, ">", 1);
    // One reservation for a block of numbers; the blank goes before every number but the first.
    constexpr std::size_t kBlock = kDirectLimit / kNumberRoom;
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t end = count - start < kBlock ? count : start + kBlock;
        char* out = reserve((end - start) * kNumberRoom);
        if (out == nullptr)
            break;
        for (std::size_t i = start; i < end; ++i) {
            *out = ' ';
            out += i > 0 ? 1 : 0;
            out = formatNumber(out, smallZeroed(values[i]));
        }
        cursor = out;
    }
    writeEndTag(name, size);
}

void XMLWriter::writeTripleElement(const char* name, std::size_t size, double x, double y, double z) {
    const double values[3] = {x, y, z};
    writeNumberListElement(name, size, values, 3);
}

std::string XMLWriter::EscapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    escapeLocal(text, true, [&out](const char* data, std::size_t size) { out.append(data, size); });
    return out;
}

std::string XMLWriter::FormatNumber(double value) {
    char text[xmlnumber::kMaxLength];
    return std::string(text, xmlnumber::format(text, value));
}
