// The keeper with the ball in his hands: carrying it to his distribution band (GK_RUNWITHBALL) and
// releasing it with a throw or a drop kick (GK_KICKOUT).
#include "match/player/Player.h"

#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

namespace {

// The band, seen from the +x end, in which he may release the ball.
constexpr int kBandNear = 102400;
// Frame x grows towards his own goal, so this is the goal-side edge of the band and kBandNear the
// pitch-side one; RunToDefault counts both edges as inside.
constexpr int kBandDeep = 114944;
constexpr int kSideLimit = 29952;
// DoDecision stops scoring throws at this same distance, written there as the literal 92160, so
// the two have to change together.
constexpr int kThrowRange = 92160;
constexpr int kShortThrow = 38080;
constexpr int kReceiverNearTarget = 51200;
constexpr int kLeadOnReceiver = 11000;
constexpr int kLongestKick = 180224;
// Counted in calls of RunWithBall, not in time units: the 101st call forces the release.
constexpr int kHumanHoldLimit = 101;
constexpr int kLongPassLength = 140800;
constexpr int kShortPassLength = 25600;

} // namespace

// ---- GK_RUNWITHBALL ----

int CPlayerState_GK_RunWithBall::Forward() const { return m_pPlayer->m_pTeam && m_pPlayer->m_pTeam->m_iAttackFlag ? 4 : 12; }

int CPlayerState_GK_RunWithBall::FrameX() const { return m_pPlayer->GKFrameX(m_pStatus->position.x); }

void CPlayerState_GK_RunWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    m_iPhase = 0;
    m_iHoldCounter = 0;
}

// The phase only moves forward, and a finished phase calls the next one directly. A computer
// keeper who already faces the pitch inside the band can therefore pass from phase 0 to the
// release in a single tick.
void CPlayerState_GK_RunWithBall::Update()
{
    CPlayer* p = m_pPlayer;
    if (PeriodOf(p) == PERIOD_SHOOTOUT)
        return;
    // Checked before any phase runs, because the phases take it for granted that the ball exists
    // and is in his hands.
    if (!m_pFootBall || m_pFootBall->GetCapture() != p) {
        SetComplete(true);
        p->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        return;
    }
    switch (m_iPhase) {
    case 0: TurnToOpTeam(); break;
    case 1: RunToDefault(); break;
    case 2: RunWithBall(); break;
    default: KickOutBall(); break;
    }
}

// Turns one sector a tick on the spot. With Forward() at 12 and a start at 9 he faces 10, 11 and
// 12 on three ticks, and the fourth finds no difference and moves on to the run.
void CPlayerState_GK_RunWithBall::TurnToOpTeam()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (st.behavior != PLAYER_BEHAVIOR_GK_RUN_WITH_BALL) {
        p->SetBehavior(PLAYER_BEHAVIOR_GK_RUN_WITH_BALL);
        m_pFootBall->UpdateBallInfo();
    }
    Stop(st);
    const int d = CVectorHelper::DirDiff(st.direction, Forward());
    if (d > 0) {
        FaceSector(st, st.direction + 1);
    } else if (d < 0) {
        FaceSector(st, st.direction - 1);
    } else {
        m_iPhase = 1;
        RunToDefault();
    }
    m_pFootBall->UpdateBallInfo();
}

void CPlayerState_GK_RunWithBall::RunToDefault()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int x = FrameX();
    // +1 moves him towards his own goal.
    const int towardGoal = p->GKFrameX(1);
    // Once phase 2 is entered this test is not made again; RunByInput then keeps him near the band
    // with its own limits.
    if (x >= kBandNear && x <= kBandDeep) {
        m_iPhase = 2;
        RunWithBall();
        return;
    }
    // Too deep, so he runs out forwards. In the other branch he is too far out and backs up with
    // the backward run, which keeps him facing the opponents while the velocity points at his own
    // goal.
    if (x > kBandDeep) {
        if (st.behavior != PLAYER_BEHAVIOR_GK_RUN_WITH_BALL)
            p->SetBehavior(PLAYER_BEHAVIOR_GK_RUN_WITH_BALL);
        st.targetSpeed = st.runSpeed;
        st.velocity = M3DXVector3(-towardGoal * st.runSpeed, 0, 0);
    } else {
        if (st.behavior != PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL)
            p->SetBehavior(PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL);
        st.targetSpeed = st.runSpeed;
        st.velocity = M3DXVector3(towardGoal * st.runSpeed, 0, 0);
    }
}

