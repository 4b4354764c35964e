// The keeper's saves (GK_SAVE): moving the body so the hands meet the ball, catching or parrying
// it, the body blocking it, diving at the owner's feet, and getting up or saving again.
#include "match/player/Player.h"

#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

#include <cstdint>
#include <utility>

using namespace playerlocal;

namespace {

// Ground speed that splits slow balls from hard ones. Below it CanTouchBall gives the hands a
// wider box; above it a parry uses the other sound, and a ward block also plays a stream.
constexpr int kFastBall = 1400;

// These saves take their own path in UpdateSave: no hand test and no change of height, only the
// body standing in the ball's way.
bool IsWard(int b)
{
    return b == PLAYER_BEHAVIOR_GK_SAVE_WARD_M || b == PLAYER_BEHAVIOR_GK_SAVE_WARD ||
           b == PLAYER_BEHAVIOR_GK_SAVE_DOWN_M || b == PLAYER_BEHAVIOR_GK_SAVE_DOWN;
}

// Both tests are ranges, so they depend on the order of the enumerators. A behavior inserted
// between the ends of either range becomes a side dive everywhere this is asked.
bool IsSideDive(int b)
{
    return (b >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN) ||
           (b >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE);
}

// Behaviors that hold the ball at whatever speed it comes, because IsOutOfHandNeeded skips its
// handling test for them. The local catchType in UpdateSave is a different set, which includes
// SAVE_UP and leaves out the rush-outs.
bool IsCatchType(int b)
{
    return b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M || b == PLAYER_BEHAVIOR_GK_RUSH_OUT ||
           b == PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND || b == PLAYER_BEHAVIOR_GK_CATCHBALL ||
           b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID;
}

// Used to choose the tackleKind handed to an owner he runs into. The last test is a range and
// follows the enumerator order.
bool IsLowDive(int b)
{
    return b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M || b == PLAYER_BEHAVIOR_GK_RUSH_OUT ||
           b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN ||
           (b >= PLAYER_BEHAVIOR_GK_SAVE_DOWN_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE);
}

// Saves that fall to his left (the mirrored ones) turn a quarter to the left at the end.
bool FallsLeft(int b)
{
    // The BACK_HIGH pair is reversed against the others: here the plain behavior falls left and
    // the _M one falls right.
    return b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M ||
           b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M ||
           b == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M ||
           b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M;
}

// Not the opposite of FallsLeft: wards, standing catches and SAVE_UP are in neither, so they get
// no quarter turn when they end.
bool FallsRight(int b)
{
    return b == PLAYER_BEHAVIOR_GK_RUSH_OUT || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP ||
           b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN ||
           b == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE ||
           b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE;
}

// Sector d moved by `by`, held at the sideways sector 8 rather than crossing it and kept in 0..15.
int DeflectSector(int d, int by)
{
    // With d = 5 and by = 5 the sum 10 has crossed 8 and becomes 8; with d = 12 and by = -5 the
    // sum 7 becomes 8 too. Starting at 8 exactly nothing is held, so 8 + 5 gives 13.
    int r = d + by;
    if ((d < 8 && r > 8) || (d > 8 && r < 8))
        r = 8;
    // Past either end the result is held at 0, not wrapped: 14 + 5 = 19 gives 0, and so does 2 - 5
    // = -3.
    if (r < 0 || r >= 16)
        r = 0;
    return r;
}

// Whether the segment a..b meets the box of half-size r around the origin: the part of the
// segment inside each axis' slab is clipped in exact fractions of its length.
bool SegmentMeetsBox(const M3DXVector3& a, const M3DXVector3& b, int r)
{
    // Entry and exit as fractions num / den of the way from a to b (den > 0).
    int64_t inNum = 0, inDen = 1, outNum = 1, outDen = 1;
    // Coordinates on the pitch pass 134000, so a product of two of them does not fit in 32 bits.
    // The comparisons below multiply such values, hence 64 bits throughout.
    const int64_t from[3] = {a.x, a.y, a.z};
    const int64_t to[3] = {b.x, b.y, b.z};
    for (int k = 0; k < 3; ++k) {
        const int64_t d = to[k] - from[k];
        // The segment runs parallel to this slab, so it lies wholly inside or wholly outside.
        // Handling it here also keeps zero out of the denominators.
        if (d == 0) {
            if (from[k] < -r || from[k] > r)
                return false;
            continue;
        }
        // from + t d = -r and = +r, ordered so that lo <= hi.
        int64_t loNum = -r - from[k], hiNum = r - from[k], den = d;
        // A negative direction is flipped so that the cross-multiplied comparisons keep their
        // sense. From 3000 to -1000 with r = 1100, d is -4000 and the bounds are -4100 and -1900;
        // after the flip and swap he enters at 1900/4000 and leaves at 4100/4000.
        if (den < 0) {
            den = -den;
            loNum = -loNum;
            hiNum = -hiNum;
            std::swap(loNum, hiNum);
        }
        // Keeps the latest entry of the three axes. Both denominators are positive, so the
        // fractions can be compared without dividing; the starting values 0/1 and 1/1 limit the
        // result to the segment itself.
        if (loNum * inDen > inNum * den) {
            inNum = loNum;
            inDen = den;
        }
        if (hiNum * outDen < outNum * den) {
            outNum = hiNum;
            outDen = den;
        }
        // Entry after exit means the slabs are never all occupied at the same time. Equal
        // fractions are a touch at one point and count as a meeting.
        if (inNum * outDen > outNum * inDen)
            return false;
    }
    return true;
}

} // namespace

bool CPlayerState_GK_Save::IsWardOrLowBlock() const { return IsWard(Behavior()); }

// Without a ball this reads 0, which is below the speeds at which the body blocks or the hands
// give way.
int CPlayerState_GK_Save::BallSpeed() const { return m_pFootBall ? GroundSpeedOf(m_pFootBall) : 0; }

// Turns the chosen save into a timetable: the frame he starts moving, the frame by which he should
// be there, and the ground and height steps between them. UpdateSave then plays it against the
// clock. A null param leaves the state as it was.
void CPlayerState_GK_Save::Start(void* param)
{
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = *static_cast<_State_Param_GK_Save*>(param);
    const _PlayerKeyFrameInfo& key = m_Param.keyFrame;
    const int b = key.nBehavior;
    m_bDone = 0;
    m_bGettingUp = 0;
    m_bOwnerChecked = 0;
    m_bReflected = 0;
    // With no hand position from this save yet, CanTouchBall skips its test along the ball's way.
    // Otherwise the first tick would sweep from where the hands were in an earlier save.
    m_bHandSet = m_bHandKnown = 0;
    p->m_iGKCrossIntercept = 0;
    m_iVerticalStep = 0;
    m_iTicks = m_iFrame = m_iPrevFrame = 0;
    m_iGetUpTurn = 0;
    m_iEndFrame = p->GetActionFrames(GetPlayerActionFromBehavior(b)) - 1;

    const int c = key.nKeyFrame;
    // Frame by which the approach to the ball must be finished, at the latest the key frame c.
    int limit;
    switch (b) {
    case PLAYER_BEHAVIOR_GK_RUSH_OUT_M:
    case PLAYER_BEHAVIOR_GK_RUSH_OUT:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE: limit = 5; break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW:
    case PLAYER_BEHAVIOR_GK_SAVE_UP:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE: limit = 3; break;
    case PLAYER_BEHAVIOR_GK_CATCHBALL:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE: limit = c - 1; break;
    case PLAYER_BEHAVIOR_GK_CATCHBALL_MID: limit = 2; break;
    default: limit = c; break;
    }
    // Held in 0..c. A side-down save with its key at 4 gets 4 rather than 5, and CATCHBALL with
    // its key at 0 gets 0 rather than -1.
    m_iLimitFrame = limit > c ? c : limit < 0 ? 0 : limit;

    // A reference, so the height limits below are written back into m_Param. UpdateSave reads that
    // same height again for the rise and the fall.
    M3DXVector3& off = m_Param.contactOffset;
    if (IsWard(b)) {
        // A ward takes the whole ground offset as its velocity, without sharing it over frames or
        // capping it at his running speed. UpdateSave stops him when the time is up.
        m_Move = Ground(off);
        m_iStartFrame = 0;
        st.targetSpeed = m_Move.Length();
        st.velocity = m_Move;
    } else {
        if (off.y > key.nHigh)
            off.y = key.nHigh;
        // Low saves stay on the ground: a ball above it must not lift the body. An offset at or
        // below zero is left alone.
        if (off.y > 0 && (b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M || b == PLAYER_BEHAVIOR_GK_RUSH_OUT ||
                          b == PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M ||
                          b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN ||
                          (b >= PLAYER_BEHAVIOR_GK_SAVE_DOWN_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE)))
            off.y = 0;
        // Frames he spends on the take-off before the body travels. UpdateSave sets him moving
        // when the clock reaches this frame; 0 means he moves at once.
        switch (b) {
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE: m_iStartFrame = 2; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE: m_iStartFrame = 5; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M:
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW: m_iStartFrame = 3; break;
        default: m_iStartFrame = 0; break;
        }
        const M3DXVector3 ground = Ground(off);
        // Shares the distance over the frames from start to limit. A RIGHT_JUMP with its key at 8
        // starts at 3 and has limit 8, so an offset of 5000 becomes 1000 a frame. When no frames
        // lie between, as for RIGHT_LOW with start and limit both 3, the whole offset is one step.
        if (m_iStartFrame < m_iLimitFrame && m_iStartFrame != c)
            m_Move = ground / (m_iLimitFrame - m_iStartFrame);
        else
            m_Move = ground;
        // The cap keeps the direction but shortens the step, so a contact point too far away is
        // not fully reached.
        if (m_Move.Length() > st.runSpeed)
            m_Move = CVectorHelper::Vec3FromCoordinateAndLen(st.runSpeed, m_Move.x, m_Move.z);
        m_Move.y = 0;
        if (m_iStartFrame > 0) {
            Stop(st);
        } else {
            // The rise ends a frame before the limit and takes at least one frame, so the division
            // is never by zero. SAVE_UP with limit 3 and a height of 1600 climbs 800 a frame.
            const int rise = m_iLimitFrame - 1 > 1 ? m_iLimitFrame - 1 : 1;
            m_iVerticalStep = c < 2 ? off.y : off.y / rise;
            st.targetSpeed = m_Move.Length();
            st.velocity = m_Move;
        }
    }
    p->SetBehavior(b);
    // The opponent he may run into during this save. With nobody on the ball it is the first
    // active opponent in list order within 1200 of it, not the nearest. CheckCollideWithBallOwner
    // later acts only if that player really has the ball.
    m_pOwner = OwnerOf(p);
    if (!m_pOwner && p->m_pOpTeam) {
        for (int i = 0; i <= 10; ++i) {
            CPlayer* o = p->m_pOpTeam->GetPlayer(i);
            if (o->m_iControlMode != CONTROL_MODE_OFF && o->m_Status.BallDistance() < 1200) {
                m_pOwner = o;
                break;
            }
        }
    }
}

