/*
 * Opens the debug log lazily and appends flushed lines to it. The stream and a flag for "already
 * tried" are shared by all callers until a close resets both.
 */
#include "InventorDebugLog.h"

#include <fstream>
#include <memory>

#include "platform/Environment.h"

namespace {

std::unique_ptr<std::ofstream> stream;
bool decided = false;

}  // namespace

std::ostream* InventorDebugLog::Open() {
    if (stream)
        return stream.get();
    if (decided)
        return nullptr;
    // Set before the attempt, so an unset variable or a file that fails to open is not tried again
    // for each line, only after a close.
    decided = true;
    const auto path = platform::Environment::get("INVENTOR_DEBUG_FILE");
    if (!path)
        return nullptr;
    auto opened = std::make_unique<std::ofstream>(*path, std::ios::out | std::ios::trunc);
    if (!*opened)
        return nullptr;
    stream = std::move(opened);
    return stream.get();
}

void InventorDebugLog::Close() {
    stream.reset();
    decided = false;
}

void InventorDebugLog::Line(const char* source, int line, const std::string& text) {
    std::ostream* out = Open();
    if (out == nullptr)
        return;
    *out << source << ':' << line << ": " << text << '\n';
    out->flush();
}
