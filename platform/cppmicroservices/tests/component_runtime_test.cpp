/*
 * Runs ComponentRuntime on real bundles built in temporary folders around a probe module. The
 * probe records the runtime's calls in its ProbeState, and PinnedProbe loads the same module file
 * so that a test can read that record or set the flags that make the probe fail. Tests compare the
 * exact order of events and look for a telling part of each message. Most begin from
 * probeManifest, a valid manifest, and change one thing in it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BundleFolder.h"
#include "ProbeState.h"
#include "builtin/BuiltinReg.h"
#include "cppmicroservices/ComponentRuntime.h"
#include "platform/Library.h"

using cppmicroservices::ComponentRuntime;
using Json = nlohmann::ordered_json;
using Events = std::vector<std::string>;

namespace {

// The valid starting point: one component that offers IBuiltinModule under the module name
// "probe". Json::array makes "components" a list although it has a single element.
Json probeManifest() {
    return Json{{"bundle.activator", false},
                {"bundle.symbolic_name", "com_test_probe"},
                {"scr",
                 {{"components",
                   Json::array({{{"implementation-class", "Probe::ProbeModule"},
                                 {"properties", {{"bh", {{"builtin_module", "probe"}}}}},
                                 {"service", {{"interfaces", {"Brontheim::builtin::IBuiltinModule"}}}}}})},
                  {"version", 1}}}};
}

// The folder name has to equal the manifest's symbolic name, or the runtime refuses the bundle. A
// test that changes the name in the manifest alone relies on this.
std::vector<ArchiveEntry> probeArchive(const std::string& manifest) {
    return {{"com_test_probe/", ""}, {"com_test_probe/manifest.json", manifest}};
}

// A complete probe bundle "probe" whose manifest a test may change.
void writeProbeBundle(const BundleFolder& folder, const Json& manifest = probeManifest(),
                      const std::string& variant = "probe_bundle") {
    // Module and archive must share the base name "probe", since the runtime derives "probe.so"
    // from "probe.resources.zip".
    folder.copyProbe(variant, "probe");
    folder.writeArchive("probe", probeArchive(manifest.dump(2)));
}

// Keeps the module of `base` loaded so that its recorded calls can be read whatever the runtime does.
struct PinnedProbe {
    PinnedProbe(const BundleFolder& folder, const std::string& base)
        : library(platform::Library::load(folder.path(), base + ".so")) {}
    ProbeState* state() const {
        // Answers null when the export cannot be found, as in the case where no module file was
        // written; callers that allow for this must test it.
        auto get = library.function<ProbeState* (*)()>("probe_state");
        return get != nullptr ? get() : nullptr;
    }
    platform::Library library;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(ComponentRuntime, StartsABundleAndShutsItDownInOrder) {
    BundleFolder folder;
    writeProbeBundle(folder);
    // Loaded before the runtime starts, so `state` is the same record that the runtime's calls
    // will fill.
    PinnedProbe probe(folder, "probe");
    ASSERT_NE(probe.state(), nullptr);
    ProbeState& state = *probe.state();

    ComponentRuntime runtime;
    ASSERT_TRUE(runtime.start(folder.path()));
    EXPECT_TRUE(runtime.errors().empty());
    EXPECT_EQ(runtime.startedBundles(), Events{"com_test_probe"});
    // The context has to arrive before the first instance is made, and initialize comes last, once
    // the component has been constructed.
    EXPECT_EQ(state.events, (Events{"context:com_test_probe", "new-instance", "construct", "initialize"}));
    ASSERT_NE(state.context, nullptr);
    EXPECT_EQ(state.context->location(), folder.file("probe.so"));
    EXPECT_NE(runtime.builtinModule("probe"), nullptr);
    // A name that no started component carries gives null rather than the nearest module.
    EXPECT_EQ(runtime.builtinModule("vyr_tvi"), nullptr);
    EXPECT_EQ(Brontheim::builtin::builtinreg::hostRoot(), folder.path());

    // Start events are dropped so that the next comparison covers shutdown alone.
    state.events.clear();
    runtime.shutdown();
    // The mirror image of the start: the module is terminated before its object goes, and the
    // context is withdrawn last.
    EXPECT_EQ(state.events, (Events{"terminate", "destruct", "delete-instance", "context:null"}));
    EXPECT_EQ(state.context, nullptr);
    EXPECT_EQ(runtime.builtinModule("probe"), nullptr);
    EXPECT_TRUE(runtime.errors().empty());
}

TEST(ComponentRuntime, DestroyingTheRuntimeShutsDown) {
    BundleFolder folder;
    writeProbeBundle(folder);
    PinnedProbe probe(folder, "probe");
    {
        ComponentRuntime runtime;
        ASSERT_TRUE(runtime.start(folder.path()));
    }
    // Read after the runtime is gone, which works because `probe` holds the module itself.
    const Events& events = probe.state()->events;
    ASSERT_GE(events.size(), 4u);
    // The four start events come first in the list, so only the last four belong to the
    // destructor.
    EXPECT_EQ(Events(events.end() - 4, events.end()),
              (Events{"terminate", "destruct", "delete-instance", "context:null"}));
}

// Each case breaks the probe bundle in one way; the runtime must refuse it before running its code.
TEST(ComponentRuntime, RefusesBrokenBundlesBeforeRunningTheirCode) {
    // `setup` fills an empty folder, and `expected` is a part of the one message the runtime must
    // give.
    struct Case {
        std::string what;
        std::function<void(const BundleFolder&)> setup;
        std::string expected;
    };
    // Builds a setup step that applies one change to a fresh valid manifest. `change` is captured
    // by value because the returned function outlives this call.
    auto withManifest = [](std::function<void(Json&)> change) {
        return [change](const BundleFolder& folder) {
            Json manifest = probeManifest();
            change(manifest);
            writeProbeBundle(folder, manifest);
        };
    };
    // For manifests that are not to be valid JSON objects, or that are padded, and so cannot be
    // made by changing a Json value.
    auto withManifestText = [](const std::string& text) {
        return [text](const BundleFolder& folder) {
            folder.copyProbe("probe_bundle", "probe");
            folder.writeArchive("probe", probeArchive(text));
        };
    };
    // For cases about the archive's layout: the module is intact and the entries are given as they
    // are.
    auto withEntries = [](std::vector<ArchiveEntry> entries) {
        return [entries](const BundleFolder& folder) {
            folder.copyProbe("probe_bundle", "probe");
            folder.writeArchive("probe", entries);
        };
    };
    const std::string manifest = probeManifest().dump();
    // The cases roughly follow the order of the checks in startBundle: archive, manifest entry,
    // JSON, fields, module, exports. In the deeply nested one the outer brace is level 1, so the
    // 64th '[' makes level 65 and ends the scan. The oversized one adds 2097152 spaces, twice the
    // limit of 1048576 bytes, to otherwise valid JSON.
    const std::vector<Case> cases = {
        {"archive that is no zip",
         [](const BundleFolder& folder) {
             folder.copyProbe("probe_bundle", "probe");
             // Begins with the letters "PK" as a zip does, so the refusal has to come from more
             // than the first two bytes.
             folder.writeFile("probe.resources.zip", "PK this is not a zip archive");
         },
         "is missing or is no zip archive"},
        {"archive without manifest",
         withEntries({{"com_test_probe/", ""}, {"com_test_probe/readme.txt", "x"}}),
         "holds no <bundle>/manifest.json"},
        {"manifest outside a bundle folder", withEntries({{"manifest.json", manifest}}),
         "holds no <bundle>/manifest.json"},
        {"manifest nested too deep", withEntries({{"a/com_test_probe/manifest.json", manifest}}),
         "holds no <bundle>/manifest.json"},
        {"two manifests",
         withEntries({{"com_test_probe/manifest.json", manifest}, {"other/manifest.json", manifest}}),
         "more than one manifest.json"},
        {"truncated JSON", withManifestText(manifest.substr(0, manifest.size() / 2)), "not valid JSON"},
        {"JSON that is no object", withManifestText("[1, 2]"), "not a JSON object"},
        {"deeply nested JSON", withManifestText("{\"x\":" + std::string(100000, '[')),
         "nested deeper than 64 levels"},
        {"manifest too large", withManifestText(manifest + std::string(2 << 20, ' ')), "larger than 1048576"},
        {"no symbolic name", withManifest([](Json& m) { m.erase("bundle.symbolic_name"); }),
         "\"bundle.symbolic_name\" is missing"},
        {"symbolic name unfit for an export name",
         withManifest([](Json& m) { m["bundle.symbolic_name"] = "com/test probe"; }),
         "\"bundle.symbolic_name\" is missing or not a name"},
        {"symbolic name unlike its folder",
         withManifest([](Json& m) { m["bundle.symbolic_name"] = "com_test_other"; }),
         "names the bundle 'com_test_other' but lies in 'com_test_probe/'"},
        {"activator requested", withManifest([](Json& m) { m["bundle.activator"] = true; }),
         "bundle activators are not supported"},
        {"unknown scr version", withManifest([](Json& m) { m["scr"]["version"] = 2; }),
         "\"scr\" / \"version\" 2 is not supported"},
        {"components not a list",
         withManifest([](Json& m) { m["scr"]["components"] = "Probe::ProbeModule"; }),
         "\"scr\" / \"components\" is not a list"},
        {"component without class",
         withManifest([](Json& m) { m["scr"]["components"][0].erase("implementation-class"); }),
         "entry 0 lacks a valid \"implementation-class\""},
        {"interfaces not a list",
         withManifest([](Json& m) { m["scr"]["components"][0]["service"]["interfaces"] = 7; }),
         "\"service\" / \"interfaces\" is not a list"},
        {"module missing",
         [](const BundleFolder& folder) {
             // Only the archive is written, so the manifest passes and the load of "probe.so" is
             // what fails.
             folder.writeArchive("probe", probeArchive(probeManifest().dump()));
         },
         "its module cannot be loaded"},
        {"module without bundle-context export",
         [](const BundleFolder& folder) {
             // The manifest is valid here; just the module variant differs, so the check of the
             // exports is what refuses it.
             writeProbeBundle(folder, probeManifest(), "probe_bundle_no_context");
         },
         "lacks the export _us_set_bundle_context_instance_com_test_probe"},
        {"module without NewInstance export",
         [](const BundleFolder& folder) {
             writeProbeBundle(folder, probeManifest(), "probe_bundle_no_new_instance");
         },
         "lacks the export NewInstance_Probe_ProbeModule"},
        {"component class the module lacks",
         withManifest([](Json& m) { m["scr"]["components"][0]["implementation-class"] = "Probe::Other"; }),
         "lacks the export NewInstance_Probe_Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BundleFolder folder;
        c.setup(folder);
        // Pinned after setup, since the module file has to exist first, and before start, so that
        // a call the runtime makes would show up in the record.
        PinnedProbe probe(folder, "probe");
        ComponentRuntime runtime;
        EXPECT_FALSE(runtime.start(folder.path()));
        // A refusal returns at the first problem, so one broken bundle gives exactly one message.
        ASSERT_EQ(runtime.errors().size(), 1u);
        EXPECT_TRUE(contains(runtime.errors()[0], "bundle 'probe' refused: ")) << runtime.errors()[0];
        EXPECT_TRUE(contains(runtime.errors()[0], c.expected)) << runtime.errors()[0];
        EXPECT_TRUE(runtime.startedBundles().empty());
        // The case without a module file has no state to look at. Elsewhere an empty record shows
        // that neither the context nor an instance was asked for.
        if (probe.state() != nullptr) {
            EXPECT_TRUE(probe.state()->events.empty());
        }
    }
}

TEST(ComponentRuntime, RefusesAManifestWhoseBytesAreDamaged) {
    BundleFolder folder;
    writeProbeBundle(folder);
    // Entries are stored uncompressed, so the manifest text lies in the archive as it is.
    std::string bytes = folder.readFile("probe.resources.zip");
    // The first match lies in the manifest's stored text, as the zip's directory holds entry names
    // and not contents.
    const auto at = bytes.find("Probe::ProbeModule");
    ASSERT_NE(at, std::string::npos);
    // One letter replaced by another keeps all lengths and offsets, and "Qrobe::ProbeModule" would
    // still be a valid class name. The checksum is thus the only thing that can tell, which the
    // "is damaged" message confirms.
    bytes[at] = 'Q';
    folder.writeFile("probe.resources.zip", bytes);

    ComponentRuntime runtime;
    EXPECT_FALSE(runtime.start(folder.path()));
    ASSERT_EQ(runtime.errors().size(), 1u);
    EXPECT_TRUE(contains(runtime.errors()[0], "is damaged")) << runtime.errors()[0];
}

// Failures inside the module's own code: the component is taken back and never terminated.
TEST(ComponentRuntime, DropsAComponentThatFailsToStart) {
    // `setup` may set flags in the probe, change the manifest, or both. `events` lists all calls
    // expected up to the end of start.
    struct Case {
        std::string what;
        std::function<void(ProbeState&, Json&)> setup;
        std::string expected;
        Events events;
    };
    // How far each case gets shows in its events: a throwing initialize is still recorded and then
    // undone, a missing instance leaves nothing to undo, and a missing interface is noticed after
    // construction but before initialize. None of them lists "terminate".
    const std::vector<Case> cases = {
        {"initialize throws",
         [](ProbeState& s, Json&) { s.failInitialize = true; },
         "initialize failed: probe refuses to initialize",
         {"context:com_test_probe", "new-instance", "construct", "initialize", "destruct",
          "delete-instance"}},
        {"NewInstance answers none",
         [](ProbeState& s, Json&) { s.answerNoInstance = true; },
         "NewInstance_Probe_ProbeModule answered no instance",
         {"context:com_test_probe", "new-instance"}},
        {"interface not offered",
         [](ProbeState&, Json& m) {
             // Added to the list rather than replacing it, so the interface the probe does offer
             // passes and the second one is what fails.
             m["scr"]["components"][0]["service"]["interfaces"].push_back("Probe::IOther");
         },
         "does not offer the interface Probe::IOther that the manifest lists",
         {"context:com_test_probe", "new-instance", "construct", "destruct", "delete-instance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BundleFolder folder;
        folder.copyProbe("probe_bundle", "probe");
        // The module is copied and pinned first because setup sets flags in its state. The archive
        // is written last, since setup may also change the manifest.
        PinnedProbe probe(folder, "probe");
        ProbeState& state = *probe.state();
        Json manifest = probeManifest();
        c.setup(state, manifest);
        folder.writeArchive("probe", probeArchive(manifest.dump()));

        ComponentRuntime runtime;
        EXPECT_FALSE(runtime.start(folder.path()));
        ASSERT_EQ(runtime.errors().size(), 1u);
        EXPECT_TRUE(contains(runtime.errors()[0], c.expected)) << runtime.errors()[0];
        // The module failed to start, so it must not be handed out even though its bundle is still
        // held.
        EXPECT_EQ(runtime.builtinModule("probe"), nullptr);
        EXPECT_EQ(state.events, c.events);

        // The bundle outlives its failed component, so shutdown still withdraws the context. That
        // is the one event added, and no further message appears.
        runtime.shutdown();
        Events expected = c.events;
        expected.push_back("context:null");
        EXPECT_EQ(state.events, expected);
        EXPECT_EQ(runtime.errors().size(), 1u);
    }
}

TEST(ComponentRuntime, ARefusedBundleLeavesTheOthersRunning) {
    BundleFolder folder;
    writeProbeBundle(folder);
    // "broken" sorts before "probe", so the refusal comes first and the loop has to carry on past
    // it. The archive holds only a folder entry and is refused for its missing manifest, before a
    // module is looked for.
    folder.writeArchive("broken", {{"broken/", ""}});
    ComponentRuntime runtime;
    // False because one bundle failed, even though the other one runs.
    EXPECT_FALSE(runtime.start(folder.path()));
    ASSERT_EQ(runtime.errors().size(), 1u);
    EXPECT_TRUE(contains(runtime.errors()[0], "bundle 'broken' refused")) << runtime.errors()[0];
    EXPECT_EQ(runtime.startedBundles(), Events{"com_test_probe"});
    EXPECT_NE(runtime.builtinModule("probe"), nullptr);
}

TEST(ComponentRuntime, RefusesTheSameBundleTwice) {
    // Two folders with identical bundles: the clash is between symbolic names, not between files.
    BundleFolder first;
    BundleFolder second;
    writeProbeBundle(first);
    writeProbeBundle(second);
    ComponentRuntime runtime;
    ASSERT_TRUE(runtime.start(first.path()));
    EXPECT_FALSE(runtime.start(second.path()));
    // The first start left no message, so the only one belongs to the refused second bundle; the
    // first stays listed as started.
    ASSERT_EQ(runtime.errors().size(), 1u);
    EXPECT_TRUE(contains(runtime.errors()[0], "a bundle named 'com_test_probe' is already started"));
    EXPECT_EQ(runtime.startedBundles(), Events{"com_test_probe"});
}

TEST(ComponentRuntime, ReportsAFolderWithoutBundles) {
    BundleFolder folder;
    folder.copyProbe("probe_bundle", "probe");  // a module without its archive is no bundle
    ComponentRuntime runtime;
    EXPECT_FALSE(runtime.start(folder.path()));
    // Messages add up over the two calls: an existing folder without archives gives the first, a
    // folder that cannot be opened the second.
    EXPECT_FALSE(runtime.start(folder.file("absent")));
    ASSERT_EQ(runtime.errors().size(), 2u);
    EXPECT_EQ(runtime.errors()[0], "no bundle found in folder '" + folder.path() + "'");
    EXPECT_TRUE(
        contains(runtime.errors()[1], "bundle folder '" + folder.file("absent") + "' cannot be read"));
}
