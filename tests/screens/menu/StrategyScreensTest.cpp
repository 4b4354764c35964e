// The strategy pages and the editor's hubs as a player drives them: what each writes into the match
// context and the user's match team (the away side when a competition puts the user away), what
// Back gives back, and where each choice leads.
#include "link/net/MultiPlayerManager3.h"
#include "competition/CLType.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/EditorHubMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/StrategyMenus.h"
#include "screens/menu/StrategyTuningMenus.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fixture for the page tests. Each test gets its own MenuWorld, drives it by taps on named areas,
// keys or mouse state, and then reads the result from the device's m_NewMatchInfo, the teams and
// the current menu id. Side 0 is the user's unless UserAway has run, which makes it 1.
class StrategyScreens : public ::testing::Test {
protected:
    // A failed assertion here makes the framework skip the test body, so no test runs on a world
    // that did not come up. Factory mode is cleared next because the editor tests compare it
    // afterwards.
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        world.Factory()->SetFactoryMode(FACTORY_MODE_NONE);
    }
    // D and Team walk down from the game on each call instead of keeping pointers, so they give
    // what the game holds at that moment.
    CDevice* D() { return world.Game()->GetAIManager()->GetDevice(); }
    CTeam* Team(int side) { return world.Game()->GetAIManager()->GetTeamManager()->GetTeam(side); }

    // A league round in which the user's club plays away: the user's side is 1.
    void UserAway()
    {
        const int club = gvtest::FirstTeam([](int t) { return CTeamGroup::IsSpanish(t); });
        IMatchRuler* r = gvtest::StartCompetition(world.Game()->GetTournament(), CL_LEAGUE_SPAIN, club);
        ASSERT_NE(r, nullptr);
        // Plays rounds until one has a match with the user's club as the visitor. A round without
        // a match, or with a home match, is played through and the loop goes on. The cap of 40
        // rounds keeps a schedule that never gives an away match from hanging the test; the
        // assertion below then reports it.
        for (int guard = 0; guard < 40 && !(r->HasMatch() && !r->IsHomeTeam()); ++guard)
            gvtest::PlayRound(*r, 1, 1);
        ASSERT_FALSE(r->IsHomeTeam());
        ASSERT_EQ(CMultiPlayerManager3::LocalUserSide(nullptr), 1);
    }

    // Enters the strategy page from the start of match, the sides' formations and mentalities set.
    void EnterStrategy(int formation0, int formation1, int mentality)
    {
        // The formations go in before the start screen is entered and the mentalities after it,
        // since entering that screen overwrites the mentalities but leaves these values for the
        // strategy page to read.
        D()->m_NewMatchInfo.formation[0] = int16_t(formation0);
        D()->m_NewMatchInfo.formation[1] = int16_t(formation1);
        // The marker is shared by the pages and outlives a single test; the tuning tab leaves it
        // at -1, so it is put back to 0 for a fresh entry.
        StrategyPages::g_nPageMarker = 0;
        // The start screen entered afresh sets both mentalities to 2: the test's come after it.
        world.Enter(MENU_START_MATCH);
        // The mentality is held twice, in the match context and in the team. Both copies are set
        // so that the page starts from values that agree.
        for (int side = 0; side < 2; ++side) {
            D()->m_NewMatchInfo.mentality[side] = mentality;
            Team(side)->SetTeamMentality(mentality);
        }
        world.Enter(MENU_STRATEGY);
    }

    // Plays a whole mouse drag in screen pixels through the global mouse state. The frames between
    // the changes matter: without them the page would see only the final state and no drag at all.
    void Drag(int x0, int y0, int x1, int y1)
    {
        g_mouseX = x0;
        g_mouseY = y0;
        g_bMousePressed = true;
        // One frame with the button down at the start point lets the page pick up what lies there
        // before the pointer moves.
        world.Frames(1);
        g_mouseX = x1;
        g_mouseY = y1;
        world.Frames(1);
        g_bMousePressed = false;
        // The release has to be processed before the caller reads the held player or the offsets.
        world.Frames(2);
    }

    gvtest::MenuWorld world;
};

