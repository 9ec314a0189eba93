#pragma once

#include <map>
#include <memory>
#include <string>

#include "AddinApp.h"
#include "creo/Session.h"
#include "creo/UserInterface.h"
#include "sweep/ExportRoad.h"
#include "sweep/RunFolder.h"
#include "talvox/TalvoxTestHost.h"

namespace fixture {
class GeometryCache;
}  // namespace fixture

// The Creo road: the plug-in's Export command, run from its menu as a user runs it, on a stand-in
// session filled from an example fixture, with the plug-in's files installed as the session loads
// them and a stand-in host to connect to.
class CreoRoad : public sweep::ExportRoad {
  public:
    // `environment` holds the settings the plug-in reads at start ("CADOption", the frame prefix).
    CreoRoad(const std::string& examplePath, std::map<std::string, std::string> environment,
             std::shared_ptr<fixture::GeometryCache> geometry);
    ~CreoRoad() override;
    CreoRoad(const CreoRoad&) = delete;
    CreoRoad& operator=(const CreoRoad&) = delete;

    std::string name() const override { return name_; }
    sweep::RoadRun run(const std::string& folder, const sweep::FailurePoint* failing) override;

  private:
    std::string name_;
    sweep::RunFolder temporary_;
    std::string directoryBefore_;
    creo::Session session_;
    creo::UserInterface ui_;
    std::unique_ptr<talvox::TalvoxTestHost> host_;
    std::unique_ptr<proe2mb::AddinApp> app_;
};
