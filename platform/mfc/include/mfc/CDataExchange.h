#pragma once

#include <string>

#include "platform/Visibility.h"

namespace mfc {

class CDialog;

// The context of one data exchange between a dialog's values and its controls. A check that fails
// shows MFC's standard message and calls Fail, which ends the exchange (UpdateData gives false).
class VYR_VISIBLE CDataExchange {
  public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // What Fail throws; UpdateData catches it.
    struct Failure {};
    [[noreturn]] void Fail() { throw Failure{}; }

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// A double in an edit control, in MFC's default text form ("%.*g" with 15 digits, never the locale's)
// and read back from any number text with blanks around it.
VYR_VISIBLE void DDX_Text(CDataExchange* exchange, int id, double& value);
// When saving: `value` must lie in [minimum, maximum].
VYR_VISIBLE void DDV_MinMaxDouble(CDataExchange* exchange, double value, double minimum, double maximum);
// The index of the checked button of the radio group that starts at `firstId`; -1 for none. Saving
// with none checked gives -1.
VYR_VISIBLE void DDX_Radio(CDataExchange* exchange, int firstId, int& value);

// MFC's default text of a double.
VYR_VISIBLE std::wstring DoubleText(double value);

}  // namespace mfc
