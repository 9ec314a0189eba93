#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "creo/Datums.h"
#include "creo/Session.h"
#include "creo_toolkit/Toolkit.h"

namespace creo_test {

// Geometry items as a CAD model would carry them, for constraint tests.
inline creo::GeometryItem planeItem(const std::wstring& name, creo::Vector3 origin, creo::Vector3 normal) {
    creo::GeometryItem item;
    item.type = PRO_SURFACE;
    item.surfaceType = PRO_SRF_PLANE;
    item.name = name;
    item.origin = origin;
    item.vector3 = normal;
    return item;
}

inline creo::GeometryItem axisItem(const std::wstring& name, creo::Vector3 start, creo::Vector3 end) {
    creo::GeometryItem item;
    item.type = PRO_AXIS;
    item.name = name;
    item.end1 = start;
    item.end2 = end;
    return item;
}

// A constraint of `type` on `component` between the item `asmName` of the model at `asmPath` and
// `compName` of the model at `compPath`, both paths from `holder`.
inline creo::Constraint& constrain(creo::Model& holder, creo::Component& component, int type,
                                   const std::vector<int>& asmPath, const std::wstring& asmName,
                                   const std::vector<int>& compPath, const std::wstring& compName,
                                   int attributes = 0) {
    return creo::addConstraint(component, type, creo::referenceTo(holder, asmPath, asmName),
                               creo::referenceTo(holder, compPath, compName), attributes);
}

// The children of the root assembly's Constraints element, in order.
inline std::vector<pugi::xml_node> rootConstraints(const pugi::xml_document& doc) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node :
         doc.child("KestraneMultibodyImportXML").child("RootAssembly").child("Constraints"))
        nodes.push_back(node);
    return nodes;
}

// The Uid values of an InstancePath as "12/3", empty when the element is absent.
inline std::string pathText(pugi::xml_node instancePath) {
    std::string text;
    for (pugi::xml_node uid : instancePath.children("Uid"))
        text += (text.empty() ? "" : "/") + std::string(uid.text().get());
    return text;
}

}  // namespace creo_test
