/*
 * Sends each member walking to the touchline once at the start, then counts frames on the side
 * awarded the restart until the placement state moves on.
 */
#include "match/team/PlacementHalfTime.h"

#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"

using namespace PlacementSteps;

void CPlacementHalfTime::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    m_iTimer = kFrames;
    for (int i = 0; i < m_iCount; ++i) {
        // Row 11 of either side's frame lies just beyond the +z touchline.
        const int x = team->GridToPosRandom(0);
        const int z = team->GridToPosRandom(team->m_iAttackFlag ? 11 : -11);
        EmotionTo(m_pMembers[i], EMOTION_WALK, M3DXVector3(x, 0, z));
    }
}

void CPlacementHalfTime::Update()
{
    if (m_iCount == 0)
        return;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if (s->matchState != MATCH_STATE_PERIODEND) {
        Clean();
        return;
    }
    // The counter stands last in the test, so it advances just for the restart side while
    // positioning; with 300 frames, Skip comes on the 301st count.
    if (s->placementState == PLACEMENT_STATE_POSITIONING && s->pRestartTeam == m_pTeam && ++m_iActionCounter > m_iTimer)
        Skip();
}

void CPlacementHalfTime::Skip() { SetPlacementState(PLACEMENT_STATE_RESTART); }
