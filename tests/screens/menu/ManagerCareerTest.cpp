// The manager career from the menus as a player meets it: started from the title with taps, a day
// walked to a match whose result is handed back as the statistics screen hands it, the season's
// end with promotion or the sacking, the auto-save resumed by a game started again on the save;
// and the hub's popups, the calendar, the squad, the club records and the league table.
#include "competition/Calendar.h"
#include "competition/DataBase.h"
#include "competition/TeamGroup.h"
#include "competition/MasterLeague.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/CupLeagueSettingsMenu.h"
#include "screens/menu/MLCheatMenu.h"
#include "screens/menu/MasterLeagueCalendarMenu.h"
#include "screens/menu/MasterLeagueMenu.h"
#include "screens/menu/MasterLeagueRulesMenu.h"
#include "screens/menu/MasterLeagueTeamInfoMenus.h"
#include "screens/menu/MasterLeagueTeamRankMenu.h"
#include "engine/StringInGame.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/StatisticsMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

class ManagerCareer : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }
    CTournament* T() { return world.Game()->GetTournament(); }
    CMasterLeague* ML() { return CTournament::GetMasterLeague(); }
    CMasterLeagueMenu* Hub() { return world.Screen<CMasterLeagueMenu>(MENU_MASTER_LEAGUE); }

    // From the title: game modes, the manager career, new, the settings with auto-save on, the
    // rules, the club the picker shows first.
    static void StartFromTitle(gvtest::MenuWorld& w)
    {
        w.Enter(MENU_MAIN);
        ASSERT_TRUE(w.TapArea("modes"));
        ASSERT_EQ(w.CurrentId(), MENU_GAME_MODE);
        ASSERT_TRUE(w.TapArea("manager"));
        ASSERT_EQ(w.CurrentId(), MENU_LOAD_ARCHIVE);
        ASSERT_TRUE(w.TapArea("new"));
        if (w.CurrentId() == MENU_LOAD_CONFIRM) {
            ASSERT_TRUE(w.TapArea("yes"));
        }
        ASSERT_EQ(w.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
        auto* settings = w.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
        for (int row = 0; row < 5 && settings->GetValue(CCupLeagueSettingsMenu::ROW_AUTOSAVE) == 0; ++row) {
            const std::string more = "more" + std::to_string(CCupLeagueSettingsMenu::ROW_AUTOSAVE);
            ASSERT_TRUE(w.TapArea(("row" + std::to_string(CCupLeagueSettingsMenu::ROW_AUTOSAVE)).c_str()));
            ASSERT_TRUE(w.TapArea(more.c_str()));
        }
        ASSERT_EQ(settings->GetValue(CCupLeagueSettingsMenu::ROW_AUTOSAVE), 1);
        ASSERT_TRUE(w.TapArea("next"));
        ASSERT_EQ(w.CurrentId(), MENU_ML_RULES);
        ASSERT_TRUE(w.TapArea("next"));
        ASSERT_EQ(w.CurrentId(), MENU_CUP_TEAM_SELECTION);
        ASSERT_EQ(F(w)->GetFactoryMode(), FACTORY_MODE_ML_CAREER);
        ASSERT_TRUE(w.TapArea("choose"));
        ASSERT_EQ(w.CurrentId(), MENU_MASTER_LEAGUE);
        ASSERT_NE(CTournament::GetMasterLeague(), nullptr);
    }
    static CMenuFactory* F(gvtest::MenuWorld& w) { return w.Factory(); }

    // The hub's next-day button until the kit selection opens (the notices of days without the
    // club's match answered on the way); the days it took, -1 when no match came.
    static int WalkToMatch(gvtest::MenuWorld& w)
    {
        for (int press = 0; press < 60; ++press) {
            if (w.CurrentId() != MENU_MASTER_LEAGUE)
                return -1;
            if (!w.TapArea("day"))
                return -1;
            if (w.CurrentId() == MENU_STRIP_SELECTION)
                return press;
            if (w.CurrentId() != MENU_CONFIRM || !w.TapArea("ok"))
                return -1;
        }
        return -1;
    }

    // The season played out by the ruler as the hub and the round results play it, the club's
    // matches forced to a score; stops on the first day of the week given (or the last day).
    static void PlayUntil(CMasterLeague* ml, int myGoals, int theirGoals, int stopWeek = 99)
    {
        for (int guard = 0; guard < 400; ++guard) {
            if (ml->GetCurMatchDay().week >= stopWeek)
                return;
            if (ml->HasMatch()) {
                if (ml->HasMyMatch()) {
                    CMLCheatMenu::SetMatchScore(ml, myGoals, theirGoals);
                    ml->IncRound();
                } else {
                    ml->GotoNextRound();
                }
            }
            if (!ml->GoToNextMatchDay())
                return;
        }
    }

    // The club's match handed over from the match context as the statistics screen does it.
    void HandOver(int myGoals, int theirGoals)
    {
        const Match m = ML()->GetCurMatch();
        CTeamManager* tm = world.Game()->GetAIManager()->GetTeamManager();
        const bool home = m.homeTeam == ML()->GetMyTeamId();
        tm->m_Team[0].m_iTeamID = int16_t(m.homeTeam);
        tm->m_Team[1].m_iTeamID = int16_t(m.awayTeam);
        tm->m_Team[0].m_iGoals = home ? myGoals : theirGoals;
        tm->m_Team[1].m_iGoals = home ? theirGoals : myGoals;
        world.Screen<CStatisticsMenu>(MENU_STATISTICS)->SetMyMatchValue(false);
    }

    // A folder holding the save as it is on disk now, for a game restarted on it.
    std::string KeepSave()
    {
        EXPECT_TRUE(T()->FlushSave());
        const std::string kept = dir.File("restart");
        std::error_code ec;
        std::filesystem::create_directories(kept, ec);
        std::filesystem::copy_file(T()->GetSavePath(), std::filesystem::path(kept) / "gvb_gvbsav.sav",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
        return kept;
    }

    gvtest::TempDir dir;
    gvtest::MenuWorld world;
};

TEST_F(ManagerCareer, StartedFromTheTitleADayIsWalkedToAMatchWhoseResultComesBackToTheHub)
{
    StartFromTitle(world);
    ASSERT_TRUE(T()->HasSaved(CL_MANAGER_CAREER)) << "the picker saves the new career";
    EXPECT_EQ(Hub()->GetWeekIndex(), 0);
    EXPECT_STREQ(Hub()->GetSeasonText(), "2009-2010");
    EXPECT_EQ(Hub()->GetBlockedText(), -1) << "week 1 is a transfer week";
    EXPECT_FALSE(Hub()->IsBackShown());
    EXPECT_FALSE(Hub()->IsNextShown());

    ASSERT_GE(WalkToMatch(world), 0);
    ASSERT_TRUE(ML()->HasMyMatch());
    const Match m = ML()->GetCurMatch();
    EXPECT_EQ(F()->GetTeamValue(0).teamId, m.homeTeam) << "the match is set up for the club's fixture";
    EXPECT_EQ(F()->GetTeamValue(1).teamId, m.awayTeam);
    // Backing out of the kit selection returns to the hub and the match waits there.
    ASSERT_TRUE(world.TapArea("back"));
    ASSERT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    const MatchDate day = ML()->GetCurMatchDay();
    ASSERT_TRUE(world.TapArea("day"));
    ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION) << "an unplayed match is started again without moving on";
    EXPECT_TRUE(ML()->GetCurMatchDay() == day);

    const CCalendar::MATCH_TYPE type = ML()->GetCalendarType(day);
    CMatchRuler* sub = ML()->GetTypeRuler(type);
    ASSERT_NE(sub, nullptr);
    HandOver(3, 1);
    world.Enter(MENU_ALL_MATCH_RESULT);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    const std::vector<CalendarItem> items = ML()->GetCalendarItems();
    const MatchResult& played = items[size_t(day.Index())].result;
    ASSERT_TRUE(played.IsPlayed());
    const bool home = played.homeTeam == ML()->GetMyTeamId();
    EXPECT_EQ(home ? played.homeGoals : played.awayGoals, 3);
    EXPECT_EQ(home ? played.awayGoals : played.homeGoals, 1);
    if (type == CCalendar::LEAGUE) {
        EXPECT_EQ(sub->GetMyTeamItem().points, 3);
        EXPECT_EQ(Hub()->GetMyRank(), ML()->GetRankingRound(ML()->GetMyTeamId()));
    }
    // The next press moves past the played day.
    ASSERT_TRUE(world.TapArea("day"));
    EXPECT_GT(ML()->GetCurMatchDay().Index(), day.Index());
}

