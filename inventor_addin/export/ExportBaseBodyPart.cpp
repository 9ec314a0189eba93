// The temporary part document that holds one occurrence's bodies in its own coordinates.
#include "inventor/InventorIds.h"
#include "inventor/InventorCodes.h"
#include "ExportBase.h"
#include "com/ComBstr.h"
#include "win32/AnsiText.h"
#include "platform/Path.h"
#include "vyr_toolkit/util.h"

using latebound::Object;
using namespace inventor;

namespace {

HRESULT item(IDispatch* collection, long index, Object& out) {
    com::ComVariant value;
    const HRESULT hr = latebound::GetProperty(collection, dispid::Item, {latebound::Int(index)}, value.put());
    if (FAILED(hr))
        return hr;
    return latebound::ToObject(*value, out);
}

std::wstring occurrenceName(IDispatch* occurrence) {
    std::wstring name;
    latebound::GetText(occurrence, dispid::Name, name);
    return name;
}

// The names along the occurrence's path from the top, so that two occurrences of one name in different
// sub-assemblies get different documents; a top-level occurrence keeps its own name.
std::wstring pathName(IDispatch* occurrence) {
    Object path;
    long count = 0;
    if (FAILED(latebound::GetObject(occurrence, dispid::OccurrencePath, path)) ||
        FAILED(latebound::GetInt(path.get(), dispid::Count, count)) || count < 1)
        return occurrenceName(occurrence);
    std::wstring joined;
    for (long i = 1; i <= count; ++i) {
        Object step;
        if (FAILED(item(path.get(), i, step)))
            return occurrenceName(occurrence);
        if (i > 1)
            joined += L"_";
        joined += occurrenceName(step.get());
    }
    return joined;
}

}  // namespace

HRESULT ExportBase::CreateBodyPart(IDispatch* occurrence, IDispatch* partDocument, IDispatch* partDefinition,
                                   Object& newDocument, Object& newDefinition) {
    newDocument.reset();
    newDefinition.reset();
    Object documents;
    HRESULT hr = latebound::GetObject(application.get(), dispid::Documents, documents);
    if (FAILED(hr)) {
        Log(1224, "  get_Documents failed");
        return hr;
    }
    com::ComBstr noTemplate(L"");
    com::ComVariant added;
    hr = latebound::CallMethod(
        documents.get(), dispid::DocumentsAdd,
        {latebound::Int(code::PartDocument), latebound::Text(noTemplate.get()), latebound::Bool(false)},
        added.put());
    Object document;
    if (SUCCEEDED(hr))
        hr = latebound::ToObject(*added, document);
    if (SUCCEEDED(hr) && !document)
        hr = E_POINTER;
    if (FAILED(hr)) {
        Log(1229, "  Add failed");
        return hr;
    }
    hr = document->QueryInterface(iid::PartDocument, newDocument.putVoid());
    if (FAILED(hr) || !newDocument) {
        // Added but not usable as a part: it must not stay open, invisible, in Inventor.
        Log(1229, "  Add failed");
        latebound::CallMethod(document.get(), dispid::Close, {latebound::Bool(true)});
        newDocument.reset();
        return FAILED(hr) ? hr : E_POINTER;
    }

    // From here on a failure closes the document it added, so no invisible document is left behind.
    bool finished = false;
    struct CloseUnlessFinished {
        Object& document;
        Object& definition;
        bool& finished;
        ~CloseUnlessFinished() {
            if (finished)
                return;
            latebound::CallMethod(document.get(), dispid::Close, {latebound::Bool(true)});
            document.reset();
            definition.reset();
        }
    } closer{newDocument, newDefinition, finished};

    hr = latebound::GetObject(newDocument.get(), dispid::PartComponentDefinition, newDefinition);
    if (FAILED(hr) || !newDefinition) {
        Log(1234, "  get_ComponentDefinition failed");
        return FAILED(hr) ? hr : E_POINTER;
    }
    hr = CopyUnitsOfMeasure(partDocument, newDocument.get());
    if (FAILED(hr)) {
        Log(1237, "  CopyUnitsOfMeasure failed");
        return hr;
    }
    hr = CopyMaterials(partDefinition, newDefinition.get());
    if (FAILED(hr)) {
        Log(1240, "  CopyMaterials failed");
        return hr;
    }

    const std::string name = util::replace_char(Narrow(pathName(occurrence)), ':', '_');
    std::wstring keyText;
    com::ComVariant key;
    com::ComVariant keyString;
    if (SUCCEEDED(latebound::CallMethod(occurrence, dispid::GetReferenceKey,
                                        {latebound::RefVariant(key.put()), latebound::Int(0)}))) {
        if (SUCCEEDED(
                latebound::CallMethod(referenceKeys.get(), dispid::KeyToString, {*key}, keyString.put())) &&
            keyString->vt == VT_BSTR)
            keyText.assign(keyString->bstrVal, SysStringLen(keyString->bstrVal));
    } else {
        latebound::GetText(partDocument, dispid::RevisionId, keyText);
    }
    const std::wstring wideName = win32::AnsiText::toWide(name);
    com::ComBstr nameText(wideName);
    com::ComBstr keyBstr(keyText);
    hr = latebound::CallMethod(newDocument.get(), dispid::PutInternalNameAndRevisionId,
                               {latebound::Text(nameText.get()), latebound::Text(keyBstr.get())});
    if (FAILED(hr)) {
        Log(1269, "  PutInternalNameAndRevisionId failed");
        return hr;
    }
    // Named after the occurrence in the output folder; never saved.
    com::ComBstr fullName(win32::AnsiText::toWide(platform::joinPath(outputFolder, name + ".ipt")));
    latebound::PutProperty(newDocument.get(), dispid::FullFileName, latebound::Text(fullName.get()));
    latebound::PutProperty(newDocument.get(), dispid::DisplayName, latebound::Text(nameText.get()));

    Object features;
    Object baseFeatures;
    hr = latebound::GetObject(newDefinition.get(), dispid::Features, features);
    if (FAILED(hr)) {
        Log(1281, "  get_Features failed");
        return hr;
    }
    hr = latebound::GetObject(features.get(), dispid::NonParametricBaseFeatures, baseFeatures);
    if (FAILED(hr)) {
        Log(1286, "  get_NonParametricBaseFeatures failed");
        return hr;
    }
    Object inverse;
    hr = latebound::GetObject(occurrence, dispid::Transformation, inverse);
    if (FAILED(hr)) {
        Log(1290, "  get_Transformation failed");
        return hr;
    }
    if (FAILED(latebound::CallMethod(inverse.get(), dispid::Invert, {})))
        Fail(1293, "  Invert failed.");
    Object bodies;
    hr = latebound::GetObject(occurrence, dispid::SurfaceBodies, bodies);
    if (FAILED(hr)) {
        Log(1297, "  get_SurfaceBodies failed");
        return hr;
    }
    long count = 0;
    hr = latebound::GetInt(bodies.get(), dispid::Count, count);
    if (FAILED(hr)) {
        Log(1297, "  get_SurfaceBodies failed");
        return hr;
    }
    for (long i = 1; i <= count; ++i) {
        Object body;
        hr = item(bodies.get(), i, body);
        if (FAILED(hr)) {
            Log(1306, "  get_Item failed");
            return hr;
        }
        hr = latebound::CallMethod(baseFeatures.get(), dispid::NonParametricBaseFeaturesAdd,
                                   {latebound::Dispatch(body.get()), latebound::Dispatch(inverse.get())});
        if (FAILED(hr)) {
            Log(1310, "  Add failed");
            return hr;
        }
    }
    finished = true;
    return hr;
}

