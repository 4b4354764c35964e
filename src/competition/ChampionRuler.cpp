/*
 * Runs a 32-team cup over 13 rounds: six group rounds, three two-legged knock-out stages and a
 * single final. The field is drawn as eight consecutive fours, from which the group fixtures are
 * built; knock-out fixtures stay blank until SetNextMatchList fills them from the sorted groups or
 * from the tie winners. The current round steers nearly everything here, including sorting, the
 * suspension threshold and what counts as a draw. Level ties must be decided before the next
 * fixtures are made, because those need a winner.
 */
#include "competition/ChampionRuler.h"

#include "competition/DataBase.h"
#include "competition/SaveVector.h"
#include "competition/TeamGroup.h"
#include "engine/FMath.h"

#include <algorithm>

namespace {

// Fixtures per round. Rounds 0..5 are the groups, 6 and 7 the two legs of the last sixteen, 8 and
// 9 the quarter-finals, 10 and 11 the semi-finals, 12 the final.
const int kLayout[CChampionRuler::kRounds] = {16, 16, 16, 16, 16, 16, 8, 8, 4, 4, 2, 2, 1};

// True for rounds 7, 9 and 11. The first leg of a tie is the same index one round earlier, with
// the grounds swapped.
bool IsSecondLeg(int round) { return round >= 7 && round <= 11 && round % 2 == 1; }

}  // namespace

CChampionRuler::CChampionRuler() {}

// The threshold follows from the round, so it is worked out again once the base has loaded the
// round.
int CChampionRuler::Load(CStream& stream)
{
    if (!CMatchRuler::Load(stream)) return 0;
    UpdateThreshold();
    return 1;
}

// Other methods index fixed rounds and team items directly, so a state of any other shape has to
// be turned down here.
bool CChampionRuler::CheckShape() const
{
    if (m_Rounds.size() != size_t(kRounds) || m_TeamItems.size() != 32) return false;
    for (int r = 0; r < kRounds; ++r)
        if (int(m_Rounds[size_t(r)].size()) != kLayout[r]) return false;
    return true;
}

void CChampionRuler::UpdateThreshold()
{
    // Three pending yellows make a suspension in the group stage, two in the knock-out.
    m_nSuspendThreshold = m_nCurRound <= kGroupEndRound ? 3 : 2;
}

// Draws 20 league clubs (4 + 4 + 4 + 3 + 3 + 2) and 12 others, 32 in all, and returns them so that
// each consecutive four is a group. The player's team is forced in when it belongs to one of the
// six leagues or to CL_LEAGUE_NATIONS.
std::vector<uint16_t> CChampionRuler::GetChampionTeamsWithMyId(uint16_t myTeam)
{
    const int myLeague = GetOriginLeagueTypeFromeId(myTeam);
    TeamIdSet pool = ITeamGroup::GetChampionEuroSet();
    std::set<uint16_t> others;
    if (myLeague == CL_LEAGUE_NATIONS) {
        // Taken out of the pool and placed among the others beforehand, so the team is certain to
        // take part and can't be drawn twice.
        pool.erase(myTeam);
        others.insert(myTeam);
    }
    SelectFixedElesFromSet(12, others, pool);

    std::vector<uint16_t> blocks;
    static const int kQuota[6] = {4, 4, 4, 3, 3, 2};
    CMLTeamGroup ml;
    for (int league = CL_LEAGUE_ENGLAND; league <= CL_LEAGUE_PORTUGAL; ++league) {
        const TEAMGROUP_INDEX page = TEAMGROUP_INDEX(GetCLTypeTeamPageStart(CL_TYPE(league)));
        std::set<uint16_t> kept;
        for (int i = 0; i < 6; ++i) kept.insert(uint16_t(ml.GetGroupStart(page) + i));
        SelectFixedElesSet(kQuota[league - CL_LEAGUE_ENGLAND], kept);
        // The player's club replaces the lowest id drawn, which keeps the league at its quota even
        // when the club is outside the first six.
        if (myLeague == league && !kept.count(myTeam)) {
            kept.erase(kept.begin());
            kept.insert(myTeam);
        }
        // Tops the league's clubs up to a block of four from the others. The six leagues use 24 -
        // 20 = 4 of them, and the remaining 8 make the last two blocks.
        SelectFixedElesFromSet(4, kept, others);
        blocks.insert(blocks.end(), kept.begin(), kept.end());
    }
    blocks.insert(blocks.end(), others.begin(), others.end());

    std::vector<uint16_t> result;
    // Column c takes one team from each block of four, eight in all, and splits them into two
    // groups. Teams of one block sit in different columns, so two clubs drawn for the same league
    // can't share a group.
    for (size_t c = 0; c < 4; ++c) {
        std::set<uint16_t> column;
        for (size_t i = c; i < blocks.size(); i += 4) column.insert(blocks[i]);
        std::set<uint16_t> drawn;
        SelectFixedElesFromSet(4, drawn, column);
        result.insert(result.end(), drawn.begin(), drawn.end());
        result.insert(result.end(), column.begin(), column.end());
    }
    return result;
}