void CPlayerState_GK_RunWithBall::RunWithBall()
{
    CPlayer* p = m_pPlayer;
    CInput* input = p->m_pInput;
    // No input means the computer plays him. Phase 3 is set before the call because KickOutBall
    // may return without releasing, and the next Update must then go straight back to it.
    if (!input) {
        m_iPhase = 3;
        KickOutBall();
        return;
    }
    CActionPowerGuage* gauge = input->GetPowerGuage();
    _PowerGuage request = {};
    const bool finished = gauge && gauge->GetPowerGuageResult(&request);
    RunByInput();
    ++m_iHoldCounter;
    const int kind = finished ? request.kind : 0;
    // The gauge is left uncleared on this path, since KickOutBall reads the request again to
    // choose between a throw and a drop kick. When the hold limit expires without a short-pass
    // request, the result is a drop kick.
    if (m_iHoldCounter >= kHumanHoldLimit || kind == POWERGUAGE_LONGPASS || kind == POWERGUAGE_SHORTPASS ||
        kind == POWERGUAGE_SHOOT) {
        m_iPhase = 3;
        KickOutBall();
        return;
    }
    if (finished) {
        // Any other kick keeps the ball in his hands.
        input->ClearCache(1, 1);
        gauge->ClearPowerGuage();
    }
}

// Reduces the 16 input sectors to eight moves (1, 2 and 3 all give 2, while 4 stays 4), removes
// the parts that lead out of the band, then sets speed, facing and velocity. Sector 0 is -z, 4 is
// +x, 8 is +z and 12 is -x; -1 means no direction is held.
void CPlayerState_GK_RunWithBall::RunByInput()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int h = p->m_pInput ? p->m_pInput->GetHoldDirection() : -1;
    const int x = FrameX();
    const int towardGoal = p->GKFrameX(1);
    bool minusZ = h >= 0 && (h >= 13 || h <= 3);
    bool plusZ = h >= 5 && h <= 11;
    bool plusX = h >= 1 && h <= 7;
    bool minusX = h >= 9 && h <= 15;
    // Only the outward part is dropped, so he slides along the limit: past -kSideLimit a held 2
    // (-z with +x) becomes 4, plain +x.
    if (st.position.z < -kSideLimit)
        minusZ = false;
    if (st.position.z > kSideLimit)
        plusZ = false;
    // The move towards the pitch in front of the band, and towards his goal deeper than it.
    const bool plusXOut = towardGoal < 0;
    // Past either edge only the move leading further out is barred, so he can still come back in.
    if (x < kBandNear) {
        if (plusXOut)
            plusX = false;
        else
            minusX = false;
    }
    if (x > kBandDeep) {
        if (plusXOut)
            minusX = false;
        else
            plusX = false;
    }
    int move = -1;
    if (minusZ && plusX)
        move = 2;
    else if (plusX && plusZ)
        move = 6;
    else if (plusZ && minusX)
        move = 10;
    else if (minusX && minusZ)
        move = 14;
    else if (minusZ)
        move = 0;
    else if (plusX)
        move = 4;
    else if (plusZ)
        move = 8;
    else if (minusX)
        move = 12;
    // Uses the flags after the limits were applied, so a barred move does not count. A diagonal
    // towards his own goal counts as backward, a pure sideways move does not.
    const bool backward = (towardGoal > 0 && plusX) || (towardGoal < 0 && minusX);

    st.targetSpeed = st.jogSpeed;
    int target;
    if (move < 0) {
        target = Forward();
        if (st.behavior != PLAYER_BEHAVIOR_GK_STAND_WITH_BALL)
            p->SetBehavior(PLAYER_BEHAVIOR_GK_STAND_WITH_BALL);
        st.targetSpeed = 0;
    } else if (!backward) {
        if (st.behavior != PLAYER_BEHAVIOR_GK_RUN_WITH_BALL)
            p->SetBehavior(PLAYER_BEHAVIOR_GK_RUN_WITH_BALL);
        target = move;
    } else {
        if (st.behavior != PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL)
            p->SetBehavior(PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL);
        // He faces opposite to his movement so that he keeps looking up the pitch: backing along
        // sector 6 he faces 14.
        target = (move + 8) & 15;
    }
    const int facing = FacingOf(p);
    const int targetAngle = target * 4096;
    const int d = CVectorHelper::DegreeDiff(facing, targetAngle);
    // Facing changes by at most one sector a tick. From sector 4 to target 8 he passes 5, 6 and 7
    // and then snaps to 8, while the velocity below already follows the full move from the first
    // tick.
    if (Abs(d) <= 4096) {
        st.direction = static_cast<uint16_t>(target);
    } else {
        const int turned = (facing + (d > 0 ? 4096 : -4096)) & 0xFFFF;
        st.direction = static_cast<uint16_t>(turned / 4096);
    }
    st.velocity = move < 0 ? M3DXVector3() : CVectorHelper::Vec3FromDirAndLen(st.targetSpeed, move);
    // The cast wraps the upper half of the circle: sector 12 gives 49152, stored as -16384, which
    // is the same angle modulo 65536.
    st.facing = static_cast<int16_t>((st.direction & 15) * 4096);
}

