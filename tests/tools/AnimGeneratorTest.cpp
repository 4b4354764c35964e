// The animation generator: its description language, its inverse kinematics, its timing of
// contacts, and that the same descriptions always give the same bytes.
#include "content/ContentContext.h"
#include "content/anim/AnimContent.h"
#include "match/AnimationStore.h"

#include <gtest/gtest.h>

namespace {

using namespace anim;

TEST(AnimTiming, ContactStepsToAnimationKeys)
{
    // At the steady 50-tick step the player's animation time runs 775 a step; the renderer
    // poses the nearest key of twice that time; "k" behaviours start at 768 a step of flag.
    struct { int step, flag, key; } cases[] = {{0, 0, 0}, {1, 0, 2}, {2, 0, 3}, {3, 0, 5}, {4, 0, 6}, {5, 0, 8},
                                               {6, 0, 9}, {7, 0, 11}, {14, 0, 21}, {2, 1, 5}, {3, 2, 8}};
    for (auto c : cases) EXPECT_EQ(KeyOfStep(c.step, c.flag), c.key) << c.step << " flag " << c.flag;
}

TEST(AnimRig, LegReachesItsTarget)
{
    Pose p;
    p[kRootY] = 92;  // knees a little bent, as in every stance
    const ContactPart* inside = FindContactPart("R.inside");
    ASSERT_NE(inside, nullptr);
    Vec3 target = BallTargetCm(0, 900, 0);
    double miss = SolveLeg(p, kRight, inside->bone, Vec3(inside->ox, inside->oy, inside->oz), target);
    EXPECT_LT(miss, 0.01);
    BoneTransforms w;
    ComputeWorld(p, w);
    Vec3 at = PartPosition(w, inside->bone, Vec3(inside->ox, inside->oy, inside->oz));
    EXPECT_NEAR(at.z * kLogicPerCm, -900, 1);
    EXPECT_NEAR(at.y * kLogicPerCm - kBallRestCentreLogic, 0, 1);
    // Out of reach: the leg stretches towards the target and reports the distance left.
    Pose q;
    EXPECT_GT(SolveLeg(q, kRight, kRFoot, Vec3(0, 0, 0), Vec3(0, 8, -200)), 50);
}

TEST(AnimScriptParse, ReportsWhereADescriptionIsWrong)
{
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"an unknown channel", "action X\n frames 4\n key 0\n  elbow 3\nend\n"},
        {"an unknown pose", "action X\n frames 4\n key 0 nosuchpose\nend\n"},
        {"no frames", "action X\n key 0\nend\n"},
        {"too many frames", "action X\n frames 130\nend\n"},
        {"a missing end", "action X\n frames 4\n"},
        {"an unknown contact part", "action X\n frames 4\n contact R.elbow step 1 window 0 0 band 0 0 for 82\nend\n"},
        {"a contact for no behaviour", "action X\n frames 4\n contact R.inside step 1 window 0 0 band 0 0\nend\n"},
        {"a bad gait direction", "action X\n frames 4\n gait sideways\nend\n"},
    };
    for (const Case& c : cases) {
        Library lib;
        std::string error;
        EXPECT_FALSE(ParseAnimFile("test.txt", c.text, lib, error)) << c.what;
        EXPECT_NE(error.find("test.txt"), std::string::npos) << c.what << ": " << error;
    }
    Library lib;
    std::string error;
    EXPECT_TRUE(ParseAnimFile("ok.txt", "pose p\n root 0 96 0\nend\naction WAIT\n frames 4\n loop\n key 0 p\nend\n", lib, error)) << error;
}

TEST(AnimGenerator, ContactThatCannotBeMetIsAnError)
{
    // A description that asks the right foot to meet the ball 3 m away.
    Library lib;
    std::string error;
    ASSERT_TRUE(ParseAnimFile("t.txt",
                              "action KICK\n frames 10\n key 0\n key 5\n  foot.L -10 8 0 0\n  ball R.inside 0 8000 0\n"
                              " contact R.inside step 3 window 0 0 band 0 900 for 82\nend\n",
                              lib, error));
    AnimBuilder b;
    EXPECT_FALSE(b.Build(lib));
    bool reach = false;
    for (const std::string& e : b.Errors()) reach |= e.find("out of reach") != std::string::npos;
    EXPECT_TRUE(reach);
}

TEST(AnimGenerator, SameDescriptionsGiveTheSameBytes)
{
    ContentContext ctx(GV_SOURCE_DIR "/content", ::testing::TempDir());
    Library lib1, lib2;
    ASSERT_TRUE(LoadAnimLibrary(ctx, lib1));
    ASSERT_TRUE(LoadAnimLibrary(ctx, lib2));
    AnimBuilder a, b;
    ASSERT_TRUE(a.Build(lib1));
    ASSERT_TRUE(b.Build(lib2));
    for (int n = 0; n < kActionCount; ++n) EXPECT_EQ(WriteActionFile(a.Action(n)), WriteActionFile(b.Action(n))) << n;
    _PlayerKeyFrameInfo ta[kPlayerBehaviorCount], tb[kPlayerBehaviorCount];
    FillKeyFrameTable(a, ta);
    FillKeyFrameTable(b, tb);
    EXPECT_EQ(WriteKeyFrameInfo(ta), WriteKeyFrameInfo(tb));
    // Every animation stays within what a track and the contact records can hold.
    for (int n = 0; n < kActionCount; ++n) {
        EXPECT_LT(a.Action(n).frames, 128) << n;
        EXPECT_EQ(int(a.Action(n).keys.size()), a.Action(n).frames + 1) << n;
    }
}

} // namespace
