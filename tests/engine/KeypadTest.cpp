#include "engine/Keyboard.h"
#include "engine/Keypad.h"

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

// Where the keyboard works: the match's touches, or a menu (over the match or not).
class KeyboardPlace : public IKeypadContext {
public:
    bool match = false;
    bool IsMatchStateCurrent() const override { return match; }
    bool IsMatchUnderMenu() const override { return false; }
    bool KeepsOneTwoKey() const override { return true; }
};

TEST(Keypad, AKeyHeldAsTheKeyboardMovesBetweenMenuAndMatchIsNoNewPress)
{
    const unsigned kSkipControl = KeyboardControlBit(KEYBOARD_SKIP), kPauseControl = KeyboardControlBit(KEYBOARD_PAUSE);
    struct Case {
        const char* name;
        bool toMatch;    // the keyboard moves from a menu to the match, or back
        unsigned held;   // controls held before the move and on
        unsigned key;    // the key bit they give after it
    } cases[] = {
        {"the Return that resumes the match skips nothing", true, kSkipControl, KEY_SKIP},
        {"the Escape that pauses is no way back", false, kPauseControl, KEY_PAUSE},
        {"the Return held into the pause menu confirms nothing", false, kSkipControl, KEY_CONFIRM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardPlace place;
        place.match = !c.toMatch;
        CKeypad k(&place);
        k.SetKeyboardControls(c.held);
        k.Update();
        place.match = c.toMatch;
        k.Update();
        EXPECT_TRUE(k.IsKeyHold(int(c.key)));
        EXPECT_FALSE(k.IsKeyPressed(int(c.key)));
        // Let go of and pressed again, it is a press.
        k.SetKeyboardControls(0);
        k.Update();
        k.SetKeyboardControls(c.held);
        k.Update();
        EXPECT_TRUE(k.IsKeyPressed(int(c.key)));
    }
    // A key that goes down as the keyboard moves is a press where it lands.
    KeyboardPlace place;
    CKeypad k(&place);
    k.Update();
    place.match = true;
    k.SetKeyboardControls(kSkipControl);
    k.Update();
    EXPECT_TRUE(k.IsKeyPressed(int(KEY_SKIP)));
}

} // namespace
