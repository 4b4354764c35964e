// Ball-contact prediction: whether a behaviour started now meets the ball at its key frame;
// choosing the behaviour for what the player wants to do with the ball; taking possession;
// deflecting a ball touched without control; the designated receivers.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "engine/SoundManager.h"
#include "engine/m3d/FxMath.h"
#include "match/ActionPowerGuage.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/PressPool.h"
#include "match/team/Team.h"

#include <cstdint>
#include <cstdlib>
#include "match/player/PlayerLocal.h"

using namespace playerlocal;

namespace {

// Foot of the perpendicular from c on the line a-b, on the ground.
M3DXVector3 GroundShadowPoint(M3DXVector3 a, M3DXVector3 b, M3DXVector3 c)
{
    // The vectors are taken by value, so flattening them does not touch the caller's. The helper
    // returns a pointer, which is read while the helper still exists.
    a.y = b.y = c.y = 0;
    CVectorHelper helper;
    return Ground(*helper.CalculateShadowPoint(&a, &b, &c));
}

// Tells where the foot of c falls along a-b, and the callers rely on the signs: 0 is between the
// two, -1 is before a, and 1 is beyond b.
int SideInfo(M3DXVector3 a, M3DXVector3 b, M3DXVector3 c)
{
    a.y = b.y = c.y = 0;
    return CVectorHelper::CalculateShadowPointSideInfo(&a, &b, &c);
}

// The length of v across a heading (|v| x |sine of the angle between them|).
int LateralMiss(const M3DXVector3& v, int heading)
{
    const int len = GroundLength(v);
    const int s = FX_SinIdx(CVectorHelper::DegreeDiff(heading, AngleOf(v)));
    // The sine is scaled to 4096. A vector of 3000 at 30 degrees to the heading has a sine of 2048
    // and gives 1500. The product is formed in 64 bits because a length of 600000 times 4096 no
    // longer fits in 32.
    return static_cast<int>(static_cast<int64_t>(len) * Abs(s) / 4096);
}

CPressPool* PressPoolOf(CTeam* team)
{
    CAIPool* pool = team ? team->m_pAIPool[AI_POOL_PRESS] : nullptr;
    // The pool's type is checked before the cast, so callers get either a real press pool or null
    // and need just one test.
    return pool && pool->GetType() == AI_POOL_PRESS ? static_cast<CPressPool*>(pool) : nullptr;
}

// Behaviours whose contact point lies off the facing by design: sideways balls are theirs.
bool TakesSidewaysBalls(int b)
{
    switch (b) {
    case PLAYER_BEHAVIOR_KICK_FAST_2:
    case PLAYER_BEHAVIOR_KICK_FAST_3:
    case PLAYER_BEHAVIOR_STOPBALL_K:
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE:
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M:
    case PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT:
    case PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_M:
    case PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_TO_FRONT:
    case PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_TO_FRONT_M:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_M:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M:
    case PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_K:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_HEAD:
    case PLAYER_BEHAVIOR_CONTROL_JUMP_RUN:
    case PLAYER_BEHAVIOR_SHOOT:
    case PLAYER_BEHAVIOR_SHOOT_M:
    case PLAYER_BEHAVIOR_HEADER_JUMP_FRONT:
    case PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT:
    case PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M:
    case PLAYER_BEHAVIOR_HEADER180_JUMP:
    case PLAYER_BEHAVIOR_HEAD_PASS_FRONT:
    case PLAYER_BEHAVIOR_HEAD_PASS_RIGHT_M:
    case PLAYER_BEHAVIOR_HEAD_PASS_RIGHT:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_M:
    case PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2:
        return true;
    default:
        return false;
    }
}

// The ball's speed per AI step.
int BallSpeed(const CFootBall* ball, int tick)
{
    // The ball's velocity is measured per tick and is scaled here to a step of 50: 330 in a tick
    // of 33 is 500. A tick of zero or less gives 0 instead of a division by zero.
    return tick > 0 ? ball->m_Velocity.Length() * 50 / tick : 0;
}

} // namespace

// ---- contact tests ----

bool CPlayer::CheckCanCollidePoint(M3DXVector3 point, int radius, int reach, int, int lowest, int highest) const
{
    // The height window is widened by 512 at both ends: 0 to 2560 accepts heights from -512 to
    // 3072.
    if (point.y < lowest - 512 || point.y > highest + 512)
        return false;
    const M3DXVector3 contact = m_Status.position + CVectorHelper::Vec3FromDirAndLen(reach, m_Status.direction & 15);
    return GroundLength(point - contact) <= radius;
}

// Tests whether the ball touches a contact point that lies reach ahead of the body in the given
// sector. With frame and ticks at -1 the positions of this moment are used; otherwise both are
// shifted to the moment of the contact frame. A ball captured by another player is refused at
// once.
bool CPlayer::CheckCanCollideBall(int reach, int sector, int lowest, int highest, int side, int frame, int ticks)
{
    const CFootBall* ball = BallOf(this);
    if (!ball || m_Status.BallDistance() > 19200)
        return false;
    if (ball->GetCapture() && ball->GetCapture() != this)
        return false;
    const int t = GetTickTimeOffset();
    M3DXVector3 p = ball->m_Position;
    M3DXVector3 b = m_Status.position + CVectorHelper::Vec3FromDirAndLen(reach, sector & 15);
    if (frame != -1 && ticks != -1) {
        // Test at the exact moment of the contact frame inside this tick.
        const int g = frame * 50 - ticks;
        // The ball moves by its velocity per tick and the player by his velocity per step of 50,
        // hence the two divisors. For frame 10 at 480 ticks with a tick of 33, g is 20: the ball
        // advances 20/33 of its velocity and he 20/50 of his.
        if (Abs(g) < t) {
            p += ball->m_Velocity * g / t;
            b += m_Status.velocity * g / 50;
        }
    }
    if (p.y < lowest - 512 || p.y > highest + 512)
        return false;
    const M3DXVector3 d = Ground(p - b);
    int dist = GroundLength(d);
    if (side != 0) {
        // The contact is a short segment across the body.
        const M3DXVector3 v = CVectorHelper::Vec3FromDirAndLen(side, sector & 15);
        // The distance is the smallest to the middle and to both ends of the segment, so a ball
        // beside either foot counts as well as one in front.
        dist = Min(dist, Min(GroundLength(d + v), GroundLength(d - v)));
    }
    // A test at a known contact frame has the widest radius, then one by the ball's owner, then
    // one by anybody else.
    int radius = frame != -1 ? 1200 : IsBallOwner() ? 800 : 600;
    // On long ticks the ball jumps further between two tests, so the radius grows in step: 600
    // becomes 1200 at a tick of 66. Without this a fast ball could pass between two tests.
    if (t >= 34)
        radius = radius * t / 33;
    return dist <= radius;
}

bool CPlayer::CheckCanCollideBallInNextFrames(int reach, int sector, int lowest, int highest, int frame)
{
    const CFootBall* ball = BallOf(this);
    if (!ball)
        return false;
    const int t = GetTickTimeOffset();
    // With ticks of 50 or more, fewer updates are left before the contact: at 100 the frame is
    // lowered by 1, at 50 by nothing. If that makes it negative the moment is past and the test
    // fails.
    if (t >= 50)
        frame -= t / 50 - 1;
    if (frame < 0)
        return false;
    M3DXVector3 p;
    ball->GetFutureFramePos(frame, &p);
    if (p.y < lowest - 512 || p.y > highest + 512)
        return false;
    const M3DXVector3 me = m_Status.position + m_Status.velocity * t / 50 * frame;
    const M3DXVector3 contact = me + CVectorHelper::Vec3FromDirAndLen(reach, sector & 15);
    // The radius is at least 1200 and follows the tick above 50: a tick of 66 gives 1584.
    return GroundLength(p - contact) <= Max(1200, 24 * t);
}

