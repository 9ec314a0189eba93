#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Streaming writer of the multibody import description: one line per tag (LF only, no indentation),
// no document model in memory. Names pass unchanged; attribute values and text contents are turned
// from the local code page into UTF-8 and escaped; numbers never follow the process locale.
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

    // "<name"; attributes follow, then CloseStartTag or CloseEmptyElement.
    void OpenStartTag(const std::string& name);
    void CloseStartTag();
    void CloseEmptyElement();
    void WriteStartTag(const std::string& name);
    void WriteEndTag(const std::string& name);

    void WriteStringAttribute(const std::string& name, const std::string& text);
    // A null text is written as an empty value.
    void WriteStringAttribute(const std::string& name, const char* text);
    void WriteIntAttribute(const std::string& name, int value);
    // Values below 1e-16 in magnitude are written 0.
    void WriteDoubleAttribute(const std::string& name, double value);
    void WriteBoolAttribute(const std::string& name, bool value);

    // "<name>text</name>"; TAB, LF and CR stay as they are in element content.
    void WriteTextElement(const std::string& name, const std::string& text);
    // The value exactly as FormatNumber writes it (no small-value rule).
    void WriteNumberElement(const std::string& name, double value);
    // The values separated by single blanks, each below 1e-16 in magnitude written 0.
    void WriteNumberListElement(const std::string& name, const std::vector<double>& values);
    void WriteNumberListElement(const std::string& name, const double* values, std::size_t count);
    void WriteTripleElement(const std::string& name, double x, double y, double z);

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
    void putAround(const char* before, std::size_t beforeSize, const std::string& name, const char* after,
                   std::size_t afterSize);
    void putEscaped(const std::string& localText, bool attribute);
    // ` name="text"` with the text escaped.
    void putEscapedAttribute(const std::string& name, const char* text, std::size_t size);
    void openAttribute(const std::string& name);
    // ` name="value"` in one step; the value is written as it is.
    void putAttribute(const std::string& name, const char* value, std::size_t valueSize);
    void flushBuffer();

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
};
