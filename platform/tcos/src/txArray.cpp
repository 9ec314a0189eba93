/*
 * Stores and serves the host's arrays: text, numbers and objects. The create functions return a
 * plain pointer that the caller must pass to txDestroyArray or hand to an owner. The class id
 * decides which storage is in use: characters, doubles, raw bytes or object pointers. Some
 * accessors raise an error on a wrong array while others return null, so check which kind you
 * call. Several create functions ask HostFaults first, before anything is allocated.
 */
#include "libtx/txArray.h"

#include <atomic>
#include <new>

#include "platform/CodePage.h"
#include "tcos/COSArrays.h"
#include "tcos/COSError.h"
#include "tcos/HostFaults.h"
#include "txArrayData.h"

namespace {
std::atomic<std::size_t> liveArrays{0};

// Bytes per element; 0 means not numeric, which txCreateNumericArray uses to refuse text and
// object classes.
std::size_t elementSize(txClassID id) {
    switch (id) {
        case txDOUBLE_CLASS:
            return sizeof(double);
        case txSINGLE_CLASS:
        case txINT32_CLASS:
        case txUINT32_CLASS:
            return 4;
        case txLOGICAL_CLASS:
            return 1;
        default:
            return 0;
    }
}

// Turns a null array into a raised error, so the accessors can use the reference directly.
const txArray& checked(const txArray* array) {
    if (array == nullptr)
        cosRaiseError("No array");
    return *array;
}
}  // namespace

txArray::txArray() {
    ++liveArrays;
}

txArray::~txArray() {
    --liveArrays;
}

std::size_t txArray::elementCount() const {
    std::size_t count = 1;
    for (std::size_t d : dimensions)
        count *= d;
    // Without dimensions the product would be 1, so that case is answered with 0. Dimensions 2, 3,
    // 4 give 24, and any zero dimension gives 0.
    return dimensions.empty() ? 0 : count;
}

txArray* txCreateUString(const std::u16string& text) {
    // Uses the operation name of txCreateString, which ends up here too, so either call counts
    // once towards a planned failure.
    if (tcos::HostFaults::shouldFail("txCreateString"))
        throw std::bad_alloc();
    auto* array = new txArray;
    array->classId = txCHAR_CLASS;
    // Empty text is 0 by 0 and "abc" is 1 by 3. The length is in UTF-16 units, so a surrogate pair
    // counts as two.
    array->dimensions = {text.empty() ? 0u : 1u, text.size()};
    array->characters = text;
    return array;
}

txArray* txCreateString(const char* utf8) {
    std::string text = utf8 != nullptr ? utf8 : "";
    return txCreateUString(platform::CodePage::wideToUtf16(platform::CodePage::utf8ToWide(text)));
}

txArray* txCreateNumericArray(const std::vector<std::size_t>& dimensions, txClassID classId,
                              txComplexity complexity) {
    if (elementSize(classId) == 0)
        cosRaiseError("txCreateNumericArray: not a numeric class");
    auto* array = new txArray;
    array->classId = classId;
    array->complex = complexity == txCOMPLEX;
    array->dimensions = dimensions;
    // Arrays have at least two dimensions: {5} becomes 5 by 1, and an empty list becomes 1 by 1.
    // This must precede the element count, which would otherwise be 0 for the empty list.
    if (array->dimensions.size() < 2)
        array->dimensions.resize(2, 1);
    std::size_t count = array->elementCount();
    // Doubles have their own vector and the other classes share the byte vector. A 2 by 3 int32
    // array takes 24 bytes, and twice that if complex.
    if (classId == txDOUBLE_CLASS)
        array->doubles.assign(count * (array->complex ? 2 : 1), 0.0);
    else
        array->bytes.assign(count * elementSize(classId) * (array->complex ? 2 : 1), 0);
    return array;
}

txArray* txCreateDoubleMatrix(std::size_t rows, std::size_t columns, txComplexity complexity) {
    if (tcos::HostFaults::shouldFail("txCreateDoubleMatrix"))
        throw std::bad_alloc();
    return txCreateNumericArray({rows, columns}, txDOUBLE_CLASS, complexity);
}

void txDestroyArray(txArray* array) {
    delete array;
}

txClassID txGetClassID(const txArray* array) {
    return checked(array).classId;
}

bool txIsComplex(const txArray* array) {
    return checked(array).complex;
}

std::size_t txGetM(const txArray* array) {
    const txArray& a = checked(array);
    return a.dimensions.empty() ? 0 : a.dimensions[0];
}

std::size_t txGetN(const txArray* array) {
    const txArray& a = checked(array);
    if (a.dimensions.size() < 2)
        return 0;
    // Folds all dimensions after the first into the columns: 2 by 3 by 4 has 2 rows and 12
    // columns, so rows times columns is still the element count.
    std::size_t n = 1;
    for (std::size_t i = 1; i < a.dimensions.size(); ++i)
        n *= a.dimensions[i];
    return n;
}

std::size_t txGetNumberOfElements(const txArray* array) {
    return checked(array).elementCount();
}

std::vector<std::size_t> txGetDimensions(const txArray* array) {
    return checked(array).dimensions;
}

double* txGetPr(txArray* array) {
    // Returns null for a missing or non-double array instead of raising. The pointer otherwise
    // returned belongs to the array.
    if (array == nullptr || array->classId != txDOUBLE_CLASS)
        return nullptr;
    return array->doubles.data();
}

const double* txGetPr(const txArray* array) {
    // The cast only reuses the lookup above; nothing is written and the result is const again.
    return txGetPr(const_cast<txArray*>(array));
}

void* txGetData(txArray* array) {
    if (array == nullptr)
        return nullptr;
    if (array->classId == txDOUBLE_CLASS)
        return array->doubles.data();
    return array->bytes.data();
}

std::u16string txGetUString(const txArray* array) {
    const txArray& a = checked(array);
    if (a.classId != txCHAR_CLASS)
        cosRaiseError("Expected a character array");
    return a.characters;
}

std::size_t txLiveArrays() {
    return liveArrays;
}

// Object arrays

txArray* omCreateTCOSMatrix(std::size_t rows, std::size_t columns, COSInterned className) {
    if (tcos::HostFaults::shouldFail("omCreateTCOSMatrix"))
        throw std::bad_alloc();
    auto* array = new txArray;
    array->classId = txOBJECT_CLASS;
    array->dimensions = {rows, columns};
    array->objectClass = className;
    array->objects.resize(rows * columns);
    return array;
}

void omSetArrayElement(txArray* array, std::size_t index, const COSInterfacePtr& object) {
    if (array == nullptr || array->classId != txOBJECT_CLASS)
        cosRaiseError("omSetArrayElement: not an object array");
    if (index >= array->objects.size())
        cosRaiseError("omSetArrayElement: index out of range");
    // The assignment takes a reference to the new object and drops the one to the previous
    // element. The object's class is not compared with the array's class name.
    array->objects[index] = object;
}

// The result carries its own reference, so the object outlives the array if the caller keeps it.
COSInterfacePtr cosiGetArrayElement(const txArray* array, std::size_t index) {
    if (array == nullptr || array->classId != txOBJECT_CLASS)
        cosRaiseError("Expected an object array");
    if (index >= array->objects.size())
        cosRaiseError("Object array has no element " + std::to_string(index));
    return array->objects[index];
}

COSInterned omGetClassName(const txArray* array) {
    // Unlike the element functions, this answers null for anything but an object array.
    if (array == nullptr || array->classId != txOBJECT_CLASS)
        return nullptr;
    return array->objectClass;
}
