// The goalkeeper's decisions: where he stands, whether he leaves his line, whether he faces a
// one-on-one and which save can reach a shot. Many of them work in his side's frame, with his own
// goal line at x = +135168.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "match/FootBallCaptureInfo.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

namespace {

// x of a point 12288 behind the goal line at 135168, in the keeper's own frame. GetGKNeedPosition
// draws a ray from here to the ball and stands him on it, so he shifts sideways less than the ball
// does.
constexpr int kPivot = 147456;
// The angle from the pivot to the edge of the window in which the keeper follows the ball's ray:
// a fixed direction, measured once.
const int kRayWindowEdge = CVectorHelper::DegreeFromCoordinate(120064 - kPivot, 22784);
// The goal mouth runs from z = -10240 to 10240.
constexpr int kPost = 10240;
// How far sideways he may stand by default: 3000 inside either post.
constexpr int kGuardZ = 7240;
// The wider limit for shots and lobs in the first frames of their flight, 1200 inside either post.
constexpr int kGuardZEarly = 9040;
constexpr unsigned kRushKey = KEY_KEEPER_RUSH;

// The save behaviours of the keeper's actions 92..113: without and with the mirror flag.
const int kSaveBehavior[22][2] = {
    {PLAYER_BEHAVIOR_GK_GUARD, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_RUSH_OUT, PLAYER_BEHAVIOR_GK_RUSH_OUT_M},
    {PLAYER_BEHAVIOR_GK_KICK_OUT, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M},
    {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M},
    {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M},
    {PLAYER_BEHAVIOR_GK_STAND_WITH_BALL, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_RUN_WITH_BALL, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_UP_TO_STAND, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_CATCHBALL, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_SAVE_UP, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_SAVE_WARD, PLAYER_BEHAVIOR_GK_SAVE_WARD_M},
    {PLAYER_BEHAVIOR_GK_THROW_BALL, PLAYER_BEHAVIOR_GK_THROW_BALL_M},
    {PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT, PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT_M},
    {PLAYER_BEHAVIOR_GK_CATCHBALL_MID, PLAYER_BEHAVIOR_GK_GUARD},
    {PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH, PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M},
    {PLAYER_BEHAVIOR_GK_SAVE_DOWN, PLAYER_BEHAVIOR_GK_SAVE_DOWN_M},
    {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M},
    {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M},
    {PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M}};

// Zero counts as positive, so a product with this sign never collapses to 0.
int SideSign(int v) { return v < 0 ? -1 : 1; }

} // namespace

// Looks up where the hand is in a save animation, as an offset in the player's own frame; a caller
// still has to turn it by his facing and add his position. Outside the capture table the result is
// false and the offset is zero.
bool CPlayer::GetGKHandPosByBehavior(M3DXVector3* out, int behavior, int frame, int frameIsAnimationFrame) const
{
    *out = M3DXVector3();
    if (behavior < kCaptureInfoFirstBehavior || behavior >= kCaptureInfoFirstBehavior + kCaptureInfoCount)
        return false;
    const _FOOTBALL_CaptureInfo& info = k_starrCaptureInfo[behavior - kCaptureInfoFirstBehavior];
    if (!info.pFrames || info.nRows <= 0)
        return false;
    // Table rows are animation frames, three for every two ticks, so a frame given in ticks is
    // scaled first: tick 5 reads row 7. A caller that already has a row passes a nonzero flag to
    // skip this.
    if (!frameIsAnimationFrame)
        frame = frame * 3 / 2;
    // Callers pass frames within the table; anything beyond holds the nearest row.
    if (frame < 0)
        frame = 0;
    if (frame >= info.nRows)
        frame = info.nRows - 1;
    // A mirrored behaviour shares the rows of its counterpart; only the sideways x changes sign.
    const _FOOTBALL_CaptureFrame& row = info.pFrames[frame];
    *out = M3DXVector3(info.nMirror ? -row.x : row.x, row.y, row.z);
    return true;
}

// Row 0 of the table belongs to action 92, so the rows must stay in action order: action 97 with
// the mirror flag reads row 5 and gives the mirrored low save. Behaviours without a mirrored form
// hold the guard behaviour in the second column, which is also the answer for outfield players and
// for other actions.
int CPlayer::GetGKSaveBehaviorFromAction(int action, int mirrored) const
{
    if (!IsGK() || action < 92 || action > 113)
        return PLAYER_BEHAVIOR_GK_GUARD;
    return kSaveBehavior[action - 92][mirrored ? 1 : 0];
}

// The flip is its own inverse, so the same call converts world to frame and frame to world. Only x
// changes while z keeps its sign, which makes the frame a reflection: angles measured in it must
// not be mixed with world angles.
int CPlayer::GKFrameX(int x) const
{
    // His own goal lies at -x while his side attacks +x.
    return m_pTeam && m_pTeam->m_iAttackFlag ? -x : x;
}

