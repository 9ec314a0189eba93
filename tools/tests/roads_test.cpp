// Every example through the Creo, Inventor and SolidWorks stand-ins and exporters: the three
// descriptions must be one assembly once each file's own units are applied. What the roads write
// differently by design is listed in `prescribed` below, each with its reason; anything else that
// differs fails, and so does a row that no longer matches a difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "ExportRun.h"
#include "RoadDescription.h"
#include "SwFixtureExport.h"
#include "TestSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/FixtureSession.h"
#include "testsupport/Folders.h"
#include "testsupport/TempFolder.h"
#include "win32/ResourceModule.h"

// The tests set the resource handle from this module before the first export and clear it again
// once the suite has finished.
const win32::ResourceModule& addinResources();

namespace {

// A difference between the roads that the description format or a road's walk prescribes.
struct Prescribed {
    // Compared letter for letter with the keys of `Exported::others`, so a misspelt road matches
    // nothing and its row is reported as stale.
    const char* road;     // the road that differs from the Creo road
    // An example is known by its file name without the extension, as in "robot_arm" for
    // robot_arm.json.
    const char* example;  // "*" for every example
    // The place may be left out, and the row then covers that check everywhere. "frames" excuses
    // each model without frames, while "joint ROBOT_ARM BASE|CARRIAGE" excuses one pair in one
    // holder. Checks with similar names stay apart: a row for "frames" does not excuse a
    // difference of the check "frame".
    const char* item;     // what differs: "<check> <place>"
    const char* reason;
};

// Places are spelled with Creo names, except for a joint that only the other road has. That one
// carries the other road's pair, hence "BASE:1|CABLE_CLIP:1" in the Inventor row.
const Prescribed prescribed[] = {
    {"inventor", "*", "name instances",
     "Inventor names an occurrence MODEL:n, n counting that model in its assembly"},
    {"inventor", "*", "name models", "Inventor names a model by its document, file extension included"},
    {"inventor", "*", "frames", "The description gives frames in the Creo and SolidWorks roads only"},
    {"inventor", "mixed_units", "joint MIXED_UNITS BRACKET/ANGLE|FRAME",
     "Creo welds a component it holds as fully constrained; Inventor writes the one mate placing it, a "
     "planar joint"},
    {"inventor", "robot_arm", "joint ROBOT_ARM BASE:1|CABLE_CLIP:1",
     "Creo writes no constraints for an unregenerated component; Inventor writes its constraints"},
    {"inventor", "robot_arm", "joint UPPER_ARM_ASM ELBOW_PIN|WRIST/HOUSING",
     "A concentric is an Inventor insert, which adds the plane constraint of its circles: revolute, not "
     "cylindrical"},
    {"inventor", "*", "colour bytes",
     "Inventor's colour getters give bytes, which the exporter divides by 255"},
    {"inventor", "robot_arm", "opacity of specular CAMERA",
     "Creo writes opacity 1 on specular and emissive, Inventor the style's opacity on all four"},
    {"inventor", "robot_arm", "opacity of emissive CAMERA",
     "Creo writes opacity 1 on specular and emissive, Inventor the style's opacity on all four"},
    {"solidworks", "*", "specular",
     "Creo gives the highlight colour times its coefficient, SolidWorks the part's colour times it"},
    {"solidworks", "robot_arm", "opacity of emissive CAMERA",
     "Creo writes opacity 1 on emissive, SolidWorks 1 - transparency on all four colours"},
    {"solidworks", "mixed_units", "joint MIXED_UNITS BRACKET/ANGLE|FRAME",
     "Creo welds a component it holds as fully constrained; SolidWorks writes the one mate placing it, a "
     "planar joint"},
    {"solidworks", "robot_arm", "joint ROBOT_ARM BASE|CARRIAGE",
     "Creo writes a tangent as UnknownConstraint, SolidWorks as Tangent on Unknown geometry: two fallback "
     "statuses"},
    {"solidworks", "robot_arm", "joint ROBOT_ARM BASE|CABLE_CLIP",
     "Creo writes no constraints for an unregenerated component; SolidWorks writes its mates"},
};

// Gives the first row that fits, or null. The pointer leads into the table itself, so its address
// identifies the row; the check for stale rows relies on this. A row placed after a broader one
// that also fits would never be returned and would count as stale.
const Prescribed* findPrescribed(const std::string& road, const std::string& example,
                                 const std::string& item) {
    for (const Prescribed& row : prescribed)
        if (road == row.road && (std::string(row.example) == "*" || example == row.example) &&
            item == row.item)
            return &row;
    return nullptr;
}

// Relative wherever `close` is given a scale, but absolute for colours and shininess, which are
// compared directly.
const double tolerance = 1e-9;

// The largest absolute component, used as the scale of a comparison. It is 0 for an array of
// zeros.
template <std::size_t N>
double largest(const std::array<double, N>& a) {
    double size = 0;
    for (double value : a)
        size = std::max(size, std::fabs(value));
    return size;
}

// Within `tolerance` relative to `scale`, the size of the quantity compared.
template <std::size_t N>
bool close(const std::array<double, N>& a, const std::array<double, N>& b, double scale) {
    // A difference exactly at the limit still passes. With a scale of 2 m two lengths may lie 2e-9
    // m apart; with a scale of 0 only equal values pass.
    for (std::size_t i = 0; i < N; ++i)
        if (std::fabs(a[i] - b[i]) > tolerance * scale)
            return false;
    return true;
}

// Seventeen digits tell any two doubles apart, which the default six would not do for differences
// near the tolerance. Each value is followed by a space, so callers append "and " without one in
// front.
template <std::size_t N>
std::string text(const std::array<double, N>& a) {
    std::ostringstream out;
    out.precision(17);
    for (double value : a)
        out << value << " ";
    return out.str();
}

// A model's name as the Creo road writes it: Inventor's carries the document's extension.
std::string modelName(const std::string& road, const std::string& name) {
    if (road == "inventor") {
        // Only the last dot counts: "PLATE.V2.ipt" becomes "PLATE.V2". A name without a dot is
        // returned whole.
        const std::size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }
    return name;
}

// One example after all three exports. Comparisons keep references into it, so it has to outlive
// them.
struct Exported {
    std::string example;
    RoadDescription creo;
    std::map<std::string, RoadDescription> others;  // "inventor", "solidworks"
    // Geometry file names in a description are resolved against the folder of the road that wrote
    // it.
    std::map<std::string, std::string> folders;     // by road, "creo" included
};

// One difference found between the Creo road and another.
struct Difference {
    // The road compared with Creo, never "creo" itself.
    std::string road;
    std::string example;
    // With the place, this is the key looked up in `prescribed`, so rewording a check means
    // changing its rows too.
    std::string check;
    std::string place;
    // Shown in the failure message only; it plays no part in matching a row.
    std::string detail;
};

// Compares one other road with the Creo road for one example. Each check appends what it finds to
// a shared list and carries on, so one run reports every kind of difference. `trees` has to run
// before `joints`, because it records how the other road names each Creo instance; `parts` and
// `frames` do not need that record.
class Comparison {
  public:
    Comparison(const Exported& exported, const std::string& road)
        : exported_(exported), road_(road), other_(exported.others.at(road)) {}

