#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Brontheim::builtin {

// Handed by value to a module's initialize; the module may keep it to report back to the host.
using InitializeCallback = std::function<void()>;

// A function a module registers under a wide name.
using BuiltinFunction = void (*)();

// What findByWideName answers: the registered function and the name it was registered under.
struct BuiltinEntry {
    std::wstring name;
    BuiltinFunction function = nullptr;
};

// Makes the object that createByName answers, given the caller's argument.
using BuiltinFactory = std::function<std::shared_ptr<void>(void* argument)>;

}  // namespace Brontheim::builtin