// True from 85167 in front of his own goal line onwards. A ball beyond the line passes too, which
// is why IsGKNeedRushOut tests for that separately.
bool CPlayer::IsGKNeedFocus() const
{
    const CFootBall* ball = BallOf(this);
    return ball && GKFrameX(ball->m_Position.x) >= 50001;
}

// Compares only distances from x = 0: true when the ball is level with him or nearer the goal line
// than he is.
bool CPlayer::IsGKBehindBall() const
{
    const CFootBall* ball = BallOf(this);
    return ball && Abs(ball->m_Position.x) >= Abs(m_Status.position.x);
}

// Tells whether he stands inside the wedge from the ball to the two posts. The wedge is returned
// through low and high, either of which may be null; both are left untouched when there is no ball
// or the ball is nearer the goal line than he is, so callers should preset them.
bool CPlayer::IsBlockDoor(int* low, int* high) const
{
    const CFootBall* ball = BallOf(this);
    if (!ball)
        return false;
    const M3DXVector3& b = ball->m_Position;
    if (Abs(b.x) > Abs(m_Status.position.x))
        return false;
    // GKFrameX turns his goal line into a world x here, because the ball position and BallAngle
    // are world values.
    const int g = GKFrameX(kGoalLine);
    int a1 = m_DoorAngle[0].Of(g - b.x, -kPost - b.z);
    int a2 = m_DoorAngle[1].Of(g - b.x, kPost - b.z);
    if (a1 > a2) {
        const int t = a1;
        a1 = a2;
        a2 = t;
    }
    if (low)
        *low = a1;
    if (high)
        *high = a2;
    // Half a turn (0x8000 of 0x10000) reverses his direction to the ball into the direction from
    // the ball to him, which is what the post angles are measured from.
    return CVectorHelper::DegreeBetween((m_Status.BallAngle() + 0x8000) & 0xFFFF, a1, a2, true);
}

bool CPlayer::IsBallOwnerBelongToMyTeam() const
{
    const CPlayer* owner = OwnerOf(this);
    return owner && owner->GetTeamID() == GetTeamID();
}

// Decides whether a permitted rush really starts. A rush already running goes on; otherwise a
// random draw against his ability decides, and m_iGKRushCountdown spaces out the draws while
// somebody owns the ball. A successful draw also writes his destination, so this is not a pure
// query.
bool CPlayer::checkRush()
{
    if (m_Status.command == PLAYER_COMMAND_GK_RUSHOUT && m_pCurrentCommand == &m_CmdGKRushOut)
        return true;
    const int ability = GetAbility(ABILITY_RUSH_OUT);
    const int a = ability > 60 ? ability : 60;
    const int r = Random(100);
    const CFootBall* ball = BallOf(this);
    if (m_iGKRushCountdown < 0 || !OwnerOf(this)) {
        // The threshold falls as ability rises, with 60 as the floor: 60 gives 50, 80 gives 25 and
        // 99 gives 0, so a better keeper passes the draw more often.
        const int q = (a * 50 - 3000) / -39 + 50;
        if (r > q) {
            m_iGKRushCountdown = -1;
            if (ball)
                m_Status.destination = Ground(ball->m_Position);
            return true;
        }
        if (m_iGKRushCountdown < 0) {
            // After a failed draw he waits. With ability 60 the countdown starts at 2, the next
            // three calls only lower it to -1, and the fourth draws again. A loose ball skips the
            // wait and draws on every call.
            m_iGKRushCountdown = q / 20;
            return false;
        }
    }
    --m_iGKRushCountdown;
    return false;
}

// The counterpart of checkRush for when the rules say stay. A running rush is kept while
// m_iGKRushHold lasts, so one unfavourable tick doesn't turn him round: a hold of 3 gives two more
// true answers. After that the countdown of 20 delays the next draw against an owned ball by 21
// calls.
bool CPlayer::noRush()
{
    if (m_Status.command == PLAYER_COMMAND_GK_RUSHOUT && m_pCurrentCommand == &m_CmdGKRushOut) {
        --m_iGKRushHold;
        if (m_iGKRushHold > 0)
            return true;
    }
    m_iGKRushHold = 0;
    m_iGKRushCountdown = 20;
    return false;
}

