// Whole matches through the headless runner: the same command gives the same bytes, a match does
// not depend on what was played before it, and a match and its home/away swap both end sanely.
#include "MatchJson.h"
#include "MatchRecording.h"
#include "MatchRunner.h"

#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamFormation.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "shell/Game.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

namespace {

// The shortest match length: the fewest ticks for a whole match.
constexpr int kShortLength = 4;

} // namespace

TEST(MatchRunnerCommand, TheSameCommandTwiceGivesTheSameBytes)
{
    const std::string command = std::string(GV_BINARY_DIR) + "/tools/gvmatch --data " + GV_GAME_DIR +
                                " --home 3 --away 80 --seed 11 --length 4 --matches 3 2>/dev/null";
    int first = 0, second = 0;
    const std::string a = RunCommand(command, &first);
    const std::string b = RunCommand(command, &second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(a, b);
    // One line per match, seeds counting up from the first.
    size_t lines = 0, pos = 0;
    for (int seed = 11; seed < 14; ++seed) {
        const size_t end = a.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        const std::string line = a.substr(pos, end - pos);
        EXPECT_EQ(line.rfind("{\"seed\":" + std::to_string(seed) + ",", 0), 0u) << line.substr(0, 40);
        EXPECT_EQ(line.find("stalled"), std::string::npos);
        EXPECT_NE(line.find("\"trace\":\""), std::string::npos);
        pos = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(pos, a.size());
}

TEST(MatchRunnerCommand, RefusesBadArguments)
{
    const std::string gvmatch = std::string(GV_BINARY_DIR) + "/tools/gvmatch --data " + GV_GAME_DIR;
    for (const char* args : {"", " --home 1 --away 2", " --home 1 --away 2 --seed x", " --home 1 --away 2 --seed 1 --length 5",
                             " --home 1 --away 999 --seed 1", " --home 1 --away 2 --seed 1 --weather -1",
                             " --home 1 --away 2 --seed 1 --bogus"}) {
        int status = 0;
        const std::string out = RunCommand(gvmatch + args + " 2>/dev/null", &status);
        EXPECT_NE(status, 0) << args;
        EXPECT_TRUE(out.empty()) << args;
    }
}

class MatchRunnerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runner = new CMatchRunner;
        ASSERT_TRUE(s_runner->Start(GV_GAME_DIR)) << s_runner->Error();
    }
    static void TearDownTestSuite()
    {
        delete s_runner;
        s_runner = nullptr;
    }
    static CMatchRunner* s_runner;
};
CMatchRunner* MatchRunnerTest::s_runner = nullptr;

TEST_F(MatchRunnerTest, AMatchDoesNotDependOnTheMatchesBeforeItNorOnKeepingItsFrames)
{
    MatchSettings settings;
    settings.home = 12;
    settings.away = 140;
    settings.length = kShortLength;
    settings.seed = 5;
    CMatchRecording rec;
    ASSERT_TRUE(s_runner->Play(settings, rec)) << s_runner->Error();
    const std::string first = MatchJsonLine(settings, rec, false);
    settings.seed = 6;
    ASSERT_TRUE(s_runner->Play(settings, rec)) << s_runner->Error();
    EXPECT_NE(MatchJsonLine(settings, rec, false), first);
    // Nor on whether the recording keeps every frame: the line reads the last one only.
    settings.seed = 5;
    rec.KeepFrames(false);
    ASSERT_TRUE(s_runner->Play(settings, rec)) << s_runner->Error();
    EXPECT_EQ(MatchJsonLine(settings, rec, false), first);
    EXPECT_TRUE(rec.Frames().empty());
    EXPECT_GT(rec.Ticks(), 0);
}

