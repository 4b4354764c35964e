/*
 * A league season is a fixed schedule read from a byte matrix, either by team position after a
 * draw (InitTeams) or with real team ids (InitWithTrue). Both ways end in BuildFromMatrix, which
 * fills m_Rounds for the whole season, so no round depends on earlier results. Played rounds are
 * added to m_TeamItems, and the ranking methods sort that table before they read positions from
 * it. The number of teams also decides the card counts and the prize money.
 */
#include "competition/LeagueRuler.h"

#include "competition/DataBase.h"
#include "competition/SaveVector.h"
#include "competition/TeamGroup.h"
#include "engine/FMath.h"

#include <algorithm>

CLeagueRuler::CLeagueRuler() {}

// The matrix and its team count belong together, as the count gives the layout of the bytes. A
// type without a real schedule yields null and 0, which BuildFromMatrix turns into an empty
// season; teams may be null when the count is not wanted.
const uint8_t* CLeagueRuler::GetRealMatrix(CL_TYPE type, int* teams)
{
    const uint8_t* matrix = nullptr;
    int n = 20;
    switch (type) {
    case CL_LEAGUE_ENGLAND: matrix = s_EnglandRealMatrix; break;
    case CL_LEAGUE_ITALY: matrix = s_ItalianRealMatrix; break;
    case CL_LEAGUE_FRANCE: matrix = s_FrenchRealMatrix; break;
    case CL_LEAGUE_SPAIN: matrix = s_SpainRealMatrix; break;
    case CL_LEAGUE_GERMANY: matrix = s_GernamyRealMatrix; n = 18; break;
    case CL_LEAGUE_PORTUGAL: matrix = s_PortugalRealMatrix; n = 16; break;
    case CL_LEAGUE_ARGENTINA: matrix = s_ArgenRealMatrix; break;
    case CL_LEAGUE_BRAZIL: matrix = s_BrazilRealMatrix; break;
    default: n = 0; break;
    }
    if (teams) *teams = n;
    return matrix;
}

bool CLeagueRuler::IsElimination() { return false; }

void CLeagueRuler::InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type)
{
    CMatchRuler::InitTeams(teams, myTeam, type);
    // GetMyOpponentList fills this list only when it is empty, so without the clear it would keep
    // answering with the former season's opponents.
    m_Opponents.clear();
}

void CLeagueRuler::InitTeams(uint16_t myTeam, CL_TYPE type)
{
    std::vector<uint16_t> teams{myTeam};
    TeamIdSet pool = GetCLTypeTeamSet(type);
    // Taking the human team out of the pool keeps it from being drawn a second time.
    pool.erase(myTeam);
    // A small pool simply ends the draw early: 11 other teams give a list of 12, which still has a
    // schedule, but any size other than 12 or 20 leaves InitMatchRecords with no rounds.
    while (teams.size() < 20 && !pool.empty()) {
        uint16_t t = PickARandomElementOfSet(pool);
        pool.erase(t);
        teams.push_back(t);
    }
    // A team's place in the list selects its fixtures in the matrix, so without the shuffle the
    // human team would always play the schedule of place 0.
    ShuffleTeams(teams);
    InitTeams(teams, myTeam, type);
}

// Without a list the matrix bytes are team ids; with one they are positions in it, and a position
// beyond its end becomes kNoTeam. The matrix must hold two bytes for each fixture of 2 * (n - 1)
// rounds, 760 for 20 teams.
void CLeagueRuler::BuildFromMatrix(const uint8_t* matrix, int n, const std::vector<uint16_t>* list)
{
    m_Rounds.clear();
    if (!matrix || n < 2) return;
    const int rounds = 2 * (n - 1);
    const int fixtures = n / 2;
    m_Rounds.assign(size_t(rounds), MatchResultList());
    for (int r = 0; r < rounds; ++r)
        for (int f = 0; f < fixtures; ++f) {
            // Fixtures lie round after round, home byte first: with 20 teams, round 3 and fixture
            // 4 are pair 3 * 10 + 4 = 34, at bytes 68 and 69.
            const uint8_t* pair = matrix + 2 * (r * fixtures + f);
            uint16_t home = pair[0];
            uint16_t away = pair[1];
            if (list) {
                home = home < list->size() ? (*list)[home] : kNoTeam;
                away = away < list->size() ? (*list)[away] : kNoTeam;
            }
            m_Rounds[size_t(r)].push_back(MatchResult(home, away));
        }
}

void CLeagueRuler::InitMatchRecords(const std::vector<uint16_t>& teams)
{
    if (teams.size() == 12)
        BuildFromMatrix(s_leagueMatrixForMLB, 12, &teams);
    else if (teams.size() == 20)
        BuildFromMatrix(s_leagueMatrixForMLA, 20, &teams);
    else
        m_Rounds.clear();
}

