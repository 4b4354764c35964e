// The simulated side of a competition: scores of the fixtures the human team does not play, the
// computer teams' cards, the human squad's morale from round to round and the match conditions.
// Every draw uses Math::Random (0..n or a..b, both ends included).
#include "competition/MatchRuler.h"

#include "competition/DataBase.h"
#include "competition/SaveVector.h"
#include "engine/FMath.h"

#include <algorithm>

// The goals go straight into the stored fixture of the current round. An invalid round or index
// leaves every fixture as it was.
void CMatchRuler::SetRandomMatchResult(int index)
{
    if (!ValidRound(m_nCurRound) || index < 0 || index >= int(m_Rounds[size_t(m_nCurRound)].size())) return;
    MatchResult& m = m_Rounds[size_t(m_nCurRound)][size_t(index)];
    const int d = int8_t(CDataBase::GetTeamAbility(m.homeTeam) - CDataBase::GetTeamAbility(m.awayTeam));
    GetRandomResult(d, m);
}

// Both sides start from the loser's goals and the winner gets the margin on top. With 1 goal and
// margin 2 a home win reads 3:1 and returns 2; a draw returns 0.
int CMatchRuler::GetRandomResult(int d, MatchResult& result)
{
    const int outcome = GetWinByDiff(d);
    const int g = GetLoseGoal();
    // Drawn even when a draw leaves the margin unused, so each result takes the same three random
    // draws.
    const int m = GetAdditionScore();
    result.homeGoals = result.awayGoals = uint16_t(g);
    if (outcome == 0) {
        result.homeGoals = uint16_t(g + m);
        return m;
    }
    if (outcome == 2) {
        result.awayGoals = uint16_t(g + m);
        return m;
    }
    return 0;
}

// Returns 0 for a home win, 1 for a draw, 2 for an away win. Of 80 values those below lower are
// home wins, those from lower to just under upper are draws, the rest away wins. At d = 0 the
// bounds are 30 and 50: 30 home wins, 20 draws, 30 away wins; at d = 5 they are 45 and 65.
int CMatchRuler::GetWinByDiff(int d)
{
    d = int8_t(d);
    int lower, upper;
    if (d > 16) {
        lower = upper = 80;
    } else if (d < -16) {
        lower = upper = 0;
    } else if (d > 10) {
        lower = 3 * d + 30;
        // Above 10 the formula would pass 80, so upper is capped and the draws shrink: d = 16
        // gives 78 home wins and 2 draws.
        upper = 80;
    } else if (d < -10) {
        lower = 0;
        upper = 3 * d + 50;
    } else {
        lower = 3 * d + 30;
        upper = 3 * d + 50;
    }
    const int x = Math::Random(79);
    return x < lower ? 0 : x < upper ? 1 : 2;
}

int CMatchRuler::GetLoseGoal()
{
    const int x = Math::Random(174);
    return x <= 79 ? 0 : x <= 159 ? 1 : x <= 169 ? 2 : x <= 173 ? 3 : 4;
}

// Never 0, so a decided match has a winner. Margins 1 to 8 weigh 80, 80, 20, 10, 4, 3, 2 and 1 out
// of 200.
int CMatchRuler::GetAdditionScore()
{
    const int x = Math::Random(199);
    if (x <= 79) return 1;
    if (x <= 159) return 2;
    if (x <= 179) return 3;
    if (x <= 189) return 4;
    if (x <= 193) return 5;
    if (x <= 196) return 6;
    if (x <= 198) return 7;
    return 8;
}

int CMatchRuler::GetMorale(int level, MATCH_RESULT result)
{
    // Per result the chances of staying (a) and of going up (b) in 100; the rest goes down. A win
    // lifts the squad more often than it drops it, a defeat the other way round.
    static const int kStay[3] = {30, 40, 30};
    static const int kUp[3] = {40, 30, 30};
    const int r = result >= MATCH_WIN && result <= MATCH_LOSE ? int(result) : int(MATCH_DRAW);
    level = std::clamp(level, 0, 4);
    const int x = Math::Random(99);
    if (x < kStay[r]) return level;
    const bool up = x < kStay[r] + kUp[r];
    // The ends turn a step back inward: level 4 going up lands on 3, level 0 going down on 1. Only
    // the stay draw keeps an extreme level.
    if (up) return level == 4 ? 3 : level + 1;
    return level == 0 ? 1 : level - 1;
}

// Both sides are booked now and then: per side 0 yellows in 21 draws of 100, 1 in 35, 2 in 25,
// 3 in 15 and 4 in 4.
static int YellowCountOfOneSide()
{
    const int x = Math::Random(99);
    return x <= 20 ? 0 : x <= 55 ? 1 : x <= 80 ? 2 : x <= 95 ? 3 : 4;
}

void CMatchRuler::GetYelloCardCounts(int& home, int& away)
{
    home = YellowCountOfOneSide();
    away = YellowCountOfOneSide();
}

void CMatchRuler::GetRedCardCounts(int& home, int& away)
{
    home = away = 0;
    // A sending-off in 19 fixtures of 100, the away side's more often.
    const int x = Math::Random(99);
    if (x <= 80) return;
    const int y = Math::Random(99);
    if (y <= 30)
        home = 1;
    else
        away = 1;
}

