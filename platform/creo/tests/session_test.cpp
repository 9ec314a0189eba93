/*
 * Tests the simulated session through the toolkit calls that work on it. A session becomes the
 * context for those calls when it is constructed, so a test builds one first and then calls the C
 * functions with handles from its models. The tests cover injected failures, feature visits,
 * placements with unit scale, allocation counts, constraint handles and logged messages. The last
 * two fill the lookup tables with thousands of entries to check that growth and removal lose
 * nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "creo/Session.h"
#include "creo_toolkit/Toolkit.h"

namespace {

// The session comes first because the model references are initialised from it. ROOT keeps the
// default units while SUB and BOLT are in inches, which gives the placement test a scale to check.
struct Fixture {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& sub = session.addAssembly(L"SUB", {L"inch", 1, L"lbm", L"in", L"sec"});
    creo::Model& bolt = session.addPart(L"BOLT", {L"inch", 1, L"lbm", L"in", L"sec"});
};

// Travels through the visit as its ProAppData, so it must outlive the ProSolidFeatVisit call.
struct Visit {
    std::vector<int> ids;
    std::vector<int> nestedIds;
    bool nest = false;
};

// Visit action that records ids and, when asked, visits the component's model from inside the
// running visit. Returning PRO_TK_NO_ERROR lets the visit go on to the next feature.
ProError collect(ProFeature* feature, ProError, ProAppData data) {
    auto* visit = static_cast<Visit*>(data);
    visit->ids.push_back(feature->id);
    ProMdl model = nullptr;
    // A datum feature has no model, so the call fails for it and it adds no nested ids.
    if (visit->nest && ProAsmcompMdlGet(feature, &model) == PRO_TK_NO_ERROR) {
        // nest is false in a fresh Visit, which stops the descent after one level.
        Visit inner;
        ProSolidFeatVisit(model, collect, nullptr, &inner);
        visit->nestedIds.insert(visit->nestedIds.end(), inner.ids.begin(), inner.ids.end());
    }
    return PRO_TK_NO_ERROR;
}

}  // namespace

TEST(CreoSession, FailuresHitTheNamedCallAndObjectOnly) {
    Fixture f;
    f.root.addComponent(&f.bolt, L"A", 1);
    f.root.addComponent(&f.bolt, L"B", 2);
    // The key is the assembly name and the component id, so component 1 is not affected.
    f.session.failures().fail("ProAsmcompMdlGet", "ROOT:2");
    ProAsmcomp first{PRO_FEATURE, 1, f.root.handle()};
    ProAsmcomp second{PRO_FEATURE, 2, f.root.handle()};
    ProMdl model = nullptr;
    EXPECT_EQ(ProAsmcompMdlGet(&first, &model), PRO_TK_NO_ERROR);
    EXPECT_EQ(model, f.bolt.handle());
    EXPECT_EQ(ProAsmcompMdlGet(&second, &model), PRO_TK_GENERAL_ERROR);
    ProBoolean frozen;
    // The same component answers another call, so the failure is tied to the call as well as to
    // the object.
    EXPECT_EQ(ProAsmcompIsFrozen(&second, &frozen), PRO_TK_NO_ERROR);
    // One success and one injected failure: failed calls are counted too.
    EXPECT_EQ(f.session.callCount("ProAsmcompMdlGet"), 2u);
}

TEST(CreoSession, FailAfterLetsTheFirstCallsThroughThenFailsSoManyTimes) {
    Fixture f;
    // Two calls pass, the next one fails, and after that calls pass again, so four calls give
    // good, good, error, good.
    f.session.failures().failAfter("ProMdlTypeGet", 2, 1);
    ProMdlType type;
    std::vector<ProError> statuses;
    for (int i = 0; i < 4; ++i)
        statuses.push_back(ProMdlTypeGet(f.bolt.handle(), &type));
    EXPECT_EQ(statuses, (std::vector<ProError>{PRO_TK_NO_ERROR, PRO_TK_NO_ERROR, PRO_TK_GENERAL_ERROR,
                                               PRO_TK_NO_ERROR}));
}

TEST(CreoSession, VisitsKeepOrderAndNest) {
    Fixture f;
    f.root.addComponent(&f.sub, L"S", 5);
    f.root.addFeature(PRO_FEAT_DATUM, 7);
    f.sub.addComponent(&f.bolt, L"B1", 1);
    f.sub.addComponent(&f.bolt, L"B2", 2);
    Visit visit;
    visit.nest = true;
    ASSERT_EQ(ProSolidFeatVisit(f.root.handle(), collect, nullptr, &visit), PRO_TK_NO_ERROR);
    EXPECT_EQ(visit.ids, (std::vector<int>{5, 7}));
    // The ids 1 and 2 come from SUB. They were collected while the visit of ROOT was still
    // running, and that visit still went on to 7.
    EXPECT_EQ(visit.nestedIds, (std::vector<int>{1, 2}));
}

TEST(CreoSession, PlacementCarriesTheUnitScaleAndPathsCompose) {
    Fixture f;
    // SUB (inch) in ROOT (mm) at x = 100 mm, turned 90 degrees about z; BOLT (inch) in SUB at 1 in.
    creo::Component& s = f.root.addComponent(&f.sub, L"S", 5);
    // Rows hold the component's axes in the assembly and the last row its origin. Row 0 is (0, 1,
    // 0), so SUB's x axis points along ROOT's y.
    s.placement = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {100, 0, 0, 1}}};
    f.sub.addComponent(&f.bolt, L"B", 1).at(1, 0, 0);

    // The length given to ProAsmcomppathInit decides how much of this is used: 1 stops at SUB, 2
    // goes on to the bolt.
    ProIdTable ids = {5, 1};
    ProAsmcomppath path;
    ASSERT_EQ(ProAsmcomppathInit(f.root.handle(), ids, 1, &path), PRO_TK_NO_ERROR);
    ProMatrix m;
    ASSERT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m), PRO_TK_NO_ERROR);
    // The axis entry 1 times 25.4 mm per inch.
    EXPECT_DOUBLE_EQ(m[0][1], 25.4);
    EXPECT_DOUBLE_EQ(m[1][0], -25.4);
    // The origin is already in ROOT's millimetres and is not scaled.
    EXPECT_DOUBLE_EQ(m[3][0], 100);

    ASSERT_EQ(ProAsmcomppathInit(f.root.handle(), ids, 2, &path), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m), PRO_TK_NO_ERROR);
    // The bolt's origin: 1 in along SUB's x axis, which points along ROOT's y.
    EXPECT_DOUBLE_EQ(m[3][0], 100);
    // One inch along SUB's x becomes 25.4 mm along ROOT's y. SUB and BOLT share a unit, so the
    // scale is applied once.
    EXPECT_DOUBLE_EQ(m[3][1], 25.4);
    ProMatrix back;
    ASSERT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_FALSE, back), PRO_TK_NO_ERROR);
    // ROOT's origin lies 25.4 mm back along ROOT's y, which is the bolt's x axis, so the inverse
    // gives x = -1 inch. Times 25.4 that is -25.4.
    EXPECT_NEAR(back[3][0] * 25.4, -25.4, 1e-12);  // ROOT's origin seen from the bolt, in inches
}

TEST(CreoSession, AllocationsAreCountedUntilFreed) {
    Fixture f;
    creo::Component& c = f.root.addComponent(&f.bolt, L"B", 1);
    c.constraints.emplace_back().type = PRO_ASM_MATE;
    creo::Constraint& ignored = c.constraints.emplace_back();
    ignored.type = PRO_ASM_ALIGN;
    // An ignored constraint is still listed and counted; the caller has to read this attribute to
    // skip it.
    ignored.attributes = PRO_ASM_CONSTR_ATTR_IGNORE;
    f.bolt.versionStamp = "3";
    ProAsmcomp component{PRO_FEATURE, 1, f.root.handle()};
    ProAsmcompconstraint* constraints = nullptr;
    ASSERT_EQ(ProAsmcompConstraintsGet(&component, &constraints), PRO_TK_NO_ERROR);
    int size = 0;
    ASSERT_EQ(ProArraySizeGet(constraints, &size), PRO_TK_NO_ERROR);
    EXPECT_EQ(size, 2);
    int attributes = 0;
    ASSERT_EQ(ProAsmcompconstraintAttributesGet(constraints[1], &attributes), PRO_TK_NO_ERROR);
    EXPECT_EQ(attributes, PRO_ASM_CONSTR_ATTR_IGNORE);

    ProVerstamp stamp;
    // The stamp is allocated first and then filled from the model, so one free is enough for it.
    ASSERT_EQ(ProVerstampAlloc(&stamp), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProMdlVerstampGet(f.bolt.handle(), &stamp), PRO_TK_NO_ERROR);
    char* text = nullptr;
    ASSERT_EQ(ProVerstampStringGet(stamp, &text), PRO_TK_NO_ERROR);
    EXPECT_STREQ(text, "3");
    EXPECT_GT(f.session.liveAllocations(), 0u);

    // The string, the stamp and the array are counted separately, so each needs its own free
    // before the count reaches zero.
    ProVerstampStringFree(&text);
    ProVerstampFree(&stamp);
    ProAsmcompconstraintArrayFree(constraints);
    EXPECT_EQ(f.session.liveAllocations(), 0u);
    EXPECT_EQ(ProVerstampFree(&stamp), PRO_TK_BAD_INPUTS);  // freed twice
}

// Every query of a component's constraints hands out the same handles; each stays usable while any
// array holds it, answers for its own constraint and index, and is refused once the last array
// holding it is freed.
TEST(CreoSession, ConstraintHandlesLiveWhileAnyArrayHoldsThem) {
    Fixture f;
    creo::Component& c = f.root.addComponent(&f.bolt, L"B", 1);
    c.constraints.emplace_back().type = PRO_ASM_MATE;
    c.constraints.emplace_back().type = PRO_ASM_ALIGN;
    ProAsmcomp component{PRO_FEATURE, 1, f.root.handle()};
    ProAsmcompconstraint* first = nullptr;
    ProAsmcompconstraint* second = nullptr;
    ASSERT_EQ(ProAsmcompConstraintsGet(&component, &first), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProAsmcompConstraintsGet(&component, &second), PRO_TK_NO_ERROR);
    // The arrays are separate allocations, but the handles in them are the same.
    ASSERT_NE(first, second);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);

    // The key is the assembly, the component id and the constraint index, so it meets only the
    // second constraint.
    f.session.failures().fail("ProAsmcompconstraintTypeGet", "ROOT:1:1");
    ProAsmcompConstrType type = PRO_ASM_FIX;
    // The second array still holds both handles, so they must survive this.
    ASSERT_EQ(ProAsmcompconstraintArrayFree(first), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProAsmcompconstraintTypeGet(second[0], &type), PRO_TK_NO_ERROR);
    EXPECT_EQ(type, PRO_ASM_MATE);
    // The failure for index 1 still finds its target, which shows that the handle knows its index
    // after the first array is gone.
    EXPECT_EQ(ProAsmcompconstraintTypeGet(second[1], &type), PRO_TK_GENERAL_ERROR);
    // Without clearing, the second constraint would go on failing and its type could not be read.
    f.session.failures().clear();
    EXPECT_EQ(ProAsmcompconstraintTypeGet(second[1], &type), PRO_TK_NO_ERROR);
    EXPECT_EQ(type, PRO_ASM_ALIGN);

    // The handle is copied out because the array must not be read once it is freed.
    ProAsmcompconstraint held = second[1];
    ASSERT_EQ(ProAsmcompconstraintArrayFree(second), PRO_TK_NO_ERROR);
    // No array holds the handle now, so it is refused rather than answered from old data.
    EXPECT_EQ(ProAsmcompconstraintTypeGet(held, &type), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(f.session.liveAllocations(), 0u);

    // A later query hands the same handle out again, live once more.
    ProAsmcompconstraint* third = nullptr;
    ASSERT_EQ(ProAsmcompConstraintsGet(&component, &third), PRO_TK_NO_ERROR);
    EXPECT_EQ(third[1], held);
    EXPECT_EQ(ProAsmcompconstraintTypeGet(third[1], &type), PRO_TK_NO_ERROR);
    // Both constraints count as live again, though their handles are not new.
    EXPECT_EQ(f.session.liveAllocations("constraint"), 2u);
    ASSERT_EQ(ProAsmcompconstraintArrayFree(third), PRO_TK_NO_ERROR);
    EXPECT_EQ(f.session.liveAllocations(), 0u);
}

TEST(CreoSession, MessagesAreLoggedWithTheirArgument) {
    Fixture f;
    // The placeholder sets the argument's type: a wide string for %0w, a narrow one for %0s. Both
    // end up as narrow text in the log.
    ProMessageDisplay(L"mb_msg.txt", "Dorvantrelle Generated-STEP-For-Part %0w", L"BOLT");
    ProMessageDisplay(L"mb_msg.txt", "Dorvantrelle USER %0s", "hello");
    ProMessageDisplay(L"mb_msg.txt", "Dorvantrelle AbortExport");
    const auto& entries = f.session.messages().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].argument, "BOLT");
    EXPECT_EQ(entries[1].argument, "hello");
    // Without a placeholder in the key no argument is logged.
    EXPECT_FALSE(entries[2].hasArgument);
}

TEST(CreoSession, CallsWithoutASessionOrWithAStrangeHandleAreRefused) {
    ProMdlType type;
    // No session exists yet, and that is reported ahead of the null handle.
    EXPECT_EQ(ProMdlTypeGet(nullptr, &type), PRO_TK_BAD_CONTEXT);
    Fixture f;
    int notAModel = 0;
    // The address of a local int was never given out as a handle, so it can only be refused by
    // looking it up, not by reading what it points to.
    EXPECT_EQ(ProMdlTypeGet(reinterpret_cast<ProMdl>(&notAModel), &type), PRO_TK_BAD_INPUTS);
}

// Handles and features are found in flat tables that grow as models and features are added: every
// one of many must still answer, in any order of ids, and nothing else may.
TEST(CreoSession, ManyModelsAndFeaturesAreEachFoundAndStrangersAreNot) {
    creo::Session session;
    std::vector<creo::Model*> models;
    for (int i = 0; i < 3000; ++i)
        models.push_back(&session.addPart(L"P" + std::to_wstring(i)));
    creo::Model& assembly = session.addAssembly(L"ASM");
    // The ids are out of order, with gaps, and two lie next to each other around 65536. The
    // remainder picks the model, so ids 3000 and 90000 both get model 0.
    for (int id : {500, 7, 90000, 8, 1, 3000, 65535, 65536})
        assembly.addComponent(models[static_cast<std::size_t>(id % 3000)], L"", id);
    // A feature added again under an id takes its place.
    assembly.addFeature(PRO_FEAT_DATUM, 8);
    for (creo::Model* model : models) {
        // Starts as the other type, so a call that wrote nothing would be noticed.
        ProMdlType type = PRO_MDL_ASSEMBLY;
        ASSERT_EQ(ProMdlTypeGet(model->handle(), &type), PRO_TK_NO_ERROR);
        EXPECT_EQ(type, PRO_MDL_PART);
    }
    int stranger = 0;
    ProMdlType type = PRO_MDL_PART;
    EXPECT_NE(ProMdlTypeGet(reinterpret_cast<ProMdl>(&stranger), &type), PRO_TK_NO_ERROR);
    for (int id : {1, 7, 8, 500, 3000, 90000, 65535, 65536})
        EXPECT_NE(assembly.findFeature(id), nullptr) << id;
    // Near misses of used ids, then zero, a negative and a very large id: a lookup must not take a
    // neighbour for a match.
    for (int id : {9, 0, -1, 65537, 89999, 1 << 30})
        EXPECT_EQ(assembly.findFeature(id), nullptr) << id;
    // Id 8 was a component before, so finding a datum shows the replacement took effect.
    EXPECT_EQ(assembly.findFeature(8)->featureType, PRO_FEAT_DATUM);
    // 65536 % 3000 is 2536.
    EXPECT_EQ(assembly.findFeature(65536)->model, models[65536 % 3000]);
    // 3000 parts and the one stranger: refused handles are counted as calls.
    EXPECT_EQ(session.callCount("ProMdlTypeGet"), 3001u);
}

// Allocations come and go in any order: every live one must stay findable after others are freed
// around it (the table moves entries back into freed slots), and a freed one must not be found.
TEST(CreoSession, AllocationsFreedInAnyOrderLeaveTheOthersTracked) {
    creo::Session session;
    // The elements' addresses serve as the tracked pointers, so the vector must not change size
    // during the test.
    std::vector<int> blocks(5000);
    for (int& block : blocks)
        session.track(&block, "block");
    // Frees indexes 0, 3, 6 and so on up to 4998, which is 1667 of the 5000.
    for (std::size_t i = 0; i < blocks.size(); i += 3)
        EXPECT_TRUE(session.untrack(&blocks[i]));
    // Looks at each address after the removals, so an entry lost while others moved would show up
    // with its index.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(session.tracked(&blocks[i]), i % 3 != 0) << i;
    // A second untrack of the same address reports false and leaves the count alone.
    EXPECT_FALSE(session.untrack(&blocks[0]));
    EXPECT_FALSE(session.tracked(nullptr));
    // Adding 2 before dividing rounds up: (5000 + 2) / 3 = 1667, which leaves 3333 live.
    EXPECT_EQ(session.liveAllocations("block"), blocks.size() - (blocks.size() + 2) / 3);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % 3 != 0) {
            EXPECT_TRUE(session.untrack(&blocks[i]));
        }
    }
    EXPECT_EQ(session.liveAllocations(), 0u);
}
