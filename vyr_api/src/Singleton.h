#pragma once

#include <cstdlib>

// One instance per process of `T`, made on first use (safely, also when first used from two threads
// at once) and destroyed at process exit through `DestroyPolicy::destroy`.
template <class T, class DestroyPolicy>
class Singleton {
  public:
    static T& instance() {
        static T* const object = create();
        return *object;
    }
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    Singleton() = default;

  private:
    static T*& slot() {
        static T* object = nullptr;
        return object;
    }
    static T* create() {
        slot() = new T;
        std::atexit(&destroyAtExit);
        return slot();
    }
    static void destroyAtExit() {
        DestroyPolicy::destroy(slot());
        slot() = nullptr;
    }
};
