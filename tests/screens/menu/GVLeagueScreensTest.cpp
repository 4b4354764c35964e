// The GV league's screens as a player drives them: the hub's rows in the rounds where they change
// (and what each row opens, by finger and by keys), the match context the hub readies, the
// calendar's two ends, the rules' loop, the question before the online ranking; a league begun
// from the game modes and one match played from the hub; and a picture of each screen in the
// three languages under build/shots/gvleague/.
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/GVLeagueRuler.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/CupTeamSelectionMenu.h"
#include "screens/menu/FactoryModes.h"
#include "screens/menu/GVLeagueMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Hub = CGVLeagueMainMenu;

int FirstClub()
{
    return gvtest::FirstTeam([](int t) { return t >= 69 && t <= 245; });
}

class GVLeague : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    void TearDown() override
    {
        if (CTournament* t = T())
            if (t->IsInTournament())
                t->ExitTournament();
    }
    CTournament* T() { return world.Game()->GetTournament(); }
    CMenuFactory* F() { return world.Factory(); }
    CGVLeagueRuler* L() { return CTournament::GetGVLeague(); }

    // A new league for the first club, walked to a round outside the screens.
    CGVLeagueRuler* StartAt(int round)
    {
        IMatchRuler* r = gvtest::StartCompetition(T(), CL_GV_LEAGUE, FirstClub());
        if (!r)
            return nullptr;
        for (int i = 0; i < round; ++i)
            gvtest::PlayRound(*r, 2, 1);
        // As the club's choice leaves a league it starts.
        T()->SaveTournament();
        return L();
    }

    gvtest::MenuWorld world;
};

// ---------------------------------------------------------------------------------------------
// The hub's rows

struct RoundRows {
    int round;
    std::vector<int> items;
};

const RoundRows kRoundRows[] = {
    {0, {Hub::ITEM_NEXT_MATCH, Hub::ITEM_CALENDAR, Hub::ITEM_RANKING, Hub::ITEM_QUIT}},
    {1, {Hub::ITEM_NEXT_MATCH, Hub::ITEM_CALENDAR, Hub::ITEM_STATISTICS, Hub::ITEM_RANKING, Hub::ITEM_QUIT}},
    {5,
     {Hub::ITEM_NEXT_MATCH, Hub::ITEM_CALENDAR, Hub::ITEM_STATISTICS, Hub::ITEM_CHANGE_CLUB, Hub::ITEM_RANKING,
      Hub::ITEM_QUIT}},
    {7, {Hub::ITEM_NEXT_MATCH, Hub::ITEM_CALENDAR, Hub::ITEM_STATISTICS, Hub::ITEM_RANKING, Hub::ITEM_QUIT}},
    {10,
     {Hub::ITEM_NEXT_MATCH, Hub::ITEM_CALENDAR, Hub::ITEM_STATISTICS, Hub::ITEM_CHANGE_CLUB, Hub::ITEM_RANKING,
      Hub::ITEM_QUIT}},
};

TEST(GVLeagueHubRows, EachRoundShowsItsItemsAndEveryRowMapsBackToItsItem)
{
    for (const RoundRows& c : kRoundRows) {
        int items[Hub::ITEM_COUNT];
        const int n = Hub::VisibleItems(c.round, items);
        EXPECT_EQ(std::vector<int>(items, items + n), c.items) << "round " << c.round;
        for (int row = 0; row < n; ++row)
            EXPECT_EQ(Hub::RowToItem(row, c.round), c.items[size_t(row)]) << "round " << c.round << " row " << row;
        EXPECT_EQ(Hub::RowToItem(n, c.round), -1) << "round " << c.round << ": no item past the last row";
        EXPECT_EQ(Hub::RowToItem(-1, c.round), -1) << "round " << c.round << ": no row highlighted";
        EXPECT_EQ(c.items[size_t(n) - 2], Hub::ITEM_RANKING) << "the ranking stands just above quit";
    }
}