    // The extent of the whole Creo tree is the scale at each level, so a small offset deep in a
    // sub-assembly is judged by the size of the assembly and not by its own.
    void trees() { compareTrees(exported_.creo.tree, other_.tree, "", extent(exported_.creo.tree)); }

    // Parts one to one, matched through the instances that place them.
    void parts() {
        std::map<std::string, std::string> matched;  // Creo part uid -> the other road's
        matchParts(exported_.creo.tree, other_.tree, matched);
        // Three numbers have to agree: the parts of each road and the pairs found through the
        // instances. The message can therefore show two equal counts, when some Creo part is not
        // reached by any matched instance.
        if (matched.size() != exported_.creo.parts.size() ||
            other_.parts.size() != exported_.creo.parts.size())
            differ(
                "count parts", "",
                std::to_string(exported_.creo.parts.size()) + " and " + std::to_string(other_.parts.size()));
        std::set<std::string> otherUids, otherFiles, creoFiles;
        // The lookup of `creoUid` cannot fail, since `matchParts` records only uids that the Creo
        // description lists as parts.
        for (const auto& [creoUid, otherUid] : matched) {
            const RoadPart& a = exported_.creo.parts.at(creoUid);
            if (!other_.parts.count(otherUid)) {
                differ("part", a.name, "no Part element for " + otherUid);
                continue;
            }
            // Two Creo parts that lead to the same part are reported, and the properties are still
            // compared after that.
            if (!otherUids.insert(otherUid).second)
                differ("part", a.name, "two Creo parts are one part " + otherUid);
            const RoadPart& b = other_.parts.at(otherUid);
            // Relative to the heavier of the two: for 2 kg the masses may differ by 2e-9 kg. Two
            // zero masses agree.
            if (std::fabs(a.mass - b.mass) > tolerance * std::max(a.mass, b.mass))
                differ("mass", a.name, std::to_string(a.mass) + " and " + std::to_string(b.mass));
            // The radius of gyration sizes a centre that lies on the origin.
            const double gyration =
                std::sqrt(std::max(largest(a.inertia), largest(b.inertia)) / std::max(a.mass, 1e-300));
            // An inertia of 0.02 kg m² and a mass of 2 kg give a radius of gyration of sqrt(0.01)
            // = 0.1 m, so a centre at the origin may still be off by 1e-10 m. Without it the scale
            // would be nearly 0 and rounding noise would fail. The 1e-300 above keeps a part
            // without mass from dividing by zero.
            if (!close(a.centre, b.centre, std::max({largest(a.centre), largest(b.centre), gyration})))
                differ("centre of mass", a.name, text(a.centre) + "and " + text(b.centre));
            // All six components share the largest one as scale, so a product of inertia that is
            // zero but for rounding is not judged by its own tiny size.
            if (!close(a.inertia, b.inertia, std::max(largest(a.inertia), largest(b.inertia))))
                differ("inertia", a.name, text(a.inertia) + "and " + text(b.inertia));
            visuals(a, b);
            // Each road has its own set of file names, because both roads may use the same name in
            // their separate folders.
            checkFile("creo", a, creoFiles);
            checkFile(road_, b, otherFiles);
        }
    }