TEST_F(MatchRunnerTest, AMatchAndItsHomeAwaySwapAreBothSane)
{
    for (const auto& [home, away] : {std::pair{20, 75}, std::pair{75, 20}}) {
        SCOPED_TRACE(std::to_string(home) + " v " + std::to_string(away));
        MatchSettings settings;
        settings.home = home;
        settings.away = away;
        settings.length = kShortLength;
        settings.seed = 42;
        CMatchRecording rec;
        ASSERT_TRUE(s_runner->Play(settings, rec)) << s_runner->Error();
        CTeamManager* tm = s_runner->AIManager()->GetTeamManager();
        EXPECT_EQ(tm->m_Team[0].m_iTeamID, home);
        EXPECT_EQ(tm->m_Team[1].m_iTeamID, away);
        EXPECT_EQ(rec.Periods(), PERIOD_SECOND_HALF);
        EXPECT_FALSE(rec.HadShootOut());
        // The whole of normal time was played, and not much more.
        const int step = 300;
        EXPECT_GE(rec.Frames().back().clock, CTeamManager::kSecondHalfEnd);
        EXPECT_GE(rec.Ticks(), CTeamManager::kSecondHalfEnd / step);
        // Every restart is taken well within half a minute of ticks.
        EXPECT_LE(rec.LongestRestartTicks(), 600);
        for (int side = 0; side < 2; ++side) {
            EXPECT_LE(rec.Goals(side), 12);
            EXPECT_GE(rec.Stats(side).passes, 1);
            EXPECT_GE(rec.Stats(side).shots, rec.Stats(side).shotsOnTarget);
        }
        // Once the walk-on is over everybody stays on or near the pitch; a player sent off or
        // substituted waits beside it, and a ball kicked out may land among the stands (one struck
        // hard over the bar rolls on some 28 m behind the goal line before the goal kick is set).
        for (const MatchFrame& f : rec.Frames()) {
            if (f.matchState == MATCH_STATE_WALKON)
                continue;
            ASSERT_LE(std::abs(f.ball[0]), 220000);
            ASSERT_LE(std::abs(f.ball[2]), 200000);
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < 11; ++i) {
                    ASSERT_LE(std::abs(f.player[side][i][0]), 160000) << side << "." << i;
                    ASSERT_LE(std::abs(f.player[side][i][1]), 125000) << side << "." << i;
                }
        }
        // Every goal is in the events, on the right side.
        int goals[2] = {};
        for (const MatchEvent& e : rec.Events())
            if (e.kind == EVENT_GOAL) {
                ASSERT_TRUE(e.side == 0 || e.side == 1);
                ++goals[e.side];
            }
        EXPECT_EQ(goals[0], rec.Goals(0));
        EXPECT_EQ(goals[1], rec.Goals(1));
    }
}

TEST_F(MatchRunnerTest, SidesKeepTheirFormationsLinesOverAMatch)
{
    // Over open play the outfield players keep the order of the formation in force: a player a
    // line or more behind another in it stays behind him on average, and one well to the left of
    // another stays to his left. Averaged pair by pair, as a side may change its formation late;
    // after a change the players are given time to cross to their new places.
    for (const auto& [home, away, seed] : {std::tuple{20, 75, 3u}, std::tuple{140, 12, 8u}}) {
        SCOPED_TRACE(std::to_string(home) + " v " + std::to_string(away));
        MatchSettings settings;
        settings.home = home;
        settings.away = away;
        settings.seed = seed;
        CMatchRecording rec;
        ASSERT_TRUE(s_runner->Play(settings, rec)) << s_runner->Error();
        // The formation table of the application the match was played on.
        CDevice* device = s_runner->AIManager()->GetDevice();
        // Per side and pair (i ahead of / right of j in the formation): the summed gap and ticks.
        int64_t gap[2][2][11][11] = {}, ticks[2][2][11][11] = {};
        constexpr int kSettleTicks = 600;
        int since[2] = {kSettleTicks, kSettleTicks};
        int formationNow[2] = {rec.Frames().front().formation[0], rec.Frames().front().formation[1]};
        for (const MatchFrame& f : rec.Frames()) {
            for (int side = 0; side < 2; ++side) {
                ++since[side];
                if (f.formation[side] != formationNow[side]) {
                    formationNow[side] = f.formation[side];
                    since[side] = 0;
                }
            }
            if (f.matchState != MATCH_STATE_OPENPLAY)
                continue;
            for (int side = 0; side < 2; ++side) {
                if (since[side] < kSettleTicks)
                    continue;
                // Side 0 attacks +x in the first half, the sides change ends at half time.
                const int sgn = (side == 0) == (f.period % 2 == 1) ? 1 : -1;
                _TeamFormation* formation = device->GetTeamFormationInfo(f.formation[side]);
                ASSERT_NE(formation, nullptr);
                for (int i = 1; i <= 10; ++i)
                    for (int j = 1; j <= 10; ++j) {
                        const uint32_t both = (1u << (side * 11 + i)) | (1u << (side * 11 + j));
                        if ((f.onPitch & both) != both)
                            continue;
                        const _TeamFormation_PlayerInfo* a = formation->GetSpot(i);
                        const _TeamFormation_PlayerInfo* b = formation->GetSpot(j);
                        for (int axis = 0; axis < 2; ++axis) {
                            const int apart = axis == 0 ? a->column - b->column : a->row - b->row;
                            if (apart < 4)
                                continue;
                            gap[side][axis][i][j] += int64_t(f.player[side][i][axis] - f.player[side][j][axis]) * sgn;
                            ++ticks[side][axis][i][j];
                        }
                    }
            }
        }
        for (int side = 0; side < 2; ++side)
            for (int axis = 0; axis < 2; ++axis)
                for (int i = 1; i <= 10; ++i)
                    for (int j = 1; j <= 10; ++j)
                        if (ticks[side][axis][i][j] > 0) {
                            EXPECT_GT(gap[side][axis][i][j], 0)
                                << "side " << side << (axis == 0 ? ": ahead " : ": right of ") << i << " / " << j;
                        }
    }
}

