/*
 * Runs the career of one footballer, the hero, at his club and in his national team. Init sets up
 * the first season and InitNextYear each later one. On a match day GetCurTypeRuler picks the
 * competition from the calendar; the result, goals and scores go to that ruler first and then into
 * the season records, squad lists and hero statistics kept here. The last entry of each record
 * list is the running season, so these lists must not be empty once a career runs. Save and Load
 * go through the same fields in one fixed order.
 */
#include "competition/BecomeLegend.h"

#include "competition/CareerHelpers.h"
#include "competition/ChampionRuler.h"
#include "competition/CupRuler.h"
#include "competition/DataBase.h"
#include "competition/LeagueCupRuler.h"
#include "competition/SaveVector.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/FMath.h"
#include "engine/Stream.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>
#include <set>

// Rows: 0 keeper; 1, 2 and 3, 4 the two defence pairs; 5; 6, 7; 8; 9; 10, 11; 12 the forwards.
const uint8_t CBecomeLegend::BaLHeroRanAbility[CBecomeLegendPlayer::kPositionRows][CBecomeLegendPlayer::kAbilities] = {
    {45, 61, 50, 55, 55, 50, 61, 55, 55, 60, 61, 61, 61, 61, 61, 60, 50, 61, 61, 35, 35, 30},
    {55, 55, 55, 60, 60, 55, 60, 61, 61, 61, 60, 61, 61, 60, 60, 50, 60, 55, 55, 30, 30, 35},
    {55, 55, 55, 60, 60, 55, 60, 61, 61, 61, 60, 61, 61, 60, 60, 50, 60, 55, 55, 30, 30, 35},
    {60, 55, 55, 60, 60, 55, 55, 61, 61, 61, 60, 61, 61, 60, 60, 50, 55, 55, 55, 30, 30, 35},
    {60, 55, 55, 60, 60, 55, 55, 61, 61, 61, 60, 61, 61, 60, 60, 50, 55, 55, 55, 30, 30, 35},
    {55, 60, 55, 60, 61, 60, 61, 55, 55, 60, 61, 61, 61, 61, 65, 60, 55, 60, 60, 35, 35, 30},
    {61, 50, 60, 61, 61, 60, 55, 61, 61, 60, 60, 60, 61, 60, 55, 50, 61, 50, 50, 25, 25, 35},
    {61, 50, 60, 61, 61, 60, 55, 61, 61, 60, 60, 60, 61, 60, 55, 50, 61, 50, 50, 25, 25, 35},
    {60, 55, 60, 60, 61, 60, 60, 55, 55, 55, 60, 60, 61, 61, 55, 55, 60, 55, 55, 25, 20, 25},
    {61, 50, 61, 61, 61, 61, 55, 60, 60, 61, 60, 60, 60, 61, 55, 60, 61, 45, 45, 25, 20, 25},
    {61, 35, 61, 61, 61, 61, 55, 65, 61, 61, 60, 60, 60, 55, 60, 50, 61, 45, 45, 15, 25, 35},
    {61, 35, 61, 61, 61, 61, 55, 65, 61, 61, 60, 60, 60, 55, 60, 50, 61, 45, 45, 15, 25, 35},
    {61, 30, 61, 60, 60, 61, 61, 65, 61, 61, 61, 61, 60, 55, 61, 55, 61, 45, 45, 20, 30, 30},
};

const uint8_t CBecomeLegend::BaLHeroSpecialSkillStandard[CBecomeLegendPlayer::kSkills][CBecomeLegendPlayer::kAbilities] = {
    {85, 0, 80, 75, 0, 85, 75, 75, 75, 80, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0, 0, 0},
    {75, 0, 85, 0, 80, 80, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0},
    {80, 0, 75, 0, 0, 80, 0, 0, 0, 0, 85, 75, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0},
    {0, 0, 85, 75, 85, 0, 0, 0, 0, 75, 0, 0, 0, 80, 0, 0, 75, 0, 0, 0, 0, 0},
    {75, 0, 85, 85, 0, 0, 0, 75, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 80, 0, 0, 0, 0, 75, 0, 0, 75, 0, 0, 0, 0, 75, 0, 0, 75, 80, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 75, 75, 75, 0, 0, 80, 85, 0, 0, 75, 0, 0, 0, 0, 0, 0},
};

