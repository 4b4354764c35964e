// Pass and shot target choice: which team-mate and which point a pass goes to, the lead of a
// through pass, where a shot aims, starting a kick at once when the state allows it, the one-two,
// and the pitch zones the choices ask about.
#include "match/player/Player.h"

#include "competition/DataBaseRecords.h"
#include "engine/m3d/FxMath.h"
#include "match/ActionPowerGuage.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/Team.h"

#include <cstdint>
#include "match/player/PlayerLocal.h"

using namespace playerlocal;

namespace {


} // namespace

// ---- zones ----

bool CPlayer::IsInForbiddenZone(int zone) const
{
    // Both bounds are half-open: z of -50432 counts as inside and 50432 as outside, so the two
    // touchline sides differ by one unit.
    const int x = m_Status.position.x, z = m_Status.position.z;
    if (z < -50432 || z >= 50432)
        return false;
    // Zone 1, his own area, lies at the -x end while his side attacks +x.
    const bool minusEnd = zone == (m_pTeam ? m_pTeam->m_iAttackFlag : 0);
    // The x interval is half-open as well. At the minus end the outer edge -135168 belongs to the
    // zone, while at the plus end 135168 does not.
    return minusEnd ? (x >= -135168 && x < -92160) : (x >= 92160 && x < 135168);
}

// A looser test than IsInForbiddenZone, worked in units of 256: the band starts about 71680 from
// the middle and reaches about 60416 to each side. It has no outer x bound, so a player behind the
// goal line still counts as near.
bool CPlayer::IsNearForbiddenZone(int zone) const
{
    const int x = m_Status.position.x >> 8, z = m_Status.position.z >> 8;
    if (z < -236 || z > 236)
        return false;
    // The end is picked as in IsInForbiddenZone: the zone number is compared with the attack flag,
    // and a player without a team is treated as having flag 0.
    const bool minusEnd = zone == (m_pTeam ? m_pTeam->m_iAttackFlag : 0);
    return minusEnd ? x < -280 : x > 280;
}

// Only the positive end is tested, so x goes through the team's ConvertPos first. The zone is the
// two wide strips: x from 74752 on, and at least 45312 from the middle in z.
bool CPlayer::IsMyPosInCrossingZone() const
{
    const int x = m_pTeam ? m_pTeam->ConvertPos(m_Status.position.x) : m_Status.position.x;
    const int z = m_Status.position.z;
    return x >= 74752 && (z >= 45312 || z <= -45312);
}

// ---- pass targets ----

int CPlayer::SelectPassPoint(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver)
{
    // The centre and corner types take dir as a 16-bit angle, the others as one of 16 sectors. A
    // caller that mixes the two gets a wildly different direction, because sector 4 read as an
    // angle is almost 0.
    const bool angular = type == SELECTPASSPOINT_CENTRE || type == SELECTPASSPOINT_CORNER;
    if (dir == -1)
        dir = angular ? static_cast<uint16_t>(m_Status.facing) : m_Status.direction & 15;
    // Cleared before any choice is made, so a type that falls through to the default leaves no
    // stale receiver behind. dest is not written in that case.
    if (receiver)
        *receiver = nullptr;
    const int matchState = GetMatchState();
    // At a kick-off or after a goal, player 10 ignores dir, type and power. The answer is 1 even
    // when there is no partner; dest is then his own position and the receiver stays null.
    if ((matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_KICKOFF) && m_iIndex == 10 && m_pTeam) {
        // The kick-off goes to the partner on the spot.
        CPlayer* partner = m_pTeam->GetPlayerByOffset(9);
        if (dest)
            *dest = partner ? Ground(partner->m_Status.position) : Ground(m_Status.position);
        if (receiver)
            *receiver = partner;
        return 1;
    }
    switch (type) {
    case SELECTPASSPOINT_SHORT:
    case SELECTPASSPOINT_SHORT2:
        return SelectPassPoint_ShortPass(dir, type, power, dest, receiver);
    case SELECTPASSPOINT_LONG:
        return SelectPassPoint_LongPass(dir, type, power, dest, receiver);
    case SELECTPASSPOINT_CENTRE:
        return SelectPassPoint_CenterPass(dir, type, power, dest, receiver);
    case SELECTPASSPOINT_THROUGH:
        return SelectPassPoint_ThroughPass(dir, type, power, dest, receiver);
    case SELECTPASSPOINT_LONGTHROUGH:
        return SelectPassPoint_LongThroughPass(dir, type, power, dest, receiver);
    case SELECTPASSPOINT_CORNER:
        return SelectPassPoint_CornerKick(dir, type, power, dest, receiver);
    default:
        return 0;
    }
}

namespace {

// The short-pass candidate: the team-mate in the direction with the lowest score of distance
// and angle off the direction.
CPlayer* FindShortPassMate(CPlayer* me, int dir)
{
    CTeam* team = me->m_pTeam;
    if (!team)
        return nullptr;
    // Half-width of the search cone: a quarter turn to either side for the goalkeeper, an eighth
    // of a turn, which is two sectors, for the others.
    const int limit = me->IsGK() ? 0x4000 : 0x2000;
    const int dirAngle = CVectorHelper::DegreeFromDir(dir & 15);
    CPlayer* best = nullptr;
    int bestScore = 0, bestA = 0;
    for (int i = 0; i < 11; ++i) {
        CPlayer* mate = team->GetPlayer(i);
        if (mate == me || mate->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        const M3DXVector3 to = Ground(mate->m_Status.position - me->m_Status.position);
        // The range first: it is cheaper to measure than the angle.
        const int d = GroundLength(to);
        // This lower bound also keeps the subtraction in the score from going negative before its
        // cast to unsigned.
        if (d < 10752 || d > 92160)
            continue;
        // Outside the cone, which most are, without measuring the angle.
        if (CVectorHelper::TurnExceeds(dirAngle, to.x, to.z, limit))
            continue;
        const int a = Abs(CVectorHelper::DegreeDiff(AngleOf(to), dirAngle));
        // One point for each 2688 of distance beyond 10752 and ten points for each sector of 4096
        // off the direction. A mate straight ahead at 21504 scores 4, and one at 10752 but a full
        // sector off scores 10, so the farther one wins.
        const int score = static_cast<int>(static_cast<unsigned>(d - 10752) * 4u / 10752u) + ((a * 10) >> 12);
        bool take = !best || score < bestScore;
        // Equal scores go to the smaller angle. A random number is drawn only when the angle is
        // equal too, so moving this test would change how many numbers the match draws.
        if (!take && score == bestScore)
            take = a < bestA || (a == bestA && me->Random(10) > 5);
        if (take) {
            best = mate;
            bestScore = score;
            bestA = a;
        }
    }
    return best;
}

// The default target when no team-mate fits: a ground point the given length along the sector. It
// is not held inside the pitch.
M3DXVector3 Ahead(const CPlayer* me, int dir, int length)
{
    return Ground(me->m_Status.position + CVectorHelper::Vec3FromDirAndLen(length, dir & 15));
}

} // namespace

// With no mate in the cone the result is 0, yet dest still gets a point 25600 ahead, so a caller
// can play the ball into space. With a mate the target is his present position, without any lead.
int CPlayer::SelectPassPoint_ShortPass(int dir, int, int, M3DXVector3* dest, CPlayer** receiver)
{
    CPlayer* mate = FindShortPassMate(this, dir);
    if (receiver)
        *receiver = mate;
    if (!mate) {
        if (dest)
            *dest = Ahead(this, dir, 25600);
        return 0;
    }
    if (dest) {
        // The clamp below keeps the target inside the lines even when the receiver stands beyond
        // them.
        const M3DXVector3& p = mate->m_Status.position;
        *dest = M3DXVector3(Clamp(p.x, -135068, 135068), 0, Clamp(p.z, -85916, 85916));
    }
    return 1;
}

// The length comes from the power alone; the team-mates only bend the direction or supply the
// receiver. The result is 1 even if no receiver is found.
int CPlayer::SelectPassPoint_LongPass(int dir, int, int power, M3DXVector3* dest, CPlayer** receiver)
{
    // From 200 up the short-lob range.
    int top = 140800;
    // Powers from 200 up are halved after taking off 200 and use the low top, so 400 becomes 100
    // and gives 46933, hardly more than the least length of 46080.
    if (power >= 200) {
        power = (power - 200) / 2;
        top = 46933;
    }
    // Power 0 gives 46080 and power 100 the top. At power 50 in the normal range the length is
    // 93440.
    const int length = power * (top - 46080) / 100 + 46080;
    // An eighth of the range: 11840 for a normal long pass, so at power 50 a mate between 81600
    // and 105280 away qualifies. In the short-lob range it is only 106.
    const int tolerance = (top - 46080) >> 3;
    const M3DXVector3 me = Ground(m_Status.position);
    M3DXVector3 target = Ahead(this, dir, length);
    const int dirAngle = CVectorHelper::DegreeFromDir(dir & 15);
    CPlayer* chosen = nullptr;
    int bestA = 0;
    if (m_pTeam)
        for (int i = 0; i < 11; ++i) {
            CPlayer* mate = m_pTeam->GetPlayer(i);
            if (mate == this || mate->m_iControlMode == CONTROL_MODE_OFF)
                continue;
            const M3DXVector3 to = Ground(mate->m_Status.position) - me;
            const int a = Abs(CVectorHelper::DegreeDiff(AngleOf(to), dirAngle));
            const int d = GroundLength(to);
            // Here the distance only has to fit; among those that do, the smallest angle off the
            // direction wins, unlike the mixed score of the short pass.
            if (a >= 6000 || d < length - tolerance || d > length + tolerance)
                continue;
            if (!chosen || a < bestA) {
                chosen = mate;
                bestA = a;
            }
        }
    if (chosen) {
        // The ball is turned towards the chosen mate but keeps the length the power gave, so it
        // can come down up to the tolerance short of him or beyond him.
        target = me + CVectorHelper::Vec3FromDegreeAndLen(length, AngleOf(Ground(chosen->m_Status.position) - me));
    } else if (m_pTeam) {
        // The team-mate nearest to where the ball comes down.
        int nearest = 0;
        // No one fitted, so the target stays where the power and direction put it, and only the
        // receiver is picked by his distance to that point.
        for (int i = 0; i < 11; ++i) {
            CPlayer* mate = m_pTeam->GetPlayer(i);
            if (mate == this || mate->m_iControlMode == CONTROL_MODE_OFF)
                continue;
            const int d = GroundLength(Ground(mate->m_Status.position) - target);
            if (!chosen || d < nearest) {
                chosen = mate;
                nearest = d;
            }
        }
    }
    if (dest)
        *dest = target;
    if (receiver)
        *receiver = chosen;
    return 1;
}

// Picks the receiver by the same search as the short pass, then lets GetThroughPassDestination
// place the ball ahead of him. Without a receiver it answers 0 with the point 25600 ahead.
int CPlayer::SelectPassPoint_ThroughPass(int dir, int, int power, M3DXVector3* dest, CPlayer** receiver)
{
    CPlayer* mate = FindShortPassMate(this, dir);
    if (receiver)
        *receiver = mate;
    if (!mate) {
        if (dest)
            *dest = Ahead(this, dir, 25600);
        return 0;
    }
    M3DXVector3 target;
    GetThroughPassDestination(mate, this, power, &target, 0);
    if (dest)
        *dest = target;
    return 1;
}

// Builds on the plain through pass and stretches its lead by a quarter. Local variables take the
// first result, so the receiver is known here even if the caller passed null for either output.
int CPlayer::SelectPassPoint_LongThroughPass(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver)
{
    CPlayer* mate = nullptr;
    M3DXVector3 target;
    const int found = SelectPassPoint_ThroughPass(dir, type, power, &target, &mate);
    if (mate) {
        // Further into the run, but not beyond 27000 from the receiver.
        const M3DXVector3& r = mate->m_Status.position;
        // A lead of 16000 becomes 20000; one of 24000 would become 30000 and is cut to 27000
        // below, with its direction kept.
        M3DXVector3 lead = Ground(target - r) * 5 / 4;
        if (GroundLength(lead) > 27000)
            lead = CVectorHelper::Vec3FromCoordinateAndLen(27000, lead.x, lead.z);
        target = Ground(r) + lead;
    }
    if (dest)
        *dest = target;
    if (receiver)
        *receiver = mate;
    return found;
}

int CPlayer::SelectPassPoint_CenterPass(int dir, int, int power, M3DXVector3* dest, CPlayer** receiver)
{
    // A power of -1 asks for the fixed length 93440. Otherwise the clamp takes hold at both ends:
    // power 24 would give 68608 and is raised to 69120, and power 101 would give 140885 and is
    // lowered to 140800.
    const int length = power == -1 ? 93440 : Clamp(power * 2816 / 3 + 46080, 69120, 140800);
    if (dest)
        *dest = Ground(m_Status.position + CVectorHelper::Vec3FromDegreeAndLen(length, dir & 0xFFFF));
    // dir is a full angle here, so it is masked to 16 bits rather than to a sector. No receiver is
    // chosen for this kind of pass.
    if (receiver)
        *receiver = nullptr;
    return 1;
}

int CPlayer::SelectPassPoint_CornerKick(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver)
{
    return SelectPassPoint_CenterPass(dir, type, power, dest, receiver);
}

// Works in two stages: the stick, or a random aim for a computer player, picks a zone in front of
// the goal, and then the team-mate nearest to that zone replaces it with a point ahead of himself.
// The zone itself is the target only when no mate qualifies.
int CPlayer::SelectPassPoint_Cross(M3DXVector3* dest, CPlayer** receiver)
{
    const bool plusX = !m_pTeam || m_pTeam->m_iAttackFlag;
    // The zone, in units of 256.
    int aim;
    if (m_pInput) {
        aim = m_pInput->GetHoldDirection();
    } else {
        aim = Random(16);
        if (aim == 16)
            aim = -1;
    }
    // In units of 256, so the plain depth is 113664 from the middle. Aims 2 to 6 move it to 480,
    // nearer the goal line, and aims 10 to 14 pull it back to 388.
    int x = 444;
    if (aim >= 2 && aim <= 6)
        x += 36;
    else if (aim >= 10 && aim <= 14)
        x -= 56;
    if (!plusX)
        x = -x;
    const int crosserZ = m_Status.position.z;
    const bool nearSide = crosserZ <= 0;
    // A zone on the crosser's own half of the pitch lies 69 from the middle, one on the far half
    // 131. Aims that point to neither side keep 0.
    int z = 0;
    if (aim == 0 || aim == 1 || aim == 2 || aim == 14 || aim == 15)
        z = nearSide ? -69 : -131;
    else if (aim >= 6 && aim <= 10)
        z = nearSide ? 131 : 69;
    // Not across to where he stands himself.
    while (Abs(z - (crosserZ >> 8)) <= 131) {
        // Each pass moves the zone one step away from the crosser: from 69 to the middle, from the
        // middle to 131 on the far side, and there the loop must break or it would never end. With
        // the crosser at -200 and the zone at -69 the gap is 131, so the zone becomes 0, where the
        // gap of 200 is enough.
        if (z == 69 || z == -69)
            z = 0;
        else if (z == 0)
            z = nearSide ? 131 : -131;
        else
            break;
    }
    M3DXVector3 point(x * 256, 0, z * 256);
    const CFootBall* ball = m_pShareStatus ? m_pShareStatus->pFootBall : nullptr;
    // If the zone is still within 196 units of the ball across the pitch, it is replaced by a
    // point 22784 from the ball towards the middle. With the ball at z -40000 and the zone at 0,
    // the gap is 156 and z becomes -17216.
    if (ball && Abs((point.z - ball->m_Position.z) >> 8) <= 196)
        point.z = ball->m_Position.z + (ball->m_Position.z < 0 ? 22784 : -22784);

    CPlayer* mate = nullptr;
    if (m_pTeam) {
        int nearest = 0xFFFFFF;
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = m_pTeam->GetPlayer(i);
            // Mates less than 60000 from the ball are passed over, so a cross does not go to
            // someone beside the crosser.
            if (p == this || p->m_iControlMode == CONTROL_MODE_OFF || p->m_Status.BallDistance() < 60000)
                continue;
            const int d = GroundLength(Ground(p->m_Status.position) - point);
            if (d < nearest) {
                nearest = d;
                mate = p;
            }
        }
    }
    if (mate) {
        const int toBall = mate->m_Status.BallDistance();
        point = Ground(mate->m_Status.position);
        // The y of the target carries the kick's power, not a height: distance over 1408, but at
        // least 45. A mate 86016 from the ball gives 61.
        point.y = Max(toBall / 1408, 45);
        // The lead towards the goal grows with the ball's distance, since he has longer to run:
        // 86016 is 336 units, which gives 18000 plus 4000, so 22000.
        const int forward = (toBall >> 8) * 36000 / 672 + 4000;
        point.x += plusX ? forward : -forward;
        // Together with the clamp that follows, this holds the target in a band from 108160 to
        // 132668 off the middle line, close to the goal but short of the goal line.
        if (Abs(point.x) < 108160)
            point.x = point.x <= 0 ? -108160 : 108160;
        point.x = Clamp(point.x, -132668, 132668);
    }
    if (dest)
        *dest = point;
    if (receiver)
        *receiver = mate;
    return 1;
}

namespace {

// The point equally far from a, b and c on the ground; false when they lie on one line.
bool Circumcentre(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& c, M3DXVector3* out)
{
    // The coordinates are widened first, because their squares already pass 32 bits: 135168
    // squared is about 18 thousand million.
    const int64_t ax = a.x, az = a.z, bx = b.x, bz = b.z, cx = c.x, cz = c.z;
    const int64_t det = 2 * (ax * (bz - cz) + bx * (cz - az) + cx * (az - bz));
    // The determinant is twice the doubled signed area of the triangle, so it is zero for points
    // on one line and for two points that coincide. out is left untouched then.
    if (det == 0)
        return false;
    const int64_t a2 = ax * ax + az * az, b2 = bx * bx + bz * bz, c2 = cx * cx + cz * cz;
    out->x = static_cast<int32_t>((a2 * (bz - cz) + b2 * (cz - az) + c2 * (az - bz)) / det);
    out->z = static_cast<int32_t>((a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / det);
    out->y = 0;
    return true;
}

} // namespace

// Finds a lead o ahead of receiver r for a pass from k, then bends and shortens it to stay in
// play. The attacking side, the opponents and the input are those of the player it is called on. A
// non-zero automatic makes a human's pass use the computer's way and keeps the lead straight along
// the attack. With a null player or dest nothing is written.
void CPlayer::GetThroughPassDestination(CPlayer* r, CPlayer* k, int power, M3DXVector3* dest, int automatic)
{
    if (!r || !k || !dest)
        return;
    const bool plusX = !m_pTeam || m_pTeam->m_iAttackFlag;
    const int sign = plusX ? 1 : -1;
    const int f = plusX ? 4 : 12;
    const bool human = m_pInput != nullptr;

    // The aim, turned from an odd sector one step towards the attack.
    int aim = -1;
    if (human) {
        aim = m_pInput->GetHoldDirection();
        // With the stick released, the last direction held in the input cache is tried before
        // falling back to the player's own direction.
        if (aim == -1)
            aim = GetInputCachedDirection();
    }
    if (automatic || aim == -1)
        aim = m_Status.direction & 15;
    if (aim & 1) {
        const bool middle = aim >= 5 && aim <= 11;
        // With the attack at sector 4, aim 5 becomes 4 and 3 becomes 4; with the attack at 12, 11
        // and 13 both become 12. The mask turns 15 plus 1 into 0.
        aim = (aim + ((middle == (f == 4)) ? -1 : 1)) & 15;
    }

    // The bounds of the lead ahead of the receiver, longer for a human.
    const int lMin = human ? 0x4000 : 0x1000;
    const int lMax = human ? 0x6000 : 0x4000;

    const M3DXVector3 R = Ground(r->m_Status.position), K = Ground(k->m_Status.position);
    const M3DXVector3 d = R - K;
    const int dist = GroundLength(d);
    M3DXVector3 target, o;

    if (!human || automatic) {
        // The computer's lead: ahead of the receiver, away from the defenders there.
        int zHi, zLo;
        // The band searched for defenders reaches 0x2000 from the receiver on the kicker's side
        // and 0x1000 on the other. When the receiver is only slightly higher in z, the lower edge
        // is measured from the kicker instead.
        if (d.z <= 0) {
            zHi = R.z + 0x2000;
            zLo = R.z - 0x1000;
        } else if (d.z <= 0x1000) {
            zHi = R.z + 0x1000;
            zLo = K.z - 0x1000;
        } else {
            zHi = R.z + 0x1000;
            zLo = R.z - 0x2000;
        }
        // Taken before the edges are clamped to the pitch, so being near a touchline does not
        // shift which defenders count as low or high.
        const int split = (zHi + zLo) / 2;
        zLo = Max(zLo, -84016);
        zHi = Min(zHi, 84016);
        int xLo = plusX ? R.x : R.x - 2 * lMax, xHi = plusX ? R.x + 2 * lMax : R.x;
        xLo = Clamp(xLo, -133120, 133120);
        xHi = Clamp(xHi, -133120, 133120);
        CPlayer *low = nullptr, *high = nullptr;
        int lowD = 2 * lMax, highD = 2 * lMax;
        if (m_pOpTeam)
            for (int i = 1; i <= 10; ++i) {
                // Only the nearest defender on each side of the split matters. Index 0, the
                // goalkeeper, is left out by the loop, and anyone 2 * lMax or more away is
                // ignored.
                CPlayer* q = m_pOpTeam->GetPlayer(i);
                if (q->m_iControlMode == CONTROL_MODE_OFF)
                    continue;
                const M3DXVector3& qp = q->m_Status.position;
                if (qp.x < xLo || qp.x > xHi || qp.z < zLo || qp.z > zHi)
                    continue;
                const int qd = GroundLength(Ground(qp) - R);
                if (qp.z < split) {
                    if (qd < lowD)
                        low = q, lowD = qd;
                } else if (qd < highD) {
                    high = q, highD = qd;
                }
            }
        const M3DXVector3 straight(sign * lMax, 0, 0);
        if (!low && !high) {
            o = straight;
        } else {
            if (low && high) {
                M3DXVector3 p;
                // With a defender on each side, the point equally far from both and from the
                // receiver is the space between them. Points on one line have no such centre,
                // hence the straight lead.
                if (!Circumcentre(R, Ground(low->m_Status.position), Ground(high->m_Status.position), &p)) {
                    o = straight;
                } else {
                    o = p - R;
                    // The centre can lie behind the receiver when the defenders stand close; a
                    // pass backwards is replaced by 16000 straight ahead.
                    if (plusX ? o.x < 0 : o.x > 0)
                        o = M3DXVector3(sign * 16000, 0, 0);
                }
            } else {
                const bool isHigh = high != nullptr;
                const M3DXVector3 q = Ground((isHigh ? high : low)->m_Status.position);
                M3DXVector3 n = q - R;
                n.Normalize();
                // The bisector then runs parallel to the touchline and the division below would be
                // by zero.
                if (n.x == 0) {
                    o = straight;
                } else {
                    // Where the bisector of the receiver and the defender reaches the chosen z.
                    const M3DXVector3 m = (q + R) / 2;
                    // The lead goes to the side away from the single defender: the lower z of
                    // receiver and kicker if he is on the high side, the higher one otherwise.
                    int z = isHigh ? Min(R.z, K.z) : Max(R.z, K.z);
                    z = Clamp(z, zLo, zHi);
                    // Solves the bisector's equation for x at this z. With the receiver at (0, 0),
                    // the defender at (8192, 4096) and z 0, the midpoint is (4096, 2048) and x is
                    // 4096 + 1024 = 5120, which is 5120 from both men.
                    const int x = m.x + static_cast<int>(static_cast<int64_t>(n.z) * (m.z - z) / n.x);
                    o = M3DXVector3(x, 0, z) - R;
                }
            }
            // Sideways lead is held to half the forward lead, so the ball runs mainly towards the
            // goal.
            const int halfX = Abs(o.x) / 2;
            if (Abs(o.z) > halfX)
                o.z = o.z > 0 ? halfX : -halfX;
        }
        int length = GroundLength(o);
        // A receiver in a lower grid cell than the kicker gets at most lMin and no minimum, so a
        // short lead stays short. Otherwise the length is forced between lMin and lMax.
        if (m_pTeam && m_pTeam->PosToGrid(R.x) < m_pTeam->PosToGrid(K.x))
            length = Min(length, lMin);
        else
            length = Clamp(length, lMin, lMax);
        if (plusX ? o.x < 0 : o.x > 0)
            o.x = 0;
        o = CVectorHelper::Vec3FromCoordinateAndLen(length, o.x, o.z);
        // Dropped after the scaling, so a slanted automatic lead ends up shorter than the length
        // just worked out.
        if (automatic)
            o.z = 0;
        target = R + o;
    } else {
        // A human's lead grows with the power; a stick well off the attack steers it.
        const int lead = power <= 29 ? lMin : power >= 81 ? lMax : lMin + (power - 30) * (lMax - lMin) / 50;
        // Up to power 29 the lead is 16384 and from 81 on 24576; between them it grows evenly, so
        // power 55 gives 20480.
        target = R + M3DXVector3(sign * lead, 0, 0);
        o = target - R;
        const int e1 = CVectorHelper::DirDiff(f, aim);
        const int e2 = Abs(CVectorHelper::DirDiff(f, DirOf(target - K)));
        // The stick takes over only if it points more than one sector further off the attack than
        // the plain pass does, and not more than a quarter turn off it. Smaller differences leave
        // the straight lead.
        if (e2 + 1 < Abs(e1) && e1 >= -4 && e1 <= 4) {
            if (aim == 0)
                aim = f == 12 ? 15 : 1;
            else if (aim == 8)
                aim = f == 12 ? 9 : 7;
            // Sectors 0 and 8 run straight across the pitch and would never gain ground, so they
            // were turned one sector towards the attack before this line is drawn.
            const M3DXVector3 v = CVectorHelper::Vec3FromDirAndLen(4096, aim);
            int x = CVectorHelper::CalculateIntersectXByLine(K.x, K.z, K.x + v.x, K.z + v.z, R.z);
            // The value 0x7FFFFFFF means the lines do not cross. In that case, or when they cross
            // level with or behind the receiver, the ball goes 4000 ahead of him.
            if (x == 0x7FFFFFFF || (plusX ? x <= R.x : x >= R.x))
                x = R.x + sign * 4000;
            target = M3DXVector3(x, 0, R.z);
            o = target - R;
        }
    }

    // A lead along the attack is turned a little off the line of the pass.
    M3DXVector3 w = target - K;
    // The angle that shifts the ball about 2400 sideways at the receiver's distance, but never
    // above 910, which is five degrees. At 48000 it is about 521; nearer than roughly 27400 the
    // cap applies.
    const int c = Min(FX_Atan2Idx(2400, dist), 910);
    const int wDir = DirOf(w), oDir = DirOf(o);
    if (wDir == f && (oDir == 4 || oDir == 12)) {
        const int turn = plusX ? (w.z < 0 ? -c : c) : (w.z > 0 ? -c : c);
        w = CVectorHelper::Vec3FromVecAndDegree(&w, turn & 0xFFFF);
    }
    // Only target takes the bend; o still holds the unbent lead. The two cuts below rebuild target
    // from o, so a lead that is cut loses the bend.
    target = Ground(K + w);

    // Not into the goal area: the lead is cut short of the line.
    const int limit = 112608;
    if (plusX ? target.x > limit : target.x < -limit) {
        int x = R.x + sign * lMin;
        // If even the least lead passes the limit, a third of the remaining way is used. A
        // receiver at 100000 with lMin 16384 would reach 116384, so x becomes 100000 + 12608 / 3 =
        // 104202.
        if (plusX ? x > limit : x < -limit)
            x = R.x + (sign * limit - R.x) / 3;
        if (o.x == 0) {
            target = R;
        } else {
            // o.z must be scaled while o.x still holds the old length; swapping this with the next
            // line would leave the ratio at one. A lead with no x part cannot be scaled, so the
            // ball goes to the receiver's feet.
            o.z = static_cast<int>(static_cast<int64_t>(o.z) * (x - R.x) / o.x);
            o.x = x - R.x;
            target = R + o;
        }
    }
    // Nor over the touchline.
    if (o.z != 0 && Abs(target.z) > 81920) {
        // The lead is shortened along its own line to end on z 81920. It comes after the goal-line
        // cut because it has to work with the o which that cut may have changed.
        const int zLine = target.z > 0 ? 81920 : -81920;
        o.x = static_cast<int>(static_cast<int64_t>(o.x) * (zLine - R.z) / o.z);
        o.z = zLine - R.z;
        target = R + o;
    }
    *dest = Ground(target);
}

// ---- shots ----

int CPlayer::SelectShootPoint(int dir, int power, M3DXVector3* dest)
{
    const bool plusX = !m_pTeam || m_pTeam->m_iAttackFlag;
    const int goalX = plusX ? kGoalLine : -kGoalLine;
    CActionPowerGuage* gauge = m_pInput ? m_pInput->GetPowerGuage() : nullptr;
    _TeamShareStatus* s = m_pShareStatus;

    // At a penalty the target is drawn from one of nine aims, for a human from the gauge and for
    // the computer from the table. In open play a computer shot gets the exact middle of the goal
    // and only a human shot gets spread.
    if (GetMatchState() == MATCH_STATE_PENALTY) {
        int aim;
        if (m_pInput) {
            aim = gauge ? gauge->GetHoldDirectionWhenPenalty() : -1;
        } else {
            const int r = Random(13000), c = Random(10000);
            // The top and bottom rows each take 4700 draws in 13000 and the middle row 3600; the
            // columns split 40, 20 and 40 in a hundred, so the computer favours the corners.
            const int row = r < 4700 ? 0 : r < 8300 ? 1 : 2;
            const int column = c < 4000 ? 0 : c < 6000 ? 1 : 2;
            static const int kAims[3][3] = {{14, 0, 2}, {12, -1, 4}, {10, 8, 6}};
            aim = kAims[row][column];
        }
        // Shared so that others in the match can read the chosen aim, including -1 for the middle.
        if (s)
            s->penaltyDirection = aim;
        // Hundredths of a unit: the sideways offset is 6000 to 10000 for a power below 60 and 8500
        // to 13000 from 60 up. Harder penalties therefore go wider.
        const int lo = power < 60 ? 600000 : 850000, hi = power < 60 ? 1000000 : 1300000;
        int offset = 0;
        if (aim == -1 || aim == 0 || aim == 8) {
            offset = Random(500);
            if (Random(1000) < 500)
                offset = -offset;
        } else if (aim == 2 || aim == 4 || aim == 6) {
            offset = Random(lo, hi) / 100;
        } else if (aim == 10 || aim == 12 || aim == 14) {
            offset = -(Random(lo, hi) / 100);
        }
        // The offset is worked out for an attack on +x and mirrored for the other end, so a given
        // aim stays on the same side as the shooter sees it.
        if (dest)
            *dest = M3DXVector3(goalX, 0, plusX ? offset : -offset);
        if (gauge)
            gauge->ResetShootFlag();
        return 1;
    }

    const M3DXVector3 me = Ground(m_Status.position);
    const M3DXVector3 centre(goalX, 0, 0);
    if (!m_pInput) {
        if (dest)
            *dest = centre;
        return 1;
    }
    // dir is compared with sector 4 whichever end is attacked, and -1 stands for the middle. The
    // sign picks a point 7680 to one side of the goal's centre.
    const int side = CVectorHelper::DirDiff(4, dir == -1 ? 4 : dir & 15);
    const M3DXVector3 aimPoint = side < 0 ? M3DXVector3(goalX, 0, -7680) : side > 0 ? M3DXVector3(goalX, 0, 7680) : centre;
    const int base = AngleOf(aimPoint - me);
    const int sideSign = side < 0 ? -1 : side > 0 ? 1 : 0;

    // The spread grows with distance and the poorer the accuracy.
    const int s0 = (100 - GetAbility(ABILITY_SHOT_ACCURACY)) * 30 + 300;
    // k is in percent. Sprinting takes off 20, being turned more than five sectors from the goal
    // adds 20, and a non-zero byte 51 takes off 10.
    int k = m_Status.targetSpeed > m_Status.runSpeed ? -20 : 0;
    if (Abs(CVectorHelper::DirDiff(m_Status.direction, DirOf(centre - me))) > 5)
        k += 20;
    if (GetDataBaseByte(51))
        k -= 10;
    const int dist = GroundLength(centre - me);
    // With accuracy 80, s0 is 900; at 33792 from the goal the distance adds 25 percent, giving
    // 1125. Half of that, 562, is the widest error, about three degrees.
    int spread = s0 * (k + dist * 100 / 135168) / 100 + s0;
    const int r = Random(6000);
    // The error falls on one side only, and the sides are uneven: about five draws in six go to
    // the same side, chosen by whether the aim was to the side with sign 1.
    if ((sideSign == 1 && r >= 5000) || (sideSign != 1 && r < 5000))
        spread = -spread;
    const int angle = Random(base, base + spread / 2);

    M3DXVector3 target = centre;
    int c, sn;
    int64_t along;
    // The angle is measured from the attack axis, mirrored for the -x end so that a positive sine
    // means +z at both. The sideways shift is then distance times sine over cosine, and with a
    // zero cosine the goal's centre stands.
    if (plusX) {
        c = M3DXCosIdx(angle - 0x4000);
        sn = M3DXSinIdx(angle - 0x4000);
        along = kGoalLine - me.x;
    } else {
        c = M3DXCosIdx(0xC000 - angle);
        sn = M3DXSinIdx(0xC000 - angle);
        along = me.x + kGoalLine;
    }
    if (c != 0)
        target = M3DXVector3(goalX, 0, me.z + static_cast<int>(along * sn / c));
    if (dest)
        *dest = target;
    if (gauge)
        gauge->ResetShootFlag();
    return 1;
}

// Carries a direction on from the player to the goal line he attacks. Without a direction, or when
// the lines do not cross, the answer is the point straight ahead at his own z. The result is not
// limited to the width of the goal.
M3DXVector3 CPlayer::CovertShootDirToDest(M3DXVector3* dir) const
{
    const int goalX = m_pTeam && !m_pTeam->m_iAttackFlag ? -kGoalLine : kGoalLine;
    const M3DXVector3& p = m_Status.position;
    M3DXVector3 out(goalX, 0, p.z);
    if (!dir)
        return out;
    M3DXVector3 n(dir->x, 0, dir->z);
    n.Normalize();
    const int z = CVectorHelper::CalculateIntersectYByLine(p.x, p.z, p.x + n.x, p.z + n.z, goalX);
    if (z != 0x7FFFFFFF)
        out.z = z;
    return out;
}

// ---- starting a kick ----

int CPlayer::TestActionAvailable(int action, int power, CPlayer* receiver, M3DXVector3* dest, int extra)
{
    // dest is both input and output: a shot may move it, even when the kick is then refused. Only
    // the standing, running, guarding and placement states let a kick start, plus the computer's
    // early turn.
    if (!dest || !m_pShareStatus)
        return 0;
    const _PlayerStatus& st = m_Status;
    switch (st.state) {
    case PLAYER_STATE_WAIT: case PLAYER_STATE_RUNON: case PLAYER_STATE_RUNTO: case PLAYER_STATE_RUNTOWITHBALL:
    case PLAYER_STATE_GK_GUARDMOVE: case PLAYER_STATE_PLACEMENT:
        break;
    case PLAYER_STATE_TURNONWITHBALL:
        // The computer may kick out of a turn before the turn has touched the ball.
        if (m_iControlMode == CONTROL_MODE_COMPUTER && (action == POWERGUAGE_SHOOT || action == POWERGUAGE_SHORTPASS) &&
            IsCurrentFrameBeforeKeyFrame())
            break;
        return 0;
    default:
        return 0;
    }
    const M3DXVector3 toTarget = Ground(*dest - st.position);
    const int kickDir = DirOf(toTarget);
    _PlayerGetBallParam prm = {};

    switch (action) {
    case POWERGUAGE_SHORTPASS:
    case POWERGUAGE_THROUGHPASS: {
        if (!receiver)
            return 0;
        // For a short pass the distance itself travels in the pointer argument; the other kicks
        // pass the address of a gauge there. The two must not be mixed up.
        intptr_t distance = GroundLength(toTarget);
        if (!GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, kickDir, reinterpret_cast<void*>(distance), &prm))
            return 0;
        // The running state is completed only after the prediction has found an action, so a
        // refused kick leaves the player doing what he did. It has to come before ShortPass, which
        // starts the new state.
        CompleteCurrentState();
        ShortPass(&prm, power, dest, receiver, action == POWERGUAGE_THROUGHPASS ? 1 : 0);
        return 1;
    }
    case POWERGUAGE_LONGPASS:
    case POWERGUAGE_LONGPASS_FULL:
    case POWERGUAGE_CROSS: {
        _PowerGuage gauge = {};
        gauge.power = static_cast<uint16_t>(power);
        gauge.pressure = extra;
        if (!GetPlayerGetBallAction(PLAYERGETBALL_LONGPASS, kickDir, &gauge, &prm))
            return 0;
        CompleteCurrentState();
        // The kinds map to the long pass parameters: 0 plain, 1 through, 8 the computer's cross.
        LongPass(&prm, dest, receiver, action == POWERGUAGE_LONGPASS ? 0 : action == POWERGUAGE_LONGPASS_FULL ? 1 : 8);
        return 1;
    }
    case POWERGUAGE_SHOOT: {
        _PowerGuage gauge = {};
        gauge.power = static_cast<uint16_t>(power);
        gauge.pressure = extra;
        const _TeamShareStatus* s = m_pShareStatus;
        CFootBall* ball = s->pFootBall;
        CPlayer* keeper = m_pOpTeam ? m_pOpTeam->GetPlayer(0) : nullptr;
        if (ball && keeper && keeper->m_iControlMode != CONTROL_MODE_OFF && (s->pBallOwner || s->pPrevBallOwner)) {
            // Over a keeper who has come out: a chip.
            const M3DXVector3 kp = Ground(keeper->m_Status.position), bp = Ground(ball->m_Position);
            const int goalX = m_pTeam && !m_pTeam->m_iAttackFlag ? -kGoalLine : kGoalLine;
            const int lineZ = CVectorHelper::CalculateIntersectYByLine(kp.x, kp.z, bp.x, bp.z, goalX);
            // The line through keeper and ball is carried to the goal line; a keeper more than
            // 8000 from that point counts as having come out.
            const bool farFromLine = lineZ == 0x7FFFFFFF || GroundLength(M3DXVector3(goalX, 0, lineZ) - kp) > 8000;
            const CPlayer* owner = s->pBallOwner;
            // Only the present owner's bytes count. With just a previous owner the outer test
            // passes but no chip is chosen.
            const bool skilled = owner && (owner->GetDataBaseByte(49) || owner->GetDataBaseByte(50) || owner->GetDataBaseByte(53) ||
                                           owner->GetDataBaseByte(54));
            // The random draw stands last, so a number is used up only when each other condition
            // for a chip holds.
            if (farFromLine && keeper->m_Status.BallDistance() > 10000 && Abs(bp.x) > 100160 && keeper->IsBlockDoor(nullptr, nullptr) &&
                skilled && Random(100) < 50) {
                gauge.chip = 1;
                if (Abs(kp.z) < 5120) {
                    // The keeper's ball angle reversed by half a turn, give or take about 1000,
                    // some five degrees. The target becomes a point 10000 from the ball in that
                    // direction, for a keeper near the middle of the goal.
                    const int angle = (keeper->m_Status.BallAngle() + 0x8000 - 1000 + Random(2000)) & 0xFFFF;
                    *dest = Ground(bp + CVectorHelper::Vec3FromDegreeAndLen(10000, angle));
                }
            }
        }
        dest->y = 0;
        // The sector is worked out anew rather than taken from kickDir, because the chip may have
        // moved dest.
        if (!GetPlayerGetBallAction(PLAYERGETBALL_SHOOT, DirOf(Ground(*dest - st.position)), &gauge, &prm))
            return 0;
        CompleteCurrentState();
        Shoot(&prm, power, dest);
        return 1;
    }
    default:
        return 0;
    }
}

