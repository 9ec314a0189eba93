#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "XMLWriter.h"
#include "mbixml.h"
#include "platform/ScopedCodePage.h"
#include "testsupport/CommaLocale.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";

class XMLWriterTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return folder.file(name); }

    static std::string read(const std::string& file) { return testsupport::readFile(file); }

    // The file's bytes, after checking that an XML reader accepts them.
    static std::string readParsed(const std::string& file, pugi::xml_document& document) {
        std::string bytes = read(file);
        // No attribute-whitespace or line-end normalisation, so that values read back exactly.
        const unsigned flags =
            (pugi::parse_default & ~pugi::parse_wconv_attribute & ~pugi::parse_eol) | pugi::parse_declaration;
        pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size(), flags);
        EXPECT_TRUE(result) << result.description() << " at " << result.offset << " in\n" << bytes;
        return bytes;
    }

    testsupport::TempFolder folder;
};

struct NumberCase {
    double value;
    const char* formatted;  // FormatNumber and WriteNumberElement
    const char* small;      // after the small-value rule: attributes, lists and triples
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const NumberCase kNumbers[] = {
    {0.0, "0", "0"},
    {1.0, "1", "1"},
    {0.5, "0.5", "0.5"},
    {-12.5, "-12.5", "-12.5"},
    {0.1, "0.10000000000000001", "0.10000000000000001"},
    {1e-4, "0.0001", "0.0001"},
    {1e-5, "1.0000000000000001e-05", "1.0000000000000001e-05"},
    {1e16, "10000000000000000", "10000000000000000"},
    {1e17, "1e+17", "1e+17"},
    {123456789012345678.0, "1.2345678901234568e+17", "1.2345678901234568e+17"},
    {1e300, "1.0000000000000001e+300", "1.0000000000000001e+300"},
    {std::numeric_limits<double>::max(), "1.7976931348623157e+308", "1.7976931348623157e+308"},
    {-0.0, "-0", "0"},
    {1e-16, "9.9999999999999998e-17", "9.9999999999999998e-17"},
    {1e-17, "1.0000000000000001e-17", "0"},
    {-1e-17, "-1.0000000000000001e-17", "0"},
    {5e-324, "4.9406564584124654e-324", "0"},
    {kNaN, "nan", "nan"},
    {-kNaN, "-nan", "-nan"},
    {kInf, "inf", "inf"},
    {-kInf, "-inf", "-inf"},
};

TEST_F(XMLWriterTest, NumbersFollowTheSmallValueRuleOnlyInAttributesListsAndTriples) {
    const std::string file = path("numbers.xml");
    {
        XMLWriter writer(file);
        writer.WriteStartTag("r");
        for (const NumberCase& c : kNumbers) {
            writer.WriteNumberElement("n", c.value);
            writer.WriteTripleElement("t", c.value, c.value, 2.0);
            writer.WriteNumberListElement("l", std::vector<double>{c.value});
            writer.OpenStartTag("a");
            writer.WriteDoubleAttribute("v", c.value);
            writer.CloseEmptyElement();
        }
        writer.WriteEndTag("r");
        ASSERT_TRUE(writer.Close());
    }
    std::string expected = kDeclaration + "<r>\n";
    for (const NumberCase& c : kNumbers) {
        EXPECT_EQ(XMLWriter::FormatNumber(c.value), c.formatted) << c.formatted;
        const std::string small = c.small;
        expected += "<n>" + std::string(c.formatted) + "</n>\n";
        expected += "<t>" + small + " " + small + " 2</t>\n";
        expected += "<l>" + small + "</l>\n";
        expected += "<a v=\"" + small + "\"/>\n";
    }
    expected += "</r>\n";
    pugi::xml_document document;
    EXPECT_EQ(readParsed(file, document), expected);
}

// The writer remembers the texts of numbers it wrote lately: far more values than it remembers, met
// again in a shuffled order, and values whose bits differ only slightly (zero and negative zero, NaN
// payloads, the longest texts), must each keep their own text.
TEST_F(XMLWriterTest, RepeatedNumbersKeepTheirOwnTexts) {
    std::vector<double> values;
    for (const NumberCase& c : kNumbers)
        values.push_back(c.value);
    values.push_back(-std::numeric_limits<double>::min());
    values.push_back(std::nextafter(1.0, 2.0));
    // Either side of the small-value rule's bound.
    values.push_back(std::nextafter(1e-16, 0.0));
    values.push_back(-std::nextafter(1e-16, 1.0));
    std::uint64_t payloadBits = 0x7FF8000000000001ULL;
    double payloadNaN;
    std::memcpy(&payloadNaN, &payloadBits, sizeof payloadNaN);
    values.push_back(payloadNaN);
    std::mt19937_64 random(21);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(i % 2 == 0 ? value : static_cast<double>(bits % 1000) / 8.0);
    }
    std::vector<double> order;
    for (int round = 0; round < 3; ++round) {
        std::vector<double> copy = values;
        std::shuffle(copy.begin(), copy.end(), random);
        order.insert(order.end(), copy.begin(), copy.end());
    }
    const auto small = [](double v) { return XMLWriter::FormatNumber(std::fabs(v) < 1e-16 ? 0.0 : v); };
    const std::string file = path("repeated.xml");
    std::string expected = kDeclaration;
    {
        XMLWriter writer(file);
        for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
            writer.OpenStartTag("a");
            writer.WriteDoubleAttribute("v", order[i]);
            writer.CloseEmptyElement();
            writer.WriteNumberElement("n", order[i + 1]);
            writer.WriteNumberListElement("l", &order[i], 2);
            expected += "<a v=\"" + small(order[i]) + "\"/>\n<n>" + XMLWriter::FormatNumber(order[i + 1]) +
                        "</n>\n<l>" + small(order[i]) + " " + small(order[i + 1]) + "</l>\n";
        }
        ASSERT_TRUE(writer.Close());
    }
    EXPECT_EQ(read(file), expected);
}