void CChampionRuler::InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE)
{
    CMatchRuler::InitTeams(teams, myTeam, CL_CHAMPIONS_CUP);
    UpdateThreshold();
}

void CChampionRuler::InitTeams(uint16_t myTeam, CL_TYPE)
{
    InitTeams(GetChampionTeamsWithMyId(myTeam), myTeam, CL_CHAMPIONS_CUP);
}

// Group g is teams[4g] to teams[4g + 3]. Any count other than 32 leaves no rounds at all, a state
// CheckShape rejects.
void CChampionRuler::InitMatchRecords(const std::vector<uint16_t>& teams)
{
    m_Rounds.assign(size_t(kRounds), MatchResultList());
    for (int r = 0; r < kRounds; ++r) m_Rounds[size_t(r)].assign(size_t(kLayout[r]), MatchResult());
    if (teams.size() != 32) {
        m_Rounds.clear();
        return;
    }
    // Per group round the two fixtures of group A, B, C, D; every pair meets at both grounds.
    static const int kPairs[6][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 0, 2, 1}, {0, 3, 1, 2}, {0, 2, 1, 3}, {2, 0, 3, 1}};
    std::vector<MatchResultList> groups(6, MatchResultList(16));
    for (int g = 0; g < 8; ++g)
        for (int r = 0; r < 6; ++r) {
            // With g = 2 and r = 2 the row {3, 0, 2, 1} gives team 11 at home to 8 and team 10 at
            // home to 9, stored as fixtures 4 and 5.
            const int* p = kPairs[r];
            groups[size_t(r)][size_t(2 * g)] = MatchResult(teams[size_t(4 * g + p[0])], teams[size_t(4 * g + p[1])]);
            groups[size_t(r)][size_t(2 * g + 1)] = MatchResult(teams[size_t(4 * g + p[2])], teams[size_t(4 * g + p[3])]);
        }
    // Whole rounds are shuffled, so each team still plays once per round, but a return match need
    // not follow its first meeting directly.
    for (size_t i = groups.size(); i > 1; --i) std::swap(groups[i - 1], groups[size_t(Math::Random(int(i) - 1))]);
    for (int r = 0; r < 6; ++r) m_Rounds[size_t(r)] = groups[size_t(r)];
}

void CChampionRuler::CalcMatchScore(int round)
{
    ScoreRoundAsLeague(round);
}

// In the group stage the sort stays within each four, which puts a group's leader at item 4g and
// its runner-up at 4g + 1. SetNextMatchList reads the table by these positions.
void CChampionRuler::SortTeamScore()
{
    if (m_nCurRound <= kGroupEndRound)
        SortGroups(8);
    else
        CMatchRuler::SortTeamScore();
}

// A simulated final or second leg can't stay level: after the base has made the score, one side
// gets an extra goal by team ability. At equal ability this is the away side in the final and the
// home side in a second leg.
void CChampionRuler::SetRandomMatchResult(int index)
{
    CMatchRuler::SetRandomMatchResult(index);
    const int r = m_nCurRound;
    if (!ValidRound(r) || index < 0 || index >= int(m_Rounds[size_t(r)].size())) return;
    MatchResult& m = m_Rounds[size_t(r)][size_t(index)];
    if (r == kFinalRound) {
        if (m.homeGoals == m.awayGoals) {
            if (CDataBase::GetTeamAbility(m.homeTeam) - CDataBase::GetTeamAbility(m.awayTeam) >= 1)
                ++m.homeGoals;
            else
                ++m.awayGoals;
        }
    } else if (IsSecondLeg(r) && TieLevel(r, index)) {
        // The first leg's home side X is this leg's away side.
        const MatchResult& first = m_Rounds[size_t(r - 1)][size_t(index)];
        if (CDataBase::GetTeamAbility(first.homeTeam) - CDataBase::GetTeamAbility(first.awayTeam) > 0)
            ++m.awayGoals;
        else
            ++m.homeGoals;
    }
}

// Goals are named by team: x is at home in the first leg, y in the second. Equal totals and equal
// away goals mean that the second leg repeats the first score, as with 2-1 and 2-1: 3 goals each,
// 1 of them away. An unplayed leg gives false.
bool CChampionRuler::TieLevel(int round, int tie) const
{
    if (!IsSecondLeg(round) || !ValidRound(round) || tie < 0 || tie >= int(m_Rounds[size_t(round)].size())) return false;
    const MatchResult& first = m_Rounds[size_t(round - 1)][size_t(tie)];
    const MatchResult& second = m_Rounds[size_t(round)][size_t(tie)];
    if (!first.IsPlayed() || !second.IsPlayed()) return false;
    const int x1 = first.homeGoals, y1 = first.awayGoals, y2 = second.homeGoals, x2 = second.awayGoals;
    return x1 + x2 == y1 + y2 && x2 == y1;
}

// Settles by total goals, then away goals, then the recorded decision. After 2-1 and 1-0 the total
// is 2-2, and y goes through with one away goal against none. kNoTeam means that the tie is open.
uint16_t CChampionRuler::TieWinner(int round, int tie) const
{
    if (!IsSecondLeg(round) || !ValidRound(round) || tie < 0 || tie >= int(m_Rounds[size_t(round)].size())) return kNoTeam;
    const MatchResult& first = m_Rounds[size_t(round - 1)][size_t(tie)];
    const MatchResult& second = m_Rounds[size_t(round)][size_t(tie)];
    if (!first.IsPlayed() || !second.IsPlayed()) return kNoTeam;
    const int x1 = first.homeGoals, y1 = first.awayGoals, y2 = second.homeGoals, x2 = second.awayGoals;
    const uint16_t x = first.homeTeam, y = first.awayTeam;
    if (y1 + y2 > x1 + x2 || (y1 + y2 == x1 + x2 && y1 > x2)) return y;
    if (x1 + x2 > y1 + y2 || (x1 + x2 == y1 + y2 && x2 > y1)) return x;
    // Level on aggregate and away goals: the shoot-out's winner, shown by the next round.
    const uint16_t decided = RoundDecision(round, tie);
    if (decided != kNoTeam) return decided;
    // Ties 2k and 2k + 1 feed the home and away side of fixture k. The team found there counts
    // only if it played this tie, since the fixture may still be blank.
    const MatchResult& next = m_Rounds[size_t(round + 1)][size_t(tie / 2)];
    const uint16_t through = tie % 2 ? next.awayTeam : next.homeTeam;
    return through == x || through == y ? through : kNoTeam;
}

uint16_t CChampionRuler::GetWinTeamId(int tie)
{
    return TieWinner(m_nCurRound, tie);
}

// Only a drawn final or a level second leg is passed on; group matches and first legs may end
// level.
void CChampionRuler::DecideLevelTies()
{
    const int r = m_nCurRound;
    if (!ValidRound(r)) return;
    for (size_t i = 0; i < m_Rounds[size_t(r)].size(); ++i) {
        const MatchResult& m = m_Rounds[size_t(r)][i];
        if ((r == kFinalRound && m.IsPlayed() && m.IsWinDrawLose() == 1) || TieLevel(r, int(i))) DecideLevelTie(int(i));
    }
}

