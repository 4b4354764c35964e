// What the team manager refreshes every tick: bearings to the ball, possession and its time,
// the crowd in the closing minutes, switch requests; and the kick-off places of a reset.
#include "PitchPlaces.h"
#include "support/MatchWorld.h"

#include "match/ActionPowerGuage.h"
#include "match/Input.h"

#include <gtest/gtest.h>

namespace {

using gvtest::MatchWorld;

// The sound manager's busy and quiet crowd loops.
constexpr int kBusyCrowd = 135;
constexpr int kQuietCrowd = 151;

using gvtest::Put;

class MatchInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        // A tick of the kick-off gives side 0, which takes it, the ball.
        world.Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
        world.Flow()->UpdateInfo();
        world.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        // The kick-off pass leaves the ball loose for a tick.
        world.PlaceBall(0, 0);
        world.Flow()->UpdateBallOwnerState();
    }
    _TeamShareStatus& S() { return world.Status(); }
    MatchWorld world;
};

TEST_F(MatchInfo, EveryPlayerKnowsHisBearingAndDistanceToTheBall)
{
    world.PlaceBall(3000, -4000);
    Put(world.Team(0)->GetPlayer(2), 0, 0);
    Put(world.Team(1)->GetPlayer(7), 3000, 1000);
    const int ticks = S().tickCounter;
    world.Flow()->UpdateInfo();
    EXPECT_EQ(S().tickCounter, ticks + 1);
    const _PlayerStatus& a = world.Team(0)->GetPlayer(2)->m_Status;
    EXPECT_EQ(a.BallDistance(), 5000);
    EXPECT_EQ(a.BallDirection(), 2);
    // Straight towards -z: angle and direction 0.
    const _PlayerStatus& b = world.Team(1)->GetPlayer(7)->m_Status;
    EXPECT_EQ(b.BallAngle(), 0);
    EXPECT_EQ(b.BallDirection(), 0);
    EXPECT_EQ(b.BallDistance(), 5000);
}

// The bearing is measured when first read and kept while the offset stays: whatever order the
// reads come in, and whatever was read or given before, it reads as measuring at once would.
TEST(BallBearing, ReadsAsMeasuredAtOnceInAnyOrderAndAfterGivenValues)
{
    struct Offset {
        int dx, dz;
    };
    const Offset offsets[] = {{0, 0},       {3000, -4000}, {3000, -4000}, {0, 7},    {-5, 0},     {0, -9},
                              {12345, 678}, {-2048, 2048}, {0, 0},        {1, -1},   {-99999, 31}, {3000, -4000}};
    CBallBearing angleFirst, distanceFirst, directionOnly, afterGiven;
    for (const Offset& o : offsets) {
        const int angle = CVectorHelper::DegreeFromCoordinate(o.dx, o.dz);
        const int direction = CVectorHelper::DirFromDegree(angle);
        const int distance = CVectorHelper::Distance(o.dx, o.dz);
        // A client's given values hold until the next offset, which takes over again.
        afterGiven.GiveDirectionAndDistance(15, 777);
        EXPECT_EQ(afterGiven.Direction(), 15);
        EXPECT_EQ(afterGiven.Distance(), 777);
        for (CBallBearing* b : {&angleFirst, &distanceFirst, &directionOnly, &afterGiven})
            b->SetOffset(o.dx, o.dz);
        EXPECT_EQ(angleFirst.Angle(), angle) << o.dx << "," << o.dz;
        EXPECT_EQ(angleFirst.Direction(), direction);
        EXPECT_EQ(angleFirst.Distance(), distance);
        EXPECT_EQ(distanceFirst.Distance(), distance);
        EXPECT_EQ(distanceFirst.Angle(), angle);
        EXPECT_EQ(directionOnly.Direction(), direction);
        EXPECT_EQ(afterGiven.Distance(), distance);
        EXPECT_EQ(afterGiven.Angle(), angle);
        EXPECT_EQ(afterGiven.Direction(), direction);
        // The turn test answers as the measured angle would, on either side of each limit.
        for (int heading : {0, 0x2000, 0x7FF0, 0xC123})
            for (int limit : {0x2000, 0x3000})
                EXPECT_EQ(angleFirst.TurnExceeds(heading, limit),
                          std::abs(CVectorHelper::DegreeDiff(heading, angle)) > limit)
                    << o.dx << "," << o.dz << " heading " << heading << " limit " << limit;
    }
    // A given distance alone leaves the angle and sector measured.
    CBallBearing b;
    b.SetOffset(0, 5);
    b.GiveDistance(42);
    EXPECT_EQ(b.Distance(), 42);
    EXPECT_EQ(b.Angle(), 0x8000);
    EXPECT_EQ(b.Direction(), 8);
}

TEST_F(MatchInfo, PossessionTimeCountsOnlyOpenPlayOfTheSideInPossession)
{
    CTeam* home = world.Team(0);
    CTeam* away = world.Team(1);
    const int homeTime = home->m_iPossessionTime, awayTime = away->m_iPossessionTime;
    EXPECT_EQ(homeTime, 1);
    S().clock = 1000;
    world.GiveBall(home->GetPlayer(8));
    world.Flow()->UpdateBallOwnerState();
    // The first tick of a new possession only starts its count.
    EXPECT_EQ(home->m_iPossessionTime, homeTime);
    EXPECT_EQ(home->m_iPossessionStart, 1000);
    S().clock = 1120;
    world.Flow()->UpdateBallOwnerState();
    EXPECT_EQ(home->m_iPossessionTime, homeTime + 120);
    S().clock = 1240;
    world.GiveBall(away->GetPlayer(3));
    world.Flow()->UpdateBallOwnerState();
    EXPECT_EQ(away->m_iInPossession, 1);
    EXPECT_EQ(home->m_iInPossession, -1);
    EXPECT_EQ(home->m_iPossessionTime, homeTime + 120);
    S().clock = 1480;
    world.Flow()->UpdateBallOwnerState();
    EXPECT_EQ(away->m_iPossessionTime, awayTime + 240);
    // A stoppage closes the count; outside open play nothing is added.
    S().clock = 1600;
    world.Flow()->SetMatchState(MATCH_STATE_THROWIN, home, 0, 86016);
    EXPECT_EQ(away->m_iPossessionTime, awayTime + 360);
    S().clock = 1720;
    world.Flow()->UpdateBallOwnerState();
    EXPECT_EQ(away->m_iPossessionTime, awayTime + 360);
    // At a restart the side taking it has the ball.
    EXPECT_EQ(home->m_iInPossession, 1);
    EXPECT_EQ(away->m_iInPossession, -1);
}

TEST_F(MatchInfo, LooseBallBelongsToTheLastToucherUnlessHeIsTheKeeper)
{
    world.GiveBall(world.Team(0)->GetPlayer(5));
    world.Flow()->UpdateBallOwnerState();
    world.PlaceBall(0, 0);
    S().pLastKicker = world.Team(1)->GetPlayer(0);
    world.Flow()->UpdateBallOwnerState();
    EXPECT_EQ(S().possessionSide, 2);
    EXPECT_EQ(world.Team(1)->m_iInPossession, -1);
    S().pLastKicker = world.Team(1)->GetPlayer(4);
    world.Flow()->UpdateBallOwnerState();
    EXPECT_EQ(world.Team(1)->m_iInPossession, 1);
    EXPECT_EQ(world.Team(0)->m_iInPossession, -1);
}

TEST_F(MatchInfo, CrowdGrowsBusyInTheClosingMinutes)
{
    struct Case {
        int period;
        int clock;
        bool busy;
    };
    const Case cases[] = {
        {1, 500000, false},  {1, 516000, false},  {1, 516120, true},  {1, 540000, true},
        {2, 1056000, false}, {2, 1056120, true},  {3, 1200000, false}, {3, 1200120, true},
        {4, 1380000, false}, {4, 1380120, true},
    };
    // Side 1 holds the ball in its own half: only the clock can make the crowd busy.
    world.GiveBall(world.Team(1)->GetPlayer(6));
    for (const Case& c : cases) {
        S().period = c.period;
        S().clock = c.clock;
        world.Flow()->UpdateBallOwnerState();
        EXPECT_EQ(world.sound->GetWantedCrowdNoise(), c.busy ? kBusyCrowd : kQuietCrowd) << c.period << " " << c.clock;
    }
    // Side 0 deep in the half it attacks.
    S().period = 1;
    S().clock = 100000;
    Put(world.Team(0)->GetPlayer(9), 70000);
    world.GiveBall(world.Team(0)->GetPlayer(9));
    world.Flow()->UpdateBallOwnerState();
    world.Flow()->UpdateBallOwnerState();
    EXPECT_EQ(world.sound->GetWantedCrowdNoise(), kBusyCrowd);
}

TEST_F(MatchInfo, ManualSwitchRequestsOfTheInputs)
{
    CInput* input = world.ai->GetInputManager()->GetInput(0);
    world.Keys(0x80000);
    world.Flow()->UpdateManuelFocusSwitch();
    EXPECT_EQ(world.Team(0)->m_bReChoose, 1);
    EXPECT_EQ(world.Team(0)->m_iSwitchMask, 1);
    EXPECT_EQ(world.Team(1)->m_bReChoose, 0);
    // Skill move held: the gauge is cleared and the side re-chooses.
    input->GetPowerGuage()->JustShoot(50);
    world.Keys(0x800000);
    world.Flow()->UpdateManuelFocusSwitch();
    EXPECT_FALSE(input->GetPowerGuage()->IsReady());
    EXPECT_EQ(world.Team(0)->m_bReChoose, 1);
    EXPECT_EQ(world.Team(0)->m_iSwitchMask, 0);
    // Not during a penalty.
    world.Keys(0x80000);
    world.Flow()->SetMatchState(MATCH_STATE_PENALTY, world.Team(0), -1, -1);
    world.Flow()->UpdateManuelFocusSwitch();
    EXPECT_EQ(world.Team(0)->m_bReChoose, 0);
}