TEST_F(MatchRunnerTest, ExtraTimeAndPenaltiesDecideADraw)
{
    // Seeds until a drawn match shows the shoot-out; a drawn match must go on to one.
    MatchSettings settings;
    settings.home = 30;
    settings.away = 31;
    settings.length = kShortLength;
    settings.extraTime = true;
    settings.penalties = true;
    CMatchRecording rec;
    bool sawShootOut = false;
    for (uint32_t seed = 1; seed <= 12 && !sawShootOut; ++seed) {
        settings.seed = seed;
        ASSERT_TRUE(s_runner->Play(settings, rec)) << s_runner->Error();
        if (rec.Goals(0) == rec.Goals(1)) {
            ASSERT_TRUE(rec.HadShootOut());
            EXPECT_EQ(rec.Periods(), PERIOD_SHOOTOUT);
            EXPECT_NE(rec.ShootOutGoals(0), rec.ShootOutGoals(1));
            sawShootOut = true;
        } else {
            EXPECT_FALSE(rec.HadShootOut());
        }
    }
    EXPECT_TRUE(sawShootOut);
}

TEST_F(MatchRunnerTest, RefusesTeamsAndSettingsOutsideTheirRanges)
{
    CMatchRecording rec;
    for (const auto& [home, away, length, weather] :
         {std::tuple{-1, 1, 0, 0}, std::tuple{0, 249, 0, 0}, std::tuple{0, 1, 5, 0}, std::tuple{0, 1, 0, 3}}) {
        MatchSettings settings;
        settings.home = home;
        settings.away = away;
        settings.length = length;
        settings.weather = weather;
        EXPECT_FALSE(s_runner->Play(settings, rec));
        EXPECT_FALSE(s_runner->Error().empty());
    }
}

// After every goal the conceding side kicks off again, and that kick-off is an event with its
// taker; the stoppage from the goal to the restart of play counts towards the longest restart,
// so that figure is no ceiling of the set-piece states alone.
TEST_F(MatchRunnerTest, EveryGoalIsFollowedByARecordedKickOffAndItsStoppageCounts)
{
    int kickOffsSeen = 0;
    for (int seed = 1; seed <= 6 && kickOffsSeen < 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MatchSettings settings;
        settings.home = 3;
        settings.away = 80;
        settings.length = kShortLength;
        settings.seed = seed;
        CMatchRecording rec;
        ASSERT_TRUE(s_runner->Play(settings, rec)) << s_runner->Error();
        const std::vector<MatchEvent>& events = rec.Events();
        const std::vector<MatchFrame>& frames = rec.Frames();
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].kind != EVENT_GOAL || rec.HadShootOut())
                continue;
            // Only a substitution may come between; a goal in the last moments may end the period.
            size_t next = i + 1;
            while (next < events.size() && events[next].kind == EVENT_SUBSTITUTION)
                ++next;
            if (next == events.size() || events[next].kind == EVENT_PERIOD_END)
                continue;
            ASSERT_EQ(events[next].kind, EVENT_KICKOFF) << "goal at tick " << events[i].tick;
            ++kickOffsSeen;
            EXPECT_EQ(events[next].side, 1 - events[i].side) << "goal at tick " << events[i].tick;
            EXPECT_GE(events[next].player, 0) << "goal at tick " << events[i].tick;
            // From the goal to the first tick of open play again.
            int t = events[i].tick;
            while (t < int(frames.size()) && frames[size_t(t)].matchState != MATCH_STATE_OPENPLAY)
                ++t;
            ASSERT_LT(t, int(frames.size()));
            EXPECT_GE(rec.LongestRestartTicks(), t - events[i].tick - 1) << "goal at tick " << events[i].tick;
        }
    }
    EXPECT_GE(kickOffsSeen, 1);
}
