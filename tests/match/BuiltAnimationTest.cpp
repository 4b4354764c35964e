// The animations and the key-frame table the build made, read back through the game's own
// readers from the built res.pak: every action loads with the lengths the player states need,
// every ball-contact behaviour's record agrees with where the animation puts the body part at
// its key frame (posed with the game's interpolators and fixed-point matrices), and the keeper's
// ball tables follow his hands.
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXKeyFrameInterpolator.h"
#include "match/FootBallCaptureInfo.h"
#include "match/AnimationStore.h"
#include "support/TestPacks.h"

#include "../tools/content/anim/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace anim;

class BuiltAnimations : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_packs = new gvtest::GamePacks;
        ASSERT_TRUE(s_packs->Add(std::string(GV_GAME_DIR) + "/res.pak"));
        s_manager = new CAnimationStore;
        s_initialized = s_manager->Initialize(nullptr);
    }
    static void TearDownTestSuite()
    {
        delete s_manager;
        delete s_packs;
    }
    static gvtest::GamePacks* s_packs;
    static CAnimationStore* s_manager;
    static int s_initialized;
};

gvtest::GamePacks* BuiltAnimations::s_packs;
CAnimationStore* BuiltAnimations::s_manager;
int BuiltAnimations::s_initialized;

// Every bone posed from the set at a time: local key matrices multiplied down the hierarchy
// with the engine's products, positions in model units.
struct Posed {
    MtxFx44 combined[kBoneCount];
};

bool Pose(const CM3DXAnimationSet* set, int setTime, Posed& out)
{
    for (int b = 0; b < kBoneCount; ++b) {
        const CM3DXKeyFrameInterpolator_Matrix* track = nullptr;
        for (int i = 0; i < set->GetNumInterpolators(); ++i)
            if (!std::strcmp(set->GetInterpolatorByIndex(i)->GetName(), kBones[b].name)) track = set->GetInterpolatorByIndex(i);
        if (!track) return false;
        MtxFx44 local;
        track->GetMatrixKey(&local, setTime);
        if (kBones[b].parent < 0) out.combined[b] = local;
        else M3DXMatrix_GetProduct(&out.combined[kBones[b].parent], &local, &out.combined[b]);
    }
    return true;
}

// A point on a bone given in centimetres of the bone's neutral frame, in logic units.
void PartPoint(const Posed& p, Bone bone, double ox, double oy, double oz, double out[3])
{
    const int (&c)[3][3] = kAxesColumns[kBones[bone].axes];
    double v[3] = {ox, oy, oz};
    M3DXVector3 local;
    int32_t* comp[3] = {&local.x, &local.y, &local.z};
    for (int i = 0; i < 3; ++i)
        *comp[i] = int32_t(std::lround((c[i][0] * v[0] + c[i][1] * v[1] + c[i][2] * v[2]) * kModelUnitsPerCm));
    M3DXVector3 world;
    M3DXMatrix_TransformVector(&p.combined[bone], &local, &world);
    out[0] = world.x * kLogicPerModelUnit;
    out[1] = world.y * kLogicPerModelUnit;
    out[2] = world.z * kLogicPerModelUnit;
}

void ContactPoint(const Posed& p, const std::string& part, double out[3])
{
    if (part == "hands") {
        double a[3], b[3];
        PartPoint(p, kPalmCentres[0].bone, kPalmCentres[0].ox, kPalmCentres[0].oy, kPalmCentres[0].oz, a);
        PartPoint(p, kPalmCentres[1].bone, kPalmCentres[1].ox, kPalmCentres[1].oy, kPalmCentres[1].oz, b);
        for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i]) / 2;
        return;
    }
    for (const ContactPart& c : kContactParts)
        if (part == c.name) return PartPoint(p, c.bone, c.ox, c.oy, c.oz, out);
    ADD_FAILURE() << "unknown part " << part;
}

// The contact lines of the descriptions: which part meets the ball for which behaviours.
struct ContactLine {
    std::string part;
    int flag = 0, shift = 0;
};

std::map<int, ContactLine> ReadContactLines()
{
    std::map<int, ContactLine> lines;
    for (const auto& e : std::filesystem::directory_iterator(std::string(GV_SOURCE_DIR) + "/content/anim")) {
        std::ifstream f(e.path());
        std::string line;
        while (std::getline(f, line)) {
            std::istringstream ls(line.substr(0, line.find('#')));
            std::string word;
            if (!(ls >> word) || word != "contact") continue;
            ContactLine c;
            ls >> c.part;
            bool list = false;
            while (ls >> word) {
                if (list) lines[std::stoi(word)] = c;
                else if (word == "flag") ls >> c.flag;
                else if (word == "shift") ls >> c.shift;
                else if (word == "for") list = true;
            }
        }
    }
    return lines;
}

