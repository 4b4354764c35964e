// A keeper under a human's control who has caught the ball and whose player presses nothing: he
// carries it to the edge of his area and kicks it out by himself after a while, so a period's
// added time never waits on him.
#include "support/PlayerWorld.h"

#include "engine/Keypad.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/player/PlayerLocal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

TEST(KeeperHold, AHumansKeeperWithNoKeyPressedReleasesTheBallBySelf)
{
    gvtest::PlayerWorld world;
    ASSERT_TRUE(world.AnimationsLoaded());
    CPlayer* keeper = world.Player(1, 0);
    CPlayer* attacker = world.Player(0, 9);
    world.ClearPitchBut({keeper, attacker});
    world.Place(keeper, 133668, 0, 12);
    keeper->SetAvailable(1);

    // A human plays side 1 and touches nothing.
    CInput* input = world.ai->GetInputManager()->GetInput(0);
    ASSERT_NE(input, nullptr);
    // Game objects rely on zero-filled allocation.
    std::unique_ptr<CKeypad> keypad(new CKeypad(nullptr));
    input->m_pKeypad = keypad.get();
    input->m_iTeamID = 1;

    // A weak shot straight at him: he catches it.
    world.Place(attacker, 100200, 3000, 4);
    world.PlaceBall(101000, 3000);
    attacker->GetBall();
    attacker->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    world.Tick();
    attacker->LoseBall();
    world.Status().pLastKicker = attacker;
    world.Ball()->SetBallOutTo(FOOTBALLSTATE_SHOOT, 1, 0, 20, 0, 0, 0);
    int tick = 0;
    for (; tick < 200 && keeper->m_Status.state != PLAYER_STATE_GK_RUNWITHBALL; ++tick)
        world.Tick();
    ASSERT_EQ(keeper->m_Status.state, PLAYER_STATE_GK_RUNWITHBALL) << "he caught it and got up";
    ASSERT_EQ(world.Ball()->GetCapture(), keeper);
    if (keeper->m_pInput != input)
        keeper->SetInputHandle(input);
    ASSERT_EQ(keeper->m_pInput, input) << "the human has the keeper";

    // Turning, reaching his band, the wait of a human (101 updates) and the kick's wind-up.
    int held = 0;
    int longestHold = 0;
    for (; held < 400 && world.Ball()->GetCapture() == keeper; ++held) {
        keypad->UpdateKeyStatusRemote(0);
        world.Tick();
        if (keeper->m_Status.state == PLAYER_STATE_GK_RUNWITHBALL)
            longestHold = std::max(longestHold, keeper->m_StateGKRunWithBall.GetHoldCounter());
    }
    EXPECT_NE(world.Ball()->GetCapture(), keeper) << "still holding the ball after " << held << " ticks";
    // He waits for a key in his band; on the 101st update he lets go by himself.
    EXPECT_GE(longestHold, 100);
    EXPECT_LE(longestHold, 101);
    EXPECT_FALSE(keeper->IsBallOwner());
    input->m_pKeypad = nullptr;
    input->m_iTeamID = 0;
}

} // namespace
