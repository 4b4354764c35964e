/*
 * Feeds key bits to a player's input and checks what it makes of them: directions, cached keys,
 * the power gauge and dribbling tricks. Key states go in one update at a time through the fixture,
 * so holds, taps and timeouts are built from runs of Tick calls. The trick tests start from a
 * player running with the ball towards +x. They then follow a trick through the code, direction,
 * side and confirmed flag that the input stores for it.
 */
#include "support/InputFixture.h"

#include <functional>
#include <memory>

namespace {

// Directions count in sixteenths of a turn, so the four main ones are 0, 4, 8 and 12. Two
// neighbors give the one between them, and -1 means no direction key is down.
TEST(Input, DirectionsOfKeyBits)
{
    struct Case {
        unsigned bits;
        int dir;
    } cases[] = {
        {0, -1},           {0x4, 0},         {0x40, 4},        {0x100, 8},      {0x10, 12},
        {0x4 | 0x40, 2},   {0x8, 2},         {0x100 | 0x40, 6}, {0x200, 6},     {0x100 | 0x10, 10},
        {0x80, 10},        {0x4 | 0x10, 14}, {0x2, 14},        {0x4 | 0x40 | 0x10, 2},
        {0x4 | 0x100, 0},  {0x1 | 0x800, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInput::GetDirection(c.bits), c.dir) << std::hex << c.bits;
}

// The side depends on the steps from facing to direction, wrapped at 16. Up to one step either way
// is 0, two to six steps up is 2, seven to nine is 3 and the rest is 1. From facing 15, direction
// 0 is one step on and gives 0.
TEST(Input, WhereADirectionLiesFromTheFacing)
{
    struct Case {
        int d, facing, side;
    } cases[] = {
        {4, 4, 0}, {5, 4, 0}, {3, 4, 0}, {6, 4, 2}, {10, 4, 2}, {2, 4, 1}, {14, 4, 1},
        {11, 4, 3}, {12, 4, 3}, {13, 4, 3}, {0, 15, 0}, {13, 15, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInput::GetDribbleInputDir(c.d, c.facing), c.side) << c.d << " from " << c.facing;
}

using InputTest = InputFixture;

TEST_F(InputTest, TheSingleInputPlaysSideZero)
{
    EXPECT_EQ(inputs->GetInputCount(), 1);
    EXPECT_EQ(input->m_iTeamID, 0);
    EXPECT_EQ(input->GetInputType(), 0);
    EXPECT_EQ(inputs->GetInput(1), nullptr);
    EXPECT_EQ(inputs->GetInput(-1), nullptr);
    EXPECT_EQ(input->GetKeypad(), keypad);
    inputs->CalculateInputCountOfTeam();
    EXPECT_EQ(inputs->GetInputCountOfTeam(0), 1) << "it has a player";
    EXPECT_EQ(inputs->GetInputCountOfTeam(1), 0);
}

TEST_F(InputTest, SwitchingThePlayerEmptiesTheGauge)
{
    OwnBallAt(20000);
    Tick(0x800);
    Tick(0x800);
    EXPECT_GT(gauge->GetResult().power, 0);
    input->SetAssociatePlayer(team[0]->GetPlayer(7));
    EXPECT_EQ(gauge->GetResult().power, 0);
    EXPECT_EQ(input->GetAssociatePlayer(), team[0]->GetPlayer(7));
    // Cleared by hand, so the check shows that choosing the same player again doesn't set it.
    input->m_iSwitched = 0;
    input->SetAssociatePlayer(team[0]->GetPlayer(7));
    EXPECT_EQ(input->m_iSwitched, 0) << "the same player is no switch";
}

TEST_F(InputTest, KeyQuestionsGoToTheKeypad)
{
    Tick(0x40 | 0x800);
    EXPECT_TRUE(input->IsKeyPressed(0x800));
    EXPECT_TRUE(input->IsKeyHold(0x40));
    EXPECT_TRUE(input->IsAnyKeyPressed());
    EXPECT_EQ(input->GetHoldDirection(), 4);
    EXPECT_EQ(input->GetDirectionCache(), 4);
    EXPECT_EQ(input->GetActionCache(), 0x800);
    // The two flags clear the action and the direction separately. An empty action cache reads
    // 0xFFFF, not 0.
    input->ClearCache(1, 0);
    EXPECT_EQ(input->GetActionCache(), 0xFFFF);
    EXPECT_EQ(input->GetDirectionCache(), 4);
    Tick();
    EXPECT_TRUE(input->IsKeyReleased(0x800));
}

class TrickTest : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        // The ball, the running state and the direction must all be in place, since each one
        // decides whether a trick may start.
        OwnBallAt(20000);
        player->m_Status.state = PLAYER_STATE_RUNTOWITHBALL;
        player->m_Status.direction = 4; // towards +x
        input->ClearSpecialDribble();
    }
};

TEST_F(TrickTest, HoldingTheBlankAreaWithTheStickAheadStartsACrossOver)
{
    Tick(0x40 | 0x4000);
    EXPECT_EQ(input->m_nTrickCode, INPUT_TRICK_CROSSOVER);
    EXPECT_EQ(input->m_nTrickDir, 4);
    EXPECT_EQ(player->m_iTrickAllowed, 1);
}

TEST_F(TrickTest, NoTrickWithoutTheBallOrOutsideOpenPlay)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        unsigned keys;
    } cases[] = {
        {"not the owner", [this] { tm->m_ShareStatus.pBallOwner = team[0]->GetPlayer(3); }, 0x40 | 0x4000},
        {"a throw-in", [this] { tm->m_ShareStatus.matchState = MATCH_STATE_THROWIN; }, 0x40 | 0x4000},
        {"shooting", [this] { player->m_Status.state = PLAYER_STATE_SHOOT; }, 0x40 | 0x4000},
        {"after a trick", [this] { player->m_Status.trickCount = 2; }, 0x40 | 0x4000},
        {"cooling down", [this] { player->m_iTrickCoolDown = 3; }, 0x40 | 0x4000},
        {"stick sideways", [] {}, 0x100 | 0x4000},
    };
    for (const Case& c : cases) {
        // Everything an earlier case may have changed is put back before its own setup runs, so
        // just one condition stands in the way of the trick each time. The last case changes the
        // keys instead.
        OwnBallAt(20000);
        tm->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
        player->m_Status.state = PLAYER_STATE_RUNTOWITHBALL;
        player->m_Status.trickCount = 0;
        player->m_iTrickCoolDown = 0;
        input->ClearSpecialDribble();
        c.setup();
        Tick(c.keys);
        EXPECT_EQ(input->m_nTrickCode, INPUT_TRICK_NONE) << c.name;
        // Long enough that the next case's keys are no double press.
        for (int i = 0; i < 25; ++i)
            Tick();
    }
}

