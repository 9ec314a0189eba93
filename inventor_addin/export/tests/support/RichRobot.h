#pragma once

#include <memory>

#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/InventorCodes.h"
#include "inventor/Session.h"

// A robot: a grounded base with its own look; an arm placed twice (flexible, then rigid) holding a
// link placed twice (the second with a look of its own) and a rigid wrist with a pin; a hidden cover;
// a suppressed spare that nothing else places; a plate in millimetres placed as itself and once with
// its bodies captured into a temporary part. With `solids`, every part has a block as its solid, so
// the translators write real files.
struct RichRobot {
    inventor::Session session;
    std::shared_ptr<inventor::DocumentData> robot = session.addAssembly("Robot");

    static inventor::MassData mass(double kilograms) {
        inventor::MassData data;
        data.mass = kilograms;
        data.centerOfMass = {1.5, -2.25, 3e-16};
        data.xx = 11, data.yy = 22, data.zz = 33, data.xy = -1.25, data.yz = -2.5, data.zx = -3.75;
        return data;
    }

    static inventor::StyleData orange() {
        inventor::StyleData style;
        style.name = L"Orange";
        style.ambient = {255, 128, 0};
        style.diffuse = {200, 100, 0};
        style.specular = {255, 255, 255};
        style.emissive = {0, 0, 51};
        style.opacity = 0.75;
        style.shininess = 40;
        return style;
    }

    // A 20 x 10 x 5 mm block.
    static std::shared_ptr<const fixture::Model> block() {
        static const fixture::Fixture loaded = fixture::parseFixture(
            R"({"root": "BLOCK", "models": [{"name": "BLOCK", "kind": "part", "density": 7.85e-6,
                "shape": {"primitives": [{"kind": "box", "size": [20, 10, 5]}]}}]})",
            "block.json");
        return std::shared_ptr<const fixture::Model>(&loaded.models.front(), [](const fixture::Model*) {});
    }

    explicit RichRobot(bool solids = false) {
        auto base = session.addPart("Base");
        base->mass = mass(12.5);
        base->style = orange();
        auto link = session.addPart("Link");
        link->mass = mass(2);
        auto pin = session.addPart("Pin");
        pin->mass = mass(0.125);
        auto cover = session.addPart("Cover");
        cover->mass = mass(0.5);
        auto spare = session.addPart("Spare");
        auto wrist = session.addAssembly("Wrist");
        session.place(*wrist, pin, inventor::translation({0, 0, 4}));
        auto arm = session.addAssembly("Arm");
        session.place(*arm, link);
        auto secondLink = session.place(*arm, link, inventor::rotation({0, 0, 1}, 90, {10, 0, 0}));
        secondLink->style = orange();
        secondLink->style->diffuse = {0, 255, 0};
        session.place(*arm, wrist, inventor::translation({20, 0, 0}));

        session.place(*robot, base)->grounded = true;
        session.place(*robot, arm, inventor::translation({0, 0, 30}))->flexible = true;
        session.place(*robot, arm, inventor::rotation({1, 0, 0}, 30, {0, 50, 30}));
        session.place(*robot, cover)->visible = false;
        session.place(*robot, spare)->suppressed = true;
        auto plate = session.addPart("Plate");
        plate->lengthUnits = inventor::code::Millimeter;
        plate->mass = mass(1.5);
        session.place(*robot, plate, inventor::translation({0, -10, 0}));
        session.place(*robot, plate, inventor::translation({0, -20, 0}))->bodyCapture = true;
        if (solids) {
            session.data().geometry = std::make_shared<fixture::GeometryCache>();
            for (const auto& part : {base, link, pin, cover, spare, plate})
                part->shape = block();
        }
        session.activate(robot);
    }
};
