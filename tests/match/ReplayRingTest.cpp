// The replay ring: which frames are kept, the wrap at 150 frames, the cursor, the offside hold,
// and the read-back of players, ball and nets, live state restored after the replay.
#include "support/MatchWorld.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "match/KineticGoal.h"
#include "match/ReplayRecord.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using gvtest::MatchWorld;

// The time stamp a stored highlight record keeps (the match clock when it was saved).
int Stamp(const uint8_t* record)
{
    int32_t v = 0;
    std::memcpy(&v, record + ReplayRecord::kTimeStamp, 4);
    return v;
}

template <class Panel> bool SamePanelMotion(const Panel& a, const Panel& b)
{
    return a.m_iMoving == b.m_iMoving && a.m_iLastMotion == b.m_iLastMotion &&
           std::memcmp(a.m_Grid, b.m_Grid, sizeof a.m_Grid) == 0;
}

bool SameMotion(const CKineticGoal& a, const CKineticGoal& b)
{
    return a.m_iMoving == b.m_iMoving && SamePanelMotion(*a.m_pTop, *b.m_pTop) &&
           SamePanelMotion(*a.m_pBack, *b.m_pBack) && SamePanelMotion(*a.m_pLeft, *b.m_pLeft) &&
           SamePanelMotion(*a.m_pRight, *b.m_pRight);
}

class ReplayRing : public ::testing::Test {
protected:
    void SetUp() override
    {
        anim = world.ai->GetAnimationManager();
        // As the match state loads: the renderer set up, then the new match.
        ASSERT_EQ(anim->Initialize(nullptr), 0);
        ASSERT_EQ(anim->LoadMeshAndTexture(nullptr), 0);
        world.NewNormalMatch();
        world.KickOff();
        for (CKineticGoal* goal : {anim->GetKineticGoal(0), anim->GetKineticGoal(1)})
            while (goal->Update() != 0) {
            }
    }
    _TeamShareStatus& S() { return world.Status(); }
    CPlayer* Bound(int i) { return anim->GetBoundPlayer(i); }
    void Store(int n)
    {
        for (int i = 0; i < n; ++i)
            anim->StorageReplayInfo();
    }
    // Player i's look in frame n: a different value for every field.
    static void Pose(CPlayer* p, int i, int n)
    {
        _PlayerAnimation& a = p->m_Animation;
        a.renderPosition[0] = 100 * i + n;
        a.renderPosition[1] = i;
        a.renderPosition[2] = -50 * i - n;
        a.facing = int16_t(1000 * i + n);
        a.mirrored = i % 2;
        a.action = (i + n) % kPlayerActionCount;
        a.time = uint16_t(512 * n + i);
    }
    void PoseAll(int n)
    {
        for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i)
            Pose(Bound(i), i, n);
        CFootBall* ball = world.Ball();
        ball->m_RenderPosition[0] = 3000 + n;
        ball->m_RenderPosition[1] = 20 + n;
        ball->m_RenderPosition[2] = -2000 - n;
        ball->m_iSpinAngle = 40000 + n;
        ball->m_iHeading = 50000 + n;
        ball->m_iSpinTilt = 55536;
    }

    MatchWorld world;
    CAnimationStore* anim = nullptr;
};

TEST_F(ReplayRing, BindsTheTwentyTwoPlayersAndSetsUpTheNetsAtRest)
{
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i)
        EXPECT_EQ(Bound(i), world.Team(i / 11)->GetPlayer(i % 11)) << i;
    EXPECT_EQ(Bound(22), nullptr);
    // The loader has cleared the ring and set the nets moving for the first drawn frame.
    // A net the last match left swinging changes nothing of the next set-up.
    anim->GetKineticGoal(1)->m_pBack->SetHitPos(3000, 2000, 800);
    anim->GetKineticGoal(1)->Update();
    CAnimationStore* fresh = anim;
    ASSERT_EQ(fresh->Initialize(nullptr), 0);
    EXPECT_EQ(fresh->GetStoredFrames(), 0);
    EXPECT_EQ(fresh->GetHighlightIndex(), -1);
    for (int end : {0, 1}) {
        CKineticGoal* goal = fresh->GetKineticGoal(end);
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->m_iSide, end);
        EXPECT_FALSE(goal->NeedUpdate()) << "settled at set-up";
        // The same bits as a new net settled step by step where the store puts it.
        M3DXVector3 at(8668, 50, 0);
        CKineticGoal plain(end, &at);
        for (int i = 0; i < 10000 && plain.Update() != 0; ++i) {
        }
        EXPECT_TRUE(SameMotion(*goal, plain)) << end;
    }
    fresh->LoadMeshAndTexture(nullptr);
    EXPECT_TRUE(fresh->GetKineticGoal(0)->NeedUpdate());
    EXPECT_EQ(fresh->GetStoredFrames(), 0);
}

TEST_F(ReplayRing, KeepsOnlyTheFramesAReplayShows)
{
    struct Case {
        int state, placement, ticks, prev;
        bool kept;
    } cases[] = {
        {MATCH_STATE_OPENPLAY, 0, 0, 0, true},
        {MATCH_STATE_OPENPLAY, 5, 900, 0, true},
        // A goal's celebration only while it begins.
        {MATCH_STATE_GOAL, 0, 30, 1, true},
        {MATCH_STATE_GOAL, 0, 31, 1, false},
        {MATCH_STATE_GOAL, 1, 200, 1, true},
        {MATCH_STATE_GOAL, 3, 0, 1, false},
        {MATCH_STATE_WALKON, 0, 0, 0, false},
        {MATCH_STATE_WALKON, 5, 10, 0, false},
        {MATCH_STATE_CARD, 0, 10, 1, true},
        {MATCH_STATE_CARD, 2, 10, 1, false},
        {MATCH_STATE_FREEKICK, 0, 10, 1, true},
        {MATCH_STATE_FREEKICK, 1, 10, 1, false},
        {MATCH_STATE_FREEKICK, 3, 10, 1, false},
        {MATCH_STATE_FREEKICK, 5, 10, 1, true},
        {MATCH_STATE_OFFSIDE, 2, 10, 1, false},
        {MATCH_STATE_OFFSIDE, 5, 10, 1, true},
        // An injury after a card is kept; one straight from play is not.
        {MATCH_STATE_INJURY, 2, 10, MATCH_STATE_CARD, true},
        {MATCH_STATE_INJURY, 2, 10, MATCH_STATE_OPENPLAY, false},
        {MATCH_STATE_INJURY, 0, 10, MATCH_STATE_OPENPLAY, true},
        {MATCH_STATE_KICKOFF, 3, 10, 2, true},
        {MATCH_STATE_THROWIN, 3, 10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.placement) + " at " + std::to_string(c.ticks));
        S().matchState = c.state;
        S().placementState = c.placement;
        S().ticksInState = c.ticks;
        S().prevMatchState = c.prev;
        const int before = anim->GetStoredFrames();
        const int at = anim->GetReplayWritePos();
        PoseAll(before + 1);
        anim->StorageReplayInfo();
        EXPECT_EQ(anim->GetStoredFrames(), before + (c.kept ? 1 : 0));
        EXPECT_EQ(anim->GetReplayWritePos(), at + (c.kept ? 1 : 0));
        // The current frame is captured either way.
        EXPECT_EQ(anim->GetCurrentFrame().ballX, 3000 + before + 1);
    }
}

TEST_F(ReplayRing, WrapsAtOneHundredFiftyAndReplaysFromTheOldestFrame)
{
    struct Case {
        int frames, start, count;
    } cases[] = {{40, 0, 40}, {150, 0, 150}, {151, 1, 150}, {400, 100, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        anim->StartNewReplayRecord();
        for (int n = 0; n < c.frames; ++n) {
            world.Ball()->m_RenderPosition[0] = n;
            anim->StorageReplayInfo();
        }
        EXPECT_EQ(anim->GetStoredFrames(), c.count);
        EXPECT_EQ(anim->GetReplayWritePos(), c.frames % 150);
        anim->StartReplay();
        EXPECT_EQ(anim->GetReplayPosition(), c.start);
        EXPECT_EQ(anim->GetReplayCursor(), 0);
        // The oldest kept frame comes first, then each in turn to the newest.
        int steps = 0;
        int expected = c.frames - c.count;
        while (!anim->IsReplayCursorReachEnd()) {
            anim->RenderReplayAll();
            ASSERT_EQ(world.Ball()->m_RenderPosition[0], expected++);
            anim->ForwardReplayCursor();
            ++steps;
        }
        EXPECT_EQ(steps, c.count - 1);
        EXPECT_EQ(anim->GetReplayCursor(), c.count - 1);
        anim->RenderReplayAll();
        EXPECT_EQ(world.Ball()->m_RenderPosition[0], c.frames - 1);
        // At the end the cursor stays.
        anim->ForwardReplayCursor();
        EXPECT_EQ(anim->GetReplayCursor(), c.count - 1);
        anim->EndReplay();
    }
}

TEST_F(ReplayRing, CursorGoesBackToTheFirstFrameAndNoFurther)
{
    Store(400);
    anim->StartReplay();
    ASSERT_EQ(anim->GetReplayPosition(), 100);
    anim->BackwardReplayCursor();
    EXPECT_EQ(anim->GetReplayCursor(), 0);
    EXPECT_EQ(anim->GetReplayPosition(), 100);
    for (int i = 0; i < 50; ++i)
        anim->ForwardReplayCursor();
    EXPECT_EQ(anim->GetReplayPosition(), 0);
    anim->BackwardReplayCursor();
    EXPECT_EQ(anim->GetReplayPosition(), 149);
    EXPECT_EQ(anim->GetReplayCursor(), 49);
}

TEST_F(ReplayRing, ReplaysPlayersBallAndNetThenRestoresTheLiveScene)
{
    // A shot has shaken the back of the goal at -x.
    CKineticGoal* net = anim->GetKineticGoal(1);
    net->m_pBack->SetHitPos(2500, -1500, 900);
    for (int i = 0; i < 3; ++i)
        net->Update();
    ASSERT_TRUE(net->m_pBack->m_iMoving);
    // Player 4 turns for one frame to face the ball.
    PoseAll(7);
    Bound(4)->m_Animation.facingOverrideFlag = 1;
    Bound(4)->m_Animation.facingOverrideAction = Bound(4)->m_Animation.action;
    Bound(4)->m_Animation.facingOverride = -1234;
    Bound(5)->m_Animation.facingOverrideFlag = 1;
    Bound(5)->m_Animation.facingOverrideAction = Bound(5)->m_Animation.action + 1;
    Bound(5)->m_Animation.facingOverride = 999;
    // Heights the quick conversion cannot take, between ordinary ones: the record keeps what the
    // saturating conversion gives (NaN 0, out of range the nearest end), cut to 16 bits.
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), 3e9f, -3e9f, 70000.5f, -2.5f};
    for (int k = 0; k < 5; ++k)
        net->m_pBack->m_Grid[5][1 + 2 * k].h = odd[k];
    anim->StorageReplayInfo();

    const _ReplayInfo_OneFrame& f = anim->GetCurrentFrame();
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i) {
        SCOPED_TRACE(i);
        const _ReplayPlayerInfo& e = f.player[i];
        EXPECT_EQ(e.x, 100 * i + 7);
        EXPECT_EQ(e.y, i);
        EXPECT_EQ(e.z, -50 * i - 7);
        EXPECT_EQ(e.facing, i == 4 ? -1234 : 1000 * i + 7);
        EXPECT_EQ(e.mirror, i % 2);
        EXPECT_EQ(e.action, (i + 7) % kPlayerActionCount);
        EXPECT_EQ(e.time, uint32_t(512 * 7 + i));
    }
    EXPECT_EQ(f.ballX, 3007);
    EXPECT_EQ(f.ballY, 27);
    EXPECT_EQ(f.ballZ, -2007);
    EXPECT_EQ(f.net.panel, 2);
    EXPECT_EQ(f.net.side, 1);
    EXPECT_EQ(f.net.rows, 42);
    EXPECT_EQ(f.net.columns, 14);
    for (int r = 0; r < 42; ++r)
        for (int c = 0; c < 14; ++c)
            ASSERT_EQ(f.net.height[r][c], int16_t(FloatToInt(net->m_pBack->m_Grid[r][c].h))) << r << "," << c;
    EXPECT_EQ(f.net.height[5][1], 0);
    EXPECT_EQ(f.net.height[5][3], -1);
    EXPECT_EQ(f.net.height[5][5], 0);
    EXPECT_EQ(f.net.height[5][7], int16_t(70000 - 65536));
    EXPECT_EQ(f.net.height[5][9], -2);
    // The same bytes as the ring keeps them.
    const _ReplayInfo_OneFrame stored = anim->GetReplayRing()->frame[0];
    EXPECT_EQ(std::memcmp(&stored, &f, sizeof f), 0);

    // Later the net rests and everybody has moved on.
    net->m_pTop->EndUpdate();
    net->m_pBack->EndUpdate();
    net->m_pLeft->EndUpdate();
    net->m_pRight->EndUpdate();
    net->EndUpdate();
    for (auto& row : net->m_pBack->m_Grid)
        for (KGVertices& v : row)
            v.h = 0.0f;
    Bound(4)->m_Animation.facingOverrideFlag = 0;
    Bound(5)->m_Animation.facingOverrideFlag = 0;
    PoseAll(60);
    const _PlayerAnimation live = Bound(8)->m_Animation;

    anim->StartReplay();
    anim->RenderReplayAll();
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i) {
        SCOPED_TRACE(i);
        const _PlayerAnimation& a = Bound(i)->m_Animation;
        EXPECT_EQ(a.renderPosition[0], 100 * i + 7);
        EXPECT_EQ(a.renderPosition[2], -50 * i - 7);
        EXPECT_EQ(a.facing, int16_t(i == 4 ? -1234 : 1000 * i + 7));
        EXPECT_EQ(a.mirrored, i % 2);
        EXPECT_EQ(a.action, (i + 7) % kPlayerActionCount);
        EXPECT_EQ(a.pAnimationSet, anim->GetAnimationSetInfo(a.action));
        EXPECT_EQ(a.time, 512 * 7 + i);
    }
    EXPECT_EQ(world.Ball()->m_RenderPosition[0], 3007);
    EXPECT_EQ(world.Ball()->m_iSpinTilt, 55536);
    EXPECT_EQ(world.Ball()->m_iHeading, 50007);
    EXPECT_TRUE(net->m_pBack->m_iMoving);
    EXPECT_FALSE(net->m_pTop->m_iMoving);
    EXPECT_EQ(net->m_pBack->m_Grid[21][6].h, float(f.net.height[21][6]));
    EXPECT_NE(f.net.height[21][6], 0);

    // The live scene comes back whole.
    anim->EndReplay();
    const _PlayerAnimation& back = Bound(8)->m_Animation;
    EXPECT_EQ(back.renderPosition[0], live.renderPosition[0]);
    EXPECT_EQ(back.facing, live.facing);
    EXPECT_EQ(back.action, live.action);
    EXPECT_EQ(back.time, live.time);
    EXPECT_EQ(back.mirrored, live.mirrored);
    EXPECT_EQ(world.Ball()->m_RenderPosition[0], 3060);
    EXPECT_EQ(world.Ball()->m_iSpinAngle, 40060);
}