// Predicts whether the behaviour described by prm, started now, meets the ball at its key frame.
// Refusals come first, then the height window, the direction, the forward band and the sideways
// miss, and last whether a later start would be better. On success prm receives contactOffset, the
// shift the caller must give the body, and his facing may have been turned to the ball. A caller
// must not use the offset after a false.
bool CPlayer::CheckCanCollideBallInFuture(_PlayerGetBallParam* prm)
{
    CFootBall* ball = BallOf(this);
    const _TeamShareStatus* s = m_pShareStatus;
    if (!ball || !s)
        return false;
    _PlayerStatus& st = m_Status;
    const int f = prm->nKeyFrame;
    const int kind = ball->m_eState;
    const bool kickRunning = ball->IsBallMoving() != 0;
    const int b = prm->nBehavior;
    const int t = GetTickTimeOffset();
    const int facing = static_cast<uint16_t>(st.facing);
    const M3DXVector3 me = Ground(st.position);
    const M3DXVector3 ballNow = Ground(ball->m_Position);

    // A ball meant for another: not through a player who is about to take it.
    if (st.command == PLAYER_COMMAND_GETBALL && kind != FOOTBALLSTATE_LONGPASS && kind != FOOTBALLSTATE_CROSS) {
        CPlayer* x = s->pBallOwner ? s->pBallOwner : GetOpTeamReceiver();
        if (x && x != this) {
            if (x->m_Status.state == PLAYER_STATE_TRAP)
                return false;
            const M3DXVector3 xp = Ground(x->m_Status.position);
            // The other man blocks the way when the foot of his position lies between the ball and
            // this player and he is less than 2000 from that line.
            if (SideInfo(ballNow, me, xp) == 0 && GroundLength(xp - GroundShadowPoint(ballNow, me, xp)) < 2000)
                return false;
            if (x->m_Status.state == PLAYER_STATE_TURNONWITHBALL && s->pLastKicker && s->pLastKicker->m_pTeam == x->m_pTeam)
                return false;
        }
    }

    // His own ball with a presser behind whose back he would reach.
    if (IsBallOwner()) {
        // The owner gives up the touch when the opposing presser runs within one sector of his own
        // direction and stands between him and the ball: a side of -1 means this player is behind
        // the presser as seen towards the ball. The id is checked against 0 to 10 before the
        // player is fetched.
        CPressPool* press = PressPoolOf(m_pOpTeam);
        const int id = press ? press->GetPressPlayerID() : -1;
        if (id >= 0 && id <= 10) {
            const CPlayer* presser = m_pOpTeam->GetPlayer(id);
            if (CVectorHelper::DirDiffAbsIn(1, presser->m_Status.direction, st.direction) &&
                SideInfo(presser->m_Status.position, ballNow, me) == -1)
                return false;
        }
    }

    if (st.command == PLAYER_COMMAND_LOSEBALLINERTIA)
        return false;

    // The ball at the contact frame and one tick after it.
    M3DXVector3 b0, b1;
    // The first position alone refuses most balls that are too high or too low, so the second
    // prediction is made only when it is still needed. A cross must wait for both, since the test
    // for a drop compares them.
    ball->GetFutureFramePos(f, &b0);
    // Only a cross may drop through the window: any other ball outside it is done with here.
    if (kind != FOOTBALLSTATE_CROSS && (b0.y < prm->nLow || b0.y > prm->nHigh))
        return false;
    // The step is given in frames: a tick of 25 looks half a frame further on. For a window of
    // 1500 to 2000, a cross at 2300 and then at 1400 would otherwise be missed, as neither height
    // lies inside.
    ball->GetFutureFramePos(static_cast<float>(f) + static_cast<float>(t) / 50.0f, &b1);

    // A cross dropping through the window inside this tick is taken whatever its height.
    const bool dropsThrough = kind == FOOTBALLSTATE_CROSS && b0.y > prm->nHigh && b1.y < prm->nLow;
    if (!dropsThrough && (b0.y < prm->nLow || b0.y > prm->nHigh))
        return false;

    // The contact point ahead of the body, and how far off his facing the ball passes it.
    const int contactAngle = (facing + prm->nDirection * 4096) & 0xFFFF;
    const M3DXVector3 c = me + CVectorHelper::Vec3FromDegreeAndLen(prm->nReach, contactAngle);
    const M3DXVector3 d = Ground(b0 - c);
    const int dLen = GroundLength(d);
    // A ball right on the contact point lies in no direction: it is straight ahead.
    const int a = dLen == 0 ? 0 : Abs(CVectorHelper::DegreeDiff(facing, AngleOf(d)));

    // Sideways balls.
    if (st.state != PLAYER_STATE_DRIBBLESIDE && !TakesSidewaysBalls(b)) {
        // A behaviour whose band starts behind the body takes balls ahead and behind, but none
        // between 45 and 135 degrees to the side.
        if (prm->nNear < 0) {
            if (a >= 0x2001 && a <= 0x5FFF)
                return false;
        } else if (a > 0x2000 && Abs(CVectorHelper::DegreeDiff(AngleOf(d), st.BallAngle() & 0xFFFF)) < 0x4000) {
            if (prm->nReach == 0 || dLen == 0 || prm->nReach / dLen < 6)
                return false;
        }
    }

    // A presser with a kick running takes no ball from behind him.
    if (st.command == PLAYER_COMMAND_PRESS && kickRunning && a > 0x4000)
        return false;

    // Distances now and one tick later.
    const M3DXVector3 v = Ground(st.velocity);
    const int mf = prm->nScale;
    const bool noRun =
        b == PLAYER_BEHAVIOR_CONTROL || b == PLAYER_BEHAVIOR_CONTROL_FAR_M || b == PLAYER_BEHAVIOR_CONTROL_FAR;
    // The gap is reduced by the way his own run covers during the behaviour. The three standing
    // controls do not run, so for them the gap counts in full.
    const M3DXVector3 e0 = noRun ? d : d - v * mf;
    // The contact may slip by 150 forwards or backwards along the contact direction. The smallest
    // of the three gaps is kept, and shift remembers which one it was, so that the offset can be
    // corrected in the same way further down.
    const M3DXVector3 tol = CVectorHelper::Vec3FromDegreeAndLen(150, contactAngle);
    int e = GroundLength(e0);
    int shift = 0;
    if (GroundLength(e0 - tol) < e) {
        e = GroundLength(e0 - tol);
        shift = -1;
    }
    if (GroundLength(e0 + tol) < e) {
        e = GroundLength(e0 + tol);
        shift = 1;
    }
    // A gap under 300 without a slip counts as an exact meeting; his own run then serves as the
    // offset below.
    if (shift == 0 && e < 300)
        e = 0;
    // The same gap one tick later, with the player moved on by his velocity for that tick. It is
    // treated like the first one so that e and e1 can be compared at the end.
    const M3DXVector3 g = Ground(b1 - c) - v * t / 50;
    const M3DXVector3 e1v = noRun ? g : g - v * mf;
    const int e1 = Min(GroundLength(e1v), Min(GroundLength(e1v - tol), GroundLength(e1v + tol)));
    const bool behind = a > 0x5FFF;
    // The distances carry a sign: a ball more than 135 degrees off his facing lies behind the
    // contact point and counts as negative, so they can be held against the band from nNear to
    // nFar.
    int s0 = behind ? -dLen : dLen;
    const int s1 = behind ? -GroundLength(g) : GroundLength(g);
    // A falling cross is judged by the nearest of three moments: one frame before the key frame,
    // the key frame itself and one tick after it.
    if (kind == FOOTBALLSTATE_CROSS && b0.y > 0) {
        M3DXVector3 earlier;
        ball->GetFutureFramePos(f - 1, &earlier);
        const int m = Min(dLen, Min(GroundLength(g), GroundLength(Ground(earlier - c) - v)));
        s0 = behind ? -m : m;
    }

    // The forward band.
    const int nearLimit = prm->nNear - 1200;
    // The band is widened by 1200 at both ends and ignored for gaps of 500 or less. With nNear 0,
    // distances from -3999 to -1201 get the second chance below; anything further behind or beyond
    // the far end is refused.
    if (e > 500 && (s0 < nearLimit || s0 > prm->nFar + 1200)) {
        if (s0 < -3999 || s0 >= nearLimit)
            return false;
        // Too close in front: he may still meet it by cutting his run short.
        if (st.command != PLAYER_COMMAND_GETBALL || a >= 10000 || !CVectorHelper::DirDiffAbsIn(3, st.direction, st.BallDirection()))
            return false;
        const M3DXVector3 offset = Ground(b0 - c);
        int miss = LateralMiss(offset, facing);
        const int frames = Max(f, prm->nLastFrame);
        // The sideways miss is spread over the frames of the behaviour, because the body can drift
        // that much in each. The two CONTROL_TURN_90_LET behaviours are held to the whole miss.
        // Contact with an opponent halves the usual allowance of 300.
        if (b != PLAYER_BEHAVIOR_CONTROL_TURN_90_LET && b != PLAYER_BEHAVIOR_CONTROL_TURN_90_LET_M && frames != 0)
            miss /= frames;
        const int limit = noRun ? 450 : st.inContact ? 150 : 300;
        if (miss > limit)
            return false;
        // He keeps his own run as the offset, and the flag tells the starting state that the
        // contact was adjusted. It travels on as adjustedContact in a trap and as earlyTouch in a
        // turn.
        prm->contactOffset = v * mf;
        prm->adjustedContact = true;
        return true;
    }

    // Headers and high balls.
    if (prm->nLow > 2500) {
        // A behaviour whose window starts above 2500 needs no sideways or timing test: the body is
        // simply shifted by the measured gap.
        prm->contactOffset = d;
        return true;
    }

    // A slide, a diving header or a stretch for the ball takes only a ball ahead of him.
    if ((b == PLAYER_BEHAVIOR_SLIDETACKLE || b == PLAYER_BEHAVIOR_HEADER_DIVING ||
         b == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT) &&
        !CVectorHelper::DirDiffAbsIn(4, st.direction, CVectorHelper::DirFromCoordinate(d.x, d.z)))
        return false;

    // The body's offset to the contact.
    M3DXVector3 offset = e == 0 ? v * mf : d;
    // The offset gets the same slip of 150 that made the gap smallest; without it the body would
    // be moved to a point other than the one that passed the test.
    if (e != 0 && shift != 0)
        offset = shift < 0 ? offset - tol : offset + tol;
    prm->contactOffset = offset;

    // Lateral check.
    const bool touchNow = CheckCanCollideBall(0, st.direction, 0, 2560, 0, -1, -1);
    const int command = st.command;
    // The sideways check covers passes along the ground and the commands in which he goes to meet
    // the ball. A player already dribbling sideways under the input handler is spared, since there
    // the ball belongs beside him.
    const bool lateralCheck = kind == FOOTBALLSTATE_THROUGHPASS || kind == FOOTBALLSTATE_PASS || command == PLAYER_COMMAND_RUNTO ||
                              command == PLAYER_COMMAND_WAIT || command == PLAYER_COMMAND_PRESS || command == PLAYER_COMMAND_GETBALL ||
                              st.prevCommand == PLAYER_COMMAND_PRESS ||
                              (command == PLAYER_COMMAND_INPUTHANDLE && st.state != PLAYER_STATE_DRIBBLESIDE);
    if (lateralCheck) {
        const bool touchNext = CheckCanCollideBallInNextFrames(0, st.BallDirection(), 0, 2560, 1);
        // The limit is per frame: a miss of 2400 over 10 frames is 240, which passes the normal
        // 300 but not the 150 used in a contested run for the ball. The plain control is allowed
        // 450.
        int limit = 300;
        if ((command == PLAYER_COMMAND_GETBALL && st.inContact && kind != FOOTBALLSTATE_CROSS &&
             kind != FOOTBALLSTATE_LONGPASS) ||
            b == PLAYER_BEHAVIOR_DRIBBLE_RUN_K)
            limit = 150;
        if (b == PLAYER_BEHAVIOR_CONTROL)
            limit = 450;
        const int heading = st.state == PLAYER_STATE_DRIBBLESIDE ? AngleOf(v) : facing;
        int miss = LateralMiss(offset, heading);
        const int frames = Max(f, prm->nLastFrame);
        if (b != PLAYER_BEHAVIOR_CONTROL_TURN_90_LET && b != PLAYER_BEHAVIOR_CONTROL_TURN_90_LET_M && frames != 0)
            miss /= frames;
        // A miss beyond the limit is forgiven when the ball is moving and will be within reach in
        // the next frame.
        if (miss > limit && (!touchNext || !kickRunning)) {
            const int offAngle = AngleOf(offset);
            if (Abs(CVectorHelper::DegreeDiff(heading, offAngle)) >= 0x1000 || !prm->mayTurnToBall || !kickRunning)
                return false;
            // One more try facing the ball.
            const int16_t oldFacing = st.facing;
            const uint16_t oldDirection = st.direction;
            // The facing is changed before the test is run again, because the whole prediction is
            // built on it. Clearing mayTurnToBall limits this to one repeat. On failure the old
            // facing and direction come back; on success he stays turned, as the offset was
            // computed for the new facing. This is tried only for a correction under 0x1000, or
            // 22.5 degrees.
            st.facing = static_cast<int16_t>(offAngle);
            st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(offAngle));
            prm->mayTurnToBall = false;
            if (CheckCanCollideBallInFuture(prm))
                return true;
            st.facing = oldFacing;
            st.direction = oldDirection;
            return false;
        }
    }

    // Waiting for a better moment.
    const bool exempt = b == PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT || b == PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_M ||
                        st.state == PLAYER_STATE_DRIBBLESIDE || kind == FOOTBALLSTATE_CROSS ||
                        kind == FOOTBALLSTATE_LONGPASS ||
                        ((b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R) &&
                         IsBallOwner()) ||
                        command == PLAYER_COMMAND_PRESS;
    // A human's ground kick is not held back for a better moment either, so that the kick answers
    // the button at once.
    if (!exempt && !(command == PLAYER_COMMAND_INPUTHANDLE &&
                     (b == PLAYER_BEHAVIOR_KICK || b == PLAYER_BEHAVIOR_KICK_M || b == PLAYER_BEHAVIOR_KICK_FAST))) {
        const bool touchSoon = touchNow || CheckCanCollideBallInNextFrames(500, st.direction, 0, 2560, 1);
        // A sprinting touch is refused while the ball is more than 1200 ahead, still drawing away
        // and out of reach: he should run on first.
        if ((b == PLAYER_BEHAVIOR_RUN_FAST || b == PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_2) && s0 > 1200 && a < 0x2000 &&
            s0 < s1 && !touchSoon)
            return false;
        // If the gap will be smaller one tick later, the start is put off and the test asked again
        // then. A ball he is about to touch is not put off, unless it is within 349 of the contact
        // point, where waiting a tick loses nothing.
        if (e1 < e && (!touchSoon || (s0 >= -349 && s0 <= 349)) && (s1 >= prm->nNear - 1199 || s1 <= prm->nFar + 1199))
            return false;
    }

    prm->adjustedContact = false;
    return true;
}

// Looks for a moment at which he can stretch out and cut a pass. It walks along the ball's future
// positions from frame 2 to the key frame of the stretch and takes the first that he can reach in
// distance, angle and height. On success out holds the data of that behaviour and the offset to
// the contact; the first parameter is not used.
bool CPlayer::CheckPlayerTackleTheShortPass(int, _PlayerGetBallParam* out)
{
    CFootBall* ball = BallOf(this);
    const _TeamShareStatus* s = m_pShareStatus;
    if (!ball || !s || !out)
        return false;
    const _PlayerStatus& st = m_Status;
    if (s->matchState != MATCH_STATE_OPENPLAY && s->placementState < PLACEMENT_STATE_POSITIONING)
        return false;
    // The designated receiver looks four times as far as others, so that he can prepare for a ball
    // still on its way.
    if (st.BallDistance() > (IsBallReceiver() ? 38400 : 9600))
        return false;
    const int kind = ball->m_eState;
    if (IsBallOwner() && kind == FOOTBALLSTATE_DRIBBLE)
        return false;
    if (!CanReactionByBallStateChange() && (kind == FOOTBALLSTATE_NONE || kind == FOOTBALLSTATE_REFLECT || kind == FOOTBALLSTATE_DRIBBLE))
        return false;
    const M3DXVector3 me = Ground(st.position);
    if (st.command == PLAYER_COMMAND_GETBALL) {
        CPlayer* x = s->pBallOwner ? s->pBallOwner : GetOpTeamReceiver();
        if (x && x != this) {
            if (x->m_Status.state == PLAYER_STATE_TRAP)
                return false;
            // A side of -1 puts the other man behind the ball as seen from here, so the ball is
            // not running towards him and the cut is left alone.
            if (SideInfo(ball->m_Position, me, x->m_Status.position) == -1)
                return false;
            if (x->m_Status.state == PLAYER_STATE_TURNONWITHBALL && s->pLastKicker && s->pLastKicker->m_pTeam == x->m_pTeam)
                return false;
        }
    }
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT, out);
    out->remainingTurn = 0;
    out->adjustedContact = false;
    const int contact = out->nKeyFrame;
    // The search starts at frame 2, so a shorter behaviour offers no moment to test.
    if (contact < 2)
        return false;
    const int speed = Max(st.jogSpeed, st.targetSpeed);
    const int facing = static_cast<uint16_t>(st.facing);
    const float step = static_cast<float>(GetTickTimeOffset()) / 50.0f;
    for (float tf = 2.0f; tf <= static_cast<float>(contact); tf += step) {
        M3DXVector3 pos;
        ball->GetFutureFramePos(tf, &pos);
        // The cut is a stretch along the grass: a ball above the behaviour's band of heights at
        // that frame passes over his foot, so he must not commit to it (a cross would fly on
        // over his head while he plays the stretch).
        if (pos.y < out->nLow || pos.y > out->nHigh)
            continue;
        const M3DXVector3 toBall = Ground(pos - me);
        const int dist = GroundLength(toBall);
        // The leg comes out evenly, from nothing at frame 2 to nReach less 1000 at the key frame.
        // With a reach of 3000 and a key frame of 10, frame 6 gives 2000 * 4 / 8 = 1000. A key
        // frame of exactly 2 would divide by zero and gets 0.
        const int k = contact > 2 ? static_cast<int>(static_cast<float>(out->nReach - 1000) * (tf - 2.0f) / static_cast<float>(contact - 2)) : 0;
        const int angle = Abs(CVectorHelper::DegreeDiff(facing, AngleOf(toBall)));
        // Three limits: the ball must be within his run so far plus 1000 and the stretch, it must
        // be further away than the stretch alone, and he can turn 2048 a frame, so by frame 4 it
        // may lie up to 45 degrees off.
        if (static_cast<float>(dist) < static_cast<float>(speed) * tf + 1000.0f + static_cast<float>(k) && dist > k &&
            static_cast<float>(angle) < tf * 2048.0f) {
            // The body has to go only as far as the leg does not reach, so the stretch is taken
            // off the way to the ball.
            out->contactOffset = toBall - CVectorHelper::Vec3FromDegreeAndLen(k, AngleOf(toBall));
            return true;
        }
    }
    return false;
}

// ---- receivers ----

bool CPlayer::IsBallReceiver() const
{
    return m_pShareStatus && m_iIndex >= 0 && m_pShareStatus->pBallReceiver[GetTeamID() & 1] == this;
}

CPlayer* CPlayer::GetMyTeamReceiver() const { return m_pShareStatus ? m_pShareStatus->pBallReceiver[GetTeamID() & 1] : nullptr; }

CPlayer* CPlayer::GetOpTeamReceiver() const { return m_pShareStatus ? m_pShareStatus->pBallReceiver[(GetTeamID() & 1) ^ 1] : nullptr; }

