// The team editor's screens after its hubs, walked by keys and taps: renaming a team, its
// abbreviation and a player with the on-screen keyboard, the refused-name popup, the reset of all
// edits and a roster reordered on the line-up screen; the edits survive a restart (a new
// tournament object reading the save the game wrote).
#include "screens/online/CustomControl.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "screens/menu/CupTeamSelectionMenu.h"
#include "screens/menu/EditorHubMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "screens/menu/TransferEditorMenus.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rename = CTransferRenPlayerMenu;

TEST(EditorNames, TheRulesOfPlayerTeamAndAbbreviationNames)
{
    struct Case {
        const char* name;
        bool player;  // also the team rule
        bool abbr;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKL", true, false},   // 12 characters
        {"ABCDEFGHIJKLM", false, false}, // 13
        {"", false, false},
        {"J. Okafor", true, false},
        {" Vale.", true, false},         // spaces and full stops also at the ends
        {"Ann-Marie", false, false},     // other punctuation
        {"O'Hara", false, false},
        {"ABC", true, true},
        {"AB1", true, false},
        {"AbC", true, false},
        {"A C", true, false},
        {"AB", true, false},
        {"ABCD", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rename::CheckValidPlayerName(c.name), c.player) << '"' << c.name << '"';
        EXPECT_EQ(Rename::CheckValidTeamName(c.name), c.player) << '"' << c.name << '"';
        EXPECT_EQ(Rename::CheckValidAbbrName(c.name), c.abbr) << '"' << c.name << '"';
    }
    EXPECT_FALSE(Rename::CheckValidPlayerName(nullptr));
}

class EditorScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<gvtest::MenuWorld>();
        ASSERT_TRUE(world->Ready()) << world->Error();
        t = world->Game()->GetTournament();
    }
    CMenuFactory* F() { return world->Factory(); }
    // The editor step of a factory mode, from its hub, on a team picked in the team picker.
    void PickTeam(int mode, int team)
    {
        world->Enter(MENU_EDITOR);
        F()->SetFactoryMode(mode);
        world->Enter(MENU_CUP_TEAM_SELECTION);
        TeamValue& v = F()->GetTeamValue(2);
        F()->GetAreaIndexByTeamID(team, v.area, v.index);
        v.teamId = team;
        auto* picker = dynamic_cast<CCupTeamSelectionMenu*>(world->Current());
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->GetChosenTeam(), team);
        world->Key(GvKey::Return);
    }
    // Opens the keyboard on the name box, clears it, types and closes it.
    void Type(const std::string& text)
    {
        ASSERT_TRUE(world->TapArea("name"));
        ASSERT_TRUE(world->Game()->GetKeyboard().s_bIsEditMode);
        for (int i = 0; i < 20; ++i)
            world->Key(GvKey::Backspace, 1);
        // Each character as the keyboard's layout makes it, capitals with the shift.
        for (char c : text)
            world->TypeText(std::string(1, c));
        world->Key(GvKey::Return, 2);
        ASSERT_FALSE(world->Game()->GetKeyboard().s_bIsEditMode);
    }
    Rename* RenameScreen() { return dynamic_cast<Rename*>(world->Current()); }
    // The save as a new start of the game reads it: the world goes, a tournament object is made
    // over a copy of its save.
    std::unique_ptr<CTournament> Restart()
    {
        const std::string save = t->GetSavePath();
        std::error_code ec;
        std::filesystem::copy_file(save, copy.File("gvb_gvbsav.sav"), std::filesystem::copy_options::overwrite_existing,
                                   ec);
        EXPECT_FALSE(ec) << save << ": " << ec.message();
        world.reset();
        t = nullptr;
        auto restarted = std::make_unique<CTournament>((copy.Path() + "/").c_str());
        EXPECT_EQ(restarted->SaveStartUpCheck(), 0);
        return restarted;
    }

    gvtest::TempDir copy;
    std::unique_ptr<gvtest::MenuWorld> world;
    CTournament* t = nullptr;
};

