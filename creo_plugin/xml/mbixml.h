#pragma once

// The vocabulary of the multibody import description: element names and the fixed texts of the
// format, shared by the three CAD plug-ins. Attribute names are literals of each writer.
//
// Every constant is a compile-time text, so it is ready before any static object of a plug-in is
// built. A plug-in build that must name the older generator defines MBIXML_OLDER_GENERATOR on its
// own target; the library's own sources use no text that depends on it.
namespace mbixml {

inline constexpr const char* ROOT_ELEMENT = "KestraneMultibodyImportXML";
inline constexpr const char* FORMAT_VERSION = "2.0";
inline constexpr const char* ROOT_ASSEMBLY = "RootAssembly";
inline constexpr const char* DATA_UNITS = "DataUnits";
inline constexpr const char* MODEL_UNITS = "ModelUnits";
inline constexpr const char* ASSEMBLIES = "Assemblies";
inline constexpr const char* ASSEMBLY = "Assembly";
inline constexpr const char* PARTS = "Parts";
inline constexpr const char* PART = "Part";
inline constexpr const char* UID = "Uid";
inline constexpr const char* MODEL_FILE = "ModelFile";
inline constexpr const char* PART_FILE = "PartFile";
inline constexpr const char* ASSEMBLY_FILE = "AssemblyFile";
inline constexpr const char* TRANSFORM = "Transform";
inline constexpr const char* ROTATION = "Rotation";
inline constexpr const char* TRANSLATION = "Translation";
inline constexpr const char* INSTANCE = "Instance";
inline constexpr const char* INSTANCE_TREE = "InstanceTree";
inline constexpr const char* INSTANCE_PATH = "InstancePath";
inline constexpr const char* MASS_PROPERTIES = "MassProperties";
inline constexpr const char* MASS = "Mass";
inline constexpr const char* CENTER_OF_MASS = "CenterOfMass";
inline constexpr const char* INERTIA = "Inertia";
inline constexpr const char* JOINTS = "Joints";
inline constexpr const char* SPHERICAL = "Spherical";
inline constexpr const char* CYLINDRICAL = "Cylindrical";
inline constexpr const char* PLANAR = "Planar";
inline constexpr const char* WELD = "Weld";
inline constexpr const char* REVOLUTE = "Revolute";
inline constexpr const char* PRISMATIC = "Prismatic";
inline constexpr const char* CONSTRAINTS = "Constraints";
inline constexpr const char* CONSTRAINT_GEOMETRY = "ConstraintGeometry";
inline constexpr const char* COINCIDENT = "Coincident";
inline constexpr const char* CONCENTRIC = "Concentric";
inline constexpr const char* PERPENDICULAR = "Perpendicular";
inline constexpr const char* PARALLEL = "Parallel";
inline constexpr const char* DISTANCE = "Distance";
inline constexpr const char* ANGLE = "Angle";
inline constexpr const char* TANGENT = "Tangent";
inline constexpr const char* RIGID = "Rigid";
inline constexpr const char* POSITION = "Position";
inline constexpr const char* AXIS = "Axis";
inline constexpr const char* FRAMES = "Frames";
inline constexpr const char* FRAME = "Frame";
inline constexpr const char* BASE_FRAME = "BaseFrame";
inline constexpr const char* FOLLOWER_FRAME = "FollowerFrame";
inline constexpr const char* VISUAL_PROPERTIES = "VisualProperties";
inline constexpr const char* AMBIENT = "Ambient";
inline constexpr const char* DIFFUSE = "Diffuse";
inline constexpr const char* SPECULAR = "Specular";
inline constexpr const char* EMISSIVE = "Emissive";
inline constexpr const char* SHININESS = "Shininess";
inline constexpr const char* UNKNOWN = "Unknown";
inline constexpr const char* UNKNOWN_CONSTRAINT = "UnknownConstraint";
inline constexpr const char* UNKNOWN_JOINT = "UnknownJoint";
#ifdef MBIXML_OLDER_GENERATOR
inline constexpr const char* GENERATOR_TEXT = "Kestrane Multibody Link Version 6.0";
#else
inline constexpr const char* GENERATOR_TEXT = "Kestrane Multibody Link Version 7.4";
#endif
inline constexpr const char* ABOUT_VERSION_TEXT = GENERATOR_TEXT;
inline constexpr const char* FRAME_PREFIX_DEFAULT = "QORBEL_";
inline constexpr const char* FRAME_PREFIX_ENV = "BH_QORBEL_CSEXPORT_PRE";
inline constexpr const char* NAMESPACE_URN = "urn:brontheim:KestraneMultibody:import";
inline constexpr const char* SCHEMA_FILE = "KestraneMultibodyImportXML.xsd";
inline constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";

inline constexpr double RELATIVE_TOL = 1e-12;

}  // namespace mbixml