    // Joints per holder and instance pair, from the constraint groups through the joint inference.
    void joints() {
        for (const auto& [holder, creoJoints] : exported_.creo.joints) {
            const std::string otherHolder = holderName(holder);
            // A holder missing from the other road matters only if Creo gives joints for it; an
            // empty Creo entry passes.
            if (!other_.joints.count(otherHolder)) {
                if (!creoJoints.empty())
                    differ("constraints of", holder, "none written");
                continue;
            }
            const std::map<std::string, RoadJoint>& otherJoints = other_.joints.at(otherHolder);
            for (const auto& [pair, joint] : creoJoints) {
                // The place reported keeps the Creo pair, while the lookup needs the pair as the
                // other road names it.
                const std::string otherPair = pairName(holder, pair);
                const auto found = otherJoints.find(otherPair);
                if (found == otherJoints.end())
                    differ("joint", holder + " " + pair, joint.type + " and none");
                // A rigid group is the Creo road's own weld, with no inference status to compare.
                else if (found->second.type != joint.type ||
                         (joint.status != "rigid group" && found->second.status != joint.status))
                    differ("joint", holder + " " + pair,
                           joint.type + " (" + joint.status + ") and " + found->second.type + " (" +
                               found->second.status + ")");
            }
            // The way back finds joints that only the other road has. `creoPairName` returns the
            // pair unchanged when no Creo pair translates to it, and the reported place then holds
            // the other road's names.
            for (const auto& [pair, joint] : otherJoints)
                if (!creoJoints.count(creoPairName(holder, pair, creoJoints)))
                    differ("joint", holder + " " + pair, "none and " + joint.type);
        }
        // Holders known to Creo were compared above, so this reports only those that the other
        // road alone fills with joints.
        for (const auto& [holder, joints] : other_.joints)
            if (!joints.empty() && !exported_.creo.joints.count(creoHolderName(holder)))
                differ("constraints of", holder, "written only by " + road_);
    }