// Each call moves the current hand into m_PrevHand, so the calls must stay in order. UpdateSave
// calls this once, then CanTouchBall sweeps from last tick's hand. CheckReflectBall may call it
// again afterwards, which is harmless to the sweep only because it comes later.
void CPlayerState_GK_Save::CalculateHandPosition()
{
    m_PrevHand = m_Hand;
    m_bHandKnown = m_bHandSet;
    m_bHandSet = 1;
    // The player's animation steps at the start of every tick, before the states run; this
    // state's clock steps only after its update. The hands are taken at the step the animation
    // shows now, one on from the clock, or they would lag a step behind the dive the ball meets.
    const int shown = (m_iTicks + m_pPlayer->GetTickTimeOffset()) / 50;
    M3DXVector3 hand;
    m_pPlayer->GetGKHandPosByBehavior(&hand, Behavior(), shown, 0);
    m_Hand = m_pStatus->position + TurnByFacing(hand, FacingOf(m_pPlayer));
}

// Looks at the ball's position, then at its buffered position for the current frame, and last at
// its whole way over the tick. Any one of them inside the hand box is enough.
bool CPlayerState_GK_Save::CanTouchBall()
{
    const CFootBall* ball = m_pFootBall;
    // A slow ball can be gathered from further off: half-size 1612 instead of 1100.
    const int r = BallSpeed() < kFastBall ? 1100 + 512 : 1100;
    auto inBox = [&](const M3DXVector3& q) {
        return Abs(q.x - m_Hand.x) <= r && Abs(q.y - m_Hand.y) <= r && Abs(q.z - m_Hand.z) <= r;
    };
    if (inBox(ball->m_Position))
        return true;
    if (ball->m_eState != FOOTBALLSTATE_NONE && ball->m_Buffer.frameCount > 0) {
        // The current frame can have run past the end of the buffer, so the index is held at the
        // last stored position.
        const int f = ball->m_Buffer.currentFrame < ball->m_Buffer.frameCount ? ball->m_Buffer.currentFrame : ball->m_Buffer.frameCount - 1;
        if (inBox(ball->m_Buffer.pos[f]))
            return true;
    }
    // A hard shot travels further in one tick than the box is wide: it must not pass through the
    // hands between two looks. The ball's way over this tick, seen from the moving hand, is
    // tested against the same box.
    if (ball->m_eState == FOOTBALLSTATE_NONE || !m_bHandKnown)
        return false;
    // Taking the hand away from each end puts the hand at the origin, where SegmentMeetsBox
    // expects it. A ball going from -2000 to 2500 relative to the hand misses a box of 1100 at
    // both ends, yet it is caught by the sweep.
    const M3DXVector3 from = ball->m_PrevPosition - m_PrevHand;
    const M3DXVector3 to = ball->m_Position - m_Hand;
    return SegmentMeetsBox(from, to, r);
}

// Returns 0 when the ball sticks and 2 when it must be parried. The parrying behaviors decide it
// by themselves; otherwise speed is weighed against handling, and below 800 the ball is held.
int CPlayerState_GK_Save::IsOutOfHandNeeded(int speed)
{
    const int b = Behavior();
    if (b >= PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE)
        return 2;
    if (speed > 799 && !IsCatchType(b)) {
        int a = m_pPlayer->GetAbility(ABILITY_HANDLING);
        a = a < 60 ? 60 : a > 99 ? 99 : a;
        // Maps handling 60..99 onto 0..300 of extra speed he can hold. At 80 it gives 153: up to
        // 2053 he holds the ball, from 2353 he parries it, and at 2203 the chance is 50 in 100.
        const int q = (a * 300 - 18000) / 39;
        if (speed >= q + 2200)
            return 2;
        if (speed > q + 1900 && Random(100) < (speed - q - 1900) * 100 / 300)
            return 2;
    }
    return 0;
}

// Closes the save for further touches and credits it to him. Catches, parries and body blocks all
// end here; after a parry the caller does it, since ProcessOutOfHand does not.
void CPlayerState_GK_Save::Touched()
{
    m_bDone = 1;
    CPlayer* p = m_pPlayer;
    if (p->m_pTeam)
        p->m_pTeam->IncOnFieldPlyScoreInfo(p->m_iIndex, PLYSCORE_SAVE);
}

