#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Streaming writer of the multibody import description: one line per tag (LF only, no indentation),
// no document model in memory. Names pass unchanged; attribute values and text contents are turned
// from the local code page into UTF-8 and escaped; numbers never follow the process locale.
// A writer learns what the local code page's single bytes beyond ASCII become when it first meets one,
// so a description is written in one code page.
//
// The writer does not check nesting: each caller closes what it opened, in order.
//
// Failures are reported, never thrown: a writer whose file did not open accepts every call and
// writes nothing. Its owner asks at the end:
//   IsOpen()  the file opened (stays true after Close);
//   Good()    the file opened and no write has failed so far; bytes are handed to the file in blocks,
//             so a failure may only show once the next block or Close() is written;
//   Close()   flushes and closes; true only when the file opened and every byte reached the file.
// Close() may be called more than once and gives the same answer, unless something was written after
// it: those bytes are dropped and make Good() and Close() false. The destructor closes a writer not yet
// closed, so a description is complete when its writer is gone.
class XMLWriter {
  public:
    // Opens `path` for writing in byte mode (an existing file is truncated) and writes the XML
    // declaration.
    explicit XMLWriter(const std::string& path);
    ~XMLWriter();
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    bool IsOpen() const { return opened; }
    bool Good() const { return opened && !failed; }
    bool Close();
    const std::string& FileName() const { return fileName; }

    // An element or attribute name, given as a std::string or as a C string (the vocabulary's
    // constants), which is written without a copy; a null C string writes nothing and marks the
    // writer failed. It refers to the caller's text, so it lives only as a parameter.
    class Name {
      public:
        Name(const std::string& name) : data_(name.data()), size_(name.size()) {}
        Name(const char* name) : data_(name), size_(name == nullptr ? 0 : std::strlen(name)) {}
        const char* data() const { return data_; }
        std::size_t size() const { return size_; }

      private:
        const char* data_;
        std::size_t size_;
    };

    // "<name"; attributes follow, then CloseStartTag or CloseEmptyElement.
    void OpenStartTag(Name name) {
        if (acceptName(name))
            openStartTag(name.data(), name.size());
    }
    void CloseStartTag();
    void CloseEmptyElement();
    void WriteStartTag(Name name) {
        if (acceptName(name))
            writeStartTag(name.data(), name.size());
    }
    void WriteEndTag(Name name) {
        if (acceptName(name))
            writeEndTag(name.data(), name.size());
    }

    void WriteStringAttribute(Name name, const std::string& text) {
        if (acceptName(name))
            putEscapedAttribute(name.data(), name.size(), text.data(), text.size());
    }
    // A null text is written as an empty value.
    void WriteStringAttribute(Name name, const char* text) {
        if (acceptName(name))
            putEscapedAttribute(name.data(), name.size(), text, text == nullptr ? 0 : std::strlen(text));
    }
    void WriteIntAttribute(Name name, int value) {
        if (acceptName(name))
            writeIntAttribute(name.data(), name.size(), value);
    }
    // Values below 1e-16 in magnitude are written 0.
    void WriteDoubleAttribute(Name name, double value) {
        if (acceptName(name))
            writeDoubleAttribute(name.data(), name.size(), value);
    }
    void WriteBoolAttribute(Name name, bool value) {
        if (acceptName(name))
            writeBoolAttribute(name.data(), name.size(), value);
    }

    // "<name>text</name>"; TAB, LF and CR stay as they are in element content.
    void WriteTextElement(Name name, const std::string& text) {
        if (acceptName(name))
            writeTextElement(name.data(), name.size(), text);
    }
    // The value exactly as FormatNumber writes it (no small-value rule).
    void WriteNumberElement(Name name, double value) {
        if (acceptName(name))
            writeNumberElement(name.data(), name.size(), value);
    }
    // The values separated by single blanks, each below 1e-16 in magnitude written 0.
    void WriteNumberListElement(Name name, const std::vector<double>& values) {
        if (acceptName(name))
            writeNumberListElement(name.data(), name.size(), values.data(), values.size());
    }
    void WriteNumberListElement(Name name, const double* values, std::size_t count) {
        if (acceptName(name))
            writeNumberListElement(name.data(), name.size(), values, count);
    }
    void WriteTripleElement(Name name, double x, double y, double z) {
        if (acceptName(name))
            writeTripleElement(name.data(), name.size(), x, y, z);
    }

