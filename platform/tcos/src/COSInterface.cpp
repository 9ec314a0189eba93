/*
 * Implements reference-counted host objects and the smart pointer that holds them. Each
 * COSInterfacePtr accounts for one reference, and giving up the last one deletes the object. An
 * object carries data pointers keyed by class name; on replacement or death each goes to the
 * description of the class it was stored under. Two process-wide counters follow live objects and
 * references.
 */
#include "tcos/COSInterface.h"

#include <atomic>

#include "tcos/COSClass.h"
#include "tcos/COSClassInfo.h"
#include "tcos/COSError.h"
#include "tcos/HostFaults.h"

namespace {
std::atomic<std::size_t> liveObjects{0};
std::atomic<long> liveRefs{0};

void destroyData(COSInterned className, void* data) {
    COSClass* dataClass = COSClass::getClass(className);
    if (dataClass != nullptr && dataClass->classInfo() != nullptr)
        dataClass->classInfo()->destroyInstanceData(data);
}
}  // namespace

COSInterface::COSInterface(COSClass* objectClass) : class_(objectClass) {
    ++liveObjects;
}

COSInterface::~COSInterface() {
    for (auto& entry : data_) {
        // The try sits inside the loop, so one failing entry does not keep the others from being
        // destroyed.
        try {
            destroyData(entry.first, entry.second);
        } catch (...) {
            // An object dies quietly; the host has nobody to report to here.
        }
    }
    --liveObjects;
}

COSClass* COSInterface::getObjectClass() const {
    return class_;
}

void COSInterface::setInstanceData(COSInterned className, void* data) {
    if (tcos::HostFaults::shouldFail("setInstanceData", this))
        cosRaiseError("setInstanceData failed");
    for (auto& entry : data_) {
        if (entry.first == className) {
            void* previous = entry.second;
            // The new pointer is stored before the old data is destroyed, so a throwing destroy
            // leaves no stale pointer. Storing the same pointer again destroys nothing.
            entry.second = data;
            if (previous != nullptr && previous != data)
                destroyData(className, previous);
            return;
        }
    }
    data_.emplace_back(className, data);
}

void* COSInterface::getInstanceData(COSInterned className) const {
    for (const auto& entry : data_) {
        if (entry.first == className)
            return entry.second;
    }
    return nullptr;
}

void COSInterface::addReference() {
    ++references_;
    ++liveRefs;
}

// The object may be gone on return, so the caller must not touch it without another reference.
void COSInterface::releaseReference() {
    --liveRefs;
    if (--references_ == 0)
        delete this;
}

long COSInterface::referenceCount() const {
    return references_;
}

std::size_t COSInterface::liveCount() {
    return liveObjects;
}

long COSInterface::liveReferences() {
    return liveRefs;
}

COSInterfacePtr::COSInterfacePtr(COSInterface* object) : object_(object) {
    if (object_ != nullptr)
        object_->addReference();
}

COSInterfacePtr::COSInterfacePtr(const COSInterfacePtr& other) : object_(other.object_) {
    if (object_ != nullptr)
        object_->addReference();
}

COSInterfacePtr::COSInterfacePtr(COSInterfacePtr&& other) noexcept : object_(other.object_) {
    other.object_ = nullptr;
}

// The by-value parameter already holds its own reference. After the swap it carries the old object
// and releases it on return, which also makes self-assignment work.
COSInterfacePtr& COSInterfacePtr::operator=(COSInterfacePtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
}

COSInterfacePtr::~COSInterfacePtr() {
    release();
}

void COSInterfacePtr::release() {
    if (object_ != nullptr) {
        COSInterface* object = object_;
        // Cleared first, so a second release does nothing.
        object_ = nullptr;
        object->releaseReference();
    }
}
