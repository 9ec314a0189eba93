/*
 * Writes the active assembly as one XML document: units first, then the root assembly with its
 * instance tree, then the distinct sub-assemblies and the distinct parts. The instance walk has to
 * run before the last two lists, because it fills the shared state they read:
 * subAssemblyOccurrences, flexibleAssemblies and partDocuments. The uid built by EntityUid ties an
 * instance to the assembly or part element it places. Failed calls travel as thrown std::string
 * texts, on which WithinElement closes the open elements; constraints and joints that did not
 * translate collect in errorText instead and are reported after the XML is closed.
 */
#include "inventor/InventorIds.h"
#include "inventor/InventorCodes.h"
#include "ExportAssemblyXML.h"

#include <cwctype>

#include "ErrorFile.h"
#include "Inventor2MbDefines.h"
#include "atl/ComError.h"
#include "win32/AnsiText.h"
#include "win32/Clock.h"
#include "win32/FileSystem.h"
#include "win32/SplitPath.h"
#include "mbixml.h"

using latebound::Object;
using namespace inventor;

namespace {

constexpr const char* kSource = "ExportAssemblyXML";

std::string narrow(const std::wstring& text) {
    return win32::AnsiText::fromWide(text);
}

// The result of the read is not checked: on failure the caller gets whatever GetText left in a
// string that started out empty, and the export goes on.
std::wstring readText(IDispatch* object, DISPID id) {
    std::wstring text;
    latebound::GetText(object, id, text);
    return text;
}

// An unreadable flag counts as false. For Suppressed this means that an occurrence whose state
// cannot be read is still exported.
bool readFlag(IDispatch* object, DISPID id) {
    bool flag = false;
    if (FAILED(latebound::GetBool(object, id, flag)))
        return false;
    return flag;
}

}  // namespace

// Compares in three passes: lower-cased letters over the common length, then length, then case.
// "ab" sorts before "abc" by length. "bolt" and "Bolt" tie in the first two passes, and the third
// puts "bolt" first because its differing letter is lower case. Uids that differ only in case
// therefore remain two separate keys in the sets and the part map.
bool UidLess::operator()(const std::wstring& a, const std::wstring& b) const {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const wint_t x = std::towlower(static_cast<wint_t>(a[i]));
        const wint_t y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Texts that differ only in case: the lower-case letter first, as the user's locale sorts them.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return std::iswlower(static_cast<wint_t>(a[i])) != 0;
    // Identical texts must compare as not less in both directions, or the sets and the map could
    // not recognise a duplicate.
    return false;
}

ExportAssemblyXML::ExportAssemblyXML(IDispatch* app) : ExportBase(app) {}

// The body parts made during the walk stay open until here because ExportParts still reads their
// attributes, mass and geometry long after ExportInstance created them. The argument of Close is
// Inventor's SkipSave, so they are discarded without a prompt to save.
ExportAssemblyXML::~ExportAssemblyXML() {
    writer.reset();
    for (const Object& document : temporaryDocuments)
        latebound::CallMethod(document.get(), dispid::Close, {latebound::Bool(true)});
}

// Logs the text and throws it as a std::string, the one type WithinElement catches, so the
// elements it guards get their end tags while the text travels up. The line number only serves the
// debug log.
void ExportAssemblyXML::Fail(int line, const std::string& text) {
    DebugLogLine(kSource, line, text);
    throw text;
}

// "gear.xml" gives "gear_error.txt". The comparison is case-sensitive, so "gear.XML" keeps its
// ending and gives "gear.XML_error.txt"; a path shorter than the extension is left whole as well.
std::string ExportAssemblyXML::ErrorReportPath(const std::string& xmlPath) {
    const std::string extension = ".xml";
    std::string stem = xmlPath;
    if (stem.size() >= extension.size() &&
        stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0)
        stem.erase(stem.size() - extension.size());
    return stem + "_error.txt";
}

