/*
 * Holds the shared model data and works it from the host's side: it adds documents, places
 * occurrences, hands out the COM entry objects and fires events into connected sinks. Those COM
 * objects are built over the same data, so changes made here show through them. They can also keep
 * the data alive after the Session is gone, which is why the destructor ends the sink connections
 * itself.
 */
#include "inventor/Session.h"

#include "Objects.h"
#include "inventor/InventorIds.h"
#include "platform/CodePage.h"

namespace inventor {

// The data must exist before the event sources are made from it. attach takes over the one
// reference each new source carries; as the sources do not refer back to the session, storing them
// in its data creates no ownership cycle.
Session::Session() : data_(std::make_shared<SessionData>()) {
    data_->applicationEvents.attach(
        objects::eventSource(data_, "ApplicationEvents", iid::ApplicationEventsSink));
    data_->userInterfaceEvents.attach(
        objects::eventSource(data_, "UserInterfaceEvents", iid::UserInterfaceEventsSink));
}

Session::~Session() {
    // Objects the add-in still holds keep the data; the sinks it advised go now.
    data_->applicationEvents->connectionPoint(iid::ApplicationEventsSink)->disconnectAll();
    data_->userInterfaceEvents->connectionPoint(iid::UserInterfaceEventsSink)->disconnectAll();
    for (auto& button : data_->buttonObjects)
        button->connectionPoint(iid::ButtonDefinitionSink)->disconnectAll();
}

namespace {

// ui.buttons and buttonObjects are parallel lists: the index found by name in the first selects
// the object in the second, so additions and removals must keep them in step. The first match
// wins, and an unknown name gives null.
com::ConnectionPoint* buttonPoint(SessionData& data, const std::wstring& internalName) {
    for (std::size_t i = 0; i < data.ui.buttons.size(); ++i)
        if (data.ui.buttons[i]->internalName == internalName)
            return data.buttonObjects[i]->connectionPoint(iid::ButtonDefinitionSink);
    return nullptr;
}

}  // namespace

HRESULT Session::clickButton(const std::wstring& internalName) {
    com::ConnectionPoint* point = buttonPoint(*data_, internalName);
    if (point == nullptr)
        return E_INVALIDARG;
    // The execute event passes the name-value map of the command's context: none here.
    VARIANT context;
    VariantInit(&context);
    // A null pointer typed as VT_DISPATCH still tells the sink that the argument is an object. It
    // holds no reference, so nothing has to be cleared after firing.
    context.vt = VT_DISPATCH;
    context.pdispVal = nullptr;
    return point->fire(dispid::OnExecute, {context});
}

// Gives 0 both for an unknown button and for one without sinks.
std::size_t Session::buttonSinkCount(const std::wstring& internalName) {
    com::ConnectionPoint* point = buttonPoint(*data_, internalName);
    return point != nullptr ? point->connectionCount() : 0;
}

HRESULT Session::fireApplicationEvent(DISPID event, const std::vector<VARIANT>& arguments) {
    return data_->applicationEvents->connectionPoint(iid::ApplicationEventsSink)->fire(event, arguments);
}

HRESULT Session::fireUserInterfaceEvent(DISPID event, const std::vector<VARIANT>& arguments) {
    return data_->userInterfaceEvents->connectionPoint(iid::UserInterfaceEventsSink)->fire(event, arguments);
}

std::size_t Session::applicationSinkCount() {
    return data_->applicationEvents->connectionPoint(iid::ApplicationEventsSink)->connectionCount();
}

std::size_t Session::userInterfaceSinkCount() {
    return data_->userInterfaceEvents->connectionPoint(iid::UserInterfaceEventsSink)->connectionCount();
}

// The name is UTF-8 without an extension: "Arm" with ".ipt" gives "Arm.ipt" and the internal name
// "{Arm}". The extension is not part of the internal name, so a part and an assembly need
// different names to be told apart by it.
std::shared_ptr<DocumentData> Session::addDocument(LONG type, const std::string& name,
                                                   const wchar_t* extension) {
    auto document = std::make_shared<DocumentData>();
    document->type = type;
    const std::wstring wideName = platform::CodePage::utf8ToWide(name);
    document->displayName = wideName + extension;
    document->fullFileName = L"C:\\models\\" + wideName + extension;
    document->internalName = L"{" + wideName + L"}";
    document->revisionId = L"{" + wideName + L"-1}";
    data_->documents.push_back(document);
    return document;
}

std::shared_ptr<DocumentData> Session::addPart(const std::string& name) {
    return addDocument(code::PartDocument, name, L".ipt");
}

std::shared_ptr<DocumentData> Session::addAssembly(const std::string& name) {
    return addDocument(code::AssemblyDocument, name, L".iam");
}

// The occurrence shares the model instead of copying it, so later edits to the model show in all
// its placements. The placement is relative to this assembly.
std::shared_ptr<OccurrenceData> Session::place(DocumentData& assembly, std::shared_ptr<DocumentData> model,
                                               const Matrix4& placement) {
    std::wstring base = model->displayName;
    const std::size_t dot = base.rfind(L'.');
    // Cuts only the last extension, so "Arm.v2.ipt" becomes "Arm.v2".
    if (dot != std::wstring::npos)
        base.erase(dot);
    // Numbers count on past deleted occurrences, as Inventor's do.
    const int number = ++assembly.occurrenceNumbers[base];
    auto occurrence = std::make_shared<OccurrenceData>();
    occurrence->name = base + L":" + std::to_wstring(number);
    occurrence->definition = std::move(model);
    occurrence->placement = placement;
    assembly.occurrences.push_back(occurrence);
    return occurrence;
}

com::ComPtr<IDispatch> Session::applicationObject() {
    com::ComPtr<IDispatch> object;
    // The new object already carries the caller's reference, so attach takes it over without
    // adding another.
    object.attach(objects::application(data_));
    return object;
}

com::ComPtr<IDispatch> Session::addInSite() {
    com::ComPtr<IDispatch> object;
    object.attach(objects::addInSite(data_));
    return object;
}

}  // namespace inventor
