#pragma once

#include <memory>
#include <string>

#include "com/ComPtr.h"
#include "com/IDispatch.h"
#include "inventor/DispatchObject.h"
#include "inventor/OccurrenceData.h"
#include "inventor/SessionData.h"
#include "platform/Visibility.h"

namespace inventor {

// One stand-in Inventor: its state, and the COM objects through which the add-in reaches it. Tests
// build documents here in C++ (or fill the session from a fixture), hand the add-in the site or the
// application, make members fail through `faults()` and read what was called in `log()`.
class VYR_VISIBLE Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SessionData& data() { return *data_; }
    const std::shared_ptr<SessionData>& shared() const { return data_; }
    Faults& faults() { return data_->monitor->faults(); }
    CallLog& log() { return data_->monitor->log(); }
    ApplicationData& application() { return data_->application; }

    // A new open document: "NAME.ipt" for a part, "NAME.iam" for an assembly, in centimetres and
    // kilograms, with a file name under C:\models\.
    std::shared_ptr<DocumentData> addPart(const std::string& name);
    std::shared_ptr<DocumentData> addAssembly(const std::string& name);
    // Places `model` in `assembly` as "NAME:n" (n counts that model's placements there from 1).
    std::shared_ptr<OccurrenceData> place(DocumentData& assembly, std::shared_ptr<DocumentData> model,
                                          const Matrix4& placement = identity());
    void activate(const std::shared_ptr<DocumentData>& document) { data_->active = document; }

    // The application object (a new reference each time) and the add-in site that leads to it.
    com::ComPtr<IDispatch> applicationObject();
    com::ComPtr<IDispatch> addInSite();

    // Fires an event at the sinks advised on the application's events (ApplicationEventsSink) or
    // the user interface manager's (UserInterfaceEventsSink); arguments in written order.
    HRESULT fireApplicationEvent(DISPID event, const std::vector<VARIANT>& arguments = {});
    HRESULT fireUserInterfaceEvent(DISPID event, const std::vector<VARIANT>& arguments = {});
    // Fires the execute event of the button definition with that internal name (E_INVALIDARG when
    // there is none).
    HRESULT clickButton(const std::wstring& internalName);
    std::size_t buttonSinkCount(const std::wstring& internalName);
    std::size_t applicationSinkCount();
    std::size_t userInterfaceSinkCount();

  private:
    std::shared_ptr<DocumentData> addDocument(LONG type, const std::string& name, const wchar_t* extension);

    std::shared_ptr<SessionData> data_;
};

}  // namespace inventor
