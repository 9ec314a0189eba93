/*
 * Writes the active SolidWorks assembly as one XML file: units, the root assembly with its
 * instance tree, sub-assemblies, then parts. The instance walk comes before the last two because
 * it fills subassemblyComponents, flexibleAssemblies and partEntries, from which they are written.
 * A failure the export cannot do without unwinds to Export, which closes the file and throws the
 * text, while lesser problems gather in errorText and are returned. The constructor changes
 * user-preference toggles and the destructor restores those it could read, so the object must live
 * for the whole export.
 */
#include "SwXMLTranslator.h"

#include <algorithm>
#include <cmath>

#include "ConfigurationSwitcher.h"
#include "DocumentActivator.h"
#include "ErrorReport.h"
#include "SwText.h"
#include "TranslatorFailure.h"
#include "XMLWriter.h"
#include "mbixml.h"
#include "solidworks/IAssemblyDoc.h"
#include "solidworks/IConfiguration.h"
#include "win32/AnsiText.h"
#include "win32/Clock.h"
#include "win32/SplitPath.h"

namespace {

// User-preference toggles set for the whole export: on, then off.
constexpr std::array<long, 6> kToggles = {71, 72, 69, 70, 191, 73};
// Entry i belongs to kToggles[i], so the two arrays must keep the same order and length.
constexpr std::array<bool, 6> kToggleValues = {true, true, false, false, false, false};

constexpr long kPartDocument = 1;
constexpr long kAssemblyDocument = 2;
constexpr long kSuppressed = 0;
constexpr long kLightweight = 1;

// Transform values below this are numeric noise of SolidWorks and written as 0.
constexpr double kNoise = 5e-16;

// 3e-16 becomes 0.0 while 5e-16 itself stays, because the comparison is strict. A negative zero
// also comes out as plain 0.0.
double Denoise(double value) {
    return std::fabs(value) < kNoise ? 0.0 : value;
}

// The texts of the add-in's string table that the translator uses, for when no loader is set.
std::string BuiltInText(int id) {
    // An identifier without a case, such as 17778, gives "Unknown Resource Identifier 17778"
    // instead of an empty text.
    switch (id) {
        case 17777:
            return "Only assembly document can be exported.";
        case 17779:
            return "An error occurred while processing constraint of the assembly. The constraint has been "
                   "ignored.";
        case 17780:
            return "Constraint is not supported. The constraint has been ignored.";
        case 17781:
            return "Constrained components are not resolved. Resolve components and try again. The "
                   "constraint "
                   "has been ignored.";
        case 17782:
            return "Constraint is not supported. The constraint has been exported as unknown constraint.";
        case 17783:
            return "Constraint geometry is not supported. The constraint geometry has been exported as "
                   "unknown "
                   "geometry.";
        default:
            return "Unknown Resource Identifier " + std::to_string(id);
    }
}

// A result the walk cannot do without: a failure ends it.
void Check(HRESULT hr, const char* call) {
    if (FAILED(hr))
        ThrowCallFailure(call);
}

// An interface result the walk cannot do without: a failure or nothing ends it.
template <class Interface>
Interface* Need(HRESULT hr, const com::ComPtr<Interface>& result, const char* call) {
    // A call may succeed and still hand back nothing, so both are tested. The pointer returned is
    // borrowed from result, which must outlive its use.
    if (FAILED(hr) || !result)
        ThrowCallFailure(call);
    return result.get();
}

// For callers that need the document. ExportChildInstances asks for it directly instead, because
// there a component without a document is tolerated.
com::ComPtr<IModelDoc2> ModelDoc(IComponent2* component) {
    com::ComPtr<IModelDoc2> document;
    Need(component->IGetModelDoc(document.put()), document, "IGetModelDoc");
    return document;
}

long DocumentType(IModelDoc2* document) {
    long type = 0;
    Check(document->GetType(&type), "GetType");
    return type;
}

std::string ActiveConfigurationName(IModelDoc2* document) {
    com::ComPtr<IConfiguration> configuration;
    Need(document->IGetActiveConfiguration(configuration.put()), configuration, "IGetActiveConfiguration");
    BSTR name = nullptr;
    if (FAILED(configuration->GetName(&name)))
        ThrowCallFailure("GetName");
    return swtext::Take(name);
}

std::string ReferencedConfiguration(IComponent2* component) {
    BSTR name = nullptr;
    if (FAILED(component->ReferencedConfiguration(&name)))
        ThrowCallFailure("ReferencedConfiguration");
    return swtext::Take(name);
}

std::vector<com::ComPtr<IComponent2>> Children(IComponent2* component) {
    long count = 0;
    Check(component->IGetChildrenCount(&count), "IGetChildrenCount");
    // Having no children is a valid answer, so a leaf yields an empty list without a call to
    // IGetChildren.
    if (count <= 0)
        return {};
    // Preset to null, so an entry the call leaves unfilled is recognised below.
    std::vector<IComponent2*> raw(static_cast<std::size_t>(count), nullptr);
    const HRESULT hr = component->IGetChildren(count, raw.data());
    std::vector<com::ComPtr<IComponent2>> children;
    bool complete = SUCCEEDED(hr);
    // Each pointer goes into a ComPtr before an error is raised, so the references received are
    // released even when the call failed or a child is missing. One null entry makes the whole
    // list a failure.
    for (IComponent2* child : raw) {
        com::ComPtr<IComponent2> held;
        held.attach(child);
        complete = complete && child != nullptr;
        children.push_back(std::move(held));
    }
    if (!complete)
        ThrowCallFailure("IGetChildren");
    return children;
}

// The children of the root component of the document's active configuration.
std::vector<com::ComPtr<IComponent2>> DocumentChildren(IModelDoc2* document) {
    com::ComPtr<IConfiguration> configuration;
    Need(document->IGetActiveConfiguration(configuration.put()), configuration, "IGetActiveConfiguration");
    com::ComPtr<IComponent2> root;
    Need(configuration->IGetRootComponent2(root.put()), root, "IGetRootComponent2");
    // The returned list holds its own references, so configuration and root may be released here.
    return Children(root.get());
}

bool IsFixed(IComponent2* component) {
    long fixed = 0;
    Check(component->GetFixedState(&fixed), "GetFixedState");
    // A state other than 1 counts as not fixed.
    return fixed == 1;
}

}  // namespace

