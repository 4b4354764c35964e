/*
 * Stores the shared network mode, 0 until something sets it.
 */
#include "Wireless/GameNetwork.h"

int32_t CGameNetwork::m_iNetworkMode = 0;
