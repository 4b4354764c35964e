// The tournament object: the competition kinds and their rulers, the settings and trophies, and
// every kind walked from its start to its end.
#include "competition/BecomeLegend.h"
#include "competition/ChampionRuler.h"
#include "competition/CupRuler.h"
#include "competition/GVLeagueRuler.h"
#include "competition/LeagueCupRuler.h"
#include "competition/LeagueRuler.h"
#include "competition/MasterLeague.h"
#include "competition/RulerWorld.h"
#include "engine/MemoryStream.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>

using gvtest::RulerWorld;

namespace {

// A team each kind may be started with.
uint16_t TeamFor(int kind)
{
    static const uint16_t kTeams[CL_TYPE_COUNT] = {3, 230, 5, 33, 42, 51, 70, 90, 110, 130, 150, 170, 185, 205, 8, 100, 70, 70};
    return kTeams[kind];
}

// What a kind's ruler state looks like: its rounds, standings and the human team's lists.
std::string Snapshot(IMatchRuler& r)
{
    std::string s;
    for (int round = 0; round < r.GetTotalRound(); ++round)
        for (const MatchResult& m : r.GetRoundMatchResults(round)) s.append(reinterpret_cast<const char*>(&m), sizeof m);
    for (const TeamSortItem& row : r.GetTeamSorted()) s.append(reinterpret_cast<const char*>(&row), sizeof row);
    for (const MoraleEnergy& e : r.GetMyMoraleEnergy()) s.append(reinterpret_cast<const char*>(&e), sizeof e);
    for (const PlayerCardsInjuryInfo& c : r.GetMyPlayerCardsInjurInfo()) s.append(reinterpret_cast<const char*>(&c), sizeof c);
    s += char(r.GetCurRound());
    return s;
}

}  // namespace

TEST(Tournament, FreshSettingsAndTrophies)
{
    CTournament t;
    EXPECT_EQ(t.GetDBVer(), 127);
    EXPECT_FALSE(t.IsNewTeamUnlock());
    for (int id = 0; id < CTournament::kTrophyCount; ++id) {
        EXPECT_FALSE(t.HasTrophy(id));
        const STrophyInfo info = t.GetTrophyInfo(id);
        EXPECT_EQ(info.won + info.teamId + info.timeType + info.difficulty, 0);
    }
    for (int k = 0; k < CL_TYPE_COUNT; ++k) EXPECT_FALSE(t.HasSaved(CL_TYPE(k)));
    const CTournament::MainSetting s = t.GetSetting();
    const signed char expected[13] = {-1, -1, -1, 2, 2, 2, 2, 0, 1, 1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(&s, expected, 13), 0);

    // A trophy handed over without its won flag is still won.
    t.SetTrophy(4, STrophyInfo{0, 42, 2, 3});
    EXPECT_TRUE(t.HasTrophy(4));
    EXPECT_EQ(t.GetTrophyInfo(4).teamId, 42);
    EXPECT_EQ(t.GetTrophyInfo(4).won, 1);
    t.SetTrophy(23, STrophyInfo{1, 1, 1, 1});
    EXPECT_FALSE(t.HasTrophy(23));

    t.SetShakeSprint(true);
    t.SetMusic(3);
    EXPECT_EQ(t.GetSetting().shakeSprint, 1);
    EXPECT_EQ(t.GetSetting().music, 3);
    t.UnlockNewTeam(1);
    EXPECT_TRUE(t.IsNewTeamUnlock());
}