// After the last group round it pairs group winners with runners-up; after a second leg it moves
// the winners on. After a first leg nothing is needed, as both legs were created together. The
// groups must be sorted by then, and a level tie needs its decision, because the next fixture
// can't yet show who went through.
void CChampionRuler::SetNextMatchList()
{
    const int r = m_nCurRound;
    if (m_Rounds.size() != size_t(kRounds) || m_TeamItems.size() < 32) return;
    if (r == kGroupEndRound) {
        // Each row holds the winner's group and the runner-up's group. Tie 0 is item 0 against
        // item 5. Two teams from one group land in ties such as 0 and 2, so they can't meet again
        // before the semi-finals.
        static const int kDraw[8][2] = {{0, 1}, {2, 3}, {1, 0}, {3, 2}, {4, 5}, {6, 7}, {5, 4}, {7, 6}};
        for (int i = 0; i < 8; ++i) {
            const uint16_t w = m_TeamItems[size_t(4 * kDraw[i][0])].teamId;
            const uint16_t ru = m_TeamItems[size_t(4 * kDraw[i][1] + 1)].teamId;
            m_Rounds[6][size_t(i)] = MatchResult(w, ru);
            m_Rounds[7][size_t(i)] = MatchResult(ru, w);
        }
        return;
    }
    if (!IsSecondLeg(r)) return;
    for (int i = 0; i < int(m_Rounds[size_t(r)].size()); ++i) {
        MatchResult& next = m_Rounds[size_t(r + 1)][size_t(i / 2)];
        const uint16_t w = GetWinTeamId(i);
        if (i % 2 == 0)
            next.homeTeam = w;
        else
            next.awayTeam = w;
        // Stores the return leg with the grounds swapped. The pass for the even tie writes it half
        // filled and the odd one completes it. After round 11 comes the final, which has no return
        // leg, and round 13 doesn't exist.
        if (r <= 10) m_Rounds[size_t(r + 2)][size_t(i / 2)] = MatchResult(next.awayTeam, next.homeTeam);
    }
}

void CChampionRuler::SetRedYellowCards()
{
    UpdateThreshold();
    SortPlayerList();
    DrawCardsOfCurrentRound();
}

// The threshold is refreshed after the round moves, so round 6 already starts with the knock-out
// value.
void CChampionRuler::IncRound()
{
    CMatchRuler::IncRound();
    UpdateThreshold();
}

bool CChampionRuler::IsElimination() { return m_nCurRound > kGroupEndRound; }
bool CChampionRuler::IsGrouped() { return !IsElimination(); }
int CChampionRuler::GroupEndRound() { return kGroupEndRound; }

// Answers 1 for rounds 7, 9, 11 and 12, the matches that must produce a winner, and 0 for group
// matches and first legs.
int CChampionRuler::GetMatchType()
{
    if (m_nCurRound < 6) return 0;
    return m_nCurRound % 2 == 1 || m_nCurRound >= kFinalRound ? 1 : 0;
}

// In a second leg of the player's own tie, level means the first leg's score repeated. After 0-0 a
// 1-1 isn't a draw, because the visitors lead on away goals.
bool CChampionRuler::IsDraw(const MatchResult& result)
{
    const int r = m_nCurRound;
    const int mine = MyFixtureIndex(r);
    if (IsSecondLeg(r) && mine >= 0) {
        const MatchResult& first = m_Rounds[size_t(r - 1)][size_t(mine)];
        return result.homeGoals == first.homeGoals && result.awayGoals == first.awayGoals;
    }
    return CMatchRuler::IsDraw(result);
}

// True only once the round counter has passed the final.
bool CChampionRuler::IsWin()
{
    return m_nCurRound >= kRounds && m_Rounds.size() == size_t(kRounds) && KnockOutWinner(kFinalRound, 0) == m_nMyTeamId;
}

bool CChampionRuler::IsGameOver()
{
    if (m_nCurRound >= int(m_Rounds.size())) return true;
    if (m_nCurRound <= kGroupEndRound) return false;
    return !HasMatch();
}

