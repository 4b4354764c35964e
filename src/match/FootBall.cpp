/*
 * Plays back the ball's flight from a buffer of positions and spins, and keeps its state between
 * flights. A kick goes through SetBallOutTo, which picks a flight model by kind; UpdateBallInfo
 * then steps through the buffer in frames and fiftieths of a frame until it runs out and the state
 * returns to FOOTBALLSTATE_NONE. In that state the ball lies still or, while m_pHolder is set,
 * follows the holder's hands. The flight queries read the same buffer and fall back to the resting
 * position or to zero when no flight runs. Who owns the ball is kept in the team manager's shared
 * status, not here.
 */
#include "match/FootBall.h"

#include "engine/SoundManager.h"
#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXMatrix.h"
#include "match/Device.h"
#include "match/TickTrace.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

#include <cmath>
#include <cstdlib>

using playerlocal::Ground;

namespace {

// Weighted blend of two buffered values, as the tick interpolates: (a(50 - s) + b s) / 50.
int32_t Blend(int32_t a, int32_t b, int s) { return static_cast<int32_t>((static_cast<int64_t>(a) * (50 - s) + static_cast<int64_t>(b) * s) / 50); }

// Blends each axis on its own, from s = 0 (all a) to s = 50 (all b): x values 100 and 200 at s =
// 20 give (100 * 30 + 200 * 20) / 50 = 140.
M3DXVector3 Blend(const M3DXVector3& a, const M3DXVector3& b, int s) { return M3DXVector3(Blend(a.x, b.x, s), Blend(a.y, b.y, s), Blend(a.z, b.z, s)); }

} // namespace

M3DXVector3 SwapVecter3ZY(M3DXVector3 v) { return M3DXVector3(v.x, v.z, v.y); }

// Fills the frames strictly between from and to with a straight line; both end frames must be set
// beforehand and stay as they are. From frame 10 at x = 0 to frame 14 at x = 100, frames 11 to 13
// get 25, 50 and 75.
void lineInterpolation(M3DXVector3* frames, int from, int to)
{
    int span = to - from;
    // Neighbouring, equal or reversed indices have nothing between them.
    if (span < 2)
        return;
    const M3DXVector3 a = frames[from], b = frames[to];
    for (int k = from + 1; k < to; ++k) {
        // 64 bits, so that difference times step cannot overflow before the division brings it
        // back into range.
        int64_t t = k - from;
        frames[k] = M3DXVector3(static_cast<int32_t>(a.x + (static_cast<int64_t>(b.x) - a.x) * t / span),
                                static_cast<int32_t>(a.y + (static_cast<int64_t>(b.y) - a.y) * t / span),
                                static_cast<int32_t>(a.z + (static_cast<int64_t>(b.z) - a.z) * t / span));
    }
}

// ---- construction and dead-ball states ----

CFootBall::CFootBall() { ResetStatus(); }

CFootBall::~CFootBall() {}

// This is all the constructor does, so it has to work before any kick or tick has run. Unlike
// PutDownFootball it also sets the kick counter back to 0 and clears the last kick's parameters.
void CFootBall::ResetStatus()
{
    m_iRebound = 0;
    m_Buffer = _FootBallPositionBuffer();
    m_Position = m_PrevPosition = m_Velocity = M3DXVector3();
    m_iHeld = 0;
    m_eState = FOOTBALLSTATE_NONE;
    m_iKickCounter = 0;
    m_iSpinAngle = m_iHeading = m_iSpinTilt = 0;
    m_RenderPosition[0] = m_RenderPosition[1] = m_RenderPosition[2] = 0;
    for (int32_t& p : m_LastParam)
        p = 0;
    m_TargetPoint = m_DestPoint = M3DXVector3();
    m_iTargetFrame = 0;
    // -1 marks "no destination": GetBallCurrentDest then answers with the present position, and
    // SetBallOutTo puts in the last frame after a kick.
    m_iDestFrame = -1;
    m_iOutToFrame = 0;
    ResetGoal();
    ReleaseCapture();
}

// Clears only the holder and the held flag. The owner in the shared status, the flight state and
// the position stay as they are, so callers deal with those themselves.
void CFootBall::ReleaseCapture()
{
    m_pHolder = nullptr;
    m_iHeld = 0;
}

