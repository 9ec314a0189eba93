/*
 * Builds a solid for a part from its list of primitives with Open CASCADE, keeps it under the
 * part's name, and measures it or writes it to STEP or STL. Measuring and writing both get their
 * solid from Impl::entry, which reuses a stored one while the part's shape data is equal and
 * rebuilds it otherwise. The measuring calls let a GeometryError reach the caller, whereas the
 * writers run inside guardedWrite and report failure as a WriteResult. Queries change the stored
 * entries and STEP export changes process-wide settings, so callers must not overlap these calls
 * from several threads.
 */
#include "fixture/GeometryCache.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include "fixture/GeometryError.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fixture {

GeometryError::GeometryError(const std::string& what) : std::runtime_error(what) {}
GeometryError::~GeometryError() = default;

namespace {

// Open CASCADE reports progress and statistics through its default messenger, which prints to
// standard output; the CAD exporters it stands in for print nothing.
void silenceOpenCascade() {
    static std::once_flag once;
    // The messenger and the STEP tables belong to the process, not to one cache, so the first
    // cache constructed sets them up and later ones skip this. A second thread constructing a
    // cache meanwhile waits until the set-up is complete.
    std::call_once(once, [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
#if defined(__SANITIZE_ADDRESS__)
        // The STEP tables are built once per process and never freed, so a process that ends
        // before Open CASCADE's own clean-up would show them as leaks: only they are exempt.
        __lsan::ScopedDisabler tablesLiveAsLongAsTheProcess;
#endif
        // Registers the STEP parameters, so the names that writeStep sets through ScopedStaticText
        // exist before it reads their old values.
        STEPControl_Controller::Init();
    });
}

gp_Pnt toPoint(const Vec3& v) {
    return gp_Pnt(v[0], v[1], v[2]);
}
gp_Dir toDir(const Vec3& v) {
    // gp_Dir scales its vector to unit length, so the direction may have any length except zero.
    // The shift in toAx2 uses the raw axes, however, and is a true distance only when they are
    // unit vectors.
    return gp_Dir(v[0], v[1], v[2]);
}

// The shift is measured along the frame's own axes, not the model's. With xAxis (0, 1, 0) a shift
// of (-5, 0, 0) moves the origin by (0, -5, 0). gp_Ax2 derives its Y direction from Z and X, so
// frame.yAxis counts only in the shift.
gp_Ax2 toAx2(const Frame& frame, const Vec3& shift) {
    Vec3 origin = frame.origin;
    for (int i = 0; i < 3; ++i) {
        origin[i] += shift[0] * frame.xAxis[i] + shift[1] * frame.yAxis[i] + shift[2] * frame.zAxis[i];
    }
    return gp_Ax2(toPoint(origin), toDir(frame.zAxis), toDir(frame.xAxis));
}

// Open CASCADE puts a corner of a box, or the base centre of a cylinder or cone, at the
// placement's origin and grows the solid along the positive axes. For a centered primitive the
// origin is first moved back by half the extent, so that the middle ends up on the placement.
TopoDS_Shape buildPrimitive(const Primitive& p) {
    switch (p.kind) {
        case PrimitiveKind::Box: {
            // A centered box of 10 x 20 x 4 starts at (-5, -10, -2) in its own frame and so
            // reaches (5, 10, 2).
            const Vec3 shift =
                p.centered ? Vec3{-p.size[0] / 2, -p.size[1] / 2, -p.size[2] / 2} : Vec3{0, 0, 0};
            return BRepPrimAPI_MakeBox(toAx2(p.placement, shift), p.size[0], p.size[1], p.size[2]).Shape();
        }
        case PrimitiveKind::Cylinder: {
            const Vec3 shift{0, 0, p.centered ? -p.height / 2 : 0.0};
            return BRepPrimAPI_MakeCylinder(toAx2(p.placement, shift), p.radius, p.height).Shape();
        }
        case PrimitiveKind::Cone: {
            const Vec3 shift{0, 0, p.centered ? -p.height / 2 : 0.0};
            // The first radius belongs to the base at the shifted origin, the second to the end at
            // p.height along zAxis.
            return BRepPrimAPI_MakeCone(toAx2(p.placement, shift), p.radius, p.topRadius, p.height).Shape();
        }
        // A sphere is already centred on its placement, so the centered flag makes no difference
        // here.
        case PrimitiveKind::Sphere:
            return BRepPrimAPI_MakeSphere(toAx2(p.placement, {0, 0, 0}), p.radius).Shape();
    }
    // Reached only with a kind outside the four cases, since each of them returns.
    throw GeometryError("unknown primitive");
}

// Folds the primitives in list order: the first one is the starting solid, and its subtract flag
// is not read; each later one is fused to or cut from the result so far. Order matters: a box
// added after a hole was cut fills the hole again wherever they overlap.
TopoDS_Shape buildShape(const Model& part) {
    if (part.isAssembly()) {
        throw GeometryError("\"" + part.name + "\" is an assembly and has no shape of its own");
    }
    if (part.shape.primitives.empty()) {
        throw GeometryError("\"" + part.name + "\" has no shape");
    }
    // The GeometryErrors thrown inside pass the handler below unchanged, as they derive from
    // std::runtime_error and not from Standard_Failure. They keep their own message instead of
    // being wrapped a second time.
    try {
        TopoDS_Shape result = buildPrimitive(part.shape.primitives.front());
        for (std::size_t i = 1; i < part.shape.primitives.size(); ++i) {
            const Primitive& primitive = part.shape.primitives[i];
            const TopoDS_Shape tool = buildPrimitive(primitive);
            if (primitive.subtract) {
                BRepAlgoAPI_Cut cut(result, tool);
                if (!cut.IsDone() || cut.HasErrors()) {
                    // The number counts from zero, so "primitive 1" is the second in the list.
                    throw GeometryError("cannot cut primitive " + std::to_string(i) + " of \"" + part.name +
                                        "\"");
                }
                result = cut.Shape();
            } else {
                BRepAlgoAPI_Fuse fuse(result, tool);
                if (!fuse.IsDone() || fuse.HasErrors()) {
                    throw GeometryError("cannot add primitive " + std::to_string(i) + " of \"" + part.name +
                                        "\"");
                }
                result = fuse.Shape();
            }
        }
        GProp_GProps volume;
        BRepGProp::VolumeProperties(result, volume);
        // Cutting a box with a larger one that surrounds it succeeds but leaves nothing, and is
        // caught here. The negated test also refuses a NaN volume, which "<= 0.0" would let
        // through.
        if (!(volume.Mass() > 0.0)) {
            throw GeometryError("the shape of \"" + part.name + "\" encloses no volume");
        }
        return result;
    } catch (const Standard_Failure& failure) {
        // Open CASCADE refuses dimensions below its precision (1e-7) with an exception of no text.
        std::string reason = failure.GetMessageString();
        if (reason.empty()) {
            reason = std::string(failure.DynamicType()->Name()) + " (a dimension too small or too large?)";
        }
        throw GeometryError("cannot build the shape of \"" + part.name + "\": " + reason);
    }
}

// Open CASCADE's names for the length units that a STEP file can state.
const char* stepLengthUnit(const std::string& unit) {
    static const std::map<std::string, const char*> units = {
        {"mm", "MM"},     {"millimeter", "MM"}, {"cm", "CM"},         {"centimeter", "CM"}, {"m", "M"},
        {"meter", "M"},   {"km", "KM"},         {"in", "INCH"},       {"inch", "INCH"},     {"ft", "FT"},
        {"foot", "FT"},   {"feet", "FT"},       {"mi", "MI"},         {"mile", "MI"},       {"mil", "MIL"},
        {"micron", "UM"}, {"um", "UM"},         {"micrometer", "UM"},
    };
    // The match is exact and case-sensitive: "mm" is found, "Mm" is not. An unknown unit gives
    // null, which the caller must handle.
    auto found = units.find(unit);
    return found == units.end() ? nullptr : found->second;
}

// A failed writer may leave part of a file; nothing half-written stays behind. Only a file (or a link
// to one) is removed: a path naming a device stays as it is.
WriteResult failed(const std::string& path, const std::string& why) {
    // The error_code overload keeps a failing status query from throwing while a failure is being
    // reported. symlink_status looks at the link and not at its target, so removing a link leaves
    // the target in place. A missing path has neither type and is skipped.
    std::error_code ignored;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, ignored).type();
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink) {
        std::remove(path.c_str());
    }
    return WriteResult{false, "cannot write \"" + path + "\": " + why};
}

