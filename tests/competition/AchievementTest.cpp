// The achievements: what awards them, the new marks the trophy display shows, and their record
// kept across an exit.
#include "competition/BecomeLegend.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A match as the tests make it up.
struct Facts : IAchievementFacts {
    // The defaults describe a plain match, in which a 1-0 win awards the first win and nothing
    // else. Difficulty 2 is high enough for the possession and hat-trick awards; the table of
    // cases below shows that 1 is too low for possession.
    int difficulty = 2, aiType = 0, matchType = 0, ball = 0, stadium = 0, period = 2, possession = 50;
    bool shootOut = false;
    bool localLink = false, online = false;
    int onlineState = 0, profile = 0;
    int GetDifficulty() override { return difficulty; }
    int GetAIType() override { return aiType; }
    int GetMatchType() override { return matchType; }
    int GetBallType() override { return ball; }
    int GetStadium() override { return stadium; }
    int GetPeriod() override { return period; }
    int GetPossessionPercent() override { return possession; }
    bool IsShootOutWinCounted() override { return shootOut; }
    bool IsLocalLinkMatch() override { return localLink; }
    bool IsOnlineMatch() override { return online; }
    int GetOnlineMatchState() override { return onlineState; }
    int GetOnlineProfileValue() override { return profile; }
    // The pointer is just compared with null, so a test may pass any non-null address as a player;
    // it becomes player 100, who has squad slot 9.
    int GetPlayerId(const CPlayer* p) override { return p ? 100 : -1; }
    int GetSquadSlot(int id) override { return id == 100 ? 9 : -1; }
};

// A tournament and the achievements that keep their record in it. The achievements get no
// tournament argument, yet Load reads the record the tournament holds, so the tournament has to
// exist first. Members are destroyed in reverse order, so the achievements go before the
// tournament and before the facts they were given.
struct AchievementWorld {
    AchievementWorld()
    {
        tournament = std::make_unique<CTournament>();
        achievement = std::make_unique<CMyAchievement>(nullptr);
        achievement->SetFacts(&facts);
        achievement->Load();
    }
    Facts facts;
    std::unique_ptr<CTournament> tournament;
    std::unique_ptr<CMyAchievement> achievement;
};

uint32_t Bit(int n) { return 1u << n; }

// A player career whose honours, round and man of the match the test sets.
class JudgedCareer : public CBecomeLegend {
public:
    std::vector<SeasonResultInfo> honours;
    // Drives GetCurRound: round 38 of 38 when true, round 12 of 38 when false.
    bool seasonOver = true;
    std::vector<SeasonResultInfo> GetResultInfos() override { return honours; }
    uint8_t GetCurRound() override { return seasonOver ? 38 : 12; }
    uint8_t GetTotalRound() override { return 38; }
    int GetDifficult() override { return 2; }
    bool IsWin() override { return false; }
};

// Runs the career as the current competition and owns it.
class CareerTournament : public CTournament {
public:
    using CTournament::CTournament;
    // Takes ownership of the career, so the caller passes one made with new and must not delete
    // it. The ruler held after EnterTournament is deleted before the career takes its place.
    void Run(CBecomeLegend* career)
    {
        EnterTournament(CL_PLAYER_CAREER);
        delete m_pRuler;
        m_pRuler = career;
    }
};

} // namespace

TEST(Achievements, FiveStraightWinsAndCleanSheets)
{
    AchievementWorld w;
    CMyAchievement& a = *w.achievement;
    a.EndMatch(1, 0);
    // Compares the whole mask, so the first 1-0 must award nothing else.
    EXPECT_EQ(a.GetNewAchievements(), Bit(CMyAchievement::ACHIEVEMENT_FIRST_WIN));
    for (int n = 1; n < 4; ++n) a.EndMatch(1, 0);
    EXPECT_FALSE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_FIVE_WINS));
    a.EndMatch(1, 0);
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_FIVE_WINS));
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_FIVE_CLEAN_SHEETS));
    EXPECT_EQ(a.GetRecord().wins, 5);

    // A sixth result pushes out the oldest: the list is judged on the five kept.
    AchievementWorld v;
    CMyAchievement& b = *v.achievement;
    // The defeat fills one of the five places, so the four wins after it are not enough. The 3-1
    // then pushes it out and leaves five wins, each with a goal conceded, hence no clean-sheet
    // award.
    b.EndMatch(0, 2);
    for (int n = 0; n < 4; ++n) b.EndMatch(2, 1);
    EXPECT_FALSE(b.IsAchieved(CMyAchievement::ACHIEVEMENT_FIVE_WINS));
    b.EndMatch(3, 1);
    EXPECT_TRUE(b.IsAchieved(CMyAchievement::ACHIEVEMENT_FIVE_WINS));
    EXPECT_FALSE(b.IsAchieved(CMyAchievement::ACHIEVEMENT_FIVE_CLEAN_SHEETS));
    // The list runs oldest first: entry 0 is now a 2-1, where the lost 0-2 would show 2. The count
    // goes on to 6 although five results are kept.
    EXPECT_EQ(b.GetRecord().lastFive[0].opponent, 1);
    EXPECT_EQ(b.GetRecord().lastFiveCount, 6);
}

