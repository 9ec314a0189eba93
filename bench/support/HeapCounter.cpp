/*
 * Replaces the global operator new and delete with versions over malloc and free that keep the
 * live byte total and its highest value in atomics.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void noteAllocation(long long bytes) {
    long long now = liveBytes.fetch_add(bytes) + bytes;
    long long peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

long long HeapCounter::live() {
    return liveBytes.load();
}

void HeapCounter::resetPeak() {
    peakBytes.store(liveBytes.load());
}

long long HeapCounter::peak() {
    return peakBytes.load();
}

// Each block carries its size in front, so that frees can be counted too.
void* operator new(std::size_t size) {
    // An offset of 16 keeps a 16-byte alignment given by malloc.
    void* block = std::malloc(size + 16);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    noteAllocation(static_cast<long long>(size));
    return static_cast<char*>(block) + 16;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - 16;
    liveBytes.fetch_sub(static_cast<long long>(*static_cast<std::size_t*>(block)));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}