// JoinNationalTeamTest compares the hero's abilities with the row of his position, and an entry of
// 0 asks nothing of that ability. The columns follow the order of m_Abilities, here and in the two
// tables above, so a change of that order touches all three.
const uint8_t CBecomeLegend::BaLNationalTeamStandard[CBecomeLegendPlayer::kPositionRows][CBecomeLegendPlayer::kAbilities] = {
    {0, 75, 0, 0, 0, 0, 75, 0, 65, 70, 0, 80, 70, 70, 75, 0, 0, 75, 75, 0, 0, 0},
    {65, 65, 0, 70, 70, 0, 0, 75, 75, 70, 0, 0, 80, 70, 0, 0, 0, 70, 70, 0, 0, 0},
    {65, 65, 0, 70, 70, 0, 0, 75, 75, 70, 0, 0, 80, 70, 0, 0, 0, 70, 70, 0, 0, 0},
    {65, 65, 0, 70, 70, 0, 0, 75, 75, 70, 0, 0, 80, 70, 0, 0, 0, 70, 70, 0, 0, 0},
    {65, 65, 0, 70, 70, 0, 0, 75, 75, 70, 0, 0, 80, 70, 0, 0, 0, 70, 70, 0, 0, 0},
    {65, 70, 65, 0, 75, 0, 70, 0, 0, 70, 0, 75, 80, 80, 70, 0, 0, 70, 70, 0, 0, 0},
    {75, 0, 70, 70, 75, 0, 0, 75, 75, 70, 0, 0, 75, 70, 0, 0, 0, 0, 0, 0, 0, 0},
    {75, 0, 70, 70, 75, 0, 0, 75, 75, 70, 0, 0, 75, 70, 0, 0, 0, 0, 0, 0, 0, 0},
    {70, 60, 75, 70, 80, 70, 0, 65, 70, 70, 0, 0, 70, 80, 0, 0, 0, 60, 60, 0, 0, 0},
    {75, 0, 80, 75, 80, 75, 0, 70, 70, 75, 70, 0, 70, 70, 0, 0, 0, 0, 0, 0, 0, 0},
    {75, 0, 70, 75, 75, 75, 0, 75, 80, 75, 70, 0, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {75, 0, 70, 75, 75, 75, 0, 75, 80, 75, 70, 0, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {80, 0, 75, 70, 70, 80, 75, 75, 75, 75, 75, 0, 70, 0, 70, 0, 0, 0, 0, 0, 0, 0},
};

// The second number counts from 1 and the third is the group's size; GroupStart subtracts 1 to get
// a team id. For {0, 33, 8} the ids run from 32 to 39, and the next row starts at 41 - 1 = 40, so
// the ranges follow on without gaps.
const uint8_t CBecomeLegend::kFlagIndexGroups[14][3] = {
    {0, 1, 32},   {0, 33, 8},   {0, 41, 10},  {0, 51, 10},  {0, 61, 9},
    {0, 70, 20},  {0, 90, 20},  {0, 110, 20}, {0, 130, 20}, {0, 150, 18},
    {0, 168, 16}, {0, 184, 20}, {0, 204, 20}, {0, 224, 23},
};

namespace {

constexpr int kNationCount = 60;
constexpr int kFriendlyOpponents = 8;
const MatchDate kNotCalledUp(MatchDate::kWeeks - 1, MATCH_DAY_1);

// The first team id of a league kind's group and its count, as the career reads the groups.
int GroupStart(int group) { return CBecomeLegend::kFlagIndexGroups[group][1] - 1; }
int GroupCount(int group) { return CBecomeLegend::kFlagIndexGroups[group][2]; }

std::vector<uint16_t> SquadOf(uint16_t team)
{
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(team, roster);
    return roster;
}

}  // namespace

// The season lists get their kSeasons entries at once, since RestartSquadStatistics writes into
// them by index. The record lists are filled by Init or Load, which has to come before calls such
// as IncRound that use back() on them.
CBecomeLegend::CBecomeLegend()
    : m_bGrowFast(0), m_bGoalAssistKing(0), m_bSubstitutionBan(0), m_pNationalCup(new CCupRuler), m_pFriendly(new CFriendlyRuler), m_nMatchCount(0),
      m_Reserved{}, m_CallUpDate(kNotCalledUp), m_ClubSeasonPlayers(kSeasons), m_NationalSeasonPlayers(kSeasons),
      m_bManOfMatch(0), m_bReservedFlag(0), m_nMatchesCounted(0), m_nNationalMatchesCounted(0), m_nNationalTeamId(0)
{
    m_pLeague = new CLeagueRuler;
    m_pLeagueCup = new CLeagueCupRuler;
    m_pChampion = new CChampionRuler;
    m_pNationalCup->SetHas3rd(true);
}

CBecomeLegend::~CBecomeLegend()
{
    delete m_pLeague;
    delete m_pLeagueCup;
    delete m_pChampion;
    delete m_pNationalCup;
    delete m_pFriendly;
}

// --- Registration ------------------------------------------------------------------------------

void CBecomeLegend::RegistPlayerNation(uint16_t nation)
{
    // Init takes the national team from m_nNation, so the nation has to be registered before it
    // runs. A new nation also cancels an earlier call-up.
    m_Hero.m_nNation = uint8_t(nation);
    m_Hero.m_nNationalTeam = uint8_t(nation);
    m_Hero.m_bCalledUp = 0;
    m_nNationalTeamId = nation;
}

void CBecomeLegend::BaLPlayerGenRandAbility()
{
    // The row depends on the hero's position, so that has to be set before this call. Each draw is
    // bounded by the row's value and that value plus 10; a base of 45 gives the bounds 45 and 55.
    const uint8_t* row = BaLHeroRanAbility[m_Hero.GetPositionRow()];
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i) {
        m_Hero.m_Abilities[i] = uint8_t(Math::Random(row[i], row[i] + 10));
        m_Hero.m_GrowthPoints[i] = 0;
    }
    m_Hero.AssignAbilityFromArray();
}

void CBecomeLegend::GenFirstOffer(int& a, int& b, int& c)
{
    // The ranges do not overlap, so the three values come out in rising order and differ, for
    // example 6, 9 and 11.
    a = Math::Random(5, 7);
    b = Math::Random(8, 10);
    c = Math::Random(11, 12);
}

void CBecomeLegend::InitTeams(uint16_t myTeam, CL_TYPE)
{
    // The league argument is not used; the kind follows from the club's id. For a club of no
    // national league Init logs an error and starts nothing.
    Init(CL_TYPE(GetOriginLeagueTypeFromeId(myTeam)), myTeam);
}

std::vector<uint16_t> CBecomeLegend::DrawGradeBTeams()
{
    return DrawFromPool(std::set<uint16_t>(std::begin(CMLTeamGroup::MLGradeBTeamId), std::end(CMLTeamGroup::MLGradeBTeamId)),
                        12);
}

void CBecomeLegend::Init(CL_TYPE league, uint16_t club)
{
    // Checked before the first assignment, so a refused call leaves the running career as it was.
    // The test treats the national leagues as one unbroken range of kinds.
    if (league < CL_LEAGUE_ENGLAND || league > CL_LEAGUE_BRAZIL || club >= kDBTeamCount) {
        GV_LOG_ERROR("[CBecomeLegend] club %d plays in no national league (kind %d); no career started", club, league);
        return;
    }
    // A new career: no match played yet, the first season, the hero at his club.
    m_nMatchCount = 0;
    m_eLeagueType = league;
    m_nSeasonIndex = 0;
    m_CurDate = MatchDate();
    m_nMyTeamId = club;
    m_Hero.m_nClub = uint8_t(club);
    m_Hero.SyncInfo();
    m_nNationalTeamId = m_Hero.m_nNation;

    // The season's records of the club and of the national team, and the hero's statistics.
    m_ClubRecords.assign(1, TeamSortItemEx(club));
    // assign(1, ...) drops the records of an earlier career and leaves a single entry, that of
    // season 0.
    m_NationalRecords.assign(1, TeamSortItemEx(m_nNationalTeamId));
    m_NationalRecords[0].SetLeagueType(league);
    m_NationalRecords[0].grade = 0;
    m_ClubHeroStats.assign(1, BaLHeroStatistic(club, m_nNationalTeamId));
    m_NationalHeroStats.assign(1, BaLHeroStatistic(club, m_nNationalTeamId));

    // The league: the twenty clubs from the start of the chosen league's group.
    const int group = LeagueType2GroupIndex(league);
    std::vector<uint16_t> teams;
    for (int i = 0; i < 20; ++i) teams.push_back(uint16_t(GroupStart(group) + i));
    // A club beyond the group's first twenty takes the last place, so the league keeps twenty
    // entries with the club among them. The shuffle comes afterwards, or the club would sit in a
    // fixed place.
    if (!IdListContains(teams, club)) teams.back() = club;
    ShuffleTeams(teams);
    m_pLeague->InitTeams(teams, club, league);
    m_bGradeB = false;
    m_Calendar.SetGradeA();

    // The cups, the friendlies and the champions cup.
    StartCupsAndFriendlies();
    m_pChampion->InitTeams(club, CL_CHAMPIONS_CUP);

    // The players' season lists, and the club's first record.
    m_ClubSeasonPlayers.assign(kSeasons, std::vector<PlayerGoalAssist>());
    m_NationalSeasonPlayers.assign(kSeasons, std::vector<PlayerGoalAssist>());
    RestartSquadStatistics();
    m_nMatchesCounted = 0;
    m_nNationalMatchesCounted = 0;
    m_ClubRecords[0].SetLeagueType(league);
    m_ClubRecords[0].grade = 0;
    SetClubPositions(m_ClubRecords[0]);
    m_bGrowFast = m_bGoalAssistKing = m_bManOfMatch = m_bReservedFlag = m_bSubstitutionBan = 0;
    m_CallUpDate = m_Hero.m_bCalledUp ? MatchDate() : kNotCalledUp;
}

// The league cup, the friendlies and the national cup of a season; the league is already set up.
void CBecomeLegend::StartCupsAndFriendlies()
{
    // Uses the new season's club, national team and league kind, so Init and InitNextYear set
    // these before they call it.
    const uint16_t club = m_nMyTeamId;
    // The league cup: the league's group in the manager-career grouping (or the league itself for
    // a club outside the national leagues), then grade-B clubs up to 32.
    std::vector<uint16_t> cup;
    if (m_eLeagueType >= CL_LEAGUE_ENGLAND && m_eLeagueType <= CL_LEAGUE_BRAZIL) {
        CMLTeamGroup groups;
        const TEAMGROUP_INDEX group = TEAMGROUP_INDEX(LeagueType2GroupIndex(m_eLeagueType));
        for (int p = 0; p < groups.GetGroupCount(group); ++p) cup.push_back(uint16_t(groups.GetFlagIndex(group, p)));
    } else {
        for (const TeamSortItem& t : m_pLeague->GetTeamSorted()) cup.push_back(t.teamId);
    }
    if (!IdListContains(cup, club)) cup.push_back(club);
    for (uint16_t t : DrawGradeBTeams())
        if (cup.size() < 32 && !IdListContains(cup, t)) cup.push_back(t);
    // Clubs outside the national leagues fill a cup that is still short.
    std::set<uint16_t> rest;
    // The pool starts at the first id of group 5, which is 70 - 1 = 69, and leaves out clubs
    // already in the cup.
    for (int t = GroupStart(5); t < kDBTeamCount; ++t)
        if (!IdListContains(cup, uint16_t(t))) rest.insert(uint16_t(t));
    // Erasing each pick keeps a club from being drawn twice and ends the loop once the pool is
    // empty; the cup then has fewer than 32 clubs.
    while (cup.size() < 32 && !rest.empty()) {
        const uint16_t t = PickARandomElementOfSet(rest);
        rest.erase(t);
        cup.push_back(t);
    }
    ShuffleTeams(cup);
    m_pLeagueCup->InitTeams(cup, club, kLeagueCupType);

    // The friendlies: eight other nations, then the hero's own.
    std::set<uint16_t> nations;
    // Nation ids are 0 to 59. Without the own team at least 59 remain, so eight different
    // opponents are found and the list gets nine entries, the own team last.
    for (int t = 0; t < kNationCount; ++t)
        if (t != m_nNationalTeamId) nations.insert(uint16_t(t));
    std::vector<uint16_t> friendly;
    while (friendly.size() < size_t(kFriendlyOpponents) && !nations.empty()) {
        const uint16_t t = PickARandomElementOfSet(nations);
        nations.erase(t);
        friendly.push_back(t);
    }
    friendly.push_back(m_nNationalTeamId);
    m_pFriendly->InitTeams(friendly, m_nNationalTeamId, m_eLeagueType);
    m_pNationalCup->InitTeams(m_nNationalTeamId, CL_WORLD_CUP);
}

void CBecomeLegend::RestartSquadStatistics()
{
    m_ClubPlayers.clear();
    for (uint16_t id : SquadOf(m_nMyTeamId)) m_ClubPlayers.push_back(PlayerGoalAssist(id, 0, 0, 550));
    m_NationalPlayers.clear();
    for (uint16_t id : SquadOf(m_nNationalTeamId)) m_NationalPlayers.push_back(PlayerGoalAssist(id, 0, 0, 550));
    // The slot gets a copy of the fresh lists. Goals and scores are then counted in m_ClubPlayers
    // and m_NationalPlayers, and InitNextYear stores their final state in the slot. With a
    // negative slot nothing is stored.
    const int slot = SeasonSlot(m_nSeasonIndex);
    if (slot >= 0) {
        m_ClubSeasonPlayers[size_t(slot)] = m_ClubPlayers;
        m_NationalSeasonPlayers[size_t(slot)] = m_NationalPlayers;
    }
}

void CBecomeLegend::SetClubPositions(TeamSortItemEx& record)
{
    record.leaguePosition = RankingPosition(m_pLeague->GetRankingRound(m_nMyTeamId));
    record.leagueCupPosition = RankingPosition(m_pLeagueCup->GetRankingRound(m_nMyTeamId));
    record.championsCupPosition = RankingPosition(m_pChampion->GetRankingRound(m_nMyTeamId));
}

// --- The day's competition ---------------------------------------------------------------------

CMatchRuler* CBecomeLegend::GetTypeRuler(CCalendar::MATCH_TYPE type)
{
    switch (type) {
    case CCalendar::LEAGUE: return m_pLeague;
    case CCalendar::LEAGUE_CUP: return m_pLeagueCup;
    case CCalendar::CHAMPIONS_CUP: return m_pChampion;
    case CCalendar::FRIENDLY: return m_pFriendly;
    case CCalendar::NATIONAL_CUP: return m_pNationalCup;
    default: return nullptr;
    }
}

CMatchRuler* CBecomeLegend::GetCurTypeRuler() { return GetTypeRuler(GetCalendarType(m_CurDate)); }
CCalendar::MATCH_TYPE CBecomeLegend::GetCalendarType(const MatchDate& date) { return m_Calendar.GetMatch(date); }
bool CBecomeLegend::HasMatch() { return m_Calendar.HasMatch(m_CurDate); }
uint8_t CBecomeLegend::GetCurRound() { return uint8_t(m_Calendar.GetLeagueRound(m_CurDate) & 0xFF); }

bool CBecomeLegend::IsNationalMatchDay()
{
    const CCalendar::MATCH_TYPE type = GetCalendarType(m_CurDate);
    return type == CCalendar::FRIENDLY || type == CCalendar::NATIONAL_CUP;
}

bool CBecomeLegend::HasMyMatch()
{
    // A league day always has a match for the club. The cups ask their ruler, and national-team
    // days also need the call-up, so a hero without one has no match on them.
    switch (GetCalendarType(m_CurDate)) {
    case CCalendar::LEAGUE: return true;
    case CCalendar::LEAGUE_CUP: return m_pLeagueCup->HasMatch();
    case CCalendar::CHAMPIONS_CUP: return m_pChampion->HasMatch();
    case CCalendar::FRIENDLY: return m_Hero.m_bCalledUp != 0;
    case CCalendar::NATIONAL_CUP: return m_Hero.m_bCalledUp && m_pNationalCup->HasMatch();
    default: return false;
    }
}

bool CBecomeLegend::IsHeroSuspended()
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return false;
    // Bookings are looked up in the day's competition and in the team the hero would play for.
    // With a threshold of 2, a pendingYellow of 2 suspends him even without the suspended flag; if
    // the list has no entry for him, the answer is false.
    const uint16_t team = IsNationalMatchDay() ? m_nNationalTeamId : m_nMyTeamId;
    for (const PlayerGoalAssist& p : r->GetTeamPlayerInfo(team))
        if (p.playerId == kDBHeroPlayerId) return p.suspended || p.pendingYellow >= r->GetSuspendThreshold();
    return false;
}