// Makes him his team's designated receiver and sends him after the ball. A receiver already on his
// way is left alone, so repeated calls do not restart his run.
void CPlayer::SetBallReceiver()
{
    if (!m_pShareStatus || m_iIndex < 0)
        return;
    if (IsBallReceiver() && m_Status.command == PLAYER_COMMAND_GETBALL)
        return;
    if (m_Status.command == PLAYER_COMMAND_LOSEBALLINERTIA)
        return;
    // The old command is cancelled before the slot is written, because a GetBall command that
    // completes empties the team's slot. For the same reason the slot may be empty again on
    // return: SetCommand starts GetBall, which finishes at once if a team mate has the ball.
    CancelCurrentCommand();
    m_pShareStatus->pBallReceiver[GetTeamID() & 1] = this;
    // The old command must be read here, since SetCommand overwrites it.
    const int previous = m_Status.command;
    SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    // A human called to a pass starts from an empty gauge.
    if (IsHumanControlMode(m_iControlMode) && previous != PLAYER_COMMAND_INPUTHANDLE && previous != PLAYER_COMMAND_GETBALL)
        if (m_pInput && m_pInput->GetPowerGuage())
            m_pInput->GetPowerGuage()->ClearPowerGuage();
}

void CPlayer::ClearBallReceivers()
{
    if (m_pShareStatus && m_pShareStatus->pTeamManager)
        m_pShareStatus->pTeamManager->ClearBallReceivers();
}

int CPlayer::GetBestDirTurnToBall() const
{
    const _PlayerStatus& st = m_Status;
    const CFootBall* ball = BallOf(this);
    if (!ball || !ball->IsBallMoving())
        return st.BallDirection() & 15;
    // He is given two frames for each sector of the turn, so a quarter turn of 4 sectors aims at
    // where the ball will be 8 frames on.
    const int frames = 2 * Abs(CVectorHelper::DirDiff(st.direction, st.BallDirection()));
    M3DXVector3 future;
    ball->GetFutureFramePos(frames, &future);
    const int angle = AngleOf(Ground(future - st.position));
    // The predicted angle is used only if it lies between his facing and the ball's present angle.
    // Otherwise the ball will have run past that arc, and he turns to where it is now.
    if (CVectorHelper::DegreeBetween(angle, static_cast<uint16_t>(st.facing), st.BallAngle() & 0xFFFF, false))
        return CVectorHelper::DirFromDegree(angle);
    return st.BallDirection() & 15;
}

