/*
 * Pins down the XML form of a CAD model tree, both written and read back. The fixture builds one
 * assembly that covers shared parts, visuals, a one-sided constraint and a coordinate system, and
 * the writer's output is compared with a complete expected text. Other tests vary one thing at a
 * time: code page, escaping, target file, forced status or damaged input. The fixture also sets
 * the process-wide default units, which the output reports, and changes them again afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ScopedCodePage.h"
#include "vyr_toolkit/AssemComp.h"
#include "vyr_toolkit/Cad2MB.h"
#include "vyr_toolkit/CadCS.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/CadUnit.h"
#include "vyr_toolkit/Constrain.h"

using namespace vyr_toolkit;

namespace {

const double kPoint[3] = {0, 0, 0};
const double kZeros[6] = {0, 0, 0, 0, 0, 0};
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// An assembly placing one part twice, with one constraint and one coordinate system.
class CadXmlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Units element in the expected text, g and mm, follows this setting.
        s_getDefaultCadUnit().set(VYRT_G, VYRT_MM);
        const double inertia[6] = {1.5, 2, 3, 0.25, 0, -1};
        const double com[3] = {0.1, 0.2, 0.3};
        const vyrt_vis_mat_prop red = {1, 0, 0, 0.5, 0.6, 0.7, 0.8, 0, 0.1};
        // The name carries markup characters so that the full-text comparison also covers
        // escaping.
        root.reset(new CadModel("asm <&>", 0, kZeros, kPoint, 0, 0, "", nullptr));
        // Both references below share this one object, so it must appear as a single Model element
        // with id 2.
        boost::shared_ptr<CadModel> part(new CadModel("bolt", 2.5, inertia, com, 4, 5, "bolt_prt.stl", &red));
        const double shift[3] = {10, 0, -2.5};
        // The two placements differ on purpose: this one is fixed and has no visual, the next is
        // flexible, shifted and coloured.
        root->addCadModelRef(boost::shared_ptr<CadModelRef>(
            new CadModelRef("bolt", "3", part, kIdentity, kPoint, 1, false, true, nullptr)));
        root->addCadModelRef(boost::shared_ptr<CadModelRef>(
            new CadModelRef("bolt", "4", part, kIdentity, shift, 1, true, false, &red)));
        const double axis[3] = {0, 0, 1};
        // Must follow the references, because createAssemComp looks up path "3" in the root. The
        // tab in the name and the missing second component each have their own form in the output.
        boost::shared_ptr<Constrain> c(new Constrain(
            "mate\t1", VYRT_CONCENTRIC, AssemComp::createAssemComp("3", root), boost::shared_ptr<AssemComp>(),
            VYRT_CYLINDER, VYRT_GEOM_OTHER, kPoint, axis, shift, axis));
        root->addConstrain(c);
        root->addCS(boost::shared_ptr<CadCS>(new CadCS("QORBEL_A", "7(USERADDED)", kIdentity, shift)));
        converter.reset(new Cad2MB(root, "gen", "Pro/E Wildfire 9", "12/18/26||18:00:00", "kim", "asm"));
        // The order is linear, angular, relative, as the Tolerances element shows.
        converter->setTolerances(1e-5, 2e-5, 1e-12);
    }
    void TearDown() override {
        // The record outlives the fixture, so later tests would otherwise run with grams and
        // millimetres.
        s_getDefaultCadUnit().set(VYRT_KG, VYRT_M);
        CadFaults::clear();
    }

    boost::shared_ptr<CadModel> root;
    boost::shared_ptr<Cad2MB> converter;
};

// Models are numbered from the root, and both references point to the part by model="2". An absent
// visual or component leaves out its element, and numbers appear in short form, such as 1e-05 for
// 1e-5.
const char* const kExpected =
    R"xml(<?xml version="1.0" encoding="UTF-8"?>
<CadModelTree generator="gen" cadVersion="Pro/E Wildfire 9" dateTime="12/18/26||18:00:00" user="kim" modelName="asm">
  <Units mass="g" length="mm"/>
  <Tolerances linear="1e-05" angular="2e-05" relative="1e-12"/>
  <Models root="1">
    <Model id="1" name="asm &lt;&amp;&gt;" mass="0" inertia="0,0,0,0,0,0" centerOfMass="0,0,0" volume="0" area="0" geometryFile="">
      <ModelRef name="bolt" path="3" model="2" rotation="1,0,0,0,1,0,0,0,1" translation="0,0,0" scale="1" flexible="false" fixed="true"/>
      <ModelRef name="bolt" path="4" model="2" rotation="1,0,0,0,1,0,0,0,1" translation="10,0,-2.5" scale="1" flexible="true" fixed="false">
        <Visual colour="1,0,0" ambient="0.5" diffuse="0.6" highlight="0.7" shininess="0.8" transparency="0" reflection="0.1"/>
      </ModelRef>
      <Constraint name="mate&#9;1" type="Concentric">
        <Side index="1" geometry="Cylinder" position="0,0,0" axis="0,0,1" component="true">
          <InstancePath path="3" name="bolt"/>
        </Side>
        <Side index="2" geometry="Other" position="10,0,-2.5" axis="0,0,1" component="false"/>
      </Constraint>
      <CoordinateSystem name="QORBEL_A" secondName="7(USERADDED)" axes="1,0,0,0,1,0,0,0,1" origin="10,0,-2.5"/>
    </Model>
    <Model id="2" name="bolt" mass="2.5" inertia="1.5,2,3,0.25,0,-1" centerOfMass="0.1,0.2,0.3" volume="4" area="5" geometryFile="bolt_prt.stl">
      <Visual colour="1,0,0" ambient="0.5" diffuse="0.6" highlight="0.7" shininess="0.8" transparency="0" reflection="0.1"/>
    </Model>
  </Models>
</CadModelTree>
)xml";

TEST_F(CadXmlTest, WritesEachModelOnceWithItsInstancesConstraintsAndFrames) {
    // Old content must be replaced, not added to.
    std::string text = "old";
    EXPECT_EQ(converter->writeToXML(text, ""), VYRT_NO_ERROR);
    EXPECT_EQ(text, kExpected);
}

TEST_F(CadXmlTest, LocalTextBecomesUtf8) {
    // In Windows-1252 the byte FC is u with diaeresis, which UTF-8 writes as the two bytes C3 BC.
    platform::ScopedCodePage cp("Windows-1252");
    // The literal is split because "d" and "e" are hex digits and would otherwise be read as part
    // of the escape.
    root->name =
        "m\xfc"
        "de";
    std::string text;
    converter->writeToXML(text, "");
    EXPECT_NE(text.find("name=\"m\xc3\xbc"
                        "de\""),
              std::string::npos);
}

TEST_F(CadXmlTest, AttributeTextsAreEscaped) {
    struct Case {
        const char* name;
        const char* written;
    };
    // Tab, line feed and carriage return need character references, since an XML parser turns the
    // raw characters in an attribute into spaces. The bell character is not allowed in XML 1.0 at
    // all and becomes U+FFFD, the bytes EF BF BD.
    const Case cases[] = {
        {"a\"b", "a&quot;b"},
        {"it's", "it&apos;s"},
        {"x>y<z&", "x&gt;y&lt;z&amp;"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {"bell\x07.", "bell\xEF\xBF\xBD."},
    };
    for (const Case& c : cases) {
        root->name = c.name;
        std::string text;
        converter->writeToXML(text, "");
        EXPECT_NE(text.find(std::string("<Model id=\"1\" name=\"") + c.written + "\""), std::string::npos)
            << c.written;
    }
}

TEST_F(CadXmlTest, TargetFileGetsTheSameTextOrAStatusSaysWhyNot) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("cad_xml_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string target = (folder / "out.xml").string();
    std::string text;
    EXPECT_EQ(converter->writeToXML(text, target), VYRT_NO_ERROR);
    std::stringstream written;
    // Binary mode keeps line ends as they are on disk, so the comparison is byte for byte.
    written << std::ifstream(target, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), text);

    std::string again;
    // The folder "missing" is never created, so the file cannot be opened; the text must still be
    // complete.
    EXPECT_EQ(converter->writeToXML(again, (folder / "missing" / "out.xml").string()), VYRT_FILE_OPEN_ERROR);
    EXPECT_EQ(again, text);
    std::filesystem::remove_all(folder);
}

TEST_F(CadXmlTest, StatusOnDemandStillFillsTheText) {
    // Due for one call only, so the second call reports success again.
    CadFaults::failNext("Cad2MB::writeToXML", VYRT_FILE_WRITE_ERROR);
    std::string text;
    EXPECT_EQ(converter->writeToXML(text, ""), VYRT_FILE_WRITE_ERROR);
    EXPECT_EQ(text, kExpected);
    EXPECT_EQ(converter->writeToXML(text, ""), VYRT_NO_ERROR);
}

}  // namespace

TEST_F(CadXmlTest, TreeReadBackWritesTheSameTextAndKeepsSharedModelsShared) {
    std::string text;
    ASSERT_EQ(converter->writeToXML(text, ""), VYRT_NO_ERROR);
    // Starts as an error, so the check below passes only if the reader sets the status itself.
    VyrtError status = VYRT_UNKNOWN_ERROR;
    CadUnit units;
    boost::shared_ptr<Cad2MB> read = Cad2MB::readFromXML(status, text, units);
    ASSERT_EQ(status, VYRT_NO_ERROR);
    ASSERT_TRUE(read);
    EXPECT_EQ(units.massUnit, VYRT_G);
    EXPECT_EQ(units.lengthUnit, VYRT_MM);
    const auto& refs = read->getRoot()->getCadModelRefs();
    ASSERT_EQ(refs.size(), 2u);
    // Compares pointers: the part written once must come back as one object, not as two equal
    // ones.
    EXPECT_EQ(refs[0]->placedModel(), refs[1]->placedModel());
    // The constraint must refer to the same reference object that the tree holds, not to a copy.
    EXPECT_EQ(read->getRoot()->getConstrains()[0]->side1.refs[0], refs[0]);
    std::string again;
    ASSERT_EQ(read->writeToXML(again, ""), VYRT_NO_ERROR);
    EXPECT_EQ(again, text);
}

TEST_F(CadXmlTest, TextThatIsNoTreeReadsAsAParseError) {
    std::string text;
    ASSERT_EQ(converter->writeToXML(text, ""), VYRT_NO_ERROR);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string copy = text;
        // A fragment that is no longer in the text makes find return npos, and replace then
        // throws, so an outdated case cannot pass unnoticed.
        copy.replace(copy.find(from), from.size(), to);
        return copy;
    };
    // In turn: no text, a wrong root element, a cut-off text, a decimal comma, a model id that is
    // not defined, an instance path that leads nowhere, a flag other than true or false, and too
    // few inertia values.
    const std::string cases[] = {
        "",
        "<Other/>",
        text.substr(0, text.size() / 2),
        replaced("mass=\"2.5\"", "mass=\"2,5\""),
        replaced("model=\"2\"", "model=\"9\""),
        replaced("<InstancePath path=\"3\"", "<InstancePath path=\"5\""),
        replaced("fixed=\"true\"", "fixed=\"yes\""),
        replaced("inertia=\"1.5,2,3,0.25,0,-1\"", "inertia=\"1.5,2,3\""),
    };
    for (const std::string& bad : cases) {
        // Starts as success, so the error expected below must come from the reader.
        VyrtError status = VYRT_NO_ERROR;
        CadUnit units;
        EXPECT_FALSE(Cad2MB::readFromXML(status, bad, units)) << bad;
        EXPECT_EQ(status, VYRT_FILE_PARSE_ERROR);
    }
}