// --- Days --------------------------------------------------------------------------------------

int CBecomeLegend::GoToNextMatchDay()
{
    // Today's unplayed match comes first, on the last day too: a player who backed out of the
    // kit screen, or resumed a save on that day, still plays it before the season ends.
    CMatchRuler* r = GetCurTypeRuler();
    if (HasMatch() && HasMyMatch() && r && r->GetMyMatchResult(GetCurRound()).IsUnEnd()) return 1;
    // 0 marks the end of the season: the last date, with nothing left to play on it. Next moves by
    // one calendar slot, so the day reached may hold no match.
    if (!m_CurDate.HasNext()) return 0;
    m_CurDate.Next();
    return 1;
}

void CBecomeLegend::GotoNextRound()
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    // The ruler moves on first, as the rank written below has to be the one after this step.
    // Comparing pointers picks the field to write; a friendly matches none of them and leaves the
    // records alone.
    r->GotoNextRound();
    if (r == m_pLeague) m_ClubRecords.back().leaguePosition = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    else if (r == m_pLeagueCup) m_ClubRecords.back().leagueCupPosition = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    else if (r == m_pChampion) m_ClubRecords.back().championsCupPosition = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    else if (r == m_pNationalCup)
        m_NationalRecords.back().leagueCupPosition = RankingPosition(r->GetRankingRound(m_nNationalTeamId));
}