// Lays the ball at rest on the ground and drops any running flight. The owner in the shared status
// is not changed; a caller who wants a player on the ball has him take it afterwards, as the
// touch-pad set-up does with GetBall.
void CFootBall::PutDownFootball(int x, int z)
{
    ReleaseCapture();
    m_Buffer.frameCount = 0;
    m_Buffer.currentFrame = 0;
    m_Buffer.subStep = 0;
    m_iDestFrame = -1;
    m_eState = FOOTBALLSTATE_NONE;
    m_Velocity = M3DXVector3();
    // Counts like a kick, so a counter value remembered from before no longer matches.
    ++m_iKickCounter;
    // The previous position moves along, or the jump would look like movement.
    m_Position = m_PrevPosition = M3DXVector3(x, 0, z);
    // Called directly so that the drawn position is right before the next tick.
    UpdateRenderValues();
}

// Ends any flight and makes the holder the owner. The ball is not moved here: the next
// UpdateBallInfo puts it into his hands.
void CFootBall::SetCapture(CPlayer* holder)
{
    m_pHolder = holder;
    _TeamShareStatus* status = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;
    // While a keeper holds the ball in a normal match the opponents' humans wait for a new player.
    if (holder && holder->IsGK() && m_pDevice && m_pDevice->m_NewMatchInfo.participationMode == 0 && holder->m_pOpTeam) {
        // Starts at 1 because index 0 is the keeper, who keeps his input.
        for (int i = 1; i <= 10; ++i) {
            CPlayer* p = holder->m_pOpTeam->GetPlayer(i);
            if (p->m_pInput)
                p->SetInputHandle(nullptr);
        }
    }
    m_eState = FOOTBALLSTATE_NONE;
    // Holder and owner must agree, or SetBallOutTo turns down the holder's own kick.
    if (status)
        status->pBallOwner = holder;
    m_Buffer.currentFrame = 0;
    m_Buffer.frameCount = 0;
    m_Buffer.subStep = 0;
    m_iDestFrame = -1;
    m_iHeld = 1;
    m_Velocity = M3DXVector3();
}

// ---- kicking ----

void CFootBall::SetBallOutTo(FOOTBALLSTATE kind, int p1, int p2, int p3, int p4, int p5, int p6)
{
    // Without a team manager the owner is null, so a held ball cannot be kicked at all.
    _TeamShareStatus* status = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;
    CPlayer* owner = status ? status->pBallOwner : nullptr;
    // Only the owner may kick a held ball; anyone else's kick leaves it in the hands.
    if (m_pHolder && m_pHolder != owner) {
        m_eState = FOOTBALLSTATE_NONE;
        // Capturing again writes the holder back as the owner, so his own next kick goes through.
        SetCapture(m_pHolder);
        return;
    }

    // An outfield holder is a throw-in: no kick sound.
    if (!m_pHolder || m_pHolder->IsGK()) {
        // A pass sounds by its distance, number 2 below 35001 units and 5 from there on, but only
        // off the ground: a keeper's pass from the hands is silent, while his long kinds still
        // play 6. This has to come before ReleaseCapture, which clears the holder tested here.
        if ((kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_PASS2 || kind == FOOTBALLSTATE_THROUGHPASS) && !m_pHolder) {
            M3DXVector3 toTarget = M3DXVector3(p1, 0, p2) - m_Position;
            PlaySFX(toTarget.Length() < 35001 ? 2 : 5);
        } else if (kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_LONGBALL || kind == FOOTBALLSTATE_CROSS) {
            PlaySFX(6);
        }
    }

    ReleaseCapture();
    m_iSpecialShot = 0;
    m_LastParam[0] = p1;
    m_LastParam[1] = p2;
    m_LastParam[2] = p3;
    m_LastParam[3] = p4;
    ++m_iKickCounter;
    // The target starts as the present spot at frame 0, so unless a model sets another,
    // IsBallArriveTarget is true at once.
    m_TargetPoint = m_Position;
    m_iTargetFrame = 0;
    m_eState = kind;

    switch (kind) {
    case FOOTBALLSTATE_DRIBBLE: SetBallOutTo_Dribble(p1, p2, p4); break;
    case FOOTBALLSTATE_SHOOT: SetBallOutTo_Shoot(p1, p2, p3, p4, p5, p6, 0); break;
    case FOOTBALLSTATE_LOBSHOOT: SetBallOutTo_LobShoot(p1, p2, p3, p5); break;
    case FOOTBALLSTATE_PASS:
    case FOOTBALLSTATE_PASS2: SetBallOutTo_Pass(p1, p2); break;
    case FOOTBALLSTATE_LONGPASS:
    case FOOTBALLSTATE_LONGBALL:
    case FOOTBALLSTATE_CROSS: SetBallOutTo_LongPass(p1, p2, p3, p4, p5, p6); break;
    case FOOTBALLSTATE_THROUGHPASS: SetBallOutTo_ThroughPass(p1, p2, p3, p4); break;
    case FOOTBALLSTATE_REFLECT: SetBallOutTo_Reflect(p1, p2, p3, p4, p5, p6); break;
    case FOOTBALLSTATE_REFLECT_OVERHEAD: SetBallOutTo_Reflect_OverHead(p1, p2, p3, p4, p5); break;
    default:
        // A kind without a flight model leaves the ball lying instead of running a stale buffer.
        m_eState = FOOTBALLSTATE_NONE;
        m_Buffer.frameCount = 0;
        m_Buffer.currentFrame = 0;
        m_Buffer.subStep = 0;
        break;
    }

    // A model that names no destination gets the end of its buffer: with 40 frames that is frame
    // 39.
    if (m_iDestFrame < 0 && m_Buffer.frameCount > 0) {
        m_iDestFrame = m_Buffer.frameCount - 1;
        m_DestPoint = m_Buffer.pos[m_iDestFrame];
    }
    // Searches the filled buffer, so it must follow the flight model.
    m_iOutToFrame = CalculateReachOutToParamFrameIndex(p1, p2);

    // The kick of a set piece restarts open play.
    if (status && status->matchState != MATCH_STATE_OPENPLAY && status->matchState != MATCH_STATE_PERIODEND &&
        status->placementState > PLACEMENT_STATE_REFEREEACTION)
        m_pTeamManager->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);

    // A kick moves state 3 on to 4 and state 11 on to 12. One turned down above, because another
    // player holds the ball, returns early and does not count.
    if (m_pDevice && GetAIType() == 5) {
        if (m_pDevice->GetTrainingState() == 3)
            m_pDevice->SetTrainingState(4);
        else if (m_pDevice->GetTrainingState() == 11)
            m_pDevice->SetTrainingState(12);
    }
}

