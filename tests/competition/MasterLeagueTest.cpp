/*
 * Plays manager careers day by day and checks the money, promotion, transfers, releases and saved
 * state that result. A career has to be handed to the tournament before its teams are set up,
 * which the shared fixture does. A day is played with PlayDay and left with GoToNextMatchDay,
 * which also carries out queued transfers and returns 0 once the season is over. A season then
 * ends through Upgrade, Degrade or SameGrade, which opens the next one at the first day.
 */
#include "competition/MasterLeague.h"

#include "competition/CareerWorld.h"
#include "competition/LeagueRuler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A manager career of club 79 (ability 89) in the first league.
struct ManagerCareer : gvtest::CareerWorld {
    static constexpr uint16_t kClub = 79;

    ManagerCareer()
    {
        // The fixture never deletes the career, because the tournament holds it after Run. A test
        // that swaps in another career has to take this one back with Release and delete it.
        career = new CMasterLeague;
        tournament->Run(CL_MANAGER_CAREER, career);
        career->InitTeams(kClub, CL_MANAGER_CAREER);
    }

    // Reads the roster from the database on each call, so a list fetched before a transfer is out
    // of date after it.
    std::vector<uint16_t> Roster(uint16_t team) const
    {
        std::vector<uint16_t> r;
        CDataBase::GetTeamPlayIDs(team, r);
        return r;
    }

    // The season walked with the money the rules promise for each of the user's matches.
    int PlaySeasonCountingMoney(const gvtest::ScoreFn& score)
    {
        // Starts from the money in hand, so the same walk works for a second season. It adds match
        // income only, so the comparison fails if anything else is paid or charged along the way.
        int expected = career->GetMoney();
        // The limit of 400 only guards against a career that never reports its end. A season has
        // 104 match days.
        for (int day = 0; day < 400; ++day) {
            CMatchRuler* r = career->GetCurTypeRuler();
            const bool mine = career->HasMatch() && r && r->HasMatch();
            // The ruler and the side are read before the day is played, while they still describe
            // today's match.
            const bool home = mine && career->IsHomeTeam();
            std::pair<int, int> s{0, 0};
            // Passes the score on to PlayDay and keeps a copy in s, so that the payment can be
            // worked out from the score that was really used.
            const gvtest::ScoreFn keep = [&] { return s = score(); };
            if (gvtest::PlayDay(*career, kClub, keep)) {
                if (s.first > s.second) expected += r->WinAward();
                if (s.first == s.second) expected += r->DrawAward();
                // The user's goals come first in the pair. A 3:0 home win adds WinAward plus three
                // times kHomeGoalMoney, while the same win away pays GoalAward for each goal.
                // Goals also earn money in a draw or a defeat.
                expected += s.first * (home ? CMasterLeague::kHomeGoalMoney : r->GoalAward());
            }
            if (career->GoToNextMatchDay() == 0) break;
        }
        return expected;
    }

    CMasterLeague* career;
};

// The first number is the user's, at home and away alike. A 0:2 defeat scores nothing and so earns
// nothing, which leaves the money of a season lost throughout unchanged.
std::pair<int, int> Win() { return {3, 0}; }
std::pair<int, int> Lose() { return {0, 2}; }

}  // namespace

