#pragma once

#include <cstddef>

#include "tcos/COSInterface.h"
#include "tcos/COSInterned.h"
#include "tcos/TcosApi.h"

struct txArray;

// Host object arrays: arrays of the array library whose elements are host objects of one class.
TCOS_API txArray* omCreateTCOSMatrix(std::size_t rows, std::size_t columns, COSInterned className);
TCOS_API void omSetArrayElement(txArray* array, std::size_t index, const COSInterfacePtr& object);
// Element `index` of an object array; a host error when the array holds no objects or is too short.
TCOS_API COSInterfacePtr cosiGetArrayElement(const txArray* array, std::size_t index);
// The class name an object array was made with (null for other arrays).
TCOS_API COSInterned omGetClassName(const txArray* array);
