// The goalkeeper with the built animations, key frames and ball tables and the whole match tick:
// where he stands, when he leaves his line, how he saves, and how he gets rid of the ball.
#include "support/PlayerWorld.h"

#include "engine/Keypad.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerLocal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using gvtest::PlayerWorld;

constexpr int kDefaultLine = 133668;

class PlayerKeeper : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        // Side 1 defends the goal at +x; side 0 attacks it.
        keeper = world.Player(1, 0);
        attacker = world.Player(0, 9);
        world.ClearPitchBut({keeper, attacker});
        world.Place(keeper, kDefaultLine, 0, 12);
        keeper->SetAvailable(1);
    }

    // The attacker owns the ball at his feet at (x, z), standing.
    void AttackerHasBall(int x, int z)
    {
        world.Place(attacker, x - 800, z, 4);
        world.PlaceBall(x, z);
        attacker->GetBall();
        attacker->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    }

    // The attacker strikes a low shot from (100000, 3000) at the goal line point z.
    void Shoot(int aimZ, int power)
    {
        AttackerHasBall(101000, 3000);
        keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        world.Tick();
        attacker->LoseBall();
        world.Status().pLastKicker = attacker;
        world.Ball()->SetBallOutTo(FOOTBALLSTATE_SHOOT, 1, aimZ, power, 0, 0, 0);
    }

    int Saves() { return keeper->m_pTeam->GetOnFieldPlyScoreInfo(0, PLYSCORE_SAVE); }

    PlayerWorld world;
    CPlayer* keeper;
    CPlayer* attacker;
};

// ---- where he stands ----

TEST_F(PlayerKeeper, TheGuardPointOfEitherKeeper)
{
    CPlayer* other = world.Player(0, 0);
    struct Case {
        const char* what;
        int matchState;
        int ballX; // seen from the keeper's own goal at +x
        int ballZ;
        int possession; // of the keeper's side
        int x;          // expected, seen the same way
        int z;
    };
    const Case cases[] = {
        {"outside open play", MATCH_STATE_THROWIN, 20000, 86016, -1, kDefaultLine, 0},
        {"ball deep in the other half", MATCH_STATE_OPENPLAY, -60000, 0, 1, kDefaultLine - 21504, 0},
        {"defending, ball in midfield, on his line", MATCH_STATE_OPENPLAY, 30000, 0, -1, kDefaultLine, 0},
    };
    for (CPlayer* gk : {keeper, other}) {
        // The keeper of side 0 defends the goal at -x.
        const int s = gk == keeper ? 1 : -1;
        for (const Case& c : cases) {
            world.Flow()->SetMatchState(c.matchState, world.Team(0), c.ballX * s, c.ballZ);
            world.Place(gk, kDefaultLine * s, 0, gk == keeper ? 12 : 4);
            world.PlaceBall(c.ballX * s, c.ballZ);
            gk->m_pTeam->m_iInPossession = static_cast<int16_t>(c.possession);
            const M3DXVector3 g = gk->GetGKNeedPosition();
            EXPECT_NEAR(g.x, c.x * s, 300) << c.what << " side " << gk->GetTeamID();
            EXPECT_NEAR(g.z, c.z, 300) << c.what;
            EXPECT_EQ(g.y, 0) << c.what;
        }
    }
    world.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
}

TEST_F(PlayerKeeper, ABallLevelWithThePivotGivesTheDefaultLine)
{
    // A ball beside the goal, level with the point behind it from which the guard line is drawn,
    // heading for midfield: there is no ray to follow, and he keeps his line by the ball's side.
    keeper->m_pTeam->m_iInPossession = -1;
    for (int z : {30000, -30000}) {
        world.PlaceBall(147456 + 100, z);
        CFootBall* ball = world.Ball();
        ball->m_eState = FOOTBALLSTATE_PASS;
        ball->m_iDestFrame = 0;
        ball->m_DestPoint = M3DXVector3(0, 0, z / 3);
        const M3DXVector3 g = keeper->GetGKNeedPosition();
        EXPECT_EQ(g.x, kDefaultLine) << z;
        EXPECT_EQ(g.z, z > 0 ? 7240 : -7240) << z;
    }
}

