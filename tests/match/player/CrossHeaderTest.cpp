// A cross from near the byline to an unmarked attacker in the box, with the built animations and
// key frames: the attacker, tried every tick for a first-time strike the way the computer's
// go-for-ball side tries him, meets it with his head and sends it at goal. The cross drops
// steeply: it passes his head height while he is still too far from it and reaches him at his
// waist, which only a stooping header takes (the half volley's key frame comes when the ball is
// already on the grass).
#include "match/ActionPowerGuage.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerBehavior.h"
#include "match/player/PlayerGetBall.h"
#include "match/player/PlayerKick.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gvtest::PlayerWorld;

bool IsHeader(int b) { return (b >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && b <= PLAYER_BEHAVIOR_HEADER180_JUMP) || b == PLAYER_BEHAVIOR_HEADER_DIVING; }

struct CrossCase {
    unsigned seed;
    int crosserX, crosserZ; // where the cross is struck from
    int headerX, headerZ;   // where the attacker waits
};

class CrossToTheBox : public ::testing::TestWithParam<CrossCase> {
protected:
    void SetUp() override { ASSERT_TRUE(world.AnimationsLoaded()); }
    PlayerWorld world;
};

TEST_P(CrossToTheBox, TheUnmarkedAttackerHeadsAtGoal)
{
    const CrossCase& c = GetParam();
    world.Device()->SeedRandom(c.seed);
    CPlayer* crosser = world.Player(0, 7);
    CPlayer* attacker = world.Player(0, 9);
    world.ClearPitchBut({crosser, attacker});
    // Both face the goal they attack (+x); the crosser turned in towards the box.
    world.Place(crosser, c.crosserX, c.crosserZ, c.crosserZ > 0 ? 14 : 2);
    world.Place(attacker, c.headerX, c.headerZ, 4);
    world.GiveBallAtFeet(crosser, 900);
    _Cmd_Param_LongPass cross = {attacker, M3DXVector3(c.headerX, 1, c.headerZ)};
    crosser->SetCommand(PLAYER_COMMAND_LONGPASS, &cross);

    CFootBall* ball = world.Ball();
    bool crossed = false;
    int shotBehavior = -1;
    int shotHeight = -1;
    for (int i = 0; i < 200 && shotBehavior < 0; ++i) {
        world.Tick();
        if (!crossed) {
            crossed = ball->m_eState == FOOTBALLSTATE_CROSS;
            continue;
        }
        if (ball->m_eState == FOOTBALLSTATE_SHOOT || ball->m_eState == FOOTBALLSTATE_LOBSHOOT) {
            shotBehavior = attacker->m_Status.behavior;
            shotHeight = ball->m_Position.y;
            break;
        }
        if (ball->m_eState != FOOTBALLSTATE_CROSS)
            continue;
        // The computer's receiver of a cross in the box tries a strike at goal every tick.
        if (world.Status().pBallReceiver[0] != attacker)
            attacker->SetBallReceiver();
        M3DXVector3 goal(135168, 0, 0);
        attacker->TestActionAvailable(POWERGUAGE_SHOOT, 60, nullptr, &goal, 0);
    }
    ASSERT_TRUE(crossed);
    ASSERT_GE(shotBehavior, 0) << "no strike at goal from the cross";
    EXPECT_TRUE(IsHeader(shotBehavior)) << shotBehavior << " at height " << shotHeight;
    EXPECT_EQ(world.Status().pLastKicker, attacker);
    // Headed on towards the goal, not over the byline beside it.
    _FOOTBALL_FramePosInfo line;
    ball->GetArriveEdgeInfo(0, 135168, &line);
    ASSERT_GE(line.frame, 0);
    EXPECT_LT(std::abs(line.position.z), 9000) << line.position.z;
}

INSTANTIATE_TEST_SUITE_P(Crosses, CrossToTheBox,
                         ::testing::Values(CrossCase{42, 110000, 34000, 118000, -3000}, CrossCase{42, 110000, -34000, 118000, 3000}));

} // namespace