// Where each item leads from the hub.
int ItemTarget(int item)
{
    switch (item) {
    case Hub::ITEM_NEXT_MATCH: return MENU_STRIP_SELECTION;
    case Hub::ITEM_CALENDAR: return MENU_GV_LEAGUE_CALENDAR;
    case Hub::ITEM_STATISTICS: return MENU_STATISTICS;
    case Hub::ITEM_CHANGE_CLUB: return MENU_CUP_TEAM_SELECTION;
    case Hub::ITEM_RANKING: return MENU_SUBMIT_CONFIRM;
    default: return MENU_CONFIRM;
    }
}

TEST_F(GVLeague, EveryRowOnScreenOpensItsItemByFingerAndByKeys)
{
    for (const RoundRows& c : kRoundRows) {
        ASSERT_NE(StartAt(c.round), nullptr);
        ASSERT_EQ(L()->GetCurRound(), c.round);
        for (size_t row = 0; row < c.items.size(); ++row) {
            const std::string where = "round " + std::to_string(c.round) + " row " + std::to_string(row);
            const int target = ItemTarget(c.items[row]);
            world.Enter(MENU_GV_LEAGUE_MAIN);
            world.Frames(2);
            ASSERT_TRUE(world.TapArea(("row" + std::to_string(row)).c_str())) << where;
            EXPECT_EQ(world.CurrentId(), target) << where << " by finger";
            // The keys: the focus starts on the first row of a hub entered afresh (back from the
            // item it would stay on that item's row); down to the row, then Return.
            world.Enter(MENU_GAME_MODE);
            world.Enter(MENU_GV_LEAGUE_MAIN);
            world.Frames(2);
            for (size_t i = 0; i < row; ++i)
                world.Key(GvKey::Down, 1);
            world.Key(GvKey::Return);
            EXPECT_EQ(world.CurrentId(), target) << where << " by keys";
        }
        int x = 0, y = 0;
        world.Enter(MENU_GV_LEAGUE_MAIN);
        EXPECT_FALSE(world.AreaCentre(("row" + std::to_string(c.items.size())).c_str(), x, y))
            << "round " << c.round << ": no row past the last";
        T()->ExitTournament();
    }
}

TEST_F(GVLeague, ConfirmingWithNoRowDoesNothing)
{
    ASSERT_NE(StartAt(1), nullptr);
    world.Enter(MENU_GV_LEAGUE_MAIN);
    auto* hub = world.Screen<Hub>(MENU_GV_LEAGUE_MAIN);
    ASSERT_EQ(hub->GetCurrentItem(), -1);
    hub->GoNext();
    world.Frames(2);
    EXPECT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_NONE);
}

TEST_F(GVLeague, QuitAsksAndYesLeavesTheLeagueForTheGameModes)
{
    ASSERT_NE(StartAt(0), nullptr);
    world.Enter(MENU_GV_LEAGUE_MAIN);
    world.Key(GvKey::Escape);
    ASSERT_EQ(world.CurrentId(), MENU_CONFIRM) << "Escape asks as the quit row does";
    ASSERT_TRUE(world.TapArea("no"));
    ASSERT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("row3"));
    ASSERT_TRUE(world.TapArea("yes"));
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    EXPECT_FALSE(T()->IsInTournament());
}

// ---------------------------------------------------------------------------------------------
// The next match