// Sends the ball away from him, with its course decided by the behavior and the speed it came at.
// Only the first call in a save has effect, so hands and body cannot both deflect the same ball.
void CPlayerState_GK_Save::ProcessReflectBall(int speed, int fromBody)
{
    if (m_bReflected)
        return;
    m_bReflected = 1;
    CPlayer* p = m_pPlayer;
    CFootBall* ball = m_pFootBall;
    // Noted before the ball is taken and released, so the test for a shot below uses the state in
    // which it arrived.
    const int kind = ball->m_eState;
    p->GetBall();
    p->LoseBall();
    PlaySFX(p, speed <= kFastBall ? 1 : 0);
    if (p->GetTeamID() == 0)
        PlaySFX(p, 141);
    const int b = Behavior();
    if (b == PLAYER_BEHAVIOR_GK_SAVE_WARD_M || b == PLAYER_BEHAVIOR_GK_SAVE_WARD ||
        b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID || b == PLAYER_BEHAVIOR_GK_SAVE_DOWN_M ||
        b == PLAYER_BEHAVIOR_GK_SAVE_DOWN) {
        if (speed > kFastBall)
            PlayStream(p, 58 + Random(1));
    } else {
        PlayStream(p, 115 + Random(1));
    }
    if (kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LOBSHOOT)
        p->m_iGKReplayCounter = 0;

    // The body turns the ball aside by three sectors and the hands by five, out of sixteen.
    const int n = fromBody ? 3 : 5;
    const int d = m_pStatus->direction & 15;
    const M3DXVector3 at = Ground(ball->m_Position);
    auto deflect = [&](int kindOut, const M3DXVector3& to, int apex, int down) {
        ball->SetBallOutTo(static_cast<FOOTBALLSTATE>(kindOut), to.x, to.z, 0, 0, apex, down);
    };
    switch (b) {
    case PLAYER_BEHAVIOR_GK_RUSH_OUT_M:
    case PLAYER_BEHAVIOR_GK_RUSH_OUT: {
        // A rush-out sends the ball a fixed 10800 away, however hard it came.
        const int s = DeflectSector(d, b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M ? -n : n);
        deflect(FOOTBALLSTATE_REFLECT, at + CVectorHelper::Vec3FromDirAndLen(10800, s), 0, 0);
        break;
    }
    case PLAYER_BEHAVIOR_GK_SAVE_UP:
    case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M:
    case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH: {
        // The ball carries on over him, to the sector opposite his own. At speed 1500 it goes 9000
        // behind, with an apex of 13500 for SAVE_UP and 15000 for the BACK_HIGH pair.
        const M3DXVector3 to = at + CVectorHelper::Vec3FromDirAndLen(6 * speed, (d + 8) & 15);
        const int apex = (b == PLAYER_BEHAVIOR_GK_SAVE_UP ? 5 : 6) * speed + 6000;
        deflect(FOOTBALLSTATE_REFLECT_OVERHEAD, to, apex, 0);
        break;
    }
    case PLAYER_BEHAVIOR_GK_CATCHBALL_MID: {
        // The ball drops at his feet.
        const M3DXVector3 front = Ground(m_pStatus->position) + CVectorHelper::Vec3FromDegreeAndLen(2200, FacingOf(p));
        // Set to chest-like height first, because the drop to the point 2200 ahead starts from the
        // ball's own position.
        ball->m_Position.y = 3500;
        deflect(FOOTBALLSTATE_REFLECT, front, 0, 1300);
        break;
    }
    case PLAYER_BEHAVIOR_GK_SAVE_WARD_M:
    case PLAYER_BEHAVIOR_GK_SAVE_WARD:
    case PLAYER_BEHAVIOR_GK_SAVE_DOWN_M:
    case PLAYER_BEHAVIOR_GK_SAVE_DOWN: {
        if (b == PLAYER_BEHAVIOR_GK_SAVE_DOWN_M || b == PLAYER_BEHAVIOR_GK_SAVE_DOWN)
            ball->m_Position.y = 0;
        // Unlike DeflectSector this wraps around: sector 1 less 3 is 14.
        const int s =
            (d + ((b == PLAYER_BEHAVIOR_GK_SAVE_WARD_M || b == PLAYER_BEHAVIOR_GK_SAVE_DOWN_M) ? -3 : 3)) & 15;
        if (s == 0 || s == 8) {
            // Along the goal line the ball must not end up behind it.
            if (ball->m_Position.x > 133668)
                ball->m_Position.x = 133668;
            if (ball->m_Position.x < -133668)
                ball->m_Position.x = -133668;
        }
        // The rebound keeps a tenth of the incoming speed, so 1400 comes back at 140. It is passed
        // as a velocity, where the other cases pass a target point.
        M3DXVector3 v = CVectorHelper::Vec3FromDirAndLen(speed / 10, s);
        ball->SetBallOutTo_Reflect_Hit(nullptr, &v);
        break;
    }
    default: {
        // Saves that are not side dives send the ball straight ahead. The distance grows with the
        // speed: 1500 gives 30000.
        int s = d;
        if (IsSideDive(b))
            s = DeflectSector(d, FallsLeft(b) ? -n : n);
        deflect(FOOTBALLSTATE_REFLECT, at + CVectorHelper::Vec3FromDirAndLen(20 * speed, s), 0, 0);
        break;
    }
    }
}

// The ball is first put at the hands, since ProcessReflectBall measures most of its targets from
// the ball's position. It leaves the score to its caller.
void CPlayerState_GK_Save::ProcessOutOfHand(int speed)
{
    CFootBall* ball = m_pFootBall;
    M3DXVector3 at = m_Hand;
    // 100 towards the pitch.
    at.x += at.x > 0 ? -100 : 100;
    ball->m_Position = at;
    ProcessReflectBall(speed, 0);
}

