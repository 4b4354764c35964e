// Stand and slide tackles, and how a tackled player reacts.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "match/Input.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

namespace {

// The stand tackle's key (the press keys of a human's controller come with the player helpers).
constexpr unsigned kTackleKey = KEY_PASS;
// A stand tackle catches the owner whose body lies this close to the tackling foot; a slide
// catches him within the same distance of its sole.
constexpr int kBodyHitRadius = 1200;
// The special-skill flag of the database record that shortens a stand tackle's recovery.
constexpr int kQuickRecoveryFlag = 55;

bool IsTurningWithBall(const CPlayer* p) { return p->m_Status.state == PLAYER_STATE_TURNONWITHBALL; }

int SectorFromTo(const CPlayer* from, const CPlayer* to) { return DirTo(from->m_Status.position, to->m_Status.position); }

// The victim of a tackle reacts (his reaction and the referee's call come from the Fool state).
void HandLoseBallInertia(CPlayer* victim, CPlayer* tackler, int kind, int won)
{
    // The sector runs from the victim to the tackler, not the way the tackle travels, so the
    // reaction can tell which side he was hit from.
    _Cmd_Param_LoseBallInertia lose = {kind, tackler, won, SectorFromTo(victim, tackler)};
    victim->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, &lose);
}

} // namespace

// ---- decisions ----

bool CPlayer::CanSlideTackle() const
{
    // Requires open play and an owner from another team. A loose ball gives false, so a true
    // result also promises that pBallOwner is not null.
    const _TeamShareStatus* s = m_pShareStatus;
    return s && s->matchState == MATCH_STATE_OPENPLAY && s->pBallOwner && s->pBallOwner->m_pTeam != m_pTeam;
}

bool CPlayer::CanTackle() const
{
    // This must come first: it establishes that m_pShareStatus and pBallOwner are set, and the
    // return below dereferences both.
    if (!CanSlideTackle())
        return false;
    // A keeper's ball in his hands cannot be tackled.
    const CFootBall* ball = m_pShareStatus->pFootBall;
    return !(ball && ball->GetCapture() && m_pShareStatus->pBallOwner->IsGK());
}

// Starts a stand tackle if one would reach the ball. True means the TACKLE state has already been
// set, so the caller only has to wait for it; false leaves the current state as it was.
bool CPlayer::CheckForTackleAction()
{
    const CFootBall* ball = BallOf(this);
    CPlayer* owner = OwnerOf(this);
    // This is only a first cut. CheckCanTackleBallInFuture applies its own range, 9600, or 38400
    // for the side's receiver, so the wider 19200 matters just for a receiver.
    const int reach = GetDifficulty() < 3 ? 9600 : 19200;
    if (!ball || m_Status.BallDistance() >= reach || !owner || owner->m_pTeam == m_pTeam)
        return false;
    const M3DXVector3 me = Ground(m_Status.position), at = Ground(ball->m_Position);
    const M3DXVector3 ownerPos = Ground(owner->m_Status.position);

    // An owner turning with the ball is judged by where the turn will take it: a point 1200 from
    // him in the turn's target sector, not the ball's present place.
    if (IsTurningWithBall(owner)) {
        const int turnTo = owner->m_StateTurnOnWithBall.GetTargetDirection();
        const M3DXVector3 point = ownerPos + CVectorHelper::Vec3FromDirAndLen(1200, turnTo & 15);
        if (ShadowSide(me, point, ownerPos) == 0)
            return false;
    }
    if (m_Status.state != PLAYER_STATE_WAIT && ShadowSide(me, at, ownerPos) == -1)
        return false;
    const int d = CVectorHelper::DirDiff(m_Status.direction, owner->m_Status.direction);
    // He shields the ball with his back to the tackler.
    if (GroundDistance(me, ownerPos) <= 2500 && d >= -3 && d <= 3 && owner->m_Status.BallDistance() < m_Status.BallDistance())
        return false;
    // A human who is not holding the tackle key still tackles by himself, but only when the two
    // headings differ by more than 5 of the 16 sectors (over 112.5 degrees), as when they meet
    // nearly head on.
    const bool human = m_pInput != nullptr;
    if (human && !m_pInput->IsKeyHold(kTackleKey) && Abs(d) <= 5)
        return false;
    _PlayerGetBallParam contact = {};
    if (!CheckCanTackleBallInFuture(&contact))
        return false;
    // The running state is ended only now that a contact is certain; ending it earlier would break
    // off the run on every refused check.
    if (m_pCurrentState && !m_pCurrentState->IsComplete())
        m_pCurrentState->SetComplete(true);
    // The forecast supplies everything but the sector: the behaviour, the turn still to make in
    // whole sectors, the shift of the body and the height range for the ball.
    _State_Param_Tackle tackle = {contact.nBehavior,     m_Status.direction & 15, contact.remainingTurn,
                                  contact.contactOffset, contact.nLow,            contact.nHigh};
    SetState(PLAYER_STATE_TACKLE, &tackle);
    return true;
}