// Finds the first frame whose ground point is no longer between the start and (x, z), that is,
// when the ball has passed the aim. With frames at x = 0, 400, 800 and 1200 and the aim at 1000,
// the answer is 3. A flight that ends short gives its last frame.
int CFootBall::CalculateReachOutToParamFrameIndex(int x, int z) const
{
    if (m_eState == FOOTBALLSTATE_NONE || m_Buffer.frameCount <= 0)
        return 0;
    M3DXVector3 start = Ground(m_Buffer.pos[0]);
    M3DXVector3 aim(x, 0, z);
    for (int i = 1; i < m_Buffer.frameCount; ++i) {
        M3DXVector3 p = Ground(m_Buffer.pos[i]);
        if (!CVectorHelper::IsPointBetweenTwoPoints(&p, &start, &aim))
            return i;
    }
    return m_Buffer.frameCount - 1;
}

// ---- the tick ----

void CFootBall::UpdateBallInfo()
{
    // The tick's trace (the match flow's tests read the order of a tick from it).
    TickTrace::Note("ball");
    _TeamShareStatus* status = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;

    // Training drills: the shot and lob exercises end a few frames after the human's kick.
    if (m_pDevice && status && GetAIType() == 5 && status->pPrevBallOwner && status->pPrevBallOwner->GetTeamID() == 0) {
        // Checked before this tick moves the flight on, so the frame compared is the one the
        // previous tick left.
        int training = m_pDevice->GetTrainingState();
        if (training == 17 && m_eState == FOOTBALLSTATE_LOBSHOOT && m_Buffer.currentFrame >= 11)
            m_pDevice->SetNextTrainingState(18);
        else if (training == 9 && m_eState == FOOTBALLSTATE_SHOOT && m_Buffer.currentFrame >= 7)
            m_pDevice->SetNextTrainingState(10);
    }

    // Must be saved before the ball moves: the velocity below is the difference of the two.
    m_PrevPosition = m_Position;

    if (m_eState == FOOTBALLSTATE_NONE) {
        m_Velocity = M3DXVector3();
        m_Buffer.subStep = 0;
        if (CPlayer* holder = m_pHolder) {
            M3DXVector3 hand;
            if (holder->GetGKHandPosByBehavior(&hand, holder->GetBehavior(), holder->m_Animation.time / 512, 1)) {
                MtxFx44 turn;
                // The hand offset is in the player's own frame and is turned opposite to his
                // facing. Subtracting from 65535 keeps the angle in range: a facing of 16384 gives
                // 49151.
                M3DXMatrix_DefRotateY(65535 - holder->m_Status.facing, &turn);
                M3DXMatrix_TransformVector(&turn, &hand, &hand);
                m_Position = holder->m_Status.position + hand;
                // Stops 100 units short of the line at 135168, so hands reaching over it do not
                // carry the ball out.
                if (m_Position.x > 135068)
                    m_Position.x = 135068;
                if (m_Position.x < -135068)
                    m_Position.x = -135068;
            } else {
                // The behaviour holds no ball: it drops ahead of him.
                M3DXVector3 ahead = holder->m_Status.position + CVectorHelper::Vec3FromDirAndLen(6000, holder->m_Status.direction);
                SetBallOutTo(FOOTBALLSTATE_REFLECT, ahead.x, ahead.z, 0, 0, 0, 0);
                // Needed for the case where SetBallOutTo refuses because he is not the owner: it
                // then captures the ball for him again, and this release frees it where it is.
                ReleaseCapture();
            }
        }
    } else {
        // From its target frame on, a shot or long pass counts as a plain pass, so checks for
        // those two kinds stop matching.
        if ((m_eState == FOOTBALLSTATE_SHOOT || m_eState == FOOTBALLSTATE_LONGPASS) && m_iTargetFrame <= m_Buffer.currentFrame)
            m_eState = FOOTBALLSTATE_PASS;
        int i = m_Buffer.currentFrame;
        // Frame 10 with sub-step 20 mixes 30 parts of frame 10 with 20 of frame 11. The last frame
        // has no successor and is used as it is.
        if (i < m_Buffer.frameCount - 1)
            m_Position = Blend(m_Buffer.pos[i], m_Buffer.pos[i + 1], m_Buffer.subStep);
        else
            m_Position = m_Buffer.pos[m_Buffer.frameCount - 1];
        // Movement per tick, not per buffer frame, so it depends on the tick's length.
        m_Velocity = m_Position - m_PrevPosition;
        JudgeEnvironmentReflect();
        // The clock advances after the position is taken, so a flight's first tick shows frame 0.
        // A sub-step of 40 plus an offset of 70 makes 110: two frames on, with 10 carried over.
        m_Buffer.subStep += GetTickTimeOffset();
        if (m_Buffer.subStep > 49) {
            m_Buffer.currentFrame += m_Buffer.subStep / 50;
            m_Buffer.subStep %= 50;
        }
        // The flight is over; m_Position keeps its last value and the ball lies there.
        if (m_Buffer.currentFrame >= m_Buffer.frameCount) {
            m_eState = FOOTBALLSTATE_NONE;
            m_Buffer.frameCount = 0;
            m_Buffer.currentFrame = 0;
            m_Buffer.subStep = 0;
            m_iDestFrame = -1;
            m_Velocity = M3DXVector3();
        }
    }

    // Runs for a resting or held ball too, so the drawn ball follows the keeper's hands.
    UpdateFootBallAnimationInfo();

    if (status && status->matchState == MATCH_STATE_OPENPLAY) {
        // A ball thrown or kicked in from outside the lines is judged once that flight is over.
        bool fromOutside = false;
        // Rebounds are left out, so they are judged while still flying, wherever they began.
        if (m_eState != FOOTBALLSTATE_NONE && m_eState != FOOTBALLSTATE_REFLECT && m_eState != FOOTBALLSTATE_REFLECT_OVERHEAD) {
            const M3DXVector3& f0 = m_Buffer.pos[0];
            fromOutside = std::abs(f0.x) > 135167 || std::abs(f0.z) > 86015;
        }
        if (!fromOutside)
            UpdateMatchStateByBall();
    }
}

