// The manager career's transfer screens and the team editor's screens drawn by the game's renderer
// on a headless context, in English, French and Spanish, over a new manager career with pending
// and carried-out transfers; kept under build/shots/manager/<language>/ for a person to look at.
// The check catches a screen that draws nothing where its content belongs.
#include "screens/online/CustomControl.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/Tournament.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/FocusLook.h"
#include "screens/menu/QuestionLook.h"
#include "screens/menu/Shots.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TransferShots : public ::testing::TestWithParam<int> {
protected:
    enum { CONTENT, QUESTION };
    void Shoot(gvtest::MenuWorld& world, const std::string& name, int frames = 3, int kind = CONTENT)
    {
        world.Frames(frames - 1);
        EXPECT_EQ(gvtest::FrameTextFaults(world), "") << name;
        const std::string path = gvtest::ShotPath("manager", GetParam(), name + ".png");
        const gvtest::Picture p = gvtest::ReadLandscape();
        ASSERT_TRUE(gvtest::SavePng(p, path)) << name;
        EXPECT_GT(gvtest::Ink(p), 400) << name << " draws its content";
        if (kind == QUESTION) {
            EXPECT_EQ(gvtest::QuestionLookFault(p, *world.Current()), "") << name;
        }
    }
};

TEST_P(TransferShots, EveryScreenInEveryLanguage)
{
    gvtest::MenuWorld world(GetParam(), gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CTournament* t = world.Game()->GetTournament();
    t->EnterTournament(CL_MANAGER_CAREER);
    t->NewTournament();
    t->InitTournament(69);
    CMasterLeague* ml = CTournament::GetMasterLeague();
    ASSERT_NE(ml, nullptr);
    ml->SetMoney(1500);
    world.Enter(MENU_MASTER_LEAGUE);

    // Release: the list scrolled a little, then the model's page, the question and a refusal.
    world.Enter(MENU_ML_RELEASE);
    for (int i = 0; i < 12; ++i)
        world.Key(GvKey::Down, 1);
    Shoot(world, "83_release");
    world.Key(GvKey::Left);
    Shoot(world, "83_release_model", 12);
    world.Key(GvKey::Left);
    Shoot(world, "83_release_ratings2");
    world.Key(GvKey::Return);
    Shoot(world, "83_release_question", 3, QUESTION);
    world.Key(GvKey::Escape);
    ml->SetMoney(-40);
    world.Enter(MENU_ML_RELEASE);
    world.Key(GvKey::Return);
    Shoot(world, "83_release_no_money", 3, QUESTION);
    ml->SetMoney(1500);

    // Buy from another club, one purchase made.
    world.Factory()->SetFactoryMode(FACTORY_MODE_ML_BUY);
    world.Enter(MENU_CUP_TEAM_SELECTION);
    world.Factory()->GetTeamValue(0).teamId = 70;
    world.Enter(MENU_ML_TEAM_VALUE);
    std::vector<uint16_t> theirs;
    CDataBase::GetTeamPlayIDs(70, theirs);
    ml->AddTodoTransfer(theirs[0]);
    ml->AddTodoTransfer(theirs[1]);
    world.Enter(MENU_ML_TEAM_VALUE);
    Shoot(world, "100_buy");
    world.Key(GvKey::Return);
    Shoot(world, "100_buy_question", 3, QUESTION);

    // The pending list, then the new day's results.
    ml->AddTodoTransfer(theirs[2]);
    world.Enter(MENU_ML_TRANSFER_INFO);
    Shoot(world, "101_pending");
    ml->SetMoney(100000);
    ml->GoToNextMatchDay();
    world.Enter(MENU_ML_TRANS_RESULT);
    Shoot(world, "102_results");
    world.Enter(MENU_MASTER_LEAGUE);
    t->ExitTournament();

    // The editor: the player list, the line-up with a pick, its question, the rename screen with
    // the keyboard closed and open, the refused name and the reset.
    CMenuFactory* f = world.Factory();
    world.Enter(MENU_EDITOR);
    f->SetFactoryMode(FACTORY_MODE_EDITOR_RENAME_PLAYER);
    world.Enter(MENU_CUP_TEAM_SELECTION);
    Shoot(world, "16_editor_picker");
    EXPECT_EQ(gvtest::GoldLinesAwayFromFocus(gvtest::ReadLandscape(), *world.Current()), 0)
        << "16: the browsed flag's mark looks like the focus";
    f->m_nRenamePlayerTeam = 70;
    world.Enter(MENU_TRANSFER_PLAYER_SELECTION);
    Shoot(world, "69_players");
    f->SetFactoryMode(FACTORY_MODE_EDITOR_LINEUP);
    f->m_nEditLineupTeam = 70;
    world.Enter(MENU_TRANSFER_LINEUP);
    world.Key(GvKey::Return);
    Shoot(world, "70_lineup_pick");
    world.Key(GvKey::Return);
    world.Key(GvKey::Escape);
    Shoot(world, "70_lineup_question", 3, QUESTION);
    world.Key(GvKey::Return);
    f->SetFactoryMode(FACTORY_MODE_EDITOR_RENAME_TEAM);
    f->m_nRenameTeam = 70;
    world.Enter(MENU_TRANSFER_REN_PLAYER);
    Shoot(world, "73_rename_team");
    f->SetFactoryMode(FACTORY_MODE_EDITOR_RENAME_ABBR);
    f->m_nRenameAbbrTeam = 70;
    world.Enter(MENU_TRANSFER_REN_PLAYER);
    ASSERT_TRUE(world.TapArea("name"));
    Shoot(world, "73_rename_abbr_keyboard");
    world.Key(GvKey::Return, 2);
    world.Game()->GetKeyboard().SetEditMode(false);
    world.Enter(MENU_TRANSFER_REN_ILLEGAL);
    Shoot(world, "77_refused_abbr");
    world.Enter(MENU_EDITOR);
    world.Enter(MENU_TRANSFER_RESET);
    Shoot(world, "76_reset", 3, QUESTION);
    world.Enter(MENU_TRANSFER_EDITOR);
    Shoot(world, "68_editor_all", 10);
    world.Enter(MENU_TRANSFER_TRANS);
    Shoot(world, "74_transfers", 10);
    f->m_nEditorOperation = 1;
    f->GetTeamValue(0).teamId = 70;
    world.Enter(MENU_TRANSFER_EMPTY_TEAM);
    Shoot(world, "75_free_players");
}

INSTANTIATE_TEST_SUITE_P(Languages, TransferShots, ::testing::Values(0, 1, 2));

} // namespace
