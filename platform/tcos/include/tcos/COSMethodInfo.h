#pragma once

#include "tcos/COSMethodSignature.h"
#include "tcos/COSSlot.h"
#include "tcos/TcosApi.h"

// A method description handed to the host by a class description. The host calls `invoke` with the
// output capacity, the produced output count to fill, the output slots, the input count and the input
// slots.
class TCOS_API COSMethodInfo {
  public:
    COSMethodInfo();
    virtual ~COSMethodInfo();
    virtual const char* getName() const = 0;
    virtual int getAccess() const;
    virtual int getExtendedAccess() const;
    virtual const COSMethodSignature* getSignature() const = 0;
    virtual void invoke(int outputCapacity, int& produced, COSSlot* outputs, int inputCount,
                        COSSlot* inputs) = 0;
    virtual bool isStatic() const;

    static std::size_t liveCount();

    COSMethodInfo(const COSMethodInfo&) = delete;
    COSMethodInfo& operator=(const COSMethodInfo&) = delete;
};
