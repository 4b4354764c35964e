/*
 * Stores the three session values, which are zero at program start.
 */
#include "Wireless/OnlineState.h"

int COnlineState::m_nState;
int COnlineState::m_nProcessState;
int COnlineState::m_nMatchState;
