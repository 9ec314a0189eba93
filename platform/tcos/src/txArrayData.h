#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "libtx/txArray.h"
#include "tcos/COSInterface.h"
#include "tcos/COSInterned.h"

// Storage of one host array. Numeric data is kept as bytes of the element type, column by column.
struct txArray {
    txClassID classId = txUNKNOWN_CLASS;
    bool complex = false;
    std::vector<std::size_t> dimensions;
    std::vector<double> doubles;
    std::vector<unsigned char> bytes;  // single, int32, uint32 and logical elements
    std::u16string characters;
    std::vector<COSInterfacePtr> objects;
    COSInterned objectClass = nullptr;

    txArray();
    ~txArray();
    std::size_t elementCount() const;
};