TEST_F(PlayerKeeper, HeGuardsHisAngle)
{
    // An attacker stands with the ball outside the area; the keeper settles on his guard point,
    // inside the ball's angle to the posts.
    for (int z : {-25000, 0, 30000}) {
        world.Place(keeper, kDefaultLine, 0, 12);
        AttackerHasBall(80000, z);
        keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        world.Tick(60);
        EXPECT_EQ(keeper->m_Status.command, PLAYER_COMMAND_GK_WAIT) << z;
        EXPECT_EQ(keeper->m_Status.state, PLAYER_STATE_GK_GUARDMOVE) << z;
        EXPECT_TRUE(keeper->IsBlockDoor(nullptr, nullptr)) << z;
        const M3DXVector3 g = keeper->GetGKNeedPosition();
        const M3DXVector3 d = g - keeper->m_Status.position;
        EXPECT_LE(CVectorHelper::Distance(d.x, d.z), keeper->m_Status.jogSpeed) << z;
        EXPECT_EQ(keeper->m_Status.behavior, PLAYER_BEHAVIOR_GK_GUARD) << z;
        // He faces the ball.
        EXPECT_LE(std::abs(CVectorHelper::DirDiff(keeper->m_Status.direction, keeper->m_Status.BallDirection())), 1) << z;
    }
}

// ---- saves ----

enum SaveOutcome { CATCH, PARRY };

struct SaveCase {
    const char* what;
    int aimZ;
    int power;
    std::vector<int> saves;
    SaveOutcome outcome;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

class PlayerKeeperSave : public PlayerKeeper, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PlayerKeeperSave, HeSavesTheShot)
{
    const SaveCase& c = GetParam();
    Shoot(c.aimZ, c.power);
    int save = -1;
    for (int i = 0; i < 30 && world.Status().matchState == MATCH_STATE_OPENPLAY; ++i) {
        world.Tick();
        if (keeper->m_Status.state != PLAYER_STATE_GK_SAVE)
            continue;
        if (save < 0)
            save = keeper->m_Status.behavior;
        if (keeper->m_StateGKSave.IsDone())
            break;
    }
    EXPECT_NE(std::find(c.saves.begin(), c.saves.end(), save), c.saves.end()) << save;
    ASSERT_TRUE(keeper->m_StateGKSave.IsDone());
    EXPECT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY);
    EXPECT_EQ(Saves(), 1);
    if (c.outcome == CATCH) {
        EXPECT_EQ(world.Ball()->GetCapture(), keeper);
        EXPECT_TRUE(keeper->IsBallOwner());
    } else {
        EXPECT_EQ(world.Ball()->GetCapture(), nullptr);
        EXPECT_EQ(world.Status().pBallOwner, nullptr);
        EXPECT_EQ(world.Ball()->m_eState, FOOTBALLSTATE_REFLECT);
        // A parry along the goal line never leaves the ball behind it.
        EXPECT_LE(world.Ball()->m_Position.x, 135168);
    }
    // He gets up; holding the ball, he goes on to distribute it.
    for (int i = 0; i < 60 && keeper->m_Status.state == PLAYER_STATE_GK_SAVE; ++i)
        world.Tick();
    EXPECT_NE(keeper->m_Status.state, PLAYER_STATE_GK_SAVE);
    if (c.outcome == CATCH) {
        EXPECT_EQ(keeper->m_Status.state, PLAYER_STATE_GK_RUNWITHBALL);
        EXPECT_EQ(world.Ball()->GetCapture(), keeper);
    }
    EXPECT_LE(keeper->m_Status.position.x, 134368);
}

const SaveCase kSaveCases[] = {
    {"WeakShotCaught", 0, 20, {151, 152, 154, 165, 173}, CATCH},
    // A low shot to his side: a dive along the ground.
    {"LowShotToHisSide", -7000, 20, {159, 160}, CATCH},
    // A hard one there: the same dive, too fast to hold, pushes the ball away.
    {"HardShotParried", -7000, 80, {159, 160, 180, 181}, PARRY},
};

