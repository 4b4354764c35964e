// The ball against its surroundings: posts, crossbar, goal nets and the boards around the pitch,
// the goal samples and the goal itself, and the ball leaving play over a line.

#include "match/FootBall.h"

#include "competition/DataBaseRecords.h"
#include "competition/IMatchRuler.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/SoundManager.h"
#include "engine/m3d/FxMath.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/KineticGoal.h"
#include "match/MatchHost.h"
#include "match/MatchLink.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// The plane of the goal mouth used by the post and bar collisions.
const int kMouthPlane = 135424;
const int kPostZ = 10586;
const int kBarY = 6138;
// The rebound angles below are scaled by 566, one more than this radius, so a touch at the very
// edge still turns the ball a little: at the bar (566 - 565) * 64 = 64.
const int kWoodRadius = 565;

// v turned by angle in the vertical plane along the pitch (about the bar's axis), with the same
// precision and sense as the turns about the vertical axis.
M3DXVector3 TurnXY(const M3DXVector3& v, int angle)
{
    // The shift leaves 8 fraction bits, which the divisions by 256 take out again; changing one
    // without the other would change the length of the turned vector.
    int s = FX_SinIdx(angle) >> 4;
    int c = FX_CosIdx(angle) >> 4;
    int x = SubWrap(MulWrap(v.x, c), MulWrap(v.y, s)) / 256;
    int y = AddWrap(MulWrap(v.y, c), MulWrap(v.x, s)) / 256;
    return M3DXVector3(x, y, v.z);
}

// Works in both directions. A value equal to line belongs to the upper side: 6649 to 6650 crosses
// 6650, while 6650 to 6651 does not.
bool Crossed(int from, int to, int line) { return (from < line) != (to < line); }

bool IsGoalHeader(int behavior)
{
    return (behavior >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && behavior <= PLAYER_BEHAVIOR_HEADER_JUMP_FRONT) ||
           behavior == PLAYER_BEHAVIOR_HEADER_DIVING;
}

} // namespace

// ---- posts, bar, nets and boards ----

void CFootBall::GetBallPassPoint(M3DXVector3* a, M3DXVector3* b, M3DXVector3* out) const
{
    // An x of 0 or below selects the plane at -x.
    const int plane = a->x > 0 ? kMouthPlane : -kMouthPlane;
    const int64_t dx = static_cast<int64_t>(b->x) - a->x;
    // Motion parallel to the plane meets it nowhere, so a's own height and z stand in and the
    // division by zero is avoided.
    if (dx == 0) {
        *out = M3DXVector3(plane, a->y, a->z);
        return;
    }
    // The signed way from a to the plane, negative at +x when a lies beyond it. With a.x 135600,
    // b.x 136000 and y going from 1000 to 1200, back is -176 and dx 400, so y becomes 1000 - 88 =
    // 912. The 64-bit type keeps the products from overflowing.
    const int64_t back = static_cast<int64_t>(plane) - a->x;
    *out = M3DXVector3(plane, static_cast<int32_t>(a->y + back * (static_cast<int64_t>(b->y) - a->y) / dx),
                       static_cast<int32_t>(a->z + back * (static_cast<int64_t>(b->z) - a->z) / dx));
}