// With a loose ball this is the first member of the pool that goes for it. With an owner it is a
// team mate on the far side of this player from the ball, no further away than the ball is.
CPlayer* CPlayer::GetCareAboutPlayer()
{
    const _TeamShareStatus* s = m_pShareStatus;
    if (!s || !m_pTeam)
        return nullptr;
    if (!s->pBallOwner) {
        CAIPool* pool = m_pTeam->m_pAIPool[AI_POOL_GOFORBALL];
        return pool && pool->m_iCount > 0 ? pool->m_pMembers[0] : nullptr;
    }
    // Half a circle is added to the ball's angle, so the sector opens away from the ball. Its
    // range is his own distance to the ball.
    const int centre = (m_Status.BallAngle() + 0x8000) & 0xFFFF;
    const int range = m_Status.BallDistance();
    int angle = 0, distance = 0;
    // A side without human players has its presser, or failing him the assistant, as the one
    // candidate; the id is held to 0 to 10 before use. A side with humans searches all field
    // players.
    if (m_pTeam->GetMyTeamInputCount() == 0) {
        CPressPool* press = PressPoolOf(m_pTeam);
        if (!press)
            return nullptr;
        int id = press->GetPressPlayerID();
        if (id < 0)
            id = press->GetAsistPlayerID();
        if (id < 0 || id > 10)
            return nullptr;
        CPlayer* p = m_pTeam->GetPlayer(id);
        return m_pTeam->IsPlayerInSector(centre, 0x238E, range, p, &angle, &distance, 1, nullptr) ? p : nullptr;
    }
    CPlayer* best = nullptr;
    // Starting from the range itself means that a player exactly at that distance is not taken. Of
    // the others the nearest wins.
    int bestDistance = range;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = m_pTeam->GetPlayer(i);
        if (p->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        if (m_pTeam->IsPlayerInSector(centre, 0x238E, range, p, &angle, &distance, 1, nullptr) && distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

// ---- choosing the behaviour ----

namespace {

// Tries the candidates of one action type in order; the first whose contact test passes wins.
class CandidateList {
public:
    CandidateList(CPlayer* p, _PlayerGetBallParam* out) : m_pPlayer(p), m_pOut(out) {}

    // remaining: the turn left after the behaviour on success (kKeep: the class's own).
    bool Try(int behavior, int remaining = kKeep, bool tackle = false)
    {
        // After the first hit later calls do nothing, so the order of the calls is the order of
        // preference and m_pOut keeps the data of the winner.
        if (m_bFound)
            return true;
        // Filling in the key frame data for a candidate must not lose the remaining turn that the
        // caller worked out, so it is saved and put back. If no candidate fits, the rest of m_pOut
        // holds the data of the last one tried and must not be used.
        const int keptRemaining = m_pOut->remainingTurn;
        GetPlayerKeyFrameInfo(behavior, m_pOut);
        m_pOut->remainingTurn = keptRemaining;
        const bool hit = tackle ? m_pPlayer->CheckCanTackleBallInFuture(m_pOut) : m_pPlayer->CheckCanCollideBallInFuture(m_pOut);
        if (hit) {
            if (remaining != kKeep)
                m_pOut->remainingTurn = remaining;
            m_bFound = true;
        }
        return m_bFound;
    }
    bool Found() const { return m_bFound; }

    // Lies outside any real turn, so 0 stays usable as a true value meaning that nothing is left
    // to turn.
    static constexpr int kKeep = 0x7FFF;

private:
    CPlayer* m_pPlayer = nullptr;
    _PlayerGetBallParam* m_pOut = nullptr;
    bool m_bFound = false;
};

} // namespace

// Chooses a behaviour for what he wants to do with the ball. The turn to the wanted sector is put
// into a class, candidates are tried in order of preference, and the first whose predicted contact
// works is left in out. The meaning of variant depends on type: a small number for a trap or turn,
// a gauge for a long pass or shot. False means that no start works now, and the caller can ask
// again later.
bool CPlayer::GetPlayerGetBallAction(int type, int wanted, void* variant, _PlayerGetBallParam* out)
{
    CFootBall* ball = BallOf(this);
    const _TeamShareStatus* s = m_pShareStatus;
    if (!ball || !s || !out)
        return false;
    _PlayerStatus& st = m_Status;

    // Only in open play or a placement being positioned, and only a ball within his reach.
    if (s->matchState != MATCH_STATE_OPENPLAY && s->placementState < PLACEMENT_STATE_POSITIONING)
        return false;
    if (st.BallDistance() > (IsBallReceiver() ? 38400 : 9600))
        return false;

    // A fresh kick is read only after its first frames, except by a presser or a tackler.
    const int kind = ball->m_eState;
    const bool owner = IsBallOwner();
    // The owner may play a ball he is dribbling at any time, except to start another run touch.
    // Pressers and tacklers may act on a fresh kick, but not on a loose, deflected or dribbled
    // ball.
    if (!((type != PLAYERGETBALL_RUN && kind == FOOTBALLSTATE_DRIBBLE && owner) || CanReactionByBallStateChange())) {
        if (st.command != PLAYER_COMMAND_PRESS && type != PLAYERGETBALL_TACKLE)
            return false;
        if (kind == FOOTBALLSTATE_NONE || kind == FOOTBALLSTATE_REFLECT || kind == FOOTBALLSTATE_DRIBBLE)
            return false;
    }

    // The turn asked for, by class.
    const int turn = CVectorHelper::DirDiff(st.direction, wanted & 15);
    int c;
    if (turn >= -2 && turn <= 2)
        c = 0, out->remainingTurn = turn;
    else if (turn >= 3 && turn <= 6)
        c = 1, out->remainingTurn = turn - 4;
    else if (turn <= -3 && turn >= -6)
        c = -1, out->remainingTurn = turn + 4;
    else if (turn >= 7)
        c = 2, out->remainingTurn = turn - 8;
    else
        c = -2, out->remainingTurn = turn + 8;

    // The ball's side of his direction.
    const int bb = CVectorHelper::DirDiff(st.direction, st.BallDirection());
    const int absB = Abs(bb);

    // His own pace.
    const int t = GetTickTimeOffset();
    const bool human = m_pInput != nullptr;
    const bool sprinting = human && m_pInput->IsKeyHold(kSprintKey);
    // The pace is measured from the way he really moved in the last tick, so a man held up by
    // others counts as slow whatever speed he aims for.
    int v = t > 0 ? GroundLength(st.position - st.prevPosition) * 50 / t : 0;
    if (human && owner && sprinting)
        v = v * 760 / (GetAbility(ABILITY_DRIBBLING) + 600);
    // If his speed says more than a jog but he has hardly moved, he is taken to be running, so
    // that a short check does not select the standing behaviours.
    if (st.speed > st.jogSpeed && v < st.jogSpeed)
        v = st.runSpeed;
    const bool fast = v > st.runSpeed;

    const intptr_t var = reinterpret_cast<intptr_t>(variant);
    // A short pass carries the distance to its target instead of a gauge.
    const _PowerGuage* gauge = type == PLAYERGETBALL_LONGPASS || type == PLAYERGETBALL_SHOOT ? static_cast<const _PowerGuage*>(variant) : nullptr;
    // Without a gauge, as when the computer gives none, full power is assumed.
    const int power = gauge ? gauge->power : 100;
    const bool nobodyOwns = s->pBallOwner == nullptr;
    const int ballSpeed = BallSpeed(ball, GetGameTickOffset());
    const int absX = Abs(st.position.x);
    // Two values joined without a condition of their own follow the sign of the turn.
    auto bySign = [turn](int notPositive, int positive) { return turn <= 0 ? notPositive : positive; };
    // Closes a list with a plain running touch. The change to the fast run is halfway between run
    // and sprint speed: with 300 and 500 it is 400.
    const int runLast = v < (st.runSpeed + st.sprintSpeed) / 2 ? PLAYER_BEHAVIOR_RUN : PLAYER_BEHAVIOR_RUN_FAST;

    CandidateList list(this, out);
    switch (type) {
    case PLAYERGETBALL_TRAP:
        // A trap is made only roughly straight ahead; a wish to turn by 3 sectors or more has to
        // come as a turn.
        if (c != 0)
            return false;
        if (var == 1) {
            list.Try(PLAYER_BEHAVIOR_STOPBALL);
        } else if (var == 2) {
            list.Try(PLAYER_BEHAVIOR_FAST_BREAK);
        } else if (absB > 4) {
            list.Try(PLAYER_BEHAVIOR_STOPBALL_K);
        } else {
            list.Try(PLAYER_BEHAVIOR_CONTROL);
            if (absB < 3) {
                list.Try(PLAYER_BEHAVIOR_CONTROL_FAR_M);
                list.Try(PLAYER_BEHAVIOR_CONTROL_FAR);
            }
        }
        // These follow whichever ground control was tried: first a low ball, then the high ones.
        // As the first hit wins, they matter only when the ball is not on the ground.
        list.Try(PLAYER_BEHAVIOR_CONTROL_LOW);
        list.Try(PLAYER_BEHAVIOR_CONTROL_HIGH);
        list.Try(PLAYER_BEHAVIOR_CONTROL_HIGH_RUN);
        break;

    case PLAYERGETBALL_RUN:
        if (kind == FOOTBALLSTATE_THROUGHPASS && absB > 2)
            list.Try(PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT);
        list.Try(bb < 0 ? PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE : PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M);
        // Standing controls are offered to the computer and to a human who holds no direction. A
        // human holding one wants to keep moving, so they are skipped for him.
        if (!human || GetInputCachedDirection() == -1) {
            if (absB < 5) {
                list.Try(PLAYER_BEHAVIOR_CONTROL);
                if (absB <= 2) {
                    list.Try(PLAYER_BEHAVIOR_CONTROL_FAR_M);
                    list.Try(PLAYER_BEHAVIOR_CONTROL_FAR);
                }
            } else {
                list.Try(PLAYER_BEHAVIOR_STOPBALL_K);
            }
        }
        if (fast) {
            list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K);
        } else if (st.behavior == PLAYER_BEHAVIOR_STEPSIDE_LEFT_M || st.behavior == PLAYER_BEHAVIOR_STEPSIDE_LEFT) {
            list.Try(PLAYER_BEHAVIOR_CONTROL);
            if (absB < 3) {
                list.Try(PLAYER_BEHAVIOR_CONTROL_FAR_M);
                list.Try(PLAYER_BEHAVIOR_CONTROL_FAR);
            }
        } else if (human) {
            list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_K);
        }
        list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_HEAD);
        list.Try(PLAYER_BEHAVIOR_CONTROL_JUMP_RUN);
        list.Try(PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2);
        list.Try(runLast);
        break;

    case PLAYERGETBALL_TURN:
        if (c == 0) {
            // These variants name exactly one behaviour. If its contact fails the whole request
            // fails, with no fallback that the caller did not ask for.
            if (var == 2 || var == 3 || var == 5 || var == 6) {
                const int only = var == 2   ? PLAYER_BEHAVIOR_DRIBBLE_RUN
                                 : var == 3 ? PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST
                                 : var == 5 ? PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_TO_FRONT
                                            : PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_TO_FRONT_M;
                list.Try(only);
                break;
            }
            if (var == 4) {
                if (!list.Try(PLAYER_BEHAVIOR_DRIBBLE) && !owner)
                    list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_2);
                break;
            }
            if (var == 0) {
                if (!owner)
                    list.Try(bb < 0 ? PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE : PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M);
                // At a fast pace the sprinting human and the computer get the second form of the
                // 45 degree turn, a human without the sprint key the first. Either way the turn
                // counts as finished, with 0 left.
                if (fast) {
                    if (turn == 0)
                        list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K);
                    else if (turn < 0)
                        list.Try(human && !sprinting ? PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT
                                                     : PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_2,
                                 0);
                    else
                        list.Try(human && !sprinting ? PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT
                                                     : PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_2,
                                 0);
                }
            }
            if (!fast || var != 0) {
                if (Abs(turn) <= 1) {
                    if (fast) {
                        list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K);
                    } else if (human) {
                        // Below a jog the small dribble touches are used. For a pass the limit is
                        // lower, at walking speed, because the incoming ball has to be taken in
                        // stride.
                        if (v <= st.jogSpeed && (kind != FOOTBALLSTATE_PASS || v <= st.walkSpeed)) {
                            list.Try(PLAYER_BEHAVIOR_DRIBBLE_2);
                            list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_2);
                        } else {
                            list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_K);
                        }
                    } else if (!(st.state == PLAYER_STATE_WAIT && kind == FOOTBALLSTATE_PASS)) {
                        list.Try(PLAYER_BEHAVIOR_DRIBBLE_2);
                        list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_2);
                    }
                    if (turn == 0)
                        list.Try(PLAYER_BEHAVIOR_DRIBBLE_RUN_HEAD);
                    else if (turn == -1)
                        list.Try(PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT, 0);
                    else
                        list.Try(PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT_M, 0);
                }
            }
            if (turn == -2 || turn == 2) {
                const bool left = turn == -2;
                // A ball that moved no more than 1200 in the last tick counts as still. It is then
                // worth trying the special touches from a slow start or straight after a half
                // turn.
                const bool ballStill = GroundLength(ball->m_Position - ball->m_PrevPosition) <= 1200;
                if (ballStill) {
                    if (st.targetSpeed < st.jogSpeed)
                        list.Try(
                            left ? PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K : PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_K, 0);
                    else if (st.behavior >= PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW_M &&
                             st.behavior <= PLAYER_BEHAVIOR_TURN180_WITHBALL_M)
                        list.Try(left ? PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_M_K
                                      : PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_M_K,
                                 0);
                }
                if (v == 0 && kind == FOOTBALLSTATE_PASS) {
                    // Standing still for a pass he uses a quarter turn for a wish of 2 sectors.
                    // The quarter turn makes 4, so for -2 it overshoots and 2 is left to turn
                    // back: -4 + 2 = -2.
                    list.Try(left ? PLAYER_BEHAVIOR_CONTROL90_LEFT_M : PLAYER_BEHAVIOR_CONTROL90_LEFT, left ? 2 : -2);
                    list.Try(left ? PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT
                                  : PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT_M,
                             0);
                } else {
                    list.Try(left ? PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT : PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT, 0);
                    list.Try(left ? PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT
                                  : PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT_M,
                             0);
                }
            }
            list.Try(PLAYER_BEHAVIOR_CONTROL_JUMP_RUN);
            list.Try(PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2);
            if (st.state == PLAYER_STATE_RUNON || st.state == PLAYER_STATE_RUNTO)
                list.Try(runLast);
        } else if (c == 1 || c == -1) {
            const bool right = c == 1;
            // A remaining turn of 2 in this class means 6 sectors in all, or 135 degrees. An owner
            // on the move has a behaviour that does it in one go, so nothing is left.
            if (v >= 1 && st.targetSpeed >= 1 && out->remainingTurn == (right ? 2 : -2) && owner) {
                list.Try(st.state == PLAYER_STATE_DRIBBLESIDE
                             ? (right ? PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R : PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L)
                             : (right ? PLAYER_BEHAVIOR_TURN135_RIGHT : PLAYER_BEHAVIOR_TURN135_RIGHT_M),
                         0);
            } else {
                if (fast && sprinting)
                    list.Try(right ? PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_2 : PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_2,
                             0);
                else if (v == 0 && !owner && !sprinting)
                    list.Try(right ? PLAYER_BEHAVIOR_CONTROL90_LEFT : PLAYER_BEHAVIOR_CONTROL90_LEFT_M);
                else {
                    list.Try(fast ? (right ? PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_RIGHT
                                           : PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_LEFT)
                                  : (right ? PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R
                                           : PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L));
                    list.Try(right ? PLAYER_BEHAVIOR_TURN90_WITHBALL_LEFT_LOW_M
                                   : PLAYER_BEHAVIOR_TURN90_WITHBALL_LEFT_LOW);
                }
                if (!owner && absB <= 2)
                    list.Try(right ? PLAYER_BEHAVIOR_CONTROL_TURN_90_LET_M : PLAYER_BEHAVIOR_CONTROL_TURN_90_LET);
            }
            // The controls that stop a ball while turning are for a player who does not yet have
            // it; an owner is offered only the touches that carry it round.
            if (!owner)
                list.Try(right ? PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW : PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW_M);
            list.Try(right ? PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT : PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT_M);
        } else {
            const bool plus = c == 2;
            if (plus && st.state == PLAYER_STATE_WAIT && (!human || !sprinting || ballSpeed < 1051))
                list.Try(PLAYER_BEHAVIOR_TURN180_WITHBALL_M);
            if (!plus && st.state == PLAYER_STATE_WAIT)
                list.Try(PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE_M);
            if (fast) {
                list.Try(plus ? PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG_M
                              : PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG);
            } else {
                // A quick ball arriving at a sprinting human is killed with a controlled half turn
                // and not dragged round.
                const bool quickBall = !owner && human && sprinting && ballSpeed > 800;
                list.Try(quickBall ? (plus ? PLAYER_BEHAVIOR_CONTROL180 : PLAYER_BEHAVIOR_CONTROL180_M)
                                   : (plus ? PLAYER_BEHAVIOR_TURN180_WITHBALL_M : PLAYER_BEHAVIOR_TURN180_WITHBALL));
                list.Try(plus ? PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW : PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW_M);
            }
            list.Try(plus ? PLAYER_BEHAVIOR_CONTROL_HIGH180_M : PLAYER_BEHAVIOR_CONTROL_HIGH180);
        }
        break;

    case PLAYERGETBALL_SHORTPASS:
        switch (c) {
        case 0:
            // Around a kick-off just the quick kick is offered, so the restart looks the same each
            // time.
            if (s->matchState == MATCH_STATE_GOAL || s->matchState == MATCH_STATE_KICKOFF) {
                list.Try(PLAYER_BEHAVIOR_KICK_FAST);
                break;
            }
            // A pass played first time prefers the kicks that also take balls from the side.
            // Headers and low volleys come after the ground kicks in this list.
            if (nobodyOwns) {
                list.Try(PLAYER_BEHAVIOR_KICK_FAST_2);
                list.Try(PLAYER_BEHAVIOR_KICK_FAST_3);
                list.Try(PLAYER_BEHAVIOR_KICK_FAST);
            }
            list.Try(PLAYER_BEHAVIOR_KICK_FAST);
            list.Try(bySign(PLAYER_BEHAVIOR_KICK, PLAYER_BEHAVIOR_KICK_M));
            list.Try(PLAYER_BEHAVIOR_HEADER_JUMP_FRONT);
            list.Try(PLAYER_BEHAVIOR_HEAD_PASS_FRONT);
            list.Try(bySign(PLAYER_BEHAVIOR_KICK_NORMAL_LOW, PLAYER_BEHAVIOR_KICK_NORMAL_LOW_M));
            break;
        case 1:
            list.Try(PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M);
            list.Try(PLAYER_BEHAVIOR_KICK90_LEFT_M);
            list.Try(PLAYER_BEHAVIOR_HEAD_PASS_RIGHT);
            break;
        case -1:
            list.Try(PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT);
            list.Try(PLAYER_BEHAVIOR_KICK90_LEFT);
            list.Try(PLAYER_BEHAVIOR_HEAD_PASS_RIGHT_M);
            break;
        case 2:
            // Backwards he uses his heel when he is fast or nobody owns the ball, because the full
            // half turn kick takes a settled ball.
            list.Try(fast || nobodyOwns ? PLAYER_BEHAVIOR_HEEL_PASS_M : PLAYER_BEHAVIOR_KICK180_M);
            list.Try(PLAYER_BEHAVIOR_HEADER180_JUMP);
            break;
        default:
            list.Try(fast || nobodyOwns ? PLAYER_BEHAVIOR_HEEL_PASS : PLAYER_BEHAVIOR_KICK180);
            list.Try(PLAYER_BEHAVIOR_HEADER180_JUMP);
            break;
        }
        break;

    case PLAYERGETBALL_LONGPASS:
        // With a feint the fake shot is the one candidate; if it does not fit he does not kick in
        // earnest instead.
        if (gauge && gauge->feint) {
            list.Try(bySign(PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT, PLAYER_BEHAVIOR_FAKE_SHOOT_RIGHT));
            break;
        }
        switch (c) {
        case 0:
            // The full kick is tried before the power is looked at. The weaker kicks chosen by
            // power are reached only when that contact fails.
            list.Try(bySign(PLAYER_BEHAVIOR_KICK_STRONG_MAX, PLAYER_BEHAVIOR_KICK_STRONG_MAX_M));
            if (power < 33) {
                list.Try(PLAYER_BEHAVIOR_KICK_STRONG_MAX_M);
            } else if (turn <= 0) {
                list.Try(power < 75 ? PLAYER_BEHAVIOR_KICK_STRONG : PLAYER_BEHAVIOR_KICK_STRONG_MAX);
                list.Try(PLAYER_BEHAVIOR_KICK_STRONG_LOW);
            } else {
                list.Try(power < 75 ? PLAYER_BEHAVIOR_KICK_STRONG_M : PLAYER_BEHAVIOR_KICK_STRONG_MAX_M);
                list.Try(PLAYER_BEHAVIOR_KICK_STRONG_LOW_M);
            }
            list.Try(PLAYER_BEHAVIOR_HEADER_JUMP_FRONT);
            list.Try(PLAYER_BEHAVIOR_HEAD_PASS_FRONT);
            break;
        case 1:
            list.Try(PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M);
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG90_LEFT_M);
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG90_LEFT_LOW_M);
            list.Try(PLAYER_BEHAVIOR_HEAD_PASS_RIGHT);
            break;
        case -1:
            list.Try(PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT);
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG90_LEFT);
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG90_LEFT_LOW);
            list.Try(PLAYER_BEHAVIOR_HEAD_PASS_RIGHT_M);
            break;
        case 2:
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG180_M);
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG180_LOW_M);
            list.Try(PLAYER_BEHAVIOR_HEADER180_JUMP);
            break;
        default:
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG180);
            list.Try(PLAYER_BEHAVIOR_KICK_STRONG180_LOW);
            list.Try(PLAYER_BEHAVIOR_HEADER180_JUMP);
            break;
        }
        break;

    case PLAYERGETBALL_SHOOT: {
        if (gauge && gauge->feint) {
            list.Try(bySign(PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT, PLAYER_BEHAVIOR_FAKE_SHOOT_RIGHT));
            break;
        }
        // A team without the attack flag shoots at -x; without a team the goal at +x is assumed.
        const int goalX = m_pTeam && !m_pTeam->m_iAttackFlag ? -135168 : 135168;
        const int p = Min(100, power + 60 * Abs(goalX - ball->m_Position.x) / 135168);
        const bool chip = gauge && gauge->chip;
        switch (c) {
        case 0:
            if (chip) {
                list.Try(PLAYER_BEHAVIOR_SPECIAL_SHOT);
                break;
            }
            list.Try(PLAYER_BEHAVIOR_HEADER_JUMP_FRONT);
            if (p < 26) {
                list.Try(bySign(PLAYER_BEHAVIOR_KICK, PLAYER_BEHAVIOR_KICK_M));
                list.Try(PLAYER_BEHAVIOR_HEAD_PASS_FRONT);
                list.Try(bySign(PLAYER_BEHAVIOR_KICK_NORMAL_LOW, PLAYER_BEHAVIOR_KICK_NORMAL_LOW_M));
            } else {
                list.Try(PLAYER_BEHAVIOR_HEAD_PASS_FRONT);
                list.Try(p < 50 ? bySign(PLAYER_BEHAVIOR_SHOOT, PLAYER_BEHAVIOR_SHOOT_M)
                                : bySign(PLAYER_BEHAVIOR_SHOOT_MAX, PLAYER_BEHAVIOR_SHOOT_MAX_M));
            }
            // Close to either end of the pitch he may throw himself at the ball. These come after
            // the normal shots, so they serve a ball that he could not reach on his feet.
            if (absX > 92160) {
                if ((gauge && gauge->pressure == 1) || nobodyOwns) {
                    // A sliding shot only when someone would otherwise get there first.
                    int nearest = 0x7FFFFFFF;
                    // Up to three opponents count: their receiver, their player 0 and their
                    // presser. Any of them may be missing or switched off; with none left the
                    // distance stays at its start value and no slide is tried.
                    CPlayer* rivals[3] = {GetOpTeamReceiver(), m_pOpTeam ? m_pOpTeam->GetPlayer(0) : nullptr, nullptr};
                    if (CPressPool* press = PressPoolOf(m_pOpTeam)) {
                        const int id = press->GetPressPlayerID();
                        if (id >= 0 && id <= 10)
                            rivals[2] = m_pOpTeam->GetPlayer(id);
                    }
                    for (CPlayer* r : rivals)
                        if (r && r->m_iControlMode != CONTROL_MODE_OFF)
                            nearest = Min(nearest, r->m_Status.BallDistance());
                    // The slide follows the wanted turn: one sector either way is straight, a
                    // larger negative turn goes left and a positive one is mirrored.
                    const int slide = Abs(turn) <= 1 ? PLAYER_BEHAVIOR_SLIDETACKLE
                                      : turn < -1    ? PLAYER_BEHAVIOR_SLIDETACKLE_LEFT
                                                     : PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_M;
                    if (nearest <= (human ? 4000 : 5000))
                        list.Try(slide);
                }
                list.Try(PLAYER_BEHAVIOR_HEADER_DIVING);
            }
            break;
        case 1:
        case -1: {
            const bool right = c == 1;
            if (chip) {
                list.Try(right ? PLAYER_BEHAVIOR_KICK90_LEFT_M_2 : PLAYER_BEHAVIOR_KICK90_LEFT_2);
                break;
            }
            list.Try(right ? PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M : PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT);
            if (p > 34) {
                list.Try(right ? PLAYER_BEHAVIOR_HALF_VOLLY_M : PLAYER_BEHAVIOR_HALF_VOLLY);
                list.Try(right ? PLAYER_BEHAVIOR_KICK_STRONG90_LEFT_M : PLAYER_BEHAVIOR_KICK_STRONG90_LEFT);
                list.Try(right ? PLAYER_BEHAVIOR_HEAD_PASS_RIGHT : PLAYER_BEHAVIOR_HEAD_PASS_RIGHT_M);
            } else {
                list.Try(right ? PLAYER_BEHAVIOR_KICK90_LEFT_M : PLAYER_BEHAVIOR_KICK90_LEFT);
                list.Try(right ? PLAYER_BEHAVIOR_HEAD_PASS_RIGHT : PLAYER_BEHAVIOR_HEAD_PASS_RIGHT_M);
            }
            break;
        }
        case 2:
            list.Try(p < 35 ? PLAYER_BEHAVIOR_KICK180_M : PLAYER_BEHAVIOR_KICK_STRONG180_M);
            // The two half turn cases split at the same place, although they are written
            // differently: up to 75000 the low kick is the fallback, from 75001 on the higher kick
            // and the overhead.
            if (absX < 75001) {
                list.Try(PLAYER_BEHAVIOR_KICK_STRONG180_LOW_M);
            } else {
                list.Try(PLAYER_BEHAVIOR_KICK_STRONG180_MID_M);
                list.Try(PLAYER_BEHAVIOR_BIKE);
            }
            break;
        default:
            list.Try(p < 35 ? PLAYER_BEHAVIOR_KICK180 : PLAYER_BEHAVIOR_KICK_STRONG180);
            if (absX > 75000) {
                list.Try(PLAYER_BEHAVIOR_KICK_STRONG180_MID);
                list.Try(PLAYER_BEHAVIOR_BIKE);
            } else {
                list.Try(PLAYER_BEHAVIOR_KICK_STRONG180_LOW);
            }
            break;
        }
        break;
    }

    case PLAYERGETBALL_TACKLE:
        if (c != 0)
            return false;
        // The two tackles are tested with CheckCanTackleBallInFuture, because the ball is at
        // another man's feet. The header is an ordinary contact with a free ball and uses the
        // normal test.
        list.Try(PLAYER_BEHAVIOR_TACKLE, CandidateList::kKeep, true);
        list.Try(PLAYER_BEHAVIOR_TACKLE_M, CandidateList::kKeep, true);
        list.Try(PLAYER_BEHAVIOR_HEAD_PASS_FRONT);
        break;

    case PLAYERGETBALL_SLIDETACKLE:
        if (c != 0)
            return false;
        // Here the side of the ball and not the wanted turn selects the slide. A single candidate
        // is tried.
        list.Try(bb == 0  ? PLAYER_BEHAVIOR_SLIDETACKLE_2
                 : bb < 0 ? PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_2
                          : PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_M_2);
        break;

    default:
        return false;
    }
    return list.Found();
}

