// The trophy cabinet (trophies won and not), the achievement announcement, the player rankings,
// the replay list and the rating drawn by the game's renderer in English, French and Spanish,
// kept under build/shots/trophies/<language>/ for a person to look at. The checks catch a cabinet
// that draws no model and a list that draws nothing in its rows.
#include "competition/CLType.h"
#include "competition/MyAchievement.h"
#include "competition/ReplaySave.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/ReplayRecord.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/FocusLook.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/TopTenMenu.h"
#include "screens/menu/TrophiesMenu.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Pixels in a rectangle that differ from the navy of the screen: something is drawn there.
int Ink(const gvtest::Picture& p, int x0, int y0, int w, int h, unsigned threshold)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = p.At(x, y);
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > threshold)
                ++n;
        }
    return n;
}

class TrophyShots : public ::testing::TestWithParam<int> {};

TEST_P(TrophyShots, TheTrophyAndReplayScreensDrawWhatTheyShow)
{
    const int language = GetParam();
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CGame* game = world.Game();
    CTournament* t = game->GetTournament();
    auto shoot = [&](const std::string& name) -> gvtest::Picture {
        world.Frames(2);
        EXPECT_EQ(gvtest::FrameTextFaults(world), "") << name;
        EXPECT_TRUE(world.Shot(gvtest::ShotPath("trophies", language, name + ".png"))) << name;
        return gvtest::ReadLandscape();
    };

    // The cabinet: the champions cup not won, then won; a shield and a medal won.
    world.Enter(MENU_TROPHIES);
    const gvtest::Picture notWon = shoot("24-cabinet-not-won");
    t->SetTrophy(CL_CHAMPIONS_CUP, STrophyInfo{1, 12, 2, 3});
    t->SetTrophy(CL_AMERICA_CUP, STrophyInfo{1, 40, 1, 2});
    t->SetTrophy(CL_LEAGUE_ENGLAND, STrophyInfo{1, 80, 3, 4});
    t->SetTrophy(20, STrophyInfo{1, 80, 0, 1});
    t->SetTrophy(16, STrophyInfo{1, 80, 0, 1});
    world.Enter(MENU_TROPHIES);
    const gvtest::Picture won = shoot("24-cabinet-won");
    // The model stands in the middle of the screen: the won cup is bright, the other one dull.
    EXPECT_GT(Ink(won, 150, 130, 100, 110, 300), 300) << "no bright model";
    EXPECT_LT(Ink(notWon, 150, 130, 100, 110, 300), Ink(won, 150, 130, 100, 110, 300));
    CTrophiesMenu* cabinet = world.Screen<CTrophiesMenu>(MENU_TROPHIES);
    cabinet->OnItemMoveLeft();
    cabinet->OnItemMoveUp();
    for (int i = 0; i < 3; ++i)
        cabinet->OnItemMoveUp();
    const gvtest::Picture shield = shoot("24-cabinet-shield");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(shield, *world.Current()), 0) << "24: a gold mark besides the focus";
    cabinet->OnItemMoveLeft();
    for (int i = 0; i < 5; ++i)
        cabinet->OnItemMoveUp();
    shoot("24-cabinet-medal");
    cabinet->OnItemMoveDown();
    cabinet->OnItemMoveDown();
    cabinet->OnItemMoveDown();
    cabinet->OnItemMoveDown();
    shoot("24-cabinet-boot");
    // Every trophy's name, won or not, in the one font however long it runs in the language, and
    // whole in the details' panel.
    const MenuLayoutEntry* details = world.Current()->GetLayout("details");
    ASSERT_NE(details, nullptr);
    std::set<int> nameFonts, categories;
    for (int c = 0; c < CTrophiesMenu::kCategories; ++c, cabinet->OnItemMoveLeft())
        for (int i = 0; i < CTrophiesMenu::kCupCount[cabinet->GetCategory()]; ++i, cabinet->OnItemMoveUp()) {
            const int kind = cabinet->GetKind();
            categories.insert(cabinet->GetCategory());
            const std::string name = StringInGame::GetText(CTrophiesMenu::NameText(kind));
            std::string drawn;
            EXPECT_EQ(gvtest::FrameTextFaults(world, {name}, [](gvtest::TextFit& fit) { fit.HoldLinesClearOfEdges(); },
                                              [&](gvtest::TextFit& fit) {
                                                  for (const gvtest::TextFit::Line& l : fit.Lines())
                                                      if (gvtest::Inside(l, details->x, details->y, details->w, details->h) &&
                                                          name.find(l.text) != std::string::npos) {
                                                          nameFonts.insert(l.font);
                                                          drawn += " " + l.text;
                                                      }
                                              }),
                      "")
                << "kind " << kind;
            EXPECT_FALSE(drawn.empty()) << "kind " << kind << ": no name in the details";
        }
    EXPECT_EQ(categories.size(), size_t(CTrophiesMenu::kCategories));
    EXPECT_EQ(nameFonts.size(), 1u) << "the trophies' names are drawn in " << nameFonts.size() << " fonts";

    // The announcement.
    CMyAchievement* tracker = game->GetAchievement();
    tracker->SetAchievement(CMyAchievement::ACHIEVEMENT_HAT_TRICK);
    tracker->SetNextMenuID(MENU_GAME_MODE);
    game->SetGameState(CGameState::GS_TROPHY);
    world.Frames(2);
    const gvtest::Picture display = shoot("26-achievement");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(display, *world.Current()), 0) << "26: a gold mark besides the focus";
    EXPECT_GT(Ink(display, 96, 64, 64, 64, 250), 200) << "no icon";
    world.TapArea("ok");
    world.Frames(3);

    // The rankings of a league.
    t->EnterTournament(CL_LEAGUE_ENGLAND);
    world.Enter(MENU_TOP_TEN);
    auto* top = world.Screen<CTopTenMenu>(MENU_TOP_TEN);
    std::vector<_OnePlayerScore> tables[3];
    for (int i = 0; i < 14; ++i) {
        tables[0].push_back(_OnePlayerScore{uint16_t(100 + 21 * i), uint16_t(18 - i)});
        tables[1].push_back(_OnePlayerScore{uint16_t(300 + 21 * i), uint16_t(i < 5 ? 9 - i : 0)});
        tables[2].push_back(_OnePlayerScore{uint16_t(500 + 21 * i), uint16_t(78 - i)});
    }
    top->SetTables(tables);
    shoot("29-rankings-goals");
    top->OnItemMoveLeft();
    shoot("29-rankings-ratings");
    top->OnItemMoveLeft();
    shoot("29-rankings-assists");
    t->ExitTournament();

    // The replay list with a goal in slot 1 and slot 2 empty, and the rating.
    CAIManager* ai = game->GetAIManager();
    _NewMatchInfo& setup = ai->GetDevice()->m_NewMatchInfo;
    setup.teamId[0] = 3;
    setup.teamId[1] = 80;
    CTeam* home = ai->GetTeamManager()->GetTeam(0);
    home->AddGoalInfo(23 * 12000 + 3000, 3 * 21 + 9, 0, 3 * 21 + 7);
    home->m_iGoals = 1;
    std::vector<uint8_t> record(ReplayRecord::kRecordBytes);
    ai->GetAnimationManager()->SaveReplayInfo(record.data(), true);
    game->GetReplaySave()->SaveReplay(0, record.data(), int(record.size()));
    game->GetReplaySave()->SetReplayLevel(0, 4);
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_SELECT_REPLAY);
    const gvtest::Picture list = shoot("104-replay-list");
    EXPECT_GT(Ink(list, 48, 62, 384, 92, 250), 400) << "the stored slot shows nothing";
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(list, *world.Current()), 0) << "104: the chosen slot looks like the focus";
    world.Game()->GetTournament();
    world.Factory()->SetSelectedReplay(0);
    world.Enter(MENU_SET_REPLAY_RANKING);
    shoot("122-replay-rating");
}

INSTANTIATE_TEST_SUITE_P(Languages, TrophyShots, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace
