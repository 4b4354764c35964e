// Ball-contact prediction, getting the ball and taking possession.
#include "match/player/Player.h"

#include "match/TeamManager.h"
#include "match/team/Team.h"

// Interim: no behaviour ever meets the ball until the contact prediction is built here.
bool CPlayer::GetPlayerGetBallAction(int, int, void*, _PlayerGetBallParam*) { return false; }

// Interim: nobody deflects the ball until the contact prediction is built here.
bool CPlayer::CheckAndReflectBall(int, int) { return false; }

// Interim: the ball never touches a body until the contact prediction is built here.
bool CPlayer::CheckCanCollideBall(int, int, int, int, int, int, int) { return false; }

// Interim: no rolling pass is cut until the contact prediction is built here.
bool CPlayer::CheckPlayerTackleTheShortPass(int, _PlayerGetBallParam*) { return false; }

// Interim: the possession bookkeeping only (owner and both sides' marks); interceptions, received
// passes, drills and offside come with the possession logic.
void CPlayer::GetBall()
{
    if (!m_pShareStatus)
        return;
    if (m_pShareStatus->pBallOwner != this)
        m_pShareStatus->pPrevBallOwner = m_pShareStatus->pBallOwner;
    m_pShareStatus->pBallOwner = this;
    if (m_pTeam) {
        m_pTeam->m_iInPossession = 1;
        if (m_pTeam->m_pOpTeam)
            m_pTeam->m_pOpTeam->m_iInPossession = -1;
    }
}

// Interim: records him as his side's receiver; the GetBall command comes with the ball-winning
// logic.
void CPlayer::SetBallReceiver()
{
    if (m_pShareStatus && m_iIndex >= 0)
        m_pShareStatus->pBallReceiver[GetTeamID() & 1] = this;
}

void CPlayer::StartTrapByContact(const _PlayerGetBallParam& contact, int sector)
{
    _State_Param_Trap trap = {};
    trap.behavior = contact.nBehavior;
    trap.finalSector = sector;
    trap.remainingTurn = contact.remainingTurn;
    trap.contactOffset = contact.contactOffset;
    trap.lowest = contact.nLow;
    trap.highest = contact.nHigh;
    trap.adjustedContact = contact.adjustedContact ? 1 : 0;
    SetState(PLAYER_STATE_TRAP, &trap);
}

void CPlayer::StartTurnOnWithBallByContact(const _PlayerGetBallParam& contact, int sector, int resumeState)
{
    _State_Param_TurnOnWithBall turn = {};
    turn.behavior = contact.nBehavior;
    turn.direction = sector;
    turn.turnSteps = contact.remainingTurn;
    turn.movement = contact.contactOffset;
    turn.lowest = contact.nLow;
    turn.highest = contact.nHigh;
    turn.keyFrame = contact;
    turn.earlyTouch = contact.adjustedContact ? 1 : 0;
    turn.resumeState = resumeState;
    SetState(PLAYER_STATE_TURNONWITHBALL, &turn);
}

void CPlayerCmd_GetBall::OnCancel() { CPlayerCommand::OnCancel(); }

void CPlayerCmd_GetBall::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_GetBall::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_GetBall::SetComplete(bool complete) { CPlayerCommand::SetComplete(complete); }

bool CPlayer::IsBallReceiver() const
{
    return m_pShareStatus && m_iIndex >= 0 && m_pShareStatus->pBallReceiver[GetTeamID() & 1] == this;
}

void CPlayer::ClearBallReceivers()
{
    if (m_pShareStatus && m_pShareStatus->pTeamManager)
        m_pShareStatus->pTeamManager->ClearBallReceivers();
}

int CPlayer::GetBestDirTurnToBall() const { return m_Status.ballDirection & 15; }