// ---- possession ----

void CPlayer::GetBall()
{
    _TeamShareStatus* s = m_pShareStatus;
    CFootBall* ball = BallOf(this);
    if (!s || !ball || m_iIndex < 0)
        return;
    const bool open = s->matchState == MATCH_STATE_OPENPLAY;
    if (!open && s->placementState < PLACEMENT_STATE_REFEREEACTION)
        return;
    if (ball->GetCapture())
        return;
    CPlayer* previous = s->pBallOwner;
    CPlayer* kicker = s->pLastKicker;
    const int kind = ball->m_eState;
    const bool receiver = IsBallReceiver();
    const bool mateKicked = kicker && kicker != this && kicker->m_pTeam == m_pTeam;

    // Commentary on a received pass.
    if (receiver && mateKicked && s->ticksInState > 40 && !IsGK() && !kicker->IsGK() &&
        !ball->IsBallInForbiddenZone(m_pTeam && m_pTeam->m_iAttackFlag ? 0 : 1)) {
        if (kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_THROUGHPASS) {
            if (Random(100) < 10) {
                const int stream = kind == FOOTBALLSTATE_PASS ? 52 + Random(2) : 56 + Random(1);
                if (CSoundManager* sound = SoundOf(this))
                    sound->PlayStream(stream, 0);
            }
        }
    }

    // Drills that wait for a reception.
    if (CDevice* device = DeviceOf(this); device && device->GetAIType() == AI_TYPE_TRAINING) {
        // A reception from a mate of team 0 advances the drill step that waits for it. Any other
        // touch clears the waited state, except in the steps listed below.
        if (GetTeamID() == 0 && open && kicker && kicker->GetTeamID() == 0) {
            static const int kWaiting[] = {5, 6, 7, 8, 12};
            for (int step : kWaiting)
                if (device->IsWaitingStateComplete(step, 0))
                    device->SetNextTrainingState(step + 1);
            if (device->IsWaitingStateComplete(38, 0) || device->IsWaitingStateComplete(41, 0))
                device->SetResult(1);
        } else {
            switch (device->GetTrainingState()) {
            case 0: case 1: case 3: case 9: case 10: case 11: case 17: case 18: case 19: case 24: case 42:
                break;
            default:
                device->m_iWaitedTrainingState = 0;
                break;
            }
        }
    }

    if (m_Status.command == PLAYER_COMMAND_LOSEBALLINERTIA)
        CancelCurrentCommand();

    // Credits.
    if (m_pTeam) {
        // The credits must come before the possession flags are changed at the end of this method:
        // an interception counts only while his team is not yet marked as in possession.
        if (!previous && receiver && mateKicked && kind >= FOOTBALLSTATE_PASS && kind <= 11)
            m_pTeam->IncOnFieldPlyScoreInfo(m_iIndex, PLYSCORE_PASSRECEIVED);
        const bool fromOpponent = (kicker && kicker->m_pTeam != m_pTeam) || (previous && previous->m_pTeam != m_pTeam);
        if (!IsGK() && m_pTeam->m_iInPossession != 1 && open && fromOpponent)
            m_pTeam->IncOnFieldPlyScoreInfo(m_iIndex, PLYSCORE_INTERCEPTION);
    }

    // The one who had it loses it.
    if (previous && previous != this)
        previous->LoseBall();
    // A new owner ends any one-two but the wall's, whose return pass is still to come.
    if (previous != this && !IsOneTwoPassWall())
        ClearOneTwoPass();

    // He owns the ball now.
    s->pBallOwner = this;
    s->ballOwnerFrames = 0;
    ClearBallReceivers();
    ClearPowerGuage();

    // Offside at the moment of control.
    CTeamManager* flow = s->pTeamManager;
    if (flow) {
        // Offside is judged only when the ball changes hands in open play: a player from the list
        // of potential offenders who keeps his own ball is not punished. The place is held to the
        // goal lines, as the free kick cannot be taken beyond them. The list is cleared at every
        // reception, offside or not.
        if (open && previous != this && flow->IsInOffsidePlayerList(this)) {
            s->pOffsidePlayer = this;
            int x = m_Status.position.x;
            x = x < -135168 ? -135168 : x > 135168 ? 135168 : x;
            if (m_pTeam)
                ++m_pTeam->m_iOffsideCount;
            flow->SetMatchState(MATCH_STATE_OFFSIDE, m_pOpTeam, x, m_Status.position.z);
        }
        flow->ClearPotentialOffsidePlayerList();
    }

    // His side has the ball.
    if (m_pTeam) {
        m_pTeam->m_iInPossession = 1;
        // The flags are kept opposite: 1 for the side with the ball and -1 for the other.
        if (m_pTeam->m_pOpTeam)
            m_pTeam->m_pOpTeam->m_iInPossession = -1;
    }
}

// Lets a ball that touches the body bounce off without a control. It returns false if there was no
// touch or it may not count, and true once the ball has been sent on. On a touch he briefly
// becomes the owner, so the bookkeeping of GetBall runs, and the new course depends on how the
// ball arrived.
bool CPlayer::CheckAndReflectBall(int reach, int sector)
{
    _TeamShareStatus* s = m_pShareStatus;
    CFootBall* ball = BallOf(this);
    if (!s || !ball || m_iIndex < 0)
        return false;
    _PlayerStatus& st = m_Status;

    // Not through a held ball or one that another player is just playing.
    if (ball->GetCapture() && ball->GetCapture() != this)
        return false;
    CPlayer* owner = s->pBallOwner;
    if (owner && owner != this) {
        switch (owner->m_Status.state) {
        case PLAYER_STATE_TURNONWITHBALL: case PLAYER_STATE_SHORTPASS: case PLAYER_STATE_LONGPASS: case PLAYER_STATE_SHOOT:
        case PLAYER_STATE_TRAP:
            return false;
        default:
            break;
        }
    }

    // Where the ball goes off him: his direction unless a sector is given.
    const int deflect = sector == -1 ? st.direction & 15 : sector & 15;

    // Only a ball he can reach, while no countdown runs and no nearer owner has it.
    if (!CheckCanCollideBall(reach, st.direction, 0, 3328, 0, -1, -1))
        return false;
    // The countdown is set at the end of this method, so one touch cannot be followed by another
    // while the ball is still close to the body.
    if (s->countdown != 0)
        return false;
    const bool pressing = st.command == PLAYER_COMMAND_PRESS;
    if (pressing && owner && owner->m_Status.BallDistance() < st.BallDistance())
        return false;
    if (st.command == PLAYER_COMMAND_LOSEBALLINERTIA)
        return false;

    // A touch, not a control: he has the ball only for this moment.
    const bool receiver = IsBallReceiver();
    const bool ballOffFacing = !CVectorHelper::DirDiffAbsIn(2, st.direction, st.BallDirection());
    if (!IsBallOwner()) {
        GetBall();
        // A designated receiver keeps the ball after the touch, and so does a presser who faces
        // it. Anybody else gives it up again at once.
        if (!receiver && (!pressing || ballOffFacing))
            LoseBall();
    }

    const bool open = s->matchState == MATCH_STATE_OPENPLAY;
    const int kind = ball->m_eState;
    const M3DXVector3 me = Ground(st.position);
    if (open) {
        const bool hardKick = kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_LONGBALL ||
                              kind == FOOTBALLSTATE_CROSS;
        // Only within the first 15 frames of a shot or long kick by somebody else does the ball
        // count as hard struck. It is aimed 8 times its speed away, and at least 8000, because the
        // speed is raised to 1000.
        if (s->pLastKicker != this && ball->m_Buffer.currentFrame < 15 && hardKick) {
            // A hard-struck ball flies off him.
            const int speed = Max(1000, BallSpeed(ball, GetGameTickOffset()));
            const M3DXVector3 to = me + CVectorHelper::Vec3FromDirAndLen(8 * speed, deflect);
            ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
            // A man already in the FOOL state, such as one in the wall, is not given a new
            // reaction, and a receiver expects the ball.
            if (st.state != PLAYER_STATE_FOOL && !receiver) {
                _Cmd_Param_Fool fool = {};
                fool.reactionGiven = 1;
                fool.reaction = st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST
                                    ? FOOLACTION_HIT_RUNNING
                                    : FOOLACTION_HIT_STANDING;
                SetCommand(PLAYER_COMMAND_FOOL, &fool);
            }
        } else if ((s->prevMatchState == MATCH_STATE_GOAL || s->prevMatchState == MATCH_STATE_KICKOFF) && s->ticksInState < 30 &&
                   kind == FOOTBALLSTATE_PASS) {
            // The kick-off pass runs on.
        } else if (pressing && ballOffFacing) {
            // Knocked back the way it came.
            const M3DXVector3 vel = Ground(ball->m_Velocity);
            // The new target is the sum of two parts measured from the ball: four times its speed
            // straight back and four times the presser's own speed the way he faces. A running
            // presser therefore knocks it further forward.
            const M3DXVector3 back = CVectorHelper::Vec3FromCoordinateAndLen(4 * GroundLength(vel), -vel.x, -vel.z);
            const M3DXVector3 push = CVectorHelper::Vec3FromDegreeAndLen(4 * GroundLength(st.velocity), static_cast<uint16_t>(st.facing));
            const M3DXVector3 to = ball->m_Position + back + push;
            ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
        } else {
            const M3DXVector3 toBall = Ground(ball->m_Position) - me;
            // The ball is first set 1800 from the body on the side where it touched, at its old
            // height, so that it does not start inside him. Then it rolls 7000, or 2500 for a
            // human owner who holds no direction.
            M3DXVector3 at = me + CVectorHelper::Vec3FromCoordinateAndLen(1800, toBall.x, toBall.z);
            at.y = ball->m_Position.y;
            ball->m_Position = at;
            const bool softHuman = IsBallOwner() && m_pInput && GetInputCachedDirection() == -1 && !pressing;
            const M3DXVector3 to = Ground(at) + CVectorHelper::Vec3FromDirAndLen(softHuman ? 2500 : 7000, deflect);
            ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
        }
    } else {
        // Outside open play the ball just drops 3000 away, whatever its speed was.
        const M3DXVector3 to = me + CVectorHelper::Vec3FromDirAndLen(3000, deflect);
        ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
    }

    // Nobody touches the ball again for 30 ticks; a field player is its last kicker.
    s->countdown = 30;
    if (!IsGK())
        s->pLastKicker = this;
    return true;
}

void CPlayer::StartTrapByContact(const _PlayerGetBallParam& contact, int sector)
{
    _State_Param_Trap trap = {};
    trap.behavior = contact.nBehavior;
    trap.finalSector = sector & 15;
    trap.remainingTurn = contact.remainingTurn;
    trap.contactOffset = contact.contactOffset;
    trap.lowest = contact.nLow;
    trap.highest = contact.nHigh;
    trap.adjustedContact = contact.adjustedContact ? 1 : 0;
    SetState(PLAYER_STATE_TRAP, &trap);
}

