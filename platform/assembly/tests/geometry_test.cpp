/*
 * Checks a geometry cache that turns models of boxes and cylinders into mass properties, bounds,
 * and STEP and STL files. The helpers at the top build small models whose volume, centre and
 * inertia can be worked out by hand, and the tests compare the cache's answers with those closed
 * forms. The file tests write into a temporary folder and read the result back through Open
 * CASCADE, so the output is judged by an independent reader. Several also capture standard output,
 * because the writers must report through their result and print nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Interface_Static.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include "fixture/GeometryCache.h"
#include "fixture/GeometryError.h"

using namespace fixture;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// With the default placement the box has one corner at the origin and extends along the positive
// axes; setting centered puts its middle there instead.
Primitive box(Vec3 size) {
    Primitive p;
    p.kind = PrimitiveKind::Box;
    p.size = size;
    return p;
}

Primitive cylinder(double radius, double height) {
    Primitive p;
    p.kind = PrimitiveKind::Cylinder;
    p.radius = radius;
    p.height = height;
    return p;
}

Model part(const std::string& name, std::vector<Primitive> primitives) {
    Model model;
    model.name = name;
    model.kind = ModelKind::Part;
    model.shape.primitives = std::move(primitives);
    return model;
}

// Uses EXPECT rather than ASSERT, so one run reports each wrong entry with its indices instead of
// stopping at the first.
void expectTensor(const Matrix3& actual, const Matrix3& expected, double tolerance) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual[r][c], expected[r][c], tolerance) << "[" << r << "][" << c << "]";
        }
    }
}

void expectVec(const Vec3& actual, const Vec3& expected, double tolerance) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "[" << i << "]";
    }
}

// A scratch folder that lives as long as the object. Its name joins the process id and the running
// test's name, so parallel runs do not collide. It has to be created inside a test body, since
// current_test_info() is null outside a running test.
class TempFolder {
  public:
    TempFolder() {
        path_ = fs::temp_directory_path() / ("fixture_geometry_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left, so a test cannot pass
        // on an old file.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // remove_all deletes symbolic links themselves and does not follow them, which matters for the
    // test that links to a device.
    ~TempFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// A box of 10 x 20 x 30 whose corner is at (1, 2, 3): all closed forms are simple.
Model offsetBox() {
    Primitive p = box({10, 20, 30});
    p.placement.origin = {1, 2, 3};
    Model model = part("BOX", {p});
    model.density = 2.0;
    return model;
}

TEST(GeometryMass, BoxMatchesClosedForms) {
    GeometryCache cache;
    const MassProperties m = cache.massProperties(offsetBox());
    EXPECT_NEAR(m.volume, 6000.0, 1e-6);
    EXPECT_NEAR(m.surfaceArea, 2 * (200.0 + 600.0 + 300.0), 1e-6);
    EXPECT_NEAR(m.mass, 12000.0, 1e-6);
    // Each coordinate is the corner plus half the size: 1 + 5, 2 + 10, 3 + 15.
    expectVec(m.centerOfMass, {6, 12, 18}, 1e-9);
    // A solid box has m / 12 * (b² + c²) about each axis through its centre of mass. Here k is
    // 1000, so the diagonal is 1300000, 1000000 and 500000. Taken about the model's origin the
    // values would be larger.
    const double k = 12000.0 / 12.0;
    expectTensor(m.inertia, {{{k * (400 + 900), 0, 0}, {0, k * (100 + 900), 0}, {0, 0, k * (100 + 400)}}},
                 1e-3);
}

TEST(GeometryMass, CentredCylinderAlongXMatchesClosedForms) {
    Primitive p = cylinder(5, 20);
    p.centered = true;
    // The three axes are a cyclic shift of x, y and z, which keeps the frame right-handed and lays
    // the cylinder's own z axis along the model's x.
    p.placement.xAxis = {0, 1, 0};
    p.placement.yAxis = {0, 0, 1};
    p.placement.zAxis = {1, 0, 0};
    Model model = part("ROD", {p});
    GeometryCache cache;
    const MassProperties m = cache.massProperties(model, 3.0);
    const double volume = kPi * 25 * 20;
    EXPECT_NEAR(m.volume, volume, 1e-6);
    EXPECT_NEAR(m.surfaceArea, 2 * kPi * 25 + 2 * kPi * 5 * 20, 1e-6);
    EXPECT_NEAR(m.mass, 3 * volume, 1e-6);
    expectVec(m.centerOfMass, {0, 0, 0}, 1e-9);
    const double mass = 3 * volume;
    // The axial moment is m r² / 2 and the transverse one m (3 r² + h²) / 12. The axial value
    // belongs in the x entry because the rod lies along x; a tensor left in the cylinder's own
    // frame would have it in z.
    const double axial = mass * 25 / 2;
    const double transverse = mass * (3 * 25 + 400) / 12;
    expectTensor(m.inertia, {{{axial, 0, 0}, {0, transverse, 0}, {0, 0, transverse}}}, 1e-3);
}

// Products of inertia carry the tensor's minus sign: a box turned about z has I' = R I R^T.
TEST(GeometryMass, TurnedBoxGivesTheRotatedTensor) {
    const double angle = 30.0 * kPi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    Primitive p = box({10, 20, 30});
    p.centered = true;
    p.placement.xAxis = {c, s, 0};
    p.placement.yAxis = {-s, c, 0};
    GeometryCache cache;
    const MassProperties m = cache.massProperties(part("TURNED", {p}), 1.0);
    const double k = 6000.0 / 12.0;
    // With k = 500 the unturned moments are 650000, 500000 and 250000. At 30 degrees c² is 0.75,
    // so the expected diagonal becomes 612500, 537500 and 250000, and the xy entry is about 64952.
    // The sum of the diagonal does not change under rotation.
    const double a = k * (400 + 900), b = k * (100 + 900), z = k * (100 + 400);
    const Matrix3 expected{{{c * c * a + s * s * b, c * s * (a - b), 0},
                            {c * s * (a - b), s * s * a + c * c * b, 0},
                            {0, 0, z}}};
    expectTensor(m.inertia, expected, 1e-3);
    // Mass spreads along (-s, c), so the product of inertia (integral of x y dm) is negative and the
    // tensor entry positive.
    EXPECT_GT(m.inertia[0][1], 0.0);
}

TEST(GeometryMass, UnionAndCutCombineVolumesAndCentres) {
    Primitive second = box({10, 10, 10});
    second.placement.origin = {30, 0, 0};
    Primitive hole = cylinder(2, 10);
    hole.placement.origin = {5, 5, 0};
    // The cylinder runs from z = 0 to z = 10, the full height of the first box, so exactly its
    // volume is removed.
    hole.subtract = true;
    GeometryCache cache;
    const MassProperties m = cache.massProperties(part("TWO", {box({10, 10, 10}), second, hole}), 1.0);
    const double holeVolume = kPi * 4 * 10;
    EXPECT_NEAR(m.volume, 2000.0 - holeVolume, 1e-6);
    // The hole's axis passes through the first box's centre, so the centre moves away from it.
    const double x = (1000.0 * 35 + (1000.0 - holeVolume) * 5) / (2000.0 - holeVolume);
    // The second box spans x = 30 to 40, hence its centre at 35. With about 125.66 removed from
    // the first box, x comes to about 21.006 instead of 20. The hole is symmetric about y = 5 and
    // z = 5, so those two stay.
    expectVec(m.centerOfMass, {x, 5, 5}, 1e-6);
}

// The given mass must win over both densities: the model's own 2.0 would yield 12000 and the
// requested 5.0 would yield 30000. Exact comparison is used because given values pass through
// without arithmetic, while volume and area, left unset, are computed from the shape.
TEST(GeometryMass, GivenPropertiesWinAndMissingVolumeComesFromTheShape) {
    Model model = offsetBox();
    MassProperties given;
    given.mass = 7.0;
    given.centerOfMass = {1, 2, 3};
    given.inertia = {{{1, 0.1, 0.2}, {0.1, 2, 0.3}, {0.2, 0.3, 3}}};
    model.massProperties = given;
    GeometryCache cache;
    const MassProperties m = cache.massProperties(model, 5.0);
    EXPECT_EQ(m.mass, 7.0);
    EXPECT_EQ(m.centerOfMass, (Vec3{1, 2, 3}));
    EXPECT_EQ(m.inertia[1][2], 0.3);
    EXPECT_NEAR(m.volume, 6000.0, 1e-6);
    EXPECT_NEAR(m.surfaceArea, 2200.0, 1e-6);
}

// The order is the model's density, then the argument, then 1. For a volume of 6000 that gives
// 12000 despite the argument 100, then 3000 with 0.5, then 6000 with neither.
TEST(GeometryMass, OwnDensityBeatsTheOneAskedFor) {
    GeometryCache cache;
    Model withDensity = offsetBox();
    EXPECT_NEAR(cache.massProperties(withDensity, 100.0).mass, 12000.0, 1e-6);
    Model without = offsetBox();
    without.density.reset();
    EXPECT_NEAR(cache.massProperties(without, 0.5).mass, 3000.0, 1e-6);
    EXPECT_NEAR(cache.massProperties(without).mass, 6000.0, 1e-6);
}

TEST(GeometryCache, BuildsEachPartOnceAndAgainWhenItsShapeChanges) {
    GeometryCache cache;
    Model model = offsetBox();
    cache.massProperties(model);
    // Density only scales the result, so another density, like the bounding box query, must reuse
    // the shape already built.
    cache.massProperties(model, 3.0);
    cache.boundingBox(model);
    EXPECT_EQ(cache.shapesBuilt(), 1u);
    // The name stays the same and only the size changes, so a cache that looked at the name alone
    // would return the old volume of 6000.
    model.shape.primitives[0].size = {1, 1, 1};
    EXPECT_NEAR(cache.shapeProperties(model).volume, 1.0, 1e-9);
    EXPECT_EQ(cache.shapesBuilt(), 2u);
}

TEST(GeometryCache, RefusesAssembliesAndShapesWithoutVolume) {
    GeometryCache cache;
    Model assembly;
    assembly.name = "ASM";
    assembly.kind = ModelKind::Assembly;
    EXPECT_THROW(cache.massProperties(assembly), GeometryError);
    // The eraser spans -5 to 15 on each axis and swallows the box at 0 to 10, so the cut leaves no
    // volume.
    Primitive eraser = box({20, 20, 20});
    eraser.placement.origin = {-5, -5, -5};
    eraser.subtract = true;
    EXPECT_THROW(cache.massProperties(part("GONE", {box({10, 10, 10}), eraser})), GeometryError);
    try {
        // The size is positive but far below the kernel's precision of 1e-7. The kernel's own
        // exception must arrive as a GeometryError that names the part and keeps the kernel's
        // exception type in its text.
        cache.massProperties(part("SPECK", {box({1e-12, 1, 1})}));
        ADD_FAILURE() << "a box below the modelling precision was built";
    } catch (const GeometryError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot build the shape of \"SPECK\": Standard_"),
                  std::string::npos)
            << e.what();
    }
    // Unlike massProperties, the writer reports a refusal in its result instead of throwing.
    WriteResult result = cache.writeStep(assembly, "unused.step");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("ASM"), std::string::npos);
}

// Returns the bounds of a STEP file in the given unit. The unit is a process-wide setting that has
// to be in place before the transfer, and it stays changed after the call.
Bnd_Box readStepBounds(const std::string& path, const char* unit) {
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    STEPControl_Reader reader;
    // ASSERT macros need a function returning void, so a failed read is recorded here and the
    // function carries on.
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    Bnd_Box box;
    // The two false arguments ignore triangulation and shape tolerance, so the bounds follow the
    // exact geometry and are not widened.
    BRepBndLib::AddOptimal(reader.OneShape(), box, false, false);
    return box;
}

void expectBounds(const Bnd_Box& box, const Vec3& min, const Vec3& max, double tolerance) {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    expectVec({x0, y0, z0}, min, tolerance);
    expectVec({x1, y1, z1}, max, tolerance);
}

TEST(GeometryFiles, StepIsReadBackWithTheBoxBounds) {
    TempFolder folder;
    GeometryCache cache;
    const std::string path = folder.file("box_prt.step");
    ::testing::internal::CaptureStdout();
    const WriteResult result = cache.writeStep(offsetBox(), path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(result) << result.error;
    expectBounds(readStepBounds(path, "MM"), {1, 2, 3}, {11, 22, 33}, 1e-4);
}

// Reading one file in two units shows that the file states its unit: 1, 2 and 3 inches must come
// back as 25.4, 50.8 and 76.2 mm. Bare numbers without a unit could satisfy only one of the
// readings.
TEST(GeometryFiles, StepStatesThePartsLengthUnit) {
    TempFolder folder;
    GeometryCache cache;
    Model model = part("INCHES", {box({1, 2, 3})});
    model.units.length = "in";
    const std::string path = folder.file("inches_prt.step");
    ASSERT_TRUE(cache.writeStep(model, path));
    expectBounds(readStepBounds(path, "INCH"), {0, 0, 0}, {1, 2, 3}, 1e-5);
    expectBounds(readStepBounds(path, "MM"), {0, 0, 0}, {25.4, 50.8, 76.2}, 1e-3);
}

TEST(GeometryFiles, StepWriterLeavesTheProcessWideUnitAsItWas) {
    TempFolder folder;
    GeometryCache cache;
    // Set explicitly because other tests may leave another unit behind. The model is in inches so
    // that the writer's unit differs from the one to be preserved.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    Model model = part("INCHES", {box({1, 2, 3})});
    model.units.length = "in";
    ASSERT_TRUE(cache.writeStep(model, folder.file("inches_prt.step")));
    EXPECT_STREQ(Interface_Static::CVal("xstep.cascade.unit"), "MM");
}

TEST(GeometryFiles, StlAsciiAndBinaryAreReadBackWithTheBoxBounds) {
    for (const bool ascii : {true, false}) {
        // Made inside the loop, so each format starts with an empty folder.
        TempFolder folder;
        GeometryCache cache;
        const std::string path = folder.file(ascii ? "ascii.stl" : "binary.stl");
        StlOptions options;
        options.ascii = ascii;
        ::testing::internal::CaptureStdout();
        const WriteResult result = cache.writeStl(offsetBox(), path, options);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        ASSERT_TRUE(result) << result.error;

        std::ifstream in(path, std::ios::binary);
        std::string head(5, '\0');
        in.read(&head[0], 5);
        // An ASCII STL file begins with the word solid; the binary header must not, or readers
        // could take the file for text.
        EXPECT_EQ(head == "solid", ascii) << head;

        const Handle(Poly_Triangulation) mesh = RWStl::ReadFile(path.c_str());
        ASSERT_FALSE(mesh.IsNull());
        EXPECT_EQ(mesh->NbTriangles(), 12);  // two per face of a box
        // The starting limits are inverted so that the first node replaces both.
        Vec3 low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
        // Open CASCADE numbers nodes from 1, so the last index is included.
        for (int i = 1; i <= mesh->NbNodes(); ++i) {
            const gp_Pnt p = mesh->Node(i);
            const double xyz[3] = {p.X(), p.Y(), p.Z()};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], xyz[k]);
                high[k] = std::max(high[k], xyz[k]);
            }
        }
        expectVec(low, {1, 2, 3}, 1e-5);
        expectVec(high, {11, 22, 33}, 1e-5);
    }
}

TEST(GeometryFiles, WritingIntoAMissingFolderFailsCleanly) {
    TempFolder folder;
    GeometryCache cache;
    // The subfolder is deliberately never created. Both writers must fail, name the path in the
    // error and leave nothing behind.
    const std::string stepPath = folder.file("missing/box.step");
    const std::string stlPath = folder.file("missing/box.stl");
    ::testing::internal::CaptureStdout();
    const WriteResult step = cache.writeStep(offsetBox(), stepPath);
    const WriteResult stl = cache.writeStl(offsetBox(), stlPath);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(step);
    EXPECT_FALSE(stl);
    EXPECT_NE(step.error.find(stepPath), std::string::npos) << step.error;
    EXPECT_NE(stl.error.find(stlPath), std::string::npos) << stl.error;
    EXPECT_FALSE(fs::exists(stepPath));
    EXPECT_FALSE(fs::exists(stlPath));
}

// A file on a full device: the writers' data never reaches it, and no writer may report it written.
TEST(GeometryFiles, AFullDeviceFailsEveryWriterAndLeavesTheDeviceAlone) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no full device on this machine";
    }
    TempFolder folder;
    GeometryCache cache;
    struct Case {
        const char* name;
        std::function<WriteResult(const std::string&)> write;
    } cases[] = {
        {"box.step", [&](const std::string& path) { return cache.writeStep(offsetBox(), path); }},
        {"ascii.stl",
         [&](const std::string& path) { return cache.writeStl(offsetBox(), path, StlOptions{true}); }},
        {"binary.stl",
         [&](const std::string& path) { return cache.writeStl(offsetBox(), path, StlOptions{false}); }},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        // The writer opens an ordinary-looking path, but its bytes go to a device that answers
        // each write with a no-space error. Opening succeeds, so the failure shows only if the
        // writer checks its writes or the flush.
        fs::create_symlink("/dev/full", path);
        ::testing::internal::CaptureStdout();
        const WriteResult result = c.write(path);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
        // Cleaning up must remove the link and not the device it points to.
        EXPECT_TRUE(fs::exists("/dev/full"));
        EXPECT_FALSE(fs::is_symlink(path)) << "the link to the device is removed like a half-written file";
    }
}

}  // namespace
