#include "engine/Keypad.h"
#include "match/AIManager.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Game objects rely on zero-filled allocation.
std::unique_ptr<CKeypad> NewKeypad(CGame* game = nullptr) { return std::unique_ptr<CKeypad>(new CKeypad(game)); }

// One frame of the main keypad with these touch bits held.
void Step(CKeypad& k, unsigned bits)
{
    k.OperateKey(int(bits), true);
    k.Update();
}

TEST(Keypad, HeldPressedAndReleasedWords)
{
    auto k = NewKeypad();
    Step(*k, 0x800);
    EXPECT_TRUE(k->IsKeyPressed(0x800));
    EXPECT_TRUE(k->IsKeyHold(0x800));
    Step(*k, 0x800 | 0x1000);
    EXPECT_FALSE(k->IsKeyPressed(0x800));
    EXPECT_TRUE(k->IsKeyPressed(0x1000));
    Step(*k, 0);
    EXPECT_TRUE(k->IsKeyReleased(0x800 | 0x1000));
    EXPECT_FALSE(k->IsKeyHold(0x800));
    // Only the low 20 bits count as "any key".
    Step(*k, 0x1000000);
    EXPECT_FALSE(k->IsAnyKeyPressed());
    EXPECT_FALSE(k->IsAnyKeyHold());
    Step(*k, 0x80000);
    EXPECT_TRUE(k->IsAnyKeyPressed());
    k->ClearKeyPress();
    EXPECT_FALSE(k->IsAnyKeyHold());
}

TEST(Keypad, ASecondPressWithinNineFramesIsADoublePress)
{
    // The key is let go of in between, so the second press comes two frames after the first at the soonest.
    for (int gap = 2; gap <= 12; ++gap) {
        auto k = NewKeypad();
        Step(*k, 0x1);
        for (int i = 1; i < gap; ++i)
            Step(*k, 0);
        Step(*k, 0x1);
        EXPECT_EQ(k->IsKeyDoublePressed(0x1), gap <= 9) << "gap " << gap;
    }
}

TEST(Keypad, ADoublePressLasts21UpdatesAndNeedsTheSameKeys)
{
    auto k = NewKeypad();
    Step(*k, 0x1 | 0x200000);
    Step(*k, 0);
    Step(*k, 0x1 | 0x200000);
    for (int i = 1; i < 21; ++i) {
        Step(*k, 0);
        ASSERT_TRUE(k->IsKeyDoublePressed(0x200000)) << i;
    }
    Step(*k, 0);
    EXPECT_FALSE(k->IsKeyDoublePressed(0x200000));

    auto other = NewKeypad();
    Step(*other, 0x1 | 0x200000);
    Step(*other, 0);
    Step(*other, 0x1);
    EXPECT_FALSE(other->IsKeyDoublePressed(0x1));
}

TEST(Keypad, TheActionCacheKeepsTheFirstActionKeyPressed)
{
    auto k = NewKeypad();
    EXPECT_EQ(k->GetActionCache(), -1);
    Step(*k, 0x1 | 0x800);
    EXPECT_EQ(k->GetActionCache(), 0x800);
    Step(*k, 0x1 | 0x800 | 0x4);
    EXPECT_EQ(k->GetActionCache(), 0x800) << "nothing new pressed";
    Step(*k, 0);
    Step(*k, 0x10000 | 0x20);
    EXPECT_EQ(k->GetActionCache(), 0x10000);
    k->ClearCache(true, false);
    EXPECT_EQ(k->GetActionCache(), -1);
}

TEST(Keypad, DirectionCache)
{
    struct Case {
        const char* name;
        unsigned frames[4];
        int expect;
    } cases[] = {
        {"up", {0x4}, 0},
        {"right", {0x40}, 4},
        {"down", {0x100}, 8},
        {"left", {0x10}, 12},
        {"up and right", {0x4 | 0x40}, 2},
        {"pad up-right", {0x8}, 2},
        {"pad down-left", {0x80}, 10},
        {"down and left", {0x100 | 0x10}, 10},
        {"up, left and right", {0x4 | 0x40 | 0x10}, 2},
        {"up, then right a frame later", {0x4, 0x40}, 2},
        {"left, then up two frames later", {0x10, 0, 0x4}, 14},
        {"right, then down three frames later", {0x40, 0, 0, 0x100}, 8},
        {"nothing keeps the last one", {0x100, 0}, 8},
    };
    for (const Case& c : cases) {
        auto k = NewKeypad();
        for (unsigned bits : c.frames)
            Step(*k, bits);
        EXPECT_EQ(k->GetDirectionCache(), c.expect) << c.name;
    }
}

TEST(Keypad, ARemoteKeyWordGivesTheSameEdges)
{
    auto k = NewKeypad();
    k->UpdateKeyStatusRemote(0x1);
    k->UpdateKeyStatusRemote(0);
    k->UpdateKeyStatusRemote(0x1);
    EXPECT_TRUE(k->IsKeyPressed(0x1));
    EXPECT_TRUE(k->IsKeyDoublePressed(0x1));
    EXPECT_EQ(k->GetActionCache(), 0x1);
    k->OperateKey(0x800, true);
    k->UpdateKeyStatusRemote(0x40);
    EXPECT_TRUE(k->IsKeyHold(0x40));
    EXPECT_FALSE(k->IsKeyHold(0x800)) << "the touch word is not a remote keypad's";
}