// The table follows the order of the consecutive codes: 11283 is index 0, "kilogram", and 11287 is
// index 4, "ounce". The range check must change together with the table, since it is what keeps
// the index inside it. Any other code gives UNKNOWN, which ExportModelUnits turns into a failure.
std::string ExportAssemblyXML::MassUnitName(long code) {
    static const char* names[] = {"kilogram", "gram", "slug", "lbmass", "ounce"};
    return code >= 11283 && code <= 11287 ? names[code - 11283] : mbixml::UNKNOWN;
}

// Works like MassUnitName with eight codes: 11268 is index 0, "centimeter", 11272 is index 4,
// "inch", and 11275 is index 7, "mile".
std::string ExportAssemblyXML::LengthUnitName(long code) {
    static const char* names[] = {"centimeter", "millimeter", "meter", "micron",
                                  "inch",       "foot",       "yard",  "mile"};
    return code >= 11268 && code <= 11275 ? names[code - 11268] : mbixml::UNKNOWN;
}

std::string ExportAssemblyXML::TimeStamp() {
    return win32::Clock::date() + "||" + win32::Clock::time();
}

// Joins display name and internal name, so two documents that are both shown as "Bolt.ipt" still
// get different uids. The same text is the key of the sets and the part map, the entityUid of an
// instance and the uid of an assembly or part element; changing its form in one place would break
// those references.
std::wstring ExportAssemblyXML::EntityUid(IDispatch* document) {
    return readText(document, dispid::DisplayName) + L"_" + readText(document, dispid::InternalName);
}

// Runs the whole export and returns normally only when the XML is complete and nothing was
// reported. Every other outcome leaves as an exception, including the one where the XML is
// complete but errorText holds entries.
void ExportAssemblyXML::Export() {
    // Entries of an earlier run must not reach this run's report or make a clean run end in the
    // error message.
    errorText.clear();
    AttachActiveDocument();
    const std::string path = GetXmlFilePath();
    writer = std::make_unique<XMLWriter>(win32::FileSystem::nativePath(path).value_or(std::string()));
    // An XML file that cannot be written ends as a failure, never with the success message.
    if (!writer->IsOpen())
        throw std::string("  The XML file could not be opened: ") + path;

    // Attributes can only be written between OpenStartTag and CloseStartTag, or CloseEmptyElement
    // for an element without content; the same order holds throughout the export.
    writer->OpenStartTag(mbixml::ROOT_ELEMENT);
    writer->WriteStringAttribute("version", mbixml::FORMAT_VERSION);
    writer->WriteStringAttribute("xmlns", mbixml::NAMESPACE_URN);
    writer->WriteStringAttribute("xmlns:xsi", mbixml::XSI_NAMESPACE);
    writer->CloseStartTag();

    const std::string user = narrow(readText(application.get(), dispid::UserName));
    writer->OpenStartTag("Created");
    writer->WriteStringAttribute("by", user);
    writer->WriteStringAttribute("on", TimeStamp());
    writer->WriteStringAttribute("using", mbixml::GENERATOR_TEXT);
    // The version is optional: when it cannot be read, the "from" attribute is left out and the
    // export continues.
    Object version;
    if (SUCCEEDED(latebound::GetObject(application.get(), dispid::SoftwareVersion, version)) && version)
        writer->WriteStringAttribute(
            "from", "Autodesk Inventor " + narrow(readText(version.get(), dispid::DisplayVersion)));
    writer->CloseEmptyElement();

    // The order is fixed by data as well as by the format. ExportDocumentUnits stores the root's
    // unit codes that later ExportModelUnits calls compare against, and ExportRootAssembly walks
    // the instances that the last two calls list.
    WithinElement(mbixml::ROOT_ELEMENT, [&] {
        ExportDocumentUnits();
        ExportRootAssembly();
        ExportAssemblies();
        ExportParts();
    });
    // Closing is checked before the report is considered, so a failed write is the error the user
    // sees even when constraint errors were gathered too.
    if (!writer->Close())
        throw std::string("  The XML file could not be written completely: ") + path;

    // By now the XML file is closed and complete, so this exception leaves no element open. It
    // carries both paths, and the report is written first because the message points to it.
    if (!errorText.empty()) {
        WriteErrorReport(path);
        throw Message(1033, win32::AnsiText::toWide(path), win32::AnsiText::toWide(ErrorReportPath(path)));
    }
}

