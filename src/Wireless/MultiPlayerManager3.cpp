#include "Wireless/MultiPlayerManager3.h"

int g_iMPOtherPauseTick;
CMultiPlayerManager3* CMultiPlayerManager3::s_pInstance;

MPPlayerInfo* CMultiPlayerManager3::GetPlayerInfoByAID(int aid)
{
    if (aid == -1)
        aid = m_nOwnAID;
    if (aid < 0 || aid > 1 || !m_PlayerInfo[aid].valid)
        return nullptr;
    return &m_PlayerInfo[aid];
}

int CMultiPlayerManager3::SendPlayerSwitchInfo()
{
    unsigned char message[4] = {2, 0, m_PlayerInfo[0].playerNumber, m_PlayerInfo[1].playerNumber};
    return SetMPData(message, sizeof message);
}
