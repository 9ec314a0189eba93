/*
 * Builds small assemblies in memory, translates them and reads the XML text back through the
 * toolkit, so that the checks are made on the parsed tree. The first test drives the translator
 * directly because it needs a fixed clock, a target file and the raw text; the other two go
 * through the shared translate helper. Instances are found by their path, which is made of the ids
 * given to addComponent. A failure on one component only removes its instance, while a failure on
 * the root shows in the status.
 */
#include <filesystem>

#include "TranslatorSupport.h"
#include "mbixml.h"
#include "platform/Environment.h"

using namespace translator_test;

TEST_F(TranslatorTest, TheConverterGetsItsFiveTextsAndTheSettingsTolerancesAndWritesTheTarget) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT <1>");
    root.addComponent(&trianglePart(session, L"PART"), L"", 1);
    ExportSettings settings;
    settings.linearTolerance = 2e-4;
    settings.angularTolerance = 3e-3;
    settings.relativeTolerance = 1e-9;
    const std::string target = folder.file("tree.xml");
    // The empty entry stands for no user: the variable is removed, not set to an empty text, and
    // the tree must then carry the fallback wording.
    for (const char* user : {"kim", ""}) {
        SCOPED_TRACE(user);
        if (*user)
            platform::Environment::set("USER", user);
        else
            platform::Environment::unset("USER");
        proe2mb::XMLTranslator translator(settings);
        translator.SetClock(creo_test::fixedTime);
        std::string xml;
        ASSERT_EQ(translator.Translate(root.handle(), "9.0 - M120", target, folder.path(), &xml), 0);
        VyrtError status = VYRT_UNKNOWN_ERROR;
        vyr_toolkit::CadUnit units;
        boost::shared_ptr<vyr_toolkit::Cad2MB> tree = vyr_toolkit::Cad2MB::readFromXML(status, xml, units);
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->generator, mbixml::ABOUT_VERSION_TEXT);
        EXPECT_EQ(tree->cadVersion, "Pro/E Wildfire 9.0 - M120");
        EXPECT_EQ(tree->dateTime, "12/17/26||11:45:52");
        EXPECT_EQ(tree->user, *user ? user : "No formal user defined!");
        // The angle brackets must survive writing and parsing, which they do only if the name is
        // escaped in the XML.
        EXPECT_EQ(tree->modelName, "ROOT <1>");
        EXPECT_EQ(tree->linearTolerance, 2e-4);
        EXPECT_EQ(tree->angularTolerance, 3e-3);
        EXPECT_EQ(tree->relativeTolerance, 1e-9);
        // The text handed back and the file written must be the same, so a caller may use either
        // one.
        EXPECT_EQ(creo_test::readFile(target), xml);
    }
}

TEST_F(TranslatorTest, AFrozenInstanceIsFixedAndARootThatCannotBeMadeEndsWithOne) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    root.addComponent(&trianglePart(session, L"PART"), L"", 1).frozen = true;
    root.addComponent(&trianglePart(session, L"LOOSE"), L"", 2);
    Translation result = translate(root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    EXPECT_TRUE(instanceAt(*result.tree->getRoot(), "1")->isFixed);
    EXPECT_FALSE(instanceAt(*result.tree->getRoot(), "2")->isFixed);
    EXPECT_FALSE(instanceAt(*result.tree->getRoot(), "1")->isFlexible);

    // A part whose mass cannot be read gets no model and no instance; the root's own, no tree.
    session.failures().fail("ProSolidMassPropertyGet", "LOOSE");
    result = translate(root, folder.path());
    ASSERT_TRUE(result.tree);
    // Of the two components only the frozen one is left, and the translation still counts as done.
    EXPECT_EQ(instances(*result.tree->getRoot()).size(), 1u);
    session.failures().fail("ProSolidMassPropertyGet", "ROOT");
    EXPECT_EQ(translate(root, folder.path()).status, 1);
}

TEST_F(TranslatorTest, APlacementScaledUnevenlyGivesNoInstanceAndAUniformScaleIsCarried) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = trianglePart(session, L"PART");
    root.addComponent(&part, L"", 1).placement[0][0] = 2;  // x axis twice as long as y and z
    root.addComponent(&trianglePart(session, L"INCH", {L"ips", 1, L"lbm", L"in", L"sec"}), L"", 2)
        .at(5, 0, 0);
    Translation result = translate(root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    // The status stays 0 although this component is dropped, so a caller learns of it only from
    // the missing instance.
    EXPECT_EQ(instanceAt(*result.tree->getRoot(), "1"), nullptr);
    const vyr_toolkit::CadModelRef* inch = instanceAt(*result.tree->getRoot(), "2");
    ASSERT_NE(inch, nullptr);
    // An inch part under a millimetre root is scaled by 25.4. The translation belongs to the
    // holder, so the 5 below stays 5 and does not become 127.
    EXPECT_DOUBLE_EQ(inch->scale, 25.4);
    EXPECT_DOUBLE_EQ(inch->rotation[0], 1);
    EXPECT_DOUBLE_EQ(inch->rotation[4], 1);
    EXPECT_DOUBLE_EQ(inch->translation[0], 5);
}
