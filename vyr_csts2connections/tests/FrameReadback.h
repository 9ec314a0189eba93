#pragma once

// Reads a connection's frames back in assembly coordinates.

#include <string>
#include <vector>

#include "Assembly.h"
#include "vyr_csts2connections/Connection.h"
#include "vyr_csts2connections/Constraints2Connections.h"

namespace fixture {

using vyr::csts2connections::Connection;
using vyr::csts2connections::Frame;

inline std::string pathOf(const std::vector<std::string>& uids) {
    if (uids.empty()) {
        return "CAD_Assembly";
    }
    std::string path = uids.front();
    for (std::size_t i = 1; i < uids.size(); ++i) {
        path += "/" + uids[i];
    }
    return path;
}

// The placement of the instance a frame is attached to, taken from the constraints' geometries.
inline Transform3 instancePlacement(const std::vector<C>& constraints, const Frame& frame) {
    const std::string path = pathOf(frame.getInstUids());
    for (const C& c : constraints) {
        for (const G* g : {&c.getGeometryOne(), &c.getGeometryTwo()}) {
            if (g->getInstUidPath() == path) {
                return g->getTransform();
            }
        }
    }
    ADD_FAILURE() << "frame on an instance no constraint touches: " << path;
    return Transform3();
}

inline Transform3 worldPlacement(const std::vector<C>& constraints, const Frame& frame) {
    return instancePlacement(constraints, frame).compose(frame.getTransform());
}

inline Vector3 axisOf(const Transform3& t, const Vector3& local) {
    return t.xformDir(local);
}

// Runs the engine on one group and returns its only connection.
inline Connection inferOne(const std::vector<C>& group) {
    vyr::csts2connections::Constraints2Connections engine;
    for (const C& c : group) {
        engine.add(c);
    }
    engine.computeConnections();
    EXPECT_EQ(engine.getConnections().size(), 1u);
    return engine.getConnections().front();
}

}  // namespace fixture
