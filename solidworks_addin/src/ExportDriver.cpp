// The export command of the add-in: file choice, host check, assembly check, translator run,
// error file, and what the user is told.
#include "CSldwks2mbApp.h"
#include "ExportPaths.h"
#include "ExportTranslator.h"
#include "Messages.h"
#include "Sldwks2mbErrorDlg.h"
#include "com/ComBstr.h"
#include "ErrorFile.h"
#include "mfc/CFileDialog.h"
#include "mfc/MessageBox.h"
#include "resource.h"
#include "solidworks/IFrame.h"
#include "vyr_api/vyr_api.h"
#include "vyr_toolkit/VyrtTypes.h"
#include "win32/AnsiText.h"
#include "win32/FileSystem.h"

namespace {

constexpr long kAssemblyDocument = 2;
// Only the presence of this environment variable counts; its value is not looked at.
constexpr const char* kNoModalDialogs = "SLDWKS2MB_NO_MODAL_DIALOGS";

}  // namespace

// Suggests a name derived from the active document's path, or just ".xml" when there is no
// application or document. An empty result means the user cancelled.
std::string CSldwks2mbApp::AskExportFileName() {
    std::string defaultName = ".xml";
    if (application_) {
        com::ComPtr<IModelDoc2> document;
        application_->IActiveDoc2(document.put());
        if (document) {
            com::ComBstr path;
            document->GetPathName(path.put());
            defaultName = sldwks2mb::DefaultExportFileName(win32::AnsiText::fromBstr(path.get()));
        }
    }
    // Kept as named strings because the dialog receives bare pointers to their text, which must
    // stay valid until DoModal returns.
    const std::wstring fileName = win32::AnsiText::toWide(defaultName);
    const std::wstring filter = win32::AnsiText::toWide(sldwks2mb::LoadResString(IDS_FILE_FILTER));
    mfc::CFileDialog dialog(false, L".xml", fileName.c_str(),
                            mfc::OFN_HIDEREADONLY | mfc::OFN_OVERWRITEPROMPT, filter.c_str(), nullptr);
    if (dialog.DoModal() != mfc::IDOK)
        return std::string();
    return win32::AnsiText::fromWide(dialog.GetPathName());
}

// Exports the active assembly to the given path. The checks run from host connection to document
// type, and each failure ends the export before a translator is made; a missing application or
// document does so without a message.
void CSldwks2mbApp::RunExport(const std::string& path) {
    sldwks2mb::RaisedMessageDelay raised(solidWorksMajorRevision_);
    if (vyrt_connectto_talvox() == VYRT_TALVOX_CONNECT_ERROR) {
        sldwks2mb::ShowMessage(sldwks2mb::LoadResString(IDS_HOST_NOT_STARTED));
        return;
    }
    // Suppresses only the completion box and the error dialog at the end. The messages for early
    // failures still appear, and the error file is still written.
    const bool showDialogs = !win32::AnsiText::getenv(kNoModalDialogs).has_value();
    if (!application_)
        return;
    com::ComPtr<IModelDoc2> document;
    application_->IActiveDoc2(document.put());
    if (!document)
        return;
    long type = 0;
    document->GetType(&type);
    if (type != kAssemblyDocument) {
        sldwks2mb::ShowMessage(sldwks2mb::LoadResString(IDS_ONLY_ASSEMBLY));
        return;
    }

    std::string errorText;
    // A thrown string means the export was abandoned: it is shown and no error file is written.
    // Returned text means the run finished with problems, which are reported further down.
    // Exceptions of other types pass to the caller.
    try {
        std::unique_ptr<sldwks2mb::ExportTranslator> translator =
            sldwks2mb::MakeTranslator(application_.get(), path);
        // The settings are handed over before Export, which takes no arguments of its own.
        translator->SetExportFrames(settings_.exportFrames);
        translator->SetFramePrefix(settings_.framePrefix);
        translator->SetGeometryFormat(settings_.geometryFormat);
        errorText = translator->Export();
    } catch (const std::string& failure) {
        sldwks2mb::ShowMessage(failure);
        return;
    } catch (const char* failure) {
        sldwks2mb::ShowMessage(failure != nullptr ? failure : "");
        return;
    }

    if (errorText.empty()) {
        if (showDialogs)
            sldwks2mb::ShowCompletionBox(sldwks2mb::LoadResString(IDS_XML_SAVED_TO) + path + ".",
                                         sldwks2mb::LoadResString(IDS_EXPORT_COMPLETE));
        return;
    }
    const std::string errorPath = sldwks2mb::ErrorFilePath(path);
    const std::optional<std::string> nativeErrorPath = win32::FileSystem::nativePath(errorPath);
    // Without a native form of the path the write is not tried, and the result is false just as
    // for a failed write. The summary shows errorPath, not the native form.
    const bool errorFileWritten = nativeErrorPath && WriteErrorFile(*nativeErrorPath, errorText);
    if (!showDialogs)
        return;
    std::string summary = sldwks2mb::LoadResString(IDS_ERRORS_OCCURRED) + "\n" +
                          sldwks2mb::LoadResString(IDS_XML_SAVED_TO) + path + ". \n" +
                          sldwks2mb::LoadResString(IDS_MODEL_MAY_DIFFER);
    // The summary names the error file only when it was written.
    if (errorFileWritten)
        summary += "\n\n" + sldwks2mb::LoadResString(IDS_ERRORS_WRITTEN_TO) + errorPath;
    ShowErrorDialog(summary, errorText, "");
}

// Creates the dialog on first use, with the SolidWorks frame window as its parent, and reuses it
// for later exports. If there is no application, frame or window, the call ends without showing
// anything.
void CSldwks2mbApp::ShowErrorDialog(const std::string& summary, const std::string& errorText,
                                    const std::string& helpTopic) {
    if (!errorDialog_ && application_) {
        com::ComPtr<IFrame> frame;
        application_->IFrameObject(frame.put());
        long window = 0;
        if (frame)
            frame->GetHWnd(&window);
        if (frame && window != 0) {
            auto dialog = std::make_unique<Sldwks2mbErrorDlg>();
            // The member takes the dialog only after Create succeeds, so a failed attempt leaves
            // it empty and the next call tries again.
            if (dialog->Create(win32::windowFromNumber(window))) {
                dialog->SetWindowText(sldwks2mb::LoadResString(IDS_ERROR_CAPTION));
                errorDialog_ = std::move(dialog);
            }
        }
    }
    if (!errorDialog_)
        return;
    errorDialog_->Show(summary, errorText, helpTopic);
}
