// The keeper's commands: guarding his line (GK_Wait) and rushing out (GK_RushOut). Both steer him
// only through his destination and the guard move, which walks him there.
#include "match/player/Player.h"

#include "match/InputManager.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

// ---- GK_Wait ----

void CPlayerCmd_GK_Wait::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    // Phase 0 means this first update can at most put him into the guard move; the rush-out tests
    // wait for a later one. The hold is cleared last, so a count left from earlier does not delay
    // them.
    m_iPhase = 0;
    UpdateCommand();
    m_iHold = -1;
}

void CPlayerCmd_GK_Wait::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // Phase 0 lets whatever state he is in run out before the guard move replaces it. Once phase 1
    // is reached, only a new OnCommand goes back.
    if (m_iPhase == 0) {
        if (p->IsStateFinished()) {
            m_iPhase = 1;
            p->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
            m_iHold = -1;
        }
        return;
    }
    // The answer splits three ways: 2 sends him out as an order, 1 leaves it to a roll against his
    // defending, and anything else keeps him on his line.
    const int r = p->IsGKNeedRushOut();
    if (r == 2) {
        SetComplete(true);
        int ordered = 1;
        p->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &ordered);
        m_iHold = -1;
        return;
    }
    if (r == 1) {
        const CFootBall* ball = m_pFootBall;
        const bool shot = ball && ball->m_eState == FOOTBALLSTATE_SHOOT;
        if (!p->IsBlockDoor(nullptr, nullptr) || shot)
            m_iHold = -1;
        // A hold of 6 covers seven updates, counting down through 0 to -1. During them he follows
        // the guard point without a new roll; a shot or a failed IsBlockDoor has already cancelled
        // it above.
        if (m_iHold >= 0) {
            --m_iHold;
            st.destination = p->GetGKNeedPosition();
        } else {
            const M3DXVector3 guard = p->GetGKNeedPosition();
            if (guard != st.destination) {
                if (shot) {
                    // No rush at a shot: the guard point moves.
                    st.destination = guard;
                } else if (st.state == PLAYER_STATE_GK_GUARDMOVE) {
                    const int ability = p->GetAbility(ABILITY_DEFENCE);
                    const int a = ability > 60 ? ability : 60;
                    // q is the threshold for staying: 80 at ability 60 or less, 0 at 99. At 80 it
                    // is 1600 / -39 = -41, so 39. The better his defending, the more often he
                    // comes out, and he comes out whatever the roll when IsBlockDoor fails.
                    const int q = (a * 80 - 4800) / -39 + 80;
                    const int d = Random(100);
                    if (d <= q && p->IsBlockDoor(nullptr, nullptr)) {
                        m_iHold = 6;
                    } else {
                        SetComplete(true);
                        int ordered = 0;
                        p->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &ordered);
                        // Set after SetCommand, so the guard point takes the place of any
                        // destination that call chose.
                        st.destination = guard;
                        return;
                    }
                }
            }
        }
    }
    // Brings him back once another state, such as a save, has ended. The guard move is left out
    // because it marks itself complete as soon as it starts.
    if (st.state != PLAYER_STATE_GK_GUARDMOVE && p->m_pCurrentState && p->m_pCurrentState->IsComplete())
        p->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
}

// ---- GK_RushOut ----

void CPlayerCmd_GK_RushOut::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_bOrdered = param ? *static_cast<int*>(param) : 0;
    const CTeamManager* flow = FlowOf(m_pPlayer);
    m_iControllers = flow && flow->m_pInputManager ? flow->m_pInputManager->GetInputCount() : 0;
    m_iToward = TOWARD_NONE;
    UpdateCommand();
    if (AITypeOf(m_pPlayer) == AI_TYPE_TRAINING)
        if (CDevice* device = DeviceOf(m_pPlayer))
            device->WaitTrainingStateComplete(41);
}

int CPlayerCmd_GK_RushOut::CheckWhetherGoonRushOut() { return m_pPlayer->IsGKNeedRushOut(); }

