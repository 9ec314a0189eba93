/*
 * Starts bundles from a folder and takes them down again. start collects the resource archives and
 * passes each to startBundle, which checks archive, manifest and exports before it hands over the
 * context and brings up the components one by one. Calls into module functions go through guarded,
 * which turns an exception into text for errors_. bundles_ holds the started bundles in start
 * order; shutdown empties it from the back, and the lookups read it.
 */
#include "cppmicroservices/ComponentRuntime.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "builtin/BuiltinReg.h"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/BundleManifest.h"
#include "cppmicroservices/ComponentInstance.h"
#include "cppmicroservices/InterfaceName.h"
#include "cppmicroservices/ResourceArchive.h"
#include "platform/Library.h"
#include "platform/Path.h"

namespace cppmicroservices {

using Brontheim::builtin::IBuiltinModule;
using service::component::ComponentInstance;

namespace {

// This is 1048576 bytes; a manifest of exactly that size is still read, one byte more is refused.
constexpr std::size_t kMaxManifestSize = 1 << 20;
constexpr const char* kManifestName = "/manifest.json";

using SetContextFunction = void (*)(BundleContext*);
using NewInstanceFunction = ComponentInstance* (*)();
using DeleteInstanceFunction = void (*)(ComponentInstance*);

// Rethrows the exception to find out its type. `error` must hold one, as rethrowing a null
// exception_ptr is undefined; guarded calls this inside a handler, where that is met.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

// Runs module code; answers the failure text, or an empty text when it went well.
template <class Call>
std::string guarded(Call&& call) {
    try {
        call();
        return std::string();
    } catch (...) {
        std::string text = describe(std::current_exception());
        // Callers take an empty text for success, so an exception whose what() is empty needs a
        // text of its own.
        return text.empty() ? std::string("an exception without a message") : text;
    }
}

// The size test must come first: with a text shorter than the tail the unsigned subtraction would
// wrap around.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Entries "<folder>/manifest.json" directly below the archive's top.
std::vector<std::string> manifestEntries(const ResourceArchive& archive) {
    std::vector<std::string> found;
    for (const std::string& name : archive.entryNames()) {
        if (!endsWith(name, kManifestName))
            continue;
        // "com_test_probe/manifest.json" gives the folder "com_test_probe" and is kept.
        // "a/b/manifest.json" gives "a/b" and is skipped, and a bare "manifest.json" already fails
        // the suffix test for want of the slash. An entry stored twice is found twice, which
        // startBundle refuses.
        const std::string folder = name.substr(0, name.size() - std::string(kManifestName).size());
        if (!folder.empty() && folder.find('/') == std::string::npos)
            found.push_back(name);
    }
    return found;
}

}  // namespace

// The instance comes from the module's own factory function and has to go back through
// deleteInstance of the same module, not through delete.
struct ComponentRuntime::Component {
    ComponentDescription description;
    ComponentInstance* instance = nullptr;
    DeleteInstanceFunction deleteInstance = nullptr;
    IBuiltinModule* module = nullptr;  // set once initialised
};

// Owns the context that the module only points to, so setContext(nullptr) has to run before a
// Bundle is destroyed. Once started, components holds just those that run, in start order.
struct ComponentRuntime::Bundle {
    std::string symbolicName;
    std::unique_ptr<BundleContext> context;
    SetContextFunction setContext = nullptr;
    std::vector<Component> components;
};

ComponentRuntime::ComponentRuntime() = default;

ComponentRuntime::~ComponentRuntime() {
    shutdown();
}

// May be called again for another folder: bundles and messages add up, and the result speaks only
// for this call.
bool ComponentRuntime::start(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> archives;
    // The error_code forms of the constructor and of increment report a failure through `error`,
    // which ends the loop and is turned into a message below.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (endsWith(name, kResourceArchiveSuffix) && it->is_regular_file())
            archives.push_back(name);
    }
    if (error) {
        errors_.push_back("bundle folder '" + folder + "' cannot be read: " + error.message());
        return false;
    }
    if (archives.empty()) {
        errors_.push_back("no bundle found in folder '" + folder + "'");
        return false;
    }
    // Directory order is unspecified; sorting by name makes the start order, and so the shutdown
    // order, repeatable.
    std::sort(archives.begin(), archives.end());
    // Set before a bundle starts, so module code that runs during the start can already query it.
    Brontheim::builtin::builtinreg::setHostRoot(folder);
    bool allStarted = true;
    // The call stands left of && on purpose: the other way round, the first refusal would
    // short-circuit and the remaining bundles would never be tried.
    for (const std::string& archive : archives)
        allStarted = startBundle(folder, archive) && allStarted;
    return allStarted;
}

