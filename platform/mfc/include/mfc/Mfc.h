#pragma once

// The MFC-style layer.
#include "mfc/COleObjectFactory.h"
#include "mfc/CString.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/MessageBox.h"
#include "mfc/ModuleState.h"
#include "mfc/UiRecorder.h"