// Reconstructs where the last step met the mouth plane, then tests that point against the posts
// and after them the bar. A hit there starts a new flight and returns 1 at once. Net and board
// rebounds replace the flight as well, but the result is still 0.
int CFootBall::JudgeEnvironmentReflect()
{
    const int x = m_Position.x;
    const int px = m_PrevPosition.x;
    // Only a step through the plane of the goal mouth can meet a post or the bar.
    if (std::abs(x) >= 135425 && px >= -135423 && px <= 135423) {
        // The next position serves only to give the direction; the contact point C is found by
        // running that line back to the plane.
        M3DXVector3 next = m_Position + m_Velocity;
        M3DXVector3 C;
        GetBallPassPoint(&m_Position, &next, &C);
        const int end = x < 1 ? 1 : 0;
        // A coarse window around the whole frame of the goal; anything higher or wider goes on to
        // the net and board tests.
        if (C.y <= 7161 && std::abs(C.z) <= 11097) {
            const int plane = C.x;
            if (std::abs(C.z) > 10074) {
                M3DXVector3 post(plane, 0, C.z > 0 ? kPostZ : -kPostZ);
                // C.x equals the post's x, so d is the sideways offset from the post's centre. An
                // offset of 0 gives an alpha of -32768, half a turn, and 283 gives -16384, a
                // quarter turn.
                int d = CVectorHelper::Distance(C.x - post.x, C.z - post.z);
                if (d <= kWoodRadius && C.y <= 7215) {
                    // Head-on turns the ball half round; a graze hardly at all.
                    int alpha = (d - 566) * 32768 / 566;
                    // The sign depends on which side of the post's centre was met, so hits on the
                    // inner and outer side turn the ball opposite ways. The two posts mirror each
                    // other: z above 10586 at one corresponds to z above -10586 at the other.
                    if ((C.z >= -10585 && C.z <= -1) || C.z > kPostZ)
                        alpha = -alpha;
                    // The part of the step that went past the plane is turned about C together
                    // with the velocity, so the new flight starts on its deflected path and not
                    // behind the post.
                    M3DXVector3 beyond = m_Position - C;
                    M3DXVector3 from = C + CVectorHelper::Vec3FromVecAndDegree(&beyond, alpha);
                    M3DXVector3 vel = CVectorHelper::Vec3FromVecAndDegree(&m_Velocity, alpha);
                    SetBallOutTo_Reflect_Hit(&from, &vel);
                    UpdateRenderValues();
                    OnWoodworkHit(end);
                    return 1;
                }
            }
            // A ball meeting the plane at or below the bar's centre height gets no bar rebound and
            // flies on into the goal.
            if (C.y > kBarY) {
                int d = CVectorHelper::Distance(C.x - plane, C.y - kBarY);
                if (d <= kWoodRadius) {
                    // The turn shrinks with height above the bar's centre: d = 50 gives 33024,
                    // about half a turn back to the pitch, and d = 565 gives 64, hardly any.
                    int alpha = (566 - d) * 64;
                    // Turns near a quarter circle are moved to an eighth or three eighths, so the
                    // ball clearly goes over or clearly comes back. d = 400 gives 10624, which
                    // becomes 0x2000; d = 300 gives 17024, which becomes 0x6000.
                    if (alpha >= 0x2001 && alpha <= 0x3fff)
                        alpha = 0x2000;
                    else if (alpha >= 0x4000 && alpha <= 0x5fff)
                        alpha = 0x6000;
                    M3DXVector3 beyond = m_Position - C;
                    M3DXVector3 from = C + TurnXY(beyond, alpha);
                    M3DXVector3 vel = TurnXY(m_Velocity, alpha);
                    // A ball going over gets extra speed away from the pitch, up to 1000 at alpha
                    // 0x2000.
                    if (alpha <= 0x2000) {
                        int kick = alpha * 1000 / 8192;
                        vel.x += x >= 1 ? kick : -kick;
                    } else if (alpha >= 0x6000 && alpha <= 0xa000) {
                        // A ball coming back gets extra speed towards the pitch: 0 at exactly half
                        // a turn, 1000 at 0x6000. Both branches compute the same amount and differ
                        // in sign by the end of the pitch.
                        if (x >= 1)
                            vel.x -= std::abs(alpha * 1000 - 32768000) / 8192;
                        else
                            vel.x += std::abs(alpha - 0x8000) * 1000 / 8192;
                    }
                    // Half plus a quarter: the bar leaves three quarters of the speed, so 1000
                    // becomes 750.
                    vel = (vel >> 1) + (vel >> 2);
                    SetBallOutTo_Reflect_Hit(&from, &vel);
                    UpdateRenderValues();
                    OnWoodworkHit(end);
                    return 1;
                }
            }
        }
    }
    if (std::abs(m_Position.x) > 135168)
        ImpactDetect_GoalGate(m_Position.x < 1 ? 1 : 0);
    // Reads the position anew, because a net rebound just above has already moved the ball to its
    // new flight.
    if (std::abs(m_Position.x) > 135168 || std::abs(m_Position.z) > 86016)
        ImpactDetect_Adv();
    return 0;
}