    // Frames per model by name, placed in their model within the tolerance.
    void frames() {
        // Frame positions use the same scale as the instance placements, not the size of their own
        // model.
        const double size = extent(exported_.creo.tree);
        for (const auto& [model, creoFrames] : exported_.creo.frames) {
            const auto found = other_.frames.find(otherModelName(model));
            if (found == other_.frames.end()) {
                differ("frames", model, "none written");
                continue;
            }
            for (const auto& [name, a] : creoFrames) {
                const auto b = found->second.find(name);
                if (b == found->second.end())
                    differ("frame", model + " " + name, "missing");
                else if (!close(a.rotation, b->second.rotation, 1.0) ||
                         !close(a.translation, b->second.translation, std::max(size, 1e-300)))
                    differ("frame", model + " " + name,
                           text(a.translation) + "and " + text(b->second.translation));
            }
            // Frame names are compared as written; only model names are translated between the
            // roads.
            for (const auto& entry : found->second)
                if (!creoFrames.count(entry.first))
                    differ("frame", model + " " + entry.first, "written only by " + road_);
        }
        for (const auto& [model, frames] : other_.frames)
            if (!exported_.creo.frames.count(modelName(road_, model)))
                differ("frames", model, "written only by " + road_);
    }

    const std::vector<Difference>& differences() const { return differences_; }

  private:
    // Takes the largest single translation component at any level, without adding up the levels. A
    // sub-assembly at x = 1.2 m with a child at y = 0.3 m gives 1.2. An empty tree gives 0, for
    // which the callers put 1e-300.
    static double extent(const std::vector<RoadInstance>& tree) {
        double size = 0;
        for (const RoadInstance& instance : tree)
            size = std::max({size, largest(instance.translation), extent(instance.children)});
        return size;
    }

    // Walks both trees in step, pairing instances by their position in the list and not by name.
    // Siblings written in another order therefore show up as differences.
    void compareTrees(const std::vector<RoadInstance>& creo, const std::vector<RoadInstance>& other,
                      const std::string& where, double size) {
        // With unequal counts the positions no longer correspond, so this level and all below it
        // are left uncompared. Their names are not recorded either, and `pathName` then returns
        // their Creo paths unchanged.
        if (creo.size() != other.size()) {
            differ("count instances", where,
                   std::to_string(creo.size()) + " and " + std::to_string(other.size()));
            return;
        }
        // Local to one call, so the count starts again in each assembly, as Inventor's numbering
        // does.
        std::map<std::string, int> occurrences;
        for (std::size_t i = 0; i < creo.size(); ++i) {
            const RoadInstance& a = creo[i];
            const RoadInstance& b = other[i];
            const std::string model = exported_.creo.modelNames.at(a.entityUid);
            const std::string place = where + "/" + a.name;
            const auto otherModel = other_.modelNames.find(b.entityUid);
            // A name that differs even after the extension is stripped is a wrong model. One that
            // differs only by the extension gets the separate check "name models", which the table
            // can excuse.
            if (otherModel == other_.modelNames.end() || modelName(road_, otherModel->second) != model)
                differ("model", place, model + " and " + b.entityUid);
            else if (otherModel->second != model)
                differ("name models", place, model + " and " + otherModel->second);
            if (b.name != a.name) {
                // For the second instance of BOLT in an assembly the expected name is "BOLT:2".
                // Only exactly that name counts as "name instances"; any other becomes "instance
                // name", for which the table has no row.
                const std::string occurrence = model + ":" + std::to_string(occurrences[model] + 1);
                differ(b.name == occurrence ? "name instances" : "instance name", place,
                       a.name + " and " + b.name);
            }
            // Counted for each instance, also when the names agree, or the numbers of later
            // occurrences would be too low.
            ++occurrences[model];
            // Recorded before the children are visited, because their paths are built on this
            // entry.
            otherNames_[where + "/" + a.name] = otherPlace(where, b.name);
            if (a.visible != b.visible)
                differ("visible", place, b.visible ? "shown" : "hidden");
            if (a.grounded != b.grounded)
                differ("grounded", place, b.grounded ? "grounded" : "free");
            if (a.rigid != b.rigid)
                differ("rigid", place, b.rigid ? "rigid" : "flexible");
            if (!close(a.rotation, b.rotation, 1.0))
                differ("rotation", place, text(a.rotation) + "and " + text(b.rotation));
            if (!close(a.translation, b.translation, std::max(size, 1e-300)))
                differ("translation", place, text(a.translation) + "and " + text(b.translation));
            compareTrees(a.children, b.children, place, size);
        }
    }

