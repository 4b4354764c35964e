/*
 * Presents several competitions as one by asking the career for the sub-ruler of the current day,
 * or of a given calendar type, and passing the call on. When that lookup yields null, the caller
 * gets a neutral value or a reference to an empty member list. Settings travel the other way: a
 * setter keeps the value here and copies it into the league, league cup and champions cup that
 * exist. The rest is tools for the careers: arithmetic over the window of kept seasons, weather,
 * club draws and the pieces of a save. The save pieces come in write and read pairs whose field
 * order must stay the same.
 */
#include "competition/ComposeMatchRuler.h"

#include <algorithm>

#include "competition/ChampionRuler.h"
#include "competition/LeagueCupRuler.h"
#include "competition/SaveVector.h"
#include "engine/Stream.h"

namespace {

// Weather chances (weather 0, weather 1) by league kind 6..14 and part of the season.
const uint8_t kLeagueWeather[9][3][2] = {
    {{70, 25}, {50, 40}, {60, 35}}, {{75, 25}, {50, 45}, {65, 35}}, {{75, 25}, {65, 30}, {65, 35}},
    {{75, 25}, {70, 30}, {70, 30}}, {{70, 25}, {60, 25}, {60, 35}}, {{70, 25}, {60, 25}, {60, 35}},
    {{60, 40}, {80, 20}, {65, 35}}, {{60, 40}, {70, 30}, {60, 40}}, {{75, 25}, {60, 30}, {60, 35}},
};
// One row for each part of the season; SeasonWeather falls back on these on days that the league
// table above does not cover.
const uint8_t kCupWeather[3][2] = {{70, 25}, {60, 30}, {60, 35}};

// Splits the season into the row index of both weather tables: weeks up to 16 give 0, 17 to 29
// give 1, and 30 onwards give 2.
int SeasonPart(int week) { return week <= 16 ? 0 : week <= 29 ? 1 : 2; }

} // namespace

// The sub-ruler pointers start null, so the setters and the league queries test them before use.
// SaveRulers and LoadRulers do not, and may run only once the career has made all three.
CComposeMatchRuler::CComposeMatchRuler()
    : m_nTimeType(0), m_nDifficult(0), m_pLeague(nullptr), m_pLeagueCup(nullptr), m_pChampion(nullptr), m_CurDate(0, MATCH_DAY_0), m_nSeasonIndex(0), m_bGradeB(false),
      m_eLeagueType(CL_LEAGUE_ENGLAND), m_nBallType(0), m_bAutoSave(false), m_nMyTeamId(kNoTeam), m_SpareItem(0, 0)
{
}

CComposeMatchRuler::~CComposeMatchRuler() {}

const MatchResultList& CComposeMatchRuler::GetRoundMatchResults(int round)
{
    CMatchRuler* r = GetCurTypeRuler();
    // The list is returned by reference, so the empty answer has to be a member; a temporary would
    // be gone before the caller read it.
    return r ? r->GetRoundMatchResults(round) : m_EmptyRound;
}

void CComposeMatchRuler::SetCurPlayerCardsInjurInfo(const std::vector<PlayerCardsInjuryInfo>& list)
{
    if (CMatchRuler* r = GetCurTypeRuler()) r->SetCurPlayerCardsInjurInfo(list);
}

const std::vector<PlayerCardsInjuryInfo>& CComposeMatchRuler::GetMyPlayerCardsInjurInfo()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetMyPlayerCardsInjurInfo() : m_EmptyCards;
}

int CComposeMatchRuler::GetMatchType()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetMatchType() : 0;
}

bool CComposeMatchRuler::IsDraw(const MatchResult& result)
{
    CMatchRuler* r = GetCurTypeRuler();
    // Without a sub-ruler no competition rule can apply, so the bare score decides: a result code
    // of 1 counts as a draw.
    return r ? r->IsDraw(result) : result.IsWinDrawLose() == 1;
}

std::vector<uint8_t> CComposeMatchRuler::GetBanInfos()
{
    CMatchRuler* r = GetCurTypeRuler();
    // The fallback is 52 zeros, not an empty list, so a caller may still index entries 0 to 51.
    return r ? r->GetBanInfos() : std::vector<uint8_t>(52, 0);
}

CL_TYPE CComposeMatchRuler::GetCLType()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetCLType() : CL_NONE;
}

TeamSortItem& CComposeMatchRuler::GetMyTeamItem()
{
    if (CMatchRuler* r = GetCurTypeRuler()) return r->GetMyTeamItem();
    // The caller gets a writable reference. Resetting the spare item on each call keeps what one
    // caller wrote into it from showing up in the next answer.
    m_SpareItem = TeamSortItem(0, 0);
    return m_SpareItem;
}

void CComposeMatchRuler::SetPlayerScore(const std::vector<uint16_t>& scores, int flag)
{
    if (CMatchRuler* r = GetCurTypeRuler()) r->SetPlayerScore(scores, flag);
}

std::vector<PlayerGoalAssist> CComposeMatchRuler::GetTeamPlayerInfo(uint16_t team)
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetTeamPlayerInfo(team) : std::vector<PlayerGoalAssist>();
}

int CComposeMatchRuler::GetTeamRanking(uint16_t team)
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetTeamRanking(team) : -1;
}

int CComposeMatchRuler::GroupEndRound()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GroupEndRound() : -1;
}

void CComposeMatchRuler::SetCurShootOutWinner(uint16_t team)
{
    if (CMatchRuler* r = GetCurTypeRuler()) r->SetCurShootOutWinner(team);
}

int CComposeMatchRuler::GetRankingRound(uint16_t team)
{
    // This asks the league whatever the day is, so on a cup day the answer is still the league's,
    // unlike GetTeamRanking, which follows the day's competition.
    return m_pLeague ? m_pLeague->GetRankingRound(team) : -1;
}

Match CComposeMatchRuler::GetCurHomeSwapMatch()
{
    // Goes through GetCurMatch, so it follows the day's sub-ruler and gives a default Match when
    // there is none.
    return GetCurMatch();
}

std::vector<uint16_t> CComposeMatchRuler::GetMyOpponentList()
{
    return m_pLeague ? m_pLeague->GetMyOpponentList() : std::vector<uint16_t>();
}

// The conditions hold for every competition of the season.
void CComposeMatchRuler::SetTimeType(int type)
{
    // The value is stored even while no sub-ruler exists. This call reaches only those present
    // now; one made later has to be given the setting separately. The three setters below work the
    // same way.
    m_nTimeType = type;
    if (m_pLeague) m_pLeague->SetTimeType(type);
    if (m_pLeagueCup) m_pLeagueCup->SetTimeType(type);
    if (m_pChampion) m_pChampion->SetTimeType(type);
}

void CComposeMatchRuler::SetDifficult(int difficulty)
{
    m_nDifficult = difficulty;
    if (m_pLeague) m_pLeague->SetDifficult(difficulty);
    if (m_pLeagueCup) m_pLeagueCup->SetDifficult(difficulty);
    if (m_pChampion) m_pChampion->SetDifficult(difficulty);
}

void CComposeMatchRuler::SetBallType(int ball)
{
    // Kept in a single signed byte, the width in which SaveOptions writes it and LoadOptions reads
    // it back.
    m_nBallType = int8_t(ball);
    if (m_pLeague) m_pLeague->SetBallType(ball);
    if (m_pLeagueCup) m_pLeagueCup->SetBallType(ball);
    if (m_pChampion) m_pChampion->SetBallType(ball);
}

void CComposeMatchRuler::SetAutoSave(bool on)
{
    m_bAutoSave = on;
    if (m_pLeague) m_pLeague->SetAutoSave(on);
    if (m_pLeagueCup) m_pLeagueCup->SetAutoSave(on);
    if (m_pChampion) m_pChampion->SetAutoSave(on);
}

const MatchResultList& CComposeMatchRuler::GetCurRoundMatchResults()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetCurRoundMatchResults() : m_EmptyRound;
}

Match CComposeMatchRuler::GetCurMatch()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetCurMatch() : Match();
}

bool CComposeMatchRuler::IsHomeTeam()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->IsHomeTeam() : true;
}