// The type has to be stored before InitRealMatchRecords, which picks the matrix by it. The teams
// are the consecutive ids of the type's group, and they fill the table and player list
// independently of the schedule.
void CLeagueRuler::InitWithTrue(uint16_t myTeam, CL_TYPE type)
{
    m_nMyTeamId = myTeam;
    m_eCLType = type;
    std::vector<uint16_t> teams;
    CTeamGroup group;
    const TEAMGROUP_INDEX page = TEAMGROUP_INDEX(GetCLTypeTeamPageStart(type));
    for (int i = 0; i < group.GetGroupCount(page); ++i) teams.push_back(uint16_t(group.GetGroupStart(page) + i));
    InitRealMatchRecords();
    m_TeamItems.clear();
    m_Players.clear();
    m_Opponents.clear();
    m_RoundDecisions.clear();
    for (uint16_t t : teams) {
        m_TeamItems.push_back(TeamSortItem(t, 0));
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(t, roster);
        for (uint16_t p : roster) m_Players.push_back(PlayerGoalAssist(p, 0, 0, 550));
    }
    SortPlayerList();
    FillMoraleAndCards();
    m_nCurRound = 0;
}

void CLeagueRuler::InitRealMatchRecords()
{
    int n = 0;
    const uint8_t* matrix = GetRealMatrix(m_eCLType, &n);
    BuildFromMatrix(matrix, n, nullptr);
}

// Only the four sizes that have a schedule pass, and the rounds must match them: 18 teams need 34
// rounds of 9 fixtures.
bool CLeagueRuler::CheckShape() const
{
    const int n = int(m_TeamItems.size());
    if (n != 12 && n != 16 && n != 18 && n != 20) return false;
    if (int(m_Rounds.size()) != 2 * (n - 1)) return false;
    for (const MatchResultList& r : m_Rounds)
        if (int(r.size()) != n / 2) return false;
    return true;
}

void CLeagueRuler::CalcMatchScore(int round)
{
    ScoreRoundAsLeague(round);
}

void CLeagueRuler::SetNextMatchList() {}

void CLeagueRuler::SortTeamScore()
{
    // While the opening fixture is still open in round 0 the table is shown in id order; from then
    // on the base class's order applies.
    if (m_nCurRound == 0 && !m_Rounds.empty() && !m_Rounds[0].empty() && m_Rounds[0][0].IsUnEnd())
        std::sort(m_TeamItems.begin(), m_TeamItems.end(), TeamSortItem::IdComp);
    else
        CMatchRuler::SortTeamScore();
}

// The chosen team leaves the caller's list, so repeated calls book different teams. The n cards
// are added to the team's row and also given out among its players; a team without a row still has
// its players booked.
void CLeagueRuler::ApplyYellowCardsToPlayer(int n, std::vector<uint16_t>& teams)
{
    if (teams.empty()) return;
    const size_t pick = size_t(Math::Random(int(teams.size()) - 1));
    const uint16_t team = teams[pick];
    teams.erase(teams.begin() + long(pick));
    int row = FindTeamItem(team);
    if (row >= 0) m_TeamItems[size_t(row)].yellowCards = uint16_t(m_TeamItems[size_t(row)].yellowCards + n);
    ApplayYellowCardToPlayer(team, n);
}

// Works like the yellow draw, with one card for one team, which is then out of the list.
void CLeagueRuler::ApplyRedCardsToPlayer(std::vector<uint16_t>& teams)
{
    if (teams.empty()) return;
    const size_t pick = size_t(Math::Random(int(teams.size()) - 1));
    const uint16_t team = teams[pick];
    teams.erase(teams.begin() + long(pick));
    int row = FindTeamItem(team);
    if (row >= 0) m_TeamItems[size_t(row)].redCards = uint16_t(m_TeamItems[size_t(row)].redCards + 1);
    ApplayRedCardToPlayer(team, 1);
}

void CLeagueRuler::SetRedYellowCards()
{
    SortPlayerList();
    if (!ValidRound(m_nCurRound)) return;
    // Six fixtures mean the 12-team league, which gets 3 + 6 * 4 = 27 yellow cards and 2 red ones.
    // Larger leagues get 4 * 3 + 8 * 4 = 44 and 3. When the list runs out of teams the remaining
    // draws do nothing, so the totals can be lower.
    const bool small = m_Rounds[size_t(m_nCurRound)].size() == 6;
    std::vector<uint16_t> teams = GetCPUTeams();
    const int threes = small ? 1 : 4;
    const int fours = small ? 6 : 8;
    for (int i = 0; i < threes; ++i) ApplyYellowCardsToPlayer(3, teams);
    for (int i = 0; i < fours; ++i) ApplyYellowCardsToPlayer(4, teams);
    // The yellow draws have emptied part of the list; fetching it anew lets a team that was booked
    // be drawn for a red card too.
    teams = GetCPUTeams();
    const int reds = small ? 2 : 3;
    for (int i = 0; i < reds; ++i) ApplyRedCardsToPlayer(teams);
}