TEST(Tournament, KindsAndTheirRulers)
{
    RulerWorld world;
    CTournament& t = *world.tournament;
    // No competition: neither cup nor league, ball 0, no ruler.
    EXPECT_FALSE(t.IsInTournament());
    EXPECT_FALSE(t.IsCup());
    EXPECT_FALSE(t.IsLeague());
    EXPECT_EQ(t.GetBallType(), 0);
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);
    EXPECT_EQ(t.GetMatcherBegin(), 0);

    const std::type_info* classes[CL_TYPE_COUNT] = {
        &typeid(CCupRuler),    &typeid(CChampionRuler), &typeid(CCupRuler),     &typeid(CCupRuler),    &typeid(CCupRuler),
        &typeid(CCupRuler),    &typeid(CLeagueRuler),   &typeid(CLeagueRuler),  &typeid(CLeagueRuler), &typeid(CLeagueRuler),
        &typeid(CLeagueRuler), &typeid(CLeagueRuler),   &typeid(CLeagueRuler),  &typeid(CLeagueRuler), &typeid(CLeagueRuler),
        &typeid(CGVLeagueRuler), &typeid(CMasterLeague), &typeid(CBecomeLegend),
    };
    const int balls[CL_TYPE_COUNT] = {9, 1, 6, 2, 3, 5, 4, 3, 6, 4, 5, 4, 6, 3, 6, 0, 0, 0};
    for (int kind = 0; kind < CL_TYPE_COUNT; ++kind) {
        t.EnterTournament(CL_TYPE(kind));
        EXPECT_TRUE(t.IsInTournament());
        EXPECT_EQ(t.IsCup(), kind < 6);
        EXPECT_EQ(t.IsLeague(), kind >= 6 && kind <= 14);
        t.NewTournament();
        IMatchRuler* ruler = CTournament::GetCurTournament();
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(typeid(*ruler), *classes[kind]) << kind;
        EXPECT_EQ(t.GetBallType(), balls[kind]) << kind;
        // The typed getters answer only for their own kind.
        EXPECT_EQ(CTournament::GetGVLeague() != nullptr, kind == CL_GV_LEAGUE) << kind;
        EXPECT_EQ(CTournament::GetMasterLeague() != nullptr, kind == CL_MANAGER_CAREER) << kind;
        EXPECT_EQ(CTournament::GetBecomeLegend() != nullptr, kind == CL_PLAYER_CAREER) << kind;
        EXPECT_EQ(CTournament::GetComposeRuler() != nullptr, kind >= CL_MANAGER_CAREER) << kind;
        EXPECT_EQ(t.GetMatcherBegin(), CTournament::kMatcherBegin[kind]);
    }
    // A career ruler left current under another kind is not handed out as a career.
    t.EnterTournament(CL_WORLD_CUP);
    EXPECT_EQ(CTournament::GetBecomeLegend(), nullptr);
    EXPECT_EQ(CTournament::GetComposeRuler(), nullptr);
    // A kind above 17 makes nothing and keeps the ruler.
    IMatchRuler* before = CTournament::GetCurTournament();
    t.CreateTypeTournament(CL_TYPE(18));
    EXPECT_EQ(CTournament::GetCurTournament(), before);

    // A ruler's own ball overrides the kind's.
    t.EnterTournament(CL_WORLD_CUP);
    t.NewTournament();
    t.InitTournament(TeamFor(CL_WORLD_CUP));
    EXPECT_EQ(t.GetBallType(), 9);
    CTournament::GetCurTournament()->SetBallType(3);
    EXPECT_EQ(t.GetBallType(), 3);

    t.ExitTournament();
    EXPECT_FALSE(t.IsInTournament());
    EXPECT_EQ(t.GetCurTourType(), CL_NONE);
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);
    EXPECT_EQ(CTournament::kMatcherBegin[CL_PLAYER_CAREER] + CTournament::GetMatcherRoom(CL_PLAYER_CAREER), CTournament::kRegionsEnd);
    EXPECT_EQ(CTournament::GetMatcherRoom(CL_WORLD_CUP), 12271);
}

// Every competition kind: started, played round by round to its end with simulated results and
// the human team's own, saved and loaded in the middle (the next round comes out the same), and
// it gives one champion.
TEST(Tournament, EveryKindIsPlayedToItsEnd)
{
    RulerWorld world;
    CTournament& t = *world.tournament;
    for (int kind = 0; kind <= CL_GV_LEAGUE; ++kind) {
        SCOPED_TRACE(kind);
        std::srand(100 + unsigned(kind));
        t.EnterTournament(CL_TYPE(kind));
        t.NewTournament();
        t.InitTournament(TeamFor(kind));
        IMatchRuler* ruler = CTournament::GetCurTournament();
        const int rounds = ruler->GetTotalRound();
        ASSERT_GT(rounds, 0);
        CMemoryStream image(1);
        ASSERT_TRUE(t.SaveMatchRuler(image));

        for (int r = 0; r < rounds; ++r) {
            if (r == rounds / 2) {
                // Saved and read back in the middle of the season, the next round is the same.
                ASSERT_TRUE(t.SaveMatchRuler(image));
                const std::string before = Snapshot(*ruler);
                std::srand(7);
                gvtest::PlayRound(*ruler);
                const std::string played = Snapshot(*ruler);
                t.NewTournament();
                ASSERT_TRUE(t.LoadMatchRuler(image));
                ruler = CTournament::GetCurTournament();
                EXPECT_EQ(Snapshot(*ruler), before);
                std::srand(7);
                gvtest::PlayRound(*ruler);
                EXPECT_EQ(Snapshot(*ruler), played);
                continue;
            }
            gvtest::PlayRound(*ruler);
        }
        EXPECT_EQ(ruler->GetCurRound(), rounds);
        // The state of a whole competition fits its save region.
        EXPECT_TRUE(t.SaveMatchRuler(image));

        if (kind == CL_GV_LEAGUE) {
            // The GV league crowns nobody: it is a series of points.
            int points = 0;
            for (int r = 0; r < rounds; ++r) {
                const MatchResult& m = ruler->GetRoundMatchResults(r)[0];
                ASSERT_TRUE(m.IsPlayed());
                points += (m.homeGoals > m.awayGoals ? 5 : m.homeGoals == m.awayGoals ? 3 : 0) + m.homeGoals;
            }
            EXPECT_EQ(CTournament::GetGVLeague()->GetGVLeagueScore(), points);
        } else if (t.IsLeague()) {
            const std::vector<TeamSortItem>& table = ruler->GetTeamSorted();
            ASSERT_GE(table.size(), 2u);
            EXPECT_TRUE(TeamSortItem::ValueComp(table[0], table[1]) || !TeamSortItem::ValueComp(table[1], table[0]));
            EXPECT_EQ(ruler->IsWin(), ruler->GetTeamSorted()[0].teamId == TeamFor(kind));
        } else {
            const MatchResult& final = ruler->GetRoundMatchResults(rounds - 1)[0];
            ASSERT_TRUE(final.IsPlayed());
            const EliminationTree tree = ruler->GetEliminationTree();
            ASSERT_GE(tree.size(), 2u);
            const std::vector<bool>& last = tree[tree.size() - 2];
            ASSERT_EQ(last.size(), 2u);
            EXPECT_NE(last[0], last[1]);
            EXPECT_TRUE(tree.back()[0] || kind == CL_CHAMPIONS_CUP);
            const uint16_t champion = last[0] ? final.homeTeam : final.awayTeam;
            EXPECT_NE(champion, 0xFFFF);
            EXPECT_EQ(ruler->IsWin(), champion == TeamFor(kind));
            EXPECT_TRUE(ruler->IsGameOver());
        }
        t.ExitTournament();
    }
}

// A damaged region is refused: no ruler is made current from it.
TEST(Tournament, ADamagedSavedCompetitionIsRefused)
{
    RulerWorld world;
    CTournament& t = *world.tournament;
    std::srand(5);
    t.EnterTournament(CL_EURO_CUP);
    t.NewTournament();
    t.InitTournament(TeamFor(CL_EURO_CUP));
    CMemoryStream image(1);
    ASSERT_TRUE(t.SaveMatchRuler(image));
    const int begin = t.GetMatcherBegin();
    struct Case {
        const char* what;
        int offset;
        uint8_t value;
    };
    // Offsets in the region: 0 kind, 1..4 round, 11..14 the round count, 15.. the first round.
    const Case cases[] = {
        {"kind", 0, 40},
        {"current round beyond the rounds", 4, 0x40},
        {"round count", 13, 0x7F},
        {"fixture count of a round", 18, 3},
    };
    for (const Case& c : cases) {
        CMemoryStream copy(1);
        copy.Write(image.GetBuffer(), image.GetLength());
        copy.GetBuffer()[begin + c.offset] = char(c.value);
        t.NewTournament();
        EXPECT_FALSE(t.LoadMatchRuler(copy)) << c.what;
    }
    t.NewTournament();
    EXPECT_TRUE(t.LoadMatchRuler(image));
}

