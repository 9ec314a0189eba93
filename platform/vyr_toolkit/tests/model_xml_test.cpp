// The toolkit's XML form of a model: round trips, and inputs that must be refused without harm.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "vyr_toolkit/LiveObjects.h"
#include "vyr_toolkit/MBModel.h"
#include "vyr_toolkit/SubsystemRef.h"

namespace {

using namespace vyr_toolkit;

// A scratch directory for one test, named with two random numbers so that parallel runs do not
// collide. The destructor removes it with all its content, also when a failed ASSERT leaves the
// test early.
class Folder {
  public:
    Folder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("vyr_toolkit_xml_" + std::to_string(seed()) + "_" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& content) const {
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // file before the path is returned.
        std::ofstream(file(name), std::ios::binary) << content;
        return file(name);
    }

  private:
    std::filesystem::path path_;
};

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Builds the smallest model the tests share: one body with one frame, and a ground that uses the
// same frame object. The values matter beyond this function, because validWith searches the
// written text for pieces such as mass="1", number="3" and the nine inertia values; changing them
// here breaks those cases.
boost::shared_ptr<MBModel> smallModel() {
    boost::shared_ptr<Subsystem> top(new Subsystem("top"));
    boost::shared_ptr<Body> body(
        new Body("b", 1, VYRT_KG, kIdentity, VYRT_KG_M2, 1, VYRT_M3, 1, VYRT_M2, "b.stl"));
    boost::shared_ptr<Frame> frame(new Frame("f", 3, VYRT_MM));
    body->addLink(frame);
    boost::shared_ptr<BodyRef> ref(new BodyRef("r", body));
    top->addBodyRef(ref);
    top->addGround(boost::shared_ptr<Ground>(new Ground("g", frame)));
    boost::shared_ptr<MBModel> model(new MBModel("m", "src", "1", "me", "today", top));
    return model;
}

std::string textOf(const MBModel& model) {
    std::string text;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(model.writeToXMLText(text), VYRT_NO_ERROR);
    return text;
}

// A valid file with one piece replaced.
std::string validWith(const std::string& from, const std::string& to) {
    std::string text = textOf(*smallModel());
    // Only the first occurrence is replaced. A piece that is not found fails the test by name, so
    // a change of the written form cannot quietly turn a bad input back into a valid one; the text
    // is then returned as it is, since replace at npos would throw.
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The name mixes markup characters and both quotes with a tab, a line feed and a carriage return.
// XML parsers turn raw white space of that kind in attribute values into spaces, so it survives
// there only when written as character references.
TEST(ModelXml, TextRoundTripsExactlyWithAwkwardNames) {
    auto model = smallModel();
    model->getTopSubsystem()->setName("a<b>&\"c'\td\ne\r");
    model->getTopSubsystem()->rigid = true;
    std::string first = textOf(*model);
    // Starts as an error so that the success checked below must have been set by the reader.
    VyrtError status = VYRT_UNKNOWN_ERROR;
    auto read = MBModel::readFromXMLBuffer(status, first.data(), first.size(), MechanismSimplifier::KEEP_ALL);
    ASSERT_EQ(status, VYRT_NO_ERROR);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getTopSubsystem()->getName(), "a<b>&\"c'\td\ne\r");
    EXPECT_TRUE(read->getTopSubsystem()->rigid);
    // Writing the read model again compares everything the writer puts out at once, including
    // values that have no check of their own.
    EXPECT_EQ(textOf(*read), first);
}

TEST(ModelXml, SharedObjectsStaySharedAfterReading) {
    std::string text = textOf(*smallModel());
    VyrtError status;
    auto read = MBModel::readFromXMLBuffer(status, text.data(), text.size(), MechanismSimplifier::KEEP_ALL);
    ASSERT_TRUE(read);
    auto top = read->getTopSubsystem();
    // Compares pointers, not content: the ground and the body must end up with one frame object,
    // not two equal copies.
    EXPECT_EQ(top->getGroundAt(0)->getFrame(), top->getBodyRefAt(0)->getBody()->getLinkAt(0));
}

TEST(ModelXml, ParentLinksRoundTripWithTheirKindAndSharing) {
    std::string text;
    {
        // The block releases the original objects before reading, so only the text carries the
        // model over. The owner hangs on the body and the ground purely as their parent, and the
        // site purely as the owner's parent, so the writer has to follow parent links out of the
        // subsystem tree to include them.
        auto model = smallModel();
        auto top = model->getTopSubsystem();
        boost::shared_ptr<MBBase> owner(new Subsystem("owner"));
        boost::shared_ptr<MBBase> site(new MBBase("site"));
        owner->setParent(site);
        top->getBodyRefAt(0)->getBody()->setParent(owner);
        top->getGroundAt(0)->setParent(owner);
        text = textOf(*model);
    }
    VyrtError status = VYRT_UNKNOWN_ERROR;
    auto read = MBModel::readFromXMLBuffer(status, text.data(), text.size(), MechanismSimplifier::KEEP_ALL);
    ASSERT_EQ(status, VYRT_NO_ERROR);
    ASSERT_TRUE(read);
    auto top = read->getTopSubsystem();
    auto bodyParent = top->getBodyRefAt(0)->getBody()->getParent();
    ASSERT_TRUE(bodyParent);
    EXPECT_EQ(bodyParent->getName(), "owner");
    // The owner was held through a base pointer when written, so its concrete type has to come
    // from the text.
    EXPECT_TRUE(boost::dynamic_pointer_cast<Subsystem>(bodyParent));
    // Two children named the same parent, and both must get the same object back.
    EXPECT_EQ(top->getGroundAt(0)->getParent(), bodyParent);
    ASSERT_TRUE(bodyParent->getParent());
    EXPECT_EQ(bodyParent->getParent()->getName(), "site");
    // The top had no parent when written and must not gain one.
    EXPECT_FALSE(top->getParent());
    EXPECT_EQ(textOf(*read), text);
}

TEST(ModelXml, ParentsThatFormACircleAreRefused) {
    // The circles are, in order, two nodes that are each other's parent, a node that is its own
    // parent, and a ground whose parent is the subsystem holding it. The last text has no circle:
    // its parent id names nothing in the file, which must end in the same parse error.
    const std::string cases[] = {
        "<MultibodyModel format=\"1\"><Node id=\"a\" parent=\"b\"/><Node id=\"b\" "
        "parent=\"a\"/></MultibodyModel>",
        "<MultibodyModel format=\"1\"><Node id=\"a\" parent=\"a\"/></MultibodyModel>",
        // A parent that holds its child keeps both alive for ever.
        "<MultibodyModel format=\"1\" top=\"s\"><Subsystem id=\"s\" rigid=\"0\"><Ground "
        "ref=\"g\"/></Subsystem>"
        "<Ground id=\"g\" parent=\"s\"/></MultibodyModel>",
        "<MultibodyModel format=\"1\"><Node id=\"a\" parent=\"nobody\"/></MultibodyModel>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        VyrtError status = VYRT_NO_ERROR;
        EXPECT_FALSE(
            MBModel::readFromXMLBuffer(status, text.data(), text.size(), MechanismSimplifier::KEEP_ALL));
        EXPECT_EQ(status, VYRT_FILE_PARSE_ERROR);
        // A null result alone would not show a leak. Objects left holding each other would still
        // be counted here.
        EXPECT_EQ(LiveObjects::total(), 0u);
    }
}

TEST(ModelXml, SimplifierOptionsDropEmptySubsystemsAndBareJoints) {
    auto model = smallModel();
    auto top = model->getTopSubsystem();
    // smallModel has no subsystem references and no joints, so the one reference to an empty
    // subsystem and the one joint added here account for the full counts of 1 and 1 below.
    top->addSubsystemRef(boost::shared_ptr<SubsystemRef>(
        new SubsystemRef("empty", boost::shared_ptr<Subsystem>(new Subsystem("e")))));
    const double zero[3] = {0, 0, 0};
    top->addJoint(boost::shared_ptr<Joint>(
        new Joint(model, top->getBodyRefAt(0), top->getGroundAt(0), zero, zero, VYRT_MM, "bare")));
    std::string text = textOf(*model);
    struct Case {
        MechanismSimplifier::Option option;
        std::size_t references;
        std::size_t joints;
    } cases[] = {{MechanismSimplifier::KEEP_ALL, 1, 1},
                 {MechanismSimplifier::DROP_EMPTY_SUBSYSTEMS, 0, 1},
                 {MechanismSimplifier::DROP_EMPTY_SUBSYSTEMS_AND_JOINTS, 0, 0}};
    // The same text is read under each option, so the dropping happens while reading. The counts
    // of references and joints go from 1 and 1, to 0 and 1, to 0 and 0, each option removing one
    // kind more than the one before.
    for (const auto& c : cases) {
        VyrtError status;
        auto read = MBModel::readFromXMLBuffer(status, text.data(), text.size(), c.option);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->getTopSubsystem()->getSubsystemRefCount(), c.references);
        EXPECT_EQ(read->getTopSubsystem()->getJointCount(), c.joints);
    }
}

