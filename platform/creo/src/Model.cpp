/*
 * Builds and searches a model's features, components and coordinate systems. Components are
 * features of type 1000, and all of them draw ids from one counter. Features are indexed by id as
 * they are added, while coordinate systems are found by scanning.
 */
#include "creo/Model.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace creo {

Matrix4 identityMatrix() {
    Matrix4 m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0;
    return m;
}

// Sets only the translation row, so axes set earlier survive, and returns the component for
// chaining.
Component& Component::at(double x, double y, double z) {
    placement[3][0] = x;
    placement[3][1] = y;
    placement[3][2] = z;
    return *this;
}

Model::Model(std::wstring modelName, int modelType, UnitSystem modelUnits)
    : name(std::move(modelName)), type(modelType), units(std::move(modelUnits)) {}

std::string Model::narrowName() const {
    // The name can be assigned directly, so the cached UTF-8 form is checked against the name it
    // was made from.
    if (!narrowMade_ || narrowSource_ != name) {
        narrow_ = platform::CodePage::wideToUtf8(name);
        narrowSource_ = name;
        narrowMade_ = true;
    }
    return narrow_;
}

int Model::nextId() {
    return ++lastId_;
}

Component& Model::addFeature(int featureType, int id) {
    // An id of zero or less asks for the next free one. A larger explicit id moves the counter up,
    // so after 40 the next automatic id is 41.
    if (id <= 0)
        id = nextId();
    else if (id > lastId_)
        lastId_ = id;
    features_.emplace_back();
    Component& feature = features_.back();
    feature.id = id;
    feature.featureType = featureType;
    // Small ids index a table holding position plus one, which leaves 0 for no feature: the third
    // feature with id 7 stores 3 in slot 7. A reused id points to the newest feature.
    if (id < kDirectIds) {
        const std::size_t at = static_cast<std::size_t>(id);
        if (at >= featureById_.size())
            featureById_.resize(std::max(at + 1, featureById_.size() * 2), 0);
        featureById_[at] = features_.size();
    } else {
        // Larger ids go into a list kept sorted for binary search. It stores the plain position,
        // so the third feature is 2 here.
        auto at = std::lower_bound(
            sparseFeatures_.begin(), sparseFeatures_.end(), id,
            [](const std::pair<int, std::size_t>& entry, int key) { return entry.first < key; });
        if (at != sparseFeatures_.end() && at->first == id)
            at->second = features_.size() - 1;
        else
            sparseFeatures_.insert(at, {id, features_.size() - 1});
    }
    return feature;
}

Component& Model::addComponent(Model* model, const std::wstring& componentName, int id) {
    Component& component = addFeature(1000, id);
    component.model = model;
    component.name = componentName;
    return component;
}

CoordinateSystem& Model::addCoordinateSystem(const std::wstring& csysName, int id) {
    if (id <= 0)
        id = nextId();
    else if (id > lastId_)
        lastId_ = id;
    coordinateSystems.emplace_back();
    coordinateSystems.back().owner = this;
    coordinateSystems.back().id = id;
    coordinateSystems.back().name = csysName;
    return coordinateSystems.back();
}

Component* Model::findSparseFeature(int id) {
    auto found =
        std::lower_bound(sparseFeatures_.begin(), sparseFeatures_.end(), id,
                         [](const std::pair<int, std::size_t>& entry, int key) { return entry.first < key; });
    return found != sparseFeatures_.end() && found->first == id ? &features_[found->second] : nullptr;
}

// With duplicate ids, the one added first is returned.
CoordinateSystem* Model::findCoordinateSystem(int id) {
    for (CoordinateSystem& csys : coordinateSystems)
        if (csys.id == id)
            return &csys;
    return nullptr;
}

}  // namespace creo