// Cards are added to the running counters, so a second run for the same round would book it twice.
void CMatchRuler::DrawCardsOfCurrentRound()
{
    if (!ValidRound(m_nCurRound)) return;
    const MatchResultList& round = m_Rounds[size_t(m_nCurRound)];
    for (const MatchResult& m : round) {
        if (m == m_nMyTeamId || m.homeTeam == kNoTeam || m.awayTeam == kNoTeam) continue;
        const int h = FindTeamItem(m.homeTeam);
        const int a = FindTeamItem(m.awayTeam);
        int home = 0, away = 0;
        GetYelloCardCounts(home, away);
        if (h >= 0) m_TeamItems[size_t(h)].yellowCards = uint16_t(m_TeamItems[size_t(h)].yellowCards + home);
        if (a >= 0) m_TeamItems[size_t(a)].yellowCards = uint16_t(m_TeamItems[size_t(a)].yellowCards + away);
        ApplayYellowCardToPlayer(m.homeTeam, home);
        ApplayYellowCardToPlayer(m.awayTeam, away);
        GetRedCardCounts(home, away);
        if (h >= 0) m_TeamItems[size_t(h)].redCards = uint16_t(m_TeamItems[size_t(h)].redCards + home);
        if (a >= 0) m_TeamItems[size_t(a)].redCards = uint16_t(m_TeamItems[size_t(a)].redCards + away);
        ApplayRedCardToPlayer(m.homeTeam, home);
        ApplayRedCardToPlayer(m.awayTeam, away);
    }
}

// Takes the first eleven roster slots, not the first eleven players: an empty slot makes the set
// smaller.
static std::set<uint16_t> FirstEleven(uint16_t team)
{
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(team, roster);
    std::set<uint16_t> eleven;
    for (size_t i = 0; i < roster.size() && i < 11; ++i)
        if (roster[i] != kNoPlayer) eleven.insert(roster[i]);
    return eleven;
}

// The chosen players are distinct, so one call books nobody twice; with fewer than n available,
// each of them is booked once.
void CMatchRuler::ApplayYellowCardToPlayer(uint16_t team, int n)
{
    std::set<uint16_t> from = FirstEleven(team);
    std::set<uint16_t> chosen;
    SelectFixedElesFromSet(n, chosen, from);
    for (uint16_t p : chosen) AddPlayerYellow(p);
}

void CMatchRuler::ApplayRedCardToPlayer(uint16_t team, int n)
{
    std::set<uint16_t> from = FirstEleven(team);
    std::set<uint16_t> chosen;
    SelectFixedElesFromSet(n, chosen, from);
    for (uint16_t p : chosen) AddPlayerRed(p);
}

uint16_t CMatchRuler::SimulateShootOut(uint16_t home, uint16_t away)
{
    // Five kicks each, three in four scored, then sudden death; the home side kicks first.
    int scored[2] = {0, 0};
    for (int kick = 0; kick < 5; ++kick)
        for (int side = 0; side < 2; ++side)
            if (Math::Random(99) < 75) ++scored[side];
    // Both sides kick before the scores are compared, so the loop ends only when exactly one
    // scores: 4:4 may go to 5:5, then 6:5.
    while (scored[0] == scored[1]) {
        for (int side = 0; side < 2; ++side)
            if (Math::Random(99) < 75) ++scored[side];
    }
    return scored[0] > scored[1] ? home : away;
}

// a and b are the percentages for 0 and 1; the rest gives 2. With a = 60 and b = 30, a draw of 75
// leaves 15, which is below 30, so 1.
int GetWeatherRandom(int a, int b)
{
    const int x = Math::Random(99);
    if (x < a) return 0;
    return x - a < b ? 1 : 2;
}

int GetDayNightRandom(int p)
{
    return Math::Random(99) < p ? 0 : 1;
}

bool RandomSuccess(int p)
{
    return p >= Math::Random(0, 100);
}

uint16_t PickARandomElementOfSet(const std::set<uint16_t>& set)
{
    if (set.empty()) return 0;
    auto it = set.begin();
    std::advance(it, Math::Random(int(set.size()) - 1));
    return *it;
}

void SelectFixedElesSet(int n, std::set<uint16_t>& set)
{
    while (int(set.size()) > n && !set.empty()) set.erase(PickARandomElementOfSet(set));
}

// Elements already in out count towards n. Each pick is removed from the source set, which ends
// the loop even if out held it already, so callers pass a set they can lose.
void SelectFixedElesFromSet(int n, std::set<uint16_t>& out, std::set<uint16_t>& from)
{
    while (int(out.size()) < n && !from.empty()) {
        uint16_t e = PickARandomElementOfSet(from);
        from.erase(e);
        out.insert(e);
    }
}

// Each pass swaps the last open place with a random one up to and including itself; lists of 0 or
// 1 teams stay as they are.
void ShuffleTeams(std::vector<uint16_t>& teams)
{
    for (size_t i = teams.size(); i > 1; --i) std::swap(teams[i - 1], teams[size_t(Math::Random(int(i) - 1))]);
}
