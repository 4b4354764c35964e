/*
 * Feeds a touchpad a sequence of positions and press states and checks the click, release,
 * movement and event phase after each update. It also checks which handle of a touch rectangle
 * lies under a given point. The touchpad compares each update with the one before, so its steps
 * form one sequence and cannot be reordered.
 */
#include "engine/TouchRect.h"
#include "engine/Touchpad.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Touchpad, ClicksMovesAndReleasesWithTheirTouchEvents)
{
    struct Step {
        int x, y;
        bool pressed;
        bool clicked, up, moving;
        int phase;
    } steps[] = {
        {10, 10, false, false, false, false, CTouchpad::PHASE_NONE},
        {20, 30, true, true, false, true, CTouchpad::PHASE_PRESSED},
        {20, 30, true, false, false, false, CTouchpad::PHASE_HELD},
        {25, 30, true, false, false, true, CTouchpad::PHASE_HELD},
        {25, 30, false, false, true, false, CTouchpad::PHASE_RELEASED},
        {25, 30, false, false, false, false, CTouchpad::PHASE_NONE},
    };
    std::unique_ptr<CTouchpad> pad(new CTouchpad());
    int i = 0;
    for (const Step& s : steps) {
        pad->Update(float(s.x), float(s.y), s.pressed);
        EXPECT_EQ(pad->IsClicked(), s.clicked) << i;
        EXPECT_EQ(pad->IsUp(), s.up) << i;
        EXPECT_EQ(pad->IsMoving(), s.moving) << i;
        _event e{};
        pad->SetTouchEvent(e);
        EXPECT_EQ(e.phase, s.phase) << i;
        // The event's flag must be set only in the update where the press begins, not while it is
        // held.
        EXPECT_EQ(e.justPressed, s.clicked) << i;
        EXPECT_EQ(e.x, s.x);
        EXPECT_EQ(e.y, s.y);
        ++i;
    }
    EXPECT_EQ(pad->GetLastPosition().x, 25);
    // The press began in the second update; the held and released updates after it leave the
    // number unchanged.
    EXPECT_EQ(pad->GetPressFrame(), 2);
}

TEST(TouchRect, HandlesOfTheTouchAreaEditor)
{
    CTouchRect r{};
    // The edges lie at x = 10 and 110 and y = 20 and 70. Handles reach one pixel to each side, so
    // x = 9 and 11 grip the left edge while 8 is outside.
    r.x = 10, r.y = 20, r.w = 100, r.h = 50;
    struct Case {
        int x, y, state;
    } cases[] = {
        {50, 40, CTouchRect::ICON_INSIDE},  {8, 40, CTouchRect::ICON_OUTSIDE},  {9, 40, CTouchRect::ICON_LEFT},
        {11, 40, CTouchRect::ICON_LEFT},    {110, 40, CTouchRect::ICON_RIGHT},  {50, 21, CTouchRect::ICON_TOP},
        {50, 70, CTouchRect::ICON_BOTTOM},  {110, 70, CTouchRect::ICON_CORNER}, {111, 71, CTouchRect::ICON_CORNER},
        {112, 70, CTouchRect::ICON_OUTSIDE}, {50, 72, CTouchRect::ICON_OUTSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.GetIconState(c.x, c.y), c.state) << c.x << "," << c.y;
}

} // namespace