std::string SaveCaseName(const ::testing::TestParamInfo<SaveCase>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(Shots, PlayerKeeperSave, ::testing::ValuesIn(kSaveCases), SaveCaseName);

TEST_F(PlayerKeeper, CatchOrParryByBallSpeedAndHands)
{
    struct Case {
        int behavior;
        int ability;
        int speed;
        int result;
    };
    const Case cases[] = {
        // Catch-type saves hold anything.
        {165, 60, 5000, 0}, {152, 60, 5000, 0},
        // Parries never hold.
        {181, 99, 500, 2},
        // A slow ball is always held.
        {157, 60, 799, 0},
        // With 99 up to 2200 is held, from 2500 parried; with 60 from 2200 parried, 1900 held.
        {157, 99, 2199, 0}, {157, 99, 2200, 0}, {157, 99, 2500, 2}, {157, 60, 2200, 2}, {157, 60, 1900, 0},
    };
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    for (const Case& c : cases) {
        _State_Param_GK_Save save = {};
        GetPlayerKeyFrameInfo(c.behavior, &save.keyFrame);
        keeper->SetState(PLAYER_STATE_GK_SAVE, &save);
        keeper->m_pAbility[ABILITY_HANDLING] = static_cast<uint8_t>(c.ability);
        EXPECT_EQ(keeper->m_StateGKSave.IsOutOfHandNeeded(c.speed), c.result) << c.behavior << " " << c.ability << " " << c.speed;
    }
    // Between 1900 and 2200 a keeper of 60 parries a growing share.
    world.Device()->SeedRandom(3);
    int parried = 0;
    for (int i = 0; i < 10000; ++i)
        parried += keeper->m_StateGKSave.IsOutOfHandNeeded(2050) == 2;
    EXPECT_NEAR(parried / 10000.0, 50.0 / 101, 0.02);
}

TEST_F(PlayerKeeper, ABallAlreadyOnHisLineIsWardedInOneStep)
{
    // His view of the ball is a tick old: the shot across his face has already reached the line
    // through him across that view, 0 frames ahead. The ward meets it with its whole offset.
    world.Place(keeper, 120000, 0, 12);
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    world.PlaceBall(117000, -200);
    CFootBall* ball = world.Ball();
    world.Status().pLastKicker = attacker;
    ball->SetBallOutTo(FOOTBALLSTATE_SHOOT, 1, -200, 60, 0, 0, 0);
    ball->m_Velocity = M3DXVector3(2500, 0, 0);
    // The ball straight ahead along +z (angle 0x8000, sector 8), at the distance last measured.
    const int distance = keeper->m_Status.BallDistance();
    keeper->m_Status.ballBearing.SetOffset(0, 1);
    keeper->m_Status.ballBearing.GiveDistance(distance);
    keeper->m_StateGKGuardMove.DoFakeSave();
    ASSERT_EQ(keeper->m_Status.state, PLAYER_STATE_GK_SAVE);
    const int b = keeper->m_Status.behavior;
    EXPECT_TRUE(b == 178 || b == 179) << b;
    M3DXVector3 at;
    ball->GetFutureFramePos(0, &at);
    EXPECT_EQ(keeper->m_StateGKSave.GetParam().contactOffset, M3DXVector3(at.x - 120000, 0, at.z));
}

// The ball's way between two updates runs through the hands: a hard shot covers more ground in
// one update than the hands' box is wide and must not slip through between two looks.
TEST_F(PlayerKeeper, AShotPassingThroughHisHandsBetweenTwoUpdatesIsTouched)
{
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    _State_Param_GK_Save save = {};
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN, &save.keyFrame);
    keeper->SetState(PLAYER_STATE_GK_SAVE, &save);
    CPlayerState_GK_Save& state = keeper->m_StateGKSave;
    // The hands placed twice in the same place: this update and the one before.
    state.CalculateHandPosition();
    state.CalculateHandPosition();
    const M3DXVector3 hand = state.GetHand();

    // A hard shot in flight far from him; only its last step is set across his hands.
    world.PlaceBall(60000, 20000);
    CFootBall* ball = world.Ball();
    world.Status().pLastKicker = attacker;
    ball->SetBallOutTo(FOOTBALLSTATE_SHOOT, 135168, 20000, 100, 0, 0, 0);
    struct Case {
        const char* what;
        M3DXVector3 from, to; // relative to the hand
        bool touched;
    };
    const Case cases[] = {
        {"straight through the hands", {-3000, 200, 300}, {3000, 200, 300}, true},
        {"across a corner of the box", {-2000, 0, 0}, {0, 0, 2000}, true},
        {"beside the hands", {-3000, 0, 1500}, {3000, 0, 1500}, false},
        {"over the hands", {-3000, 1400, 0}, {3000, 1400, 0}, false},
        {"stops short of the hands", {-6000, 0, 0}, {-1200, 0, 0}, false},
        {"past a corner of the box", {-3000, 0, 0}, {0, 0, 3000}, false},
    };
    for (const Case& c : cases) {
        ball->m_PrevPosition = hand + c.from;
        ball->m_Position = hand + c.to;
        ball->m_Velocity = c.to - c.from;
        EXPECT_EQ(state.CanTouchBall(), c.touched) << c.what;
    }
}

