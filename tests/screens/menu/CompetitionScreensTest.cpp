// The screens that close a round, a competition and a career's season, driven as a player drives
// them over competitions set up through the rulers: what each shows against the ruler, where next
// leads, what it saves.
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"
#include "screens/menu/CompetitionResultsMenus.h"
#include "screens/menu/CompetitionTexts.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/GameOverMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/RoundResultsMenu.h"
#include "screens/menu/SeasonResultMenus.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets a competition up through the tournament object, hands the user's match over with a chosen
// score, then enters a screen by its id and steers it with taps, keys and frames. The expected
// values come from the ruler itself, so a test reads them before it taps next, which may close the
// round or the season. The fixture's two walks build on each other: one stops with a round still
// open, the other carries on from there through the screens. The career tests derive from the same
// fixture but start a manager career instead.
class CompetitionScreens : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use world
    // without checking it again.
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CTournament* T() { return world.Game()->GetTournament(); }
    // Looked up on each call, not kept, so a test always talks to the ruler that is current at
    // that moment.
    IMatchRuler* R() { return CTournament::GetCurTournament(); }

    // A Spanish league for its first club, walked to the first round the user plays after skip
    // rounds, the user's match of that round handed over with the score.
    IMatchRuler* LeagueAt(int skip, int userGoals, int opponentGoals)
    {
        const int club = gvtest::FirstTeam([](int t) { return CTeamGroup::IsSpanish(t); });
        IMatchRuler* r = gvtest::StartCompetition(T(), CL_LEAGUE_SPAIN, club);
        if (!r)
            return nullptr;
        // Here skip counts rounds closed, not matches played: PlayRound moves on even when the
        // user has no match in a round.
        for (int i = 0; i < skip; ++i)
            gvtest::PlayRound(*r, userGoals, opponentGoals);
        // The condition does the work: the first successful hand-over records the match and ends
        // the loop with that round still open, which is what the round-results screen needs. The
        // round check stops the walk if the competition runs out first.
        while (!gvtest::HandOverUserMatch(*r, userGoals, opponentGoals) && r->GetCurRound() < r->GetTotalRound())
            r->GotoNextRound();
        return r;
    }

    // Walks the competition through the round-results screen until it leaves for another
    // screen than the hub, the user's matches all ending with the score.
    void PlayThroughScreens(int userGoals, int opponentGoals)
    {
        // The bound keeps the test from hanging if the screens return to the hub for ever. Rounds
        // without a user match use up a turn too.
        for (int guard = 0; guard < 80; ++guard) {
            IMatchRuler* r = R();
            if (!gvtest::HandOverUserMatch(*r, userGoals, opponentGoals)) {
                // A round the user sits out is closed directly on the ruler, without entering the
                // screen. If that was the last round the walk ends here, and the current screen
                // stays whatever it was.
                r->GotoNextRound();
                if (r->GetCurRound() >= r->GetTotalRound())
                    return;
                continue;
            }
            world.Enter(MENU_ALL_MATCH_RESULT);
            // A fatal assertion in a helper leaves only the helper; the caller goes on to its own
            // check of the current screen.
            ASSERT_TRUE(world.TapArea("next"));
            if (world.CurrentId() != MENU_CUP_LEAGUE_MAIN)
                return;
        }
    }

    gvtest::MenuWorld world;
};

// ---------------------------------------------------------------------------------------------
// Round results

