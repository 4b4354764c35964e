#include "engine/Keyboard.h"
#include "platform/PlatformEvent.h"

#include <gtest/gtest.h>

namespace {

// The README's Controls table: each key and the touch it stands for.
TEST(Keyboard, KeysStandForTheControlsOfTheReadme)
{
    struct Case {
        int key;
        int control;
    } cases[] = {
        {GvKey::Up, KEYBOARD_UP},         {'w', KEYBOARD_UP},
        {GvKey::Down, KEYBOARD_DOWN},     {'s', KEYBOARD_DOWN},
        {GvKey::Left, KEYBOARD_LEFT},     {'a', KEYBOARD_LEFT},
        {GvKey::Right, KEYBOARD_RIGHT},   {'d', KEYBOARD_RIGHT},
        {GvKey::LeftShift, KEYBOARD_SPRINT}, {GvKey::RightShift, KEYBOARD_SPRINT},
        {'k', KEYBOARD_A},                {'i', KEYBOARD_A_CHIP},
        {'o', KEYBOARD_A_FEINT},          {'j', KEYBOARD_B},
        {'u', KEYBOARD_B_LONG},           {'h', KEYBOARD_B_FULL},
        {'l', KEYBOARD_BLANK},            {';', KEYBOARD_BLANK_SWIPE},
        {GvKey::Escape, KEYBOARD_PAUSE},  {'p', KEYBOARD_PAUSE},
        {GvKey::Return, KEYBOARD_SKIP},   {GvKey::KeypadEnter, KEYBOARD_SKIP},
        {GvKey::Space, KEYBOARD_SKIP},    {'z', KEYBOARD_NONE},
        {'1', KEYBOARD_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKeyboard::TranslateKey(c.key), c.control) << c.key;
}

TEST(Keyboard, HeldControlsAreHandedOnWhenTheyChange)
{
    CKeyboard k;
    EXPECT_TRUE(k.KeyEvent(GvKey::Up, true));
    EXPECT_EQ(k.GetHeld(), KeyboardControlBit(KEYBOARD_UP));
    // The other key of the same control: already held, nothing to hand on.
    EXPECT_FALSE(k.KeyEvent('w', true));
    EXPECT_FALSE(k.KeyEvent(GvKey::Up, true)) << "a repeated key-down";
    EXPECT_TRUE(k.KeyEvent(GvKey::LeftShift, true));
    EXPECT_EQ(k.GetHeld(), KeyboardControlBit(KEYBOARD_UP) | KeyboardControlBit(KEYBOARD_SPRINT));
    // Letting go of either key of a control lets go of the control, and is always handed on.
    EXPECT_TRUE(k.KeyEvent('w', false));
    EXPECT_EQ(k.GetHeld(), KeyboardControlBit(KEYBOARD_SPRINT));
    EXPECT_TRUE(k.KeyEvent('w', false));
    // Keys without a control change nothing.
    EXPECT_FALSE(k.KeyEvent('z', true));
    EXPECT_FALSE(k.KeyEvent('z', false));
    EXPECT_EQ(k.GetHeld(), KeyboardControlBit(KEYBOARD_SPRINT));
}

} // namespace
