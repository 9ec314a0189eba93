#include "solidworks/ComObject.h"

#include "Internal.h"
#include "platform/CodePage.h"

namespace sw {

namespace {
std::atomic<std::size_t> live{0};
}

std::size_t liveObjects() {
    return live.load();
}

namespace detail {

void objectCreated() {
    ++live;
}

void objectDestroyed() {
    --live;
}

std::string narrow(const std::wstring& text) {
    return platform::CodePage::wideToLocal(text);
}

}  // namespace detail

}  // namespace sw