// The two sides start on different formations, 7 and 5, so a page that read or wrote the wrong
// side would show up in the numbers.
TEST_F(StrategyScreens, NextWritesTheUsersOwnSideWhenHePlaysAway)
{
    UserAway();
    EnterStrategy(7, 5, 2);
    auto* s = world.Screen<CStrategyMenu>(MENU_STRATEGY);
    EXPECT_EQ(s->GetShownSide(), 1);
    EXPECT_EQ(s->GetFormation(), 5);
    // Five steps down from formation 5 give 10. The cursor has then reached the last visible row,
    // and further steps would scroll the list.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(world.TapArea("list-down"));
    EXPECT_EQ(s->GetRow(), CStrategyMenu::kRows - 1);
    EXPECT_EQ(s->GetFormation(), 10);
    ASSERT_TRUE(world.TapArea("more"));
    EXPECT_EQ(D()->m_NewMatchInfo.mentality[1], 3) << "the mentality applies at once";
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH);
    EXPECT_EQ(D()->m_NewMatchInfo.formation[1], 10);
    EXPECT_EQ(D()->m_NewMatchInfo.mentality[1], 3);
    EXPECT_EQ(D()->m_NewMatchInfo.formation[0], 7) << "the opponent's side is left alone";
    EXPECT_EQ(D()->m_NewMatchInfo.mentality[0], 2);
}

// Formations form a ring of 24, numbered 0 to 23, while the mentality is clamped to 0 to 4.
TEST_F(StrategyScreens, TheListWrapsThroughTheFormationsAndTheMentalityStopsAtItsEnds)
{
    EnterStrategy(23, 0, 4);
    auto* s = world.Screen<CStrategyMenu>(MENU_STRATEGY);
    // 23 + 4 = 27, which wraps to formation 3. The list top is then 0, so the cursor stands on row
    // 3.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(world.TapArea("list-down"));
    EXPECT_EQ(s->GetListTop(), 0);
    EXPECT_EQ(s->GetFormation(), 3);
    // The first three taps bring the cursor from row 3 to row 0, on formation 0. The other five
    // scroll the list back: 0 - 5 + 24 = 19.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(world.TapArea("list-up"));
    EXPECT_EQ(s->GetRow(), 0);
    EXPECT_EQ(s->GetListTop(), 19) << "three rows up, then five formations back through 0";
    // The mentality starts at its upper end, so this tap changes nothing. Of the six taps that
    // follow, four bring it from 4 to 0 and the last two leave it there.
    ASSERT_TRUE(world.TapArea("more"));
    EXPECT_EQ(s->GetMentality(), 4);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(world.TapArea("less"));
    EXPECT_EQ(s->GetMentality(), 0);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_GE(D()->m_NewMatchInfo.formation[0], 0);
    EXPECT_LT(D()->m_NewMatchInfo.formation[0], 24);
    EXPECT_EQ(D()->m_NewMatchInfo.formation[0], 19);
}

TEST_F(StrategyScreens, BackKeepsTheCommittedFormationAndPositions)
{
    EnterStrategy(2, 0, 2);
    Team(0)->LoadFormationInfo(2);
    // A hand-made offset that no formation load would produce by itself: finding 3 again at the
    // end shows that the positions were given back, not just the formation reloaded.
    Team(0)->GetPlayer(4)->m_iTuneOffset[0] = 3;
    // Leaving and entering again makes the page take its entry state with the offset already in
    // place; that state is what Back returns to.
    world.Enter(MENU_START_MATCH);
    world.Enter(MENU_STRATEGY);
    // A copy, not a reference, because the scroll below changes the player's own spot.
    const _TeamFormation_PlayerInfo spot = Team(0)->GetPlayer(4)->m_BaseSpot;
    ASSERT_TRUE(world.TapArea("list-down"));
    EXPECT_EQ(Team(0)->GetPlayer(4)->m_iTuneOffset[0], 0) << "a scroll clears the positions";
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH);
    EXPECT_EQ(D()->m_NewMatchInfo.formation[0], 2);
    EXPECT_EQ(Team(0)->GetPlayer(4)->m_BaseSpot.column, spot.column) << "the team is back on the committed formation";
    EXPECT_EQ(Team(0)->GetPlayer(4)->m_iTuneOffset[0], 3);
}

