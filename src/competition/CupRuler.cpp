/*
 * Runs a cup for one human team from the draw to the final. InitTeams picks the field, and
 * InitMatchRecords reserves every round and pairs the opening fixtures: three group rounds for 16
 * or 32 teams, a straight knock-out for other sizes. After each round SetNextMatchList fills the
 * next one, reading group winners and runners-up by table row, so the table must be sorted by
 * then. Most decisions hang on the current round and on how many rounds there are. When a
 * third-place match is played, it and the final share the single fixture of round 6, and
 * m_bChampion tells which of them it holds.
 */
#include "competition/CupRuler.h"

#include "competition/DataBase.h"
#include "competition/SaveVector.h"
#include "competition/TeamGroup.h"
#include "engine/FMath.h"

#include <algorithm>

CCupRuler::CCupRuler() : m_bChampion(false), m_bHas3rd(false) {}

// Gives the number of fixtures in each round. 32 teams yield 16, 16, 16, 8, 4, 2, 1, so round 5 is
// the semi-finals and round 6 the last match; 16 yield 8, 8, 8, 4, 2, 1; 8 yield 4, 2, 1. Fewer
// than two teams yield no rounds.
std::vector<int> CCupRuler::RoundLayout(int n)
{
    std::vector<int> layout;
    if (n < 2) return layout;
    if (n == 32 || n == 16)
        for (int r = 0; r < 3; ++r) layout.push_back(n / 2);
    for (int f = (n == 32 || n == 16) ? n / 4 : n / 2; f >= 1; f /= 2) layout.push_back(f);
    return layout;
}

void CCupRuler::InitMatchRecords(const std::vector<uint16_t>& teams)
{
    const int n = int(teams.size());
    const std::vector<int> layout = RoundLayout(n);
    m_Rounds.assign(layout.size(), MatchResultList());
    // Every later round gets its blank fixtures now, so SetNextMatchList can write by index
    // without resizing.
    for (size_t r = 0; r < layout.size(); ++r) m_Rounds[r].assign(size_t(layout[r]), MatchResult());
    if (layout.empty()) return;
    if (n == 32 || n == 16) {
        // Group g: list entries 4g..4g+3 = A, B, C, D.
        static const int kPairs[3][4] = {{0, 1, 2, 3}, {3, 0, 2, 1}, {0, 2, 1, 3}};
        // Each row of pairs is one round: A-B and C-D, then D-A and C-B, then A-C and B-D, so
        // every pair meets once. Group g owns fixtures 2g and 2g + 1 of each round; group 2 has
        // list entries 8 to 11 and fixtures 4 and 5.
        for (int g = 0; g < n / 4; ++g)
            for (int r = 0; r < 3; ++r) {
                const int* p = kPairs[r];
                m_Rounds[size_t(r)][size_t(2 * g)] = MatchResult(teams[size_t(4 * g + p[0])], teams[size_t(4 * g + p[1])]);
                m_Rounds[size_t(r)][size_t(2 * g + 1)] = MatchResult(teams[size_t(4 * g + p[2])], teams[size_t(4 * g + p[3])]);
            }
    } else {
        // List neighbours meet, 0 with 1 and 2 with 3, so the order of the list is the draw.
        for (int k = 0; k < n / 2; ++k) m_Rounds[0][size_t(k)] = MatchResult(teams[size_t(2 * k)], teams[size_t(2 * k + 1)]);
    }
}

// Compares the rounds held with the layout for the number of teams. Other methods index fixed
// places such as round 6, fixture 0 once they have seen seven rounds, and rely on this shape.
bool CCupRuler::CheckShape() const
{
    const std::vector<int> layout = RoundLayout(int(m_TeamItems.size()));
    if (layout.empty() || layout.size() != m_Rounds.size()) return false;
    for (size_t r = 0; r < layout.size(); ++r)
        if (int(m_Rounds[r].size()) != layout[r]) return false;
    return true;
}

