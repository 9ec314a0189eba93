// Throughput of the description writer against the bound (the same bytes in one fwrite) and against
// building and saving the same document with a DOM library, given the same number text and the same
// conversion of names into UTF-8. Two documents: names in ASCII, and names with letters of the local
// code page beyond ASCII, so that the conversion is measured too.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "NumberText.h"
#include "XMLWriter.h"
#include "mbixml.h"
#include "vyr_toolkit/util.h"

namespace {

namespace fs = std::filesystem;

// A hundred thousand instances over ten thousand parts give each part ten instances, told apart by
// a number from 0 to 9 in angle brackets.
constexpr int kInstances = 100000;
constexpr int kParts = 10000;

struct Colour {
    double r, g, b, a;
};

// One placement of a part in the assembly. It refers to its part by uid, not by pointer: entityUid
// holds a copy of PartData::uid.
struct InstanceData {
    std::string name;
    int uid;
    std::string entityUid;
    double rotation[9];
    double translation[3];
    // Indexed like kColourNames: the entry at k is written under the name at k, so the two orders
    // must change together.
    Colour colours[4];
    double shininess;
};

struct PartData {
    std::string name;
    std::string uid;
    std::string file;
    std::string geometryFile;
    double mass;
    double centerOfMass[3];
    double inertia[6];
};

struct Description {
    std::vector<InstanceData> instances;
    std::vector<PartData> parts;
};

// Numbers as a CAD system gives them: full-precision rotations, positions in millimetres. Names in
// ASCII, or (`accented`) with two letters that the default local code page, Windows-1252, holds
// beyond ASCII.
Description makeDescription(bool accented) {
    Description d;
    // The escapes are single Windows-1252 bytes, FC for u umlaut and E4 for a umlaut. Each escape
    // ends where it should because g and the closing quote are not hex digits; a letter from a to
    // f there would be read as part of it.
    const std::string stem = accented ? "b\xFCgel_\xE4" : "bracket_";
    d.parts.reserve(kParts);
    for (int p = 0; p < kParts; ++p) {
        PartData part;
        part.name = stem + std::to_string(p);
        part.uid = part.name + "_prt";
        part.file = part.name + ".prt";
        part.geometryFile = part.name + "_prt.stp";
        // Dividing by 7 makes long decimal fractions for the number formatting: part 1 gets about
        // 0.125142857, while part 7 gets a short 0.126.
        part.mass = 0.125 + p * 1e-3 / 7.0;
        for (int i = 0; i < 3; ++i)
            part.centerOfMass[i] = std::sin(p + i) * 37.0;
        for (int i = 0; i < 6; ++i)
            part.inertia[i] = (i < 3 ? 1.0 : 1e-3) * (1.0 + std::cos(p * 0.37 + i)) / 3.0;
        d.parts.push_back(part);
    }
    d.instances.reserve(kInstances);
    for (int n = 0; n < kInstances; ++n) {
        InstanceData instance;
        // Instance 12345 takes part 2345, since 12345 % 10000 = 2345, and the copy number 12345 /
        // 10000 = 1. The reference stays valid because parts no longer grows at this point.
        const PartData& part = d.parts[n % kParts];
        // XML forbids a bare less-than sign in an attribute value, so instance names need
        // escaping, which part names do not.
        instance.name = part.name + "<" + std::to_string(n / kParts) + ">";
        instance.uid = 100 + n;
        instance.entityUid = part.uid;
        const double angle = n * 0.001;
        const double c = std::cos(angle), s = std::sin(angle);
        // A turn about the z axis by n thousandths of a radian, row by row.
        const double rotation[9] = {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
        for (int i = 0; i < 9; ++i)
            instance.rotation[i] = rotation[i];
        // Instance 3 gets 3 * 12.5 / 3 = 12.5 as its base, so 12.5, 13.5 and 14.5. The remainder
        // by 97 makes the positions repeat.
        for (int i = 0; i < 3; ++i)
            instance.translation[i] = (n % 97) * 12.5 / 3.0 + i;
        for (int k = 0; k < 4; ++k)
            instance.colours[k] = {0.2 + k * 0.1, 0.5, 0.75 / 3.0, 1.0};
        instance.shininess = 0.3;
        d.instances.push_back(instance);
    }
    return d;
}

// The first call builds both documents, whichever is asked for; later calls return references to
// the same two, which live until the program ends.
const Description& description(bool accented) {
    static const Description ascii = makeDescription(false);
    static const Description local = makeDescription(true);
    return accented ? local : ascii;
}

const char* const kColourNames[4] = {mbixml::AMBIENT, mbixml::DIFFUSE, mbixml::SPECULAR, mbixml::EMISSIVE};

// The first call makes the folder and later ones share it, so main can remove the benchmarks'
// files in one step. If it cannot be made, the program ends with status 1.
fs::path benchFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "bench_xml_writer_XXXXXX").string();
        // mkdtemp overwrites the six X in place with a unique suffix, so it needs a writable
        // string, and pattern holds the real name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        return fs::path(pattern);
    }();
    return folder;
}

