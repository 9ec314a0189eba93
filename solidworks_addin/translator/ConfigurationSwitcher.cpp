/*
 * Shows the wanted configuration on construction and brings the remembered one back on
 * destruction, which acts only when a switch succeeded and the earlier name could be read.
 */
#include "ConfigurationSwitcher.h"

#include "SwText.h"
#include "com/ComBstr.h"
#include "com/ComPtr.h"
#include "platform/CodePage.h"
#include "solidworks/IConfiguration.h"

namespace {

bool Show(IModelDoc2* document, const std::string& configuration) {
    com::ComBstr name(platform::CodePage::localToWide(configuration));
    VARIANT_BOOL shown = VARIANT_FALSE;
    return SUCCEEDED(document->ShowConfiguration2(name.get(), &shown)) && shown != VARIANT_FALSE;
}

}  // namespace

ConfigurationSwitcher::ConfigurationSwitcher(IModelDoc2* document, const std::string& configuration)
    : document(document) {
    com::ComPtr<IConfiguration> active;
    BSTR name = nullptr;
    if (SUCCEEDED(document->IGetActiveConfiguration(active.put())) && active &&
        SUCCEEDED(active->GetName(&name)))
        remembered = swtext::Take(name);
    // An earlier name that could not be read is empty here and leads to a switch, even to the
    // configuration already shown.
    if (!remembered.empty() && remembered == configuration) {
        shown = true;
        return;
    }
    switched = Show(document, configuration);
    shown = switched;
}

ConfigurationSwitcher::~ConfigurationSwitcher() {
    if (switched && !remembered.empty())
        Show(document, remembered);
}