// Carries a found contact over into the turning state. The whole contact goes along in keyFrame,
// so the state works with the very data that passed the test. resumeState names the state to
// continue with afterwards.
void CPlayer::StartTurnOnWithBallByContact(const _PlayerGetBallParam& contact, int sector, int resumeState)
{
    _State_Param_TurnOnWithBall turn = {};
    turn.behavior = contact.nBehavior;
    turn.direction = sector & 15;
    turn.turnSteps = contact.remainingTurn;
    turn.movement = contact.contactOffset;
    turn.lowest = contact.nLow;
    turn.highest = contact.nHigh;
    turn.keyFrame = contact;
    turn.earlyTouch = contact.adjustedContact ? 1 : 0;
    turn.resumeState = resumeState;
    SetState(PLAYER_STATE_TURNONWITHBALL, &turn);
}

// ---- the GetBall command ----

namespace {

// The limits lie a little outside the pitch: 135424 is 256 beyond the 135168 at which the goal
// line is taken elsewhere in this code. A point exactly on the limit still counts as inside.
constexpr int kBoundX = 135424;
constexpr int kBoundZ = 86528;

bool IsLongBall(int kind) { return kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_CROSS; }

} // namespace

void CPlayerCmd_GetBall::OnCancel()
{
    m_pPlayer->ClearPowerGuage();
    CPlayerCommand::OnCancel();
}

// Completing also clears the gauge and the team's receiver slot, so every way out through Finish
// leaves both empty.
void CPlayerCmd_GetBall::SetComplete(bool complete)
{
    CPlayerCommand::SetComplete(complete);
    if (!complete || !m_pPlayer)
        return;
    m_pPlayer->ClearPowerGuage();
    ClearMyReceiver();
    // A human who has just taken the ball in his stride runs on after it.
    static const int kRunningTouches[] = {PLAYER_BEHAVIOR_RUN,
                                          PLAYER_BEHAVIOR_RUN_FAST,
                                          PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2,
                                          PLAYER_BEHAVIOR_CONTROL_JUMP_RUN,
                                          PLAYER_BEHAVIOR_DRIBBLE_RUN,
                                          PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST,
                                          PLAYER_BEHAVIOR_DRIBBLE_RUN_2,
                                          PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_2,
                                          PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE,
                                          PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M,
                                          PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT,
                                          PLAYER_BEHAVIOR_DRIBBLE_RUN_K,
                                          PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K};
    const _PlayerStatus& st = *m_pStatus;
    // Only after a finished trap with a running touch does he pass into INERTIA. For other touches
    // he stays as the trap left him.
    if (m_pPlayer->m_pInput && st.state == PLAYER_STATE_TRAP && m_pPlayer->IsStateFinished())
        for (int b : kRunningTouches)
            if (st.behavior == b) {
                m_pPlayer->SetState(PLAYER_STATE_INERTIA, nullptr);
                break;
            }
}

void CPlayerCmd_GetBall::ClearMyReceiver()
{
    // There is one slot per team and it is emptied without asking who is in it.
    if (_TeamShareStatus* s = m_pPlayer->m_pShareStatus)
        s->pBallReceiver[m_pPlayer->GetTeamID() & 1] = nullptr;
}

void CPlayerCmd_GetBall::Finish()
{
    // Step 9 is the end: UpdateCommand does nothing more once it is reached.
    m_iStep = 9;
    SetComplete(true);
}

void CPlayerCmd_GetBall::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    _PlayerStatus& st = *m_pStatus;
    const CPlayer* owner = s ? s->pBallOwner : nullptr;
    // There is nothing to chase when a team mate has the ball or an opponent who owns it is nearer
    // to it. The command then completes inside the order itself, before it has planned anything.
    if (!m_pFootBall || (owner && (owner->m_pTeam == m_pPlayer->m_pTeam || owner->m_Status.BallDistance() < st.BallDistance()))) {
        Finish();
        return;
    }
    m_iStep = 0;
    // The ball's destination is remembered so that StopCommandWhenBallTrackChanged can later tell
    // whether somebody has played it anew.
    m_pFootBall->GetBallCurrentDest(&m_BallDestination, nullptr);
    m_iRunOnFrames = 0;
    m_bFirstTimeStrike = false;
    m_GoDestination = Ground(st.position);
    m_iRunStyle = 0;
    // A runner already heading for the goal he attacks keeps going a little before he plans.
    const bool running = st.state == PLAYER_STATE_RUNON || st.state == PLAYER_STATE_RUNTO;
    const bool forward = m_pPlayer->m_pTeam && (m_pPlayer->m_pTeam->m_iAttackFlag ? st.velocity.x > 0 : st.velocity.x < 0);
    if (running && st.targetSpeed >= st.runSpeed && forward && st.targetSpeed > 0)
        m_iRunOnFrames = 3000 / st.targetSpeed;
}

// Describes the ball's way as a line on the ground. Kind 0 is a pass along the grass, from the
// ball to its destination. Kind 1 is a flight, from where it comes down to playable height to its
// destination. Kind 2 is anything else and is just a point.
void CPlayerCmd_GetBall::GetBallTrack(_BallTrack* track)
{
    M3DXVector3 dest;
    m_pFootBall->GetBallCurrentDest(&dest, nullptr);
    dest = Ground(dest);
    switch (static_cast<int>(m_pFootBall->m_eState)) {
    case FOOTBALLSTATE_PASS:
    case FOOTBALLSTATE_THROUGHPASS:
        track->kind = 0;
        track->start = Ground(m_pFootBall->m_Position);
        track->end = dest;
        break;
    case FOOTBALLSTATE_LONGPASS:
    case FOOTBALLSTATE_LONGBALL:
    case FOOTBALLSTATE_CROSS:
    case 9:
    case FOOTBALLSTATE_REFLECT:
    case FOOTBALLSTATE_REFLECT_OVERHEAD: {
        track->kind = 1;
        // Where the ball comes down through head height.
        const int height = m_pFootBall->m_eState == FOOTBALLSTATE_CROSS || m_bFirstTimeStrike ? 3800 : 3000;
        M3DXVector3 start;
        // If the flight has no point at that height, the line starts at the ball's present
        // position.
        track->start = m_pFootBall->GetBallInfoByHeight(height, &start, nullptr) ? Ground(start) : Ground(m_pFootBall->m_Position);
        track->end = dest;
        break;
    }
    default:
        track->kind = 2;
        // Start, end and foot are all the same point here, so code that reads the foot works for
        // kind 2 as well.
        track->start = track->end = track->shadowPoint = dest;
        track->side = 0;
        return;
    }
    // The foot is found first because the side is worked out from it.
    track->shadowPoint = GroundShadowPoint(track->start, track->end, m_pStatus->position);
    track->side = CalculateShadowPointSideInfo(track);
}

void CPlayerCmd_GetBall::CalculateShadowPoint() { m_Track.shadowPoint = GroundShadowPoint(m_Track.start, m_Track.end, m_pStatus->position); }

int CPlayerCmd_GetBall::CalculateShadowPointSideInfo(_BallTrack* track)
{
    return SideInfo(track->start, track->end, track->shadowPoint);
}

// Tells how fast he must go to be at the point within the given frames: 1 jogging, 2 running, 3
// sprinting, 0 not in time. Jogging also costs a frame for each sector of turn: 3000 at a jog of
// 200 with 4 sectors takes 19 frames, so 20 frames allow it and 19 do not. A point less than one
// step away can always be reached.
int CPlayerCmd_GetBall::CheckPossiblityOfShortPassDestination(M3DXVector3 point, int frames)
{
    const _PlayerStatus& st = *m_pStatus;
    const int len = GroundLength(point - st.position);
    const int turn = Abs(CVectorHelper::DirDiff(st.direction, st.BallDirection()));
    const int jog = Max(1, st.jogSpeed), run = Max(1, st.runSpeed), sprint = Max(1, st.sprintSpeed);
    if ((len <= 6400 && turn + len / jog < frames) || len / jog == 0)
        return 1;
    if (len / run == 0 || len / run < frames)
        return 2;
    if (len / sprint == 0 || len / sprint < frames)
        return 3;
    return 0;
}

// The same scale for a flight, but he must be there 6 frames early to get ready for the ball. With
// 26 frames he has 20: 3900 at a jog of 200 takes 19 and is reached.
int CPlayerCmd_GetBall::CheckPossiblityOfLongPassDestination(M3DXVector3 point, int frames)
{
    const _PlayerStatus& st = *m_pStatus;
    const int len = GroundLength(point - st.position);
    const int budget = frames - 6;
    const int jog = Max(1, st.jogSpeed), run = Max(1, st.runSpeed), sprint = Max(1, st.sprintSpeed);
    if ((len <= 6400 && len / jog < budget) || len / jog == 0)
        return 1;
    if (len / run == 0 || len / run < budget)
        return 2;
    if (len / sprint == 0 || len / sprint < budget)
        return 3;
    return 0;
}

// Compares his run with the ball's line: -2 up to 45 degrees, -1 up to about 60, otherwise 0. The
// negative values mean that he would run along with the ball and chase it from behind.
int CPlayerCmd_GetBall::GetRunLineToBallLineAngle(M3DXVector3 point)
{
    const M3DXVector3 run = Ground(point - m_pStatus->position);
    const M3DXVector3 line = m_Track.end - m_Track.start;
    const int a = Abs(CVectorHelper::DegreeDiff(AngleOf(run), AngleOf(line)));
    if (a <= 0x2000)
        return -2;
    if (a <= 0x2AA9)
        return -1;
    return 0;
}

// Finds where to meet a pass on the ground. He starts with the nearest point of the track and, if
// that cannot be reached in time, tries points further along, where the ball arrives later. The
// results are m_GoDestination, corrected to the pitch, and m_iRunStyle; both pointers may be null.
void CPlayerCmd_GetBall::FindBallTrack0Dest(int* style, int* frames)
{
    const int current = m_pFootBall->m_Buffer.currentFrame;
    M3DXVector3 p = m_Track.side == 0 ? m_Track.shadowPoint : m_Track.side < 0 ? m_Track.start : m_Track.end;
    const int kind = m_pFootBall->m_eState;
    int s, f;
    if (kind == FOOTBALLSTATE_THROUGHPASS || kind == FOOTBALLSTATE_LONGBALL) {
        // Run for the point the pass was aimed at.
        int x = 0, z = 0;
        m_pFootBall->GetLastParam(&x, &z, nullptr, nullptr);
        p = M3DXVector3(x, 0, z);
        s = 3;
        // For a through pass the frame is counted on the ball's whole course, which is what the
        // timed run in DoRunAction_ShortPass takes. The other branch counts from now, to be
        // compared with his running time.
        f = m_pFootBall->GetBallFrameByPositionShadow(p.x, p.z);
    } else {
        auto framesTo = [&](const M3DXVector3& q) { return m_pFootBall->GetBallFrameByPositionShadow(q.x, q.z) - current; };
        f = framesTo(p);
        s = CheckPossiblityOfShortPassDestination(p, f);
        if (s == 0) {
            // Further along the track, unless he would be chasing the ball from behind.
            const M3DXVector3 p1 = (p * 7 + m_Track.end) / 8;
            int f1 = framesTo(p1);
            s = CheckPossiblityOfShortPassDestination(p1, f1);
            int angle = GetRunLineToBallLineAngle(p1);
            p = p1;
            f = f1;
            if (s == 0 && angle == 0) {
                const M3DXVector3 p2 = (p1 * 3 + m_Track.end) / 4;
                const int f2 = framesTo(p2);
                s = CheckPossiblityOfShortPassDestination(p2, f2);
                angle = GetRunLineToBallLineAngle(p2);
                p = p2;
                f = f2;
                if (s == 0 && angle == 0) {
                    // The last try is the end of the track, measured against the frames that
                    // remain. It is taken only if he can be there in time.
                    const int fe = m_pFootBall->m_Buffer.frameCount - 1 - 1 - current;
                    const int se = CheckPossiblityOfShortPassDestination(m_Track.end, fe);
                    if (se != 0) {
                        s = se;
                        p = m_Track.end;
                        f = fe;
                    }
                }
            }
            // If nothing can be reached he still runs, to the last point examined, because the
            // ball may yet slow down or be touched.
            if (s == 0)
                s = 2;
        }
    }
    m_iRunStyle = s;
    m_GoDestination = Ground(p);
    CaliberateGoDestination();
    if (style)
        *style = s;
    if (frames)
        *frames = f;
}

// Searches the stored flight from the given point onwards for the first place that he can sprint
// to before the ball is there. At 6000 away with a sprint of 400 he needs 15 frames, so the ball
// must be at least 15 frames from now. Without such a place the last stored position is used. The
// point is overwritten and the frames from now are returned.
int CPlayerCmd_GetBall::GetPerfectLongtPassDes(M3DXVector3* point)
{
    const _PlayerStatus& st = *m_pStatus;
    const _FootBallPositionBuffer& buffer = m_pFootBall->m_Buffer;
    const int current = buffer.currentFrame;
    const int sprint = Max(1, st.sprintSpeed);
    int k = m_pFootBall->GetBallFrameByPositionShadow(point->x, point->z);
    if (k < current)
        k = current;
    for (; k < buffer.frameCount; ++k) {
        const M3DXVector3 at = Ground(buffer.pos[k]);
        if (GroundLength(at - st.position) / sprint <= k - current) {
            *point = at;
            return k - current;
        }
    }
    if (buffer.frameCount > 0)
        *point = Ground(buffer.pos[buffer.frameCount - 1]);
    return buffer.frameCount - 1 - current;
}