std::vector<uint16_t> CCupRuler::GetWorldCupTeams(uint16_t myTeam)
{
    // Europe, Asia, America, Africa: the nations of each and its quota.
    std::set<uint16_t> pools[4];
    for (uint16_t t = 0; t < 60; ++t) {
        if (CTeamGroup::IsEurope(t)) pools[0].insert(t);
        else if (CTeamGroup::IsAsia(t)) pools[1].insert(t);
        else if (CTeamGroup::IsAmerica(t)) pools[2].insert(t);
        else if (CTeamGroup::IsAfrica(t)) pools[3].insert(t);
    }
    // The quotas add up to 32, and the placing below indexes each list up to its quota without
    // checks, so every pool has to be large enough to fill its share.
    static const int kQuota[4] = {14, 5, 8, 5};
    std::vector<uint16_t> chosen[4];
    for (int c = 0; c < 4; ++c) {
        std::set<uint16_t> picked;
        // erase reports whether the human team belongs to this pool. If so it is picked ahead of
        // the draw, and being out of the pool it cannot be drawn a second time.
        if (pools[c].erase(myTeam)) picked.insert(myTeam);
        SelectFixedElesFromSet(kQuota[c], picked, pools[c]);
        chosen[c].assign(picked.begin(), picked.end());
        // The set yields teams in id order; without the shuffle, low ids would land in the same
        // groups every time.
        ShuffleTeams(chosen[c]);
    }
    std::vector<uint16_t> places(32, kNoTeam);
    const std::vector<uint16_t>& europe = chosen[0];
    const std::vector<uint16_t>& asia = chosen[1];
    const std::vector<uint16_t>& america = chosen[2];
    const std::vector<uint16_t>& africa = chosen[3];
    // Each group gets one American team at offset 0 and one European at offset 3. Offset 1 takes
    // Africa in groups 0 to 4 and Asia in 5 to 7; offset 2 takes Asia in groups 0 and 1 and Europe
    // in 2 to 7. So only European teams can share a group, two at most.
    for (int g = 0; g < 8; ++g) places[size_t(4 * g)] = america[size_t(g)];
    for (int g = 0; g < 5; ++g) places[size_t(4 * g + 1)] = africa[size_t(g)];
    for (int i = 0; i < 3; ++i) places[size_t(4 * (5 + i) + 1)] = asia[size_t(i)];
    for (int i = 0; i < 2; ++i) places[size_t(4 * i + 2)] = asia[size_t(3 + i)];
    for (int g = 0; g < 8; ++g) places[size_t(4 * g + 3)] = europe[size_t(g)];
    for (int i = 0; i < 6; ++i) places[size_t(4 * (2 + i) + 2)] = europe[size_t(8 + i)];
    // Shuffles within a group only, which keeps the spread of continents while varying who is A,
    // B, C or D in the fixture pattern.
    for (int g = 0; g < 8; ++g) {
        std::vector<uint16_t> group(places.begin() + 4 * g, places.begin() + 4 * g + 4);
        ShuffleTeams(group);
        std::copy(group.begin(), group.end(), places.begin() + 4 * g);
    }
    return places;
}

void CCupRuler::InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type)
{
    // Cleared for each new cup, because a flag left from an earlier one would make GetResultInfos
    // and LevelTieWinner misread the last match.
    m_bChampion = false;
    CMatchRuler::InitTeams(teams, myTeam, type);
}