TEST(MasterLeague, StartsInGradeBWithItsCompetitions)
{
    std::srand(3);
    ManagerCareer w;
    CMasterLeague& c = *w.career;
    EXPECT_EQ(c.GetMoney(), 500);
    EXPECT_TRUE(c.IsGradeB());
    EXPECT_EQ(c.GetSeasonIndex(), 0);
    EXPECT_EQ(c.GetMyTeamId(), ManagerCareer::kClub);
    EXPECT_EQ(c.GetTeamCount(CCalendar::LEAGUE), 12);
    EXPECT_EQ(c.GetTeamCount(CCalendar::LEAGUE_CUP), 32);
    EXPECT_EQ(c.GetTeamCount(CCalendar::CHAMPIONS_CUP), 32);
    EXPECT_FALSE(c.IsInChampionsCup());
    EXPECT_EQ(c.GetSquadStatistics().size(), 21u);
    EXPECT_EQ(c.GetSquadStatistics()[0].score, 550);
    // The national-team days are no match days for a manager.
    EXPECT_EQ(c.GetCalendarType(MatchDate(50, MATCH_DAY_0)), CCalendar::NO_MATCH);
    const std::vector<CalendarItem> items = c.GetCalendarItems();
    // Weeks 0 to 51 with two match days each make 104 entries.
    ASSERT_EQ(items.size(), 104u);
    // Twelve teams meeting twice give 2 * 11 = 22 league days.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const CalendarItem& i) { return i.type == CCalendar::LEAGUE; }), 22);
    // Grades are numbered downwards: 1 is grade B and 0 is grade A.
    EXPECT_EQ(c.GetYearRecrods(0).grade, 1);
    EXPECT_EQ(c.GetYearRecrods(0).GetLeagueType(), CL_LEAGUE_ENGLAND);
}

TEST(MasterLeague, TwoSeasonsUpFromGradeBAndDownFromGradeA)
{
    std::srand(11);
    ManagerCareer w;
    CMasterLeague& c = *w.career;

    // Season 1: every match won, so the club finishes first of grade B and goes up.
    const int money = w.PlaySeasonCountingMoney(Win);
    EXPECT_EQ(c.GetMoney(), money);
    EXPECT_GT(c.GetMoney(), 500);
    EXPECT_EQ(c.GetCurMatchDay(), MatchDate(51, MATCH_DAY_1));
    // After the last day the call returns 0 and the date stays where it is, so calling it again
    // does no harm.
    EXPECT_EQ(c.GoToNextMatchDay(), 0);
    EXPECT_EQ(c.GetCurMatchDay(), MatchDate(51, MATCH_DAY_1));
    // 22 league wins, and five more for a cup of 32 teams that halves each round: 32, 16, 8, 4, 2,
    // 1.
    EXPECT_EQ(c.GetYearRecrods(0).item.wins, 22 + 5);
    EXPECT_EQ(c.GetGameRanked(), CMasterLeague::RANK_UP);
    // The list is copied, so it can still be compared with the new league after Upgrade has
    // rebuilt it.
    const std::vector<GradeItem> items = c.GetUpDownGradeItems();
    ASSERT_EQ(items.size(), 4u);
    // Entries 0 and 1 are the clubs going down from grade A, and entries 2 and 3 are those going
    // up. The champion of grade B comes first of the climbers.
    EXPECT_EQ(items[2].teamId, ManagerCareer::kClub);
    // Besides the grade, this moves the season index on and sets the date back to week 0.
    c.Upgrade();
    EXPECT_FALSE(c.IsGradeB());
    EXPECT_EQ(c.GetSeasonIndex(), 1);
    EXPECT_EQ(c.GetTeamCount(CCalendar::LEAGUE), 20);
    EXPECT_EQ(c.GetTeamCount(CCalendar::LEAGUE_CUP), 32);
    EXPECT_EQ(c.GetCurMatchDay(), MatchDate(0, MATCH_DAY_0));
    EXPECT_EQ(c.GetYearRecrods(1).grade, 0);
    // The clubs that went down from grade A now play in grade B: not in the user's league.
    const std::vector<TeamSortItem>& league = c.GetTeamSorted(CCalendar::LEAGUE);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::none_of(league.begin(), league.end(), [&](const TeamSortItem& t) { return t.teamId == items[size_t(i)].teamId; }));
    // The finished season is kept.
    EXPECT_EQ(c.GetPlayerYearRecord(0).size(), 21u);
    EXPECT_EQ(c.GetYearRecrods(0).leaguePosition, 1);

    // Season 2: every match lost, so the club finishes last of grade A and goes down.
    const int money2 = w.PlaySeasonCountingMoney(Lose);
    EXPECT_EQ(c.GetMoney(), money2);
    // All 38 league matches are lost, but only one cup match, because the first defeat there ends
    // the run.
    EXPECT_EQ(c.GetYearRecrods(1).item.losses, 38 + 1);
    EXPECT_EQ(c.GetGameRanked(), CMasterLeague::RANK_DOWN);
    EXPECT_FALSE(c.IsGameOver());
    // The last club of grade A stands second among the two that go down.
    EXPECT_EQ(c.GetUpDownGradeItems()[1].teamId, ManagerCareer::kClub);
    c.Degrade();
    EXPECT_TRUE(c.IsGradeB());
    EXPECT_EQ(c.GetTeamCount(CCalendar::LEAGUE), 12);
    EXPECT_EQ(c.GetSeasonIndex(), 2);
}