TEST_F(ReplayRing, RestingNetsAreNotStoredAndLeftAsTheyAre)
{
    for (int end : {0, 1})
        ASSERT_FALSE(anim->GetKineticGoal(end)->NeedUpdate());
    anim->StorageReplayInfo();
    EXPECT_EQ(anim->GetCurrentFrame().net.panel, 0);

    // Both goals moving: goal 0's first, its roof before its back.
    anim->GetKineticGoal(1)->m_pTop->SetUpdate();
    anim->GetKineticGoal(0)->m_pLeft->SetUpdate();
    anim->GetKineticGoal(0)->m_pBack->SetUpdate();
    anim->StorageReplayInfo();
    EXPECT_EQ(anim->GetCurrentFrame().net.side, 0);
    EXPECT_EQ(anim->GetCurrentFrame().net.panel, 2);
    anim->GetKineticGoal(0)->m_pBack->EndUpdate();
    anim->StorageReplayInfo();
    EXPECT_EQ(anim->GetCurrentFrame().net.panel, 3);
    EXPECT_EQ(anim->GetCurrentFrame().net.rows, 14);

    _ReplayInfo_OneFrame rest = anim->GetCurrentFrame();
    rest.net.panel = 0;
    anim->RecoverReplayInfo_OneFrame(&rest);
    EXPECT_TRUE(anim->GetKineticGoal(0)->m_pLeft->m_iMoving);
    EXPECT_TRUE(anim->GetKineticGoal(1)->m_pTop->m_iMoving);
}