TEST_F(EditorScreens, ATeamRenamedByKeysIsSavedAndSurvivesARestart)
{
    const int team = 70;
    PickTeam(41, team);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER);
    Rename* s = RenameScreen();
    EXPECT_EQ(s->GetTitleID(), 1423);
    EXPECT_STREQ(s->GetName(), CDataBase::GetTeamName(team)) << "the stored name to start from";
    Type("Harbour FC");
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER) << "closing the keyboard goes nowhere";
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_STREQ(CDataBase::GetTeamName(team), "Harbour FC");
    // The picker shows the renamed team with only the way on.
    ASSERT_EQ(world->CurrentId(), MENU_CUP_TEAM_SELECTION);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR_TEAM_RENAMED);
    EXPECT_FALSE(world->Current()->IsBackShown());
    EXPECT_EQ(dynamic_cast<CCupTeamSelectionMenu*>(world->Current())->GetChosenTeam(), team);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR_TEAM);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR);

    std::unique_ptr<CTournament> again = Restart();
    EXPECT_STREQ(CDataBase::GetTeamName(team), "Harbour FC");
}

TEST_F(EditorScreens, ARefusedNameShowsItsRuleAndTheStoredNameComesBack)
{
    const int team = 70;
    const std::string stored = CDataBase::GetTeamAbbrName(team);
    PickTeam(42, team);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER);
    Type("AB1");
    ASSERT_TRUE(world->TapArea("next"));
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_ILLEGAL);
    auto* popup = dynamic_cast<CTransferRenIllegalPopupMenu*>(world->Current());
    EXPECT_EQ(popup->TitleText(), 1417) << "the popup says what was refused";
    EXPECT_STREQ(CDataBase::GetTeamAbbrName(team), stored.c_str());
    // Its back leads back too.
    world->Key(GvKey::Escape);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER);
    EXPECT_STREQ(RenameScreen()->GetName(), stored.c_str());

    // A text longer than 16 characters is judged by its first 16 and refused; a good one is kept.
    F()->SetFactoryMode(FACTORY_MODE_EDITOR_RENAME_TEAM);
    world->Enter(MENU_CUP_TEAM_SELECTION);
    F()->SetFactoryMode(FACTORY_MODE_EDITOR_RENAME_TEAM);
    F()->m_nRenameTeam = team;
    world->Enter(MENU_TRANSFER_REN_PLAYER);
    Type("Abcdefghijklmnopqrs");
    ASSERT_TRUE(world->TapArea("next"));
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_ILLEGAL);
    ASSERT_TRUE(world->TapArea("ok"));
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER);

    F()->SetFactoryMode(FACTORY_MODE_EDITOR_RENAME_ABBR);
    world->Enter(MENU_TRANSFER_REN_PLAYER);
    Type("HBR");
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_STREQ(CDataBase::GetTeamAbbrName(team), "HBR");
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR_ABBR_RENAMED);
}

TEST_F(EditorScreens, UpOnTheRenameScreenStaysThereAndBackKeepsTheStoredName)
{
    const int team = 70;
    const std::string stored = CDataBase::GetTeamName(team);
    PickTeam(41, team);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER);
    world->Key(GvKey::Up);
    RenameScreen()->OnItemMoveUp();
    world->Frames(3);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER) << "up never opens the reset of all edits";
    EXPECT_FALSE(world->Game()->GetKeyboard().s_bIsEditMode);
    Type("Elsewhere");
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_CUP_TEAM_SELECTION);
    EXPECT_STREQ(CDataBase::GetTeamName(team), stored.c_str());
}

TEST_F(EditorScreens, APlayerRenamedFromTheEditorsPlayerList)
{
    const int team = 75;
    PickTeam(40, team);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_PLAYER_SELECTION);
    auto* list = dynamic_cast<CTransferPlayerSelectionMenu*>(world->Current());
    EXPECT_EQ(list->TitleText(), 1676);
    EXPECT_EQ(list->HintText(), 1413);
    for (int i = 0; i < 3; ++i)
        world->Key(GvKey::Down);
    world->Key(GvKey::Return);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_REN_PLAYER);
    EXPECT_EQ(F()->m_nRenamePlayerSlot, 3);
    const int id = t->GetTeamMemberIndex(team, 3);
    EXPECT_STREQ(RenameScreen()->GetName(), CDataBase::GetPlayerName(id));
    Type("T. Ruiz");
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_STREQ(CDataBase::GetPlayerName(id), "T. Ruiz");
    // The list shows the result; only next, back to the editor.
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_PLAYER_SELECTION);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR_PLAYER_RENAMED);
    EXPECT_FALSE(world->Current()->IsBackShown());
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_PLAYER_SELECTION);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR);
}

