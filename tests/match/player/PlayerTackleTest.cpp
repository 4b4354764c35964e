// Pressing and tackles with the built animations and the whole match tick: a presser closing
// down a dribbler, stand and slide tackles, and who may tackle whom.
#include "support/PlayerWorld.h"

#include "match/VectorHelper.h"

#include <gtest/gtest.h>

namespace {

using gvtest::PlayerWorld;

// Pits one dribbler of side 0 against one defender of side 1 on an otherwise empty pitch and
// checks how a press, a stand tackle and a slide tackle begin, win the ball and end. The pressing
// test runs whole match ticks through StartDribble, Press and TickDribble, in that order, because
// the press needs a ball owner when it is set. The tackle and slide tests set a state directly and
// step only the defender with UpdateState, so the ticks they count belong to that state alone.
class PlayerTackle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        dribbler = world.Player(0, 9);
        defender = world.Player(1, 6);
        world.ClearPitchBut({dribbler, defender});
    }

    // The dribbler carries the ball along +x from (x, 0) with the dribble command.
    void StartDribble(int x)
    {
        world.Place(dribbler, x, 0, 4);
        world.GiveBallAtFeet(dribbler, 1000);
        dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
    }

    void TickDribble()
    {
        world.Tick();
        // The dribble is renewed only while he still owns the ball. Without that check a fresh
        // dribble would replace the command he is given on losing it, which the pressing test
        // looks for.
        if (world.Status().pBallOwner == dribbler && dribbler->IsCommandFinished())
            dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
    }

    void Press()
    {
        _Cmd_Param_Press press = {};
        defender->SetCommand(PLAYER_COMMAND_PRESS, &press);
    }

    int Gap() const
    {
        const M3DXVector3 d = dribbler->m_Status.position - defender->m_Status.position;
        // Measured on the ground plane; height is left out.
        return CVectorHelper::Distance(d.x, d.z);
    }

    PlayerWorld world;
    _Cmd_Param_Dribble dribble = {0, M3DXVector3(80000, 0, 0)};
    CPlayer* dribbler;
    CPlayer* defender;
};

TEST_F(PlayerTackle, APresserClosesDownADribblerAndWinsTheBallWithAStandTackle)
{
    // Each round places both players anew and hands the ball back, since the round before ended
    // with it loose.
    for (int side : {3000, -3000, -8000}) {
        StartDribble(0);
        world.Place(defender, 30000, side, 12);
        Press();
        ASSERT_EQ(defender->m_Status.command, PLAYER_COMMAND_PRESS);
        // Starts at about 30150 for a side offset of 3000, so the limit of 6000 below is met only
        // if he really closes in.
        int closest = Gap();
        bool tackled = false;
        for (int i = 0; i < 120 && !tackled; ++i) {
            TickDribble();
            // The state object outlives a single tackle, so its answer counts only while he is in
            // that state. The loop stops on the winning tick, and the checks below see the match
            // just after it.
            if (defender->m_Status.state == PLAYER_STATE_TACKLE)
                tackled = defender->m_StateTackle.IsBallWon();
            if (Gap() < closest)
                closest = Gap();
        }
        ASSERT_TRUE(tackled) << side;
        EXPECT_LT(closest, 6000) << side;
        // The ball is knocked away and nobody owns it; the dribbler reacts without a foul.
        EXPECT_EQ(world.Status().pBallOwner, nullptr) << side;
        EXPECT_EQ(world.Ball()->m_eState, FOOTBALLSTATE_REFLECT) << side;
        EXPECT_EQ(world.Status().pBallReceiver[1], defender) << side;
        EXPECT_EQ(dribbler->m_Status.command, PLAYER_COMMAND_LOSEBALLINERTIA) << side;
        EXPECT_EQ(dribbler->m_Status.state, PLAYER_STATE_FOOL) << side;
        EXPECT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY) << side;
        // The tackle runs out, then he goes after the loose ball.
        for (int i = 0; i < 40 && defender->m_Status.state == PLAYER_STATE_TACKLE; ++i)
            world.Tick();
        EXPECT_EQ(defender->m_Status.state, PLAYER_STATE_RUNTO) << side;
    }
}

TEST_F(PlayerTackle, APressWithNobodyOnTheBallEndsAtOnce)
{
    world.Place(defender, 30000, 0, 12);
    world.PlaceBall(0, 0);
    Press();
    // No tick has run since Press, so the command must find the owner missing while it is being
    // set.
    EXPECT_TRUE(defender->IsCommandFinished());
    EXPECT_EQ(defender->m_CmdPress.GetStep(), 5);
}