void ExportAssemblyXML::WriteErrorReport(const std::string& xmlPath) {
    // The user is told of the report only when it is there to read.
    const std::string reportPath = ErrorReportPath(xmlPath);
    // A path that cannot be converted and a file that cannot be written end in the same failure.
    const auto native = win32::FileSystem::nativePath(reportPath);
    if (!native || !WriteErrorFile(*native, errorText + "\n"))
        throw std::string("  The error report could not be written: ") + reportPath;
}

// Writes two unit elements with different roles: the model units are those set in the root
// document, while the data units are constant because the numbers in the file are in Inventor's
// internal units whatever the user has chosen.
void ExportAssemblyXML::ExportDocumentUnits() {
    ExportModelUnits(assemblyDocument.get(), true);
    writer->OpenStartTag(mbixml::DATA_UNITS);
    writer->WriteStringAttribute("mass", "kilogram");
    writer->WriteStringAttribute("length", "centimeter");
    writer->CloseEmptyElement();
}

// The root always gets a units element. Another document gets one only if its mass or length code
// differs from the root's: under a root in millimeter (11269), a part in millimeter with the same
// mass unit writes nothing, while a part in inch (11272) writes its own element. A missing element
// thus means the root's units apply.
void ExportAssemblyXML::ExportModelUnits(IDispatch* document, bool isRoot) {
    Object units;
    long mass = 0;
    long length = 0;
    if (FAILED(latebound::GetObject(document, dispid::UnitsOfMeasure, units)))
        Fail(2058, "  get_UnitsOfMeasure failed.");
    if (FAILED(latebound::GetInt(units.get(), dispid::MassUnits, mass)))
        Fail(2062, "  get_MassUnits failed.");
    if (FAILED(latebound::GetInt(units.get(), dispid::LengthUnits, length)))
        Fail(2066, "  get_LengthUnits failed.");
    if (isRoot) {
        SetDocumentUnits(mass, length);
        // Kept as read, because these are the values later documents are compared with;
        // ExportDocumentUnits must therefore run before any assembly or part is written.
        rootMassCode = mass;
        rootLengthCode = length;
    }
    // Against the root's codes as read: a root in micron, yard or mile still matches its own unit.
    if (!isRoot && mass == rootMassCode && length == rootLengthCode)
        return;
    // Both names are resolved before the start tag is opened, so an unsupported unit stops the
    // export without a half-written units element.
    const std::string massName = MassUnitName(mass);
    if (massName == mbixml::UNKNOWN)
        throw std::string("Unsupported mass unit type");
    const std::string lengthName = LengthUnitName(length);
    if (lengthName == mbixml::UNKNOWN)
        throw std::string("Unsupported length unit type");
    writer->OpenStartTag(mbixml::MODEL_UNITS);
    writer->WriteStringAttribute("mass", massName);
    writer->WriteStringAttribute("length", lengthName);
    writer->CloseEmptyElement();
}

// Opens the start tag before entering WithinElement and closes it inside, after the attributes.
// The instance tree is written to the file and at the same time collects the sub-assemblies and
// parts for the later lists. The root's constraints and joints are written without the flexibility
// test that ExportAssembly applies to sub-assemblies.
void ExportAssemblyXML::ExportRootAssembly() {
    Object definition;
    if (FAILED(latebound::GetObject(assemblyDocument.get(), dispid::AssemblyComponentDefinition, definition)))
        Fail(311, "  get_ComponentDefinition failed.");
    writer->OpenStartTag(mbixml::ROOT_ASSEMBLY);
    WithinElement(mbixml::ROOT_ASSEMBLY, [&] {
        ExportModelAttributes(assemblyDocument.get());
        writer->CloseStartTag();
        ExportModelFile(assemblyDocument.get());
        ExportInstanceTree(definition.get(), subAssemblyOccurrences);
        ExportConstraints(definition.get());
        ExportJoints(definition.get());
    });
}