void CFootBall::OnWoodworkHit(int goalEnd)
{
    // These two sounds need no teams; what follows does, so a missing team 0 ends the method only
    // after them.
    PlaySFX(3);
    PlayStream(47 + SoundRandom(1));
    if (!m_pTeamManager || !m_pTeamManager->GetTeam(0))
        return;
    CPlayer* toucher = GetShooter();
    if (!toucher || toucher->GetTeamID() != 1)
        return;
    // The crowd groans when the away side hits the goal it attacks.
    int attackedByTeam1 = m_pTeamManager->GetTeam(0)->m_iAttackFlag == 0 ? 0 : 1;
    if (goalEnd == attackedByTeam1)
        PlayBankSound(141);
}

// Tests the back net, then the sides, then the roof, and the first one crossed decides the
// rebound. A ball that passes the back and a side in one step therefore counts as hitting the
// back. Each rebound starts on the side of the net the ball came from.
int CFootBall::ImpactDetect_GoalGate(int end)
{
    // Everything in the goal's own frame: x' grows towards the back of the goal.
    const int sgn = end == 0 ? 1 : -1;
    // Only x is mirrored. y and z stay as they are, so results on the x axis must be multiplied by
    // sgn again before they become a velocity.
    const int x = m_Position.x * sgn, px = m_PrevPosition.x * sgn;
    const int y = m_Position.y, py = m_PrevPosition.y;
    const int z = m_Position.z, pz = m_PrevPosition.z;
    if (x < 135168)
        return 0;
    const int vx = m_Velocity.x * sgn, vy = m_Velocity.y, vz = m_Velocity.z;
    // A ball already inside is held in by a wider net.
    const int A = (m_iGoalBits & 1) ? 6144 : -512;
    const int H = A + 6649;
    // The goal object only makes the net move. Without it the ball rebounds just the same.
    CKineticGoal* goal = m_pAnimationManager ? m_pAnimationManager->GetKineticGoal(end) : nullptr;

    if (Crossed(px, x, 141568) && z >= -A - 10585 && z <= A + 10585 && y <= H) {
        if (goal)
            goal->m_pBack->SetHitPos(y, z, m_PrevPosition.x - m_Position.x);
        int wz = vz;
        // Close to a side net the sideways speed is pointed at the middle of the goal, so the ball
        // does not go straight on into the side.
        if (std::abs(z) > 9561)
            wz = z <= 0 ? std::abs(vz) : -std::abs(vz);
        // The net swallows the shot: the speed into it is capped at 300, reversed, and divided by
        // 4 with the rest. A ball arriving with 1200 comes off with 75, whether it came from
        // inside or from behind.
        int wx = vx < -300 ? -300 : (vx > 300 ? 300 : vx);
        // Near the roof the ball is sent downwards whatever its vertical speed was.
        int ny = y < 5651 ? vy : -std::abs(vy);
        int nz = z >= 9587 ? -std::abs(wz) : (z < -9586 ? std::abs(wz) : wz);
        M3DXVector3 vel(-wx * sgn, ny, nz);
        vel /= 4;
        SetBallOutTo_Reflect_Net(&m_PrevPosition, &vel);
        return 1;
    }

    const int F = A + 142847;
    const bool minusSide = Crossed(pz, z, -kPostZ);
    const bool plusSide = Crossed(pz, z, kPostZ);
    if ((minusSide || plusSide) && x <= F && y <= H) {
        if (goal)
            (minusSide ? goal->m_pLeft : goal->m_pRight)->SetHitPos(x, y, z - pz);
        // In front of x' 141849 the ball keeps its motion along the pitch; further back it is
        // turned towards the mouth, away from the back net.
        bool front = x < 141849;
        int nx = front ? vx : -std::abs(vx);
        int ny = y < 5651 ? vy : -std::abs(vy);
        M3DXVector3 vel(nx * sgn, ny, -vz);
        vel /= 2;
        SetBallOutTo_Reflect_Net(&m_PrevPosition, &vel);
        return 1;
    }

    // The step must pass the roof height of 6650. The new flights start at 6649 below it or 6651
    // above it, so the ball stays on the side it came from.
    if (Crossed(py, y, 6650) && z <= 10585 && z > -A - 10586 && x <= F) {
        M3DXVector3 from, vel;
        if (py < 6650 || py < y) {
            // Up into the roof from inside the goal.
            if (goal)
                goal->m_pTop->SetHitPos(x, z, y - py);
            bool front = x < 141849;
            int nx = front ? vx : -std::abs(vx);
            int ny, nz;
            if (z >= 9587) {
                ny = -std::abs(vy);
                nz = -std::abs(vz);
            } else if (z < -9586) {
                ny = -std::abs(vy);
                nz = std::abs(vz);
            } else {
                // A rising ball under the middle of the roof comes down with half its speed in
                // front and all of it further back, before the common halving: 400 becomes -100 or
                // -200.
                ny = front ? -(vy >> 1) : -std::abs(vy);
                nz = vz;
            }
            vel = M3DXVector3(nx * sgn, ny, nz) / 2;
            from = M3DXVector3(m_Position.x, 6649, z);
        } else {
            // Landing on the roof: on the bar it rolls off the side of the bar's centre line
            // (x' 135424) it lies on, forwards onto the pitch or back onto the roof. Pushed
            // towards that line from both sides, a ball would hop across it forever, never
            // rolling off nor coming to rest, and the match could not go on.
            if (y != 6651 && py != 6651 && std::abs(y - py) > 90 && goal)
                goal->m_pTop->SetHitPos(x, z, y - py);
            // Away from the bar three quarters of the speed is kept, and the halving below makes
            // that three eighths. Within 255 of the centre line a fixed 256 replaces it, which
            // ends up as 128.
            int w = vx * 3 / 4;
            if (x >= 135169 && x <= 135423)
                w = -256;
            else if (x >= 135424 && x <= 135679)
                w = 256;
            vel = M3DXVector3(w * sgn, -(vy >> 1), vz * 3 / 4) / 2;
            from = M3DXVector3(m_Position.x, 6651, z);
        }
        SetBallOutTo_Reflect_Net(&from, &vel);
        return 1;
    }
    return 0;
}

