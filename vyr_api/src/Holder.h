#pragma once

#include <boost/shared_ptr.hpp>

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
struct KindOf;
template <>
struct KindOf<vyr_toolkit::CadModel> {
    static constexpr HandleKind value = HandleKind::Model;
};
template <>
struct KindOf<vyr_toolkit::CadModelRef> {
    static constexpr HandleKind value = HandleKind::ModelRef;
};
template <>
struct KindOf<vyr_toolkit::AssemComp> {
    static constexpr HandleKind value = HandleKind::Component;
};
template <>
struct KindOf<vyr_toolkit::Constrain> {
    static constexpr HandleKind value = HandleKind::Constraint;
};
template <>
struct KindOf<vyr_toolkit::CadCS> {
    static constexpr HandleKind value = HandleKind::CoordinateSystem;
};
template <>
struct KindOf<vyr_toolkit::Cad2MB> {
    static constexpr HandleKind value = HandleKind::Converter;
};

struct Holder {
    HandleKind kind;
    boost::shared_ptr<void> object;

    template <class T>
    static Holder* make(const boost::shared_ptr<T>& object) {
        return new Holder{KindOf<T>::value, object};
    }

    // The object behind a handle, or none when the handle is null or holds another kind.
    template <class T>
    static boost::shared_ptr<T> objectOf(void* handle) {
        const Holder* holder = static_cast<const Holder*>(handle);
        if (holder == nullptr || holder->kind != KindOf<T>::value)
            return boost::shared_ptr<T>();
        return boost::static_pointer_cast<T>(holder->object);
    }
};