void CFootBall::UpdateFootBallAnimationInfo()
{
    UpdateGoalInfo();
    UpdateRenderValues();
}

// Drawn coordinates are a sixteenth of the match's, rounded down: 1000 becomes 62 and -1000
// becomes -63. A ball without velocity or buffer keeps its last spin instead of snapping to
// another angle when it stops.
void CFootBall::UpdateRenderValues()
{
    m_RenderPosition[0] = m_Position.x >> 4;
    m_RenderPosition[1] = m_Position.y >> 4;
    m_RenderPosition[2] = m_Position.z >> 4;
    if (m_Velocity == M3DXVector3() || m_Buffer.frameCount <= 0)
        return;
    int i = m_Buffer.currentFrame;
    int s = m_Buffer.subStep;
    if (i < m_Buffer.frameCount - 1) {
        const _FootBallSpin& a = m_Buffer.spin[i];
        const _FootBallSpin& b = m_Buffer.spin[i + 1];
        // The mask brings an angle past a full turn back into 0..65535: 70000 becomes 4464. The
        // tilt is not wrapped.
        m_iSpinAngle = Blend(a.angle, b.angle, s) & 0xFFFF;
        m_iSpinTilt = Blend(a.tilt, b.tilt, s);
    } else {
        const _FootBallSpin& last = m_Buffer.spin[m_Buffer.frameCount - 1];
        m_iSpinAngle = last.angle;
        m_iSpinTilt = last.tilt;
    }
}

// ---- queries ----

void CFootBall::GetFutureFramePos(float frames, M3DXVector3* out) const
{
    if (m_eState == FOOTBALLSTATE_NONE || m_Buffer.frameCount <= 0) {
        *out = m_Position;
        return;
    }
    float whole = std::floor(frames);
    // Whole frames count buffer frames, while the fraction is a share of one tick's offset. With
    // sub-step 40, offset 40 and frames = 2.5, s is 60: three frames on, then 10 fiftieths. The
    // floor keeps the fraction from going negative.
    int s = m_Buffer.subStep + static_cast<int>((frames - whole) * static_cast<float>(GetTickTimeOffset()));
    int k = static_cast<int>(whole) + m_Buffer.currentFrame + s / 50;
    int last = m_Buffer.frameCount - 1;
    // Beyond either end of the flight the answer stays within the buffer; a negative count looks
    // back, at most to frame 0.
    if (k > last)
        k = last;
    if (k < 0)
        k = 0;
    *out = k < last ? Blend(m_Buffer.pos[k], m_Buffer.pos[k + 1], s % 50) : m_Buffer.pos[last];
}

void CFootBall::GetFutureFramePos(int frames, M3DXVector3* out) const
{
    if (m_eState == FOOTBALLSTATE_NONE || m_Buffer.frameCount <= 0) {
        *out = m_Position;
        return;
    }
    // The tick advances the clock after placing the ball, so 0 frames ahead can already lie in
    // front of m_Position.
    int s = m_Buffer.subStep;
    int k = frames + m_Buffer.currentFrame + s / 50;
    int last = m_Buffer.frameCount - 1;
    if (k > last)
        k = last;
    if (k < 0)
        k = 0;
    *out = k < last ? Blend(m_Buffer.pos[k], m_Buffer.pos[k + 1], s % 50) : m_Buffer.pos[last];
}

// The frame is an index into the buffer, counted from the kick and not from now. Without a
// destination it is 0, and frame may be null.
void CFootBall::GetBallCurrentDest(M3DXVector3* out, int* frame) const
{
    if (m_iDestFrame >= 0) {
        *out = m_DestPoint;
        if (frame)
            *frame = m_iDestFrame;
    } else {
        *out = m_Position;
        if (frame)
            *frame = 0;
    }
}

void CFootBall::GetBallTargetPosition(M3DXVector3* out, int* frame) const
{
    // With no flight *frame is left unwritten, so a caller who reads it must set it first.
    if (m_eState == FOOTBALLSTATE_NONE) {
        *out = m_Position;
        return;
    }
    *out = m_TargetPoint;
    if (frame)
        *frame = m_iTargetFrame;
}

// A resting ball counts as arrived, so waiting on this cannot hang when the flight ends early.
int CFootBall::IsBallArriveTarget() const
{
    return m_eState == FOOTBALLSTATE_NONE || m_Buffer.currentFrame >= m_iTargetFrame;
}

// Measures against the point passed to the kick, whereas IsBallArriveTarget uses the flight's own
// target frame.
int CFootBall::IsBallArriveOutToParam() const
{
    return m_eState == FOOTBALLSTATE_NONE || m_Buffer.currentFrame >= m_iOutToFrame;
}

void CFootBall::GetBallStartPosition(M3DXVector3* out) const
{
    *out = m_eState != FOOTBALLSTATE_NONE ? m_Buffer.pos[0] : m_Position;
}