TEST_F(GVLeague, SetNextMatchFillsTheMatchContextFromTheLeague)
{
    // The league's ball (its weather and time of day are its own).
    const int kBalls[] = {0, 5, 11};
    CDevice* device = world.Game()->GetAIManager()->GetDevice();
    ASSERT_NE(device, nullptr);
    for (const int ball : kBalls) {
        ASSERT_NE(StartAt(3), nullptr);
        L()->SetBallType(ball);
        // What an earlier match left behind.
        device->m_NewMatchInfo.teamId[0] = device->m_NewMatchInfo.teamId[1] = 7;
        device->m_NewMatchInfo.substitutions = 0;
        device->m_NewMatchInfo.kit[0] = 3;
        world.Game()->SetGameMode(5);
        world.Enter(MENU_GV_LEAGUE_MAIN);
        ASSERT_TRUE(world.TapArea("row0"));
        ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
        EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_GV_LEAGUE);
        const Match m = L()->GetCurMatch();
        const _NewMatchInfo& info = device->m_NewMatchInfo;
        const std::string what = "ball " + std::to_string(ball);
        EXPECT_EQ(m.homeTeam, L()->GetMyTeamId()) << what << ": the user plays at home";
        EXPECT_EQ(info.teamId[0], m.homeTeam) << what;
        EXPECT_EQ(info.teamId[1], m.awayTeam) << what;
        EXPECT_EQ(info.stadium, CDataBase::GetTeamHomeStadium(m.homeTeam)) << what;
        EXPECT_EQ(info.weather, L()->GetWeather()) << what;
        EXPECT_EQ(info.night, L()->GetDayNight()) << what;
        EXPECT_EQ(info.ballType, ball) << what;
        EXPECT_EQ(info.substitutions, 3) << what << ": the record starts afresh";
        EXPECT_EQ(info.kit[0], 0) << what;
        EXPECT_EQ(world.Game()->GetGameMode(), 0) << what;
        EXPECT_EQ(F()->GetTeamValue(0).teamId, m.homeTeam) << what;
        EXPECT_EQ(F()->GetTeamValue(1).teamId, m.awayTeam) << what;
        T()->ExitTournament();
    }
}