// The club's record (its profile, menu 114) reached from the title in a new career and left again,
// once by the keys alone and once by the mouse alone.
TEST_F(ManagerCareer, TheClubRecordIsReachedFromTheTitleByTheKeysAloneAndByTheMouseAlone)
{
    // The keys: each screen's framed button, Return, and the arrows to the next one.
    world.Enter(MENU_MAIN);
    auto returnTo = [&](int from, int to) {
        ASSERT_EQ(world.CurrentId(), from);
        world.Key(GvKey::Return);
        ASSERT_EQ(world.CurrentId(), to) << "Return on " << from;
    };
    world.Key(GvKey::Down);
    ASSERT_NO_FATAL_FAILURE(returnTo(MENU_MAIN, MENU_GAME_MODE));
    ASSERT_NO_FATAL_FAILURE(returnTo(MENU_GAME_MODE, MENU_LOAD_ARCHIVE));
    ASSERT_NO_FATAL_FAILURE(returnTo(MENU_LOAD_ARCHIVE, MENU_CUP_LEAGUE_SETTINGS));
    // Down past the rows to the command bar, across to next.
    CMenu* settings = world.Current();
    const int back = settings->FindArea("back"), next = settings->FindArea("next");
    for (int i = 0; i < 8 && settings->GetFocusArea() != back && settings->GetFocusArea() != next; ++i)
        world.Key(GvKey::Down);
    if (settings->GetFocusArea() == back)
        world.Key(GvKey::Right);
    ASSERT_EQ(settings->GetFocusArea(), next);
    ASSERT_NO_FATAL_FAILURE(returnTo(MENU_CUP_LEAGUE_SETTINGS, MENU_ML_RULES));
    ASSERT_NO_FATAL_FAILURE(returnTo(MENU_ML_RULES, MENU_CUP_TEAM_SELECTION));
    ASSERT_NO_FATAL_FAILURE(returnTo(MENU_CUP_TEAM_SELECTION, MENU_MASTER_LEAGUE));
    for (int i = 0; i < 3; ++i)
        world.Key(GvKey::Down);
    ASSERT_EQ(Hub()->GetFocusArea(), Hub()->FindArea("competition"));
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    ASSERT_NO_FATAL_FAILURE(returnTo(MENU_MASTER_LEAGUE, MENU_ML_TEAM_INFO));
    auto* record = world.Screen<CMasterLeagueTeamInfoMenu>(MENU_ML_TEAM_INFO);
    EXPECT_EQ(record->GetTeamId(), ML()->GetMyTeamId()) << "the record opens on the user's club";
    world.Key(GvKey::Right);
    EXPECT_NE(record->GetTeamId(), ML()->GetMyTeamId()) << "the arrows step through the clubs";
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);

    // The mouse: a new career over the first, then the competitions' popup, the league's, its
    // club-record row, and the back button.
    StartFromTitle(world);
    ASSERT_TRUE(world.TapArea("competition"));
    ASSERT_TRUE(world.TapArea("day"));
    ASSERT_TRUE(world.TapArea("myclub"));
    ASSERT_EQ(world.CurrentId(), MENU_ML_TEAM_INFO);
    EXPECT_EQ(record->GetTeamId(), ML()->GetMyTeamId());
    ASSERT_TRUE(world.TapArea("next-club"));
    EXPECT_NE(record->GetTeamId(), ML()->GetMyTeamId());
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST_F(ManagerCareer, APromotedSeasonIsAutoSavedAndResumedFromTheTitleAfterARestart)
{
    StartFromTitle(world);
    const uint16_t club = ML()->GetMyTeamId();
    ASSERT_TRUE(ML()->IsGradeB());
    PlayUntil(ML(), 4, 0);
    world.Enter(MENU_MASTER_LEAGUE);
    ASSERT_TRUE(world.TapArea("day"));
    EXPECT_EQ(world.CurrentId(), ML()->GetResultInfos().empty() ? MENU_FINAL_SEASON_RESULT : MENU_SEASON_TROPHIES);
    bool sawGrades = false;
    for (int step = 0; step < 12 && world.CurrentId() != MENU_MASTER_LEAGUE; ++step) {
        sawGrades = sawGrades || world.CurrentId() == MENU_UP_DOWN_GRADE;
        ASSERT_TRUE(world.TapArea("next")) << "screen " << world.CurrentId();
    }
    ASSERT_TRUE(sawGrades);
    ASSERT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    EXPECT_FALSE(ML()->IsGradeB()) << "the champions of the second division go up";
    EXPECT_EQ(ML()->GetSeasonIndex(), 1);
    EXPECT_STREQ(Hub()->GetSeasonText(), "2010-2011");
    const int money = ML()->GetMoney();
    // The hub's entry saved it; a new game on that save continues it from the title.
    const std::string kept = KeepSave();
    gvtest::MenuWorld again(0, gvtest::MenuWorld::NO_PICTURES, kept);
    ASSERT_TRUE(again.Ready()) << again.Error();
    again.Enter(MENU_MAIN);
    ASSERT_TRUE(again.TapArea("modes"));
    ASSERT_TRUE(again.TapArea("manager"));
    ASSERT_TRUE(again.TapArea("load"));
    {
        // The summary says the season, the week and the match day (a career has no rounds).
        const MatchDate date = CTournament::GetMasterLeague()->GetCurMatchDay();
        const std::string progress = std::string("2010-2011 ") + StringInGame::GetText(1209) + " " +
                                     std::to_string(date.week + 1) + " " + StringInGame::GetText(date.day == MATCH_DAY_0 ? 1363 : 1364);
        gvtest::TextFit fit;
        again.Frames(1);
        EXPECT_NE(fit.Find(progress), nullptr) << progress;
        EXPECT_EQ(fit.Find(std::string(StringInGame::GetText(96)) + ":"), nullptr) << "no round count";
    }
    ASSERT_TRUE(again.TapArea("continue"));
    ASSERT_EQ(again.CurrentId(), MENU_MASTER_LEAGUE);
    CMasterLeague* resumed = CTournament::GetMasterLeague();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->GetMyTeamId(), club);
    EXPECT_EQ(resumed->GetSeasonIndex(), 1);
    EXPECT_FALSE(resumed->IsGradeB());
    EXPECT_EQ(resumed->GetMoney(), money);
}

