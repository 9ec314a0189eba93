#pragma once

#include <cstddef>
#include <vector>

#include "tcos/COSInterned.h"
#include "tcos/TcosApi.h"

// The input and output types of one method, as interned type names in call order.
class TCOS_API COSMethodSignature {
  public:
    static COSMethodSignature* createMethodSignature();
    virtual ~COSMethodSignature();

    void addInputType(COSInterned type);
    void addOutputType(COSInterned type);
    COSInterned getInputType(std::size_t index) const;
    COSInterned getOutputType(std::size_t index) const;
    std::size_t inputCount() const;
    std::size_t outputCount() const;

    // Signatures alive in the process, for leak checks.
    static std::size_t liveCount();

  protected:
    COSMethodSignature();

  private:
    std::vector<COSInterned> inputs_;
    std::vector<COSInterned> outputs_;
};
