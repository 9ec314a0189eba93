/*
 * Drives the model-building functions of the flat interface through their handles. The HandlesTest
 * cases build small assemblies, release handles in different orders and search the written XML,
 * for which the fixture holds a test host. StatusTable runs a table of calls, many with null
 * arguments, wrong kinds of handle or an injected toolkit fault, and compares the status and the
 * out handle. Tests have to release what they create, because the shared fixture checks at the end
 * that no toolkit object is left.
 */
#include <functional>

#include "ApiFixture.h"
#include "talvox/TalvoxTestHost.h"
#include "vyr_toolkit/CadUnit.h"
#include "vyr_toolkit/LiveObjects.h"

namespace {

using vyr_toolkit::CadFaults;

// The host member is there for vyrt_write_xml, which gives 7 and no text when no host can be
// reached (see NoHostTest). It is built before SetUp runs.
class HandlesTest : public ApiTest {
  protected:
    // The text belongs to the library until vyrt_release_buffer, so it is copied first. A null
    // text becomes an empty string, and the searches in the callers then fail instead of crashing.
    std::string xmlOf(vyrt_handle converter) {
        char* text = nullptr;
        EXPECT_EQ(vyrt_write_xml(&text, converter, ""), 0);
        std::string result = text != nullptr ? text : "";
        vyrt_release_buffer(&text);
        return result;
    }
    talvox::TalvoxTestHost host;
};

// Each handle is released as soon as its object has been added to another one, so only the
// references between the objects keep the parts alive. If one of the add or create functions held
// a plain pointer, the XML would lack a piece or the read would touch freed memory.
TEST_F(HandlesTest, HandlesReleasedRightAfterAddingLeaveTheModelWhole) {
    vyrt_handle root = newModel("asm");
    vyrt_handle part = newModel("bolt");
    // newRef uses its text as both the name and the path of the reference, which is why the XML is
    // searched for name="3" path="3".
    vyrt_handle ref = newRef("3", part);
    ASSERT_EQ(vyrt_add_refincadmodel(root, ref), 0);
    vyrt_release_object(part);
    vyrt_handle cs = nullptr;
    ASSERT_EQ(vyrt_create_cadcs(&cs, "QORBEL_A", "1(USERADDED)", kIdentity, kZero3), 0);
    ASSERT_EQ(vyrt_add_cadcs(root, cs), 0);
    vyrt_release_object(cs);
    vyrt_handle component = nullptr;
    // The component starts empty and gets its instance path one reference at a time. After the
    // next release, the reference is held by the root model and by this component.
    ASSERT_EQ(vyrt_create_assemcomp(&component), 0);
    ASSERT_EQ(vyrt_add_refincomp(component, ref), 0);
    vyrt_release_object(ref);
    vyrt_handle constraint = nullptr;
    // Type 1 appears in the XML as Concentric. The second component is null, which is allowed as
    // long as the other one is given.
    ASSERT_EQ(
        vyrt_create_constrain(&constraint, "", 1, component, nullptr, 3, 3, kZero3, kAxis, kZero3, kAxis), 0);
    vyrt_release_object(component);
    ASSERT_EQ(vyrt_add_constrain(root, constraint), 0);
    vyrt_release_object(constraint);
    vyrt_handle converter = nullptr;
    ASSERT_EQ(vyrt_create_cad2mb(&converter, root, "gen", "cad", "date", "user", "asm"), 0);
    // From here on the converter is the only handle left, and it has to keep the whole tree alive
    // through the root.
    vyrt_release_object(root);

    const std::string xml = xmlOf(converter);
    for (const char* piece : {"name=\"3\" path=\"3\" model=\"2\"", "<Model id=\"2\" name=\"bolt\"",
                              "<InstancePath path=\"3\"", "name=\"QORBEL_A\"", "type=\"Concentric\""})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;
    vyrt_release_object(converter);
    // The fixture checks that every toolkit object is gone.
}

// Every argument has a value of its own, so an argument handed to the wrong toolkit parameter shows
// up in the XML.
TEST_F(HandlesTest, EveryArgumentReachesItsOwnPlace) {
    // The tens digit tells the argument and the units digit the position in it: 11 to 16 are the
    // inertia, 21 to 23 the centre, 31 and 32 volume and area. A 61 found where 51 belongs
    // therefore means that the two positions of the constraint were swapped.
    const double inertia[6] = {11, 12, 13, 14, 15, 16};
    const double centre[3] = {21, 22, 23};
    const vyrt_vis_mat_prop visual = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    vyrt_handle root = newModel("asm");
    vyrt_handle part = nullptr;
    ASSERT_EQ(vyrt_create_cadmodel(&part, "bolt", 2.5, inertia, centre, 31, 32, "bolt.stl", &visual), 0);
    // The matrix is not symmetric, so a transposed copy would read 0,-1,0,1,0,0,0,0,1 and miss the
    // expected text.
    const double rotation[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double translation[3] = {41, 42, 43};
    vyrt_handle flexibleRef = nullptr;
    // The two references carry opposite flags, flexible 1 and fixed 0 here, 0 and 1 in the next
    // one. Swapped parameters would show up in both. Only this one has a visual.
    ASSERT_EQ(
        vyrt_create_cadmodelref(&flexibleRef, "first", "7", part, rotation, translation, 2, 1, 0, &visual),
        0);
    vyrt_handle fixedRef = nullptr;
    ASSERT_EQ(
        vyrt_create_cadmodelref(&fixedRef, "second", "8", part, rotation, translation, 3, 0, 1, nullptr), 0);
    ASSERT_EQ(vyrt_add_refincadmodel(root, flexibleRef), 0);
    ASSERT_EQ(vyrt_add_refincadmodel(root, fixedRef), 0);
    vyrt_handle component = nullptr;
    // The path "7" is looked up among the references already in root, so both have to be added
    // before this call. An unknown path gives status 1 and a null handle.
    ASSERT_EQ(vyrt_create_assemcomp_fromstr(&component, "7", root), 0);
    const double position1[3] = {51, 52, 53}, axis1[3] = {54, 55, 56};
    const double position2[3] = {61, 62, 63}, axis2[3] = {64, 65, 66};
    vyrt_handle constraint = nullptr;
    // Type 5 is written as Distance, geometry 2 as Plane and geometry 1 as Line. The null second
    // component comes out as component="false" on side 2, without an instance path.
    ASSERT_EQ(vyrt_create_constrain(&constraint, "mate", 5, component, nullptr, 2, 1, position1, axis1,
                                    position2, axis2),
              0);
    ASSERT_EQ(vyrt_add_constrain(root, constraint), 0);
    const double axes[9] = {71, 72, 73, 74, 75, 76, 77, 78, 79};
    const double origin[3] = {81, 82, 83};
    vyrt_handle cs = nullptr;
    ASSERT_EQ(vyrt_create_cadcs(&cs, "QORBEL_B", "2(USERADDED)", axes, origin), 0);
    ASSERT_EQ(vyrt_add_cadcs(root, cs), 0);
    vyrt_handle converter = nullptr;
    ASSERT_EQ(vyrt_create_cad2mb(&converter, root, "gen", "cad 9", "today", "kim", "asm"), 0);

    const std::string xml = xmlOf(converter);
    // Some pieces span several lines, with line breaks and indentation included, so a change in
    // the layout of the XML fails here as well. They also tie a child to its parent: the Visual
    // has to follow directly on the model named bolt.
    const char* const pieces[] = {
        "generator=\"gen\" cadVersion=\"cad 9\" dateTime=\"today\" user=\"kim\" modelName=\"asm\"",
        "name=\"bolt\" mass=\"2.5\" inertia=\"11,12,13,14,15,16\" centerOfMass=\"21,22,23\" volume=\"31\" "
        "area=\"32\" geometryFile=\"bolt.stl\">\n"
        "      <Visual colour=\"0.1,0.2,0.3\" ambient=\"0.4\" diffuse=\"0.5\" highlight=\"0.6\" "
        "shininess=\"0.7\" transparency=\"0.8\" reflection=\"0.9\"/>",
        "<ModelRef name=\"first\" path=\"7\" model=\"2\" rotation=\"0,1,0,-1,0,0,0,0,1\" "
        "translation=\"41,42,43\" scale=\"2\" flexible=\"true\" fixed=\"false\">",
        "<ModelRef name=\"second\" path=\"8\" model=\"2\" rotation=\"0,1,0,-1,0,0,0,0,1\" "
        "translation=\"41,42,43\" scale=\"3\" flexible=\"false\" fixed=\"true\"/>",
        "<Constraint name=\"mate\" type=\"Distance\">\n"
        "        <Side index=\"1\" geometry=\"Plane\" position=\"51,52,53\" axis=\"54,55,56\" "
        "component=\"true\">\n"
        "          <InstancePath path=\"7\" name=\"first\"/>\n"
        "        </Side>\n"
        "        <Side index=\"2\" geometry=\"Line\" position=\"61,62,63\" axis=\"64,65,66\" "
        "component=\"false\"/>",
        "<CoordinateSystem name=\"QORBEL_B\" secondName=\"2(USERADDED)\" axes=\"71,72,73,74,75,76,77,78,79\" "
        "origin=\"81,82,83\"/>",
    };
    for (const char* piece : pieces)
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;
    for (vyrt_handle h : {root, part, flexibleRef, fixedRef, component, constraint, cs, converter})
        vyrt_release_object(h);
}

// The handle got from a reference is an owner in its own right. Once part and ref are released it
// alone keeps the model alive, so the count has to be exactly 1 and the model still has to accept
// a file name.
TEST_F(HandlesTest, ModelOfAReferenceOutlivesTheReference) {
    vyrt_handle part = newModel("bolt");
    vyrt_handle ref = newRef("1", part);
    vyrt_release_object(part);
    vyrt_handle model = nullptr;
    ASSERT_EQ(vyrt_cadmodelref_getcadmodel(&model, ref), 0);
    vyrt_release_object(ref);
    EXPECT_EQ(vyr_toolkit::LiveObjects::count("CadModel"), 1u);
    EXPECT_EQ(vyrt_cadmodel_setfilename(model, "bolt_prt.stl"), 0);
    vyrt_release_object(model);
}

// A file error and a thrown error treat the text differently. When the file cannot be opened or
// written, the caller still gets the XML and has to release it despite the non-zero status; when
// the toolkit throws, the text is null.
TEST_F(HandlesTest, WriteXmlHandsOutTheTextWithAToolkitStatus) {
    vyrt_handle root = newModel("asm");
    vyrt_handle converter = nullptr;
    ASSERT_EQ(vyrt_create_cad2mb(&converter, root, "g", "c", "d", "u", "m"), 0);
    ASSERT_EQ(vyrt_set_tolerances(converter, 1e-4, 1e-3, 1e-9), 0);
    char* text = nullptr;
    // The folder "missing" is not created here, so opening the file fails after the XML has been
    // made.
    const std::string unwritable = host.folder() + "/missing/out.xml";
    EXPECT_EQ(vyrt_write_xml(&text, converter, unwritable.c_str()), VYRT_FILE_OPEN_ERROR);
    ASSERT_NE(text, nullptr);
    // The numbers are expected in their shorter form: 1e-04 is shorter than 0.0001, while 0.001 is
    // as long as 1e-03 and stays plain. Formatting with %g would give 0.0001 for the first one and
    // fail here.
    EXPECT_NE(std::string(text).find("linear=\"1e-04\" angular=\"0.001\" relative=\"1e-09\""),
              std::string::npos);
    // The release also sets the caller's pointer to null, so a second release of the same variable
    // does no harm.
    vyrt_release_buffer(&text);
    EXPECT_EQ(text, nullptr);

    CadFaults::failNext("Cad2MB::writeToXML", VYRT_FILE_WRITE_ERROR);
    EXPECT_EQ(vyrt_write_xml(&text, converter, ""), VYRT_FILE_WRITE_ERROR);
    EXPECT_NE(text, nullptr);
    vyrt_release_buffer(&text);

    CadFaults::throwNext("Cad2MB::writeToXML");
    // The preset is non-null on purpose: only then does the null below show that the function
    // cleared the pointer itself.
    text = reinterpret_cast<char*>(&root);
    EXPECT_EQ(vyrt_write_xml(&text, converter, ""), 1);
    EXPECT_EQ(text, nullptr);
    vyrt_release_object(converter);
    vyrt_release_object(root);
}

TEST_F(HandlesTest, UnitsOfTheProcessReachTheXml) {
    vyrt_handle root = newModel("asm");
    vyrt_handle converter = nullptr;
    ASSERT_EQ(vyrt_create_cad2mb(&converter, root, "g", "c", "d", "u", "m"), 0);
    // The units are set without a handle and after the converter was made, yet they reach its XML,
    // so they are looked up when writing and not stored at creation. The pair 3, 4 gives lbm and
    // in.
    EXPECT_EQ(vyrt_set_units(3, 4), 0);
    EXPECT_NE(xmlOf(converter).find("<Units mass=\"lbm\" length=\"in\"/>"), std::string::npos);
    vyrt_release_object(converter);
    vyrt_release_object(root);
}

// Runs without a fixture, so neither a host nor any object exists. Cleanup code may therefore
// release handles that were never filled in, as the TearDown of StatusTable does when its SetUp
// stops early.
TEST(Release, NullObjectAndNullTextAreAccepted) {
    EXPECT_EQ(vyrt_release_object(nullptr), 0);
    char* text = nullptr;
    EXPECT_EQ(vyrt_release_buffer(&text), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(vyrt_release_buffer(nullptr), 0);
}

// One table for the statuses of the model-building functions. Each case gets fresh handles of every
// kind and an out handle preset to a marker, and says what the out handle must be afterwards.
class StatusTable : public ApiTest {
  protected:
    // The order follows the dependencies: the reference and the converter need the model, the
    // constraint needs the component. This runs once for the whole table, so the cases share these
    // objects and a change made by one is seen by the later ones.
    void SetUp() override {
        ApiTest::SetUp();
        model = newModel("m");
        ref = newRef("1", model);
        ASSERT_EQ(vyrt_create_assemcomp(&comp), 0);
        ASSERT_EQ(vyrt_create_cadcs(&cs, "cs", "", kIdentity, kZero3), 0);
        ASSERT_EQ(vyrt_create_constrain(&cons, "c", 0, comp, nullptr, 2, 2, kZero3, kAxis, kZero3, kAxis), 0);
        ASSERT_EQ(vyrt_create_cad2mb(&conv, model, "g", "c", "d", "u", "m"), 0);
    }
    // The handles have to go before the base TearDown, which checks that no toolkit object is
    // left.
    void TearDown() override {
        for (vyrt_handle h : {model, ref, comp, cs, cons, conv})
            vyrt_release_object(h);
        ApiTest::TearDown();
    }

  public:
    // Public because the lambdas in the table reach the handles through a StatusTable reference,
    // and a derived test class may not use protected members of its base that way.
    vyrt_handle model = nullptr, ref = nullptr, comp = nullptr, cs = nullptr, cons = nullptr, conv = nullptr;
};

// What the call has to do to the out handle. Untouched means it was refused before anything was
// written, Null that the handle was cleared and the work then failed, New that it received an
// object, which the loop releases.
enum class Out { Untouched, Null, New };

struct Case {
    const char* what;
    const char* fault;  // toolkit operation made to throw, or null
    std::function<int(StatusTable&, vyrt_handle*)> call;
    // The value the lambda has to return. It is mostly the status of the call, but the cases that
    // read a flag return the flag itself.
    int status;
    Out out;
};

// For the create functions, the rows show a fixed order: arguments are checked first and leave the
// out handle alone, then it is cleared, then the toolkit object is made.
// vyrt_cadmodelref_getcadmodel differs and leaves it untouched even when the toolkit throws. The
// fixture has no test host, so the rows for vyrt_write_xml cover only calls refused for their
// arguments.
TEST_F(StatusTable, EveryFunctionReportsAsDocumented) {
    using T = StatusTable;
    const Case cases[] = {
        {"model", nullptr,
         [](T&, vyrt_handle* o) {
             return vyrt_create_cadmodel(o, "x", 1, kInertia, kZero3, 1, 1, "f", nullptr);
         },
         0, Out::New},
        {"model, null name", nullptr,
         [](T&, vyrt_handle* o) {
             return vyrt_create_cadmodel(o, nullptr, 1, kInertia, kZero3, 1, 1, "", nullptr);
         },
         1, Out::Untouched},
        {"model, null inertia", nullptr,
         [](T&, vyrt_handle* o) {
             return vyrt_create_cadmodel(o, "x", 1, nullptr, kZero3, 1, 1, "", nullptr);
         },
         1, Out::Untouched},
        {"model, toolkit throws", "CadModel",
         [](T&, vyrt_handle* o) {
             return vyrt_create_cadmodel(o, "x", 1, kInertia, kZero3, 1, 1, "", nullptr);
         },
         1, Out::Null},
        {"model reference", nullptr,
         [](T& t, vyrt_handle* o) {
             return vyrt_create_cadmodelref(o, "r", "2", t.model, kIdentity, kZero3, 1, 1, 0, nullptr);
         },
         0, Out::New},
        {"model reference of a component handle", nullptr,
         [](T& t, vyrt_handle* o) {
             // A handle of the wrong kind is recognised and refused with 1, before the out handle
             // is written.
             return vyrt_create_cadmodelref(o, "r", "2", t.comp, kIdentity, kZero3, 1, 0, 0, nullptr);
         },
         1, Out::Untouched},
        {"model reference, toolkit throws", "CadModelRef",
         [](T& t, vyrt_handle* o) {
             return vyrt_create_cadmodelref(o, "r", "2", t.model, kIdentity, kZero3, 1, 0, 0, nullptr);
         },
         1, Out::Null},
        {"model of a reference", nullptr,
         [](T& t, vyrt_handle* o) { return vyrt_cadmodelref_getcadmodel(o, t.ref); }, 0, Out::New},
        {"model of a reference, toolkit throws", "CadModelRef::getCadModel",
         [](T& t, vyrt_handle* o) { return vyrt_cadmodelref_getcadmodel(o, t.ref); }, 1, Out::Untouched},
        {"model of a model handle", nullptr,
         [](T& t, vyrt_handle* o) { return vyrt_cadmodelref_getcadmodel(o, t.model); }, 1, Out::Untouched},
        {"component, toolkit throws", "AssemComp",
         [](T&, vyrt_handle* o) { return vyrt_create_assemcomp(o); }, 1, Out::Null},
        {"component from path", nullptr,
         [](T& t, vyrt_handle* o) {
             // The component is built from a reference inside a temporary root. Both local handles
             // are released before the case returns, so the new component has to hold on to what
             // it needs.
             vyrt_handle root = newModel("root");
             vyrt_handle placed = newRef("4", t.model);
             vyrt_add_refincadmodel(root, placed);
             vyrt_release_object(placed);
             int status = vyrt_create_assemcomp_fromstr(o, "4", root);
             vyrt_release_object(root);
             return status;
         },
         0, Out::New},
        {"component from an unknown path", nullptr,
         [](T& t, vyrt_handle* o) { return vyrt_create_assemcomp_fromstr(o, "9", t.model); }, 1, Out::Null},
        {"constraint, both components null", nullptr,
         [](T&, vyrt_handle* o) {
             // Having no component at all has its own status, 5, while a null array or a handle of
             // the wrong kind gives 1.
             return vyrt_create_constrain(o, "c", 0, nullptr, nullptr, 2, 2, kZero3, kAxis, kZero3, kAxis);
         },
         5, Out::Untouched},
        {"constraint, second component only", nullptr,
         [](T& t, vyrt_handle* o) {
             return vyrt_create_constrain(o, "c", 5, nullptr, t.comp, 0, 1, kZero3, kAxis, kZero3, kAxis);
         },
         0, Out::New},
        {"constraint, unknown type values", nullptr,
         [](T& t, vyrt_handle* o) {
             // Type and geometry values outside the known ones are not an error here: 1000, -1 and
             // 99 still make a constraint.
             return vyrt_create_constrain(o, "c", 1000, t.comp, nullptr, -1, 99, kZero3, kAxis, kZero3,
                                          kAxis);
         },
         0, Out::New},
        {"constraint, component is a model handle", nullptr,
         [](T& t, vyrt_handle* o) {
             return vyrt_create_constrain(o, "c", 0, t.model, nullptr, 2, 2, kZero3, kAxis, kZero3, kAxis);
         },
         1, Out::Untouched},
        {"constraint, null axis", nullptr,
         [](T& t, vyrt_handle* o) {
             return vyrt_create_constrain(o, "c", 0, t.comp, nullptr, 2, 2, kZero3, nullptr, kZero3, kAxis);
         },
         1, Out::Untouched},
        {"constraint, toolkit throws", "Constrain",
         [](T& t, vyrt_handle* o) {
             return vyrt_create_constrain(o, "c", 0, t.comp, nullptr, 2, 2, kZero3, kAxis, kZero3, kAxis);
         },
         1, Out::Null},
        {"coordinate system, null second name", nullptr,
         [](T&, vyrt_handle* o) { return vyrt_create_cadcs(o, "cs", nullptr, kIdentity, kZero3); }, 1,
         Out::Untouched},
        {"converter of a reference handle", nullptr,
         [](T& t, vyrt_handle* o) { return vyrt_create_cad2mb(o, t.ref, "g", "c", "d", "u", "m"); }, 1,
         Out::Untouched},
        {"converter, toolkit throws", "Cad2MB",
         [](T& t, vyrt_handle* o) { return vyrt_create_cad2mb(o, t.model, "g", "c", "d", "u", "m"); }, 1,
         Out::Null},
        {"add reference", nullptr,
         [](T& t, vyrt_handle*) {
             // The reference points to the model of the fixture, so it needs another model to be
             // placed in. The next case adds it to that same model and gets 1, since the model
             // would then contain itself.
             vyrt_handle other = newModel("other");
             int status = vyrt_add_refincadmodel(other, t.ref);
             vyrt_release_object(other);
             return status;
         },
         0, Out::Untouched},
        {"add reference placing the model in itself", nullptr,
         [](T& t, vyrt_handle*) { return vyrt_add_refincadmodel(t.model, t.ref); }, 1, Out::Untouched},
        {"add reference, handles swapped", nullptr,
         [](T& t, vyrt_handle*) { return vyrt_add_refincadmodel(t.ref, t.model); }, 1, Out::Untouched},
        {"add reference to a component", nullptr,
         [](T& t, vyrt_handle*) { return vyrt_add_refincomp(t.comp, t.ref); }, 0, Out::Untouched},
        {"add constraint, null", nullptr,
         [](T& t, vyrt_handle*) { return vyrt_add_constrain(t.model, nullptr); }, 1, Out::Untouched},
        {"add coordinate system, toolkit throws", "CadModel::addCS",
         [](T& t, vyrt_handle*) { return vyrt_add_cadcs(t.model, t.cs); }, 1, Out::Untouched},
        {"file name, null", nullptr,
         [](T& t, vyrt_handle*) { return vyrt_cadmodel_setfilename(t.model, nullptr); }, 1, Out::Untouched},
        {"fixed flag set and read", nullptr,
         [](T& t, vyrt_handle*) {
             // Any non-zero value counts as set: 7 goes in and 1 is read back. The preset and the
             // -1 for a failed call cannot be mistaken for a flag.
             int flag = -1;
             if (vyrt_set_reffixedflag(t.ref, 7) != 0 || vyrt_get_reffixedflag(&flag, t.ref) != 0)
                 return -1;
             return flag;
         },
         1, Out::Untouched},
        {"flexible flag read back from creation", nullptr,
         [](T& t, vyrt_handle*) {
             // The getter's status is not looked at; a failed call would leave -1 here, which does
             // not match the expected 0.
             int flag = -1;
             vyrt_get_refflexibleflag(&flag, t.ref);
             return flag;
         },
         0, Out::Untouched},
        {"get flag, null out", nullptr,
         [](T& t, vyrt_handle*) { return vyrt_get_reffixedflag(nullptr, t.ref); }, 1, Out::Untouched},
        {"get flag of a model handle", nullptr,
         [](T& t, vyrt_handle*) {
             int flag = 0;
             return vyrt_get_refflexibleflag(&flag, t.model);
         },
         1, Out::Untouched},
        {"set flag, null handle", nullptr,
         [](T&, vyrt_handle*) { return vyrt_set_refflexibleflag(nullptr, 1); }, 1, Out::Untouched},
        {"units rejected, then a valid pair", nullptr,
         [](T&, vyrt_handle*) {
             // A rejected pair gives 6 and leaves the unit of the process invalid instead of
             // keeping the earlier one. The valid pair that follows makes it usable again for
             // whatever runs later.
             if (vyrt_set_units(1, 3) != 6 || vyr_toolkit::s_getDefaultCadUnit().isValid())
                 return -1;
             return vyrt_set_units(1, 2);
         },
         0, Out::Untouched},
        {"units, toolkit throws", "CadUnit::set", [](T&, vyrt_handle*) { return vyrt_set_units(0, 0); }, 1,
         Out::Untouched},
        {"tolerances of a model handle", nullptr,
         [](T& t, vyrt_handle*) { return vyrt_set_tolerances(t.model, 1, 1, 1); }, 1, Out::Untouched},
        {"write xml, null target", nullptr,
         [](T& t, vyrt_handle* o) { return vyrt_write_xml(reinterpret_cast<char**>(o), t.conv, nullptr); }, 1,
         Out::Untouched},
        {"write xml of a model handle", nullptr,
         [](T& t, vyrt_handle* o) { return vyrt_write_xml(reinterpret_cast<char**>(o), t.model, ""); }, 1,
         Out::Untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The address of a local is a non-null value that no create function can hand out, so an
        // untouched handle can be told from both a null and a new one.
        int marker = 0;
        vyrt_handle out = &marker;
        // Armed only now, so that the fault cannot hit the objects made in SetUp.
        if (c.fault != nullptr)
            CadFaults::throwNext(c.fault);
        EXPECT_EQ(c.call(*this, &out), c.status);
        // A fault that the call did not reach would otherwise go off in a later case.
        CadFaults::clear();
        switch (c.out) {
            case Out::Untouched:
                EXPECT_EQ(out, &marker);
                break;
            case Out::Null:
                EXPECT_EQ(out, nullptr);
                break;
            case Out::New:
                EXPECT_NE(out, &marker);
                EXPECT_NE(out, nullptr);
                vyrt_release_object(out);
                break;
        }
    }
}

}  // namespace