// Open CASCADE's STL writer answers true even when its data never reached the file (a full device), so
// the file is read back: a binary file holds the 84 bytes of its header and 50 per triangle its
// header counts, an ASCII file ends with its "endsolid" line.
bool holdsWholeStl(const std::string& path, bool ascii) {
    std::error_code error;
    // Follows links, so a link to a regular file passes; any other kind of path counts as not
    // holding the data.
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return false;
    }
    if (ascii) {
        // Finds the last line that has text. For "solid\nendsolid\n" the last visible character is
        // at 13 and the line break before it at 5, so the line starts at 6. Without an earlier
        // line break the whole text is one line.
        const std::size_t end = bytes.find_last_not_of(" \t\r\n");
        if (end == std::string::npos) {
            return false;
        }
        const std::size_t lineStart = bytes.find_last_of('\n', end);
        const std::size_t first = lineStart == std::string::npos ? 0 : lineStart + 1;
        // The search for the first visible character cannot fail: the one at "end" lies on this
        // line. Only the first eight characters are compared, so a solid name after "endsolid" is
        // allowed.
        return bytes.compare(bytes.find_first_not_of(" \t", first), 8, "endsolid") == 0;
    }
    constexpr std::size_t kHeader = 84;
    constexpr std::size_t kPerTriangle = 50;
    if (bytes.size() < kHeader) {
        return false;
    }
    // The triangle count is stored low byte first at offsets 80 to 83, so the loop starts from the
    // high byte. Bytes 12, 1, 0, 0 give 1 * 256 + 12 = 268 triangles, and the file must then have
    // 84 + 50 * 268 = 13484 bytes.
    std::uint64_t triangles = 0;
    for (int i = 3; i >= 0; --i) {
        // Without the cast a byte above 127 would be negative where char is signed, and spoil the
        // sum.
        triangles = triangles * 256 + static_cast<unsigned char>(bytes[80 + i]);
    }
    // The count is 64 bits wide so that 50 times a large 32-bit count does not wrap. Surplus bytes
    // fail the test just as missing ones do.
    return bytes.size() == kHeader + kPerTriangle * triangles;
}

