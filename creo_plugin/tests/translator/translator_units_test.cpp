/*
 * Checks how a Creo unit system becomes a toolkit unit pair plus a mass and a length factor, and
 * how these factors then act on the translated values. The first test calls SetUnits alone, one
 * row per unit system; the second translates parts in microns with differing mass units. The
 * toolkit's default unit is state shared by the whole process, so the first test sets it anew
 * before each row.
 */
#include "TranslatorSupport.h"
#include "vyr_api/vyr_api.h"
#include "vyr_toolkit/CadUnit.h"

using namespace translator_test;

namespace {

// The factors turn a value in the Creo system into the toolkit's units: a mil is carried as inches
// with a length factor of 0.001.
struct UnitsRow {
    creo::UnitSystem units;
    double massFactor;
    double lengthFactor;
    int massUnit;  // -1: the toolkit's units are not set
    int lengthUnit;
};

}  // namespace

TEST_F(TranslatorTest, SetUnitsGivesTheFactorsAndSetsTheToolkitsUnitsOnlyWhenBothAreKnown) {
    // In the rows with 2 the third text is a force, and mass follows as force times time squared
    // over length. One kN is 1000 kg m/s², or 1000 * 1000 kg mm/s², hence a mass factor of 1e6 for
    // mmNs. With msec the squared time brings in the division by 1e6.
    const UnitsRow rows[] = {
        {{L"mmKs", 1, L"kg", L"mm", L"sec"}, 1, 1, 0, 2},
        {{L"mmNs", 2, L"kN", L"mm", L"sec"}, 1000 * 1000, 1, 0, 2},
        {{L"ips", 2, L"lbf", L"in", L"sec"}, 12, 1, 5, 4},
        {{L"fps", 2, L"lbf", L"ft", L"sec"}, 1, 1, 5, 5},
        {{L"cgs", 2, L"dyne", L"cm", L"msec"}, 1e-5 * 100 / 1e6, 1, 0, 1},
        {{L"mNh", 2, L"N", L"m", L"hr"}, 1 / 7.716049395061727e-08, 1, 0, 0},
        {{L"um", 1, L"g", L"micron", L"sec"}, 1, 0.001, 1, 2},
        {{L"mil", 1, L"ton-m", L"mil", L"sec"}, 2000, 0.001, 3, 4},
        {{L"t", 1, L"tonne", L"m", L"sec"}, 1000, 1, 0, 0},
        {{L"yard", 1, L"kg", L"yd", L"sec"}, 1, 1, -1, -1},
        {{L"grain", 1, L"grain", L"mm", L"sec"}, 1, 1, -1, -1},
        {{L"poundal", 2, L"poundal", L"ft", L"sec"}, 1, 1, -1, -1},
    };
    for (const UnitsRow& row : rows) {
        SCOPED_TRACE(std::string(row.units.name.begin(), row.units.name.end()));
        creo::Session session;
        creo::Model& root = session.addAssembly(L"ROOT", row.units);
        // Without this reset an unknown unit would leave the previous row's pair in place, and a
        // wrong change could go unnoticed.
        ASSERT_EQ(vyrt_set_units(3, 5), 0);  // a pair no row gives
        proe2mb::XMLTranslator translator;
        translator.SetUnits(root.handle());
        // The tolerance is relative because the factors run from 1e-9 to about 1.3e7, and a fixed
        // one would be meaningless at one of the ends.
        EXPECT_NEAR(translator.MassFactor(), row.massFactor, 1e-9 * row.massFactor);
        EXPECT_EQ(translator.LengthFactor(), row.lengthFactor);
        const vyr_toolkit::CadUnit& unit = vyr_toolkit::s_getDefaultCadUnit();
        EXPECT_EQ(unit.massUnit, row.massUnit < 0 ? VYRT_LBM : row.massUnit);
        EXPECT_EQ(unit.lengthUnit, row.lengthUnit < 0 ? VYRT_FT : row.lengthUnit);
    }
}

TEST_F(TranslatorTest, MassesFollowTheRootsUnitAndLengthsTheLengthFactor) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT", {L"um", 1, L"kg", L"micron", L"sec"});
    creo::Model& grams = trianglePart(session, L"GRAMS", {L"um g", 1, L"g", L"micron", L"sec"}, 1000);
    creo::Model& pounds = trianglePart(session, L"POUNDS", {L"um lbm", 1, L"lbm", L"micron", L"sec"}, 1);
    // Replaces the part's properties with different values in each slot, so that a swapped inertia
    // term or a missed factor shows up.
    grams.geometry = std::make_shared<TriangleGeometry>([] {
        creo::MassProperties p;
        p.mass = 1000;
        p.volume = 2;
        p.surfaceArea = 3;
        p.centerOfGravity = {1000, 0, -2000};
        p.inertia = {{{4000, 1000, 2000}, {1000, 5000, 3000}, {2000, 3000, 6000}}};
        return p;
    }());
    root.addComponent(&grams, L"", 1).at(3000, 0, 0);
    root.addComponent(&pounds, L"", 2);

    Translation result = translate(root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    const vyr_toolkit::CadModel& g = *instanceAt(*result.tree->getRoot(), "1")->placedModel();
    EXPECT_NEAR(g.mass, 1.0, 1e-12);  // 1000 g in the root's kg
    EXPECT_NEAR(g.centerOfMass[0], 1.0, 1e-12);
    EXPECT_NEAR(g.centerOfMass[2], -2.0, 1e-12);
    // The length factor 0.001 enters cubed for the volume, 2 * 1e-9, and squared for the area, 3 *
    // 1e-6.
    EXPECT_NEAR(g.volume, 2e-9, 1e-21);
    EXPECT_NEAR(g.area, 3e-6, 1e-18);
    // xx, yy, zz, xy, zx, yz, each times the mass factor and the length factor squared.
    const double expected[6] = {4000, 5000, 6000, 1000, 2000, 3000};
    // For xx this gives 4000 * 1e-3 * 1e-6 = 4e-6; the mass factor here is grams to the root's
    // kilograms.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(g.inertia[i], expected[i] * 1e-3 * 1e-6, 1e-15) << i;
    EXPECT_NEAR(instanceAt(*result.tree->getRoot(), "1")->translation[0], 3.0, 1e-12);
    // One pound is 0.45359237 kg: the mass is converted to the root's unit, although the part has
    // its own.
    EXPECT_NEAR(instanceAt(*result.tree->getRoot(), "2")->placedModel()->mass, 0.45359237, 1e-12);
    // Microns are carried as millimetres, which is why the 3000 of the placement arrives as 3.
    EXPECT_EQ(vyr_toolkit::s_getDefaultCadUnit().lengthUnit, VYRT_MM);
}