// Must be called while a start tag is open. The uid written here is the one instances name in
// entityUid, or in transientUid for a body part. A null document adds no attributes.
void ExportAssemblyXML::ExportModelAttributes(IDispatch* document) {
    if (document == nullptr)
        return;
    writer->WriteStringAttribute("name", narrow(readText(document, dispid::DisplayName)));
    writer->WriteStringAttribute("uid", narrow(EntityUid(document)));
    writer->WriteStringAttribute("version", narrow(readText(document, dispid::RevisionId)));
}

// Chooses the element by the file's extension and writes the file name without its folder.
void ExportAssemblyXML::ExportModelFile(IDispatch* document) {
    const auto parts = win32::splitPath(narrow(readText(document, dispid::FullFileName)));
    const char* element = nullptr;
    const char* type = nullptr;
    if (parts.extension == ".iam" || parts.extension == ".IAM") {
        element = mbixml::ASSEMBLY_FILE;
        type = "Inventor Assembly";
    } else if (parts.extension == ".ipt" || parts.extension == ".IPT") {
        element = mbixml::PART_FILE;
        type = "Inventor Part";
    } else {
        // The format knows no third kind of model file.
        return;
    }
    writer->OpenStartTag(element);
    writer->WriteStringAttribute("name", parts.name + parts.extension);
    writer->WriteStringAttribute("type", type);
    writer->CloseEmptyElement();
}

void ExportAssemblyXML::ExportInstanceTree(IDispatch* definition, std::vector<Object>& list) {
    Object occurrences;
    if (FAILED(latebound::GetObject(definition, dispid::Occurrences, occurrences)))
        Fail(1621, "  get_Occurrences failed.");
    writer->WriteStartTag(mbixml::INSTANCE_TREE);
    WithinElement(mbixml::INSTANCE_TREE, [&] { ExportInstances(occurrences.get(), nullptr, list); });
}

// Walks one level of the tree; ExportInstance calls back here for the sub-occurrences, passing its
// own occurrence as the parent. Inventor collections count from 1. An item that cannot be read, or
// whose export returns a failure code, is logged and skipped while its siblings are still written;
// a thrown text or COM error ends the walk.
void ExportAssemblyXML::ExportInstances(IDispatch* occurrences, IDispatch* parent,
                                        std::vector<Object>& list) {
    long count = 0;
    // A collection that cannot be counted would silently drop its instances.
    const HRESULT counted = latebound::GetInt(occurrences, dispid::Count, count);
    // This is a COM error and not a text, so WithinElement does not catch it and writes no end
    // tags.
    if (FAILED(counted))
        throw _com_error(counted);
    for (long index = 1; index <= count; ++index) {
        com::ComVariant value;
        Object occurrence;
        if (FAILED(latebound::GetProperty(occurrences, dispid::Item, {latebound::Int(index)}, value.put())) ||
            FAILED(latebound::ToObject(*value, occurrence)) || !occurrence) {
            DebugLogLine(kSource, 1667, "  get_Item failed.");
            continue;
        }
        if (FAILED(ExportInstance(occurrence.get(), parent, list)))
            DebugLogLine(kSource, 1670, "  ExportInstance failed.");
    }
}

