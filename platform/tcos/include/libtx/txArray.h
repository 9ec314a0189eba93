#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tcos/TcosApi.h"

// The host's arrays: numeric, character and object arrays of any number of dimensions, stored column
// by column. The host owns every array written into an output slot.
struct txArray;

enum txClassID {
    txUNKNOWN_CLASS = 0,
    txDOUBLE_CLASS,
    txSINGLE_CLASS,
    txINT32_CLASS,
    txUINT32_CLASS,
    txLOGICAL_CLASS,
    txCHAR_CLASS,
    txOBJECT_CLASS,
};

enum txComplexity { txREAL = 0, txCOMPLEX = 1 };

// A 1 x n character array from UTF-8 text.
TCOS_API txArray* txCreateString(const char* utf8);
// A 1 x n character array from UTF-16 text.
TCOS_API txArray* txCreateUString(const std::u16string& text);
TCOS_API txArray* txCreateDoubleMatrix(std::size_t rows, std::size_t columns, txComplexity complexity);
TCOS_API txArray* txCreateNumericArray(const std::vector<std::size_t>& dimensions, txClassID classId,
                                       txComplexity complexity = txREAL);
TCOS_API void txDestroyArray(txArray* array);

TCOS_API txClassID txGetClassID(const txArray* array);
TCOS_API bool txIsComplex(const txArray* array);
TCOS_API std::size_t txGetM(const txArray* array);
// The product of every dimension after the first.
TCOS_API std::size_t txGetN(const txArray* array);
TCOS_API std::size_t txGetNumberOfElements(const txArray* array);
TCOS_API std::vector<std::size_t> txGetDimensions(const txArray* array);
// Real double data, column by column; null for arrays of other classes.
TCOS_API double* txGetPr(txArray* array);
TCOS_API const double* txGetPr(const txArray* array);
// Raw element storage of any numeric class.
TCOS_API void* txGetData(txArray* array);
// The UTF-16 text of a character array; a host error for other arrays.
TCOS_API std::u16string txGetUString(const txArray* array);

// Arrays alive in the process, for leak checks.
TCOS_API std::size_t txLiveArrays();