TEST_F(ManagerCareer, ASackedManagersCareerEndsAndTheTitleNoLongerOffersIt)
{
    StartFromTitle(world);
    PlayUntil(ML(), 0, 4);
    world.Enter(MENU_MASTER_LEAGUE);
    ASSERT_TRUE(world.TapArea("day"));
    for (int step = 0; step < 12 && world.CurrentId() != MENU_UP_DOWN_GRADE; ++step)
        ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_UP_DOWN_GRADE);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_GAME_OVER);
    EXPECT_FALSE(T()->HasSaved(CL_MANAGER_CAREER)) << "the save records the career's end";
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_MAIN) << "back to the title, not into another season";
    EXPECT_FALSE(T()->IsInTournament());
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);

    const std::string kept = KeepSave();
    gvtest::MenuWorld again(0, gvtest::MenuWorld::NO_PICTURES, kept);
    ASSERT_TRUE(again.Ready()) << again.Error();
    again.Enter(MENU_GAME_MODE);
    ASSERT_TRUE(again.TapArea("manager"));
    ASSERT_TRUE(again.TapArea("load"));
    EXPECT_EQ(again.CurrentId(), MENU_LOAD_ARCHIVE) << "nothing to continue";
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The hub

class ManagerHub : public ManagerCareer {
protected:
    void SetUp() override
    {
        ManagerCareer::SetUp();
        gvtest::StartCompetition(T(), CL_MANAGER_CAREER, 69);
        ASSERT_NE(ML(), nullptr);
        world.Enter(MENU_MASTER_LEAGUE);
    }
};

TEST_F(ManagerHub, APlayerRowHalfOutOfTheScrollerKeepsItsName)
{
    PlayUntil(ML(), 2, 0, 4);
    world.Enter(MENU_MASTER_LEAGUE);
    const std::vector<_OnePlayerScore>& best = Hub()->GetBestPlayers();
    ASSERT_FALSE(best.empty());
    ASSERT_NE(best.front().value, 0);
    _PlayerDataBase record{};
    ASSERT_NE(CDataBase::LoadPlayerDataBase(best.front().playerId, &record), 0);
    const std::string name(record.name, strnlen(record.name, sizeof record.name));
    // The best players' page, its top row sliding out across the zone's top edge: the row's
    // number and figure still show, and so does its name.
    Hub()->SetPage(5);
    for (int scroll : {118, 114, 111}) {
        Hub()->SetScroll(scroll);
        gvtest::TextFit fit;
        world.Frames(1);
        EXPECT_NE(fit.Find("1"), nullptr) << scroll;
        EXPECT_NE(fit.Find(name), nullptr) << "scroll " << scroll << ": the top row lost its name";
    }
}