// Computes the whole rebound frame by frame: store the position, move, then handle ground contact,
// friction and gravity. The loop ends early once the ball has settled, and otherwise fills the
// buffer.
void CFootBall::SetBallOutTo_Reflect_Net(M3DXVector3* from, M3DXVector3* velocity)
{
    m_iRebound = 1;
    // pos[0] still holds the start of the flight being replaced, so this must come before the
    // loop. A flight that itself began at the goal, such as an earlier net rebound, makes no new
    // sound.
    if (std::abs(m_Buffer.pos[0].x) <= 135167)
        PlaySFX(4);
    // Marks the destination as unknown. If it is still negative after the loop, the last frame is
    // used.
    m_iDestFrame = -1;
    m_eState = FOOTBALLSTATE_REFLECT;
    m_Buffer.frameCount = 0;
    // Copied before any position is changed, since from may point at one of the ball's own
    // members.
    const M3DXVector3 start = from ? *from : m_Position;
    const M3DXVector3 vel0 = velocity ? *velocity : M3DXVector3();

    // Position and velocity carry 32 fraction bits; frames keep the integer parts.
    const int64_t one = int64_t(1) << 32;
    int64_t P[3] = {start.x * one, start.y * one, start.z * one};
    int64_t V[3] = {vel0.x * one, vel0.y * one, vel0.z * one};
    int64_t friction[3] = {0, 0, 0};
    // Division rounds towards 0 for both signs, so mirrored flights stay mirrored; a right shift
    // would round negative values down.
    auto whole = [&](int64_t v) { return static_cast<int32_t>(v / one); };
    auto absv = [](int64_t v) { return v < 0 ? -v : v; };
    auto rub = [&](int axis) {
        int64_t& v = V[axis];
        int64_t speed = absv(v) / one;
        if (speed >= 10 && speed < 800)
            friction[axis] = one * 9 / 4 + (speed - 1) * 17 / 499;
        else if (speed < 10)
            friction[axis] = 2;
        // Friction moves the speed towards 0 and no further.
        if (absv(v) <= friction[axis])
            v = 0;
        else
            v += v > 0 ? -friction[axis] : friction[axis];
    };

    bool landed = false;
    int count = _FootBallPositionBuffer::kFrames;
    for (int i = 0; i <= kLastFrame; ++i) {
        m_Buffer.pos[i] = M3DXVector3(whole(P[0]), whole(P[1]), whole(P[2]));
        for (int a = 0; a < 3; ++a)
            P[a] += V[a];
        int prevAngle = i > 0 ? m_Buffer.spin[i - 1].angle : 0;
        // The spin builds on the previous frame and wraps at 16 bits, a full turn. A velocity of
        // 100 in x and -20 in z adds 80 * 44 = 3520 per frame.
        m_Buffer.spin[i].angle = static_cast<uint16_t>(prevAngle + (whole(V[0]) + whole(V[2])) * 44);
        m_Buffer.spin[i].tilt = 0;

        bool onGround = false;
        if (P[1] < 0) {
            // A ball without horizontal speed does not bounce, so a straight drop ends the flight
            // at its first ground contact.
            if (absv(V[1]) <= one || (V[0] == 0 && V[2] == 0))
                V[1] = 0;
            else
                V[1] = -(V[1] * 6 / 8);
            // Each contact with the ground leaves 15/16 of the horizontal speed: 1600 becomes
            // 1500.
            for (int a : {0, 2})
                V[a] = V[a] + V[a] / 8 + V[a] / 16 - V[a] / 4;
            // The target is the first landing. Frame i was stored before the move, so it is the
            // last position before the ball reaches the ground.
            if (!landed) {
                landed = true;
                m_iTargetFrame = i;
                m_TargetPoint = m_Buffer.pos[i];
            }
            if (absv(V[1]) < 10 * one && absv(V[0]) < 10 * one && absv(V[2]) < 10 * one && friction[0] < 6 * one &&
                friction[2] < 6 * one) {
                // Frame i is already written but not counted; the valid frames are 0 to i - 1.
                count = i;
                break;
            }
            P[1] = 0;
            onGround = true;
        } else if (P[1] == 0) {
            onGround = true;
        }
        if (onGround) {
            rub(0);
            rub(2);
        } else {
            friction[0] = friction[2] = 0;
        }
        // Gravity takes 135 per frame from a rising ball and 90 from a falling or resting one, so
        // bounces stay lower than the speed alone suggests. It acts on the ground too, which
        // brings a rolling ball back into the contact branch on the next frame.
        V[1] -= (V[1] <= 0 ? 90 : 135) * one;
        CheckDestPoint(i);
    }

    // A ball that settles at once still keeps its starting frame.
    if (count < 1)
        count = 1;
    m_Buffer.frameCount = count;
    // The ball moves on to frame 1 at once where there is one, so it already leaves the net in
    // this tick.
    m_Buffer.currentFrame = count > 1 ? 1 : 0;
    m_Position = m_Buffer.pos[m_Buffer.currentFrame];
    m_Buffer.subStep = 0;
    if (m_iDestFrame < 0) {
        m_iDestFrame = count - 1;
        m_DestPoint = m_Buffer.pos[count - 1];
    }
    m_iHeading = CVectorHelper::DegreeFromCoordinate(vel0.x, vel0.z);
}

int CFootBall::ImpactDetect_Adv()
{
    const M3DXVector3& p = m_Position;
    const M3DXVector3& q = m_PrevPosition;
    // Above this height the ball clears the boards.
    if (p.y > 3071)
        return 0;
    M3DXVector3 step = p - q;
    const int ax = std::abs(p.x), az = std::abs(p.z);
    // The first board crossed from the pitch side turns the ball back across it.
    int axis = -1;
    // Only outward crossings count, so a ball on its way back is not caught again. The board at +z
    // has a gap for |x| below 65793, and those behind the goal lines leave out the goal itself,
    // with |z| below 16641.
    if (q.z >= -96768 && p.z < -96768 && ax <= 131071)
        axis = 2;
    else if (q.z <= 96768 && p.z > 96768 && ax >= 65793 && ax <= 131071)
        axis = 2;
    else if (q.x <= 145920 && p.x > 145920 && az >= 16641 && az <= 81919)
        axis = 0;
    else if (q.x >= -145920 && p.x < -145920 && az >= 16641 && az <= 81919)
        axis = 0;
    if (axis < 0)
        return 0;
    if (axis == 2)
        step.z = -step.z;
    else
        step.x = -step.x;
    // All components are halved, not just the reversed one: a step of (200, 0, -600) into the
    // board at -z gives (100, 0, 300).
    step /= 2;
    SetBallOutTo_Reflect_Hit(nullptr, &step);
    return 1;
}