// Returns 0 to stay, 1 to rush on his own judgement and 2 when a human orders it. The tests run
// from general to particular, and the first that settles the matter returns. Apart from the human
// order, every exit must go through stay or rush, because noRush and checkRush keep the hold and
// countdown counters up to date.
int CPlayer::IsGKNeedRushOut()
{
    const _TeamShareStatus* s = m_pShareStatus;
    const CFootBall* ball = BallOf(this);
    if (!s || !ball || !m_pTeam)
        return noRush() ? 1 : 0;
    auto stay = [this] { return noRush() ? 1 : 0; };
    auto rush = [this] { return checkRush() ? 1 : 0; };

    // Only while the other side has the ball in open play and he guards.
    if (s->matchState != MATCH_STATE_OPENPLAY || m_pTeam->m_iInPossession != -1 || m_Status.state != PLAYER_STATE_GK_GUARDMOVE)
        return stay();

    // A human holding the rush key.
    const CDevice* device = DeviceOf(this);
    const CInputManager* inputs = s->pTeamManager ? s->pTeamManager->m_pInputManager : nullptr;
    bool keyHeld = false;
    if (inputs && device && device->GetParticipationMode() == 0)
        for (int i = 0; i < inputs->GetInputCount(); ++i) {
            const CInput* in = inputs->GetInput(i);
            if (in && in->m_iTeamID == GetTeamID() && in->IsKeyHold(kRushKey))
                keyHeld = true;
        }
    if (keyHeld) {
        // The count is compared before it is raised, so the order takes effect on the eleventh
        // call with the key held. Until then the rules below still decide.
        if (m_iGKRushKeyTicks++ > 9)
            return 2;
    } else {
        m_iGKRushKeyTicks = 0;
    }

    // Only a ball near his goal and in front of its line.
    const M3DXVector3& b = ball->m_Position;
    // The second test excludes a ball that has already crossed the goal line.
    if (!IsGKNeedFocus() || Abs(b.x) > kGoalLine)
        return stay();

    // A loose ball he can reach first.
    const CPlayer* owner = s->pBallOwner;
    const int kind = ball->m_eState;
    // P is where the ball can be met: its destination while it travels, or two frames ahead once
    // it has arrived. A loose cross skips this block and is judged further down.
    if (!owner && kind != FOOTBALLSTATE_CROSS) {
        M3DXVector3 P;
        if (ball->IsBallArriveTarget())
            ball->GetFutureFramePos(2, &P);
        else
            ball->GetBallCurrentDest(&P, nullptr);
        const int d = GroundDistance(m_Status.position, P);
        // An opponent counts as nearer only if he beats the keeper by more than this margin, both
        // to P and to the ball. With the keeper 20000 from P, the opponent must be within 4000
        // below difficulty 3, but within 16000 from 3 upwards, so the keeper leaves his line more
        // readily at the lower settings.
        const int m = GetDifficulty() < 3 ? 16000 : 4000;
        bool closest = d < 26000;
        for (int i = 0; closest && i <= 10 && m_pOpTeam; ++i) {
            const CPlayer* o = m_pOpTeam->GetPlayer(i);
            if (o->m_iControlMode != CONTROL_MODE_OFF && GroundDistance(o->m_Status.position, P) < d - m &&
                o->m_Status.BallDistance() < m_Status.BallDistance() - m)
                closest = false;
        }
        // A keeper already on his way is not held to the distance and blocking tests again, so he
        // doesn't hesitate halfway. If neither test here returns, the rules for the kind of ball
        // still apply.
        if (m_Status.command == PLAYER_COMMAND_GK_RUSHOUT)
            return rush();
        if (closest && IsBlockDoor(nullptr, nullptr))
            return rush();
    } else if (owner) {
        // Against an owner he goes only when that owner is an opponent and the ball is in his
        // side's forbidden zone.
        if (owner->m_pTeam == m_pTeam || !ball->IsBallInForbiddenZone(m_pTeam->m_iAttackFlag))
            return stay();
    }

    const int speed = GroundSpeedOf(ball);
    // Twice his sprint speed is the limit above which he doesn't chase a ball.
    const int fastBall = 2 * m_Status.sprintSpeed;
    const int current = ball->m_Buffer.currentFrame;
    // Shots and lobs.
    if (kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LOBSHOOT) {
        // Struck from within 44288 of the goal line, with x still equal to the first position of
        // the flight: the shot has not moved yet, and he waits for it.
        const bool justStruck = (Abs(b.x) >> 8) > 354 && ball->m_Buffer.pos[0].x == b.x;
        if (b.y > 5000 || speed > 1400 || justStruck)
            return stay();
        if (ball->GetTargetPointFrame() - current > 4 || m_Status.BallDistance() <= 8000) {
            if (m_Status.command == PLAYER_COMMAND_GK_RUSHOUT)
                return rush();
            if (speed > fastBall)
                return stay();
        }
    }
    // Long passes.
    if (kind == FOOTBALLSTATE_LONGPASS) {
        // While a long pass is in the air its target decides: it must lie at least 92160 from the
        // middle of the pitch and no more than 50432 to the side. Once it has arrived, only its
        // speed can hold him back.
        if (!ball->IsBallArriveTarget()) {
            const M3DXVector3& t = ball->m_TargetPoint;
            if (Abs(t.x) < 92160 || Abs(t.z) > 50432)
                return stay();
        } else if (speed > fastBall) {
            return stay();
        }
    }
    // Crosses.
    if (kind == FOOTBALLSTATE_CROSS) {
        // He leaves for a cross only from five frames before its target frame, when the ball is
        // below head-high reach at 5000 and closer than 30000. A cross never reaches the general
        // rules below.
        if (ball->GetTargetPointFrame() - current > 5 || b.y > 4999)
            return stay();
        return m_Status.BallDistance() <= 29999 ? rush() : stay();
    }

    // Every other ball.
    const bool blocks = IsBlockDoor(nullptr, nullptr);
    const M3DXVector3 v = Ground(ball->m_Velocity);
    if (Abs(m_Status.position.x) < Abs(b.x)) {
        // The ball has got past him. If it is loose he turns after it when it is near or central;
        // if somebody has it he stays.
        if (owner)
            return stay();
        if (kind != FOOTBALLSTATE_SHOOT && (m_Status.BallDistance() < 16000 || Abs(b.z) < 22784))
            return rush();
    }
    // Out of the wedge to the goal, he considers only a loose ball that is not too fast.
    if (!blocks && (owner || speed > fastBall))
        return stay();
    if (v.Length() < fastBall && m_Status.BallDistance() < 30000 && b.y < 3000) {
        if (!owner)
            return rush();
        // Directions are sixteenths of a turn, so adding 8 reverses one. If the ball lies in
        // direction 4, the direction towards him is 12: the ball has to travel within two steps of
        // 12 and its owner has to face within one step of it. Direction 4 points along +x and 12
        // along -x, so the last test keeps the ball on the pitch side of him.
        const int towardKeeper = (m_Status.BallDirection() + 8) & 15;
        const int ballDir = CVectorHelper::DirFromCoordinate(v.x, v.z);
        const int bd = m_Status.BallDirection() & 15;
        const bool inFront = m_pTeam->m_iAttackFlag ? (bd >= 2 && bd <= 6) : (bd >= 10 && bd <= 14);
        if (CVectorHelper::DirDiffAbsIn(2, ballDir, towardKeeper) &&
            CVectorHelper::DirDiffAbsIn(1, owner->m_Status.direction, towardKeeper) && inFront)
            return rush();
    }
    if (AITypeOf(this) != AI_TYPE_NORMAL) {
        if (owner && Abs(m_Status.position.x) < Abs(b.x) && m_Status.BallDistance() < 30000 &&
            ShadowSide(Ground(b), Ground(owner->m_Status.position), Ground(m_Status.position)) <= 0)
            return rush();
        return stay();
    }
    if (CPlayer* care = GetCareAboutPlayer()) {
        if (care->IsBlockDoor(nullptr, nullptr) || !owner || !blocks)
            return stay();
        int low = 0, high = 0;
        IsBlockDoor(&low, &high);
        const int toKeeper = (m_Status.BallAngle() + 0x8000) & 0xFFFF;
        // Both edges of the wedge must be within 1999 (about 11 degrees) of the line to him, so he
        // comes out only when the goal opening seen from the ball is narrow.
        if (CVectorHelper::DegreeDiffAbsIn(1999, low, toKeeper) && CVectorHelper::DegreeDiffAbsIn(1999, high, toKeeper) &&
            m_Status.BallDistance() <= 29999)
            return rush();
        return stay();
    }
    M3DXVector3 next;
    ball->GetFutureFramePos(1, &next);
    if (Abs(b.z) > 10239 || Abs(next.z) > 10239) {
        auto width = [](const M3DXVector3& p) {
            const int a = CVectorHelper::DegreeFromCoordinate(p.x, p.z + kPost);
            const int c = CVectorHelper::DegreeFromCoordinate(p.x, p.z - kPost);
            return Abs(CVectorHelper::DegreeDiff(a, c));
        };
        const int A = width(b), F = width(next);
        if (!(F <= A && A > 1900))
            return stay();
    }
    if (!owner || ShadowSide(Ground(b), Ground(owner->m_Status.position), Ground(m_Status.position)) <= 0)
        return rush();
    return stay();
}

// Besides its answer this updates m_iGKOneOnOne, but not on every path: the two early true answers
// leave the flag as it was, while a loose ball or one owned by his own side clears it.
bool CPlayer::IsGKDef1On1()
{
    const CPlayer* owner = OwnerOf(this);
    if (!owner) {
        m_iGKOneOnOne = 0;
        return false;
    }
    if (AITypeOf(this) != AI_TYPE_NORMAL)
        return true;
    if (owner->m_pTeam == m_pTeam) {
        m_iGKOneOnOne = 0;
        return false;
    }
    if (!GetCareAboutPlayer())
        return true;
    // A team-mate between him and the ball, seen from the keeper.
    bool between = false;
    for (int i = 1; i <= 10 && m_pTeam; ++i) {
        CPlayer* q = m_pTeam->GetPlayer(i);
        if (q->m_iControlMode != CONTROL_MODE_OFF &&
            m_pTeam->IsPlayerInSector(m_Status.BallAngle() & 0xFFFF, 5461, m_Status.BallDistance(), q, nullptr, nullptr, 0,
                                      &m_Status.position))
            between = true;
    }
    const int was = m_iGKOneOnOne;
    m_iGKOneOnOne = between ? 1 : 0;
    // The old flag value limits the sound to the call on which the flag goes from 0 to 1, instead
    // of repeating it each tick.
    if (!was && between && owner->IsInForbiddenZone(0))
        PlayStream(this, 49 + Random(2));
    return between;
}