void CCupRuler::InitTeams(uint16_t myTeam, CL_TYPE type)
{
    std::vector<uint16_t> teams;
    // Puts the human team in first and takes it out of the pool, so it is always entered and never
    // twice. The count is therefore one short of the field: 15 gives 16 teams and a group stage, 7
    // gives 8 and a straight knock-out.
    auto drawn = [&](TEAMGROUP_INDEX group, int count) {
        teams.push_back(myTeam);
        TeamIdSet pool = GetTeamGroupSet(group);
        pool.erase(myTeam);
        std::set<uint16_t> picked;
        SelectFixedElesFromSet(count, picked, pool);
        teams.insert(teams.end(), picked.begin(), picked.end());
        ShuffleTeams(teams);
    };
    switch (type) {
    case CL_WORLD_CUP:
        teams = GetWorldCupTeams(myTeam);
        break;
    case CL_EURO_CUP:
        drawn(TEAMGROUP_EUROPE, 15);
        break;
    // Here the whole group enters and nothing is added, so the human team plays only if it belongs
    // to that group.
    case CL_ASIA_CUP: {
        TeamIdSet asia = GetTeamGroupSet(TEAMGROUP_ASIA);
        teams.assign(asia.begin(), asia.end());
        ShuffleTeams(teams);
        break;
    }
    case CL_AMERICA_CUP:
        drawn(TEAMGROUP_AMERICA, 7);
        break;
    case CL_AFRICA_CUP:
        drawn(TEAMGROUP_AFRICA, 7);
        break;
    default:
        break;
    }
    InitTeams(teams, myTeam, type);
    if (type == CL_WORLD_CUP) SetBallType(9);
}

void CCupRuler::CalcMatchScore(int round)
{
    ScoreRoundAsLeague(round);
}

void CCupRuler::SortTeamScore()
{
    // A group has two fixtures a round, so half the round's fixtures is the number of groups: 16 /
    // 2 = 8 for 32 teams.
    if (HasGroupStage() && m_nCurRound >= 0 && m_nCurRound <= 2)
        SortGroups(int(m_Rounds[size_t(m_nCurRound)].size()) / 2);
    else
        CMatchRuler::SortTeamScore();
}

// Lets the base class make up a score, then breaks a level one, in group rounds as well as
// knock-outs. The home side gets the extra goal only if its ability is higher by at least 1; with
// equal abilities 2-2 becomes 2-3.
void CCupRuler::SetRandomMatchResult(int index)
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

// Group matches may stay level, so this acts in knock-out rounds only, and there just on played,
// level fixtures that have a real home team.
void CCupRuler::DecideLevelTies()
{
    if (!IsElimination() || !ValidRound(m_nCurRound)) return;
    const MatchResultList& round = m_Rounds[size_t(m_nCurRound)];
    for (size_t i = 0; i < round.size(); ++i)
        if (round[i].IsPlayed() && round[i].IsWinDrawLose() == 1 && round[i].homeTeam != kNoTeam) DecideLevelTie(int(i));
}

// The base answer needs correcting only for the semi-finals of a seven-round cup. If A-B ended
// level, C beat D and round 6 holds B against D, then D's presence shows that the losers were put
// there; the base answer B is turned into A.
uint16_t CCupRuler::LevelTieWinner(int round, int index) const
{
    const uint16_t slot = CMatchRuler::LevelTieWinner(round, index);
    if (slot == kNoTeam || round != 5 || m_Rounds.size() != 7 || index > 1) return slot;
    // With a match for third place, round 6 may hold the semi-finals' losers: the other
    // semi-final, when it was won on goals, tells which.
    bool losers = m_bHas3rd && !m_bChampion;
    const MatchResult& other = m_Rounds[5][size_t(1 - index)];
    if (other.IsPlayed() && other.IsWinDrawLose() != 1) losers = m_Rounds[6][0] == other.LoseTeamId();
    if (!losers) return slot;
    const MatchResult& m = m_Rounds[5][size_t(index)];
    return slot == m.homeTeam ? m.awayTeam : m.homeTeam;
}

