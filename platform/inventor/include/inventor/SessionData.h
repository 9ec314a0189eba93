#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "inventor/ApplicationData.h"
#include "inventor/CallMonitor.h"
#include "inventor/DocumentData.h"
#include "inventor/TransactionRecord.h"
#include "inventor/TranslationRecord.h"
#include "inventor/UserInterfaceData.h"

namespace fixture {
class GeometryCache;
}

namespace inventor {

class DispatchObject;

// Everything one stand-in Inventor holds: the application's values, the open documents, the user
// interface the add-in built, the files the translators wrote, and the monitor of every call.
struct SessionData {
    std::shared_ptr<CallMonitor> monitor = std::make_shared<CallMonitor>();
    ApplicationData application;
    std::vector<std::shared_ptr<DocumentData>> documents;  // open, in the order they were opened
    std::shared_ptr<DocumentData> active;
    std::shared_ptr<fixture::GeometryCache> geometry;
    UserInterfaceData ui;
    std::vector<TranslationRecord> translations;
    std::vector<TransactionRecord> transactions;
    // The two event sources live as long as the session, so that sinks stay advised.
    com::ComPtr<DispatchObject> applicationEvents;
    com::ComPtr<DispatchObject> userInterfaceEvents;
    // Button definitions are sources of their execute event, so each keeps one object.
    std::vector<com::ComPtr<DispatchObject>> buttonObjects;  // parallel to ui.buttons
    // The documents a test can open by file name (Documents.Open and OpenWithOptions).
    std::vector<std::shared_ptr<DocumentData>> files;
};

}  // namespace inventor
