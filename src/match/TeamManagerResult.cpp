// The played match as the competition rulers take it: result, goal lists, ratings, cards and
// injuries. The statistics screen (and the headless match runner) read them after the match.
#include "match/TeamManager.h"

#include "competition/MatchResult.h"

namespace {

void CopyGoals(const CTeam& team, std::vector<TeamGoalInfo>& out)
{
    out.clear();
    // A team keeps records of its first 50 goals; later goals count without a record.
    const int records = team.m_iGoals < 0 ? 0 : team.m_iGoals > CTeam::kMaxGoalRecords ? CTeam::kMaxGoalRecords : team.m_iGoals;
    for (int i = 0; i < records; ++i) {
        const _TeamGoalInfo& g = team.m_GoalInfo[i];
        TeamGoalInfo goal;
        goal.clock = g.clock;
        goal.scorerId = static_cast<uint16_t>(g.scorerId);
        goal.scorerTeam = g.scorerTeam;
        goal.assistId = static_cast<uint16_t>(g.assistId);
        out.push_back(goal);
    }
}

} // namespace

void CTeamManager::GetMatchResult(MatchResult& result)
{
    result.homeTeam = static_cast<uint16_t>(m_Team[0].m_iTeamID);
    result.awayTeam = static_cast<uint16_t>(m_Team[1].m_iTeamID);
    result.homeGoals = static_cast<uint16_t>(m_Team[0].m_iGoals);
    result.awayGoals = static_cast<uint16_t>(m_Team[1].m_iGoals);
}

void CTeamManager::GetMatchStatisticsInfo(MatchStatisticsInfo& info)
{
    info.homeTeam = static_cast<uint16_t>(m_Team[0].m_iTeamID);
    info.awayTeam = static_cast<uint16_t>(m_Team[1].m_iTeamID);
    CopyGoals(m_Team[0], info.homeGoals);
    CopyGoals(m_Team[1], info.awayGoals);
}

void CTeamManager::GetPlayerScore(std::vector<unsigned short>& scores)
{
    scores.clear();
    for (CTeam& team : m_Team)
        for (int slot = 0; slot < CTeam::kSquadSize; ++slot)
            scores.push_back(static_cast<unsigned short>(team.GetPlyTotalScoreInOneMatch(slot)));
}

void CTeamManager::GetPlayerCardsInjuryInfo(std::vector<PlayerCardsInjuryInfo>& list)
{
    list.clear();
    for (const CTeam& team : m_Team)
        for (int member = 0; member < CTeam::kSquadSize; ++member) {
            PlayerCardsInjuryInfo info(0xFFFF);
            info.red = team.m_CardInfo[member].red;
            info.yellow = static_cast<uint8_t>(team.m_CardInfo[member].yellow & 0xFF);
            info.injury = static_cast<uint8_t>(team.m_iInjury[member]);
            list.push_back(info);
        }
}
