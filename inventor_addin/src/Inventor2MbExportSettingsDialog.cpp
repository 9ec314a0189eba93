/*
 * Lets the user edit the export settings on a copy. The constructor copies the process-wide
 * settings into members, DoDataExchange moves these to and from the controls with range checks,
 * and OnOK writes them back once the checks have passed. Cancel therefore needs no code of its
 * own. OnInitDialog adds what depends on the active document: the length unit label and the
 * initial choice of format.
 */
#include "Inventor2MbExportSettingsDialog.h"

#include "ExportSettings.h"
#include "LateBound.h"
#include "inventor/InventorIds.h"
#include "mfc/CDataExchange.h"

namespace {

// The bounds hold for all three tolerances; the positive lower one refuses zero and negative
// input.
const double kSmallest = 1e-20;
const double kLargest = 1e20;

}  // namespace

Inventor2MbExportSettingsDialog::Inventor2MbExportSettingsDialog(IDispatch* app, mfc::CWnd* parent)
    : CDialog(IDD, parent),
      linearTolerance(ExportSettings::GetLinearTolerance()),
      angularTolerance(ExportSettings::GetAngularTolerance()),
      relativeTolerance(ExportSettings::GetRelativeTolerance()),
      geometryFormat(ExportSettings::GetGeometryFormat()),
      application(app) {
    // What the template gives: the caption, the two unit labels and the radio group (STL first).
    SetWindowText(L"Kestrane Multibody Link Export Settings");
    SetDlgItemText(kLinearUnitLabel, L"centimeters");
    SetDlgItemText(kAngularUnitLabel, L"radians");
    // The order sets the index that DDX_Radio gives: 0 for STL, 1 for STEP. DoDataExchange casts
    // this index to GeometryFormat, so the group and the enum must keep the same order.
    DefineRadioGroup({kStlRadio, kStepRadio});
}

std::wstring Inventor2MbExportSettingsDialog::LengthUnitText(long code) {
    switch (code) {
        case 11268:
            return L"centimeters";
        case 11269:
        case 11271:
            return L"millimeters";
        case 11270:
            return L"meters";
        case 11272:
            return L"inches";
        case 11273:
            return L"feet";
        case 11274:
            return L"yards";
        case 11275:
            return L"miles";
        default:
            return L"";
    }
}

bool Inventor2MbExportSettingsDialog::OnInitDialog() {
    // The base call loads the controls through DoDataExchange, which leaves the radio group
    // unchecked, so the format has to be checked after it.
    CDialog::OnInitDialog();
    std::wstring unitText;
    latebound::Object document;
    if (SUCCEEDED(latebound::GetObject(application, inventor::dispid::ActiveDocument, document))) {
        CheckRadioButton(kStlRadio, kStepRadio,
                         geometryFormat == GeometryFormat::STL ? kStlRadio : kStepRadio);
        latebound::Object units;
        long code = 0;
        if (document &&
            SUCCEEDED(latebound::GetObject(document.get(), inventor::dispid::UnitsOfMeasure, units)) &&
            SUCCEEDED(latebound::GetInt(units.get(), inventor::dispid::LengthUnits, code)))
            unitText = LengthUnitText(code);
    }
    // Replaces the constructor's "centimeters" in every case; with no document, or a unit that
    // cannot be read, the label is blank.
    SetDlgItemText(kLinearUnitLabel, unitText);
    return true;
}

void Inventor2MbExportSettingsDialog::DoDataExchange(mfc::CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    mfc::DDX_Text(exchange, kLinearEdit, linearTolerance);
    // MFC wants each range check right after the exchange of its own control, because a failed
    // check puts the focus back on the control exchanged last.
    mfc::DDV_MinMaxDouble(exchange, linearTolerance, kSmallest, kLargest);
    mfc::DDX_Text(exchange, kAngularEdit, angularTolerance);
    mfc::DDV_MinMaxDouble(exchange, angularTolerance, kSmallest, kLargest);
    mfc::DDX_Text(exchange, kRelativeEdit, relativeTolerance);
    mfc::DDV_MinMaxDouble(exchange, relativeTolerance, kSmallest, kLargest);
    // Loading checks nothing: OnInitDialog checks the format once the document could be read.
    int format = -1;
    mfc::DDX_Radio(exchange, kStlRadio, format);
    // With no button checked the index stays -1 and the earlier format is kept.
    if (exchange->m_bSaveAndValidate && (format == 0 || format == 1))
        geometryFormat = static_cast<GeometryFormat>(format);
}

void Inventor2MbExportSettingsDialog::OnOK() {
    CDialog::OnOK();
    // The base OnOK hides the window only when the exchange succeeded, so a window still visible
    // means that the members may hold refused values and must not reach the settings.
    if (IsWindowVisible())
        return;  // a check failed: the dialog stays open
    ExportSettings::SetLinearTolerance(linearTolerance);
    ExportSettings::SetAngularTolerance(angularTolerance);
    ExportSettings::SetRelativeTolerance(relativeTolerance);
    ExportSettings::SetGeometryFormat(geometryFormat);
}