// The behaviours that play their action mirrored (the left-hand twins).
bool Mirrored(int b)
{
    static const int kMirrored[] = {7, 10, 11, 19, 21, 23, 25, 27, 42, 45, 46, 50, 53, 56, 58, 59, 62, 64, 65, 68, 70,
                                    79, 81, 83, 85, 87, 90, 92, 94, 98, 105, 107, 109, 111, 113, 115, 117, 119, 121,
                                    123, 126, 131, 133, 142, 144, 149, 151, 155, 157, 159, 167, 169, 171, 176, 178,
                                    180, 182, 184, 188, 190, 199, 200, 202, 206, 208, 210, 213, 216};
    for (int m : kMirrored)
        if (m == b) return true;
    return false;
}

TEST_F(BuiltAnimations, EveryActionLoadsWithItsLength)
{
    ASSERT_EQ(s_initialized, 0);
    for (int a = 0; a < kPlayerActionCount; ++a) {
        const _AnimationSetInfo* info = s_manager->GetAnimationSetInfo(a);
        ASSERT_NE(info->pSet, nullptr) << szActName[a];
        EXPECT_EQ(info->pSet->GetNumInterpolators(), kBoneCount) << szActName[a];
        EXPECT_EQ(info->nPeriod % 1024, 0) << szActName[a];
        const int frames = info->nPeriod / 1024;
        EXPECT_GT(frames, 0) << szActName[a];
        EXPECT_LT(frames, 128) << szActName[a];
        EXPECT_EQ(info->nFrames, FramesOfPeriod(info->nPeriod));
        Posed p;
        EXPECT_TRUE(Pose(info->pSet, 0, p)) << szActName[a] << " lacks a bone";
    }
    // Celebrations hold their frame 82 and the injured player loops back to frame 26: both
    // must lie inside the animation (the player's time runs to half the period).
    EXPECT_GT(s_manager->GetAnimationSetInfo(136)->nPeriod / 2, 82 * 512);
    EXPECT_GT(s_manager->GetAnimationSetInfo(137)->nPeriod / 2, 82 * 512);
    EXPECT_GT(s_manager->GetAnimationSetInfo(127)->nPeriod / 2, 26 * 512);
    // The referee shows the card from time 8704 of his animation.
    EXPECT_GT(s_manager->GetAnimationSetInfo(116)->nPeriod / 2, 8704);
}

TEST_F(BuiltAnimations, AStoreGivenTheParsedActionsHandsOutWhatItWouldParse)
{
    std::shared_ptr<const CPlayerActionSets> actions = CPlayerActionSets::Load();
    ASSERT_TRUE(actions->Complete());
    auto store = std::make_unique<CAnimationStore>();
    ASSERT_EQ(store->Initialize(nullptr, actions), 0);
    for (int a = 0; a < kPlayerActionCount; ++a) {
        SCOPED_TRACE(szActName[a]);
        const _AnimationSetInfo* own = s_manager->GetAnimationSetInfo(a);
        const _AnimationSetInfo* given = store->GetAnimationSetInfo(a);
        EXPECT_EQ(given->pSet, actions->Infos()[a].pSet);
        EXPECT_EQ(given->nPeriod, own->nPeriod);
        EXPECT_EQ(given->nFrames, own->nFrames);
        // Key for key the same tracks.
        ASSERT_EQ(given->pSet->GetNumInterpolators(), own->pSet->GetNumInterpolators());
        for (int t = 0; t < own->pSet->GetNumInterpolators(); ++t) {
            const CM3DXKeyFrameInterpolator_Matrix* x = own->pSet->GetInterpolatorByIndex(t);
            const CM3DXKeyFrameInterpolator_Matrix* y = given->pSet->GetInterpolatorByIndex(t);
            EXPECT_STREQ(x->GetName(), y->GetName());
            ASSERT_EQ(x->GetKeyCount(), y->GetKeyCount());
            for (int k = 0; k < x->GetKeyCount(); ++k)
                EXPECT_EQ(std::memcmp(x->GetKey(k), y->GetKey(k), sizeof *x->GetKey(k)), 0);
        }
    }
    // The sets stay with the store after the caller lets go, and with the caller after the
    // store is released.
    const CM3DXAnimationSet* first = actions->Infos()[0].pSet;
    std::weak_ptr<const CPlayerActionSets> watch = actions;
    actions.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(store->GetAnimationSetInfo(0)->pSet, first);
    store->ReleaseAnimationInfo();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(store->GetAnimationSetInfo(0)->pSet, nullptr);
}

