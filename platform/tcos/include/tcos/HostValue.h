#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libtx/txArray.h"
#include "tcos/COSInterface.h"
#include "tcos/TcosApi.h"

namespace tcos {

// One value of a host program: a scalar (kept as its 8-byte slot) or an array (shared; destroyed when
// the last value holding it goes). Object values are 1 x 1 host object arrays.
class TCOS_API HostValue {
  public:
    enum class Kind { None, Double, Int32, UInt32, Logical, RawSlot, Array };

    HostValue() = default;
    static HostValue text(const std::string& utf8);
    static HostValue utext(const std::u16string& text);
    static HostValue number(double value);
    static HostValue int32(std::int32_t value);
    static HostValue uint32(std::uint32_t value);
    static HostValue logical(bool value);
    // A slot passed with exactly these bits, accepted for any scalar input type.
    static HostValue rawSlot(std::uint64_t bits);
    // A real double matrix; `columnMajor` holds rows x columns values, column by column.
    static HostValue matrix(std::size_t rows, std::size_t columns, const std::vector<double>& columnMajor);
    // Takes ownership of the array.
    static HostValue adopt(txArray* array);
    // A 1 x 1 object array holding `object`.
    static HostValue object(const COSInterfacePtr& object);

    Kind kind() const { return kind_; }
    bool isArray() const { return kind_ == Kind::Array; }
    std::uint64_t slot() const;  // a scalar's bits or the array pointer
    double asDouble() const;
    std::int32_t asInt32() const;
    std::uint32_t asUInt32() const;
    bool asLogical() const;

    txArray* array() const { return array_.get(); }
    txClassID arrayClass() const;
    std::size_t rows() const;
    std::size_t columns() const;
    std::vector<double> values() const;  // double data, column by column
    std::string asText() const;          // UTF-8
    std::u16string asUText() const;
    // Element 0 of an object array, or null.
    COSInterface* objectAt0() const;
    // Full class name of element 0 ("vyrimport.Body"), or "".
    std::string className() const;

  private:
    Kind kind_ = Kind::None;
    std::uint64_t bits_ = 0;
    std::shared_ptr<txArray> array_;
};

}  // namespace tcos