TEST_F(ReplayRing, DamagedFramesAreAppliedSafely)
{
    // A frame as a saved replay on disk might hold it.
    anim->GetKineticGoal(0)->m_pBack->SetUpdate();
    const float top = anim->GetKineticGoal(0)->m_pTop->m_Grid[20][6].h;
    std::unique_ptr<_ReplayInfo_OneFrame> bad(new _ReplayInfo_OneFrame);
    std::memset(static_cast<void*>(bad.get()), 0x7F, sizeof *bad);
    bad->net.side = 0;
    bad->net.panel = 1;
    bad->net.rows = 1000;
    anim->RecoverReplayInfo_OneFrame(bad.get());
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i) {
        EXPECT_EQ(Bound(i)->m_Animation.action, 0) << i;
        EXPECT_EQ(Bound(i)->m_Animation.mirrored, 1) << i;
    }
    // A record whose shape does not fit the panel writes nothing and stops nothing.
    EXPECT_EQ(anim->GetKineticGoal(0)->m_pTop->m_Grid[20][6].h, top);
    EXPECT_TRUE(anim->GetKineticGoal(0)->m_pBack->m_iMoving);
    for (int panel : {-1, 5, 1 << 30}) {
        bad->net.panel = panel;
        bad->net.rows = 42;
        bad->net.columns = 14;
        anim->RecoverReplayInfo_OneFrame(bad.get());
    }
    bad->net.panel = 2;
    bad->net.side = 9;
    anim->RecoverReplayInfo_OneFrame(bad.get());
    EXPECT_NE(anim->GetKineticGoal(0)->m_pBack->m_Grid[20][6].h, float(0x7F7F));
    EXPECT_NE(anim->GetKineticGoal(1)->m_pBack->m_Grid[20][6].h, float(0x7F7F));

    // A ring put back with its write index out of range keeps storing inside the ring.
    anim->GetReplayRing()->writeIndex = 100000;
    anim->GetReplayRing()->frameCount = 400;
    anim->StorageReplayInfo();
    EXPECT_EQ(anim->GetReplayWritePos(), 1);
    EXPECT_EQ(anim->GetStoredFrames(), 150);
}

TEST_F(ReplayRing, OffsideReplayHoldsAfterTheOffsideFrameWhileTheLineBlinks)
{
    Store(40);
    S().matchState = MATCH_STATE_OFFSIDE;
    S().offsideReplayFrame = 10;
    anim->StartReplay();
    for (int i = 0; i < 10; ++i)
        anim->ForwardReplayCursor();
    ASSERT_EQ(anim->GetReplayPosition(), 10);
    // The offside frame itself: the hold starts and the cursor moves on once.
    anim->ForwardReplayCursor();
    EXPECT_TRUE(anim->IsOffsideHold());
    EXPECT_EQ(anim->GetReplayPosition(), 11);
    std::string line;
    for (int call = 1; call <= 51; ++call) {
        anim->ForwardReplayCursor();
        ASSERT_EQ(anim->GetReplayPosition(), 11) << call;
        line += world.Flow()->m_iOffsideLineShown ? '|' : '.';
    }
    // Shown at counts 1-4, hidden at 5-9, shown from 10 to 50 and on the call that ends it.
    EXPECT_EQ(line, std::string(4, '|') + std::string(5, '.') + std::string(42, '|'));
    EXPECT_FALSE(anim->IsOffsideHold());
    anim->ForwardReplayCursor();
    EXPECT_EQ(anim->GetReplayPosition(), 12);
    EXPECT_FALSE(world.Flow()->m_iOffsideLineShown);

    // A new replay clears the hold; other replays never hold.
    anim->ForwardReplayCursor();
    anim->StartReplay();
    EXPECT_FALSE(anim->IsOffsideHold());
    S().matchState = MATCH_STATE_OPENPLAY;
    S().offsideReplayFrame = 0;
    anim->StartReplay();
    for (int i = 0; i < 39; ++i)
        anim->ForwardReplayCursor();
    EXPECT_FALSE(anim->IsOffsideHold());
    EXPECT_TRUE(anim->IsReplayCursorReachEnd());
}