// Plays the ball's path forward against the tackler's own movement and looks for the first moment
// at which a stand tackle meets it. On true, param describes that tackle. On false it may already
// be partly filled, so its contents must not be used.
bool CPlayer::CheckCanTackleBallInFuture(_PlayerGetBallParam* param)
{
    _TeamShareStatus* s = m_pShareStatus;
    const CFootBall* ball = BallOf(this);
    if (!s || !ball || !param)
        return false;
    // These refusals hold for computer players alone. The opponent considered is the owner or,
    // with a loose ball, the other side's receiver.
    if (!m_pInput) {
        CPlayer* x = s->pBallOwner ? s->pBallOwner : s->pBallReceiver[1 - (GetTeamID() & 1)];
        if (x) {
            if (x->m_Status.state == PLAYER_STATE_TRAP)
                return false;
            // An opponent turning with the ball is left alone for the first 5 frames of
            // possession, and for as long as he is merely the receiver.
            if (IsTurningWithBall(x) && (s->ballOwnerFrames < 5 || s->pBallOwner != x))
                return false;
        }
    }
    if (s->matchState != MATCH_STATE_OPENPLAY && s->placementState < PLACEMENT_STATE_POSITIONING)
        return false;
    // The side's chosen receiver may look four times as far as his team-mates.
    const bool receiver = s->pBallReceiver[GetTeamID() & 1] == this;
    if (m_Status.BallDistance() > (receiver ? 38400 : 9600))
        return false;
    if (IsBallOwner() && ball->m_eState == FOOTBALLSTATE_DRIBBLE)
        return false;

    const int facing = FacingOf(this);
    M3DXVector3 lead;
    // The 600 lead is granted only when he is moving and his velocity points into the sector he
    // faces. Otherwise lead stays zero and the search below treats him as standing.
    if (m_Status.velocity != M3DXVector3() && m_Status.speed != 0 &&
        CVectorHelper::DirFromCoordinate(m_Status.velocity.x, m_Status.velocity.z) == (m_Status.direction & 15))
        lead = CVectorHelper::Vec3FromDegreeAndLen(600, facing);
    const bool withLead = lead != M3DXVector3();
    // Half a lead goes with the half frame at which the loop starts, so Q and the forecast ball
    // belong to the same moment.
    M3DXVector3 Q = m_Status.position + lead / 2;
    Q.y = 0;

    // This first read serves the height test and the loop's first bound; the loop reads the key
    // frames again for the side on which the ball lies.
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_TACKLE, param);
    if (ball->m_Position.y < param->nLow || ball->m_Position.y > param->nHigh)
        return false;

    // Time runs at 50 units a frame, so a tick of 25 gives steps of half a frame and a tick of 50
    // whole frames.
    const int t50 = GetTickTimeOffset();
    const float step = static_cast<float>(t50) / 50.0f;
    for (float t = 0.5f; t < static_cast<float>(param->nLastFrame); t += step) {
        M3DXVector3 B;
        ball->GetFutureFramePos(t, &B);
        const M3DXVector3 D(B.x - Q.x, 0, B.z - Q.z);
        const int angleD = CVectorHelper::DegreeFromCoordinate(D.x, D.z);
        const int a = CVectorHelper::DegreeDiff(facing, angleD);
        // The sign of the angle to the ball picks the plain tackle or its _M counterpart. The
        // refill also replaces nLastFrame and nScale, which the loop bound and the advance of Q
        // read.
        GetPlayerKeyFrameInfo(a <= 0 ? PLAYER_BEHAVIOR_TACKLE_M : PLAYER_BEHAVIOR_TACKLE, param);
        const int len = D.Length();
        // The angle he may cover grows with time: 3072 units (about 17 degrees) at t = 0.5 and
        // 9216 (about 51 degrees) at t = 3.5. The ball may lie up to 1200 beyond the reach.
        if (static_cast<float>(Abs(a)) < 2048.0f * t + 2048.0f && len <= param->nReach + 1200) {
            // The tackle reaches out nDirection sectors from the body's facing, so that share is
            // taken off the ball's angle. The mask keeps the result within one full circle of
            // 65536.
            const int contactAngle = (angleD - param->nDirection * 4096) & 0xFFFF;
            const M3DXVector3 C = Q + CVectorHelper::Vec3FromDegreeAndLen(param->nReach, contactAngle);
            const int turn = CVectorHelper::DegreeDiff(facing, contactAngle);
            // Rounds to the nearest sector, evenly for both signs: 7000 gives (7000 + 2048) / 4096
            // = 2 and -7000 gives -2. Adding 2048 to a negative turn directly would round it
            // differently.
            param->remainingTurn = turn < 0 ? -((-turn + 2048) / 4096) : (turn + 2048) / 4096;
            const M3DXVector3 BC(B.x - C.x, 0, B.z - C.z);
            const int miss = BC.Length();
            // A standing tackler may miss by 500 for each frame elapsed, and half of the gap
            // becomes his body shift.
            if (!withLead && static_cast<float>(miss) < 500.0f * t) {
                param->contactOffset = BC / 2;
                return true;
            }
            const M3DXVector3 QP(Q.x - m_Status.position.x, 0, Q.z - m_Status.position.z);
            // A moving tackler may miss by less than one and a half times the way already covered:
            // at the first step Q is 300 ahead, so the gap must be under 450. He makes up the
            // whole gap, not half.
            if (withLead && miss * 2 < 3 * QP.Length()) {
                param->contactOffset = BC;
                return true;
            }
        }
        // His own run carries him forward only up to frame nScale; after that Q stays put while
        // the ball moves on.
        if (t <= static_cast<float>(param->nScale))
            Q += lead * t50 / 50;
    }
    return false;
}