// Writes one occurrence with its placement and, for an assembly, everything below it, and records
// the document it refers to. The failure codes returned near the top come before the start tag is
// opened, so the caller can skip the occurrence without leaving an open element behind.
HRESULT ExportAssemblyXML::ExportInstance(IDispatch* occurrence, IDispatch* parent,
                                          std::vector<Object>& list) {
    // A suppressed occurrence is no failure, hence S_OK: nothing is logged, and neither it nor its
    // children or its document enter the file on its account.
    if (readFlag(occurrence, dispid::Suppressed))
        return S_OK;
    Object definition;
    Object document;
    HRESULT hr = latebound::GetObject(occurrence, dispid::Definition, definition);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 1705, "  get_Definition failed");
        return hr;
    }
    hr = latebound::GetObject(definition.get(), dispid::DefinitionDocument, document);
    if (FAILED(hr)) {
        DebugLogLine(kSource, 1709, "  get_Document failed");
        return hr;
    }

    const std::string name = narrow(readText(occurrence, dispid::Name));
    std::wstring entityUid = EntityUid(document.get());
    // The type decides both the attributes and whether the walk descends, so an occurrence without
    // a readable type stops the export instead of being guessed.
    long documentType = 0;
    hr = latebound::GetInt(occurrence, dispid::DefinitionDocumentType, documentType);
    if (FAILED(hr))
        throw _com_error(hr);
    const bool visible = readFlag(occurrence, dispid::Visible);
    const bool flexible = readFlag(occurrence, dispid::Flexible);
    const bool grounded = readFlag(occurrence, dispid::Grounded);
    const bool bodyCapture = readFlag(occurrence, dispid::BodyCapture);
    LONG styleKind = 0;
    Object style;
    com::ComVariant styleValue;
    // If either the call or the conversion fails, both the style and its kind are cleared, so the
    // later tests see no style at all and never a kind without its object.
    if (FAILED(latebound::CallMethod(occurrence, dispid::GetRenderStyle, {latebound::RefInt(&styleKind)},
                                     styleValue.put())) ||
        FAILED(latebound::ToObject(*styleValue, style))) {
        style.reset();
        styleKind = 0;
    }

    writer->OpenStartTag(mbixml::INSTANCE);
    writer->WriteStringAttribute("name", name);
    // Only deviations from the default are written: a missing "visible" stands for a visible
    // instance, a missing "grounded" for one that is not.
    if (!visible)
        writer->WriteStringAttribute("visible", "false");
    if (grounded)
        writer->WriteStringAttribute("grounded", "true");
    // The occurrence name doubles as the instance's uid. ExportInstancePath writes the same names
    // as the steps of a constraint's path, so the two must stay identical for the path to find its
    // instance.
    writer->WriteStringAttribute("uid", name);
    if (documentType == code::AssemblyDocument) {
        // A single flexible occurrence is enough to put the uid in the set. If "Sub:1" is rigid
        // and "Sub:2" flexible, the list holds only "Sub:1", yet the assembly's constraints are
        // written, because ExportAssemblies reads the set after the whole walk.
        writer->WriteStringAttribute("entityUid", narrow(entityUid));
        if (flexible)
            flexibleAssemblies.insert(entityUid);
        else
            writer->WriteStringAttribute("rigid", "true");
        // Each sub-assembly is written once, from its first occurrence: holding the later ones
        // would make the walk's memory grow with the instance count.
        if (listedAssemblies.insert(entityUid).second)
            list.push_back(Object(occurrence));
    } else if (documentType == code::PartDocument) {
        Object partDocument;
        // The result is not checked because partDocument simply stays null on failure; both uses
        // below test it, and the instance is then written without a part entry.
        document.queryInterface(iid::PartDocument, partDocument);
        bool transient = false;
        std::wstring transientUid;
        // An occurrence with its own captured body no longer has the shape of its part file. It
        // gets a temporary part document, which takes the place of the original for the part list.
        if (bodyCapture && partDocument) {
            Object partDefinition;
            if (FAILED(latebound::GetObject(partDocument.get(), dispid::PartComponentDefinition,
                                            partDefinition)))
                Fail(1811, "  get_ComponentDefinition");
            Object bodyDocument;
            Object bodyDefinition;
            const HRESULT created = CreateBodyPart(occurrence, partDocument.get(), partDefinition.get(),
                                                   bodyDocument, bodyDefinition);
            if (SUCCEEDED(created) && bodyDocument) {
                partDocument = bodyDocument;
                transientUid = EntityUid(bodyDocument.get());
                transient = true;
                // Ownership passes to the list so that the destructor closes the document. If
                // creation failed but still left a document, it is closed at once below and the
                // instance falls back to the original part.
                temporaryDocuments.push_back(bodyDocument);
            } else if (bodyDocument) {
                latebound::CallMethod(bodyDocument.get(), dispid::Close, {latebound::Bool(true)});
            }
        }
        // Written before entityUid is overwritten: the attribute names the original part, while
        // the map key becomes the temporary part's uid. Each captured body thus gets its own part
        // entry and cannot merge with the original.
        writer->WriteStringAttribute("entityUid", narrow(entityUid));
        if (transient) {
            writer->WriteStringAttribute("transientUid", narrow(transientUid));
            entityUid = transientUid;
        }
        if (partDocument) {
            const bool partLook =
                style && (styleKind == code::PartStyleSource || styleKind == code::MaterialStyleSource);
            // The first entry of a part stays; its look comes from the first occurrence that reports one.
            PartEntry& entry =
                partDocuments.emplace(entityUid, PartEntry{partDocument, Object(), transient}).first->second;
            if (partLook && !entry.style)
                entry.style = style;
        }
    } else {
        writer->WriteStringAttribute("entityUid", narrow(entityUid));
    }
    writer->CloseStartTag();

    Object matrix;
    hr = latebound::GetObject(occurrence, dispid::Transformation, matrix);
    if (FAILED(hr))
        Fail(1849, "  get_Transformation");
    // Occurrence placements are given in the space of the top assembly, but nested instances are
    // written relative to their parent. With pure translations, a parent at x = 10 and a child at
    // x = 12 give x = 2. A top-level occurrence has no parent and keeps its matrix as read.
    if (parent != nullptr) {
        Object parentMatrix;
        if (FAILED(latebound::GetObject(parent, dispid::Transformation, parentMatrix)))
            Fail(1858, "  get_Transformation failed.");
        if (FAILED(latebound::CallMethod(parentMatrix.get(), dispid::Invert, {})))
            Fail(1861, "  Invert failed.");
        // Relative to the parent occurrence: the inverse of its placement times this one's.
        if (FAILED(latebound::CallMethod(matrix.get(), dispid::PreMultiplyBy,
                                         {latebound::Dispatch(parentMatrix.get())})))
            Fail(1864, "  PreMultiplyBy failed.");
    }
    ExportTransform(matrix.get());
    // An override belongs to this occurrence alone, so its look is written on the instance; part
    // and material styles went to the part entry above and are shared by its instances.
    if (styleKind == code::OverrideStyleSource && style)
        ExportVisualProperties(style.get());

    if (documentType == code::AssemblyDocument) {
        Object subOccurrences;
        hr = latebound::GetObject(occurrence, dispid::SubOccurrences, subOccurrences);
        if (FAILED(hr))
            Fail(1893, "  get_SubOccurrences");
        // On this branch WithinElement writes the instance's end tag after the children, or when a
        // text is thrown among them; the other branches write it themselves. Exactly one of them
        // must run, or the nesting breaks.
        if (latebound::Answers(subOccurrences.get(), iid::ComponentOccurrences))
            WithinElement(mbixml::INSTANCE, [&] { ExportInstances(subOccurrences.get(), occurrence, list); });
        else
            writer->WriteEndTag(mbixml::INSTANCE);
    } else {
        writer->WriteEndTag(mbixml::INSTANCE);
    }
    return hr;
}