TEST_F(ManagerHub, TheFocusStaysWhereItWasAfterSaveAndBack)
{
    auto focusOn = [&](const char* area) { return Hub()->GetFocusArea() == Hub()->FindArea(area); };
    // By the keys: down to save, the question answered yes, and the hub's focus is on save still.
    ASSERT_TRUE(focusOn("day"));
    for (int i = 0; i < 6; ++i)
        world.Key(GvKey::Down);
    ASSERT_TRUE(focusOn("save"));
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
    ASSERT_TRUE(world.TapArea("yes"));
    // The notice that the progress is saved, closed by its OK.
    ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    EXPECT_TRUE(focusOn("save")) << "after Save";
    // Up to the calendar, into it and back: on the calendar.
    for (int i = 0; i < 5; ++i)
        world.Key(GvKey::Up);
    ASSERT_TRUE(focusOn("calendar"));
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_ML_CALENDAR);
    world.Key(GvKey::Escape);
    ASSERT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    EXPECT_TRUE(focusOn("calendar")) << "after Back";
    // Entered afresh (the title, the game modes, the hub), it starts on its first item.
    world.Enter(MENU_MAIN);
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_MASTER_LEAGUE);
    EXPECT_TRUE(focusOn("day"));
}

TEST_F(ManagerHub, TheTransferButtonOpensOnlyInTheTransferWeeks)
{
    struct Case {
        int week;
        bool open;
    };
    for (Case c : {Case{0, true}, Case{8, true}, Case{9, false}, Case{24, false}, Case{25, true}, Case{29, true},
                   Case{30, false}, Case{44, false}, Case{45, true}, Case{47, true}, Case{48, false}})
        EXPECT_EQ(CMasterLeagueMenu::IsTransferWeek(c.week), c.open) << "week " << c.week;
    // Week 10: the button is dimmed and a tap on it does nothing.
    PlayUntil(ML(), 1, 0, 9);
    world.Enter(MENU_MASTER_LEAGUE);
    EXPECT_EQ(Hub()->GetBlockedText(), CMasterLeagueMenu::kTransferText);
    EXPECT_EQ(Hub()->GetBlockMenuId(), CMasterLeagueMenu::kTransferItem);
    ASSERT_TRUE(world.TapArea("transfer"));
    EXPECT_EQ(Hub()->GetPopup(), nullptr);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST_F(ManagerHub, TheFocusStaysOnTheRowsThePopupShows)
{
    // The transfer popup: three rows and its back row over the hub's eight buttons.
    ASSERT_TRUE(world.TapArea("transfer"));
    ASSERT_NE(Hub()->GetPopup(), nullptr);
    const int rows = Hub()->GetPopup()->GetMenuItemCount() + 1;
    Hub()->SetFocusArea(Hub()->FindArea("day"));
    int lowest = Hub()->GetFocusArea();
    for (int i = 0; i < 8; ++i) {
        world.Key(GvKey::Down);
        const _TouchList* list = Hub()->GetCurrentTouchList();
        ASSERT_GE(Hub()->GetFocusArea(), 0);
        EXPECT_LT(list->areas[Hub()->GetFocusArea()].param, rows) << "the frame went below the popup's rows";
        lowest = std::max(lowest, int(list->areas[Hub()->GetFocusArea()].param));
    }
    EXPECT_EQ(lowest, rows - 1) << "down reaches the back row";
    // Return on the back row closes the popup; the hub's eight buttons take the focus again.
    world.Key(GvKey::Return);
    EXPECT_EQ(Hub()->GetPopup(), nullptr);
    for (int i = 0; i < 8; ++i)
        world.Key(GvKey::Down);
    EXPECT_EQ(Hub()->GetFocusArea(), Hub()->FindArea("quit"));
}

TEST_F(ManagerHub, APopupOpenedByTheKeysTakesTheFocusOnItsFirstRow)
{
    // Down to the competitions, Return: the popup's first row (the league) has the frame, not
    // its back row, which lies where the competitions' button was.
    Hub()->SetFocusArea(Hub()->FindArea("day"));
    for (int i = 0; i < 3; ++i)
        world.Key(GvKey::Down);
    ASSERT_EQ(Hub()->GetFocusArea(), Hub()->FindArea("competition"));
    world.Key(GvKey::Return);
    ASSERT_NE(Hub()->GetPopup(), nullptr);
    EXPECT_EQ(Hub()->GetFocusArea(), Hub()->FindArea("day"));
    // Return on it opens the league's own popup, again on its first row; its third row is the
    // club record.
    world.Key(GvKey::Return);
    ASSERT_NE(Hub()->GetPopup(), nullptr);
    EXPECT_TRUE(Hub()->GetPopup()->InSubMenu());
    EXPECT_EQ(Hub()->GetFocusArea(), Hub()->FindArea("day"));
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_ML_TEAM_INFO);
}

