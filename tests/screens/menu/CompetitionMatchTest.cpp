// A league match played for real from the competition's hub, as a player plays it: Return on the
// hub's first button, past the round's fixtures, the kits and the start screen into the match;
// in the match the test takes its own side's restarts with the keys a player presses (the pass key
// at kick-offs, throw-ins, goal kicks, free kicks and corners, the shot key at a penalty) and
// otherwise lets the match run; Return through the statistics at half time and at the end; then
// the round's results, and Return back to the hub, where the league has moved on one round with
// the match's own score in it and saved itself. Pictures of each screen under
// build/shots/competition/en/match-*.png. And the same way in, with players of the computer's
// club suspended by the league: none of them stands on the pitch at any frame of the match.
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/MatchResult.h"
#include "competition/MatchRuler.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/CupLeagueMainMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/RoundResultsMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kPassKey = 'j';
constexpr int kShotKey = 'k';
class CompetitionMatch : public ::testing::Test {
protected:
    CGame* G() const { return world.Game(); }
    CMenuFactory* F() const { return world.Factory(); }
    CTeamManager* TM() const { return G()->GetAIManager()->GetTeamManager(); }
    bool InMatchState() const { return G()->GetCurrenGameState() == CGameState::GS_MATCH; }
    CGSMatchPlaying* Playing() const
    {
        return InMatchState() ? static_cast<CGSMatchPlaying*>(G()->GetCurrenState()) : nullptr;
    }
    bool UnderStatistics() const
    {
        return Playing() && Playing()->GetState() == CGameState::STATE_UNDER_MENU && world.CurrentId() == MENU_STATISTICS;
    }

    void Shoot(const std::string& name)
    {
        const std::string dir = std::string(GV_BINARY_DIR) + "/shots/competition/en";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        world.Shot(dir + "/" + name + ".png");
    }

    // Return, then frames until the menu is the one named (false when it does not come).
    bool ReturnTo(int menu, int frames = 60)
    {
        world.Key(GvKey::Return);
        for (int i = 0; i < frames && world.CurrentId() != menu; ++i)
            world.Frames(1);
        return world.CurrentId() == menu;
    }

    // The side the player's keys drive.
    int HumanSide() { return TM()->m_Team[1].GetMyTeamInputCount() > 0 ? 1 : 0; }

    // Frames of the running match until the statistics come up; the player's restarts are taken
    // as a player takes them: every few frames of a stoppage that is his side's, the pass key (the
    // shot key at a penalty). Counts the keys pressed.
    bool PlayToStatistics(int maxFrames, int* keys, const std::function<void()>& eachFrame = nullptr)
    {
        const CTeam* human = &TM()->m_Team[HumanSide()];
        int waited = 0;
        const auto keysOfTheFrame = [&] {
            if (!InMatchState())
                return false;
            const int state = TM()->GetMatchState();
            const bool ours = TM()->GetRestartTeam() == human;
            const bool stoppage = state == MATCH_STATE_KICKOFF || state == MATCH_STATE_GOAL ||
                                  state == MATCH_STATE_THROWIN || state == MATCH_STATE_GOALKICK ||
                                  state == MATCH_STATE_CORNERKICK || state == MATCH_STATE_FREEKICK ||
                                  state == MATCH_STATE_OFFSIDE || state == MATCH_STATE_PENALTY;
            if (state == MATCH_STATE_WALKON && ++waited % 30 == 0) {
                // The walk-on may be skipped.
                G()->KeyEvent(GvKey::Return, true);
                world.Frames(1);
                G()->KeyEvent(GvKey::Return, false);
            } else if (stoppage && ours && ++waited % 20 == 0) {
                const int key = state == MATCH_STATE_PENALTY ? kShotKey : kPassKey;
                G()->KeyEvent(key, true);
                world.Frames(state == MATCH_STATE_PENALTY ? 8 : 2);
                G()->KeyEvent(key, false);
                ++*keys;
            }
            return true;
        };
        return world.FramesUntil([&] { return UnderStatistics(); }, maxFrames, keysOfTheFrame, eachFrame);
    }

    // From the hub to a running match, by Return on each screen.
    void ReturnIntoTheMatch()
    {
        world.Enter(MENU_CUP_LEAGUE_MAIN);
        world.Frames(3);
        ASSERT_TRUE(ReturnTo(MENU_NEXT_MATCH));
        ASSERT_TRUE(ReturnTo(MENU_STRIP_SELECTION));
        ASSERT_TRUE(ReturnTo(MENU_START_MATCH));
        world.Key(GvKey::Return);
        ASSERT_TRUE(world.FramesUntil([&] { return Playing() && Playing()->GetState() == CGameState::STATE_RUNNING; }, 2000))
            << "the match loads";
    }