TEST(Achievements, WhatEachMatchConditionAwards)
{
    struct Case {
        const char* what;
        void (*set)(Facts&);
        int user, opponent;
        int awarded;  // -1: nothing beyond the first win
    };
    // Near misses stand beside the hits: possession 66 awards and 65 does not, nor does 90 at
    // difficulty 1. A win in period 4 of match type 1 awards, one in period 3 of type 0 does not.
    // The online guest draws 0-0, so that award needs no win.
    const Case cases[] = {
        {"possession above 65", [](Facts& f) { f.possession = 66; }, 1, 0, CMyAchievement::ACHIEVEMENT_POSSESSION},
        {"possession at 65", [](Facts& f) { f.possession = 65; }, 1, 0, -1},
        {"possession at the easy levels", [](Facts& f) { f.possession = 90, f.difficulty = 1; }, 1, 0, -1},
        {"extra time", [](Facts& f) { f.matchType = 1, f.period = 4; }, 2, 1, CMyAchievement::ACHIEVEMENT_EXTRA_TIME_WIN},
        {"extra time where a draw stands", [](Facts& f) { f.period = 3; }, 2, 1, -1},
        {"shoot-out", [](Facts& f) { f.period = 5, f.shootOut = true; }, 1, 0, CMyAchievement::ACHIEVEMENT_SHOOT_OUT_WIN},
        {"online guest", [](Facts& f) { f.online = true, f.onlineState = 2, f.profile = 1; }, 0, 0,
         CMyAchievement::ACHIEVEMENT_ONLINE_SPECIAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AchievementWorld w;
        c.set(w.facts);
        w.achievement->EndMatch(c.user, c.opponent);
        // The whole mask is compared below, so an award too many fails just like a missing one. A
        // won case also earns the first win, which has to be added here.
        uint32_t expected = c.user > c.opponent ? Bit(CMyAchievement::ACHIEVEMENT_FIRST_WIN) : 0;
        if (c.awarded >= 0) expected |= Bit(c.awarded);
        EXPECT_EQ(w.achievement->GetRecord().achieved, expected);
    }
}

TEST(Achievements, CountersOfGoalsLeagueBallsAndStadiums)
{
    AchievementWorld w;
    CMyAchievement& a = *w.achievement;
    // A hat-trick by one player, counted at the higher difficulties.
    CPlayer* scorer = reinterpret_cast<CPlayer*>(&w);
    a.Goal(scorer);
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_FIRST_GOAL));
    a.Goal(scorer);
    EXPECT_FALSE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_HAT_TRICK));
    a.Goal(scorer);
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_HAT_TRICK));
    EXPECT_EQ(a.GetRecord().goals, 3);
    // A multiplayer slot goal outside multiplayer does not count; over either kind of link it does.
    a.Goal(4);
    EXPECT_EQ(a.GetRecord().goals, 3);
    // Each link flag is raised alone, so 3 + 1 + 1 = 5 shows that either is enough on its own.
    w.facts.online = true;
    a.Goal(4);
    w.facts.online = false;
    w.facts.localLink = true;
    a.Goal(4);
    w.facts.localLink = false;
    EXPECT_EQ(a.GetRecord().goals, 5);

    // 250 GV league points at once.
    a.SubmitGVLeagueScore(250);
    // One submission can pass several marks, so all four have to be awarded, not just the highest.
    for (int n : {22, 23, 24, 25}) EXPECT_TRUE(a.IsAchieved(n)) << n;

    // Every ball; every stadium after a training course.
    for (int ball = 0; ball < 12; ++ball) {
        // Ball and stadium run together through 0 to 11, and each match is lost 0-1, so playing is
        // enough and no win is needed.
        w.facts.ball = ball;
        w.facts.stadium = ball;
        a.EndMatch(0, 1);
    }
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ALL_BALLS));
    // Stadium 12 completes 0 to 12, yet the award waits for a finished training course. Course 0
    // alone is enough for it, whereas the training award below also needs course 1.
    w.facts.stadium = 12;
    a.EndMatch(0, 1);
    EXPECT_FALSE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ALL_STADIUMS));
    a.SetTrainingFinished(0, true);
    a.CheckStadiumPlayed();
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ALL_STADIUMS));
    a.UpdateTraining();
    EXPECT_FALSE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_TRAINING));
    a.SetTrainingFinished(1, true);
    a.UpdateTraining();
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_TRAINING));
}