TEST_F(BuiltAnimations, KeyFrameTableLoadsForEveryBehaviour)
{
    for (int b = 0; b < kPlayerBehaviorCount; ++b) {
        _PlayerKeyFrameInfo k;
        ASSERT_EQ(GetPlayerKeyFrameInfo(b, &k), 1);
        EXPECT_EQ(k.nBehavior, b);
        EXPECT_EQ(k.nAction, GetPlayerActionFromBehavior(b));
        EXPECT_LE(k.nKeyFrame, k.nLastFrame) << b;
    }
    // The behaviours that start part-way into their animation start at their key frame.
    for (int b :
         {PLAYER_BEHAVIOR_STOPBALL_K, PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K, PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_K,
          PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_M_K, PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_M_K,
          PLAYER_BEHAVIOR_DRIBBLE_RUN_K, PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K}) {
        _PlayerKeyFrameInfo k;
        GetPlayerKeyFrameInfo(b, &k);
        EXPECT_GT(k.nFlag, 0) << b;
    }
    // The states divide by these: the long passes by the key frame, the stand tackles by the
    // frames they move, the side-step dribble by its contact step.
    for (int b : {93, 94, 95, 96, 97, 98, 99, 100, 101, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                  117, 118, 119, 78, 79}) {
        _PlayerKeyFrameInfo k;
        GetPlayerKeyFrameInfo(b, &k);
        EXPECT_GT(k.nKeyFrame, 0) << b;
    }
    for (int b : {PLAYER_BEHAVIOR_TACKLE, PLAYER_BEHAVIOR_TACKLE_M}) {
        _PlayerKeyFrameInfo k;
        GetPlayerKeyFrameInfo(b, &k);
        EXPECT_GT(k.nScale, 0) << b;
    }
    _PlayerKeyFrameInfo take;
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT, &take);
    EXPECT_GT(take.nKeyFrame, 2);  // its reach grows over contact x 50 - 100 ticks
}

TEST_F(BuiltAnimations, ContactPartsMeetTheBallWhereTheRecordsSay)
{
    const std::map<int, ContactLine> lines = ReadContactLines();
    ASSERT_GT(lines.size(), 150u);
    for (const auto& [b, line] : lines) {
        _PlayerKeyFrameInfo k;
        GetPlayerKeyFrameInfo(b, &k);
        const _AnimationSetInfo* info = s_manager->GetAnimationSetInfo(k.nAction);
        // The state meets the ball when its own clock reaches 50 x the key frame; the player's
        // animation time has then run 775 a step (from 768 x the flag for the behaviours that
        // start part-way), and the renderer poses the set at twice that time.
        const int step = k.nKeyFrame - line.shift;
        const int time = 775 * step + 768 * k.nFlag;
        Posed p;
        ASSERT_TRUE(Pose(info->pSet, 2 * time, p));
        double at[3];
        ContactPoint(p, line.part, at);
        if (Mirrored(b)) at[0] = -at[0];
        const double ballHeight = at[1] - kBallRestCentreLogic;
        EXPECT_GE(ballHeight, k.nLow - 100) << "behaviour " << b << " " << line.part;
        EXPECT_LE(ballHeight, k.nHigh + 100) << "behaviour " << b << " " << line.part;
        if (line.part == "hands" || line.part == "R.palm") continue;  // the keeper goes by his ball tables
        const double angle = k.nDirection * 22.5 * 3.14159265358979 / 180;
        const double cx = k.nReach * std::sin(angle), cz = -k.nReach * std::cos(angle);
        const double miss = std::hypot(at[0] - cx, at[2] - cz);
        // The record's point lies along a whole sector at a reach in hundreds; the part is off it
        // by that rounding only.
        EXPECT_LE(miss, 300) << "behaviour " << b << ": " << line.part << " is " << miss << " from the contact point";
    }
}