void CCupRuler::SetNextMatchList()
{
    const int r = m_nCurRound;
    const int rounds = int(m_Rounds.size());
    if (!ValidRound(r)) return;
    if (m_bHas3rd && r == 5 && rounds == 7 && MyFixtureIndex(5) >= 0) {
        // The losers' match takes the only fixture of round 6, so the final between the two
        // winners is not recorded. Returning here keeps AdvanceKnockOutWinners from overwriting
        // it.
        if (KnockOutWinner(5, MyFixtureIndex(5)) != m_nMyTeamId) {
            // The human team lost its semi-final: its last match is the one for third place.
            m_bChampion = false;
            m_Rounds[6][0] = MatchResult(KnockOutLoser(5, 0), KnockOutLoser(5, 1));
            return;
        }
        // From here the ordinary path below fills round 6 with the winners, and the flag marks
        // that match as the final.
        m_bChampion = true;
    }
    // All three group rounds were paired at the start, so nothing needs filling after the first
    // two.
    if (IsGrouped() && r < 2) return;
    if (r == 2 && HasGroupStage()) {
        // Winners (row 4g) against runners-up (row 4g + 1) of the neighbouring group.
        static const int kDraw[8][2] = {{0, 1}, {2, 3}, {1, 0}, {3, 2}, {4, 5}, {6, 7}, {5, 4}, {7, 6}};
        // With 16 teams only the first four rows of the draw apply, and these use groups 0 to 3.
        // Tie 0 takes table row 0 against row 5, the winner of group 0 against the runner-up of
        // group 1; tie 2 is the reverse, row 4 against row 1.
        const int ties = rounds == 7 ? 8 : 4;
        for (int i = 0; i < ties && i < int(m_Rounds[3].size()); ++i) {
            const size_t w = size_t(4 * kDraw[i][0]);
            const size_t ru = size_t(4 * kDraw[i][1] + 1);
            if (ru >= m_TeamItems.size()) break;
            m_Rounds[3][size_t(i)] = MatchResult(m_TeamItems[w].teamId, m_TeamItems[ru].teamId);
        }
        return;
    }
    const int fixtures = int(m_Rounds[size_t(r)].size());
    // Stops at the last match, which has one fixture and no round after it.
    if (r < FirstKnockOutRound() || fixtures < 2 || fixtures > 8 || r + 1 >= rounds) return;
    AdvanceKnockOutWinners(r);
}

void CCupRuler::SetRedYellowCards()
{
    SortPlayerList();
    DrawCardsOfCurrentRound();
}

// The range tests depend on the order of the CL_TYPE values. The first range turns to knock-out at
// round 3 and the second is knock-out throughout; for other kinds a round of at most 8 fixtures
// counts as knock-out.
bool CCupRuler::IsElimination()
{
    if (m_eCLType >= CL_WORLD_CUP && m_eCLType <= CL_EURO_CUP) return m_nCurRound >= 3;
    if (m_eCLType >= CL_ASIA_CUP && m_eCLType <= CL_AFRICA_CUP) return true;
    return GetCurRoundMatchResults().size() < 9;
}

bool CCupRuler::IsGrouped()
{
    return !IsElimination();
}

int CCupRuler::GroupEndRound()
{
    return m_eCLType >= CL_WORLD_CUP && m_eCLType <= CL_EURO_CUP ? 2 : -1;
}

// True only once the current round has moved past the last one. Winning the third-place match also
// counts, since it sits in the same fixture; GetResultInfos separates the two cases by
// m_bChampion.
bool CCupRuler::IsWin()
{
    const int rounds = int(m_Rounds.size());
    return rounds > 0 && m_nCurRound >= rounds && KnockOutWinner(rounds - 1, 0) == m_nMyTeamId;
}

bool CCupRuler::IsGameOver()
{
    // In a seven-round cup the group stage never ends the game, even if the human team has no
    // match; after that, having no match means it is out.
    if (m_Rounds.size() == 7 && m_nCurRound < 3) return false;
    return m_nCurRound >= int(m_Rounds.size()) || !HasMatch();
}