TEST_F(EditorScreens, TheResetAsksFirstAndThenPutsEverythingBack)
{
    const int team = 70;
    const std::string name = CDataBase::GetTeamName(team);
    ASSERT_TRUE(t->RenameTeam(team, "Changed"));
    ASSERT_TRUE(t->RenamePlayer(team, 0, "Changed P"));
    // The hub's reset item.
    world->Enter(MENU_EDITOR);
    world->Current()->SetCurrentItem(3);
    world->Current()->GoNext();
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_RESET);
    // The answer the focus starts on is no.
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR);
    EXPECT_STREQ(CDataBase::GetTeamName(team), "Changed");
    world->Enter(MENU_TRANSFER_RESET);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR);
    EXPECT_STREQ(CDataBase::GetTeamName(team), "Changed");

    world->Enter(MENU_TRANSFER_RESET);
    ASSERT_TRUE(world->TapArea("yes"));
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR);
    EXPECT_STREQ(CDataBase::GetTeamName(team), name.c_str());
    EXPECT_STRNE(CDataBase::GetPlayerName(t->GetTeamMemberIndex(team, 0)), "Changed P");
}

TEST_F(EditorScreens, ARosterReorderedOnTheLineupIsSavedAndSurvivesARestart)
{
    const int team = 3;
    const int first = t->GetTeamMemberIndex(team, 0), second = t->GetTeamMemberIndex(team, 1);
    const int third = t->GetTeamMemberIndex(team, 2);
    PickTeam(38, team);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_LINEUP);
    auto* s = dynamic_cast<CTransferLineupMenu*>(world->Current());
    EXPECT_EQ(s->GetTeamId(), team);
    EXPECT_EQ(s->GetPlayerRecord(0).playerId, first);
    // Pick the first, swap him with the second.
    world->Key(GvKey::Return);
    world->Key(GvKey::Return);
    EXPECT_TRUE(s->IsChanged());
    // Leaving asks; "no" would discard, "yes" saves.
    world->Key(GvKey::Escape);
    ASSERT_EQ(s->GetDialog(), CFormationMenu::kQuestionState);
    world->Key(GvKey::Right);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR_TEAM);
    EXPECT_EQ(t->GetTeamMemberIndex(team, 0), second);
    EXPECT_EQ(t->GetTeamMemberIndex(team, 1), first);
    EXPECT_EQ(t->GetTeamMemberIndex(team, 2), third);
    const int* order = F()->GetPlayerSequence();
    for (int i = 0; i < CMenuFactory::kSequence; ++i)
        EXPECT_EQ(order[i], i);
    // In again: the new roster order, the factory's order plain.
    F()->SetFactoryMode(FACTORY_MODE_EDITOR_LINEUP);
    world->Enter(MENU_TRANSFER_LINEUP);
    EXPECT_EQ(s->GetPlayerRecord(0).playerId, second);

    std::unique_ptr<CTournament> again = Restart();
    EXPECT_EQ(again->GetTeamMemberIndex(team, 0), second);
    EXPECT_EQ(again->GetTeamMemberIndex(team, 1), first);
}

TEST_F(EditorScreens, DiscardingASwapLeavesTheRosterAndReturnsToThePicker)
{
    const int team = 3;
    const int first = t->GetTeamMemberIndex(team, 0);
    PickTeam(38, team);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_LINEUP);
    world->Key(GvKey::Return);
    world->Key(GvKey::Return);
    world->Key(GvKey::Escape);
    world->Key(GvKey::Return); // the focus starts on no
    EXPECT_EQ(world->CurrentId(), MENU_CUP_TEAM_SELECTION);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR_LINEUP);
    EXPECT_EQ(t->GetTeamMemberIndex(team, 0), first);
}

TEST_F(EditorScreens, APlayerMovesToAnotherTeamAndThePickerRefusesTheSameTeam)
{
    const int from = 70, to = 71;
    const int count = t->GetTeamPlayerCount(from);
    PickTeam(36, from);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_PLAYER_SELECTION);
    world->Key(GvKey::Down);
    world->Key(GvKey::Down);
    const int moving = t->GetTeamMemberIndex(from, 2);
    world->Key(GvKey::Return);
    ASSERT_EQ(world->CurrentId(), MENU_CUP_TEAM_SELECTION);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR_MOVE_DEST);
    EXPECT_EQ(F()->m_nEditPlayerSlot, 2);
    // The giving team again is refused with its reason.
    auto* picker = dynamic_cast<CCupTeamSelectionMenu*>(world->Current());
    TeamValue& v = F()->GetTeamValue(2);
    F()->GetAreaIndexByTeamID(from, v.area, v.index);
    v.teamId = from;
    world->Key(GvKey::Return);
    EXPECT_TRUE(picker->IsMessageUp());
    world->Key(GvKey::Return);
    EXPECT_FALSE(picker->IsMessageUp());
    F()->GetAreaIndexByTeamID(to, v.area, v.index);
    v.teamId = to;
    world->Key(GvKey::Return);
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_PLAYER_SELECTION);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR_MOVED);
    EXPECT_EQ(t->GetTeamPlayerCount(from), count - 1);
    EXPECT_EQ(t->GetPlayerCurTeamID(moving), to);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR_TEAM);
}