// Returns false both for a refused bundle, which is not added to bundles_, and for one that was
// added although some of its components failed.
bool ComponentRuntime::startBundle(const std::string& folder, const std::string& archiveName) {
    // "probe.resources.zip" has 19 characters and the suffix 14, which leaves "probe"; the module
    // is then looked for as "probe.so".
    const std::string base =
        archiveName.substr(0, archiveName.size() - std::string(kResourceArchiveSuffix).size());
    auto refuse = [&](const std::string& reason) {
        errors_.push_back("bundle '" + base + "' refused: " + reason);
        return false;
    };

    // Everything is checked before any code of the module runs, so a refused bundle leaves no trace.
    ResourceArchive archive = ResourceArchive::open(platform::joinPath(folder, archiveName));
    if (!archive.isOpen())
        return refuse(archive.error());
    const std::vector<std::string> manifests = manifestEntries(archive);
    if (manifests.empty())
        return refuse("its resource archive holds no <bundle>/manifest.json");
    if (manifests.size() > 1)
        return refuse("its resource archive holds more than one manifest.json");
    std::string text;
    std::string problem;
    if (!archive.read(manifests.front(), kMaxManifestSize, text, problem))
        return refuse("manifest.json cannot be read: " + problem);
    const std::optional<BundleManifest> manifest = BundleManifest::parse(text, problem);
    if (!manifest)
        return refuse("manifest.json is malformed: " + problem);
    // manifestEntries lets through only names with a single slash after a non-empty folder, so
    // find always hits here.
    const std::string archiveFolder = manifests.front().substr(0, manifests.front().find('/'));
    if (manifest->symbolicName() != archiveFolder)
        return refuse("manifest.json names the bundle '" + manifest->symbolicName() + "' but lies in '" +
                      archiveFolder + "/'");
    // Also matches bundles started from another folder. shutdown empties the list, after which a
    // name can be used again.
    for (const auto& started : bundles_)
        if (started->symbolicName == manifest->symbolicName())
            return refuse("a bundle named '" + started->symbolicName + "' is already started");

    platform::Library library = platform::Library::load(folder, base + ".so");
    if (!library.isLoaded())
        return refuse("its module cannot be loaded: " + library.error());
    auto bundle = std::make_unique<Bundle>();
    bundle->symbolicName = manifest->symbolicName();
    bundle->setContext = library.function<SetContextFunction>(manifest->contextExport());
    if (bundle->setContext == nullptr)
        return refuse("its module lacks the export " + manifest->contextExport());
    // Filled in step with bundle->components, so index i means the same component in both when the
    // instances are created below.
    std::vector<NewInstanceFunction> newInstances;
    for (const ComponentDescription& description : manifest->components()) {
        auto newInstance = library.function<NewInstanceFunction>(description.newInstanceExport());
        auto deleteInstance = library.function<DeleteInstanceFunction>(description.deleteInstanceExport());
        if (newInstance == nullptr)
            return refuse("its module lacks the export " + description.newInstanceExport());
        if (deleteInstance == nullptr)
            return refuse("its module lacks the export " + description.deleteInstanceExport());
        newInstances.push_back(newInstance);
        bundle->components.push_back(Component{description, nullptr, deleteInstance, nullptr});
    }

    // From here on the module's code runs; what it registers with the host outlives the runtime.
    const std::string location = library.path();
    library.keepLoaded();
    bundle->context = std::make_unique<BundleContext>(bundle->symbolicName, location);
    if (std::string failed = guarded([&] { bundle->setContext(bundle->context.get()); }); !failed.empty()) {
        // The bundle, and its context with it, is freed on return. The module may have stored the
        // pointer before it threw, so it is told to drop it.
        guarded([&] { bundle->setContext(nullptr); });
        return refuse("setting its bundle context failed: " + failed);
    }

    // A failing component does not stop the ones after it, nor does it refuse the bundle; it only
    // turns the result to false.
    bool allStarted = true;
    std::vector<Component> running;
    for (std::size_t i = 0; i < bundle->components.size(); ++i) {
        Component component = bundle->components[i];
        const std::string& name = component.description.implementationClass;
        // Undoes whatever was reached. When no instance exists there is nothing to undo; otherwise
        // it is deactivated and deleted, even if activation itself failed. Exceptions from these
        // two calls are dropped, so each failed component leaves one message.
        auto fail = [&](const std::string& reason) {
            errors_.push_back("bundle '" + base + "': component " + name + " not started: " + reason);
            allStarted = false;
            if (component.instance != nullptr) {
                guarded([&] { component.instance->Deactivate(); });
                guarded([&] { component.deleteInstance(component.instance); });
            }
        };
        if (std::string failed = guarded([&] { component.instance = newInstances[i](); }); !failed.empty()) {
            fail(component.description.newInstanceExport() + " failed: " + failed);
            continue;
        }
        if (component.instance == nullptr) {
            fail(component.description.newInstanceExport() + " answered no instance");
            continue;
        }
        if (std::string failed = guarded([&] { component.instance->CreateAndActivate(); }); !failed.empty()) {
            fail("creating it failed: " + failed);
            continue;
        }
        // The interface map is read only after CreateAndActivate has succeeded. Each name the
        // manifest lists must be a key in it; additional interfaces are allowed.
        const auto& offered = component.instance->GetInterfaceMap();
        const auto missing =
            std::find_if(component.description.interfaces.begin(), component.description.interfaces.end(),
                         [&](const std::string& interface) { return offered.count(interface) == 0; });
        if (missing != component.description.interfaces.end()) {
            fail("it does not offer the interface " + *missing + " that the manifest lists");
            continue;
        }
        // Looked up whether or not the manifest lists it. A component without this entry, or with
        // a null pointer there, runs without a builtin module. The cast relies on the key: what
        // lies under this name must point to an IBuiltinModule.
        const auto builtin = offered.find(interfaceName<IBuiltinModule>());
        if (builtin != offered.end() && builtin->second != nullptr) {
            auto* module = static_cast<IBuiltinModule*>(builtin->second.get());
            if (std::string failed = guarded([&] { module->initialize(0, [] {}); }); !failed.empty()) {
                fail("initialize failed: " + failed);
                continue;
            }
            // Set only after initialize returned, so shutdown calls terminate on initialised
            // modules only and builtinModule never answers another.
            component.module = module;
        }
        running.push_back(component);
    }
    // The bundle is kept even when no component is left, because the module still holds its
    // context; shutdown clears that later.
    bundle->components = std::move(running);
    bundles_.push_back(std::move(bundle));
    return allStarted;
}

// Ends with bundles_ empty, so a second call, such as the destructor's after an explicit shutdown,
// does nothing.
void ComponentRuntime::shutdown() {
    while (!bundles_.empty()) {
        // The bundle leaves the list before its module code runs, so the lookups no longer find
        // it, while this local pointer keeps its context alive until the end of the pass.
        std::unique_ptr<Bundle> bundle = std::move(bundles_.back());
        bundles_.pop_back();
        // A failed step is recorded and the next one still runs, so one throwing module cannot
        // keep the rest from being released.
        auto note = [&](const std::string& step, const std::string& failed) {
            if (!failed.empty())
                errors_.push_back("bundle '" + bundle->symbolicName + "': " + step + " failed: " + failed);
        };
        // Per component the order is terminate, Deactivate, delete: each step still needs the
        // object that the later ones take apart.
        for (auto it = bundle->components.rbegin(); it != bundle->components.rend(); ++it) {
            Component& component = *it;
            if (component.module != nullptr)
                note("terminate", guarded([&] { component.module->terminate(); }));
            note("deactivating", guarded([&] { component.instance->Deactivate(); }));
            note(component.description.deleteInstanceExport(),
                 guarded([&] { component.deleteInstance(component.instance); }));
        }
        // The module must not keep a context that is about to be freed.
        note("clearing the bundle context", guarded([&] { bundle->setContext(nullptr); }));
    }
}

std::vector<std::string> ComponentRuntime::startedBundles() const {
    std::vector<std::string> names;
    for (const auto& bundle : bundles_)
        names.push_back(bundle->symbolicName);
    return names;
}

// The search follows start order, so of two modules with the same name the one started first is
// answered.
IBuiltinModule* ComponentRuntime::builtinModule(const std::string& name) const {
    for (const auto& bundle : bundles_)
        for (const Component& component : bundle->components)
            if (component.module != nullptr && component.description.builtinModule == name)
                return component.module;
    return nullptr;
}

}  // namespace cppmicroservices
