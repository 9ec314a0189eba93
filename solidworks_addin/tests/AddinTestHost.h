#pragma once

#include <map>
#include <memory>
#include <string>

#include "com/Com.h"
#include "mfc/UiRecorder.h"
#include "solidworks/Application.h"
#include "solidworks/Calls.h"
#include "talvox/TalvoxTestHost.h"

// What every add-in test stands on: its own registry and stand-in host (with the environment the
// test gives), COM initialised, a clean call log and UI transcript, and a SolidWorks application.
class AddinTestHost {
  public:
    explicit AddinTestHost(std::map<std::string, std::string> environment = {}, bool hostRegistered = true)
        : host(std::move(environment), hostRegistered) {
        sw::Calls::reset();
        mfc::UiRecorder::instance().clear();
        OleInitialize(nullptr);
    }
    ~AddinTestHost() {
        if (application)
            application->shutDown();
        application.reset();
        sw::Calls::reset();
        mfc::UiRecorder::instance().clear();
        OleUninitialize();
    }
    AddinTestHost(const AddinTestHost&) = delete;
    AddinTestHost& operator=(const AddinTestHost&) = delete;

    talvox::TalvoxTestHost host;
    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
};
