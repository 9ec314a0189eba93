// Units, mass and visual properties, frames and geometry files of the description.
#include <cmath>

#include "DocumentActivator.h"
#include "SwText.h"
#include "SwXMLTranslator.h"
#include "TranslatorFailure.h"
#include "XMLWriter.h"
#include "com/ComBstr.h"
#include "mbixml.h"
#include "platform/CodePage.h"
#include "platform/Path.h"
#include "solidworks/IMassProperty.h"
#include "solidworks/IModelDocExtension.h"
#include "vyr_toolkit/util.h"

namespace {

// Mass property values below this are numeric noise of SolidWorks and written as 0.
constexpr double kNoise = 5e-16;

// Compares the magnitude, so tiny negatives go to zero too: -3e-16 becomes 0.0, while 2e-15 and
// exactly 5e-16 pass unchanged.
double Denoise(double value) {
    return std::fabs(value) < kNoise ? 0.0 : value;
}

// User-preference integer of the unit SolidWorks writes STL files in (length unit codes).
constexpr long kStlUnitPreference = 211;
// Has to stay the code that LengthUnitName calls "meter", because both are the fallback for a
// document unit without a name.
constexpr long kMetreCode = 2;

// The description's name of a length unit code; none for a code it has no name for.
const char* LengthUnitName(long code) {
    // A null result is an expected answer, not an error: for code 5, say, ExportModelUnits falls
    // back to "meter" and raises unsupportedLengthUnit.
    switch (code) {
        case 0:
            return "millimeter";
        case 1:
            return "centimeter";
        case 2:
            return "meter";
        case 3:
            return "inch";
        case 4:
            return "foot";
        case 8:
            return "micrometer";
        default:
            return nullptr;
    }
}

// Throws instead of returning an empty pointer, so callers use the result without checking it.
com::ComPtr<IModelDocExtension> Extension(IModelDoc2* document) {
    com::ComPtr<IModelDocExtension> extension;
    if (FAILED(document->get_Extension(extension.put())) || !extension)
        ThrowCallFailure("get_Extension");
    return extension;
}

}  // namespace

// The model units follow the root document, whereas the data units are fixed. The call also leaves
// lengthUnitCode and unsupportedLengthUnit set for the root until the next document's units are
// written.
void SwXMLTranslator::ExportDocumentUnits() {
    ExportModelUnits(rootDocument.get());
    writer->OpenStartTag(mbixml::DATA_UNITS);
    writer->WriteStringAttribute("mass", "kilogram");
    writer->WriteStringAttribute("length", "meter");
    writer->CloseEmptyElement();
}

void SwXMLTranslator::ExportModelUnits(IModelDoc2* document) {
    // The flag is a member and outlives the call; without this reset, one document with an unnamed
    // unit would force metres on the STL files of later ones.
    unsupportedLengthUnit = false;
    std::vector<long> units;
    if (FAILED(document->GetUnits(&units)) || units.empty())
        ThrowCallFailure("GetUnits");
    // Kept in a member because SaveGeometryFile reads it later to choose the STL unit. A part's
    // units must therefore be written before its geometry file is saved, or the file takes the
    // unit of the preceding document.
    lengthUnitCode = units[0];
    const char* length = LengthUnitName(lengthUnitCode);
    if (length == nullptr) {
        unsupportedLengthUnit = true;
        length = "meter";
    }
    writer->OpenStartTag(mbixml::MODEL_UNITS);
    writer->WriteStringAttribute("mass", "kilogram");
    writer->WriteStringAttribute("length", length);
    writer->CloseEmptyElement();
}

