// Every step of a player career's creation drawn by the game's renderer in English, French and
// Spanish, kept under build/shots/hero/<language>/ for a person to look at. The checks catch a
// designer or a card that draws no model, and a model that does not change with the looks.
#include "screens/online/CustomControl.h"
#include "competition/BecomeLegend.h"
#include "competition/Tournament.h"
#include "screens/menu/BecomeLegendCreateMenus.h"
#include "screens/menu/BecomeLegendHeroMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/FocusLook.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Pixels of a rectangle brighter than the navy panels: skin, kit, hair.
int Bright(const gvtest::Picture& p, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = p.At(x, y);
            n += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 330;
        }
    return n;
}

class HeroCreateShots : public ::testing::TestWithParam<int> {};

TEST_P(HeroCreateShots, EveryCreationStepIsDrawn)
{
    const int language = GetParam();
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    using Setup = std::function<void(gvtest::TextFit&)>;
    auto shoot = [&](const std::string& name, const Setup& setup = {}) -> gvtest::Picture {
        world.Frames(2);
        EXPECT_EQ(gvtest::FrameTextFaults(world, {}, setup), "") << name;
        EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, name + ".png"))) << name;
        return gvtest::ReadLandscape();
    };

    world.Enter(MENU_GAME_MODE);
    ASSERT_TRUE(world.TapArea("player"));
    ASSERT_TRUE(world.TapArea("new"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_RULES);
    world.Frames(60);
    shoot("086-rules");
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
    shoot("087-name");
    ASSERT_TRUE(world.TapArea("name"));
    for (int i = 0; i < 10; ++i)
        world.Key(GvKey::Backspace, 1);
    for (const char* c = "ana.o"; *c; ++c)
        world.Key(*c, 1);
    shoot("087-name-keyboard");
    world.Key('-', 1);
    world.Key('@', 1);
    world.Key(GvKey::Return);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_ILLEGAL_NAME);
    shoot("088-invalid-name");
    world.Key(GvKey::Return);
    ASSERT_TRUE(world.TapArea("name"));
    for (int i = 0; i < 10; ++i)
        world.Key(GvKey::Backspace, 1);
    for (const char* c = "ana silveira"; *c; ++c)
        world.Key(*c, 1);
    world.Key(GvKey::Return);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_NATIONALITY);
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    const gvtest::Picture nation = shoot("125-nation");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(nation, *world.Current()), 0) << "125: a gold mark besides the focus";
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_PLAYER_STYLE);
    const gvtest::Picture plain = shoot("089-looks");
    EXPECT_GT(Bright(plain, 8, 48, 176, 150), 150) << "the designer draws no model";
    CBALPlayerStyleMenu* looks = world.Screen<CBALPlayerStyleMenu>(MENU_BAL_PLAYER_STYLE);
    looks->SetCurrentItem(CBALPlayerStyleMenu::ROW_SKIN);
    looks->OnItemMoveRight();
    looks->OnItemMoveRight();
    looks->SetCurrentItem(CBALPlayerStyleMenu::ROW_HAIR_STYLE);
    looks->OnItemMoveRight();
    looks->SetCurrentItem(CBALPlayerStyleMenu::ROW_WEIGHT);
    for (int i = 0; i < 40; ++i)
        looks->OnItemMoveRight();
    for (int i = 0; i < 4; ++i)
        looks->RotateHeroRight();
    const gvtest::Picture changed = shoot("089-looks-changed");
    EXPECT_GT(gvtest::Changed(plain, changed, 8, 48, 176, 150), 200) << "the model does not follow the looks";
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_SHOW_PLAYER);
    const gvtest::Picture card = shoot("090-card");
    EXPECT_GT(Bright(card, 196, 48, 100, 112), 80) << "the card draws no model";
    world.Key(GvKey::Right);
    shoot("090-card-page2");
    // A name with capitals and a number, as long as the card's box.
    char kept[CBecomeLegendPlayer::kNameLength + 1] = {};
    std::memcpy(kept, CTournament::GetBecomeLegend()->GetHero().m_Name, CBecomeLegendPlayer::kNameLength);
    CTournament::GetBecomeLegend()->RegistPlayerName("Tomas Vid 9");
    shoot("090-card-long-name");
    CTournament::GetBecomeLegend()->RegistPlayerName(kept);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_LEAGUE_SELECTION);
    // The league's clubs, a flag and its code each, and the offers under their heading: every
    // text clear of the flags and of the frames' edges.
    const auto clear = [](gvtest::TextFit& fit) {
        fit.HoldLinesClearOfEdges();
        fit.WatchFlags("flag");
    };
    shoot("091-league", clear);
    world.Key(GvKey::Right);
    world.Key(GvKey::Right);
    world.Key(GvKey::Right);
    world.Key(GvKey::Right);
    shoot("091-league-16-clubs", clear);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_OFFER_SELECTION);
    shoot("092-offers-notice");
    world.Key(GvKey::Return);
    ASSERT_TRUE(world.TapArea("offer2"));
    const gvtest::Picture offers = shoot("092-offers", clear);
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(offers, *world.Current()), 0) << "92: a gold mark besides the focus";
    // The third offer's squad, on the ratings page and then with the model.
    ASSERT_TRUE(world.TapArea("look2"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_VIEW_OFFER);
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    shoot("103-offer-squad");
    world.Key(GvKey::Left);
    const gvtest::Picture model = shoot("103-offer-squad-model");
    EXPECT_GT(Bright(model, 336, 96, 136, 72), 40) << "the squad view draws no model";
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_OFFER_SELECTION);
}

INSTANTIATE_TEST_SUITE_P(Languages, HeroCreateShots, ::testing::Values(0, 1, 2));

} // namespace
