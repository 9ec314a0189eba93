#pragma once

#include "GeometryFormat.h"
#include "atl/CComPtr.h"
#include "com/IDispatch.h"
#include "mfc/CDialog.h"

// The modal export settings dialog (resource 1033): the three tolerances and the geometry file
// format, with the document's length unit beside the linear tolerance. OK makes its values the
// process-wide settings; Cancel leaves them.
class Inventor2MbExportSettingsDialog : public mfc::CDialog {
  public:
    enum { IDD = 1033 };
    // Control ids of the template.
    static constexpr int kLinearEdit = 205;
    static constexpr int kAngularEdit = 206;
    static constexpr int kRelativeEdit = 207;
    static constexpr int kLinearUnitLabel = 209;
    static constexpr int kAngularUnitLabel = 210;
    static constexpr int kStlRadio = 211;
    static constexpr int kStepRadio = 212;

    Inventor2MbExportSettingsDialog(IDispatch* application, mfc::CWnd* parent);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(mfc::CDataExchange* exchange) override;
    void OnOK() override;

  private:
    // The label text of a length unit code; empty for any other code.
    static std::wstring LengthUnitText(long code);

    double linearTolerance;
    double angularTolerance;
    double relativeTolerance;
    GeometryFormat geometryFormat;
    atl::CComPtr<IDispatch> application;
};
