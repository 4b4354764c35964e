/*
 * Gives the lobby's shared status words their storage, zero at program start, and keeps one
 * profile manager for as long as the controller lives.
 */
#include "link/wireless/OnlineState.h"

#include "link/online/ProfileManager.h"

int COnlineState::m_nState;
int COnlineState::m_nProcessState;
int COnlineState::m_nMatchState;
char COnlineState::m_szPartnerName[COnlineState::kPartnerNameSize];
bool COnlineState::s_bLoggedIn;

COnlineState::COnlineState(CVLiveStateHandler*)
    : m_pProfileManager(new CProfileManager(this, nullptr))
{
}

COnlineState::~COnlineState()
{
    delete m_pProfileManager;
}