bool canCreate(const std::string& path) {
    // Opening with "wb" creates the file or empties an existing one, so earlier content is lost
    // from this point on, whether or not the later write succeeds.
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (probe == nullptr) {
        return false;
    }
    std::fclose(probe);
    return true;
}

// Open CASCADE's translation settings are process-wide: a writer changes them only while it writes,
// so readers elsewhere in the process keep their usual millimetres.
class ScopedStaticText {
  public:
    // Keeps the name pointer without copying the text, so the name must outlive the object; string
    // literals do. The old value is copied before SetCVal, because CVal points at text owned by
    // the library.
    ScopedStaticText(const char* name, const std::string& value) : name_(name) {
        const char* old = Interface_Static::CVal(name);
        hadValue_ = old != nullptr;
        old_ = old != nullptr ? old : "";
        Interface_Static::SetCVal(name, value.c_str());
    }
    ~ScopedStaticText() {
        // A parameter that had no value before has nothing to put back and keeps the new one.
        if (hadValue_) {
            Interface_Static::SetCVal(name_, old_.c_str());
        }
    }
    // A copy would restore the old value a second time, possibly while another object still needs
    // its own setting.
    ScopedStaticText(const ScopedStaticText&) = delete;
    ScopedStaticText& operator=(const ScopedStaticText&) = delete;

  private:
    const char* name_;
    std::string old_;
    bool hadValue_{false};
};