// Back from a function's step the editor's hub has its focus on the function the player left, and
// so has the team functions' list back from the team picker; entered afresh the hub starts on
// its first function.
TEST_F(EditorScreens, BackPutsTheFocusOnTheFunctionLeft)
{
    auto focusOn = [&](const char* area) { return world->Current()->GetFocusArea() == world->Current()->FindArea(area); };
    world->Enter(MENU_MAIN);
    world->Enter(MENU_EDITOR);
    ASSERT_TRUE(focusOn("item0"));
    world->Key(GvKey::Right);
    ASSERT_TRUE(focusOn("item1"));
    world->Key(GvKey::Return);
    ASSERT_EQ(world->CurrentId(), MENU_CUP_TEAM_SELECTION);
    world->Key(GvKey::Escape);
    ASSERT_EQ(world->CurrentId(), MENU_EDITOR);
    EXPECT_TRUE(focusOn("item1")) << "back from the renaming's team picker";
    world->Key(GvKey::Left);
    world->Key(GvKey::Return);
    ASSERT_EQ(world->CurrentId(), MENU_EDITOR_TEAM);
    world->Key(GvKey::Down);
    ASSERT_TRUE(focusOn("item1"));
    world->Key(GvKey::Return);
    ASSERT_EQ(world->CurrentId(), MENU_CUP_TEAM_SELECTION);
    world->Key(GvKey::Escape);
    ASSERT_EQ(world->CurrentId(), MENU_EDITOR_TEAM);
    EXPECT_TRUE(focusOn("item1")) << "back from the team picker";
    world->Key(GvKey::Escape);
    ASSERT_EQ(world->CurrentId(), MENU_EDITOR);
    EXPECT_TRUE(focusOn("item0")) << "back from the team functions";
    world->Enter(MENU_MAIN);
    world->Enter(MENU_EDITOR);
    EXPECT_TRUE(focusOn("item0")) << "afresh";
}

TEST_F(EditorScreens, TheOlderHubOpensEveryEditingStep)
{
    struct Step {
        int item;
        int mode;
        int menu;
    };
    const Step steps[] = {{0, FACTORY_MODE_EDITOR_MOVE_SOURCE, MENU_CUP_TEAM_SELECTION},
                          {1, FACTORY_MODE_EDITOR_LINEUP, MENU_CUP_TEAM_SELECTION},
                          {2, FACTORY_MODE_EDITOR_FORMATION, MENU_CUP_TEAM_SELECTION},
                          {3, FACTORY_MODE_EDITOR_RENAME_PLAYER, MENU_CUP_TEAM_SELECTION},
                          {4, FACTORY_MODE_EDITOR_RENAME_TEAM, MENU_CUP_TEAM_SELECTION},
                          {5, FACTORY_MODE_EDITOR_RENAME_ABBR, MENU_CUP_TEAM_SELECTION},
                          {6, FACTORY_MODE_NONE, MENU_TRANSFER_RESET}};
    for (const Step& step : steps) {
        F()->SetFactoryMode(FACTORY_MODE_NONE);
        world->Enter(MENU_TRANSFER_EDITOR);
        ASSERT_EQ(world->Current()->GetItemCount(), 7);
        ASSERT_TRUE(world->TapArea(("item" + std::to_string(step.item)).c_str()));
        EXPECT_EQ(world->CurrentId(), step.menu) << step.item;
        EXPECT_EQ(F()->GetFactoryMode(), step.mode) << step.item;
    }
    EXPECT_EQ(F()->m_nEditorOperation, 8) << "the reset";
    world->Enter(MENU_TRANSFER_EDITOR);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MAIN);
}

