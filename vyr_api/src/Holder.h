#pragma once

#include <boost/shared_ptr.hpp>
#include <type_traits>

#include "vyr_toolkit/AssemComp.h"
#include "vyr_toolkit/Cad2MB.h"
#include "vyr_toolkit/CadCS.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/Constrain.h"

// What a handle points to: one shared reference to a toolkit object and the kind of that object, so
// that a handle of the wrong kind is refused instead of being misread.
enum class HandleKind { Model, ModelRef, Component, Constraint, CoordinateSystem, Converter };

template <class T>
constexpr HandleKind kindOf() {
    using namespace vyr_toolkit;
    static_assert(std::is_same_v<T, CadModel> || std::is_same_v<T, CadModelRef> ||
                      std::is_same_v<T, AssemComp> || std::is_same_v<T, Constrain> ||
                      std::is_same_v<T, CadCS> || std::is_same_v<T, Cad2MB>,
                  "not an object a handle can hold");
    if constexpr (std::is_same_v<T, CadModel>)
        return HandleKind::Model;
    else if constexpr (std::is_same_v<T, CadModelRef>)
        return HandleKind::ModelRef;
    else if constexpr (std::is_same_v<T, AssemComp>)
        return HandleKind::Component;
    else if constexpr (std::is_same_v<T, Constrain>)
        return HandleKind::Constraint;
    else if constexpr (std::is_same_v<T, CadCS>)
        return HandleKind::CoordinateSystem;
    else
        return HandleKind::Converter;
}

struct Holder {
    HandleKind kind;
    boost::shared_ptr<void> object;

    template <class T>
    static Holder* make(const boost::shared_ptr<T>& object) {
        return new Holder{kindOf<T>(), object};
    }

    // The object behind a handle, or none when the handle is null or holds another kind.
    template <class T>
    static boost::shared_ptr<T> objectOf(void* handle) {
        const Holder* holder = static_cast<const Holder*>(handle);
        if (holder == nullptr || holder->kind != kindOf<T>())
            return boost::shared_ptr<T>();
        return boost::static_pointer_cast<T>(holder->object);
    }
};