    // Extends the other road's path of the parent, so "/ARM/PIN" may map to "/ARM:1/PIN:1". At the
    // top `where` is empty and has no entry, which leaves "/" and the name.
    std::string otherPlace(const std::string& where, const std::string& name) const {
        const auto found = otherNames_.find(where);
        return (found == otherNames_.end() ? where : found->second) + "/" + name;
    }

    // Colours by element: each group of four that differs is a difference of its own.
    void visuals(const RoadPart& a, const RoadPart& b) {
        if (a.hasVisual != b.hasVisual) {
            differ("visual properties", a.name, b.hasVisual ? "written only by " + road_ : "none written");
            return;
        }
        static const char* const colours[] = {"ambient", "diffuse", "specular", "emissive"};
        for (std::size_t colour = 0; colour < 4; ++colour) {
            // Three ways to agree: in full, after rounding Creo's colour to bytes, and in r, g, b
            // with the opacity ignored. They decide below under which check the difference is
            // reported.
            bool same = true, sameInBytes = true, sameColour = true;
            for (std::size_t i = colour * 4; i < colour * 4 + 4; ++i) {
                const double x = a.visual[i], y = b.visual[i];
                same = same && std::fabs(x - y) <= tolerance;
                // Colour components as bytes; the opacity is no byte.
                const double inBytes = i % 4 == 3 ? x : std::round(x * 255) / 255;
                // A Creo component of 0.5 is 127.5 in bytes, which rounds to 128, so the other
                // road has to give 128 / 255 = 0.50196... The opacity is compared unrounded.
                sameInBytes = sameInBytes && std::fabs(inBytes - y) <= tolerance;
                sameColour = sameColour && (i % 4 == 3 || std::fabs(x - y) <= tolerance);
            }
            if (same)
                continue;
            const std::string detail =
                text(std::array<double, 4>{a.visual[colour * 4], a.visual[colour * 4 + 1],
                                           a.visual[colour * 4 + 2], a.visual[colour * 4 + 3]});
            // The byte case also requires equal opacity, so it cannot hide an opacity difference.
            // Differing opacity has a check of its own on specular and emissive only; on ambient
            // and diffuse it is reported under the colour's name.
            if (sameInBytes)
                differ("colour bytes", a.name, colours[colour]);
            else if (sameColour && (colour == 2 || colour == 3))
                differ("opacity of " + std::string(colours[colour]), a.name, detail);
            else
                differ(colours[colour], a.name, detail);
        }
        // The shininess follows the four colours of four values each, at index 4 * 4 = 16.
        if (std::fabs(a.visual[16] - b.visual[16]) > tolerance)
            differ("shininess", a.name,
                   std::to_string(a.visual[16]) + " and " + std::to_string(b.visual[16]));
    }

    // Pairs parts by the position of their instances and stops at the end of the shorter list. The
    // first pairing of a Creo part stands, since `emplace` does not overwrite. Instances that are
    // not parts are skipped, but their children are still visited.
    void matchParts(const std::vector<RoadInstance>& creo, const std::vector<RoadInstance>& other,
                    std::map<std::string, std::string>& matched) const {
        for (std::size_t i = 0; i < creo.size() && i < other.size(); ++i) {
            if (exported_.creo.parts.count(creo[i].entityUid))
                matched.emplace(creo[i].entityUid, other[i].entityUid);
            matchParts(creo[i].children, other[i].children, matched);
        }
    }

    void checkFile(const std::string& road, const RoadPart& part, std::set<std::string>& files) {
        if (part.geometryFile.empty()) {
            differ("geometry file", part.name, road + " writes none");
            return;
        }
        // A shared file is reported and still checked on disk, so one part can give two
        // differences.
        if (!files.insert(part.geometryFile).second)
            differ("geometry file", part.name, road + " shares " + part.geometryFile);
        const std::filesystem::path path =
            std::filesystem::path(exported_.folders.at(road)) / part.geometryFile;
        // The order matters: `file_size` throws for a path that does not exist, so the test for a
        // regular file comes first.
        if (!std::filesystem::is_regular_file(path) || std::filesystem::file_size(path) == 0)
            differ("geometry file", part.name, road + " names a missing or empty " + part.geometryFile);
    }

    // The path from the root to the first instance of a Creo model ("" for the root itself).
    std::string creoPlace(const std::vector<RoadInstance>& tree, const std::string& model,
                          const std::string& where) const {
        // Depth first, testing an instance before its children. An empty result also means that
        // the model was not found, and the caller then treats the path as starting at the root.
        for (const RoadInstance& instance : tree) {
            const std::string place = where + "/" + instance.name;
            if (exported_.creo.modelNames.at(instance.entityUid) == model)
                return place;
            const std::string below = creoPlace(instance.children, model, place);
            if (!below.empty())
                return below;
        }
        return "";
    }

    // The other road's name of a Creo instance path "A/B" within a holder, and of a pair "A/B|C".
    std::string pathName(const std::string& holder, const std::string& path) const {
        const std::string prefix = creoPlace(exported_.creo.tree, holder, "");
        // For holder ARM at "/ARM" and path "PIN" the key is "/ARM/PIN". Without an entry, as when
        // `trees` has not run, the Creo path is returned.
        const auto found = otherNames_.find(prefix + "/" + path);
        if (found == otherNames_.end())
            return path;
        const auto otherPrefix = otherNames_.find(prefix);
        const std::size_t strip = otherPrefix == otherNames_.end() ? 0 : otherPrefix->second.size();
        // Drops the holder's own path and the slash after it. From "/ARM:1/PIN:1" the prefix
        // "/ARM:1" has 6 characters, so the result starts at 7: "PIN:1". For the root the prefix
        // is empty and only the leading slash goes.
        return found->second.substr(strip + 1);
    }
    std::string pairName(const std::string& holder, const std::string& pair) const {
        const std::size_t bar = pair.find('|');
        const std::string a = pathName(holder, pair.substr(0, bar)),
                          b = pathName(holder, pair.substr(bar + 1));
        // Sorted again after translation, because new names can change the order: PIN comes before
        // PIN2, but "PIN2:1" comes before "PIN:1", as '2' sorts before ':'.
        return a < b ? a + "|" + b : b + "|" + a;
    }
    std::string creoPairName(const std::string& holder, const std::string& otherPair,
                             const std::map<std::string, RoadJoint>& creoJoints) const {
        // Names are recorded only from Creo to the other road, so the way back translates each
        // Creo pair until one fits.
        for (const auto& entry : creoJoints)
            if (pairName(holder, entry.first) == otherPair)
                return entry.first;
        return otherPair;
    }
    std::string holderName(const std::string& creoHolder) const {
        // Without a match the Creo name is returned, and the caller's lookup then reports the
        // holder as missing.
        for (const auto& entry : other_.joints)
            if (modelName(road_, entry.first) == creoHolder)
                return entry.first;
        return creoHolder;
    }
    std::string otherModelName(const std::string& creoModel) const {
        for (const auto& entry : other_.modelNames)
            if (modelName(road_, entry.second) == creoModel)
                return entry.second;
        return creoModel;
    }
    std::string creoHolderName(const std::string& otherHolder) const { return modelName(road_, otherHolder); }

    void differ(const std::string& check, const std::string& place, const std::string& detail) {
        differences_.push_back({road_, exported_.example, check, place, detail});
    }