// The meaning of the answer depends on the phase: a table place counted from 1 during the groups,
// later the last round in which the team appears. A quarter-final loser gets 9, the player's team
// as champion gets 13, and a team that never entered gets -1.
int CChampionRuler::GetRankingRound(uint16_t team)
{
    if (m_Rounds.empty()) return -1;
    bool inRoundZero = false;
    for (const MatchResult& m : m_Rounds[0]) inRoundZero = inRoundZero || m == team;
    if (!inRoundZero) return -1;
    if (team == m_nMyTeamId && IsWin()) return int(m_Rounds.size());
    if (m_nCurRound <= kGroupEndRound) {
        SortTeamScore();
        int i = FindTeamItem(team);
        return i < 0 ? -1 : i + 1;
    }
    for (int r = std::min(m_nCurRound, int(m_Rounds.size()) - 1); r >= 0; --r)
        for (const MatchResult& m : m_Rounds[size_t(r)])
            if (m == team) return r;
    return -1;
}

// Teams come in tie order, first-leg home side first. Before the group stage ends, the entries are
// those of blank fixtures.
std::vector<uint16_t> CChampionRuler::GetEliminationTeams()
{
    std::vector<uint16_t> teams;
    if (!ValidRound(6)) return teams;
    for (const MatchResult& m : m_Rounds[6]) {
        teams.push_back(m.homeTeam);
        teams.push_back(m.awayTeam);
    }
    return teams;
}

// Builds levels of 16, 8, 4, 2 and 1 flags, each pair being the home and away side of a fixture.
// Undecided levels are still added with all flags false, so the tree keeps its shape; without a
// full set of rounds it is empty.
EliminationTree CChampionRuler::GetEliminationTree()
{
    EliminationTree tree;
    if (m_Rounds.size() != size_t(kRounds)) return tree;
    for (int stage = 0; stage < 3; ++stage) {
        const int firstLeg = 6 + 2 * stage;
        const int ties = 8 >> stage;
        std::vector<bool> flags(size_t(2 * ties), false);
        // A stage is marked only when both legs are over: the quarter-finals, rounds 8 and 9, from
        // round 10 on.
        if (m_nCurRound >= firstLeg + 2)
            for (int k = 0; k < ties; ++k) {
                const bool through = TieWinner(firstLeg + 1, k) == m_Rounds[size_t(firstLeg)][size_t(k)].homeTeam;
                flags[size_t(2 * k)] = through;
                flags[size_t(2 * k + 1)] = !through;
            }
        tree.push_back(flags);
    }
    std::vector<bool> final(2, false);
    if (m_nCurRound > kFinalRound) {
        const bool homeWon = KnockOutWinner(kFinalRound, 0) == m_Rounds[kFinalRound][0].homeTeam;
        final[0] = homeWon;
        final[1] = !homeWon;
    }
    tree.push_back(final);
    // The top flag stands for the player's team alone and stays false when another team wins the
    // cup.
    tree.push_back(std::vector<bool>{IsWin()});
    return tree;
}

int CChampionRuler::GetDayNight()
{
    return GetDayNightRandom(5);
}

// The bands don't follow the stages: group rounds 4 and 5 share theirs with rounds 6 and 7.
int CChampionRuler::GetWeather()
{
    if (m_nCurRound <= 3) return GetWeatherRandom(70, 25);
    if (m_nCurRound <= 7) return GetWeatherRandom(60, 30);
    return GetWeatherRandom(60, 35);
}

// None of these amounts depends on the round, so a group win is worth as much as a knock-out win.
int CChampionRuler::ChampionAward() { return 5000; }
int CChampionRuler::WinAward() { return 100; }
int CChampionRuler::DrawAward() { return 50; }
int CChampionRuler::LoseAward() { return 0; }
int CChampionRuler::GoalAward() { return 30; }
int CChampionRuler::GoldenBootAward() { return 300; }
int CChampionRuler::AssistLeaderAward() { return 300; }
int CChampionRuler::MVPAward() { return 300; }