class KeypadInGameTest : public ::testing::Test {
protected:
    gvtest::TestGame app;
    CKeypad* k = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(app.Started());
        k = app.Game()->GetKeypad();
    }
    _TeamShareStatus& Status() { return app.Game()->GetAIManager()->GetTeamManager()->m_ShareStatus; }
    // Keys arrive at the application object, which hands them to the keypad.
    void KeyDown(int key) { app.Game()->KeyEvent(key, true); }
    void KeyUp(int key) { app.Game()->KeyEvent(key, false); }
};

TEST_F(KeypadInGameTest, ClearingTheCacheKeepsTheOneTwoKeyOnlyWhileALooseBallMayBePassedOn)
{
    std::unique_ptr<CTeam> team(new CTeam());
    struct Case {
        const char* name;
        int matchState, ticks;
        bool owned, kept;
    } cases[] = {
        {"loose ball in open play", MATCH_STATE_OPENPLAY, 2, false, true},
        {"open play just begun", MATCH_STATE_OPENPLAY, 1, false, false},
        {"ball owned", MATCH_STATE_OPENPLAY, 5, true, false},
        {"set piece", MATCH_STATE_THROWIN, 5, false, false},
        {"no match set up", MATCH_STATE_NONE, 0, false, true},
    };
    for (const Case& c : cases) {
        Status().matchState = c.matchState;
        Status().ticksInState = c.ticks;
        Status().pBallOwner = c.owned ? team->GetPlayer(3) : nullptr;
        Step(*k, 0x1 | 0x200000);
        Step(*k, 0);
        Step(*k, 0x1 | 0x200000);
        k->ClearCache(true, true);
        EXPECT_EQ(k->IsKeyDoublePressed(0x200000), c.kept) << c.name;
        EXPECT_FALSE(k->IsKeyDoublePressed(0x1)) << c.name;
        EXPECT_EQ(k->GetDirectionCache(), -1);
        for (int i = 0; i < 30; ++i)
            Step(*k, 0);
    }
    Status().pBallOwner = nullptr;

    // Outside any match the key survives.
    auto lone = NewKeypad();
    Step(*lone, 0x200000);
    Step(*lone, 0);
    Step(*lone, 0x200000);
    lone->ClearCache(true, true);
    EXPECT_TRUE(lone->IsKeyDoublePressed(0x200000));
}

TEST_F(KeypadInGameTest, CachesStandStillWhileAMenuCoversTheMatch)
{
    app.EnterState(CGameState::GS_MATCH);
    app.Game()->GetCurrenState()->SetState(CGameState::STATE_UNDER_MENU);
    Step(*k, 0x800 | 0x4);
    EXPECT_TRUE(k->IsKeyPressed(0x800));
    EXPECT_EQ(k->GetActionCache(), -1);
    EXPECT_EQ(k->GetDirectionCache(), -1);
    app.Game()->GetCurrenState()->SetState(CGameState::STATE_RUNNING);
    Step(*k, 0x800 | 0x4 | 0x20);
    EXPECT_EQ(k->GetActionCache(), 0x20);
    EXPECT_EQ(k->GetDirectionCache(), 0);
}

TEST_F(KeypadInGameTest, KeysOutsideAMatchGiveTheScreensTheirBits)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        unsigned expect;
    } cases[] = {
        {"left", {GvKey::Left}, 0x10},
        {"d", {'d'}, 0x40},
        {"up and right", {GvKey::Up, GvKey::Right}, 0x8},
        {"up and down cancel", {'w', 's'}, 0},
        {"return", {GvKey::Return}, 0x1},
        {"space", {GvKey::Space}, 0x1},
        {"pass key", {'j'}, 0x1},
        {"escape", {GvKey::Escape}, 0x100000},
        {"a key without a use", {'z'}, 0},
    };
    for (const Case& c : cases) {
        for (int key : c.keys)
            KeyDown(key);
        k->Update();
        EXPECT_EQ(k->GetCurrentKeys(), c.expect) << c.name;
        EXPECT_EQ(k->GetPressedKeys(), c.expect) << c.name;
        for (int key : c.keys)
            KeyUp(key);
        k->Update();
        EXPECT_EQ(k->GetCurrentKeys(), 0u) << c.name;
    }
    // A key pressed and let go of between two updates still counts once.
    KeyDown(GvKey::Left);
    KeyUp(GvKey::Left);
    k->Update();
    EXPECT_TRUE(k->IsKeyPressed(0x10));
    k->Update();
    EXPECT_FALSE(k->IsKeyHold(0x10));
}

TEST_F(KeypadInGameTest, InAMatchReturnSkipsAndLeavesThePassKeyToTheTouchScreen)
{
    app.EnterState(CGameState::GS_MATCH);
    KeyDown(GvKey::Return);
    k->Update();
    EXPECT_EQ(k->GetCurrentKeys(), 0x8000000u);
    KeyUp(GvKey::Return);
    KeyDown('j');
    k->Update();
    EXPECT_EQ(k->GetCurrentKeys(), 0u) << "the B key acts through the touch screen's update";
    KeyUp('j');
}

} // namespace
