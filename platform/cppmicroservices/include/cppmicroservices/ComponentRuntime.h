#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builtin/IBuiltinModule.h"
#include "platform/Visibility.h"

namespace cppmicroservices {

// The host's component runtime. A bundle in a folder is a module "<name>.so" beside its resource
// archive "<name>.resources.zip", which holds "<symbolic name>/manifest.json". Starting a folder
// loads each bundle, hands it its context, creates its declarative-services components and
// initialises those offering the builtin-module interface; shutdown terminates and deletes them in
// reverse order. A bundle that cannot be started is refused with a message in errors() and leaves
// the others running. Started modules stay loaded for the life of the process, because what they
// registered with the host may still be in use.
class VYR_VISIBLE ComponentRuntime {
  public:
    static constexpr const char* kResourceArchiveSuffix = ".resources.zip";

    ComponentRuntime();
    ~ComponentRuntime();
    ComponentRuntime(const ComponentRuntime&) = delete;
    ComponentRuntime& operator=(const ComponentRuntime&) = delete;

    // True when the folder held at least one bundle and every bundle in it was started. The folder
    // also becomes the host root of the builtin library path query.
    bool start(const std::string& folder);
    void shutdown();

    // One message per refused bundle or failed step, naming the bundle and what was wrong.
    const std::vector<std::string>& errors() const { return errors_; }
    std::vector<std::string> startedBundles() const;
    // The initialised builtin module of that name (manifest property "bh" / "builtin_module"), or
    // none; valid until shutdown.
    Brontheim::builtin::IBuiltinModule* builtinModule(const std::string& name) const;

  private:
    struct Bundle;
    struct Component;

    bool startBundle(const std::string& folder, const std::string& archiveName);

    std::vector<std::unique_ptr<Bundle>> bundles_;
    std::vector<std::string> errors_;
};

}  // namespace cppmicroservices
