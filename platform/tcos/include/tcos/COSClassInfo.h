#pragma once

#include <cstddef>
#include <new>

#include "tcos/TcosApi.h"

class COSClass;

// A class description handed to the host by a package. Descriptions are allocated by the host's
// allocator; the host owns them once added and destroys them through the virtual destructor. The
// defaults are the host's own answers for a class that says nothing.
class TCOS_API COSClassInfo {
  public:
    COSClassInfo();
    virtual ~COSClassInfo();
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const;
    virtual const char* getDetailedDescription() const;
    virtual int getAccess() const;
    virtual void defineClass(COSClass* classObject) = 0;
    virtual int classInfoOption1() const;
    virtual void destroyInstanceData(void* data) = 0;
    virtual void updateInstance(void* data);
    virtual bool classInfoOption2() const;
    virtual bool isHidden() const;
    virtual bool isPropertyNameReservedByThisClass(const char* name) const;
    virtual bool classInfoOption3() const;
    virtual bool classInfoOption4() const;
    virtual bool classInfoOption5() const;
    virtual bool isHandleCompatible() const;
    virtual bool isEnumeration() const;
    virtual int classInfoOption6() const;
    virtual int classInfoOption7() const;
    virtual bool areChildrenSaved() const;
    virtual bool classInfoOption8() const;
    virtual bool useClassDefaultsOnLoad() const;

    // The host's allocation: throws std::bad_alloc when memory is exhausted (or a test says so); the
    // nothrow form answers null instead.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* memory) noexcept;

    static std::size_t liveCount();

    COSClassInfo(const COSClassInfo&) = delete;
    COSClassInfo& operator=(const COSClassInfo&) = delete;
};
