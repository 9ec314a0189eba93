// The five commands the add-in's buttons run.

#include "AboutCmdHandler.h"
#include "AddInCalls.h"
#include "DemoCmdHandler.h"
#include "ExportAssemblyXML.h"
#include "ExportCmdHandler.h"
#include "ExportSettings.h"
#include "HelpCmdHandler.h"
#include "Inventor2MbDefines.h"
#include "Inventor2MbExportSettingsDialog.h"
#include "SettingsCmdHandler.h"
#include "atl/ComError.h"
#include "mbixml.h"
#include "mfc/CFileDialog.h"
#include "mfc/MessageBox.h"
#include "mfc/ModuleState.h"
#include "vyr_api/vyr_api.h"
#include "win32/AnsiText.h"

namespace {

const char* const kExportSource = "ExportCmdHandler";
const int kErrorCaption = 1012;
const int kHostNotReachable = 7;

// The proposed XML name: the document's file name without folder and extension, and ".xml".
std::wstring proposedXmlName(IDispatch* document) {
    // Takes "C:\v1.0\gear.v2.iam" to "gear.v2.iam", then "gear.v2", then "gear.v2.xml". The folder
    // is cut first, so that a dot in a folder name is not taken for the start of the extension. A
    // document whose name is empty or cannot be read gives just ".xml".
    std::wstring fullName;
    if (FAILED(latebound::GetText(document, inventor::dispid::FullFileName, fullName)))
        fullName.clear();
    std::string name = win32::AnsiText::fromWide(fullName);
    const std::size_t folderEnd = name.find_last_of("\\/");
    if (folderEnd != std::string::npos)
        name.erase(0, folderEnd + 1);
    const std::size_t extension = name.rfind('.');
    if (extension != std::string::npos)
        name.erase(extension);
    return win32::AnsiText::toWide(name + ".xml");
}

}  // namespace

HRESULT ExportCmdHandler::OnExecute() {
    // Makes this library's MFC module state current until the method returns, since Inventor's
    // event arrives with the state of the caller.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    latebound::Object document;
    HRESULT hr = latebound::GetObject(application, inventor::dispid::ActiveDocument, document);
    if (FAILED(hr)) {
        DebugLogLine(kExportSource, 48, "  get_ActiveDocument failed.");
        return hr;
    }
    // The call can succeed and still give no object; that case is told to the user and is not a
    // failure of the event.
    if (!document) {
        ShowErrorMessage(LoadResourceText(1017));
        CloseDebugLog();
        return S_OK;
    }

    const std::wstring proposed = proposedXmlName(document.get());
    const mfc::CString filter = LoadResourceText(1034);
    mfc::CFileDialog dialog(false, L".xml", proposed.c_str(), mfc::OFN_HIDEREADONLY, filter, nullptr, 0,
                            true);
    if (dialog.DoModal() != mfc::IDOK)
        return S_OK;
    const std::wstring path = dialog.GetPathName();

    // The host is contacted only after a file was chosen, so a cancelled dialog never reaches it.
    // Status 7 ends the command here; any other status lets the export go on.
    if (vyrt_connectto_talvox() == kHostNotReachable) {
        ShowMessageById(1011, kErrorCaption);
        CloseDebugLog();
        return S_OK;
    }

    try {
        {
            // The inner block destroys the exporter before the success message opens and waits for
            // the user.
            ExportAssemblyXML exporter(application);
            exporter.SetXmlFilePath(path);
            exporter.SetGeometryFormat(ExportSettings::GetGeometryFormat());
            exporter.Export();
        }
        mfc::CString done = LoadResourceText(1035);
        done.Replace(L"%1", path.c_str());
        ShowMessage(done, mfc::CString());
    } catch (const mfc::CString& message) {
        // A thrown CString is text for the user and is shown as it stands. A std::string names a
        // failed call: it goes to the log, and the user sees the general text 1036 instead.
        ShowErrorMessage(message);
        DebugLogLine(kExportSource, 113, message.str());
    } catch (const std::string& failedCall) {
        DebugLogLine(kExportSource, 117, failedCall);
        ShowMessageById(1036, kErrorCaption);
    } catch (const _com_error& error) {
        // A call reported through a COM error object: a failed export like any other.
        DebugLogLine(kExportSource, 117, "  COM error " + error.ErrorText());
        ShowMessageById(1036, kErrorCaption);
    } catch (...) {
        // Rethrowing skips the close at the end of the method, so the log is closed here first.
        CloseDebugLog();
        throw;  // the execute event shows it as a failed export
    }
    CloseDebugLog();
    return S_OK;
}

HRESULT SettingsCmdHandler::OnExecute() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Without a frame window the dialog still opens, with window number 0 passed for its parent.
    long window = 0;
    if (FAILED(latebound::GetInt(application, inventor::dispid::MainFrameHWND, window)))
        window = 0;
    Inventor2MbExportSettingsDialog dialog(application,
                                           mfc::CWnd::FromHandle(win32::windowFromNumber(window)));
    dialog.DoModal();
    return S_OK;
}

HRESULT HelpCmdHandler::OnExecute() {
    // Status 0 shows nothing, 7 shows the text for an unreachable host, and any other value the
    // general help failure 1013.
    const int status = vyrt_open_help(nullptr);
    if (status == kHostNotReachable)
        ShowMessageById(1011, kErrorCaption);
    else if (status != 0)
        ShowMessageById(1013, kErrorCaption);
    return S_OK;
}

HRESULT DemoCmdHandler::OnExecute() {
    // Same status rule as the Help command, with text 1025 for the other failures.
    const int status = vyrt_open_demo();
    if (status == kHostNotReachable)
        ShowMessageById(1011, kErrorCaption);
    else if (status != 0)
        ShowMessageById(1025, kErrorCaption);
    return S_OK;
}

HRESULT AboutCmdHandler::OnExecute() {
    // String 1014 carries the placeholder %1, which takes the version text; string 1015 is the
    // caption.
    mfc::CString about = LoadResourceText(1014);
    about.Replace(L"%1", win32::AnsiText::toWide(mbixml::ABOUT_VERSION_TEXT).c_str());
    ShowMessage(about, LoadResourceText(1015));
    return S_OK;
}