// Runs one writer so that nothing escapes: a shape that cannot be built, a file that cannot be
// created and every failure inside Open CASCADE become a false result with its reason.
template <typename Fetch, typename Write>
WriteResult guardedWrite(const std::string& path, Fetch fetchShape, Write write) {
    try {
        // The solid comes before the probe of the path, so a part that cannot be built leaves an
        // existing file untouched.
        const TopoDS_Shape shape = fetchShape();
        if (!canCreate(path)) {
            return WriteResult{false, "cannot write \"" + path + "\": the file cannot be created"};
        }
        return write(shape);
    } catch (const GeometryError& e) {
        // Must stand before the std::exception handler, which would match too and call failed(),
        // removing a file that a failed build never wrote to.
        return WriteResult{false, e.what()};
    } catch (const Standard_Failure& failure) {
        return failed(path, failure.GetMessageString());
    } catch (const std::exception& e) {
        return failed(path, e.what());
    }
}

}  // namespace

struct GeometryCache::Impl {
    struct Entry {
        // The description the solid was built from; comparing it with the part's current one shows
        // whether the solid is stale.
        Shape source;
        TopoDS_Shape shape;
        // Empty until shapeProperties first measures the solid, and empty again after a rebuild,
        // so it never describes an older shape.
        std::optional<MassProperties> properties;
    };
    std::map<std::string, Entry> entries;
    // Counts rebuilds as well as first builds, but not builds that threw.
    std::size_t built{0};

    // The name is the key, so two parts with one name but different shapes replace each other's
    // entry in turn. An assembly skips the lookup and is refused by buildShape, even if a part of
    // that name is stored. The returned reference stays valid as the map grows, but a rebuild
    // under the same name overwrites what it refers to.
    Entry& entry(const Model& part) {
        auto found = entries.find(part.name);
        if (found != entries.end() && found->second.source == part.shape && !part.isAssembly()) {
            return found->second;
        }
        // Built completely before the map or the counter changes: if buildShape throws, the
        // previous entry survives.
        Entry fresh{part.shape, buildShape(part), std::nullopt};
        ++built;
        return entries[part.name] = std::move(fresh);
    }
};

GeometryCache::GeometryCache() : impl_(std::make_unique<Impl>()) {
    silenceOpenCascade();
}

GeometryCache::~GeometryCache() = default;

std::size_t GeometryCache::shapesBuilt() const {
    return impl_->built;
}

// Gives the properties at density one, measured once per built solid; massProperties scales its
// own copy, so the stored values stay free of any density.
MassProperties GeometryCache::shapeProperties(const Model& part) {
    Impl::Entry& entry = impl_->entry(part);
    if (!entry.properties) {
        GProp_GProps volume;
        BRepGProp::VolumeProperties(entry.shape, volume);
        GProp_GProps surface;
        BRepGProp::SurfaceProperties(entry.shape, surface);
        MassProperties properties;
        properties.volume = volume.Mass();
        properties.surfaceArea = surface.Mass();
        properties.mass = properties.volume;
        const gp_Pnt centre = volume.CentreOfMass();
        properties.centerOfMass = {centre.X(), centre.Y(), centre.Z()};
        // Open CASCADE gives the tensor about the centre of mass, products of inertia negated.
        const gp_Mat inertia = volume.MatrixOfInertia();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // gp_Mat counts rows and columns from 1, the result array from 0.
                properties.inertia[row][column] = inertia.Value(row + 1, column + 1);
            }
        }
        entry.properties = properties;
    }
    return *entry.properties;
}

MassProperties GeometryCache::massProperties(const Model& part) {
    return massProperties(part, part.density.value_or(1.0));
}

