/*
 * Builds the automation objects a client needs to export a document as STEP or STL. The client
 * makes a translation context, a name-value map and a data medium through transientObjects,
 * fetches a translator from applicationAddIns, and passes them with a document to SaveCopyAs. Each
 * helper object keeps its data in a shared struct given to hold, and translate recovers that
 * struct with stateOf. The outcome goes into the session's translations list, so an export that
 * fails while writing still leaves a record.
 */
#include <utility>

#include "Objects.h"
#include "com/ComVariant.h"
#include "fixture/GeometryCache.h"
#include "fixture/StlOptions.h"
#include "inventor/InventorIds.h"
#include "platform/CodePage.h"
#include "win32/FileSystem.h"

namespace inventor::objects {

namespace {

using NameValues = std::vector<std::pair<std::wstring, com::ComVariant>>;

struct ContextValue {
    LONG type = 0;
};
struct MediumValue {
    std::wstring fileName;
};

// The entries live in one shared vector that the handlers capture and that hold attaches to the
// object, which is how translate finds the options. Entries keep insertion order and are not
// removed here, so a position read through Name stays valid. The item callback gives null because
// the entries are values, not objects.
IDispatch* nameValueMap(const Session& s) {
    auto values = std::make_shared<NameValues>();
    DispatchObject* object = collection(
        s, "NameValueMap", "NameValueMap", [values] { return values->size(); },
        [](std::size_t) -> IDispatch* { return nullptr; });
    object->hold(values);
    const auto set = [values](const std::wstring& name, const VARIANT& value) {
        // Replacing in place keeps names unique; the comparison is exact, including case. Adding
        // a=1, b=2 and then a=3 leaves two entries, with a still at position 1 and now holding 3.
        for (auto& entry : *values)
            if (entry.first == name) {
                VariantCopy(entry.second.get(), &value);
                return;
            }
        // The empty variant goes in first because VariantCopy clears its destination, which must
        // therefore be initialised already. The copy owns its string or object reference, so the
        // caller may free its argument afterwards.
        values->emplace_back(name, com::ComVariant());
        VariantCopy(values->back().second.get(), &value);
    };
    object->method(dispid::NameValueMapAdd, "Add", [s, set](Invocation& call) {
        std::wstring name;
        const HRESULT hr = call.text(0, name);
        if (FAILED(hr))
            return hr;
        // A missing value is reported before set runs, so the map stays unchanged.
        if (call.argument(1) == nullptr)
            return DISP_E_BADPARAMCOUNT;
        set(name, *call.argument(1));
        return S_OK;
    });
    // Value(name): what was stored under the name; a put stores (or replaces) it.
    object->property(
        dispid::NameValueMapValue, "Value",
        [s, values](Invocation& call) {
            std::wstring name;
            const HRESULT hr = call.text(0, name);
            if (FAILED(hr))
                return hr;
            // A name that was not stored is an error rather than an empty variant, so the client
            // can tell it from a stored empty value.
            for (const auto& entry : *values)
                if (entry.first == name)
                    return call.returnVariant(*entry.second.get());
            return E_INVALIDARG;
        },
        [s, set](Invocation& call) {
            std::wstring name;
            const HRESULT hr = call.text(0, name);
            if (FAILED(hr))
                return hr;
            if (call.value() == nullptr)
                return DISP_E_BADPARAMCOUNT;
            set(name, *call.value());
            return S_OK;
        });
    object->property(dispid::NameValueMapName, "Name", [s, values](Invocation& call) {
        LONG index = 0;
        const HRESULT hr = call.integer(0, index);
        if (FAILED(hr))
            return hr;
        // Positions count from 1. Testing for less than 1 first matters, since a negative index
        // would turn into a huge number in the unsigned comparison. With two entries, 1 and 2 are
        // accepted while 0 and 3 give E_INVALIDARG.
        if (index < 1 || static_cast<std::size_t>(index) > values->size())
            return E_INVALIDARG;
        return call.returnText((*values)[index - 1].first);
    });
    return object;
}

IDispatch* translationContext(const Session& s) {
    DispatchObject* object = make(s, "TranslationContext", "TranslationContext");
    // A new context starts with type 0, and translate copies whatever type it holds at the time of
    // the export.
    auto value = std::make_shared<ContextValue>();
    object->hold(value);
    object->property(
        dispid::ContextType, "Type", [s, value](Invocation& call) { return call.returnInteger(value->type); },
        [s, value](Invocation& call) { return call.valueInteger(value->type); });
    return object;
}

IDispatch* dataMedium(const Session& s) {
    DispatchObject* object = make(s, "DataMedium", "DataMedium");
    auto value = std::make_shared<MediumValue>();
    object->hold(value);
    object->property(
        dispid::DataMediumFileName, "FileName",
        [s, value](Invocation& call) { return call.returnText(value->fileName); },
        [s, value](Invocation& call) { return call.valueText(value->fileName); });
    return object;
}

// Writes the document's solid as the translator's format; the record says what happened.
HRESULT translate(const Session& s, bool step, Invocation& call) {
    IDispatch* arguments[4] = {};
    // The arguments are taken in the order document, context, options, medium. A failure here
    // returns before a record exists, so a malformed call leaves no trace in translations.
    for (unsigned i = 0; i < 4; ++i) {
        const HRESULT hr = call.object(i, arguments[i]);
        if (FAILED(hr))
            return hr;
    }
    const auto document = stateOf<DocumentData>(arguments[0]);
    const auto context = stateOf<ContextValue>(arguments[1]);
    const auto options = stateOf<NameValues>(arguments[2]);
    const auto medium = stateOf<MediumValue>(arguments[3]);
    // stateOf gives null when an object does not hold the requested kind of data, so arguments
    // passed in the wrong order end here, also without a record.
    if (!document || !context || !options || !medium)
        return E_INVALIDARG;
    TranslationRecord record;
    record.translator = step ? "STEP" : "STL";
    record.document = document->displayName;
    record.fileName = medium->fileName;
    record.contextType = context->type;
    // Options are kept for the record and do not reach the writers, which get the shape and the
    // path. An option that does not convert to an integer is left out without failing the export.
    for (const auto& option : *options) {
        LONG value = 0;
        if (SUCCEEDED(Invocation::toInteger(*option.second.get(), value)))
            record.options.emplace_back(option.first, value);
    }
    const std::optional<std::string> path = win32::FileSystem::nativePath(narrow(medium->fileName));
    // The first condition that fails supplies the reason, so a document without a solid is
    // reported as such even if its path is bad too. The last branch relies on this chain: it
    // dereferences the shape, the path and the geometry.
    if (!document->shape) {
        record.failure = "the document has no solid";
    } else if (!path) {
        record.failure = "the path reaches no folder of this machine";
    } else if (!s->geometry) {
        record.failure = "the session has no geometry";
    } else {
        const fixture::WriteResult written = step ? s->geometry->writeStep(*document->shape, *path)
                                                  : s->geometry->writeStl(*document->shape, *path);
        record.written = static_cast<bool>(written);
        if (!written)
            record.failure = written.error;
    }
    // The flag is read before the record is moved into the session, because the return value still
    // needs it.
    const bool written = record.written;
    s->translations.push_back(std::move(record));
    return written ? S_OK : E_FAIL;
}

IDispatch* translator(const Session& s, bool step) {
    DispatchObject* object = make(s, "TranslatorAddIn", step ? "STEP" : "STL");
    object->answer(iid::TranslatorAddIn);
    object->answer(iid::ApplicationAddIn);
    // The identifier is picked once and captured by value, so the text the client reads matches
    // the one ItemById accepts for this translator.
    const CLSID id = step ? clsid::StepTranslator : clsid::StlTranslator;
    object->property(dispid::AddInClassIdString, "ClassIdString", [s, id](Invocation& call) {
        return call.returnText(platform::CodePage::utf8ToWide(com::guidToString(id)));
    });
    object->property(dispid::AddInActivated, "Activated",
                     [s](Invocation& call) { return call.returnBoolean(true); });
    object->method(dispid::HasSaveCopyAsOptions, "HasSaveCopyAsOptions", [s](Invocation& call) {
        IDispatch* document = nullptr;
        const HRESULT hr = call.object(0, document);
        if (FAILED(hr))
            return hr;
        // An object that is not a document gives false, not an error.
        return call.returnBoolean(stateOf<DocumentData>(document) != nullptr);
    });
    object->method(dispid::SaveCopyAs, "SaveCopyAs",
                   [s, step](Invocation& call) { return translate(s, step, call); });
    return object;
}

}  // namespace

IDispatch* transientObjects(const Session& s) {
    DispatchObject* object = make(s, "TransientObjects", "TransientObjects");
    object->method(dispid::CreateTranslationContext, "CreateTranslationContext",
                   [s](Invocation& call) { return call.returnObject(translationContext(s)); });
    object->method(dispid::CreateNameValueMap, "CreateNameValueMap",
                   [s](Invocation& call) { return call.returnObject(nameValueMap(s)); });
    object->method(dispid::CreateDataMedium, "CreateDataMedium",
                   [s](Invocation& call) { return call.returnObject(dataMedium(s)); });
    return object;
}

IDispatch* applicationAddIns(const Session& s) {
    // The collection hands its callback positions that start at 1, so position 1 is the STEP
    // translator and position 2 the STL one. A translator is created for each request and has no
    // state of its own.
    DispatchObject* object = collection(
        s, "ApplicationAddIns", "ApplicationAddIns", [] { return std::size_t{2}; },
        [s](std::size_t i) { return translator(s, i == 1); });
    // ItemById(class identifier text): the add-in registered under it, by the registry form.
    object->method(dispid::ItemById, "ItemById", [s](Invocation& call) {
        std::wstring text;
        const HRESULT hr = call.text(0, text);
        if (FAILED(hr))
            return hr;
        GUID id{};
        // Text that does not parse as an identifier and an identifier that matches neither
        // translator get the same E_INVALIDARG.
        if (!com::guidFromString(narrow(text), id))
            return E_INVALIDARG;
        if (id == clsid::StepTranslator)
            return call.returnObject(translator(s, true));
        if (id == clsid::StlTranslator)
            return call.returnObject(translator(s, false));
        return E_INVALIDARG;
    });
    return object;
}

}  // namespace inventor::objects
