// Every restart played through by the match tick alone, with two real squads, the built animations
// and the takers' own states: the placement puts both sides in place and gives the taker the ball,
// the taker's action starts on its frame, the pool's kick goes and restarts play. A whole
// shoot-out runs to its end the same way.
#include "SetPieceWorld.h"

#include "engine/Keypad.h"
#include "match/team/PlacementThrowIn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gvtest::SetPieceWorld;

// A kick's run-up and contact take at most this many frames once the taker's action has started.
constexpr int kKickFrames = 30;
// The PLACEMENT state starts a computer taker's action once 70 steps have passed (90 in a
// shoot-out), a step a frame at the nominal rate: on the 71st frame after a set-up made between
// frames (as the tests make it), on the 90th after one the match flow makes within a frame, whose
// player update counts the first step.
constexpr int kPlacementStart = 71;
constexpr int kShootOutStart = 90;

// Ticks until the condition holds (at most `limit`): the ticks taken, or -1.
template <typename F>
int TicksUntil(SetPieceWorld& w, int limit, F done)
{
    for (int t = 1; t <= limit; ++t) {
        w.Tick();
        if (done())
            return t;
    }
    return -1;
}

struct RestartCase {
    const char* name;
    int state, side, x, z;
    // The kick commands the pool may give the computer taker (0: none).
    int kicks[3];
};

class RestartScenario : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartScenario, TheTakerRestartsPlayWithinItsFrames)
{
    const RestartCase& c = GetParam();
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SetPieceWorld w;
        ASSERT_TRUE(w.loaded);
        ASSERT_TRUE(w.animationsLoaded);
        w.StartInPlay(2, seed);
        w.SetUpRestart(c.state, c.side, c.x, c.z);
        ASSERT_EQ(w.S().placementState, PLACEMENT_STATE_POSITIONING);

        // The taker holds the ball on the spot, waiting in his set-piece state.
        CPlayer* taker = w.S().pRestartTaker;
        ASSERT_NE(taker, nullptr);
        ASSERT_EQ(taker->m_pTeam, w.Team(c.side));
        EXPECT_EQ(w.S().pBallOwner, taker);
        const bool throwIn = c.state == MATCH_STATE_THROWIN;
        int start = kPlacementStart;
        CPlayer* receiver = nullptr;
        if (throwIn) {
            ASSERT_EQ(taker->m_Status.state, PLAYER_STATE_THROWIN);
            EXPECT_EQ(w.Ball()->GetCapture(), taker);
            receiver = w.PoolOf<CPlacementThrowIn>(c.side, AI_POOL_THROWIN)->GetReceiver();
            ASSERT_NE(receiver, nullptr);
            // Once the ready animation has played.
            start = taker->GetActionFrames(114) - 2 + 1;
        } else {
            ASSERT_EQ(taker->m_Status.state, PLAYER_STATE_PLACEMENT);
            const CPlayerState_Placement& placement = taker->m_StatePlacement;
            EXPECT_EQ(taker->m_Status.position, placement.GetStandPoint());
            EXPECT_EQ(w.Ball()->m_Position, placement.GetParam().spot);
            // The other side stands off the ball.
            for (int i = 0; i <= 10; ++i) {
                const CPlayer* p = w.P(1 - c.side, i);
                EXPECT_GE(SetPieceWorld::Distance(p, w.Ball()->m_Position), 20000) << "opponent " << i;
            }
        }

        // The taker's action starts on its frame, and a computer taker is given his kick.
        EXPECT_EQ(TicksUntil(w, 200, [&] { return w.S().placementState == PLACEMENT_STATE_RESTART; }), start);
        if (!throwIn) {
            // The pool answers on its next update (a corner's once the Placement command has ended).
            auto kicking = [&] {
                const int command = taker->m_Status.command;
                return command == c.kicks[0] || command == c.kicks[1] || command == c.kicks[2];
            };
            EXPECT_TRUE(kicking() || TicksUntil(w, 2, kicking) != -1) << taker->m_Status.command;
        }

        // The kick restarts play.
        ASSERT_NE(TicksUntil(w, kKickFrames, [&] { return w.S().matchState == MATCH_STATE_OPENPLAY; }), -1);
        EXPECT_EQ(w.S().pBallOwner, nullptr);
        EXPECT_NE(w.Ball()->m_eState, FOOTBALLSTATE_NONE);
        if (throwIn) {
            EXPECT_EQ(w.Ball()->GetCapture(), nullptr);
            EXPECT_EQ(w.S().pBallReceiver[c.side], receiver);
        } else {
            EXPECT_EQ(w.S().pLastKicker, taker);
        }
    }
}

const RestartCase kRestarts[] = {
    {"ThrowIn", MATCH_STATE_THROWIN, 0, 30000, 86016, {0, 0, 0}},
    {"ThrowInAway", MATCH_STATE_THROWIN, 1, -50000, -86016, {0, 0, 0}},
    {"GoalKick", MATCH_STATE_GOALKICK, 0, -120064, 10000, {PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS, 0}},
    {"GoalKickAway", MATCH_STATE_GOALKICK, 1, 120064, -30000, {PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS, 0}},
    {"Corner", MATCH_STATE_CORNERKICK, 0, 134656, 85504, {PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS, 0}},
    {"CornerAway", MATCH_STATE_CORNERKICK, 1, -134656, -85504, {PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS, 0}},
    {"FreeKickNearGoal", MATCH_STATE_FREEKICK, 0, 105168, 8000,
     {PLAYER_COMMAND_SHOOT, PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS}},
    {"FreeKickOwnHalf", MATCH_STATE_FREEKICK, 0, -30000, 0, {PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS, 0}},
    {"FreeKickAway", MATCH_STATE_FREEKICK, 1, -100000, -20000,
     {PLAYER_COMMAND_SHOOT, PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS}},
    {"OffsideFreeKick", MATCH_STATE_OFFSIDE, 1, 20000, 20000,
     {PLAYER_COMMAND_SHOOT, PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS}},
    {"Penalty", MATCH_STATE_PENALTY, 0, 110000, 0, {PLAYER_COMMAND_SHOOT, 0, 0}},
    {"PenaltyAway", MATCH_STATE_PENALTY, 1, -110000, 5000, {PLAYER_COMMAND_SHOOT, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Restarts, RestartScenario, ::testing::ValuesIn(kRestarts),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });


// A human taker's pass at a set piece goes to the team-mate his set-piece state picked for it:
// the pass must have somebody to go to, or he would dribble at the ball for ever and the match
// would stand still. He presses the pass key once, when he is ready.
TEST(HumanRestart, AHumanTakersPassRestartsPlay)
{
    const RestartCase cases[] = {
        {"GoalKick", MATCH_STATE_GOALKICK, 0, -120064, 10000, {}},
        {"Corner", MATCH_STATE_CORNERKICK, 0, 134656, 85504, {}},
        {"FreeKickOwnHalf", MATCH_STATE_FREEKICK, 0, -30000, 0, {}},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPieceWorld w;
        ASSERT_TRUE(w.animationsLoaded);
        w.world.Device()->SeedRandom(1);
        w.NewMatch(3, 55, 2);
        w.world.KickOff();
        for (int i = 0; i < 30; ++i) {
            w.world.Keys(0);
            w.Tick();
        }
        w.SetUpRestart(c.state, c.side, c.x, c.z);
        CPlayer* taker = w.S().pRestartTaker;
        ASSERT_NE(taker, nullptr);
        ASSERT_NE(taker->m_pInput, nullptr) << "the side's player takes it";
        int ticks = 0;
        for (; ticks < 600 && w.S().matchState == c.state; ++ticks) {
            w.world.Keys(ticks == 40 ? unsigned(KEY_PASS) : 0u);
            w.Tick();
        }
        EXPECT_EQ(w.S().matchState, MATCH_STATE_OPENPLAY) << "after " << ticks << " ticks, the taker's command "
                                                          << taker->m_Status.command << ", state " << taker->m_Status.state;
        EXPECT_EQ(w.S().pLastKicker, taker);
    }
}

TEST(SubstitutionScenario, ASubstituteComingOnHoldsTheRestartOnlyUntilHeIsAnnounced)
{
    struct Case {
        int state, x, z;
    } cases[] = {{MATCH_STATE_FREEKICK, 40000, 20000}, {MATCH_STATE_THROWIN, 30000, 86016}, {MATCH_STATE_GOALKICK, -120064, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        SetPieceWorld w;
        ASSERT_TRUE(w.loaded);
        ASSERT_TRUE(w.animationsLoaded);
        w.StartInPlay();
        // Play stops; a computer side brings a bench player on at the stoppage's first tick.
        w.Flow()->SetMatchState(c.state, w.Team(0), c.x, c.z);
        w.Tick();
        w.S().benchPlayerCameOn = 1;
        ASSERT_NE(TicksUntil(w, 200, [&] { return w.S().benchPlayerCameOn == 0; }), -1);
        EXPECT_EQ(w.S().ticksInState, 70);
        // The restart then goes on as ever.
        EXPECT_NE(TicksUntil(w, 300, [&] { return w.S().matchState == MATCH_STATE_OPENPLAY; }), -1);
    }
}

TEST(ShootOutScenario, EveryKickIsTakenOnItsFrameUntilTheShootOutIsDecided)
{
    SetPieceWorld w;
    ASSERT_TRUE(w.loaded);
    ASSERT_TRUE(w.animationsLoaded);
    w.StartInPlay();
    // A drawn friendly that goes to penalties.
    w.S().penaltiesAfterNormalTime = 1;
    w.S().period = PERIOD_SECOND_HALF;
    w.S().clock = 1080000;
    w.Flow()->SetMatchState(MATCH_STATE_PERIODEND, w.Team(0), -1, -1);
    w.Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    ASSERT_EQ(w.S().period, PERIOD_SHOOTOUT);

    int kicks = 0;
    while (w.S().matchState == MATCH_STATE_PENALTY && kicks < 40) {
        SCOPED_TRACE("kick " + std::to_string(kicks));
        const int side = kicks % 2;
        ASSERT_EQ(w.S().shootOutKickIndex, kicks);
        ASSERT_EQ(w.S().pRestartTeam, w.Team(side));
        ASSERT_NE(TicksUntil(w, 200, [&] { return w.S().placementState == PLACEMENT_STATE_POSITIONING; }), -1);
        CPlayer* taker = w.S().pRestartTaker;
        ASSERT_NE(taker, nullptr);
        ASSERT_EQ(taker->m_Status.state, PLAYER_STATE_PLACEMENT);
        EXPECT_EQ(TicksUntil(w, 200, [&] { return w.S().placementState == PLACEMENT_STATE_RESTART; }), kShootOutStart);
        EXPECT_EQ(taker->m_Status.command, PLAYER_COMMAND_SHOOT);
        ASSERT_NE(TicksUntil(w, kKickFrames, [&] { return w.S().matchState == MATCH_STATE_OPENPLAY; }), -1);
        EXPECT_EQ(w.S().pLastKicker, taker);
        // The kick is judged and the next one set up, or the shoot-out is over.
        ASSERT_NE(TicksUntil(w, 600, [&] { return w.S().matchState != MATCH_STATE_OPENPLAY; }), -1);
        ++kicks;
    }
    EXPECT_EQ(w.S().matchState, MATCH_STATE_PERIODEND);
    EXPECT_GE(kicks, 6);
    ASSERT_EQ(w.Flow()->GetShootOutKickCount(), kicks);
    int goals[2] = {};
    for (int k = 0; k < kicks; ++k) {
        const _ShootOutKick* kick = w.Flow()->GetShootOutKick(k);
        ASSERT_NE(kick, nullptr);
        EXPECT_EQ(kick->side, k % 2) << k;
        EXPECT_TRUE(kick->result == 1 || kick->result == -1) << k;
        goals[k % 2] += kick->result == 1;
    }
    EXPECT_NE(goals[0], goals[1]);
}

// A kick that a keeper turns out over a touchline has missed: no throw-in is played inside the
// shoot-out, the kick is judged once and the next one is set up.
TEST(ShootOutScenario, AKickTurnedOverATouchlineIsAMissAndTheNextKickFollows)
{
    SetPieceWorld w;
    ASSERT_TRUE(w.loaded);
    ASSERT_TRUE(w.animationsLoaded);
    w.StartInPlay();
    w.S().penaltiesAfterNormalTime = 1;
    w.S().period = PERIOD_SECOND_HALF;
    w.S().clock = 1080000;
    w.Flow()->SetMatchState(MATCH_STATE_PERIODEND, w.Team(0), -1, -1);
    w.Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    ASSERT_EQ(w.S().period, PERIOD_SHOOTOUT);
    ASSERT_EQ(w.S().matchState, MATCH_STATE_PENALTY);
    ASSERT_NE(TicksUntil(w, 600, [&] { return w.S().matchState == MATCH_STATE_OPENPLAY; }), -1);
    ASSERT_EQ(w.S().shootOutKickIndex, 0);

    // The keeper has turned it away: the ball lies beyond the touchline, his the last touch.
    CPlayer* keeper = w.Team(1)->GetPlayer(0);
    w.S().pBallOwner = nullptr;
    w.S().pPrevBallOwner = keeper;
    w.Ball()->ReleaseCapture();
    w.Ball()->PutDownFootball(90000, 95000);
    int judged = -1;
    for (int t = 1; t <= 200 && judged < 0; ++t) {
        w.Tick();
        ASSERT_NE(w.S().matchState, MATCH_STATE_THROWIN) << "tick " << t;
        if (w.S().matchState != MATCH_STATE_OPENPLAY)
            judged = t;
    }
    ASSERT_NE(judged, -1) << "the kick was never judged";
    EXPECT_LE(judged, 62);
    EXPECT_EQ(w.S().matchState, MATCH_STATE_PENALTY);
    EXPECT_EQ(w.S().shootOutKickIndex, 1);
    EXPECT_EQ(w.Flow()->GetShootOutResult(0), -1);
    EXPECT_EQ(w.Flow()->GetShootOutResult(1), 0);
    EXPECT_EQ(w.S().pRestartTeam, w.Team(1));
}

} // namespace
