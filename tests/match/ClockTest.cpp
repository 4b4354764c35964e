// The match clock: normal and added time, when a period may end, extra time with its golden
// and silver goal, the shoot-out and the end of the match.
#include "FakeRuler.h"
#include "support/MatchWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using gvtest::MatchWorld;

class MatchClock : public ::testing::Test {
protected:
    void Start(int matchLength = 0, int matchType = 0)
    {
        world.NewNormalMatch(matchLength, matchType);
        world.KickOff();
    }
    CTeamManager* Flow() { return world.Flow(); }
    _TeamShareStatus& S() { return world.Status(); }
    // Open play in period p with the clock at the nominal end minus one step's worth of ticks.
    void PlayPeriod(int period, int clock)
    {
        S().period = period;
        S().clock = clock;
        S().addedTimeFlag = 0;
        if (S().matchState != MATCH_STATE_OPENPLAY)
            Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    }

    MatchWorld world;
};

TEST_F(MatchClock, FirstHalfIs4500TicksThenAddedTimeOnAStandingClock)
{
    Start(0);
    for (int i = 0; i < 4499; ++i)
        Flow()->UpdateMatchTime();
    EXPECT_EQ(S().clock, 539880);
    EXPECT_EQ(S().addedTimeFlag, 0);
    Flow()->UpdateMatchTime();
    EXPECT_EQ(S().clock, 540000);
    ASSERT_EQ(S().addedTimeFlag, 1);
    const int added = S().addedTimeLength;
    EXPECT_TRUE(added == 12000 || added == 24000 || added == 36000) << added;
    for (int i = 1; i < added / 120; ++i)
        Flow()->UpdateMatchTime();
    EXPECT_EQ(S().matchState, MATCH_STATE_OPENPLAY);
    EXPECT_EQ(S().clock, 540000);
    Flow()->UpdateMatchTime();
    EXPECT_EQ(S().matchState, MATCH_STATE_PERIODEND);
    EXPECT_EQ(S().pRestartTeam, world.Team(0));
    EXPECT_EQ(S().addedTimeFlag, 0);
    EXPECT_EQ(S().addedTimeCounter, 0);
    EXPECT_EQ(S().commentId, 0);
    // Outside open play the clock stands.
    Flow()->UpdateMatchTime();
    EXPECT_EQ(S().clock, 540000);
}

