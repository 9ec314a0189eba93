/*
 * Turns the Creo constraints of a placed component into vyrt constraints on its holder and decides
 * which components form one rigid body. AddConstraints first lets IsRigidlyLumped compare the body
 * numbers behind the references, then reads both sides of a constraint as geometry plus a chain of
 * instances and adds the result to data.parentModel. Both rely on the walk's shared data:
 * data.path must name the component, and referenced instances are looked up in cadModelRefMap and
 * rigidLumpBodyMap. A constraint that cannot be read is passed over without stopping the walk.
 */
#include <set>

#include "XMLTranslatorWalk.h"

namespace proe2mb::translator {

namespace {

constexpr int kIgnored = PRO_ASM_CONSTR_ATTR_IGNORE;
constexpr int kRigid = 7;
// These numbers go to vyrt_create_constrain as they are, so changing one changes what the library
// receives.
constexpr int kPoint = 0, kLine = 1, kPlane = 2, kCylinder = 3, kCone = 4, kCircle = 5, kOther = -1;

// The component's constraint array, freed with the constraint-array free on every way out.
class ConstraintArray {
  public:
    explicit ConstraintArray(ProAsmcomp& component) {
        // On failure the size is 0 and loops do nothing, yet an array that was fetched before its
        // size could not be read is still freed by the destructor.
        if (ProAsmcompConstraintsGet(&component, &constraints_) != PRO_TK_NO_ERROR ||
            constraints_ == nullptr || ProArraySizeGet(constraints_, &size_) != PRO_TK_NO_ERROR)
            size_ = 0;
    }
    ~ConstraintArray() {
        if (constraints_ != nullptr)
            ProAsmcompconstraintArrayFree(constraints_);
    }
    ConstraintArray(const ConstraintArray&) = delete;
    ConstraintArray& operator=(const ConstraintArray&) = delete;

    int size() const { return size_; }
    ProAsmcompconstraint operator[](int i) const { return constraints_[i]; }

  private:
    ProAsmcompconstraint* constraints_ = nullptr;
    int size_ = 0;
};

// The result says whether the attributes could be read, and ignored is set only then. Both callers
// skip the constraint in either case.
bool Ignored(ProAsmcompconstraint constraint, bool& ignored) {
    int attributes = 0;
    if (ProAsmcompconstraintAttributesGet(constraint, &attributes) != PRO_TK_NO_ERROR)
        return false;
    ignored = (attributes & kIgnored) != 0;
    return true;
}

// Several Creo types share one number, so the original type cannot be told from the result. Types
// without a counterpart give -1. AddConstraints uses this only for components that are not rigid.
int ToolkitConstraintType(int creoType) {
    switch (creoType) {
        case PRO_ASM_MATE:
        case PRO_ASM_ALIGN:
        case PRO_ASM_PNT_ON_SRF:
        case PRO_ASM_EDGE_ON_SRF:
        case PRO_ASM_PNT_ON_LINE:
            return 0;
        case PRO_ASM_MATE_OFF:
        case PRO_ASM_ALIGN_OFF:
            return 5;
        case PRO_ASM_INSERT:
            return 1;
        case PRO_ASM_ORIENT:
            return 3;
        case PRO_ASM_TANGENT:
            return 4;
        case PRO_ASM_ALIGN_ANG_OFF:
        case PRO_ASM_MATE_ANG_OFF:
            return 6;
        default:
            return -1;
    }
}

struct ReferenceGeometry {
    int kind = kOther;
    double position[3] = {0, 0, 0};
    double axis[3] = {0, 0, 0};
};

void Copy(const double* from, double* to) {
    for (int c = 0; c < 3; ++c)
        to[c] = from[c];
}

// Geometry data freed on every way out.
class GeometryData {
  public:
    explicit GeometryData(ProGeomitem& item) {
        if (ProGeomitemdataGet(&item, &data_) != PRO_TK_NO_ERROR)
            data_ = nullptr;
    }
    ~GeometryData() {
        if (data_ != nullptr)
            ProGeomitemdataFree(&data_);
    }
    GeometryData(const GeometryData&) = delete;
    GeometryData& operator=(const GeometryData&) = delete;
    ProGeomitemdata* get() const { return data_; }