TEST(MasterLeague, FinishingInTheBottomTwoOfGradeBEndsTheCareer)
{
    std::srand(5);
    ManagerCareer w;
    gvtest::PlaySeason(*w.career, ManagerCareer::kClub, Lose);
    EXPECT_EQ(w.career->GetGameRanked(), CMasterLeague::RANK_GAME_OVER);
    EXPECT_TRUE(w.career->IsGameOver());
}

TEST(MasterLeague, MoneyOfAHomeAndAnAwayWin)
{
    std::srand(9);
    ManagerCareer w;
    CMasterLeague& c = *w.career;
    CMatchRuler* league = c.GetTypeRuler(CCalendar::LEAGUE);
    bool sawHome = false, sawAway = false;
    // Runs only until one league win at each kind of venue has been measured, with the season's
    // 104 days as the limit.
    for (int day = 0; day < 104 && !(sawHome && sawAway); ++day) {
        if (c.HasMatch() && c.GetCurMatchType() == CCalendar::LEAGUE && league->HasMatch()) {
            const bool home = c.IsHomeTeam();
            // The money is taken just before the match, so income from earlier days does not enter
            // the difference.
            const int before = c.GetMoney();
            gvtest::PlayDay(c, ManagerCareer::kClub, [] { return std::make_pair(2, 0); });
            // Two home goals bring 200, or 100 each. Away goals are paid at the league's own rate.
            EXPECT_EQ(c.GetMoney() - before, league->WinAward() + (home ? 200 : 2 * league->GoalAward())) << home;
            (home ? sawHome : sawAway) = true;
        } else {
            gvtest::PlayDay(c, ManagerCareer::kClub);
        }
        c.GoToNextMatchDay();
    }
    EXPECT_TRUE(sawHome && sawAway);
}

