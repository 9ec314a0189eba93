/*
 * Builds a small assembly in a simulated Inventor session, exports it and gives the tests the
 * written XML in a form they can check. A test makes a ConstraintScene, adds constraints or joints
 * between named entities and adjusts the returned records, then builds a SceneExport from the
 * scene's session. The export runs inside that constructor, so later changes to the scene have no
 * effect on it. Nodes obtained through rootList belong to the SceneExport's document and must not
 * outlive it; instancePath, triple and FrameTransform turn them into plain values.
 */
#pragma once

#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

#include "inventor/InventorCodes.h"
#include "inventor/Session.h"
#include "ExportRun.h"
#include "TempFolder.h"

// An assembly with one block part placed three times: "Block:1" moved, "Block:2" turned, and
// "Block:1" again inside the turned sub-assembly "Sub:1", so that assembly and local coordinates
// differ everywhere. The block carries one entity of every geometry the exporter meets.
struct ConstraintScene {
    // Must stay the first member: the documents below are made by calls on it, and members are
    // initialized in the order of their declaration.
    inventor::Session session;
    std::shared_ptr<inventor::DocumentData> root = session.addAssembly("Root");
    std::shared_ptr<inventor::DocumentData> block = session.addPart("Block");
    std::shared_ptr<inventor::DocumentData> sub = session.addAssembly("Sub");
    std::shared_ptr<inventor::OccurrenceData> moved, turned, subOccurrence, nested;

    ConstraintScene() {
        namespace code = inventor::code;
        using inventor::EntityKind;
        // Positions and axes are in the block's own coordinates. Every entity gets the radii and
        // the cone angle whatever its kind, and an end point one axis length from its position:
        // RAIL runs from (0, 0, 0) to (1, 0, 1).
        auto add = [&](const wchar_t* name, EntityKind kind, LONG type, inventor::Vector3 position,
                       inventor::Vector3 axis) {
            inventor::EntityData entity;
            entity.name = name;
            entity.kind = kind;
            entity.geometryType = type;
            entity.position = position;
            entity.axis = axis;
            entity.radius = 1;
            entity.minorRadius = 0.25;
            entity.halfAngleDegrees = 30;
            entity.endPoint = {position[0] + axis[0], position[1] + axis[1], position[2] + axis[2]};
            block->entities.push_back(entity);
        };
        // TOP and BOTTOM are parallel with opposite normals, 4 apart, and SIDE is perpendicular to
        // both. The joint tests rely on these exact places and directions.
        add(L"TOP", EntityKind::Face, code::PlaneSurface, {0, 0, 1}, {0, 0, 1});
        add(L"BOTTOM", EntityKind::Face, code::PlaneSurface, {0, 0, -3}, {0, 0, -1});
        add(L"SIDE", EntityKind::Face, code::PlaneSurface, {2, 0, 0}, {1, 0, 0});
        add(L"FRONT", EntityKind::Face, code::PlaneSurface, {0, 3, 0}, {0, 1, 0});
        add(L"BORE", EntityKind::Face, code::CylinderSurface, {1, 1, 0}, {0, 0, 1});
        add(L"TAPER", EntityKind::Face, code::ConeSurface, {1, 2, 0}, {0, 1, 0});
        add(L"RING", EntityKind::Face, code::TorusSurface, {0, 1, 2}, {1, 0, 0});
        add(L"BALL", EntityKind::Face, code::SphereSurface, {3, 1, 1}, {0, 0, 1});
        add(L"FREEFORM", EntityKind::Face, code::BSplineSurface, {0, 0, 0}, {0, 0, 1});
        add(L"RIM", EntityKind::Edge, code::CircleCurve, {0, 0, 1}, {0, 0, 1});
        add(L"RIM_LOW", EntityKind::Edge, code::CircleCurve, {0, 0, -3}, {0, 0, 1});
        // Tilted and not of unit length on purpose of the tests that need an alignment neither
        // along nor across the top's normal. Work geometry has type 0, so its kind alone tells
        // what it is.
        add(L"RAIL", EntityKind::WorkAxis, 0, {0, 0, 0}, {1, 0, 1});
        add(L"UP", EntityKind::WorkAxis, 0, {0, 0, 0}, {0, 0, 1});
        add(L"TIP", EntityKind::WorkPoint, 0, {1, 2, 3}, {0, 0, 1});
        add(L"MID", EntityKind::WorkPlane, 0, {0, 0.5, 0}, {0, 1, 0});
        // The order of placing gives the names: the first block in the root is "Block:1", the
        // second "Block:2". The shift by 10 takes the top's point (0, 0, 1) to (10, 0, 1) in the
        // assembly, so a mix-up of coordinates shows.
        moved = session.place(*root, block, inventor::translation({10, 0, 0}));
        turned = session.place(*root, block, inventor::rotation({0, 0, 1}, 90, {0, 20, 0}));
        nested = session.place(*sub, block, inventor::translation({0, 5, 0}));
        subOccurrence = session.place(*root, sub, inventor::rotation({1, 0, 0}, 90, {0, 0, 7}));
        session.activate(root);
    }

