/*
 * Holds what the commands share: starting clears the complete flag, cancelling sets it, and
 * Initialize ties the object to one player and his records.
 */
#include "match/player/PlayerCommand.h"

#include "match/MatchRandom.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"

void CPlayerCommand::OnCancel() { m_bComplete = true; }

void CPlayerCommand::OnCommand(void*) { m_bComplete = false; }

void CPlayerCommand::Initialize(CPlayer* player)
{
    m_pPlayer = player;
    m_pFootBall = player->m_pShareStatus ? player->m_pShareStatus->pFootBall : nullptr;
    m_pAnimation = &player->m_Animation;
    m_pStatus = &player->m_Status;
    m_bComplete = false;
    // GetType is virtual, so each subclass lands in its own slot; a type outside the table's range
    // is left out.
    const int type = GetType();
    if (type > PLAYER_COMMAND_NONE && type < PLAYER_COMMAND_COUNT)
        player->m_pCommandTable[type] = this;
}

int CPlayerCommand::Random(int n) const { return m_pPlayer ? m_pPlayer->Random(n) : MatchRandom(nullptr, n); }

int CPlayerCommand::Random(int a, int b) const
{
    return m_pPlayer ? m_pPlayer->Random(a, b) : MatchRandom(nullptr, a, b);
}
