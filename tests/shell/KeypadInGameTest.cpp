// The main keypad of the started game: the keys reach it through the application object, and the
// application answers its questions (whether a match runs, whether a menu covers it, whether a
// loose ball may still be passed on).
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
std::unique_ptr<CKeypad> NewKeypad() { return std::unique_ptr<CKeypad>(new CKeypad(nullptr)); }

// One frame of the main keypad with these touch bits held.
void Step(CKeypad& k, unsigned bits)
{
    k.OperateKey(int(bits), true);
    k.Update();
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