// Builds one candidate per team-mate and lets the dribble pool pick among them. Record 0 stays
// zeroed and stands for no decision, which KickOutBall turns into a drop kick.
_CPUDecision CPlayerState_GK_RunWithBall::DoDecision()
{
    _CPUDecision records[11] = {};
    CPlayer* p = m_pPlayer;
    CTeam* team = p->m_pTeam;
    CDribblePool* pool = team ? static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]) : nullptr;
    if (!pool)
        return records[0];
    for (int i = 1; i <= 10; ++i) {
        CPlayer* mate = team->GetPlayer(i);
        if (mate->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        const int o = pool->GetOpPlayerAroundMe(mate, 0);
        const int d = mate->m_Status.BallDistance();
        // Throws are scored between 10752 and 92160 and kicks between 46080 and 140800, so a mate
        // at 60000 can score for both and one at 120000 only for the kick.
        const int throwScore = d > 10752 && d < 92160 ? pool->GetShortPassScore(mate, o) : 0;
        const int kickScore = d > 46080 && d < 140800 ? pool->GetLongPassScore(mate, o) : 0;
        const int sum = throwScore + kickScore;
        if (sum <= 0)
            continue;
        // Draws between the two in proportion to their scores: with 30 for the throw and 10 for
        // the kick, a draw below 30 records a throw (kind 2) and the rest a kick (kind 5).
        const int r = Random(sum);
        if (r < throwScore)
            records[i] = {2, throwScore, mate, mate->m_Status.position};
        else
            records[i] = {5, kickScore, mate, mate->m_Status.position};
    }
    const int chosen = pool->SelectOneDecision(records, 11, 0, 0);
    return chosen >= 0 && chosen < 11 ? records[chosen] : records[0];
}

// Picks the landing point for a drop kick along the sector, caps its distance and starts
// GK_KICKOUT with kind 0.
void CPlayerState_GK_RunWithBall::DropKick(int sector)
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // The long-pass search's own default when it finds nobody.
    M3DXVector3 target = Ground(st.position + CVectorHelper::Vec3FromDirAndLen(kLongPassLength, sector & 15));
    CPlayer* receiver = nullptr;
    p->SelectPassPoint(sector & 15, SELECTPASSPOINT_LONG, 100, &target, &receiver);
    target.y = 0;
    // A receiver close enough to the found point becomes the aim himself, with the ball placed
    // 11000 ahead of him on the side away from this keeper's goal.
    if (receiver && GroundDistance(receiver->m_Status.position, target) < kReceiverNearTarget) {
        target = Ground(receiver->m_Status.position);
        target.x -= p->GKFrameX(kLeadOnReceiver);
    }
    const M3DXVector3 k = Ground(st.position);
    // Shortens the kick along the same line, so a target 200000 away is pulled in to 180224
    // without changing the direction.
    if (GroundDistance(k, target) > kLongestKick) {
        const M3DXVector3 v = target - k;
        target = k + CVectorHelper::Vec3FromCoordinateAndLen(kLongestKick, v.x, v.z);
        target.y = 0;
    }
    FaceSector(st, sector);
    Stop(st);
    _State_Param_GK_KickOut kick = {0, receiver, target};
    p->SetState(PLAYER_STATE_GK_KICKOUT, &kick);
}