    // The text converted from the local code page to UTF-8 and escaped for an attribute value:
    // the five entities, TAB, LF and CR as character references, other characters that XML cannot
    // carry (control characters, invalid UTF-8) as U+FFFD.
    static std::string EscapeText(const std::string& text);
    // "%.17g" with a point as decimal separator; "nan", "-nan", "inf", "-inf".
    static std::string FormatNumber(double value);

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };

    // What the local code page's bytes beyond ASCII become, learnt from the toolkit's conversion on the
    // first such byte a writer meets.
    struct LocalBytes;
    // The texts of numbers written lately, by value.
    struct RecentNumbers;

    // False for a null name, which marks an opened writer failed.
    bool acceptName(const Name& name) {
        if (name.data() != nullptr)
            return true;
        rejectName();
        return false;
    }
    void rejectName();

    void openStartTag(const char* name, std::size_t size);
    void writeStartTag(const char* name, std::size_t size);
    void writeEndTag(const char* name, std::size_t size);
    void writeIntAttribute(const char* name, std::size_t size, int value);
    void writeDoubleAttribute(const char* name, std::size_t size, double value);
    void writeBoolAttribute(const char* name, std::size_t size, bool value);
    void writeTextElement(const char* name, std::size_t size, const std::string& text);
    void writeNumberElement(const char* name, std::size_t size, double value);
    void writeNumberListElement(const char* name, std::size_t size, const double* values, std::size_t count);
    void writeTripleElement(const char* name, std::size_t size, double x, double y, double z);

    // Room for `size` more bytes in the buffer (flushing it when it lacks them), or nullptr when
    // nothing can be written; the caller moves `cursor` past what it wrote.
    char* reserve(std::size_t size);
    char* reserveAfterFlush(std::size_t size);
    // Whether bytes can still go to the file; false marks an opened writer failed.
    bool writable();
    void put(char c);
    void put(const char* data, std::size_t size);
    void put(const std::string& text) { put(text.data(), text.size()); }
    // `before`, the name and `after` in one step.
    void putAround(const char* before, std::size_t beforeSize, const char* name, std::size_t nameSize,
                   const char* after, std::size_t afterSize);
    void putEscaped(const std::string& localText, bool attribute);
    // The text escaped into `out`, which has room for it (see XMLWriter.cpp), converted byte by byte
    // where the local code page allows; the end, or nullptr when the text needs the whole conversion.
    char* escapeInto(char* out, const char* text, std::size_t size, bool attribute);
    void learnLocalBytes();
    // ` name="text"` with the text escaped.
    void putEscapedAttribute(const char* name, std::size_t nameSize, const char* text, std::size_t size);
    void openAttribute(const char* name, std::size_t nameSize);
    // ` name="value"` in one step; the value is written as it is.
    void putAttribute(const char* name, std::size_t nameSize, const char* value, std::size_t valueSize);
    void flushBuffer();
    // xmlnumber::format, through recentNumbers.
    char* formatNumber(char* out, double value);

    std::unique_ptr<std::FILE, FileCloser> stream;
    std::string fileName;
    // Bytes not yet handed to the stream: a fixed block, so memory does not grow with the document.
    std::unique_ptr<char[]> buffer;
    // Next free byte and end of the buffer; both null while nothing can be written.
    char* cursor = nullptr;
    char* limit = nullptr;
    bool opened = false;
    bool failed = false;
    bool closed = false;
    std::unique_ptr<LocalBytes> localBytes;
    std::unique_ptr<RecentNumbers> recentNumbers;
    bool localBytesLearnt = false;
};