// The player's animation steps at the start of every tick, before the states run. The hands the
// save tests against the ball must be the hands the keeper shows in that tick, not those of the
// step before: a hard shot travels the width of the touch box in less than a step.
TEST_F(PlayerKeeper, TheSaveTestsTheHandsHisAnimationShows)
{
    for (int b : {152, 155, 159, 160, 166, 181, 183}) {
        world.Place(keeper, kDefaultLine, 0, 12);
        keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        // No way to cover: the body stays put until the contact step.
        _State_Param_GK_Save save = {};
        GetPlayerKeyFrameInfo(b, &save.keyFrame);
        keeper->SetState(PLAYER_STATE_GK_SAVE, &save);
        const int c = save.keyFrame.nKeyFrame;
        for (int step = 1; step < c; ++step) {
            const M3DXVector3 before = keeper->m_Status.position;
            world.Tick();
            ASSERT_EQ(keeper->m_Status.state, PLAYER_STATE_GK_SAVE) << b;
            ASSERT_EQ(keeper->m_Status.position.x, before.x) << b << " step " << step;
            ASSERT_EQ(keeper->m_Status.position.z, before.z) << b << " step " << step;
            M3DXVector3 shown;
            ASSERT_TRUE(keeper->GetGKHandPosByBehavior(&shown, b, keeper->m_Animation.time / 512, 1));
            const M3DXVector3 hand = before + playerlocal::TurnByFacing(shown, keeper->m_Status.facing);
            EXPECT_EQ(keeper->m_StateGKSave.GetHand(), hand) << b << " step " << step;
        }
    }
}

// Every dive the keeper chooses leaves his hands a way to the ball (anything the window takes
// beyond them): the body must cover it by the contact step, even for the slowest keeper, so that
// the hands finish within their touch box of the point the choice aimed at.
TEST_F(PlayerKeeper, EveryDiveCarriesHisHandsToTheFarEdgeOfItsWindow)
{
    world.SetAbility(keeper, 2, 60);
    // The touch box of the hands for a hard shot, and the residual the save choice still takes.
    constexpr int kBox = 1100;
    for (int b : {155, 156, 157, 158, 159, 160, 180, 181, 182, 183, 184, 185}) {
        _State_Param_GK_Save save = {};
        GetPlayerKeyFrameInfo(b, &save.keyFrame);
        const int c = save.keyFrame.nKeyFrame;
        const bool left = b == 155 || b == 157 || b == 159 || b == 180 || b == 182 || b == 184;
        // The hand at the contact step of a dive that needs no travel, then of dives whose hands
        // must still be carried sideways (towards the dive's side) a part of or all the window.
        auto handAtContact = [&](int lateral) {
            world.Place(keeper, kDefaultLine, 0, 12);
            keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
            const int facing = keeper->m_Status.facing & 0xFFFF;
            const int side = (facing + (left ? -0x4000 : 0x4000)) & 0xFFFF;
            _State_Param_GK_Save s = save;
            s.contactOffset = CVectorHelper::Vec3FromDegreeAndLen(lateral, side);
            keeper->SetState(PLAYER_STATE_GK_SAVE, &s);
            EXPECT_EQ(keeper->m_Status.runSpeed, 660);
            for (int i = 0; i < 40 && keeper->m_StateGKSave.GetTicks() < (c + 1) * 50; ++i)
                world.Tick();
            return std::make_pair(keeper->m_StateGKSave.GetHand(), s.contactOffset);
        };
        const M3DXVector3 still = handAtContact(0).first;
        for (int lateral : {400, 1200, save.keyFrame.nFar + kBox}) {
            const auto [hand, offset] = handAtContact(lateral);
            const M3DXVector3 aim = still + M3DXVector3(offset.x, 0, offset.z);
            EXPECT_LE(std::abs(hand.x - aim.x), kBox) << b << " lateral " << lateral;
            EXPECT_LE(std::abs(hand.z - aim.z), kBox) << b << " lateral " << lateral;
        }
    }
}

TEST_F(PlayerKeeper, SaveBehavioursOfTheKeeperActions)
{
    struct Case {
        int action;
        int mirrored;
        int behavior;
    };
    const Case cases[] = {{93, 0, 152}, {93, 1, 151}, {94, 1, 150}, {96, 0, 156}, {96, 1, 155},
                          {103, 1, 150}, {113, 0, 185}, {113, 1, 184}, {91, 0, 150}, {114, 0, 150}};
    for (const Case& c : cases)
        EXPECT_EQ(keeper->GetGKSaveBehaviorFromAction(c.action, c.mirrored), c.behavior) << c.action << " " << c.mirrored;
    EXPECT_EQ(attacker->GetGKSaveBehaviorFromAction(96, 0), 150);
}

// ---- leaving his line ----

TEST_F(PlayerKeeper, TheRushRollByAbility)
{
    struct Case {
        int ability;
        double chance;
    };
    const Case cases[] = {{60, 50.0 / 101}, {99, 100.0 / 101}, {40, 50.0 / 101}};
    world.PlaceBall(100000, 0);
    world.Device()->SeedRandom(5);
    for (const Case& c : cases) {
        keeper->m_pAbility[ABILITY_RUSH_OUT] = static_cast<uint8_t>(c.ability);
        int rushed = 0;
        const int n = 10000;
        for (int i = 0; i < n; ++i) {
            keeper->m_iGKRushCountdown = -1;
            rushed += keeper->checkRush();
        }
        EXPECT_NEAR(static_cast<double>(rushed) / n, c.chance, 0.02) << c.ability;
    }
}

TEST_F(PlayerKeeper, HeRushesOutAtAOneOnOne)
{
    // An attacker alone running at goal with the ball in the area; a keeper who follows every
    // advised rush.
    keeper->m_pAbility[ABILITY_DEFENCE] = keeper->m_pAbility[ABILITY_RUSH_OUT] = 99;
    world.Place(attacker, 96000, 6000, 4);
    world.PlaceBall(96800, 6000);
    attacker->GetBall();
    _Cmd_Param_RunTo run = {RUNTO_MODE_SPEED, attacker->m_Status.jogSpeed, 1, M3DXVector3(130000, 0, 0)};
    attacker->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    bool rushed = false;
    int nearest = 1 << 30;
    for (int i = 0; i < 60; ++i) {
        world.Tick();
        // The attacker keeps the ball a step ahead of him.
        if (world.Status().pBallOwner == attacker) {
            const M3DXVector3 ahead = attacker->m_Status.position +
                                      CVectorHelper::Vec3FromDirAndLen(800, attacker->m_Status.direction);
            world.Ball()->m_Position = M3DXVector3(ahead.x, 0, ahead.z);
        }
        rushed = rushed || keeper->m_Status.command == PLAYER_COMMAND_GK_RUSHOUT;
        const M3DXVector3 d = attacker->m_Status.position - keeper->m_Status.position;
        if (CVectorHelper::Distance(d.x, d.z) < nearest)
            nearest = CVectorHelper::Distance(d.x, d.z);
        if (world.Status().pBallOwner != attacker)
            break;
    }
    EXPECT_TRUE(rushed);
    EXPECT_LT(keeper->m_Status.position.x, 128000);
    // He goes down at the attacker's feet or takes the ball.
    EXPECT_LT(nearest, 3000);
}

TEST_F(PlayerKeeper, AHumanHoldingTheRushKeySendsHimOutOnTheEleventhTick)
{
    CInput* input = world.ai->GetInputManager()->GetInput(0);
    ASSERT_NE(input, nullptr);
    // Game objects rely on zero-filled allocation.
    std::unique_ptr<CKeypad> keypad(new CKeypad(nullptr));
    input->m_pKeypad = keypad.get();
    input->m_iTeamID = 1;
    AttackerHasBall(70000, 0);
    keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    world.Tick();
    int ticks = 0;
    for (; ticks < 20 && keeper->m_Status.command == PLAYER_COMMAND_GK_WAIT; ++ticks) {
        keypad->UpdateKeyStatusRemote(0x400000);
        world.Tick();
    }
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(keeper->m_Status.command, PLAYER_COMMAND_GK_RUSHOUT);
    EXPECT_EQ(keeper->m_CmdGKRushOut.GetTowardType(), CPlayerCmd_GK_RushOut::TOWARD_BALL);
    input->m_pKeypad = nullptr;
    input->m_iTeamID = 0;
}

// ---- with the ball ----