TEST_F(TrickTest, APendingCrossOverIsDroppedByAPassOrAfter30Updates)
{
    Tick(0x40 | 0x4000);
    ASSERT_EQ(input->m_nTrickCode, INPUT_TRICK_CROSSOVER);
    Tick(0x40);
    // The pass key drops the trick at once; the update before it, with only the stick held, leaves
    // it pending.
    Tap(0x1);
    EXPECT_EQ(input->m_nTrickCode, INPUT_TRICK_NONE);

    input->ClearSpecialDribble();
    // Without this the cool-down could refuse the second cross-over, and the count below would
    // have nothing to time.
    player->m_iTrickCoolDown = 0;
    Tick(0x40 | 0x4000);
    ASSERT_EQ(input->m_nTrickCode, INPUT_TRICK_CROSSOVER);
    // The trick survives 29 further updates and is gone on the 30th.
    for (int i = 1; i < 30; ++i) {
        Tick(0x40);
        ASSERT_EQ(input->m_nTrickCode, INPUT_TRICK_CROSSOVER) << i;
    }
    Tick(0x40);
    EXPECT_EQ(input->m_nTrickCode, INPUT_TRICK_NONE);
}

TEST_F(TrickTest, ASwipeOfTheBlankAreaStartsARoulette)
{
    Tick(0x8000);
    EXPECT_EQ(input->m_nTrickCode, INPUT_TRICK_ROULETTE);
    EXPECT_EQ(input->m_nTrickDir, -1);
    // A roulette needs no second step, so it is confirmed in the same update and has no direction.
    EXPECT_EQ(input->m_nTrickConfirmed, 1);
}

TEST_F(TrickTest, AFlipFlapIsConfirmedByAStepToTheOtherSide)
{
    // Two taps of the blank area with the stick to the left of the run.
    Tap(0x2000 | 0x4);
    // The second press soon after the tap makes it a double press. Stick bit 0x4 is direction 0,
    // which seen from a run in direction 4 lies on side 1.
    Tick(0x2000 | 0x4);
    ASSERT_EQ(input->m_nTrickCode, INPUT_TRICK_FLIPFLAP);
    EXPECT_EQ(input->m_iTrickSide, 1);
    EXPECT_EQ(input->m_iTrickArmed, 1);
    // The player's trick handling takes the first step.
    input->m_nTrickConfirmed = 0;
    // The stick goes to direction 8, the side opposite the first step, twice with a release
    // between, while 0x4000 stays down throughout.
    Tick(0x4000);
    Tick(0x4000 | 0x100);
    Tick(0x4000);
    Tick(0x4000 | 0x100);
    EXPECT_EQ(input->m_nTrickConfirmed, 1);
    EXPECT_EQ(input->m_nTrickCode, INPUT_TRICK_FLIPFLAP);
}

TEST_F(TrickTest, AFlipFlapSteeredSidewaysIsDropped)
{
    Tap(0x2000 | 0x4);
    Tick(0x2000 | 0x4);
    ASSERT_EQ(input->m_nTrickCode, INPUT_TRICK_FLIPFLAP);
    // The same sideways stick without 0x4000 held cancels the trick instead of confirming it.
    Tick(0x100);
    EXPECT_EQ(input->m_nTrickCode, INPUT_TRICK_NONE);
}

TEST_F(TrickTest, LettingGoOfTheTrickKeyEndsTheNextCrossOver)
{
    Tick(0x40 | 0x4000);
    EXPECT_EQ(player->m_iTrickAllowed, 1);
    // Only the trick key is let go while the stick stays ahead, so the permission is lost because
    // of the key alone.
    Tick(0x40);
    EXPECT_EQ(player->m_iTrickAllowed, 0);
}

} // namespace