TEST_F(GVLeague, AClubChangedInTheFifthRoundPlaysTheNextMatch)
{
    ASSERT_NE(StartAt(5), nullptr);
    const int before = L()->GetMyTeamId();
    world.Enter(MENU_GV_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("row3"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    ASSERT_TRUE(world.TapArea("teamnext"));
    ASSERT_TRUE(world.TapArea("choose"));
    ASSERT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
    const int after = L()->GetMyTeamId();
    ASSERT_NE(after, before);
    ASSERT_TRUE(world.TapArea("row0"));
    EXPECT_EQ(world.Game()->GetAIManager()->GetDevice()->m_NewMatchInfo.teamId[0], after);
    EXPECT_EQ(L()->GetCurRound(), 5) << "changing club keeps the round";
}

// ---------------------------------------------------------------------------------------------
// The calendar

TEST_F(GVLeague, TheCalendarStaysBetweenItsTwoEnds)
{
    using Cal = CGVLeagueCalendarMenu;
    ASSERT_NE(StartAt(2), nullptr);
    world.Enter(MENU_GV_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("row1"));
    ASSERT_EQ(world.CurrentId(), MENU_GV_LEAGUE_CALENDAR);
    auto* cal = world.Screen<Cal>(MENU_GV_LEAGUE_CALENDAR);
    EXPECT_EQ(cal->GetScroll(), Cal::kScrollTop);
    EXPECT_FALSE(cal->IsNextShown());

    struct Step {
        int start, dy, expected;
    };
    const Step kSteps[] = {
        {Cal::kScrollTop, 1, Cal::kScrollTop},
        {Cal::kScrollTop, 500, Cal::kScrollTop},
        {Cal::kScrollTop, -100, Cal::kScrollTop - 100},
        {0, -20000, Cal::kScrollBottom},
        {Cal::kScrollBottom, -1, Cal::kScrollBottom},
        {Cal::kScrollBottom, 1, Cal::kScrollBottom + 1},
    };
    for (const Step& s : kSteps) {
        cal->ScrollBy(s.start - cal->GetScroll());
        ASSERT_EQ(cal->GetScroll(), s.start);
        cal->ScrollBy(s.dy);
        EXPECT_EQ(cal->GetScroll(), s.expected) << s.start << " moved by " << s.dy;
    }

    // The keys: up at the top stays, down goes a row on.
    cal->ScrollBy(Cal::kScrollTop - cal->GetScroll());
    world.Key(GvKey::Up, 2);
    EXPECT_EQ(cal->GetScroll(), Cal::kScrollTop);
    world.Key(GvKey::Down, 2);
    EXPECT_EQ(cal->GetScroll(), Cal::kScrollTop - Cal::kKeyStep);
    // A finger dragged up the list shows later rounds; above the top it holds there.
    const int before = cal->GetScroll();
    world.Drag(240, 200, 240, 120, 8, 2);
    EXPECT_LT(cal->GetScroll(), before);
    EXPECT_GE(cal->GetScroll(), before - 80) << "the list moves no further than the finger";
    world.Drag(240, 60, 240, 240, 8, 2);
    EXPECT_EQ(cal->GetScroll(), Cal::kScrollTop);
    // A drag outside the list moves nothing.
    world.Drag(240, 290, 240, 260, 4, 2);
    EXPECT_EQ(cal->GetScroll(), Cal::kScrollTop);
    // Return on the back button, the only one, goes back.
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("row1"));
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
}

// ---------------------------------------------------------------------------------------------
// The rules

TEST_F(GVLeague, TheRulesLoopWithoutAJump)
{
    using Rules = CGVRuleMenu;
    world.Enter(MENU_GV_RULE);
    auto* rules = world.Screen<Rules>(MENU_GV_RULE);
    EXPECT_GT(rules->GetLines(), 3) << "the rules are laid out on entry";
    EXPECT_EQ(rules->GetScroll(), Rules::kScrollStart);

    struct Case {
        int lines, scroll, dy, expected;
    };
    // Ten lines: the loop's period is 16 x 18 = 288, the first copy is gone below -160.
    const Case kCases[] = {
        {10, -159, -1, -160},        // at the edge it stays
        {10, -160, -1, -161 + 288},  // past it, the second copy takes the first one's place
        {10, 0, -1000, -1000 + 3 * 288},
        {10, 100, 200, Rules::kScrollStart}, // a finger cannot pull the text below its start
        {0, 0, -1, -1 + 128},
    };
    for (const Case& c : kCases) {
        rules->SetLines(c.lines);
        rules->ScrollBy(c.scroll - rules->GetScroll());
        ASSERT_EQ(rules->GetScroll(), c.scroll);
        if (c.dy == -1)
            rules->Climb();
        else
            rules->ScrollBy(c.dy);
        EXPECT_EQ(rules->GetScroll(), c.expected) << c.lines << " lines at " << c.scroll << " moved by " << c.dy;
        EXPECT_GE(rules->GetScroll(), -Rules::kLinePitch * c.lines);
    }

    // On screen it climbs a pixel a frame.
    world.Enter(MENU_GV_RULE);
    const int start = rules->GetScroll();
    world.Frames(10);
    EXPECT_EQ(rules->GetScroll(), start - 10);
    // Return goes on to the club's choice, back to the game modes.
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_GV_LEAGUE);
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_GV_RULE);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_NONE);
}

// ---------------------------------------------------------------------------------------------
// The question before the ranking