// The writer has its own conversion for common magnitudes; the standard library's "%.17g" is the
// reference for every kind of double, exact ties of the 18th digit included.
TEST(FormatNumberTest, AgreesWithTheStandardConversionForEveryKindOfDouble) {
    std::mt19937_64 random(20261218);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes from 1e-20 to 1e40, where the writer's own conversion ends.
        values.push_back(std::pow(10.0, -20.0 + 60.0 * unit(random)) * (i % 2 != 0 ? -1 : 1));
        values.push_back(static_cast<double>(i) / 1000.0);
        // 18 significant digits ending in 5: rounded to the even 17th digit.
        values.push_back(std::ldexp(1.0, 50) + static_cast<double>(i) * 7919.0 + (i % 2 != 0 ? 0.25 : 0.75));
    }
    // Exact ties of the 18th digit at many magnitudes: n * 2^-k with n odd is n * 5^k * 10^-k, whose
    // digits end in 5; with n * 5^k in [10^17, 10^19) that 5 is the 18th or 19th significant digit.
    std::uint64_t fivePower = 25;
    for (int k = 2; k <= 24; ++k, fivePower *= 5) {
        for (std::uint64_t start : {100000000000000000ULL / fivePower, 1000000000000000000ULL / fivePower}) {
            const std::uint64_t odd = start | 1;
            for (std::uint64_t n = odd; n < odd + 400 && n < (1ULL << 53); n += 2)
                values.push_back(std::ldexp(static_cast<double>(n), -k));
        }
    }
    for (int e = -330; e <= 310; ++e) {
        const double power = std::pow(10.0, e);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, kInf),
                                     std::ldexp(1.0, e), 5.0 * power, 9.99999999999999999 * power});
    }
    int mismatches = 0;
    for (double value : values) {
        if (std::isnan(value) || std::isinf(value))
            continue;
        char expected[64];
        const auto end =
            std::to_chars(expected, expected + sizeof(expected), value, std::chars_format::general, 17);
        const std::string reference(expected, end.ptr);
        if (XMLWriter::FormatNumber(value) != reference && ++mismatches <= 10) {
            ADD_FAILURE() << reference << " written as " << XMLWriter::FormatNumber(value);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(XMLWriterTest, IntegersAndBooleans) {
    const std::string file = path("ints.xml");
    {
        XMLWriter writer(file);
        writer.OpenStartTag("a");
        writer.WriteIntAttribute("neg", -12);
        writer.WriteIntAttribute("zero", 0);
        writer.WriteIntAttribute("big", 1234567);
        writer.WriteIntAttribute("min", std::numeric_limits<int>::min());
        writer.WriteBoolAttribute("no", false);
        writer.WriteBoolAttribute("yes", true);
        writer.CloseEmptyElement();
    }
    pugi::xml_document document;
    EXPECT_EQ(
        readParsed(file, document),
        kDeclaration +
            "<a neg=\"-12\" zero=\"0\" big=\"1234567\" min=\"-2147483648\" no=\"false\" yes=\"true\"/>\n");
}

struct EscapeCase {
    const char* codePage;
    std::string local;      // text in the local code page
    std::string attribute;  // as written in an attribute value
    std::string content;    // as written in a text element
    std::string readBack;   // what an XML reader gets from the attribute
};

const std::string kFFFD = "\xEF\xBF\xBD";

const EscapeCase kEscapes[] = {
    {"Windows-1252", "<A&B 1>", "&lt;A&amp;B 1&gt;", "&lt;A&amp;B 1&gt;", "<A&B 1>"},
    {"Windows-1252", "it's \"q\"", "it&apos;s &quot;q&quot;", "it&apos;s &quot;q&quot;", "it's \"q\""},
    {"Windows-1252", "a\tb\nc\rd", "a&#9;b&#10;c&#13;d", "a\tb\nc\rd", "a\tb\nc\rd"},
    {"Windows-1252", std::string("x\x01y\x1Fz\0", 6) + "\x7F",
     "x" + kFFFD + "y" + kFFFD + "z" + kFFFD + "\x7F", "x" + kFFFD + "y" + kFFFD + "z" + kFFFD + "\x7F",
     "x" + kFFFD + "y" + kFFFD + "z" + kFFFD + "\x7F"},
    // u umlaut, sharp s, euro sign; 0x81 has no character in Windows-1252.
    {"Windows-1252", "Gr\xFC\xDF \x80<\x81", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC&lt;" + kFFFD,
     "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC&lt;" + kFFFD, "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC<" + kFFFD},
    // Two kanji, the second with the trail byte 0x5C, which must not be taken for ASCII.
    {"Shift_JIS", "\x93\xFA\x95\x5C&", "\xE6\x97\xA5\xE8\xA1\xA8&amp;", "\xE6\x97\xA5\xE8\xA1\xA8&amp;",
     "\xE6\x97\xA5\xE8\xA1\xA8&"},
    // Broken UTF-8 and the non-characters U+FFFE / U+FFFF become U+FFFD; a valid 4-byte character stays.
    {"UTF-8",
     "a\xFF"
     "b\xEF\xBF\xBE"
     "c\xF0\x9F\x98\x80",
     "a" + kFFFD + "b" + kFFFD + "c\xF0\x9F\x98\x80", "a" + kFFFD + "b" + kFFFD + "c\xF0\x9F\x98\x80",
     "a" + kFFFD + "b" + kFFFD + "c\xF0\x9F\x98\x80"},
};

TEST_F(XMLWriterTest, TextsAreUtf8AndEscapedSoThatEveryReaderGetsThemBack) {
    int index = 0;
    for (const EscapeCase& c : kEscapes) {
        SCOPED_TRACE("case " + std::to_string(index));
        platform::ScopedCodePage codePage(c.codePage);
        EXPECT_EQ(XMLWriter::EscapeText(c.local), c.attribute);
        const std::string file = path("escape" + std::to_string(index++) + ".xml");
        {
            XMLWriter writer(file);
            writer.OpenStartTag("e");
            writer.WriteStringAttribute("s", c.local);
            writer.WriteStringAttribute("p", c.local.c_str());
            writer.CloseStartTag();
            writer.WriteTextElement("t", c.local);
            writer.WriteEndTag("e");
        }
        pugi::xml_document document;
        const std::string bytes = readParsed(file, document);
        const std::string cString = XMLWriter::EscapeText(c.local.c_str());  // stops at a zero byte
        EXPECT_EQ(bytes, kDeclaration + "<e s=\"" + c.attribute + "\" p=\"" + cString + "\">\n<t>" +
                             c.content + "</t>\n</e>\n");
        EXPECT_EQ(document.child("e").attribute("s").value(), c.readBack);
    }
}

// Each character that needs care, at every position of a text long enough to be scanned a word at a
// time: found wherever it stands, in attribute values and in element content alike.
TEST_F(XMLWriterTest, CharactersThatNeedCareAreFoundAtEveryPosition) {
    struct Mark {
        char local;
        std::string attribute;
        std::string content;
    };
    const Mark marks[] = {
        {'"', "&quot;", "&quot;"},
        {'&', "&amp;", "&amp;"},
        {'\'', "&apos;", "&apos;"},
        {'<', "&lt;", "&lt;"},
        {'>', "&gt;", "&gt;"},
        {'\t', "&#9;", "\t"},
        {'\n', "&#10;", "\n"},
        {'\r', "&#13;", "\r"},
        {'\x01', kFFFD, kFFFD},
        {'\x1F', kFFFD, kFFFD},
        {'\x7F', "\x7F", "\x7F"},
        {' ', " ", " "},
        {'\xE9', "\xC3\xA9", "\xC3\xA9"},  // e acute in Windows-1252
    };
    platform::ScopedCodePage codePage("Windows-1252");
    const std::string plain = "abcdefghijklmnopqrstuvwx";
    const std::string file = path("marks.xml");
    std::string expected = kDeclaration;
    {
        XMLWriter writer(file);
        for (const Mark& mark : marks) {
            for (std::size_t position = 0; position < plain.size(); ++position) {
                std::string text = plain;
                text[position] = mark.local;
                writer.OpenStartTag("m");
                writer.WriteStringAttribute("v", text);
                writer.CloseStartTag();
                writer.WriteTextElement("t", text);
                writer.WriteEndTag("m");
                const std::string before = plain.substr(0, position);
                const std::string after = plain.substr(position + 1);
                expected += "<m v=\"" + before + mark.attribute + after + "\">\n<t>" + before + mark.content +
                            after + "</t>\n</m>\n";
            }
        }
        ASSERT_TRUE(writer.Close());
    }
    EXPECT_EQ(read(file), expected);
}

// A text of ASCII only is escaped straight into the buffer, one with a character beyond ASCII after
// its conversion: every ASCII byte comes out alike on both roads, in attribute values and in content.
TEST_F(XMLWriterTest, EveryAsciiByteIsEscapedAlikeWithAndWithoutConversion) {
    platform::ScopedCodePage codePage("Windows-1252");
    const std::string file = path("ascii.xml");
    {
        XMLWriter writer(file);
        for (int c = 1; c < 0x80; ++c) {
            const std::string text = "a" + std::string(1, static_cast<char>(c)) + "b";
            writer.OpenStartTag("v");
            writer.WriteStringAttribute("s", text);
            writer.WriteStringAttribute("w", text + "\xE9");
            writer.CloseEmptyElement();
            writer.WriteTextElement("t", text);
            writer.WriteTextElement("u", text + "\xE9");
        }
        ASSERT_TRUE(writer.Close());
    }
    std::istringstream lines(read(file));
    std::string line;
    std::getline(lines, line);  // declaration
    for (int c = 1; c < 0x80; ++c) {
        SCOPED_TRACE(c);
        const std::string escaped = XMLWriter::EscapeText("a" + std::string(1, static_cast<char>(c)) + "b");
        std::string attributes, straight, converted;
        std::getline(lines, attributes);
        EXPECT_EQ(attributes, "<v s=\"" + escaped + "\" w=\"" + escaped + "\xC3\xA9\"/>");
        // Content keeps TAB, LF and CR, so a line end may stand inside the element.
        std::getline(lines, straight);
        while (straight.find("</t>") == std::string::npos && std::getline(lines, line))
            straight += "\n" + line;
        std::getline(lines, converted);
        while (converted.find("</u>") == std::string::npos && std::getline(lines, line))
            converted += "\n" + line;
        ASSERT_EQ(straight.substr(0, 3), "<t>");
        EXPECT_EQ(converted, "<u>" + straight.substr(3, straight.size() - 7) + "\xC3\xA9</u>");
    }
}

TEST_F(XMLWriterTest, NullTextIsAnEmptyValue) {
    const std::string file = path("null.xml");
    {
        XMLWriter writer(file);
        writer.OpenStartTag("e");
        writer.WriteStringAttribute("s", static_cast<const char*>(nullptr));
        writer.CloseEmptyElement();
    }
    pugi::xml_document document;
    EXPECT_EQ(readParsed(file, document), kDeclaration + "<e s=\"\"/>\n");
}

// A small description as the plug-ins write it, byte for byte.
void writeSampleDocument(XMLWriter& writer) {
    writer.OpenStartTag(mbixml::ROOT_ELEMENT);
    writer.WriteStringAttribute("version", mbixml::FORMAT_VERSION);
    writer.WriteStringAttribute("xmlns", mbixml::NAMESPACE_URN);
    writer.WriteStringAttribute("xmlns:xsi", mbixml::XSI_NAMESPACE);
    writer.CloseStartTag();
    writer.OpenStartTag("Created");
    writer.WriteStringAttribute("using", mbixml::GENERATOR_TEXT);
    writer.CloseEmptyElement();
    writer.WriteStartTag(mbixml::INSTANCE_TREE);
    writer.OpenStartTag(mbixml::INSTANCE);
    writer.WriteStringAttribute("name", "Bolt<1>");
    writer.WriteBoolAttribute("visible", false);
    writer.WriteIntAttribute("uid", 42);
    writer.WriteStringAttribute("entityUid", std::string("bolt_prt"));
    writer.CloseStartTag();
    writer.WriteStartTag(mbixml::TRANSFORM);
    writer.WriteNumberListElement(mbixml::ROTATION, {1, 0, 0, 0, 1, -0.0, 0, 1e-17, 1});
    writer.WriteTripleElement(mbixml::TRANSLATION, 0.1, -2.5, 1234567.25);
    writer.WriteEndTag(mbixml::TRANSFORM);
    writer.WriteEndTag(mbixml::INSTANCE);
    writer.WriteEndTag(mbixml::INSTANCE_TREE);
    writer.WriteStartTag(mbixml::INSTANCE_PATH);
    writer.WriteTextElement(mbixml::UID, "A&B");
    writer.WriteNumberElement(mbixml::UID, 7);
    writer.WriteEndTag(mbixml::INSTANCE_PATH);
    writer.OpenStartTag(mbixml::AMBIENT);
    writer.WriteDoubleAttribute("r", 0.25);
    writer.WriteDoubleAttribute("a", 1);
    writer.CloseEmptyElement();
    writer.WriteNumberListElement(mbixml::INERTIA, std::vector<double>{});
    writer.WriteEndTag(mbixml::ROOT_ELEMENT);
}

const std::string kSampleDocument = kDeclaration +
                                    "<KestraneMultibodyImportXML version=\"2.0\" "
                                    "xmlns=\"urn:brontheim:KestraneMultibody:import\" "
                                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                                    "<Created using=\"Kestrane Multibody Link Version 7.4\"/>\n"
                                    "<InstanceTree>\n"
                                    "<Instance name=\"Bolt&lt;1&gt;\" visible=\"false\" uid=\"42\" "
                                    "entityUid=\"bolt_prt\">\n"
                                    "<Transform>\n"
                                    "<Rotation>1 0 0 0 1 0 0 0 1</Rotation>\n"
                                    "<Translation>0.10000000000000001 -2.5 1234567.25</Translation>\n"
                                    "</Transform>\n"
                                    "</Instance>\n"
                                    "</InstanceTree>\n"
                                    "<InstancePath>\n"
                                    "<Uid>A&amp;B</Uid>\n"
                                    "<Uid>7</Uid>\n"
                                    "</InstancePath>\n"
                                    "<Ambient r=\"0.25\" a=\"1\"/>\n"
                                    "<Inertia></Inertia>\n"
                                    "</KestraneMultibodyImportXML>\n";

TEST_F(XMLWriterTest, WholeDocumentByteForByte) {
    const std::string file = path("sample.xml");
    {
        XMLWriter writer(file);
        EXPECT_EQ(writer.FileName(), file);
        writeSampleDocument(writer);
        EXPECT_TRUE(writer.IsOpen());
        EXPECT_TRUE(writer.Good());
        EXPECT_TRUE(writer.Close());
        // The file is complete as soon as it is closed, and closing again changes nothing.
        EXPECT_EQ(read(file), kSampleDocument);
        EXPECT_TRUE(writer.Close());
    }
    pugi::xml_document document;
    EXPECT_EQ(readParsed(file, document), kSampleDocument);
    EXPECT_STREQ(document.child(mbixml::ROOT_ELEMENT)
                     .child(mbixml::INSTANCE_TREE)
                     .child(mbixml::INSTANCE)
                     .attribute("name")
                     .value(),
                 "Bolt<1>");
}

// One copy stays in the writer's first block; many copies are written block by block while the
// writer goes on.
const int kSampleCopies[] = {1, 2000};

std::string sampleCopies(int copies) {
    std::string expected = kSampleDocument;
    for (int i = 1; i < copies; ++i)
        expected += kSampleDocument.substr(kDeclaration.size());
    return expected;
}

TEST_F(XMLWriterTest, DestructionCompletesTheFileAndAnExistingFileIsReplaced) {
    for (int copies : kSampleCopies) {
        SCOPED_TRACE(copies);
        const std::string file = path("sample.xml");
        std::ofstream(file) << std::string(5000, 'x');
        {
            XMLWriter writer(file);
            for (int i = 0; i < copies; ++i)
                writeSampleDocument(writer);
        }
        EXPECT_EQ(read(file), sampleCopies(copies));
    }
}

// Far more than the writer gathers before each write, with texts longer than that on their own.
TEST_F(XMLWriterTest, LongDocumentsAndLongTextsAreWrittenWhole) {
    const std::string file = path("long.xml");
    const std::string longName(200000, 'n');
    std::string longText;
    for (int i = 0; i < 30000; ++i)
        longText += "a&b" + std::to_string(i);
    std::string escaped;
    for (int i = 0; i < 30000; ++i)
        escaped += "a&amp;b" + std::to_string(i);
    std::string expected = kDeclaration + "<r>\n";
    const std::string body = kSampleDocument.substr(kDeclaration.size());
    {
        XMLWriter writer(file);
        writer.WriteStartTag("r");
        for (int i = 0; i < 2000; ++i) {
            writeSampleDocument(writer);
            expected += body;
            if (i % 500 == 0) {
                writer.OpenStartTag(longName);
                writer.WriteStringAttribute("v", longText);
                writer.CloseEmptyElement();
                expected += "<" + longName + " v=\"" + escaped + "\"/>\n";
            }
        }
        writer.WriteEndTag("r");
        EXPECT_TRUE(writer.Close());
    }
    pugi::xml_document document;
    EXPECT_EQ(readParsed(file, document), expected + "</r>\n");
}

// A synthetic description with every operation and every kind of number and text, compared with the
// bytes recorded from the straightforward version of the writer: its fast paths must not change a
// single byte. Values come from a fixed pseudo-random sequence and exact arithmetic only,
// so the document is the same on every machine.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

void writeSyntheticDescription(XMLWriter& writer) {
    std::mt19937_64 random(7);
    const auto unit = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    const auto anyBits = [&random] {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    // Rotations, millimetre positions, tiny and huge magnitudes, whole numbers, raw bit patterns.
    const auto number = [&](int kind) {
        switch (kind % 8) {
            case 0:
                return 2.0 * unit() - 1.0;
            case 1:
                return std::floor(unit() * 4000.0) / 8.0;
            case 2:
                return (unit() - 0.5) * 1e-12;
            case 3:
                return unit() * 1e25;
            case 4:
                return static_cast<double>(static_cast<std::int64_t>(random() >> 20) - (1LL << 43));
            case 5:
                return anyBits();
            case 6:
                return (unit() - 0.5) * 1e-17;
            default:
                return static_cast<double>(random() % 1000) / 10.0;
        }
    };
    const char* const pieces[] = {"bolt", "<",    ">",        "&",    "'",    "\"", "\t",   "\n",        "\r",
                                  "\x01", "\xE9", "\xFC\xDF", "\x80", "\x81", " ",  "_prt", "0123456789"};
    const auto text = [&] {
        std::string t;
        const int count = static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i)
            t += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        return t;
    };
    writer.OpenStartTag(mbixml::ROOT_ELEMENT);
    writer.WriteStringAttribute("version", mbixml::FORMAT_VERSION);
    writer.CloseStartTag();
    writer.WriteStartTag(mbixml::INSTANCE_TREE);
    for (int n = 0; n < 3000; ++n) {
        writer.OpenStartTag(mbixml::INSTANCE);
        writer.WriteStringAttribute("name", text() + "<" + std::to_string(n) + ">");
        writer.WriteIntAttribute("uid", static_cast<int>(random()));
        writer.WriteStringAttribute("entityUid", text().c_str());
        writer.WriteBoolAttribute("visible", (n % 3) != 0);
        writer.CloseStartTag();
        double values[12];
        const std::size_t count = random() % 13;
        for (std::size_t i = 0; i < count; ++i)
            values[i] = number(static_cast<int>(random() % 8));
        writer.WriteNumberListElement(mbixml::ROTATION, values, count);
        // One value per statement: the order of evaluating arguments is left to the compiler.
        const double x = number(n);
        const double y = number(n + 1);
        const double z = number(n + 2);
        writer.WriteTripleElement(mbixml::TRANSLATION, x, y, z);
        writer.OpenStartTag(mbixml::AMBIENT);
        writer.WriteDoubleAttribute("r", number(n + 3));
        writer.WriteDoubleAttribute("g", number(n + 6));
        writer.CloseEmptyElement();
        writer.WriteNumberElement(mbixml::SHININESS, number(n + 5));
        writer.WriteNumberElement(mbixml::MASS, number(n + 6));
        writer.WriteTextElement(mbixml::UID, text());
        writer.WriteEndTag(mbixml::INSTANCE);
    }
    writer.WriteEndTag(mbixml::INSTANCE_TREE);
    writer.WriteEndTag(mbixml::ROOT_ELEMENT);
}

const std::size_t kSyntheticSize = 1306629;
const std::uint64_t kSyntheticHash = 6779338072149731663ULL;

TEST_F(XMLWriterTest, SyntheticDescriptionKeepsItsRecordedBytes) {
    platform::ScopedCodePage codePage("Windows-1252");
    const std::string file = path("synthetic.xml");
    {
        XMLWriter writer(file);
        writeSyntheticDescription(writer);
        ASSERT_TRUE(writer.Close());
    }
    pugi::xml_document document;
    const std::string bytes = readParsed(file, document);
    EXPECT_EQ(bytes.size(), kSyntheticSize);
    EXPECT_EQ(fnv1a(bytes), kSyntheticHash);
}

// Decimal comma, digit grouping and a different exponent style in every locale the process offers.
struct CommaNumpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
    std::string do_truename() const override { return "wahr"; }
    std::string do_falsename() const override { return "falsch"; }
};

// The C++ global locale is built from facets here, so this check runs on every machine.
TEST_F(XMLWriterTest, GlobalLocaleLeavesTheOutputUnchanged) {
    const std::string file = path("locale.xml");
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    {
        XMLWriter writer(file);
        writeSampleDocument(writer);
    }
    std::locale::global(previous);
    EXPECT_EQ(read(file), kSampleDocument);
}

TEST_F(XMLWriterTest, ProcessLocaleLeavesTheOutputUnchanged) {
    const std::string file = path("locale.xml");
    {
        testsupport::CommaLocale comma;
        if (!comma.active())
            GTEST_SKIP()
                << "no locale with a decimal comma here (scripts/install-deps generates de_DE.UTF-8)";
        XMLWriter writer(file);
        writeSampleDocument(writer);
    }
    EXPECT_EQ(read(file), kSampleDocument);
}

TEST_F(XMLWriterTest, FileThatCannotBeOpenedIsReported) {
    const std::string file = path("missing/sample.xml");
    XMLWriter writer(file);
    writeSampleDocument(writer);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Good());
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(writer.FileName(), file);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(XMLWriterTest, WriteThatDoesNotReachTheFileIsReported) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // A short document stays in buffers until the end; a long one fails while it is written.
    for (int instances : {1, 20000}) {
        SCOPED_TRACE(instances);
        XMLWriter writer("/dev/full");
        EXPECT_TRUE(writer.IsOpen());
        for (int i = 0; i < instances; ++i)
            writeSampleDocument(writer);
        if (instances > 1) {
            EXPECT_FALSE(writer.Good());
        }
        EXPECT_FALSE(writer.Close());
        EXPECT_FALSE(writer.Good());
        EXPECT_FALSE(writer.Close());
    }
}