// Sends the document tag by tag without building a tree here. Elements and attributes must keep
// the names and order used in writeWithPugixml, or the two benchmarks no longer write the same
// document. The result is that of Close, so the caller learns of a failure at the end.
bool writeWithXMLWriter(const std::string& path, bool accented) {
    const Description& d = description(accented);
    XMLWriter writer(path);
    // Attributes go between OpenStartTag and the call that ends the tag: CloseStartTag where
    // children follow, CloseEmptyElement where none do. An element with children needs a
    // WriteEndTag of the same name later.
    writer.OpenStartTag(mbixml::ROOT_ELEMENT);
    writer.WriteStringAttribute("version", mbixml::FORMAT_VERSION);
    writer.WriteStringAttribute("xmlns", mbixml::NAMESPACE_URN);
    writer.WriteStringAttribute("xmlns:xsi", mbixml::XSI_NAMESPACE);
    writer.CloseStartTag();
    writer.OpenStartTag(mbixml::ROOT_ASSEMBLY);
    writer.WriteStringAttribute("name", "bench");
    writer.WriteStringAttribute("uid", "bench_asm");
    writer.CloseStartTag();
    writer.WriteStartTag(mbixml::INSTANCE_TREE);
    for (const InstanceData& instance : d.instances) {
        writer.OpenStartTag(mbixml::INSTANCE);
        writer.WriteStringAttribute("name", instance.name);
        writer.WriteIntAttribute("uid", instance.uid);
        writer.WriteStringAttribute("entityUid", instance.entityUid);
        writer.CloseStartTag();
        writer.WriteStartTag(mbixml::TRANSFORM);
        writer.WriteNumberListElement(mbixml::ROTATION, instance.rotation, 9);
        writer.WriteTripleElement(mbixml::TRANSLATION, instance.translation[0], instance.translation[1],
                                  instance.translation[2]);
        writer.WriteEndTag(mbixml::TRANSFORM);
        writer.WriteStartTag(mbixml::VISUAL_PROPERTIES);
        for (int k = 0; k < 4; ++k) {
            writer.OpenStartTag(kColourNames[k]);
            writer.WriteDoubleAttribute("r", instance.colours[k].r);
            writer.WriteDoubleAttribute("g", instance.colours[k].g);
            writer.WriteDoubleAttribute("b", instance.colours[k].b);
            writer.WriteDoubleAttribute("a", instance.colours[k].a);
            writer.CloseEmptyElement();
        }
        writer.WriteNumberElement(mbixml::SHININESS, instance.shininess);
        writer.WriteEndTag(mbixml::VISUAL_PROPERTIES);
        writer.WriteEndTag(mbixml::INSTANCE);
    }
    writer.WriteEndTag(mbixml::INSTANCE_TREE);
    writer.WriteEndTag(mbixml::ROOT_ASSEMBLY);
    writer.WriteStartTag(mbixml::PARTS);
    for (const PartData& part : d.parts) {
        writer.OpenStartTag(mbixml::PART);
        writer.WriteStringAttribute("name", part.name);
        writer.WriteStringAttribute("uid", part.uid);
        writer.CloseStartTag();
        writer.OpenStartTag(mbixml::PART_FILE);
        writer.WriteStringAttribute("name", part.file);
        writer.WriteStringAttribute("type", "ProEngineer Part");
        writer.CloseEmptyElement();
        writer.WriteStartTag(mbixml::MASS_PROPERTIES);
        writer.WriteNumberElement(mbixml::MASS, part.mass);
        writer.WriteTripleElement(mbixml::CENTER_OF_MASS, part.centerOfMass[0], part.centerOfMass[1],
                                  part.centerOfMass[2]);
        writer.WriteNumberListElement(mbixml::INERTIA, part.inertia, 6);
        writer.WriteEndTag(mbixml::MASS_PROPERTIES);
        writer.OpenStartTag("GeometryFile");
        writer.WriteStringAttribute("name", part.geometryFile);
        writer.WriteStringAttribute("type", "STEP");
        writer.CloseEmptyElement();
        writer.WriteEndTag(mbixml::PART);
    }
    writer.WriteEndTag(mbixml::PARTS);
    writer.WriteEndTag(mbixml::ROOT_ELEMENT);
    return writer.Close();
}

