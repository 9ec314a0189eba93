#pragma once

#include "creo_toolkit/Toolkit.h"

namespace proe2mb {

// The principal units of a model as Creo names them. `mass` is the force unit of a force-based
// system; an item that could not be read keeps an empty name.
struct ModelUnitItems {
    bool read = false;
    bool massBased = true;
    ProUnititem mass{};
    ProUnititem length{};
    ProUnititem time{};
};

}  // namespace proe2mb