MassProperties GeometryCache::massProperties(const Model& part, double density) {
    // Runs even when the part states its own mass properties, so a part without a buildable shape
    // throws here in either case.
    const MassProperties shape = shapeProperties(part);
    if (part.massProperties) {
        MassProperties given = *part.massProperties;
        // Zero in a stated volume or area means "not given" and is filled from the solid. Stated
        // mass, centre and inertia are returned as they are, without any density.
        if (given.volume == 0.0) {
            given.volume = shape.volume;
        }
        if (given.surfaceArea == 0.0) {
            given.surfaceArea = shape.surfaceArea;
        }
        return given;
    }
    // The part's own density wins over the argument, which serves only parts that state none.
    const double scale = part.density ? *part.density : density;
    MassProperties result = shape;
    result.mass = shape.volume * scale;
    // Mass and inertia both grow in proportion to density, while the centre of mass does not move.
    // A volume of 500 at density 2 gives mass 1000 and doubles every tensor value.
    for (auto& row : result.inertia) {
        for (double& value : row) {
            value *= scale;
        }
    }
    return result;
}

BoundingBox GeometryCache::boundingBox(const Model& part) {
    const Impl::Entry& entry = impl_->entry(part);
    Bnd_Box box;
    // The first flag ignores any triangulation, so the box does not depend on whether writeStl has
    // already meshed this solid; the second leaves the shape's tolerances out of the box.
    BRepBndLib::AddOptimal(entry.shape, box, false, false);
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    return BoundingBox{{xmin, ymin, zmin}, {xmax, ymax, zmax}};
}

WriteResult GeometryCache::writeStep(const Model& part, const std::string& path) {
    return guardedWrite(
        path, [&] { return impl_->entry(part).shape; },
        [&](const TopoDS_Shape& shape) {
            // The shape is in the part's own length unit; the file says so.
            const char* unit = stepLengthUnit(part.units.length);
            // Both units are set to the same value so that lengths reach the file unscaled: 2 in a
            // part measured in inches is written as 2 with the unit INCH. An unknown unit is
            // written as millimetres. The three objects are declared before the writer, so they
            // outlive it and restore the settings on every return.
            ScopedStaticText cascadeUnit("xstep.cascade.unit", unit != nullptr ? unit : "MM");
            ScopedStaticText fileUnit("write.step.unit", unit != nullptr ? unit : "MM");
            ScopedStaticText productName("write.step.product.name", part.name);
            STEPControl_Writer writer;
            if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) {
                return failed(path, "the shape cannot be translated to STEP");
            }
            if (writer.Write(path.c_str()) != IFSelect_RetDone) {
                return failed(path, "the STEP writer failed");
            }
            return WriteResult{true, ""};
        });
}

WriteResult GeometryCache::writeStl(const Model& part, const std::string& path, const StlOptions& options) {
    return guardedWrite(
        path, [&] { return impl_->entry(part).shape; },
        [&](const TopoDS_Shape& shape) {
            double deflection = options.linearDeflection;
            // Zero, negative and NaN all select the automatic value, a thousandth of the bounding
            // box's diagonal. A box of 20 x 40 x 40 has the diagonal sqrt(3600) = 60 and gets a
            // deflection of 0.06, so detail scales with the part.
            if (!(deflection > 0.0)) {
                const BoundingBox box = boundingBox(part);
                double diagonal = 0.0;
                for (int i = 0; i < 3; ++i) {
                    diagonal += (box.max[i] - box.min[i]) * (box.max[i] - box.min[i]);
                }
                deflection = std::sqrt(diagonal) / 1000.0;
            }
            const double angle = options.angularDeflection > 0.0 ? options.angularDeflection : 0.5;
            // The first false makes the deflection an absolute length instead of one relative to
            // edge size, the second turns parallel meshing off; the angle is in radians. The
            // triangles are stored on the shape's faces, which is why the writer below is given
            // the shape and not the mesh.
            BRepMesh_IncrementalMesh mesh(shape, deflection, false, angle, false);
            if (!mesh.IsDone()) {
                return failed(path, "the shape cannot be tessellated");
            }
            StlAPI_Writer writer;
            writer.ASCIIMode() = options.ascii;
            if (!writer.Write(shape, path.c_str())) {
                return failed(path, "the STL writer failed");
            }
            if (!holdsWholeStl(path, options.ascii)) {
                return failed(path, "the file does not hold the whole STL data (is the device full?)");
            }
            return WriteResult{true, ""};
        });
}

}  // namespace fixture