void CBecomeLegend::IncRound()
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    r->IncRound();
    if (r == m_pLeague) m_ClubRecords.back().leaguePosition = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    else if (r == m_pLeagueCup) m_ClubRecords.back().leagueCupPosition = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    else if (r == m_pChampion) m_ClubRecords.back().championsCupPosition = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    else if (r == m_pNationalCup)
        m_NationalRecords.back().leagueCupPosition = RankingPosition(r->GetRankingRound(m_nNationalTeamId));
}

void CBecomeLegend::CountResult(TeamSortItemEx& rec, const MatchResult& result, uint16_t team,
                                std::initializer_list<CMatchRuler*> rulers)
{
    // Turns the result to the team's own view: an away team in a match that ended 1:3 gets mine 3
    // and theirs 1, a win.
    const bool home = result.homeTeam == team;
    const int mine = home ? result.homeGoals : result.awayGoals;
    const int theirs = home ? result.awayGoals : result.homeGoals;
    if (mine > theirs) ++rec.item.wins;
    else if (mine == theirs) ++rec.item.draws;
    else ++rec.item.losses;
    rec.item.goalsFor = uint16_t(rec.item.goalsFor + mine);
    rec.item.goalsAgainst = uint16_t(rec.item.goalsAgainst + theirs);
    rec.CalcWinRate();
    // Cards are summed afresh from the rulers' tables and replace the old totals, while goals are
    // added match by match. Adding the sums here would count earlier cards again. A competition
    // the team is not in is skipped.
    int yellow = 0, red = 0;
    for (CMatchRuler* r : rulers) {
        const int i = r->FindTeamItem(team);
        if (i < 0) continue;
        yellow += r->GetTeamSorted()[size_t(i)].yellowCards;
        red += r->GetTeamSorted()[size_t(i)].redCards;
    }
    rec.item.yellowCards = uint16_t(yellow);
    rec.item.redCards = uint16_t(red);
}

void CBecomeLegend::SetCurMatchRecord(const MatchResult& result)
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    // The ruler takes the result before CountResult reads the card totals from its table. An
    // unplayed result goes no further than this and changes no win, draw or goal count.
    r->SetCurMatchRecord(result);
    if (!result.IsPlayed()) return;
    if (result == m_nMyTeamId)
        CountResult(m_ClubRecords.back(), result, m_nMyTeamId, {m_pLeague, m_pLeagueCup, m_pChampion});
    else if (result == m_nNationalTeamId)
        CountResult(m_NationalRecords.back(), result, m_nNationalTeamId, {m_pFriendly, m_pNationalCup});
}

void CBecomeLegend::CountGoals(std::vector<PlayerGoalAssist>& squad, BaLHeroStatistic& hero,
                               const std::vector<TeamGoalInfo>& goals)
{
    for (const TeamGoalInfo& g : goals) {
        for (PlayerGoalAssist& p : squad) {
            if (p.playerId == g.scorerId) {
                ++p.goals;
                // The developer option: each of the hero's goals counts ten more goals and assists.
                if (g.scorerId == kDBHeroPlayerId && m_bGoalAssistKing) {
                    // With the option on, one goal raises the hero's squad entry by 11 goals and
                    // 10 assists, while his season statistic below still rises by 1.
                    p.goals = uint16_t(p.goals + 10);
                    p.assists = uint16_t(p.assists + 10);
                }
            }
            if (g.assistId != kNoPlayer && p.playerId == g.assistId) ++p.assists;
        }
        if (g.scorerId == kDBHeroPlayerId) hero.Add(BaLHeroStatistic::GOALS, 1);
        if (g.assistId == kDBHeroPlayerId) hero.Add(BaLHeroStatistic::ASSISTS, 1);
    }
}