    const Exported& exported_;
    std::string road_;
    const RoadDescription& other_;
    // Filled by `compareTrees` and read when joint pairs are translated; empty until `trees` has
    // run.
    std::map<std::string, std::string> otherNames_;  // Creo instance path -> the other road's
    std::vector<Difference> differences_;
};

// The exports run once for the whole suite, and the tests only read the results.
class RoadsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        resourceHandle() = addinResources().handle();
        folder = new testsupport::TempFolder();
        std::vector<std::filesystem::path> examples;
        for (const auto& entry : std::filesystem::directory_iterator(testsupport::examplesFolder()))
            if (entry.path().extension() == ".json")
                examples.push_back(entry.path());
        // Directory iteration has no fixed order; sorting keeps the order of the reported
        // differences the same from run to run.
        std::sort(examples.begin(), examples.end());
        exported = new std::vector<Exported>();
        for (const std::filesystem::path& example : examples)
            exported->push_back(exportThreeWays(example));
    }
    static void TearDownTestSuite() {
        delete exported;
        exported = nullptr;
        delete folder;
        folder = nullptr;
        CloseDebugLog();
        resourceHandle() = nullptr;
    }

    // Sends one loaded example through the three exporters and reads each description back. A
    // failed export throws with the example and road in its text, so no comparison runs on a
    // partial result.
    static Exported exportThreeWays(const std::filesystem::path& example) {
        Exported result;
        result.example = example.stem().string();
        const fixture::Fixture loaded = fixture::loadFixture(example.string());
        // Called more than once for a road, for the export and again to read the file;
        // `create_directories` accepts a folder that already exists.
        auto out = [&](const std::string& road) {
            const std::string path = folder->file(road + "_" + result.example);
            std::filesystem::create_directories(path);
            result.folders[road] = path;
            return path;
        };
        const std::string xml = result.example + ".xml";

        creo::Session creoSession;
        creo_test::ExportOptions creoOptions;
        // Frames are switched on here and for SolidWorks, because `frames` compares what the two
        // roads write.
        creoOptions.exportFrames = true;
        const creo_test::ExportResult creo = creo_test::runExport(creo::fillSession(creoSession, loaded),
                                                                  out("creo"), result.example, creoOptions);
        if (!creo.failure.empty())
            throw std::runtime_error(result.example + ": Creo export: " + creo.failure);
        result.creo = readRoadDescription(out("creo") + "/" + xml);

        inventor::Session inventorSession;
        inventor::fillSession(inventorSession, loaded, std::make_shared<fixture::GeometryCache>());
        const ExportRun inventor = runExport(inventorSession, out("inventor") + "/" + xml);
        // The Inventor run can fail in two ways, by a text or by a COM error code, and either one
        // stops the example.
        if (!inventor.failure.empty() || inventor.comError != S_OK)
            throw std::runtime_error(result.example + ": Inventor export: " + inventor.failure);
        result.others["inventor"] = readRoadDescription(out("inventor") + "/" + xml);

        SwExportOptions swOptions;
        swOptions.exportFrames = true;
        const SwExportOutcome sw = exportFixture(loaded, out("solidworks"), swOptions);
        if (sw.failed)
            throw std::runtime_error(result.example + ": SolidWorks export: " + sw.text);
        result.others["solidworks"] = readRoadDescription(sw.xmlPath);
        return result;
    }

    // Every difference of the given comparisons between the Creo road and each other road.
    template <typename Compare>
    static std::vector<Difference> differences(Compare compare, const std::vector<std::string>& roads = {
                                                                    "inventor", "solidworks"}) {
        std::vector<Difference> found;
        for (const Exported& example : *exported)
            for (const std::string& road : roads) {
                // A new comparison for each example and road, so recorded instance names do not
                // leak from one to the next.
                Comparison comparison(example, road);
                compare(comparison);
                // Copied out, because the list belongs to the comparison, which ends with this
                // pass of the loop.
                found.insert(found.end(), comparison.differences().begin(), comparison.differences().end());
            }
        return found;
    }

    // Fails on each difference that no row prescribes.
    static void expectOnlyPrescribed(const std::vector<Difference>& found) {
        // EXPECT rather than ASSERT, so one run lists all the differences instead of stopping at
        // the first.
        for (const Difference& difference : found)
            EXPECT_TRUE(prescribedRow(difference))
                << difference.example << ", " << difference.road << " against creo: " << difference.check
                << " " << difference.place << ": " << difference.detail;
    }

    static const Prescribed* prescribedRow(const Difference& difference) {
        // The check alone is tried first, then the check with its place. "opacity of specular" has
        // no row of its own, so the second lookup finds "opacity of specular CAMERA".
        if (const Prescribed* row = findPrescribed(difference.road, difference.example, difference.check))
            return row;
        return findPrescribed(difference.road, difference.example, difference.check + " " + difference.place);
    }

    static testsupport::TempFolder* folder;
    static std::vector<Exported>* exported;
};