// Draws the victim's reaction; better ball control and agility make the milder results likelier. A
// stumble is possible only above run speed.
int CPlayer::GetTackleReaction()
{
    const int a3 = GetAbility(ABILITY_BALL_CONTROL), a4 = GetAbility(ABILITY_AGILITY);
    if (m_Status.targetSpeed > m_Status.runSpeed) {
        // With both abilities at 80 the threshold is (160 - 100) / 2 = 30, and a higher draw makes
        // him stumble. The second draw then compares with 160 / 2 - 75 = 5.
        if (Random(100) > (a3 + a4 - 100) / 2)
            return FOOLACTION_STUMBLE;
        return Random(25) > (a3 + a4) / 2 - 75 ? FOOLACTION_STAGGER : FOOLACTION_STAGGER_FAST;
    }
    return Random(100) > (a3 + a4 - 100) / 2 ? FOOLACTION_STAGGER : FOOLACTION_STAGGER_FAST;
}

// Draws the reaction to a slide in two stages: a failed first draw costs him his balance, and
// strength then decides between stumble and stagger. Passing it leaves the fast stagger or, on a
// further draw, the jump.
int CPlayer::GetSlideTackleReaction(int sector)
{
    const int a1 = GetAbility(ABILITY_STRENGTH), a3 = GetAbility(ABILITY_BALL_CONTROL), a4 = GetAbility(ABILITY_AGILITY);
    // A slower victim has the better chance: with both abilities at 80, A / 2 is 30 above run
    // speed and 40 otherwise.
    const int A = m_Status.targetSpeed > m_Status.runSpeed ? a3 + a4 - 100 : a3 + a4 - 80;
    if (Random(100) > A / 2)
        return Random(100) > (a1 + a4 - 100) / 2 ? FOOLACTION_STUMBLE : FOOLACTION_STAGGER;
    // The jump needs the given sector to lie within two of his heading, 45 degrees to either side.
    if (Abs(CVectorHelper::DirDiff(sector, m_Status.direction)) < 3 && Random(25) > (a3 + a4) / 2 - 75)
        return FOOLACTION_DODGE_JUMP;
    return FOOLACTION_STAGGER_FAST;
}

// ---- Slide-tackle command ----

void CPlayerCmd_SlideTackle::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_iStep = 0;
}