// Back from a popup list, by Escape or by its back row, puts the focus on the button or row that
// opened it, one level at a time; so does back from a screen reached through several others.
TEST_F(ManagerHub, BackPutsTheFocusWhereThePlayerLeftIt)
{
    auto focusOn = [&](const char* area) { return Hub()->GetFocusArea() == Hub()->FindArea(area); };
    for (int byBackRow = 0; byBackRow < 2; ++byBackRow) {
        SCOPED_TRACE(byBackRow ? "the back row" : "Escape");
        auto back = [&] {
            if (!byBackRow) {
                world.Key(GvKey::Escape);
                return;
            }
            // Down to the back row, the popup's last, and Return on it.
            for (int i = 0; i < 8; ++i)
                world.Key(GvKey::Down);
            world.Key(GvKey::Return);
        };
        Hub()->SetFocusArea(Hub()->FindArea("day"));
        for (int i = 0; i < 3; ++i)
            world.Key(GvKey::Down);
        ASSERT_TRUE(focusOn("competition"));
        world.Key(GvKey::Return);
        ASSERT_NE(Hub()->GetPopup(), nullptr);
        // The league's row (the second) opens the nested popup.
        world.Key(GvKey::Down);
        const int leagueRow = Hub()->GetFocusArea();
        world.Key(GvKey::Return);
        ASSERT_TRUE(Hub()->GetPopup()->InSubMenu());
        back();
        ASSERT_NE(Hub()->GetPopup(), nullptr);
        EXPECT_FALSE(Hub()->GetPopup()->InSubMenu());
        EXPECT_EQ(Hub()->GetFocusArea(), leagueRow) << "on the row that opened the nested popup";
        back();
        ASSERT_EQ(Hub()->GetPopup(), nullptr);
        EXPECT_TRUE(focusOn("competition")) << "on the button that opened the popup";
    }
    // The calendar, then the screen it opens, and back from there straight to the hub.
    for (int i = 0; i < 8 && !focusOn("calendar"); ++i)
        world.Key(GvKey::Up);
    ASSERT_TRUE(focusOn("calendar"));
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_ML_CALENDAR);
    world.Enter(MENU_ML_TEAM_INFO);
    world.Enter(MENU_MASTER_LEAGUE);
    EXPECT_TRUE(focusOn("calendar")) << "back through two screens";
}

TEST_F(ManagerHub, TheTransferPopupOpensTheTransferScreensInTheirModes)
{
    struct Case {
        const char* row; // the popup's row, by the hub area it lies over
        int menu;
        int mode;
    };
    for (Case c : {Case{"day", MENU_CUP_TEAM_SELECTION, FACTORY_MODE_ML_BUY},
                   Case{"calendar", MENU_ML_RELEASE, FACTORY_MODE_ML_RELEASE},
                   Case{"myclub", MENU_ML_TRANSFER_INFO, FACTORY_MODE_NONE}}) {
        world.Enter(MENU_MASTER_LEAGUE);
        ASSERT_TRUE(world.TapArea("transfer"));
        ASSERT_NE(Hub()->GetPopup(), nullptr);
        ASSERT_TRUE(world.TapArea(c.row)) << c.row;
        EXPECT_EQ(world.CurrentId(), c.menu) << c.row;
        if (c.mode != FACTORY_MODE_NONE) {
            EXPECT_EQ(F()->GetFactoryMode(), c.mode) << c.row;
        }
        EXPECT_FALSE(world.Factory()->IsPlaceholder(world.CurrentId())) << c.row;
    }
    // Buying: a club other than the user's own, chosen in the picker, opens its players for sale.
    world.Enter(MENU_MASTER_LEAGUE);
    ASSERT_TRUE(world.TapArea("transfer"));
    ASSERT_TRUE(world.TapArea("day"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    world.Key(GvKey::Right);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_ML_TEAM_VALUE);
    EXPECT_NE(world.Factory()->GetTeamValue(0).teamId, ML()->GetMyTeamId());
}

TEST_F(ManagerHub, APopupOpenedBeforeAScreenIsStillOpenWhenItReturns)
{
    ASSERT_TRUE(world.TapArea("competition"));
    ASSERT_NE(Hub()->GetPopup(), nullptr);
    // The second division's club plays no champions cup: its row is dimmed and does nothing.
    EXPECT_EQ(Hub()->GetBlockedText(), CMasterLeagueMenu::kChampionsText);
    ASSERT_TRUE(world.TapArea("calendar")); // the popup's second row: the league cup
    ASSERT_TRUE(Hub()->GetPopup()->InSubMenu());
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_ML_LEAGUE_CUP);
    EXPECT_EQ(Hub()->GetPopup()->StrIds().front(), 1845);
    ASSERT_TRUE(world.TapArea("competition")); // the back row
    EXPECT_FALSE(Hub()->GetPopup()->InSubMenu());
    ASSERT_TRUE(world.TapArea("day")); // the league
    ASSERT_EQ(Hub()->GetPopup()->StrIds().front(), 1842);
    ASSERT_TRUE(world.TapArea("day")); // its table
    ASSERT_EQ(world.CurrentId(), MENU_ML_TEAM_RANK);
    ASSERT_TRUE(world.TapArea("back"));
    ASSERT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    ASSERT_NE(Hub()->GetPopup(), nullptr);
    EXPECT_TRUE(Hub()->GetPopup()->InSubMenu()) << "the same level as before";
    // Escape closes a level at a time and never leaves the career.
    world.Key(GvKey::Escape);
    world.Key(GvKey::Escape);
    EXPECT_EQ(Hub()->GetPopup(), nullptr);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    EXPECT_NE(ML(), nullptr);
    EXPECT_EQ(Hub()->GetBlockedText(), -1) << "the popup's blocked row is given back";
}

TEST_F(ManagerHub, PendingTransfersAreCarriedOutBeforeTheDayMoves)
{
    const std::vector<uint16_t> roster = [&] {
        std::vector<uint16_t> r;
        T()->GetTeamPlayIDs(3, r);
        return r;
    }();
    ASSERT_FALSE(roster.empty());
    ASSERT_EQ(ML()->AddTodoTransfer(roster.front()), 1);
    ASSERT_TRUE(world.TapArea("day"));
    EXPECT_EQ(world.CurrentId(), MENU_ML_TRANS_RESULT);
    EXPECT_TRUE(ML()->GetTodoTransfers().empty());
    EXPECT_EQ(ML()->GetTransferResults().size(), 1u);
}