// Finds the spot he should move to. All positions are first brought into his own frame, and world
// turns the result back and puts it on the ground. A basic spot comes from the ray to the ball and
// a distance off the line; while his side defends, the flight of the ball may replace it; the
// limits at the end apply to both. Later steps overwrite res, so their order is their priority.
M3DXVector3 CPlayer::GetGKNeedPosition()
{
    const _TeamShareStatus* s = m_pShareStatus;
    const CFootBall* ball = BallOf(this);
    auto world = [this](M3DXVector3 v) {
        v.x = GKFrameX(v.x);
        v.y = 0;
        return v;
    };
    if (!s || !ball || !m_pTeam || s->matchState != MATCH_STATE_OPENPLAY)
        return world(M3DXVector3(kDefaultLine, 0, 0));
    auto frame = [this](M3DXVector3 v) {
        v.x = GKFrameX(v.x);
        return v;
    };
    const CPlayer* owner = s->pBallOwner;
    const int kind = ball->m_eState;
    M3DXVector3 D;
    int destFrame = 0;
    ball->GetBallCurrentDest(&D, &destFrame);
    D = frame(D);
    // For an owned ball its destination stands in for its position and the velocity counts as
    // zero.
    M3DXVector3 B = owner ? D : frame(ball->m_Position);
    M3DXVector3 V = owner ? M3DXVector3() : frame(ball->m_Velocity);
    const M3DXVector3 K = Ground(frame(m_Status.position));
    M3DXVector3 res(Abs(m_Status.position.x), 0, m_Status.position.z);
    const bool defending = m_pTeam->m_iInPossession == -1;
    const bool inArea = ball->IsBallInForbiddenZone(m_pTeam->m_iAttackFlag) != 0;

    // The ray from the pivot behind his line towards the ball.
    const M3DXVector3 E(inArea ? kPivot - 3000 : kPivot, 0, 0);
    const int a0 = kRayWindowEdge;
    const M3DXVector3 R(B.x - E.x, 0, B.z - E.z);
    const int L = R.Length();
    const int alpha = CVectorHelper::DegreeFromCoordinate(R.x, R.z);
    const M3DXVector3 Z = owner ? B : D;

    // How far in front of his line.
    int delta = 0;
    // With the ball far up the pitch he stands 21504 off his line, the largest distance used here.
    if (Z.x < -12000) {
        delta = 21504;
    } else if (defending) {
        // IsGKDef1On1 must stay the first operand: it updates the one-on-one flag and may play a
        // sound, which would be skipped for distant balls if the x test came first.
        if (IsGKDef1On1() && Z.x > 92160) {
            // 0xC000 points straight out from goal. Folding alpha about it treats both sides
            // alike: a ball straight ahead gives 168 * 128 = 21504, falling evenly to 0 at the
            // edge of the window.
            const int inner = 0xC000 - Abs(CVectorHelper::DegreeDiff(alpha, 0xC000));
            delta = (Abs(CVectorHelper::DegreeDiff(a0, inner)) * 168 / (0xC000 - a0)) * 128;
        }
    } else {
        // Falls evenly as the ball comes closer, joining the values on either side: 21504 at x =
        // -12000, 13312 at 0 and 5120 from 12000 on.
        delta = Z.x < 12000 ? ((Z.x + 12000) / -375 + 84) * 256 : 5120;
    }
    // A high ball in his own half could drop behind him, so he gives up the distance.
    if (Z.y > 2000 && Z.x > 12000)
        delta = 0;

    // On the ray from the pivot towards the ball.
    const int X = kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LOBSHOOT ? Abs(m_Status.position.x) : kDefaultLine - delta;
    // 0x17FFF - a0 is the edge a0 mirrored about 0xC000.
    const bool inWindow = (alpha > a0 && alpha < 0x17FFF - a0) || Z.x < 6361;
    // A ball level with the pivot gives no ray to follow: he keeps his line.
    if (inWindow && (R.x >> 8) != 0) {
        // Similar triangles: the length along the ray at which x reaches X. If X is 25600 from the
        // pivot and the ball 51200, the result is half of L. The product needs 64 bits, and the
        // test above keeps the shifted R.x from being a zero divisor.
        const int64_t along = static_cast<int64_t>(L) * ((X - E.x) >> 8) / (R.x >> 8);
        res = E + CVectorHelper::Vec3FromDegreeAndLen(static_cast<int>(along < 0 ? -along : along), alpha);
    } else {
        // Beside the goal the ray would lead him wide, so he holds the line, at the limit on the
        // ball's side if the ball is further out than that, and otherwise at his present z.
        res.x = kDefaultLine;
        delta = 0;
        if (Abs(Z.z) >= kGuardZ + 1)
            res.z = kGuardZ * SideSign(B.z);
    }
    // A keeper already behind the ball goes to where it is going.
    if (IsGKBehindBall()) {
        M3DXVector3 dest;
        ball->GetBallCurrentDest(&dest, nullptr);
        res = frame(dest);
        res.x = kDefaultLine;
    }
    // Across the goal only as far as the posts allow, unless he blocks the way in.
    const bool blocks = IsBlockDoor(nullptr, nullptr);
    if (!blocks)
        res.z = Clamp(res.z, -kGuardZ, kGuardZ);

    // Reading the flight.
    const int current = ball->m_Buffer.currentFrame;
    const bool late = current > 4;
    // He reads the flight at once if he already blocks the way in, and otherwise only after its
    // fourth frame.
    if (defending && (blocks || late)) {
        M3DXVector3 T;
        int t = 0;
        ball->GetBallTargetPosition(&T, &t);
        T = Ground(frame(T));
        M3DXVector3 S0;
        ball->GetBallStartPosition(&S0);
        S0 = Ground(frame(S0));
        const M3DXVector3 Q = kind == FOOTBALLSTATE_CROSS ? T : Ground(D);
        // His shadow on the line of flight, used below as the place to meet the ball.
        const M3DXVector3 H = Ground(ShadowPoint(S0, Q, K));
        const int last = ball->m_Buffer.frameCount - 1;
        auto bufferAt = [&](int f) { return frame(ball->m_Buffer.pos[Clamp(f, 0, last > 0 ? last : 0)]); };
        auto shadowFrame = [&](const M3DXVector3& p) {
            // The flight is stored in world coordinates, so the point has to leave his frame
            // before the lookup.
            const M3DXVector3 w = world(p);
            return ball->GetBallFrameByPositionShadow(w.x, w.z);
        };
        if (kind == FOOTBALLSTATE_SHOOT || (kind == FOOTBALLSTATE_PASS && Abs(D.z) <= 15039)) {
            int f = shadowFrame(H);
            // Moves the meeting point along the flight until the ball has come down to 2000 or the
            // destination frame is reached.
            for (; f < destFrame && bufferAt(f).y > 2000; ++f) {
            }
            M3DXVector3 H2 = Ground(bufferAt(f));
            // A meeting point behind his line is pulled back onto it, at the z where the ball is
            // heading, and its frame is looked up again.
            if (H2.x > kDefaultLine) {
                H2 = M3DXVector3(kDefaultLine, 0, D.z);
                f = shadowFrame(H2);
            }
            const M3DXVector3 Bg = Ground(B);
            // Only a ball that has not yet passed the meeting point can be met there; after that
            // he makes for its destination. If the ball would be 5000 or higher at the meeting
            // frame, the basic spot stands.
            if (CVectorHelper::IsPointBetweenTwoPoints(const_cast<M3DXVector3*>(&Bg), &S0, &H2)) {
                if (f < current || f > destFrame)
                    f = destFrame - 1;
                const M3DXVector3 at = bufferAt(f);
                if (at.y < 5000)
                    res = Ground(at);
            } else {
                res = Q;
            }
            if (!late)
                res.z = Clamp(res.z, -kGuardZEarly, kGuardZEarly);
        } else if (kind == FOOTBALLSTATE_LOBSHOOT || (kind == FOOTBALLSTATE_LONGPASS && D.x >= 120064 && D.z <= 22783)) {
            // A target frame still ahead sends him to the target itself. Once it has passed, he
            // takes his shadow on the flight if the ball has yet to get there, or else the
            // destination.
            if (t > destFrame) {
                res = Q;
            } else if (t >= current) {
                res = T;
            } else {
                M3DXVector3 h = H, bg = Ground(B), q = Q;
                res = CVectorHelper::IsPointBetweenTwoPoints(&h, &bg, &q) ? H : Q;
            }
            if (!late)
                res.z = Clamp(res.z, -kGuardZEarly, kGuardZEarly);
        } else if (kind == FOOTBALLSTATE_CROSS) {
            res.x = kDefaultLine;
            // Where the ball will be two frames before the target frame, the point at which he
            // would claim the cross.
            M3DXVector3 A = bufferAt(t - 2);
            A.x = Abs(A.x) * SideSign(T.x);
            const int nearSide = S0.z <= 0 ? -1 : 1;
            const int w = 22784 * nearSide;
            const bool early = current < t - 6;
            if (early) {
                // Before the last six frames he follows that point, but at most 3620 beyond the
                // middle of the goal; a ball still very wide puts him near the closer post.
                if (A.z * nearSide > 22784)
                    res.z = kGuardZ * nearSide;
                else
                    res.z = nearSide < 0 ? Clamp(A.z, w, 3620) : Clamp(A.z, -3620, w);
            } else {
                const int bz = B.z;
                if (bz * nearSide > 22784)
                    res.z = kGuardZ * nearSide;
                else if (bz * nearSide >= 0)
                    res.z = nearSide * (kGuardZ - Abs(((bz - nearSide * 22784) >> 8) * 56 / 89) * 256);
                else
                    res.z = bz / 2;
                // Never further towards the far post than he stands.
                if (nearSide < 0 && res.z > K.z)
                    res.z = K.z;
                if (nearSide > 0 && res.z < K.z)
                    res.z = K.z;
            }
            if (A.y <= 5000) {
                const int gap = GroundDistance(A, res);
                const bool away = M3DXVector3::Dot(Ground(K - B), Ground(V)) < 0;
                if (gap < 14000 && current < t) {
                    if (early) {
                        // The flag outlives this call, and while it is set the return to the line
                        // below is skipped, so he doesn't give up a cross he has gone for.
                        m_iGKCrossIntercept = 1;
                        const bool take = nearSide < 0 ? (T.z > -kPost || A.z < kPost) : (T.z < kPost || A.z > -kPost);
                        if (take)
                            res = Ground(A);
                    } else if (A.y >= 4000 && away) {
                        // The ball is moving away from him and still high, so he aims four frames
                        // ahead, though not past the target frame.
                        M3DXVector3 f = bufferAt(current + 4 < t ? current + 4 : t);
                        f.x = Abs(f.x);
                        res = Ground(f);
                    }
                } else if (GroundDistance(K, B) <= 4000 && !away) {
                    res = Ground(B);
                }
            }
            // Without the flag this overrides the points chosen above: he stays on his line and
            // between the posts.
            if (!m_iGKCrossIntercept) {
                res.x = kDefaultLine;
                res.z = Clamp(res.z, -kGuardZ, kGuardZ);
            }
        } else if (kind == FOOTBALLSTATE_DRIBBLE || (kind == FOOTBALLSTATE_REFLECT && owner) ||
                   (kind == FOOTBALLSTATE_NONE && owner)) {
            // A ball dribbled close to the goal line outside the posts: he covers the post on that
            // side.
            if (inArea && Abs(B.z) >= kPost + 1 && B.x >= 120065)
                res = M3DXVector3(kDefaultLine, 0, kPost * SideSign(B.z));
        } else if (kind == FOOTBALLSTATE_NONE && !owner) {
            bool nearest = true;
            for (int i = 0; i <= 10 && m_pOpTeam; ++i) {
                const CPlayer* o = m_pOpTeam->GetPlayer(i);
                if (o->m_iControlMode != CONTROL_MODE_OFF && o->m_Status.BallDistance() < m_Status.BallDistance())
                    nearest = false;
            }
            if (nearest && inArea && m_iGKOneOnOne)
                res = Ground(B);
        }
    }

    // Never beyond his line, nor deeper than the distance in front of it.
    if (res.x > kDefaultLine)
        res.x = kDefaultLine;
    // The depth limit applies only while the ball is outside 92160; nearer to goal he may leave
    // his line further to meet it.
    if (B.x < 92160 && res.x < kDefaultLine - delta)
        res.x = kDefaultLine - delta;
    return world(res);
}

