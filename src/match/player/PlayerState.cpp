/*
 * Caches pointers to the player's shared data and registers the state under its id, so a subclass
 * must be initialized before its Start or Update reads them.
 */
#include "match/player/PlayerState.h"

#include "match/MatchRandom.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"

void CPlayerState::Initialize(CPlayer* player)
{
    m_pPlayer = player;
    m_pFootBall = player->m_pShareStatus ? player->m_pShareStatus->pFootBall : nullptr;
    m_pAnimationManager = player->m_pAnimationManager;
    m_pAnimation = &player->m_Animation;
    m_pStatus = &player->m_Status;
    // The subclass chooses the slot through its GetState; ids outside the table's range are left
    // unregistered.
    const int id = GetState();
    if (id > PLAYER_STATE_NONE && id < PLAYER_STATE_COUNT)
        player->m_pStateTable[id] = this;
}

void CPlayerState::Start(void*)
{
    m_bPaused = false;
    m_bComplete = false;
}

int CPlayerState::Random(int n) const { return m_pPlayer ? m_pPlayer->Random(n) : MatchRandom(nullptr, n); }

int CPlayerState::Random(int a, int b) const
{
    return m_pPlayer ? m_pPlayer->Random(a, b) : MatchRandom(nullptr, a, b);
}