TEST_F(StrategyScreens, InThePlayerCareerThePageOnlyShowsTheTeam)
{
    // The competition is entered before the page, which settles on entry whether it may be edited.
    world.Game()->GetTournament()->EnterTournament(CL_PLAYER_CAREER);
    EnterStrategy(4, 4, 2);
    auto* s = world.Screen<CStrategyMenu>(MENU_STRATEGY);
    EXPECT_FALSE(s->IsNextShown());
    EXPECT_EQ(s->GetTouchVariant(), 1);
    // The handlers are called directly, since the Next area is not shown here. This proves that
    // they refuse the input themselves and do not depend on hidden buttons: formation, mentality
    // and screen stay as they were.
    s->OnItemMoveDown();
    s->OnItemMoveRight();
    s->OnItemPageDown();
    s->GoNext();
    EXPECT_EQ(s->GetFormation(), 4);
    EXPECT_EQ(s->GetMentality(), 2);
    EXPECT_EQ(world.CurrentId(), MENU_STRATEGY);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH);
    world.Game()->GetTournament()->ExitTournament();
}

// The tactics page commits a formation and an attack degree, and must not lay the line-up out
// again while doing so.
TEST_F(StrategyScreens, TacticsKeepTheLineUpsAndStoreTheAttackDegreeOnTheUsersSide)
{
    UserAway();
    D()->m_NewMatchInfo.formation[0] = 9;
    D()->m_NewMatchInfo.formation[1] = 6;
    D()->m_NewMatchInfo.mentality[1] = 2;
    // The user's line-up in another order than the squad's, as the start screen lays it out from
    // the line-up order.
    for (int k = 0; k < 26; ++k)
        world.Factory()->GetPlayerSequence()[k] = 25 - k;
    world.Enter(MENU_START_MATCH);
    // Slot 0 of side 1 now holds squad index 25, which confirms that the reversed order reached
    // the match context. With the squad's own order, a page that rebuilt the line-up would go
    // unnoticed.
    ASSERT_EQ(D()->m_NewMatchInfo.lineUp[1][0][1], 25);
    // Two sides of 26 slots with two bytes each, 104 bytes, copied after the start screen has laid
    // them out and before the tactics page is entered.
    uint8_t before[2][26][2];
    std::memcpy(before, D()->m_NewMatchInfo.lineUp, sizeof before);
    world.Enter(MENU_STRATEGY_TACTICS);
    auto* t = world.Screen<CStrategyTacticsMenu>(MENU_STRATEGY_TACTICS);
    EXPECT_EQ(t->GetFormation(), 6);
    ASSERT_TRUE(world.TapArea("formation"));
    EXPECT_EQ(t->GetFormation(), 5);
    // Two steps up from the mentality of 2 set for side 1 give 4.
    ASSERT_TRUE(world.TapArea("more"));
    ASSERT_TRUE(world.TapArea("more"));
    EXPECT_EQ(t->GetAttackDegreeIndex(), 4);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH);
    EXPECT_EQ(D()->m_NewMatchInfo.formation[1], 5);
    EXPECT_EQ(D()->m_NewMatchInfo.mentality[1], 4) << "the attack degree is where the match reads it";
    EXPECT_EQ(Team(1)->GetTeamMentality(), 4);
    EXPECT_EQ(D()->m_NewMatchInfo.formation[0], 9);
    EXPECT_EQ(std::memcmp(before, D()->m_NewMatchInfo.lineUp, sizeof before), 0) << "the line-ups are kept";
}

TEST_F(StrategyScreens, TheTabsSwitchPagesAndTheTuningTabCommitsTheChoice)
{
    EnterStrategy(3, 0, 2);
    // Moves the choice from 3 to 4 without confirming it; the tap on the tuning tab is what writes
    // it to the match context.
    ASSERT_TRUE(world.TapArea("list-down"));
    ASSERT_TRUE(world.TapArea("tab-tuning"));
    EXPECT_EQ(world.CurrentId(), MENU_STRATEGY_TUNING);
    EXPECT_EQ(D()->m_NewMatchInfo.formation[0], 4);
    EXPECT_EQ(StrategyPages::g_nPageMarker, -1);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(D()->m_NewMatchInfo.formation[0], 4) << "tuning commits the choice it was handed";
    world.Enter(MENU_STRATEGY);
    ASSERT_TRUE(world.TapArea("tab-tactics"));
    EXPECT_EQ(world.CurrentId(), MENU_STRATEGY_TACTICS);
    ASSERT_TRUE(world.TapArea("tab-strategy"));
    EXPECT_EQ(world.CurrentId(), MENU_STRATEGY);
}

