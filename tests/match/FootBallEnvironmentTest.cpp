// The ball against posts, bar, nets and boards; goals and the ball leaving play.

#include "BallFixture.h"

namespace {

// Shared helpers for the tests below. Some tests let the ball fly and call Tick, which runs the
// whole chain. Others write the ball's position or a single Step and call one judging method
// directly, so a failure points at that method alone. Coordinates are mirrored about the centre: x
// runs from goal to goal with the goal lines at 135424 either way, z runs across the pitch, and y
// is height.
class EnvironmentTest : public BallFixture {
protected:
    // A ball in flight so the collision tests have a flight to replace.
    void InFlight()
    {
        Kick(M3DXVector3(100000, 0, 0), FOOTBALLSTATE_PASS, 130000, 0);
        // Zeroed after the kick that set up the flight, so a rebound wrongly counted as a kick
        // shows up as a change from 0.
        ball->m_iKickCounter = 0;
    }

    // The inside of either goal as a box. It begins one unit behind the goal line at 135424, so a
    // ball exactly on the line is outside. There is no lower limit on height.
    bool Inside(const M3DXVector3& p)
    {
        // Folding x to its absolute value lets one range serve both ends.
        int ax = p.x < 0 ? -p.x : p.x;
        return ax >= 135425 && ax <= 142847 && p.z >= -10585 && p.z <= 10585 && p.y <= 6649;
    }

    // The four panels and the goal as a whole have separate moving flags, so all five are ended at
    // both goals. Without this, a shake left by one case would spoil the next case's check of
    // which net moved.
    void RestAllNets()
    {
        for (int end : {0, 1}) {
            CKineticGoal* g = anim->GetKineticGoal(end);
            g->m_pTop->EndUpdate();
            g->m_pBack->EndUpdate();
            g->m_pLeft->EndUpdate();
            g->m_pRight->EndUpdate();
            g->EndUpdate();
        }
    }
};

} // namespace

// ---- goals ----

