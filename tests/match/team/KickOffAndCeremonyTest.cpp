// The kick-off and the ceremonies around play: the walk-on's five steps, the kick-off places and
// pass, half time, the referee's card scene, and the celebration pool's reaction phases and goal
// scripts, with two real squads.
#include "match/team/PlacementCard.h"
#include "match/team/PlacementEmotion.h"
#include "match/team/PlacementEntrance.h"
#include "match/team/PlacementHalfTime.h"
#include "match/team/PlacementKickOffPool.h"
#include "SetPieceWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gvtest::SetPieceWorld;

class Ceremony : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.loaded);
        ASSERT_TRUE(w.animationsLoaded);
    }
    CPlayer* P(int side, int place) { return w.P(side, place); }

    SetPieceWorld w;
};

// ---------------------------------------------------------------------------------------------
// Walk-on

TEST_F(Ceremony, TheWalkOnRunsItsFiveStepsThenTheKickOff)
{
    w.Start();
    auto* entrance = w.PoolOf<CPlacementEntrance>(0, AI_POOL_ENTRANCE);
    ASSERT_EQ(w.S().matchState, MATCH_STATE_WALKON);
    ASSERT_EQ(entrance->GetStep(), ENTRANCE_STEP_TUNNEL);

    // Step 0: two columns beyond the +z touchline, either side of the halfway line.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i) {
            const M3DXVector3& at = P(side, i)->m_Status.position;
            EXPECT_GT(at.z, 86016) << side << "." << i;
            EXPECT_EQ(at.x < 0, side == 0) << side << "." << i;
        }

    // Without a tap each step lasts its frames plus one.
    const int lengths[5] = {301, 301, 308, 401, 151};
    int ticks = 0;
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int start = ticks;
        while (w.S().matchState == MATCH_STATE_WALKON && entrance->GetStep() == step && ticks < start + 1000) {
            w.Tick();
            ++ticks;
            if (step == 0 && ticks == 300) {
                // The late places have not left the tunnel by the end of the step.
                for (int i = 8; i <= 10; ++i)
                    EXPECT_EQ(P(0, i)->m_Status.command, PLAYER_COMMAND_WAIT) << i;
                EXPECT_EQ(P(0, 0)->m_Status.command, PLAYER_COMMAND_EMOTION);
            }
        }
        EXPECT_EQ(ticks - start, lengths[step]);
        if (step == ENTRANCE_STEP_WALKOUT) {
            // The presentation: a line across the pitch, facing +z, posing.
            for (int i = 0; i <= 10; ++i) {
                const CPlayer* p = P(1, i);
                EXPECT_EQ(p->m_Status.position.z, 28672) << i;
                EXPECT_NEAR(p->m_Status.position.x, 3584 + 2560 * i, 256) << i;
                EXPECT_EQ(p->m_Status.direction, 8) << i;
                EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_EMOTION) << i;
            }
        }
        if (step == ENTRANCE_STEP_TOPLACES) {
            // The kick-off places, the two strikers warming up.
            const auto* kickOff = w.PoolOf<CPlacementKickOffPool>(0, AI_POOL_KICKOFF);
            ASSERT_EQ(kickOff->GetKicker(), P(0, 10));
            EXPECT_EQ(P(0, 10)->m_Status.position, M3DXVector3(-1024, 0, 2048));
            EXPECT_EQ(P(0, 9)->m_Status.state, PLAYER_STATE_WARMUP);
            EXPECT_EQ(P(0, 10)->m_Status.state, PLAYER_STATE_WARMUP);
            EXPECT_NE(P(1, 10)->m_Status.state, PLAYER_STATE_WARMUP);
        }
    }
    EXPECT_EQ(w.S().matchState, MATCH_STATE_KICKOFF);
    EXPECT_EQ(w.S().placementState, PLACEMENT_STATE_POSITIONING);
}

TEST_F(Ceremony, PlayersFacingAwayBeforeTheWalkOnLeaveTheTunnelWithoutAJump)
{
    // Facings left over from a match before: the tunnel turns everybody to the pitch, so nobody
    // turns off the pitch, where the turn would put him on the touchline at once.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i) {
            P(side, i)->m_Status.facing = 0x3000;
            P(side, i)->m_Status.direction = 3;
        }
    w.Start();
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(P(side, i)->m_Status.direction, 0) << side << "." << i;
    int last[2][11];
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i)
            last[side][i] = P(side, i)->m_Status.position.z;
    for (int t = 0; t < 300; ++t) {
        w.Tick();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i <= 10; ++i) {
                const int z = P(side, i)->m_Status.position.z;
                ASSERT_LE(std::abs(z - last[side][i]), 1000) << side << "." << i << " at tick " << t;
                last[side][i] = z;
            }
    }
}

TEST_F(Ceremony, ATapEndsAWalkOnStep)
{
    w.Start();
    auto* entrance = w.PoolOf<CPlacementEntrance>(0, AI_POOL_ENTRANCE);
    w.Tick(10);
    w.world.Tap(200, 200);
    w.Tick();
    w.world.Untap();
    EXPECT_EQ(entrance->GetStep(), ENTRANCE_STEP_WALKOUT);
    EXPECT_EQ(w.PoolOf<CPlacementEntrance>(1, AI_POOL_ENTRANCE)->GetStep(), ENTRANCE_STEP_WALKOUT);
}

// ---------------------------------------------------------------------------------------------
// Kick-off

TEST_F(Ceremony, KickOffPlacesAndTheDefendingForwardsOnTheCentreCircle)
{
    // Formations of side 1 by their number of forwards, and where its forwards wait (16 sectors
    // from the centre spot; -1: in the direction of his formation place).
    struct Case {
        int formation, forwards;
        int dirs[4];
    } cases[] = {
        {2, 1, {4}},            // one: straight between the centre spot and his goal
        {0, 2, {6, 2}},         // two: turned towards their own halves of the width
        {1, 3, {7, 4, 1}},      // three: the middle one straight, the others turned further
        {14, 4, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("formation " + std::to_string(c.formation));
        w.StartInPlay();
        w.Record().formation[1] = int16_t(c.formation);
        w.Team(1)->LoadFormationInfo(c.formation);
        w.Flow()->SetMatchState(MATCH_STATE_KICKOFF, w.Team(0), 0, 0);
        ASSERT_EQ(w.S().placementState, PLACEMENT_STATE_POSITIONING);
        const auto* kickOff = w.PoolOf<CPlacementKickOffPool>(1, AI_POOL_KICKOFF);
        EXPECT_EQ(kickOff->GetForwardCount(), c.forwards);
        for (int k = 0; k < c.forwards; ++k) {
            const CPlayer* f = P(1, 11 - c.forwards + k);
            const M3DXVector3& at = f->m_Status.position;
            EXPECT_NEAR(SetPieceWorld::Distance(at, M3DXVector3()), 24800, 40) << k;
            EXPECT_GT(at.x, 0) << "in his own half " << k;
            if (c.dirs[k] >= 0) {
                EXPECT_EQ(CVectorHelper::DirFromCoordinate(at.x, at.z), c.dirs[k]) << k;
            }
        }
        // The kicking side: the kicker beside the ball, his partner across it, all in their half.
        EXPECT_EQ(P(0, 10)->m_Status.position, M3DXVector3(-1024, 0, 2048));
        EXPECT_EQ(P(0, 9)->m_Status.position, M3DXVector3(0, 0, -2048));
        EXPECT_EQ(w.Ball()->m_Position, M3DXVector3(0, 0, 1000));
        EXPECT_EQ(w.S().pRestartTaker, P(0, 10));
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(P(side, 0)->m_Status.position.x, w.Team(side)->ConvertPos(-135168));
            for (int i = 1; i <= 8; ++i)
                EXPECT_LE(w.FrameX(side, P(side, i)), 0) << side << "." << i;
        }
    }
}

// The ticks of placement state 3 until the kick-off pass starts and moves the set piece on (-1:
// never).
int TicksToKickOff(SetPieceWorld& w, int limit)
{
    for (int t = 1; t <= limit; ++t) {
        w.Tick();
        if (w.S().placementState == PLACEMENT_STATE_RESTART || w.S().matchState == MATCH_STATE_OPENPLAY)
            return t;
    }
    return -1;
}

TEST_F(Ceremony, AComputerKickerKicksOffOnThe46thFrame)
{
    w.StartInPlay();
    w.Flow()->SetMatchState(MATCH_STATE_KICKOFF, w.Team(1), 0, 0);
    CPlayer* kicker = P(1, 10);
    EXPECT_EQ(TicksToKickOff(w, 200), 46);
    EXPECT_EQ(w.PoolOf<CPlacementKickOffPool>(1, AI_POOL_KICKOFF)->GetReceiver(), P(1, 9));
    EXPECT_EQ(kicker->m_Status.state, PLAYER_STATE_SHORTPASS);
    // His pass restarts play: the ball leaves him for his partner.
    int t = 0;
    while (w.S().matchState != MATCH_STATE_OPENPLAY && t < 30) {
        w.Tick();
        ++t;
    }
    ASSERT_EQ(w.S().matchState, MATCH_STATE_OPENPLAY);
    EXPECT_EQ(w.S().pLastKicker, kicker);
    EXPECT_EQ(w.Ball()->m_eState, FOOTBALLSTATE_PASS);
    EXPECT_EQ(w.S().pBallReceiver[1], P(1, 9));
}

TEST_F(Ceremony, AHumanKickerKicksOffByHimself)
{
    w.StartInPlay();
    CInput* input = w.Inputs()->GetInput(0);
    input->m_iTeamID = 0;
    w.Inputs()->CalculateInputCountOfTeam();
    w.Flow()->SetMatchState(MATCH_STATE_KICKOFF, w.Team(0), 0, 0);
    ASSERT_EQ(P(0, 10)->m_pInput, input);
    EXPECT_EQ(TicksToKickOff(w, 300), -1);
    EXPECT_EQ(w.S().pBallOwner, P(0, 10));
}

// ---------------------------------------------------------------------------------------------
// Half time

TEST_F(Ceremony, HalfTimeWalksEverybodyOffAndEndsByItself)
{
    w.StartInPlay();
    w.Flow()->SetMatchState(MATCH_STATE_PERIODEND, w.Team(0), -1, -1);
    // The reaction phase, then the half-time pictures.
    ASSERT_EQ(w.TickUntilPlacement(PLACEMENT_STATE_POSITIONING, 100), 51);
    // The outfield players walk to a point of the cell row beyond the +z touchline at the
    // halfway line, its near edge on the line itself (the keepers' own states may steer them
    // otherwise).
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i) {
            const CPlayer* p = P(side, i);
            EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_EMOTION) << side << "." << i;
            EXPECT_GE(p->m_Status.destination.z, 86016) << side << "." << i;
            EXPECT_LE(std::abs(p->m_Status.destination.x), 4096) << side << "." << i;
        }
    // 300 more frames of placement state 3, then the highlights of the half.
    int t = 0;
    while (w.S().matchState == MATCH_STATE_PERIODEND && t < 400) {
        w.Tick();
        ++t;
    }
    EXPECT_EQ(t, 300);
    EXPECT_EQ(w.S().matchState, MATCH_STATE_HIGHLIGHTS);
}

TEST_F(Ceremony, HalfTimeEndsAtATapOnlyAfterItsFirstFrames)
{
    w.StartInPlay();
    w.Flow()->SetMatchState(MATCH_STATE_PERIODEND, w.Team(0), -1, -1);
    ASSERT_EQ(w.TickUntilPlacement(PLACEMENT_STATE_POSITIONING, 100), 51);
    auto tap = [&]() {
        w.world.Tap(200, 200);
        w.Tick();
        w.world.Untap();
    };
    // Ticks 52..94 of the state: a tap is ignored.
    w.Tick(20);
    tap();
    EXPECT_EQ(w.S().matchState, MATCH_STATE_PERIODEND);
    w.Tick(30);
    tap();
    EXPECT_EQ(w.S().matchState, MATCH_STATE_HIGHLIGHTS);
}