// Unlike ProcessOutOfHand this leaves the ball where it met him and calls Touched itself.
void CPlayerState_GK_Save::ProcessCollideBody(int speed)
{
    ProcessReflectBall(speed, 1);
    const int b = Behavior();
    if (b == PLAYER_BEHAVIOR_GK_CATCHBALL || b == PLAYER_BEHAVIOR_GK_SAVE_WARD_M || b == PLAYER_BEHAVIOR_GK_SAVE_WARD ||
        b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID || b == PLAYER_BEHAVIOR_GK_SAVE_DOWN_M ||
        b == PLAYER_BEHAVIOR_GK_SAVE_DOWN) {
        // Off the body it leaves at once rather than passing through him.
        CFootBall* ball = m_pFootBall;
        // Steps on only if another buffered frame exists, so the position is not read past the
        // end.
        if (ball->m_eState != FOOTBALLSTATE_NONE && ball->m_Buffer.currentFrame + 1 < ball->m_Buffer.frameCount) {
            ++ball->m_Buffer.currentFrame;
            ball->m_Position = ball->m_Buffer.pos[ball->m_Buffer.currentFrame];
        }
    }
    Touched();
}

// Drops the ball onto the line a..b, which stands for a part of the body, and checks on each axis
// that it lies within a box around that nearest point. Side dives also try the ball's position one
// frame ahead.
bool CPlayerState_GK_Save::CheckCanBodyCollideBall(M3DXVector3* a, M3DXVector3* b)
{
    const CFootBall* ball = m_pFootBall;
    const int be = Behavior();
    // Adjusts the half-size of 1100 by posture: 1250 for mid catches and low blocks, 1300 for
    // standing catches and wards, 900 for the rest.
    const int r = be == PLAYER_BEHAVIOR_GK_CATCHBALL_MID || be == PLAYER_BEHAVIOR_GK_SAVE_DOWN_M ||
                          be == PLAYER_BEHAVIOR_GK_SAVE_DOWN
                      ? 150
                  : be == PLAYER_BEHAVIOR_GK_CATCHBALL || be == PLAYER_BEHAVIOR_GK_SAVE_WARD_M ||
                          be == PLAYER_BEHAVIOR_GK_SAVE_WARD
                      ? 200
                      : -200;
    const int box = 1100 + r;
    auto touches = [&](const M3DXVector3& q) {
        const M3DXVector3 ab = *b - *a, aq = q - *a;
        const int64_t len2 = static_cast<int64_t>(ab.x) * ab.x + static_cast<int64_t>(ab.y) * ab.y + static_cast<int64_t>(ab.z) * ab.z;
        // With both ends at one point there is no line to project onto, and the divisions below
        // would be by zero.
        if (len2 == 0)
            return false;
        const int64_t dot = static_cast<int64_t>(aq.x) * ab.x + static_cast<int64_t>(aq.y) * ab.y + static_cast<int64_t>(aq.z) * ab.z;
        // A ball whose foot falls beyond either end is not a touch, even if it is close to that
        // end.
        if (dot < 0 || dot > len2)
            return false;
        const M3DXVector3 S(static_cast<int32_t>(a->x + ab.x * dot / len2), static_cast<int32_t>(a->y + ab.y * dot / len2),
                            static_cast<int32_t>(a->z + ab.z * dot / len2));
        return Abs(S.x - q.x) <= box && Abs(S.y - q.y) <= box && Abs(S.z - q.z) <= box;
    };
    if (touches(ball->m_Position))
        return true;
    if (IsSideDive(be) && ball->IsBallMoving()) {
        // The look ahead is only for a ball within 5999 that is not moving away from him.
        // Otherwise a ball that has already gone by could still bounce off him.
        const M3DXVector3 toKeeper = Ground(m_pStatus->position - ball->m_Position);
        const bool coming = M3DXVector3::Dot(toKeeper, Ground(ball->m_Velocity)) >= 0;
        if (m_pStatus->BallDistance() <= 5999 && coming) {
            M3DXVector3 next;
            ball->GetFutureFramePos(1, &next);
            return touches(next);
        }
    }
    return false;
}

// Tests the body as one or two lines and, on a hit, deflects the ball and ends the save's touches.
// Returns whether it did so.
bool CPlayerState_GK_Save::CheckReflectBall()
{
    const int b = Behavior();
    if (m_bDone || m_bGettingUp || (b == PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND && m_iFrame < m_Param.keyFrame.nKeyFrame))
        return false;
    const _PlayerStatus& st = *m_pStatus;
    M3DXVector3 feet = st.position;
    // After frame 4 of a ward the body leans forward, so its line is moved 500 ahead of his
    // position.
    if ((b == PLAYER_BEHAVIOR_GK_SAVE_WARD_M || b == PLAYER_BEHAVIOR_GK_SAVE_WARD) && m_iFrame > 4)
        feet += CVectorHelper::Vec3FromDirAndLen(500, st.direction & 15);
    M3DXVector3 top =
        feet +
        M3DXVector3(0, b == PLAYER_BEHAVIOR_GK_CATCHBALL || b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID ? 5100 : 4000, 0);
    bool hit;
    // A stretched body is not upright, so the line from his position to his hands is tried as well
    // as the standing one.
    if (IsSideDive(b) || b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M || b == PLAYER_BEHAVIOR_GK_RUSH_OUT) {
        M3DXVector3 body = st.position;
        CalculateHandPosition();
        M3DXVector3 hand = m_Hand;
        hit = CheckCanBodyCollideBall(&body, &hand) || CheckCanBodyCollideBall(&feet, &top);
    } else {
        hit = CheckCanBodyCollideBall(&feet, &top);
    }
    const int speed = BallSpeed();
    // A ball at 299 or slower does not bounce off him.
    if (!hit || speed <= 299)
        return false;
    ProcessCollideBody(speed);
    return true;
}