SwXMLTranslator::SwXMLTranslator(ISldWorks* application, const std::string& xmlPath)
    : xmlPath(xmlPath),
      application(application),
      framePrefix(mbixml::FRAME_PREFIX_DEFAULT),
      loadString(BuiltInText) {
    // All values are read before the first is changed, so savedToggles holds the user's settings
    // even if setting one toggle should affect another.
    for (std::size_t i = 0; i < kToggles.size(); ++i) {
        VARIANT_BOOL value = VARIANT_FALSE;
        toggleRead[i] = SUCCEEDED(this->application->GetUserPreferenceToggle(kToggles[i], &value));
        savedToggles[i] = value != VARIANT_FALSE;
    }
    for (std::size_t i = 0; i < kToggles.size(); ++i)
        this->application->SetUserPreferenceToggle(kToggles[i],
                                                   kToggleValues[i] ? VARIANT_TRUE : VARIANT_FALSE);
}

SwXMLTranslator::~SwXMLTranslator() {
    writer.reset();
    // A toggle whose value was never read is left as the export set it rather than guessed.
    for (std::size_t i = 0; i < kToggles.size(); ++i)
        if (toggleRead[i])
            application->SetUserPreferenceToggle(kToggles[i], savedToggles[i] ? VARIANT_TRUE : VARIANT_FALSE);
}

std::string SwXMLTranslator::Text(int id) const {
    // The constructor already sets BuiltInText, so this fallback serves a loadString that has been
    // emptied since.
    return loadString ? loadString(id) : BuiltInText(id);
}

// Keeps tags paired: the caller writes the start tag, body writes the content, and the end tag
// follows whether body returns or throws a UserMessage. In nested elements the message passes
// through each level and closes them from the inside outwards.
void SwXMLTranslator::WithinElement(const char* name, const std::function<void()>& body) {
    try {
        body();
    } catch (const UserMessage&) {
        writer->WriteEndTag(name);
        throw;
    }
    writer->WriteEndTag(name);
}

