/*
 * The cup is a bracket in m_Rounds whose first round is filled from the team list and whose later
 * rounds stay blank until the winners of the round before are moved into them. Level ties
 * therefore have to be settled before SetNextMatchList runs on the current round. CalcMatchScore
 * keeps a goals and points table in m_TeamItems beside the bracket. The friendlies share the same
 * round storage but use one fixture a round and leave scoring, pairing and cards empty.
 */
#include "competition/LeagueCupRuler.h"

#include "competition/DataBase.h"
#include "competition/SaveVector.h"

#include <algorithm>

CLeagueCupRuler::CLeagueCupRuler() {}

namespace {

// A straight knock-out of n teams: n/2, n/4, ..., 1 fixtures; none unless n is a power of two.
std::vector<int> KnockOutLayout(int n)
{
    std::vector<int> layout;
    // n & (n - 1) clears the lowest set bit, so it is zero only for a power of two: 32 gives 16,
    // 8, 4, 2, 1, while 24 leaves 16 and gets no layout.
    if (n < 2 || (n & (n - 1)) != 0) return layout;
    for (int f = n / 2; f >= 1; f /= 2) layout.push_back(f);
    return layout;
}

}  // namespace

// Neighbours in the list meet, 0 with 1 and 2 with 3, so the caller's order is the draw. A team
// count without a layout leaves no rounds at all, and the early return keeps m_Rounds[0] from
// being read then.
void CLeagueCupRuler::InitMatchRecords(const std::vector<uint16_t>& teams)
{
    const std::vector<int> layout = KnockOutLayout(int(teams.size()));
    m_Rounds.assign(layout.size(), MatchResultList());
    for (size_t r = 0; r < layout.size(); ++r) m_Rounds[r].assign(size_t(layout[r]), MatchResult());
    if (layout.empty()) return;
    for (size_t i = 0; i < m_Rounds[0].size(); ++i) m_Rounds[0][i] = MatchResult(teams[2 * i], teams[2 * i + 1]);
}

// The expected layout is worked out from the table, so the table and the rounds have to agree: 32
// rows need exactly five rounds of 16, 8, 4, 2 and 1 fixtures.
bool CLeagueCupRuler::CheckShape() const
{
    const std::vector<int> layout = KnockOutLayout(int(m_TeamItems.size()));
    if (layout.empty() || layout.size() != m_Rounds.size()) return false;
    for (size_t r = 0; r < layout.size(); ++r)
        if (int(m_Rounds[r].size()) != layout[r]) return false;
    return true;
}

void CLeagueCupRuler::CalcMatchScore(int round)
{
    if (!ValidRound(round)) return;
    // The binary search in find needs the rows in id order, and the table is left in that order
    // afterwards. The row pointers stay valid because no row is added or moved inside the loop.
    std::sort(m_TeamItems.begin(), m_TeamItems.end(), TeamSortItem::IdComp);
    for (const MatchResult& m : m_Rounds[size_t(round)]) {
        if (!m.IsPlayed()) continue;
        auto find = [&](uint16_t team) -> TeamSortItem* {
            auto it = std::lower_bound(m_TeamItems.begin(), m_TeamItems.end(), TeamSortItem(team, 0), TeamSortItem::IdComp);
            return it != m_TeamItems.end() && it->teamId == team ? &*it : nullptr;
        };
        TeamSortItem* home = find(m.homeTeam);
        TeamSortItem* away = find(m.awayTeam);
        if (!home || !away) continue;
        home->goalsFor = uint16_t(home->goalsFor + m.homeGoals);
        home->goalsAgainst = uint16_t(home->goalsAgainst + m.awayGoals);
        away->goalsFor = uint16_t(away->goalsFor + m.awayGoals);
        away->goalsAgainst = uint16_t(away->goalsAgainst + m.homeGoals);
        const int r = m.IsWinDrawLose();
        // A level score counts for goals only, with no points, win or loss for either team, even
        // if the tie is decided some other way. A 2-1 gives the home team 3 points and a win, the
        // away team a loss.
        if (r == 1) continue;
        TeamSortItem* winner = r == 0 ? home : away;
        TeamSortItem* loser = r == 0 ? away : home;
        winner->points += 3;
        ++winner->wins;
        ++loser->losses;
    }
}

void CLeagueCupRuler::DecideLevelTies()
{
    if (!ValidRound(m_nCurRound)) return;
    const MatchResultList& round = m_Rounds[size_t(m_nCurRound)];
    // The loop hands over only played, level fixtures with a real home team; blank bracket places
    // are passed by.
    for (size_t i = 0; i < round.size(); ++i)
        if (round[i].IsPlayed() && round[i].IsWinDrawLose() == 1 && round[i].homeTeam != kNoTeam) DecideLevelTie(int(i));
}