// The scale depends on the stage. During the groups it is the team's row in the freshly sorted
// table plus one; later it is the last round in which the team appears. In a 32-team cup, going
// out in the last sixteen gives 3, and a winning human team gets 7.
int CCupRuler::GetRankingRound(uint16_t team)
{
    const int rounds = int(m_Rounds.size());
    if (team == m_nMyTeamId && IsWin()) return rounds;
    if (HasGroupStage() && IsGrouped()) {
        SortTeamScore();
        int i = FindTeamItem(team);
        return i < 0 ? -1 : i + 1;
    }
    // The current round can equal the number of rounds once the cup is over, hence the clamp
    // before indexing.
    for (int r = std::min(m_nCurRound, rounds - 1); r >= 0; --r)
        for (const MatchResult& m : m_Rounds[size_t(r)])
            if (m == team) return r;
    return -1;
}

std::vector<uint16_t> CCupRuler::GetEliminationTeams() { return KnockOutTeams(FirstKnockOutRound()); }

EliminationTree CCupRuler::GetEliminationTree() { return KnockOutTree(FirstKnockOutRound()); }

std::vector<SeasonResultInfo> CCupRuler::GetResultInfos()
{
    if (!m_bHas3rd) return CMatchRuler::GetResultInfos();
    std::vector<SeasonResultInfo> out;
    const int rounds = int(m_Rounds.size());
    if (IsWin()) {
        out.push_back(SeasonResultInfo(m_bChampion ? int(m_eCLType) : int(SeasonResultInfo::THIRD_PLACE), m_eCLType,
                                       m_nMyTeamId, kNoPlayer));
    } else if (m_bChampion && m_nCurRound >= rounds && rounds == 7 && KnockOutLoser(6, 0) == m_nMyTeamId) {
        out.push_back(SeasonResultInfo(SeasonResultInfo::RUNNER_UP, m_eCLType, m_nMyTeamId, kNoPlayer));
    }
    uint16_t p = GetGoldenBootPlayer();
    if (p != kNoPlayer) out.push_back(SeasonResultInfo(SeasonResultInfo::TOP_SCORER, m_eCLType, m_nMyTeamId, p));
    p = GetAssistLeaderPlayer();
    if (p != kNoPlayer) out.push_back(SeasonResultInfo(SeasonResultInfo::TOP_ASSISTANT, m_eCLType, m_nMyTeamId, p));
    p = GetMVPPlayer();
    if (p != kNoPlayer) out.push_back(SeasonResultInfo(SeasonResultInfo::BEST_PLAYER, m_eCLType, m_nMyTeamId, p));
    return out;
}

int CCupRuler::GetDayNight()
{
    switch (m_eCLType) {
    case CL_WORLD_CUP: return GetDayNightRandom(65);
    case CL_CHAMPIONS_CUP: return GetDayNightRandom(5);
    case CL_EURO_CUP: return GetDayNightRandom(50);
    case CL_ASIA_CUP: return GetDayNightRandom(50);
    case CL_AMERICA_CUP: return GetDayNightRandom(40);
    case CL_AFRICA_CUP: return GetDayNightRandom(50);
    default: return 0;
    }
}

int CCupRuler::GetWeather()
{
    switch (m_eCLType) {
    case CL_WORLD_CUP: return GetWeatherRandom(80, 20);
    case CL_EURO_CUP: return GetWeatherRandom(70, 30);
    case CL_ASIA_CUP: return GetWeatherRandom(95, 5);
    case CL_AMERICA_CUP: return GetWeatherRandom(60, 40);
    case CL_AFRICA_CUP: return GetWeatherRandom(90, 10);
    // The three pairs equal kCupWeather in the composed ruler, but are chosen here by round (0 to
    // 3, 4 to 7, then 8 on) instead of by week.
    case CL_CHAMPIONS_CUP:
        return m_nCurRound <= 3 ? GetWeatherRandom(70, 25) : m_nCurRound <= 7 ? GetWeatherRandom(60, 30)
                                                                              : GetWeatherRandom(60, 35);
    default: return 0;
    }
}