// The whole way from the kick to the target, not a unit vector and not the present velocity.
void CFootBall::GetBallMovingToward(M3DXVector3* out) const
{
    *out = m_eState != FOOTBALLSTATE_NONE ? m_TargetPoint - m_Buffer.pos[0] : M3DXVector3();
}

// Finds the latest frame, up to the target or destination, at which the ball is still above h.
// Heights 0, 500, 900, 600, 100 with h = 550 give frame 3. The frame may already be past; on 0 the
// outputs are untouched.
int CFootBall::GetBallInfoByHeight(int h, M3DXVector3* out, int* frame) const
{
    if (m_eState == FOOTBALLSTATE_NONE || m_Buffer.frameCount <= 0)
        return 0;
    // The earlier of the two bounds the search; a destination of -1 leaves nothing to search.
    int from = m_iTargetFrame < m_iDestFrame ? m_iTargetFrame : m_iDestFrame;
    if (from > m_Buffer.frameCount - 1)
        from = m_Buffer.frameCount - 1;
    for (int i = from; i >= 0; --i) {
        if (m_Buffer.pos[i].y > h) {
            *out = m_Buffer.pos[i];
            if (frame)
                *frame = i;
            return 1;
        }
    }
    return 0;
}

int CFootBall::GetBallFrameByPositionShadow(int x, int z) const
{
    if (m_eState == FOOTBALLSTATE_NONE || m_Buffer.frameCount <= 0)
        return 0;
    const int last = m_Buffer.frameCount - 1;
    int cur = m_Buffer.currentFrame < last ? m_Buffer.currentFrame : last;
    M3DXVector3 point(x, 0, z);
    M3DXVector3 here = Ground(m_Buffer.pos[cur]);
    M3DXVector3 end = Ground(m_Buffer.pos[last]);
    // The ball lying between the point and the flight's end means it has passed the point.
    if (CVectorHelper::IsPointBetweenTwoPoints(&here, &point, &end)) {
        // The point is behind the ball already: only the track up to now is searched.
        for (int i = 1; i <= cur; ++i) {
            M3DXVector3 a = Ground(m_Buffer.pos[i - 1]), b = Ground(m_Buffer.pos[i]);
            if (CVectorHelper::IsPointBetweenTwoPoints(&point, &a, &b))
                return i;
        }
        return 0;
    }
    // Ahead of the ball the earlier frame of the matching pair is returned, behind it the later
    // one: a point between frames 6 and 7 gives 6 before the ball gets there and 7 afterwards. A
    // point off the track gives the last frame here and 0 in the search above.
    for (int k = cur; k < last; ++k) {
        M3DXVector3 a = Ground(m_Buffer.pos[k]), b = Ground(m_Buffer.pos[k + 1]);
        if (CVectorHelper::IsPointBetweenTwoPoints(&point, &a, &b))
            return k;
    }
    return last;
}

// Looks at z alone and searches from the kick, not from the current frame. With z at 0, 300 and
// 700 over three frames, 500 gives frame 1; a z beyond the end gives the last frame.
int CFootBall::GetBallFrameByPositionShadowInCross(int z) const
{
    if (m_eState == FOOTBALLSTATE_NONE || m_Buffer.frameCount <= 0)
        return 0;
    const int last = m_Buffer.frameCount - 1;
    auto within = [](int v, int a, int b) { return a <= b ? (a <= v && v <= b) : (b <= v && v <= a); };
    // The start lies between z and the end, so the ball flies away from z and never crosses it.
    if (within(m_Buffer.pos[0].z, z, m_Buffer.pos[last].z))
        return 0;
    for (int i = 1; i <= last; ++i)
        if (within(z, m_Buffer.pos[i - 1].z, m_Buffer.pos[i].z))
            return i - 1;
    return last;
}

// Finds the first frame, from now on, at which x reaches limit on the chosen side; limit is a
// distance from the centre for both sides. Frame -1 with the present position covers three cases:
// no flight, already beyond, or never getting there.
void CFootBall::GetArriveEdgeInfo(int towardsMinusX, int limit, _FOOTBALL_FramePosInfo* out) const
{
    if (limit > 135168)
        limit = 135168;
    out->frame = -1;
    out->position = m_Position;
    if (m_eState == FOOTBALLSTATE_NONE || m_Buffer.frameCount <= 0)
        return;
    auto passed = [&](int x) { return towardsMinusX ? x <= -limit : x >= limit; };
    // Strict, unlike passed: a ball exactly on the limit is still searched for.
    if (towardsMinusX ? m_Position.x < -limit : m_Position.x > limit)
        return;
    for (int i = m_Buffer.currentFrame; i < m_Buffer.frameCount; ++i) {
        if (passed(m_Buffer.pos[i].x)) {
            out->frame = i;
            out->position = m_Buffer.pos[i];
            return;
        }
    }
}