TEST_F(BuiltAnimations, KeeperBallTablesFollowTheHands)
{
    struct Table {
        int behavior, action, rows;
    } tables[] = {
        {PLAYER_BEHAVIOR_GK_RUSH_OUT_M, 93, 24},
        {PLAYER_BEHAVIOR_GK_KICK_OUT, 94, 51},
        {PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND, 95, 36},
        {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M, 96, 26},
        {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M, 97, 24},
        {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M, 98, 26},
        {PLAYER_BEHAVIOR_GK_STAND_WITH_BALL, 99, 25},
        {PLAYER_BEHAVIOR_GK_RUN_WITH_BALL, 100, 31},
        {PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL, 101, 17},
        {PLAYER_BEHAVIOR_GK_UP_TO_STAND, 102, 31},
        {PLAYER_BEHAVIOR_GK_CATCHBALL, 103, 24},
        {PLAYER_BEHAVIOR_GK_SAVE_UP, 104, 27},
        {PLAYER_BEHAVIOR_GK_THROW_BALL_M, 106, 46},
        {PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT_M, 107, 37},
        {PLAYER_BEHAVIOR_GK_CATCHBALL_MID, 108, 23},
        {PLAYER_BEHAVIOR_THROW_IN_READY, 114, 41},
        {PLAYER_BEHAVIOR_THROW_IN, 115, 39},
        {PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M, 109, 40},
        {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M, 111, 22},
        {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M, 112, 20},
        {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M, 113, 25},
    };
    for (const Table& t : tables) {
        const _FOOTBALL_CaptureInfo& e = k_starrCaptureInfo[t.behavior - kCaptureInfoFirstBehavior];
        ASSERT_NE(e.pFrames, nullptr) << t.behavior;
        EXPECT_EQ(e.nRows, t.rows) << t.behavior;
        EXPECT_EQ(e.nMirror, 0) << t.behavior;
        // One row per animation frame.
        EXPECT_EQ(s_manager->GetAnimationSetInfo(t.action)->nPeriod / 1024, t.rows) << t.behavior;
        // Where both hands hold the ball, the row is the point between the palms.
        for (int f = 0; f < t.rows; ++f) {
            const _FOOTBALL_CaptureFrame& r = e.pFrames[f];
            EXPECT_EQ(r.nFrame, f);
            if (r.y == -512 && r.x == 0 && r.z == 0) continue;  // no hold yet
            Posed p;
            ASSERT_TRUE(Pose(s_manager->GetAnimationSetInfo(t.action)->pSet, f * 1024, p));
            double hands[3], palm[3];
            ContactPoint(p, "hands", hands);
            ContactPoint(p, "R.palm", palm);
            const double sign = Mirrored(t.behavior) ? -1 : 1;
            double missBoth = std::hypot(std::hypot(r.x - sign * hands[0], r.y - (hands[1] - kBallRestCentreLogic)), r.z - hands[2]);
            double missPalm = std::hypot(std::hypot(r.x - sign * palm[0], r.y - (palm[1] - kBallRestCentreLogic)), r.z - palm[2]);
            // The drop kick lets the ball fall from the hands to the foot; the rush-out's rows
            // pinned by the ball logic lie within a model unit of the hands.
            if (t.behavior == PLAYER_BEHAVIOR_GK_KICK_OUT && f >= 14 && f <= 21) continue;
            if (t.behavior == PLAYER_BEHAVIOR_GK_RUSH_OUT_M && (f == 3 || f == 17 || f == 23)) {
                EXPECT_LE(std::min(missBoth, missPalm), 40) << "table of 151, frame " << f;
                continue;
            }
            EXPECT_LE(std::min(missBoth, missPalm), 4) << "table of " << t.behavior << ", frame " << f;
        }
    }
    // The entries without a table, and the mirrored twins.
    for (int b : {PLAYER_BEHAVIOR_GK_GUARD, PLAYER_BEHAVIOR_GK_SAVE_WARD_M, PLAYER_BEHAVIOR_GK_SAVE_WARD,
                  PLAYER_BEHAVIOR_GK_SAVE_DOWN_M, PLAYER_BEHAVIOR_GK_SAVE_DOWN})
        EXPECT_EQ(k_starrCaptureInfo[b - kCaptureInfoFirstBehavior].pFrames, nullptr) << b;
    for (int b :
         {PLAYER_BEHAVIOR_GK_RUSH_OUT, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW,
          PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN, PLAYER_BEHAVIOR_GK_THROW_BALL, PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT,
          PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE,
          PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE}) {
        EXPECT_EQ(k_starrCaptureInfo[b - kCaptureInfoFirstBehavior].nMirror, 1) << b;
        EXPECT_EQ(k_starrCaptureInfo[b - kCaptureInfoFirstBehavior].pFrames,
                  k_starrCaptureInfo[b - 1 - kCaptureInfoFirstBehavior].pFrames)
            << b;
    }
    // The rows of the rush-out that the ball logic was specified with.
    const _FOOTBALL_CaptureFrame* rush =
        k_starrCaptureInfo[PLAYER_BEHAVIOR_GK_RUSH_OUT_M - kCaptureInfoFirstBehavior].pFrames;
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(rush[f].x, 0);
        EXPECT_EQ(rush[f].y, -512);
        EXPECT_EQ(rush[f].z, 0);
    }
    struct { int f, x, y, z; } telling[] = {{3, -1080, 1748, -2400}, {17, -1680, -372, 0}, {23, -2180, -252, 120}};
    for (auto t : telling) {
        EXPECT_EQ(rush[t.f].x, t.x);
        EXPECT_EQ(rush[t.f].y, t.y);
        EXPECT_EQ(rush[t.f].z, t.z);
    }
}

} // namespace
