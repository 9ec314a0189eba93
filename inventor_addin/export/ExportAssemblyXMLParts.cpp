// The content of a Part element: mass properties, visual properties and the geometry file, which
// Inventor's own STEP or STL translator add-in writes into the output folder.
#include <cmath>

#include "ComError.h"
#include "ExportAssemblyXML.h"
#include "ExportMessages.h"
#include "InventorDebugLog.h"
#include "InventorInterfaces.h"
#include "com/ComBstr.h"
#include "mbixml.h"
#include "win32/AnsiText.h"
#include "platform/Path.h"

using latebound::Object;

namespace {

constexpr const char* kSource = "ExportAssemblyXML";

constexpr DISPID kMass = 0x3008703;
constexpr DISPID kCenterOfMass = 0x3008706;
constexpr DISPID kMomentsOfInertia = 0x3008707;
constexpr DISPID kPointX = 0x4000933;
constexpr DISPID kAmbientColor = 0x3006C07;
constexpr DISPID kDiffuseColor = 0x3006C01;
constexpr DISPID kSpecularColor = 0x3006C03;
constexpr DISPID kEmissiveColor = 0x3006C05;
constexpr DISPID kAlpha = 0x3006C09;
constexpr DISPID kShininess = 0x3006C0A;
constexpr DISPID kApplicationAddIns = 0x3000125;
constexpr DISPID kTransientObjects = 0x3000139;
constexpr DISPID kItemById = 0x3001002;
constexpr DISPID kCreateTranslationContext = 0x3004901;
constexpr DISPID kCreateNameValueMap = 0x3004903;
constexpr DISPID kCreateDataMedium = 0x3004902;
constexpr DISPID kMapValue = 0x3004C02;
constexpr DISPID kContextType = 0x3004A01;
constexpr DISPID kFileName = 0x3004B01;
constexpr DISPID kHasSaveCopyAsOptions = 0x3003009;
constexpr DISPID kSaveCopyAs = 0x300300B;
constexpr DISPID kUnitsOfMeasure = 0x300022B;
constexpr DISPID kLengthUnits = 0x3003901;
constexpr DISPID kDisplayName = 0x3000201;
constexpr DISPID kInternalName = 0x3000267;

constexpr long kFileBrowseContext = 13059;
constexpr const wchar_t* kStepTranslator = L"{90AF7F40-0C01-11D5-8E83-0010B541CD80}";
constexpr const wchar_t* kStlTranslator = L"{533E9A98-FC3B-11D4-8E7E-0010B541CD80}";

// Mass-property values below this are numeric noise of Inventor and written as 0.
double denoise(double value) {
    return std::fabs(value) < 5e-16 ? 0.0 : value;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

HRESULT createObject(IDispatch* factory, DISPID id, Object& out) {
    com::ComVariant value;
    const HRESULT hr = latebound::CallMethod(factory, id, {}, value.put());
    if (FAILED(hr))
        return hr;
    return latebound::ToObject(*value, out);
}

HRESULT putOption(IDispatch* options, const wchar_t* name, int value) {
    com::ComBstr key(name);
    return latebound::PutProperty(options, kMapValue, {latebound::Text(key.get())},
                                  latebound::PlainInt(value));
}

}  // namespace

void ExportAssemblyXML::ExportMassProperties(IDispatch* massProperties) {
    writer->WriteStartTag(mbixml::MASS_PROPERTIES);
    double mass = 0.0;
    if (SUCCEEDED(latebound::GetDouble(massProperties, kMass, mass)))
        writer->WriteNumberElement(mbixml::MASS, mass);
    Object center;
    double c[3];
    if (SUCCEEDED(latebound::GetObject(massProperties, kCenterOfMass, center)) && center &&
        SUCCEEDED(latebound::GetDouble(center.get(), kPointX, c[0])) &&
        SUCCEEDED(latebound::GetDouble(center.get(), kPointX + 1, c[1])) &&
        SUCCEEDED(latebound::GetDouble(center.get(), kPointX + 2, c[2])))
        writer->WriteTripleElement(mbixml::CENTER_OF_MASS, denoise(c[0]), denoise(c[1]), denoise(c[2]));
    double m[6] = {0, 0, 0, 0, 0, 0};
    if (SUCCEEDED(latebound::CallMethod(
            massProperties, kMomentsOfInertia,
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
    latebound::GetDouble(style, kAlpha, alpha);
    latebound::GetDouble(style, kShininess, shininess);
    writer->WriteStartTag(mbixml::VISUAL_PROPERTIES);
    const std::pair<const char*, DISPID> colours[] = {{mbixml::AMBIENT, kAmbientColor},
                                                      {mbixml::DIFFUSE, kDiffuseColor},
                                                      {mbixml::SPECULAR, kSpecularColor},
                                                      {mbixml::EMISSIVE, kEmissiveColor}};
    for (const auto& [element, getter] : colours) {
        BYTE rgb[3] = {0, 0, 0};
        latebound::CallMethod(
            style, getter,
            {latebound::RefByte(&rgb[0]), latebound::RefByte(&rgb[1]), latebound::RefByte(&rgb[2])});
        writer->OpenStartTag(element);
        writer->WriteDoubleAttribute("r", rgb[0] / 255.0);
        writer->WriteDoubleAttribute("g", rgb[1] / 255.0);
        writer->WriteDoubleAttribute("b", rgb[2] / 255.0);
        writer->WriteDoubleAttribute("a", alpha);
        writer->CloseEmptyElement();
    }
    writer->WriteNumberElement(mbixml::SHININESS, shininess / 100.0);
    writer->WriteEndTag(mbixml::VISUAL_PROPERTIES);
}

void ExportAssemblyXML::ExportGeometryFile(IDispatch* document) {
    const bool step = geometryFormat == GeometryFormat::STEP;
    const std::string name = step ? ExportStepFile(document) : ExportStlFile(document);
    if (name.empty())
        return;
    writer->OpenStartTag("GeometryFile");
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

std::string ExportAssemblyXML::MakeGeometryFileName(IDispatch* document, GeometryFormat format) {
    std::wstring internal;
    std::wstring display;
    latebound::GetText(document, kInternalName, internal);
    latebound::GetText(document, kDisplayName, display);
    std::string name = win32::AnsiText::fromWide(display);
    const bool part = latebound::Answers(document, inventor_iid::PartDocument);
    const std::string extension = part ? ".ipt" : ".iam";
    const std::string marker = part ? "_ipt" : "_iam";
    if (name.find(extension) != std::string::npos)
        replaceAll(name, extension, marker);
    else
        name += marker;
    for (char& c : name)
        if (c == '\\' || c == '/' || c == ',')
            c = '_';
    return name + "_" + HashText(win32::AnsiText::fromWide(internal)) +
           (format == GeometryFormat::STEP ? ".STEP" : ".STL");
}

int ExportAssemblyXML::TranslatorUnitsCode(IDispatch* document) {
    Object units;
    long length = 0;
    if (FAILED(latebound::GetObject(document, kUnitsOfMeasure, units)))
        Fail(2146, "  get_UnitsOfMeasure failed.");
    if (FAILED(latebound::GetInt(units.get(), kLengthUnits, length)))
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
    const std::string file = MakeGeometryFileName(document, step ? GeometryFormat::STEP : GeometryFormat::STL);
    // Each file is translated at most once per export; a failure is not retried.
    const auto known = geometryFiles.find(file);
    if (known != geometryFiles.end())
        return known->second;
    const std::string path = platform::joinPath(outputFolder, file);

    Object addIns;
    if (FAILED(latebound::GetObject(application.get(), kApplicationAddIns, addIns)))
        Fail(step ? 2217 : 2312, "  get_ApplicationAddIns failed");
    com::ComBstr classId(step ? kStepTranslator : kStlTranslator);
    com::ComVariant found;
    Object addIn;
    Object translator;
    if (FAILED(latebound::Invoke(addIns.get(), kItemById, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                 {latebound::Text(classId.get())}, found.put())) ||
        FAILED(latebound::ToObject(*found, addIn)) || !addIn ||
        FAILED(addIn.queryInterface(inventor_iid::TranslatorAddIn, translator)) || !translator)
        throw ExportMessages::Message(ExportMessages::TranslatorMissing);

    Object transientObjects;
    Object context;
    Object options;
    HRESULT hr = latebound::GetObject(application.get(), kTransientObjects, transientObjects);
    if (SUCCEEDED(hr))
        hr = createObject(transientObjects.get(), kCreateTranslationContext, context);
    if (FAILED(hr))
        throw ComError(hr);
    if (FAILED(createObject(transientObjects.get(), kCreateNameValueMap, options)))
        Fail(step ? 2235 : 2330, "  CreateNameValueMap failed");

    com::ComVariant hasOptions;
    hr = latebound::CallMethod(translator.get(), kHasSaveCopyAsOptions,
                               {latebound::Dispatch(document), latebound::Dispatch(context.get()),
                                latebound::Dispatch(options.get())},
                               hasOptions.put());
    if (FAILED(hr))
        throw ComError(hr);
    bool written = false;
    if (hasOptions->vt == VT_BOOL && hasOptions->boolVal != VARIANT_FALSE) {
        // A yard or mile document has no unit the translator knows: nothing is written for it.
        const int code = TranslatorUnitsCode(document);
        if (code != 1) {
            putOption(options.get(), L"ExportUnits", code);
            latebound::PutProperty(context.get(), kContextType, latebound::Int(kFileBrowseContext));
            Object medium;
            if (FAILED(createObject(transientObjects.get(), kCreateDataMedium, medium)))
                Fail(step ? 2256 : 2351, "  CreateDataMedium failed");
            com::ComBstr fileName(win32::AnsiText::toWide(path));
            if (FAILED(latebound::PutProperty(medium.get(), kFileName, latebound::Text(fileName.get()))))
                Fail(step ? 2258 : 2353, "  put_FileName failed");
            if (!step)
                putOption(options.get(), L"Resolution", 1);
            written = SUCCEEDED(latebound::CallMethod(
                translator.get(), kSaveCopyAs,
                {latebound::Dispatch(document), latebound::Dispatch(context.get()),
                 latebound::Dispatch(options.get()), latebound::Dispatch(medium.get())}));
        }
    }
    std::string result;
    if (written)
        result = file;
    else
        InventorDebugLog::Line(kSource, step ? 2272 : 2372, "  SaveAs failed for: " + path);
    geometryFiles[file] = result;
    return result;
}
