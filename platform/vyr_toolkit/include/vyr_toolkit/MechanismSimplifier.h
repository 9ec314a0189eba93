#pragma once

namespace vyr_toolkit {

// What the model reader tidies away while reading.
class MechanismSimplifier {
  public:
    enum Option {
        // The model as written.
        KEEP_ALL = 0,
        // References to subsystems that hold nothing are dropped.
        DROP_EMPTY_SUBSYSTEMS = 1,
        // As 1, and joints without primitives are dropped too.
        DROP_EMPTY_SUBSYSTEMS_AND_JOINTS = 2,
    };
};

}  // namespace vyr_toolkit
