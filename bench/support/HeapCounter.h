#pragma once

// Counts the heap a benchmark program takes, for its memory figures: include it in exactly one source
// file of the program, since it replaces the global operator new and delete. The program needs
// -Wno-mismatched-new-delete, as blocks are taken with malloc.
#include <atomic>
#include <cstdlib>
#include <new>

namespace heapcounter {

inline std::atomic<long long> inUse{0};
inline std::atomic<long long> peak{0};

// The peak from now on starts at what is in use now; returns that.
inline long long startPeak() {
    const long long now = inUse.load();
    peak.store(now);
    return now;
}

inline void add(long long bytes) {
    const long long now = inUse.fetch_add(bytes) + bytes;
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

// The size rides in front of each block, so frees are counted too.
constexpr std::size_t kHeader = 16;

}  // namespace heapcounter

void* operator new(std::size_t size) {
    void* block = std::malloc(size + heapcounter::kHeader);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    heapcounter::add(static_cast<long long>(size));
    return static_cast<char*>(block) + heapcounter::kHeader;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - heapcounter::kHeader;
    heapcounter::inUse.fetch_sub(static_cast<long long>(*static_cast<std::size_t*>(block)));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}