bool CLeagueRuler::IsSeasonOver()
{
    return m_nCurRound >= int(m_Rounds.size());
}

bool CLeagueRuler::IsWin()
{
    // Row 0 is the leader only after sorting, and the sort reorders the shared table, so row
    // indices taken earlier no longer hold.
    SortTeamScore();
    return IsSeasonOver() && !m_TeamItems.empty() && m_TeamItems[0].teamId == m_nMyTeamId;
}

int CLeagueRuler::GetRankingRound(uint16_t team)
{
    SortTeamScore();
    int i = FindTeamItem(team);
    // Ranks count from 1, so row 0 gives 1, and a team outside the league gives -1.
    return i < 0 ? -1 : i + 1;
}

// The list is built on the first call and kept until a new season clears it. It holds one entry
// for each of the human team's fixtures in round order, so an opponent met twice appears twice.
const std::vector<uint16_t>& CLeagueRuler::GetMyOpponentList()
{
    if (m_Opponents.empty())
        for (const MatchResultList& round : m_Rounds)
            for (const MatchResult& m : round)
                if (m == m_nMyTeamId) m_Opponents.push_back(m.homeTeam == m_nMyTeamId ? m.awayTeam : m.homeTeam);
    return m_Opponents;
}

bool CLeagueRuler::IsLeagueB()
{
    return m_TeamItems.size() == 12;
}

int CLeagueRuler::GetDayNight()
{
    return GetDayNightRandom(40);
}

int CLeagueRuler::GetWeather()
{
    // Per league: the last round of the early and of the middle part of the season, and the
    // (a, b) chances of each part.
    struct Season {
        int early = 0, middle = 0;
        int a[3] = {}, b[3] = {};
    };
    // Rows are found by the distance of the type from CL_LEAGUE_ENGLAND, so their order must
    // follow the enum. A middle limit of 255 lies beyond any season built here, so that row never
    // reaches its third part.
    static const Season kSeasons[9] = {
        {12, 23, {70, 50, 60}, {25, 40, 35}},  // 6
        {12, 23, {75, 50, 65}, {25, 45, 35}},  // 7
        {12, 23, {75, 65, 65}, {25, 30, 35}},  // 8
        {12, 255, {75, 70, 70}, {25, 30, 30}}, // 9
        {10, 22, {70, 60, 60}, {25, 25, 35}},  // 10
        {9, 19, {70, 60, 60}, {25, 25, 35}},   // 11
        {12, 23, {60, 80, 65}, {40, 20, 35}},  // 12
        {12, 23, {60, 70, 60}, {40, 30, 40}},  // 13
        {12, 23, {75, 60, 60}, {25, 30, 35}},  // 14
    };
    // Other types have no row and would index outside the table.
    if (m_eCLType < CL_LEAGUE_ENGLAND || m_eCLType > CL_LEAGUE_NATIONS) return 0;
    const Season& s = kSeasons[m_eCLType - CL_LEAGUE_ENGLAND];
    // Both limits are inclusive: with 12 and 23, round 12 is still early, 13 to 23 are the middle
    // part and 24 starts the last.
    const int part = m_nCurRound <= s.early ? 0 : m_nCurRound <= s.middle ? 1 : 2;
    return GetWeatherRandom(s.a[part], s.b[part]);
}

// The prizes follow the size of the table rather than the competition type: a 12-team champion
// gets 1000, any other 2000.
int CLeagueRuler::ChampionAward() { return IsLeagueB() ? 1000 : 2000; }
int CLeagueRuler::WinAward() { return IsLeagueB() ? 30 : 50; }
int CLeagueRuler::DrawAward() { return IsLeagueB() ? 10 : 30; }
int CLeagueRuler::LoseAward() { return 0; }
int CLeagueRuler::GoalAward() { return IsLeagueB() ? 10 : 20; }
int CLeagueRuler::GoldenBootAward() { return IsLeagueB() ? 150 : 250; }
int CLeagueRuler::AssistLeaderAward() { return IsLeagueB() ? 150 : 250; }
int CLeagueRuler::MVPAward() { return IsLeagueB() ? 150 : 250; }