// Sets off the slide in any case. With a forecast contact the state receives its details; without
// one it gets null and picks a slide toward the ball itself.
void CPlayerCmd_SlideTackle::DoAction()
{
    CPlayer* p = m_pPlayer;
    m_iStep = 1;
    _PlayerGetBallParam contact = {};
    if (p->GetPlayerGetBallAction(PLAYERGETBALL_SLIDETACKLE, m_pStatus->direction & 15, nullptr, &contact)) {
        _State_Param_SlideTackle slide = {contact.nBehavior,     m_pStatus->direction & 15, contact.remainingTurn,
                                          contact.contactOffset, contact.nLow,              contact.nHigh};
        p->SetState(PLAYER_STATE_SLIDETACKLE, &slide);
    } else {
        p->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
    }
}

// Step 0 waits for the player to be free, 1 waits for the slide to end, and 2 is over. The right
// to slide is checked again on each tick of step 0, so a change of possession cancels the command.
void CPlayerCmd_SlideTackle::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    if (m_iStep == 0) {
        if (!p->CanSlideTackle()) {
            m_iStep = 2;
            SetComplete(true);
            return;
        }
        // Only a run is cut short; other states are waited out. The finished test that follows
        // lets the slide begin in the same tick as the run is ended.
        const int state = m_pStatus->state;
        if ((state == PLAYER_STATE_RUNTO || state == PLAYER_STATE_RUNON) && !p->IsStateFinished())
            p->m_pCurrentState->SetComplete(true);
        if (p->IsStateFinished())
            DoAction();
    } else if (m_iStep == 1) {
        if (p->IsStateFinished()) {
            m_iStep = 2;
            SetComplete(true);
        }
    }
}

// ---- Tackle command ----

void CPlayerCmd_Tackle::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_iStep = 0;
}

void CPlayerCmd_Tackle::SetComplete(bool complete)
{
    CPlayerCommand::SetComplete(complete);
    if (complete && m_pPlayer)
        m_pPlayer->ClearPowerGuage();
}

// A player without an input device counts as holding the key, so release never ends his command.
bool CPlayerCmd_Tackle::CheckWhetherPlayerPressKey()
{
    const CInput* input = m_pPlayer->m_pInput;
    return !input || input->IsKeyHold(kPressKeys);
}

// Gives the point to run to: the ball itself when no tackle is allowed, otherwise a place ahead of
// the owner. It is asked again on later ticks because it depends on his current movement.
M3DXVector3 CPlayerCmd_Tackle::GetRuningDestination()
{
    CPlayer* p = m_pPlayer;
    const CFootBall* ball = m_pFootBall;
    if (!ball)
        return m_pStatus->position;
    const M3DXVector3 ballPos = Ground(ball->m_Position);
    const CPlayer* o = OwnerOf(p);
    if (!p->CanTackle() || !o)
        return ballPos;
    const _PlayerStatus& os = o->m_Status;
    // The lead in frames grows with the distance to the ball and the owner's speed. At distance
    // 6000 and speed 300 it is 5 + 3 - 4 = 4; the clamps keep it between 0 and 22.
    int n1 = m_pStatus->BallDistance() / 1200;
    n1 = n1 < 4 ? 4 : n1 > 20 ? 20 : n1;
    int n2 = os.targetSpeed / 100;
    n2 = n2 < 0 ? 0 : n2 > 6 ? 6 : n2;
    const int n = n1 + n2 - 4;
    M3DXVector3 P = ballPos + os.velocity * n;
    P.y = 0;
    const M3DXVector3 ownerPos = Ground(os.position);
    const int ownerFacing = static_cast<uint16_t>(os.facing);
    const int towardOwner = DirTo(m_pStatus->position, ownerPos);
    // The owner is coming toward the tackler when his heading is more than 6 sectors from the line
    // tackler to owner. Either this or headings more than one sector apart sends the tackler to a
    // point in front of him.
    const bool against = Abs(CVectorHelper::DirDiff(towardOwner, os.direction)) > 6;
    const bool apart = Abs(CVectorHelper::DirDiff(m_pStatus->direction, os.direction)) > 1;
    if (against || apart) {
        // A forecast point still within 1200 of the owner is pushed out twice as far, so that the
        // run aims ahead of his body.
        const int beyond = GroundDistance(P, ownerPos) <= 1200 ? 2400 : 1200;
        return P + CVectorHelper::Vec3FromDegreeAndLen(beyond, ownerFacing);
    }
    // He runs away from the tackler: run alongside him, on the tackler's side.
    const int side = CVectorHelper::DegreeDiff(ownerFacing, AngleTo(ownerPos, m_pStatus->position)) < 0 ? -1 : 1;
    // A lies 1000 to the owner's side, four sectors or 90 degrees from his facing, and B is 4096
    // further along that facing. The two fix a line parallel to his run, on which the forecast
    // point is placed.
    const M3DXVector3 A = ownerPos + CVectorHelper::Vec3FromDegreeAndLen(1000, (ownerFacing + side * 4 * 4096) & 0xFFFF);
    const M3DXVector3 B = A + CVectorHelper::Vec3FromDegreeAndLen(4096, ownerFacing);
    M3DXVector3 S = ShadowPoint(A, B, P);
    S.y = 0;
    return S;
}

