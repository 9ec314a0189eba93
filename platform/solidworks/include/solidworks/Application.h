#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/ISldWorks.h"

namespace fixture {
class GeometryCache;
struct Fixture;
}  // namespace fixture

namespace sw {

class Document;
class MathUtility;

// A change of a user preference, in the order made.
struct PreferenceChange {
    std::string kind;  // "toggle" or "integer"
    long preference;
    long value;
};

// A document save the application was asked for.
struct SaveRecord {
    std::string document;
    std::string path;
    long version;
    long options;
    long stlUnitPreference;  // user-preference integer 211 at the time of the save
    bool written;
    std::string failure;
};

// The application: its open documents (it keeps each one alive), the active one, user preferences
// and the math utility. Object key of its members: "" (documents: their base name for activation and
// closing). The application side adds menus, frames and events.
class VYR_VISIBLE Application : public ComObject<ISldWorks> {
  public:
    Application();
    ~Application() override;

    HRESULT IActiveDoc2(IModelDoc2** document) override;
    HRESULT ActivateDoc3(BSTR name, VARIANT_BOOL useUserPreferences, long option, long* errors,
                         IModelDoc2** document) override;
    HRESULT CloseDoc(BSTR name) override;
    HRESULT RevisionNumber(BSTR* revision) override;
    HRESULT GetUserPreferenceToggle(long preference, VARIANT_BOOL* value) override;
    HRESULT SetUserPreferenceToggle(long preference, VARIANT_BOOL value) override;
    HRESULT GetUserPreferenceIntegerValue(long preference, long* value) override;
    HRESULT SetUserPreferenceIntegerValue(long preference, long value, VARIANT_BOOL* set) override;
    HRESULT IGetMathUtility(IMathUtility** utility) override;

    // Opens a document (visible or in the background) and hands it back.
    Document& addDocument(long type, const std::wstring& path, bool visible = true);
    Document* findDocument(const std::wstring& pathOrTitle) const;
    Document* activeDocument() const { return active_; }
    void setActiveDocument(Document* document) { active_ = document; }
    const std::vector<com::ComPtr<Document>>& documents() const { return documents_; }

    // Geometry behind documents filled from a fixture; save-as writes its files.
    fixture::GeometryCache& geometry();
    // Keeps a fixture that documents point into, for the application's life.
    void keepFixture(std::unique_ptr<fixture::Fixture> fixture);
    // Writes the document's solid to `path` as its extension says (.STEP, .STL), recorded in `saves`.
    bool saveDocument(const Document& document, const std::wstring& path, long version, long options);

    std::wstring revision{L"31.2.0"};
    std::map<long, bool> toggles;
    std::map<long, long> integers;
    std::vector<PreferenceChange> preferenceChanges;
    std::vector<SaveRecord> saves;
    // Paths of the documents closed, in order.
    std::vector<std::wstring> closed;

  private:
    std::vector<com::ComPtr<Document>> documents_;
    Document* active_{nullptr};
    com::ComPtr<MathUtility> mathUtility_;
    std::unique_ptr<fixture::GeometryCache> geometry_;
    std::vector<std::unique_ptr<fixture::Fixture>> fixtures_;
};

}  // namespace sw
