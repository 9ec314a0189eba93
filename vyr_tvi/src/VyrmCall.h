#pragma once

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tcos/COSError.h"
#include "tcos/COSMethodSignature.h"
#include "tcos/COSSlot.h"
#include "vyr_toolkit/MBBase.h"

namespace vyr_toolkit_tvi {

// The arguments and results of one call of a bound method, converted by the method's signature.
// Every refusal is a host error raised before the toolkit is reached.
class VyrmCall {
  public:
    VyrmCall(const COSMethodSignature& signature, COSSlot* outputs, COSSlot* inputs);

    // Input i's toolkit object as T: a host error when the input is no object of this package, has no
    // toolkit object, or its toolkit object is no T.
    template <class T>
    boost::shared_ptr<T> object(std::size_t i) const {
        boost::shared_ptr<vyr_toolkit::MBBase> node = heldObject(i);
        if (!node)
            cosRaiseError(describe(i) + " is an empty object");
        boost::shared_ptr<T> typed = boost::dynamic_pointer_cast<T>(node);
        if (!typed)
            cosRaiseError(describe(i) + " is not an object of class " + inputType(i));
        return typed;
    }
    // Input i's toolkit object, possibly none; a host error only when the input is no object of this
    // package at all.
    boost::shared_ptr<vyr_toolkit::MBBase> heldObject(std::size_t i) const;
    // Like heldObject, but an object without instance data also answers none.
    boost::shared_ptr<vyr_toolkit::MBBase> heldObjectOrNone(std::size_t i) const;

    // Text in the local code page.
    std::string text(std::size_t i) const;
    template <class E>
    E kind(std::size_t i, E (*fromText)(const std::string&)) const {
        return fromText(text(i));
    }
    double number(std::size_t i) const;
    std::int32_t int32(std::size_t i) const;
    std::uint32_t uint32(std::size_t i) const;
    // Three doubles of a real double 3 x 1 or 1 x 3 array, in the host's storage.
    const double* vector3(std::size_t i) const;
    // Nine doubles of a real double 3 x 3 array, column by column, in the host's storage.
    const double* matrix3x3(std::size_t i) const;

    // Local-code-page text as a host character array.
    void setText(std::size_t o, const std::string& localText);
    void setNumber(std::size_t o, double value);
    // Cut to 32 bits and sign-extended.
    void setInt32(std::size_t o, std::int64_t value);
    void setLogical(std::size_t o, bool value);
    void setVector(std::size_t o, const double* three);
    void setMatrix(std::size_t o, const double* nineColumnByColumn);
    // Wraps the toolkit result (possibly none) as a new host object of the output's class.
    void setObject(std::size_t o, const boost::shared_ptr<vyr_toolkit::MBBase>& object);
    // Gives the object under construction (output slot 0) its holder.
    void construct(const boost::shared_ptr<vyr_toolkit::MBBase>& object);

    void setProduced(int count) { produced_ = count; }
    int produced() const { return produced_; }

  private:
    const std::string& inputType(std::size_t i) const;
    std::string describe(std::size_t i) const;
    const double* numeric(std::size_t i, std::size_t rows, std::size_t columns) const;
    void setArray(std::size_t o, struct txArray* array);

    const COSMethodSignature& signature_;
    COSSlot* outputs_;
    COSSlot* inputs_;
    int produced_;
};

}  // namespace vyr_toolkit_tvi