TEST_F(ManagerHub, ThePlayerPagesShowOnlyEntriesWithAValue)
{
    EXPECT_TRUE(Hub()->GetScorers().empty() || Hub()->GetScorers().front().value == 0) << "nobody has scored yet";
    PlayUntil(ML(), 3, 0, 6);
    world.Enter(MENU_MASTER_LEAGUE);
    ASSERT_FALSE(Hub()->GetScorers().empty());
    EXPECT_GT(Hub()->GetScorers().front().value, 0);
    EXPECT_LE(Hub()->GetScorers().size(), 20u);
    // Every visit shows the next page.
    const int counter = Hub()->GetPageCounter();
    world.Enter(MENU_ML_CALENDAR);
    world.Enter(MENU_MASTER_LEAGUE);
    EXPECT_EQ(Hub()->GetPageCounter(), counter + 1);
    EXPECT_EQ(Hub()->GetPage(), (counter + 1) % 6);
}

// ---------------------------------------------------------------------------------------------
// Calendar, squad, records, table

TEST_F(ManagerHub, TheCalendarShowsTheLastFourWeeksFromWeekFifty)
{
    auto* cal = world.Screen<CMasterLeagueCalendarMenu>(MENU_ML_CALENDAR);
    world.Enter(MENU_ML_CALENDAR);
    EXPECT_EQ(cal->GetFirstWeek(), 0);
    ASSERT_TRUE(world.TapArea("earlier"));
    EXPECT_EQ(cal->GetFirstWeek(), 0) << "nothing before the first week";
    ASSERT_TRUE(world.TapArea("d1w1"));
    EXPECT_TRUE(cal->GetSelectedDay() == MatchDate(1, MATCH_DAY_1));
    ASSERT_TRUE(world.TapArea("d0w0"));
    EXPECT_TRUE(cal->GetSelectedDay() == MatchDate(0, MATCH_DAY_0));
    ASSERT_TRUE(world.TapArea("back"));
    ASSERT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);

    PlayUntil(ML(), 1, 1, 49);
    ASSERT_EQ(ML()->GetCurMatchDay().week, 49);
    world.Enter(MENU_ML_CALENDAR);
    EXPECT_EQ(cal->GetFirstWeek(), CMasterLeagueCalendarMenu::kLastFirstWeek);
    EXPECT_TRUE(cal->GetSelectedDay() == ML()->GetCurMatchDay()) << "today is chosen";
    ASSERT_TRUE(world.TapArea("later"));
    EXPECT_EQ(cal->GetFirstWeek(), CMasterLeagueCalendarMenu::kLastFirstWeek);
    ASSERT_TRUE(world.TapArea("d1w3"));
    EXPECT_TRUE(cal->GetSelectedDay() == MatchDate(51, MATCH_DAY_1));
    ASSERT_TRUE(world.TapArea("earlier"));
    EXPECT_EQ(cal->GetFirstWeek(), CMasterLeagueCalendarMenu::kLastFirstWeek - 1);
}

TEST_F(ManagerHub, TheChampionsCupDayOfAClubOutsideItSaysSo)
{
    auto* cal = world.Screen<CMasterLeagueCalendarMenu>(MENU_ML_CALENDAR);
    world.Enter(MENU_ML_CALENDAR);
    const std::vector<CalendarItem> items = ML()->GetCalendarItems();
    int champions = -1;
    for (size_t i = 0; i < items.size() && champions < 0; ++i)
        if (items[i].type == CCalendar::CHAMPIONS_CUP)
            champions = int(i);
    ASSERT_GE(champions, 0);
    EXPECT_FALSE(items[size_t(champions)].participates);
    for (int w = 0; w < champions / 2 && w < CMasterLeagueCalendarMenu::kLastFirstWeek; ++w)
        cal->OnItemMoveUp();
    const int row = champions / 2 - cal->GetFirstWeek();
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 4);
    cal->SelectCell(row * 2 + champions % 2);
    EXPECT_EQ(cal->GetSelectedItem().type, CCalendar::CHAMPIONS_CUP);
    EXPECT_FALSE(cal->GetSelectedItem().participates);
}