// Writes nine rotation values and three translation values in the order GetMatrixTransform fills
// them.
void ExportAssemblyXML::ExportTransform(IDispatch* matrix) {
    double rotation[9];
    double translation[3];
    GetMatrixTransform(matrix, rotation, translation);
    writer->WriteStartTag(mbixml::TRANSFORM);
    writer->WriteNumberListElement(mbixml::ROTATION, rotation, 9);
    writer->WriteNumberListElement(mbixml::TRANSLATION, translation, 3);
    writer->WriteEndTag(mbixml::TRANSFORM);
}

// Goes through the first occurrence of each distinct sub-assembly in walk order. One that cannot
// be resolved is logged and left out; the others are still written.
void ExportAssemblyXML::ExportAssemblies() {
    Object rootDefinition;
    if (FAILED(latebound::GetObject(assemblyDocument.get(), dispid::AssemblyComponentDefinition,
                                    rootDefinition)))
        Fail(184, "  get_ComponentDefinition failed.");
    writer->WriteStartTag(mbixml::ASSEMBLIES);
    WithinElement(mbixml::ASSEMBLIES, [&] {
        for (const Object& occurrence : subAssemblyOccurrences) {
            Object definition;
            if (FAILED(latebound::GetObject(occurrence.get(), dispid::Definition, definition))) {
                DebugLogLine(kSource, 199, "  get_Definition failed.");
                continue;
            }
            Object assemblyDefinition;
            if (FAILED(definition.queryInterface(iid::AssemblyComponentDefinition, assemblyDefinition)) ||
                !assemblyDefinition) {
                DebugLogLine(kSource, 209,
                             narrow(readText(occurrence.get(), dispid::Name)) +
                                 "  is not a AssemblyComponentDefinition");
                continue;
            }
            Object document;
            if (FAILED(latebound::GetObject(definition.get(), dispid::DefinitionDocument, document))) {
                DebugLogLine(kSource, 216, "  get_Document failed.");
                continue;
            }
            Object assembly;
            document.queryInterface(iid::AssemblyDocument, assembly);
            ExportAssembly(assembly.get(), assemblyDefinition.get());
        }
    });
}

