// Switching, resuming, updating and ending a player's commands and states, and the default
// command that takes over when a command ends.
#include "match/player/Player.h"

#include "match/TeamManager.h"
#include "match/team/Team.h"

void CPlayer::SetCommand(int id, void* param)
{
    // A locked player drops the next orders, but may always be told to stand.
    if (id != PLAYER_COMMAND_WAIT && m_iCommandLock >= 0) {
        // Each refused order uses up one step of the lock. A lock of 2 refuses three orders, at 2,
        // 1 and 0, and the fourth is accepted at -1.
        --m_iCommandLock;
        return;
    }
    // Clearing the command leaves m_Status.command at the old id. UpdateCommand sees the null
    // pointer at its next call and chooses a default.
    if (id == PLAYER_COMMAND_NONE) {
        m_pCurrentCommand = nullptr;
        return;
    }
    // An id without an object in the table keeps the current command object, which is then started
    // again under the new id.
    if (id > PLAYER_COMMAND_NONE && id < PLAYER_COMMAND_COUNT && m_pCommandTable[id])
        m_pCurrentCommand = m_pCommandTable[id];
    if (!m_pCurrentCommand)
        return;
    m_Status.prevCommand = m_Status.command;
    m_Status.command = id;
    m_pCurrentCommand->OnCommand(param);
}

void CPlayer::SetState(int id, void* param)
{
    // A slide tackle runs to its end whatever else is asked.
    if (m_pCurrentState && m_Status.state == PLAYER_STATE_SLIDETACKLE && !m_pCurrentState->IsComplete())
        return;
    // These four states may carry on a run, so keepRunning and a special dribble survive the
    // switch. Any other state ends both. WAIT stands between: it keeps the run but clears the
    // input flags.
    const bool run = id == PLAYER_STATE_RUNTOWITHBALL || id == PLAYER_STATE_WAIT || id == PLAYER_STATE_INERTIA ||
                     id == PLAYER_STATE_SPECIALDRIBBLE;
    if (!run) {
        m_Status.keepRunning = 0;
        ClearSpecialDribble();
        m_Status.inputFlags[0] = 0;
        m_Status.inputFlags[1] = 32;
    } else if (id == PLAYER_STATE_WAIT) {
        m_Status.inputFlags[0] = 0;
        m_Status.inputFlags[1] = 0;
    }
    if (id > PLAYER_STATE_NONE && id < PLAYER_STATE_COUNT && m_pStateTable[id])
        m_pCurrentState = m_pStateTable[id];
    // An id without a class restarts the current object; with none there is nothing to start.
    if (!m_pCurrentState)
        return;
    m_Status.prevState = m_Status.state;
    m_Status.state = id;
    m_pCurrentState->Start(param);
}

// Unlike SetState this does not call Start, so the object goes on with the parameters it already
// holds. Only the two run states can be brought back; with another id the current object is
// resumed under that id. The slide tackle guard of SetState does not apply here.
void CPlayer::ResumeState(int id)
{
    if (id != PLAYER_STATE_RUNTOWITHBALL)
        m_Status.keepRunning = 0;
    if (id == PLAYER_STATE_RUNTO)
        m_pCurrentState = &m_StateRunTo;
    else if (id == PLAYER_STATE_RUNTOWITHBALL)
        m_pCurrentState = &m_StateRunToWithBall;
    if (!m_pCurrentState)
        return;
    m_Status.prevState = m_Status.state;
    m_Status.state = id;
    m_pCurrentState->ResumeState();
}

void CPlayer::CancelCurrentCommand()
{
    // A finished command gets no OnCancel, so its clean-up does not run a second time.
    if (m_pCurrentCommand && !m_pCurrentCommand->IsComplete())
        m_pCurrentCommand->OnCancel();
}

bool CPlayer::IsCommandFinished() { return !m_pCurrentCommand || m_pCurrentCommand->IsComplete(); }

bool CPlayer::IsStateFinished() { return !m_pCurrentState || m_pCurrentState->IsComplete(); }