TEST_F(ManagerHub, TheSquadHasNoSeasonArrowsInTheFirstSeasonAndScrollsItsRows)
{
    auto* squad = world.Screen<CMasterLeagueMyTeamInfoMenu>(MENU_ML_MY_TEAM_INFO);
    world.Enter(MENU_ML_MY_TEAM_INFO);
    EXPECT_EQ(squad->GetTouchVariant(), 1);
    EXPECT_EQ(squad->GetLastSeason(), 0);
    squad->OnItemMoveRight();
    squad->OnItemMoveLeft();
    EXPECT_EQ(squad->GetSeason(), 0);
    const int n = int(squad->GetStats().size());
    ASSERT_GE(n, 16);
    for (int i = 0; i < n + 3; ++i)
        squad->OnItemMoveUp();
    EXPECT_EQ(squad->GetFirstRow(), n - 6);
    for (int i = 0; i < n + 3; ++i)
        squad->OnItemMoveDown();
    EXPECT_EQ(squad->GetFirstRow(), 0);
    // The first eleven rows carry the formation's positions.
    for (int i = 0; i < CMasterLeaguePlayerList::kSpots; ++i)
        EXPECT_EQ(squad->GetRowPosition(i), squad->GetLineupPos()[i]);
    EXPECT_NE(squad->GetLineupPos()[0], 0) << "the formation was read";
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST_F(ManagerHub, TheTeamRecordWrapsAroundTheClubsOfTheCompetition)
{
    F()->SetFactoryMode(FACTORY_MODE_ML_LEAGUE);
    auto* record = world.Screen<CMasterLeagueTeamInfoMenu>(MENU_ML_TEAM_INFO);
    world.Enter(MENU_ML_TEAM_INFO);
    const int clubs = int(record->GetTable().size());
    ASSERT_EQ(clubs, 12);
    EXPECT_EQ(record->GetTeamId(), ML()->GetMyTeamId()) << "it opens on the user's club";
    while (record->GetClubIndex() != clubs - 1)
        record->OnItemMoveRight();
    ASSERT_TRUE(world.TapArea("next-club"));
    EXPECT_EQ(record->GetClubIndex(), 0);
    ASSERT_TRUE(world.TapArea("prev"));
    EXPECT_EQ(record->GetClubIndex(), clubs - 1);
    EXPECT_EQ(record->GetTeamId(), record->GetTable().back().teamId);
    EXPECT_FALSE(record->GetStats().empty());
}

TEST_F(ManagerHub, TheLongListsScrollAndStepWithTheKeys)
{
    F()->SetFactoryMode(FACTORY_MODE_ML_LEAGUE);
    // The club record: down shows later squad rows, up earlier ones; right and left step clubs.
    auto* record = world.Screen<CMasterLeagueTeamInfoMenu>(MENU_ML_TEAM_INFO);
    world.Enter(MENU_ML_TEAM_INFO);
    const int club = record->GetClubIndex();
    ASSERT_GT(int(record->GetStats().size()), 6) << "more players than rows";
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    EXPECT_EQ(record->GetFirstRow(), 2);
    world.Key(GvKey::Up);
    EXPECT_EQ(record->GetFirstRow(), 1);
    world.Key(GvKey::Right);
    EXPECT_EQ(record->GetClubIndex(), (club + 1) % 12);
    EXPECT_EQ(record->GetFirstRow(), 0) << "a new club starts at its first row";
    world.Key(GvKey::Left);
    EXPECT_EQ(record->GetClubIndex(), club);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE) << "the focus stays on back";

    // The league table: down and up scroll it a row.
    auto* table = world.Screen<CMasterLeagueTeamRankMenu>(MENU_ML_TEAM_RANK);
    world.Enter(MENU_ML_TEAM_RANK);
    ASSERT_FALSE(table->IsGrouped());
    for (int i = 0; i < 20; ++i)
        world.Key(GvKey::Down, 1);
    EXPECT_EQ(table->GetFirstRow(), 8) << "down to the last four rows";
    world.Key(GvKey::Up);
    EXPECT_EQ(table->GetFirstRow(), 7);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST(TeamSortItemWinRate, HundredthsOfAPerCentTruncated)
{
    struct Case {
        int wins, draws, losses, rate;
    };
    for (Case c : {Case{2, 1, 0, 6666}, Case{0, 0, 0, 0}, Case{1, 0, 0, 10000}, Case{1, 2, 0, 3333}, Case{0, 3, 1, 0}}) {
        TeamSortItem item(1);
        item.wins = uint8_t(c.wins);
        item.draws = uint8_t(c.draws);
        item.losses = uint8_t(c.losses);
        EXPECT_EQ(item.WinRate(), c.rate) << c.wins << "/" << c.draws << "/" << c.losses;
    }
}

TEST_F(ManagerHub, TheLeagueTableScrollsItsTwelveClubsAndTheUsersRowBlinks)
{
    F()->SetFactoryMode(FACTORY_MODE_ML_LEAGUE);
    auto* table = world.Screen<CMasterLeagueTeamRankMenu>(MENU_ML_TEAM_RANK);
    world.Enter(MENU_ML_TEAM_RANK);
    ASSERT_FALSE(table->IsGrouped());
    EXPECT_EQ(table->GetTouchVariant(), 1);
    EXPECT_EQ(table->GetClubCount(), 12);
    EXPECT_EQ(table->GetTitleText(), 1843);
    // It opens on the user's rows, the user's row shown on the first frame.
    {
        int row = -1;
        for (size_t i = 0; i < table->GetRows().size(); ++i)
            if (table->GetRows()[i].teamId == ML()->GetMyTeamId())
                row = int(i);
        ASSERT_GE(row, 0);
        EXPECT_LE(table->GetFirstRow(), row);
        EXPECT_LT(row, table->GetFirstRow() + CMasterLeagueTeamRankMenu::kRowsShown);
        EXPECT_TRUE(table->IsRowShown(row));
    }
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(world.TapArea("later"));
    EXPECT_EQ(table->GetFirstRow(), 8);
    EXPECT_EQ(table->RowNumber(0), 9) << "table positions";
    table->OnItemPageDown();
    EXPECT_EQ(table->GetFirstRow(), 8) << "pages are for groups";
    ASSERT_TRUE(world.TapArea("earlier"));
    EXPECT_EQ(table->GetFirstRow(), 7);
    int mine = -1;
    for (size_t i = 0; i < table->GetRows().size(); ++i)
        if (table->GetRows()[i].teamId == ML()->GetMyTeamId())
            mine = int(i);
    ASSERT_GE(mine, 0);
    int shown = 0, other = 0;
    for (int frame = 0; frame < 8; ++frame) {
        shown += table->IsRowShown(mine) ? 1 : 0;
        other += table->IsRowShown(mine == 0 ? 1 : 0) ? 1 : 0;
        world.Frames(1);
    }
    EXPECT_EQ(shown, 5) << "five frames of eight";
    EXPECT_EQ(other, 8);
}

TEST_F(ManagerCareer, AGroupStageIsPagedGroupByGroupAndACupWithoutGroupsYetDoesNotFail)
{
    const int nation = gvtest::FirstTeam([](int t) { return CTeamGroup::IsEurope(t); });
    ASSERT_GE(nation, 0);
    // A cup set up to its draw, with no table yet: a plain empty table, and the group keys do
    // nothing (they used to divide by the group count).
    T()->EnterTournament(CL_WORLD_CUP);
    T()->NewTournament();
    F()->SetFactoryMode(FACTORY_MODE_NONE);
    auto* table = world.Screen<CMasterLeagueTeamRankMenu>(MENU_ML_TEAM_RANK);
    world.Enter(MENU_ML_TEAM_RANK);
    EXPECT_EQ(table->GetGroupCount(), 0);
    EXPECT_FALSE(table->IsGrouped());
    table->OnItemPageDown();
    table->OnItemPageUp();
    table->OnItemMoveUp();
    EXPECT_EQ(table->GetFirstRow(), 0);
    world.Frames(2);
    T()->ExitTournament();

    gvtest::StartCompetition(T(), CL_WORLD_CUP, nation);
    world.Enter(MENU_ML_TEAM_RANK);
    ASSERT_TRUE(table->IsGrouped());
    EXPECT_EQ(table->GetTouchVariant(), 0);
    const int groups = table->GetGroupCount();
    ASSERT_EQ(groups, int(table->GetRows().size()) / 4);
    ASSERT_GT(groups, 1);
    EXPECT_EQ(table->GetClubCount(), int(table->GetRows().size())) << "the count is this table's";
    // It opens on the user's group, whichever it is, with the user's row shown at once.
    int mine = -1;
    for (size_t i = 0; i < table->GetRows().size(); ++i)
        if (table->GetRows()[i].teamId == nation)
            mine = int(i);
    ASSERT_GE(mine, 0);
    EXPECT_EQ(table->GetGroup(), mine / 4);
    EXPECT_EQ(table->GetFirstRow(), 4 * (mine / 4));
    {
        gvtest::TextFit fit;
        world.Frames(1);
        EXPECT_NE(fit.Find(CDataBase::GetTeamAbbrName(uint16_t(nation))), nullptr) << "the user's row on the first frame";
    }
    // The groups step round from there, by the arrows.
    const int opened = table->GetGroup();
    ASSERT_TRUE(world.TapArea("prev-group"));
    EXPECT_EQ(table->GetGroup(), (opened + groups - 1) % groups);
    EXPECT_EQ(table->GetFirstRow(), 4 * table->GetGroup());
    for (int g = table->GetGroup(); g != 0; g = table->GetGroup())
        ASSERT_TRUE(world.TapArea("next-group"));
    EXPECT_EQ(table->GetGroup(), 0);
    EXPECT_EQ(table->RowNumber(3), 4) << "places within the group";
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
}

TEST_F(ManagerCareer, TheRulesFitTheirPageInEveryLanguage)
{
    for (int language = 0; language < 3; ++language) {
        gvtest::MenuWorld w(language);
        ASSERT_TRUE(w.Ready());
        w.Enter(MENU_ML_RULES);
        auto* rules = w.Screen<CMasterLeagueRulesMenu>(MENU_ML_RULES);
        EXPECT_TRUE(rules->TextFits()) << "language " << language << ": " << rules->GetTextHeight() << " px";
        ASSERT_TRUE(w.TapArea("back"));
        EXPECT_EQ(w.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures

class ManagerShots : public ::testing::TestWithParam<int> {};

TEST_P(ManagerShots, TheCareerScreensInEveryLanguage)
{
    gvtest::MenuWorld world(GetParam(), gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CTournament* t = world.Game()->GetTournament();
    gvtest::StartCompetition(t, CL_MANAGER_CAREER, 69);
    CMasterLeague* ml = CTournament::GetMasterLeague();
    ASSERT_NE(ml, nullptr);
    ManagerCareer::PlayUntil(ml, 2, 1, 7);
    auto shoot = [&](int id, const std::string& name, int mode, int frames) {
        world.Factory()->SetFactoryMode(mode);
        world.Enter(id);
        world.Frames(frames);
        const std::string path = gvtest::ShotPath("manager", GetParam(), name + ".png");
        const gvtest::Picture p = gvtest::ReadLandscape();
        ASSERT_TRUE(gvtest::SavePng(p, path)) << name;
        EXPECT_GT(gvtest::Ink(p), 400) << name << " draws its content";
    };
    shoot(MENU_MASTER_LEAGUE, "hub", FACTORY_MODE_ML_CAREER, 90);
    auto* hub = world.Screen<CMasterLeagueMenu>(MENU_MASTER_LEAGUE);
    hub->SetPage(3);
    hub->SetScroll(150);
    world.Frames(1);
    {
        const gvtest::Picture p = gvtest::ReadLandscape();
        ASSERT_TRUE(gvtest::SavePng(p, gvtest::ShotPath("manager", GetParam(), "hub_scorers.png")));
    }
    // Every page and each popup of the column (the transfer market's too: week 8 is a transfer
    // week), then the competitions' second level.
    EXPECT_EQ(gvtest::HubTextFaults(world, *hub, "manager", GetParam(), {"myclub", "transfer", "competition"}), "");
    ASSERT_TRUE(gvtest::SavePng(gvtest::ReadLandscape(),
                                gvtest::ShotPath("manager", GetParam(), "hub_popup.png")));
    ASSERT_TRUE(world.TapArea("day"));
    EXPECT_EQ(gvtest::FrameTextFaults(world), "") << "a competition's popup";
    hub->SetPopup(nullptr);
    shoot(MENU_ML_CALENDAR, "calendar", FACTORY_MODE_ML_CAREER, 3);
    shoot(MENU_ML_MY_TEAM_INFO, "squad", FACTORY_MODE_ML_CAREER, 3);
    shoot(MENU_ML_TEAM_INFO, "team_record", FACTORY_MODE_ML_LEAGUE, 3);
    shoot(MENU_ML_TEAM_RANK, "table", FACTORY_MODE_ML_LEAGUE, 4);
    shoot(MENU_ML_RULES, "rules", FACTORY_MODE_ML_CAREER, 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, ManagerShots, ::testing::Values(0, 1, 2));

} // namespace