TEST_F(EditorScreens, TheTransferFunctionsSetTheOperationAndOpenTheFreePlayers)
{
    struct Item {
        int item;
        int operation;
        int menu;
    };
    // Signing and releasing only set the operation; the free players open their list.
    const Item items[] = {{0, 1, MENU_TRANSFER_TRANS}, {1, 9, MENU_TRANSFER_TRANS}, {2, 10, MENU_TRANSFER_EMPTY_TEAM}};
    for (const Item& it : items) {
        F()->m_nEditorOperation = 0;
        world->Enter(MENU_TRANSFER_EDITOR);
        world->Enter(MENU_TRANSFER_TRANS);
        ASSERT_EQ(world->Current()->GetItemCount(), 3);
        ASSERT_TRUE(world->TapArea(("item" + std::to_string(it.item)).c_str()));
        EXPECT_EQ(world->CurrentId(), it.menu) << it.item;
        EXPECT_EQ(F()->m_nEditorOperation, it.operation) << it.item;
    }
    // By keys: Return on the first item, which has the focus when the list is entered afresh
    // (back from one of its items the focus would stay on that item).
    world->Enter(MENU_MAIN);
    world->Enter(MENU_TRANSFER_EDITOR);
    world->Enter(MENU_TRANSFER_TRANS);
    F()->m_nEditorOperation = 0;
    world->Key(GvKey::Return);
    EXPECT_EQ(F()->m_nEditorOperation, 1);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_TRANS);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_EDITOR);
}

TEST_F(EditorScreens, TheFreePlayersListShowsNobodyAndGoesOnByTheOperation)
{
    auto* list = world->Screen<CTransferEmptyTeamMenu>(MENU_TRANSFER_EMPTY_TEAM);
    ASSERT_NE(list, nullptr);
    F()->GetTeamValue(0).teamId = 3;
    F()->m_nEditorOperation = 10;
    world->Enter(MENU_TRANSFER_TRANS);
    ASSERT_TRUE(world->TapArea("item2"));
    ASSERT_EQ(world->CurrentId(), MENU_TRANSFER_EMPTY_TEAM);
    EXPECT_EQ(list->GetListCount(), 0);
    EXPECT_EQ(list->GetSquadCount(), 0);
    EXPECT_EQ(list->GetPanel()->GetPlayer(), nullptr);
    EXPECT_EQ(list->TitleText(), -1);
    // Keys and taps on the arrows move nothing; the panel has two pages.
    world->Key(GvKey::Down);
    ASSERT_TRUE(world->TapArea("down"));
    EXPECT_EQ(list->GetCursor(), 0);
    EXPECT_EQ(list->GetListTop(), 0);
    const int page = list->GetInfoPage();
    world->Key(GvKey::Right);
    EXPECT_EQ(list->GetInfoPage(), 1 - page);
    ASSERT_TRUE(world->TapArea("pagenext"));
    EXPECT_EQ(list->GetInfoPage(), page);
    // Next without a step to take does nothing.
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_EMPTY_TEAM);
    EXPECT_EQ(F()->m_nEditorOperation, 10);

    // Choosing a place: operation 1 at the picker's third step takes the cursor's place.
    F()->m_nEditorOperation = 1;
    F()->m_nTeamPickStep = 2;
    world->Enter(MENU_TRANSFER_EMPTY_TEAM);
    EXPECT_EQ(list->TitleText(), 1406);
    EXPECT_EQ(list->HintText(), 1407);
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_EQ(F()->m_nEditorOperation, 2);
    EXPECT_EQ(F()->m_nEditPlayerSlot, 0);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_EMPTY_TEAM);

    // Back: the first step again, and the transfer functions rather than a screen with no way out.
    world->Key(GvKey::Escape);
    EXPECT_EQ(F()->m_nEditorOperation, 1);
    EXPECT_EQ(F()->m_nTeamPickStep, 0);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_TRANS);

    // After a move: the list opens at the stored place, has no back, and next goes to the hub.
    F()->m_nEditorOperation = 13;
    F()->m_nEditPlayerSlot = 14;
    world->Enter(MENU_TRANSFER_EMPTY_TEAM);
    EXPECT_EQ(list->GetListTop(), 4);
    EXPECT_EQ(list->GetCursor(), 10);
    EXPECT_EQ(list->HintText(), 1408);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_EMPTY_TEAM) << "no back after a move";
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_TRANSFER_EDITOR);
    EXPECT_EQ(F()->m_nEditorOperation, 0);
    F()->m_nEditPlayerSlot = 6;
    F()->m_nEditorOperation = 13;
    world->Enter(MENU_TRANSFER_EMPTY_TEAM);
    EXPECT_EQ(list->GetListTop(), 0);
    EXPECT_EQ(list->GetCursor(), 6);
}

} // namespace
