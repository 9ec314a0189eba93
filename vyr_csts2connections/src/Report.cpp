/*
 * Writes every stored connection to standard output as a readable text report. For each one it
 * gives a number, the caller's name for it, its type and the constraints it used, then the base
 * and follower frames. The original constraints are added when a reduced group is recorded, and
 * they are read from the chain kept in `stored`. A connection of type Unknown shows the two
 * instance paths of its first constraint in place of the frames. Nothing in the object is changed.
 */
#include <iostream>

#include "fenrath/dwf_util.h"
#include "vyr_csts2connections/Constraints2Connections.h"

namespace vyr {
namespace csts2connections {

namespace {

// The separator goes before each part but the first, so {"asm", "A"} gives "asm/A" and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& instUids) {
    std::string path;
    for (std::size_t i = 0; i < instUids.size(); ++i) {
        if (i > 0) {
            path += '/';
        }
        path += instUids[i];
    }
    return path;
}

void printFrameRows(const Frame& frame) {
    // Elements are indexed row by row: element 3 * row + column, so row 1 prints elements 3, 4 and
    // 5. The translation follows as a fourth line.
    const Matrix3x3 rotation(frame.getTransform().getRotation());
    for (int row = 0; row < 3; ++row) {
        dwf_printf("%+13.6e %+13.6e %+13.6e\n", rotation.element(3 * row), rotation.element(3 * row + 1),
                   rotation.element(3 * row + 2));
    }
    const Vector3& t = frame.getTransform().getTranslation();
    dwf_printf("%+13.6e %+13.6e %+13.6e\n", t.x(), t.y(), t.z());
}

}  // namespace

void Constraints2Connections::print(const std::vector<std::string>& names) const {
    std::ostream& out = std::cout;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        const Connection& connection = connections[i];
        // Numbering starts at 1 while `names` is indexed from 0, so "Connection 1" takes names[0].
        out << "Connection " << (i + 1) << std::endl;
        // A caller that passes too few names gets an empty name rather than a read past the end.
        out << "  Name: " << (i < names.size() ? names[i] : std::string()) << std::endl;
        out << "  Type: " << connection.getTypeName() << std::endl;
        out << "  Constraints Used" << std::endl << "  ----------------" << std::endl;
        for (const Constraint& c : connection.getConstraints()) {
            out << "  Name: " << c.getName() << std::endl;
        }
        if (connection.getReducedGroup() != Connection::kAllUsed) {
            out << "  Constraints Original" << std::endl << "  --------------------" << std::endl;
            // The reduced group is the index of the first member in `stored`; each next() leads to
            // the following member until kNoMember ends the chain.
            for (std::size_t index = connection.getReducedGroup(); index != kNoMember;
                 index = stored.next(index)) {
                out << "  Name: " << stored[index].getName() << std::endl;
            }
        }
        if (connection.getType() == Connection::Unknown) {
            std::string one, two;
            // front() needs a constraint to exist; without one both paths are printed empty.
            if (!connection.getConstraints().empty()) {
                one = joined(connection.getConstraints().front().getGeometryOne().getInstUids());
                two = joined(connection.getConstraints().front().getGeometryTwo().getInstUids());
            }
            out << "  Instance One" << std::endl << "  ------------" << std::endl << "  " << one << std::endl;
            out << "  Instance Two" << std::endl << "  ------------" << std::endl << "  " << two << std::endl;
        } else {
            out << "  Base Frame" << std::endl << "  ----------" << std::endl;
            out << "  " << joined(connection.getBaseFrame().getInstUids()) << std::endl;
            printFrameRows(connection.getBaseFrame());
            out << "  Follower Frame" << std::endl << "  --------------" << std::endl;
            out << "  " << joined(connection.getFollowerFrame().getInstUids()) << std::endl;
            printFrameRows(connection.getFollowerFrame());
        }
        out << "------------------------------------" << std::endl;
    }
    out << std::endl;
}

}  // namespace csts2connections
}  // namespace vyr
