/*
 * Runs one club's career on top of three rulers that it owns: the date in m_CurDate goes through
 * the calendar, which picks the day's ruler, and the day's calls are passed on to it. What the
 * user's match brings is booked here as well, in the money, the last entry of m_Records and the
 * squad's m_Players. Init() or a successful Load() has to come first, because the record list
 * starts empty and the current record is its last entry. Wanted transfers wait in a list until the
 * day moves on. At the season's end clubs change grade, the three rulers are set up again and a
 * new record is appended.
 */
#include "competition/MasterLeague.h"

#include "competition/CareerHelpers.h"
#include "competition/ChampionRuler.h"
#include "competition/DataBase.h"
#include "competition/LeagueCupRuler.h"
#include "competition/SaveVector.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/FMath.h"
#include "engine/Stream.h"
#include "platform/Log.h"

#include <algorithm>

// m_SeasonPlayers has its kSeasons lists from the start, but m_Records stays empty, so CurRecord()
// may not be used until Init() or Load() has filled it.
CMasterLeague::CMasterLeague()
    : m_nMoney(kStartMoney), m_bGameOver(0),
      m_bInChampion(0), m_nMatchesCounted(0), m_SeasonPlayers(kSeasons)
{
    m_pLeague = new CLeagueRuler;
    m_pLeagueCup = new CLeagueCupRuler;
    m_pChampion = new CChampionRuler;
    SetGradeB(true);
}

// The rulers belong to this object; GetTypeRuler() and GetCurTypeRuler() hand out plain pointers
// that end with it.
CMasterLeague::~CMasterLeague()
{
    delete m_pLeague;
    delete m_pLeagueCup;
    delete m_pChampion;
}

// --- Starting ----------------------------------------------------------------------------------

std::vector<uint16_t> CMasterLeague::DrawGradeBTeams()
{
    CMLTeamGroup groups;
    std::set<uint16_t> pool;
    // Gathering the ids in a set keeps a club from being drawn twice.
    for (int i = 0; i < groups.GetGroupCount(TEAMGROUP_OTHER_CLUBS); ++i)
        pool.insert(uint16_t(groups.GetFlagIndex(TEAMGROUP_OTHER_CLUBS, i)));
    return DrawFromPool(pool, 12);
}

// Builds the field league by league, four clubs from each of the eight, so 32 when each group can
// supply four. m_nMyTeamId must be set already. With fromFinalTable the league ruler must still
// hold the finished season and m_bGradeB its old value.
std::vector<uint16_t> CMasterLeague::ChampionTeams(bool fromFinalTable)
{
    CMLTeamGroup groups;
    std::vector<uint16_t> list;
    for (int kind = CL_LEAGUE_ENGLAND; kind <= CL_LEAGUE_BRAZIL; ++kind) {
        std::set<uint16_t> clubs;
        if (fromFinalTable && kind == m_eLeagueType && !m_bGradeB) {
            // The user's grade A sends its first four.
            m_pLeague->SortTeamScore();
            const std::vector<TeamSortItem>& table = m_pLeague->GetTeamSorted();
            for (size_t i = 0; i < table.size() && i < 4; ++i) clubs.insert(table[i].teamId);
        } else {
            const TEAMGROUP_INDEX group = TEAMGROUP_INDEX(LeagueType2GroupIndex(CL_TYPE(kind)));
            // The candidates are the first six clubs of the group, the user's left out, and the
            // selection of four is made among those.
            for (int p = 0; p < groups.GetGroupCount(group) && clubs.size() < 6; ++p) {
                const int id = groups.GetFlagIndex(group, p);
                // The user's club is passed over here, so it enters the champions cup only through
                // its own grade A table.
                if (id >= 0 && id != m_nMyTeamId) clubs.insert(uint16_t(id));
            }
            SelectFixedElesSet(4, clubs);
        }
        list.insert(list.end(), clubs.begin(), clubs.end());
    }
    // The draw of the groups.
    ShuffleTeams(list);
    return list;
}

std::vector<uint16_t> CMasterLeague::LeagueTeams()
{
    std::vector<uint16_t> teams;
    for (const TeamSortItem& t : m_pLeague->GetTeamSorted()) teams.push_back(t.teamId);
    return teams;
}

// The cup holds the clubs of both grades, so this is the career's whole club list. Sorting by id
// makes the result independent of the cup's current table.
std::vector<uint16_t> CMasterLeague::LeagueCupTeams()
{
    std::vector<uint16_t> teams;
    for (const TeamSortItem& t : m_pLeagueCup->GetTeamSorted()) teams.push_back(t.teamId);
    std::sort(teams.begin(), teams.end());
    return teams;
}

