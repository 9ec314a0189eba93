/*
 * Builds a SolidWorks property-manager page from two tables, loads the add-in's settings into its
 * controls and writes them back when the user accepts. Create has to come first, because it makes
 * the page and hands it to the handler; ShowPage then fills the controls on each showing. While
 * the page is open, OnOptionCheck only moves option buttons and the remembered choices, and
 * settings change in ProcessOK alone. Control ids tie the tables, the option map and the
 * remembered choices together. ClosePage drops all references, so Create is needed again before
 * another showing.
 */
#include "CSldwks2mbPage.h"

#include "CPMPageHandler.h"
#include "CSldwks2mbApp.h"
#include "EntryGuard.h"
#include "Messages.h"
#include "com/ComBstr.h"
#include "DispatchResult.h"
#include "com/DispatchNames.h"
#include "mbixml.h"
#include "win32/AnsiText.h"

namespace {

constexpr const char* kPageTitle = "Kestrane Multibody Link";
constexpr const char* kPageMessage = "Settings to export XML file for Kestrane Multibody";
constexpr long kMessageKind = 3;
constexpr long kPageOptions = 3;  // OK and Cancel buttons
constexpr long kGroupOptions = 12;
constexpr long kVisibleEnabled = 3;
// Given to the empty-captioned option that opens each option group (ids 6, 21 and 26).
// OnOptionCheck ignores those ids, and neither ShowPage nor ProcessOK touches them.
constexpr long kHiddenPlaceholder = 4;
constexpr short kLeftEdge = 1;
constexpr short kIndented = 2;

// These ids repeat the id column of kControls and must change with it. If they differ, SetChecked
// finds no option and silently does nothing, or a text box stays unbound. The header's initial
// choices 4, 22 and 28 are the same ids written as numbers.
constexpr long kComponentProperties = 4;
constexpr long kFlexibleSettings = 5;
constexpr long kLinearBox = 14;
constexpr long kAngularBox = 15;
constexpr long kRelativeBox = 16;
constexpr long kNoFrames = 22;
constexpr long kPrefixedFrames = 23;
constexpr long kPrefixBox = 24;
constexpr long kStl = 27;
constexpr long kStep = 28;

struct GroupRow {
    long id;
    const char* caption;
};

// The group field must equal an id in kGroups, because Build creates controls only while it walks
// that table; a row with another group number would never be created.
struct ControlRow {
    long group;
    long id;
    short kind;
    const char* caption;
    short alignment;
    long options;
    const char* tip;
};

const GroupRow kGroups[] = {
    {1, "Solve Subassemblies Using"},
    {8, "Assembly Tolerances"},
    {20, "Export Coordinate Systems"},
    {25, "Geometry File Format"},
};

// In creation order; a null caption is the frame prefix default.
const ControlRow kControls[] = {
    {1, 6, kPageOption, "", kLeftEdge, kHiddenPlaceholder, ""},
    {1, 4, kPageOption, "Component properties", kLeftEdge, kVisibleEnabled,
     "Uses settings in Component Properties dialog of subassembly"},
    {1, 5, kPageOption, "Flexible settings", kLeftEdge, kVisibleEnabled,
     "Assumes all subassemblies are flexible"},
    {8, 17, kPageLabel, "Linear tolerance (m)", kLeftEdge, kVisibleEnabled, ""},
    {8, 14, kPageTextbox, "Linear tolerance", kIndented, kVisibleEnabled,
     "Specify linear assembly tolerance for determining colocation of points."},
    {8, 18, kPageLabel, "Angular tolerance (rad):", kLeftEdge, kVisibleEnabled, ""},
    {8, 15, kPageTextbox, "Angular tolerance (rad):", kIndented, kVisibleEnabled,
     "Specify angular assembly tolerance for determining axes alignment."},
    {8, 19, kPageLabel, "Relative roundoff:", kLeftEdge, kVisibleEnabled, ""},
    {8, 16, kPageTextbox, "Relative roundoff:", kIndented, kVisibleEnabled,
     "Specify tolerance for rounding final assembly vector values to zero."},
    {20, 21, kPageOption, "", kLeftEdge, kHiddenPlaceholder, ""},
    {20, 22, kPageOption, "Do not export coordinate systems", kLeftEdge, kVisibleEnabled,
     "Do not export coordinate systems."},
    {20, 23, kPageOption, "Export only CSs with this prefix:", kLeftEdge, kVisibleEnabled,
     "Export only CSs with this prefix."},
    {20, 24, kPageTextbox, nullptr, kIndented, kVisibleEnabled,
     "Specify prefix for selecting coordinate systems to export."},
    {25, 26, kPageOption, "", kLeftEdge, kHiddenPlaceholder, ""},
    {25, 28, kPageOption, "STEP", kLeftEdge, kVisibleEnabled,
     "Specify geometry as a STEP file, a high-level surface representation."},
    {25, 27, kPageOption, "STL", kLeftEdge, kVisibleEnabled,
     "Specify geometry as an STL file, an unstructured collection of triangles."},
};

// Throws on a failed conversion, so the result can be used without a check. GuardEntry turns the
// throw into a result code inside ProcessOK, while Build, Create and ShowPage let it pass to their
// caller.
com::ComBstr wide(const std::string& text) {
    com::ComBstr made(win32::AnsiText::toWide(text));
    if (!made.ok())
        atl::AtlThrow(E_OUTOFMEMORY);
    return made;
}

}  // namespace

