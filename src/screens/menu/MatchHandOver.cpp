// The statistics screen's hand-over of a finished match: to the current ruler, to the player
// career's own records, and an online match's history record.
#include "screens/menu/StatisticsMenu.h"

#include "link/service/OnlineState.h"
#include "link/service/ProfileManager.h"
#include "match/LinkIds.h"
#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/BecomeLegendPlayer.h"
#include "competition/IMatchRuler.h"
#include "competition/MatchHistoryRecord.h"
#include "competition/MatchHistorySave.h"
#include "competition/MatchResult.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "platform/Log.h"
#include "screens/menu/MenuShared.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Size in bytes of one name in the history record: at most 15 characters and a closing zero.
constexpr int kNameField = 16;

} // namespace

// Copies a name into a fixed field, cut to fit. A null name leaves the field all zero, which reads
// back as an empty name; a name of 20 characters keeps its first 15.
void CStatisticsMenu::PutHistoryName(uint8_t* field, const char* name)
{
    // Clearing the whole field first supplies the closing zero and leaves no stale bytes behind a
    // short name.
    std::memset(field, 0, kNameField);
    if (!name)
        return;
    std::size_t n = 0;
    while (n < kNameField - 1 && name[n])
        ++n;
    std::memcpy(field, name, n);
}

namespace {

// The team that won the shoot-out, counted from its kicks; kNoTeam without one.
uint16_t ShootOutWinner(CTeamManager* tm)
{
    // Kicks are looked at only while the match stands in the shoot-out period; in another period
    // there is no winner to report.
    if (tm->m_ShareStatus.period != PERIOD_SHOOTOUT)
        return kNoTeam;
    int scored[2] = {0, 0};
    for (int k = 0; k < tm->GetShootOutKickCount(); ++k) {
        const _ShootOutKick* kick = tm->GetShootOutKick(k);
        // The side serves as the array index below, so a kick with a side other than 0 or 1 is
        // skipped along with the kicks that did not score.
        if (kick && kick->result == 1 && (kick->side == 0 || kick->side == 1))
            ++scored[kick->side];
    }
    // Level counts name no winner. With 4 against 3 the id of m_Team[0] is returned, with 3
    // against 4 that of m_Team[1].
    if (scored[0] == scored[1])
        return kNoTeam;
    return uint16_t(tm->m_Team[scored[0] > scored[1] ? 0 : 1].m_iTeamID);
}

} // namespace

// Moves the match's data from the team manager to the current tournament's ruler, one kind at a
// time. The flag only travels with the player scores. HandOverPlayerCareer runs this itself, so
// calling both for one match would hand it over twice.
void CStatisticsMenu::SetMyMatchValue(bool nationalMatch)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!tm || !ruler) {
        GV_LOG_WARN("[CStatisticsMenu] no competition to hand the match to");
        return;
    }
    std::vector<PlayerCardsInjuryInfo> cards;
    tm->GetPlayerCardsInjuryInfo(cards);
    ruler->SetCurPlayerCardsInjurInfo(cards);
    // The shoot-out winner goes in before the match record, so the ruler already holds it when the
    // record arrives. Without a shoot-out nothing is set.
    const uint16_t winner = ShootOutWinner(tm);
    if (winner != kNoTeam)
        ruler->SetCurShootOutWinner(winner);
    MatchResult result;
    tm->GetMatchResult(result);
    ruler->SetCurMatchRecord(result);
    MatchStatisticsInfo info;
    tm->GetMatchStatisticsInfo(info);
    ruler->SetCurMatchStatisticsInfo(info);
    std::vector<unsigned short> scores;
    tm->GetPlayerScore(scores);
    ruler->SetPlayerScore(scores, nationalMatch ? 1 : 0);
}

// Hands the match over through SetMyMatchValue, then adds it to the hero's own figures: rating,
// growth points, running average, cards and man of the match. Each figure exists twice, for club
// and for national team, and the match type picks the set.
void CStatisticsMenu::HandOverPlayerCareer(CBecomeLegend* career)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    CBecomeLegendPlayer* hero = tournament ? tournament->GetBaLHero() : nullptr;
    if (!career || !tm || !hero) {
        GV_LOG_WARN("[CStatisticsMenu] the player career is not loaded: its match is handed over without its records");
        SetMyMatchValue(false);
        return;
    }
    MatchResult result;
    tm->GetMatchResult(result);
    std::vector<unsigned short> scores;
    tm->GetPlayerScore(scores);
    // The type is read before the hand-over, so it is still that of the match just played whatever
    // the ruler does on receiving the result. A friendly counts as a national match here.
    const CCalendar::MATCH_TYPE type = career->GetCurMatchType();
    const bool national = type == CCalendar::FRIENDLY || type == CCalendar::NATIONAL_CUP;
    SetMyMatchValue(national);

    const int team = national ? hero->m_nNationalTeam : hero->m_nClub;
    const int slot = (national ? hero->m_nNationalSlot : hero->m_nClubSlot) % CTeam::kSquadSize;
    // Scores and cards list the home squad first and the away squad after it, so slot 7 of the
    // away team sits at kSquadSize + 7.
    const int index = slot + (result.awayTeam == team ? CTeam::kSquadSize : 0);
    m_nHeroRating = index < int(scores.size()) ? scores[index] : 0;
    hero->m_nLegendPoints += GrowthPointsForRating(m_nHeroRating);

    const int season = career->GetSeasonIndex();
    BaLHeroStatistic& record =
        national ? career->GetYearHeroRecrodsNational(season) : career->GetYearHeroRecrodsClub(season);
    int whole = 0, tenth = 0;
    splitPlayerScore(m_nHeroRating, whole, tenth);
    int32_t& sum = national ? hero->m_nNationalScoreSum : hero->m_nClubScoreSum;
    int32_t& average = national ? hero->m_nNationalAverageScore : hero->m_nClubAverageScore;
    // Sum and average are kept in tenths: a rating of 6.5 adds 65, and a sum of 195 over 3 matches
    // gives 65. The division drops the remainder, and with no matches counted the old average
    // stays.
    sum += 10 * whole + tenth;
    const uint32_t matches = uint32_t(record.Get(BaLHeroStatistic::MATCHES));
    if (matches != 0)
        average = int32_t(uint32_t(sum) / matches);
    record.Set(BaLHeroStatistic::AVERAGE_SCORE, average);

    std::vector<PlayerCardsInjuryInfo> cards;
    tm->GetPlayerCardsInjuryInfo(cards);
    if (index < int(cards.size())) {
        record.Add(BaLHeroStatistic::RED_CARDS, cards[index].red);
        record.Add(BaLHeroStatistic::YELLOW_CARDS, cards[index].yellow);
    }

    // Man of the match: no rating of the match above his (a tie counts for him).
    career->SetManOfMatch(false);
    int best = 0;
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < CTeam::kSquadSize; ++s)
            best = std::max(best, tm->m_Team[side].GetPlyTotalScoreInOneMatch(s));
    if (best <= m_nHeroRating) {
        record.Add(BaLHeroStatistic::MAN_OF_MATCH, 1);
        career->SetManOfMatch(true);
    }

    uint8_t& inEleven = national ? hero->m_bInNationalEleven : hero->m_bInClubEleven;
    // In tenths as well: a hero outside the eleven needs an average above 6.1 to be tried in the
    // main line-up. A negative slot means he got no place and keeps his old one.
    if (!inEleven && average > 61) {
        const int newSlot = tournament->BaLHeroJoinMainLineup(national);
        if (newSlot >= 0) {
            (national ? hero->m_nNationalSlot : hero->m_nClubSlot) = uint8_t(newSlot);
        }
    }
}

void CStatisticsMenu::WriteMatchHistory()
{
    if (NetworkMode() != NETWORK_RELAY || !MatchOver())
        return;
    CProfileManager* profiles = Lobby().GetProfileManager();
    CMatchHistorySave* history = m_pGame->GetMatchHistorySave();
    CAIManager* ai = m_pGame->GetAIManager();
    if (!profiles || !history || !ai)
        return;
    CTeamManager* tm = ai->GetTeamManager();
    const CPlayerProfile* own = profiles->GetProfile(-1);
    const CPlayerProfile* other = profiles->GetOtherProfile();
    // The user's side comes first, so the history shows the user's own team and score on the
    // user's side whichever side the user played.
    const int side = GetTeamIDInCurrentState() == 1 ? 1 : 0;
    MatchHistoryRecord r;
    r.time = uint32_t(std::time(nullptr));
    const CPlayerProfile* who[2] = {own, other};
    for (int k = 0; k < 2; ++k) {
        PutHistoryName(reinterpret_cast<uint8_t*>(r.name[k]), who[k] ? who[k]->name : nullptr);
        // Index 0 of the record is the user, index 1 the opponent. If the user played side 1,
        // team[0] and goals[0] come from m_Team[1]. A missing profile leaves an empty name and
        // zeros.
        const int team = k == 0 ? side : 1 - side;
        r.team[k] = tm->m_Team[team].m_iTeamID;
        r.goals[k] = tm->m_Team[team].m_iGoals;
        r.value[k] = who[k] ? who[k]->other2 : 0;
        r.rating[k] = who[k] ? who[k]->GetTotalRating() : 0;
    }
    uint8_t record[CMatchHistorySave::kRecordSize] = {};
    r.Write(record);
    // A result other than 0 means the record was not saved; that is only logged, and the match
    // itself is not affected.
    if (history->SaveMatchHistory(record, sizeof record) != 0)
        GV_LOG_WARN("[CStatisticsMenu] the match history could not be written");
}