TEST_F(EnvironmentTest, ShotIntoTheNetIsAGoalOnTheFourthSampleInside)
{
    struct Case {
        // The end passed to Kick is numbered the other way round from GetKineticGoal: a shot from
        // x 120000 aims at end 1, but the net it shakes is goal 0.
        int x, aimEnd;
        int scoringSide;
    } cases[] = {{120000, 1, 0}, {-120000, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        RestAllNets();
        CPlayer* shooter = Player(c.scoringSide, 9);
        LastTouch(shooter);
        Status().matchState = MATCH_STATE_OPENPLAY;
        Kick(M3DXVector3(c.x, 0, 2000), FOOTBALLSTATE_SHOOT, c.aimEnd, 0, 40, 0);
        int inside = 0, ticks = 0;
        // The cap of 200 ticks makes a shot that does not score fail the checks below instead of
        // looping for good.
        while (Status().matchState == MATCH_STATE_OPENPLAY && ticks < 200) {
            Tick();
            ++ticks;
            // Counts ticks in the goal. Once the count has left 0, a single sample outside fails
            // the test, so the final count is an unbroken run that ends on the tick the state
            // changes.
            if (Inside(ball->m_Position))
                ++inside;
            else
                ASSERT_EQ(0, inside) << "the ball stays in the net";
        }
        EXPECT_EQ(4, inside);
        EXPECT_EQ(MATCH_STATE_GOAL, Status().matchState);
        EXPECT_EQ(Team(1 - c.scoringSide), Status().pRestartTeam) << "the conceding side kicks off";
        CTeam* scorers = Team(c.scoringSide);
        EXPECT_EQ(1, scorers->m_iGoals);
        EXPECT_EQ(shooter->m_pDataBase->playerId, scorers->m_GoalInfo[0].scorerId);
        EXPECT_EQ(c.scoringSide, scorers->m_GoalInfo[0].scorerTeam);
        EXPECT_EQ(1, scorers->GetOnFieldPlyScoreInfo(9, PLYSCORE_GOAL));
        // The ball went through the back of the net: that goal's back panel shook.
        CKineticGoal* net = anim->GetKineticGoal(c.x > 0 ? 0 : 1);
        EXPECT_TRUE(net->m_pBack->m_iMoving);
        EXPECT_TRUE(net->m_iMoving);
        EXPECT_FALSE(anim->GetKineticGoal(c.x > 0 ? 1 : 0)->m_iMoving);
        // The celebration runs; the net keeps the ball.
        for (int t = 0; t < 150; ++t) {
            Tick();
            const M3DXVector3& p = ball->m_Position;
            // The margin of 600 lets the ball bulge the net: x may reach 143447 and z 11186 before
            // it counts as having gone through.
            ASSERT_LE(p.x < 0 ? -p.x : p.x, 142847 + 600) << "tick " << t;
            ASSERT_LE(p.z < 0 ? -p.z : p.z, 10586 + 600) << "tick " << t;
        }
        Team(c.scoringSide)->m_iGoals = 0;
    }
}

// Feeds positions straight to UpdateGoalInfo without any flight, so the counting rule is tested
// apart from the physics. In a sample string 'o' is a spot in front of the goal line and 'i' one
// inside the goal. For "oiiioiiii" the count reaches three, the fifth sample starts it again, and
// the goal comes with the ninth.
TEST_F(EnvironmentTest, GoalNeedsFourSamplesInARowAfterOneOutside)
{
    const M3DXVector3 in(137000, 1000, 0), out(130000, 1000, 0);
    struct Case {
        const char* name;
        const char* samples;
        // Period 5 is the shoot-out, where a late ball no longer counts: the same four samples
        // score at 23 ticks in the state and not at 24.
        int period, ticksInState;
        bool goal;
    } cases[] = {
        {"four in", "oiiii", 1, 100, true},
        {"out again before the fourth", "oiiio", 1, 100, false},
        {"three then out then four", "oiiioiiii", 1, 100, true},
        {"shoot-out kick in time", "oiiii", 5, 23, true},
        {"shoot-out ball trickling in late", "oiiii", 5, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LastTouch(Player(0, 9));
        Team(0)->m_iGoals = 0;
        Status().matchState = MATCH_STATE_OPENPLAY;
        Status().period = c.period;
        // Drops the samples counted in the case before, which would otherwise bring this goal too
        // early.
        ball->ResetGoal();
        bool scored = false;
        for (const char* s = c.samples; *s; ++s) {
            Status().ticksInState = c.ticksInState;
            ball->m_Position = *s == 'i' ? in : out;
            ball->UpdateGoalInfo();
            // A goal shows in two ways: open play moves to the goal state, while the shoot-out
            // leaves the state alone and writes 1 into the kick's result slot.
            if (Status().matchState == MATCH_STATE_GOAL || (c.period == 5 && Status().shootOutResult[0] == 1)) {
                scored = true;
                // The next character being the string's end proves that the goal came on the final
                // sample and not sooner.
                EXPECT_EQ('\0', s[1]) << "the goal comes with the last sample";
                break;
            }
        }
        EXPECT_EQ(c.goal, scored);
        // Cleared because a 1 left here would make a later shoot-out case look scored at its first
        // sample.
        Status().shootOutResult[0] = 0;
    }
}

TEST_F(EnvironmentTest, GoalCreditsScorerAndAssist)
{
    struct Case {
        const char* name;
        CPlayer* lastOwner;
        CPlayer* lastKicker;
        CPlayer* prevKicker;
        int scoringSide;
        // Ids here are 100 for side 0 or 200 for side 1 plus the squad index, so 109 is side 0's
        // number 9 and 204 is side 1's number 4. An assist of -1 means none. The scorer's team
        // differs from the scoring side when the goal is an own goal.
        int scorerId, assistId, scorerTeam;
    } cases[] = {
        {"pass and shot", Player(0, 9), Player(0, 9), Player(0, 7), 0, 109, -1, 0},
        {"keeper's touch after a kick", Player(1, 0), Player(0, 9), Player(0, 7), 0, 107, 109, 0},
        {"keeper's own kick", Player(1, 0), Player(1, 0), Player(0, 7), 0, 200, -1, 1},
        {"own goal", Player(1, 4), Player(1, 4), Player(0, 7), 0, 204, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks expect exact counts of 1 or 0, so the goals and personal scores of the
        // previous case must go first.
        for (int side : {0, 1}) {
            Team(side)->m_iGoals = 0;
            for (auto& row : Team(side)->m_ScoreInfo)
                for (int& v : row)
                    v = 0;
        }
        Status().matchState = MATCH_STATE_OPENPLAY;
        Status().clock = 123456;
        // The ball is loose when it goes in, so the last player to have it is given as the
        // previous owner.
        Status().pBallOwner = nullptr;
        Status().pPrevBallOwner = c.lastOwner;
        Status().pLastKicker = c.lastKicker;
        Status().pPrevKicker = c.prevKicker;
        // In the goal side 1 defends.
        ball->m_Position = M3DXVector3(137000, 1000, 0);
        // Called directly, so the four samples are not needed and the credit depends just on the
        // touches set above.
        ball->Goal();
        CTeam* scoring = Team(c.scoringSide);
        ASSERT_EQ(1, scoring->m_iGoals);
        const _TeamGoalInfo& g = scoring->m_GoalInfo[0];
        EXPECT_EQ(123456, g.clock);
        EXPECT_EQ(c.scorerId, g.scorerId);
        EXPECT_EQ(c.assistId, g.assistId);
        EXPECT_EQ(c.scorerTeam, g.scorerTeam);
        // An own goal raises the other side's score and is stored in that side's goal list under
        // the defender's id, but adds nothing to his personal goals.
        bool ownGoal = c.scorerTeam != c.scoringSide;
        int scorerIndex = c.scorerId % 100;
        EXPECT_EQ(ownGoal ? 0 : 1, Team(c.scorerTeam)->GetOnFieldPlyScoreInfo(scorerIndex, PLYSCORE_GOAL));
        if (c.assistId >= 0) {
            EXPECT_EQ(1, Team(c.scoringSide)->GetOnFieldPlyScoreInfo(c.assistId % 100, PLYSCORE_ASSIST));
        }
        EXPECT_EQ(MATCH_STATE_GOAL, Status().matchState);
        EXPECT_EQ(Team(1), Status().pRestartTeam);
    }
}

TEST_F(EnvironmentTest, ConcedingSideFollowsTheEndsAndTheMatchKind)
{
    struct Case {
        // Flag 1 means that side 0 attacks +x. A ball in the +x goal then counts against side 1,
        // and with flag 0 against side 0.
        int x, attackFlagOfSide0, aiType;
        int conceding;
    } cases[] = {
        {137000, 1, 0, 1}, {-137000, 1, 0, 0}, {137000, 0, 0, 0}, {-137000, 0, 0, 1},
        // Drills and training always count against side 0.
        {137000, 1, 1, 0}, {-137000, 0, 1, 0}, {137000, 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " flag " << c.attackFlagOfSide0 << " ai " << c.aiType);
        Team(0)->m_iAttackFlag = c.attackFlagOfSide0;
        // The two sides always attack opposite ends, so both flags change together.
        Team(1)->m_iAttackFlag = 1 - c.attackFlagOfSide0;
        device->m_NewMatchInfo.aiType = c.aiType;
        Status().matchState = MATCH_STATE_OPENPLAY;
        Team(0)->m_iGoals = Team(1)->m_iGoals = 0;
        // The last touch belongs to the side expected to score, which keeps own goals out of this
        // test.
        LastTouch(Player(1 - c.conceding, 9));
        ball->m_Position = M3DXVector3(c.x, 1000, 0);
        ball->Goal();
        EXPECT_EQ(Team(c.conceding), Status().pRestartTeam);
        EXPECT_EQ(1, Team(1 - c.conceding)->m_iGoals);
    }
}

TEST_F(EnvironmentTest, ShootOutGoalsAndMissesAreRecorded)
{
    Status().period = 5;
    // Results are stored ten below the kick index here: kick 13 lands in slot 3 and kick 14 in
    // slot 4. A goal is written as 1 and a miss as -1.
    Status().shootOutKickIndex = 13;
    LastTouch(Player(1, 9));
    ball->m_Position = M3DXVector3(-137000, 1000, 0);
    Status().matchState = MATCH_STATE_OPENPLAY;
    ball->Goal();
    EXPECT_EQ(1, Status().shootOutResult[3]);
    EXPECT_EQ(0, Team(1)->m_iShootOutGoalIndex);
    EXPECT_EQ(MATCH_STATE_OPENPLAY, Status().matchState) << "no goal state in the shoot-out";

    Status().shootOutKickIndex = 14;
    // Behind the goal line but at z 30000, far outside the goal's half width of 10585. In open
    // play this would lead to a goal kick or a corner; in the shoot-out it is recorded as a miss
    // and the state stays.
    ball->m_Position = M3DXVector3(-138000, 200, 30000);
    ball->UpdateMatchStateByBall();
    EXPECT_EQ(-1, Status().shootOutResult[4]);
    EXPECT_EQ(MATCH_STATE_OPENPLAY, Status().matchState);
}

TEST_F(EnvironmentTest, TouchPadTutorialRestartsItsStepInsteadOfAGoal)
{
    device->m_NewMatchInfo.aiType = 5;
    device->SetTrainingState(30);
    // Both values start away from 0, so the test can tell the frame counter being reset from the
    // step being kept.
    device->m_iTPStep = 2;
    device->m_iTrainingFrameCounter = 40;
    LastTouch(Player(0, 9));
    ball->m_Position = M3DXVector3(137000, 1000, 0);
    ball->Goal();
    EXPECT_EQ(MATCH_STATE_OPENPLAY, Status().matchState);
    EXPECT_EQ(0, device->m_iTrainingFrameCounter);
    EXPECT_EQ(2, device->m_iTPStep);
}

// ---- out of play ----

TEST_F(EnvironmentTest, BallOverALineGivesTheRestartOfTheLastTouch)
{
    // Side 0 attacks +x; side 1 attacks -x.
    struct Case {
        const char* name;
        int lastSide;
        M3DXVector3 at;
        int aiType;
        // A restart side of -1 marks the cases where play goes on. A goal kick keeps the ball's z
        // and is taken at x 120064, a corner goes to the fixed spot on the side where the ball
        // went out, and a throw-in keeps x and moves z to the touchline at 86016.
        int state, restartSide, x, z;
    } cases[] = {
        {"attacker over the goal line: goal kick", 0, {137000, 0, 20000}, 0, MATCH_STATE_GOALKICK, 1, 120064, 20000},
        {"defender over his own line: corner", 1, {137000, 0, 20000}, 0, MATCH_STATE_CORNERKICK, 0, 134656, 85504},
        {"corner on the near side", 1, {137000, 0, -30000}, 0, MATCH_STATE_CORNERKICK, 0, 134656, -85504},
        {"defender over his own line at -x", 0, {-137000, 0, -20000}, 0, MATCH_STATE_CORNERKICK, 1, -134656, -85504},
        {"attacker over the line at -x", 1, {-137000, 0, -20000}, 0, MATCH_STATE_GOALKICK, 0, -120064, -20000},
        {"over the bar", 0, {137000, 7000, 0}, 0, MATCH_STATE_GOALKICK, 1, 120064, 0},
        {"throw-in", 0, {40000, 0, 87000}, 0, MATCH_STATE_THROWIN, 1, 40000, 86016},
        {"throw-in on the far side", 1, {-40000, 0, -87000}, 0, MATCH_STATE_THROWIN, 0, -40000, -86016},
        {"in the goal", 0, {137000, 3000, 0}, 0, MATCH_STATE_OPENPLAY, -1, 0, 0},
        {"just over the line in the air", 0, {136000, 600, 30000}, 0, MATCH_STATE_OPENPLAY, -1, 0, 0},
        {"on the line", 0, {135424, 0, 30000}, 0, MATCH_STATE_OPENPLAY, -1, 0, 0},
        {"drill: attacker out gives a corner", 0, {137000, 0, 20000}, 1, MATCH_STATE_CORNERKICK, 1, 134656, 85504},
        {"training: side 0 takes it", 0, {137000, 0, 20000}, 5, MATCH_STATE_CORNERKICK, 0, 134656, 85504},
        {"training: side 0 corner", 1, {137000, 0, 20000}, 5, MATCH_STATE_CORNERKICK, 0, 134656, 85504},
        {"training: side 0 throws", 0, {0, 0, 90000}, 5, MATCH_STATE_THROWIN, 0, 0, 86016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->m_NewMatchInfo.aiType = c.aiType;
        Status().matchState = MATCH_STATE_OPENPLAY;
        // Cleared so that a team left from the previous case cannot satisfy the check below.
        Status().pRestartTeam = nullptr;
        LastTouch(Player(c.lastSide, 5));
        ball->m_Position = c.at;
        // Speed is part of the judgement above the goal: the ball at height 7000 in the "over the
        // bar" case is out because it lies still.
        ball->m_Velocity = M3DXVector3();
        ball->UpdateMatchStateByBall();
        EXPECT_EQ(c.state, Status().matchState);
        if (c.restartSide >= 0) {
            EXPECT_EQ(Team(c.restartSide), Status().pRestartTeam);
            EXPECT_EQ(c.x, Status().restartX);
            EXPECT_EQ(c.z, Status().restartZ);
        }
    }
}

TEST_F(EnvironmentTest, BallLyingOnTheRoofIsOutButNotWhileItRollsOff)
{
    // Pins both limits from each side. Height 7161 at speed 114 is out, while one unit more of
    // height or of speed leaves the ball in play, so a ball still rolling on the roof can drop
    // back onto the pitch.
    struct Case {
        int y, speed;
        bool out;
    } cases[] = {{6700, 0, true}, {7161, 114, true}, {6700, 115, false}, {7162, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " at " << c.speed);
        Status().matchState = MATCH_STATE_OPENPLAY;
        LastTouch(Player(0, 9));
        ball->m_Position = M3DXVector3(135900, c.y, 3000);
        ball->m_Velocity = M3DXVector3(0, 0, c.speed);
        ball->UpdateMatchStateByBall();
        EXPECT_EQ(c.out ? MATCH_STATE_GOALKICK : MATCH_STATE_OPENPLAY, Status().matchState);
    }
}

TEST_F(EnvironmentTest, NothingIsJudgedInPenaltyModeOrOutsideOpenPlay)
{
    device->SetHost(host);
    // The position is one that gives a goal kick in the table above, so the unchanged state is due
    // to the penalty mode alone.
    host->penaltyMode = true;
    LastTouch(Player(0, 9));
    ball->m_Position = M3DXVector3(137000, 0, 20000);
    ball->UpdateMatchStateByBall();
    EXPECT_EQ(MATCH_STATE_OPENPLAY, Status().matchState);
    host->penaltyMode = false;
    // The ball has not moved and penalty mode is off again, which leaves the match state as the
    // one reason not to judge.
    Status().matchState = MATCH_STATE_FREEKICK;
    ball->UpdateMatchStateByBall();
    EXPECT_EQ(MATCH_STATE_FREEKICK, Status().matchState);
}

TEST_F(EnvironmentTest, ThrowInFromBeyondTheLineIsJudgedOnlyAfterItsFlight)
{
    LastTouch(Player(0, 4));
    // Starts at z 87500, which is 1484 beyond the touchline at 86016, so judging the ball by
    // position alone would give another throw-in at once.
    Kick(M3DXVector3(20000, 0, 87500), FOOTBALLSTATE_PASS, 20000, 70000);
    Tick();
    EXPECT_EQ(MATCH_STATE_OPENPLAY, Status().matchState) << "thrown from outside the line";
    // A rebound of it is judged at once.
    M3DXVector3 from(20000, 0, 87500), vel(0, 0, 100);
    // Replaces the throw's flight with a rebound from the same spot, which ends the exemption.
    ball->SetBallOutTo_Reflect_Hit(&from, &vel);
    Tick();
    EXPECT_EQ(MATCH_STATE_THROWIN, Status().matchState);
}

// ---- posts and bar ----

TEST_F(EnvironmentTest, PostsAndBarTurnTheBallByWhereItMeetsThem)
{
    // Each case is one straight step across the goal line. The posts stand at z 10586 either way
    // and the bar's centre is at height 6138. A path at z 10090 passes 496 inside the post's
    // centre and glances on into the goal, while z 11200 is 614 away and misses.
    struct Case {
        const char* name;
        M3DXVector3 from, to;
        int hit;
        int sign;  // expected sign of the rebound's x speed (0: not checked)
    } cases[] = {
        {"post head-on", {134900, 1000, 10586}, {135500, 1000, 10586}, 1, -1},
        {"inside of the far post, glancing", {134900, 1000, 10090}, {135500, 1000, 10090}, 1, 1},
        {"wide of the post", {134900, 1000, 11200}, {135500, 1000, 11200}, 0, 0},
        {"under the bar", {134900, 5000, 0}, {135500, 5000, 0}, 0, 0},
        {"bar from just above its centre", {134900, 6139, 0}, {135500, 6139, 0}, 1, -1},
        {"over the bar", {134900, 6800, 0}, {135500, 6800, 0}, 0, 0},
        {"post at the -x end", {-134900, 1000, -10586}, {-135500, 1000, -10586}, 1, 1},
        {"bar at the -x end", {-134900, 6200, 3000}, {-135500, 6200, 3000}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InFlight();
        // Read after the flight has been set up, so a miss can be shown to leave that flight
        // alone.
        FOOTBALLSTATE before = ball->m_eState;
        int counter = ball->m_iKickCounter;
        Step(c.from, c.to);
        EXPECT_EQ(c.hit, ball->JudgeEnvironmentReflect());
        if (c.hit) {
            EXPECT_EQ(FOOTBALLSTATE_REFLECT, ball->m_eState);
            EXPECT_EQ(1, ball->m_iRebound);
            EXPECT_EQ(0, ball->m_Buffer.currentFrame);
            EXPECT_EQ(ball->m_Buffer.pos[0], ball->m_Position);
            EXPECT_EQ(ball->m_Position.x >> 4, ball->m_RenderPosition[0]) << "render values refreshed";
            // The rebound's direction is taken from the new flight's own frames, since the ball
            // has not yet moved along it.
            int vx = ball->m_Buffer.pos[2].x - ball->m_Buffer.pos[1].x;
            if (c.sign < 0) {
                EXPECT_LT(vx, 0);
            }
            if (c.sign > 0) {
                EXPECT_GT(vx, 0);
            }
        } else {
            EXPECT_EQ(before, ball->m_eState);
        }
        EXPECT_EQ(counter, ball->m_iKickCounter) << "a rebound is no kick";
    }
}

TEST_F(EnvironmentTest, HeadOnPostHitSendsTheBallStraightBack)
{
    InFlight();
    // The step ends 76 beyond the crossing point (135500 - 135424). Turned half round about that
    // point, the ball stands at x 135348 with its height and z unchanged.
    Step(M3DXVector3(134900, 1000, 10586), M3DXVector3(135500, 1000, 10586));
    ASSERT_EQ(1, ball->JudgeEnvironmentReflect());
    // Half a turn about the crossing point (135424, 1000, 10586).
    EXPECT_EQ(135424 - 76, ball->m_Position.x);
    EXPECT_EQ(10586, ball->m_Position.z);
    EXPECT_EQ(1000, ball->m_Position.y);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    EXPECT_EQ(10586, b.pos[3].z) << "no sideways turn";
}

TEST_F(EnvironmentTest, PostOrBarMissedByMoreThanItsRadiusIsNoHit)
{
    // 566 units from the post centre on the outside is past the mouth's edge of 11097 anyway;
    // 566 above the bar centre is no hit either.
    InFlight();
    Step(M3DXVector3(134900, 6138 + 566, 0), M3DXVector3(135500, 6138 + 566, 0));
    EXPECT_EQ(0, ball->JudgeEnvironmentReflect());
    // One unit lower is a hit, which fixes the bar's reach at 565. The miss before it left the
    // flight as it was, so no new kick is needed.
    Step(M3DXVector3(134900, 6138 + 565, 0), M3DXVector3(135500, 6138 + 565, 0));
    EXPECT_EQ(1, ball->JudgeEnvironmentReflect());
}

// ---- nets ----

TEST_F(EnvironmentTest, NetsCatchTheBallAndShake)
{
    struct Case {
        const char* name;
        M3DXVector3 from, to;
        int panel;  // 0 back, 1 -z side, 2 +z side, 3 roof
        int end;
        // At the back and side nets the ball goes back to where the step began. At the roof it
        // takes the step's end point, with its height set one unit off 6650: 6649 when it came
        // from inside and 6651 when it came from above.
        M3DXVector3 start;  // where the rebound starts
        int axis, sign;     // the rebound's speed along this axis (0 x, 1 y, 2 z) has this sign
    } cases[] = {
        {"back net", {141000, 2000, 0}, {142000, 2000, 0}, 0, 0, {141000, 2000, 0}, 0, -1},
        {"back net at -x", {-141000, 2000, 3000}, {-142000, 2000, 3000}, 0, 1, {-141000, 2000, 3000}, 0, 1},
        {"side net from inside", {138000, 2000, -10000}, {138400, 2000, -10700}, 1, 0, {138000, 2000, -10000}, 2, 1},
        {"side net from outside", {138000, 2000, 11500}, {138400, 2000, 10400}, 2, 0, {138000, 2000, 11500}, 2, 1},
        {"roof from inside", {138000, 6500, 0}, {138400, 6800, 0}, 3, 0, {138400, 6649, 0}, 1, -1},
        {"roof from above", {-138000, 7200, 0}, {-138400, 6600, 0}, 3, 1, {-138400, 6651, 0}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because exactly one panel may be moving after the hit.
        RestAllNets();
        InFlight();
        Step(c.from, c.to);
        ASSERT_EQ(1, ball->ImpactDetect_GoalGate(c.end));
        CKineticGoal* net = anim->GetKineticGoal(c.end);
        // The order must match the panel numbers in the table: back, -z side, +z side, roof.
        int moving[4] = {net->m_pBack->m_iMoving, net->m_pLeft->m_iMoving, net->m_pRight->m_iMoving, net->m_pTop->m_iMoving};
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(p == c.panel ? 1 : 0, moving[p]) << "panel " << p;
        EXPECT_TRUE(net->m_iMoving);
        EXPECT_FALSE(anim->GetKineticGoal(1 - c.end)->m_iMoving);
        EXPECT_EQ(FOOTBALLSTATE_REFLECT, ball->m_eState);
        EXPECT_EQ(1, ball->m_iRebound);
        const _FootBallPositionBuffer& b = ball->m_Buffer;
        EXPECT_EQ(c.start, b.pos[0]);
        // A net rebound has already moved on to its second frame, unlike one from a post or the
        // bar, which still stands on frame 0.
        EXPECT_EQ(1, b.currentFrame);
        EXPECT_EQ(b.pos[1], ball->m_Position);
        M3DXVector3 step = b.pos[2] - b.pos[1];
        int along = c.axis == 0 ? step.x : (c.axis == 1 ? step.y : step.z);
        EXPECT_EQ(c.sign, along > 0 ? 1 : -1) << along;
    }
}

TEST_F(EnvironmentTest, BallLandingOnTheRoofNearTheLineRollsOffItsWay)
{
    // On the bar the ball rolls off the side of its centre line it lies on.
    struct Case {
        // The two drops lie on either side of the bar's centre line at 135424: 135300 rolls back
        // towards the pitch and 135500 towards the back of the goal.
        int x;
        int towardsBack;
    } cases[] = {{135300, -1}, {135500, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        InFlight();
        // The drop is vertical and passes the roof's height of 6650, so any x speed afterwards
        // comes from the roll alone.
        Step(M3DXVector3(c.x, 7300, 0), M3DXVector3(c.x, 6600, 0));
        ASSERT_EQ(1, ball->ImpactDetect_GoalGate(0));
        EXPECT_EQ(6651, ball->m_Buffer.pos[0].y);
        int vx = ball->m_Buffer.pos[2].x - ball->m_Buffer.pos[1].x;
        EXPECT_EQ(c.towardsBack, vx > 0 ? 1 : -1);
    }
}

TEST_F(EnvironmentTest, BallDroppingOntoTheBarNeverHangsThere)
{
    // A cross that dropped onto the bar once hopped to and fro across the bar's centre line for
    // the rest of the match, never rolling off and never lying still, so the period could not
    // end. In front of the centre line the ball falls back onto the pitch and stays in play;
    // behind it, it comes to rest on the roof and is out for a goal kick (never a goal).
    struct Case {
        int end;
        int x; // measured from the goal line towards the back of the goal
        int dropFrom;
        bool offThePitchSide;
    } cases[] = {{0, 135200, 7300, true},  {0, 135400, 6800, true},  {0, 135500, 7300, false},
                 {0, 135600, 7300, false}, {1, 135250, 7300, true},  {1, 135600, 7300, false}};
    for (const Case& c : cases) {
        // Mirrors the distances for the goal at -x, so the table and the checks read the same for
        // both ends.
        const int sgn = c.end == 0 ? 1 : -1;
        SCOPED_TRACE(testing::Message() << "end " << c.end << " x " << c.x << " from " << c.dropFrom);
        Status().matchState = MATCH_STATE_OPENPLAY;
        // The side attacking this goal crossed the ball.
        CTeam* attackers = Team(0)->m_iAttackFlag == (c.end == 0 ? 1 : 0) ? Team(0) : Team(1);
        // With an attacker as the last to touch it, a ball that stays on the roof must give the
        // defenders a goal kick and not a corner.
        LastTouch(attackers->GetPlayer(10));
        ball->ResetStatus();
        // Dropping straight down onto the bar or the roof.
        M3DXVector3 from(sgn * c.x, c.dropFrom, 5000), still;
        // A rebound with no speed of its own is a plain drop from the given height.
        ball->SetBallOutTo_Reflect_Net(&from, &still);
        bool fellOff = false;
        // Stops at a restart, at a fall onto the pitch side, or after 300 ticks. A ball that still
        // hangs on the bar by then fails both branches below.
        for (int t = 0; t < 300 && Status().matchState == MATCH_STATE_OPENPLAY && !fellOff; ++t) {
            Tick();
            // In front of the goal line by more than 256 units and well below the bar's centre, so
            // the ball cannot roll back up.
            fellOff = sgn * ball->m_Position.x < 135168 && ball->m_Position.y < 6000;
        }
        if (c.offThePitchSide) {
            EXPECT_TRUE(fellOff);
            EXPECT_EQ(MATCH_STATE_OPENPLAY, Status().matchState);
        } else {
            EXPECT_FALSE(fellOff);
            EXPECT_EQ(MATCH_STATE_GOALKICK, Status().matchState);
            EXPECT_EQ(attackers->m_pOpTeam, Status().pRestartTeam);
        }
    }
}

TEST_F(EnvironmentTest, NetReboundThatSettlesAtOnceStillKeepsItsFirstFrame)
{
    // Lying or dropping a hair onto the ground: the flight ends before a second frame.
    for (M3DXVector3 vel : {M3DXVector3(), M3DXVector3(0, -5, 0)}) {
        SCOPED_TRACE(vel.y);
        M3DXVector3 from(138000, 0, 0);
        // With no second frame to move on to, the ball has to stay on frame 0 of a flight one
        // frame long. The tick after that must neither read past the flight nor shift the ball.
        ball->SetBallOutTo_Reflect_Net(&from, &vel);
        EXPECT_EQ(1, ball->m_Buffer.frameCount);
        EXPECT_EQ(0, ball->m_Buffer.currentFrame);
        EXPECT_EQ(from, ball->m_Position);
        Tick();
        EXPECT_EQ(from, ball->m_Position);
        EXPECT_FALSE(ball->IsBallMoving());
    }
}

// ---- boards ----

TEST_F(EnvironmentTest, BoardsTurnTheBallBackAcrossThem)
{
    // Each step crosses the line of a board or passes where there is none. The boards stop a ball
    // at height 500 but not at 3100. On the +z side the gap covers x 20000 but not 100000, and
    // behind the goal the ball at z 5000 runs on.
    struct Case {
        const char* name;
        M3DXVector3 from, to;
        int hit;
        int axis, sign;  // axis of the turned speed (0 x, 2 z) and its new sign
    } cases[] = {
        {"-z board", {0, 500, -96000}, {1000, 500, -97500}, 1, 2, 1},
        {"+z board", {100000, 500, 96000}, {101000, 500, 97500}, 1, 2, -1},
        {"+z board has a gap by the cameras", {20000, 500, 96000}, {21000, 500, 97500}, 0, 0, 0},
        {"+x board", {145000, 500, 30000}, {146500, 500, 30500}, 1, 0, -1},
        {"-x board", {-145000, 500, -30000}, {-146500, 500, -30500}, 1, 0, 1},
        {"behind the goal there is no board", {145000, 500, 5000}, {146500, 500, 5000}, 0, 0, 0},
        {"over the boards", {0, 3100, -96000}, {1000, 3100, -97500}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InFlight();
        Step(c.from, c.to);
        EXPECT_EQ(c.hit, ball->ImpactDetect_Adv());
        // A miss starts no rebound, so there are no new frames to examine.
        if (!c.hit)
            continue;
        EXPECT_EQ(FOOTBALLSTATE_REFLECT, ball->m_eState);
        EXPECT_EQ(c.to, ball->m_Buffer.pos[0]) << "from where it is";
        // The rebound begins at the end of the step, already past the board, so its first movement
        // must lead back across. For the -z board the ball came in with z falling by 1500, and z
        // must now rise.
        M3DXVector3 step = ball->m_Buffer.pos[1] - ball->m_Buffer.pos[0];
        int across = c.axis == 0 ? step.x : step.z;
        EXPECT_EQ(c.sign, across > 0 ? 1 : -1);
    }
}
