/*
 * Checks which coordinate systems of a model become frames in the translated tree, and that their
 * origins and axes arrive unchanged. One assembly with frames on the root and on its part is
 * translated again for each row of options, and the names found on both levels are compared in
 * order.
 */
#include "TranslatorSupport.h"
#include "vyr_toolkit/CadCS.h"

using namespace translator_test;

namespace {

// Joins both names into one text, so that a single comparison covers the frame's name, its id and
// the order of the frames.
std::vector<std::string> frameNames(const vyr_toolkit::CadModel& model) {
    std::vector<std::string> names;
    for (const auto& cs : model.getCSs())
        names.push_back(cs->name + " " + cs->secondName);
    return names;
}

}  // namespace

TEST_F(TranslatorTest, FramesAreTakenWhenTheirNameBeginsWithThePrefixAndKeepTheirOwnLengths) {
    creo::Session session;
    // Microns make a wrong conversion visible: with the length factor of 0.001 the origin's 1000
    // would arrive as 1.
    creo::Model& root = session.addAssembly(L"ROOT", {L"um", 1, L"kg", L"micron", L"sec"});
    creo::Model& part = trianglePart(session, L"PART", root.units);
    root.addComponent(&part, L"", 1);
    creo::CoordinateSystem& top = root.addCoordinateSystem(L"QORBEL_TOP", 7);
    top.origin = {1000, 2000, 3000};
    top.x = {0, 1, 0};
    top.y = {-1, 0, 0};
    // Holds the prefix in the middle of its name, so a search anywhere in the text would wrongly
    // accept it.
    root.addCoordinateSystem(L"CS_QORBEL_INSIDE", 8);
    part.addCoordinateSystem(L"QORBEL_PART", 3);
    part.addCoordinateSystem(L"OTHER", 4);

    const struct {
        bool exportFrames;
        std::string prefix;
        std::vector<std::string> root;
        std::vector<std::string> part;
    } rows[] = {
        {true, "QORBEL_", {"QORBEL_TOP 7(USERADDED)"}, {"QORBEL_PART 3(USERADDED)"}},
        {true,
         "",
         {"QORBEL_TOP 7(USERADDED)", "CS_QORBEL_INSIDE 8(USERADDED)"},
         {"QORBEL_PART 3(USERADDED)", "OTHER 4(USERADDED)"}},
        {false, "", {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prefix);
        TranslateOptions options;
        options.exportFrames = row.exportFrames;
        options.framePrefix = row.prefix;
        Translation result = translate(root, folder.path(), options);
        ASSERT_EQ(result.status, 0);
        ASSERT_TRUE(result.tree);
        const vyr_toolkit::CadModel& tree = *result.tree->getRoot();
        EXPECT_EQ(frameNames(tree), row.root);
        EXPECT_EQ(frameNames(*instanceAt(tree, "1")->placedModel()), row.part);
        // With no frames expected there is no first element to read below.
        if (row.root.empty())
            continue;
        const vyr_toolkit::CadCS& cs = *tree.getCSs()[0];
        // The x, y and z axes follow one another, three numbers each. The z axis is not set above;
        // 0, 0, 1 is the cross product of the given x and y.
        const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(cs.axes[i], axes[i]);
        EXPECT_EQ(cs.origin[0], 1000);
        EXPECT_EQ(cs.origin[2], 3000);
    }
}