    inventor::EntityReference on(const std::shared_ptr<inventor::OccurrenceData>& occurrence,
                                 const wchar_t* entity) const {
        // A reference holds the path of occurrences from the root down. The nested block needs its
        // sub-assembly in front; the other two lie directly in the root.
        if (occurrence == nested)
            return {{subOccurrence, nested}, entity};
        return {{occurrence}, entity};
    }

    inventor::ConstraintData& constrain(const wchar_t* name, LONG type, inventor::EntityReference one,
                                        inventor::EntityReference two) {
        inventor::ConstraintData constraint;
        constraint.name = name;
        constraint.type = type;
        constraint.one = std::move(one);
        constraint.two = std::move(two);
        root->constraints.push_back(constraint);
        // Returns the stored record and not the local one, so a test can go on setting its fields
        // until the export.
        return root->constraints.back();
    }

    // A joint from "Block:2" (follower, side one) to "Block:1" (base, side two) on their top faces.
    inventor::JointData& join(const wchar_t* name, LONG type) {
        inventor::JointData joint;
        joint.name = name;
        joint.type = type;
        joint.one.origin = on(turned, L"TOP");
        joint.two.origin = on(moved, L"TOP");
        // Stored first and then returned from the list, so that a gap, flip or offset set by the
        // test reaches the export.
        root->joints.push_back(joint);
        return root->joints.back();
    }
};

// One export of the scene and its description read back.
struct SceneExport {
    // The folder is deleted together with this object; the XML and the report are kept in memory
    // by the members below.
    TempFolder out;
    ExportRun run;
    pugi::xml_document document;
    std::string errorText;  // the report file, which ends with one more line end

    explicit SceneExport(inventor::Session& session) {
        run = runExport(session, out.file("scene.xml"));
        document.load_string(run.xml.c_str());
        // The report's name follows from the XML's, with "_error.txt" in place of ".xml". A report
        // that was not written reads as an empty string, which is how the tests see that there
        // were no errors.
        errorText = readFile(out.file("scene_error.txt"));
    }
    // A missing element at any level gives a null node, which tests as false, so no step has to be
    // checked on its own.
    pugi::xml_node rootList(const char* name) const {
        return document.child("KestraneMultibodyImportXML").child("RootAssembly").child(name);
    }
};

// The names of an InstancePath, joined by "/".
inline std::string instancePath(pugi::xml_node node) {
    // The nested block gives "Sub:1/Block:1", a block in the root just "Block:1", and a node
    // without an InstancePath the empty string.
    std::string path;
    for (pugi::xml_node uid : node.child("InstancePath").children("Uid"))
        path += (path.empty() ? "" : "/") + std::string(uid.text().get());
    return path;
}

inline std::array<double, 3> triple(pugi::xml_node node) {
    // Starts from zeros, so numbers that are missing from the text leave their components at 0.
    std::array<double, 3> values{};
    std::sscanf(node.text().get(), "%lf %lf %lf", &values[0], &values[1], &values[2]);
    return values;
}

// A frame's Transform: the rotation's columns are its axes, the translation its origin.
struct FrameTransform {
    // Stored row by row: axis j is made of elements j, 3 + j and 6 + j.
    double rotation[9] = {};
    std::array<double, 3> origin{};
    // Tells a missing Transform from one that is really zero, as both leave the same numbers.
    // Check it before relying on apply.
    bool present = false;

    explicit FrameTransform(pugi::xml_node frame) {
        const pugi::xml_node transform = frame.child("Transform");
        present = transform;
        double* r = rotation;
        std::sscanf(transform.child("Rotation").text().get(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf", r, r + 1,
                    r + 2, r + 3, r + 4, r + 5, r + 6, r + 7, r + 8);
        origin = triple(transform.child("Translation"));
    }
    // Where a point given in the frame lands in the occurrence's coordinates.
    std::array<double, 3> apply(std::array<double, 3> p) const {
        // The point (0, 0, 1) picks the third column and adds the origin, which is how the tests
        // read the Z axis.
        std::array<double, 3> out{};
        for (int i = 0; i < 3; ++i)
            out[i] =
                rotation[3 * i] * p[0] + rotation[3 * i + 1] * p[1] + rotation[3 * i + 2] * p[2] + origin[i];
        return out;
    }
};