// Every SolidWorks value is fetched and checked before the first tag is written, so a failing call
// throws without leaving a half-written mass element behind.
void SwXMLTranslator::ExportMassProperties(IModelDoc2* document) {
    const com::ComPtr<IModelDocExtension> extension = Extension(document);
    com::ComPtr<IMassProperty> massProperty;
    if (FAILED(extension->CreateMassProperty(massProperty.put())) || !massProperty)
        ThrowCallFailure("CreateMassProperty");
    double mass = 0.0;
    if (FAILED(massProperty->get_Mass(&mass)))
        ThrowCallFailure("get_Mass");
    double center[3] = {0.0, 0.0, 0.0};
    if (FAILED(massProperty->IGetCenterOfMass(center)))
        ThrowCallFailure("IGetCenterOfMass");
    sw::VariantArray inertia;
    if (FAILED(massProperty->GetMomentOfInertia(0, &inertia)))
        ThrowCallFailure("GetMomentOfInertia");
    // Nine doubles or nothing: any other result is not read.
    if (inertia.elementType != VT_R8 || inertia.values.size() < 9)
        throw UserMessage{"  GetMomentOfInertia failed"};
    const std::vector<double>& i = inertia.values;
    writer->WriteStartTag(mbixml::MASS_PROPERTIES);
    writer->WriteNumberElement(mbixml::MASS, mass);
    writer->WriteTripleElement(mbixml::CENTER_OF_MASS, Denoise(center[0]), Denoise(center[1]),
                               Denoise(center[2]));
    // The nine values are a 3x3 matrix in a row: 0, 4 and 8 are the diagonal, 5, 6 and 1 the yz,
    // zx and xy terms. The off-diagonal terms change sign, so 0.2 at index 5 is written as -0.2 in
    // fourth place. Keep this order, since the list carries no labels.
    const double six[6] = {Denoise(i[0]),  Denoise(i[4]),  Denoise(i[8]),
                           -Denoise(i[5]), -Denoise(i[6]), -Denoise(i[1])};
    writer->WriteNumberListElement(mbixml::INERTIA, six, 6);
    writer->WriteEndTag(mbixml::MASS_PROPERTIES);
}

// Expects at least nine values, as the indices used run up to 8; the size is not checked here, so
// the caller has to ensure it.
void SwXMLTranslator::ExportVisualProperties(const std::vector<double>& values) {
    const double red = values[0];
    const double green = values[1];
    const double blue = values[2];
    // Turns transparency into opacity: 0 gives an alpha of 1, and 0.25 gives 0.75.
    const double alpha = 1.0 - values[7];
    const std::pair<const char*, double> terms[4] = {{mbixml::AMBIENT, values[3]},
                                                     {mbixml::DIFFUSE, values[4]},
                                                     {mbixml::SPECULAR, values[5]},
                                                     {mbixml::EMISSIVE, values[8]}};
    writer->WriteStartTag(mbixml::VISUAL_PROPERTIES);
    // Each term is the one base colour scaled by its own coefficient: red 0.8 with a diffuse
    // coefficient of 0.5 gives r = 0.4. Alpha is not scaled and is the same in all four elements.
    for (const auto& [element, coefficient] : terms) {
        writer->OpenStartTag(element);
        writer->WriteDoubleAttribute("r", red * coefficient);
        writer->WriteDoubleAttribute("g", green * coefficient);
        writer->WriteDoubleAttribute("b", blue * coefficient);
        writer->WriteDoubleAttribute("a", alpha);
        writer->CloseEmptyElement();
    }
    writer->WriteNumberElement(mbixml::SHININESS, values[6]);
    writer->WriteEndTag(mbixml::VISUAL_PROPERTIES);
}

// With frames switched off no element appears at all; switched on, a document without a matching
// coordinate system still gets an empty one.
void SwXMLTranslator::ExportFrames(IModelDoc2* document) {
    if (!exportFrames)
        return;
    DocumentActivator activator(application.get(), document, rootDocument.get());
    writer->WriteStartTag(mbixml::FRAMES);
    WithinElement(mbixml::FRAMES, [&] {
        com::ComPtr<IFeature> feature;
        if (FAILED(document->IFirstFeature(feature.put())))
            ThrowCallFailure("IFirstFeature");
        while (feature) {
            BSTR typeName = nullptr;
            if (FAILED(feature->GetTypeName2(&typeName)))
                ThrowCallFailure("GetTypeName2");
            // Only the document's top-level feature chain is walked; sub-features are not entered.
            if (swtext::Take(typeName) == "CoordSys")
                ExportFrame(feature.get(), document);
            com::ComPtr<IFeature> next;
            if (FAILED(feature->IGetNextFeature(next.put())))
                ThrowCallFailure("IGetNextFeature");
            feature = next;
        }
    });
}

void SwXMLTranslator::ExportFrame(IFeature* feature, IModelDoc2* document) {
    BSTR nameText = nullptr;
    if (FAILED(feature->Name(&nameText)))
        ThrowCallFailure("Name");
    const std::string name = swtext::Take(nameText);
    // The text may stand anywhere in the name, not just at its start, and an empty framePrefix
    // lets every coordinate system through.
    if (name.find(framePrefix) == std::string::npos)
        return;
    const com::ComPtr<IModelDocExtension> extension = Extension(document);
    com::ComBstr wideName(platform::CodePage::localToWide(name));
    com::ComPtr<IMathTransform> transform;
    // Asked for before the element is opened, so a coordinate system without a transform is left
    // out whole and the export goes on.
    if (FAILED(extension->GetCoordinateSystemTransformByName(wideName.get(), transform.put())) || !transform)
        return;
    writer->OpenStartTag(mbixml::FRAME);
    writer->WriteStringAttribute("name", name);
    writer->WriteStringAttribute("uid", name);
    writer->CloseStartTag();
    WithinElement(mbixml::FRAME, [&] { ExportTransform(transform.get()); });
}

