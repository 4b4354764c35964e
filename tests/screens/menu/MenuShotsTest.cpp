// Every front-end screen drawn by the game's renderer on a headless context, in English, French
// and Spanish, kept under build/shots/menus/<language>/ for a person to look at; the checks catch
// a screen that draws no title or no buttons where its touch areas are, and every text that does
// not fit its box.
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/ConfirmMenu.h"
#include "screens/menu/LoadingMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/NewMainMenu.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/FocusLook.h"
#include "screens/menu/QuestionLook.h"
#include "screens/menu/Shots.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pixels of the title text: near white, in the title bar's left half.
int TitleInk(const gvtest::Picture& p)
{
    int n = 0;
    for (int y = 4; y < 32; ++y)
        for (int x = 8; x < 240; ++x) {
            const uint32_t c = p.At(x, y);
            if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200)
                ++n;
        }
    return n;
}

// Whether the rectangle holds something other than the plain background (a drawn button).
bool Drawn(const gvtest::Picture& p, const MenuLayoutEntry& e)
{
    int lighter = 0;
    for (int y = e.y + 2; y < e.y + e.h - 2; ++y)
        for (int x = e.x + 2; x < e.x + e.w - 2; ++x) {
            const uint32_t c = p.At(x, y);
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 160)
                ++lighter;
        }
    return lighter > 20;
}

class MenuShots : public ::testing::TestWithParam<int> {};

TEST_P(MenuShots, EveryScreenDrawsItsTitleAndItsButtons)
{
    const int language = GetParam();
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CMenuFactory* f = world.Factory();
    gvtest::TextFit fit;

    // Saves the shot and checks the title, every area of the list in force and the texts of a
    // frame (and a question's look where it asks one).
    auto shoot = [&](const std::string& name, bool title = true, bool question = false) {
        fit.Clear();
        world.Frames(1);
        EXPECT_EQ(fit.Faults(&f->GetLayout(), world.CurrentId(), world.Current()->GetTouchVariant()), "") << name;
        ASSERT_TRUE(world.Shot(gvtest::ShotPath("menus", language, name + ".png"))) << name;
        const gvtest::Picture p = gvtest::ReadLandscape();
        if (question) {
            EXPECT_EQ(gvtest::QuestionLookFault(p, *world.Current()), "") << name;
        }
        if (title) {
            EXPECT_GT(TitleInk(p), 40) << name << ": no title";
        }
        CMenu* menu = world.Current();
        const _TouchList* list = f->GetTouchList(world.CurrentId(), menu->GetTouchVariant());
        for (int i = 0; list && i < list->count; ++i) {
            const MenuLayoutEntry* e = f->GetLayout().FindArea(world.CurrentId(), menu->GetTouchVariant(), i);
            if (e && menu->IsAreaFocusable(i)) {
                EXPECT_TRUE(Drawn(p, *e)) << name << ": nothing drawn at area " << e->name;
            }
        }
    };

    world.Frames(12);
    shoot("00-title");
    static_cast<CNewMainMenu*>(world.Current())->SetPage(1);
    world.Frames(12);
    shoot("01-title-page-2");
    static_cast<CNewMainMenu*>(world.Current())->SetPage(0);

    world.Enter(MENU_GAME_MODE);
    world.Frames(4);
    shoot("11-game-modes");

    world.Game()->GetTournament()->EnterTournament(CL_LEAGUE_ENGLAND);
    world.Enter(MENU_LOAD_ARCHIVE);
    world.Frames(10);
    shoot("13-new-or-load");
    ASSERT_TRUE(world.TapArea("load"));
    shoot("13-no-saved-game", true, true);

    world.Enter(MENU_LOAD_CONFIRM);
    world.Frames(2);
    shoot("14-overwrite", true, true);

    world.Enter(MENU_OPTIONS);
    world.Frames(2);
    shoot("23-options");
    ASSERT_TRUE(world.TapArea("pagenext"));
    shoot("23-options-page-2");
    world.Enter(MENU_MAIN);

    world.Enter(MENU_ABOUT);
    world.Frames(200);
    shoot("32-about");

    world.Enter(MENU_MAIN);
    world.Enter(MENU_LOADING);
    world.Frames(2);
    shoot("126-tips");
    world.Key(GvKey::Right);
    world.Key(GvKey::Return);
    shoot("126-tips-2");
    world.Key(GvKey::Return);
    shoot("126-tips-3");
    world.Key(GvKey::Return);
    shoot("126-tips-4");
    world.Key(GvKey::Return);
    shoot("126-tips-5");
    // The other five pictures (the fixed stick's), with their keys.
    for (int page = 6; page <= CLoadingMenu::kPictures; ++page) {
        world.Key(GvKey::Return);
        fit.Clear();
        world.Frames(1);
        EXPECT_EQ(fit.Faults(&f->GetLayout(), MENU_LOADING, 0), "") << "tips page " << page;
    }

    // The loading screen as the match state shows it, at the start and with the text tip.
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_LOADING);
    auto* loading = world.Screen<CLoadingMenu>(MENU_LOADING);
    loading->SetCurrentStep(40);
    world.Frames(2);
    shoot("126-loading", false);
    loading->SetCurrentStep(150);
    world.Frames(2);
    shoot("126-loading-tip", false);
    // Every text tip and every picture the loading screen may draw.
    for (int tip = CLoadingMenu::kFirstTip; tip <= CLoadingMenu::kLastTip; ++tip) {
        loading->ShowTip(tip, 0);
        fit.Clear();
        world.Frames(1);
        EXPECT_EQ(fit.Faults(&f->GetLayout(), MENU_LOADING, 0), "") << "tip " << tip;
    }
    loading->SetCurrentStep(40);
    for (int map = 0; map < CLoadingMenu::kPictures; ++map) {
        loading->ShowTip(CLoadingMenu::kFirstTip, map);
        fit.Clear();
        world.Frames(1);
        EXPECT_EQ(fit.Faults(&f->GetLayout(), MENU_LOADING, 0), "") << "picture " << map;
        // The touches the picture names, and the keys that stand for them, whole across the strip.
        const gvtest::TextFit::Line* keys = fit.Find(StringInGame::GetText(1950 + map % 5));
        ASSERT_NE(keys, nullptr) << "picture " << map << ": its keys";
        EXPECT_GE(keys->x, 0) << "picture " << map;
        EXPECT_LE(keys->x + keys->w, 480) << "picture " << map;
    }

    // The three layouts of the confirm screen: a dialog, the full layout, a notice.
    f->SetFactoryMode(FACTORY_MODE_COMPETITION_SAVE);
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    world.Enter(MENU_CONFIRM);
    world.Frames(2);
    shoot("107-confirm-save", true, true);
    world.Enter(MENU_MAIN);
    f->SetFactoryMode(FACTORY_MODE_TRAINING_QUIT);
    world.Enter(MENU_CONFIRM);
    world.Frames(2);
    shoot("107-confirm-training", true, true);
    world.Enter(MENU_MAIN);
    f->SetFactoryMode(FACTORY_MODE_ML_NO_MATCH);
    world.Enter(MENU_CONFIRM);
    world.Frames(2);
    shoot("107-confirm-notice", true, true);
    world.Enter(MENU_MAIN);
    f->SetFactoryMode(FACTORY_MODE_BAL_NO_MATCH);
    world.Enter(MENU_CONFIRM);
    world.Frames(2);
    shoot("107-confirm-notice-hero", true, true);

    world.Enter(MENU_TEAM_SELECTION);
    world.Frames(2);
    shoot("004-placeholder");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(gvtest::ReadLandscape(), *world.Current()), 0)
        << "4: the browsed flag's mark looks like the focus";
    world.Enter(MENU_DEBUG);
    world.Frames(2);
    shoot("020-debug", false);

    // A saved league's summary: its way back is the back button in its place, arrow and all.
    CTournament* t = world.Game()->GetTournament();
    ASSERT_NE(gvtest::StartCompetition(t, CL_LEAGUE_ENGLAND, gvtest::FirstTeam(CTeamGroup::IsEnglish)), nullptr);
    ASSERT_NE(t->SaveTournament(), 0);
    t->ExitTournament();
    t->EnterTournament(CL_LEAGUE_ENGLAND);
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_LOAD_ARCHIVE);
    world.Frames(10);
    ASSERT_TRUE(world.TapArea("load"));
    fit.Watch(f->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0), "back button", {9, 10}, true);
    shoot("13-summary");
    const MenuLayoutEntry* close = world.Current()->GetLayout("close");
    ASSERT_NE(close, nullptr);
    bool backButton = false;
    for (const gvtest::TextFit::Picture& p : fit.Pictures())
        backButton = backButton || (p.name == "back button" && p.x == close->x && p.y == close->y);
    EXPECT_TRUE(backButton) << "the summary's way back is not the back button";
    t->ExitTournament();
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuShots, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace

namespace {

// The flag of every team as the menus draw it, on pages of 9 x 8 cells: build/shots/menus/flags-N.png.
TEST(MenuShots, EveryTeamHasAFlagOrEmblem)
{
    gvtest::MenuWorld world(0, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CMenuFactory* f = world.Factory();
    ASSERT_TRUE(f->HasFlagSheets());
    CGraphics* g = world.Game()->GetGraphics();
    for (int page = 0; page * 72 < 250; ++page) {
        g->BeginDraw2D(320, 480);
        g->SetARGBColor(0xFF0B1A33);
        g->FillRect(0, 0, 480, 320);
        for (int i = 0; i < 72; ++i) {
            const int team = page * 72 + i;
            if (team > 249)
                break;
            g->SetARGBColor(0xFFFFFFFF);
            f->DrawFlag(g, team == 249 ? -1 : team, 8 + (i % 9) * 52, 8 + (i / 9) * 38);
        }
        g->EndDraw2D(true);
        const gvtest::Picture p = gvtest::ReadLandscape();
        ASSERT_TRUE(gvtest::SavePng(p, std::string(GV_BINARY_DIR) + "/shots/menus/flags-" + std::to_string(page) + ".png"));
        // Every flag paints its cell: no cell is left the plain ground.
        for (int i = 0; i < 72 && page * 72 + i <= 249; ++i) {
            const int x0 = 8 + (i % 9) * 52, y0 = 8 + (i / 9) * 38;
            int differs = 0;
            for (int y = y0 + 2; y < y0 + 30; ++y)
                for (int x = x0 + 2; x < x0 + 45; ++x)
                    differs += p.At(x, y) != 0x0B1A33 ? 1 : 0;
            EXPECT_GT(differs, 600) << "team " << page * 72 + i;
        }
    }
}

} // namespace
