/*
 * Opens the built resource archive, checks its entry list and compares the manifest inside with a
 * literal list of path and value pairs. The JSON is parsed with an order-keeping type and
 * flattened into a vector, so a key that has moved fails the comparison just as a changed value
 * does. The expected list is put together in manifest order from a fixed head, generated class
 * entries and a fixed tail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "cppmicroservices/ResourceArchive.h"
#include "platform/Path.h"

using Json = nlohmann::ordered_json;
using Flat = std::vector<std::pair<std::string, std::string>>;

namespace {

const std::string kFolder = "com_brontheim_vyr_tvi_builtinimpl/";

// Every leaf as "key/nested key" = its JSON text, in file order; list items by their index.
void flatten(const Json& value, const std::string& path, Flat& out) {
    // An empty object or array is treated as a leaf and recorded as "{}" or "[]". Without the
    // emptiness test it would add no pair, and the comparison could not tell it from a missing
    // key.
    if ((value.is_object() || value.is_array()) && !value.empty()) {
        std::size_t index = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++index) {
            // The iterator's key() throws for arrays, so list items take their running index
            // instead.
            const std::string key = value.is_object() ? it.key() : std::to_string(index);
            // The empty path of the top call adds no slash: "bh", then "bh/module", then
            // "bh/module/name".
            flatten(*it, path.empty() ? key : path + "/" + key, out);
        }
        return;
    }
    out.emplace_back(path, value.dump());
}

// Gives a string the same quotes and escapes that flatten gets from dump(). Values that are not
// strings, such as false, 1 and [], are therefore written bare in the expected list.
std::string quoted(const std::string& text) {
    return Json(text).dump();
}

}  // namespace

TEST(BundleManifest, BuiltArchiveHoldsTheManifestWithItsKeysInOrder) {
    const auto archive = cppmicroservices::ResourceArchive::open(
        platform::joinPath(binFolder(), "bhvyr_tvi_builtinimpl.resources.zip"));
    ASSERT_TRUE(archive.isOpen()) << archive.error();
    EXPECT_EQ(archive.entryNames(), (std::vector<std::string>{kFolder, kFolder + "manifest.json"}));

    std::string text;
    std::string error;
    ASSERT_TRUE(archive.read(kFolder + "manifest.json", 1 << 20, text, error)) << error;
    Flat actual;
    flatten(Json::parse(text), "", actual);

    Flat expected = {
        {"bundle.activator", "false"},
        {"bundle.symbolic_name", quoted("com_brontheim_vyr_tvi_builtinimpl")},
        {"bundle.vendor", quoted(VYR_BUNDLE_VENDOR)},
        {"bh/clientdir", quoted("derived/win64/builtin2_impls/vyr_tvi_builtinimpl")},
        {"bh/component/attributes", quoted("principal released")},
        {"bh/component/name", quoted("fenrath/vyrimport")},
        {"bh/component/type", quoted("software")},
        {"bh/installpath", quoted("bin/win64/builtins/fenrath/vyrimport/bhvyr_tvi_builtinimpl.dll")},
        {"bh/module/name", quoted("vyr_tvi_builtinimpl")},
        {"bhbuiltin_clientdir", quoted("toolbox/fenrath/vyrimport/src/vyr_tvi")},
        {"bhbuiltin_component", quoted("fenrath/vyrimport")},
        {"bhbuiltin_module", quoted("vyr_tvi")},
        {"bhbuiltin_path", quoted("bin/win64/vyr_tvi.dll")},
        {"bhbuiltin_regxml", quoted("vyr_tvi.xml")},
        {"bhbuiltins/call_rc_file", quoted("")},
    };
    const std::vector<std::string> classes = {"Body",    "BodyRef",   "Frame",       "FrameRef",
                                              "Ground",  "Joint",     "Primitive",   "MBBase",
                                              "MBModel", "Subsystem", "SubsystemRef"};
    // Item 0 becomes "bhbuiltins/cls_reg/0/name" with "vyrimport.Body", and item 10 ends the run
    // with "vyrimport.SubsystemRef". Reordering the class list changes the expected indices.
    for (std::size_t i = 0; i < classes.size(); ++i)
        expected.emplace_back("bhbuiltins/cls_reg/" + std::to_string(i) + "/name",
                              quoted("vyrimport." + classes[i]));
    const Flat rest = {
        {"bhbuiltins/extensions", "[]"},
        {"bhbuiltins/fcn_reg", "[]"},
        {"bhbuiltins/features", "[]"},
        {"bhbuiltins/initialize", quoted("TVInitialize_vyr_tvi")},
        {"bhbuiltins/pkg_reg", "[]"},
        {"bhbuiltins/terminate", quoted("TVTerminate_vyr_tvi")},
        {"scr/components/0/implementation-class",
         quoted("Brontheim::builtin::_vyr_tvi_builtinimpl_::IBuiltinModuleImpl")},
        {"scr/components/0/properties/bh/builtin_module", quoted("vyr_tvi")},
        {"scr/components/0/properties/name", quoted("vyr_tvi")},
        {"scr/components/0/service/interfaces/0", quoted("Brontheim::builtin::IBuiltinModule")},
        {"scr/version", "1"},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(actual, expected);
}