// A stored record made from the live match goes back into it byte for byte; a damaged one is
// refused and leaves the match as it was.
TEST_F(ReplayRing, StoredRecordRoundTripsThroughTheMatch)
{
    for (int n = 0; n < 40; ++n) {
        PoseAll(n);
        Store(1);
    }
    CTeam* home = world.Team(0);
    home->m_iGoals = 2;
    home->m_GoalInfo[0] = {120000, int16_t(Bound(9)->m_pDataBase->playerId), 0, -1};
    home->m_GoalInfo[1] = {300000, int16_t(Bound(10)->m_pDataBase->playerId), 0,
                           int16_t(Bound(8)->m_pDataBase->playerId)};
    S().clock = 310000;
    std::vector<uint8_t> record(ReplayRecord::kRecordBytes);
    anim->SaveReplayInfo(record.data(), true);
    EXPECT_EQ(Stamp(record.data()), 300000) << "a goal keeps the goal's own time";
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[ReplayRecord::kScorerName]),
                 std::string(CDataBase::GetPlayerName(Bound(10)->m_pDataBase->playerId)).substr(0, 15).c_str());
    EXPECT_EQ(record[ReplayRecord::kLooks1 + 3 * 4 + 2], Bound(15)->m_pDataBase->skinTone);

    // The match moves on; the record brings the replayed moment back.
    for (int n = 40; n < 200; ++n) {
        PoseAll(n);
        Store(1);
    }
    home->m_iGoals = 3;
    S().clock = 700000;
    ASSERT_TRUE(anim->ApplaySavedReplay(record.data(), record.size()));
    EXPECT_EQ(home->m_iGoals, 2);
    EXPECT_EQ(S().clock, 300000);
    EXPECT_EQ(anim->GetReplayCursor(), 0);
    EXPECT_EQ(anim->GetReplayPosition(), 0) << "40 frames: the first recorded frame is ring index 0";
    std::vector<uint8_t> again(ReplayRecord::kRecordBytes);
    home->m_iGoals = 2;
    anim->SaveReplayInfo(again.data(), true);
    EXPECT_TRUE(again == record);

    // Damage: out-of-range indices or team blocks are refused with the reason, nothing applied.
    struct Damage {
        size_t at;
        uint8_t value;
        const char* reason;
    } const damages[] = {
        {ReplayRecord::kWriteIndex, 150, "write index"},
        {ReplayRecord::kFrameCount + 3, 0x80, "frame count"},
        {ReplayRecord::kTeamBlock1 + 6, 200, "goal count"},
        {ReplayRecord::kGoals0 + 1, 0x7f, "goal count"},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = record;
        bad[d.at] = d.value;
        S().clock = 123;
        std::string why;
        EXPECT_FALSE(anim->ApplaySavedReplay(bad.data(), bad.size(), &why)) << d.reason;
        EXPECT_NE(why.find(d.reason), std::string::npos) << why;
        EXPECT_EQ(S().clock, 123);
    }
    EXPECT_FALSE(anim->ApplaySavedReplay(record.data(), record.size() - 1));
}