// The DOM library has no number lists: lists are formatted with the writer's own number text.
std::string numberList(const double* values, int count) {
    std::string text;
    char buffer[xmlnumber::kMaxLength];
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        // Magnitudes below 1e-16 become a plain zero, which also drops the sign of -0.0: instance
        // 0 has a sine of 0, so the second entry of its rotation is -0.0.
        const double v = std::fabs(values[i]) < 1e-16 ? 0.0 : values[i];
        // The result of format is taken as the length of the text, so buffer needs no terminating
        // zero and can be reused for the next number.
        text.append(buffer, xmlnumber::format(buffer, v));
    }
    return text;
}

// Names reach the DOM as UTF-8, made from the local code page as the writer makes them.
std::string utf8(const std::string& local) {
    return util::to_utf8_String(local);
}

// Builds the whole tree in memory and saves it in one call at the end, so its time covers nodes,
// copies of text and output. The result is false when the file cannot be saved.
bool writeWithPugixml(const std::string& path, bool accented) {
    const Description& d = description(accented);
    pugi::xml_document document;
    // Appended ahead of the root element because nodes are saved in document order, and XML allows
    // the declaration nowhere but at the start.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "no";
    pugi::xml_node root = document.append_child(mbixml::ROOT_ELEMENT);
    root.append_attribute("version") = mbixml::FORMAT_VERSION;
    root.append_attribute("xmlns") = mbixml::NAMESPACE_URN;
    root.append_attribute("xmlns:xsi") = mbixml::XSI_NAMESPACE;
    pugi::xml_node rootAssembly = root.append_child(mbixml::ROOT_ASSEMBLY);
    rootAssembly.append_attribute("name") = "bench";
    rootAssembly.append_attribute("uid") = "bench_asm";
    pugi::xml_node tree = rootAssembly.append_child(mbixml::INSTANCE_TREE);
    for (const InstanceData& instance : d.instances) {
        pugi::xml_node node = tree.append_child(mbixml::INSTANCE);
        // pugixml copies the text during the assignment, so the temporary string may die at the
        // end of the statement.
        node.append_attribute("name") = utf8(instance.name).c_str();
        node.append_attribute("uid") = instance.uid;
        node.append_attribute("entityUid") = utf8(instance.entityUid).c_str();
        pugi::xml_node transform = node.append_child(mbixml::TRANSFORM);
        transform.append_child(mbixml::ROTATION).text() = numberList(instance.rotation, 9).c_str();
        transform.append_child(mbixml::TRANSLATION).text() = numberList(instance.translation, 3).c_str();
        pugi::xml_node visual = node.append_child(mbixml::VISUAL_PROPERTIES);
        for (int k = 0; k < 4; ++k) {
            pugi::xml_node colour = visual.append_child(kColourNames[k]);
            const double values[4] = {instance.colours[k].r, instance.colours[k].g, instance.colours[k].b,
                                      instance.colours[k].a};
            const char* names[4] = {"r", "g", "b", "a"};
            // A count of 1 gives the bare number with no separator. Going through numberList keeps
            // pugixml's own formatting of doubles out, so the digits match the writer's.
            for (int i = 0; i < 4; ++i)
                colour.append_attribute(names[i]) = numberList(&values[i], 1).c_str();
        }
        visual.append_child(mbixml::SHININESS).text() = numberList(&instance.shininess, 1).c_str();
    }
    pugi::xml_node parts = root.append_child(mbixml::PARTS);
    for (const PartData& part : d.parts) {
        pugi::xml_node node = parts.append_child(mbixml::PART);
        node.append_attribute("name") = utf8(part.name).c_str();
        node.append_attribute("uid") = utf8(part.uid).c_str();
        pugi::xml_node file = node.append_child(mbixml::PART_FILE);
        file.append_attribute("name") = utf8(part.file).c_str();
        file.append_attribute("type") = "ProEngineer Part";
        pugi::xml_node mass = node.append_child(mbixml::MASS_PROPERTIES);
        mass.append_child(mbixml::MASS).text() = numberList(&part.mass, 1).c_str();
        mass.append_child(mbixml::CENTER_OF_MASS).text() = numberList(part.centerOfMass, 3).c_str();
        mass.append_child(mbixml::INERTIA).text() = numberList(part.inertia, 6).c_str();
        pugi::xml_node geometry = node.append_child("GeometryFile");
        geometry.append_attribute("name") = utf8(part.geometryFile).c_str();
        geometry.append_attribute("type") = "STEP";
    }
    // One line per tag, no indentation, like the streaming writer.
    return document.save_file(path.c_str(), "", pugi::format_indent, pugi::encoding_utf8);
}