void CBecomeLegend::SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info)
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    r->SetCurMatchStatisticsInfo(info);
    // Only the goals of the side the team played on are handed over, so the opponents' goals stay
    // out of the squad list. The hero's statistic is passed by reference, which lets CountGoals
    // change the stored season.
    if (info.homeTeam == m_nMyTeamId || info.awayTeam == m_nMyTeamId)
        CountGoals(m_ClubPlayers, GetYearHeroRecrodsClub(m_nSeasonIndex),
                   info.homeTeam == m_nMyTeamId ? info.homeGoals : info.awayGoals);
    else if (info.homeTeam == m_nNationalTeamId || info.awayTeam == m_nNationalTeamId)
        CountGoals(m_NationalPlayers, GetYearHeroRecrodsNational(m_nSeasonIndex),
                   info.homeTeam == m_nNationalTeamId ? info.homeGoals : info.awayGoals);
}

void CBecomeLegend::SetPlayerScore(const std::vector<uint16_t>& scores, int national)
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    const bool home = r->IsHomeTeam();
    r->SetPlayerScore(scores, national);
    std::vector<PlayerGoalAssist>& squad = national ? m_NationalPlayers : m_ClubPlayers;
    // The home squad's scores fill the first kSquadEntries places and the away squad's follow.
    // Scores go to players by position in the list, not by id, so the squad list has to be in the
    // same order.
    const size_t offset = home ? 0 : size_t(CMatchRuler::kSquadEntries);
    // Each squad averages over its own matches.
    uint8_t& counted = national ? m_nNationalMatchesCounted : m_nMatchesCounted;
    const int n = counted;
    for (size_t i = 0; i < squad.size() && i < size_t(CMatchRuler::kSquadEntries); ++i) {
        if (offset + i >= scores.size()) break;
        // An average weighted by the matches before this one: 600 after 3 matches and a new 700
        // give (1800 + 700) / 4 = 625, any fraction cut off. At n = 0 the start value drops out.
        squad[i].score = uint16_t((int(squad[i].score) * n + scores[offset + i]) / (n + 1));
    }
    // Stopping at 255 keeps the byte from wrapping to 0, after which the next score would replace
    // the whole average.
    if (counted < 255) ++counted;
}

int CBecomeLegend::GetWeather()
{
    const CCalendar::MATCH_TYPE type = GetCalendarType(m_CurDate);
    switch (type) {
    case CCalendar::FRIENDLY: return GetWeatherRandom(50, 30);
    case CCalendar::NATIONAL_CUP: return GetWeatherRandom(80, 20);
    default: return SeasonWeather(type);
    }
}

int CBecomeLegend::GetDayNight()
{
    switch (GetCalendarType(m_CurDate)) {
    case CCalendar::LEAGUE_CUP:
    case CCalendar::CHAMPIONS_CUP: return GetDayNightRandom(5);
    case CCalendar::FRIENDLY: return GetDayNightRandom(50);
    case CCalendar::NATIONAL_CUP: return GetDayNightRandom(65);
    default: return GetDayNightRandom(40);
    }
}

std::vector<SeasonResultInfo> CBecomeLegend::GetResultInfos()
{
    // The national cup counts only for a called-up hero, and the friendlies are left out.
    std::vector<CMatchRuler*> rulers{m_pLeague, m_pLeagueCup, m_pChampion};
    if (m_Hero.m_bCalledUp) rulers.push_back(m_pNationalCup);
    std::vector<SeasonResultInfo> out;
    for (CMatchRuler* r : rulers)
        for (SeasonResultInfo info : r->GetResultInfos()) {
            info.zero = m_nSeasonIndex;
            out.push_back(info);
        }
    return out;
}

bool CBecomeLegend::CheckWorldPlayer()
{
    // Both parts are needed but may come from different competitions: a champions-cup entry and a
    // top-scorer entry from the league are enough together.
    bool cup = false, top = false;
    for (const SeasonResultInfo& info : GetResultInfos()) {
        cup = cup || info.kind == CL_CHAMPIONS_CUP;
        top = top || info.kind == SeasonResultInfo::TOP_SCORER || info.kind == SeasonResultInfo::TOP_ASSISTANT;
    }
    return cup && top;
}

bool CBecomeLegend::CheckGoldenGlobe()
{
    for (const SeasonResultInfo& info : GetResultInfos())
        if (info.kind == SeasonResultInfo::BEST_PLAYER) return true;
    return false;
}

std::vector<CalendarItem> CBecomeLegend::GetCalendarItems()
{
    std::vector<CalendarItem> items;
    const std::vector<uint16_t> opponents = GetMyOpponentList();
    MatchDate date;
    // Walks the season from its first date, two slots a week. Days without a match get an entry
    // too, so an item's index is its slot in the calendar.
    for (int d = 0; d < 2 * MatchDate::kWeeks; ++d) {
        CalendarItem item{GetCalendarType(date), MatchResult(), kNoTeam, false, false};
        const int round = m_Calendar.GetLeagueRound(date);
        CMatchRuler* r = GetTypeRuler(item.type);
        switch (item.type) {
        case CCalendar::LEAGUE:
            item.participates = true;
            if (round >= 0 && round < int(opponents.size())) item.opponent = opponents[size_t(round)];
            item.result = r->GetMyMatchResult(round);
            break;
        case CCalendar::LEAGUE_CUP:
        case CCalendar::CHAMPIONS_CUP:
        case CCalendar::NATIONAL_CUP:
            item.participates = item.type != CCalendar::NATIONAL_CUP || m_Hero.m_bCalledUp;
            item.result = r->GetMyMatchResult(round);
            // A cup that is over without a win means the team went out; while the cup still runs
            // this stays false.
            item.eliminated = r->IsGameOver() && !r->IsWin();
            break;
        case CCalendar::FRIENDLY:
            item.participates = m_Hero.m_bCalledUp != 0;
            item.result = r->GetMyMatchResult(round);
            break;
        default: break;
        }
        items.push_back(item);
        date.Next();
    }
    return items;
}