CSldwks2mbPage::CSldwks2mbPage() = default;
CSldwks2mbPage::~CSldwks2mbPage() = default;

// Maps names and numbers of late-bound calls to the methods; the table is built on the first call
// and shared by all pages.
const std::vector<atl::DispatchMember<CSldwks2mbPage>>& CSldwks2mbPage::dispatchMembers() {
    static const std::vector<atl::DispatchMember<CSldwks2mbPage>> members{
        {L"AddIn", 1, DISPATCH_PROPERTYGET,
         [](CSldwks2mbPage& page, DISPPARAMS&, VARIANT* result) {
             // Must start as null, because get_AddIn refuses an out pointer that already holds
             // something.
             IDispatch* addIn = nullptr;
             return sldwks2mb::GiveDispatchResult(page.get_AddIn(&addIn), addIn, result);
         }},
        {L"ProcessOK", 2, DISPATCH_METHOD,
         [](CSldwks2mbPage& page, DISPPARAMS&, VARIANT*) { return page.ProcessOK(); }},
        {L"OnOptionCheck", 3, DISPATCH_METHOD,
         [](CSldwks2mbPage& page, DISPPARAMS& params, VARIANT*) {
             const VARIANT* id = com::dispatchArgument(params, 0);
             if (id == nullptr)
                 return DISP_E_BADPARAMCOUNT;
             // The argument is not converted: a 16-bit VT_I2 holding 27 is refused just as a
             // string would be.
             if (id->vt != VT_I4)
                 return DISP_E_TYPEMISMATCH;
             return page.OnOptionCheck(id->lVal);
         }},
    };
    return members;
}

HRESULT CSldwks2mbPage::get_AddIn(IDispatch** addIn) {
    if (addIn == nullptr)
        return E_POINTER;
    if (*addIn != nullptr)
        return E_INVALIDARG;
    // Before Create and after ClosePage this succeeds with a null interface, so callers must test
    // the pointer as well as the result.
    if (!addIn_)
        return S_OK;
    *addIn = static_cast<ISldwks2mbApp*>(addIn_.get());
    (*addIn)->AddRef();
    return S_OK;
}

// Each early return leaves the page unmade without telling the caller; ShowPage then finds
// propertyPage_ empty and displays nothing. The add-in must not be null and must really be a
// CComObject<CSldwks2mbApp>, since the downcast is unchecked.
void CSldwks2mbPage::Create(CSldwks2mbApp* addIn) {
    addIn_ = com::ComPtr<atl::CComObject<CSldwks2mbApp>>(static_cast<atl::CComObject<CSldwks2mbApp>*>(addIn));
    application_ = com::ComPtr<ISldWorks>(addIn->application());
    subassemblyChoice_ = kComponentProperties;
    frameChoice_ = kNoFrames;
    formatChoice_ = kStep;
    atl::CComObject<CPMPageHandler>* handler = nullptr;
    if (FAILED(atl::CComObject<CPMPageHandler>::CreateInstance(&handler)))
        return;
    // The handler is owned here before SolidWorks is given its interface, so it stays alive for as
    // long as the page needs it.
    handler_ = com::ComPtr<atl::CComObject<CPMPageHandler>>(handler);
    if (!application_)
        return;
    com::ComBstr title = wide(kPageTitle);
    long errors = 0;
    application_->CreatePropertyManagerPage(title.get(), kPageOptions,
                                            static_cast<IPropertyManagerPage2Handler2*>(handler_.get()),
                                            &errors, propertyPage_.put());
    if (!propertyPage_)
        return;
    Build();
    // Comes last, so the handler learns of its owner only once the controls exist. ClosePage
    // undoes this link with ReleaseOwner.
    handler_->put_OwnerPage(static_cast<ISldwks2mbPage*>(this));
}

