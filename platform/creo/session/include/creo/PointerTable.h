#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace creo {

// Values by address, in one array with open addressing. The stand-in looks an address up on nearly
// every toolkit call (is this handle a model of the session? is this allocation live?), where a
// node-based hash table costs more than the exporter's own work. The null address is not a key.
template <class Value>
class PointerTable {
  public:
    // The value of `key`, or null when it has none.
    const Value* find(const void* key) const {
        if (slots_.empty() || key == nullptr)
            return nullptr;
        for (std::size_t i = indexOf(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].key == key)
                return &slots_[i].value;
            if (slots_[i].key == nullptr)
                return nullptr;
        }
    }

    // The value of `key`, made a default value when it has none.
    Value& operator[](const void* key) {
        if ((size_ + 1) * 2 > slots_.size())
            grow();
        std::size_t i = indexOf(key);
        while (slots_[i].key != nullptr && slots_[i].key != key)
            i = (i + 1) & (slots_.size() - 1);
        if (slots_[i].key == nullptr) {
            slots_[i].key = key;
            ++size_;
        }
        return slots_[i].value;
    }

    // Removes `key`; false when it had no value. The entries after it in its run move back, so
    // that every key stays reachable from its home slot.
    bool erase(const void* key) {
        if (slots_.empty() || key == nullptr)
            return false;
        const std::size_t mask = slots_.size() - 1;
        std::size_t hole = indexOf(key);
        while (slots_[hole].key != key) {
            if (slots_[hole].key == nullptr)
                return false;
            hole = (hole + 1) & mask;
        }
        for (std::size_t next = (hole + 1) & mask; slots_[next].key != nullptr; next = (next + 1) & mask) {
            const std::size_t home = indexOf(slots_[next].key);
            // An entry stays when its home lies cyclically after the hole, up to where it sits.
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (!stays) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --size_;
        return true;
    }

    template <class Visit>
    void forEach(Visit visit) const {
        for (const Slot& slot : slots_)
            if (slot.key != nullptr)
                visit(slot.key, slot.value);
    }

    std::size_t size() const { return size_; }

  private:
    struct Slot {
        const void* key = nullptr;
        Value value{};
    };

    std::size_t indexOf(const void* key) const {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(key);
        h ^= h >> 29;
        h *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(old.empty() ? 64 : old.size() * 2);
        size_ = 0;
        for (const Slot& slot : old)
            if (slot.key != nullptr)
                (*this)[slot.key] = slot.value;
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace creo
