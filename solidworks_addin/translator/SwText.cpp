/*
 * Reads names and paths from SolidWorks as narrow texts; a failed read throws, and each BSTR
 * received passes through Take, which owns and frees it.
 */
#include "SwText.h"

#include "TranslatorFailure.h"
#include "com/ComBstr.h"
#include "win32/AnsiText.h"
#include "win32/SplitPath.h"

namespace swtext {

std::string Take(BSTR text) {
    com::ComBstr owned;
    owned.attach(text);
    return win32::AnsiText::fromBstr(owned.get());
}

std::string PathName(IModelDoc2* document) {
    BSTR path = nullptr;
    if (FAILED(document->GetPathName(&path)))
        ThrowCallFailure("GetPathName");
    return Take(path);
}

std::string ModelBaseName(IModelDoc2* document) {
    return win32::splitPath(PathName(document)).name;
}

std::string ComponentName(IComponent2* component) {
    if (component == nullptr)
        return std::string();
    BSTR name = nullptr;
    // An unread name would put the instance somewhere else in the description.
    if (FAILED(component->Name2(&name)))
        ThrowCallFailure("Name2");
    return Take(name);
}

// "sub-1/part-1" has its last slash at index 5 and gives "part-1"; a name without a slash is
// returned whole.
std::string InstanceName(const std::string& componentName) {
    const std::size_t slash = componentName.rfind('/');
    return slash == std::string::npos ? componentName : componentName.substr(slash + 1);
}

}  // namespace swtext
