/*
 * Checks unit conversion, assembly mass properties and STL export through the toolkit's C
 * functions against values worked out by hand. For the last two, a Scene supplies a metric
 * assembly that holds a metric part directly and an inch part through an inch subassembly, so
 * lengths and masses must be converted on the way up. Exports go by relative name into the current
 * directory and are read back as raw triangle corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "creo/Session.h"
#include "creo/TriangleGeometry.h"
#include "creo_toolkit/Toolkit.h"

namespace {

using Points = std::vector<std::array<float, 3>>;

using creo::TriangleGeometry;

// Binary STL has an 80-byte header, a 4-byte triangle count and 50 bytes per triangle, with the
// corners after a 12-byte normal. Counting from 0, corner 1 of triangle 1 starts at 84 + 50 + 12 +
// 12 = 158 and becomes points[4].
Points stlPoints(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Points points;
    if (data.size() < 84)
        return points;
    std::uint32_t count = 0;
    std::memcpy(&count, data.data() + 80, 4);
    for (std::uint32_t t = 0; t < count; ++t)
        for (int v = 0; v < 3; ++v) {
            std::array<float, 3> p{};
            std::memcpy(p.data(), data.data() + 84 + t * 50 + 12 + v * 12, 12);
            points.push_back(p);
        }
    return points;
}

// The volume and inertia of 1 count in the units of the model that gets them: mm^3 and kg mm^2 for
// METRIC, in^3 and lbm in^2 for INCH.
creo::MassProperties pointMass(double mass, std::array<double, 3> centre) {
    creo::MassProperties p;
    p.mass = mass;
    p.volume = 1;
    p.surfaceArea = 1;
    p.centerOfGravity = centre;
    p.inertia[0][0] = p.inertia[1][1] = p.inertia[2][2] = 1;
    return p;
}

struct Scene {
    // Must come first: the references below are bound to models this session creates, and members
    // are initialised in order of declaration.
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");  // mm, kg
    creo::Model& sub = session.addAssembly(L"SUB", {L"ips", 1, L"lbm", L"in", L"sec"});
    creo::Model& metric = session.addPart(L"METRIC");
    creo::Model& inch = session.addPart(L"INCH", {L"ips", 1, L"lbm", L"in", L"sec"});
    std::string folder = std::filesystem::temp_directory_path() / ("creo_stl_" + std::to_string(::getpid()));

    Scene() {
        metric.geometry = std::make_shared<TriangleGeometry>(pointMass(2, {0, 0, 0}));
        inch.geometry = std::make_shared<TriangleGeometry>(pointMass(1, {0, 0, 0}));
        // Each offset is in the owning assembly's units: 10 mm here, but 1 in for the inch part
        // inside SUB.
        root.addComponent(&metric, L"M", 1).at(10, 0, 0);
        root.addComponent(&sub, L"S", 2).at(0, 0, 0);
        sub.addComponent(&inch, L"I", 1).at(1, 0, 0);
        std::filesystem::create_directories(folder);
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    ProError writeStl(creo::Model& model, const std::string& name, double scale) {
        ProMatrix transform{};
        transform[0][0] = transform[1][1] = transform[2][2] = scale;
        transform[3][3] = 1;
        double quality[3] = {0, 0.5, 0};
        const std::wstring file(name.begin(), name.end());
        return ProIntfSliceFileWithOptionsMdlnameExport(model.handle(), file.c_str(), PRO_INTF_EXPORT_STL,
                                                        quality, 56, transform, nullptr);
    }
};

}  // namespace

TEST(CreoUnitConversion, EachUnitLeadsThroughItsReferencesToABaseUnitOfScaleOne) {
    creo::Session session;
    creo::Model& part = session.addPart(L"P");
    const struct {
        const wchar_t* unit;
        std::vector<std::wstring> chain;
        double product;
    } rows[] = {
        {L"kg", {}, 1},
        {L"mg", {L"g", L"kg"}, 1e-6},
        {L"ounce-m", {L"lbm", L"kg"}, 0.0625 * 0.45359237},
        {L"kip", {L"lbf", L"N"}, 1000 * 4.4482216152605},
        {L"week", {L"day", L"hr", L"min", L"sec"}, 7 * 24 * 3600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.unit, row.unit + std::wcslen(row.unit)));
        ProUnititem unit{part.handle(), {}};
        std::wcscpy(unit.name, row.unit);
        double product = 1;
        std::vector<std::wstring> chain;
        // The limit stops a circular chain. The longest row, week, takes four conversions and a
        // fifth step that finds sec to be the base.
        for (int step = 0; step < 8; ++step) {
            ProUnitConversion conversion{};
            ProUnititem reference{};
            ASSERT_EQ(ProUnitConversionGet(&unit, &conversion, &reference), PRO_TK_NO_ERROR);
            // A base unit has scale 1 and names itself as reference. The loop ends before adding
            // it, which is why the chain of kg is empty.
            if (conversion.scale == 1.0) {
                EXPECT_EQ(std::wstring(reference.name), std::wstring(unit.name));
                break;
            }
            product *= conversion.scale;
            chain.push_back(reference.name);
            unit = reference;
        }
        EXPECT_EQ(chain, row.chain);
        EXPECT_NEAR(product, row.product, 1e-9 * row.product);
    }
    ProUnititem unknown{part.handle(), L"furlong"};
    ProUnitConversion conversion{};
    ProUnititem reference{};
    EXPECT_EQ(ProUnitConversionGet(&unknown, &conversion, &reference), PRO_TK_E_NOT_FOUND);
    session.failures().fail("ProUnitConversionGet", "P:kg");
    ProUnititem kg{part.handle(), L"kg"};
    EXPECT_EQ(ProUnitConversionGet(&kg, &conversion, &reference), PRO_TK_GENERAL_ERROR);
}

TEST(CreoAssemblyMass, ComponentsAddUpInTheAssemblysUnitsAndAboutTheCommonCentre) {
    Scene s;
    // A suppressed component must add nothing; counted, it would raise the mass by another 2 kg.
    s.root.addComponent(&s.metric, L"OFF", 3).status = PRO_FEAT_SUPPRESSED;
    ProMassProperty mass{};
    ASSERT_EQ(ProSolidMassPropertyGet(s.root.handle(), nullptr, &mass), PRO_TK_NO_ERROR);
    // 2 kg at x = 10 mm, and 1 lbm at x = 1 in = 25.4 mm.
    const double lbm = 0.45359237;
    EXPECT_NEAR(mass.mass, 2 + lbm, 1e-12);
    const double centre = (2 * 10 + lbm * 25.4) / (2 + lbm);
    EXPECT_NEAR(mass.center_of_gravity[0], centre, 1e-9);
    // Own inertia 1 (kg mm^2 and lbm in^2), plus the parallel-axis terms about the common centre.
    const double own = 1 + lbm * 25.4 * 25.4;
    // Both masses lie on the x axis, with the common centre near 12.847 mm. An offset along x
    // leaves the inertia about x unchanged, so this term is added for [1][1] but not for [0][0].
    const double shifted = 2 * (10 - centre) * (10 - centre) + lbm * (25.4 - centre) * (25.4 - centre);
    EXPECT_NEAR(mass.cg_inertia_tensor[0][0], own, 1e-9);
    EXPECT_NEAR(mass.cg_inertia_tensor[1][1], own + shifted, 1e-9);
    EXPECT_NEAR(mass.volume, 1 + std::pow(25.4, 3), 1e-6);

    // One placed part without mass data makes the whole request fail rather than give a partial
    // sum.
    s.metric.geometry.reset();
    EXPECT_EQ(ProSolidMassPropertyGet(s.root.handle(), nullptr, &mass), PRO_TK_E_NOT_FOUND);
}

TEST(CreoStlExport, TheTransformScalesAPartAndAnAssemblyIsWrittenFromItsPlacedParts) {
    Scene s;
    ProPath saved{};
    ASSERT_EQ(ProDirectoryCurrentGet(saved), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProDirectoryChange(std::wstring(s.folder.begin(), s.folder.end()).c_str()), PRO_TK_NO_ERROR);
    EXPECT_EQ(s.writeStl(s.metric, "metric.stl", 1), PRO_TK_NO_ERROR);
    EXPECT_EQ(s.writeStl(s.metric, "metric2.stl", 2), PRO_TK_NO_ERROR);
    EXPECT_EQ(s.writeStl(s.root, "root.stl", 1), PRO_TK_NO_ERROR);
    // The current directory belongs to the whole process, so it is restored before the check that
    // can end the test early and before Scene deletes the folder.
    ProDirectoryChange(saved);

    EXPECT_EQ(stlPoints(s.folder + "/metric.stl"), (Points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(stlPoints(s.folder + "/metric2.stl"), (Points{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
    // The metric part moved by 10 mm; the inch part scaled into mm and moved by 1 in.
    const Points root = stlPoints(s.folder + "/root.stl");
    ASSERT_EQ(root.size(), 6u);
    EXPECT_EQ(root[0], (std::array<float, 3>{10, 0, 0}));
    // Point 4 is the second corner of the inch triangle: 1 in of offset plus 1 in of edge, 50.8
    // mm.
    EXPECT_EQ(root[4], (std::array<float, 3>{25.4f + 25.4f, 0, 0}));
    EXPECT_FLOAT_EQ(root[5][1], 25.4f);
    EXPECT_EQ(s.session.exportCalls().back().transform[0][0], 1.0);
    EXPECT_EQ(s.session.exportCalls()[1].transform[2][2], 2.0);
    // Nothing of a part's own file is left beside the assembly's.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(s.folder), std::filesystem::directory_iterator()),
        3);
}
