#include "platform/CodePage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/ScopedCodePage.h"

namespace platform {
namespace {

std::mutex& codePageMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& localCodePageName() {
    static std::string name = "CP1252";
    return name;
}

// Bumped by every change of the local code page, so each thread can keep its own copy of the name.
std::atomic<unsigned>& codePageGeneration() {
    static std::atomic<unsigned> generation{0};
    return generation;
}

// The local code page's name as this thread last saw it; refreshed only after a change.
const std::string& currentLocalName() {
    thread_local unsigned seen = ~0u;
    thread_local std::string name;
    unsigned now = codePageGeneration().load(std::memory_order_acquire);
    if (now != seen) {
        std::lock_guard<std::mutex> lock(codePageMutex());
        name = localCodePageName();
        seen = codePageGeneration().load(std::memory_order_relaxed);
    }
    return name;
}

// Opening an iconv descriptor costs far more than most conversions, so each thread keeps one per pair
// of encodings for its lifetime (a descriptor must not be shared between threads).
class DescriptorCache {
  public:
    DescriptorCache() = default;
    DescriptorCache(const DescriptorCache&) = delete;
    DescriptorCache& operator=(const DescriptorCache&) = delete;
    ~DescriptorCache() {
        for (const Entry& entry : entries_)
            iconv_close(entry.descriptor);
    }

    // A descriptor in its initial shift state, or (iconv_t)-1 when iconv lacks the pair.
    iconv_t get(const std::string& from, const std::string& to) {
        for (const Entry& entry : entries_) {
            if (entry.from == from && entry.to == to) {
                iconv(entry.descriptor, nullptr, nullptr, nullptr, nullptr);
                return entry.descriptor;
            }
        }
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        if (cd != reinterpret_cast<iconv_t>(-1))
            entries_.push_back(Entry{from, to, cd});
        return cd;
    }