// A host's snapshot on the client: the picture and the logic follow it, and the ring records it.
TEST_F(ReplayRing, RemoteFrameMovesPlayersAndBallAndIsRecorded)
{
    _ReplayInfo_OneFrame frame{};
    const _AnimationSetInfo* run = anim->GetAnimationSetInfo(2);
    ASSERT_NE(run, nullptr);
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i) {
        frame.player[i] = {int16_t(10 * i), 0, int16_t(-20 * i), int16_t(4096 * (i % 16)), 0, 2,
                           uint32_t(i == 3 ? run->nPeriod : 512)};
        Bound(i)->m_Status.position = M3DXVector3(0, 0, 0);
    }
    frame.ballX = 100;
    frame.ballY = 5;
    frame.ballZ = -40;
    const int before = anim->GetStoredFrames();
    anim->RecoverRemoteInfo_OneFrame(&frame);
    CPlayer* p = Bound(5);
    EXPECT_EQ(p->m_Animation.renderPosition[0], 50);
    EXPECT_EQ(p->m_Status.position.x, 50 * 16);
    EXPECT_EQ(p->m_Status.position.z, -100 * 16);
    EXPECT_EQ(p->m_Status.velocity.x, 50 * 16);
    EXPECT_EQ(p->m_Status.facing, int16_t(4096 * 5));
    EXPECT_EQ(Bound(3)->m_Animation.time, 0) << "a time at the period plays from the start";
    EXPECT_EQ(Bound(4)->m_Animation.time, 512);
    EXPECT_EQ(world.Ball()->m_Position.x, 1600);
    EXPECT_EQ(anim->GetStoredFrames(), before + (S().matchState == MATCH_STATE_OPENPLAY ? 1 : 0));
}

} // namespace

namespace {

// Highlights: the list keeps goals first in order of time, then the other plays oldest first.
class HighlightSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        anim = world.ai->GetAnimationManager();
        ASSERT_EQ(anim->Initialize(nullptr), 0);
        world.NewNormalMatch();
        anim->ResetHighlightStore();
    }
    // Saves a highlight whose time stamp is the tag.
    void Save(int tag, bool goal)
    {
        world.ai->GetTeamManager()->m_ShareStatus.clock = tag;
        anim->SaveReplayInfo(goal ? MATCH_STATE_GOAL : MATCH_STATE_FREEKICK);
    }
    std::string Slots() const
    {
        std::string text;
        for (int i = 0; i < anim->GetHighlightCount(); ++i)
            text += (i ? " " : "") + std::to_string(Stamp(anim->GetHighlight(i)));
        return text;
    }
    gvtest::MatchWorld world;
    CAnimationStore* anim = nullptr;
};

TEST_F(HighlightSlots, GoalsGoBeforeOrdinaryPlays)
{
    struct Step {
        int tag;
        bool goal;
        const char* slots;
        int index;
    } const steps[] = {
        {1, false, "1", 0},
        {2, false, "1 2", 1},
        {10, true, "10 1 2", 0},
        {3, false, "10 1 2 3", 3},
        {11, true, "10 11 1 2 3", 1},
        {4, false, "10 11 1 2 3 4", 5},
        {5, false, "10 11 2 3 4 5", 5},    // full: the oldest ordinary play goes
        {12, true, "10 11 12 3 4 5", 2},   // full: a goal takes the oldest ordinary slot
        {13, true, "10 11 12 13 4 5", 3},
        {14, true, "10 11 12 13 14 5", 4},
        {15, true, "10 11 12 13 14 15", 5},
        {6, false, "10 11 12 13 14 15", 5}, // all goals: an ordinary play is dropped
        {16, true, "11 12 13 14 15 16", 5}, // the oldest goal goes
    };
    for (const Step& s : steps) {
        Save(s.tag, s.goal);
        EXPECT_EQ(Slots(), s.slots) << "after " << s.tag;
        EXPECT_EQ(anim->GetHighlightIndex(), s.index) << "after " << s.tag;
    }
    EXPECT_EQ(anim->GetGoalHighlightCount(), 6);
}

TEST_F(HighlightSlots, TheReelShowsEachSlotInOrderThenTheLiveRing)
{
    Save(1, false);
    Save(10, true);
    anim->GetReplayRing()->cursor = 99; // the live ring
    _TeamShareStatus& status = world.ai->GetTeamManager()->m_ShareStatus;
    status.clock = 500;
    anim->StartReplayInHalfMatch();
    std::string shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(anim->SwitchToNextReplay(false), 1);
        shown += std::to_string(Stamp(anim->GetHighlight(anim->GetHighlightIndex()))) + " ";
    }
    EXPECT_EQ(shown, "10 1 10 ");
    EXPECT_EQ(status.clock, 10) << "a highlight shows its own time";
    anim->EndReplayInHalfMatch();
    EXPECT_EQ(anim->GetReplayCursor(), 99);
    EXPECT_EQ(status.clock, 500) << "the live match comes back";
    EXPECT_EQ(anim->GetHighlightIndex(), -1);
}

} // namespace