// --- Growth and moves --------------------------------------------------------------------------

int CBecomeLegend::GetNewSPTest()
{
    int gained = 0;
    for (int s = 0; s < CBecomeLegendPlayer::kSkills; ++s) {
        if (m_Hero.m_OwnedSkills[s]) continue;
        bool met = true;
        // The loop stops at the first ability that falls short. The first row asks 85 of the first
        // ability, so 84 fails at once, while an entry of 0 asks nothing.
        for (int i = 0; i < CBecomeLegendPlayer::kAbilities && met; ++i)
            met = m_Hero.m_Abilities[i] >= BaLHeroSpecialSkillStandard[s][i];
        if (!met) continue;
        // Once owned, the skill is passed over by later tests, so it is reported as new a single
        // time.
        m_Hero.m_OwnedSkills[s] = 1;
        m_Hero.m_NewSkills[s] = 1;
        gained = 1;
    }
    return gained;
}

int CBecomeLegend::JoinNationalTeamTest()
{
    if (m_Hero.m_bCalledUp) return 0;
    const uint8_t* row = BaLNationalTeamStandard[m_Hero.GetPositionRow()];
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i)
        if (m_Hero.m_Abilities[i] < row[i]) return 0;
    // Notes the date but leaves m_bCalledUp as it is; until that flag is set, a further successful
    // test moves the date to the then current day.
    m_CallUpDate = m_CurDate;
    return 1;
}

int CBecomeLegend::TransCheckPlayer() const
{
    // Turns the average score into a class, 0 the best: 70 gives 0, 69 and 66 give 1, 65 and 61
    // give 2, 60 gives 3 and 59 gives 4. DoTransfer compares it with the club's class.
    const int v = m_Hero.m_nClubAverageScore;
    if (v > 69) return 0;
    if (v >= 66) return 1;
    if (v >= 61) return 2;
    if (v == 60) return 3;
    return 4;
}

int CBecomeLegend::TransCheckTeam(uint16_t team)
{
    for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_OTHER_CLUBS; ++g) {
        // p is the team's place in its group, from 0. Places 0 to 5 give class 0, 6 to 10 class 1,
        // 11 to 15 class 2, 16 to 20 class 3 and later ones 4, so the order of ids in a group sets
        // a club's standing.
        const int p = int(team) - GroupStart(g);
        if (p < 0 || p >= GroupCount(g)) continue;
        return p < 6 ? 0 : p < 11 ? 1 : p < 16 ? 2 : p < 21 ? 3 : 4;
    }
    // A national team is no club to move to.
    return -1;
}

void CBecomeLegend::DoTransfer(uint16_t team)
{
    CTournament* db = CTournament::GetTournament();
    const int cls = TransCheckTeam(team);
    // Cleared first, so a refusal leaves 0. A move needs a club other than the hero's own, with at
    // most 25 players and a class number not below his: an average of 67 gives class 1, so a class
    // 0 club is refused and a class 3 club passes.
    m_Hero.m_nTransferResult = 0;
    if (!db || cls < 0 || team == m_Hero.m_nClub || db->GetTeamPlayerCount(team) > 25 || cls < TransCheckPlayer())
        return;
    m_Hero.m_nClubAverageScore = m_Hero.m_nClubScoreSum = 0;
    m_Hero.m_nNationalAverageScore = m_Hero.m_nNationalScoreSum = 0;
    // The hero leaves the old squad before he joins the new one. m_nMyTeamId is not changed here,
    // so the career's competitions and records stay with the old club until InitNextYear.
    db->DelBaLHeroFromTeam(false);
    db->InsertBaLHeroToTeam(team, false, false);
    m_Hero.m_nClub = uint8_t(team);
    m_Hero.SyncInfo();
    m_Hero.m_nTransferResult = 1;
}

// --- The next season ---------------------------------------------------------------------------