TEST_F(PlayerTackle, WhoMayTackleWhom)
{
    CPlayer* keeper = world.Player(0, 0);
    CPlayer* mate = world.Player(1, 5);
    world.Place(keeper, -120000, 0, 4);
    struct Case {
        const char* what;
        CPlayer* owner;
        bool inHands;
        int state;
        bool tackle;
        bool slide;
    };
    // Stand and slide tackles differ in one row: a keeper with the ball in his hands is barred to
    // the first but open to the second.
    const Case cases[] = {
        {"an opponent with the ball", dribbler, false, MATCH_STATE_OPENPLAY, true, true},
        {"an opponent holding it", dribbler, true, MATCH_STATE_OPENPLAY, true, true},
        {"a keeper holding it", keeper, true, MATCH_STATE_OPENPLAY, false, true},
        {"a keeper with it at his feet", keeper, false, MATCH_STATE_OPENPLAY, true, true},
        {"a team-mate", mate, false, MATCH_STATE_OPENPLAY, false, false},
        {"nobody", nullptr, false, MATCH_STATE_OPENPLAY, false, false},
        {"a throw-in", dribbler, false, MATCH_STATE_THROWIN, false, false},
    };
    for (const Case& c : cases) {
        world.Status().matchState = c.state;
        world.PlaceBall(0, 0);
        world.Status().pBallOwner = c.owner;
        // Owning and holding are set separately, which lets the same keeper be tried with the ball
        // in his hands and at his feet.
        if (c.inHands && c.owner)
            world.Ball()->SetCapture(c.owner);
        EXPECT_EQ(defender->CanTackle(), c.tackle) << c.what;
        EXPECT_EQ(defender->CanSlideTackle(), c.slide) << c.what;
        // Keeps one row's hold from carrying over into the next.
        world.Ball()->ReleaseCapture();
    }
    world.Status().matchState = MATCH_STATE_OPENPLAY;
}

TEST_F(PlayerTackle, AStandTackleThatWinsNothingRecoversBeforeItEnds)
{
    // TACKLE plays its frames less two, then 10 frames standing (5 with the quick-recovery skill).
    const int frames = defender->GetActionFrames(89) - 2;
    for (const bool skill : {false, true}) {
        world.Place(defender, 0, 0, 4);
        // He faces +x and the ball lies 60000 behind him, well out of the tackle's reach.
        world.PlaceBall(-60000, 0);
        defender->m_pDataBase->specialSkill[7] = skill ? 1 : 0;
        _State_Param_Tackle tackle = {PLAYER_BEHAVIOR_TACKLE, 4, 0, M3DXVector3(600, 0, 0), 0, 1200};
        defender->SetState(PLAYER_STATE_TACKLE, &tackle);
        int ticks = 0;
        bool standing = false;
        // At its end the tackle sends him after the loose ball.
        while (ticks < 100 && defender->m_Status.state == PLAYER_STATE_TACKLE) {
            defender->UpdateState();
            ++ticks;
            standing = standing || defender->m_Status.behavior == PLAYER_BEHAVIOR_WAIT;
        }
        EXPECT_TRUE(standing) << skill;
        // The tick that leaves the state is counted too. If the animation had 40 frames, this
        // would be 38 + 10 = 48 ticks, or 43 with the skill.
        EXPECT_EQ(ticks, frames + (skill ? 5 : 10)) << skill;
        defender->m_pDataBase->specialSkill[7] = 0;
    }
}

TEST_F(PlayerTackle, ATackleWhoseKeyFramesHaveNoStepsStillPlays)
{
    // A behaviour without contact data (a header offered to a tackle) divides by nothing.
    world.Place(defender, 0, 0, 4);
    world.PlaceBall(-60000, 0);
    _State_Param_Tackle tackle = {PLAYER_BEHAVIOR_HEAD_PASS_FRONT, 4, 2, M3DXVector3(900, 0, 300), 0, 1200};
    defender->SetState(PLAYER_STATE_TACKLE, &tackle);
    // With no step count to divide by, the whole offset becomes the velocity of one tick.
    EXPECT_EQ(defender->m_Status.velocity, M3DXVector3(900, 0, 300));
    int ticks = 0;
    for (; ticks < 100 && defender->m_Status.state == PLAYER_STATE_TACKLE; ++ticks)
        defender->UpdateState();
    // The loop gives up at 100, so a lower count means the tackle left its state by itself.
    EXPECT_LT(ticks, 100);
}

TEST_F(PlayerTackle, ASlideWithoutARecordGoesForTheBallAndEndsTurnedToItsSide)
{
    // The ball straight ahead, to his left (counter-clockwise) and to his right.
    struct Case {
        int ballZ;
        int behavior;
        int finalSector;
    };
    // Directions are sixteenths of a turn: 4 is +x, 0 is -z and 8 is +z. A ball at (6000, -6000)
    // lies only an eighth of a turn off, yet he ends a full quarter turn round, from 4 to 0.
    const Case cases[] = {{0, 147, 4}, {-6000, 148, 0}, {6000, 149, 8}};
    for (const Case& c : cases) {
        world.Place(defender, 0, 0, 4);
        world.PlaceBall(6000, c.ballZ);
        // Given no parameters, the slide has to pick its behaviour from where the ball lies, so
        // the ball is placed first.
        defender->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
        EXPECT_EQ(defender->m_Status.behavior, c.behavior) << c.ballZ;
        EXPECT_EQ(defender->m_Status.targetSpeed, 600) << c.ballZ;
        // Nothing else interrupts a slide.
        defender->SetState(PLAYER_STATE_WAIT, nullptr);
        EXPECT_EQ(defender->m_Status.state, PLAYER_STATE_SLIDETACKLE) << c.ballZ;
        for (int i = 0; i < 100 && !defender->IsStateFinished(); ++i)
            defender->UpdateState();
        ASSERT_TRUE(defender->IsStateFinished()) << c.ballZ;
        EXPECT_EQ(defender->m_Status.direction, c.finalSector) << c.ballZ;
        EXPECT_EQ(defender->m_Status.velocity, M3DXVector3()) << c.ballZ;
        // Dropped by hand so that the next case starts its slide afresh, not against the one just
        // played, which turned WAIT away above.
        defender->m_pCurrentState = nullptr;
    }
}

} // namespace