void CPlayerState_GK_RunWithBall::KickOutBall()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // The wait applies to the forward run only; standing or backing up he releases at once.
    // Animation time 6144 to 6655 is frame 12, for example.
    if (st.behavior == PLAYER_BEHAVIOR_GK_RUN_WITH_BALL) {
        // He lets go only at a stride of the run.
        const int frame = p->m_Animation.time / 512;
        if (frame != 0 && frame != 12 && frame != 27)
            return;
    }
    const int forward = Forward();
    const bool plusEnd = forward == 12;
    CInput* input = p->m_pInput;
    if (!input) {
        const _CPUDecision d = DoDecision();
        // Only a throw uses the chosen team-mate. A kind 5 decision falls through to DropKick,
        // which searches for its own receiver.
        if (d.kind == 2 && d.param && GroundDistance(d.point, st.position) <= kThrowRange) {
            const M3DXVector3 target = Ground(d.point);
            const int kind = GroundDistance(target, st.position) < kShortThrow ? 2 : 1;
            _State_Param_GK_KickOut kick = {kind, d.param, target};
            p->SetState(PLAYER_STATE_GK_KICKOUT, &kick);
            return;
        }
        // Gives the forward sector or the one before it: 11 or 12 at the +x end, 3 or 4 at the
        // other.
        DropKick((forward - 1 + Random(2)) & 15);
        return;
    }
    CActionPowerGuage* gauge = input->GetPowerGuage();
    _PowerGuage request = {};
    if (gauge) {
        gauge->GetPowerGuageResult(&request);
        gauge->ClearPowerGuage();
    }
    int s = p->GetInputCachedDirection();
    if (request.kind == POWERGUAGE_SHORTPASS) {
        if (s < 0)
            s = st.direction & 15;
        // Keeps the throw from going towards his own goal or straight sideways. At the +x end 1 to
        // 7 are reversed (4 becomes 12), 8 becomes 10 and 0 becomes 14; the other end does the
        // reverse.
        if (plusEnd)
            s = s >= 1 && s <= 7 ? s + 8 : s == 8 ? 10 : s == 0 ? 14 : s;
        else
            s = s >= 9 && s <= 15 ? s - 8 : s == 8 ? 6 : s == 0 ? 2 : s;
        // This default lies below kShortThrow, so if the search leaves it alone the throw is a
        // short one.
        M3DXVector3 target = Ground(st.position + CVectorHelper::Vec3FromDirAndLen(kShortPassLength, s));
        CPlayer* receiver = nullptr;
        p->SelectPassPoint(s, SELECTPASSPOINT_SHORT, 100, &target, &receiver);
        target.y = 0;
        const int kind = GroundDistance(target, st.position) < kShortThrow ? 2 : 1;
        _State_Param_GK_KickOut kick = {kind, receiver, target};
        p->SetState(PLAYER_STATE_GK_KICKOUT, &kick);
        return;
    }
    // Without a held direction he kicks straight ahead. Sideways input is narrowed to one sector
    // beside that: at the +x end 5 to 11 give 11, and 13 to 3 give 13.
    if (s < 0)
        s = forward;
    else if (s >= 5 && s <= 11)
        s = plusEnd ? 11 : 5;
    else if (s >= 13 || s <= 3)
        s = plusEnd ? 13 : 3;
    DropKick(s);
}

// ---- GK_KICKOUT ----