void CPlayerCmd_GetBall::FindBallTrack1Dest(int* style, int* frames)
{
    const int current = m_pFootBall->m_Buffer.currentFrame;
    const int kind = m_pFootBall->m_eState;
    M3DXVector3 p = m_Track.start;
    // A deflected ball is met at the nearest point of its line, whereas other flights are met
    // where they come down.
    if (kind == FOOTBALLSTATE_REFLECT || kind == FOOTBALLSTATE_REFLECT_OVERHEAD)
        p = m_Track.side == 0 ? m_Track.shadowPoint : m_Track.side < 0 ? m_Track.start : m_Track.end;
    int f = m_pFootBall->GetBallFrameByPositionShadow(p.x, p.z) - current;
    // A frame at or before the present one means that the ball has gone past the point, so he aims
    // at where it will be 5 frames from now.
    if (f <= 0) {
        // Already past it: a little further on.
        m_pFootBall->GetFutureFramePos(5, &p);
        p = Ground(p);
        f = 5;
    }
    int s = CheckPossiblityOfLongPassDestination(p, f);
    const CPlayer* kicker = m_pPlayer->m_pShareStatus ? m_pPlayer->m_pShareStatus->pLastKicker : nullptr;
    // From a mate, or with no known kicker, he tries to be exactly on time: a cross is attacked at
    // a sprint unless a jog is enough. After an opponent's kick a point out of reach just leads to
    // a run towards the best place found.
    if (!kicker || kicker->m_pTeam == m_pPlayer->m_pTeam) {
        if (kind == FOOTBALLSTATE_CROSS) {
            s = s == 1 ? 1 : 3;
        } else if (s == 0) {
            f = GetPerfectLongtPassDes(&p);
            s = CheckPossiblityOfLongPassDestination(p, f);
            if (s == 0)
                s = 2;
        }
    } else if (s == 0) {
        f = GetPerfectLongtPassDes(&p);
        s = 2;
    }
    // When the flight is over no prediction is left, so the ball's own position is used.
    if (m_pFootBall->m_Buffer.frameCount - 1 - current <= 0)
        p = Ground(m_pFootBall->m_Position);
    m_iRunStyle = s;
    m_GoDestination = Ground(p);
    CaliberateGoDestination();
    if (style)
        *style = s;
    if (frames)
        *frames = f;
}

// The regions go round the pitch from 0 to 7: even numbers are the four sides, odd ones the
// corners. Region 0 is beyond -z, 2 beyond +x, 4 beyond +z and 6 beyond -x. Inside it is -1 and
// the result is false.
bool CPlayerCmd_GetBall::IsPointOutOfBound(const M3DXVector3* point, int* region)
{
    const int x = point->x, z = point->z;
    const bool left = x < -kBoundX, right = x > kBoundX, back = z < -kBoundZ, front = z > kBoundZ;
    int r = -1;
    if (back)
        r = right ? 1 : left ? 7 : 0;
    else if (front)
        r = right ? 3 : left ? 5 : 4;
    else if (right)
        r = 2;
    else if (left)
        r = 6;
    if (region)
        *region = r;
    return r >= 0;
}

bool CPlayerCmd_GetBall::IsBallOutOfBound() { return IsPointOutOfBound(&m_pFootBall->m_Position, nullptr); }

// Beyond a corner the way crosses the lines of two sides, and the crossing nearer to the start is
// where it leaves the pitch. The value 0x7FFFFFFF marks a line that is not crossed; if both are
// missing the point stays as it was.
void CPlayerCmd_GetBall::GetIntersectVector(const M3DXVector3& from, M3DXVector3* point, int region)
{
    const int zLine = region == 1 || region == 7 ? -kBoundZ : kBoundZ;
    const int xLine = region == 1 || region == 3 ? kBoundX : -kBoundX;
    const int xAtZ = CVectorHelper::CalculateIntersectXByLine(from.x, from.z, point->x, point->z, zLine);
    const int zAtX = CVectorHelper::CalculateIntersectYByLine(from.x, from.z, point->x, point->z, xLine);
    const M3DXVector3 onZ(xAtZ, 0, zLine), onX(xLine, 0, zAtX);
    const bool zOk = xAtZ != 0x7FFFFFFF, xOk = zAtX != 0x7FFFFFFF;
    if (zOk && (!xOk || GroundLength(onZ - from) <= GroundLength(onX - from)))
        *point = onZ;
    else if (xOk)
        *point = onX;
}

// Brings a destination outside the pitch back along the ball's own line, and not straight to the
// edge, so that he still waits where the ball will pass. From (130000, 0) to (140000, 10000) the
// way crosses x = 135424 at z = 5424.
void CPlayerCmd_GetBall::CaliberateGoDestination()
{
    int region = -1;
    if (!IsPointOutOfBound(&m_GoDestination, &region))
        return;
    M3DXVector3 from = m_Track.start;
    // If the start has the same x as the destination, the line would never cross a side line of
    // constant x, so the other end of the track is used. Two equal points give no line at all, and
    // the destination is left alone.
    if ((region == 2 || region == 6) && from.x == m_GoDestination.x)
        from = m_Track.end;
    if (from.x == m_GoDestination.x && from.z == m_GoDestination.z)
        return;
    M3DXVector3& g = m_GoDestination;
    switch (region) {
    case 0:
    case 4: {
        const int line = region == 0 ? -kBoundZ : kBoundZ;
        const int x = CVectorHelper::CalculateIntersectXByLine(from.x, from.z, g.x, g.z, line);
        if (x != 0x7FFFFFFF)
            g = M3DXVector3(x, 0, line);
        break;
    }
    case 2:
    case 6: {
        const int line = region == 2 ? kBoundX : -kBoundX;
        const int z = CVectorHelper::CalculateIntersectYByLine(from.x, from.z, g.x, g.z, line);
        if (z != 0x7FFFFFFF)
            g = M3DXVector3(line, 0, z);
        break;
    }
    default:
        GetIntersectVector(from, &g, region);
        break;
    }
}

void CPlayerCmd_GetBall::StartRunTo(int mode, int speed, int autoTurn, const M3DXVector3& destination)
{
    _State_Param_RunTo run = {mode, speed, autoTurn, Ground(destination), 0};
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &run);
}

void CPlayerCmd_GetBall::StopMoving()
{
    // The velocity is cleared along with the wanted speed; with only the speed at zero he would
    // slide on into the turn.
    m_pStatus->targetSpeed = 0;
    m_pStatus->velocity = M3DXVector3();
}

void CPlayerCmd_GetBall::StopAndTurnTo(int direction)
{
    StopMoving();
    _State_Param_TurnOn turn = {direction & 15, 0, 0};
    m_pPlayer->SetState(PLAYER_STATE_TURNON, &turn);
}

void CPlayerCmd_GetBall::DoRunAction_ShortPass(M3DXVector3 point, int style, int frame)
{
    // Step 1 is entered before the run starts. A reachable point is jogged to, a through pass is
    // run to so as to arrive with the ball, and for the rest he runs at a fixed level.
    m_iStep = 1;
    const _PlayerStatus& st = *m_pStatus;
    if (style == 1)
        StartRunTo(RUNTO_MODE_SPEED, st.jogSpeed, 0, point);
    else if (m_pFootBall->m_eState == FOOTBALLSTATE_THROUGHPASS)
        StartRunTo(RUNTO_MODE_ARRIVE, frame, 1, point);
    else
        StartRunTo(RUNTO_MODE_LEVEL, 1, 1, point);
}

void CPlayerCmd_GetBall::DoRunAction_LongPass(M3DXVector3 point, int style, int frame)
{
    m_iStep = 2;
    const _PlayerStatus& st = *m_pStatus;
    const int kind = m_pFootBall->m_eState;
    if (style == 1) {
        StartRunTo(RUNTO_MODE_SPEED, st.jogSpeed, 0, point);
    } else if (style == 3) {
        int arrive;
        if (kind == FOOTBALLSTATE_CROSS) {
            // He usually reaches a cross two frames early, but on some rolls one frame late, so
            // that not every cross is met perfectly. For frame 40 this gives 38 or 41.
            arrive = Random(10) < 3 ? frame + 1 : frame - 2;
        } else {
            const M3DXVector3 run = Ground(point - st.position);
            const M3DXVector3 ballVel = m_pFootBall->m_Velocity;
            // Running the same way as the ball he needs to be just 2 frames early. Against or
            // across its flight he comes 12 frames early to have time to set himself: 38 or 28 for
            // frame 40.
            const bool along = CVectorHelper::DirDiffAbsIn(3, CVectorHelper::DirFromCoordinate(run.x, run.z),
                                                           CVectorHelper::DirFromCoordinate(ballVel.x, ballVel.z));
            arrive = along ? frame - 2 : frame - 12;
        }
        // Meet it a step short of the point.
        const M3DXVector3 back = Ground(st.position - point);
        // A zero vector has no direction, so the step back is left out when he already stands on
        // the point.
        if (back.x != 0 || back.z != 0)
            point += CVectorHelper::Vec3FromCoordinateAndLen(600, back.x, back.z);
        StartRunTo(RUNTO_MODE_ARRIVE, arrive, 1, point);
    } else if (kind == FOOTBALLSTATE_LONGBALL) {
        StartRunTo(RUNTO_MODE_FOLLOW, 0, 1, point);
    } else {
        StartRunTo(RUNTO_MODE_LEVEL, 1, 1, point);
    }
}

void CPlayerCmd_GetBall::DoRunAction_Other(M3DXVector3 point)
{
    m_iStep = 3;
    StartRunTo(RUNTO_MODE_LEVEL, 1, 1, point);
}

void CPlayerCmd_GetBall::DoRunByTrack(int frame)
{
    switch (m_Track.kind) {
    case 0:
        DoRunAction_ShortPass(m_GoDestination, m_iRunStyle, frame);
        break;
    case 1:
        DoRunAction_LongPass(m_GoDestination, m_iRunStyle, frame);
        break;
    default:
        DoRunAction_Other(m_GoDestination);
        break;
    }
}

void CPlayerCmd_GetBall::GetFavoriteDestinationAndRunStyle()
{
    int style = 0, frames = 0;
    switch (m_Track.kind) {
    case 0:
        FindBallTrack0Dest(&style, &frames);
        DoRunAction_ShortPass(m_GoDestination, style, frames);
        break;
    case 1:
        FindBallTrack1Dest(&style, &frames);
        // The run's arrival is counted on the flight, not from now.
        DoRunAction_LongPass(m_GoDestination, style, m_pFootBall->m_Buffer.currentFrame + frames);
        break;
    default:
        m_iRunStyle = 0;
        m_GoDestination = m_Track.shadowPoint;
        CaliberateGoDestination();
        // A ball without a track is faced first and run to afterwards, so the run is started there
        // and not here.
        TurnToBall_BeforeRun();
        break;
    }
}

void CPlayerCmd_GetBall::TurnToBall_BeforeRun()
{
    m_iStep = 4;
    const _PlayerStatus& st = *m_pStatus;
    // If he faces the ball already, the run starts at once. Otherwise he turns on the spot, and
    // step 4 starts the run when the turn is finished.
    if ((st.direction & 15) == (st.BallDirection() & 15)) {
        DoRunByTrack(1);
        return;
    }
    StopAndTurnTo(m_pPlayer->GetBestDirTurnToBall());
}

// Says whether there is time for a turn of so many sectors. A small one is given 2 frames, one
// under 6 sectors 8, a larger one 10; a long ball adds 6. A turn of 4 for a cross thus looks 14
// frames ahead. The player must still lie beyond the ball's place at that time.
bool CPlayerCmd_GetBall::CheckWhetherCanTurnToBall(int turn)
{
    int frames = turn < 2 ? 2 : turn < 6 ? 8 : 10;
    if (IsLongBall(m_pFootBall->m_eState))
        frames += 6;
    M3DXVector3 ahead;
    m_pFootBall->GetFutureFramePos(frames, &ahead);
    // The ball must not have passed him by the end of the turn.
    return SideInfo(m_pFootBall->m_Position, ahead, m_pStatus->position) == 1;
}

void CPlayerCmd_GetBall::TurnToBall_AfterRun()
{
    m_iStep = 5;
    const _PlayerStatus& st = *m_pStatus;
    const int from = st.direction & 15, to = st.BallDirection() & 15;
    if (from == to) {
        RunOnBallLine();
        return;
    }
    const int d = CVectorHelper::DirDiff(from, to);
    // Three choices in falling order: the full turn, half the turn so that he is at least partly
    // open to the ball, or standing still and letting it go past in step 8.
    if (CheckWhetherCanTurnToBall(Abs(d))) {
        StopAndTurnTo(m_pPlayer->GetBestDirTurnToBall());
        return;
    }
    // Half the turn, rounded down.
    const int half = d >= 0 ? d / 2 : -((-d + 1) / 2);
    if (CheckWhetherCanTurnToBall(Abs(half))) {
        StopAndTurnTo((from + half) & 15);
        return;
    }
    m_iStep = 8;
    StopMoving();
    m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
}

void CPlayerCmd_GetBall::RunOnBallLine()
{
    // The step is set before UpdateOnBallLine, because that may find the ball already past him and
    // change the step to 7.
    m_iStep = 6;
    StopMoving();
    UpdateOnBallLine();
}

void CPlayerCmd_GetBall::TraceBall()
{
    m_iStep = 7;
    StartRunTo(RUNTO_MODE_LEVEL, 1, 1, m_pFootBall->m_Position);
}

