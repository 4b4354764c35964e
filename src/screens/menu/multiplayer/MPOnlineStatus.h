#pragma once
// The lobby controller's status word as the online screens poll it, and the profiles.

#include "link/service/ProfileManager.h"
#include "link/service/OnlineState.h"

namespace MPOnlineStatus {

inline bool Idle() { return COnlineState::m_nProcessState == COnlineState::PROCESS_DONE; }
inline bool Busy() { return COnlineState::m_nProcessState == COnlineState::PROCESS_BUSY; }
inline bool Failed() { return COnlineState::m_nProcessState == COnlineState::PROCESS_FAILED; }

inline CProfileManager* Profiles() { return CProfileManager::GetProfileManager(); }

} // namespace MPOnlineStatus
