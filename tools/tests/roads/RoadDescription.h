#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

// A written assembly description read back into metres, kilograms and names, so that the
// descriptions of one example from the three roads can be set side by side.
struct RoadInstance {
    std::string name;
    std::string uid;
    std::string entityUid;
    bool visible = true;
    bool grounded = false;
    bool rigid = false;
    std::array<double, 9> rotation{};
    std::array<double, 3> translation{};  // metres
    std::vector<RoadInstance> children;
};

// Ambient, diffuse, specular and emissive r, g, b, a, then the shininess.
using RoadVisual = std::array<double, 17>;

struct RoadPart {
    std::string name;
    double mass = 0;                  // kilograms
    std::array<double, 3> centre{};   // metres
    std::array<double, 6> inertia{};  // kg m², xx yy zz yz zx xy
    std::string geometryFile;
    bool hasVisual = false;
    RoadVisual visual{};
};

// An exported coordinate system, in its model's coordinates.
struct RoadFrame {
    std::array<double, 9> rotation{};
    std::array<double, 3> translation{};  // metres
};

// One joint that a holder's constraints give through the joint inference, or that a road writes.
struct RoadJoint {
    std::string type;
    std::string status;
};

struct RoadDescription {
    std::string file;
    std::vector<RoadInstance> tree;
    std::map<std::string, RoadPart> parts;          // by uid
    std::vector<std::string> assemblies;            // names of the Assembly elements
    std::map<std::string, std::string> modelNames;  // model name by uid, root included
    // Per holder (root or sub-assembly by name): instance-name pair "A/B|C" -> joint.
    std::map<std::string, std::map<std::string, RoadJoint>> joints;
    // Per model name: frame name -> frame.
    std::map<std::string, std::map<std::string, RoadFrame>> frames;
    bool writesConstraints = false;
};

// Reads `path`; a fault in the file is thrown as text.
RoadDescription readRoadDescription(const std::string& path);

// The factor of a unit name to metres or kilograms; throws on a name it does not know.
double lengthFactor(const std::string& unit);
double massFactor(const std::string& unit);
