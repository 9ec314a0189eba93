#include "Internal.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

using namespace creo;
using namespace creo::detail;

// The working directory is the process's own; paths cross in the local code page, as the
// plug-in's own file calls see them.
CREO_TOOLKIT_API ProError ProDirectoryCurrentGet(ProPath path) {
    CREO_ENTER("ProDirectoryCurrentGet", std::string());
    if (path == nullptr)
        return PRO_TK_BAD_INPUTS;
    std::wstring current = platform::CodePage::localToWide(platform::currentDirectory());
    if (current.empty() || current.size() >= sizeof(ProPath) / sizeof(wchar_t) - 1)
        return PRO_TK_GENERAL_ERROR;
    // The toolkit gives the folder with its separator.
    if (current.back() != L'/')
        current += L'/';
    copyText(path, sizeof(ProPath) / sizeof(wchar_t), current);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProDirectoryChange(const wchar_t* path) {
    CREO_ENTER("ProDirectoryChange", path ? platform::CodePage::wideToUtf8(path) : std::string());
    if (path == nullptr || *path == L'\0')
        return PRO_TK_BAD_INPUTS;
    return platform::changeDirectory(platform::CodePage::wideToLocal(path)) ? PRO_TK_NO_ERROR
                                                                            : PRO_TK_GENERAL_ERROR;
}
