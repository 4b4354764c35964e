// The screens take the game's fonts when they draw, so the fonts may be loaded again while the
// screens live (they were once kept from the screens' construction and left dangling).
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

namespace {

int Bright(const gvtest::Picture& p)
{
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.At(x, y);
            n += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) > 700;
        }
    return n;
}

TEST(MenuFonts, ScreensDrawTheSameWithTheFontsLoadedAgain)
{
    gvtest::MenuWorld world(0, gvtest::MenuWorld::WITH_PICTURES);
    ASSERT_TRUE(world.Ready()) << world.Error();
    world.Enter(MENU_GAME_MODE);
    world.Frames(2);
    const gvtest::Picture before = gvtest::ReadLandscape();
    ASSERT_GT(Bright(before), 200) << "the screen's labels";

    // The old fonts are freed (the sanitizer run sees any screen still reading them).
    world.Game()->InitFont();
    ASSERT_NE(world.Game()->GetFont(0), nullptr);
    world.Frames(2);
    const gvtest::Picture after = gvtest::ReadLandscape();
    ASSERT_EQ(after.rgb.size(), before.rgb.size());
    EXPECT_TRUE(after.rgb == before.rgb) << "the labels drawn with the new fonts";

    // A screen built before the reload and entered after it draws as well.
    world.Enter(MENU_OPTIONS);
    world.Frames(2);
    EXPECT_GT(Bright(gvtest::ReadLandscape()), 200);
}

} // namespace