TEST_F(CompetitionScreens, TheRoundResultsShowTheRulersRoundAndNextClosesAndSavesIt)
{
    // Three rounds are closed and the next match the user plays is handed over 2-1, its round left
    // open for the screen to close.
    IMatchRuler* r = LeagueAt(3, 2, 1);
    ASSERT_NE(r, nullptr);
    const int round = r->GetCurRound();
    // Copied while the round is open, because next moves the ruler on and its current round's
    // results are then those of another round.
    const MatchResultList results = r->GetCurRoundMatchResults();
    world.Enter(MENU_ALL_MATCH_RESULT);
    auto* screen = world.Screen<CAllMatchResultMenu>(MENU_ALL_MATCH_RESULT);
    // Fatal, since the loop below indexes the screen's rows by the ruler's count.
    ASSERT_EQ(screen->GetResultCount(), int(results.size()));
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(screen->GetHomeTeam(int(i)), results[i].homeTeam);
        EXPECT_EQ(screen->GetAwayTeam(int(i)), results[i].awayTeam);
        EXPECT_EQ(screen->GetHomeGoals(int(i)), results[i].homeGoals);
        EXPECT_EQ(screen->GetAwayGoals(int(i)), results[i].awayGoals);
    }
    EXPECT_FALSE(screen->ShowsGroupSlots()) << "a league's round has no group headers";
    EXPECT_FALSE(screen->IsBackShown());
    // Auto-save is on and earlier rounds have already been closed on the ruler, yet nothing is
    // saved; the save found below therefore comes from leaving this screen.
    EXPECT_FALSE(T()->HasSaved(CL_LEAGUE_SPAIN));
    // The Return key does the same as tapping next.
    world.Key(GvKey::Return);
    EXPECT_EQ(r->GetCurRound(), round + 1);
    EXPECT_TRUE(T()->HasSaved(CL_LEAGUE_SPAIN)) << "the round is saved as it closes";
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
}

TEST_F(CompetitionScreens, TheRoundResultsClimbByThemselvesFollowTheFingerAndComeInAgainFromBelow)
{
    ASSERT_NE(LeagueAt(1, 1, 1), nullptr);
    world.Enter(MENU_ALL_MATCH_RESULT);
    auto* screen = world.Screen<CAllMatchResultMenu>(MENU_ALL_MATCH_RESULT);
    const int start = screen->GetScrollY();
    world.Frames(10);
    // The list climbs one pixel a frame, so ten frames take ten off the scroll.
    EXPECT_EQ(screen->GetScrollY(), start - 10);
    // A finger drags the list down by 30 px.
    g_mouseX = 240;
    g_mouseY = 120;
    g_bMousePressed = true;
    // The first frame with the finger down only takes hold of the list, so the reference position
    // is read after it.
    world.Frames(1);
    const int before = screen->GetScrollY();
    g_mouseY = 150;
    world.Frames(1);
    // The finger went from 120 to 150. The difference is exactly 30, so the list's own climb rests
    // while it is held.
    EXPECT_EQ(screen->GetScrollY(), before + 30);
    g_bMousePressed = false;
    world.Frames(1);
    // Once the last line has climbed past the top, the list comes in from below.
    const int climb = 35 * screen->GetResultCount();
    // Each result takes 35 pixels, so ten results would end the loop at a scroll of -350. The 400
    // extra frames cover the way from the start offset down to zero, and bound the loop if the
    // list never gets there.
    for (int i = 0; i < climb + 400 && screen->GetScrollY() >= -climb + 1; ++i)
        world.Frames(1);
    // One more frame makes the list start over.
    world.Frames(1);
    EXPECT_GT(screen->GetScrollY(), 0);
    EXPECT_LE(screen->GetScrollY(), screen->GetStartOffset());
}

TEST_F(CompetitionScreens, ACupsGroupRoundShowsItsResultsInGroupPairs)
{
    const int nation = gvtest::FirstTeam([](int t) { return CTeamGroup::IsEurope(t); });
    IMatchRuler* r = gvtest::StartCompetition(T(), CL_WORLD_CUP, nation);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(gvtest::HandOverUserMatch(*r, 1, 0));
    world.Enter(MENU_ALL_MATCH_RESULT);
    auto* screen = world.Screen<CAllMatchResultMenu>(MENU_ALL_MATCH_RESULT);
    EXPECT_TRUE(screen->ShowsGroupSlots());
    EXPECT_EQ(screen->GetResultCount(), int(r->GetCurRoundMatchResults().size()));
    EXPECT_EQ(screen->GetResultCount(), 16) << "eight groups of two matches";
}

// ---------------------------------------------------------------------------------------------
// A won league: trophies, then the results

