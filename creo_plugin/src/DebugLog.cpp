/*
 * Keeps one process-wide log stream that exists only while the environment asks for it; opening
 * again replaces the stream and truncates the file.
 */
#include "DebugLog.h"

#include <fstream>
#include <memory>

#include "platform/Environment.h"

namespace {
std::unique_ptr<std::ofstream> debugLog;
}

void DebugLog::Open() {
    std::optional<std::string> path = platform::Environment::get("ProEMB2Debug");
    if (!path) {
        debugLog.reset();
        return;
    }
    debugLog = std::make_unique<std::ofstream>(*path, std::ios::out | std::ios::trunc);
}

void DebugLog::Close() {
    if (debugLog) {
        debugLog->flush();
        debugLog->close();
        debugLog.reset();
    }
}

std::ostream* DebugLog::Stream() {
    // A stream whose file failed to open counts as no log.
    return debugLog && debugLog->is_open() ? debugLog.get() : nullptr;
}