// The first two pointers must be valid; the others may be null. The values outlast the flight, and
// a refused kick does not overwrite them.
void CFootBall::GetLastParam(int* p1, int* p2, int* p3, int* p4) const
{
    *p1 = m_LastParam[0];
    *p2 = m_LastParam[1];
    if (p3)
        *p3 = m_LastParam[2];
    if (p4)
        *p4 = m_LastParam[3];
}

// Returns the opponents of the owner or, when nobody has the ball, of the last owner. With neither
// known it is team 0.
CTeam* CFootBall::GetKickTeam() const
{
    if (!m_pTeamManager)
        return nullptr;
    const _TeamShareStatus& status = m_pTeamManager->m_ShareStatus;
    CPlayer* p = status.pBallOwner ? status.pBallOwner : status.pPrevBallOwner;
    if (p && p->m_pOpTeam)
        return p->m_pOpTeam;
    return m_pTeamManager->GetTeam(0);
}

int CFootBall::IsBallInForbiddenZone(int end) const
{
    const M3DXVector3& p = m_Position;
    // The lower bound is inside and the upper one outside: x = 92160 counts at the +x end, x =
    // -92160 does not at the other.
    if (p.z < -50432 || p.z >= 50432)
        return 0;
    return end == 1 ? (p.x >= -136192 && p.x < -92160) : (p.x >= 92160 && p.x < 136192);
}

// The step UpdateBallInfo adds to the sub-step, in fiftieths of a frame; without a device the
// nominal value keeps the flight running.
int CFootBall::GetTickTimeOffset() const
{
    return m_pDevice ? m_pDevice->GetTickTimeOffset() : CDevice::kNominalTickTimeOffset;
}

// ---- small helpers ----

CPlayer* CFootBall::GetShooter() const
{
    if (!m_pTeamManager)
        return nullptr;
    const _TeamShareStatus& status = m_pTeamManager->m_ShareStatus;
    // Both can be null, so the result needs a check.
    return status.pBallOwner ? status.pBallOwner : status.pPrevBallOwner;
}

int CFootBall::GetWeather() const { return m_pDevice ? m_pDevice->m_NewMatchInfo.weather : 0; }

int CFootBall::GetMatchState() const { return m_pTeamManager ? m_pTeamManager->m_ShareStatus.matchState : 0; }

// Answers 0 without a device, which also skips the training branches that ask for type 5.
int CFootBall::GetAIType() const { return m_pDevice ? m_pDevice->GetAIType() : 0; }

bool CFootBall::IsPenaltyMode() const { return m_pDevice && m_pDevice->IsPenaltyMode(); }

bool CFootBall::IsTouchPadTutorial() const
{
    if (!m_pDevice || GetAIType() != 5)
        return false;
    // Both ends of the range are included, and the state counts only while the AI type is 5.
    int s = m_pDevice->GetTrainingState();
    return s >= TRAINING_STATE_TOUCHPAD_FIRST && s <= TRAINING_STATE_TOUCHPAD_LAST;
}

void CFootBall::PlaySFX(int number) const
{
    if (m_pDevice && m_pDevice->m_pSoundManager)
        m_pDevice->m_pSoundManager->PlaySFX(static_cast<unsigned>(number), 0, 0);
}

void CFootBall::PlayStream(int number) const
{
    if (m_pDevice && m_pDevice->m_pSoundManager)
        m_pDevice->m_pSoundManager->PlayStream(number, 0);
}

// Gives 0 without a sound manager, the same case in which the play calls do nothing.
int CFootBall::SoundRandom(int n) const
{
    return m_pDevice && m_pDevice->m_pSoundManager ? m_pDevice->m_pSoundManager->Random(n) : 0;
}

void CFootBall::PlayBankSound(int number) const
{
    if (m_pDevice && m_pDevice->m_pSoundManager)
        m_pDevice->m_pSoundManager->PlayBankSound(number);
}