const std::vector<MoraleEnergy>& CComposeMatchRuler::GetCpuMoraleEnergy()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetCpuMoraleEnergy() : m_NoMorale;
}

const std::vector<MoraleEnergy>& CComposeMatchRuler::GetMyMoraleEnergy()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r ? r->GetMyMoraleEnergy() : m_NoMorale;
}

const MatchResultList& CComposeMatchRuler::GetCurRoundMatchResults(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* r = GetTypeRuler(type);
    return r ? r->GetCurRoundMatchResults() : m_EmptyRound;
}

int CComposeMatchRuler::GetTeamCount(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* r = GetTypeRuler(type);
    return r ? r->GetTeamCount() : 0;
}

const std::vector<TeamSortItem>& CComposeMatchRuler::GetTeamSorted(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* r = GetTypeRuler(type);
    return r ? r->GetTeamSorted() : m_EmptyTable;
}

bool CComposeMatchRuler::IsGrouped(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* r = GetTypeRuler(type);
    return r && r->IsGrouped();
}

void CComposeMatchRuler::GetPlayerSorted(std::vector<_OnePlayerScore>& list, CCalendar::MATCH_TYPE type, SORT_TYPE sort)
{
    CMatchRuler* r = GetTypeRuler(type);
    if (!r) return;
    // The sub-ruler has already ordered the players, so taking the first 20 gives the best.
    // Entries are appended and the list is not cleared, so a caller wanting only these must pass
    // an empty one. Any sort other than goals or assists reports the real score.
    const std::vector<PlayerGoalAssist>& players = r->GetPlayerSorted(sort);
    for (size_t i = 0; i < players.size() && i < 20; ++i) {
        const PlayerGoalAssist& p = players[i];
        const int value = sort == SORT_BY_GOALS ? p.goals : sort == SORT_BY_ASSISTS ? p.assists : p.GetRealScore();
        list.push_back(_OnePlayerScore{p.playerId, uint16_t(value)});
    }
}

// The window covers the current season and the 19 before it. At season index 25 it starts at 25 -
// 19 = 6; at index 5 the subtraction is negative and the window starts at 0.
int CComposeMatchRuler::GetFirstKeptSeason() const
{
    return std::max(0, int(m_nSeasonIndex) - (kSeasons - 1));
}

// Slots count from the oldest kept season. At season index 25 the window starts at 6, so season 10
// lies in slot 4 and season 5 gives -1.
int CComposeMatchRuler::SeasonSlot(int season) const
{
    if (season < GetFirstKeptSeason() || season > m_nSeasonIndex) return -1;
    return season - GetFirstKeptSeason();
}

// Counts back from the end of the list. With 5 entries at season index 25, season 23 is at 5 - 1 -
// 2 = 2, while season 20 comes out at -1 and is no longer held.
int CComposeMatchRuler::RecordIndex(int season, size_t count) const
{
    const int i = int(count) - 1 - (m_nSeasonIndex - season);
    return season > m_nSeasonIndex || i < 0 ? -1 : i;
}

// The running season is answered from the live list before any slot is worked out. For earlier
// ones the slot indexes the kept lists without a bounds check, so kept needs an entry for each
// slot of the window.
std::vector<PlayerGoalAssist> CComposeMatchRuler::SeasonPlayers(int season, const std::vector<PlayerGoalAssist>& current,
                                                                const std::vector<std::vector<PlayerGoalAssist>>& kept) const
{
    if (season == m_nSeasonIndex) return current;
    const int slot = SeasonSlot(season);
    return slot < 0 ? std::vector<PlayerGoalAssist>() : kept[size_t(slot)];
}

int CComposeMatchRuler::SeasonWeather(CCalendar::MATCH_TYPE type)
{
    const int part = SeasonPart(m_CurDate.week);
    // The range test also guards the table index, since the nine rows start at CL_LEAGUE_ENGLAND.
    // In week 20 of that league, row 0 and part 1 give the pair 50, 40.
    if ((type == CCalendar::LEAGUE || type == CCalendar::LEAGUE_CUP) && m_eLeagueType >= CL_LEAGUE_ENGLAND &&
        m_eLeagueType <= CL_LEAGUE_NATIONS) {
        const uint8_t* w = kLeagueWeather[m_eLeagueType - CL_LEAGUE_ENGLAND][part];
        return GetWeatherRandom(w[0], w[1]);
    }
    return GetWeatherRandom(kCupWeather[part][0], kCupWeather[part][1]);
}