void CPlayerState_GK_KickOut::Start(void* param)
{
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // Copied by value, because the callers pass a record on their own stack.
    m_Param = *static_cast<_State_Param_GK_KickOut*>(param);
    // He counts as the last kicker from the start of the animation, while pPrevBallOwner is set
    // only when the ball leaves him.
    if (p->m_pShareStatus)
        p->m_pShareStatus->pLastKicker = p;
    const M3DXVector3 k = Ground(st.position);
    m_iThrowDirection = m_Param.pReceiver ? DirTo(k, m_Param.pReceiver->m_Status.position) : st.direction & 15;
    int behavior;
    if (m_Param.kind == 0) {
        behavior = PLAYER_BEHAVIOR_GK_KICK_OUT;
        st.targetSpeed = st.jogSpeed;
    } else {
        const bool left = CVectorHelper::DirDiff(st.direction, m_iThrowDirection) < 0;
        if (m_Param.kind == 1)
            behavior = left ? PLAYER_BEHAVIOR_GK_THROW_BALL : PLAYER_BEHAVIOR_GK_THROW_BALL_M;
        else
            behavior = left ? PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT : PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT_M;
        st.targetSpeed = st.walkSpeed;
    }
    p->SetBehavior(behavior);
    if (m_pFootBall)
        m_pFootBall->UpdateBallInfo();
    m_iEndFrame = p->GetActionFrames(p->m_Animation.action) - 1;
    m_iTicks = m_iFrame = m_iPrevFrame = 0;
    _PlayerKeyFrameInfo key;
    GetPlayerKeyFrameInfo(behavior, &key);
    m_iContactFrame = key.nKeyFrame;
    // This velocity carries him through the run-up, as Update leaves it alone until the contact.
    st.velocity = CVectorHelper::Vec3FromDirAndLen(st.targetSpeed, st.direction & 15);
    m_iTargetAngle = AngleTo(k, m_Param.target);
    // Spreads the turn to the target over the frames before the contact; a contact frame of 0
    // would otherwise divide by zero. A difference of 8192 over 20 frames gives 409 a step, the
    // remainder being dropped.
    m_iTurnStep = CVectorHelper::DegreeDiff(FacingOf(p), m_iTargetAngle) / (m_iContactFrame != 0 ? m_iContactFrame : 1);
}

void CPlayerState_GK_KickOut::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    CFootBall* ball = m_pFootBall;
    const int t = p->GetTickTimeOffset();

    // He stays inside his penalty area.
    if (st.position.z < -50432)
        st.position.z = -50432;
    if (st.position.z > 50432)
        st.position.z = 50432;
    // The mapping is used both ways here, from pitch to frame x and back, so GKFrameX has to be
    // its own inverse. The limit lies 10240 outside the band's near edge, which leaves room for
    // the run-up.
    if (p->GKFrameX(st.position.x) < 92160)
        st.position.x = p->GKFrameX(92160);

    // An animation frame lasts 50 time units, and the half tick on each side selects the tick
    // nearest the contact. A tie can match twice: for contact frame 10 and ticks of 40, both 480
    // and 520 lie within 20 of 500, and the ownership test is what bars a second release.
    if (Abs(m_iTicks - m_iContactFrame * 50) <= (t >> 1)) {
        if (ball && p->IsBallOwner()) {
            // A short throw looks for its receiver again in the direction he faces now. The one
            // chosen at the start is replaced even when the new search finds nobody; the other
            // kinds keep their original target.
            if (m_Param.kind == 2) {
                CPlayer* receiver = nullptr;
                p->SelectPassPoint(st.direction & 15, SELECTPASSPOINT_SHORT, 100, &m_Param.target, &receiver);
                m_Param.pReceiver = receiver;
                m_Param.target.y = 0;
            }
            if (m_Param.kind == 0)
                ball->SetBallOutTo(FOOTBALLSTATE_LONGPASS, m_Param.target.x, m_Param.target.z, 0, 0, 0, 1);
            else
                ball->SetBallOutTo(FOOTBALLSTATE_PASS, m_Param.target.x, m_Param.target.z, 0, 0, 0, 0);
            p->LoseBall();
            if (p->m_pShareStatus)
                p->m_pShareStatus->pPrevBallOwner = p;
            if (CPlayer* receiver = m_Param.pReceiver) {
                receiver->SetBallReceiver();
                // The receiver's direction to the ball, reversed, points from the keeper to him: 4
                // becomes 12.
                st.direction = static_cast<uint16_t>((receiver->m_Status.BallDirection() + 8) & 15);
            }
        }
        Stop(st);
    }
    if (m_iFrame < m_iContactFrame) {
        st.facing = static_cast<int16_t>((FacingOf(p) + m_iTurnStep) & 0xFFFF);
        st.direction = static_cast<uint16_t>(FacingOf(p) / 4096);
    }
    m_iPrevFrame = m_iFrame;
    // Time advances after the contact test, so the first update tests time 0 and a contact at
    // frame 0 is not skipped.
    m_iTicks += t;
    m_iFrame = m_iTicks / 50;
    if (m_iFrame >= m_iEndFrame) {
        SetComplete(true);
        p->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    }
}