TEST_F(MatchInfo, OneTwoPartnerRunningToHisSpotKeepsGoing)
{
    CPlayer* running = world.Team(0)->GetPlayer(7);
    CPlayer* standing = world.Team(1)->GetPlayer(7);
    running->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
    CInput* input = world.ai->GetInputManager()->GetInput(0);
    input->GetPowerGuage()->DoOneTwoPass();
    S().pOneTwoPartner[0] = running;
    S().pOneTwoPartner[1] = standing;
    S().oneTwoFlag[0] = S().oneTwoFlag[1] = 1;
    S().pOneTwoInput[0] = input;
    world.Flow()->ClearOneTwoPass();
    EXPECT_EQ(S().pOneTwoPartner[0], running);
    EXPECT_EQ(S().pOneTwoPartner[1], nullptr);
    EXPECT_EQ(S().oneTwoFlag[0], 0);
    EXPECT_EQ(input->GetPowerGuage()->IsOneTwoPass(), 0);
}

TEST(KickOffPlaces, NobodyStandsInTheOpponentsHalfOrTheCentreCircle)
{
    MatchWorld world;
    CTeamManager* flow = world.Flow();
    for (int f = 0; f < FormationFile::kFormationCount; ++f) {
        world.Device()->InitializeNewMatchInfo(nullptr);
        world.Device()->m_NewMatchInfo.formation[0] = int16_t(f);
        world.Device()->m_NewMatchInfo.formation[1] = int16_t(23 - f);
        world.Device()->NewMatch(0, 0);
        for (int kicking = 0; kicking < 2; ++kicking) {
            world.Status().pRestartTeam = world.Team(kicking);
            for (int side = 0; side < 2; ++side)
                for (int i = 1; i <= 10; ++i) {
                    CPlayer* p = world.Team(side)->GetPlayer(i);
                    // In the side's own frame: at most one column behind halfway, three centrally.
                    const int x = world.Team(side)->ConvertPos(flow->GetPlayerInitalPosX(p));
                    const int limit = p->m_BaseSpot.row >= -2 && p->m_BaseSpot.row <= 2 ? -3 * 8192 : -8192;
                    EXPECT_LE(x, limit) << f << " " << side << " " << i;
                    EXPECT_GE(x, -16 * 8192);
                }
        }
    }
    // A centre-back at depth -11: deeper for the side that does not kick off.
    CPlayer* p = world.Team(1)->GetPlayer(2);
    p->m_BaseSpot.column = -11;
    p->m_BaseSpot.row = -2;
    world.Status().pRestartTeam = world.Team(1);
    EXPECT_EQ(flow->GetPlayerInitalPosX(p), 12 * 8192);
    world.Status().pRestartTeam = world.Team(0);
    EXPECT_EQ(flow->GetPlayerInitalPosX(p), 13 * 8192);
}

TEST(KickOffPlaces, ResetPutsEveryPlayerOnHisPlace)
{
    MatchWorld world;
    world.NewNormalMatch();
    world.Flow()->ClearAll();
    EXPECT_EQ(world.Status().pRestartTeam, world.Team(0));
    EXPECT_EQ(world.Status().matchState, 0);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i) {
            CPlayer* p = world.Team(side)->GetPlayer(i);
            EXPECT_EQ(p->m_Status.position.x, world.Flow()->GetPlayerInitalPosX(p));
            EXPECT_EQ(p->m_Status.position.z, world.Team(side)->GridToPos(p->m_BaseSpot.row));
            EXPECT_EQ(p->m_iFormationSlotOverride, -1);
        }
}

TEST(GoalList, FiftyRecordsAndLaterGoalsStillCount)
{
    MatchWorld world;
    world.NewNormalMatch();
    CTeam* team = world.Team(0);
    for (int goal = 0; goal < 60; ++goal) {
        team->AddGoalInfo(goal * 1000, 100 + goal, 5, -1);
        ++team->m_iGoals;
    }
    EXPECT_EQ(team->m_iGoals, 60);
    EXPECT_EQ(team->m_GoalInfo[49].clock, 49000);
    EXPECT_EQ(team->m_GoalInfo[49].scorerId, 149);
    // What lies after the list is untouched.
    EXPECT_EQ(team->m_iPenaltyCount, 0);
    EXPECT_EQ(team->m_iCornerCount, 0);
}

} // namespace