TEST_F(PlayerKeeper, HeCarriesTheBallToHisBandAndKicksItOut)
{
    struct Case {
        int x;
        int facing;
    };
    // Deep in his goal facing away from play, and in front of the band.
    const Case cases[] = {{130000, 4}, {96000, 12}};
    for (const Case& c : cases) {
        SetUp();
        world.Place(keeper, c.x, 2000, c.facing);
        world.PlaceBall(c.x, 2000);
        keeper->GetBall();
        world.Ball()->SetCapture(keeper);
        // As after a catch: standing with the ball in his hands.
        keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
        keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        keeper->SetBehavior(PLAYER_BEHAVIOR_GK_STAND_WITH_BALL);
        int lastDirection = keeper->m_Status.direction;
        bool backedOff = false;
        int kickTick = -1;
        for (int i = 0; i < 200 && keeper->m_Status.state != PLAYER_STATE_GK_GUARDMOVE; ++i) {
            world.Tick();
            const _PlayerStatus& st = keeper->m_Status;
            if (st.state == PLAYER_STATE_GK_RUNWITHBALL) {
                // One sector a tick towards the opponents.
                EXPECT_LE(std::abs(CVectorHelper::DirDiff(lastDirection, st.direction)), 1) << c.x;
                backedOff = backedOff || st.behavior == PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL;
            }
            if (st.state == PLAYER_STATE_GK_KICKOUT) {
                EXPECT_GE(st.position.x, 92160) << c.x;
                EXPECT_LE(std::abs(st.position.z), 50432) << c.x;
                if (kickTick < 0 && !keeper->IsBallOwner())
                    kickTick = i;
            }
            lastDirection = st.direction;
        }
        ASSERT_GE(kickTick, 0) << c.x;
        EXPECT_EQ(keeper->m_Status.state, PLAYER_STATE_GK_GUARDMOVE) << c.x;
        EXPECT_EQ(keeper->m_StateGKKickOut.GetParam().kind, 0) << c.x;
        EXPECT_EQ(backedOff, c.x < 102400) << c.x;
        // A drop kick: a long ball upfield.
        CFootBall* ball = world.Ball();
        EXPECT_EQ(ball->GetCapture(), nullptr) << c.x;
        EXPECT_TRUE(ball->m_eState == FOOTBALLSTATE_LONGPASS || ball->m_eState == FOOTBALLSTATE_PASS) << c.x;
        M3DXVector3 dest;
        ball->GetBallCurrentDest(&dest, nullptr);
        EXPECT_LT(dest.x, 40000) << c.x;
        EXPECT_EQ(world.Status().pPrevBallOwner, keeper) << c.x;
    }
}

TEST_F(PlayerKeeper, AThrowGoesToTheTeamMateAtTheContactFrame)
{
    CPlayer* mate = world.Player(1, 4);
    mate->SetAvailable(1);
    world.Place(mate, 80000, -20000, 4);
    world.Place(keeper, 110000, 0, 12);
    world.PlaceBall(110000, 0);
    keeper->GetBall();
    world.Ball()->SetCapture(keeper);
    keeper->SetBehavior(PLAYER_BEHAVIOR_GK_STAND_WITH_BALL);
    _State_Param_GK_KickOut kick = {1, mate, M3DXVector3(80000, 0, -20000)};
    keeper->SetState(PLAYER_STATE_GK_KICKOUT, &kick);
    keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    // The team-mate lies to his right: the throw with the right arm.
    EXPECT_EQ(keeper->m_Status.behavior, PLAYER_BEHAVIOR_GK_THROW_BALL_M);
    _PlayerKeyFrameInfo key;
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_GK_THROW_BALL_M, &key);
    int ticks = 0;
    while (keeper->IsBallOwner() && ticks < 60) {
        world.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, key.nKeyFrame + 1);
    CFootBall* ball = world.Ball();
    EXPECT_EQ(ball->m_eState, FOOTBALLSTATE_PASS);
    EXPECT_EQ(ball->GetCapture(), nullptr);
    EXPECT_EQ(ball->m_LastParam[0], 80000);
    EXPECT_EQ(ball->m_LastParam[1], -20000);
    EXPECT_EQ(world.Status().pBallReceiver[1], mate);
    // He has turned towards where he threw.
    const int toMate = CVectorHelper::DirFromCoordinate(80000 - keeper->m_Status.position.x, -20000 - keeper->m_Status.position.z);
    EXPECT_LE(std::abs(CVectorHelper::DirDiff(keeper->m_Status.direction, toMate)), 1);
    // The throw plays out and he guards again.
    for (int i = 0; i < 60 && keeper->m_Status.state == PLAYER_STATE_GK_KICKOUT; ++i)
        world.Tick();
    EXPECT_EQ(keeper->m_Status.state, PLAYER_STATE_GK_GUARDMOVE);
}

} // namespace