void CPlayer::UpdateState()
{
    CPlayerState* state = m_pCurrentState;
    if (!state)
        return;
    const int id = m_Status.state;
    if (IsGK()) {
        // Guarding and waiting are updated even when complete, as they have no natural end. After
        // any other finished state the keeper stays with a command that is still running, since
        // that command will choose the next state, and falls back to the default only when it is
        // finished too.
        if (id == PLAYER_STATE_GK_GUARDMOVE || id == PLAYER_STATE_WAIT || !state->IsComplete()) {
            state->Update();
            return;
        }
        if (m_pCurrentCommand && !m_pCurrentCommand->IsComplete())
            return;
        SwitchToDefaultCommand();
        return;
    }
    if (id == PLAYER_STATE_WAIT || !state->IsComplete()) {
        state->Update();
        return;
    }
    // A finished state under an unfinished command is normal: the command sees it in its own
    // update and starts the next state.
    if (!m_pCurrentCommand || m_pCurrentCommand->IsComplete()) {
        SwitchToDefaultCommand();
        return;
    }
    // A computer player asked twice in a row to turn in open play gives the turn up.
    if (m_Status.command == PLAYER_COMMAND_TURNON && m_Status.prevCommand == PLAYER_COMMAND_TURNON &&
        m_iControlMode == CONTROL_MODE_COMPUTER && GetMatchState() == MATCH_STATE_OPENPLAY)
        SwitchToDefaultCommand();
}

void CPlayer::UpdateCommand()
{
    CPlayerCommand* command = m_pCurrentCommand;
    if (!command) {
        SwitchToDefaultCommand();
        return;
    }
    const int id = m_Status.command;
    if (command->IsComplete()) {
        // Under the computer a finished Wait (a keeper's GK_Wait) goes on standing.
        const int standing = IsGK() ? PLAYER_COMMAND_GK_WAIT : PLAYER_COMMAND_WAIT;
        // A field player with an input does not go on standing after a finished Wait; he falls
        // through to the default, which can give him back to the input handler.
        if (id != standing || (!IsGK() && m_pInput)) {
            SwitchToDefaultCommand();
            return;
        }
    }
    if (id == PLAYER_COMMAND_INPUTHANDLE && !m_pInput) {
        SwitchToDefaultCommand();
        return;
    }
    command->UpdateCommand();
}

void CPlayer::SwitchToDefaultCommand()
{
    const _TeamShareStatus* s = m_pShareStatus;
    const int matchState = GetMatchState();
    // During the walk-on, or for a player without a squad index, no default is chosen and the
    // current command stays as it is. An injured player showing an emotion is left alone in the
    // same way.
    if (matchState == MATCH_STATE_WALKON || m_iIndex < 0)
        return;
    if (m_iInjured && m_Status.state == PLAYER_STATE_EMOTION)
        return;
    const CPlayer* holder = s ? s->pBallOwner : nullptr;
    if (IsGK()) {
        if (matchState != MATCH_STATE_OPENPLAY) {
            if (GetPlacementState() <= PLACEMENT_STATE_REFEREEACTION) {
                if (m_Status.command != PLAYER_COMMAND_WAIT && m_pCurrentCommand && m_pCurrentCommand->IsComplete())
                    SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                else if (m_pCurrentCommand)
                    m_pCurrentCommand->UpdateCommand();
            } else if (matchState == MATCH_STATE_PENALTY) {
                if (m_Status.command != PLAYER_COMMAND_GK_WAIT)
                    SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
                else
                    m_CmdGKWait.UpdateCommand();
            }
        }
        // A keeper with the ball, or one run by the computer, stands in his own wait command;
        // otherwise the input handler takes over.
        if (holder == this || m_iControlMode == CONTROL_MODE_COMPUTER)
            SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        else
            SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        return;
    }
    if (m_iControlMode == CONTROL_MODE_COMPUTER) {
        SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        return;
    }
    // A human stands while the other side's keeper holds the ball.
    if (m_pInput && holder && holder->IsGK() && holder->m_pTeam != m_pTeam)
        SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    else
        SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
}
