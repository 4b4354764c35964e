/*
 * Carries out three movement orders: standing still, running to a point, and stumbling on after
 * losing the ball. Each OnCommand stores its order and UpdateCommand drives the player's states
 * until the order is complete. Waiting and running use a phase number, 0 until their state is
 * under way and 2 when done, while the loss of the ball uses a countdown as its limit. Running
 * also reads and clears the one-two data that the teams share.
 */
#include "match/player/PlayerCmdMove.h"

#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"

// ---- Wait ----

void CPlayerCmd_Wait::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_iPhase = 0;
    m_iTicks = param ? *static_cast<int*>(param) : -1;
    // Without a count the order is done at once; the computer keeps standing under it.
    if (!param)
        SetComplete(true);
}

void CPlayerCmd_Wait::UpdateCommand()
{
    if (m_iPhase == 0) {
        if (m_pPlayer->IsStateFinished()) {
            m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
            m_iPhase = 1;
        }
    } else if (m_iPhase == 1) {
        if (m_pPlayer->IsStateFinished() && m_iTicks < 0) {
            SetComplete(true);
            m_iPhase = 2;
        }
    }
    // Runs down from the first update, even while the previous state is still finishing. A count
    // of 2 goes to 1, 0 and -1, so the fourth update is the earliest that can complete the order.
    if (m_iTicks >= 0)
        --m_iTicks;
}

// ---- RunTo ----

void CPlayerCmd_RunTo::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_iPhase = 0;
    // A null parameter keeps the destination and pace of the previous order.
    if (param) {
        m_Param = *static_cast<_Cmd_Param_RunTo*>(param);
        m_Param.destination.y = 0;
    }
}

bool CPlayerCmd_RunTo::IsSprintRequest() const
{
    // In speed mode any value above his own running speed is a sprint; in level mode it is level
    // 1.
    return (m_Param.mode == RUNTO_MODE_SPEED && m_Param.speed > m_pStatus->runSpeed) ||
           (m_Param.mode == RUNTO_MODE_LEVEL && m_Param.speed == 1);
}

void CPlayerCmd_RunTo::ModifyDestination(M3DXVector3* destination)
{
    if (!destination)
        return;
    // The command's copy must change along with the state's, because UpdateCommand passes it on
    // again when the run starts or a sprint is asked for.
    m_Param.destination = *destination;
    m_Param.destination.y = 0;
    m_pPlayer->m_StateRunTo.ModifyDestination(&m_Param.destination);
}

void CPlayerCmd_RunTo::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    _TeamShareStatus* s = p->m_pShareStatus;
    const int side = p->GetTeamID() & 1;
    if (m_iPhase == 0) {
        if (p->IsStateFinished()) {
            m_iPhase = 1;
            // A run starts at running pace; a sprint is asked for again once the stride is going.
            _State_Param_RunTo run = {m_Param.mode, m_Param.speed, m_Param.autoTurn, m_Param.destination, 0};
            if (IsSprintRequest()) {
                run.mode = RUNTO_MODE_LEVEL;
                run.speed = 0;
            }
            run.notPartner = !(s && s->pOneTwoPartner[side] == p);
            p->SetState(PLAYER_STATE_RUNTO, &run);
        } else if (m_pStatus->state == PLAYER_STATE_RUNTO && p->GetMatchState() != MATCH_STATE_THROWIN) {
            m_iPhase = 1;
            p->m_StateRunTo.ModifyDestination(&m_Param.destination);
        }
        return;
    }
    if (m_iPhase != 1)
        return;
    // Asked again on each update until he leaves the plain running behaviour, but not before one
    // full loop of the animation.
    if (m_pAnimation->loopCount >= 1 && m_pStatus->behavior == PLAYER_BEHAVIOR_RUN &&
        m_pStatus->state == PLAYER_STATE_RUNTO && IsSprintRequest()) {
        const int speed = m_Param.mode == RUNTO_MODE_SPEED ? m_Param.speed : m_pStatus->sprintSpeed;
        p->m_StateRunTo.ModifyDestination(&m_Param.destination, speed, true, true);
    }
    if (p->IsStateFinished()) {
        // The partner's arrival ends the one-two, and the entries of both sides are cleared, not
        // just his own.
        if (s && s->pOneTwoPartner[side] == p) {
            for (int i = 0; i < 2; ++i) {
                s->pOneTwoPartner[i] = nullptr;
                s->oneTwoFlag[i] = 0;
                s->pOneTwoInput[i] = nullptr;
            }
        }
        SetComplete(true);
        m_iPhase = 2;
    }
}

