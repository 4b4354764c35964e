/*
 * Carries a match over the break between periods and wipes the marks kept for the statistics. The
 * order inside StartNextPeriod matters, because the recovery reads the old period number and the
 * kick-off reads the new end flags.
 */
#include "match/PeriodBreak.h"

#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"

#include <cstring>

void StartNextPeriod(CAIManager* ai, bool kickOff)
{
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();
    _TeamShareStatus& s = tm->m_ShareStatus;
    for (int side = 0; side < 2; ++side)
        tm->m_Team[side].SetupPlayersAvailableStatus(device->GetAIType(), device->IsClient() ? 1 : 0);
    // Any non-zero flag becomes 0 and zero becomes 1. If side 0 held the flag before the break,
    // side 1 holds it afterwards and takes the kick-off below.
    for (int side = 0; side < 2; ++side)
        tm->m_Team[side].m_iAttackFlag = tm->m_Team[side].m_iAttackFlag ? 0 : 1;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i)
            tm->m_Team[side].GetPlayer(i)->RecoverFatigueAfterRest(s.period);
    // Counted up after the recovery, which at half-time must still be given period 1.
    ++s.period;
    if (kickOff)
        tm->SetMatchState(MATCH_STATE_KICKOFF, tm->m_Team[0].m_iAttackFlag ? &tm->m_Team[0] : &tm->m_Team[1], 0, 0);
}

void ClearCardAndInjuryInfo(CDevice* device)
{
    if (!device)
        return;
    // The size comes from the array itself, so the clearing follows its declaration.
    std::memset(device->m_NewMatchInfo.cards, 0, sizeof(device->m_NewMatchInfo.cards));
    std::memset(device->m_NewMatchInfo.injury, 0, sizeof(device->m_NewMatchInfo.injury));
}