// Creates each group and then its controls, sorting the controls by kind into the maps and text
// box members. A group or control that SolidWorks does not create is skipped and the rest is still
// built, which is why the other methods test for missing controls.
void CSldwks2mbPage::Build() {
    com::ComBstr message = wide(kPageMessage);
    VARIANT_BOOL done = VARIANT_FALSE;
    propertyPage_->SetMessage(message.get(), kMessageKind, &done);
    for (const GroupRow& group : kGroups) {
        com::ComBstr caption = wide(group.caption);
        com::ComPtr<IPropertyManagerPageGroup> made;
        propertyPage_->AddGroupBox(group.id, caption.get(), kGroupOptions, made.put());
        groups_[group.id] = made;
        // The whole table is scanned for every group, so 4 groups and 16 rows give 64 tests and 16
        // controls. Within a group the controls appear in table order.
        for (const ControlRow& row : kControls) {
            if (row.group != group.id || !made)
                continue;
            // Only the prefix box, id 24, has a null caption. Its default text lasts until
            // ShowPage puts in the stored prefix.
            com::ComBstr text = wide(row.caption != nullptr ? row.caption : mbixml::FRAME_PREFIX_DEFAULT);
            com::ComBstr tip = wide(row.tip);
            com::ComPtr<IUnknown> control;
            made->AddControl(row.id, row.kind, text.get(), row.alignment, row.options, tip.get(),
                             control.put());
            if (!control)
                continue;
            if (row.kind == kPageOption) {
                // Indexing the map makes the entry before the query has succeeded, so an id can be
                // present with an empty pointer. SetChecked and IsChecked test for both cases.
                control.queryInterface(IID_IPropertyManagerPageOption, options_[row.id]);
            } else if (row.kind == kPageTextbox) {
                com::ComPtr<IPropertyManagerPageTextbox> box;
                control.queryInterface(IID_IPropertyManagerPageTextbox, box);
                if (row.id == kLinearBox)
                    linearBox_.Bind(box.get());
                else if (row.id == kAngularBox)
                    angularBox_.Bind(box.get());
                else if (row.id == kRelativeBox)
                    relativeBox_.Bind(box.get());
                else if (row.id == kPrefixBox)
                    prefixBox_ = box;
            } else {
                // Labels are never read back; the map only holds their references until ClosePage.
                labels_[row.id] = control;
            }
        }
    }
}

// Changes the button only. Callers must keep the matching choice field in step, because
// OnOptionCheck restores buttons from those fields.
void CSldwks2mbPage::SetChecked(long id, bool checked) {
    auto found = options_.find(id);
    if (found != options_.end() && found->second)
        found->second->put_Checked(checked ? 1 : 0);
}

// A missing option reads as unchecked. ProcessOK negates the answer for kComponentProperties and
// kNoFrames, so there a missing button counts as flexible and as exporting frames.
bool CSldwks2mbPage::IsChecked(long id) const {
    auto found = options_.find(id);
    if (found == options_.end() || !found->second)
        return false;
    long checked = 0;
    found->second->get_Checked(&checked);
    return checked == 1;
}

void CSldwks2mbPage::EnablePrefixBox(bool enabled) {
    if (!prefixBox_)
        return;
    // Enabling belongs to the general control interface, not the text box one, hence the query.
    com::ComPtr<IPropertyManagerPageControl> control;
    if (SUCCEEDED(prefixBox_.queryInterface(IID_IPropertyManagerPageControl, control)) && control)
        control->put_Enabled(enabled ? VARIANT_TRUE : VARIANT_FALSE);
}

void CSldwks2mbPage::ShowPage() {
    if (!addIn_)
        return;
    // Starts at zero so that a getter that stores nothing puts 0 in the box, a value ProcessOK
    // refuses.
    double linear = 0.0;
    addIn_->GetLinearTolerance(&linear);
    const sldwks2mb::ExportSettings& settings = addIn_->settings();
    linearBox_.SetValue(linear);
    angularBox_.SetValue(settings.angularTolerance);
    relativeBox_.SetValue(settings.relativeTolerance);

    // Every format other than STL is shown as STEP. With STL, button 27 is set, 28 is cleared and
    // formatChoice_ becomes 27.
    const bool stl = settings.geometryFormat == GeometryFormat::STL;
    SetChecked(kStl, stl);
    SetChecked(kStep, !stl);
    formatChoice_ = stl ? kStl : kStep;

    const bool flexible = addIn_->solveSubassembliesFlexible();
    SetChecked(kComponentProperties, !flexible);
    SetChecked(kFlexibleSettings, flexible);
    subassemblyChoice_ = flexible ? kFlexibleSettings : kComponentProperties;

    if (prefixBox_) {
        com::ComBstr prefix = wide(settings.framePrefix);
        prefixBox_->put_Text(prefix.get());
    }
    SetChecked(kNoFrames, !settings.exportFrames);
    SetChecked(kPrefixedFrames, settings.exportFrames);
    // The prefix is loaded even when frames are not exported; the box is merely disabled, so the
    // text is there if the user switches the option on.
    EnablePrefixBox(settings.exportFrames);
    frameChoice_ = settings.exportFrames ? kPrefixedFrames : kNoFrames;

    if (propertyPage_) {
        long status = 0;
        propertyPage_->Show(&status);
    }
}

// Closes the page while the handler is still held, then breaks the link between the two before
// dropping them. A repeated call does no harm to the pointers, as each is tested or simply reset
// again.
void CSldwks2mbPage::ClosePage() {
    if (propertyPage_)
        propertyPage_->Close(VARIANT_FALSE);
    // The handler and the page hold each other; the page is done with both.
    if (handler_)
        handler_->ReleaseOwner();
    propertyPage_.reset();
    handler_.reset();
    groups_.clear();
    options_.clear();
    labels_.clear();
    linearBox_.Bind(nullptr);
    angularBox_.Bind(nullptr);
    relativeBox_.Bind(nullptr);
    prefixBox_.reset();
    application_.reset();
    addIn_.reset();
}

HRESULT CSldwks2mbPage::ProcessOK() {
    return sldwks2mb::GuardEntry([&]() -> HRESULT {
        double linear = 0.0;
        double angular = 0.0;
        double relative = 0.0;
        // All three values are read and checked before any is stored. With linear 0.001 and
        // angular 0, the user sees the error box, S_FALSE is returned and the add-in keeps its old
        // linear tolerance too.
        if (FAILED(linearBox_.GetValue(linear)) || FAILED(angularBox_.GetValue(angular)) ||
            FAILED(relativeBox_.GetValue(relative)) || linear == 0.0 || angular == 0.0 || relative == 0.0) {
            sldwks2mb::ShowErrorBox("Invalid Tolerance Parameter Detected.", "Error");
            return S_FALSE;
        }
        if (!addIn_)
            return S_OK;
        addIn_->SetLinearTolerance(linear);
        sldwks2mb::ExportSettings& settings = addIn_->settings();
        settings.angularTolerance = angular;
        settings.relativeTolerance = relative;
        addIn_->setSolveSubassembliesFlexible(!IsChecked(kComponentProperties));
        settings.geometryFormat = IsChecked(kStl) ? GeometryFormat::STL : GeometryFormat::STEP;
        settings.exportFrames = !IsChecked(kNoFrames);
        // Stored whichever frame option is chosen, so a prefix survives while frame export is off.
        if (prefixBox_) {
            com::ComBstr prefix;
            prefixBox_->get_Text(prefix.put());
            settings.framePrefix = win32::AnsiText::fromBstr(prefix.get());
        }
        return S_OK;
    });
}

// Records the new choice, then checks the remembered buttons of the other two groups again. With
// choices 5, 22 and 28, a click on 27 sets formatChoice_ to 27 and rechecks 5 and 22. The fields
// are needed because the buttons themselves may already have been cleared. Other ids change
// nothing and still give S_OK.
HRESULT CSldwks2mbPage::OnOptionCheck(long id) {
    // The page's option buttons are one set for SolidWorks: the other groups' choices are put back.
    if (id == kComponentProperties || id == kFlexibleSettings) {
        subassemblyChoice_ = id;
        SetChecked(frameChoice_, true);
        SetChecked(formatChoice_, true);
    } else if (id == kNoFrames || id == kPrefixedFrames) {
        frameChoice_ = id;
        SetChecked(subassemblyChoice_, true);
        SetChecked(formatChoice_, true);
        EnablePrefixBox(id == kPrefixedFrames);
    } else if (id == kStl || id == kStep) {
        formatChoice_ = id;
        SetChecked(subassemblyChoice_, true);
        SetChecked(frameChoice_, true);
    }
    return S_OK;
}