TEST_F(GVLeague, TheRankingQuestionGoesOnlineOnYesAndBackOnNo)
{
    ASSERT_NE(StartAt(1), nullptr);
    world.Enter(MENU_GV_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("row3"));
    ASSERT_EQ(world.CurrentId(), MENU_SUBMIT_CONFIRM);
    ASSERT_TRUE(world.TapArea("no"));
    EXPECT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("row3"));
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN) << "Escape answers no";
    ASSERT_TRUE(world.TapArea("row3"));
    ASSERT_EQ(world.CurrentId(), MENU_SUBMIT_CONFIRM);
    // Yes opens the online login in the game's look; back there leaves the service and the
    // player is on the question again, which still answers (no frozen screen).
    world.Key(GvKey::Return);
    EXPECT_EQ(world.Game()->GetCorvaneLiveStatus(), CGame::CVL_LOGIN_GVLEAGUE);
    EXPECT_TRUE(world.Game()->IsCVLiveShown());
    world.Frames(2);
    world.Key(GvKey::Escape);
    world.Frames(12);
    EXPECT_EQ(world.Game()->GetCorvaneLiveStatus(), CGame::CVL_NONE);
    EXPECT_FALSE(world.Game()->IsCVLiveShown());
    ASSERT_EQ(world.CurrentId(), MENU_SUBMIT_CONFIRM);
    world.Frames(4);
    ASSERT_TRUE(world.TapArea("no"));
    EXPECT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
}

// ---------------------------------------------------------------------------------------------
// A league begun from the game modes, one match played from its hub

class GVLeagueWalk : public ::testing::TestWithParam<bool> {
protected:
    CGame* G() const { return world.Game(); }
    CTeamManager* TM() const { return G()->GetAIManager()->GetTeamManager(); }
    bool InMatchState() const { return G()->GetCurrenGameState() == CGameState::GS_MATCH; }
    CGSMatchPlaying* Playing() const
    {
        return InMatchState() ? static_cast<CGSMatchPlaying*>(G()->GetCurrenState()) : nullptr;
    }
    // A named area tapped, or the keys that reach it: arrows from where the focus is, then
    // Return.
    void Go(const char* area, int downs = 0)
    {
        if (!GetParam()) {
            ASSERT_TRUE(world.TapArea(area)) << area;
            return;
        }
        for (int i = 0; i < downs; ++i)
            world.Key(GvKey::Down, 1);
        world.Key(GvKey::Return);
    }
    gvtest::MenuWorld world{0, gvtest::MenuWorld::WITH_PICTURES};
};

TEST_P(GVLeagueWalk, FromTheGameModesThroughOneMatchToTheCalendar)
{
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    const bool keys = GetParam();
    const std::string dir = std::string(GV_BINARY_DIR) + "/shots/gvleague/walk-" + (keys ? "keys" : "mouse") + "/";
    std::filesystem::create_directories(dir);
    auto shot = [&](const char* name) { world.Shot(dir + name + ".png"); };
    CTournament* t = G()->GetTournament();
    if (t->HasSaved()) {
        t->EnterTournament(CL_GV_LEAGUE);
        t->ExitTournament();
    }

    world.Enter(MENU_GAME_MODE);
    // The online league's tile: the second of the first row.
    if (keys) {
        world.Key(GvKey::Right, 1);
        world.Key(GvKey::Return);
    } else {
        ASSERT_TRUE(world.TapArea("online"));
    }
    ASSERT_EQ(world.CurrentId(), MENU_GV_RULE);
    world.Frames(20);
    shot("1-rules");
    Go("next");
    ASSERT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    Go("choose");
    ASSERT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
    CGVLeagueRuler* league = CTournament::GetGVLeague();
    ASSERT_NE(league, nullptr);
    ASSERT_EQ(league->GetCurRound(), 0);
    // As a player who wants short matches leaves the league's settings.
    league->SetTimeType(gvtest::kShortestMatch);
    world.Frames(5);
    shot("2-hub-round-0");

    Go("row0");
    ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    Go("next");
    ASSERT_EQ(world.CurrentId(), MENU_START_MATCH);
    Go("start");
    ASSERT_TRUE(world.FramesUntil([&] { return Playing() && Playing()->GetState() == CGameState::STATE_RUNNING; }, 3000))
        << "the match loads";
    EXPECT_EQ(G()->GetAIManager()->GetDevice()->m_NewMatchInfo.matchLength, gvtest::kShortestMatch);
    const int home = TM()->m_Team[0].m_iTeamID;
    EXPECT_EQ(home, league->GetMyTeamId());

    // The match runs by itself; Return through the statistics at half time and the end.
    for (int frame = 0; frame < 120000 && G()->GetCurrenGameState() != CGameState::GS_MENU; ++frame) {
        if (Playing() && Playing()->GetState() == CGameState::STATE_UNDER_MENU && frame % 20 == 0) {
            world.Key(GvKey::Return, 4);
            continue;
        }
        if (TM()->GetMatchState() == MATCH_STATE_WALKON && frame % 30 == 0) {
            G()->KeyEvent(GvKey::Return, true);
            world.Frames(1);
            G()->KeyEvent(GvKey::Return, false);
        }
        // The user's restarts are taken with the pass key.
        if (frame % 25 == 0) {
            G()->KeyEvent('j', true);
            world.Frames(2);
            G()->KeyEvent('j', false);
        }
        world.Frames(1);
    }
    for (int i = 0; i < 100 && world.CurrentId() != MENU_GV_LEAGUE_MAIN; ++i)
        world.Key(GvKey::Return, 4);
    ASSERT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN) << "the match ends on the hub";
    ASSERT_EQ(league->GetCurRound(), 1);
    const MatchResult played = league->GetMatchResults()[0][0];
    EXPECT_TRUE(played.IsPlayed());
    const int expectedScore = (played.homeGoals > played.awayGoals ? 5 : played.homeGoals == played.awayGoals ? 3 : 0) +
                              played.homeGoals;
    EXPECT_EQ(league->GetGVLeagueScore(), expectedScore);
    world.Frames(40);
    shot("3-hub-round-1");

    // Round 1 shows the statistics row: the calendar is still the second.
    Go("row1", 1);
    ASSERT_EQ(world.CurrentId(), MENU_GV_LEAGUE_CALENDAR);
    world.Frames(2);
    shot("4-calendar");
    if (keys)
        world.Key(GvKey::Escape);
    else
        ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_GV_LEAGUE_MAIN);
    t->ExitTournament();
}