TEST_F(XMLWriterTest, WritingAfterCloseIsReported) {
    for (int copies : kSampleCopies) {
        SCOPED_TRACE(copies);
        const std::string file = path("late.xml");
        XMLWriter writer(file);
        for (int i = 0; i < copies; ++i)
            writeSampleDocument(writer);
        ASSERT_TRUE(writer.Close());
        writer.WriteStartTag("Late");
        writer.WriteNumberListElement("Late", {1, 2, 3});
        writer.OpenStartTag(std::string(100000, 'n'));
        EXPECT_FALSE(writer.Good());
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(read(file), sampleCopies(copies));
    }
}

// Every call once, with names of the type given: C strings are written without a copy into a
// std::string, and must give the same bytes.
template <class Name>
void writeEveryCall(XMLWriter& writer, const Name& element, const Name& attribute) {
    const std::vector<double> values = {0.5, 1e-17, -2.0};
    writer.OpenStartTag(element);
    writer.WriteStringAttribute(attribute, std::string("a<b"));
    writer.WriteStringAttribute(attribute, "c&d");
    writer.WriteIntAttribute(attribute, -7);
    writer.WriteDoubleAttribute(attribute, 0.1);
    writer.WriteBoolAttribute(attribute, true);
    writer.CloseStartTag();
    writer.WriteStartTag(element);
    writer.WriteTextElement(element, "x>y");
    writer.WriteNumberElement(element, 1e-17);
    writer.WriteNumberListElement(element, values);
    writer.WriteNumberListElement(element, values.data(), values.size());
    writer.WriteTripleElement(element, 1.0, 2.5, -0.0);
    writer.WriteEndTag(element);
    writer.WriteEndTag(element);
}

TEST_F(XMLWriterTest, CStringNamesWriteWhatStringNamesWrite) {
    // Short names, and one too long for a string's own storage.
    const std::string names[] = {"e", "VisualProperties", std::string(300, 'n')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string fromStrings = path("strings.xml");
        const std::string fromCStrings = path("cstrings.xml");
        {
            XMLWriter writer(fromStrings);
            writeEveryCall(writer, name, name);
            ASSERT_TRUE(writer.Close());
        }
        {
            XMLWriter writer(fromCStrings);
            writeEveryCall(writer, name.c_str(), name.c_str());
            ASSERT_TRUE(writer.Close());
        }
        EXPECT_EQ(read(fromCStrings), read(fromStrings));
    }
}

// A null name cannot be written soundly: nothing of the call is written and the writer reports the
// failure, whichever call it was given to.
TEST_F(XMLWriterTest, NullNameIsReportedAndWritesNothing) {
    const char* const null = nullptr;
    const std::vector<std::function<void(XMLWriter&)>> calls = {
        [&](XMLWriter& w) { w.OpenStartTag(null); },
        [&](XMLWriter& w) { w.WriteStartTag(null); },
        [&](XMLWriter& w) { w.WriteEndTag(null); },
        [&](XMLWriter& w) { w.WriteStringAttribute(null, std::string("v")); },
        [&](XMLWriter& w) { w.WriteStringAttribute(null, "v"); },
        [&](XMLWriter& w) { w.WriteIntAttribute(null, 1); },
        [&](XMLWriter& w) { w.WriteDoubleAttribute(null, 1.5); },
        [&](XMLWriter& w) { w.WriteBoolAttribute(null, false); },
        [&](XMLWriter& w) { w.WriteTextElement(null, "t"); },
        [&](XMLWriter& w) { w.WriteNumberElement(null, 2.0); },
        [&](XMLWriter& w) { w.WriteNumberListElement(null, std::vector<double>{1.0}); },
        [&](XMLWriter& w) { w.WriteTripleElement(null, 1.0, 2.0, 3.0); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string file = path("null_name.xml");
        XMLWriter writer(file);
        writer.WriteStartTag("a");
        calls[i](writer);
        EXPECT_FALSE(writer.Good());
        writer.WriteEndTag("a");
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(read(file), kDeclaration + "<a>\n</a>\n");
    }
}

// Bytes beyond ASCII are converted one at a time where the code page gives each its own character,
// and the whole text is converted where a byte only begins one: both must agree with converting the
// whole text, for every byte alone and next to others, in single-byte and multi-byte code pages.
TEST_F(XMLWriterTest, EveryByteBeyondAsciiIsConvertedAsTheWholeTextWouldBe) {
    for (const char* codePageName : {"Windows-1252", "Shift_JIS", "UTF-8"}) {
        SCOPED_TRACE(codePageName);
        platform::ScopedCodePage codePage(codePageName);
        std::vector<std::string> texts;
        for (int b = 0x80; b < 0x100; ++b) {
            const std::string byte(1, static_cast<char>(b));
            // 0xB1 is a character of its own in both local code pages; 0x5C may be a trail byte.
            texts.push_back("a" + byte + "b");
            texts.push_back(byte + "\xB1\x5C");
            texts.push_back("\xB1" + byte + "\x5C" + byte);
        }
        const std::string file = path("bytes.xml");
        std::string expected = kDeclaration;
        {
            XMLWriter writer(file);
            for (const std::string& text : texts) {
                writer.OpenStartTag("v");
                writer.WriteStringAttribute("s", text);
                writer.CloseStartTag();
                writer.WriteTextElement("t", text);
                writer.WriteEndTag("v");
                const std::string escaped = XMLWriter::EscapeText(text);
                expected += "<v s=\"" + escaped + "\">\n<t>" + escaped + "</t>\n</v>\n";
            }
            ASSERT_TRUE(writer.Close());
        }
        EXPECT_EQ(read(file), expected);
    }
}

}  // namespace