TEST_F(CompetitionScreens, AWonLeagueEndsOnItsTrophiesWhichAreStoredThenOnTheFinalTable)
{
    // Winning every match 9-0 takes the league. Both calls get the same score because the walk
    // begins with the round that LeagueAt left open.
    ASSERT_NE(LeagueAt(0, 9, 0), nullptr);
    PlayThroughScreens(9, 0);
    ASSERT_EQ(world.CurrentId(), MENU_SEASON_TROPHIES);
    auto* trophies = world.Screen<CGameSeasonResultsMenu>(MENU_SEASON_TROPHIES);
    // Kept as a copy, as the pages and the stored trophies are compared with it after the screen
    // has been left.
    const std::vector<SeasonResultInfo> honours = R()->GetResultInfos();
    ASSERT_FALSE(honours.empty());
    ASSERT_EQ(trophies->GetHonours().size(), honours.size());
    EXPECT_EQ(trophies->GetHonourKind(), honours.front().kind);
    // The button kind is 2 while another page follows and 0 on the last: three honours give 2, 2,
    // 0.
    EXPECT_EQ(trophies->GetNextButtonKind(), honours.size() > 1 ? 2 : 0);
    // Starts at page 1 since the first page is checked above; with a single honour the loop does
    // not run.
    for (size_t page = 1; page < honours.size(); ++page) {
        ASSERT_TRUE(world.TapArea("next"));
        EXPECT_EQ(trophies->GetHonourIndex(), int(page));
        EXPECT_EQ(trophies->GetNextButtonKind(), page + 1 == honours.size() ? 0 : 2);
        EXPECT_FALSE(T()->HasTrophy(CL_LEAGUE_SPAIN)) << "stored only after the last page";
    }
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_GAME_RESULTS);
    for (const SeasonResultInfo& h : honours) {
        EXPECT_TRUE(T()->HasTrophy(h.kind)) << h.kind;
        // The ruler's values are cut to a byte before they are compared with the trophy's record.
        EXPECT_EQ(T()->GetTrophyInfo(h.kind).teamId, uint8_t(R()->GetMyTeamId()));
        EXPECT_EQ(T()->GetTrophyInfo(h.kind).difficulty, uint8_t(R()->GetDifficult()));
    }
    // The head of the save holds them: reading the save back keeps them.
    T()->Load();
    EXPECT_TRUE(T()->HasTrophy(CL_LEAGUE_SPAIN));

    auto* results = world.Screen<CGameResultsMenu>(MENU_GAME_RESULTS);
    EXPECT_TRUE(results->IsWon());
    ASSERT_EQ(results->GetTable().size(), R()->GetTeamSorted().size());
    EXPECT_EQ(results->GetTable().front().teamId, R()->GetMyTeamId());
    char line[160];
    results->GetStandingLine(line, sizeof line);
    // The text is looked up by its id, so the check doesn't depend on the wording, and searched
    // for within the line, which may hold more.
    EXPECT_NE(std::string(line).find(StringInGame::GetText(1366)), std::string::npos) << line;
    // The table scrolls within its range, by the arrows and the keys.
    EXPECT_LT(results->GetScrollMin(), 0);
    ASSERT_TRUE(world.TapArea("down"));
    // Scrolling down makes the position negative, one row for each tap.
    EXPECT_EQ(results->GetScrollY(), -CGameResultsMenu::kRowPitch);
    ASSERT_TRUE(world.TapArea("up"));
    // The first tap up returns to the top; this second one must not push the table past it.
    ASSERT_TRUE(world.TapArea("up"));
    EXPECT_EQ(results->GetScrollY(), 0);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
}

TEST_F(CompetitionScreens, ALostLeagueGoesToItsResultsWithThePlaceReached)
{
    ASSERT_NE(LeagueAt(0, 0, 9), nullptr);
    PlayThroughScreens(0, 9);
    ASSERT_EQ(world.CurrentId(), MENU_GAME_RESULTS);
    auto* results = world.Screen<CGameResultsMenu>(MENU_GAME_RESULTS);
    EXPECT_FALSE(results->IsWon());
    // The place is the row's index plus one, so the fifth row is place 5; 0 would mean the club is
    // not in the table.
    int place = 0;
    for (size_t i = 0; i < results->GetTable().size(); ++i)
        if (results->GetTable()[i].teamId == R()->GetMyTeamId())
            place = int(i) + 1;
    char line[160];
    results->GetStandingLine(line, sizeof line);
    EXPECT_NE(std::string(line).find(StringInGame::GetText(120) + std::string(" ") + std::to_string(place)), std::string::npos)
        << line;
    // Read before the tap, which may change the ruler's state. A lost league is not taken to end
    // the game: the ruler decides which of the two screens must follow.
    const bool over = R()->IsGameOver() && !R()->IsWin();
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), over ? MENU_GAME_OVER : MENU_CUP_LEAGUE_MAIN);
}