void CPlayerCmd_Tackle::StartRun(int mode)
{
    _State_Param_RunTo run = {mode, 1, 1, GetRuningDestination(), 0};
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &run);
}

// Chooses by who has the ball: against an opponent he tackles at once or runs to close in, his own
// side's possession ends the command, and a loose ball is chased.
void CPlayerCmd_Tackle::DoActionOrDoRun()
{
    CPlayer* p = m_pPlayer;
    const CPlayer* owner = OwnerOf(p);
    if (owner && owner->m_pTeam != p->m_pTeam) {
        if (p->CanTackle() && p->CheckForTackleAction()) {
            m_iStep = 2;
            return;
        }
        m_iStep = 1;
        StartRun(RUNTO_MODE_KEEPLEVEL);
    } else if (owner) {
        m_iStep = 3;
        SetComplete(true);
    } else {
        m_iStep = 1;
        StartRun(RUNTO_MODE_LEVEL);
    }
}

// Step 0 waits to begin, 1 runs and looks for a tackle on every tick, 2 waits for the tackle or
// turn to end, and 3 is over. Letting go of the key ends steps 0 and 1, but not a tackle under
// way.
void CPlayerCmd_Tackle::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    switch (m_iStep) {
    case 0:
        if (!CheckWhetherPlayerPressKey() || !p->CanTackle()) {
            m_iStep = 3;
            SetComplete(true);
            return;
        }
        if (m_pStatus->state == PLAYER_STATE_RUNTO && !p->IsStateFinished())
            p->m_pCurrentState->SetComplete(true);
        if (p->IsStateFinished())
            DoActionOrDoRun();
        break;
    case 1:
        if (!CheckWhetherPlayerPressKey()) {
            if (!p->IsStateFinished())
                p->m_pCurrentState->SetComplete(true);
            m_iStep = 3;
            SetComplete(true);
            return;
        }
        // Tried before the finished test, so a tackle possible on the tick the run ends is taken
        // instead of a new run or a turn.
        if (p->CanTackle() && p->CheckForTackleAction()) {
            m_iStep = 2;
            return;
        }
        if (p->IsStateFinished()) {
            // Having arrived while facing another sector than the ball's, he turns, and the
            // command ends with that turn.
            if ((m_pStatus->direction & 15) != (m_pStatus->BallDirection() & 15)) {
                _State_Param_TurnOn turn = {-1, 0, 0};
                p->SetState(PLAYER_STATE_TURNON, &turn);
                m_iStep = 2;
            } else {
                // A finished run cannot be redirected: he sets off again.
                StartRun(OwnerOf(p) ? RUNTO_MODE_KEEPLEVEL : RUNTO_MODE_LEVEL);
            }
            return;
        }
        // The run may have handed over to a turning state for a while; the destination is changed
        // only while RUNTO itself is active.
        if (m_pStatus->state == PLAYER_STATE_RUNTO) {
            M3DXVector3 dest = GetRuningDestination();
            p->m_StateRunTo.ModifyDestination(&dest);
        }
        break;
    case 2:
        if (p->IsStateFinished()) {
            m_iStep = 3;
            SetComplete(true);
        }
        break;
    default: break;
    }
}

// ---- Stand tackle state ----