// Tests one save: the behaviour, key frame and reach in p must already be filled in. It compares
// the ball at the key frame with the hand at the same moment, and on success stores the offset
// from hand to ball in contactOffset; on failure that field is unchanged.
bool CPlayer::CheckGKHandCanCollideBallInFuture(_PlayerGetBallParam* p, int sector)
{
    const CFootBall* ball = BallOf(this);
    if (!ball || !p)
        return false;
    M3DXVector3 P;
    ball->GetFutureFramePos(static_cast<int>(p->nKeyFrame), &P);
    const int kind = ball->m_eState;
    if (p->nBehavior == PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND && P.y > 1000)
        return false;
    // A flight that ends before the key frame can't be met by this save. Shots and balls without a
    // flight state are exempt.
    if (kind != FOOTBALLSTATE_NONE && kind != FOOTBALLSTATE_SHOOT && ball->m_iDestFrame < ball->m_Buffer.currentFrame + p->nKeyFrame)
        return false;
    if (P.y < p->nLow || P.y > p->nHigh)
        return false;
    const int facing = FacingOf(this);
    M3DXVector3 hand;
    // The key frame counts ticks here, as it does for the ball, so the lookup has to convert it to
    // an animation row.
    GetGKHandPosByBehavior(&hand, p->nBehavior, p->nKeyFrame, 0);
    const M3DXVector3 H = m_Status.position + TurnByFacing(hand, facing);
    if (Abs(H.x) > kGoalLine)
        return false;
    const M3DXVector3 delta(P.x - H.x, 0, P.z - H.z);
    const int e = Abs(CVectorHelper::DegreeDiff(facing, CVectorHelper::DegreeFromCoordinate(delta.x, delta.z)));
    // Sector 1 accepts a ball within 45 degrees of straight ahead or straight behind the hand.
    // Sector 2, for dives, accepts 60 to 150 degrees, or only up to 90 for a cross. Any other
    // sector has no angle test.
    if (sector == 1 && !(e <= 8192 || e >= 24576))
        return false;
    if (sector == 2) {
        const int top = kind == FOOTBALLSTATE_CROSS ? 16384 : 27306;
        if (!(e > 10921 && e <= top))
            return false;
    }
    const int len = delta.Length();
    // Behind the hand the reach is just the near distance; elsewhere the ball must lie between
    // near and far. Both have a tolerance of 1100.
    if (e > 24575) {
        if (len > Abs(p->nNear) + 1100)
            return false;
    } else if (len < p->nNear - 1100 || len > p->nFar + 1100) {
        return false;
    }
    p->contactOffset = P - H;
    return true;
}