// Keeps a player who stands on the ball's line in place or moves him along it. A stopped ball, or
// one that has gone past, is chased. The computer mostly waits, while a human may walk towards or
// away from the ball with the direction held.
void CPlayerCmd_GetBall::UpdateOnBallLine()
{
    _PlayerStatus& st = *m_pStatus;
    M3DXVector3 me = Ground(st.position), ball = Ground(m_pFootBall->m_Position), end = m_Track.end;
    const bool moving = m_pFootBall->IsBallMoving() != 0;
    // The ball has passed him.
    if (!moving || CVectorHelper::IsPointBetweenTwoPoints(&ball, &me, &end)) {
        TraceBall();
        return;
    }
    CInput* input = m_pPlayer->m_pInput;
    if (!input) {
        // Back up to where the ball comes from when an opponent is racing him to it.
        const M3DXVector3 first = Ground(m_pFootBall->m_Buffer.pos[0]);
        const M3DXVector3 foot = GroundShadowPoint(first, ball, me);
        const int side = SideInfo(first, ball, me);
        const CPlayer* rival = m_pPlayer->GetOpTeamReceiver();
        const bool raced = rival && rival->m_Status.targetSpeed > st.jogSpeed &&
                           rival->m_Status.BallDistance() < st.BallDistance() + 2400;
        // All must hold: he is more than 9600 from the start of the track, the track is longer
        // than about 33000, he does not already stand well on the line behind the ball, and the
        // rival is faster than a jog and nearly as close.
        if (GroundLength(m_Track.start - me) > 9600 && (GroundLength(m_Track.end - m_Track.start) >> 8) > 128 &&
            (GroundLength(foot - me) >= 1400 || side != 0) && raced) {
            StartRunTo(RUNTO_MODE_LEVEL, 1, 1, m_Track.start);
            return;
        }
        m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }
    // A human steers along the ball's line.
    const int hold = input->GetHoldDirection();
    // Only a direction within one sector of the ball's counts as steering; with any other he stays
    // and waits.
    if (hold < 0 || !CVectorHelper::DirDiffAbsIn(1, hold, st.BallDirection())) {
        m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }
    // If he stands beyond one end of the track, the stretch he may run on is lengthened to his own
    // position, so that he is not outside it from the start.
    const int side = CPlayerState_RunOn::CheckSideInfo(me, m_Track.start, m_Track.end);
    M3DXVector3 a = m_Track.start, b = m_Track.end;
    if (side == -1)
        a = me;
    else if (side == 1)
        b = me;
    const M3DXVector3 line = m_Track.end - m_Track.start;
    const int trackDir = CVectorHelper::DirFromCoordinate(line.x, line.z);
    M3DXVector3 dest;
    m_pFootBall->GetBallCurrentDest(&dest, nullptr);
    const int kind = m_pFootBall->m_eState;
    _State_Param_RunOn run = {};
    run.direction = -1;
    run.sprint = input->IsKeyHold(kSprintKey) ? 1 : 0;
    run.limit = 1;
    run.pointA = a;
    run.pointB = b;
    // Holding along the track sends him to its far end, holding against it sends him towards the
    // ball. The side test keeps him from running further out past the end he has already left.
    if (CVectorHelper::DirDiffAbsIn(2, hold, trackDir) && (side == -1 || side == 0)) {
        const bool toDest = !moving || kind == FOOTBALLSTATE_REFLECT || kind == FOOTBALLSTATE_REFLECT_OVERHEAD;
        run.vector = Ground((toDest ? dest : m_Track.end) - me);
        m_pPlayer->SetState(PLAYER_STATE_RUNON, &run);
    } else if (CVectorHelper::DirDiffAbsIn(2, hold, (trackDir + 8) & 15) && (side == 0 || side == 1)) {
        run.vector = Ground((moving ? ball : dest) - me);
        m_pPlayer->SetState(PLAYER_STATE_RUNON, &run);
    } else {
        m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

bool CPlayerCmd_GetBall::StopCommandWhenBallOutOfBound()
{
    // A ball out of play ends just a running approach; in other states the step goes on and
    // finishes by its own rule.
    if (!IsBallOutOfBound() || m_pStatus->state != PLAYER_STATE_RUNTO)
        return false;
    m_pPlayer->CompleteCurrentState();
    return true;
}

bool CPlayerCmd_GetBall::StopCommandWhenBallTrackChanged()
{
    M3DXVector3 dest;
    m_pFootBall->GetBallCurrentDest(&dest, nullptr);
    // The ball's destination changes when somebody plays it, and the plan is then worthless. The
    // player's own kick is no reason to stop. In step 6 he must be waiting, in the other steps
    // running, for the change to end the state.
    if (dest.x == m_BallDestination.x && dest.z == m_BallDestination.z)
        return false;
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    if (s && s->pLastKicker == m_pPlayer)
        return false;
    const int state = m_pStatus->state;
    const bool stop = m_iStep == 6 ? state == PLAYER_STATE_WAIT : state == PLAYER_STATE_RUNTO;
    if (!stop)
        return false;
    m_pPlayer->CompleteCurrentState();
    ClearMyReceiver();
    return true;
}

// Shared by the running steps 1 to 3. While the ball is free the end of the run leads on to a turn
// towards it, or straight onto its line for a through pass that was reached easily. As soon as
// somebody owns the ball the run is broken off. The share status is read without a test because
// UpdateCommand returns early when it is null.
void CPlayerCmd_GetBall::UpdateRunStep()
{
    if (StopCommandWhenBallOutOfBound() || StopCommandWhenBallTrackChanged()) {
        Finish();
        return;
    }
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    const bool finished = m_pPlayer->IsStateFinished();
    const int state = m_pStatus->state;
    if (!s->pBallOwner) {
        if (!finished || state == PLAYER_STATE_TURNON)
            return;
        if (state != PLAYER_STATE_RUNTO) {
            Finish();
            return;
        }
        if (m_pFootBall->m_eState == FOOTBALLSTATE_THROUGHPASS && (m_iRunStyle == 0 || m_iRunStyle == 1))
            RunOnBallLine();
        else
            TurnToBall_AfterRun();
        return;
    }
    if (finished) {
        Finish();
    } else if (state == PLAYER_STATE_RUNTO) {
        m_pPlayer->CompleteCurrentState();
        Finish();
    }
}

// Steps: 0 plans; 1, 2 and 3 run for a pass, a flight or a loose ball; 4 turns to the ball before
// a run and 5 after one; 6 stands on its line; 7 chases a ball that has passed; 8 lets it go by; 9
// is finished. From step 1 on the plan is first renewed from the ball's present course, and only
// then is the step carried out.
void CPlayerCmd_GetBall::UpdateCommand()
{
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    if (!m_pFootBall || !s || m_iStep == 9) {
        if (m_iStep != 9)
            Finish();
        return;
    }
    _PlayerStatus& st = *m_pStatus;
    const int kind = m_pFootBall->m_eState;
    const int current = m_pFootBall->m_Buffer.currentFrame;

    // A first-time strike: a human's long ball or shot with the gauge running.
    m_bFirstTimeStrike = false;
    if (IsLongBall(kind) && m_pPlayer->m_pInput && m_pPlayer->m_pInput->GetPowerGuage()) {
        const int code = m_pPlayer->m_pInput->GetPowerGuage()->GetResult().kind & 0xFFFF;
        m_bFirstTimeStrike = code == POWERGUAGE_LONGPASS || code == POWERGUAGE_SHORTPASS || code == POWERGUAGE_SHOOT;
    }

    // Re-plan on the flight as it is now.
    if (m_iStep != 0) {
        const M3DXVector3 previous = m_GoDestination;
        GetBallTrack(&m_Track);
        if (m_Track.kind == 0)
            FindBallTrack0Dest(nullptr, nullptr);
        else if (m_Track.kind == 1)
            FindBallTrack1Dest(nullptr, nullptr);
        CPlayer* rival = m_pPlayer->GetOpTeamReceiver();
        // When the rival is already taking the ball its old course no longer matters. The return
        // skips the step below for this update.
        if (rival && (rival->m_Status.state == PLAYER_STATE_TRAP || rival->m_Status.state == PLAYER_STATE_TURNONWITHBALL)) {
            // He is taking it: go to him.
            m_GoDestination = Ground(rival->m_Status.destination);
            if (st.state == PLAYER_STATE_RUNTO)
                m_pPlayer->m_StateRunTo.ModifyDestination(&m_GoDestination);
            return;
        }
        if (m_pPlayer->m_pTeam && m_pPlayer->m_pTeam->m_iInPossession != 1) {
            // Both times are looked up on the ball's course. If the rival meets it earlier but
            // still in the future, the target becomes the place one frame before his.
            const int mine = m_pFootBall->GetBallFrameByPositionShadow(m_GoDestination.x, m_GoDestination.z);
            if (rival && rival->m_Status.command == PLAYER_COMMAND_GETBALL) {
                const M3DXVector3& rd = rival->m_Status.destination;
                const int theirs = m_pFootBall->GetBallFrameByPositionShadow(rd.x, rd.z);
                if (theirs < mine && theirs > current) {
                    // Cut in just before the ball reaches him.
                    M3DXVector3 cut;
                    m_pFootBall->GetFutureFramePos(theirs - 1 - current, &cut);
                    m_GoDestination = Ground(cut);
                }
            }
            // On a long ball small corrections under 5000 are dropped, so that he does not change
            // his run at each update. This also keeps the old target after a cut that is close to
            // it.
            if (IsLongBall(kind) && GroundLength(m_GoDestination - previous) < 5000)
                m_GoDestination = previous;
        }
        if (m_Track.kind == 0 || m_Track.kind == 1) {
            CaliberateGoDestination();
            // The new target is handed to the running state in place. Starting RUNTO again would
            // lose its progress.
            if (st.state == PLAYER_STATE_RUNTO)
                m_pPlayer->m_StateRunTo.ModifyDestination(&m_GoDestination);
        }
    }

    const CPlayer* owner = s->pBallOwner;
    switch (m_iStep) {
    case 0: {
        if (owner || StopCommandWhenBallOutOfBound()) {
            Finish();
            return;
        }
        const int state = st.state;
        // The old movement has to end before the plan is made. A forward run is first used up by
        // m_iRunOnFrames; dribbling and turning are ended at once. If the state is then still
        // unfinished, the step is repeated at the next update.
        if ((state == PLAYER_STATE_RUNON || state == PLAYER_STATE_RUNTO) && !m_pPlayer->IsStateFinished()) {
            if (m_iRunOnFrames <= 0)
                m_pPlayer->CompleteCurrentState();
            else
                --m_iRunOnFrames;
        } else if ((state == PLAYER_STATE_RUNTOWITHBALL || state == PLAYER_STATE_TURNON) && m_pPlayer->m_pCurrentState) {
            m_pPlayer->CompleteCurrentState();
        }
        if (!m_pPlayer->IsStateFinished())
            return;
        GetBallTrack(&m_Track);
        GetFavoriteDestinationAndRunStyle();
        CPlayer* rival = m_pPlayer->GetOpTeamReceiver();
        // If the rival will meet the ball earlier, the rival's own destination becomes the target.
        if (m_pPlayer->m_pTeam && m_pPlayer->m_pTeam->m_iInPossession != 1 && rival && rival->m_Status.command == PLAYER_COMMAND_GETBALL) {
            const M3DXVector3& rd = rival->m_Status.destination;
            const int theirs = m_pFootBall->GetBallFrameByPositionShadow(rd.x, rd.z);
            const int mine = m_pFootBall->GetBallFrameByPositionShadow(m_GoDestination.x, m_GoDestination.z);
            if (theirs < mine && theirs > 0)
                m_GoDestination = Ground(rd);
        }
        break;
    }
    case 1:
        UpdateRunStep();
        break;
    case 2:
    case 3: {
        // His sprint time is compared with the ball's, less 7 frames to get ready, or 10 if he has
        // to come from the side. At 6000 with a sprint of 400 he needs 15; with the cross 30
        // frames away, 23 are left, so he stops and waits until the two are equal.
        const int need = GroundLength(m_GoDestination - st.position) / Max(1, st.sprintSpeed);
        const M3DXVector3 toGo = Ground(m_GoDestination - st.position);
        const int wide = Abs(CVectorHelper::DegreeDiff(AngleOf(toGo), st.BallAngle() & 0xFFFF)) > 0x2000;
        const int left = m_pFootBall->GetBallFrameByPositionShadow(m_GoDestination.x, m_GoDestination.z) - current - (wide ? 10 : 7);
        if (need < left && s->pLastKicker != m_pPlayer && kind == FOOTBALLSTATE_CROSS) {
            // Early for a cross: wait for it.
            if (st.state == PLAYER_STATE_RUNTO || st.state == PLAYER_STATE_RUNON) {
                m_pPlayer->CompleteCurrentState();
                m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
            }
            return;
        }
        UpdateRunStep();
        break;
    }
    case 4:
        if (owner || StopCommandWhenBallOutOfBound()) {
            Finish();
            return;
        }
        // The turn is over and he sets off. The 1 is no real arrival time; a loose ball is run to
        // at a level and does not use it.
        if (m_pPlayer->IsStateFinished())
            DoRunByTrack(1);
        break;
    case 5:
        if (owner || StopCommandWhenBallOutOfBound()) {
            Finish();
            return;
        }
        if (m_pPlayer->IsStateFinished())
            RunOnBallLine();
        break;
    case 6: {
        if (owner || StopCommandWhenBallOutOfBound() || StopCommandWhenBallTrackChanged()) {
            Finish();
            return;
        }
        if (!m_pPlayer->IsStateFinished())
            return;
        M3DXVector3 target;
        m_pFootBall->GetBallTargetPosition(&target, nullptr);
        const M3DXVector3 foot = GroundShadowPoint(m_pFootBall->m_Position, target, st.position);
        // The ball is still coming but he stands 601 or more off its line, so he jogs across to
        // the foot of his position. Closer than that, or for other kinds of ball, the normal rules
        // of the line apply.
        if (GroundLength(foot - st.position) >= 601 && st.state == PLAYER_STATE_WAIT && kind == FOOTBALLSTATE_PASS)
            StartRunTo(RUNTO_MODE_SPEED, st.jogSpeed, 0, foot);
        else
            UpdateOnBallLine();
        break;
    }
    case 7:
        if (owner || StopCommandWhenBallOutOfBound() || m_pPlayer->IsStateFinished())
            Finish();
        break;
    case 8: {
        // Having let the ball come, he waits until it has gone past him and then follows it. A
        // ball without a kind has stopped being a pass, so nothing is left to wait for.
        if (owner || StopCommandWhenBallOutOfBound() || kind == FOOTBALLSTATE_NONE) {
            Finish();
            return;
        }
        M3DXVector3 me = Ground(st.position), ball = Ground(m_pFootBall->m_Position), end = m_Track.end;
        if (m_pPlayer->IsStateFinished() && CVectorHelper::IsPointBetweenTwoPoints(&ball, &me, &end))
            TraceBall();
        break;
    }
    default:
        break;
    }
}