INSTANTIATE_TEST_SUITE_P(Input, GVLeagueWalk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "keys" : "mouse"; });

// ---------------------------------------------------------------------------------------------
// Pictures

class GVLeagueShots : public ::testing::TestWithParam<int> {};

TEST_P(GVLeagueShots, EveryScreenInEachLanguage)
{
    const int language = GetParam();
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    const std::string dir = gvtest::ShotDir("gvleague", language);
    auto shot = [&](const std::string& name) { EXPECT_TRUE(world.Shot(dir + name + ".png")) << name; };
    CTournament* t = world.Game()->GetTournament();

    world.Enter(MENU_GV_RULE);
    world.Frames(120);
    shot("042-rules");
    IMatchRuler* r = gvtest::StartCompetition(t, CL_GV_LEAGUE, FirstClub());
    ASSERT_NE(r, nullptr);
    world.Enter(MENU_GV_LEAGUE_MAIN);
    world.Frames(3);
    shot("035-hub-round-0");
    const int scores[5][2] = {{3, 1}, {0, 0}, {1, 2}, {4, 0}, {2, 2}};
    for (const auto& s : scores)
        gvtest::PlayRound(*r, s[0], s[1]);
    world.Enter(MENU_GV_LEAGUE_MAIN);
    world.Key(GvKey::Down, 2);
    world.Frames(40);
    shot("035-hub-round-5");
    world.Enter(MENU_GV_LEAGUE_CALENDAR);
    world.Frames(2);
    shot("036-calendar");
    world.Enter(MENU_SUBMIT_CONFIRM);
    world.Frames(2);
    shot("043-submit-confirm");
    // Yes: the online login in the game's look.
    world.Key(GvKey::Return);
    world.Frames(3);
    shot("043-online-login");
    world.Key(GvKey::Escape);
    world.Frames(12);
    t->ExitTournament();
}

INSTANTIATE_TEST_SUITE_P(Languages, GVLeagueShots, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace
