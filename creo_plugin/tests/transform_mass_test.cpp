/*
 * These tests export small assemblies and compare the numbers in the XML as text, so digits and
 * order count as well as values. One covers the transform of a component, the other the mass
 * properties of parts in force-based units. Both also fix which tiny values are written as zero
 * and which are kept.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TestSupport.h"

using namespace creo_test;

namespace {

// EXPECT is used because ASSERT can't return from a function with a result; the XML is printed if
// it doesn't load.
pugi::xml_document parse(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc;
}

std::string childText(const pugi::xml_node& node, const char* path) {
    return node.first_element_by_path(path).child_value();
}

}  // namespace

TEST(Transform, RotationColumnsAreTheComponentAxesAndNoiseIsZero) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"P");
    part.geometry = textGeometry();
    // Turned 90 degrees about z: the component's x axis points along the owner's y.
    creo::Component& c = root.addComponent(&part, L"C", 1);
    // The first three rows are the component's x, y and z axes in the owner's frame, and the
    // fourth is its origin.
    c.placement = {{{0, 1, 4e-16, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {3e-16, 1e-15, -7, 1}}};
    TempFolder folder;
    ExportResult result = runExport(root, folder.path());
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc = parse(result.xml);
    pugi::xml_node transform =
        doc.first_element_by_path("KestraneMultibodyImportXML/RootAssembly/InstanceTree/Instance/Transform");
    // The axes become columns and the matrix is written row by row: the x parts of the three axes,
    // 0 -1 0, come first, then the y parts, 1 0 0.
    EXPECT_EQ(childText(transform, "Rotation"), "0 -1 0 1 0 0 0 0 1");
    // 3e-16 is written as 0 while 1e-15 is kept, with enough digits to restore the exact double.
    EXPECT_EQ(childText(transform, "Translation"), "0 1.0000000000000001e-15 -7");
}

TEST(MassProperties, ForceBasedUnitsScaleMassAndInertiaInTheirOrder) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"HEAVY", {L"inch lbf second", 2, L"lbf", L"in", L"sec"});
    creo::MassProperties mp;
    mp.mass = 0.5;
    mp.centerOfGravity = {1, 2e-16, 3};
    // The matrix is deliberately not symmetric, so that the output shows which cell was taken. For
    // zx it is 31 times 12 = 372, not 13 times 12 = 156.
    mp.inertia = {{{11, 12, 13}, {21, 22, 23}, {31, 32, 33}}};
    part.massProperties = mp;
    creo::Model& light = session.addPart(L"LIGHT", {L"inch lbf second", 2, L"lbf", L"in", L"sec"});
    creo::MassProperties tiny;
    tiny.mass = 1e-17;
    tiny.inertia = {{{4e-17, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    light.massProperties = tiny;
    root.addComponent(&part, L"H", 1);
    root.addComponent(&light, L"L", 2);
    TempFolder folder;
    ExportOptions options;
    // Neither STEP nor STL, which keeps geometry files out of a test whose parts are given no
    // geometry.
    options.format = static_cast<GeometryFormat>(9);
    ExportResult result = runExport(root, folder.path(), "out", options);
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc = parse(result.xml);
    pugi::xml_node heavy = doc.first_element_by_path("KestraneMultibodyImportXML/Parts")
                               .find_child_by_attribute("Part", "name", "HEAVY");
    EXPECT_STREQ(heavy.child("ModelUnits").attribute("mass").value(), "slug");
    EXPECT_STREQ(heavy.child("ModelUnits").attribute("length").value(), "in");
    // 0.5 times 12 gives 6. The centre of mass below is a length and stays unscaled, since the
    // inch is kept.
    EXPECT_EQ(childText(heavy, "MassProperties/Mass"), "6");
    EXPECT_EQ(childText(heavy, "MassProperties/CenterOfMass"), "1 0 3");
    // xx yy zz yz zx xy, each times 12 (slug per lbf s^2/in).
    EXPECT_EQ(childText(heavy, "MassProperties/Inertia"), "132 264 396 276 372 144");

    pugi::xml_node lightPart = doc.first_element_by_path("KestraneMultibodyImportXML/Parts")
                                   .find_child_by_attribute("Part", "name", "LIGHT");
    // The mass is never rounded; inertia noise is.
    EXPECT_EQ(childText(lightPart, "MassProperties/Mass"), "1.2e-16");
    // 4e-17 times 12 is 4.8e-16 and becomes 0, although the smaller mass of 1.2e-16 above is kept.
    EXPECT_EQ(childText(lightPart, "MassProperties/Inertia"), "0 12 12 0 0 0");
}
