#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "tcos/COSInterned.h"
#include "tcos/TcosApi.h"

class COSClass;

// A host object. It carries instance data per class name; when its last reference goes, the host hands
// each piece of instance data to `destroyInstanceData` of the class it was stored under.
class TCOS_API COSInterface {
  public:
    COSClass* getObjectClass() const;
    // Replaces (and destroys) data already stored under the same name.
    void setInstanceData(COSInterned className, void* data);
    void* getInstanceData(COSInterned className) const;

    void addReference();
    void releaseReference();
    long referenceCount() const;

    // Host objects alive, and references held to them, in the whole process.
    static std::size_t liveCount();
    static long liveReferences();

    COSInterface(const COSInterface&) = delete;
    COSInterface& operator=(const COSInterface&) = delete;

  private:
    friend class COSClass;
    explicit COSInterface(COSClass* objectClass);
    ~COSInterface();

    COSClass* class_;
    std::vector<std::pair<COSInterned, void*>> data_;
    long references_ = 0;
};

// A counted handle to a host object.
class TCOS_API COSInterfacePtr {
  public:
    COSInterfacePtr() = default;
    explicit COSInterfacePtr(COSInterface* object);  // adds a reference
    COSInterfacePtr(const COSInterfacePtr& other);
    COSInterfacePtr(COSInterfacePtr&& other) noexcept;
    COSInterfacePtr& operator=(COSInterfacePtr other) noexcept;
    ~COSInterfacePtr();

    COSInterface* get() const { return object_; }
    COSInterface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Drops this handle's reference.
    void release();

  private:
    COSInterface* object_ = nullptr;
};