// The pool is taken by value, so erasing drawn clubs leaves the caller's set untouched. Erasing
// also rules out drawing a club twice. If the pool runs dry first, the result is shorter than
// count.
std::vector<uint16_t> CComposeMatchRuler::DrawFromPool(std::set<uint16_t> pool, size_t count)
{
    std::vector<uint16_t> drawn;
    while (drawn.size() < count && !pool.empty()) {
        const uint16_t t = PickARandomElementOfSet(pool);
        pool.erase(t);
        drawn.push_back(t);
    }
    return drawn;
}

// --- Pieces of the careers' saves --------------------------------------------------------------

int CComposeMatchRuler::SaveDate(CStream& s, const MatchDate& date)
{
    // Results are combined with &=, so later fields are still written after a failed one, and the
    // answer is 1 only if every write was complete. The other save pieces follow this pattern.
    int ok = s.WriteIntLE(date.week) == 4;
    ok &= s.WriteIntLE(int(date.day)) == 4;
    return ok;
}

// The day is checked before it is cast, so no value outside the two match days enters the enum. On
// failure the date may already hold the week that was read, so the caller must not go on using it.
bool CComposeMatchRuler::LoadDate(CStream& s, MatchDate& date)
{
    date.week = s.ReadIntLE();
    const int day = s.ReadIntLE();
    if (day != 0 && day != 1) return false;
    date.day = MATCH_DAY(day);
    return date.week >= 0 && date.week < MatchDate::kWeeks;
}

int CComposeMatchRuler::SaveConditions(CStream& s) const
{
    int ok = s.WriteByte(m_bGradeB ? 1 : 0) == 1;
    ok &= s.WriteByte(m_nTimeType) == 1;
    ok &= s.WriteByte(m_nDifficult) == 1;
    return ok;
}

void CComposeMatchRuler::LoadConditions(CStream& s, SavedSettings& settings)
{
    // Read into the holder, not the members, so a save rejected later leaves the running career's
    // settings as they were. IsSound tests only the upper limit of time type and difficulty, which
    // are read as unsigned bytes.
    settings.gradeB = s.ReadUByte() != 0;
    settings.timeType = s.ReadUByte();
    settings.difficulty = s.ReadUByte();
}

int CComposeMatchRuler::SaveOptions(CStream& s, uint8_t matchesCounted) const
{
    int ok = s.WriteByte(m_nBallType) == 1;
    ok &= s.WriteByte(m_bAutoSave ? 1 : 0) == 1;
    ok &= s.WriteByte(matchesCounted) == 1;
    return ok;
}

void CComposeMatchRuler::LoadOptions(CStream& s, SavedSettings& settings)
{
    // The ball is read as a signed byte to match its int8_t field, unlike the two unsigned bytes
    // after it.
    settings.ball = s.ReadByte();
    settings.autoSave = s.ReadUByte() != 0;
    settings.matchesCounted = s.ReadUByte();
}

// Sets this object's members only. Unlike the public setters it does not touch the sub-rulers, and
// it leaves the grade and the matches counted for the career to take over.
void CComposeMatchRuler::ApplySettings(const SavedSettings& settings)
{
    m_nTimeType = settings.timeType;
    m_nDifficult = settings.difficulty;
    m_nBallType = settings.ball;
    m_bAutoSave = settings.autoSave;
}

int CComposeMatchRuler::SaveRulers(CStream& s)
{
    int ok = m_pLeague->Save(s);
    ok &= m_pLeagueCup->Save(s);
    ok &= m_pChampion->Save(s);
    return ok;
}

bool CComposeMatchRuler::LoadRulers(CStream& s)
{
    // The order must match SaveRulers. The first failure stops the chain, leaving the later rulers
    // unread and the earlier ones already changed, so a false answer means the whole load has
    // failed.
    return m_pLeague->Load(s) && m_pLeagueCup->Load(s) && m_pChampion->Load(s);
}