void CBecomeLegend::InitNextYear()
{
    // The season index is saved in a byte.
    if (m_nSeasonIndex >= 255) return;

    // The finished season, with the club it was played for.
    m_nMatchesCounted = 0;
    m_nNationalMatchesCounted = 0;
    TeamSortItemEx& club = m_ClubRecords.back();
    // The final ranks have to be read now, while the rulers still hold the finished season and
    // m_nMyTeamId is still the club it was played for.
    SetClubPositions(club);
    TeamSortItemEx& nation = m_NationalRecords.back();
    nation.leaguePosition = club.leaguePosition;
    nation.leagueCupPosition = club.leagueCupPosition;
    nation.championsCupPosition = club.championsCupPosition;
    if (int slot = SeasonSlot(m_nSeasonIndex); slot >= 0) {
        m_ClubSeasonPlayers[size_t(slot)] = m_ClubPlayers;
        m_NationalSeasonPlayers[size_t(slot)] = m_NationalPlayers;
    }

    // The club is the one the hero plays for now.
    const CL_TYPE oldLeague = m_eLeagueType;
    // From here on a transfer made during the season counts for the career as well.
    m_nMyTeamId = m_Hero.m_nClub;
    const int kind = GetOriginLeagueTypeFromeId(m_nMyTeamId);

    // The champions cup from the finished league's table, then the new league and the cups.
    {
        // The champions cup needs the finished table, so it is drawn before the league restarts.
        std::vector<uint16_t> champions;
        m_pLeague->SortTeamScore();
        const std::vector<TeamSortItem>& table = m_pLeague->GetTeamSorted();
        for (size_t i = 0; i < table.size() && i < 4; ++i) champions.push_back(table[i].teamId);
        for (int k = CL_LEAGUE_ENGLAND; k <= CL_LEAGUE_BRAZIL; ++k) {
            if (k == oldLeague) continue;
            const int group = LeagueType2GroupIndex(CL_TYPE(k));
            std::set<uint16_t> six;
            for (int p = 0; p < GroupCount(group) && six.size() < 6; ++p) {
                const uint16_t t = uint16_t(GroupStart(group) + p);
                // The group's first six free clubs form the pool that is then cut to four. The
                // hero's club is left out, so it gets into this list only through the four table
                // places above.
                if (t != m_nMyTeamId && !IdListContains(champions, t)) six.insert(t);
            }
            SelectFixedElesSet(4, six);
            champions.insert(champions.end(), six.begin(), six.end());
        }
        ShuffleTeams(champions);
        // A full field is 4 clubs from the old league and 4 from each of seven others, 4 + 28 =
        // 32. With any other total the ruler is given the club alone.
        if (champions.size() == 32)
            m_pChampion->InitTeams(champions, m_nMyTeamId, CL_CHAMPIONS_CUP);
        else
            m_pChampion->InitTeams(m_nMyTeamId, CL_CHAMPIONS_CUP);
    }
    if (kind >= CL_LEAGUE_ENGLAND && kind <= CL_LEAGUE_BRAZIL) {
        m_eLeagueType = CL_TYPE(kind);
        m_pLeague->InitTeams(m_nMyTeamId, m_eLeagueType);
    } else {
        // A club outside the national leagues plays a league of the other clubs.
        m_eLeagueType = CL_LEAGUE_NATIONS;
        std::set<uint16_t> others;
        for (int p = 0; p < GroupCount(TEAMGROUP_OTHER_CLUBS); ++p)
            if (GroupStart(TEAMGROUP_OTHER_CLUBS) + p != m_nMyTeamId)
                others.insert(uint16_t(GroupStart(TEAMGROUP_OTHER_CLUBS) + p));
        // The own club goes in first and up to nineteen others are drawn without repetition.
        std::vector<uint16_t> teams{m_nMyTeamId};
        while (teams.size() < 20 && !others.empty()) {
            const uint16_t t = PickARandomElementOfSet(others);
            others.erase(t);
            teams.push_back(t);
        }
        ShuffleTeams(teams);
        m_pLeague->InitTeams(teams, m_nMyTeamId, m_eLeagueType);
    }
    StartCupsAndFriendlies();

    // The new season and its records; past 20 seasons the oldest lists make room.
    m_CurDate = MatchDate();
    ++m_nSeasonIndex;
    m_CallUpDate = m_Hero.m_bCalledUp ? MatchDate() : kNotCalledUp;
    // At index 20 the oldest entry goes and an empty one is added, so the lists keep their length.
    // This has to come before RestartSquadStatistics, which writes the new season into its slot.
    if (m_nSeasonIndex >= kSeasons) {
        m_ClubSeasonPlayers.erase(m_ClubSeasonPlayers.begin());
        m_ClubSeasonPlayers.push_back(std::vector<PlayerGoalAssist>());
        m_NationalSeasonPlayers.erase(m_NationalSeasonPlayers.begin());
        m_NationalSeasonPlayers.push_back(std::vector<PlayerGoalAssist>());
    }
    m_ClubRecords.push_back(TeamSortItemEx(m_nMyTeamId));
    m_ClubRecords.back().SetLeagueType(m_eLeagueType);
    m_NationalRecords.push_back(TeamSortItemEx(m_nNationalTeamId));
    m_NationalRecords.back().SetLeagueType(m_eLeagueType);
    m_ClubHeroStats.push_back(BaLHeroStatistic(m_nMyTeamId, m_nNationalTeamId));
    m_NationalHeroStats.push_back(BaLHeroStatistic(m_nMyTeamId, m_nNationalTeamId));
    // The four record lists grow and shrink in step, so a season sits at the same index in each of
    // them.
    for (auto* list : {&m_ClubRecords, &m_NationalRecords})
        if (list->size() > size_t(kSeasons)) list->erase(list->begin());
    for (auto* list : {&m_ClubHeroStats, &m_NationalHeroStats})
        if (list->size() > size_t(kSeasons)) list->erase(list->begin());

    // The squad's statistics start again; the new records take the club's positions.
    RestartSquadStatistics();
    // The rulers are already set up for the new season, so these are its starting ranks, not the
    // final ones stored above.
    SetClubPositions(m_ClubRecords.back());
    m_NationalRecords.back().leaguePosition = m_ClubRecords.back().leaguePosition;
    m_NationalRecords.back().leagueCupPosition = m_ClubRecords.back().leagueCupPosition;
    m_NationalRecords.back().championsCupPosition = m_ClubRecords.back().championsCupPosition;
    if (m_Hero.m_nAge < 255) ++m_Hero.m_nAge;
}

// --- Records -----------------------------------------------------------------------------------

BaLHeroStatistic& CBecomeLegend::GetYearHeroRecrodsClub(int season)
{
    const int i = RecordIndex(season, m_ClubHeroStats.size());
    if (i >= 0) return m_ClubHeroStats[size_t(i)];
    // A season without a record gets a blank scratch entry, so writing through the reference
    // touches no real season. The national version uses the same object, and a later miss in
    // either one blanks it again.
    m_ScratchStatistic = BaLHeroStatistic(-1, -1);
    return m_ScratchStatistic;
}

BaLHeroStatistic& CBecomeLegend::GetYearHeroRecrodsNational(int season)
{
    const int i = RecordIndex(season, m_NationalHeroStats.size());
    if (i >= 0) return m_NationalHeroStats[size_t(i)];
    m_ScratchStatistic = BaLHeroStatistic(-1, -1);
    return m_ScratchStatistic;
}

TeamSortItemEx CBecomeLegend::GetYearRecrods(int season)
{
    const int i = RecordIndex(season, m_ClubRecords.size());
    return i < 0 ? TeamSortItemEx(kNoTeam) : m_ClubRecords[size_t(i)];
}

TeamSortItemEx CBecomeLegend::GetYearRecrodsNational(int season)
{
    const int i = RecordIndex(season, m_NationalRecords.size());
    return i < 0 ? TeamSortItemEx(kNoTeam) : m_NationalRecords[size_t(i)];
}

std::vector<PlayerGoalAssist> CBecomeLegend::GetPlayerYearRecordClub(int season)
{
    // Both lists are passed because the running season is counted in m_ClubPlayers; its slot in
    // the season lists gets the final counts only in InitNextYear.
    return SeasonPlayers(season, m_ClubPlayers, m_ClubSeasonPlayers);
}

std::vector<PlayerGoalAssist> CBecomeLegend::GetPlayerYearRecordNational(int season)
{
    return SeasonPlayers(season, m_NationalPlayers, m_NationalSeasonPlayers);
}

// --- Saved state -------------------------------------------------------------------------------

