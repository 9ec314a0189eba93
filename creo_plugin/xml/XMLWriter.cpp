#include "XMLWriter.h"

#include <charconv>
#include <cmath>

#include "vyr_toolkit/util.h"

namespace {

// Bytes handed to the file in one go; a line longer than this is kept whole before it is written.
constexpr std::size_t kFlushSize = 64 * 1024;

constexpr double kSmallValue = 1e-16;

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool isAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isContinuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
}

// Length of the well-formed UTF-8 character at `data` that XML can carry, or 0; `skip` is then the
// length of the broken sequence to drop (its longest valid prefix, at least one byte).
std::size_t validSequence(const unsigned char* data, std::size_t left, std::size_t& skip) {
    const unsigned char lead = data[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        else if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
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
        const bool ok = i < left && (i == 1 ? isContinuation(data[i], low, high) : isContinuation(data[i]));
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

// What an ASCII byte becomes: nullptr when it is copied as it is.
const char* asciiReplacement(unsigned char c, bool attribute) {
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
            return attribute ? "&#9;" : nullptr;
        case '\n':
            return attribute ? "&#10;" : nullptr;
        case '\r':
            return attribute ? "&#13;" : nullptr;
        default:
            return c < 0x20 ? kReplacement : nullptr;
    }
}

// Appends UTF-8 text escaped for an attribute value or for element content.
void appendEscapedUtf8(std::string& out, const std::string& utf8, bool attribute) {
    const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t runStart = 0;  // start of the bytes copied unchanged
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        const char* replacement = nullptr;
        std::size_t consumed = 1;
        if (c < 0x80) {
            replacement = asciiReplacement(c, attribute);
        } else {
            std::size_t skip = 1;
            const std::size_t length = validSequence(data + i, size - i, skip);
            if (length != 0) {
                consumed = length;
            } else {
                replacement = kReplacement;
                consumed = skip;
            }
        }
        if (replacement != nullptr) {
            out.append(utf8, runStart, i - runStart);
            out += replacement;
            runStart = i + consumed;
        }
        i += consumed;
    }
    out.append(utf8, runStart, size - runStart);
}

void appendEscaped(std::string& out, const std::string& localText, bool attribute) {
    // ASCII is the same in every local code page the plug-ins meet, so it needs no conversion.
    if (isAscii(localText))
        appendEscapedUtf8(out, localText, attribute);
    else
        appendEscapedUtf8(out, util::to_utf8_String(localText), attribute);
}

// Writes the number text into `buffer` (at least 32 bytes) and returns its end.
char* formatNumber(char* buffer, double value) {
    if (std::isnan(value)) {
        const char* text = std::signbit(value) ? "-nan" : "nan";
        while (*text != '\0')
            *buffer++ = *text++;
        return buffer;
    }
    if (std::isinf(value)) {
        const char* text = value < 0 ? "-inf" : "inf";
        while (*text != '\0')
            *buffer++ = *text++;
        return buffer;
    }
    // The same text as "%.17g" in the classic locale, whatever the process locale is.
    return std::to_chars(buffer, buffer + 32, value, std::chars_format::general, 17).ptr;
}

double smallZeroed(double value) {
    return std::fabs(value) < kSmallValue ? 0.0 : value;
}

}  // namespace

void XMLWriter::FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

XMLWriter::XMLWriter(const std::string& path) : fileName(path) {
    stream.reset(std::fopen(path.c_str(), "wb"));
    opened = stream != nullptr;
    if (!opened)
        return;
    pending.reserve(kFlushSize + 4096);
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    put(declaration, sizeof(declaration) - 1);
}

XMLWriter::~XMLWriter() {
    Close();
}

bool XMLWriter::Close() {
    if (closed || !opened) {
        flushBuffer();
        return Good();
    }
    flushBuffer();
    closed = true;
    std::FILE* file = stream.release();
    if (std::fflush(file) != 0)
        failed = true;
    if (std::fclose(file) != 0)
        failed = true;
    return Good();
}

void XMLWriter::put(char c) {
    pending += c;
}

void XMLWriter::put(const char* data, std::size_t size) {
    pending.append(data, size);
}

void XMLWriter::flushBuffer() {
    if (pending.empty())
        return;
    if (closed || !opened) {
        // Nowhere to go: the bytes are lost, and the owner learns it from Good() and Close().
        if (opened)
            failed = true;
    } else if (std::fwrite(pending.data(), 1, pending.size(), stream.get()) != pending.size()) {
        failed = true;
    }
    pending.clear();
}

void XMLWriter::endLine() {
    pending += '\n';
    if (pending.size() >= kFlushSize || closed || !opened)
        flushBuffer();
}

void XMLWriter::OpenStartTag(const std::string& name) {
    put('<');
    put(name);
}

void XMLWriter::CloseStartTag() {
    put('>');
    endLine();
}

void XMLWriter::CloseEmptyElement() {
    put("/>", 2);
    endLine();
}

void XMLWriter::WriteStartTag(const std::string& name) {
    put('<');
    put(name);
    put('>');
    endLine();
}

void XMLWriter::WriteEndTag(const std::string& name) {
    put("</", 2);
    put(name);
    put('>');
    endLine();
}

void XMLWriter::openAttribute(const std::string& name) {
    put(' ');
    put(name);
    put("=\"", 2);
}

void XMLWriter::WriteStringAttribute(const std::string& name, const std::string& text) {
    openAttribute(name);
    appendEscaped(pending, text, true);
    put('"');
}

void XMLWriter::WriteStringAttribute(const std::string& name, const char* text) {
    WriteStringAttribute(name, text != nullptr ? std::string(text) : std::string());
}

void XMLWriter::WriteIntAttribute(const std::string& name, int value) {
    openAttribute(name);
    char buffer[16];
    put(buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof(buffer), value).ptr - buffer));
    put('"');
}

void XMLWriter::WriteDoubleAttribute(const std::string& name, double value) {
    openAttribute(name);
    putNumber(smallZeroed(value));
    put('"');
}

void XMLWriter::WriteBoolAttribute(const std::string& name, bool value) {
    openAttribute(name);
    put(value ? "true\"" : "false\"", value ? 5 : 6);
}

void XMLWriter::WriteTextElement(const std::string& name, const std::string& text) {
    put('<');
    put(name);
    put('>');
    appendEscaped(pending, text, false);
    WriteEndTag(name);
}

void XMLWriter::WriteNumberElement(const std::string& name, double value) {
    put('<');
    put(name);
    put('>');
    putNumber(value);
    WriteEndTag(name);
}

void XMLWriter::WriteNumberListElement(const std::string& name, const std::vector<double>& values) {
    WriteNumberListElement(name, values.data(), values.size());
}

void XMLWriter::WriteNumberListElement(const std::string& name, const double* values, std::size_t count) {
    put('<');
    put(name);
    put('>');
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            put(' ');
        putNumber(smallZeroed(values[i]));
    }
    WriteEndTag(name);
}

void XMLWriter::WriteTripleElement(const std::string& name, double x, double y, double z) {
    const double values[3] = {x, y, z};
    WriteNumberListElement(name, values, 3);
}

void XMLWriter::putNumber(double value) {
    char buffer[32];
    put(buffer, static_cast<std::size_t>(formatNumber(buffer, value) - buffer));
}

std::string XMLWriter::EscapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    appendEscaped(out, text, true);
    return out;
}

std::string XMLWriter::FormatNumber(double value) {
    char buffer[32];
    return std::string(buffer, formatNumber(buffer, value));
}
