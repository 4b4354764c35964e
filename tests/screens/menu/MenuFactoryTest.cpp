// The menu factory: every id is built (the screens of this framework as themselves, the others as
// placeholders that lead back), changes that must not happen do not, the music follows the screen,
// and the shared drawing finds every team's flag.
#include "competition/DataBaseRecords.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/EndMatchMenu.h"
#include "screens/menu/PauseMenu.h"
#include "screens/menu/RematchMenu.h"
#include "screens/menu/StatisticsMenu.h"
#include "screens/menu/Octagon.h"
#include "screens/menu/AboutMenu.h"
#include "screens/menu/BecomeLegendCreateMenus.h"
#include "screens/menu/BecomeLegendHeroMenus.h"
#include "screens/menu/CompetitionResultsMenus.h"
#include "screens/menu/ConfirmMenu.h"
#include "screens/menu/EditorHubMenus.h"
#include "screens/menu/GameOverMenu.h"
#include "screens/menu/RoundResultsMenu.h"
#include "screens/menu/SeasonResultMenus.h"
#include "screens/menu/StrategyMenus.h"
#include "screens/menu/StrategyTuningMenus.h"
#include "screens/menu/EditorDBMenus.h"
#include "screens/menu/DeveloperMenus.h"
#include "screens/menu/GameModeMenu.h"
#include "screens/menu/LoadArchiveMenu.h"
#include "screens/menu/LoadingMenu.h"
#include "screens/menu/CupLeagueMainMenu.h"
#include "screens/menu/CupLeagueModeMenu.h"
#include "screens/menu/CupLeagueSettingsMenu.h"
#include "screens/menu/CupTeamSelectionMenu.h"
#include "screens/menu/MLCheatMenu.h"
#include "screens/menu/MasterLeagueCalendarMenu.h"
#include "screens/menu/MasterLeagueMenu.h"
#include "screens/menu/MasterLeagueRulesMenu.h"
#include "screens/menu/MasterLeagueTeamInfoMenus.h"
#include "engine/ASprite.h"
#include "screens/menu/MasterLeagueTeamRankMenu.h"
#include "screens/menu/MLTransferMenus.h"
#include "screens/menu/TransferEditorMenus.h"
#include "screens/menu/BaLViewOfferMenu.h"
#include "screens/menu/ManualGroupMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/NextMatchMenu.h"
#include "screens/menu/TeamTreeMenu.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/NewMainMenu.h"
#include "screens/menu/OptionsMenu.h"
#include "screens/menu/RSSFeedMenu.h"
#include "screens/menu/SelectKickPlayerMenu.h"
#include "screens/menu/ReplayMenus.h"
#include "screens/menu/TopTenMenu.h"
#include "screens/menu/TrophiesMenu.h"
#include "screens/menu/TrophyDisplayMenu.h"
#include "screens/menu/PlaceholderMenu.h"
#include "screens/menu/GVLeagueMenus.h"
#include "screens/menu/GVLeagueRankingMenu.h"
#include "screens/menu/SelectStadiumMenu.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/StartMatchMenu.h"
#include "screens/menu/StripSelectionMenu.h"
#include "screens/menu/TeamSelectionMenu.h"
#include "screens/menu/UploadReplayMenu.h"
#include "screens/menu/TrainingMenu.h"
#include "screens/menu/BaLGrowthMenus.h"
#include "screens/menu/BaLStatisticMenus.h"
#include "screens/menu/BaLTransferMenus.h"
#include "screens/menu/BecomeLegendMenu.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPTeamSelectionMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/TestFiles.h"

#include "screens/menu/multiplayer/MPOnlineMenus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Drives a complete menu world from outside: the tests enter screens, press keys and tap areas,
// then ask the factory which screen, previous screen, item, music track or flag place resulted.
// Googletest builds a new fixture, and with it a new world, for each test, so factory state such
// as the busy flag or the unlocked teams starts afresh. Within one test the state does carry over,
// and several tests depend on the order of their steps. A world that is not ready fails in SetUp,
// which keeps the test body from running. The tests of the game modes, the flag cells and the
// octagon do without the fixture: the first builds its own world, the other two need none.
class MenuFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }
    gvtest::MenuWorld world;
};