testsupport::TempFolder* RoadsTest::folder = nullptr;
std::vector<Exported>* RoadsTest::exported = nullptr;

TEST_F(RoadsTest, EveryExampleTakesAllThreeRoads) {
    // The other tests loop over the examples and would pass with none, so a wrong or empty
    // examples folder has to fail here.
    EXPECT_GE(exported->size(), 3u);
}

TEST_F(RoadsTest, InstanceTreesMatchByNamesAndPlacements) {
    expectOnlyPrescribed(differences([](Comparison& comparison) { comparison.trees(); }));
}

TEST_F(RoadsTest, PartsMassPropertiesAndGeometryFilesMatchOneToOne) {
    expectOnlyPrescribed(differences([](Comparison& comparison) {
        // Parts are paired by position in the trees, so a tree that differs is reported next to
        // the part differences it causes.
        comparison.trees();
        comparison.parts();
    }));
}

TEST_F(RoadsTest, FramesMatchByNameInTheirModels) {
    expectOnlyPrescribed(differences([](Comparison& comparison) { comparison.frames(); }));
}

TEST_F(RoadsTest, ConstraintGroupsGiveTheSameJoints) {
    expectOnlyPrescribed(differences(
        [](Comparison& comparison) {
            // Has to come first: `joints` translates instance pairs with the names recorded here.
            comparison.trees();
            comparison.joints();
        },
        {"solidworks"}));
}

TEST_F(RoadsTest, InventorJointsAreTheOtherRoadsJoints) {
    bool written = false;
    for (const Exported& example : *exported)
        written = written || example.others.at("inventor").writesConstraints;
    // One Inventor description with constraints is enough to run the comparison for all the
    // examples.
    if (!written)
        GTEST_SKIP() << "the Inventor road writes no constraints or joints yet";
    expectOnlyPrescribed(differences(
        [](Comparison& comparison) {
            comparison.trees();
            comparison.joints();
        },
        {"inventor"}));
}

// A row that matches no difference any more is stale: the roads were mended or the row is wrong.
TEST_F(RoadsTest, EveryPrescribedDifferenceStillShows) {
    // A difference without a row puts a null pointer in the set, which does no harm here, as no
    // row has that address.
    std::set<const Prescribed*> used;
    for (const Difference& difference : differences([](Comparison& comparison) {
             comparison.trees();
             comparison.parts();
             comparison.frames();
             comparison.joints();
         }))
        used.insert(prescribedRow(difference));
    bool inventorJoints = false;
    for (const Exported& example : *exported)
        inventorJoints = inventorJoints || example.others.at("inventor").writesConstraints;
    // Taken by reference, since `used` holds the addresses of the table's own rows and a copy
    // would never be found. A row for "*" counts as used once a single example shows it.
    for (const Prescribed& row : prescribed) {
        // `rfind` with position 0 tests whether the item starts with "joint". Only those rows need
        // Inventor joints to show; the other Inventor rows are checked regardless.
        const bool inventorJointRow =
            std::string(row.road) == "inventor" && std::string(row.item).rfind("joint", 0) == 0;
        if (inventorJointRow && !inventorJoints)
            continue;
        EXPECT_TRUE(used.count(&row))
            << row.road << " " << row.example << " " << row.item << ": " << row.reason;
    }
}

}  // namespace