// The competition kind passed in is ignored: the league is found by looking the club up in the
// groups, and the first group that lists it decides.
void CMasterLeague::InitTeams(uint16_t myTeam, CL_TYPE)
{
    // The club's league in the career's grouping (which adds clubs to two leagues).
    CMLTeamGroup groups;
    for (int kind = CL_LEAGUE_ENGLAND; kind <= CL_LEAGUE_BRAZIL; ++kind) {
        const TEAMGROUP_INDEX group = TEAMGROUP_INDEX(LeagueType2GroupIndex(CL_TYPE(kind)));
        for (int p = 0; p < groups.GetGroupCount(group); ++p)
            if (groups.GetFlagIndex(group, p) == myTeam) {
                Init(CL_TYPE(kind), myTeam);
                return;
            }
    }
    Init(CL_NONE, myTeam);
}

void CMasterLeague::Init(CL_TYPE league, uint16_t club)
{
    // The check stands before the first assignment, so a refused club leaves a running career as
    // it was.
    if (league < CL_LEAGUE_ENGLAND || league > CL_LEAGUE_BRAZIL) {
        GV_LOG_ERROR("[CMasterLeague] club %d plays in no national league (kind %d); no career started", club, league);
        return;
    }
    // A new career: the club, the starting money, the first season.
    m_eLeagueType = league;
    m_nMatchesCounted = 0;
    m_Records.clear();
    // The list needs its first entry before CurRecord() is used further down.
    m_Records.push_back(TeamSortItemEx(club));
    m_nMyTeamId = club;
    m_bGameOver = 0;
    m_nMoney = kStartMoney;
    m_nSeasonIndex = 0;
    m_CurDate = MatchDate();
    m_TransferResults.clear();

    // Grade B: the club and 11 of the drawn clubs.
    const std::vector<uint16_t> gradeB = DrawGradeBTeams();
    std::vector<uint16_t> leagueTeams{club};
    // One of the 12 drawn clubs finds no place beside the user's club. It still enters the cup
    // below and so counts as a club of the other grade.
    for (size_t i = 0; i < gradeB.size() && leagueTeams.size() < 12; ++i) leagueTeams.push_back(gradeB[i]);
    ShuffleTeams(leagueTeams);
    m_pLeague->InitTeams(leagueTeams, club, league);
    SetGradeB(true);
    m_TodoTransfers.clear();

    // The league cup: the league's group and the drawn grade-B clubs.
    CMLTeamGroup groups;
    const TEAMGROUP_INDEX group = TEAMGROUP_INDEX(LeagueType2GroupIndex(league));
    std::vector<uint16_t> cup;
    for (int p = 0; p < groups.GetGroupCount(group); ++p) cup.push_back(uint16_t(groups.GetFlagIndex(group, p)));
    // A group of 20 clubs and the 12 drawn ones make 32 entrants. Later seasons deal these same
    // clubs out between the two grades.
    cup.insert(cup.end(), gradeB.begin(), gradeB.end());
    ShuffleTeams(cup);
    m_pLeagueCup->InitTeams(cup, club, kLeagueCupType);

    // The champions cup.
    m_pChampion->InitTeams(ChampionTeams(false), club, CL_CHAMPIONS_CUP);

    // The players' season lists.
    m_SeasonPlayers.assign(kSeasons, std::vector<PlayerGoalAssist>());
    // Needs m_nMyTeamId, and has to run before the copy into the first season's list on the next
    // line.
    RestartSquadStatistics();
    m_SeasonPlayers[0] = m_Players;

    // The first record.
    CurRecord().SetLeagueType(league);
    CurRecord().grade = 1;
    SetRecordPositions(CurRecord());
    m_GradeItems.clear();
    m_bInChampion = 0;
}

// Rebuilds the squad's list from the roster in the database, with no goals or assists. The
// starting score of 550 gives way to the first match's score when m_nMatchesCounted is 0.
void CMasterLeague::RestartSquadStatistics()
{
    m_Players.clear();
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    for (uint16_t id : roster) m_Players.push_back(PlayerGoalAssist(id, 0, 0, 550));
}

// Asks the three rulers where the club stands, so they must be set up for the season before this
// is called.
void CMasterLeague::SetRecordPositions(TeamSortItemEx& record)
{
    record.leaguePosition = RankingPosition(m_pLeague->GetRankingRound(m_nMyTeamId));
    record.leagueCupPosition = RankingPosition(m_pLeagueCup->GetRankingRound(m_nMyTeamId));
    record.championsCupPosition = RankingPosition(m_pChampion->GetRankingRound(m_nMyTeamId));
}

// Flag and calendar are switched together: the days and rounds come from the calendar, while
// promotion, relegation and the champions cup field go by the flag.
void CMasterLeague::SetGradeB(bool gradeB)
{
    m_bGradeB = gradeB;
    if (gradeB)
        m_Calendar.SetGradeB();
    else
        m_Calendar.SetGradeA();
}

// --- The day's competition ---------------------------------------------------------------------

CMatchRuler* CMasterLeague::GetTypeRuler(CCalendar::MATCH_TYPE type)
{
    // A day without one of the three competitions gives null, which the callers below take as
    // nothing to do.
    switch (type) {
    case CCalendar::LEAGUE: return m_pLeague;
    case CCalendar::LEAGUE_CUP: return m_pLeagueCup;
    case CCalendar::CHAMPIONS_CUP: return m_pChampion;
    default: return nullptr;
    }
}

CMatchRuler* CMasterLeague::GetCurTypeRuler()
{
    return GetTypeRuler(GetCalendarType(m_CurDate));
}

CCalendar::MATCH_TYPE CMasterLeague::GetCalendarType(const MatchDate& date)
{
    // The national-team days are no match days for a manager.
    const CCalendar::MATCH_TYPE type = m_Calendar.GetMatch(date);
    return type == CCalendar::FRIENDLY || type == CCalendar::NATIONAL_CUP ? CCalendar::NO_MATCH : type;
}

bool CMasterLeague::HasMatch()
{
    // Relies on the order of MATCH_TYPE: only the types numbered below FRIENDLY count as a match
    // day.
    return GetCalendarType(m_CurDate) < CCalendar::FRIENDLY;
}

uint8_t CMasterLeague::GetCurRound()
{
    // The mask keeps the low byte, so a round of -1 would come out as 255.
    return uint8_t(m_Calendar.GetLeagueRound(m_CurDate) & 0xFF);
}

// HasMatch() asks the calendar whether a competition is on today; this asks that competition's
// ruler, and a day without one gives false.
bool CMasterLeague::HasMyMatch()
{
    CMatchRuler* r = GetCurTypeRuler();
    return r && r->HasMatch();
}

bool CMasterLeague::IsElimination(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* r = GetTypeRuler(type);
    return r && r->IsElimination();
}

// --- Days --------------------------------------------------------------------------------------

int CMasterLeague::GoToNextMatchDay()
{
    // Runs on each call, before any return, so wanted transfers are settled even when the date
    // then stays where it is.
    DoTransfer();
    // Today's unplayed match comes first, on the last day too.
    CMatchRuler* r = GetCurTypeRuler();
    // The result is 1 although the date has not moved: the caller finds the same day again, with
    // its match still to play.
    if (HasMatch() && r && r->HasMatch() && r->GetMyMatchResult(GetCurRound()).IsUnEnd()) return 1;
    // On the last day the date stays put and 0 reports the season's end; StartNextSeason() sets it
    // back to the first day.
    if (!m_CurDate.HasNext()) return 0;
    m_CurDate.Next();
    return 1;
}

void CMasterLeague::GotoNextRound()
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    r->GotoNextRound();
    // The place is asked for after the ruler has moved on, so the record shows the standing with
    // this round included.
    const uint8_t pos = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    if (r == m_pLeague) CurRecord().leaguePosition = pos;
    else if (r == m_pLeagueCup) CurRecord().leagueCupPosition = pos;
    else CurRecord().championsCupPosition = pos;
}

// Like GotoNextRound(), but passes on the ruler's IncRound(); the record's place for the day's
// competition is refreshed in the same way.
void CMasterLeague::IncRound()
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    r->IncRound();
    const uint8_t pos = RankingPosition(r->GetRankingRound(m_nMyTeamId));
    if (r == m_pLeague) CurRecord().leaguePosition = pos;
    else if (r == m_pLeagueCup) CurRecord().leagueCupPosition = pos;
    else CurRecord().championsCupPosition = pos;
}

void CMasterLeague::SetCurMatchRecord(const MatchResult& result)
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    // Read before the ruler takes the result, so the goal money below follows the fixture as it
    // stood ahead of the match.
    const bool home = r->IsHomeTeam();
    r->SetCurMatchRecord(result);
    // The ruler has stored the result by now; one that does not match the user's club, or was not
    // played, changes neither money nor record.
    if (!(result == m_nMyTeamId) || !result.IsPlayed()) return;
    // The user's goals from the result as the match reported its sides.
    const bool userHome = result.homeTeam == m_nMyTeamId;
    // The sides are taken from the result itself and not from the home flag above, which serves
    // only to choose the goal money.
    const int mine = userHome ? result.homeGoals : result.awayGoals;
    const int theirs = userHome ? result.awayGoals : result.homeGoals;
    TeamSortItemEx& rec = CurRecord();
    // Only the two goal counts are compared, in the cups too, so level goals are booked as a draw.
    // A defeat brings no award, but its goals are still paid below.
    if (mine > theirs) {
        ++rec.item.wins;
        m_nMoney += r->WinAward();
    } else if (mine == theirs) {
        ++rec.item.draws;
        m_nMoney += r->DrawAward();
    } else {
        ++rec.item.losses;
    }
    // A 2-1 home win brings WinAward() and 2 * 100 = 200; the same win away brings WinAward() and
    // twice the ruler's GoalAward().
    m_nMoney += home ? kHomeGoalMoney * mine : r->GoalAward() * mine;
    rec.item.goalsFor = uint16_t(rec.item.goalsFor + mine);
    rec.item.goalsAgainst = uint16_t(rec.item.goalsAgainst + theirs);
    rec.CalcWinRate();
    int yellow = 0, red = 0;
    for (CMatchRuler* sub : {static_cast<CMatchRuler*>(m_pLeague), static_cast<CMatchRuler*>(m_pLeagueCup),
                             static_cast<CMatchRuler*>(m_pChampion)}) {
        // The club has no row in a competition it does not play in, such as a champions cup it
        // missed, and GetMyTeamItem() is not asked for one.
        if (sub->FindTeamItem(m_nMyTeamId) < 0) continue;
        const TeamSortItem& row = sub->GetMyTeamItem();
        yellow += row.yellowCards;
        red += row.redCards;
    }
    // The card totals are added up afresh from the rulers' rows and replace the old values, so
    // earlier cards are not counted twice.
    rec.item.yellowCards = uint16_t(yellow);
    rec.item.redCards = uint16_t(red);
}

void CMasterLeague::SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info)
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    r->SetCurMatchStatisticsInfo(info);
    // Picks the goal list of the user's side; when the club played on neither side the pointer is
    // null and the squad's figures stay as they are.
    const std::vector<TeamGoalInfo>* goals = info.homeTeam == m_nMyTeamId   ? &info.homeGoals
                                             : info.awayTeam == m_nMyTeamId ? &info.awayGoals
                                                                            : nullptr;
    if (!goals) return;
    for (const TeamGoalInfo& g : *goals)
        for (PlayerGoalAssist& p : m_Players) {
            if (p.playerId == g.scorerId) ++p.goals;
            // A goal without an assist carries kNoPlayer, which must not be matched against the
            // squad.
            if (g.assistId != kNoPlayer && p.playerId == g.assistId) ++p.assists;
        }
}

void CMasterLeague::SetPlayerScore(const std::vector<uint16_t>& scores, int flag)
{
    CMatchRuler* r = GetCurTypeRuler();
    if (!r) return;
    const bool home = r->IsHomeTeam();
    r->SetPlayerScore(scores, flag);
    // The list holds the home squad's kSquadEntries scores first and the away squad's after them.
    // Entry i of the user's half goes to m_Players[i], so the order of that list matters.
    const size_t offset = home ? 0 : size_t(CMatchRuler::kSquadEntries);
    const int n = m_nMatchesCounted;
    for (size_t i = 0; i < m_Players.size() && i < size_t(CMatchRuler::kSquadEntries); ++i) {
        if (offset + i >= scores.size()) break;
        PlayerGoalAssist& p = m_Players[i];
        // A running mean in whole numbers: a score of 600 after two matches and a new 660 give
        // (600 * 2 + 660) / 3 = 620. A player who joined later has his 550 weighted as if he had
        // played the n matches before.
        p.score = uint16_t((int(p.score) * n + scores[offset + i]) / (n + 1));
    }
    // Stops at 255 because the counter is one byte: wrapping to 0 would let the next score replace
    // the whole mean.
    if (m_nMatchesCounted < 255) ++m_nMatchesCounted;
}

int CMasterLeague::GetWeather() { return SeasonWeather(GetCalendarType(m_CurDate)); }

int CMasterLeague::GetDayNight()
{
    return GetDayNightRandom(GetCalendarType(m_CurDate) == CCalendar::LEAGUE ? 40 : 5);
}

bool CMasterLeague::HasWinTrophy()
{
    return m_pLeague->HasWinTrophy() || m_pLeagueCup->HasWinTrophy() || m_pChampion->HasWinTrophy();
}

std::vector<SeasonResultInfo> CMasterLeague::GetResultInfos()
{
    std::vector<SeasonResultInfo> out;
    for (CMatchRuler* sub : {static_cast<CMatchRuler*>(m_pLeague), static_cast<CMatchRuler*>(m_pLeagueCup),
                             static_cast<CMatchRuler*>(m_pChampion)})
        for (SeasonResultInfo info : sub->GetResultInfos()) {
            // The field called zero carries the season's number here, written into the copy that
            // goes out.
            info.zero = m_nSeasonIndex;
            out.push_back(info);
        }
    return out;
}

std::vector<CalendarItem> CMasterLeague::GetCalendarItems()
{
    std::vector<CalendarItem> items;
    const std::vector<uint16_t> opponents = GetMyOpponentList();
    // A date of its own walks the season from the first day, so m_CurDate is left alone.
    MatchDate date;
    for (int d = 0; d < 2 * MatchDate::kWeeks; ++d) {
        CalendarItem item{GetCalendarType(date), MatchResult(), kNoTeam, false, false};
        const int round = m_Calendar.GetLeagueRound(date);
        CMatchRuler* r = GetTypeRuler(item.type);
        if (item.type == CCalendar::LEAGUE) {
            item.participates = true;
            // Only league days name the opponent ahead of time; on cup days the field keeps
            // kNoTeam. The bounds check covers a round the opponent list does not reach.
            if (round >= 0 && round < int(opponents.size())) item.opponent = opponents[size_t(round)];
            item.result = r->GetMyMatchResult(round);
        } else if (item.type == CCalendar::LEAGUE_CUP || item.type == CCalendar::CHAMPIONS_CUP) {
            item.participates = item.type == CCalendar::LEAGUE_CUP || m_bInChampion;
            if (item.participates) {
                item.result = r->GetMyMatchResult(round);
                // This is the cup's state at the time of the call, so once the club is out each
                // day of that cup is marked, the rounds it survived included.
                item.eliminated = r->IsGameOver() && !r->IsWin();
            }
        }
        items.push_back(item);
        date.Next();
    }
    return items;
}

// --- Transfers ---------------------------------------------------------------------------------

int CMasterLeague::AddTodoTransfer(uint16_t player)
{
    // Only the list's length and duplicates are checked here. Money and room in the squad are
    // separate questions, answered by GetLeftMoney() and IsTodoTransferTeamFull().
    if (m_TodoTransfers.size() >= size_t(kMaxTodoTransfers) || IdListContains(m_TodoTransfers, player)) return 0;
    m_TodoTransfers.push_back(player);
    return 1;
}

bool CMasterLeague::IsTodoTransferTeamFull()
{
    // Counts the wanted players as if they had all joined already.
    return CDataBase::GetTeamPlayerCount(m_nMyTeamId) + int(m_TodoTransfers.size()) >= kDBRosterSlots;
}

int CMasterLeague::GetUsedMoney()
{
    // Prices are looked up on each call and not stored with the wish, so the sum follows the
    // database.
    int used = 0;
    for (uint16_t id : m_TodoTransfers) used += CDataBase::GetPlayerInfo(id)->GetPrice();
    return used;
}

int CMasterLeague::ReleasePlayer(uint16_t player)
{
    CTournament* db = CTournament::GetTournament();
    if (!db) return 0;
    const int price = db->GetPlayerInfo(player)->GetPrice();
    // A release the roster refuses costs nothing.
    if (!db->ReleaseToNoneById(m_nMyTeamId, player)) return 0;
    // Half the price is rounded down: a player priced 75 costs 37.
    m_nMoney -= price >> 1;
    ResetForTransfer();
    return 1;
}

void CMasterLeague::DoTransfer()
{
    // Returning before the results are cleared keeps the last outcomes readable on days without
    // new wishes.
    if (m_TodoTransfers.empty()) return;
    CTournament* db = CTournament::GetTournament();
    m_TransferResults.clear();
    // Read once before the loop, so players who arrive during it do not change the chance of the
    // wishes after them.
    const int ability = CDataBase::GetTeamAbility(m_nMyTeamId);
    for (uint16_t id : m_TodoTransfers) {
        bool success = RandomSuccess(ability);
        // Only a move that happens is paid for: the roster limits may still refuse it.
        if (success) success = db && db->TransferPlayerByID(m_nMyTeamId, id);
        if (success) m_nMoney -= CDataBase::GetPlayerInfo(id)->GetPrice();
        m_TransferResults.push_back(TransferItem{id, success});
    }
    // Refused wishes are dropped too; the player has to be added again for another try.
    m_TodoTransfers.clear();
    ResetForTransfer();
}

// Brings the rulers and the squad's statistics into line with the changed roster. Players who
// stayed keep their figures and relative order, those who left drop out, and newcomers follow at
// the end with fresh figures.
void CMasterLeague::ResetForTransfer()
{
    m_pLeague->ResetForTransfer();
    m_pLeagueCup->ResetForTransfer();
    m_pChampion->ResetForTransfer();
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    std::vector<PlayerGoalAssist> kept;
    for (const PlayerGoalAssist& p : m_Players)
        if (IdListContains(roster, p.playerId)) kept.push_back(p);
    for (uint16_t id : roster) {
        bool known = false;
        for (const PlayerGoalAssist& p : kept) known = known || p.playerId == id;
        if (!known) kept.push_back(PlayerGoalAssist(id, 0, 0, 550));
    }
    m_Players.swap(kept);
}

// --- The season's end --------------------------------------------------------------------------

int CMasterLeague::GetGameRanked()
{
    // Places count from 0. In grade B with 12 clubs, 0 and 1 go up while 10 and 11 end the career;
    // in grade A with 20, 18 and 19 go down. The game-over case also sets m_bGameOver, so the call
    // is more than a question.
    const int n = m_pLeague->GetTeamCount();
    const int i = m_pLeague->GetTeamRanking(m_nMyTeamId);
    if (m_bGradeB) {
        if (i >= 0 && i <= 1) return RANK_UP;
        if (i >= n - 2) {
            m_bGameOver = 1;
            return RANK_GAME_OVER;
        }
        return RANK_SAME;
    }
    return i >= n - 2 ? RANK_DOWN : RANK_SAME;
}

const std::vector<GradeItem>& CMasterLeague::GetUpDownGradeItems()
{
    // Slots 0 and 1 are the clubs going down, 2 and 3 those coming up. A slot that cannot be
    // filled keeps kNoTeam, which StartNextSeason() skips.
    m_GradeItems.assign(4, GradeItem{kNoTeam, 0});
    const std::vector<uint16_t> league = LeagueTeams();
    std::vector<uint16_t> other;
    // Cup clubs outside the user's league form the other grade. It plays no matches, so its movers
    // are drawn by ability and get random points.
    for (uint16_t t : LeagueCupTeams())
        if (!IdListContains(league, t)) other.push_back(t);
    // The sort is stable and its input ordered by id, so clubs that compare equal stay in id
    // order.
    std::stable_sort(other.begin(), other.end(), [](uint16_t a, uint16_t b) { return CDataBase::TeamAbilityComp(a, b); });
    m_pLeague->SortTeamScore();
    const std::vector<TeamSortItem>& table = m_pLeague->GetTeamSorted();
    auto fromTable = [&](size_t i) {
        return i < table.size() ? GradeItem{table[i].teamId, uint16_t(table[i].points)} : GradeItem{kNoTeam, 0};
    };
    if (m_bGradeB) {
        // The first 14 clubs are sure to stay up. The rest are shuffled, so with 20 clubs the two
        // at 18 and 19 come by chance from places 14 to 19.
        if (other.size() > 14) {
            std::vector<uint16_t> tail(other.begin() + 14, other.end());
            ShuffleTeams(tail);
            std::copy(tail.begin(), tail.end(), other.begin() + 14);
        }
        if (other.size() >= 20) {
            // The two ranges do not overlap, so the first club always shows more points than the
            // second; the pair coming up below is handled the same way.
            m_GradeItems[0] = GradeItem{other[18], uint16_t(Math::Random(27, 32))};
            m_GradeItems[1] = GradeItem{other[19], uint16_t(Math::Random(22, 26))};
        }
        m_GradeItems[2] = fromTable(0);
        m_GradeItems[3] = fromTable(1);
    } else {
        m_GradeItems[0] = fromTable(18);
        m_GradeItems[1] = fromTable(19);
        // Two of the first four clubs in the sorted order come up, picked by the shuffle.
        std::vector<uint16_t> head(other.begin(), other.begin() + std::min<size_t>(4, other.size()));
        ShuffleTeams(head);
        if (head.size() >= 2) {
            m_GradeItems[2] = GradeItem{head[0], uint16_t(Math::Random(41, 66))};
            m_GradeItems[3] = GradeItem{head[1], uint16_t(Math::Random(37, 40))};
        }
    }
    return m_GradeItems;
}

// The four entry points do the same work: the new grade follows from the club lists, not from
// which of them is called.
void CMasterLeague::Upgrade() { StartNextSeason(); }
void CMasterLeague::Degrade() { StartNextSeason(); }
void CMasterLeague::SameGrade() { StartNextSeason(); }
void CMasterLeague::InitNextYear() { StartNextSeason(); }

void CMasterLeague::StartNextSeason()
{
    // The movers already drawn are used again, so the clubs shown to the user are the ones that
    // move. A new draw is made only if none was asked for.
    if (m_GradeItems.size() != 4) GetUpDownGradeItems();

    // The finished season.
    m_nMatchesCounted = 0;
    // This reference points into m_Records and must not be used after the push_back further down,
    // which may move the entries.
    TeamSortItemEx& finished = CurRecord();
    finished.leaguePosition = RankingPosition(m_pLeague->GetRankingRound(m_nMyTeamId));
    finished.CalcWinRate();
    if (int slot = SeasonSlot(m_nSeasonIndex); slot >= 0) m_SeasonPlayers[size_t(slot)] = m_Players;

    // The champions cup from the final tables.
    const std::vector<uint16_t> champions = ChampionTeams(true);

    // The grades switch: the two going down and the two coming up change places.
    const std::vector<uint16_t> oldLeague = LeagueTeams();
    const std::vector<uint16_t> all = LeagueCupTeams();
    const uint16_t down[2] = {m_GradeItems[0].teamId, m_GradeItems[1].teamId};
    const uint16_t up[2] = {m_GradeItems[2].teamId, m_GradeItems[3].teamId};
    std::vector<uint16_t> gradeB;
    if (m_bGradeB) {
        // From a grade B table: 12 clubs less the two going up, plus the two coming down, makes 12
        // again.
        for (uint16_t t : oldLeague)
            if (t != up[0] && t != up[1]) gradeB.push_back(t);
        for (uint16_t t : down)
            if (t != kNoTeam) gradeB.push_back(t);
    } else {
        // From a grade A table the new grade A is worked out first, 20 - 2 + 2 = 20 clubs, and
        // grade B is what remains of the 32.
        std::vector<uint16_t> gradeA;
        for (uint16_t t : oldLeague)
            if (t != down[0] && t != down[1]) gradeA.push_back(t);
        for (uint16_t t : up)
            if (t != kNoTeam) gradeA.push_back(t);
        for (uint16_t t : all)
            if (!IdListContains(gradeA, t)) gradeB.push_back(t);
    }
    // Grade A is whatever grade B does not hold, so each club ends up in exactly one grade.
    std::vector<uint16_t> gradeA;
    for (uint16_t t : all)
        if (!IdListContains(gradeB, t)) gradeA.push_back(t);
    // The user plays in the grade whose list holds his club.
    const bool userB = IdListContains(gradeB, m_nMyTeamId);
    std::vector<uint16_t> league = userB ? gradeB : gradeA;
    ShuffleTeams(league);
    SetGradeB(userB);
    m_pChampion->InitTeams(champions, m_nMyTeamId, CL_CHAMPIONS_CUP);
    m_pLeague->InitTeams(league, m_nMyTeamId, m_eLeagueType);
    std::vector<uint16_t> cup = all;
    ShuffleTeams(cup);
    m_pLeagueCup->InitTeams(cup, m_nMyTeamId, kLeagueCupType);

    // The new season and its record.
    m_CurDate = MatchDate();
    m_GradeItems.clear();
    // The index keeps growing while the lists stay at 20: on reaching index 20 the first list is
    // dropped and an empty one added. SeasonSlot() turns the index into a place in them.
    ++m_nSeasonIndex;
    // Past 20 seasons the oldest season's lists make room.
    if (m_nSeasonIndex >= kSeasons) {
        m_SeasonPlayers.erase(m_SeasonPlayers.begin());
        m_SeasonPlayers.push_back(std::vector<PlayerGoalAssist>());
    }
    m_Records.push_back(TeamSortItemEx(m_nMyTeamId));
    if (m_Records.size() > size_t(kSeasons)) m_Records.erase(m_Records.begin());
    CurRecord().grade = m_bGradeB ? 1 : 0;
    CurRecord().SetLeagueType(m_eLeagueType);
    // A ranking round of -1 means the club is not in the cup.
    m_bInChampion = m_pChampion->GetRankingRound(m_nMyTeamId) != -1;

    // The squad's statistics start again; the record takes the club's positions.
    RestartSquadStatistics();
    m_SeasonPlayers[size_t(SeasonSlot(m_nSeasonIndex))] = m_Players;
    // Comes after the three InitTeams() calls, so the new record starts from the new season's
    // standings.
    SetRecordPositions(CurRecord());
    CurRecord().CalcWinRate();
}

// --- Records -----------------------------------------------------------------------------------

TeamSortItemEx CMasterLeague::GetYearRecrods(int season)
{
    const int i = RecordIndex(season, m_Records.size());
    return i < 0 ? TeamSortItemEx(kNoTeam) : m_Records[size_t(i)];
}

std::vector<PlayerGoalAssist> CMasterLeague::GetPlayerYearRecord(int season)
{
    // The live list is passed along because the stored one for the running season holds only its
    // starting figures until the season ends.
    return SeasonPlayers(season, m_Players, m_SeasonPlayers);
}

// --- Saved state -------------------------------------------------------------------------------

int CMasterLeague::Save(CStream& s)
{
    // Load() reads the fields in this same order, so a change here needs the same change there. A
    // failed write does not stop the later ones; it only turns the returned value to 0.
    int ok = s.WriteByte(int(m_eLeagueType)) == 1;
    ok &= SaveDate(s, m_CurDate);
    ok &= s.WriteShort(m_nMyTeamId) == 2;
    ok &= SaveConditions(s);
    ok &= s.WriteInt(m_nMoney) == 4;
    ok &= s.WriteInt(m_nSeasonIndex) == 4;
    ok &= SaveOptions(s, m_nMatchesCounted);
    ok &= SaveRulers(s);
    ok &= SaveVector(s, m_Players, PlayerGoalAssist::kSavedSize);
    ok &= SaveVectorWithMaxLength<kMaxTodoTransfers>(s, m_TodoTransfers, kNoPlayer);
    ok &= SaveVectorWithMaxLength<kSeasons>(s, m_Records, TeamSortItemEx(kNoTeam), TeamSortItemEx::kSavedSize);
    ok &= SaveSeasonPlayers(s, m_SeasonPlayers);
    return ok;
}

int CMasterLeague::Load(CStream& s)
{
    // Too short a stream is refused before the first read.
    if (s.GetLength() - s.GetPosition() < 29) return 0;
    const int league = s.ReadUByte();
    MatchDate date;
    const bool dateSound = LoadDate(s, date);
    const uint16_t club = s.ReadUShortBE();
    SavedSettings settings;
    LoadConditions(s, settings);
    const int32_t money = s.ReadInt();
    const int32_t season = s.ReadInt();
    LoadOptions(s, settings);
    // The career's own values are read into locals and swapped in only after the checks below have
    // passed.
    std::vector<PlayerGoalAssist> players;
    std::vector<uint16_t> todo;
    std::vector<TeamSortItemEx> records;
    std::vector<std::vector<PlayerGoalAssist>> seasons(kSeasons);
    const bool ok = LoadRulers(s) && LoadVector(s, players, PlayerGoalAssist::kSavedSize, kDBRosterSlots) &&
                    LoadVectorWithMaxLength<kMaxTodoTransfers>(s, todo, kNoPlayer) &&
                    LoadVectorWithMaxLength<kSeasons>(s, records, TeamSortItemEx(kNoTeam), TeamSortItemEx::kSavedSize) &&
                    LoadSeasonPlayers(s, seasons);
    // An empty record list is refused because CurRecord() takes the last entry, and the club id
    // must lie within the database's teams.
    if (!ok || league < CL_LEAGUE_ENGLAND || league > CL_LEAGUE_BRAZIL || !dateSound || club >= kDBTeamCount ||
        !settings.IsSound() || season < 0 || records.empty()) {
        GV_LOG_ERROR("[CMasterLeague] the saved manager career is damaged");
        return 0;
    }
    m_eLeagueType = CL_TYPE(league);
    m_CurDate = date;
    m_nMyTeamId = club;
    SetGradeB(settings.gradeB);
    ApplySettings(settings);
    m_nMoney = money;
    m_nSeasonIndex = season;
    m_nMatchesCounted = settings.matchesCounted;
    m_Players.swap(players);
    m_TodoTransfers.swap(todo);
    m_Records.swap(records);
    m_SeasonPlayers.swap(seasons);
    // Transfer results, grade movers and the game-over flag are not in the saved data, so they
    // start empty; the movers are drawn again when asked for.
    m_TransferResults.clear();
    m_GradeItems.clear();
    m_bGameOver = 0;
    // Not saved either, but worked out from the champions cup that was just loaded.
    m_bInChampion = m_pChampion->GetRankingRound(m_nMyTeamId) != -1;
    return 1;
}