// The save regions are sized for the fullest competitions: every squad at 26 players.
TEST(Tournament, FullSquadsFitTheSaveRegions)
{
    RulerWorld world;
    CTournament& t = *world.tournament;
    // Five more players for every national team and English club, from the clubs at the back.
    int donor = 245;
    for (int team = 0; team < 89; ++team) {
        for (int k = 0; k < 5; ++k) {
            std::vector<uint16_t> roster;
            t.GetTeamPlayIDs(donor, roster);
            while (roster.size() <= 16) {
                --donor;
                roster.clear();
                t.GetTeamPlayIDs(donor, roster);
            }
            ASSERT_GT(donor, team);
            ASSERT_TRUE(t.TransferPlayerByID(donor, team, roster.back()));
        }
    }
    std::vector<uint16_t> full;
    t.GetTeamPlayIDs(0, full);
    ASSERT_EQ(full.size(), 26u);
    for (int kind : {CL_WORLD_CUP, CL_EURO_CUP, CL_ASIA_CUP, CL_LEAGUE_ENGLAND, CL_LEAGUE_NATIONS}) {
        SCOPED_TRACE(kind);
        std::srand(3);
        t.EnterTournament(CL_TYPE(kind));
        t.NewTournament();
        t.InitTournament(TeamFor(kind));
        CMemoryStream image(1);
        ASSERT_TRUE(t.SaveMatchRuler(image));
        gvtest::PlayToEnd(*CTournament::GetCurTournament());
        CMemoryStream state(1);
        ASSERT_TRUE(CTournament::GetCurTournament()->Save(state));
        EXPECT_EQ(state.GetLength(), CTournament::GetMatcherRoom(CL_TYPE(kind)));
        EXPECT_TRUE(t.SaveMatchRuler(image));
    }
}

// A competition saved into the save image and resumed: its ruler's state comes back, and a cup
// or league keeps the database as it was when first saved.
TEST(Tournament, SavedCompetitionsAreResumed)
{
    gvtest::TempDir dir;
    CTournament t((dir.Path() + "/").c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    DbFixture files;
    ASSERT_TRUE(t.LoadDBFromBytes(files.team.data(), files.team.size(), files.player.data(), files.player.size(),
                                  files.name.data(), files.name.size()));
    std::srand(14);
    t.EnterTournament(CL_LEAGUE_ENGLAND);
    t.NewTournament();
    t.InitTournament(70);
    for (int r = 0; r < 3; ++r) gvtest::PlayRound(*CTournament::GetCurTournament());
    EXPECT_FALSE(t.HasSaved());
    ASSERT_TRUE(t.SaveTournament());
    EXPECT_TRUE(t.HasSaved(CL_LEAGUE_ENGLAND));

    // An edit after the first save stays out of the league's database.
    t.RenameTeam(70, "Renamed");
    gvtest::PlayRound(*CTournament::GetCurTournament());
    ASSERT_TRUE(t.SaveTournament());
    const std::string saved = Snapshot(*CTournament::GetCurTournament());
    t.ExitTournament();

    t.EnterTournament(CL_LEAGUE_ENGLAND);
    ASSERT_TRUE(t.LoadTournament());
    EXPECT_EQ(CTournament::GetCurTournament()->GetCurRound(), 4);
    EXPECT_EQ(Snapshot(*CTournament::GetCurTournament()), saved);
    EXPECT_EQ(t.GetTeamInfo(70)->nameRenamed, 0);

    // The GV league plays on the edited database and keeps no copy of it.
    t.RenameTeam(71, "Online");
    t.EnterTournament(CL_GV_LEAGUE);
    t.NewTournament();
    t.InitTournament(71);
    ASSERT_TRUE(t.SaveTournament());
    ASSERT_TRUE(t.LoadTournament());
    EXPECT_EQ(t.GetTeamInfo(71)->nameRenamed, 1);

    t.ClearSaved(CL_LEAGUE_ENGLAND);
    EXPECT_FALSE(t.HasSaved(CL_LEAGUE_ENGLAND));
    EXPECT_TRUE(t.HasSaved(CL_GV_LEAGUE));
    // Nothing saved for a kind: nothing to resume.
    t.EnterTournament(CL_LEAGUE_ITALY);
    EXPECT_FALSE(t.LoadTournament());
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);
}