// ---------------------------------------------------------------------------------------------
// Tuning

TEST_F(StrategyScreens, TuningMapsDropsToCellsOfTheGrid)
{
    EnterStrategy(0, 0, 2);
    ASSERT_TRUE(world.TapArea("tab-tuning"));
    auto* tuning = world.Screen<CStrategyTuningMenu>(MENU_STRATEGY_TUNING);
    const MenuLayoutEntry* pitch = tuning->GetLayout("pitch");
    ASSERT_NE(pitch, nullptr);
    struct Case {
        int x, y, column, row;
    } cases[] = {
        {pitch->x + 4, pitch->y + 4, 0, 0},
        {0, 140, 0, 10},
        {479, 140, 32, 10},
        {pitch->x + 4 + pitch->w / 2, 0, 16, 0},
        {pitch->x + 4 + pitch->w / 2, 319, 16, 20},
    };
    // Drops at the screen's edges still give a cell of the grid, columns 0 to 32 and rows 0 to 20.
    // The middle of the pitch's width gives column 16, halfway between the first and the last.
    for (const Case& c : cases) {
        // Set to an impossible cell for each case, so an output left unwritten fails instead of
        // passing on the previous case's value.
        int column = -1, row = -1;
        tuning->CellAt(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

// Covers both ways out of tuning with the same player: Back must undo the drag and Next must keep
// it.
TEST_F(StrategyScreens, ADraggedPlayerMovesNextKeepsItAndBackGivesTheEntryBack)
{
    EnterStrategy(0, 0, 2);
    ASSERT_TRUE(world.TapArea("tab-tuning"));
    auto* tuning = world.Screen<CStrategyTuningMenu>(MENU_STRATEGY_TUNING);
    CPlayer* p = Team(0)->GetPlayer(5);
    const int entryX = p->m_iTuneOffset[0], entryY = p->m_iTuneOffset[1];
    int x, y;
    tuning->TokenAt(5, x, y);
    const MenuLayoutEntry* pitch = tuning->GetLayout("pitch");
    // The 19 pixels added to the token's position put the press on the token. The drop point is
    // the one that maps to cell 0,0.
    Drag(x + 19, y + 19, pitch->x + 4, pitch->y + 4);
    EXPECT_EQ(tuning->GetHeldPlayer(), -1);
    // An offset counts from the player's base spot, and base spots count from the middle cell,
    // column 16 and row 10. So cell = 16 + base + offset; for column 0 and a base column of 2, the
    // offset is 0 - 16 - 2 = -18.
    EXPECT_EQ(p->m_iTuneOffset[0], -p->m_BaseSpot.column - 16);
    EXPECT_EQ(p->m_iTuneOffset[1], -p->m_BaseSpot.row - 10);
    world.Key(GvKey::Escape);
    EXPECT_EQ(p->m_iTuneOffset[0], entryX);
    EXPECT_EQ(p->m_iTuneOffset[1], entryY);

    world.Enter(MENU_STRATEGY);
    ASSERT_TRUE(world.TapArea("tab-tuning"));
    tuning->TokenAt(5, x, y);
    // A purely sideways drag of 40 pixels, enough to change the column. The value is read before
    // Next so that the commit can be compared with it.
    Drag(x + 19, y + 19, x + 19 + 40, y + 19);
    const int movedX = p->m_iTuneOffset[0];
    EXPECT_NE(movedX, entryX);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(p->m_iTuneOffset[0], movedX);
    // The keeper is never picked up.
    world.Enter(MENU_STRATEGY);
    ASSERT_TRUE(world.TapArea("tab-tuning"));
    tuning->TokenAt(0, x, y);
    g_mouseX = x + 19;
    g_mouseY = y + 19;
    g_bMousePressed = true;
    // The held player is checked while the button is still down, because a release sets it back to
    // -1 and would hide a keeper that had been picked up.
    world.Frames(1);
    EXPECT_NE(tuning->GetHeldPlayer(), 0);
    // The mouse state is global, so the button is let go before the test ends; otherwise a later
    // test would start with it pressed.
    g_bMousePressed = false;
    world.Frames(2);
}

// ---------------------------------------------------------------------------------------------
// The editor's formation page and hubs

TEST_F(StrategyScreens, TheEditorsFormationIsStoredWithAnEvenMentality)
{
    const int team = 3;
    // The team id and the mode are set before the page is entered, as the team selection would
    // leave them; the id names the record that Next writes.
    world.Factory()->m_nEditTeamId = team;
    world.Factory()->SetFactoryMode(FACTORY_MODE_EDITOR_FORMATION);
    world.Enter(MENU_TRANSFER_STRATEGY);
    auto* s = world.Screen<CTransferStrategyMenu>(MENU_TRANSFER_STRATEGY);
    const int first = s->GetFormation();
    ASSERT_TRUE(world.TapArea("list-down"));
    ASSERT_TRUE(world.TapArea("list-down"));
    s->OnItemMoveRight();
    EXPECT_EQ(s->GetMentality(), 2);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_EDITOR_TEAM);
    const STeamExDatabase* rec = world.Game()->GetTournament()->GetTeamInfo(team);
    // Two steps down wrap like the match page's list: from 22 the record gets 24 % 24 = 0.
    EXPECT_EQ(rec->formation, (first + 2) % 24);
    EXPECT_EQ(rec->tactic, 2);
    world.Enter(MENU_TRANSFER_STRATEGY);
    // Back leads to the team selection with the formation step still set, whereas Next went on to
    // the team hub.
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    EXPECT_EQ(world.Factory()->GetFactoryMode(), FACTORY_MODE_EDITOR_FORMATION);
}

// Goes through the hub items as a table of menu, tapped area, expected factory mode and expected
// screen, then checks where Back leads from each hub.
TEST_F(StrategyScreens, EachEditorHubItemSetsItsStepAndOpensItsScreen)
{
    struct Case {
        int menu;
        const char* area;
        int mode;     // -2: left as it was
        int target;
    } cases[] = {
        {MENU_EDITOR, "item0", -2, MENU_EDITOR_TEAM},
        {MENU_EDITOR, "item1", 40, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR, "item2", -2, MENU_EDITOR_DB_CHECKING},
        {MENU_EDITOR, "item3", -2, 76},
        {MENU_EDITOR_TEAM, "item0", 39, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM, "item1", 38, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM, "item2", 36, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM, "item3", 41, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM, "item4", 42, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_PLAYER, "item0", 40, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM_EDIT, "item0", 38, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM_EDIT, "item1", 39, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM_EDIT, "item2", 41, MENU_CUP_TEAM_SELECTION},
        {MENU_EDITOR_TEAM_EDIT, "item3", 42, MENU_CUP_TEAM_SELECTION},
    };
    for (const Case& c : cases) {
        // The state is reset for each row so that nothing carries over from the one before. The
        // pick step starts at 5 and the operation at 0, values that differ from the expected 0 and
        // 8, so a hub that failed to write them would be caught.
        world.Factory()->SetFactoryMode(FACTORY_MODE_NONE);
        world.Factory()->m_nTeamPickStep = 5;
        world.Factory()->m_nEditorOperation = 0;
        world.Enter(c.menu);
        ASSERT_TRUE(world.TapArea(c.area)) << c.menu << " " << c.area;
        EXPECT_EQ(world.CurrentId(), c.target) << c.menu << " " << c.area;
        // A row marked -2 expects the mode to be still the -1 set by the reset above.
        EXPECT_EQ(world.Factory()->GetFactoryMode(), c.mode == -2 ? -1 : c.mode) << c.menu << " " << c.area;
        if (c.mode == 36) {
            EXPECT_EQ(world.Factory()->m_nTeamPickStep, 0) << "a transfer starts again with the giving team";
        }
        if (c.target == 76) {
            EXPECT_EQ(world.Factory()->m_nEditorOperation, 8);
        }
    }
    struct Back {
        int menu, target;
    } backs[] = {{MENU_EDITOR, MENU_MAIN}, {MENU_EDITOR_TEAM, MENU_EDITOR}, {MENU_EDITOR_PLAYER, MENU_EDITOR},
                 {MENU_EDITOR_TEAM_EDIT, MENU_EDITOR_TEAM}};
    for (const Back& b : backs) {
        world.Enter(b.menu);
        world.Key(GvKey::Escape);
        EXPECT_EQ(world.CurrentId(), b.target) << b.menu;
    }
}

} // namespace