// ---- goals ----

void CFootBall::UpdateGoalInfo()
{
    const int ax = std::abs(m_Position.x);
    // This box starts just behind the mouth plane and ends at the posts, the roof and the back.
    // Each call adds exactly one sample, also outside open play, so the bits stay in step with the
    // calls.
    if (ax < 135425 || ax > 142847 || m_Position.z < -10585 || m_Position.z > 10585 || m_Position.y > 6649) {
        PushOutOfGoal();
        return;
    }
    PushInGoal();
    if (!m_pTeamManager)
        return;
    const _TeamShareStatus& status = m_pTeamManager->m_ShareStatus;
    // Out, then in on four samples running.
    if ((m_iGoalBits & 0x1f) == 15 && status.matchState == MATCH_STATE_OPENPLAY && (status.period != 5 || status.ticksInState <= 23))
        Goal();
}

// Settles who conceded and who scored, books the goal, the assist and any shoot-out result, then
// raises the score and changes the match state.
void CFootBall::Goal()
{
    _TeamShareStatus& status = m_pTeamManager->m_ShareStatus;
    CTeam* team0 = m_pTeamManager->GetTeam(0);
    // A goal needs both sides of a match.
    if (!team0 || !m_pTeamManager->GetTeam(1))
        return;

    int conceding;
    // Team 0 defends the goal at +x while its flag is not 1, and the one at -x while it is. The
    // goal the ball lies in thus names the conceding side.
    if (m_Position.x >= 135168)
        conceding = team0->m_iAttackFlag == 1 ? 1 : 0;
    else
        conceding = team0->m_iAttackFlag != 1 ? 1 : 0;
    // In the other AI types team 0 counts as conceding at either end.
    if (GetAIType() != 0)
        conceding = 0;
    CTeam* concedingTeam = m_pTeamManager->GetTeam(conceding);
    CTeam* scoringTeam = m_pTeamManager->GetTeam(1 - conceding);

    // A keeper's touch after a kick credits the player who had the ball before that kick.
    CPlayer* scorer = status.pBallOwner;
    if (!scorer) {
        scorer = status.pPrevBallOwner;
        if (scorer && scorer->IsGK() && status.pPrevKicker && status.pLastKicker != scorer)
            scorer = status.pPrevKicker;
    }

    // Taken before the score goes up, so the first goal of a team has index 0; the shoot-out code
    // below relies on that.
    const int index = scoringTeam->m_iGoals;
    const int scorerId = scorer && scorer->m_pDataBase ? scorer->m_pDataBase->playerId : -1;
    const int scorerTeam = scorer ? scorer->GetTeamID() : scoringTeam->m_iSide;
    // The scorer belongs to the side that conceded. Such a goal adds to the other team's score but
    // brings no personal goal, achievement or assist.
    const bool ownGoal = scorer && scorer->GetTeamID() == conceding;

    if (scorer && !ownGoal) {
        scorer->m_pTeam->IncOnFieldPlyScoreInfo(scorer->m_iIndex, PLYSCORE_GOAL);
        if (!IsPenaltyMode()) {
            // Achievements count for the user's side only: 1 when he plays away in a tournament or
            // is side 1 of a network match, otherwise 0.
            int userSide = 0;
            CTournament* tournament = CTournament::GetTournament();
            if (tournament && tournament->IsInTournament() && tournament->GetCurTournament() &&
                !tournament->GetCurTournament()->IsHomeTeam())
                userSide = 1;
            const IMatchLink* link = MatchLink();
            if (link && link->GetNetworkMode() != NETWORK_NONE && link->GetLocalSide() == 1)
                userSide = 1;
            IMatchHost* host = m_pDevice ? m_pDevice->GetHost() : nullptr;
            if (scorer->GetTeamID() == userSide && host && host->GetAchievement())
                host->GetAchievement()->Goal(scorer);
        }
    }

    int assistId = -1;
    CPlayer* assistant = status.pLastKicker;
    // The assist needs a different player of the scorer's own team as the last kicker; otherwise
    // the goal is booked with -1.
    if (assistant && scorer && assistant->GetTeamID() == scorer->GetTeamID() && assistant != scorer && !ownGoal) {
        assistId = assistant->m_pDataBase ? assistant->m_pDataBase->playerId : -1;
        assistant->m_pTeam->IncOnFieldPlyScoreInfo(assistant->m_iIndex, PLYSCORE_ASSIST);
    }
    scoringTeam->AddGoalInfo(status.clock, scorerId, scorerTeam, assistId);

    if (status.period == PERIOD_SHOOTOUT) {
        // Set only while it is -1, so it keeps the index of the team's first shoot-out goal.
        if (scoringTeam->m_iShootOutGoalIndex == -1)
            scoringTeam->m_iShootOutGoalIndex = index;
        m_pTeamManager->SetShootOutResult(status.shootOutKickIndex, 1);
        if (conceding == 0 && m_pDevice && m_pDevice->m_pSoundManager)
            m_pDevice->m_pSoundManager->SetBusyNoiseFlag(true);
    }

    // The goal is given some samples after the ball went in, when the scorer may have finished his
    // header, so the previous behaviour is checked as well.
    if (scorer && (IsGoalHeader(scorer->GetBehavior()) || IsGoalHeader(scorer->m_Status.prevBehavior)))
        PlayStream(95 + SoundRandom(1));

    ++scoringTeam->m_iGoals;

    if (IsTouchPadTutorial())
        m_pDevice->InitializeTouchPadTraining(m_pDevice->m_iTPStep);
    else
        m_pTeamManager->SetMatchState(MATCH_STATE_GOAL, concedingTeam, 0, 0);
}

