// The team manager's answers to the sound manager (ISoundMatch): the crowd follows the match
// state, the stands sing for the home side's country and for where the ball is.
#include "match/TeamManager.h"

#include "competition/TeamGroup.h"
#include "match/FootBall.h"

int CTeamManager::GetSoundMatchState() const { return m_ShareStatus.matchState; }

int CTeamManager::GetHomeTeamNumber() const { return m_Team[0].m_iTeamNumber; }

ISoundMatch::HomeNation CTeamManager::GetHomeClubNation() const
{
    // Team numbers are database ids plus one; the league groups of the ids do not overlap.
    const int club = m_Team[0].m_iTeamNumber - 1;
    if (CTeamGroup::IsEnglish(club))
        return NATION_ENGLISH;
    if (CTeamGroup::IsFrench(club))
        return NATION_FRENCH;
    if (CTeamGroup::IsGerman(club))
        return NATION_GERMAN;
    if (CTeamGroup::IsBrazil(club))
        return NATION_BRAZILIAN;
    return NATION_OTHER;
}

bool CTeamManager::GetBallRenderX(int& x) const
{
    if (!m_pFootBall)
        return false;
    x = m_pFootBall->m_Position.x >> 4;
    return true;
}