  private:
    ProGeomitemdata* data_ = nullptr;
};

void EvaluateSurface(ProSurfacedata* surface, ReferenceGeometry& g) {
    ProSrftype type = PRO_SRF_PLANE;
    ProSurfaceshapedata* shape = nullptr;
    int id = 0;
    if (ProSurfacedataGet(surface, &type, &shape, &id) != PRO_TK_NO_ERROR)
        return;
    ProVector e1, e2, e3;
    ProPoint3d origin;
    double value = 0;
    // Starting from an error makes the other surface types leave below with g untouched, so its
    // kind stays kOther. The fields of g are written only after a successful read.
    ProError status = PRO_TK_GENERAL_ERROR;
    int kind = kOther;
    if (type == PRO_SRF_PLANE) {
        status = ProPlanedataGet(shape, e1, e2, e3, origin);
        kind = kPlane;
    } else if (type == PRO_SRF_CYL) {
        status = ProCylinderdataGet(shape, e1, e2, e3, origin, &value);
        kind = kCylinder;
    } else if (type == PRO_SRF_CONE) {
        status = ProConedataGet(shape, e1, e2, e3, origin, &value);
        kind = kCone;
    }
    if (status != PRO_TK_NO_ERROR)
        return;
    g.kind = kind;
    Copy(origin, g.position);
    // The third vector is the normal of a plane and the direction of the axis of a cylinder or
    // cone.
    Copy(e3, g.axis);
}

// Gives the normal of a circle's plane from two vectors lying in it: 1, 0, 0 and 0, 1, 0 give 0,
// 0, 1. Swapping the arguments flips the sign.
void Cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void EvaluateCurve(ProCurvedata* curve, int itemType, ReferenceGeometry& g) {
    ProEnttype type = PRO_ENT_POINT;
    if (ProCurvedataTypeGet(curve, &type) != PRO_TK_NO_ERROR)
        return;
    ProPoint3d a, b;
    ProVector v1, v2;
    double r1 = 0, r2 = 0, s = 0, e = 0;
    if (type == PRO_ENT_POINT) {
        if (ProPointdataGet(curve, a) != PRO_TK_NO_ERROR)
            return;
        g.kind = kPoint;
        Copy(a, g.position);
    } else if (type == PRO_ENT_LINE) {
        if (ProLinedataGet(curve, a, b) != PRO_TK_NO_ERROR)
            return;
        // A selected end of a straight edge is a point, not a line, so only that end's coordinates
        // are kept.
        if (itemType == PRO_EDGE_START || itemType == PRO_EDGE_END) {
            g.kind = kPoint;
            Copy(itemType == PRO_EDGE_START ? a : b, g.position);
            return;
        }
        // The line is stored as its second end plus the vector from there to the first. Ends at 3,
        // 0, 0 and 1, 0, 0 give position 1, 0, 0 and axis 2, 0, 0, so the axis is not of unit
        // length.
        g.kind = kLine;
        Copy(b, g.position);
        for (int c = 0; c < 3; ++c)
            g.axis[c] = a[c] - b[c];
    } else if (type == PRO_ENT_ARC || type == PRO_ENT_CIRCLE) {
        if (ProArcdataGet(curve, v1, v2, a, &s, &e, &r1) != PRO_TK_NO_ERROR)
            return;
        g.kind = kCircle;
        Copy(a, g.position);
        Cross(v1, v2, g.axis);
    } else if (type == PRO_ENT_ELLIPSE) {
        if (ProEllipsedataGet(curve, a, v1, v2, &r1, &r2, &s, &e) != PRO_TK_NO_ERROR)
            return;
        g.kind = kCircle;
        Copy(a, g.position);
        Cross(v1, v2, g.axis);
    }
}

// False when the reference's item cannot be read at all.
bool EvaluateReference(ProSelection selection, ReferenceGeometry& g) {
    ProModelitem item{};
    if (ProSelectionModelitemGet(selection, &item) != PRO_TK_NO_ERROR)
        return false;
    if (item.type == PRO_POINT) {
        ProPoint point = nullptr;
        ProVector xyz;
        if (ProGeomitemToPoint(&item, &point) != PRO_TK_NO_ERROR ||
            ProPointCoordGet(point, xyz) != PRO_TK_NO_ERROR)
            return false;
        g.kind = kPoint;
        Copy(xyz, g.position);
        return true;
    }
    GeometryData data(item);
    if (data.get() == nullptr)
        return false;
    // Geometry of a kind not handled by the two evaluators still counts as read: the method
    // returns true and the kind stays kOther.
    if (data.get()->p_surface_data != nullptr)
        EvaluateSurface(data.get()->p_surface_data, g);
    else if (data.get()->p_curve_data != nullptr)
        EvaluateCurve(data.get()->p_curve_data, item.type, g);
    return true;
}

// A constraint side: a component below the holder, or none when the reference lies in the holder
// itself; false when a component cannot be made. A side naming an instance the walk has not made
// is refused whole: passing none would tie the constraint to the holder instead.
bool MakeAssemComp(const ProAsmcomppath& selectionPath, const ComponentCallbackData& data,
                   OwnedHandle& component) {
    component.reset();
    if (selectionPath.table_num == 0)
        return true;
    if (vyrt_create_assemcomp(component.out()) != VYRT_NO_ERROR)
        return false;
    // The instances are added from the outside in. For the ids 4, 9 below the holder, the instance
    // at 4 is added first and then the one at 4, 9. Each must already be in cadModelRefMap, so a
    // reference to an instance the walk reaches later makes this return false.
    ProAsmcomppath path = ReferencePath(data.path, ProAsmcomppath{});
    for (int i = 0; i < selectionPath.table_num; ++i) {
        PushId(path, selectionPath.comp_id_table[i]);
        auto found = data.cadModelRefMap.find(PathKey(path));
        if (found == data.cadModelRefMap.end() ||
            vyrt_add_refincomp(component.get(), found->second.get()) != VYRT_NO_ERROR) {
            component.reset();
            return false;
        }
    }
    return true;
}

struct Side {
    ReferenceGeometry geometry;
    OwnedHandle component;
};

// The steps stop at the first failure, and AddConstraints then drops the whole constraint.
bool ReadSide(ProSelection selection, const ComponentCallbackData& data, Side& side) {
    ProAsmcomppath path{};
    return EvaluateReference(selection, side.geometry) &&
           ProSelectionAsmcomppathGet(selection, &path) == PRO_TK_NO_ERROR &&
           MakeAssemComp(path, data, side.component);
}

// The path key of one side's reference, as MakeAssemComp builds the path.
bool ReferenceKey(ProAsmcompconstraint constraint, bool assemblySide, const ComponentCallbackData& data,
                  std::string& key) {
    ProSelection selection = nullptr;
    const ProError status = assemblySide ? ProAsmcompconstraintAsmreferenceGet(constraint, &selection)
                                         : ProAsmcompconstraintCompreferenceGet(constraint, &selection);
    ProAsmcomppath path{};
    if (status != PRO_TK_NO_ERROR || ProSelectionAsmcomppathGet(selection, &path) != PRO_TK_NO_ERROR)
        return false;
    key = PathKey(ReferencePath(data.path, path));
    return true;
}

}  // namespace

// Tells whether the component moves as one body with what it is placed on, and records body
// numbers under path keys. Its assembly references must all have the same number: with 1 and 1 a
// part becomes part of body 1, while with 1 and 3 it takes the next free number. It draws from
// nextBodyNumber, so it must run just once per component, even for one without constraints.
bool IsRigidlyLumped(ProAsmcomp& component, ComponentCallbackData& data) {
    ProMdl model = nullptr;
    const bool isAssembly =
        ProAsmcompMdlGet(&component, &model) == PRO_TK_NO_ERROR && ModelType(model) == PRO_MDL_ASSEMBLY;
    ProBoolean underValue = PRO_B_FALSE;
    const bool under =
        ProAsmcompIsUnderconstrained(&component, &underValue) == PRO_TK_NO_ERROR && underValue == PRO_B_TRUE;
    const std::string key = PathKey(data.path);
    auto& bodies = data.rigidLumpBodyMap;
    if (under || isAssembly)
        bodies[key] = data.nextBodyNumber++;

    bool rigid = false;
    int body = 0;
    // Sets, because several constraints often refer to the same component and one comparison for
    // each is enough.
    std::set<std::string> assemRefs, compRefs;
    if (!under) {
        ConstraintArray constraints(component);
        for (int i = 0; i < constraints.size(); ++i) {
            bool ignored = false;
            if (!Ignored(constraints[i], ignored) || ignored)
                continue;
            std::string asmKey, compKey;
            if (ReferenceKey(constraints[i], true, data, asmKey))
                assemRefs.insert(asmKey);
            if (ReferenceKey(constraints[i], false, data, compKey))
                compRefs.insert(compKey);
        }
        if (!assemRefs.empty() && !compRefs.empty()) {
            // A reference to a component without a body number is not known to be rigid with it.
            rigid = true;
            for (const std::string& ref : assemRefs) {
                auto found = bodies.find(ref);
                if (found == bodies.end() || (body != 0 && found->second != body)) {
                    rigid = false;
                    break;
                }
                body = found->second;
            }
            int compBody = 0;
            for (const std::string& ref : compRefs) {
                auto found = bodies.find(ref);
                // Not a reason to refuse: a part's own path is usually among these references, and
                // it receives its number only at the end of this method.
                if (found == bodies.end())
                    continue;
                if (compBody != 0 && found->second != compBody)
                    rigid = false;
                compBody = found->second;
            }
        }
    }
    if (isAssembly) {
        // The components named by the references take over the outer body's number, replacing
        // those given while the sub-assembly was visited. Later components that refer to them are
        // then compared with the outer body.
        if (rigid)
            for (const std::string& ref : compRefs)
                bodies[ref] = body;
    } else {
        bodies[key] = rigid ? body : data.nextBodyNumber++;
    }
    return rigid;
}

bool AddConstraints(ProAsmcomp& component, ComponentCallbackData& data) {
    // Done before the loop because the answer sets the type of every constraint made below.
    const bool rigid = IsRigidlyLumped(component, data);
    bool fixed = false;
    ConstraintArray constraints(component);
    for (int i = 0; i < constraints.size(); ++i) {
        bool ignored = false;
        ProAsmcompConstrType creoType = PRO_ASM_MATE;
        if (!Ignored(constraints[i], ignored) || ignored ||
            ProAsmcompconstraintTypeGet(constraints[i], &creoType) != PRO_TK_NO_ERROR)
            continue;
        // These two types produce no vyrt constraint. They only make the method return true, upon
        // which VisitComponent marks the instance as fixed.
        if (creoType == PRO_ASM_FIX || creoType == PRO_ASM_DEF_PLACEMENT) {
            fixed = true;
            continue;
        }
        ProSelection asmSelection = nullptr, compSelection = nullptr;
        // Declared inside the loop so that each constraint starts with kind kOther, zero vectors
        // and no component.
        Side asmSide, compSide;
        if (ProAsmcompconstraintAsmreferenceGet(constraints[i], &asmSelection) != PRO_TK_NO_ERROR ||
            !ReadSide(asmSelection, data, asmSide) ||
            ProAsmcompconstraintCompreferenceGet(constraints[i], &compSelection) != PRO_TK_NO_ERROR ||
            !ReadSide(compSelection, data, compSide))
            continue;
        for (Side* side : {&asmSide, &compSide})
            for (int c = 0; c < 3; ++c) {
                side->geometry.position[c] *= data.lengthFactor;
                side->geometry.axis[c] *= data.lengthFactor;
            }
        const int type = rigid ? kRigid : ToolkitConstraintType(creoType);
        OwnedHandle constraint;
        const int status = vyrt_create_constrain(
            constraint.out(), "", type, asmSide.component.get(), compSide.component.get(),
            asmSide.geometry.kind, compSide.geometry.kind, asmSide.geometry.position, asmSide.geometry.axis,
            compSide.geometry.position, compSide.geometry.axis);
        asmSide.component.reset();
        compSide.component.reset();
        if (status == VYRT_NO_ERROR)
            vyrt_add_constrain(data.parentModel, constraint.get());
    }
    return fixed;
}

}  // namespace proe2mb::translator