int CPlayer::CheckCoachPresetAction()
{
    _PlayerCoachPresetAction& preset = m_CoachPresetAction;
    if (preset.kind == 0)
        return 0;
    // A copy, since TestActionAvailable may move the point it is given; a refused try must leave
    // the preset as it was for the next one.
    M3DXVector3 point = preset.point;
    const int started = TestActionAvailable(preset.kind, preset.param, preset.pTarget, &point, 0);
    // The preset is spent once its kick is under way.
    if (started)
        preset.kind = 0;
    return started;
}

// ---- the one-two ----

void CPlayer::SetOneTwoPass(CPlayer* wall)
{
    // Called on the human's player with the team-mate who is to return the ball. It records the
    // pair for his side, orders the wall's return pass in advance and sends this player on his
    // run. Without an input, wall or shared status nothing changes.
    _TeamShareStatus* s = m_pShareStatus;
    if (!m_pInput || !wall || !s)
        return;
    const int side = GetTeamID() & 1;
    s->pOneTwoInput[side] = m_pInput;
    s->pOneTwoPartner[side] = this;
    s->pOneTwoWall[side] = wall;
    s->oneTwoFlag[side] = 1;

    // He runs past the wall at a sixth of a turn off the line to him.
    const M3DXVector3 d = Ground(wall->m_Status.position - m_Status.position);
    const int a = AngleOf(d);
    const bool plusX = !m_pTeam || m_pTeam->m_iAttackFlag;
    // 0x2AAB is sixty degrees. The side of the turn depends on where the wall stands in z and on
    // the attack, and the ranges in the level case tell a wall ahead from one behind.
    int run;
    if (plusX) {
        if (d.z > 0)
            run = a - 0x2AAB;
        else if (d.z < 0)
            run = a + 0x2AAB;
        else
            run = a >= 0x2AAB && a <= 0x5555 ? a + 0x2AAB : a - 0x2AAB;
    } else {
        if (d.z < 0)
            run = a - 0x2AAB;
        else if (d.z > 0)
            run = a + 0x2AAB;
        else
            run = a >= 0xAAAB && a <= 0xD555 ? a - 0x2AAB : a + 0x2AAB;
    }
    // The run is as long as the distance to the wall and sixty degrees off it, so its end is as
    // far from the wall as the two men are now: the return pass is about as long as the first.
    M3DXVector3 point = Ground(m_Status.position) + CVectorHelper::Vec3FromDegreeAndLen(GroundLength(d), run & 0xFFFF);
    // The preset waits on the wall until CheckCoachPresetAction manages to start it, as a through
    // pass at power 100 to this player.
    wall->SetCoachPresetAction(POWERGUAGE_THROUGHPASS, 100, this, &point);
    // The run is ordered, and its end recorded in the shared status, only while the stick still
    // has control of him. Under another command the pair and the preset stand, but he keeps to
    // what he was doing.
    if (m_Status.command == PLAYER_COMMAND_INPUTHANDLE) {
        _Cmd_Param_RunTo go = {RUNTO_MODE_LEVEL, 1, 1, point};
        SetCommand(PLAYER_COMMAND_RUNTO, &go);
        s->oneTwoRunX[side] = point.x;
        s->oneTwoRunZ[side] = point.z;
    }
}

// Asks for the side's flag as well as the pointer, so a wall left over from a one-two whose flag
// is down does not count.
bool CPlayer::IsOneTwoPassWall() const
{
    const _TeamShareStatus* s = m_pShareStatus;
    const int side = GetTeamID() & 1;
    return s && m_iIndex >= 0 && s->oneTwoFlag[side] && s->pOneTwoWall[side] == this;
}

// Unlike the test for the wall, this one looks at the partner pointer alone and not at the flag.
bool CPlayer::IsOneTwoPassPlayer() const
{
    const _TeamShareStatus* s = m_pShareStatus;
    return s && m_iIndex >= 0 && s->pOneTwoPartner[GetTeamID() & 1] == this;
}

// The team manager does the clearing; without a shared status or manager the call does nothing.
void CPlayer::ClearOneTwoPass()
{
    if (m_pShareStatus && m_pShareStatus->pTeamManager)
        m_pShareStatus->pTeamManager->ClearOneTwoPass();
}