// ---------------------------------------------------------------------------------------------
// A cup lost in its groups

TEST_F(CompetitionScreens, ACupLostInItsGroupsSaysSoAndEndsOnTheLosersScreen)
{
    const int nation = gvtest::FirstTeam([](int t) { return CTeamGroup::IsEurope(t); });
    ASSERT_NE(gvtest::StartCompetition(T(), CL_WORLD_CUP, nation), nullptr);
    // Losing each group match 0-5 puts the nation out before the knockout rounds.
    PlayThroughScreens(0, 5);
    ASSERT_EQ(world.CurrentId(), MENU_GAME_RESULTS);
    EXPECT_TRUE(R()->IsGameOver());
    auto* results = world.Screen<CGameResultsMenu>(MENU_GAME_RESULTS);
    char line[160];
    results->GetStandingLine(line, sizeof line);
    EXPECT_NE(std::string(line).find(StringInGame::GetText(1837)), std::string::npos) << line;
    EXPECT_EQ(R()->GetMyResults().size(), 3u) << "three group matches listed";
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_GAME_OVER);
    auto* over = world.Screen<CGameOverMenu>(MENU_GAME_OVER);
    std::vector<uint16_t> roster;
    T()->GetTeamPlayIDs(nation, roster);
    // Index 10, the eleventh player of the roster, is read next.
    ASSERT_GT(roster.size(), 10u);
    EXPECT_EQ(over->GetShownPlayer(), roster[10]);
    EXPECT_LT(over->GetAnimFrame(), 0) << "the angry animation plays first";
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
}

// ---------------------------------------------------------------------------------------------
// Texts shared by the result screens

TEST(CompetitionTexts, StagesAndRatesReadAsTheScreensShowThem)
{
    // Stages 0 to 5 run on from text 1851, so stage 5 gives 1856; values outside the table fall
    // back to 1828.
    EXPECT_EQ(CompetitionTexts::LeagueCupStage(0), 1851);
    EXPECT_EQ(CompetitionTexts::LeagueCupStage(5), 1856);
    EXPECT_EQ(CompetitionTexts::LeagueCupStage(6), 1828) << "past the table: no text of the table";
    EXPECT_EQ(CompetitionTexts::LeagueCupStage(255), 1828) << "no league cup played";
    EXPECT_EQ(CompetitionTexts::ChampionsCupStage(255), 1828);
    EXPECT_EQ(CompetitionTexts::ChampionsCupStage(3), 1852) << "out in the groups, not in the final";
    EXPECT_EQ(CompetitionTexts::ChampionsCupStage(12), 1855);
    EXPECT_EQ(CompetitionTexts::HonourName(CL_LEAGUE_SPAIN), 47 + CL_LEAGUE_SPAIN);
    EXPECT_EQ(CompetitionTexts::HonourName(SeasonResultInfo::TOP_SCORER), CompetitionTexts::TEXT_TOP_SCORER);
    EXPECT_EQ(CompetitionTexts::CompetitionName(CL_MANAGER_CAREER), 63);
    char rate[32];
    // The rate is in hundredths of a percent: 5400 is 54%, and 5417 is 54 and 17 hundredths.
    CompetitionTexts::WinRate(rate, sizeof rate, 5400, false);
    EXPECT_STREQ(rate, "54%");
    CompetitionTexts::WinRate(rate, sizeof rate, 0, true);
    EXPECT_STREQ(rate, "0%");
    CompetitionTexts::WinRate(rate, sizeof rate, 5417, false);
    // Only the two ends are compared, which leaves the separator between them open.
    EXPECT_EQ(std::string(rate).substr(0, 2), "54");
    EXPECT_EQ(std::string(rate).substr(std::string(rate).size() - 3), "17%");
    CompetitionTexts::SeasonLabel(rate, sizeof rate, 0, true);
    EXPECT_STREQ(rate, "2009 - 2010");
}