// Returns the collected problem texts, empty when there were none, and throws std::string for a
// failure that ends the export. The handlers turn CallFailure and UserMessage into that type; the
// texts about opening and completing the file are std::string already and pass the handlers by.
std::string SwXMLTranslator::Export() {
    try {
        errorText.clear();
        com::ComPtr<IModelDoc2> active;
        if (FAILED(application->IActiveDoc2(active.put())))
            ThrowCallFailure("IActiveDoc2");
        com::ComPtr<IAssemblyDoc> assembly;
        // A part or a drawing has no IAssemblyDoc, so it is turned away here, as is having no
        // document open at all.
        if (!active || FAILED(active.queryInterface(IID_IAssemblyDoc, assembly)) || !assembly)
            throw UserMessage{Text(17777)};
        rootDocument = active;

        const win32::PathPieces<std::string> pieces = win32::splitPath(xmlPath);
        xmlFolder = pieces.drive + pieces.folder;
        BSTR revisionText = nullptr;
        if (FAILED(application->RevisionNumber(&revisionText)))
            ThrowCallFailure("RevisionNumber");
        const std::string revision = swtext::Take(revisionText);

        // The active document and the revision are settled before the writer exists, so a failure
        // up to here leaves the XML file untouched.
        writer = std::make_unique<XMLWriter>(xmlPath);
        if (!writer->IsOpen())
            throw std::string("The XML file could not be opened: ") + xmlPath;
        writer->OpenStartTag(mbixml::ROOT_ELEMENT);
        writer->WriteStringAttribute("version", mbixml::FORMAT_VERSION);
        writer->WriteStringAttribute("xmlns", mbixml::NAMESPACE_URN);
        writer->WriteStringAttribute("xmlns:xsi", mbixml::XSI_NAMESPACE);
        writer->CloseStartTag();
        writer->OpenStartTag("Created");
        writer->WriteStringAttribute("by", win32::AnsiText::getenv("USER").value_or(""));
        writer->WriteStringAttribute("on", TimeStamp());
        writer->WriteStringAttribute("using", mbixml::GENERATOR_TEXT);
        writer->WriteStringAttribute("from", "SolidWorks " + revision);
        writer->CloseEmptyElement();
        // The root start tag is complete by now, so a UserMessage from here on still gives the
        // root its end tag before Export closes the file.
        WithinElement(mbixml::ROOT_ELEMENT, [&] {
            ExportDocumentUnits();
            ExportRootAssembly();
            ExportAssemblies();
            ExportParts();
        });
        // The result of Close counts only on this path. In the handlers the text of the earlier
        // failure goes to the caller whatever Close returns.
        if (!writer->Close())
            throw std::string("The XML file could not be written completely: ") + xmlPath;
        return errorText;
    } catch (const CallFailure& failure) {
        if (writer)
            writer->Close();
        throw failure.text;
    } catch (const UserMessage& message) {
        if (writer)
            writer->Close();
        throw message.text;
    }
}

std::string SwXMLTranslator::TimeStamp() const {
    return win32::Clock::date() + "||" + win32::Clock::time();
}

// Adds an entry to errorText and lets the export go on, unlike the throwing helpers.
void SwXMLTranslator::ReportProblem(const std::string& subject, const std::string& name,
                                    const std::string& details) {
    errorText += FormatErrorEntry({subject}, name, details, true);
}

void SwXMLTranslator::CheckIdentity(long type, const std::string& name, const std::string& path) {
    // The key joins type and name, so a part and an assembly may share a name. emplace keeps the
    // path met first: with C:\a\BOLT.SLDPRT stored under "1:BOLT", the same path is accepted again
    // and C:\b\BOLT.SLDPRT throws. Two such models could otherwise get the same uid.
    const auto [known, added] = identityPaths.emplace(std::to_string(type) + ":" + name, path);
    if (!added && known->second != path)
        throw UserMessage{"Two different documents have the same name \"" + name + "\": " + known->second +
                          " and " + path + ". Rename one of them and try again."};
}

void SwXMLTranslator::ExportRootAssembly() {
    writer->OpenStartTag(mbixml::ROOT_ASSEMBLY);
    ExportModelAttributes(rootDocument.get());
    writer->CloseStartTag();
    WithinElement(mbixml::ROOT_ASSEMBLY, [&] {
        ExportModelFile(rootDocument.get());
        ExportInstanceTree();
        ExportConstraints(rootDocument.get());
        ExportFrames(rootDocument.get());
    });
}

void SwXMLTranslator::ExportModelAttributes(IModelDoc2* document) {
    // Everything is read before the first attribute, so a failed read leaves no half start tag.
    const std::string name = swtext::ModelBaseName(document);
    std::string uid = name;
    // A part's uid carries the configuration now active, as in "PLATE*:*Default", and must match
    // the entityUid that ExportInstance wrote. The caller therefore has to show the wanted
    // configuration first. An assembly keeps its bare name.
    if (DocumentType(document) == kPartDocument)
        uid += "*:*" + ActiveConfigurationName(document);
    long stamp = 0;
    Check(document->GetUpdateStamp(&stamp), "GetUpdateStamp");
    writer->WriteStringAttribute("name", name);
    writer->WriteStringAttribute("uid", uid);
    writer->WriteIntAttribute("version", static_cast<int>(stamp));
}

void SwXMLTranslator::ExportModelFile(IModelDoc2* document) {
    const win32::PathPieces<std::string> pieces = win32::splitPath(swtext::PathName(document));
    std::string fileName = pieces.name + pieces.extension;
    // Cuts everything up to and including the last caret: "a^b.SLDPRT" becomes "b.SLDPRT", and a
    // name without a caret stays whole.
    const std::size_t caret = fileName.rfind('^');
    if (caret != std::string::npos)
        fileName.erase(0, caret + 1);
    const long type = DocumentType(document);
    // Other document types get no file element. This returns before a tag is opened, so the XML
    // stays balanced.
    if (type != kAssemblyDocument && type != kPartDocument)
        return;
    writer->OpenStartTag(type == kAssemblyDocument ? mbixml::ASSEMBLY_FILE : mbixml::PART_FILE);
    writer->WriteStringAttribute("name", fileName);
    writer->WriteStringAttribute("type",
                                 type == kAssemblyDocument ? "SolidWorks Assembly" : "SolidWorks Part");
    writer->CloseEmptyElement();
}

void SwXMLTranslator::ExportInstanceTree() {
    com::ComPtr<IConfiguration> configuration;
    Need(rootDocument->IGetActiveConfiguration(configuration.put()), configuration,
         "IGetActiveConfiguration");
    com::ComPtr<IComponent2> root;
    Need(configuration->IGetRootComponent2(root.put()), root, "IGetRootComponent2");
    com::ComPtr<IAssemblyDoc> assembly;
    if (FAILED(rootDocument.queryInterface(IID_IAssemblyDoc, assembly)) || !assembly)
        ThrowCallFailure("ResolveAllLightWeightComponents");
    // Lightweight components are resolved before the walk, because ExportInstance ends the export
    // at one that is still lightweight.
    long status = 0;
    if (FAILED(assembly->ResolveAllLightWeightComponents(VARIANT_FALSE, &status)))
        ThrowCallFailure("ResolveAllLightWeightComponents");
    // Set before the walk starts: ExportInstance compares each parent with it to tell top-level
    // instances from nested ones.
    rootComponent = root;
    writer->WriteStartTag(mbixml::INSTANCE_TREE);
    WithinElement(mbixml::INSTANCE_TREE, [&] { ExportChildInstances(root.get(), true); });
}

