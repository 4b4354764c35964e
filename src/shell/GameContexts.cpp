// The application object's answers to the questions the engine's units ask of the game above
// them: the mesh drawer (IMatchStadium), the sound manager (ISoundGame), the keypads
// (IKeypadContext) and the touch screen (ITouchContext). Each reads the current game state and
// the match managers; none changes anything but the speed of a watched computer match.
#include "shell/Game.h"

#include "link/net/MultiPlayerManager3.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "screens/menu/Menu.h"

namespace {

// Folds a missing AI manager and a missing team manager into one null, so the ball and match-state
// queries below need a single test.
CTeamManager* TeamManagerOf(const CAIManager* ai) { return ai ? ai->GetTeamManager() : nullptr; }

} // namespace

int CGame::GetMatchStadium() const
{
    // The state is tested as well as the manager, so outside a match the answer is -1 even if an
    // AI manager exists.
    if (m_eCurrentStateId != CGameState::GS_MATCH || !m_pAIManager)
        return -1;
    CDevice* device = m_pAIManager->GetDevice();
    return device ? device->m_NewMatchInfo.stadium : -1;
}

bool CGame::IsMatchStateCurrent() const { return m_eCurrentStateId == CGameState::GS_MATCH; }

bool CGame::IsStateRunning() const
{
    return m_pCurrentState && m_pCurrentState->GetState() == CGameState::STATE_RUNNING;
}

bool CGame::IsFastForwarded() const
{
    CAIManager* ai = m_pAIManager;
    // Unlike IsComputerMatchWatched, this does not rule out a replay. In mode 2 an update ratio of
    // 1 gives false and 2 gives true.
    if (!ai || !ai->GetDevice() || ai->GetDevice()->m_NewMatchInfo.participationMode != 2)
        return false;
    return ai->GetCvCUpdateRatio() >= 2;
}

bool CGame::IsCallerDrivenReplay() const
{
    // The replay kind counts only while a replay runs; kind 0 alone gives true.
    return m_pAIManager && m_pAIManager->IsReplaying() && m_pAIManager->GetReplayKind() == 0;
}

void CGame::AdoptMultiPlayerManager(CMultiPlayerManager3* mp)
{
    // Stored before the null test, so null clears the pointer but leaves the device's match link
    // as it was. ReleaseMultiPlayerManager deletes whatever is held here, so an adopted manager
    // must come from new.
    m_pMPManager = mp;
    if (!mp)
        return;
    mp->SetFrameRecord(&m_FrameRecord);
    if (m_pAIManager && m_pAIManager->GetDevice())
        m_pAIManager->GetDevice()->SetMatchLink(mp);
}

bool CGame::IsMultiplayer() const { return m_pMPManager != nullptr; }

bool CGame::IsMultiplayerHost() const { return m_pMPManager && m_pMPManager->IsHost(); }

bool CGame::IsMatchUnderMenu() const
{
    return m_eCurrentStateId == CGameState::GS_MATCH && m_pCurrentState &&
           m_pCurrentState->GetState() == CGameState::STATE_UNDER_MENU;
}

bool CGame::KeepsOneTwoKey() const
{
    CTeamManager* tm = TeamManagerOf(m_pAIManager);
    if (!tm || tm->m_ShareStatus.matchState == MATCH_STATE_NONE)
        return true;
    const _TeamShareStatus& s = tm->m_ShareStatus;
    // In open play the answer is true only for a loose ball from the second tick on: ticksInState
    // 1 gives false, 2 gives true.
    return s.matchState == MATCH_STATE_OPENPLAY && s.ticksInState > 1 && !s.pBallOwner;
}

bool CGame::IsCornerKick() const
{
    CTeamManager* tm = TeamManagerOf(m_pAIManager);
    return tm && tm->m_ShareStatus.matchState == MATCH_STATE_CORNERKICK;
}

bool CGame::IsBallWithOpponent() const
{
    CTeamManager* tm = TeamManagerOf(m_pAIManager);
    if (!tm)
        return false;
    const _TeamShareStatus& s = tm->m_ShareStatus;
    // A loose ball still counts for its previous owner: with no owner now, a previous owner of
    // team 1 and local side 0, the result is true. With neither owner it is false.
    CPlayer* owner = s.pBallOwner ? s.pBallOwner : s.pPrevBallOwner;
    return owner && owner->GetTeamID() != CMultiPlayerManager3::LocalUserSide(m_pMPManager);
}

bool CGame::IsComputerMatchWatched() const
{
    if (!m_pAIManager || m_pAIManager->IsReplaying())
        return false;
    CDevice* device = m_pAIManager->GetDevice();
    return device && device->m_NewMatchInfo.participationMode == 2;
}

void CGame::SlowDownComputerMatch()
{
    // The match mode is not checked here; the ratio changed is the one IsFastForwarded compares
    // with 2.
    if (m_pAIManager)
        m_pAIManager->DecreaseCvCUpdateRatio();
}

void CGame::SpeedUpComputerMatch()
{
    if (m_pAIManager)
        m_pAIManager->IncreaseCvCUpdateRatio();
}
