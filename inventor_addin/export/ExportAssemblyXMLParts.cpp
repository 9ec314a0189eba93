// The content of a Part element: mass properties, visual properties and the geometry file, which
// Inventor's own STEP or STL translator add-in writes into the output folder.
#include "inventor/InventorIds.h"
#include "inventor/InventorCodes.h"
#include <cmath>

#include "ExportAssemblyXML.h"
#include "Inventor2MbDefines.h"
#include "atl/ComError.h"
#include "com/ComBstr.h"
#include "mbixml.h"
#include "win32/AnsiText.h"
#include "platform/Path.h"

using latebound::Object;
using namespace inventor;

namespace {

constexpr const char* kSource = "ExportAssemblyXML";

// Class ids by which ItemById finds the translator add-ins.
constexpr const wchar_t* kStepTranslator = L"{90AF7F40-0C01-11D5-8E83-0010B541CD80}";
constexpr const wchar_t* kStlTranslator = L"{533E9A98-FC3B-11D4-8E7E-0010B541CD80}";

// Mass-property values below this are numeric noise of Inventor and written as 0.
double denoise(double value) {
    // The comparison is strict and ignores the sign: -3e-17 becomes 0, while 5e-16 itself is kept.
    return std::fabs(value) < 5e-16 ? 0.0 : value;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at each position and the
// loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Hands the HRESULT back instead of throwing, because callers answer a failure in different ways:
// some with Fail and a message, others with _com_error.
HRESULT createObject(IDispatch* factory, DISPID id, Object& out) {
    com::ComVariant value;
    const HRESULT hr = latebound::CallMethod(factory, id, {}, value.put());
    if (FAILED(hr))
        return hr;
    return latebound::ToObject(*value, out);
}

// The name is the index argument of the map's Value property. Callers ignore the result, so an
// option that cannot be set does not stop the translation.
HRESULT putOption(IDispatch* options, const wchar_t* name, int value) {
    com::ComBstr key(name);
    return latebound::PutProperty(options, dispid::NameValueMapValue, {latebound::Text(key.get())},
                                  latebound::PlainInt(value));
}

}  // namespace

// Each value is written only if it could be read, so the element may lack some children or be
// empty.
void ExportAssemblyXML::ExportMassProperties(IDispatch* massProperties) {
    writer->WriteStartTag(mbixml::MASS_PROPERTIES);
    double mass = 0.0;
    // The mass is written as read; only the centre and the inertia values go through denoise.
    if (SUCCEEDED(latebound::GetDouble(massProperties, dispid::Mass, mass)))
        writer->WriteNumberElement(mbixml::MASS, mass);
    Object center;
    double c[3];
    // All three coordinates must be readable, or no centre is written. The reads of Y and Z rely
    // on their ids following PointX directly.
    if (SUCCEEDED(latebound::GetObject(massProperties, dispid::CenterOfMass, center)) && center &&
        SUCCEEDED(latebound::GetDouble(center.get(), dispid::PointX, c[0])) &&
        SUCCEEDED(latebound::GetDouble(center.get(), dispid::PointX + 1, c[1])) &&
        SUCCEEDED(latebound::GetDouble(center.get(), dispid::PointX + 2, c[2])))
        writer->WriteTripleElement(mbixml::CENTER_OF_MASS, denoise(c[0]), denoise(c[1]), denoise(c[2]));
    double m[6] = {0, 0, 0, 0, 0, 0};
    if (SUCCEEDED(latebound::CallMethod(
            massProperties, dispid::XYZMomentsOfInertia,
            {latebound::RefDouble(&m[0]), latebound::RefDouble(&m[1]), latebound::RefDouble(&m[2]),
             latebound::RefDouble(&m[3]), latebound::RefDouble(&m[4]), latebound::RefDouble(&m[5])}))) {
        // The call gives xx, yy, zz, xy, yz, zx; the format wants xx, yy, zz, yz, zx, xy.
        const double inertia[6] = {denoise(m[0]), denoise(m[1]), denoise(m[2]),
                                   denoise(m[4]), denoise(m[5]), denoise(m[3])};
        writer->WriteNumberListElement(mbixml::INERTIA, inertia, 6);
    }
    writer->WriteEndTag(mbixml::MASS_PROPERTIES);
}

void ExportAssemblyXML::ExportVisualProperties(IDispatch* style) {
    if (style == nullptr)
        return;
    double alpha = 0.0;
    double shininess = 0.0;
    // Failed reads are tolerated: opacity and shininess then stay 0.
    latebound::GetDouble(style, dispid::Opacity, alpha);
    latebound::GetDouble(style, dispid::Shininess, shininess);
    writer->WriteStartTag(mbixml::VISUAL_PROPERTIES);
    const std::pair<const char*, DISPID> colours[] = {{mbixml::AMBIENT, dispid::GetAmbientColor},
                                                      {mbixml::DIFFUSE, dispid::GetDiffuseColor},
                                                      {mbixml::SPECULAR, dispid::GetSpecularColor},
                                                      {mbixml::EMISSIVE, dispid::GetEmissiveColor}};
    for (const auto& [element, getter] : colours) {
        // Set anew for each colour, so a failed getter gives black and not the colour before it.
        BYTE rgb[3] = {0, 0, 0};
        latebound::CallMethod(
            style, getter,
            {latebound::RefByte(&rgb[0]), latebound::RefByte(&rgb[1]), latebound::RefByte(&rgb[2])});
        writer->OpenStartTag(element);
        // Bytes from 0 to 255 become fractions from 0 to 1, so 51 gives 0.2. The style's one
        // opacity serves as alpha for all four colours.
        writer->WriteDoubleAttribute("r", rgb[0] / 255.0);
        writer->WriteDoubleAttribute("g", rgb[1] / 255.0);
        writer->WriteDoubleAttribute("b", rgb[2] / 255.0);
        writer->WriteDoubleAttribute("a", alpha);
        writer->CloseEmptyElement();
    }
    // Scales by a hundredth: a shininess of 50 is written as 0.5.
    writer->WriteNumberElement(mbixml::SHININESS, shininess / 100.0);
    writer->WriteEndTag(mbixml::VISUAL_PROPERTIES);
}

// The file is translated before the element is written, and an empty name means no file, so the
// XML names only files whose translation succeeded.
void ExportAssemblyXML::ExportGeometryFile(IDispatch* document) {
    const bool step = geometryFormat == GeometryFormat::STEP;
    const std::string name = step ? ExportStepFile(document) : ExportStlFile(document);
    if (name.empty())
        return;
    writer->OpenStartTag("GeometryFile");
    // The bare file name, without the output folder.
    writer->WriteStringAttribute("name", name);
    writer->WriteStringAttribute("type", step ? "STEP" : "STL");
    writer->CloseEmptyElement();
}

std::string ExportAssemblyXML::ExportStepFile(IDispatch* document) {
    return TranslateGeometryFile(document, true);
}

std::string ExportAssemblyXML::ExportStlFile(IDispatch* document) {
    return TranslateGeometryFile(document, false);
}

// Builds the name from the display name, a type marker and a hash of the internal name: a part
// shown as "Arm.ipt" or "Arm" gives "Arm_ipt_", the hash and ".STEP". The hash separates documents
// that share a display name. TranslateGeometryFile uses the result as its cache key, so it must
// come out the same for the same document.
std::string ExportAssemblyXML::MakeGeometryFileName(IDispatch* document, GeometryFormat format) {
    std::wstring internal;
    std::wstring display;
    latebound::GetText(document, dispid::InternalName, internal);
    latebound::GetText(document, dispid::DisplayName, display);
    std::string name = win32::AnsiText::fromWide(display);
    const bool part = latebound::Answers(document, iid::PartDocument);
    const std::string extension = part ? ".ipt" : ".iam";
    const std::string marker = part ? "_ipt" : "_iam";
    // The search is case-sensitive and covers the whole name: "Arm.ipt:1" becomes "Arm_ipt:1",
    // while "Arm.IPT" gets the marker appended.
    if (name.find(extension) != std::string::npos)
        replaceAll(name, extension, marker);
    else
        name += marker;
    // Slashes would be taken for folders when the name is joined to the output path.
    for (char& c : name)
        if (c == '\\' || c == '/' || c == ',')
            c = '_';
    return name + "_" + HashText(win32::AnsiText::fromWide(internal)) +
           (format == GeometryFormat::STEP ? ".STEP" : ".STL");
}

// Maps the document's length unit to the value of the ExportUnits option. The result 1 is a signal
// to the caller to write nothing; a unit not listed gets 4, like 11268.
int ExportAssemblyXML::TranslatorUnitsCode(IDispatch* document) {
    Object units;
    long length = 0;
    if (FAILED(latebound::GetObject(document, dispid::UnitsOfMeasure, units)))
        Fail(2146, "  get_UnitsOfMeasure failed.");
    if (FAILED(latebound::GetInt(units.get(), dispid::LengthUnits, length)))
        Fail(2150, "  get_LengthUnits failed.");
    switch (length) {
        case 11272:
            return 2;
        case 11273:
            return 3;
        case 11268:
            return 4;
        case 11269:
            return 5;
        case 11270:
            return 6;
        case 11271:
            return 7;
        case 11274:
        case 11275:
            return 1;
        default:
            return 4;
    }
}

std::string ExportAssemblyXML::TranslateGeometryFile(IDispatch* document, bool step) {
    const std::string file =
        MakeGeometryFileName(document, step ? GeometryFormat::STEP : GeometryFormat::STL);
    // Each file is translated at most once per export; a failure is not retried.
    const auto known = geometryFiles.find(file);
    // May be the empty name of an earlier failure. Only outcomes that reach the end of this method
    // are recorded; an exception leaves no entry.
    if (known != geometryFiles.end())
        return known->second;
    const std::string path = platform::joinPath(outputFolder, file);

    Object addIns;
    if (FAILED(latebound::GetObject(application.get(), dispid::ApplicationAddIns, addIns)))
        Fail(step ? 2217 : 2312, "  get_ApplicationAddIns failed");
    com::ComBstr classId(step ? kStepTranslator : kStlTranslator);
    com::ComVariant found;
    Object addIn;
    Object translator;
    // Both flags are passed so that the call works whether ItemById is exposed as a method or as a
    // property. The query for the translator interface rejects an add-in of another type, which
    // ends like a missing one, with text 1037 thrown.
    if (FAILED(latebound::Invoke(addIns.get(), dispid::ItemById, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                 {latebound::Text(classId.get())}, found.put())) ||
        FAILED(latebound::ToObject(*found, addIn)) || !addIn ||
        FAILED(addIn.queryInterface(iid::TranslatorAddIn, translator)) || !translator)
        throw LoadResourceText(1037);

    Object transientObjects;
    Object context;
    Object options;
    HRESULT hr = latebound::GetObject(application.get(), dispid::TransientObjects, transientObjects);
    if (SUCCEEDED(hr))
        hr = createObject(transientObjects.get(), dispid::CreateTranslationContext, context);
    if (FAILED(hr))
        throw _com_error(hr);
    if (FAILED(createObject(transientObjects.get(), dispid::CreateNameValueMap, options)))
        Fail(step ? 2235 : 2330, "  CreateNameValueMap failed");

    com::ComVariant hasOptions;
    // Besides answering whether there are options, this call fills the map with the translator's
    // defaults, so our own options must be put after it to take effect.
    hr = latebound::CallMethod(translator.get(), dispid::HasSaveCopyAsOptions,
                               {latebound::Dispatch(document), latebound::Dispatch(context.get()),
                                latebound::Dispatch(options.get())},
                               hasOptions.put());
    if (FAILED(hr))
        throw _com_error(hr);
    bool written = false;
    // A translator that reports no options is not run, and the document counts as not written.
    if (hasOptions->vt == VT_BOOL && hasOptions->boolVal != VARIANT_FALSE) {
        // A yard or mile document has no unit the translator knows: nothing is written for it.
        const int code = TranslatorUnitsCode(document);
        if (code != 1) {
            putOption(options.get(), L"ExportUnits", code);
            latebound::PutProperty(context.get(), dispid::ContextType,
                                   latebound::Int(code::FileBrowseIOMechanism));
            Object medium;
            if (FAILED(createObject(transientObjects.get(), dispid::CreateDataMedium, medium)))
                Fail(step ? 2256 : 2351, "  CreateDataMedium failed");
            com::ComBstr fileName(win32::AnsiText::toWide(path));
            if (FAILED(latebound::PutProperty(medium.get(), dispid::DataMediumFileName,
                                              latebound::Text(fileName.get()))))
                Fail(step ? 2258 : 2353, "  put_FileName failed");
            // Only the STL translator is given a resolution; for STEP the unit is the only option
            // set here.
            if (!step)
                putOption(options.get(), L"Resolution", 1);
            written = SUCCEEDED(latebound::CallMethod(
                translator.get(), dispid::SaveCopyAs,
                {latebound::Dispatch(document), latebound::Dispatch(context.get()),
                 latebound::Dispatch(options.get()), latebound::Dispatch(medium.get())}));
        }
    }
    std::string result;
    // The failure branch also covers documents for which SaveCopyAs was not tried, such as those
    // with unit code 1.
    if (written)
        result = file;
    else
        DebugLogLine(kSource, step ? 2272 : 2372, "  SaveAs failed for: " + path);
    // Recorded for failures too: the empty name is what keeps a later occurrence of the same
    // document from starting the translator again.
    geometryFiles[file] = result;
    return result;
}