void CPlayerCmd_GK_RushOut::CheckTowardType()
{
    const CFootBall* ball = m_pFootBall;
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    CPlayer* owner = OwnerOf(p);
    // An ordered rush goes straight for the ball and skips the bookkeeping below, which is why
    // UpdateCommand does not compare owner and kick counter for one.
    if (!ball || m_bOrdered) {
        m_iToward = TOWARD_BALL;
        return;
    }
    m_pOwner = owner;
    m_iKickCounter = ball->m_iKickCounter;
    if (owner) {
        m_iToward = st.BallDistance() <= 4000 ? TOWARD_BALL : TOWARD_OWNER;
        return;
    }
    const int kind = ball->m_eState;
    if (kind == FOOTBALLSTATE_NONE) {
        m_iToward = TOWARD_BALL;
        return;
    }
    int destFrame = 0;
    // For these flights he aims at the point where the ball is at height 5000, or at its
    // destination if no such point is found. The x limit keeps the aim on the pitch.
    if (kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_LONGBALL || kind == FOOTBALLSTATE_CROSS) {
        m_Start = ball->m_Buffer.pos[0];
        ball->GetBallCurrentDest(&m_End, &destFrame);
        M3DXVector3 high;
        if (!ball->GetBallInfoByHeight(5000, &high, nullptr))
            high = m_End;
        high.x = high.x < -135068 ? -135068 : high.x > 135068 ? 135068 : high.x;
        m_Aim = Ground(high);
        m_iToward = ball->IsBallArriveTarget() ? TOWARD_BALL : TOWARD_FALLPOINT;
        return;
    }
    m_Start = Ground(ball->m_Position);
    ball->GetBallCurrentDest(&m_End, &destFrame);
    m_End = Ground(m_End);
    m_Aim = Ground(ShadowPoint(m_Start, m_End, Ground(st.position)));
    // With the aim on the start, or a path of no length, there is no stretch left to cut off, so
    // he just goes for the ball.
    if (m_Aim == m_Start || m_Start == m_End) {
        m_iToward = TOWARD_BALL;
        return;
    }
    const int side = ShadowSide(m_Start, m_End, m_Aim);
    if (side == 1)
        m_iToward = GroundSpeedOf(ball) < st.jogSpeed && ball->m_Position.y < 1000 ? TOWARD_BALL : TOWARD_STOPPOINT;
    else if (side == -1)
        m_iToward = TOWARD_BALL;
    else
        m_iToward = TOWARD_INTERSECT;
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardBallOwner()
{
    _PlayerStatus& st = *m_pStatus;
    const CPlayer* owner = OwnerOf(m_pPlayer);
    const CFootBall* ball = m_pFootBall;
    st.destination = Ground(ball->m_Position);
    if (owner && ShadowSide(Ground(owner->m_Status.position), Ground(st.position), Ground(ball->m_Position)) != 0) {
        // Leads the owner by up to five times his velocity: a ball 3000 away gives 2, one 6000 or
        // more away gives 5, and one under 1200 gives no lead.
        int n = st.BallDistance() / 1200;
        n = n < 5 ? n : 5;
        st.destination = Ground(st.destination + owner->m_Status.velocity * n);
    }
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardFallPoint()
{
    _PlayerStatus& st = *m_pStatus;
    st.destination = m_Aim;
    const M3DXVector3 k = Ground(ShadowPoint(Ground(m_Start), Ground(m_End), Ground(st.position)));
    if (k != Ground(m_Start) && ShadowSide(Ground(m_Start), k, Ground(m_pFootBall->m_Position)) == 1)
        m_iToward = TOWARD_BALL;
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardIntersectPoint()
{
    _PlayerStatus& st = *m_pStatus;
    st.destination = m_Aim;
    if (ShadowSide(m_Start, m_Aim, Ground(m_pFootBall->m_Position)) == 1 || GroundDistance(st.position, m_Aim) <= 1199)
        m_iToward = TOWARD_BALL;
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardBallStopPoint()
{
    _PlayerStatus& st = *m_pStatus;
    st.destination = m_End;
    if (GroundDistance(st.position, m_End) <= 1199)
        m_iToward = TOWARD_BALL;
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardBall()
{
    _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    // During a save or in the air, neither his destination nor his facing may change here.
    if (st.state == PLAYER_STATE_GK_SAVE || st.position.y != 0)
        return;
    M3DXVector3 point = Ground(ball->m_Position);
    if (st.BallDistance() > 3999 && ball->IsBallMoving() && ball->m_Buffer.frameCount > 0) {
        const int last = ball->m_Buffer.frameCount - 1;
        const M3DXVector3 S = ShadowPoint(Ground(ball->m_Buffer.pos[0]), Ground(ball->m_Buffer.pos[last]), Ground(st.position));
        if (GroundDistance(st.position, S) > 3999 && GroundSpeedOf(ball) > 199) {
            // The first point of the flight he can reach in time at a sprint.
            const int destFrame = ball->m_iDestFrame >= 0 && ball->m_iDestFrame <= last ? ball->m_iDestFrame : last;
            // Distance over sprint speed gives the frames he needs, rounded down: 1250 at 300 is
            // 4, so the ball's place in frame 4 will do. If no frame is reachable, the ball's
            // present position stays the target.
            for (int i = 0; i <= destFrame; ++i) {
                M3DXVector3 at;
                ball->GetFutureFramePos(i, &at);
                if (st.sprintSpeed > 0 && i >= GroundDistance(st.position, at) / st.sprintSpeed) {
                    point = Ground(at);
                    break;
                }
            }
        }
    }
    st.destination = point;
    const M3DXVector3 off = point - Ground(st.position);
    if (off.x != 0 || off.z != 0) {
        st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromCoordinate(off.x, off.z));
        st.direction = static_cast<uint16_t>(CVectorHelper::DirFromCoordinate(off.x, off.z));
    }
}

void CPlayerCmd_GK_RushOut::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    const CFootBall* ball = m_pFootBall;
    if (!ball) {
        SetComplete(true);
        return;
    }
    // Choosing a target takes up the whole update; the destination first follows it in the next
    // one.
    if (m_iToward == TOWARD_NONE) {
        if (p->IsStateFinished()) {
            CheckTowardType();
            if (m_pStatus->state != PLAYER_STATE_GK_GUARDMOVE)
                p->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        }
        return;
    }
    // Both 1 and 2 keep the rush going; only 0 ends it, and that holds for an ordered rush as
    // well.
    if (!CheckWhetherGoonRushOut()) {
        SetComplete(true);
        return;
    }
    // A new kick or a new owner changes what he runs at.
    if (!m_bOrdered && (OwnerOf(p) != m_pOwner || ball->m_iKickCounter != m_iKickCounter))
        CheckTowardType();
    switch (m_iToward) {
    case TOWARD_OWNER: UpdateGuardDest_TowardBallOwner(); break;
    case TOWARD_FALLPOINT: UpdateGuardDest_TowardFallPoint(); break;
    case TOWARD_INTERSECT: UpdateGuardDest_TowardIntersectPoint(); break;
    case TOWARD_STOPPOINT: UpdateGuardDest_TowardBallStopPoint(); break;
    default: UpdateGuardDest_TowardBall(); break;
    }
}
