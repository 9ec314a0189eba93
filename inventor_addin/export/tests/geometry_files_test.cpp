// Geometry files through the stand-in's translator add-ins: their names, one translation per
// distinct file, the options each translator is given, and the files read back with the part's volume.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include "platform/Environment.h"
#include "support/ExportRun.h"
#include "support/RichRobot.h"
#include "support/TempFolder.h"

namespace {

using namespace inventor;

class GeometryFiles : public ::testing::Test {
  protected:
    // The readers used below report through Open CASCADE's default messenger, which is shared by
    // the whole process. Removing by the base class takes away derived printers too, so their
    // reports stay out of the test output, and once for the suite is enough.
    static void SetUpTestSuite() {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    }
};

// A session whose root places one part of the given display and internal name.
struct OnePart {
    Session session;
    // Has to stay below session, because members are initialised in the order of declaration and
    // this one calls into it.
    std::shared_ptr<DocumentData> root = session.addAssembly("Root");
    std::shared_ptr<DocumentData> part;

    // The internal name feeds the hash in the file name. Scenes that keep the default therefore
    // share one hash, and their file names differ by display name alone.
    explicit OnePart(const std::wstring& display, const std::wstring& internal = L"{I}") {
        part = session.addPart("P");
        part->displayName = display;
        part->internalName = internal;
        part->shape = RichRobot::block();
        session.data().geometry = std::make_shared<fixture::GeometryCache>();
        session.place(*root, part);
        session.activate(root);
    }
};

// Gives the name from the first part that has a geometry file. When there is none, pugixml's null
// node yields an empty string, so a comparison fails without a crash.
std::string geometryFileOf(const std::string& xml) {
    pugi::xml_document document;
    document.load_string(xml.c_str());
    return document.select_node("//Part/GeometryFile").node().attribute("name").value();
}

TEST_F(GeometryFiles, NamesAsATable) {
    const std::string hash = ExportBase::HashText("{I}");
    // A lower-case .ipt turns into _ipt, and a name without one has _ipt added, which is why
    // Upper.IPT keeps its own ending in front. Slash, backslash and comma each become an
    // underscore. The hash of the internal name closes the stem.
    const std::pair<const wchar_t*, std::string> cases[] = {
        {L"Bracket.ipt", "Bracket_ipt_" + hash}, {L"Bracket_2", "Bracket_2_ipt_" + hash},
        {L"x.ipt.ipt", "x_ipt_ipt_" + hash},     {L"a/b\\c,d.ipt", "a_b_c_d_ipt_" + hash},
        {L"Upper.IPT", "Upper.IPT_ipt_" + hash},
    };
    for (const GeometryFormat format : {GeometryFormat::STEP, GeometryFormat::STL}) {
        for (const auto& [display, stem] : cases) {
            OnePart scene(display);
            TempFolder out;
            const ExportRun run = runExport(scene.session, out.file("a.xml"), format);
            ASSERT_TRUE(run.succeeded()) << run.failure;
            // The stem does not depend on the format; just the upper-case ending does.
            EXPECT_EQ(geometryFileOf(run.xml), stem + (format == GeometryFormat::STEP ? ".STEP" : ".STL"));
        }
    }
}

TEST_F(GeometryFiles, OneTranslationPerDistinctFile) {
    OnePart scene(L"a/b.ipt");
    auto twin = scene.session.addPart("Twin");
    // Once the slash of a/b.ipt is replaced, both display names give a_b_ipt_, and with equal
    // internal names the hash agrees too. Two different documents thus arrive at one file name.
    twin->displayName = L"a_b.ipt";
    twin->internalName = L"{I}";
    twin->shape = RichRobot::block();
    scene.session.place(*scene.root, twin);
    // Placing the twin a second time must add neither a part nor a translation: two parts are
    // expected below although there are three occurrences.
    scene.session.place(*scene.root, twin);
    TempFolder out;
    const ExportRun run = runExport(scene.session, out.file("a.xml"));
    ASSERT_TRUE(run.succeeded()) << run.failure;
    ASSERT_EQ(scene.session.data().translations.size(), 1u);
    pugi::xml_document document;
    document.load_string(run.xml.c_str());
    const auto files = document.select_nodes("//Part/GeometryFile");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_STREQ(files[0].node().attribute("name").value(), files[1].node().attribute("name").value());
}

TEST_F(GeometryFiles, TranslatorOptionsFollowTheFormatAndTheDocumentsLengthUnit) {
    // Each pair is the document's unit code and the ExportUnits value the translator has to
    // receive. Micron has its own value 7 here and is not folded into the 5 of millimeter.
    const std::pair<LONG, LONG> units[] = {{code::Inch, 2},       {code::Foot, 3},  {code::Centimeter, 4},
                                           {code::Millimeter, 5}, {code::Meter, 6}, {code::Micron, 7}};
    for (const auto& [length, exportUnits] : units) {
        for (const GeometryFormat format : {GeometryFormat::STEP, GeometryFormat::STL}) {
            OnePart scene(L"P.ipt");
            scene.part->lengthUnits = length;
            TempFolder out;
            const ExportRun run = runExport(scene.session, out.file("a.xml"), format);
            ASSERT_TRUE(run.succeeded()) << run.failure;
            // Stops the test unless there is exactly one record, so the index below is valid.
            ASSERT_EQ(scene.session.data().translations.size(), 1u);
            const TranslationRecord& record = scene.session.data().translations[0];
            EXPECT_EQ(record.translator, format == GeometryFormat::STEP ? "STEP" : "STL");
            EXPECT_EQ(record.contextType, code::FileBrowseIOMechanism);
            // The lists are compared whole and in order, so an extra option fails as surely as a
            // missing one. STL adds Resolution after the units, and STEP gets the units alone.
            std::vector<std::pair<std::wstring, LONG>> expected = {{L"ExportUnits", exportUnits}};
            if (format == GeometryFormat::STL)
                expected.push_back({L"Resolution", 1});
            EXPECT_EQ(record.options, expected) << length;
        }
    }
}

TEST_F(GeometryFiles, YardAndMileDocumentsWriteNoFileAndNoElement) {
    // These two units have no row in the table above. The part then goes without a file and
    // without the element, while the export as a whole still succeeds.
    for (const LONG length : {code::Yard, code::Mile}) {
        OnePart scene(L"P.ipt");
        scene.part->lengthUnits = length;
        TempFolder out;
        platform::Environment::set("INVENTOR_DEBUG_FILE", out.file("debug.log"));
        const ExportRun run = runExport(scene.session, out.file("a.xml"));
        // The variable belongs to the whole process, so it is taken back before the first
        // assertion that could leave the test early; later exports would otherwise go on using
        // this log.
        platform::Environment::unset("INVENTOR_DEBUG_FILE");
        ASSERT_TRUE(run.succeeded()) << run.failure;
        EXPECT_TRUE(scene.session.data().translations.empty());
        EXPECT_EQ(run.xml.find("<GeometryFile"), std::string::npos);
        // The whole log is compared, so this has to be its single line. It names the full path the
        // file would have had: folder, stem, hash and ending.
        EXPECT_EQ(readFile(out.file("debug.log")),
                  "ExportAssemblyXML:2272:   SaveAs failed for: " + out.folder() + "P_ipt_" +
                      ExportBase::HashText("{I}") + ".STEP\n");
    }
}

TEST_F(GeometryFiles, AMissingTranslatorEndsTheExportWithItsMessage) {
    OnePart scene(L"P.ipt");
    scene.session.faults().fail("ApplicationAddIns.ItemById");
    TempFolder out;
    const ExportRun run = runExport(scene.session, out.file("a.xml"));
    // The run is recognised by the number of its message here, not by a failure text as with the
    // failed calls of the walk.
    EXPECT_TRUE(run.endedWith(1037)) << run.failure;
    // The message passes every element without closing it.
    EXPECT_NE(run.xml.substr(run.xml.size() - 20), "</KestraneMultibodyImportXML>\n");
}

double stepVolume(const std::string& path) {
    STEPControl_Reader reader;
    // A volume of -1 marks a file that cannot be read; as a real volume is never negative, the
    // comparison with 1000 is sure to fail.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return -1;
    // The roots have to be transferred before OneShape is asked for, since the transfer is what
    // builds the shape from the entities read.
    reader.TransferRoots();
    GProp_GProps properties;
    BRepGProp::VolumeProperties(reader.OneShape(), properties);
    // Volume properties are computed with a density of 1, so the mass is the volume.
    return properties.Mass();
}

// The volume a closed mesh encloses, from the signed volumes of its triangles' tetrahedra.
double stlVolume(const std::string& path) {
    const Handle(Poly_Triangulation) mesh = RWStl::ReadFile(path.c_str());
    if (mesh.IsNull())
        return -1;
    double volume = 0;
    // Triangles and nodes are numbered from 1 in Open CASCADE, hence the start at 1 and the
    // inclusive end.
    for (int i = 1; i <= mesh->NbTriangles(); ++i) {
        int a, b, c;
        mesh->Triangle(i).Get(a, b, c);
        const gp_XYZ p = mesh->Node(a).XYZ(), q = mesh->Node(b).XYZ(), r = mesh->Node(c).XYZ();
        // Signed volume of the tetrahedron between the origin and the triangle: the corners
        // (1,0,0), (0,1,0), (0,0,1) give 1/6. Parts outside the body cancel in the sum, provided
        // the mesh is closed and its triangles are turned the same way.
        volume += p.Dot(q.Crossed(r)) / 6.0;
    }
    // Triangles that all face inwards give the same amount with a minus sign, so the sign is
    // dropped.
    return std::abs(volume);
}

TEST_F(GeometryFiles, TheFilesReadBackWithThePartsVolume) {
    for (const GeometryFormat format : {GeometryFormat::STEP, GeometryFormat::STL}) {
        OnePart scene(L"P.ipt");
        TempFolder out;
        const ExportRun run = runExport(scene.session, out.file("a.xml"), format);
        ASSERT_TRUE(run.succeeded()) << run.failure;
        // The element holds a bare file name, and the file lies in the same folder as the XML.
        const std::string file = out.file(geometryFileOf(run.xml));
        // The block is 20 x 10 x 5 in its own unit.
        const double volume = format == GeometryFormat::STEP ? stepVolume(file) : stlVolume(file);
        // The narrow tolerance suits STL as well, because triangles reproduce the flat faces of a
        // block without deviation: 20 x 10 x 5 = 1000.
        EXPECT_NEAR(volume, 1000.0, 1e-6) << file;
    }
}

}  // namespace