// Gives 0 when the size cannot be read, for example because no file was written, so the caller
// gets a zero byte count instead of an exception.
std::uintmax_t fileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

// The benchmarks' argument picks the document: 0 ASCII names, 1 names beyond ASCII.
void BM_XMLWriter(benchmark::State& state) {
    const bool accented = state.range(0) != 0;
    const std::string path = (benchFolder() / "xmlwriter.xml").string();
    // Builds the data before the clock starts; the first iteration would otherwise pay for making
    // both documents.
    description(accented);
    for (auto _ : state) {
        if (!writeWithXMLWriter(path, accented)) {
            // SkipWithError does not leave the loop by itself, so the break is needed. The
            // reporter then leaves this run out of its results.
            state.SkipWithError("XMLWriter could not write the file");
            break;
        }
    }
    // Iterations overwrite the file with the same document, so its final size times their number
    // is the count of bytes written.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize(path)));
}

// Measures the bound. The bytes are produced and read back into memory ahead of the loop, so the
// timed part is one open, one fwrite and one close.
void BM_RawWrite(benchmark::State& state) {
    const std::string source = (benchFolder() / "source.xml").string();
    const std::string path = (benchFolder() / "raw.xml").string();
    writeWithXMLWriter(source, state.range(0) != 0);
    std::ifstream in(source, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // The order of the tests matters: fclose is skipped for a null file but still runs after a
        // short fwrite, so the handle is not leaked. Its result counts because buffered bytes may
        // be written out as late as the close.
        if (file == nullptr || std::fclose(file) != 0 || !ok) {
            state.SkipWithError("raw write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Conversion of names, number text, tree building and saving all fall inside the timed iteration.
void BM_Pugixml(benchmark::State& state) {
    const bool accented = state.range(0) != 0;
    const std::string path = (benchFolder() / "pugixml.xml").string();
    description(accented);
    for (auto _ : state) {
        if (!writeWithPugixml(path, accented)) {
            state.SkipWithError("pugixml could not save the file");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize(path)));
}

// UseRealTime measures by wall clock, so waiting for the disk counts too. It also appends
// /real_time to the run name, after the /0 or /1 that Arg adds, and main looks results up by these
// names.
BENCHMARK(BM_XMLWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Console output plus the throughput of each way, for the ratios at the end: with repetitions, the
// median of them (the machine may be busy with other work), else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Prints as usual first, then keeps the throughput under the run name, which lacks the suffix
    // of an aggregate, so that median and single results share their keys.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("bytes_per_second");
            if (counter == run.counters.end() || run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    median[name] = counter->second.value;
            } else {
                // With repetitions a later one overwrites the one before, which has no effect on
                // the ratios as throughput prefers the median.
                single[name] = counter->second.value;
            }
        }
    }
    // Gives 0.0 for a name without a result, for example one that failed or that a filter left
    // out; main treats 0 as missing.
    double throughput(const std::string& name) const {
        const auto found = median.find(name);
        if (found != median.end())
            return found->second;
        const auto one = single.find(name);
        return one == single.end() ? 0.0 : one->second;
    }

  private:
    std::map<std::string, double> median;
    std::map<std::string, double> single;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Tested before the benchmarks run, so a mistyped option ends the program before a folder is
    // made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Has to wait for the last benchmark, as they share the folder. If none has asked for it, this
    // call makes the folder and removes it at once.
    fs::remove_all(benchFolder());

    const auto mb = [&](const std::string& name) { return reporter.throughput(name) / 1e6; };
    for (const char* document : {"0", "1"}) {
        // Rebuilds the names that the registrations give, for example BM_XMLWriter/0/real_time. If
        // the arguments or the time mode change there but not here, the lookups find nothing and
        // give 0.
        const std::string arg = std::string("/") + document + "/real_time";
        const double writer = mb("BM_XMLWriter" + arg);
        const double raw = mb("BM_RawWrite" + arg);
        const double dom = mb("BM_Pugixml" + arg);
        std::printf("\n%s names, MB/s: XMLWriter %.1f, one fwrite %.1f, pugixml %.1f\n",
                    document[0] == '0' ? "ASCII" : "Local code page", writer, raw, dom);
        // Skips the ratios, and with them a division by zero, when one of the three has no result.
        // A writer at 600 MB/s against 1000 for the plain write gives 0.60.
        if (writer > 0 && raw > 0 && dom > 0) {
            std::printf("XMLWriter / one fwrite = %.2f (target >= 0.5)\n", writer / raw);
            std::printf("XMLWriter / pugixml    = %.2f (target >= 3.0)\n", writer / dom);
        }
    }
    return 0;
}