// Every bad input gives no model, a status other than success, and leaves no toolkit object behind.
TEST(ModelXml, BadInputsAreRefusedWhole) {
    // 200000 open elements that are never closed. A reader that recursed once for each level could
    // run out of stack here instead of reporting an error.
    std::string deep = "<MultibodyModel format=\"1\">";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    // The model is a temporary that ends with this statement; only its text is kept, so the
    // live-object total starts from zero in the loop below.
    std::string valid = textOf(*smallModel());
    struct Case {
        const char* what;
        std::string text;
    };
    // The cases go from broken XML, through document types, to well-formed files with bad values
    // or links. The entity b expands to only 8 times 10, or 80, characters, so size is no reason
    // to refuse it. 1e999 is beyond the range of a double, and 99999999999 beyond a 32-bit
    // integer. The case for a top of the wrong kind turns top="N" into top="1" x="N": id 1 is the
    // frame that the link refers to, and the old id moves into an extra attribute.
    std::vector<Case> cases = {
        {"empty", ""},
        {"not XML", "this is not xml"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"unclosed root", valid.substr(0, valid.rfind("</"))},
        {"wrong root", "<Model format=\"1\"/>"},
        {"wrong format", validWith("format=\"1\"", "format=\"2\"")},
        {"document type with entities",
         "<!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<MultibodyModel format=\"1\" name=\"&b;\"/>"},
        {"external entity",
         "<!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><MultibodyModel format=\"1\" "
         "name=\"&x;\"/>"},
        {"deep nesting", deep},
        {"huge number", validWith("mass=\"1\"", "mass=\"1e999\"")},
        {"number with trailing text", validWith("mass=\"1\"", "mass=\"1kg\"")},
        {"number of the wrong type", validWith("mass=\"1\"", "mass=\"heavy\"")},
        {"integer out of range", validWith("number=\"3\"", "number=\"99999999999\"")},
        {"too few values", validWith("inertia=\"1,0,0,0,1,0,0,0,1\"", "inertia=\"1,0,0\"")},
        {"too many values", validWith("inertia=\"1,0,0,0,1,0,0,0,1\"", "inertia=\"1,0,0,0,1,0,0,0,1,5\"")},
        {"unknown unit", validWith("massUnit=\"kg\"", "massUnit=\"stone\"")},
        {"reference to nothing", validWith("<Link ref=\"1\"", "<Link ref=\"77\"")},
        {"reference of the wrong kind", validWith("<Link ref=\"1\"", "<Link ref=\"2\"")},
        {"repeated id", validWith("id=\"2\"", "id=\"1\"")},
        {"unknown element", validWith("<Ground ", "<Mystery ")},
        {"bad rigid flag", validWith("rigid=\"0\"", "rigid=\"yes\"")},
        {"top of the wrong kind", validWith("top=\"", "top=\"1\" x=\"")},
        {"subsystem holding itself",
         "<MultibodyModel format=\"1\" top=\"s\"><Subsystem id=\"s\" rigid=\"0\"><SubsystemRef "
         "ref=\"r\"/></Subsystem>"
         "<SubsystemRef id=\"r\" subsystem=\"s\" rotation=\"1,0,0,0,1,0,0,0,1\" translation=\"0,0,0\" "
         "scale=\"1\"/>"
         "</MultibodyModel>"},
        {"joint based on its own subsystem",
         "<MultibodyModel format=\"1\" top=\"s\"><Subsystem id=\"s\" rigid=\"0\"><Joint "
         "ref=\"j\"/></Subsystem>"
         "<Joint id=\"j\" type=\"Weld\" base=\"s\"/></MultibodyModel>"},
        {"text inside an element", validWith("<Link ref=\"1\" />", "<Link ref=\"1\">x</Link>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as success, so a reader that returns null without setting the status is caught.
        VyrtError status = VYRT_NO_ERROR;
        auto model =
            MBModel::readFromXMLBuffer(status, c.text.data(), c.text.size(), MechanismSimplifier::KEEP_ALL);
        EXPECT_FALSE(model);
        // The cases fail at different stages, so this asks only for some error and leaves open
        // which one.
        EXPECT_NE(status, VYRT_NO_ERROR);
        EXPECT_EQ(LiveObjects::total(), 0u);
    }
}

TEST(ModelXml, FilesThatCannotBeReadAreRefused) {
    Folder folder;
    std::string fifo = folder.file("pipe.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // would block a reader that waits for a writer
    std::filesystem::create_directory(folder.file("dir.xml"));
    std::string valid = textOf(*smallModel());
    // Each path fails for its own reason: nothing there, a folder, a pipe without a writer, a
    // device that never reaches its end, and an empty name. All must give the open error, and the
    // pipe and the device must do so without the reader waiting or reading on for ever.
    for (const std::string& path : {folder.file("missing.xml"), folder.file("dir.xml"), fifo,
                                    std::string("/dev/zero"), std::string()}) {
        SCOPED_TRACE(path);
        VyrtError status = VYRT_NO_ERROR;
        EXPECT_FALSE(MBModel::readFromXML(status, path, MechanismSimplifier::KEEP_ALL));
        EXPECT_EQ(status, VYRT_FILE_OPEN_ERROR);
    }
    VyrtError status = VYRT_UNKNOWN_ERROR;
    EXPECT_TRUE(MBModel::readFromXML(status, folder.write("ok.xml", valid), MechanismSimplifier::KEEP_ALL));
    EXPECT_EQ(status, VYRT_NO_ERROR);
    // The first 100 characters can be opened and read but break off inside the document, which
    // separates the parse error from the open error above.
    EXPECT_FALSE(MBModel::readFromXML(status, folder.write("cut.xml", valid.substr(0, 100)),
                                      MechanismSimplifier::KEEP_ALL));
    EXPECT_EQ(status, VYRT_FILE_PARSE_ERROR);
}

TEST(ModelXml, WritingReplacesWholeOrLeavesNothing) {
    Folder folder;
    auto model = smallModel();
    std::string path = folder.file("m.xml");
    ASSERT_EQ(model->writeToXML(path), VYRT_NO_ERROR);
    // The new name makes the second text differ from the first, so the comparison below fails if
    // the old file stays in place.
    model->getTopSubsystem()->setName("renamed");
    ASSERT_EQ(model->writeToXML(path), VYRT_NO_ERROR);
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, textOf(*model));
    // An empty name gives the folder itself. One entry means that m.xml is there and no temporary
    // file is beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("")), {}), 1);  // no leftovers

    // The parent folder does not exist, so the failure comes at opening and not at writing.
    EXPECT_EQ(model->writeToXML(folder.file("no/such/folder.xml")), VYRT_FILE_OPEN_ERROR);
    std::filesystem::create_directory(folder.file("busy"));
    // The file inside keeps the folder from being removed as an empty one, so the target cannot be
    // replaced by the written file.
    std::ofstream(folder.file("busy/inside")) << "x";
    EXPECT_EQ(model->writeToXML(folder.file("busy")), VYRT_FILE_WRITE_ERROR);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("busy")));
    // The two entries are m.xml and busy; a third would be a remainder of the failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("")), {}), 2);
}

}  // namespace
