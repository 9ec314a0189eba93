#include "DocumentActivator.h"

#include "SwText.h"
#include "com/ComBstr.h"
#include "platform/CodePage.h"

namespace {

// swActivateDoc: no rebuild, no question to the user.
constexpr long kActivateSilently = 0;

void Activate(ISldWorks* application, const std::string& path, long* errors, IModelDoc2** document) {
    com::ComBstr name(platform::CodePage::localToWide(path));
    application->ActivateDoc3(name.get(), VARIANT_FALSE, kActivateSilently, errors, document);
}

}  // namespace

DocumentActivator::DocumentActivator(ISldWorks* application, IModelDoc2* document, IModelDoc2* rootDocument)
    : application(application), rootDocument(rootDocument) {
    if (document == nullptr || document == rootDocument)
        return;
    path = swtext::PathName(document);
    VARIANT_BOOL visible = VARIANT_TRUE;
    // When visibility cannot be read the document is treated as shown, so it is never closed.
    if (FAILED(document->GetVisible(&visible)))
        visible = VARIANT_TRUE;
    wasVisible = visible != VARIANT_FALSE;
    long errors = 0;
    com::ComPtr<IModelDoc2> activated;
    Activate(application, path, &errors, activated.put());
    active = activated && errors == 0;
}

DocumentActivator::~DocumentActivator() {
    if (!active)
        return;
    if (!wasVisible) {
        com::ComBstr name(platform::CodePage::localToWide(path));
        application->CloseDoc(name.get());
    }
    try {
        const std::string rootPath = swtext::PathName(rootDocument);
        long errors = 0;
        com::ComPtr<IModelDoc2> activated;
        Activate(application, rootPath, &errors, activated.put());
    } catch (...) {
        // The root stays where it is when its path cannot be read; the walk goes on or ends as it was.
    }
}