// ---------------------------------------------------------------------------------------------
// The manager career's season screens

class CareerSeasonScreens : public CompetitionScreens {
protected:
    // Entering comes first, because it selects the competition that the next two calls create and
    // give its club. Unlike StartCompetition, this leaves auto-save as it is and returns the
    // career's own ruler.
    CMasterLeague* StartCareer()
    {
        const int club = gvtest::FirstTeam([](int t) { return CTeamGroup::IsSpanish(t); });
        T()->EnterTournament(CL_MANAGER_CAREER);
        T()->NewTournament();
        T()->InitTournament(uint16_t(club));
        return CTournament::GetMasterLeague();
    }
};

TEST_F(CareerSeasonScreens, TheFirstSeasonsViewerHasNoArrowsAndBackReturnsToTheHub)
{
    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    world.Enter(MENU_SEASON_RESULT);
    auto* viewer = world.Screen<CSeasonResultMenu>(MENU_SEASON_RESULT);
    EXPECT_EQ(viewer->GetLatestSeason(), 0);
    EXPECT_EQ(viewer->GetTouchVariant(), 0) << "no season arrows in the first season";
    EXPECT_EQ(viewer->GetShownTeam(), career->GetMyTeamId());
    // With one season there is nowhere to move, so both calls must leave the shown season at 0.
    viewer->OnItemMoveLeft();
    viewer->OnItemMoveRight();
    EXPECT_EQ(viewer->GetShownSeason(), 0);
    EXPECT_FALSE(viewer->IsCupInGroups()) << "a club out of the champions cup is never grouped";
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST_F(CareerSeasonScreens, TheSummaryKeepsOnlyPersonalTitlesAndClimbsAgainFromBelow)
{
    ASSERT_NE(StartCareer(), nullptr);
    world.Enter(MENU_FINAL_SEASON_RESULT);
    auto* summary = world.Screen<CFinalSeasonResultMenu>(MENU_FINAL_SEASON_RESULT);
    for (const SeasonResultInfo& s : summary->GetTitles())
        EXPECT_TRUE(s.kind >= 15 && s.kind <= 19) << s.kind;
    const int height = summary->GetTextHeight();
    // This scroll has the opposite sign to the round results: it turns negative when the text
    // starts again from below. The height plus two frames bounds the wait.
    for (int i = 0; i < height + 2 && summary->GetScrollY() >= 0; ++i)
        world.Frames(1);
    EXPECT_LT(summary->GetScrollY(), 0) << "the text came in again from below";
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_UP_DOWN_GRADE);
}

TEST_F(CareerSeasonScreens, PromotionAndRelegationShowFourClubsAndNextAppliesTheUsersOutcome)
{
    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    world.Enter(MENU_UP_DOWN_GRADE);
    auto* grades = world.Screen<CUpDownGradeMenu>(MENU_UP_DOWN_GRADE);
    // Two clubs going down, two coming up (the career draws its list once; asking it again would
    // draw another).
    ASSERT_EQ(grades->GetGradeItems().size(), 4u);
    for (const CUpDownGradeMenu::Entry& e : grades->GetGradeItems())
        EXPECT_NE(e.teamId, kNoTeam);
    // Rank and season are taken before next, which applies the outcome and may start a new season.
    const int ranked = career->GetGameRanked();
    const int season = career->GetSeasonIndex();
    ASSERT_TRUE(world.TapArea("next"));
    // The test accepts either outcome, since the rank decides whether the career ends or goes on.
    if (ranked == CMasterLeague::RANK_GAME_OVER) {
        EXPECT_EQ(world.CurrentId(), MENU_GAME_OVER);
    } else {
        EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
        EXPECT_EQ(career->GetSeasonIndex(), season + 1) << "the next season has started";
    }
}

} // namespace