// ---- LoseBallInertia ----

void CPlayerCmd_LoseBallInertia::StartFool(int reaction, CPlayer* offender)
{
    // Everything but the reaction and the offender comes from the stored order, so m_Param must be
    // set before this is called.
    _State_Param_Fool fool = {};
    fool.reaction = reaction;
    fool.pOffender = offender;
    fool.ballWon = m_Param.ballWon;
    fool.tackleKind = m_Param.tackleKind;
    fool.hitDirection = static_cast<uint16_t>(m_Param.hitDirection);
    fool.reactionGiven = 1;
    m_pPlayer->SetState(PLAYER_STATE_FOOL, &fool);
}

void CPlayerCmd_LoseBallInertia::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_iCounter = 40;
    m_Param = param ? *static_cast<_Cmd_Param_LoseBallInertia*>(param) : _Cmd_Param_LoseBallInertia{};
    CPlayer* p = m_pPlayer;
    // A player turning with the ball finishes the turn first.
    if (m_pStatus->state == PLAYER_STATE_TURNONWITHBALL)
        return;
    int reaction;
    const CPlayer* tackler = m_Param.pTackler;
    const M3DXVector3 toTackler = tackler ? tackler->m_Status.position - m_pStatus->position : M3DXVector3();
    // Without a tackler the vector is zero and this is false, so the reaction comes from the kind
    // of tackle. Beyond 4000 his target speed alone decides between the running and the standing
    // reaction.
    const bool far = tackler && CVectorHelper::Distance(toTackler.x, toTackler.z) > 4000;
    if (far && m_pStatus->targetSpeed != 0)
        reaction = FOOLACTION_HIT_RUNNING;
    else if (far)
        reaction = FOOLACTION_HIT_STANDING;
    else
        reaction = m_Param.tackleKind == 1 ? p->GetSlideTackleReaction(m_Param.hitDirection) : p->GetTackleReaction();
    if (p->m_pCurrentState && !p->m_pCurrentState->IsComplete())
        p->m_pCurrentState->SetComplete(true);
    StartFool(reaction, m_Param.pTackler);
}

void CPlayerCmd_LoseBallInertia::UpdateCommand()
{
    if (m_iCounter == 0) {
        SetComplete(true);
        return;
    }
    CPlayer* p = m_pPlayer;
    const int state = m_pStatus->state;
    // The state was read beforehand, so the test below still knows that he was running with the
    // ball after this run is completed.
    if (state == PLAYER_STATE_RUNTOWITHBALL && p->m_pCurrentState)
        p->m_pCurrentState->SetComplete(true);
    if (p->IsStateFinished()) {
        if (state == PLAYER_STATE_TURNONWITHBALL || state == PLAYER_STATE_RUNTOWITHBALL) {
            const _TeamShareStatus* s = p->m_pShareStatus;
            // The present ball owner counts as the offender, or the previous one while nobody has
            // the ball.
            CPlayer* offender = s ? (s->pBallOwner ? s->pBallOwner : s->pPrevBallOwner) : nullptr;
            StartFool(FOOLACTION_STAGGER_FAST, offender);
        } else {
            SetComplete(true);
        }
    }
    // Limits the order to 40 updates; the next one finds zero and completes it, whatever state he
    // is in.
    --m_iCounter;
}