TEST(MasterLeague, TransfersHappenAtTheNextDayAndOnlyAMoveIsPaid)
{
    std::srand(21);
    ManagerCareer w;
    CMasterLeague& c = *w.career;
    // Three players of other clubs wanted.
    const uint16_t wanted[3] = {100 * 21 + 3, 101 * 21 + 15, 102 * 21 + 20};
    for (uint16_t id : wanted) EXPECT_EQ(c.AddTodoTransfer(id), 1);
    EXPECT_EQ(c.AddTodoTransfer(wanted[0]), 0);
    int price = 0;
    for (uint16_t id : wanted) price += CDataBase::GetPlayerInfo(id)->GetPrice();
    // Queued players count as used money at once, although the account itself is only charged when
    // a move goes through.
    EXPECT_EQ(c.GetUsedMoney(), price);
    EXPECT_EQ(c.GetLeftMoney(), 500 - price);
    c.GoToNextMatchDay();
    EXPECT_TRUE(c.GetTodoTransfers().empty());
    ASSERT_EQ(c.GetTransferResults().size(), 3u);
    int paid = 0;
    const std::vector<uint16_t> roster = w.Roster(ManagerCareer::kClub);
    // Whether a move succeeds is up to the draw. The test therefore checks that each result agrees
    // with the roster and adds up the price of the successful ones only.
    for (const TransferItem& t : c.GetTransferResults()) {
        const bool inClub = std::find(roster.begin(), roster.end(), t.playerId) != roster.end();
        EXPECT_EQ(inClub, t.success) << t.playerId;
        if (t.success) paid += CDataBase::GetPlayerInfo(t.playerId)->GetPrice();
    }
    EXPECT_EQ(c.GetMoney(), 500 - paid);
    // The squad statistics follow the roster.
    EXPECT_EQ(c.GetSquadStatistics().size(), roster.size());

    // A full roster refuses every move: nothing is paid and nothing is recorded as done.
    for (int from = 120; w.Roster(ManagerCareer::kClub).size() < 26; ++from)
        ASSERT_TRUE(w.tournament->TransferPlayerByIndex(from, ManagerCareer::kClub, 20));
    const int before = c.GetMoney();
    // Fills the queue to its limit, so the next request has to return 0 even though that player is
    // not queued yet.
    for (int i = 0; i < CMasterLeague::kMaxTodoTransfers; ++i) EXPECT_EQ(c.AddTodoTransfer(uint16_t(140 * 21 + i)), 1);
    EXPECT_EQ(c.AddTodoTransfer(141 * 21), 0);
    EXPECT_TRUE(c.IsTodoTransferTeamFull());
    c.GoToNextMatchDay();
    EXPECT_EQ(c.GetMoney(), before);
    for (const TransferItem& t : c.GetTransferResults()) EXPECT_FALSE(t.success) << t.playerId;
}

TEST(MasterLeague, ReleasingAPlayerCostsHalfHisPrice)
{
    ManagerCareer w;
    CMasterLeague& c = *w.career;
    const uint16_t id = ManagerCareer::kClub * 21 + 15;
    CPlayerInfo* info = w.tournament->GetPlayerInfo(id);
    // The price lies in two bytes, low byte first: 301 is stored as 45 and 1. An odd price shows
    // that the half is rounded down, 301 / 2 = 150.
    info->record[28] = uint8_t(301 & 0xFF);
    info->record[29] = uint8_t(301 >> 8);
    EXPECT_EQ(c.ReleasePlayer(id), 1);
    EXPECT_EQ(c.GetMoney(), 500 - 150);
    // 0xFFFF marks a player who belongs to no team.
    EXPECT_EQ(w.tournament->GetPlayerCurTeamID(id), 0xFFFF);
    EXPECT_EQ(c.GetSquadStatistics().size(), 20u);
    // A player not in the club is no release and costs nothing.
    EXPECT_EQ(c.ReleasePlayer(id), 0);
    EXPECT_EQ(c.GetMoney(), 350);
}

