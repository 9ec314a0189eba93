/*
 * Checks which models get an STL file, under what name and scale, and what happens when writing
 * one fails. The session records each export request, so the tests compare three things: the file
 * name held in the tree, the requests made and the files on disk. Whether an assembly is flexible
 * decides the level at which geometry is written: a rigid one gets a single file for all it holds,
 * a flexible one leaves it to its parts.
 */
#include <filesystem>

#include "TranslatorSupport.h"

using namespace translator_test;

namespace {

const creo::UnitSystem kInch{L"ips", 1, L"lbm", L"in", L"sec"};

// Only requests that really produced the file are counted, so failed attempts under the same name
// do not add to the number.
int written(const creo::Session& session, const std::string& file) {
    int n = 0;
    for (const creo::ExportCall& call : session.exportCalls())
        n += call.fileName == file && call.written;
    return n;
}

// A missing instance gives a marker text and not an empty one, because empty already means that
// the instance exists without a file of its own.
std::string geometryOf(const vyr_toolkit::CadModel& root, const std::string& path) {
    const vyr_toolkit::CadModelRef* ref = instanceAt(root, path);
    return ref ? ref->placedModel()->geomFileName : "<no instance " + path + ">";
}

}  // namespace

// Each row: where a model sits, the file it gets (empty: none of its own) and the scale Creo is
// asked to write it with.
TEST_F(TranslatorTest, StlFilesPerPartAndPerRigidSubAssemblyWithTheExportersCharacterReplacement) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& bolt = trianglePart(session, L"Bolt");
    // Slash, backslash and comma are each replaced by a hyphen in the file name, which gives
    // PIN-A-B-2_prt.stl.
    creo::Model& marked = trianglePart(session, L"PIN/A\\B,2");
    creo::Model& inch = trianglePart(session, L"INCH_PLATE", kInch);
    creo::Model& rigid = session.addAssembly(L"RIGID_SUB");
    creo::Model& flexible = session.addAssembly(L"FLEX_SUB");
    creo::Model& nested = session.addAssembly(L"NESTED");
    root.addComponent(&bolt, L"", 1);
    root.addComponent(&marked, L"", 2);
    root.addComponent(&inch, L"", 3);
    root.addComponent(&rigid, L"", 4);
    rigid.addComponent(&bolt, L"", 1);
    rigid.addComponent(&inch, L"", 2);
    root.addComponent(&flexible, L"", 5);
    flexible.addComponent(&nested, L"", 1);
    nested.addComponent(&bolt, L"", 1);
    // This one loose part, two levels down, makes both NESTED and FLEX_SUB flexible, while
    // RIGID_SUB has no such part and stays whole.
    nested.addComponent(&marked, L"", 2).underconstrained = true;

    Translation result = translate(root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    const vyr_toolkit::CadModel& tree = *result.tree->getRoot();
    const struct {
        std::string path;
        std::string file;
        double scale;
    } rows[] = {
        {"1", "Bolt_prt.stl", 1},
        {"2", "PIN-A-B-2_prt.stl", 1},
        {"3", "INCH_PLATE_prt.stl", 25.4},
        {"4", "RIGID_SUB_asm.stl", 1},
        {"4/1", "", 0},
        {"4/2", "", 0},
        {"5", "", 0},
        {"5/1", "", 0},
        {"5/1/1", "Bolt_prt.stl", 1},
        {"5/1/2", "PIN-A-B-2_prt.stl", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(geometryOf(tree, row.path), row.file);
        if (row.file.empty())
            continue;
        EXPECT_TRUE(std::filesystem::exists(folder.file(row.file)));
        // The same file can be requested more than once, so it is enough that one request has the
        // right scale. The inch plate needs 25.4 on the diagonal because the root is in
        // millimetres.
        bool asked = false;
        for (const creo::ExportCall& call : session.exportCalls())
            if (call.fileName == row.file && call.transform[0][0] == row.scale &&
                call.transform[2][2] == row.scale && call.transform[3][3] == 1 && call.transform[3][0] == 0)
                asked = true;
        EXPECT_TRUE(asked);
    }
    // The parts of the flexible sub-assembly get files of their own, each instance its own write;
    // both enclosing references became flexible.
    EXPECT_EQ(written(session, "Bolt_prt.stl"), 2);
    EXPECT_TRUE(instanceAt(tree, "5")->isFlexible);
    EXPECT_TRUE(instanceAt(tree, "5/1")->isFlexible);
    EXPECT_FALSE(instanceAt(tree, "4")->isFlexible);
    // Four distinct names are left on disk: the bolt, the pin, the inch plate and the rigid
    // sub-assembly. Repeated writes reuse the same name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              4);
}

TEST_F(TranslatorTest, StlRetriesWithCoarserQualityThenWithoutOptionsAndWarnsWhenAllFail) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& retried = trianglePart(session, L"RETRIED");
    creo::Model& refused = trianglePart(session, L"REFUSED");
    root.addComponent(&retried, L"", 1);
    root.addComponent(&refused, L"", 2);
    // Two failures use up the first two attempts, so this part succeeds with the third and last
    // one, while the other part is refused each time.
    session.failures().failTimes("ProIntfSliceFileWithOptionsMdlnameExport", 2, "RETRIED");
    session.failures().fail("ProIntfSliceFileWithOptionsMdlnameExport", "REFUSED");

    Translation result = translate(root, folder.path());
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.tree);
    EXPECT_EQ(geometryOf(*result.tree->getRoot(), "1"), "RETRIED_prt.stl");
    // The instance stays in the tree when no file could be written; only its file name is empty.
    EXPECT_EQ(geometryOf(*result.tree->getRoot(), "2"), "");
    std::vector<std::tuple<std::string, double, double, double, int>> attempts;
    for (const creo::ExportCall& call : session.exportCalls()) {
        EXPECT_EQ(call.type, 11);
        attempts.emplace_back(call.model, call.quality[0], call.quality[1], call.quality[2], call.flags);
    }
    using A = std::tuple<std::string, double, double, double, int>;
    // Each part goes through the same three steps: first quality 0, then coarser quality 2 with
    // the same flags, then flags 0. RETRIED also shows all three because just the last one worked.
    EXPECT_EQ(attempts, (std::vector<A>{A{"RETRIED", 0, 0.5, 0, 56}, A{"RETRIED", 2, 0.5, 1, 56},
                                        A{"RETRIED", 2, 0.5, 1, 0}, A{"REFUSED", 0, 0.5, 0, 56},
                                        A{"REFUSED", 2, 0.5, 1, 56}, A{"REFUSED", 2, 0.5, 1, 0}}));
    // A part that succeeds after retries gives no warning, so the only message names REFUSED.
    ASSERT_EQ(session.messages().entries().size(), 1u);
    EXPECT_EQ(session.messages().entries()[0].key, "Dorvantrelle STLFailWarn %0s");
    EXPECT_EQ(session.messages().entries()[0].argument, "REFUSED");
}