    gvtest::MenuWorld world{0, gvtest::MenuWorld::WITH_PICTURES};
};

TEST_F(CompetitionMatch, ALeagueMatchPlayedFromTheHubEndsInTheRoundsResultsAndTheLeagueMovesOn)
{
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CTournament* t = G()->GetTournament();
    const int club = gvtest::FirstTeam([](int id) { return CTeamGroup::IsSpanish(id); });
    IMatchRuler* r = gvtest::StartCompetition(t, CL_LEAGUE_SPAIN, club);
    ASSERT_NE(r, nullptr);
    // As the settings screen leaves it for a player who wants short matches.
    r->SetTimeType(gvtest::kShortestMatch);
    ASSERT_EQ(r->GetCurRound(), 0);
    const Match fixture = r->GetCurMatch();
    ASSERT_TRUE(fixture.homeTeam == club || fixture.awayTeam == club);
    const size_t fixtures = r->GetCurRoundMatchResults().size();
    ASSERT_GT(fixtures, 1u);

    // The hub: Return plays the next match.
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    world.Frames(3);
    Shoot("match-01-hub");
    ASSERT_TRUE(ReturnTo(MENU_NEXT_MATCH)) << "the hub's first button";
    Shoot("match-02-next-match");
    ASSERT_TRUE(ReturnTo(MENU_STRIP_SELECTION)) << "the round's fixtures go on to the kits";
    Shoot("match-03-kits");
    ASSERT_TRUE(ReturnTo(MENU_START_MATCH)) << "the kits go on to the start";
    Shoot("match-04-start");
    world.Key(GvKey::Return);
    ASSERT_TRUE(world.FramesUntil([&] { return Playing() && Playing()->GetState() == CGameState::STATE_RUNNING; }, 2000))
        << "the match loads";
    const CDevice* device = G()->GetAIManager()->GetDevice();
    ASSERT_EQ(device->m_NewMatchInfo.teamId[0], fixture.homeTeam);
    ASSERT_EQ(device->m_NewMatchInfo.teamId[1], fixture.awayTeam);
    ASSERT_EQ(device->m_NewMatchInfo.participationMode, 0) << "the player plays this match himself";
    ASSERT_EQ(device->m_NewMatchInfo.matchLength, gvtest::kShortestMatch);
    const int human = HumanSide();
    EXPECT_EQ(TM()->m_Team[human].m_iTeamID, club) << "the keys drive the player's club";

    // Both halves, the statistics between them.
    int keys = 0;
    bool kickOffShot = false;
    for (int period = 0; period < 2; ++period) {
        ASSERT_TRUE(PlayToStatistics(40000, &keys)) << "period " << period + 1 << " ends";
        if (!kickOffShot) {
            Shoot("match-05-half-time");
            kickOffShot = true;
        }
        if (TM()->CanEndMatch())
            break;
        world.Key(GvKey::Return);
        world.Key(GvKey::Return);
    }
    ASSERT_TRUE(TM()->CanEndMatch()) << "a league match ends after two halves";
    EXPECT_GT(keys, 1) << "the player took his kick-off and restarts";
    const int homeGoals = TM()->m_Team[0].m_iGoals, awayGoals = TM()->m_Team[1].m_iGoals;
    Shoot("match-06-full-time");

    // The statistics, the ratings, then the round's results in the menus.
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    for (int i = 0; i < 30 && world.CurrentId() != MENU_ALL_MATCH_RESULT; ++i)
        world.Frames(1);
    ASSERT_EQ(world.CurrentId(), MENU_ALL_MATCH_RESULT);
    EXPECT_EQ(G()->GetCurrenGameState(), CGameState::GS_MENU);
    world.Frames(40);
    Shoot("match-07-round-results");
    auto* results = world.Screen<CAllMatchResultMenu>(MENU_ALL_MATCH_RESULT);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->GetResultCount(), int(fixtures)) << "every fixture of the round";
    int mine = -1;
    for (int i = 0; i < results->GetResultCount(); ++i) {
        EXPECT_NE(results->GetHomeGoals(i), 0xFFFF) << "result " << i << " is played";
        if (results->GetHomeTeam(i) == fixture.homeTeam && results->GetAwayTeam(i) == fixture.awayTeam)
            mine = i;
    }
    ASSERT_GE(mine, 0) << "the player's match is in the round's results";
    EXPECT_EQ(results->GetHomeGoals(mine), homeGoals);
    EXPECT_EQ(results->GetAwayGoals(mine), awayGoals);

    // Next: the league moves on a round, saves itself and the hub shows the next fixtures.
    ASSERT_TRUE(ReturnTo(MENU_CUP_LEAGUE_MAIN));
    world.Frames(40);
    Shoot("match-08-hub-after");
    EXPECT_EQ(r->GetCurRound(), 1);
    const auto& last = r->GetLastRoundMatchResults();
    bool recorded = false;
    for (const MatchResult& m : last)
        if (m.homeTeam == fixture.homeTeam && m.awayTeam == fixture.awayTeam)
            recorded = m.homeGoals == homeGoals && m.awayGoals == awayGoals;
    EXPECT_TRUE(recorded) << "the round's results hold the match as it was played";
    auto* hub = world.Screen<CCupLeagueMainMenu>(MENU_CUP_LEAGUE_MAIN);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetInfoPage(), 1) << "back from a match the hub shows the next fixtures";
    EXPECT_TRUE(std::filesystem::exists(G()->MakeAppFilePath("gvb_gvbsav.sav"))) << "the league saved itself";
}

TEST_F(CompetitionMatch, PlayersTheLeagueSuspendedStayOffTheComputersSideForTheWholeMatch)
{
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CTournament* t = G()->GetTournament();
    const int club = gvtest::FirstTeam([](int id) { return CTeamGroup::IsSpanish(id); });
    auto* r = dynamic_cast<CMatchRuler*>(gvtest::StartCompetition(t, CL_LEAGUE_SPAIN, club));
    ASSERT_NE(r, nullptr);
    r->SetTimeType(gvtest::kShortestMatch);
    const Match fixture = r->GetCurMatch();
    const int computer = fixture.homeTeam == club ? 1 : 0;
    const uint16_t opponent = computer == 1 ? fixture.awayTeam : fixture.homeTeam;

    // The league suspends every keeper of the opponent's squad but its last, and its first three
    // outfield players: the computer must pick its eleven around them.
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(opponent, roster);
    std::vector<int> keepers;
    std::set<int> banned;
    for (size_t i = 0; i < roster.size() && i < size_t(CTeam::kSquadSize); ++i) {
        _PlayerDataBase record{};
        ASSERT_TRUE(CDataBase::LoadPlayerDataBase(roster[i], &record));
        if (record.positionBits & kPosKeeper)
            keepers.push_back(int(i));
        else if (banned.size() < 3)
            banned.insert(int(i));
    }
    ASSERT_GE(keepers.size(), 2u) << "the squad has a keeper to spare";
    const int lastKeeper = keepers.back();
    keepers.pop_back();
    banned.insert(keepers.begin(), keepers.end());
    for (int member : banned)
        r->AddPlayerRed(roster[size_t(member)]);
    const std::vector<uint8_t> bans = r->GetBanInfos();
    for (int member : banned)
        ASSERT_EQ(bans[size_t(computer * CTeam::kSquadSize + member)], 1) << member;

    ASSERT_NO_FATAL_FAILURE(ReturnIntoTheMatch());
    const CTeam* side = &TM()->m_Team[computer];
    ASSERT_EQ(side->m_iTeamID, opponent);
    EXPECT_EQ(side->MemberAt(0), lastKeeper) << "the keeper left to the computer keeps goal";
    int frames = 0, keys = 0;
    std::set<int> fielded;
    auto watch = [&] {
        ++frames;
        for (int place = 0; place < 11; ++place)
            fielded.insert(side->MemberAt(place));
    };
    for (int period = 0; period < 2; ++period) {
        ASSERT_TRUE(PlayToStatistics(40000, &keys, watch)) << "period " << period + 1 << " ends";
        if (TM()->CanEndMatch())
            break;
        world.Key(GvKey::Return);
        world.Key(GvKey::Return);
    }
    ASSERT_TRUE(TM()->CanEndMatch());
    EXPECT_GT(frames, 1000);
    for (int member : banned)
        EXPECT_EQ(fielded.count(member), 0u) << "suspended member " << member << " played";
    EXPECT_GE(fielded.size(), 11u);
}

} // namespace