void CPlayerState_Tackle::Start(void* param)
{
    // A null parameter starts nothing, as there is no default stand tackle; the slide does have
    // one.
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = *static_cast<_State_Param_Tackle*>(param);
    GetPlayerKeyFrameInfo(m_Param.behavior, &m_Key);
    // Key frames of 0 move the body (and turn it) in one go rather than dividing by them.
    m_Step = m_Key.nScale > 0 ? m_Param.contactOffset / m_Key.nScale : m_Param.contactOffset;
    m_Step.y = 0;
    // Turn in angle units a frame, spread up to the key frame: 2 sectors over 4 frames give 2 *
    // 4096 / 4 = 2048.
    m_iTurnSpeed = m_Param.remainingTurn * 4096 / (m_Key.nKeyFrame > 0 ? m_Key.nKeyFrame : 1);
    m_iTicks = m_iFrame = 0;
    m_iRecoveryFrames = m_iRecoveryTicks = 0;
    m_bBallWon = m_bHit = 0;
    st.velocity = m_Step;
    st.targetSpeed = m_Step.Length();
    CPlayer* owner = OwnerOf(p);
    // The opponent is fixed at the start, so he can still be hit and made to react after he has
    // lost the ball.
    m_pOpponent = owner && owner->m_pTeam != p->m_pTeam ? owner : nullptr;
    p->SetBehavior(m_Param.behavior);
    m_iLastFrame = p->GetActionFrames(p->m_Animation.action) - 2;
    p->IncreaseFatigue(1);
}

// The length counts only for the two stand tackles, which send the ball along the exact facing.
// Other behaviours send it 800 along the stored sector.
void CPlayerState_Tackle::SendBallReflect(int length)
{
    CFootBall* ball = m_pFootBall;
    if (!ball)
        return;
    M3DXVector3 to;
    if (m_Param.behavior == PLAYER_BEHAVIOR_TACKLE || m_Param.behavior == PLAYER_BEHAVIOR_TACKLE_M)
        to = m_pStatus->position + CVectorHelper::Vec3FromDegreeAndLen(length, FacingOf(m_pPlayer));
    else
        to = m_pStatus->position + CVectorHelper::Vec3FromDirAndLen(800, m_Param.sector & 15);
    ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z, 0, 0, 0, 0);
}

void CPlayerState_Tackle::Finish()
{
    SetComplete(true);
    CPlayer* p = m_pPlayer;
    if (!OwnerOf(p) && m_pFootBall) {
        _State_Param_RunTo run = {RUNTO_MODE_LEVEL, 1, 1, Ground(m_pFootBall->m_Position), 0};
        p->SetState(PLAYER_STATE_RUNTO, &run);
    }
}

// Runs in two phases: the tackle itself, then, unless the ball was won, a recovery counted on its
// own clock during which the early return skips all tackling. m_iTicks holds time at 50 units a
// frame, not a number of ticks.
void CPlayerState_Tackle::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int t = p->GetTickTimeOffset();

    if (m_iRecoveryFrames > 0) {
        if (!OwnerOf(p))
            p->CheckAndReflectBall(0, -1);
        m_iRecoveryTicks += t;
        if (m_iRecoveryTicks / 50 >= m_iRecoveryFrames)
            Finish();
        return;
    }

    const int contact = m_Key.nKeyFrame;
    if (m_iFrame < contact) {
        // Takes this tick's share of the turn. From the key frame on he neither turns nor moves.
        FaceAngle(st, FacingOf(p) + m_iTurnSpeed * t / 50);
    } else {
        Stop(st);
    }

    CPlayer* owner = OwnerOf(p);
    const bool free = !owner || owner->m_pTeam != p->m_pTeam;
    if (!m_bBallWon && !m_bHit && m_iFrame <= m_Key.nLastFrame && free) {
        int reach = m_Key.nReach;
        // The foot extends evenly until the key frame: with reach 1000, key frame 4 and 100 time
        // units gone it is 1000 * 100 / 200 = 500. The test on contact also guards the division.
        if (m_iFrame < contact && contact > 0)
            reach = m_Key.nReach * m_iTicks / (contact * 50);
        if (p->CheckCanCollideBall(reach, st.direction & 15, m_Param.lowest, m_Param.highest, 150, contact, m_iTicks)) {
            PlayStream(p, 84 + Random(1));
            // Set once per tackle: it shuts out a second win, the body hit below and the recovery
            // at the end.
            m_bBallWon = 1;
            if (m_pOpponent && m_pOpponent->m_Status.command != PLAYER_COMMAND_FOOL)
                HandLoseBallInertia(m_pOpponent, p, 0, 1);
            p->GetBall();
            p->LoseBall();
            p->SetBallReceiver();
            SendBallReflect(7200);
        }
    }

    const CFootBall* ball = m_pFootBall;
    const bool held = ball && ball->GetCapture();
    const bool standTackle = m_Param.behavior == PLAYER_BEHAVIOR_TACKLE || m_Param.behavior == PLAYER_BEHAVIOR_TACKLE_M;
    // The body counts only from the key frame on, and only if the ball was not won, also not
    // earlier in this same tick. So a stand tackle ends in a win or a hit, never both.
    if (m_iFrame >= contact && m_iFrame <= m_Key.nLastFrame && !m_bBallWon && !m_bHit && m_pOpponent && !held &&
        standTackle) {
        if (p->CheckCanCollidePoint(m_pOpponent->m_Status.position, kBodyHitRadius, m_Key.nReach, 0, m_Param.lowest,
                                    m_Param.highest)) {
            m_bHit = 1;
            if (!(m_pOpponent->IsGK() && held))
                m_pOpponent->LoseBall();
            if (m_pOpponent->m_Status.command != PLAYER_COMMAND_FOOL)
                HandLoseBallInertia(m_pOpponent, p, 0, 0);
        }
    }

    // True on the tick nearest the key frame: with ticks of 50 and key frame 4 it holds at time
    // 200 but not at 150 or 250.
    if (Abs(m_iTicks - contact * 50) <= t / 2)
        p->ClearPowerGuage();

    m_iTicks += t;
    m_iFrame = m_iTicks / 50;
    if (m_iFrame >= m_iLastFrame) {
        if (!m_bBallWon && !m_bHit) {
            const CPlayer* o = OwnerOf(p);
            if (o && o->m_pTeam != p->m_pTeam)
                PlayStream(p, 111 + Random(1));
        }
        FaceSector(st, st.direction);
        Stop(st);
        // A winner goes straight on, and may chase the loose ball in Finish. Anyone else shows the
        // waiting behaviour for 5 or 10 frames while this state stays incomplete, so his command
        // keeps waiting too.
        if (m_bBallWon) {
            Finish();
            return;
        }
        m_iRecoveryFrames = p->GetDataBaseByte(kQuickRecoveryFlag) ? 5 : 10;
        m_iRecoveryTicks = 0;
        p->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    }
}

// ---- Slide tackle state ----

bool CPlayerState_SlideTackle::IsBallHoldByGK()
{
    const CPlayer* owner = OwnerOf(m_pPlayer);
    return owner && owner->IsGK() && m_pFootBall && m_pFootBall->GetCapture() == owner;
}

bool CPlayerState_SlideTackle::CheckCanCollideBall(int reach, int sector, int lowest, int highest)
{
    const CFootBall* ball = m_pFootBall;
    if (!ball || m_pStatus->BallDistance() > 19200 || ball->GetCapture())
        return false;
    const M3DXVector3& P = ball->m_Position;
    // The ball may be 512 above or below the slide's height range.
    if (P.y < lowest - 512 || P.y > highest + 512)
        return false;
    const M3DXVector3 C = m_pStatus->position + CVectorHelper::Vec3FromDirAndLen(reach, sector & 15);
    // Defence widens the catch around the sole: an ability of 75 gives 75 * 4 + 2100 = 2400.
    return GroundDistance(C, P) <= m_pPlayer->GetAbility(ABILITY_DEFENCE) * 4 + 2100;
}

void CPlayerState_SlideTackle::SendBallReflect(int length, int sector)
{
    if (!m_pFootBall)
        return;
    const M3DXVector3 to = m_pStatus->position + CVectorHelper::Vec3FromDirAndLen(length, sector & 15);
    m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z, 0, 0, 0, 0);
}