// Handles the keeper running into the opponent on the ball, at most once a save. It does nothing
// if the ball has changed owner since Start noted him, or if he is a teammate.
void CPlayerState_GK_Save::CheckCollideWithBallOwner()
{
    CPlayer* p = m_pPlayer;
    CPlayer* owner = m_pOwner;
    if (m_bOwnerChecked || !owner || OwnerOf(p) != owner || owner->m_pTeam == p->m_pTeam)
        return;
    const int b = Behavior();
    bool hit = false;
    const _PlayerKeyFrameInfo& key = m_Param.keyFrame;
    if (b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M || b == PLAYER_BEHAVIOR_GK_RUSH_OUT || IsWard(b)) {
        hit = owner->CheckCanCollidePoint(m_pStatus->position, 2400, 0, 0, key.nLow, key.nHigh);
    } else if (b == PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND) {
        hit = owner->CheckCanCollidePoint(m_pStatus->position, 2400, 0, 0, 0, 4000);
    } else if (m_iFrame > m_iLimitFrame && m_Hand.y >= -99 && m_Hand.y <= 399) {
        const M3DXVector3 hand = Ground(m_Hand), keeper = Ground(m_pStatus->position), o = Ground(owner->m_Status.position);
        if (ShadowSide(hand, keeper, o) == 0) {
            const M3DXVector3 S = Ground(ShadowPoint(hand, keeper, o));
            if (GroundDistance(S, o) <= 2399 && m_pFootBall)
                m_pFootBall->PutDownFootball(S.x, S.z);
        }
    }
    if (!hit)
        return;
    m_bOwnerChecked = 1;
    // The ball is lost even when he is already in the FOOL command; only the command is not given
    // a second time.
    owner->LoseBall();
    if (owner->m_Status.command == PLAYER_COMMAND_FOOL)
        return;
    _Cmd_Param_Fool fool = {};
    fool.tackleKind = IsLowDive(b) ? 1 : 0;
    fool.pOffender = p;
    // Tells whether the keeper had touched the ball before the contact. For wards the block is
    // tested first in the same tick, so a touch in that tick already counts.
    fool.ballWon = m_bDone;
    fool.hitDirection = static_cast<uint16_t>(DirTo(owner->m_Status.position, m_pStatus->position));
    owner->SetCommand(PLAYER_COMMAND_FOOL, &fool);
}

// Clears the planned step as well as the present motion, which Stop alone leaves in m_Move.
void CPlayerState_GK_Save::StandStill()
{
    m_Move = M3DXVector3();
    Stop(*m_pStatus);
}

// Restarts the clock for the get-up, so from here UpdateSave takes its short path. With the ball
// in hand he uses a different animation and does not turn.
void CPlayerState_GK_Save::StartGetUp()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const bool holding = m_pFootBall && m_pFootBall->GetCapture() == p;
    const int b = holding ? PLAYER_BEHAVIOR_GK_UP_TO_STAND : PLAYER_BEHAVIOR_GET_UP;
    p->SetBehavior(b);
    m_bGettingUp = 1;
    StandStill();
    st.position.y = 0;
    m_iVerticalStep = 0;
    // Read after SetBehavior, because the length is that of the get-up action now playing.
    m_iEndFrame = p->GetActionFrames(p->m_Animation.action) - 1;
    m_iTicks = m_iFrame = m_iPrevFrame = 0;
    m_iGetUpTurn = 0;
    // Guards the division for an action of a single frame. A quarter turn of 16384 over 16 frames
    // is 1024 a frame.
    if (!holding && m_iEndFrame > 0) {
        // He turns to the ball evenly over the get-up.
        m_iGetUpTurn = CVectorHelper::DegreeDiff(FacingOf(p), st.BallAngle() & 0xFFFF) / m_iEndFrame;
    }
}

// Any non-zero answer sends him out again, 2 being passed on as ordered. Otherwise he heads for
// the place his goalkeeping needs, through the GK_RUNWITHBALL state.
void CPlayerState_GK_Save::EndGetUp()
{
    CPlayer* p = m_pPlayer;
    SetComplete(true);
    const int rush = p->IsGKNeedRushOut();
    if (rush) {
        int ordered = rush == 2 ? 1 : 0;
        p->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &ordered);
        return;
    }
    m_pStatus->destination = p->GetGKNeedPosition();
    p->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
}