  private:
    struct Entry {
        std::string from;
        std::string to;
        iconv_t descriptor;
    };
    std::vector<Entry> entries_;
};

iconv_t cachedDescriptor(const std::string& from, const std::string& to) {
    thread_local DescriptorCache cache;
    return cache.get(from, to);
}

std::string iconvNameFor(const std::string& name) {
    std::string upper;
    for (char c : name) {
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (upper == "WINDOWS-1252" || upper == "1252")
        return "CP1252";
    // Windows' Shift_JIS is code page 932: ASCII stays ASCII there, backslash included.
    if (upper == "SHIFT_JIS" || upper == "SHIFT-JIS" || upper == "SJIS" || upper == "932")
        return "CP932";
    if (upper == "UTF8" || upper == "65001")
        return "UTF-8";
    return upper;
}

bool isAsciiWide(const std::wstring& text) {
    for (wchar_t c : text) {
        if (static_cast<std::uint32_t>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    }
    return true;
}

enum class Source { Wide, Utf8, Utf16, Local };

// Bytes to skip over one character that iconv refused.
std::size_t badCharacterLength(Source source, const char* in, std::size_t left) {
    switch (source) {
        case Source::Wide:
            return left < sizeof(wchar_t) ? left : sizeof(wchar_t);
        case Source::Utf16:
            return left < 2 ? left : 2;
        case Source::Utf8: {
            std::size_t n = 1;
            while (n < left && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80 && n < 4)
                ++n;
            return n;
        }
        case Source::Local:
            return 1;
    }
    return 1;
}

// Converts with iconv, replacing each character that cannot be converted by `replacement`
// (already encoded in the target encoding).
std::string convert(const std::string& from, const std::string& to, Source source, const char* data,
                    std::size_t size, const std::string& replacement) {
    iconv_t cd = cachedDescriptor(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("unsupported conversion from " + from + " to " + to);
    }
    std::string out;
    out.reserve(size * 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof(buffer);
        std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: one character the target lacks, or an invalid or incomplete source sequence.
        std::size_t skip = badCharacterLength(source, in, inLeft);
        in += skip;
        inLeft -= skip;
        out += replacement;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state of stateful encodings.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof(buffer);
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

// The UTF-8 text of every byte of a single-byte code page (Windows-1252 and its kind), so that the
// common conversion of local text into UTF-8 is a table lookup per byte. Converting such a code page
// byte by byte gives the same text as converting the whole, since every byte is one character.
class SingleByteTable {
  public:
    // Null when the code page has bytes that only begin a character (Shift_JIS, UTF-8, ...).
    static std::unique_ptr<SingleByteTable> make(const std::string& codePage) {
        iconv_t cd = cachedDescriptor(codePage, "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return nullptr;
        auto table = std::make_unique<SingleByteTable>();
        for (int byte = 0x80; byte < 0x100; ++byte) {
            char in[1] = {static_cast<char>(byte)};
            char out[8];
            char* inPtr = in;
            char* outPtr = out;
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof(out);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
                if (errno != EILSEQ)
                    return nullptr;  // a byte that begins a longer character
                table->utf8_[byte] = "\xEF\xBF\xBD";
            } else {
                table->utf8_[byte].assign(out, static_cast<std::size_t>(outPtr - out));
            }
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return table;
    }

    std::string toUtf8(const std::string& text) const {
        std::string out;
        out.reserve(text.size() + text.size() / 2);
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80)
                out += c;
            else
                out += utf8_[byte];
        }
        return out;
    }

  private:
    std::array<std::string, 256> utf8_;
};

// This thread's table for the current local code page, or null when it is not a single-byte one.
const SingleByteTable* singleByteTable(const std::string& codePage) {
    thread_local std::string madeFor;
    thread_local bool made = false;
    thread_local std::unique_ptr<SingleByteTable> table;
    if (!made || madeFor != codePage) {
        table = SingleByteTable::make(codePage);
        madeFor = codePage;
        made = true;
    }
    return table.get();
}

const char* wideName() {
    return sizeof(wchar_t) == 4 ? "UTF-32LE" : "UTF-16LE";
}

std::string wideReplacement(bool questionMark) {
    const char32_t c = questionMark ? U'?' : U'\uFFFD';
    if (sizeof(wchar_t) == 4) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((c >> (8 * i)) & 0xFF);
        return bytes;
    }
    return std::string{static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF)};
}

std::wstring bytesToWide(const std::string& bytes) {
    std::wstring out(bytes.size() / sizeof(wchar_t), L'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < sizeof(wchar_t); ++b) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i * sizeof(wchar_t) + b]))
                     << (8 * b);
        }
        out[i] = static_cast<wchar_t>(value);
    }
    return out;
}

std::string wideToBytes(const std::wstring& text) {
    std::string bytes(text.size() * sizeof(wchar_t), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto value = static_cast<std::uint32_t>(text[i]);
        for (std::size_t b = 0; b < sizeof(wchar_t); ++b) {
            bytes[i * sizeof(wchar_t) + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

void CodePage::setLocal(const std::string& name) {
    std::string iconvName = iconvNameFor(name);
    iconv_t cd = iconv_open("UTF-8", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::invalid_argument("unknown code page: " + name);
    }
    iconv_close(cd);
    std::lock_guard<std::mutex> lock(codePageMutex());
    localCodePageName() = iconvName;
    codePageGeneration().fetch_add(1, std::memory_order_release);
}

std::string CodePage::local() {
    std::lock_guard<std::mutex> lock(codePageMutex());
    return localCodePageName();
}

std::string CodePage::wideToLocal(const std::wstring& text) {
    if (isAsciiWide(text))
        return std::string(text.begin(), text.end());
    std::string bytes = wideToBytes(text);
    return convert(wideName(), currentLocalName(), Source::Wide, bytes.data(), bytes.size(), "?");
}

std::wstring CodePage::localToWide(const std::string& text) {
    if (isAscii(text.data(), text.size()))
        return std::wstring(text.begin(), text.end());
    return bytesToWide(convert(currentLocalName(), wideName(), Source::Local, text.data(), text.size(),
                               wideReplacement(false)));
}

std::string CodePage::localToUtf8(const std::string& text) {
    if (isAscii(text.data(), text.size()))
        return text;
    const std::string& codePage = currentLocalName();
    if (codePage == "UTF-8") {
        return convert("UTF-8", "UTF-8", Source::Utf8, text.data(), text.size(), "\xEF\xBF\xBD");
    }
    if (const SingleByteTable* table = singleByteTable(codePage))
        return table->toUtf8(text);
    return convert(codePage, "UTF-8", Source::Local, text.data(), text.size(), "\xEF\xBF\xBD");
}

std::string CodePage::utf8ToLocal(const std::string& text) {
    if (isAscii(text.data(), text.size()))
        return text;
    return convert("UTF-8", currentLocalName(), Source::Utf8, text.data(), text.size(), "?");
}

std::string CodePage::wideToUtf8(const std::wstring& text) {
    if (isAsciiWide(text))
        return std::string(text.begin(), text.end());
    std::string bytes = wideToBytes(text);
    return convert(wideName(), "UTF-8", Source::Wide, bytes.data(), bytes.size(), "\xEF\xBF\xBD");
}

std::wstring CodePage::utf8ToWide(const std::string& text) {
    if (isAscii(text.data(), text.size()))
        return std::wstring(text.begin(), text.end());
    return bytesToWide(
        convert("UTF-8", wideName(), Source::Utf8, text.data(), text.size(), wideReplacement(false)));
}

std::u16string CodePage::wideToUtf16(const std::wstring& text) {
    std::string bytes = wideToBytes(text);
    std::string out = convert(wideName(), "UTF-16LE", Source::Wide, bytes.data(), bytes.size(), "\xFD\xFF");
    std::u16string result(out.size() / 2, u'\0');
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                          (static_cast<unsigned char>(out[2 * i + 1]) << 8));
    }
    return result;
}

std::wstring CodePage::utf16ToWide(const std::u16string& text) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((text[i] >> 8) & 0xFF);
    }
    return bytesToWide(
        convert("UTF-16LE", wideName(), Source::Utf16, bytes.data(), bytes.size(), wideReplacement(false)));
}

ScopedCodePage::ScopedCodePage(const std::string& name) : previous_(CodePage::local()) {
    CodePage::setLocal(name);
}

ScopedCodePage::~ScopedCodePage() {
    CodePage::setLocal(previous_);
}

}  // namespace platform