void CLeagueCupRuler::SetNextMatchList()
{
    const int r = m_nCurRound;
    // The final has no round after it to receive a winner.
    if (!ValidRound(r) || r + 1 >= int(m_Rounds.size())) return;
    AdvanceKnockOutWinners(r);
}

void CLeagueCupRuler::SetRedYellowCards()
{
    SortPlayerList();
    DrawCardsOfCurrentRound();
}

// The base class sets the result first; only a level one is changed here. The home side needs at
// least one point more ability to get the extra goal, so between equal teams a 1-1 becomes 1-2 for
// the away side.
void CLeagueCupRuler::SetRandomMatchResult(int index)
{
    CMatchRuler::SetRandomMatchResult(index);
    if (!ValidRound(m_nCurRound) || index < 0 || index >= int(m_Rounds[size_t(m_nCurRound)].size())) return;
    MatchResult& m = m_Rounds[size_t(m_nCurRound)][size_t(index)];
    if (m.homeGoals != m.awayGoals) return;
    if (CDataBase::GetTeamAbility(m.homeTeam) - CDataBase::GetTeamAbility(m.awayTeam) >= 1)
        ++m.homeGoals;
    else
        ++m.awayGoals;
}

bool CLeagueCupRuler::IsElimination() { return true; }
bool CLeagueCupRuler::IsGrouped() { return true; }

// The round counter must have moved past the final, whose single fixture is index 0 of the last
// round. The test for rounds above zero keeps an empty bracket from asking for round -1.
bool CLeagueCupRuler::IsWin()
{
    const int rounds = int(m_Rounds.size());
    return rounds > 0 && m_nCurRound >= rounds && KnockOutWinner(rounds - 1, 0) == m_nMyTeamId;
}

// This also turns true for the champion once the final is behind, so IsWin is needed to tell the
// two endings apart.
bool CLeagueCupRuler::IsGameOver()
{
    return m_nCurRound >= int(m_Rounds.size()) || !HasMatch();
}

int CLeagueCupRuler::GetRankingRound(uint16_t team)
{
    const int rounds = int(m_Rounds.size());
    if (team == m_nMyTeamId && IsWin()) return rounds;
    // Searching backwards finds the latest round the team reached: in a 32-team cup a first-round
    // loser gets 0, the beaten finalist 4 and a human champion 5. The min keeps the start on an
    // existing round after the final, and a team found nowhere gets -1.
    for (int r = std::min(m_nCurRound, rounds - 1); r >= 0; --r)
        for (const MatchResult& m : m_Rounds[size_t(r)])
            if (m == team) return r;
    return -1;
}

std::vector<uint16_t> CLeagueCupRuler::GetEliminationTeams() { return KnockOutTeams(0); }

EliminationTree CLeagueCupRuler::GetEliminationTree() { return KnockOutTree(0); }

int CLeagueCupRuler::ChampionAward() { return 2000; }
int CLeagueCupRuler::WinAward() { return 40; }
int CLeagueCupRuler::DrawAward() { return 20; }
int CLeagueCupRuler::LoseAward() { return 0; }
int CLeagueCupRuler::GoalAward() { return 15; }
int CLeagueCupRuler::GoldenBootAward() { return 250; }
int CLeagueCupRuler::AssistLeaderAward() { return 250; }
int CLeagueCupRuler::MVPAward() { return 250; }

// --- Friendlies --------------------------------------------------------------------------------

CFriendlyRuler::CFriendlyRuler() {}

// The human team is at home in each friendly. Opponents past the eighth are ignored, and a shorter
// list gives fewer rounds.
void CFriendlyRuler::InitMatchRecords(const std::vector<uint16_t>& teams)
{
    m_Rounds.clear();
    for (size_t i = 0; i < teams.size() && i < size_t(kRounds); ++i)
        m_Rounds.push_back(MatchResultList{MatchResult(m_nMyTeamId, teams[i])});
}

bool CFriendlyRuler::CheckShape() const
{
    if (m_Rounds.empty() || m_Rounds.size() > size_t(kRounds)) return false;
    for (const MatchResultList& r : m_Rounds)
        if (r.size() != 1) return false;
    return true;
}

bool CFriendlyRuler::IsElimination() { return false; }
// Friendly results leave the table as it is.
void CFriendlyRuler::CalcMatchScore(int) {}
void CFriendlyRuler::SetNextMatchList() {}
void CFriendlyRuler::SetRedYellowCards() {}