TEST(Achievements, OnlineStreaks)
{
    AchievementWorld w;
    CMyAchievement& a = *w.achievement;
    w.facts.localLink = true;
    // After this defeat, nine draws and nine wins, the last ten results still hold a draw. The
    // tenth win is the twentieth match: ten straight wins, but the defeat is still among the
    // twenty kept, so the unbeaten award waits for one more match.
    a.EndMatch(0, 1);
    for (int n = 0; n < 9; ++n) a.EndMatch(1, 1);
    for (int n = 0; n < 9; ++n) a.EndMatch(2, 0);
    EXPECT_FALSE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ONLINE_WINS));
    a.EndMatch(2, 0);
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ONLINE_WINS));
    EXPECT_FALSE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ONLINE_UNBEATEN));
    a.EndMatch(1, 1);  // the defeat leaves the list of twenty
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ONLINE_UNBEATEN));
    EXPECT_EQ(a.GetRecord().onlineMatches, 21);
    EXPECT_FALSE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_ONLINE_40));
}

TEST(Achievements, NewMarksAreShownOnceAndSurviveAnExit)
{
    gvtest::TempDir dir;
    const std::string path = dir.Path() + "/";
    Facts facts;
    {
        // This block stands for one run of the program: its objects are gone at the end, so the
        // second half knows just what was written to the directory.
        CTournament t(path.c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        CMyAchievement a(nullptr);
        a.SetFacts(&facts);
        a.Load();
        for (int n : {3, 5, 7}) a.SetAchievement(n);
        // Clears the marks up to and including 5, so 3 goes as well and 7 stays. Called with 4 it
        // finds nothing to clear, and with no argument it clears them all.
        a.ResetNewAchievement(5);
        EXPECT_EQ(a.GetNewAchievements(), Bit(7));
        a.ResetNewAchievement(4);
        EXPECT_EQ(a.GetNewAchievements(), Bit(7));
        a.ResetNewAchievement();
        EXPECT_FALSE(a.HasNewAchievement());
        // Earned at the end of a match; the program ends before the trophy display shows it.
        a.EndMatch(1, 0);
        EXPECT_TRUE(a.HasNewAchievement());
    }
    CTournament t(path.c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    CMyAchievement a(nullptr);
    a.Load();
    EXPECT_TRUE(a.IsAchieved(CMyAchievement::ACHIEVEMENT_FIRST_WIN));
    EXPECT_TRUE(a.IsAchieved(7));
    EXPECT_TRUE(a.HasNewAchievement());
    // Achieved and still to be shown are kept apart: 7 is achieved but its mark was cleared, so
    // the first win alone is announced.
    EXPECT_EQ(a.GetNewAchievements(), Bit(CMyAchievement::ACHIEVEMENT_FIRST_WIN));
    EXPECT_EQ(a.GetRecord().wins, 1);
    // Shown and saved: not announced again.
    a.ResetNewAchievement(CMyAchievement::ACHIEVEMENT_FIRST_WIN);
    a.Save();
    CMyAchievement later(nullptr);
    later.Load();
    EXPECT_FALSE(later.HasNewAchievement());
}

TEST(Achievements, HostileCountsInTheRecordStayInTheirLists)
{
    AchievementWorld w;
    AchievementRecord r{};
    r.lastFiveCount = -40;
    r.onlineCount = 0x7FFFFFFF;
    r.achieved = 0xFFFFFFFF;
    r.unshown = 0xFFFFFFFF;
    w.tournament->SetAchiveRecord(r);
    CMyAchievement& a = *w.achievement;
    a.Load();
    // Of the 32 bits set in the record, the low 30 survive the load: 0x3FFFFFFF.
    EXPECT_EQ(a.GetNewAchievements(), (1u << 30) - 1);
    w.facts.localLink = true;
    a.EndMatch(3, 0);
    // The -40 is taken as an empty list, so the new result is number 1 and lands in entry 0. The
    // online count stays at its maximum instead of overflowing, and the result goes into the last
    // of the twenty places.
    EXPECT_EQ(a.GetRecord().lastFiveCount, 1);
    EXPECT_EQ(a.GetRecord().lastFive[0].user, 3);
    EXPECT_EQ(a.GetRecord().onlineCount, 0x7FFFFFFF);
    EXPECT_EQ(a.GetRecord().online[19].user, 3);
}

// The player career's own honours: world player (champions cup with a scoring title), best
// player, and man of the match after any match.
TEST(Achievements, PlayerCareerHonoursAndManOfTheMatch)
{
    using A = CMyAchievement;
    const SeasonResultInfo cup(CL_CHAMPIONS_CUP, CL_CHAMPIONS_CUP, 80, kNoPlayer);
    const SeasonResultInfo scorer(SeasonResultInfo::TOP_SCORER, CL_LEAGUE_ENGLAND, 80, kDBHeroPlayerId);
    const SeasonResultInfo assists(SeasonResultInfo::TOP_ASSISTANT, CL_LEAGUE_ENGLAND, 80, kDBHeroPlayerId);
    const SeasonResultInfo best(SeasonResultInfo::BEST_PLAYER, CL_LEAGUE_ENGLAND, 80, kDBHeroPlayerId);
    struct Case {
        const char* what;
        std::vector<SeasonResultInfo> honours;
        bool seasonOver;
        bool manOfMatch;
        // Bits in neither mask are not checked, as the same honours can bring other awards: the
        // cup with a scoring title also earns the champions cup and top scorer awards, which the
        // next test expects.
        uint32_t earned;
        uint32_t notEarned;
    };
    // The cup comes first in one case and second in the next, so the order of the honours must not
    // matter. World player and best player wait for the last round, whereas man of the match
    // counts in mid-season too.
    const Case cases[] = {
        {"cup and top scorer", {cup, scorer}, true, false, Bit(A::ACHIEVEMENT_WORLD_PLAYER),
         Bit(A::ACHIEVEMENT_BEST_PLAYER) | Bit(A::ACHIEVEMENT_MAN_OF_THE_MATCH)},
        {"cup and top assistant", {assists, cup}, true, false, Bit(A::ACHIEVEMENT_WORLD_PLAYER), 0},
        {"top scorer without the cup", {scorer}, true, false, 0, Bit(A::ACHIEVEMENT_WORLD_PLAYER)},
        {"best player", {best}, true, false, Bit(A::ACHIEVEMENT_BEST_PLAYER), Bit(A::ACHIEVEMENT_WORLD_PLAYER)},
        {"honours before the season's end", {cup, scorer, best}, false, false, 0,
         Bit(A::ACHIEVEMENT_WORLD_PLAYER) | Bit(A::ACHIEVEMENT_BEST_PLAYER)},
        {"man of the match mid-season", {}, false, true, Bit(A::ACHIEVEMENT_MAN_OF_THE_MATCH), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tournament = std::make_unique<CareerTournament>();
        JudgedCareer* career = new JudgedCareer;
        career->honours = c.honours;
        career->seasonOver = c.seasonOver;
        career->SetManOfMatch(c.manOfMatch);
        tournament->Run(career);
        CMyAchievement achievement(nullptr);
        achievement.Load();
        achievement.UpdateAchievementInCupMode();
        for (int n = 0; n < A::ACHIEVEMENT_COUNT; ++n) {
            if (c.earned & Bit(n)) EXPECT_TRUE(achievement.IsAchieved(n)) << n;
            if (c.notEarned & Bit(n)) EXPECT_FALSE(achievement.IsAchieved(n)) << n;
        }
    }
}

// The competition's awards reach the save when earned: the game closed while the trophy display
// announces them (nothing saved after the check) finds them achieved and still to be shown.
TEST(Achievements, ACompetitionsAwardsAreSavedWhenEarned)
{
    using A = CMyAchievement;
    gvtest::TempDir dir;
    const std::string path = dir.Path() + "/";
    const uint32_t earned = Bit(A::ACHIEVEMENT_CHAMPIONS_CUP) | Bit(A::ACHIEVEMENT_WORLD_PLAYER) |
                            Bit(A::ACHIEVEMENT_TOP_SCORER) | Bit(A::ACHIEVEMENT_MAN_OF_THE_MATCH);
    {
        CareerTournament t(path.c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        JudgedCareer* career = new JudgedCareer;
        career->honours = {SeasonResultInfo(CL_CHAMPIONS_CUP, CL_CHAMPIONS_CUP, 80, kNoPlayer),
                           SeasonResultInfo(SeasonResultInfo::TOP_SCORER, CL_LEAGUE_ENGLAND, 80, kDBHeroPlayerId)};
        career->SetManOfMatch(true);
        t.Run(career);
        CMyAchievement a(nullptr);
        a.Load();
        a.UpdateAchievementInCupMode();
        // Fixes the state before the exit, so a difference found after reopening can be put down
        // to the save.
        ASSERT_EQ(a.GetNewAchievements(), earned);
    }
    CTournament t(path.c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    CMyAchievement a(nullptr);
    a.Load();
    // Both masks have to match: checking the achieved one alone would still pass if the
    // announcement were lost.
    EXPECT_EQ(a.GetRecord().achieved, earned);
    EXPECT_EQ(a.GetNewAchievements(), earned);
}