// Accepts null, unlike the stand tackle, and then builds a slide from where the ball will be in 8
// frames. Without a ball the offset is zero.
void CPlayerState_SlideTackle::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    M3DXVector3 b8;
    if (m_pFootBall)
        m_pFootBall->GetFutureFramePos(8, &b8);
    else
        b8 = st.position;
    b8 = Ground(b8 - st.position);
    const int b8Angle = CVectorHelper::DegreeFromCoordinate(b8.x, b8.z);
    const int facing = FacingOf(p);
    if (param) {
        m_Param = *static_cast<_State_Param_SlideTackle*>(param);
    } else {
        // The side comes from the sectors between his heading and the forecast ball: none gives
        // the straight slide, negative LEFT_2 and positive LEFT_M_2. The heights become 0 to 2000.
        const int k = CVectorHelper::DirDiff(st.direction, CVectorHelper::DirFromDegree(b8Angle));
        m_Param = {};
        m_Param.behavior = k == 0 ? PLAYER_BEHAVIOR_SLIDETACKLE_2 : k < 0 ? PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_2
                                                                           : PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_M_2;
        m_Param.sector = st.direction & 15;
        m_Param.contactOffset = b8;
        m_Param.highest = 2000;
    }
    GetPlayerKeyFrameInfo(m_Param.behavior, &m_Key);
    // He slides at the forecast ball if it is less than 0x2000 (45 degrees) off his facing, and
    // straight ahead otherwise. The behaviour does not change this course.
    const int slideAngle = Abs(CVectorHelper::DegreeDiff(facing, b8Angle)) < 0x2000 ? b8Angle : facing;
    st.velocity = CVectorHelper::Vec3FromDegreeAndLen(600, slideAngle);
    st.targetSpeed = 600;
    CPlayer* owner = OwnerOf(p);
    m_pOpponent = owner && owner->m_pTeam != p->m_pTeam ? owner : nullptr;
    m_bBallWon = m_bHit = 0;
    m_iTicks = m_iFrame = 0;
    p->SetBehavior(m_Param.behavior);
    m_iLastFrame = p->GetActionFrames(p->m_Animation.action) - 2;
    PlaySFX(p, 7);
    if (!p->IsInForbiddenZone(1) && Random(100) < 15)
        PlayStream(p, 70);
    p->IncreaseFatigue(1);
}

// Looks for the ball first and the opponent second, then advances the clock. Both tests use the
// window worked out at the top, so they judge the same frame.
void CPlayerState_SlideTackle::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int t = p->GetTickTimeOffset();
    const int contact = m_Key.nKeyFrame;
    const bool inWindow = m_iFrame >= 1 && m_iFrame <= m_Key.nLastFrame;

    if (inWindow && !m_bBallWon) {
        int reach = m_Key.nReach;
        if (m_iFrame < contact && contact > 0)
            reach = m_Key.nReach * m_iFrame / contact;
        // The reach is laid toward the ball's sector, not his heading, so a ball off to the side
        // can be won as well.
        if (p->CanSlideTackle() && CheckCanCollideBall(reach, st.BallDirection() & 15, m_Param.lowest, m_Param.highest)) {
            m_bBallWon = 1;
            if (m_pOpponent && m_pOpponent->m_Status.command != PLAYER_COMMAND_FOOL)
                HandLoseBallInertia(m_pOpponent, p, 0, 1);
            PlayStream(p, 28 + Random(1));
            p->GetBall();
            p->LoseBall();
            SendBallReflect(10800, st.BallDirection() & 15);
        }
    }
    const bool held = m_pFootBall && m_pFootBall->GetCapture();
    // Unlike in the stand tackle, winning the ball does not rule out the hit; the result is passed
    // on, so the reaction can tell a slide that also got the ball.
    if (inWindow && !m_bHit && !held && m_pOpponent &&
        p->CheckCanCollidePoint(m_pOpponent->m_Status.position, kBodyHitRadius, m_Key.nReach, 0, m_Param.lowest,
                                m_Param.highest)) {
        m_bHit = 1;
        m_pOpponent->LoseBall();
        if (m_pOpponent->m_Status.command != PLAYER_COMMAND_FOOL)
            HandLoseBallInertia(m_pOpponent, p, 1, m_bBallWon);
    }

    if (Abs(m_iTicks - contact * 50) <= t / 2) {
        p->ClearPowerGuage();
        p->ClearInputCache(1, 1);
    }
    if (m_iFrame > m_Key.nLastFrame)
        Stop(st);

    m_iTicks += t;
    m_iFrame = m_iTicks / 50;
    if (m_iFrame >= m_iLastFrame) {
        if (!m_bBallWon && !m_bHit && st.BallDistance() <= 10000 && !p->IsInForbiddenZone(1))
            PlayStream(p, 113 + Random(1));
        // The facing is saved before FaceSector changes it, because the renderer's data below
        // needs the angle he slid at.
        const int before = FacingOf(p);
        int sector = m_Param.sector;
        // The two side slides leave the body four sectors, or 90 degrees, from the starting
        // sector, in opposite directions; the straight slide keeps it.
        if (m_Param.behavior == PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_2)
            sector -= 4;
        else if (m_Param.behavior == PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_M_2)
            sector += 4;
        FaceSector(st, sector);
        // The renderer plays the get-up from where the slide left him.
        p->m_Animation.renderExtra3[0] = 1;
        p->m_Animation.renderExtra3[1] = p->m_Animation.action;
        p->m_Animation.renderExtra3[2] = before;
        Stop(st);
        SetComplete(true);
    }
}