HRESULT ExportBase::CopyUnitsOfMeasure(IDispatch* source, IDispatch* target) {
    Object sourceUnits;
    Object targetUnits;
    HRESULT hr = latebound::GetObject(source, dispid::UnitsOfMeasure, sourceUnits);
    if (FAILED(hr)) {
        Log(1329, "  get_UnitsOfMeasure failed.");
        return hr;
    }
    long mass = 0;
    long length = 0;
    if (FAILED(latebound::GetInt(sourceUnits.get(), dispid::MassUnits, mass)))
        Fail(1333, "  get_MassUnits failed.");
    const bool lengthRead = SUCCEEDED(latebound::GetInt(sourceUnits.get(), dispid::LengthUnits, length));
    hr = latebound::GetObject(target, dispid::UnitsOfMeasure, targetUnits);
    if (FAILED(hr)) {
        Log(1340, "  get_UnitsOfMeasure failed.");
        return hr;
    }
    if (FAILED(latebound::PutProperty(targetUnits.get(), dispid::MassUnits, latebound::Int(mass))))
        Fail(1343, "  put_MassUnits failed.");
    if (lengthRead &&
        FAILED(latebound::PutProperty(targetUnits.get(), dispid::LengthUnits, latebound::Int(length))))
        Fail(1346, "  put_LengthUnits failed.");
    return S_OK;
}

HRESULT ExportBase::CopyMaterials(IDispatch* sourceDefinition, IDispatch* targetDefinition) {
    Object sourceMaterial;
    Object targetMaterial;
    if (FAILED(latebound::GetObject(sourceDefinition, dispid::Material, sourceMaterial)))
        Fail(1364, "  get_Material failed.");
    if (FAILED(latebound::GetObject(targetDefinition, dispid::Material, targetMaterial)))
        Fail(1368, "  get_Material failed.");
    double density = 0.0;
    if (FAILED(latebound::GetDouble(sourceMaterial.get(), dispid::Density, density)))
        Fail(1372, "  get_Density failed.");
    if (FAILED(latebound::PutProperty(targetMaterial.get(), dispid::Density, latebound::Double(density))))
        Fail(1375, "  put_Density failed.");
    return S_OK;
}
