/*
 * Reports what the user-interface session holds about the running application: its executable
 * path, its text folder and its wide character size.
 */
#include "UiInternal.h"

using namespace creo;
using namespace creo::detail;

namespace {

ProError copyPath(wchar_t* path, const std::wstring& value) {
    if (path == nullptr)
        return PRO_TK_BAD_INPUTS;
    // An empty value counts as a failed query. A value that fills the whole buffer is refused too,
    // since the terminating null needs the last place.
    if (value.empty() || value.size() >= sizeof(ProPath) / sizeof(wchar_t))
        return PRO_TK_GENERAL_ERROR;
    copyText(path, sizeof(ProPath) / sizeof(wchar_t), value);
    return PRO_TK_NO_ERROR;
}

}  // namespace

CREO_TOOLKIT_API ProError ProToolkitApplExecPathGet(ProPath path) {
    CREO_UI_ENTER("ProToolkitApplExecPathGet", std::string());
    return copyPath(path, ui->executablePath());
}

CREO_TOOLKIT_API ProError ProToolkitApplTextPathGet(ProPath path) {
    CREO_UI_ENTER("ProToolkitApplTextPathGet", std::string());
    return copyPath(path, ui->textFolder());
}

CREO_TOOLKIT_API ProError ProWcharSizeVerify(size_t /*pluginSize*/, int* sessionSize) {
    CREO_UI_ENTER("ProWcharSizeVerify", std::string());
    if (sessionSize == nullptr)
        return PRO_TK_BAD_INPUTS;
    *sessionSize = ui->wideCharSize();
    return PRO_TK_NO_ERROR;
}
