#pragma once
// The lobby controller's status word as the online screens poll it, and the profiles.

#include "link/service/ProfileManager.h"
#include "link/service/OnlineState.h"

namespace MPOnlineStatus {

inline bool Idle(const COnlineState& lobby) { return lobby.m_nProcessState == COnlineState::PROCESS_DONE; }
inline bool Busy(const COnlineState& lobby) { return lobby.m_nProcessState == COnlineState::PROCESS_BUSY; }
inline bool Failed(const COnlineState& lobby) { return lobby.m_nProcessState == COnlineState::PROCESS_FAILED; }

} // namespace MPOnlineStatus