TEST_F(MenuFactoryTest, EveryMenuIdHasItsScreenOrAPlaceholderThatLeadsBack)
{
    // Pairs an id with a check of the object's real type. The lambdas capture nothing, so each
    // converts to the plain function pointer held here. A dynamic_cast gives null for an unrelated
    // class, and also accepts a class derived from the named one.
    struct Own {
        int id;
        bool (*is)(CMenu*);
    };
    // Ids listed here must give exactly the screen named beside them; an id left out is expected
    // to be a placeholder instead. A screen that replaces a placeholder therefore needs a row
    // here, or the loop below fails at its IsPlaceholder check. Several ids may share one class,
    // as 51, 52, 55 and 64 to 67 do with CMPUnreachedMenu. The order of the rows has no effect,
    // because the whole table is searched for each id.
    const Own own[] = {
        {MENU_MAIN, [](CMenu* m) { return dynamic_cast<CNewMainMenu*>(m) != nullptr; }},
        {MENU_GAME_MODE, [](CMenu* m) { return dynamic_cast<CGameModeMenu*>(m) != nullptr; }},
        {MENU_LOAD_ARCHIVE, [](CMenu* m) { return dynamic_cast<CLoadArchiveMenu*>(m) != nullptr; }},
        {MENU_LOAD_CONFIRM, [](CMenu* m) { return dynamic_cast<CLoadConfirmMenu*>(m) != nullptr; }},
        {MENU_DEBUG, [](CMenu* m) { return dynamic_cast<CDebugMenu*>(m) != nullptr; }},
        {MENU_CHEAT, [](CMenu* m) { return dynamic_cast<CCheatMenu*>(m) != nullptr; }},
        {MENU_OPTIONS, [](CMenu* m) { return dynamic_cast<COptionsMenu*>(m) != nullptr; }},
        {MENU_ABOUT, [](CMenu* m) { return dynamic_cast<CAboutMenu*>(m) != nullptr; }},
        {MENU_CONFIRM, [](CMenu* m) { return dynamic_cast<CConfirmMenu*>(m) != nullptr; }},
        {MENU_LOADING, [](CMenu* m) { return dynamic_cast<CLoadingMenu*>(m) != nullptr; }},
        {MENU_TEAM_SELECTION, [](CMenu* m) { return dynamic_cast<CTeamSelectionMenu*>(m) != nullptr; }},
        {MENU_RSS_FEED, [](CMenu* m) { return dynamic_cast<CRSSFeedMenu*>(m) != nullptr; }},
        {MENU_EDITOR_DB_CHECKING, [](CMenu* m) { return dynamic_cast<CEditorDBCheckingMenu*>(m) != nullptr; }},
        {MENU_EDITOR_DB_UPDATING, [](CMenu* m) { return dynamic_cast<CEditorDBUpdatingMenu*>(m) != nullptr; }},
        {MENU_UPLOAD_REPLAY, [](CMenu* m) { return dynamic_cast<CUploadReplayMenu*>(m) != nullptr; }},
        {MENU_SELECT_STADIUM, [](CMenu* m) { return dynamic_cast<CSelectStadiumMenu*>(m) != nullptr; }},
        {MENU_SETTING, [](CMenu* m) { return dynamic_cast<CSettingMenu*>(m) != nullptr; }},
        {MENU_STRIP_SELECTION, [](CMenu* m) { return dynamic_cast<CStripSelectionMenu*>(m) != nullptr; }},
        {MENU_START_MATCH, [](CMenu* m) { return dynamic_cast<CStartMatchMenu*>(m) != nullptr; }},
        {MENU_TRAINING, [](CMenu* m) { return dynamic_cast<CTrainingMenu*>(m) != nullptr; }},
        {MENU_MATCH_SETTINGS, [](CMenu* m) { return dynamic_cast<CMatchSettingsMenu*>(m) != nullptr; }},
        {MENU_STRATEGY, [](CMenu* m) { return dynamic_cast<CStrategyMenu*>(m) != nullptr; }},
        {MENU_STRATEGY_TUNING, [](CMenu* m) { return dynamic_cast<CStrategyTuningMenu*>(m) != nullptr; }},
        {MENU_STRATEGY_TACTICS, [](CMenu* m) { return dynamic_cast<CStrategyTacticsMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_STRATEGY, [](CMenu* m) { return dynamic_cast<CTransferStrategyMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_STRATEGY_TUNING, [](CMenu* m) { return dynamic_cast<CTransferStrategyTuningMenu*>(m) != nullptr; }},
        {MENU_GAME_OVER, [](CMenu* m) { return dynamic_cast<CGameOverMenu*>(m) != nullptr; }},
        {MENU_ALL_MATCH_RESULT, [](CMenu* m) { return dynamic_cast<CAllMatchResultMenu*>(m) != nullptr; }},
        {MENU_EDITOR, [](CMenu* m) { return dynamic_cast<CEditorMenu*>(m) != nullptr; }},
        {MENU_EDITOR_TEAM, [](CMenu* m) { return dynamic_cast<CEditorTeamMenu*>(m) != nullptr; }},
        {MENU_EDITOR_PLAYER, [](CMenu* m) { return dynamic_cast<CEditorPlayerMenu*>(m) != nullptr; }},
        {MENU_EDITOR_TEAM_EDIT, [](CMenu* m) { return dynamic_cast<CEditorTeamEditMenu*>(m) != nullptr; }},
        {MENU_SEASON_RESULT, [](CMenu* m) { return dynamic_cast<CSeasonResultMenu*>(m) != nullptr; }},
        {MENU_FINAL_SEASON_RESULT, [](CMenu* m) { return dynamic_cast<CFinalSeasonResultMenu*>(m) != nullptr; }},
        {MENU_UP_DOWN_GRADE, [](CMenu* m) { return dynamic_cast<CUpDownGradeMenu*>(m) != nullptr; }},
        {MENU_GAME_RESULTS, [](CMenu* m) { return dynamic_cast<CGameResultsMenu*>(m) != nullptr; }},
        {MENU_SEASON_TROPHIES, [](CMenu* m) { return dynamic_cast<CGameSeasonResultsMenu*>(m) != nullptr; }},
        {MENU_FORMATION, [](CMenu* m) { return dynamic_cast<CFormationMenu*>(m) != nullptr; }},
        {MENU_SELECT_KICK_PLAYER, [](CMenu* m) { return dynamic_cast<CSelectKickPlayerMenu*>(m) != nullptr; }},
        {MENU_CUP_LEAGUE_MODE, [](CMenu* m) { return dynamic_cast<CCupLeagueModeMenu*>(m) != nullptr; }},
        {MENU_CUP_LEAGUE_SETTINGS, [](CMenu* m) { return dynamic_cast<CCupLeagueSettingsMenu*>(m) != nullptr; }},
        {MENU_CUP_TEAM_SELECTION, [](CMenu* m) { return dynamic_cast<CCupTeamSelectionMenu*>(m) != nullptr; }},
        {MENU_MANUAL_GROUP, [](CMenu* m) { return dynamic_cast<CManualGroupMenu*>(m) != nullptr; }},
        {MENU_NEXT_MATCH, [](CMenu* m) { return dynamic_cast<CNextMatchMenu*>(m) != nullptr; }},
        {MENU_CUP_LEAGUE_MAIN, [](CMenu* m) { return dynamic_cast<CCupLeagueMainMenu*>(m) != nullptr; }},
        {MENU_TEAM_TREE, [](CMenu* m) { return dynamic_cast<CTeamTreeMenu*>(m) != nullptr; }},
        {118, [](CMenu* m) { return dynamic_cast<CMLCheatMenu*>(m) != nullptr; }},
        {MENU_MASTER_LEAGUE, [](CMenu* m) { return dynamic_cast<CMasterLeagueMenu*>(m) != nullptr; }},
        {MENU_ML_CALENDAR, [](CMenu* m) { return dynamic_cast<CMasterLeagueCalendarMenu*>(m) != nullptr; }},
        {MENU_ML_MY_TEAM_INFO, [](CMenu* m) { return dynamic_cast<CMasterLeagueMyTeamInfoMenu*>(m) != nullptr; }},
        {MENU_ML_TEAM_INFO, [](CMenu* m) { return dynamic_cast<CMasterLeagueTeamInfoMenu*>(m) != nullptr; }},
        {MENU_ML_TEAM_RANK, [](CMenu* m) { return dynamic_cast<CMasterLeagueTeamRankMenu*>(m) != nullptr; }},
        {MENU_ML_RULES, [](CMenu* m) { return dynamic_cast<CMasterLeagueRulesMenu*>(m) != nullptr; }},
        {MENU_PAUSE, [](CMenu* m) { return dynamic_cast<CPauseMenu*>(m) != nullptr; }},
        {MENU_PENALTY, [](CMenu* m) { return dynamic_cast<CPenaltyMenu*>(m) != nullptr; }},
        {MENU_STATISTICS, [](CMenu* m) { return dynamic_cast<CStatisticsMenu*>(m) != nullptr; }},
        {MENU_END_MATCH, [](CMenu* m) { return dynamic_cast<CEndMatchMenu*>(m) != nullptr; }},
        {MENU_REMATCH, [](CMenu* m) { return dynamic_cast<CRematchMenu*>(m) != nullptr; }},
        {MENU_TROPHIES, [](CMenu* m) { return dynamic_cast<CTrophiesMenu*>(m) != nullptr; }},
        {MENU_TROPHY_DISPLAY, [](CMenu* m) { return dynamic_cast<CTrophyDisplayMenu*>(m) != nullptr; }},
        {MENU_TOP_TEN, [](CMenu* m) { return dynamic_cast<CTopTenMenu*>(m) != nullptr; }},
        {MENU_SELECT_REPLAY, [](CMenu* m) { return dynamic_cast<CSelectReplayMenu*>(m) != nullptr; }},
        {MENU_SET_REPLAY_RANKING, [](CMenu* m) { return dynamic_cast<CSetReplayRankingMenu*>(m) != nullptr; }},
        {MENU_BECOME_LEGEND, [](CMenu* m) { return dynamic_cast<CBecomeLegendMenu*>(m) != nullptr; }},
        {MENU_BAL_GROWTH, [](CMenu* m) { return dynamic_cast<CBALPlayerGrowthMenu*>(m) != nullptr; }},
        {MENU_BAL_GROWTH_POPUP, [](CMenu* m) { return dynamic_cast<CBaLGrowthPopupMenu*>(m) != nullptr; }},
        {MENU_BAL_TRANSFER_POPUP, [](CMenu* m) { return dynamic_cast<CBaLTransferPopupMenu*>(m) != nullptr; }},
        {MENU_BAL_TRANSFER_RESULT, [](CMenu* m) { return dynamic_cast<CBaLTransferResultMenu*>(m) != nullptr; }},
        {MENU_BAL_TRANSFER_INFO, [](CMenu* m) { return dynamic_cast<CBaLTransferInfoMenu*>(m) != nullptr; }},
        {MENU_BAL_MY_TEAM_INFO, [](CMenu* m) { return dynamic_cast<CBaLMyTeamInfoPlayerMenu*>(m) != nullptr; }},
        {MENU_BAL_INDIVIDUAL_STATISTIC, [](CMenu* m) { return dynamic_cast<CBaLIndividualStatisticMenu*>(m) != nullptr; }},
        {MENU_GV_LEAGUE_MAIN, [](CMenu* m) { return dynamic_cast<CGVLeagueMainMenu*>(m) != nullptr; }},
        {MENU_GV_LEAGUE_CALENDAR, [](CMenu* m) { return dynamic_cast<CGVLeagueCalendarMenu*>(m) != nullptr; }},
        {MENU_GV_LEAGUE_STATE, [](CMenu* m) { return dynamic_cast<CGVLeagueStateMenu*>(m) != nullptr; }},
        {MENU_GV_LEAGUE_RANKING, [](CMenu* m) { return dynamic_cast<CGVLeagueRankingMenu*>(m) != nullptr; }},
        {MENU_GV_RULE, [](CMenu* m) { return dynamic_cast<CGVRuleMenu*>(m) != nullptr; }},
        {MENU_SUBMIT_CONFIRM, [](CMenu* m) { return dynamic_cast<CSubmitConfirmMenu*>(m) != nullptr; }},
        {MENU_MP, [](CMenu* m) { return dynamic_cast<CMPMenu*>(m) != nullptr; }},
        {MENU_MP_GROUP_LIST, [](CMenu* m) { return dynamic_cast<CMPGroupListMenu*>(m) != nullptr; }},
        {MENU_MP_PLAYER_LIST, [](CMenu* m) { return dynamic_cast<CMPPlayerListMenu*>(m) != nullptr; }},
        {MENU_MP_ERROR, [](CMenu* m) { return dynamic_cast<CMPErrorMenu*>(m) != nullptr; }},
        {MENU_MP_TEAM_SELECTION, [](CMenu* m) { return dynamic_cast<CMPTeamSelectionMenu*>(m) != nullptr; }},
        {MENU_MP_ONLINE_MAIN, [](CMenu* m) { return dynamic_cast<CMPOnlineMainMenu*>(m) != nullptr; }},
        {56, [](CMenu* m) { return dynamic_cast<CMPIPAddrMenu*>(m) != nullptr; }},
        {59, [](CMenu* m) { return dynamic_cast<CMPNewCreateMatchMenu*>(m) != nullptr; }},
        {62, [](CMenu* m) { return dynamic_cast<CMPQuickModeMenu*>(m) != nullptr; }},
        {63, [](CMenu* m) { return dynamic_cast<CMPFriendlyMatchMenu*>(m) != nullptr; }},
        {51, [](CMenu* m) { return dynamic_cast<CMPUnreachedMenu*>(m) != nullptr; }},
        {52, [](CMenu* m) { return dynamic_cast<CMPUnreachedMenu*>(m) != nullptr; }},
        {55, [](CMenu* m) { return dynamic_cast<CMPUnreachedMenu*>(m) != nullptr; }},
        {64, [](CMenu* m) { return dynamic_cast<CMPUnreachedMenu*>(m) != nullptr; }},
        {65, [](CMenu* m) { return dynamic_cast<CMPUnreachedMenu*>(m) != nullptr; }},
        {66, [](CMenu* m) { return dynamic_cast<CMPUnreachedMenu*>(m) != nullptr; }},
        {67, [](CMenu* m) { return dynamic_cast<CMPUnreachedMenu*>(m) != nullptr; }},
        {MENU_BAL_RULES, [](CMenu* m) { return dynamic_cast<CBecomeLegendRulesMenu*>(m) != nullptr; }},
        {MENU_BAL_REGISTER, [](CMenu* m) { return dynamic_cast<CBecomeLegendRegisterMenu*>(m) != nullptr; }},
        {MENU_BAL_ILLEGAL_NAME, [](CMenu* m) { return dynamic_cast<CBecomeLegendIllegalPopupMenu*>(m) != nullptr; }},
        {MENU_BAL_NATIONALITY, [](CMenu* m) { return dynamic_cast<CBaLNationalityMenu*>(m) != nullptr; }},
        {MENU_BAL_PLAYER_STYLE, [](CMenu* m) { return dynamic_cast<CBALPlayerStyleMenu*>(m) != nullptr; }},
        {MENU_BAL_SHOW_PLAYER, [](CMenu* m) { return dynamic_cast<CBALShowPlayerMenu*>(m) != nullptr; }},
        {MENU_BAL_LEAGUE_SELECTION, [](CMenu* m) { return dynamic_cast<CBALLeagueSelectionMenu*>(m) != nullptr; }},
        {MENU_BAL_OFFER_SELECTION, [](CMenu* m) { return dynamic_cast<CBALOfferSelectionMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_EDITOR, [](CMenu* m) { return dynamic_cast<CTransferEditorMenu*>(m) != nullptr; }},
        {MENU_ML_RELEASE, [](CMenu* m) { return dynamic_cast<CMasterLeagueReleaseMenu*>(m) != nullptr; }},
        {MENU_ML_TEAM_VALUE, [](CMenu* m) { return dynamic_cast<CMasterLeagueTeamValueMenu*>(m) != nullptr; }},
        {MENU_ML_TRANSFER_INFO, [](CMenu* m) { return dynamic_cast<CMasterLeagueTransferInfoMenu*>(m) != nullptr; }},
        {MENU_ML_TRANS_RESULT, [](CMenu* m) { return dynamic_cast<CMasterLeagueTransResultMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_PLAYER_SELECTION, [](CMenu* m) { return dynamic_cast<CTransferPlayerSelectionMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_LINEUP, [](CMenu* m) { return dynamic_cast<CTransferLineupMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_REN_PLAYER, [](CMenu* m) { return dynamic_cast<CTransferRenPlayerMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_RESET, [](CMenu* m) { return dynamic_cast<CTransferResetMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_REN_ILLEGAL, [](CMenu* m) { return dynamic_cast<CTransferRenIllegalPopupMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_TRANS, [](CMenu* m) { return dynamic_cast<CTransferTransMenu*>(m) != nullptr; }},
        {MENU_TRANSFER_EMPTY_TEAM, [](CMenu* m) { return dynamic_cast<CTransferEmptyTeamMenu*>(m) != nullptr; }},
        {MENU_BAL_VIEW_OFFER, [](CMenu* m) { return dynamic_cast<CBaLViewOfferMenu*>(m) != nullptr; }},
        {MENU_MP_RANK_LIST, [](CMenu* m) { return dynamic_cast<CMPRankListMenu*>(m) != nullptr; }},
        {MENU_MP_ROOM_LIST, [](CMenu* m) { return dynamic_cast<CMPRoomListMenu*>(m) != nullptr; }},
        {MENU_MP_MATCH_HISTORY, [](CMenu* m) { return dynamic_cast<CMPMatchHistoryMenu*>(m) != nullptr; }},
        {MENU_MP_SEARCH_CONDITION, [](CMenu* m) { return dynamic_cast<CMPSearchConditionMenu*>(m) != nullptr; }},
        {MENU_MP_PLAYER_PROFILE, [](CMenu* m) { return dynamic_cast<CMPPlayerProfileMenu*>(m) != nullptr; }},
    };
    // Checked before the walk over the ids: if two screens claimed one id, the type checks below
    // could at best report the one that lost. EXPECT_STREQ compares the text and not the pointers,
    // and a null result would fail too.
    EXPECT_STREQ(CMenuRegistry::GetClash(), "") << "two screens registered one id";
    // Ids run from 0 to kMenuCount - 1, so a newly added id is covered without touching this loop.
    for (int id = 0; id < CMenuFactory::kMenuCount; ++id) {
        CMenu* menu = F()->GetMenu(id);
        // These three ids are the gaps in the range: the factory must return null for them. The
        // continue matters, since the checks that follow dereference the menu.
        if (id == 41 || id == 80 || id == 85) {
            EXPECT_EQ(menu, nullptr) << id;
            continue;
        }
        // An ASSERT and not an EXPECT, because a null menu would be dereferenced on the next line.
        // It ends the whole test, so ids after a missing one are not looked at in that run.
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_EQ(menu->GetMenuId(), id);
        bool mine = false;
        // The search goes on after a match, so if an id stood in the table twice, both rows would
        // have to hold.
        for (const Own& o : own)
            if (o.id == id) {
                EXPECT_TRUE(o.is(menu)) << id;
                mine = true;
            }
        // Screens with a class of their own leave here. What their back button does depends on the
        // screen, so the Escape check below is for placeholders alone.
        if (mine)
            continue;
        ASSERT_TRUE(F()->IsPlaceholder(id)) << id;
        // A placeholder also has to know the name of the class it stands in for; a null name means
        // the id was not entered there.
        EXPECT_NE(CPlaceholderMenu::GetClassName(id), nullptr) << id;
        // Entered from the game modes, its back button leads there again.
        world.Enter(MENU_GAME_MODE);
        // The game modes were entered just before, so they are the previous menu when the
        // placeholder opens. That is the screen Escape is expected to return to.
        world.Enter(id);
        // Without this stop, Escape would go to whatever screen was current, and the check after
        // it would say nothing about this id.
        ASSERT_EQ(world.CurrentId(), id);
        world.Key(GvKey::Escape);
        EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE) << "back from " << id;
    }
    // Both ends outside the range: CreateMenu must answer null for an id that is too high and for
    // a negative one, and not build a placeholder.
    EXPECT_EQ(F()->CreateMenu(128), nullptr);
    EXPECT_EQ(F()->CreateMenu(-1), nullptr);
}

TEST_F(MenuFactoryTest, TheMenuSheetsTheScreensNameAreInThePacks)
{
    // Slot 13, the honours of the season results: a frame for every honour kind.
    for (int slot : {MENU_ASPRITE_FRAME, MENU_ASPRITE_INTERFACE_COMMON, MENU_ASPRITE_INTERFACE_REPLAY,
                     MENU_ASPRITE_INTERFACE_CUPS, MENU_ASPRITE_LOADING}) {
        // Asking for the sheet is the test itself: a null result means that the slot could not be
        // filled. The ASSERT also protects the frame count read below.
        ASprite* sheet = F()->GetMenuSprite(slot, 0);
        ASSERT_NE(sheet, nullptr) << "menu sprite slot " << slot;
        // The frame count matters for this one slot, where 23 frames mean that indices 0 to 22 can
        // be drawn. More frames are accepted.
        if (slot == MENU_ASPRITE_INTERFACE_CUPS)
            EXPECT_GE(sheet->GetFrameCount(), 23);
    }
}

TEST_F(MenuFactoryTest, ChangesToNoMenuAndChangesWhileBusyAreRefused)
{
    // Two entries give a current and a previous menu that differ and are both known. A refused
    // change must leave both alone; with a single entry, a change that had spoiled only the
    // previous id could go unnoticed.
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_OPTIONS);
    // Two ids that are too high and a negative one. Each pass starts from the state the last one
    // left, so a refusal that altered something would also show in the passes after it.
    for (int id : {128, 300, -1}) {
        F()->ChangeMenu(id, 0, 0);
        EXPECT_EQ(world.CurrentId(), MENU_OPTIONS) << id;
        // The previous id is checked as well as the current one, because a change that gave up
        // halfway could already have overwritten it, and going back would then lead to the wrong
        // screen.
        EXPECT_EQ(F()->GetPreMenuID(), MENU_GAME_MODE) << id;
    }
    // From here on the id is a valid one, so the busy flag is the one reason left for a refusal.
    F()->SetBusy(true);
    F()->ChangeMenu(MENU_ABOUT, 0, 0);
    EXPECT_EQ(world.CurrentId(), MENU_OPTIONS);
    EXPECT_EQ(F()->GetPreMenuID(), MENU_GAME_MODE);
    // The same call as before now goes through. This shows that the flag caused the refusal, and
    // that the refused change was not kept and carried out when the flag was cleared.
    F()->SetBusy(false);
    F()->ChangeMenu(MENU_ABOUT, 0, 0);
    EXPECT_EQ(world.CurrentId(), MENU_ABOUT);
}

TEST_F(MenuFactoryTest, ComingBackFromTheNewsFeedKeepsTheItem)
{
    // The second argument is the item the screen starts on. Item 4 is chosen next because it
    // differs from both start items used in this test, 0 and 2, so the result shows where the
    // value came from.
    world.Enter(MENU_SELECT_STADIUM, 0);
    F()->GetCurMenu()->SetCurrentItem(4);
    world.Enter(MENU_RSS_FEED);
    // Item 0 is asked for again, yet 4 must survive, because the menu being left is the news feed.
    world.Enter(MENU_SELECT_STADIUM, 0);
    EXPECT_EQ(F()->GetCurMenu()->GetCurrentItem(), 4);
    world.Enter(MENU_GAME_MODE);
    // The counterpart: coming from another screen, the item asked for wins. Here 2 replaces the 4
    // that was kept, so the exception holds for the way back from the feed and not for every
    // return.
    world.Enter(MENU_SELECT_STADIUM, 2);
    EXPECT_EQ(F()->GetCurMenu()->GetCurrentItem(), 2);
}

// Back on the game modes from any of the screens they open, by Escape, the frame is on the mode
// the player left, so Return opens it again (the keys walk the tiles there and back).
TEST(GameModes, BackFromAModeTheFrameIsOnItsTile)
{
    gvtest::MenuWorld world(LANGUAGE_FRENCH);
    ASSERT_TRUE(world.Ready()) << world.Error();
    // The area names in reading order, left to right and then down, which is the order the key
    // presses below rely on. Index 5, for instance, is "cups": row 1, column 2. With kItems below
    // nine the list would not compile; above nine the remaining entries would be null.
    const char* const tiles[CGameModeMenu::kItems] = {"manager", "online",   "leagues",  "training", "player",
                                                      "cups",    "penalty", "trophies", "replays"};
    for (int i = 0; i < CGameModeMenu::kItems; ++i) {
        SCOPED_TRACE(tiles[i]);
        // Each pass goes through the title first, so that the mode remembered from the previous
        // pass does not decide where the frame starts.
        world.Enter(MENU_MAIN);
        world.Enter(MENU_GAME_MODE);
        CMenu* modes = world.Current();
        // The key presses are counted from the first tile, so a frame that starts elsewhere would
        // make the rest of the pass meaningless. This also checks the other side of the rule:
        // coming from the title, no earlier mode is restored.
        ASSERT_EQ(modes->GetFocusArea(), modes->FindArea("manager")) << "from the title: the first mode";
        // Three tiles a row.
        for (int k = 0; k < i % 3; ++k)
            world.Key(GvKey::Right);
        // Remainder and quotient turn the index into a column and a row. For i = 7, 7 % 3 gives
        // one step right and 7 / 3 gives two steps down, which ends on "trophies".
        for (int k = 0; k < i / 3; ++k)
            world.Key(GvKey::Down);
        // Confirms that the keys reached the intended tile before Return opens it. A wrong step is
        // then reported here and not as a wrong screen later.
        ASSERT_EQ(modes->GetFocusArea(), modes->FindArea(tiles[i]));
        world.Key(GvKey::Return);
        // The id that opens is noted and not compared with a fixed one. The test needs to know
        // just that some other screen opened, and that the second Return leads to the same one.
        const int opened = world.CurrentId();
        ASSERT_NE(opened, MENU_GAME_MODE);
        world.Key(GvKey::Escape);
        ASSERT_EQ(world.CurrentId(), MENU_GAME_MODE) << "back from menu " << opened;
        // The menu pointer taken before the mode was opened is used again here, so the game modes
        // object has to outlive the change to another screen and back.
        EXPECT_EQ(modes->GetFocusArea(), modes->FindArea(tiles[i]));
        world.Key(GvKey::Return);
        EXPECT_EQ(world.CurrentId(), opened) << "Return opens the same mode again";
    }
    // As it was met, by the mouse into the cups and on to a cup's load screen, by Escape back
    // through the cup chooser: up and Return open the leagues.
    world.Enter(MENU_MAIN);
    // The second part uses the mouse in place of the keys, so no key press has moved the frame to
    // the cups. The tile that was tapped must be remembered all the same.
    world.Enter(MENU_GAME_MODE);
    ASSERT_TRUE(world.TapArea("cups"));
    ASSERT_TRUE(world.TapArea("choice"));
    // The load screen lies two levels below the game modes, hence the two Escapes that follow: the
    // first leads to the cup chooser, the second to the modes.
    ASSERT_EQ(world.CurrentId(), MENU_LOAD_ARCHIVE);
    world.Key(GvKey::Escape);
    world.Key(GvKey::Escape);
    ASSERT_EQ(world.CurrentId(), MENU_GAME_MODE);
    // The frame should be on "cups", index 5. One row up is index 5 - 3 = 2, "leagues". Had the
    // frame gone back to the first tile, Up and Return would not open the leagues.
    world.Key(GvKey::Up);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MODE);
    // The factory mode is checked besides the menu id, so a mode left over from the visit to the
    // cups would be noticed.
    EXPECT_EQ(world.Factory()->GetFactoryMode(), FACTORY_MODE_LEAGUES);
}

TEST_F(MenuFactoryTest, TheMusicFollowsTheScreen)
{
    // One screen to enter and the track expected afterwards. The steps run in one world and depend
    // on their order: the loading screen appears twice, with track 2 after the title and track 3
    // after the start of the match, because it keeps what was playing. Moving a row can change
    // what the next one should expect.
    struct Step {
        int id;
        int track;
    };
    // The title and the game modes play the title track; the set-up screens theirs; the tips
    // browser (from the title) keeps it; the loading screen from elsewhere leaves it alone.
    for (Step s : {Step{MENU_MAIN, 2}, Step{MENU_LOADING, 2}, Step{MENU_TEAM_SELECTION, 1}, Step{MENU_START_MATCH, 3},
                   Step{MENU_LOADING, 3}, Step{MENU_GAME_MODE, 2}, Step{MENU_ABOUT, 2}}) {
        world.Enter(s.id);
        // The track is read from the factory right after the screen is entered, so the test checks
        // which track was chosen and not whether sound is heard.
        EXPECT_EQ(F()->GetMusicTrack(), s.track) << s.id;
    }
}

TEST_F(MenuFactoryTest, AMissingTouchTableKeepsTheTableAlreadyRead)
{
    // The two parts are joined without a separator, so the application path has to end with one.
    const std::string path = std::string(world.Game()->GetApplicationPath()) + TouchTable::kFileName;
    // The number of areas is noted while the file still exists; it is the proof later that the old
    // table is in use.
    const int count = F()->GetTouchList(MENU_GAME_MODE, 0)->count;
    // With a count of zero, the comparison after the reload would hold even if the table had been
    // lost.
    ASSERT_GT(count, 0);
    // The file goes before LoadResource is called again, so what the factory knows afterwards can
    // only come from the earlier read.
    std::filesystem::remove(path);
    EXPECT_EQ(F()->LoadResource(), 1) << "a table read before stays in force";
    EXPECT_EQ(F()->GetTouchList(MENU_GAME_MODE, 0)->count, count);
    // A fresh factory without a table has none, and says so.
    std::unique_ptr<CMenuFactory> fresh(new CMenuFactory(world.Game(), nullptr));
    // The same call on the same game, now with nothing read before, returns 0 where the world's
    // factory returned 1. The result therefore tells whether a table is in force and not whether
    // the file was found.
    EXPECT_EQ(fresh->LoadResource(), 0);
    // GetTouchList must return a list even without a table, since the count is read through the
    // pointer. An empty list stands for no table.
    EXPECT_EQ(fresh->GetTouchList(MENU_GAME_MODE, 0)->count, 0);
}

TEST_F(MenuFactoryTest, TeamsAreFoundInTheFlagAreas)
{
    // The cases sit on the edges of the areas. Team 31 is the last place of area 0 and team 32 the
    // first of area 1; 68 and 69 part areas 4 and 5 in the same way.
    struct Case {
        int team, area, index;
    };
    for (Case c : {Case{0, 0, 0}, Case{31, 0, 31}, Case{32, 1, 0}, Case{68, 4, 8}, Case{69, 5, 0}, Case{148, 8, 19},
                   Case{245, 13, 22}}) {
        // The start value -7 is no valid area or index, so a lookup that writes nothing cannot
        // pass for a right answer.
        int area = -7, index = -7;
        F()->GetAreaIndexByTeamID(c.team, area, index);
        EXPECT_EQ(area, c.area) << c.team;
        EXPECT_EQ(index, c.index) << c.team;
        // The way back uses the area and index just found, so the two lookups must be inverse to
        // each other. Team 148 gives area 8, index 19, and that pair must give 148 again.
        EXPECT_EQ(F()->GetTeamIDByAreaIndex(area, index), c.team);
    }
    int area = -7, index = -7;
    // An unknown team leaves both outputs as they were. A caller therefore has to set them
    // beforehand to a value it can recognise.
    F()->GetAreaIndexByTeamID(300, area, index);
    EXPECT_EQ(area, -7) << "beyond every area: untouched";
    EXPECT_EQ(index, -7);
    // In this direction a bad area is reported by the result -1 and not by an untouched output.
    EXPECT_EQ(F()->GetTeamIDByAreaIndex(-1, 0), -1);
    // The unlockable teams take the places after the last nations once unlocked.
    EXPECT_EQ(F()->GetTeamIDByAreaIndex(4, 9), 69);
    // Area 4 starts at team 60, as team 68 has index 8. Index 9 is thus one past its last nation,
    // and while the teams are locked it runs on to 60 + 9 = 69. After the unlock, indices 9 and 11
    // give 246 and 248, so the lookup depends on the tournament's state.
    world.Game()->GetTournament()->UnlockNewTeam(1);
    EXPECT_EQ(F()->GetTeamIDByAreaIndex(4, 9), 246);
    EXPECT_EQ(F()->GetTeamIDByAreaIndex(4, 11), 248);
}

TEST(FlagCells, EachTeamHasItsCellAndNoTeamShowsTheEmptySlot)
{
    // The club field is the value GetFlagCell returns. It is needed along with the cell, because
    // the numbering starts again at team 69: teams 0 and 69 both have cell 0. From 69 on the cell
    // is the team less 69, so 245 gives 176. Team 246 does not follow on at 177 but has cell 179.
    // Teams 250 and -1 get the empty cell and also return true.
    struct Case {
        int team;
        bool club;
        int cell;
    };
    for (Case c : {Case{0, false, 0}, Case{68, false, 68}, Case{69, true, 0}, Case{245, true, 176}, Case{246, true, 179},
                   Case{247, true, 180}, Case{248, true, 181}, Case{250, true, CMenuFactory::kEmptyFlagCell},
                   Case{-1, true, CMenuFactory::kEmptyFlagCell}}) {
        int column = 0, row = 0;
        // The call fills column and row and returns the club flag. The next line joins them row by
        // row into one number, so the cases need not know how many columns the sheet has.
        EXPECT_EQ(CMenuFactory::GetFlagCell(c.team, column, row), c.club) << c.team;
        EXPECT_EQ(row * CMenuFactory::kFlagColumns + column, c.cell) << c.team;
    }
}

TEST_F(MenuFactoryTest, ABootStyleFollowsTheFirstRuleThatHolds)
{
    // One player, described by what stands out about him. Two rows set two abilities at once to
    // show which rule comes first: abilities 7 and 0 together give style 1, though 0 alone gives
    // 4, and abilities 4 and 6 together give 4, though 6 alone gives 3. The last row has nothing
    // special and gives style 0.
    struct Case {
        int ability;      // which ability byte is 95 (-1 none)
        int skill;        // which special skill is on (-1 none)
        int second;       // a second ability at 95 (-1 none)
        int style;
    };
    for (Case c : {Case{7, -1, 0, 1}, Case{-1, 4, -1, 1}, Case{0, -1, -1, 4}, Case{4, -1, 6, 4}, Case{6, -1, -1, 3},
                   Case{-1, 5, -1, 3}, Case{3, -1, -1, 2}, Case{-1, 7, -1, 2}, Case{-1, -1, -1, 0}}) {
        // The braces zero the whole record, so no special skill is on unless the case sets it.
        _PlayerDataBase p = {};
        // The loop variable is a reference, so the record itself is written. A level of 80 must
        // trigger no rule, which the last case shows by its style 0.
        for (uint8_t& b : p.ability)
            b = 80;
        // The value -1 means none and must not be used as an index, hence the guard here and on
        // the two settings below.
        if (c.ability >= 0)
            p.ability[c.ability] = 95;
        if (c.second >= 0)
            p.ability[c.second] = 95;
        if (c.skill >= 0)
            p.specialSkill[c.skill] = 1;
        EXPECT_EQ(F()->GetPlayerShooeStyle(&p), c.style) << c.ability << " " << c.skill;
    }
}

TEST_F(MenuFactoryTest, ANameAsWideAsItsBoxScrollsAndANarrowerOneStandsStill)
{
    CFont* font = world.Game()->GetFont(1);
    ASSERT_NE(font, nullptr);
    const char* name = "Harrowmere FC";
    // The width belongs to the string measured last, so it has to be measured before
    // GetStringWidth is read.
    font->UpdateStringSize(name, false);
    const int width = font->GetStringWidth();
    // The offsets are kept by the factory between draws. Starting from zero lets the checks below
    // count the steps exactly.
    F()->ResetScrollOffsets();
    // A box one pixel wider than the name is the closest case in which the name fits with room to
    // spare, so its offset must stay at 0.
    F()->DrawScrollingName(world.Game()->GetGraphics(), name, 0, 0, width + 1, 20, 1, 0xFFFFFFFF, 4, false, 0);
    EXPECT_EQ(F()->GetScrollOffset(0), 0);
    // Now the box is exactly as wide as the name, which already counts as too narrow. Two draws
    // move the offset to 2, one step for each draw, so the speed of the scrolling depends on how
    // often the name is drawn.
    F()->DrawScrollingName(world.Game()->GetGraphics(), name, 0, 0, width, 20, 1, 0xFFFFFFFF, 4, false, 0);
    F()->DrawScrollingName(world.Game()->GetGraphics(), name, 0, 0, width, 20, 1, 0xFFFFFFFF, 4, false, 0);
    EXPECT_EQ(F()->GetScrollOffset(0), 2);
    EXPECT_EQ(F()->GetScrollOffset(1), 0) << "the second name's offset is its own";
}

} // namespace

namespace {

TEST_F(MenuFactoryTest, AMatchBetweenTwoTeamsFillsBothPanelsAndTheFormations)
{
    // The two ids lie in different areas, so a panel filled with the other team's data would show.
    // Team 12 is in area 0 at index 12; team 71 is in area 5, which starts at 69, so its index is
    // 71 - 69 = 2.
    F()->SetMatchInfo(12, 71);
    const TeamValue& home = F()->GetTeamValue(0);
    const TeamValue& away = F()->GetTeamValue(1);
    EXPECT_EQ(home.teamId, 12);
    EXPECT_EQ(home.area, 0);
    EXPECT_EQ(home.index, 12);
    EXPECT_EQ(away.teamId, 71);
    EXPECT_EQ(away.area, 5);
    EXPECT_EQ(away.index, 2);
    EXPECT_EQ(home.record.teamId, 12) << "the team's record was loaded";
    // The same call has to reach the match device as well: the formation of each team's record
    // must arrive there, home in slot 0 and away in slot 1, or the match would start with
    // formations other than those on the panels.
    CDevice* device = world.Game()->GetAIManager()->GetDevice();
    EXPECT_EQ(device->m_NewMatchInfo.formation[0], home.record.formation);
    EXPECT_EQ(device->m_NewMatchInfo.formation[1], away.record.formation);
}

TEST(Octagon, RatingsAboveFiftyPushTheVerticesOutAlongTheirAxes)
{
    COctagon chart;
    // Ratings at or below 50, with 50 itself among them. They differ from one another, yet all
    // must give the same inner shape.
    int low[8] = {40, 50, 30, 0, 45, 50, 10, 20};
    chart.Init(low);
    // Init writes into the caller's array: 40 has nothing above 50 and becomes 0. A caller that
    // still needs the ratings has to keep a copy.
    EXPECT_EQ(low[0], 0) << "ratings become their part above 50";
    // At 50 or less every vertex sits on the inner octagon: 9 on a diagonal, 12 on an axis.
    EXPECT_EQ(chart.GetVertex(0).x, -9);
    // The vertices run clockwise from the upper left, with y growing downwards. Even numbers are
    // the diagonals and odd ones the axes, so 1 is the top, 3 the right, 5 the bottom and 7 the
    // left.
    EXPECT_EQ(chart.GetVertex(0).y, -9);
    EXPECT_EQ(chart.GetVertex(1).y, -12);
    EXPECT_EQ(chart.GetVertex(2).x, 9);
    EXPECT_EQ(chart.GetVertex(3).x, 12);
    EXPECT_EQ(chart.GetVertex(5).y, 12);
    EXPECT_EQ(chart.GetVertex(6).x, -9);
    EXPECT_EQ(chart.GetVertex(6).y, 9);
    EXPECT_EQ(chart.GetVertex(7).x, -12);
    // The outline has eight corners but nine points; the last repeats the first, so that a line
    // drawn from point to point ends where it began.
    EXPECT_EQ(chart.GetVertex(8).x, chart.GetVertex(0).x) << "the ninth closes the outline";
    // A separate array, because the first one no longer holds ratings. Each 99 has 49 above 50,
    // which takes a diagonal from 9 out to 25 and an axis from 12 out to 35.
    int high[8] = {99, 99, 99, 99, 99, 99, 99, 99};
    // The same chart is filled a second time, so Init must set the vertices anew and not add to
    // those of the first call.
    chart.Init(high);
    EXPECT_EQ(chart.GetVertex(0).x, -25) << "25 pixels on a diagonal";
    // The top vertex is not quite on the axis at this length: its x is 1 and not 0. The value is
    // part of what is expected, so a change to the axis or the rounding will show here.
    EXPECT_EQ(chart.GetVertex(1).x, 1);
    EXPECT_EQ(chart.GetVertex(1).y, -35) << "35 on an axis";
    EXPECT_EQ(chart.GetVertex(3).x, 35);
    EXPECT_EQ(chart.GetVertex(4).x, 25);
    EXPECT_EQ(chart.GetVertex(4).y, 25);
    EXPECT_EQ(chart.GetVertex(7).x, -35);
}

} // namespace
