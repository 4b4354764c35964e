// A defender under a cross, sent for the ball the way his side's go-for-ball pool sends him, with
// the built animations and key frames. The running stretch for a ball along the grass must not
// be what he commits to while the cross is still far above him: he would play it out while the
// ball flies on over his head. Taking the cross in the air instead, he wins it.
#include "match/VectorHelper.h"
#include "match/player/PlayerBehavior.h"
#include "match/player/PlayerGetBall.h"
#include "match/player/PlayerState.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using gvtest::PlayerWorld;

// The running stretch a computer player plays to cut a ball he runs across.
constexpr int kStretchForTheBall = PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT;

struct UnderTheCross {
    int x, z; // where the defender stands, facing the crosser
};

class DefenderUnderACross : public ::testing::TestWithParam<UnderTheCross> {
protected:
    void SetUp() override { ASSERT_TRUE(world.AnimationsLoaded()); }
    PlayerWorld world;
};

TEST_P(DefenderUnderACross, TakesItInTheAirInsteadOfStretchingUnderIt)
{
    const UnderTheCross& c = GetParam();
    world.Device()->SeedRandom(42);
    CPlayer* crosser = world.Player(0, 7);
    CPlayer* attacker = world.Player(0, 9);
    CPlayer* defender = world.Player(1, 4);
    world.ClearPitchBut({crosser, attacker, defender});
    world.Place(crosser, 110000, 34000, 14);
    world.Place(attacker, 118000, -3000, 4);
    world.Place(defender, c.x, c.z, CVectorHelper::DirFromDegree(CVectorHelper::DegreeFromCoordinate(110000 - c.x, 34000 - c.z)));
    world.GiveBallAtFeet(crosser, 900);
    _Cmd_Param_LongPass cross = {attacker, M3DXVector3(118000, 1, -3000)};
    crosser->SetCommand(PLAYER_COMMAND_LONGPASS, &cross);

    _PlayerKeyFrameInfo stretch = {};
    ASSERT_TRUE(GetPlayerKeyFrameInfo(kStretchForTheBall, &stretch));
    // Highest ball the stretch can touch at all.
    const int reach = stretch.nHigh + 512;

    CFootBall* ball = world.Ball();
    const _PlayerStatus& st = defender->m_Status;
    bool crossed = false, won = false;
    int stretchedUnder = 0, highest = 0;
    for (int i = 0; i < 120 && !won; ++i) {
        world.Tick();
        if (!crossed) {
            crossed = ball->m_eState == FOOTBALLSTATE_CROSS;
            if (crossed)
                defender->SetBallReceiver();
            continue;
        }
        if (st.state == PLAYER_STATE_TRAP && st.behavior == kStretchForTheBall && ball->m_Position.y > reach) {
            ++stretchedUnder;
            highest = std::max(highest, ball->m_Position.y);
        }
        won = world.Status().pBallOwner == defender || world.Status().pLastKicker == defender;
    }
    ASSERT_TRUE(crossed);
    EXPECT_EQ(stretchedUnder, 0) << "stretched for the ball for " << stretchedUnder << " ticks with it up to " << highest
                                 << " above the grass";
    EXPECT_TRUE(won) << "the cross went past him";
}

// Along the cross's path, from the crosser's side of the box to the far side of it.
INSTANTIATE_TEST_SUITE_P(Crosses, DefenderUnderACross,
                         ::testing::Values(UnderTheCross{108000, 0}, UnderTheCross{108000, 5000}, UnderTheCross{116000, 10000}));

} // namespace