int CComposeMatchRuler::SaveSeasonPlayers(CStream& s, const std::vector<std::vector<PlayerGoalAssist>>& seasons)
{
    const PlayerGoalAssist noPlayer(kNoPlayer, 0, 0, 550);
    int ok = 1;
    for (const std::vector<PlayerGoalAssist>& season : seasons)
        ok &= SaveVectorWithMaxLength<CMatchRuler::kSquadEntries>(s, season, noPlayer, PlayerGoalAssist::kSavedSize);
    return ok;
}

bool CComposeMatchRuler::LoadSeasonPlayers(CStream& s, std::vector<std::vector<PlayerGoalAssist>>& seasons)
{
    const PlayerGoalAssist noPlayer(kNoPlayer, 0, 0, 550);
    // The number of seasons is not in the stream. The caller must size the outer list to the count
    // that was saved, or whatever follows in the save is read from the wrong position.
    for (std::vector<PlayerGoalAssist>& season : seasons)
        if (!LoadVectorWithMaxLength<CMatchRuler::kSquadEntries>(s, season, noPlayer, PlayerGoalAssist::kSavedSize))
            return false;
    return true;
}

int CComposeMatchRuler::GetTimeType() { return m_nTimeType; }
int CComposeMatchRuler::GetDifficult() { return m_nDifficult; }
int CComposeMatchRuler::GetBallType() { return m_nBallType; }
bool CComposeMatchRuler::GetAutoSave() { return m_bAutoSave; }
// From here down the answers are fixed and ask no sub-ruler, whatever the day, unless a career
// overrides them. For a competition's table, team count or grouping, use the overloads that take a
// calendar type.
bool CComposeMatchRuler::IsGrouped() { return false; }
bool CComposeMatchRuler::IsElimination() { return false; }
bool CComposeMatchRuler::IsWin() { return false; }
uint8_t CComposeMatchRuler::GetTotalRound() { return 0; }
int CComposeMatchRuler::GetTeamCount() { return 0; }
int CComposeMatchRuler::ChampionAward() { return 0; }
int CComposeMatchRuler::WinAward() { return 0; }
int CComposeMatchRuler::DrawAward() { return 0; }
int CComposeMatchRuler::LoseAward() { return 0; }
int CComposeMatchRuler::GoalAward() { return 0; }
int CComposeMatchRuler::GoldenBootAward() { return 0; }
int CComposeMatchRuler::AssistLeaderAward() { return 0; }
int CComposeMatchRuler::MVPAward() { return 0; }
uint16_t CComposeMatchRuler::GetGoldenBootPlayer() { return 0; }
uint16_t CComposeMatchRuler::GetAssistLeaderPlayer() { return 0; }
uint16_t CComposeMatchRuler::GetMVPPlayer() { return 0; }
int CComposeMatchRuler::GetWeather() { return 0; }
int CComposeMatchRuler::GetDayNight() { return 0; }
MatchResult CComposeMatchRuler::GetMyMatchResult(int) { return MatchResult(); }
MatchResultList CComposeMatchRuler::GetMyResults() { return {}; }
std::vector<uint16_t> CComposeMatchRuler::GetEliminationTeams() { return {}; }
EliminationTree CComposeMatchRuler::GetEliminationTree() { return {}; }
const std::vector<TeamSortItem>& CComposeMatchRuler::GetTeamSorted() { return m_EmptyTable; }
const std::vector<PlayerGoalAssist>& CComposeMatchRuler::GetPlayerSorted(SORT_TYPE) { return m_EmptyPlayers; }
const MatchResultList& CComposeMatchRuler::GetLastRoundMatchResults() { return m_EmptyRound; }
void CComposeMatchRuler::InitTeams(const std::vector<uint16_t>&, uint16_t, CL_TYPE) {}
void CComposeMatchRuler::ResetForTransfer() {}
// Leaves the table as it was passed in; the overload with a calendar type is the one that fills
// it.
void CComposeMatchRuler::GetPlayerSorted(std::vector<_OnePlayerScore>&, SORT_TYPE) {}
uint16_t CComposeMatchRuler::GetMyNationalTeamId() { return 0; }