// Picks a save by trying behaviours in order of preference and returning the first whose hand
// meets the ball, with out filled in for it. After a failure out may hold the data of the last one
// tried, so it counts only when the result is true.
bool CPlayer::GetGKSaveBallAction(int, _PlayerGetBallParam* out)
{
    const CFootBall* ball = BallOf(this);
    if (!ball || !out || m_Status.BallDistance() > 38400)
        return false;
    const bool flight = ball->m_eState != FOOTBALLSTATE_NONE && ball->m_Buffer.frameCount > 0;
    const int last = flight ? ball->m_Buffer.frameCount - 1 : 0;
    const int current = ball->m_Buffer.currentFrame;
    const int destFrame = ball->m_iDestFrame >= 0 ? ball->m_iDestFrame : last;
    const int kind = ball->m_eState;
    M3DXVector3 P = ball->m_Position;
    if (flight) {
        const M3DXVector3 S =
            ShadowPoint(Ground(ball->m_Buffer.pos[0]), Ground(ball->m_Buffer.pos[last]), Ground(m_Status.position));
        // A cross is looked up by z alone, other flights by x and z. If the nearest frame has
        // already gone by or lies past the destination, the frame before the destination is used.
        int f = kind == FOOTBALLSTATE_CROSS ? ball->GetBallFrameByPositionShadowInCross(S.z)
                                            : ball->GetBallFrameByPositionShadow(S.x, S.z);
        if (f < current || f > destFrame)
            f = destFrame - 1;
        P = ball->m_Buffer.pos[Clamp(f, 0, last)];
    }
    const int facing = FacingOf(this);
    const M3DXVector3 R(P.x - m_Status.position.x, 0, P.z - m_Status.position.z);
    // Distance of the ball from the line of his facing, and the side it passes.
    const M3DXVector3 ahead = CVectorHelper::Vec3FromDegreeAndLen(4096, facing);
    // Splits the way to the ball into a part along his facing and a rest l to the side. A ball
    // 5000 ahead and 1500 aside gives l = 1500, narrow enough for a catch without a dive.
    const int along = M3DXVector3::Dot(R, ahead) / 4096;
    const int l = (R - ahead * along / 4096).Length();
    const int tau = CVectorHelper::DegreeDiff(facing, CVectorHelper::DegreeFromCoordinate(R.x, R.z));
    const M3DXVector3 Sw = flight ? ShadowPoint(Ground(ball->m_Buffer.pos[0]), Ground(ball->m_Buffer.pos[last]),
                                                Ground(m_Status.position))
                                  : Ground(P);
    // From frame 21 on, a ball passing him outside the posts is not worth a parry.
    const bool wide = current >= 21 && Abs(Sw.z) > kPost;
    const CPlayer* owner = OwnerOf(this);

    auto tryBehavior = [&](int b, int sector) {
        GetPlayerKeyFrameInfo(b, out);
        return CheckGKHandCanCollideBallInFuture(out, sector);
    };
    if (l < 2000) {
        const bool dribble = kind == FOOTBALLSTATE_DRIBBLE || ((kind == FOOTBALLSTATE_NONE || kind == FOOTBALLSTATE_REFLECT) && owner);
        if (m_Status.state != PLAYER_STATE_GK_SAVE && !dribble && tryBehavior(PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND, 0))
            return true;
        const int toBall = CVectorHelper::DegreeDiff(facing, m_Status.BallAngle());
        const int catches[] = {tau < 0 ? PLAYER_BEHAVIOR_GK_RUSH_OUT_M : PLAYER_BEHAVIOR_GK_RUSH_OUT,
                               PLAYER_BEHAVIOR_GK_CATCHBALL, PLAYER_BEHAVIOR_GK_CATCHBALL_MID, PLAYER_BEHAVIOR_GK_SAVE_UP,
                               toBall < 0 ? PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M : PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH};
        for (int b : catches)
            if (tryBehavior(b, 0))
                return true;
        // A loose ball this close to his facing line is caught or left; only an owned one goes on
        // to the dives.
        if (!owner)
            return false;
    }
    struct Dive {
        int behavior = 0;
        int sector = 0;
        bool parry = false;
    };
    const Dive left[] = {{151, 0, false}, {159, 2, false}, {180, 2, true}, {157, 2, false},
                         {182, 2, true},  {155, 2, false}, {184, 2, true}};
    const Dive right[] = {{152, 0, false}, {160, 2, false}, {181, 2, true}, {158, 2, false},
                          {183, 2, true},  {156, 2, false}, {185, 2, true}};
    // The sign of tau picks the side. Within each list the order is the preference, and a parry is
    // tried only after the plain dive before it fails.
    for (const Dive& d : tau < 0 ? left : right) {
        if (d.parry && wide)
            continue;
        if (tryBehavior(d.behavior, d.sector))
            return true;
    }
    return false;
}