// For a part "arm" in configuration "A/B" the STEP name is "arm_A-B_sldprt.STEP". Configuration
// "A,B" would give the same name, which is why SaveGeometryFile checks who owns a name.
std::string SwXMLTranslator::MakeGeometryFileName(const PartEntry& entry, GeometryFormat format) {
    std::string name = swtext::ModelBaseName(entry.document.get()) + "_" + entry.currentConfiguration;
    for (char c : {'/', '\\', ',', '^'})
        name = util::replace_char(name, c, '-');
    long type = 0;
    if (FAILED(entry.document->GetType(&type)))
        ThrowCallFailure("GetType");
    // The suffix keeps a part and an assembly of the same base name from sharing one file.
    name += type == 2 ? "_sldasm" : "_sldprt";
    name += format == GeometryFormat::STL ? ".STL" : ".STEP";
    return name;
}

std::string SwXMLTranslator::SaveGeometryFile(const std::string& uid, PartEntry& entry,
                                              GeometryFormat format) {
    const std::string name = MakeGeometryFileName(entry, format);
    const auto saved = savedGeometryFiles.find(name);
    if (saved != savedGeometryFiles.end()) {
        // The same part asking again gets the remembered outcome. That includes the empty name of
        // a failed save, which is thus neither retried nor reported twice.
        if (saved->second.first == uid)
            return saved->second.second;
        // Another part's file of the same name: pointing this part at it would give it a wrong shape.
        ReportProblem(uid, name,
                      "The geometry file name is that of the part " + saved->second.first +
                          ". The part has been exported without a geometry file.");
        return std::string();
    }
    const std::string path = platform::joinPath(xmlFolder, name);
    const bool stl = format == GeometryFormat::STL;
    // -1 marks a preference that could not be read; it is then not written back below.
    long previous = -1;
    bool unitSet = false;
    if (stl) {
        if (FAILED(application->GetUserPreferenceIntegerValue(kStlUnitPreference, &previous)))
            previous = -1;
        VARIANT_BOOL set = VARIANT_FALSE;
        // An STL file carries no unit of its own, so it must be saved in the unit ExportModelUnits
        // wrote: code 3 for an inch document, code 2 where "meter" stood in for an unnamed unit.
        const long unit = unsupportedLengthUnit ? kMetreCode : lengthUnitCode;
        unitSet = SUCCEEDED(application->SetUserPreferenceIntegerValue(kStlUnitPreference, unit, &set)) &&
                  set != VARIANT_FALSE;
    }
    com::ComBstr widePath(platform::CodePage::localToWide(path));
    long errors = 0;
    long warnings = 0;
    VARIANT_BOOL written = VARIANT_FALSE;
    const HRESULT hr = entry.document->SaveAs4(widePath.get(), 0, 1, &errors, &warnings, &written);
    // Put back before the outcome of the save is judged, so a failed save does not leave the
    // user's STL unit changed.
    if (stl && unitSet && previous != -1) {
        VARIANT_BOOL set = VARIANT_FALSE;
        application->SetUserPreferenceIntegerValue(kStlUnitPreference, previous, &set);
    }
    // A save that says it did not write is as failed as one that returns a failure.
    const std::string result = SUCCEEDED(hr) && written != VARIANT_FALSE ? name : std::string();
    if (result.empty())
        ReportProblem(uid, name,
                      "SolidWorks could not save the geometry file " + path +
                          ". The part has been exported without a geometry file.");
    savedGeometryFiles[name] = {uid, result};
    return result;
}

void SwXMLTranslator::ExportGeometryFile(const std::string& uid, PartEntry& entry) {
    // Other format codes write no geometry, as in the other plug-ins.
    const bool known = geometryFormat == GeometryFormat::STL || geometryFormat == GeometryFormat::STEP;
    if (!entry.activated || !known)
        return;
    const std::string name = SaveGeometryFile(uid, entry, geometryFormat);
    // SaveGeometryFile has already reported the reason; the part simply stays without a geometry
    // element.
    if (name.empty())
        return;
    writer->OpenStartTag("GeometryFile");
    writer->WriteStringAttribute("name", name);
    writer->WriteStringAttribute("type", geometryFormat == GeometryFormat::STL ? "STL" : "STEP");
    writer->CloseEmptyElement();
}