// ---------------------------------------------------------------------------------------------
// Card

class CardPlacement : public Ceremony {
protected:
    // A foul by side 1's player 4 on side 0 with a card, in the middle of side 1's half.
    void Book(bool red)
    {
        w.StartInPlay();
        CTeam* offenders = w.Team(1);
        offenders->m_iCardPlayerIndex = 4;
        offenders->m_iCardKind = red ? 1 : 0;
        if (red)
            offenders->SetRedCard(4);
        else
            offenders->SetYellowCard(4);
        w.Put(P(1, 4), 40000, 10000, 4);
        w.Flow()->SetMatchState(MATCH_STATE_CARD, w.Team(0), 40000, 12000);
        ASSERT_EQ(w.TickUntilPlacement(PLACEMENT_STATE_REFEREEACTION, 100), 51);
        ASSERT_TRUE(w.Flow()->CanRenderReferee());
    }
};

TEST_F(CardPlacement, TheBookedPlayerStepsAwayTheOthersFaceTheRefereeAndTheSceneEnds)
{
    Book(false);
    const CPlayer* booked = P(1, 4);
    EXPECT_EQ(booked->m_Status.command, PLAYER_COMMAND_EMOTION);
    EXPECT_EQ(booked->m_Status.destination, M3DXVector3(40000 + 5120, 0, 10000)) << "his run target";
    w.Tick(10);
    const M3DXVector3 referee = w.Flow()->m_Referee.m_Status.position;
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i) {
            const CPlayer* p = P(side, i);
            if (p == booked)
                continue;
            const M3DXVector3& at = p->m_Status.position;
            EXPECT_EQ(p->m_Status.facing & 0xFFFF, CVectorHelper::DegreeFromCoordinate(referee.x - at.x, referee.z - at.z))
                << side << "." << i;
        }
    // 181 frames of the referee's scene, the first in the tick that began it and ten more gone.
    EXPECT_EQ(w.TickUntilPlacement(PLACEMENT_STATE_SCENEOVER, 300), 170);
    const int stream = w.world.sound->GetCurrentStream();
    EXPECT_TRUE(stream != 101 && stream != 102) << "a yellow card has no commentary line";
}

TEST_F(CardPlacement, ARedCardHasItsCommentaryLineAndTheFreeKickSendsHimOff)
{
    Book(true);
    w.Tick(179);
    ASSERT_EQ(w.S().placementState, PLACEMENT_STATE_REFEREEACTION);
    // The commentator has finished his last line.
    w.world.sound->StopStream(0);
    w.Tick();
    EXPECT_EQ(w.S().placementState, PLACEMENT_STATE_SCENEOVER);
    const int stream = w.world.sound->GetCurrentStream();
    EXPECT_TRUE(stream == 101 || stream == 102) << stream;
    // The free kick that follows applies the card.
    ASSERT_NE(w.TickUntilPlacement(PLACEMENT_STATE_POSITIONING, 200), -1);
    EXPECT_EQ(w.S().matchState, MATCH_STATE_FREEKICK);
    EXPECT_EQ(P(1, 4)->m_iControlMode, CONTROL_MODE_OFF);
    EXPECT_EQ(w.Team(1)->m_iCardPlayerIndex, -1);
}

TEST_F(CardPlacement, HumanPlayersAreNotTurnedToTheReferee)
{
    Book(false);
    CPlayer* human = P(0, 7);
    human->m_iControlMode = CONTROL_MODE_HUMAN;
    w.Put(human, -30000, 0, 0);
    w.Tick(5);
    EXPECT_EQ(human->m_Status.direction, 0);
}

// ---------------------------------------------------------------------------------------------
// Reaction phases and celebrations