int CBecomeLegend::Save(CStream& s)
{
    // The order and width of these writes are the save format, and Load has to read them in the
    // same order. A failed write turns the result to 0, but the later writes still run.
    int ok = s.WriteByte(int(m_eLeagueType)) == 1;
    ok &= SaveDate(s, m_CurDate);
    ok &= SaveDate(s, m_CallUpDate);
    ok &= s.WriteShort(m_nMyTeamId) == 2;
    ok &= s.WriteShort(m_nNationalTeamId) == 2;
    ok &= SaveConditions(s);
    ok &= SaveOptions(s, m_nMatchesCounted);
    ok &= SaveRulers(s);
    ok &= m_pNationalCup->Save(s);
    ok &= m_pFriendly->Save(s);
    ok &= SaveVector(s, m_ClubPlayers, PlayerGoalAssist::kSavedSize);
    ok &= SaveVector(s, m_NationalPlayers, PlayerGoalAssist::kSavedSize);
    ok &= m_Hero.Save(s);
    // The national squad's match count rides in the first reserved byte.
    uint8_t reserved[kReserved];
    std::memcpy(reserved, m_Reserved, sizeof(reserved));
    reserved[0] = m_nNationalMatchesCounted;
    ok &= s.Write(reserved, kReserved) == kReserved;
    ok &= s.WriteInt(m_nMatchCount) == 4;
    ok &= s.WriteByte(m_nSeasonIndex) == 1;
    const TeamSortItemEx noRecord(kNoTeam);
    const BaLHeroStatistic noStatistic(-1, -1);
    ok &= SaveVectorWithMaxLength<kSeasons>(s, m_ClubRecords, noRecord, TeamSortItemEx::kSavedSize);
    ok &= SaveVectorWithMaxLength<kSeasons>(s, m_NationalRecords, noRecord, TeamSortItemEx::kSavedSize);
    ok &= SaveVectorWithMaxLength<kSeasons>(s, m_ClubHeroStats, noStatistic);
    ok &= SaveVectorWithMaxLength<kSeasons>(s, m_NationalHeroStats, noStatistic);
    ok &= SaveSeasonPlayers(s, m_ClubSeasonPlayers);
    ok &= SaveSeasonPlayers(s, m_NationalSeasonPlayers);
    ok &= s.WriteByte(m_pNationalCup->IsChampionMatch() ? 1 : 0) == 1;
    return ok;
}

int CBecomeLegend::Load(CStream& s)
{
    if (s.GetLength() - s.GetPosition() < 27) return 0;
    const int league = s.ReadUByte();
    // Values are read into locals first and reach the members only after the check near the end.
    MatchDate date, callUp;
    const bool dateSound = LoadDate(s, date);
    const bool callUpSound = LoadDate(s, callUp);
    const uint16_t club = s.ReadUShortBE();
    const uint16_t nation = s.ReadUShortBE();
    // The grade the save holds is passed over: the player career always plays in grade A.
    SavedSettings settings;
    LoadConditions(s, settings);
    LoadOptions(s, settings);
    std::vector<PlayerGoalAssist> clubPlayers, nationalPlayers;
    // The chain stops at the first part that fails, since the stream position means nothing after
    // that.
    int ok = LoadRulers(s) && m_pNationalCup->Load(s) && m_pFriendly->Load(s) &&
             LoadVector(s, clubPlayers, PlayerGoalAssist::kSavedSize, kDBRosterSlots) &&
             LoadVector(s, nationalPlayers, PlayerGoalAssist::kSavedSize, kDBRosterSlots);
    CBecomeLegendPlayer hero;
    // The 5 are the match count's four bytes and the season's one, which follow the reserved
    // block.
    ok = ok && hero.Load(s) && s.GetLength() - s.GetPosition() >= kReserved + 5;
    uint8_t reserved[kReserved] = {};
    int32_t matchCount = 0;
    int season = 0;
    if (ok) {
        s.Read(reserved, kReserved);
        matchCount = s.ReadInt();
        season = s.ReadUByte();
    }
    const TeamSortItemEx noRecord(kNoTeam);
    const BaLHeroStatistic noStatistic(-1, -1);
    std::vector<TeamSortItemEx> clubRecords, nationalRecords;
    std::vector<BaLHeroStatistic> clubStats, nationalStats;
    std::vector<std::vector<PlayerGoalAssist>> clubSeasons(kSeasons), nationalSeasons(kSeasons);
    ok = ok && LoadVectorWithMaxLength<kSeasons>(s, clubRecords, noRecord, TeamSortItemEx::kSavedSize) &&
         LoadVectorWithMaxLength<kSeasons>(s, nationalRecords, noRecord, TeamSortItemEx::kSavedSize) &&
         LoadVectorWithMaxLength<kSeasons>(s, clubStats, noStatistic) &&
         LoadVectorWithMaxLength<kSeasons>(s, nationalStats, noStatistic) && LoadSeasonPlayers(s, clubSeasons) &&
         LoadSeasonPlayers(s, nationalSeasons);
    ok = ok && s.GetLength() - s.GetPosition() >= 1;
    const bool champion = ok && s.ReadUByte() != 0;
    // CL_LEAGUE_NATIONS passes here although Init refuses it, since InitNextYear gives it to a
    // club outside the national leagues. Empty record lists are turned down because other methods
    // call back() on them.
    if (!ok || league < CL_LEAGUE_ENGLAND || league > CL_LEAGUE_NATIONS || !dateSound || !callUpSound ||
        club >= kDBTeamCount || nation >= kDBTeamCount || !settings.IsSound() || clubRecords.empty() ||
        nationalRecords.empty() || clubStats.empty() || nationalStats.empty()) {
        GV_LOG_ERROR("[CBecomeLegend] the saved player career is damaged");
        return 0;
    }
    m_eLeagueType = CL_TYPE(league);
    m_CurDate = date;
    m_CallUpDate = callUp;
    m_nMyTeamId = club;
    m_nNationalTeamId = nation;
    m_bGradeB = false;
    m_Calendar.SetGradeA();
    ApplySettings(settings);
    m_nMatchesCounted = settings.matchesCounted;
    m_ClubPlayers.swap(clubPlayers);
    m_NationalPlayers.swap(nationalPlayers);
    m_Hero = hero;
    m_nNationalMatchesCounted = reserved[0];
    // The count now lives in its own member, so the kept block has 0 here again; Save puts the
    // count into a copy.
    reserved[0] = 0;
    std::memcpy(m_Reserved, reserved, sizeof(m_Reserved));
    m_nMatchCount = matchCount;
    m_nSeasonIndex = season;
    m_ClubRecords.swap(clubRecords);
    m_NationalRecords.swap(nationalRecords);
    m_ClubHeroStats.swap(clubStats);
    m_NationalHeroStats.swap(nationalStats);
    m_ClubSeasonPlayers.swap(clubSeasons);
    m_NationalSeasonPlayers.swap(nationalSeasons);
    m_pNationalCup->SetChampionMatch(champion);
    return 1;
}