// ---- out of play ----

void CFootBall::UpdateMatchStateByBall()
{
    if (!m_pTeamManager)
        return;
    _TeamShareStatus& status = m_pTeamManager->m_ShareStatus;
    if (status.matchState != MATCH_STATE_OPENPLAY)
        return;
    // K is the side that gets the restart, the opponent of the team that touched the ball last.
    CTeam* K = GetKickTeam();
    if (!K)
        return;
    const int x = m_Position.x, y = m_Position.y, z = m_Position.z;
    const int X = std::abs(x);

    // Not over the line are a ball up to 135424, one higher than 512 up to 136448, and one inside
    // the goal. At x 136000 and z 20000 a ball at height 600 is still in play, at 500 it is out.
    bool overGoalLine = !(X <= 135424 || (X <= 136448 && y > 512) || (X <= 142848 && std::abs(z) <= kPostZ && y <= 6650));
    if (!overGoalLine) {
        // Reached only when the goal line was not crossed, so a ball beyond both lines becomes a
        // corner or goal kick.
        if (std::abs(z) > 86528) {
            if (IsPenaltyMode())
                return;
            if (IsTouchPadTutorial()) {
                m_pDevice->InitializeTouchPadTraining(m_pDevice->m_iTPStep);
                return;
            }
            // A shoot-out kick that a keeper turns over a touchline has missed. No throw-in
            // follows: the kick is judged in open play like one that went wide of the goal.
            if (status.period == 5) {
                // A goal already recorded for this kick is kept.
                if (m_pTeamManager->GetShootOutResult(status.shootOutKickIndex) != 1)
                    m_pTeamManager->SetShootOutResult(status.shootOutKickIndex, -1);
                return;
            }
            if (GetAIType() == 5)
                K = m_pTeamManager->GetTeam(0);
            m_pTeamManager->SetMatchState(MATCH_STATE_THROWIN, K, x, z > 0 ? 86016 : -86016);
            return;
        }
        // A ball lying still on the roof of the goal is out over the line.
        bool onRoof = X >= 135424 && X <= 142848 && std::abs(z) <= kPostZ && y >= 6650 && y <= 7161 && m_Velocity.Length() <= 114;
        if (!onRoof)
            return;
    }

    if (IsPenaltyMode())
        return;
    if (IsTouchPadTutorial()) {
        m_pDevice->InitializeTouchPadTraining(m_pDevice->m_iTPStep);
        return;
    }
    // s: side flag of the last toucher's team (K's opponent), 1 while its own goal is at -x.
    int s = K->m_pOpTeam ? K->m_pOpTeam->m_iAttackFlag : (1 - K->m_iAttackFlag);
    const int cornerZ = z > 0 ? 85504 : -85504;
    // The last toucher's team put the ball over its own goal line, which gives a corner at that
    // end. AI type 5 always gives it to team 0 at +x.
    if ((s == 1 && x < 0) || (s == 0 && x > 0)) {
        if (GetAIType() == 5) {
            K = m_pTeamManager->GetTeam(0);
            s = 0;
        }
        if (status.period == 5)
            return;
        m_pTeamManager->SetMatchState(MATCH_STATE_CORNERKICK, K, s != 0 ? -134656 : 134656, cornerZ);
        return;
    }
    // The ball went out at the end that the last toucher's team attacks, so in a shoot-out the
    // kick has missed.
    if (status.period == 5) {
        m_pTeamManager->SetShootOutResult(status.shootOutKickIndex, -1);
        return;
    }
    if (GetAIType() == 0) {
        // s = 0 means the last toucher's team defends +x, so the ball went out at -x and the goal
        // kick is taken at -120064.
        m_pTeamManager->SetMatchState(MATCH_STATE_GOALKICK, K, s == 0 ? -120064 : 120064, z);
        return;
    }
    if (GetAIType() == 5)
        K = m_pTeamManager->GetTeam(0);
    // The remaining AI types have no goal kick: play goes on with a corner at +x, on the side
    // where the ball went out.
    m_pTeamManager->SetMatchState(MATCH_STATE_CORNERKICK, K, 134656, cornerZ);
}