TEST(MasterLeague, SavedInTheMiddleOfASeasonTheNextDayIsTheSame)
{
    std::srand(17);
    ManagerCareer w;
    CMasterLeague& c = *w.career;
    c.SetTimeType(2);
    c.SetDifficult(3);
    for (int day = 0; day < 41; ++day) {
        gvtest::PlayDay(c, ManagerCareer::kClub);
        c.GoToNextMatchDay();
    }
    // A transfer still waiting at the time of saving has to survive the save as well.
    EXPECT_TRUE(c.AddTodoTransfer(150 * 21 + 4));
    const std::vector<uint8_t> saved = gvtest::SaveBytes(c);
    EXPECT_LE(int(saved.size()), CTournament::GetMatcherRoom(CL_MANAGER_CAREER));

    CMasterLeague* loaded = new CMasterLeague;
    ASSERT_EQ(gvtest::LoadBytes(*loaded, saved), 1);
    // Saving the loaded copy again has to give the same bytes, which also covers values that are
    // not compared one by one, such as the difficulty.
    EXPECT_EQ(gvtest::SaveBytes(*loaded), saved);
    EXPECT_EQ(loaded->GetCurMatchDay(), c.GetCurMatchDay());
    EXPECT_EQ(loaded->GetMoney(), c.GetMoney());
    EXPECT_EQ(loaded->GetTimeType(), 2);

    // The same next days from the same draws. The original plays first; the database then goes
    // back to how it was saved for the copy (the tournament saves it with the career).
    CMemoryStream db(CEditedDataBase::kDataBaseBlockSize);
    // Transfers and played days change the database that both careers share, so its state at the
    // moment of saving is kept next to the career's bytes.
    w.tournament->SaveDataBase(db);
    for (int day = 0; day < 6; ++day) {
        // A fresh seed for each day keeps both runs on the same draws, day by day.
        std::srand(100 + day);
        gvtest::PlayDay(c, ManagerCareer::kClub);
        c.GoToNextMatchDay();
    }
    const std::vector<uint8_t> after = gvtest::SaveBytes(c);
    // The stream stands at its end after writing and must be rewound before it is read.
    db.SetPosition(0);
    w.tournament->LoadDataBase(db);
    // The first career is gone from here on, so neither c nor w.career may be used. Its final
    // bytes were taken above, and the tournament then runs the loaded one.
    delete w.tournament->Release();
    w.tournament->Run(CL_MANAGER_CAREER, loaded);
    for (int day = 0; day < 6; ++day) {
        std::srand(100 + day);
        gvtest::PlayDay(*loaded, ManagerCareer::kClub);
        loaded->GoToNextMatchDay();
    }
    EXPECT_EQ(gvtest::SaveBytes(*loaded), after);
}

TEST(MasterLeague, DamagedSaveIsRefused)
{
    ManagerCareer w;
    std::vector<uint8_t> saved = gvtest::SaveBytes(*w.career);
    CMasterLeague other;
    std::vector<uint8_t> cut(saved.begin(), saved.begin() + long(saved.size() / 2));
    EXPECT_EQ(gvtest::LoadBytes(other, cut), 0);
    // The weeks run from 0 to 51, so 60 is out of range although the length of the save is right.
    saved[1] = 60;  // the week
    EXPECT_EQ(gvtest::LoadBytes(other, saved), 0);
}

TEST(MasterLeague, KeepsTheLastTwentySeasons)
{
    std::srand(2);
    ManagerCareer w;
    CMasterLeague& c = *w.career;
    for (int s = 0; s < 24; ++s) {
        // A few days of each season so that its records hold something of its own.
        for (int day = 0; day < 6; ++day) {
            gvtest::PlayDay(c, ManagerCareer::kClub);
            c.GoToNextMatchDay();
        }
        // Starts the next season in the same grade without playing the current one to its end.
        c.SameGrade();
    }
    EXPECT_EQ(c.GetSeasonIndex(), 24);
    // Seasons 0 to 24 have been opened, and the last twenty of them are 5 to 24.
    EXPECT_EQ(c.GetFirstKeptSeason(), 5);
    // A season that has been dropped can still be asked for: it gives a record without a team and
    // an empty player list.
    EXPECT_EQ(c.GetYearRecrods(4).item.teamId, kNoTeam);
    EXPECT_TRUE(c.GetPlayerYearRecord(4).empty());
    for (int s = 5; s <= 24; ++s) {
        EXPECT_EQ(c.GetYearRecrods(s).item.teamId, ManagerCareer::kClub) << s;
        EXPECT_FALSE(c.GetPlayerYearRecord(s).empty()) << s;
    }
    const std::vector<uint8_t> saved = gvtest::SaveBytes(c);
    CMasterLeague other;
    ASSERT_EQ(gvtest::LoadBytes(other, saved), 1);
    EXPECT_EQ(other.GetSeasonIndex(), 24);
    EXPECT_EQ(other.GetYearRecrods(5).item.teamId, ManagerCareer::kClub);
    EXPECT_EQ(gvtest::SaveBytes(other), saved);
}