TEST_F(MatchClock, AddedTimeIsOneToThreeMinutesThenOneToFive)
{
    Start(0);
    std::set<int> first, second;
    for (int seed = 1; seed <= 200; ++seed) {
        world.Device()->SeedRandom(seed);
        PlayPeriod(PERIOD_FIRST_HALF, 540000 - 120);
        Flow()->UpdateMatchTime();
        first.insert(S().addedTimeLength / 12000);
        PlayPeriod(PERIOD_SECOND_HALF, 1080000 - 120);
        Flow()->UpdateMatchTime();
        second.insert(S().addedTimeLength / 12000);
        // Extra-time halves have none: they end at the next tick with the ball safe.
        PlayPeriod(PERIOD_EXTRA_FIRST, 1260000 - 120);
        Flow()->UpdateMatchTime();
        EXPECT_EQ(S().addedTimeLength, 0);
    }
    EXPECT_EQ(first, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(second, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(MatchClock, PeriodEndsOnlyWithTheBallSafe)
{
    struct Case {
        const char* what;
        int ballX;
        int owner;     // side of the holder, -1 none
        int prevOwner; // side of the previous holder, -1 none
        bool ends;
    };
    // Side 0 attacks +x, so side 1 defends the goal at +x.
    const Case cases[] = {
        {"middle half, loose", 0, -1, -1, true},
        {"edge of the middle half", 67584, -1, -1, true},
        {"end quarter, loose", 80000, -1, -1, false},
        {"end quarter, defenders keep it", 80000, 1, 1, true},
        {"end quarter, just won back", 80000, 1, 0, false},
        {"end quarter, attackers", 80000, 0, 0, false},
        {"own end quarter, defenders", -80000, 0, 0, true},
        {"own end quarter, attackers", -80000, 1, 1, false},
    };
    Start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayPeriod(PERIOD_FIRST_HALF, 540000);
        S().addedTimeFlag = 1;
        S().addedTimeLength = 0;
        S().addedTimeCounter = 0;
        S().pPrevBallOwner = c.prevOwner < 0 ? nullptr : world.Team(c.prevOwner)->GetPlayer(3);
        S().pBallOwner = c.owner < 0 ? nullptr : world.Team(c.owner)->GetPlayer(5);
        world.Ball()->m_Position = M3DXVector3(c.ballX, 0, 1000);
        Flow()->UpdateMatchTime();
        EXPECT_EQ(S().matchState == MATCH_STATE_PERIODEND, c.ends);
        if (!c.ends) {
            // It keeps waiting, and ends at the first tick the ball is safe.
            for (int i = 0; i < 50; ++i)
                Flow()->UpdateMatchTime();
            EXPECT_EQ(S().matchState, MATCH_STATE_OPENPLAY);
            world.PlaceBall(0, 0);
            Flow()->UpdateMatchTime();
            EXPECT_EQ(S().matchState, MATCH_STATE_PERIODEND);
        }
    }
    // A throw-in for the defending side is safe too.
    PlayPeriod(PERIOD_FIRST_HALF, 540000);
    Flow()->SetMatchState(MATCH_STATE_THROWIN, world.Team(1), 80000, 86016);
    world.Ball()->m_Position = M3DXVector3(80000, 0, 86016);
    Flow()->EnterHalfTime();
    EXPECT_EQ(S().matchState, MATCH_STATE_PERIODEND);
}

TEST(MatchEnd, EachPeriodEndsTheMatchOrLeadsOnByTheRules)
{
    enum Next { END, INTERVAL, SHOOTOUT };
    struct Case {
        const char* what;
        bool competition;
        int matchType;
        bool shootOutFlag;
        int period;
        int g0, g1;
        Next next;
    };
    const Case cases[] = {
        {"first half", false, 0, false, 1, 1, 0, INTERVAL},
        {"friendly draw stands", false, 0, false, 2, 1, 1, END},
        {"friendly draw goes to penalties at once", false, 0, true, 2, 1, 1, SHOOTOUT},
        {"friendly with a winner", false, 0, true, 2, 2, 1, END},
        {"knockout draw goes to extra time", false, 1, false, 2, 1, 1, INTERVAL},
        {"knockout winner", false, 1, false, 2, 0, 1, END},
        {"plain extra time plays on", false, 1, false, 3, 1, 0, INTERVAL},
        {"silver goal lead ends it", false, 3, false, 3, 2, 1, END},
        {"silver goal level plays on", false, 3, false, 3, 1, 1, INTERVAL},
        {"golden goal lead ends it", false, 2, false, 3, 1, 2, END},
        {"draw after extra time stands", false, 1, false, 4, 1, 1, END},
        {"draw after extra time, penalties", false, 1, true, 4, 1, 1, SHOOTOUT},
        {"shoot-out decided", false, 1, true, 5, 5, 4, END},
        {"competition league draw", true, 0, true, 2, 1, 1, END},
        {"competition knockout draw", true, 1, false, 2, 1, 1, INTERVAL},
        {"competition knockout after extra time", true, 1, false, 4, 2, 2, SHOOTOUT},
        {"competition winner after extra time", true, 1, false, 4, 3, 2, END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchWorld world;
        std::unique_ptr<gvtest::Competition> competition;
        if (c.competition) {
            competition.reset(new gvtest::Competition);
            competition->ruler->matchType = c.matchType;
        }
        world.NewNormalMatch(0, c.matchType);
        world.KickOff();
        _TeamShareStatus& s = world.Status();
        s.penaltiesAfterNormalTime = c.shootOutFlag;
        s.period = c.period;
        world.Team(0)->m_iGoals = c.g0;
        world.Team(1)->m_iGoals = c.g1;
        EXPECT_EQ(world.Flow()->CanEndMatch(), c.next == END ? 1 : 0);
        // The half-time pool ends the interval scene.
        world.Flow()->SetMatchState(MATCH_STATE_PERIODEND, world.Team(0), -1, -1);
        EXPECT_EQ(s.commentId == 4, c.next == END);
        world.Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
        if (c.next == SHOOTOUT) {
            EXPECT_EQ(s.period, PERIOD_SHOOTOUT);
            EXPECT_EQ(s.matchState, MATCH_STATE_PENALTY);
            EXPECT_EQ(s.shootOutKickIndex, 0);
            EXPECT_EQ(s.pRestartTeam, world.Team(0));
        } else {
            EXPECT_EQ(s.period, c.period);
            EXPECT_EQ(s.matchState, MATCH_STATE_HIGHLIGHTS);
        }
    }
}

TEST_F(MatchClock, GoldenGoalEndsExtraTimeAtOnce)
{
    Start(0, 2);
    PlayPeriod(PERIOD_EXTRA_FIRST, 1100000);
    world.Team(1)->m_iGoals = 2;
    world.Team(0)->m_iGoals = 1;
    Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(0), 0, 0);
    EXPECT_EQ(S().matchState, MATCH_STATE_PERIODEND);
    EXPECT_EQ(S().pRestartTeam, world.Team(0));
    EXPECT_EQ(S().restartX, -1);
    EXPECT_EQ(S().commentId, 4);
}

class ShootOut : public MatchClock {
protected:
    // A drawn friendly with penalties: the shoot-out begins.
    void SetUp() override
    {
        Start(0, 0);
        S().penaltiesAfterNormalTime = 1;
        PlayPeriod(PERIOD_SECOND_HALF, 1080000);
        world.Team(0)->m_iGoals = world.Team(1)->m_iGoals = 1;
        // The sides have changed ends at half time.
        world.Team(0)->m_iAttackFlag = 0;
        world.Team(1)->m_iAttackFlag = 1;
        Flow()->SetMatchState(MATCH_STATE_PERIODEND, world.Team(0), -1, -1);
        Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    }
    // Takes kicks in turn until the shoot-out is decided; returns the kick index that decided it.
    int Kicks(const std::vector<int>& scored)
    {
        for (size_t k = 0; k < scored.size(); ++k) {
            EXPECT_EQ(S().matchState, MATCH_STATE_PENALTY) << k;
            EXPECT_EQ(S().shootOutKickIndex, int(k));
            EXPECT_EQ(S().pRestartTeam, world.Team(k % 2)) << k;
            Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
            if (scored[k]) {
                // The ball counts the goal and marks the kick; the flow stays in open play.
                ++world.Team(k % 2)->m_iGoals;
                Flow()->SetShootOutResult(int(k), 1);
                Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(1 - k % 2), 0, 0);
            } else {
                Flow()->SetMatchState(k % 2 ? MATCH_STATE_CORNERKICK : MATCH_STATE_GOALKICK, world.Team(0), 0, 0);
            }
            EXPECT_EQ(S().matchState, MATCH_STATE_OPENPLAY) << k;
            for (int t = 0; t < 60; ++t)
                Flow()->UpdatePlacement();
            EXPECT_EQ(S().matchState, MATCH_STATE_OPENPLAY) << k;
            Flow()->UpdatePlacement();
            EXPECT_EQ(S().shootOutResult[k % 10], scored[k] ? 1 : -1) << k;
            if (S().matchState == MATCH_STATE_PERIODEND)
                return int(k);
            EXPECT_EQ(S().commentId, 21);
        }
        return -1;
    }
};

TEST_F(ShootOut, StartsWithSideZeroKickingTowardsPlusX)
{
    EXPECT_EQ(S().period, PERIOD_SHOOTOUT);
    EXPECT_EQ(S().matchState, MATCH_STATE_PENALTY);
    EXPECT_EQ(S().commentId, 20);
    EXPECT_EQ(world.Team(0)->m_iAttackFlag, 1);
    EXPECT_EQ(world.Team(1)->m_iAttackFlag, 0);
}

TEST_F(ShootOut, ThreeNilIsDecidedAfterTheSecondSidesThirdKick)
{
    EXPECT_EQ(Kicks({1, 0, 1, 0, 1, 0, 1, 1}), 5);
    EXPECT_EQ(world.Team(0)->m_iGoals, 4);
    EXPECT_EQ(Flow()->CanEndMatch(), 1);
    EXPECT_EQ(S().commentId, 4);
    Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    EXPECT_EQ(S().matchState, MATCH_STATE_HIGHLIGHTS);
}

TEST_F(ShootOut, FiveAllGoesToSuddenDeathDecidedAfterEachPair)
{
    std::vector<int> kicks(10, 1);
    // Both score their sixth, then side 0 misses and side 1 scores.
    kicks.insert(kicks.end(), {1, 1, 0, 1, 1, 1});
    EXPECT_EQ(Kicks(kicks), 13);
    EXPECT_EQ(world.Team(0)->m_iGoals, 7);
    EXPECT_EQ(world.Team(1)->m_iGoals, 8);
    // Every kick is kept, the first ones too, though the board shows only the last ten.
    ASSERT_EQ(Flow()->GetShootOutKickCount(), 14);
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(Flow()->GetShootOutResult(k), kicks[size_t(k)] ? 1 : -1) << k;
}

TEST_F(ShootOut, DecidedOnTheFirstSidesKickWhenTheOtherCannotCatchUp)
{
    // 5-3 after side 0's fifth kick with one kick of side 1 left.
    EXPECT_EQ(Kicks({1, 1, 1, 1, 1, 1, 1, 0, 1, 1}), 8);
    // 3-4 after side 0 misses its fifth: side 1 has won.
    SetUp();
    EXPECT_EQ(Kicks({1, 1, 1, 1, 0, 1, 1, 1, 0, 1}), 8);
}

} // namespace
