/*
 * Holds the type names that method signatures are built from. The same strings appear in error
 * messages about inputs. They state the kind of value only; sizes such as 3 x 3 are checked during
 * conversion.
 */
#pragma once

// Signature type names of the package.
namespace vyr_toolkit_tvi {
namespace types {

constexpr const char* kText = "char vector";
constexpr const char* kDouble = "double scalar";
constexpr const char* kVector = "double vector";
constexpr const char* kMatrix = "double matrix";
constexpr const char* kInt32 = "int32 scalar";
constexpr const char* kUInt32 = "uint32 scalar";
constexpr const char* kLogical = "logical scalar";

// The class names also serve as lookup keys: setObject asks COSClass::getClass for the output's
// name, so one that matches no registered class ends in an "Undefined class" error.
constexpr const char* kMBBase = "vyrimport.MBBase";
constexpr const char* kBody = "vyrimport.Body";
constexpr const char* kBodyRef = "vyrimport.BodyRef";
constexpr const char* kFrame = "vyrimport.Frame";
constexpr const char* kFrameRef = "vyrimport.FrameRef";
constexpr const char* kGround = "vyrimport.Ground";
constexpr const char* kJoint = "vyrimport.Joint";
constexpr const char* kPrimitive = "vyrimport.Primitive";
constexpr const char* kMBModel = "vyrimport.MBModel";
constexpr const char* kSubsystem = "vyrimport.Subsystem";
constexpr const char* kSubsystemRef = "vyrimport.SubsystemRef";

}  // namespace types
}  // namespace vyr_toolkit_tvi