// Settles for each child whether it is grounded, then writes the instances in the same order, so
// grounded and children share their index. At the top level the child itself answers. Inside a
// sub-assembly the answer comes from the child of the same name in the sub-assembly's own
// document.
void SwXMLTranslator::ExportChildInstances(IComponent2* component, bool topLevel) {
    const std::vector<com::ComPtr<IComponent2>> children = Children(component);
    std::vector<bool> grounded(children.size(), false);
    if (topLevel) {
        for (std::size_t i = 0; i < children.size(); ++i)
            grounded[i] = IsFixed(children[i].get());
    } else {
        com::ComPtr<IModelDoc2> document;
        if (FAILED(component->IGetModelDoc(document.put())))
            ThrowCallFailure("IGetModelDoc");
        std::vector<com::ComPtr<IComponent2>> own;
        std::vector<std::string> ownNames;
        // Declared after document and inside this branch, so the switcher ends while the document
        // is still held and before the recursion below starts.
        std::unique_ptr<ConfigurationSwitcher> switcher;
        if (document) {
            switcher =
                std::make_unique<ConfigurationSwitcher>(document.get(), ReferencedConfiguration(component));
            own = DocumentChildren(document.get());
            for (const auto& child : own)
                ownNames.push_back(swtext::InstanceName(swtext::ComponentName(child.get())));
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            // An instance without a namesake in its sub-assembly's document answers for itself.
            IComponent2* source = children[i].get();
            // For "sub-1/part-1" this is "part-1", the name the child carries in the
            // sub-assembly's own document, so the two can be compared.
            const std::string name = swtext::InstanceName(swtext::ComponentName(source));
            for (std::size_t j = 0; j < own.size(); ++j)
                if (ownNames[j] == name) {
                    source = own[j].get();
                    break;
                }
            grounded[i] = IsFixed(source);
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        ExportInstance(children[i].get(), component, grounded[i]);
}

// The attribute values are all read before the tag is opened, so a failed read leaves no
// half-written instance. On the way the model is recorded for the assembly and part sections.
void SwXMLTranslator::ExportInstance(IComponent2* component, IComponent2* parent, bool grounded) {
    long suppression = 0;
    Check(component->GetSuppression(&suppression), "GetSuppression");
    // A suppressed instance is left out together with everything below it, and it adds no model to
    // the later sections.
    if (suppression == kSuppressed)
        return;
    if (suppression == kLightweight)
        throw UserMessage{"Resolve all components and try again."};
    const com::ComPtr<IModelDoc2> document = ModelDoc(component);
    const long type = DocumentType(document.get());
    const std::string name = swtext::InstanceName(swtext::ComponentName(component));
    long visible = 1;
    Check(component->Visible(&visible), "Visible");
    const std::string path = swtext::PathName(document.get());
    const std::string modelName = win32::splitPath(path).name;
    std::string entityUid = modelName;
    bool rigid = false;
    if (type == kAssemblyDocument) {
        CheckIdentity(type, modelName, path);
        long solving = 0;
        Check(component->Solving(&solving), "Solving");
        // A model can end up in both sets when its instances differ. One flexible instance is
        // enough for ExportAssembly to write its constraints.
        rigid = solving != 1;
        (rigid ? rigidAssemblies : flexibleAssemblies).insert(modelName);
        // There is one entry for each instance, so a model can occur repeatedly; ExportAssembly
        // filters the repeats by name.
        subassemblyComponents.emplace_back(component);
    } else {
        CheckIdentity(type, modelName, path);
        const std::string configuration = ReferencedConfiguration(component);
        entityUid = modelName + "*:*" + configuration;
        // Two instances of PLATE in Default share the entry "PLATE*:*Default" and the document of
        // the first one, while another configuration gets an entry of its own.
        auto [entry, added] = partEntries.emplace(entityUid, PartEntry());
        if (added) {
            entry->second.document = document;
            entry->second.configurations.push_back(configuration);
        } else if (std::find(entry->second.configurations.begin(), entry->second.configurations.end(),
                             configuration) == entry->second.configurations.end()) {
            entry->second.configurations.push_back(configuration);
        }
        instancedPartModels.insert(modelName);
    }
    writer->OpenStartTag(mbixml::INSTANCE);
    writer->WriteStringAttribute("name", name);
    // visible, grounded and rigid are written only in the less usual case, so a missing attribute
    // means visible, not grounded and not rigid.
    if (visible == 0)
        writer->WriteStringAttribute("visible", "false");
    writer->WriteStringAttribute("uid", name);
    if (grounded)
        writer->WriteStringAttribute("grounded", "true");
    writer->WriteStringAttribute("entityUid", entityUid);
    if (rigid)
        writer->WriteStringAttribute("rigid", "true");
    writer->CloseStartTag();
    WithinElement(mbixml::INSTANCE, [&] {
        com::ComPtr<IMathTransform> transform;
        Need(component->get_Transform2(transform.put()), transform, "get_Transform2");
        // SolidWorks gives transforms relative to the root assembly, which already suits a
        // top-level instance. Further down, the parent's inverse is multiplied in to get the place
        // within the parent: without rotation, a child at x = 5 in a parent at x = 2 is written at
        // x = 3.
        if (parent != rootComponent.get()) {
            com::ComPtr<IMathTransform> parentTransform;
            Need(parent->get_Transform2(parentTransform.put()), parentTransform, "get_Transform2");
            com::ComPtr<IMathTransform> inverse;
            Need(parentTransform->IInverse(inverse.put()), inverse, "IInverse");
            com::ComPtr<IMathTransform> relative;
            Need(transform->IMultiply(inverse.get(), relative.put()), relative, "IMultiply");
            transform = relative;
        }
        ExportTransform(transform.get());
        std::vector<double> values;
        // Visual properties are optional: a failed read or fewer than nine numbers leaves them
        // out, and the instance is still written.
        if (SUCCEEDED(component->GetMaterialPropertyValues2(&values)) && values.size() >= 9)
            ExportVisualProperties(values);
        // The recursion runs inside this element, so the XML nests as the assembly does.
        if (type == kAssemblyDocument)
            ExportChildInstances(component, false);
    });
}

void SwXMLTranslator::ExportTransform(IMathTransform* transform) {
    std::vector<double> values;
    // Rotation and translation take the first twelve numbers; a shorter array is not read.
    if (FAILED(transform->GetArrayData(&values)) || values.size() < 12)
        ThrowCallFailure("GetArrayData");
    writer->WriteStartTag(mbixml::TRANSFORM);
    // The nine numbers are transposed: values 0 1 2 3 4 5 6 7 8 go out in the order 0 3 6 1 4 7 2
    // 5 8.
    const double rotation[9] = {values[0], values[3], values[6], values[1], values[4],
                                values[7], values[2], values[5], values[8]};
    writer->WriteNumberListElement(mbixml::ROTATION, rotation, 9);
    // Noise is removed here from the translation; the rotation numbers are passed on as read.
    const double translation[3] = {Denoise(values[9]), Denoise(values[10]), Denoise(values[11])};
    writer->WriteNumberListElement(mbixml::TRANSLATION, translation, 3);
    writer->WriteEndTag(mbixml::TRANSFORM);
}

void SwXMLTranslator::ExportAssemblies() {
    writer->WriteStartTag(mbixml::ASSEMBLIES);
    WithinElement(mbixml::ASSEMBLIES, [&] {
        // Copied: the list does not change while it is written, and each entry keeps its component.
        const std::vector<com::ComPtr<IComponent2>> components = subassemblyComponents;
        // The temporary ComPtr from ModelDoc lives until ExportAssembly has returned, so the bare
        // pointer stays valid for the whole call.
        for (const auto& component : components)
            ExportAssembly(ModelDoc(component.get()).get());
    });
}

void SwXMLTranslator::ExportAssembly(IModelDoc2* document) {
    const std::string name = swtext::ModelBaseName(document);
    // Later instances of a model end here. The name is enough as a key because CheckIdentity has
    // already stopped the export for two sub-assemblies of one name at different paths.
    if (!writtenAssemblies.insert(name).second)
        return;
    writer->OpenStartTag(mbixml::ASSEMBLY);
    ExportModelAttributes(document);
    writer->CloseStartTag();
    WithinElement(mbixml::ASSEMBLY, [&] {
        ExportModelUnits(document);
        ExportModelFile(document);
        // The instance walk is finished by now, so the set already covers each instance of this
        // model.
        if (flexibleAssemblies.count(name) != 0)
            ExportConstraints(document);
        ExportFrames(document);
    });
}

void SwXMLTranslator::ExportParts() {
    writer->WriteStartTag(mbixml::PARTS);
    WithinElement(mbixml::PARTS, [&] {
        for (auto& [uid, entry] : partEntries)
            ExportPart(uid, entry);
    });
}

void SwXMLTranslator::ExportPart(const std::string& uid, PartEntry& entry) {
    // Activated once for all configurations of the entry. The switcher in the loop ends before the
    // activator does, so an earlier configuration is restored before the activator may close the
    // document.
    DocumentActivator activator(application.get(), entry.document.get(), rootDocument.get());
    entry.activated = activator.IsActive();
    for (const std::string& configuration : entry.configurations) {
        entry.currentConfiguration = configuration;
        // Must come before ExportModelAttributes, which builds the uid from the active
        // configuration.
        ConfigurationSwitcher switcher(entry.document.get(), configuration);
        if (!switcher.IsShown()) {
            // Its Part element would describe another configuration than its instances use.
            ReportProblem(uid, configuration,
                          "The configuration could not be shown. The part has been ignored.");
            // Nothing has been written for this configuration yet, so skipping it leaves the XML
            // balanced.
            continue;
        }
        writer->OpenStartTag(mbixml::PART);
        ExportModelAttributes(entry.document.get());
        writer->CloseStartTag();
        WithinElement(mbixml::PART, [&] {
            ExportModelUnits(entry.document.get());
            ExportModelFile(entry.document.get());
            ExportMassProperties(entry.document.get());
            // When the document is the root or could not be activated, the Part element is still
            // written, but without a geometry file.
            if (entry.activated)
                ExportGeometryFile(uid, entry);
            std::vector<double> values;
            if (SUCCEEDED(entry.document->GetMaterialPropertyValues(&values)) && values.size() >= 9)
                ExportVisualProperties(values);
            ExportFrames(entry.document.get());
        });
    }
}