// One tick of the save: first the contacts, then the movement, then a possible second save, and
// the clock last. Every test before the clock therefore sees the frame as the tick began. Fifty
// units of tick time make one frame.
void CPlayerState_GK_Save::UpdateSave()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    CFootBall* ball = m_pFootBall;
    if (!ball)
        return;
    const int t = p->GetTickTimeOffset();
    const int b = Behavior();
    const _PlayerKeyFrameInfo& key = m_Param.keyFrame;
    const int c = key.nKeyFrame;
    const int prevState = st.prevState;
    CPlayer* owner = OwnerOf(p);

    if (m_bGettingUp) {
        if (!owner)
            CheckReflectBall();
        if (st.behavior == PLAYER_BEHAVIOR_GET_UP)
            st.facing = static_cast<int16_t>((FacingOf(p) + m_iGetUpTurn * t / 50) & 0xFFFF);
        m_iPrevFrame = m_iFrame;
        m_iTicks += t;
        m_iFrame = m_iTicks / 50;
        if (m_iFrame >= m_iEndFrame)
            EndGetUp();
        return;
    }

    // Hands and body against the ball.
    if (IsWard(b)) {
        CheckReflectBall();
        CheckCollideWithBallOwner();
        // The ball has run past its destination frame, so there is nothing left to block and he
        // stops moving.
        const bool passed = ball->m_iDestFrame >= 0 && ball->m_Buffer.currentFrame > ball->m_iDestFrame;
        if (m_iFrame >= key.nScale || m_iFrame >= m_iLimitFrame || m_bDone || passed)
            StandStill();
    } else {
        CalculateHandPosition();
        CheckCollideWithBallOwner();
        // The hands count from shortly before the limit frame to just after the key frame, widened
        // by half a tick at both ends. With limit 3, key 8 and a tick of 50 the window is 75..425.
        const int from = (m_iLimitFrame - 1 < c - 2 ? m_iLimitFrame - 1 : c - 2) * 50 - t / 2;
        const int to = c * 50 + t / 2;
        // Asked again because the collision just tested can have taken the ball from its owner.
        owner = OwnerOf(p);
        const bool free = !owner || owner->m_pTeam != p->m_pTeam;
        if (m_iTicks >= from && m_iTicks <= to && !m_bDone && free && CanTouchBall()) {
            // Speed and state are read before he takes the ball, so the sounds and the shot test
            // describe how it arrived.
            const int speed = BallSpeed();
            const int kind = ball->m_eState;
            if (IsOutOfHandNeeded(speed) == 0) {
                PlaySFX(p, speed < kFastBall ? 1 : 0);
                if (kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LOBSHOOT) {
                    // In a chained save this effect is not repeated.
                    if (p->GetTeamID() == 0 && !p->IsBallOwner() && prevState != PLAYER_STATE_GK_SAVE)
                        PlaySFX(p, 141);
                    if (speed >= kFastBall)
                        PlayStream(p, 58 + Random(1));
                    p->m_iGKReplayCounter = 0;
                }
                p->GetBall();
                ball->SetCapture(p);
            } else {
                ProcessOutOfHand(speed);
            }
            Touched();
        }
        // The body gets its turn only when the hands have missed, and a ball they have just dealt
        // with is not tested again.
        if (!m_bDone && !OwnerOf(p) && b != PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND)
            CheckReflectBall();

        // The body follows the animation.
        const int f = m_iFrame, l = key.nLastFrame;
        // Frames from the key to the end of the flight, at least one so that the fall can be
        // divided by it.
        const int n = l - c > 1 ? l - c : 1;
        const bool catchType = b == PLAYER_BEHAVIOR_GK_CATCHBALL || b == PLAYER_BEHAVIOR_GK_SAVE_UP ||
                               b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID;
        if (f < c) {
            // The delayed take-off. A frame can last several ticks, and comparing with the
            // previous frame makes this run once. With start 3, limit 8 and a height of 3000 he
            // climbs 600 a frame, and 800 is the most allowed.
            if (f == m_iStartFrame && m_iStartFrame > 0 && m_iPrevFrame < f) {
                const int rise = m_iLimitFrame - f > 1 ? m_iLimitFrame - f : 1;
                m_iVerticalStep = m_Param.contactOffset.y / rise;
                if (m_iVerticalStep > 800)
                    m_iVerticalStep = 800;
                st.targetSpeed = m_Move.Length();
                st.velocity = m_Move;
            } else if (catchType &&
                       (f >= m_iLimitFrame || Abs(CVectorHelper::DegreeDiff(FacingOf(p), st.BallAngle() & 0xFFFF)) > 0x4000)) {
                Stop(st);
            }
        } else if (f == c && (m_iPrevFrame < c || m_iTicks == 0)) {
            m_iVerticalStep = -m_Param.contactOffset.y / n;
            st.velocity.y = 0;
            if (IsSideDive(b)) {
                const int sideAngle = (FacingOf(p) + (FallsLeft(b) ? -0x4000 : 0x4000)) & 0xFFFF;
                const M3DXVector3 side = CVectorHelper::Vec3FromDegreeAndLen(4096, sideAngle);
                // Only the sign matters: if he was already travelling to the side he falls on, he
                // slides on at that pace, otherwise he slides at walking speed.
                if (M3DXVector3::Dot(Ground(m_Move), side) > 0) {
                    st.velocity = CVectorHelper::Vec3FromDegreeAndLen(m_Move.Length(), sideAngle);
                } else {
                    st.velocity = CVectorHelper::Vec3FromDegreeAndLen(st.walkSpeed, sideAngle);
                    m_Move = M3DXVector3();
                }
                st.targetSpeed = Ground(st.velocity).Length();
                m_Move.y = 0;
            } else {
                StandStill();
            }
        }
        if (catchType && f == m_iLimitFrame)
            st.velocity = M3DXVector3();
        // The landing, handled once when the flight's last frame is reached: height and motion
        // both end here.
        if (f >= c + n && m_iPrevFrame < c + n) {
            m_iVerticalStep = 0;
            st.position.y = 0;
            StandStill();
        }
        if (f >= m_iStartFrame) {
            // The step is per frame, so it is scaled to the part of a frame this tick covers. Any
            // height below 500 then counts as the ground.
            st.position.y += m_iVerticalStep * t / 50;
            if (st.position.y < 500)
                st.position.y = 0;
            // A save with no height to reach stays on the ground until its key frame.
            if (f <= c && m_Param.contactOffset.y <= 0 && st.position.y > 0)
                st.position.y = 0;
            if (f > c && st.position.y < 0 && m_iVerticalStep < 0) {
                m_iVerticalStep = 0;
                st.position.y = 0;
                Stop(st);
            }
        }
    }

    // A second save straight after a ward, a block or a mid catch that did not hold the ball.
    const bool holding = ball->GetCapture() == p;
    // Both later chances to save again need the ball in his own area.
    const bool inArea = p->m_pTeam && ball->IsBallInForbiddenZone(p->m_pTeam->m_iAttackFlag);
    owner = OwnerOf(p);
    // Not in a shootout, nor while an opponent has the ball. A mid catch must be past frame 9 and
    // the others past 13, so the first block is seen before the next dive starts.
    if (PeriodOf(p) != PERIOD_SHOOTOUT && (IsWard(b) || b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID) && !holding && inArea &&
        !(owner && owner->m_pTeam != p->m_pTeam) && m_iFrame > (b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID ? 9 : 13)) {
        // Close to his line, from x = 134912 (527 times 256) on the positive side, he first steps
        // 800 along his direction.
        if (b != PLAYER_BEHAVIOR_GK_CATCHBALL_MID && Abs(st.position.x >> 8) > 526)
            st.position += CVectorHelper::Vec3FromDirAndLen(800, st.direction & 15);
        _PlayerGetBallParam record = {};
        M3DXVector3 ahead;
        ball->GetFutureFramePos(7, &ahead);
        // A parrying answer is refused here, and the ball must still be near the goal seven frames
        // ahead: beyond 93360 in x and within 51631 in z.
        if (p->GetGKSaveBallAction(0, &record) &&
            !(record.nBehavior >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M &&
              record.nBehavior <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE) &&
            Abs(ahead.x) > 93360 && Abs(ahead.z) <= 51631) {
            SetComplete(true);
            _State_Param_GK_Save next = {};
            next.contactOffset = record.contactOffset;
            // The second save is made along the ground, whatever height was asked for.
            next.contactOffset.y = 0;
            next.keyFrame = record;
            p->SetState(PLAYER_STATE_GK_SAVE, &next);
            return;
        }
    }

    // The end of the save.
    m_iPrevFrame = m_iFrame;
    m_iTicks += t;
    m_iFrame = m_iTicks / 50;
    if (m_iFrame >= m_iEndFrame) {
        // The dive ends with the body lying across his old facing, so he is turned to match before
        // getting up. SAVE_UP ends in a half turn.
        if (FallsLeft(b))
            st.facing = static_cast<int16_t>((FacingOf(p) - 0x4000) & 0xFFFF);
        else if (FallsRight(b))
            st.facing = static_cast<int16_t>((FacingOf(p) + 0x4000) & 0xFFFF);
        else if (b == PLAYER_BEHAVIOR_GK_SAVE_UP)
            st.facing = static_cast<int16_t>((FacingOf(p) + 0x8000) & 0xFFFF);
        // The sector is taken from the new facing, so the two agree when the next action starts.
        st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(FacingOf(p)));
        _PlayerGetBallParam record = {};
        const bool parry =
            b >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE;
        // He may dive again at once, unless this save was a parrying one. Unlike the earlier
        // second save, this one keeps the height of the contact point and accepts parrying
        // answers.
        if (!holding && inArea && !parry && p->GetGKSaveBallAction(0, &record)) {
            SetComplete(true);
            _State_Param_GK_Save next = {};
            next.contactOffset = record.contactOffset;
            next.keyFrame = record;
            p->SetState(PLAYER_STATE_GK_SAVE, &next);
            return;
        }
        StartGetUp();
    }
}

void CPlayerState_GK_Save::Update()
{
    // Read before the update, since UpdateSave can switch to another save or state and the test
    // below is about how this one was entered.
    const int prevState = m_pStatus->prevState;
    UpdateSave();
    // He stays in front of his goal line; after a chained save only while he holds the ball on
    // the ground.
    _PlayerStatus& st = *m_pStatus;
    const bool holding = m_pFootBall && m_pFootBall->GetCapture() == m_pPlayer;
    if (prevState == PLAYER_STATE_GK_SAVE && !(holding && st.position.y < 500))
        return;
    if (st.position.x > 134368)
        st.position.x = 134368;
    if (st.position.x < -134368)
        st.position.x = -134368;
}
