// The result, strategy and editor screens drawn by the game's renderer on a headless context, in
// English, French and Spanish, over a league part-way, a finished league, a lost cup and a manager
// career; kept under build/shots/competition/<language>/ for a person to look at. The check
// catches a screen that draws nothing where its content belongs.
#include "competition/CLType.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/FocusLook.h"
#include "screens/menu/LoadArchiveMenu.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/StrategyMenus.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CompetitionShots : public ::testing::TestWithParam<int> {
protected:
    void Shoot(gvtest::MenuWorld& world, int id, const std::string& name, int frames = 3)
    {
        world.Enter(id);
        world.Frames(frames - 1);
        EXPECT_EQ(gvtest::FrameTextFaults(world), "") << name;
        const std::string path = gvtest::ShotPath("competition", GetParam(), name + ".png");
        const gvtest::Picture p = gvtest::ReadLandscape();
        ASSERT_TRUE(gvtest::SavePng(p, path)) << name;
        EXPECT_GT(gvtest::Ink(p), 400) << name << " draws its content";
    }
};

TEST_P(CompetitionShots, EveryScreenInEveryLanguage)
{
    gvtest::MenuWorld world(GetParam(), gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CTournament* t = world.Game()->GetTournament();
    world.Factory()->SetFactoryMode(FACTORY_MODE_NONE);

    // A league part-way: the round's results, the strategy pages.
    const int club = gvtest::FirstTeam([](int id) { return CTeamGroup::IsSpanish(id); });
    IMatchRuler* r = gvtest::StartCompetition(t, CL_LEAGUE_SPAIN, club);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 4; ++i)
        gvtest::PlayRound(*r, 2, 1);
    while (!gvtest::HandOverUserMatch(*r, 3, 1))
        r->GotoNextRound();
    Shoot(world, MENU_ALL_MATCH_RESULT, "round_results", 30);
    world.Enter(MENU_START_MATCH);
    Shoot(world, MENU_STRATEGY, "strategy");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(gvtest::ReadLandscape(), *world.Current()), 0)
        << "strategy: a gold mark besides the focus";
    // The table marks the player's club apart from the focus, which stands on Back.
    Shoot(world, MENU_ML_TEAM_RANK, "league_table");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(gvtest::ReadLandscape(), *world.Current()), 0)
        << "82: the player's club looks like the focus";
    world.Enter(MENU_STRATEGY);
    ASSERT_TRUE(world.TapArea("tab-tuning"));
    Shoot(world, MENU_STRATEGY_TUNING, "tuning");
    Shoot(world, MENU_STRATEGY_TACTICS, "tactics");
    // The finished league: the trophy and the final table.
    while (r->GetCurRound() < r->GetTotalRound())
        gvtest::PlayRound(*r, 9, 0);
    Shoot(world, MENU_SEASON_TROPHIES, "trophy");
    Shoot(world, MENU_GAME_RESULTS, "season_table");

    // A cup lost in its groups: its results and the losers' screen.
    const int nation = gvtest::FirstTeam([](int id) { return CTeamGroup::IsEurope(id); });
    r = gvtest::StartCompetition(t, CL_WORLD_CUP, nation);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(gvtest::HandOverUserMatch(*r, 2, 2));
    Shoot(world, MENU_ALL_MATCH_RESULT, "round_results_groups", 8);
    r->IncRound();
    while (!r->IsGameOver() && r->GetCurRound() < r->GetTotalRound())
        gvtest::PlayRound(*r, 0, 3);
    Shoot(world, MENU_GAME_RESULTS, "cup_results");
    Shoot(world, MENU_GAME_OVER, "lost", 10);

    // The manager career's season screens.
    t->EnterTournament(CL_MANAGER_CAREER);
    t->NewTournament();
    t->InitTournament(uint16_t(club));
    // The calendar marks the chosen day apart from the focus, which stands on Back.
    Shoot(world, MENU_ML_CALENDAR, "calendar");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(gvtest::ReadLandscape(), *world.Current(), 40), 0)
        << "81: the chosen day looks like the focus";
    Shoot(world, MENU_SEASON_RESULT, "season_results");
    Shoot(world, MENU_FINAL_SEASON_RESULT, "season_summary", 12);
    Shoot(world, MENU_UP_DOWN_GRADE, "promotion");
    t->ExitTournament();

    // The editor.
    Shoot(world, MENU_EDITOR, "editor_hub", 10);
    Shoot(world, MENU_EDITOR_TEAM, "editor_team");
    Shoot(world, MENU_EDITOR_PLAYER, "editor_player", 10);
    world.Factory()->m_nEditTeamId = club;
    world.Factory()->SetFactoryMode(FACTORY_MODE_EDITOR_FORMATION);
    Shoot(world, MENU_TRANSFER_STRATEGY, "editor_formation");

    // A saved competition that cannot be resumed (another competition's state in its place): the
    // notice naming the copy kept aside stays inside its box, clear of its title and its button.
    t->EnterTournament(CL_WORLD_CUP);
    t->NewTournament();
    t->InitTournament(3);
    t->EnterTournament(CL_CHAMPIONS_CUP);
    ASSERT_TRUE(t->SaveTournament());
    t->ExitTournament();
    t->EnterTournament(CL_CHAMPIONS_CUP);
    world.Enter(MENU_LOAD_ARCHIVE);
    ASSERT_TRUE(world.TapArea("load"));
    ASSERT_TRUE(world.Screen<CLoadArchiveMenu>(MENU_LOAD_ARCHIVE)->IsDamagedShown());
    world.Frames(2);
    EXPECT_EQ(gvtest::FrameTextFaults(world), "") << "damaged_save";
    ASSERT_TRUE(gvtest::SavePng(gvtest::ReadLandscape(), gvtest::ShotPath("competition", GetParam(), "damaged_save.png")));
    t->ExitTournament();
}

INSTANTIATE_TEST_SUITE_P(Languages, CompetitionShots, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace
