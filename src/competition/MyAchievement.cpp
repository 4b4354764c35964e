/*
 * Judges goals, match results and competition honours against fixed conditions and records each
 * one met as a bit in a working copy of the statistics record. Load takes that copy from the
 * tournament object and Save hands it back, so it has to be loaded before play feeds it. Goals are
 * counted per squad slot during a match, then EndMatch adds the result, tests the match conditions
 * and saves. Competition honours are tested separately by UpdateAchievementInCupMode, which saves
 * only when something new was earned. Awards go through SetAchievement, which also marks
 * first-time ones as new for the display.
 */
#include "competition/MyAchievement.h"

#include "competition/BecomeLegend.h"

#include "competition/IMatchRuler.h"
#include "competition/MatchResult.h"
#include "competition/Tournament.h"
#include "platform/Log.h"

#include <climits>

// Indexed by AchievementType, so the order must follow the enum: index 4, ACHIEVEMENT_WORLD_CUP,
// is worth 100. A value left out would shift those after it and leave a 0 at the end.
const int CMyAchievement::kAchievementPoints[ACHIEVEMENT_COUNT] = {
    10, 10, 30, 30, 100, 50, 80, 60, 60, 30, // goals, wins, cups and leagues
    100, 40, 40, 60, 20,                     // the player career's honours
    20, 40, 20, 20, 20, 30, 30,              // match feats, training, stadiums and balls
    10, 20, 30, 50,                          // the GV league
    40, 60, 20, 50,                          // online
};

namespace {

// One bit per achievement, 30 in use; the count has to stay below 32 for this shift to be defined.
constexpr uint32_t kAllAchievements = (1u << CMyAchievement::ACHIEVEMENT_COUNT) - 1;
constexpr uint32_t kAllStadiums = (1u << 13) - 1;
constexpr uint32_t kAllBalls = (1u << 12) - 1;

void Increment(int32_t& counter)
{
    if (counter < INT32_MAX) ++counter;
}

// How many results a list holds for a count read from the save, whatever that count says.
int Listed(int32_t count, int capacity)
{
    // A count runs on past its list's capacity, so a count of 7 for a list of 5 means 5 entries.
    return count < 0 ? 0 : (count < capacity ? count : capacity);
}

} // namespace

CMyAchievement::CMyAchievement(CGame* game)
    : m_pGame(game), m_pFacts(nullptr), m_Record{}, m_nNewMarks(0), m_nSavedAchieved(0), m_bHasNew(0), m_nLastSet(0),
      m_MatchGoals{}, m_bViewAll(0), m_nNextMenuId(0)
{
}

void CMyAchievement::Load()
{
    CTournament* tournament = CTournament::GetTournament();
    if (!tournament) return;
    m_Record = tournament->GetAchiveRecord();
    // The counts come from a file: kept within what the lists can hold.
    AchievementRecord& r = m_Record;
    r.achieved &= kAllAchievements;
    // Only negative counts are corrected here. Larger ones are legitimate, as they keep growing
    // after a list is full, and Listed caps them on use.
    for (int32_t* count : {&r.wins, &r.goals, &r.lastFiveCount, &r.lastFiveCupCount, &r.gvLeagueScore,
                           &r.onlineMatches, &r.onlineCount})
        if (*count < 0) *count = 0;
    m_nSavedAchieved = r.achieved;
    // What was earned but not shown before the last exit is still to be shown.
    m_nNewMarks = r.unshown & r.achieved;
    m_bHasNew = m_nNewMarks != 0;
}

void CMyAchievement::Save()
{
    GV_LOG_DEBUG("CMyAchievement::Save()");
    CTournament* tournament = CTournament::GetTournament();
    if (!tournament) return;
    // The marks live outside the record while playing, so they must be copied in before the record
    // is handed over and written.
    m_Record.unshown = m_nNewMarks;
    tournament->SetAchiveRecord(m_Record);
    tournament->SaveSetting();
    m_nSavedAchieved = m_Record.achieved;
}

void CMyAchievement::SaveLastRecord()
{
    GV_LOG_DEBUG("CMyAchievement::SaveLastRecord()");
    // Stored with the achievements earned in this match and their new marks, so that an exit
    // before the trophy display has shown them loses nothing.
    Save();
}

int CMyAchievement::SetAchievement(int n)
{
    GV_LOG_DEBUG("CMyAchievement::SetAchievement() %d", n);
    if (n < 0 || n >= ACHIEVEMENT_COUNT) return 0;
    // Stored one higher so that 0 can mean none yet. It is updated even for an achievement already
    // held, while the new mark below is set only the first time.
    m_nLastSet = n + 1;
    const uint32_t bit = 1u << n;
    if (!(m_Record.achieved & bit)) {
        m_Record.achieved |= bit;
        m_nNewMarks |= bit;
        m_bHasNew = 1;
    }
    return 1;
}

bool CMyAchievement::IsAchieved(int n) const
{
    return n >= 0 && n < ACHIEVEMENT_COUNT && (m_Record.achieved & (1u << n)) != 0;
}

void CMyAchievement::ResetNewAchievement()
{
    m_nNewMarks = 0;
    m_bHasNew = 0;
}

void CMyAchievement::ResetNewAchievement(int n)
{
    if (n < 0 || n >= ACHIEVEMENT_COUNT || !(m_nNewMarks & (1u << n))) return;
    // Clears bits 0 to n. For n = 3 the mask is 16 - 1 = 15, so marks 42 (bits 1, 3 and 5) become
    // 32.
    m_nNewMarks &= ~((2u << n) - 1);
    m_bHasNew = m_nNewMarks != 0;
}

// The achieved bits stay untouched. If these marks get saved, Load drops those without an achieved
// bit.
void CMyAchievement::CheatViewTrophies()
{
    m_bViewAll = 1;
    m_nNewMarks = kAllAchievements;
    m_bHasNew = 1;
}

void CMyAchievement::SetStadiumPlayed(int stadium)
{
    // The limit is the width of the word, not the number of stadiums needed for the award: a shift
    // by 32 or more is undefined.
    if (stadium >= 0 && stadium < 32) m_Record.stadiums |= 1u << stadium;
}

void CMyAchievement::SetFootballPlayed(int ball)
{
    if (ball >= 0 && ball < 32) m_Record.balls |= 1u << ball;
}

void CMyAchievement::SetTrainingFinished(int course, bool finished)
{
    if (course >= 0 && course < 2) m_Record.trainingFinished[course] = finished ? 1 : 0;
}

bool CMyAchievement::IsTrainingFinished(int course) const
{
    return course >= 0 && course < 2 && m_Record.trainingFinished[course] != 0;
}

void CMyAchievement::UpdateTraining()
{
    if (m_Record.trainingFinished[0] && m_Record.trainingFinished[1]) SetAchievement(ACHIEVEMENT_TRAINING);
}

void CMyAchievement::CheckStadiumPlayed()
{
    const bool training = m_Record.trainingFinished[0] || m_Record.trainingFinished[1];
    // Stadiums 0 to 12 are all required. Number 13 is required too unless a training course has
    // been finished, which stands in for it.
    if ((m_Record.stadiums & kAllStadiums) == kAllStadiums && (training || (m_Record.stadiums & (1u << 13))))
        SetAchievement(ACHIEVEMENT_ALL_STADIUMS);
}

// The sum is taken in 64 bits and kept within 0 and INT32_MAX. Any submission earns the first
// award, and one can pass several limits: 45 + 60 = 105 earns both the 50 and the 100. Nothing is
// written until the next Save.
void CMyAchievement::SubmitGVLeagueScore(int points)
{
    const int64_t total = int64_t(m_Record.gvLeagueScore) + points;
    m_Record.gvLeagueScore = int32_t(total > INT32_MAX ? INT32_MAX : (total < 0 ? 0 : total));
    SetAchievement(ACHIEVEMENT_GV_LEAGUE_SCORE);
    if (m_Record.gvLeagueScore > 49) SetAchievement(ACHIEVEMENT_GV_LEAGUE_50);
    if (m_Record.gvLeagueScore > 99) SetAchievement(ACHIEVEMENT_GV_LEAGUE_100);
    if (m_Record.gvLeagueScore > 199) SetAchievement(ACHIEVEMENT_GV_LEAGUE_200);
}

// Without facts the result is 0, which fails the "above 1" tests of the awards.
int CMyAchievement::Difficulty() const
{
    return m_pFacts ? m_pFacts->GetDifficulty() : 0;
}

bool CMyAchievement::IsLocalLinkMatch() const { return m_pFacts && m_pFacts->IsLocalLinkMatch(); }

bool CMyAchievement::IsLinkedMatch() const { return IsLocalLinkMatch() || (m_pFacts && m_pFacts->IsOnlineMatch()); }

void CMyAchievement::CountSlotGoal(int slot, bool counts)
{
    if (slot < 0 || slot >= kSquadSlots) return;
    // Goals are counted even when they cannot earn the award. Testing for exactly 3 awards on the
    // third goal alone, so a fourth does not set it again.
    if (++m_MatchGoals[slot] == 3 && counts) SetAchievement(ACHIEVEMENT_HAT_TRICK);
}

void CMyAchievement::Goal(int slot)
{
    if (!IsLinkedMatch()) return;
    Increment(m_Record.goals);
    if (m_Record.goals == 1) SetAchievement(ACHIEVEMENT_FIRST_GOAL);
    CountSlotGoal(slot, Difficulty() > 1);
}

// Goals in a match of another AI type are ignored unless it is linked. A goal by an unknown scorer
// still adds to the total but goes to no squad slot.
void CMyAchievement::Goal(CPlayer* player)
{
    const int aiType = m_pFacts ? m_pFacts->GetAIType() : 0;
    if (aiType != 0 && !IsLinkedMatch()) return;
    Increment(m_Record.goals);
    const int id = player && m_pFacts ? m_pFacts->GetPlayerId(player) : -1;
    CTournament* tournament = CTournament::GetTournament();
    const int kind = tournament ? tournament->GetCurTourType() : CL_NONE;
    // In the player career only the hero's goals are the user's.
    if (kind != CL_PLAYER_CAREER || id == kHeroPlayerId) SetAchievement(ACHIEVEMENT_FIRST_GOAL);
    // In the GV league a hat-trick counts at any difficulty. A player outside the squad gives slot
    // -1, which CountSlotGoal ignores.
    if (player && m_pFacts && id >= 0)
        CountSlotGoal(m_pFacts->GetSquadSlot(id), Difficulty() > 1 || kind == CL_GV_LEAGUE);
}

// EndMatch does not clear these counts, so this has to run between matches or goals from two of
// them could add up to a hat-trick.
void CMyAchievement::ResetMatchGoals()
{
    for (uint16_t& goals : m_MatchGoals) goals = 0;
}

// Keeps the newest results, oldest first. With a list of 5 already full, the sixth result pushes
// out entry 0 and lands in entry 4, while the count goes on to 6.
void CMyAchievement::Push(AchievementResult* list, int capacity, int32_t& count, int userGoals, int opponentGoals)
{
    const AchievementResult result{uint16_t(userGoals), uint16_t(opponentGoals)};
    const int listed = Listed(count, capacity);
    if (listed < capacity) {
        list[listed] = result;
    } else {
        for (int i = 1; i < capacity; ++i) list[i - 1] = list[i];
        list[capacity - 1] = result;
    }
    Increment(count);
}

void CMyAchievement::UpdateMatchScore(int userGoals, int opponentGoals)
{
    AchievementRecord& r = m_Record;
    if (userGoals > opponentGoals) Increment(r.wins);
    Push(r.lastFive, AchievementRecord::kLastFive, r.lastFiveCount, userGoals, opponentGoals);
    CTournament* tournament = CTournament::GetTournament();
    if (tournament && (tournament->IsCup() || tournament->IsLeague()))
        Push(r.lastFiveCup, AchievementRecord::kLastFive, r.lastFiveCupCount, userGoals, opponentGoals);
    // Only local link matches feed the online list and its match counter; those on the match
    // server do not.
    if (IsLocalLinkMatch()) {
        Increment(r.onlineMatches);
        Push(r.online, AchievementRecord::kOnlineResults, r.onlineCount, userGoals, opponentGoals);
    }
}

// The result is added first because the streak tests below must include this match. Without facts,
// or with another AI type, the statistics are still updated and saved but nothing is awarded.
void CMyAchievement::EndMatch(int userGoals, int opponentGoals)
{
    UpdateMatchScore(userGoals, opponentGoals);
    if (m_pFacts && m_pFacts->GetAIType() == 0) {
        const AchievementRecord& r = m_Record;
        const int difficulty = Difficulty();
        const bool won = userGoals > opponentGoals;
        // The list must be full: an unused 0:0 entry would pass as a clean sheet. A real 0:0
        // counts as one too, though not as a win.
        if (r.lastFiveCount > 4) {
            bool allWon = true, allClean = true;
            for (const AchievementResult& m : r.lastFive) {
                allWon = allWon && m.user > m.opponent;
                allClean = allClean && m.opponent == 0;
            }
            if (allWon) SetAchievement(ACHIEVEMENT_FIVE_WINS);
            if (allClean) SetAchievement(ACHIEVEMENT_FIVE_CLEAN_SHEETS);
        }
        if (won && difficulty > 1 && m_pFacts->GetPossessionPercent() > 65) SetAchievement(ACHIEVEMENT_POSSESSION);
        SetFootballPlayed(m_pFacts->GetBallType());
        if ((m_Record.balls & kAllBalls) == kAllBalls) SetAchievement(ACHIEVEMENT_ALL_BALLS);
        SetStadiumPlayed(m_pFacts->GetStadium());
        CheckStadiumPlayed();
        if (r.onlineMatches > 39) SetAchievement(ACHIEVEMENT_ONLINE_40);
        if (IsLocalLinkMatch()) {
            // The streaks that end with this match, oldest to newest.
            int winStreak = 0, unbeatenStreak = 0;
            const int listed = Listed(r.onlineCount, AchievementRecord::kOnlineResults);
            for (int i = 0; i < listed; ++i) {
                const AchievementResult& m = r.online[i];
                // Any break restarts the streak, so only the run reaching the latest match
                // remains: win, win, draw, win ends with 1 win and 4 unbeaten.
                winStreak = m.user > m.opponent ? winStreak + 1 : 0;
                unbeatenStreak = m.user >= m.opponent ? unbeatenStreak + 1 : 0;
            }
            if (winStreak > 9) SetAchievement(ACHIEVEMENT_ONLINE_WINS);
            if (unbeatenStreak == AchievementRecord::kOnlineResults && r.onlineMatches > 19)
                SetAchievement(ACHIEVEMENT_ONLINE_UNBEATEN);
        }
        if (m_pFacts->IsOnlineMatch() && m_pFacts->GetOnlineMatchState() == IAchievementFacts::kRankedOnlineMatch && m_pFacts->GetOnlineProfileValue() == 1)
            SetAchievement(ACHIEVEMENT_ONLINE_SPECIAL);
        if (won) {
            const int period = m_pFacts->GetPeriod();
            const int type = m_pFacts->GetMatchType();
            // The final period tells how the match was won, so a win in normal time earns only the
            // first-win award here.
            if (type >= 1 && type <= 3 && (period == 3 || period == 4)) SetAchievement(ACHIEVEMENT_EXTRA_TIME_WIN);
            if (period == 5 && m_pFacts->IsShootOutWinCounted()) SetAchievement(ACHIEVEMENT_SHOOT_OUT_WIN);
            SetAchievement(ACHIEVEMENT_FIRST_WIN);
        }
    }
    SaveLastRecord();
}

void CMyAchievement::UpdateAchievementInCupMode()
{
    GV_LOG_DEBUG("CMyAchievement::UpdateAchievementInCupMode()");
    const uint32_t before = m_Record.achieved;
    CheckCompetition();
    // Stored as soon as earned, as those of a match's end are: the game closed while the trophy
    // display announces them keeps them.
    if (m_Record.achieved != before)
        Save();
}

void CMyAchievement::CheckCompetition()
{
    CTournament* tournament = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // The competition's own difficulty decides here, not that of the match just played.
    if (!tournament || !ruler || ruler->GetDifficult() <= 1) return;
    const int kind = tournament->GetCurTourType();
    if (ruler->IsWin()) {
        if (kind == CL_WORLD_CUP) SetAchievement(ACHIEVEMENT_WORLD_CUP);
        else if (kind == CL_CHAMPIONS_CUP) SetAchievement(ACHIEVEMENT_CHAMPIONS_CUP);
        else if (kind >= 2 && kind <= 5) SetAchievement(ACHIEVEMENT_CONTINENTAL_CUP);
        else if (kind >= CL_LEAGUE_ENGLAND && kind <= CL_LEAGUE_BRAZIL) SetAchievement(ACHIEVEMENT_NATIONAL_LEAGUE);
        else if (kind == CL_LEAGUE_NATIONS) SetAchievement(ACHIEVEMENT_LEAGUE_OF_NATIONS);
    }
    const bool player = kind == CL_PLAYER_CAREER;
    CBecomeLegend* career = player ? CTournament::GetBecomeLegend() : nullptr;
    // The hero's last match: man of the match.
    if (career && career->CheckManOfMatch()) SetAchievement(ACHIEVEMENT_MAN_OF_THE_MATCH);
    // Only the two careers go on from here, and only in the last round. The man of the match test
    // above is made after earlier rounds too.
    if ((kind != CL_MANAGER_CAREER && !player) || ruler->GetCurRound() != ruler->GetTotalRound())
        return;
    // The season's honours, once its league has played its last round.
    for (const SeasonResultInfo& honour : ruler->GetResultInfos()) {
        // Both careers share the club honours; the world cup, top scorer and top assistant count
        // only in the player career.
        const int k = honour.kind;
        if (k == CL_CHAMPIONS_CUP) SetAchievement(ACHIEVEMENT_CHAMPIONS_CUP);
        else if (k >= CL_LEAGUE_ENGLAND && k <= CL_LEAGUE_BRAZIL) SetAchievement(ACHIEVEMENT_NATIONAL_LEAGUE);
        else if (k == 22) SetAchievement(ACHIEVEMENT_LEAGUE_CUP);
        else if (player && k == CL_WORLD_CUP) SetAchievement(ACHIEVEMENT_WORLD_CUP);
        else if (player && k == SeasonResultInfo::TOP_SCORER) SetAchievement(ACHIEVEMENT_TOP_SCORER);
        else if (player && k == SeasonResultInfo::TOP_ASSISTANT) SetAchievement(ACHIEVEMENT_TOP_ASSISTANT);
    }
    // The career pointer is null in the manager career, so these two awards are left to the player
    // career.
    if (career && career->CheckGoldenGlobe()) SetAchievement(ACHIEVEMENT_BEST_PLAYER);
    if (career && career->CheckWorldPlayer()) SetAchievement(ACHIEVEMENT_WORLD_PLAYER);
}