// Takes document and definition of the same assembly. Its instances are not repeated here, since
// the root's tree already contains them at every level.
void ExportAssemblyXML::ExportAssembly(IDispatch* document, IDispatch* definition) {
    if (document == nullptr || definition == nullptr)
        return;
    const std::wstring uid = EntityUid(document);
    // The insert both tests and marks: a uid already in the set means the element exists, and a
    // second one would make the uid ambiguous.
    if (!writtenAssemblies.insert(uid).second)
        return;
    writer->OpenStartTag(mbixml::ASSEMBLY);
    WithinElement(mbixml::ASSEMBLY, [&] {
        ExportModelAttributes(document);
        writer->CloseStartTag();
        ExportModelUnits(document, false);
        ExportModelFile(document);
        // An assembly whose occurrences are all rigid is placed as one unit, so its inner
        // constraints and joints are left out.
        if (flexibleAssemblies.count(uid) != 0) {
            ExportConstraints(definition);
            ExportJoints(definition);
        }
    });
}

// Runs through the map in the order of UidLess, so the order of the parts does not follow the
// order of the instances.
void ExportAssemblyXML::ExportParts() {
    writer->WriteStartTag(mbixml::PARTS);
    WithinElement(mbixml::PARTS, [&] {
        for (const auto& entry : partDocuments)
            ExportPart(entry.second);
    });
}

void ExportAssemblyXML::ExportPart(const PartEntry& entry) {
    Object document;
    entry.document.queryInterface(iid::Document, document);
    Object definition;
    latebound::GetObject(document.get(), dispid::PartComponentDefinition, definition);
    writer->OpenStartTag(mbixml::PART);
    WithinElement(mbixml::PART, [&] {
        // Has to come before CloseStartTag, like the model attributes. The flag tells the reader
        // why this part has no file element: its document is a temporary one without a model file
        // of its own to name.
        if (entry.transient)
            writer->WriteStringAttribute("transient", "true");
        ExportModelAttributes(document.get());
        writer->CloseStartTag();
        ExportModelUnits(document.get(), false);
        if (!entry.transient)
            ExportModelFile(document.get());
        // Mass properties are optional: if they cannot be read, the part is still written with its
        // geometry and look.
        Object massProperties;
        if (SUCCEEDED(latebound::GetObject(definition.get(), dispid::MassProperties, massProperties)) &&
            massProperties)
            ExportMassProperties(massProperties.get());
        ExportGeometryFile(document.get());
        // The style is null when no occurrence of the part reported a part or material look during
        // the walk.
        ExportVisualProperties(entry.style.get());
    });
}
