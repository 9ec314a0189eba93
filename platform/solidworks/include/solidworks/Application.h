#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/EventSource.h"
#include "solidworks/ISldWorks.h"
#include "solidworks/ISwAddin.h"

namespace fixture {
class GeometryCache;
struct Fixture;
}  // namespace fixture

namespace sw {

class Document;
class MathUtility;

// A menu item an add-in added and has not removed.
struct MenuItem {
    long documentType{0};
    long cookie{0};
    std::wstring path;  // "item@menu"
    std::wstring callback;
    std::wstring hint;
};

// A save-as file type an add-in added and has not removed.
struct SaveAsType {
    long cookie{0};
    std::wstring method;
    std::wstring description;
    std::wstring extension;
    long documentType{0};
};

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
    // Solids built once for several applications (each part model's shape is built only once).
    void shareGeometry(std::shared_ptr<fixture::GeometryCache> cache) { geometry_ = std::move(cache); }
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

    // --- Application side: add-ins, menus, file types, frame, user unit, events, pages
    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID locale,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;
    HRESULT SetAddinCallbackInfo(long moduleHandle, IDispatch* callback, long cookie,
                                 VARIANT_BOOL* done) override;
    HRESULT AddMenu(long documentType, BSTR title, long position, long* index) override;
    HRESULT AddMenuItem2(long documentType, long cookie, BSTR item, long position, BSTR callback,
                         BSTR enableMethod, BSTR hint, long* index) override;
    HRESULT RemoveMenu(long documentType, BSTR title, BSTR callback, VARIANT_BOOL* removed) override;
    HRESULT AddFileSaveAsItem2(long cookie, BSTR method, BSTR description, BSTR extension, long documentType,
                               VARIANT_BOOL* added) override;
    HRESULT RemoveFileSaveAsItem2(long cookie, BSTR method, BSTR description, BSTR extension,
                                  long documentType, VARIANT_BOOL* removed) override;
    HRESULT IGetFirstDocument2(IModelDoc2** document) override;
    HRESULT IGetNextDocument(IModelDoc2* after, IModelDoc2** next) override;
    HRESULT GetUserUnit(long unitType, IUserUnit** unit) override;
    HRESULT IFrameObject(IFrame** frame) override;
    HRESULT CreatePropertyManagerPage(BSTR title, long options, IUnknown* handler, long* errors,
                                      IPropertyManagerPage2** page) override;

    // Factor from metres to the user's length unit when no document is active.
    double lengthFactor{1.0};
    // The main frame's window handle; 0: the frame has no window.
    long frameWindow{0x1F00};

    // Creates every add-in registered under HKEY_LOCAL_MACHINE\SOFTWARE\SolidWorks\AddIns through
    // CoCreateInstance and connects it with cookies 1, 2, ...; the number connected.
    int loadAddins();
    // Disconnects and releases every loaded add-in, in the order loaded.
    void unloadAddins();
    // What the add-ins answered (IsConnected, IsDisconnected), in load order.
    std::vector<VARIANT_BOOL> connectResults;
    std::vector<VARIANT_BOOL> disconnectResults;

    // The user opens a document: it becomes the active one, and the load event (11) names its title.
    void openDocument(Document& document, bool fireLoadEvent = true);
    // The user closes a document: its destroy event (2) fires, then it is gone with its sinks.
    void closeDocument(Document& document);
    // The user chooses a menu item by its path: its callback is called by name on the add-in's
    // callback object. DISP_E_UNKNOWNNAME when no item of that path has a callback.
    HRESULT chooseMenuItem(const std::wstring& path);
    // The user saves as the file type of `extension` under `fileName`.
    HRESULT saveAs(const std::wstring& extension, const std::wstring& fileName);
    // Calls a method of the callback object by name, with text arguments in the order written.
    HRESULT invokeCallback(const std::wstring& method, const std::vector<std::wstring>& textArguments = {});
    // Fires an application event on every advised sink.
    HRESULT fireEvent(DISPID dispId, const std::vector<VARIANT>& arguments = {});
    EventSource& events() { return *events_.get(); }
    // The event source every document answers for its own events.
    static EventSource& documentEvents(Document& document);

    // Each menu and file-type call with its arguments, as in `AddMenu(2, "Title", 6)` (null texts
    // as null).
    std::vector<std::string> menuLog;
    std::vector<std::wstring> menus;
    std::vector<MenuItem> menuItems;
    std::vector<SaveAsType> saveAsTypes;
    IDispatch* callbackObject() const { return callback_.get(); }
    long callbackModule{0};
    long callbackCookie{0};

    // The CAD system exits: add-ins unloaded, documents, callback object and every sink let go.
    void shutDown();

  private:
    // Each document answers the event interface of its type (part, assembly, drawing).
    static void giveDocumentEvents(Document& document);

    std::vector<com::ComPtr<Document>> documents_;
    // Held, so an entry of a document closed since is never left dangling.
    mutable std::map<std::wstring, com::ComPtr<Document>> pathIndex_;
    mutable std::size_t indexedDocuments_{0};
    Document* active_{nullptr};
    com::ComPtr<MathUtility> mathUtility_;
    std::shared_ptr<fixture::GeometryCache> geometry_;
    std::vector<std::unique_ptr<fixture::Fixture>> fixtures_;

    com::ComPtr<EventSource> events_{make<EventSource>(std::vector<IID>{DIID_DSldWorksEvents}, "")};
    com::ComPtr<IDispatch> callback_;
    std::vector<com::ComPtr<ISwAddin>> addins_;
};

}  // namespace sw
