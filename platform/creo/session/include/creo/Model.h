#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "creo/ConstraintReference.h"
#include "creo/GeometryItem.h"
#include "creo/PartGeometry.h"
#include "platform/Visibility.h"
#include "creo_toolkit/Types.h"

namespace creo {

using Matrix4 = std::array<std::array<double, 4>, 4>;
using Vector3 = std::array<double, 3>;

VYR_VISIBLE Matrix4 identityMatrix();

// The principal unit system of a model. `massOrForce` is the mass unit of a mass-length-time
// system (type 1) and the force unit of a force-length-time system (any other type).
struct UnitSystem {
    std::wstring name = L"millimeter Kilogram Sec (mmKs)";
    int type = 1;
    std::wstring massOrForce = L"kg";
    std::wstring length = L"mm";
    std::wstring time = L"sec";
};

struct Appearance {
    double ambient = 0.3;
    double diffuse = 0.7;
    double highlight = 0.5;
    double shininess = 0.6;
    double transparency = 0.0;
    Vector3 color{{0.8, 0.8, 0.8}};
    Vector3 highlightColor{{1.0, 1.0, 1.0}};
    double reflection = 0.0;
};

class Model;

struct CoordinateSystem {
    Model* owner = nullptr;  // set when added to a model
    int id = 0;
    std::wstring name;
    Vector3 x{{1, 0, 0}};
    Vector3 y{{0, 1, 0}};
    Vector3 z{{0, 0, 1}};
    Vector3 origin{{0, 0, 0}};
};

// One placement constraint of a component: its type code, attribute bits and its two references
// (the assembly side and the side of the component placed).
struct Constraint {
    int type = 0;
    int attributes = 0;
    ConstraintReference assemblyReference;
    ConstraintReference componentReference;
};

class Model;

// A feature of a model. Component features (type 1000) place a model in their owner assembly;
// other feature types exist so that visits can be filtered.
struct VYR_VISIBLE Component {
    int id = 0;
    int featureType = 1000;
    int status = 0;  // 0 active, 5 suppressed, 6 unregenerated
    bool visible = true;
    Model* model = nullptr;  // null: the component's model cannot be read
    std::wstring name;       // may be empty
    // Placement in the owner's coordinates and length unit, as the session's data holds it: rows 0
    // to 2 are the component's axes, row 3 its origin. The toolkit adds the unit scale.
    Matrix4 placement = identityMatrix();
    bool frozen = false;
    bool underconstrained = false;
    // False: the constraint query gives no array at all.
    bool hasConstraintArray = true;
    std::deque<Constraint> constraints;

    Component& at(double x, double y, double z);
};

// A part or assembly in session.
class VYR_VISIBLE Model {
  public:
    Model(std::wstring name, int type, UnitSystem units);

    std::wstring name;
    int type;  // 1 assembly, 2 part
    UnitSystem units;
    std::optional<std::string> versionStamp;
    std::optional<Appearance> appearance;
    // Explicit mass properties; otherwise they come from `geometry` and `density`.
    std::optional<MassProperties> massProperties;
    double density = 7.827e-9;
    std::shared_ptr<const PartGeometry> geometry;
    std::optional<Outline> outline;
    std::deque<CoordinateSystem> coordinateSystems;
    // Datum points, axes, edges, curves and surfaces that constraints reference (creo/Datums.h).
    std::deque<GeometryItem> geometryItems;

    bool isAssembly() const { return type == 1; }
    std::string narrowName() const;  // UTF-8, for failure keys and logs

    // Adds a component feature placing `model` (may be null) under the next free id, or `id` when
    // given.
    Component& addComponent(Model* model, const std::wstring& componentName = L"", int id = 0);
    Component& addFeature(int featureType, int id = 0);
    CoordinateSystem& addCoordinateSystem(const std::wstring& csysName, int id = 0);

    const std::deque<Component>& features() const { return features_; }
    std::deque<Component>& features() { return features_; }
    Component* findFeature(int id) {
        if (id > 0 && id < kDirectIds) {
            const std::size_t at = static_cast<std::size_t>(id);
            return at < featureById_.size() && featureById_[at] != 0 ? &features_[featureById_[at] - 1]
                                                                     : nullptr;
        }
        return findSparseFeature(id);
    }
    CoordinateSystem* findCoordinateSystem(int id);

    ProMdl handle() { return reinterpret_cast<ProMdl>(this); }

  private:
    // The UTF-8 form of `name`, made again only when the name has changed since.
    mutable std::wstring narrowSource_;
    mutable std::string narrow_;
    mutable bool narrowMade_ = false;
    int nextId();
    Component* findSparseFeature(int id);
    std::deque<Component> features_;
    // Places in `features_` plus one (0: none), indexed by id: every toolkit call on a component
    // finds it, and ids are small numbers given in turn. Ids beyond kDirectIds, which a fixture may
    // give, are kept sorted in `sparseFeatures_` instead.
    static constexpr int kDirectIds = 1 << 16;
    std::vector<std::size_t> featureById_;
    std::vector<std::pair<int, std::size_t>> sparseFeatures_;
    int lastId_ = 0;
};

}  // namespace creo
