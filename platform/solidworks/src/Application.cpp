/*
 * Keeps the open documents, the active one and the user preferences, and answers the interface's
 * calls on them from memory. Documents come in through addDocument, and ActivateDoc3 and CloseDoc
 * find them again with findDocument. The interface methods check their out pointers, clear them
 * and then ask proceed, which can end the call with its own result; no document or preference
 * changes before that. saveDocument writes real files through the shared geometry cache and
 * records how each attempt went.
 */
#include "solidworks/Application.h"

#include <algorithm>
#include <cwctype>

#include "Internal.h"
#include "fixture/Fixture.h"
#include "fixture/GeometryCache.h"
#include "platform/CodePage.h"
#include "solidworks/Document.h"
#include "solidworks/MathObjects.h"
#include "win32/FileSystem.h"

namespace sw {

using detail::proceed;

namespace {

// User-preference integer of the unit STL files are written in.
constexpr long stlUnitPreference = 211;

std::wstring upper(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

// The size check comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending. "A.STP" with ".STP" compares the 4 characters from position 1.
bool endsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

Application::Application() : mathUtility_(make<MathUtility>()) {}

Application::~Application() {
    // Other holders may keep a document alive longer than the application, so the back pointers
    // are cleared here rather than left dangling.
    for (const auto& document : documents_)
        document->application = nullptr;
}

// The returned reference outlasts later growth of the list, since the list holds pointers and the
// document itself does not move. Documents have to enter this way: giveDocumentEvents attaches the
// event source that documentEvents later relies on.
Document& Application::addDocument(long type, const std::wstring& path, bool visible) {
    documents_.push_back(make<Document>(type, path));
    Document& document = *documents_.back().get();
    document.visible = visible;
    document.application = this;
    giveDocumentEvents(document);
    return document;
}

Document* Application::findDocument(const std::wstring& pathOrTitle) const {
    // An index by path answers large sessions at once. It is rebuilt whenever the number of documents
    // changed, a hit counts only for a document still open here under that path, and the search falls
    // back to every document.
    if (indexedDocuments_ != documents_.size()) {
        pathIndex_.clear();
        for (const auto& document : documents_)
            pathIndex_.emplace(document->path, document);
        indexedDocuments_ = documents_.size();
    }
    // The index holds counted pointers, so an entry for a closed document can still be read;
    // closeDocument clears its application, which makes the test below reject it. Titles are not
    // indexed and are found by the loop.
    const auto indexed = pathIndex_.find(pathOrTitle);
    if (indexed != pathIndex_.end() && indexed->second->application == this &&
        indexed->second->path == pathOrTitle)
        return indexed->second.get();
    for (const auto& document : documents_)
        if (document->path == pathOrTitle || document->title == pathOrTitle)
            return document.get();
    return nullptr;
}

fixture::GeometryCache& Application::geometry() {
    // Made on first use, so an application that never saves a model needs no cache.
    if (!geometry_)
        geometry_ = std::make_shared<fixture::GeometryCache>();
    return *geometry_;
}

void Application::keepFixture(std::unique_ptr<fixture::Fixture> fixture) {
    // Only the owning pointer moves into the list; the fixture keeps its address.
    fixtures_.push_back(std::move(fixture));
}

HRESULT Application::IActiveDoc2(IModelDoc2** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::IActiveDoc2", "", hr))
        return hr;
    return detail::putInterface<IModelDoc2>(out, active_);
}

HRESULT Application::ActivateDoc3(BSTR name, VARIANT_BOOL, long, long* errors, IModelDoc2** out) {
    if (errors == nullptr || out == nullptr)
        return E_POINTER;
    *errors = 0;
    *out = nullptr;
    const std::wstring wanted = detail::textOf(name);
    HRESULT hr;
    if (!proceed("ISldWorks::ActivateDoc3", detail::narrow(wanted), hr))
        return hr;
    Document* document = findDocument(wanted);
    // An unknown name is reported through `errors` alone: the call still returns S_OK, the
    // document stays null, and the active document does not change.
    if (document == nullptr) {
        *errors = 2;  // file not found
        return S_OK;
    }
    document->visible = true;
    active_ = document;
    return detail::putInterface<IModelDoc2>(out, document);
}

HRESULT Application::CloseDoc(BSTR name) {
    const std::wstring wanted = detail::textOf(name);
    HRESULT hr;
    if (!proceed("ISldWorks::CloseDoc", detail::narrow(wanted), hr))
        return hr;
    // A closed document that an open assembly uses stays loaded, only its window goes.
    Document* document = findDocument(wanted);
    if (document == nullptr)
        return S_OK;
    // The document stays in the list, so ActivateDoc3 can find it and show it again; closeDocument
    // is what really removes one. `closed` gets the path even when the caller gave a title.
    document->visible = false;
    closed.push_back(document->path);
    if (active_ == document)
        active_ = nullptr;
    return S_OK;
}

HRESULT Application::RevisionNumber(BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::RevisionNumber", "", hr))
        return hr;
    return detail::putText(out, revision);
}

HRESULT Application::GetUserPreferenceToggle(long preference, VARIANT_BOOL* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = VARIANT_FALSE;
    HRESULT hr;
    if (!proceed("ISldWorks::GetUserPreferenceToggle", std::to_string(preference), hr))
        return hr;
    // A toggle that was never set reads as false.
    const auto found = toggles.find(preference);
    *out = detail::variantBool(found != toggles.end() && found->second);
    return S_OK;
}

HRESULT Application::SetUserPreferenceToggle(long preference, VARIANT_BOOL value) {
    HRESULT hr;
    if (!proceed("ISldWorks::SetUserPreferenceToggle", std::to_string(preference), hr))
        return hr;
    // Any value but VARIANT_FALSE counts as true and is logged as 1, so VARIANT_TRUE, which is -1,
    // does not show up as -1 in the change list.
    toggles[preference] = value != VARIANT_FALSE;
    preferenceChanges.push_back(PreferenceChange{"toggle", preference, value != VARIANT_FALSE ? 1 : 0});
    return S_OK;
}

HRESULT Application::GetUserPreferenceIntegerValue(long preference, long* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = 0;
    HRESULT hr;
    if (!proceed("ISldWorks::GetUserPreferenceIntegerValue", std::to_string(preference), hr))
        return hr;
    const auto found = integers.find(preference);
    *out = found != integers.end() ? found->second : 0;
    return S_OK;
}

HRESULT Application::SetUserPreferenceIntegerValue(long preference, long value, VARIANT_BOOL* set) {
    if (set == nullptr)
        return E_POINTER;
    *set = VARIANT_FALSE;
    HRESULT hr;
    if (!proceed("ISldWorks::SetUserPreferenceIntegerValue", std::to_string(preference), hr))
        return hr;
    integers[preference] = value;
    preferenceChanges.push_back(PreferenceChange{"integer", preference, value});
    *set = VARIANT_TRUE;
    return S_OK;
}

HRESULT Application::IGetMathUtility(IMathUtility** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr;
    if (!proceed("ISldWorks::IGetMathUtility", "", hr))
        return hr;
    return detail::putInterface<IMathUtility>(out, mathUtility_.get());
}

bool Application::saveDocument(const Document& document, const std::wstring& path, long version,
                               long options) {
    SaveRecord record;
    record.document = document.key();
    record.path = platform::CodePage::wideToUtf8(path);
    const std::optional<std::string> native = win32::FileSystem::nativePath(record.path);
    record.version = version;
    record.options = options;
    // The preference is noted as it stands at this save, 0 when never set, so a later change does
    // not alter the record.
    const auto unit = integers.find(stlUnitPreference);
    record.stlUnitPreference = unit != integers.end() ? unit->second : 0;
    record.written = false;
    // The whole path is put in upper case only to compare its ending, so "arm.Step" takes the STEP
    // branch; the file is written under the path as given.
    const std::wstring extension = upper(path);
    // The order of the tests matters: both writers dereference the model and the native path, so
    // the two are ruled out as missing before the file type is looked at.
    if (document.model == nullptr) {
        record.failure = "the document has no solid";
    } else if (!native) {
        record.failure = "the path reaches no file";
    } else if (endsWith(extension, L".STEP") || endsWith(extension, L".STP")) {
        const fixture::WriteResult result = geometry().writeStep(*document.model, *native);
        record.written = result.ok;
        record.failure = result.error;
    } else if (endsWith(extension, L".STL")) {
        const fixture::WriteResult result = geometry().writeStl(*document.model, *native);
        record.written = result.ok;
        record.failure = result.error;
    } else {
        record.failure = "no writer for the file type";
    }
    // Failed attempts are recorded too, with the reason in `failure`; the caller gets only whether
    // the file was written.
    saves.push_back(record);
    return record.written;
}

}  // namespace sw