TEST_F(Ceremony, TheReactionPhaseMovesEachStoppageOn)
{
    struct Case {
        int aiType, state, z, next;
    } cases[] = {
        {0, MATCH_STATE_CARD, 0, PLACEMENT_STATE_REFEREEACTION},
        {0, MATCH_STATE_INJURY, 0, PLACEMENT_STATE_REFEREEACTION},
        {0, MATCH_STATE_OFFSIDE, 0, PLACEMENT_STATE_SCENEOVER},
        // A goal kick from near the goal's middle shows its replay first.
        {0, MATCH_STATE_GOALKICK, 22784, PLACEMENT_STATE_SCENEOVER},
        {0, MATCH_STATE_GOALKICK, 22785, PLACEMENT_STATE_POSITIONING},
        {0, MATCH_STATE_THROWIN, 86016, PLACEMENT_STATE_POSITIONING},
        {0, MATCH_STATE_CORNERKICK, 85504, PLACEMENT_STATE_POSITIONING},
        // Training goes straight to the set-up.
        {5, MATCH_STATE_OFFSIDE, 0, PLACEMENT_STATE_POSITIONING},
        {5, MATCH_STATE_CARD, 0, PLACEMENT_STATE_POSITIONING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("AI type " + std::to_string(c.aiType) + ", state " + std::to_string(c.state) + ", z " +
                     std::to_string(c.z));
        w.StartInPlay();
        w.Record().aiType = c.aiType;
        w.Flow()->SetMatchState(c.state, w.Team(1), 100000, c.z);
        auto* emotion = w.PoolOf<CPlacementEmotion>(1, AI_POOL_EMOTION);
        EXPECT_EQ(emotion->GetTimer(), 50);
        EXPECT_EQ(emotion->m_iCount, 11);
        // Everybody stands and watches.
        EXPECT_EQ(P(0, 5)->m_Status.command, PLAYER_COMMAND_EMOTION);
        emotion->Skip();
        EXPECT_EQ(w.S().placementState, c.next);
        EXPECT_EQ(emotion->m_iCount, 0);
        w.Record().aiType = 0;
    }
}

TEST_F(Ceremony, TheFirstShootOutKickSkipsTheReaction)
{
    w.StartInPlay();
    w.S().period = PERIOD_SHOOTOUT;
    w.S().shootOutKickIndex = 0;
    w.Flow()->SetMatchState(MATCH_STATE_PENALTY, w.Team(0), -1, -1);
    EXPECT_EQ(w.PoolOf<CPlacementEmotion>(0, AI_POOL_EMOTION)->GetTimer(), 0);
    EXPECT_EQ(w.TickUntilPlacement(PLACEMENT_STATE_POSITIONING, 10), 1);
    // Later kicks wait.
    w.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    w.S().shootOutKickIndex = 1;
    w.Flow()->SetMatchState(MATCH_STATE_PENALTY, w.Team(1), -1, -1);
    EXPECT_EQ(w.PoolOf<CPlacementEmotion>(1, AI_POOL_EMOTION)->GetTimer(), 50);
}

TEST_F(Ceremony, AnInjuredPlayerLiesDuringTheReaction)
{
    w.StartInPlay();
    CPlayer* victim = P(0, 6);
    w.Team(0)->SetInjury(6);
    w.S().pFoulVictim = victim;
    w.S().injuryPending = 1;
    w.Flow()->SetMatchState(MATCH_STATE_INJURY, w.Team(0), 0, 0);
    w.Tick(20);
    EXPECT_EQ(victim->m_Status.behavior, PLAYER_BEHAVIOR_INJURE);
    EXPECT_NE(P(0, 5)->m_Status.behavior, PLAYER_BEHAVIOR_INJURE);
}

TEST_F(Ceremony, ACoachCommandQueueHoldsThreeOldestFirst)
{
    w.StartInPlay();
    auto* emotion = w.PoolOf<CPlacementEmotion>(0, AI_POOL_EMOTION);
    emotion->CleanCommandList();
    const M3DXVector3 a(1, 0, 0), b(2, 0, 0), c(3, 0, 0), d(4, 0, 0);
    EXPECT_EQ(emotion->AddCmd(5, PLAYER_COMMAND_EMOTION, &a), 1);
    EXPECT_EQ(emotion->AddCmd(5, PLAYER_COMMAND_RUNTO, &b), 1);
    EXPECT_EQ(emotion->AddCmd(5, PLAYER_COMMAND_EMOTION, &c), 1);
    EXPECT_EQ(emotion->AddCmd(5, PLAYER_COMMAND_EMOTION, &d), 0) << "a full queue";
    EXPECT_EQ(emotion->Pop(5).a, 1);
    EXPECT_EQ(emotion->Pop(5).command, PLAYER_COMMAND_RUNTO);
    EXPECT_EQ(emotion->Pop(5).a, 3);
    EXPECT_EQ(emotion->Pop(5).command, PLAYER_COMMAND_NONE);
    EXPECT_EQ(emotion->Pop(6).command, PLAYER_COMMAND_NONE);
}

class GoalCelebration : public Ceremony {
protected:
    // Side `scorerSide`'s player scores against side `concedingSide` (the same side: an own goal).
    void Score(int scorerSide, int place, int concedingSide, unsigned seed)
    {
        w.StartInPlay(2, seed);
        CPlayer* scorer = P(scorerSide, place);
        w.Put(scorer, w.Team(concedingSide)->ConvertPos(-110000), 5000, 4);
        CTeam* scoring = w.Team(1 - concedingSide);
        scoring->AddGoalInfo(w.S().clock, scorer->m_pDataBase->playerId, scorerSide, -1);
        ++scoring->m_iGoals;
        w.Flow()->SetMatchState(MATCH_STATE_GOAL, w.Team(concedingSide), 0, 0);
    }
    // The scripts of both sides, written afresh.
    void Scripts()
    {
        for (int side = 0; side < 2; ++side) {
            auto* pool = w.PoolOf<CPlacementEmotion>(side, AI_POOL_EMOTION);
            pool->CleanCommandList();
            pool->EmotionGoal();
        }
    }
    // The commands queued for a place, oldest first.
    std::vector<_CoachCommand> Script(int side, int place)
    {
        std::vector<_CoachCommand> out;
        auto* pool = w.PoolOf<CPlacementEmotion>(side, AI_POOL_EMOTION);
        for (int k = 0; k < CPlacementEmotion::kQueueLength; ++k)
            if (pool->PeekCmd(place, k).command != PLAYER_COMMAND_NONE)
                out.push_back(pool->PeekCmd(place, k));
        return out;
    }
    static bool IsEmotion(const _CoachCommand& c, int kind) { return c.command == PLAYER_COMMAND_EMOTION && c.a == kind; }
    // The ticks until the pred holds (at most limit), -1 when it never does.
    template <class Pred>
    int TicksUntil(Pred pred, int limit)
    {
        for (int t = 1; t <= limit; ++t) {
            w.Tick();
            if (pred())
                return t;
        }
        return -1;
    }
};

TEST_F(GoalCelebration, TwoPhasesThenTheReplayAndTheKickOff)
{
    Score(0, 9, 1, 1);
    auto* conceding = w.PoolOf<CPlacementEmotion>(1, AI_POOL_EMOTION);
    EXPECT_EQ(conceding->GetPhaseLimit(), 2);
    // Everybody stops for 51 frames; then the scripts run for 211.
    EXPECT_EQ(TicksUntil([&] { return conceding->GetExitCount() == 1; }, 100), 51);
    EXPECT_EQ(conceding->GetTimer(), 210);
    EXPECT_EQ(w.S().pGoalScorer, P(0, 9));
    EXPECT_EQ(w.S().placementState, PLACEMENT_STATE_BEGIN);
    // The replay's placement state 1 passes on to the set-up at the next tick.
    EXPECT_EQ(w.TickUntilPlacement(PLACEMENT_STATE_POSITIONING, 400), 212);
    EXPECT_EQ(w.S().matchState, MATCH_STATE_GOAL);
    // The side that conceded kicks off.
    EXPECT_EQ(w.S().pRestartTaker, P(1, 10));
    EXPECT_EQ(w.S().pBallOwner, P(1, 10));
}

TEST_F(GoalCelebration, TheScorerCelebratesInACornerAndTheConcedingSideIsDisappointed)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Score(0, 9, 1, seed);
        Scripts();
        // The scorer: a run or a celebration towards a corner cell, ending in the win pose.
        const std::vector<_CoachCommand> scorer = Script(0, 9);
        ASSERT_GE(scorer.size(), 2u);
        EXPECT_TRUE(IsEmotion(scorer.back(), EMOTION_WIN));
        const _CoachCommand& first = scorer.front();
        EXPECT_TRUE(first.command == PLAYER_COMMAND_RUNTO || IsEmotion(first, EMOTION_CELEBRATION1));
        // The celebration point: the run's end, or the point the celebration turns him to. Its cell
        // lies two rows in from a touchline, three columns back from the corner's.
        const _CoachCommand& point = scorer.size() == 3 && first.command == PLAYER_COMMAND_RUNTO ? scorer[1] : first;
        const int x = w.Team(0)->ConvertPos(point.command == PLAYER_COMMAND_RUNTO ? point.a : point.b);
        EXPECT_LE(std::abs(std::abs(point.c) - 8 * 8192), 4096) << point.c;
        EXPECT_TRUE(std::abs(x - 13 * 8192) <= 4096 || std::abs(x - 5 * 8192) <= 4096) << x;
        // The conceding keeper: angry or downcast; the others of his side walk back or hang
        // their heads.
        const std::vector<_CoachCommand> keeper = Script(1, 0);
        ASSERT_EQ(keeper.size(), 1u);
        EXPECT_TRUE(IsEmotion(keeper[0], EMOTION_ANGRY) || IsEmotion(keeper[0], EMOTION_LOSE_HOLD));
        for (int i = 1; i <= 10; ++i)
            for (const _CoachCommand& c : Script(1, i))
                EXPECT_TRUE(IsEmotion(c, EMOTION_WALK) || IsEmotion(c, EMOTION_LOSE_HOLD) || IsEmotion(c, 14)) << i;
        // Every team-mate of the scorer ends in the win pose.
        for (int i = 0; i <= 8; ++i) {
            const std::vector<_CoachCommand> mate = Script(0, i);
            ASSERT_FALSE(mate.empty()) << i;
            EXPECT_TRUE(IsEmotion(mate.back(), EMOTION_WIN)) << i;
        }
    }
}

TEST_F(GoalCelebration, AnOwnGoalsScorerNotTheKeeperReacts)
{
    Score(1, 3, 1, 7);
    Scripts();
    EXPECT_EQ(w.S().pGoalScorer, P(1, 3));
    const std::vector<_CoachCommand> scorer = Script(1, 3);
    ASSERT_EQ(scorer.size(), 1u);
    EXPECT_TRUE(IsEmotion(scorer[0], EMOTION_ANGRY) || IsEmotion(scorer[0], EMOTION_LOSE_HOLD));
    EXPECT_TRUE(Script(1, 0).empty());
    // The side that scored has no scorer of its own to celebrate with: nobody runs to a corner
    // but those already near it.
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(IsEmotion(Script(0, i).back(), EMOTION_WIN)) << i;
}

TEST_F(GoalCelebration, TrainingHasNoCelebration)
{
    // In training only side 0 has its team AI: it concedes.
    Score(1, 9, 0, 1);
    w.Record().aiType = 5;
    w.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    w.Flow()->SetMatchState(MATCH_STATE_GOAL, w.Team(0), 0, 0);
    auto* conceding = w.PoolOf<CPlacementEmotion>(0, AI_POOL_EMOTION);
    EXPECT_EQ(conceding->GetPhaseLimit(), 1);
    EXPECT_EQ(w.TickUntilPlacement(PLACEMENT_STATE_POSITIONING, 100), 51);
}

} // namespace
