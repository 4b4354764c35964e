// The flight model of every kick kind: each writes the whole rest of the flight into the ball's
// buffer at once, in integers, with its own gravity, drag, bounce and rolling friction.

#include "match/FootBall.h"

#include "engine/m3d/FxMath.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

#include <cstdlib>

using playerlocal::Ground;

namespace {

// Positions are measured from the centre spot: x runs from goal line to goal line and z from
// touchline to touchline. CheckDestPoint counts a ball exactly on a limit as still inside.
const int kPitchHalfLength = 135168;
const int kPitchHalfWidth = 86016;

// Direction of (x, z) on the pitch plane, 4096 long; zero for the zero vector.
M3DXVector3 UnitGround(int x, int z)
{
    M3DXVector3 d(x, 0, z);
    d.Normalize();
    return d;
}

// start + dist along a unit direction, at height h. Wide products: a long flight's distance times
// 4096 does not fit 32 bits.
M3DXVector3 AlongUnit(const M3DXVector3& start, const M3DXVector3& unit, int64_t dist, int h)
{
    return M3DXVector3(static_cast<int32_t>(start.x + unit.x * dist / 4096), h, static_cast<int32_t>(start.z + unit.z * dist / 4096));
}

// Height is left out, so a ball held high above its target gives 0, the case the pass and the
// deflection have to catch before dividing by it.
int GroundDistanceTo(const M3DXVector3& a, int x, int z) { return CVectorHelper::Distance(x - a.x, z - a.z); }

// Square root of a wide value through the match's square root.
int Sqrt64(int64_t v)
{
    if (v <= 0)
        return 0;
    // Larger values saturate, so the result tops out near 46340 instead of wrapping to a negative
    // argument.
    if (v > 0x7FFFFFFF)
        v = 0x7FFFFFFF;
    return CVectorHelper::Sqrt(static_cast<int>(v));
}

// The 64-bit parameter widens the argument before the product, so squaring a large speed cannot
// overflow an int.
int64_t Sq(int64_t v) { return v * v; }

// Rolling friction of a slow ground ball by weather (0 dry, 1 wet, 2 hard).
int WeatherFriction(int weather, int n)
{
    // A straight ramp from 2 at n = 10: at n = 800 it reaches 21 dry, 32 wet and 17 hard. Callers
    // use it below 800 and stop the ball themselves below 10.
    int f = weather == 1 ? 30 * n - 300 : (weather == 2 ? 15 * n - 150 : 19 * n - 190);
    return f / 790 + 2;
}

int WeatherPassFriction(int weather) { return weather == 1 ? 73 : (weather == 2 ? 45 : 51); }

// Sixteenths of the downward speed a bounce keeps.
int WeatherBounce(int weather) { return weather == 1 ? 10 : (weather == 2 ? 12 : 14); }

bool IsHeader(int behavior)
{
    // A range test on the enum: it holds as long as the header behaviours sit together between
    // these two enumerators, with the diving header listed apart.
    return (behavior >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && behavior <= PLAYER_BEHAVIOR_HEADER180_JUMP) ||
           behavior == PLAYER_BEHAVIOR_HEADER_DIVING;
}

bool IsHighControl(int behavior)
{
    return behavior == PLAYER_BEHAVIOR_CONTROL_HIGH || behavior == PLAYER_BEHAVIOR_CONTROL_HIGH_RUN;
}

// The two curl tilts mirror each other around a full turn of 65536 (55536 = 65536 - 10000); a ball
// without curl gets half a turn.
int CurlTilt(int curl) { return curl < 0 ? 10000 : (curl > 0 ? 55536 : 0x8000); }

// Limits forward spin alone; negative increments pass through unchanged.
int Clamp9000(int inc) { return inc > 9000 ? 9000 : inc; }

// A full turn is 65536 units, so 35 degrees gives 6371, the angle the lob shot uses directly.
int DegreesToAngle(int degrees) { return degrees * 65536 / 360; }

} // namespace

// ---- shared steps ----

void CFootBall::StartSpin(int tilt)
{
    // Frame 0 carries on from the ball's present angle so the spin does not jump at a kick.
    // AddSpin builds on this entry, so it has to be written first.
    m_Buffer.spin[0].angle = static_cast<uint16_t>(m_iSpinAngle);
    m_Buffer.spin[0].tilt = static_cast<uint16_t>(tilt);
}

void CFootBall::AddSpin(int frame, int increment, int tilt)
{
    // Chained on the previous frame, so frames must be filled in order and frame must be at least
    // 1. The 16-bit cast wraps past a full turn, which also makes a negative increment turn the
    // ball backwards.
    m_Buffer.spin[frame].angle = static_cast<uint16_t>(m_Buffer.spin[frame - 1].angle + increment);
    m_Buffer.spin[frame].tilt = static_cast<uint16_t>(tilt);
}

void CFootBall::SetFirstLanding(int frame, bool* landed)
{
    if (*landed)
        return;
    *landed = true;
    // Later bounces leave the target alone because of the flag, which each flight keeps in a local
    // of its own.
    m_iTargetFrame = frame;
    m_TargetPoint = m_Buffer.pos[frame];
}

void CFootBall::CheckDestPoint(int frame)
{
    // A value of -1 means not found yet, so a flight resets m_iDestFrame before its first call and
    // passes its frames in rising order. The first crossing wins: if frame 40 is the first one
    // outside, the destination is frame 39, the last point still on the pitch.
    if (m_iDestFrame >= 0)
        return;
    const M3DXVector3& p = m_Buffer.pos[frame];
    if (std::abs(p.x) <= kPitchHalfLength && std::abs(p.z) <= kPitchHalfWidth)
        return;
    // Frame 0 outside tells nothing yet: the search goes on.
    if (frame == 0)
        return;
    m_iDestFrame = frame - 1;
    m_DestPoint = m_Buffer.pos[frame - 1];
}

void CFootBall::EndFlightAt(int lastFrame)
{
    // Rewinds playback to the start of the flight just written. A ball that stayed on the pitch
    // has no crossing, so its destination becomes its final position.
    m_Buffer.frameCount = lastFrame + 1;
    m_Buffer.currentFrame = 0;
    m_Buffer.subStep = 0;
    if (m_iDestFrame < 0) {
        m_iDestFrame = lastFrame;
        m_DestPoint = m_Buffer.pos[lastFrame];
    }
}

void CFootBall::StayInPlace()
{
    // A one-frame flight for a kick with no direction or no length. Clearing m_iDestFrame lets
    // EndFlightAt fill the destination with this same point.
    m_Buffer.pos[0] = m_Position;
    StartSpin(0);
    m_iTargetFrame = 0;
    m_TargetPoint = m_Position;
    m_iDestFrame = -1;
    EndFlightAt(0);
}

// ---- dribble touch (kind 1) ----

void CFootBall::SetBallOutTo_Dribble(int x, int z, int speed)
{
    m_iDestFrame = -1;
    const M3DXVector3 start = Ground(m_Position);
    const M3DXVector3 dir = UnitGround(x - m_Position.x, z - m_Position.z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(x - m_Position.x, z - m_Position.z);
    int n = speed * 13 / 10;
    // Shifts the start by the part of the tick already gone: an offset of 50 starts the sum at
    // zero, an offset of 0 one full speed behind.
    int64_t dist = speed * (GetTickTimeOffset() - 50) / 50;
    // Height in 1/256 units, speed positive upwards.
    int H = m_Position.y * 256;
    int u = 0;
    int last = -1;
    // The speed alone ends the touch. A speed of 1000 starts at n = 1300 and loses 45 a frame, so
    // frames 0 to 28 are written; a negative speed writes none and falls through to StayInPlace.
    for (int i = 0; i <= kLastFrame && n >= 0; ++i) {
        H += u;
        bool landing = H < 0;
        if (landing) {
            // Gravity is 11520, or 45 units a frame, and a bounce costs a further 67 units.
            // Landing at -34560 gives 17408, of which 5888 is left after gravity for the first
            // frame of the rise. A fall of one gravity step or less ends the bounce.
            u = std::abs(u) > 11520 ? -u - 17152 : 0;
            H = 0;
        }
        dist += n;
        n -= 45;
        if (i == 0)
            StartSpin(0);
        else
            AddSpin(i, n * 16, 0);
        m_Buffer.pos[i] = AlongUnit(start, dir, dist, H >> 8);
        if (landing) {
            // A rolling ball is pulled below 0 again by gravity and so lands anew on every frame.
            // The target therefore moves along to the last landing, where the other flights keep
            // the first one.
            m_iTargetFrame = i;
            m_TargetPoint = m_Buffer.pos[i];
        }
        CheckDestPoint(i);
        u -= 11520;
        last = i;
    }
    if (last < 0) {
        StayInPlace();
        return;
    }
    EndFlightAt(last);
}

// ---- ground pass (kinds 4 and 10) ----

void CFootBall::SetBallOutTo_Pass(int x, int z)
{
    m_iDestFrame = -1;
    int L = GroundDistanceTo(m_Position, x, z);
    // The length divides the braking value below and gives the direction, so a zero length has to
    // leave here.
    if (L == 0) {
        StayInPlace();
        return;
    }
    const int weather = GetWeather();
    const M3DXVector3 start = Ground(m_Position);
    const M3DXVector3 dir = UnitGround(x - m_Position.x, z - m_Position.z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(x - m_Position.x, z - m_Position.z);

    // The ball is launched for one and a half times the distance, up to 100000.
    int D = 3 * L > 199999 ? 100000 : L * 3 / 2;
    if (D > 100000)
        D = 100000;
    // Speed from v * v = 2 * 51 * D: a pass of 40000 gives D = 60000 and a speed of about 2473.
    int n = CVectorHelper::Sqrt(102 * D);
    CPlayer* kicker = m_pTeamManager ? m_pTeamManager->m_ShareStatus.pLastKicker : nullptr;
    bool shortThrow = kicker && kicker->IsGK() &&
                      (kicker->GetBehavior() == PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT_M ||
                       kicker->GetBehavior() == PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT);
    if (shortThrow)
        n = n * 6 / 5;
    int passing = kicker && kicker->m_pAbility ? kicker->m_pAbility[ABILITY_PASSING] : 0;
    // Skill shifts the launch speed around a break-even of 73: a rating of 60 or less takes off
    // 104, a rating of 100 adds 216.
    n += (passing > 60 ? passing : 60) * 8 - 584;

    int w = WeatherPassFriction(weather);
    // The braking that would stop the ball exactly at the target, used when it is milder than the
    // weather's value. With n = 2369 and L = 40000 it is 70, so on a dry pitch 51 wins and g
    // becomes 87.
    int64_t stop = Sq(n) / 2 / L;
    int g = static_cast<int>(stop < w ? stop : w) + 36;
    // Vertical speed counts downwards here, so a negative v lifts the ball. Longer passes lift
    // more: D = 60000 starts at -360.
    int v = -((D / 250 * 3) >> 1);
    int h = m_Position.y;
    int64_t dist = n * (GetTickTimeOffset() - 50) / 50;
    const int k = WeatherBounce(weather);
    bool landed = false;
    int last = kLastFrame;
    for (int i = 0; i <= kLastFrame; ++i) {
        dist += n;
        h -= v;
        bool landing = h < 0;
        if (landing) {
            // The bounce keeps k sixteenths: a fall of 160 on a dry pitch returns as -140. Once n
            // is 0 the bounce is dropped, which is what finally lets v reach 0.
            v = (n > 0 && v > 1) ? (-(v * k)) >> 4 : 0;
            h = 0;
        }
        if (i == 0)
            StartSpin(0);
        else
            AddSpin(i, Clamp9000(n * (landed || landing ? 22 : 11)), 0);
        m_Buffer.pos[i] = AlongUnit(start, dir, dist, shortThrow ? h / 2 : h);
        if (landing)
            SetFirstLanding(i, &landed);
        CheckDestPoint(i);

        // At 800 and above the braking worked out before the loop stays in force; below that the
        // weather ramp takes over, and under 10 the ball is stopped outright.
        if (n < 10) {
            g = 0;
            n = 0;
        } else if (n < 800) {
            g = WeatherFriction(weather, n);
        }
        n -= h > 0 ? 40 : g;
        // Has to come before gravity is added, since v would no longer be 0 afterwards. While the
        // ball rolls, v keeps flipping between a small bounce and a small fall with h held at 0,
        // so the test passes one frame after n has run out.
        if (v == 0 && h == 0 && n < 1) {
            last = i;
            break;
        }
        // Rising is braked at 134 and falling gains 68, so the ball goes up quickly and comes down
        // slowly.
        v += v < 0 ? 134 : 68;
        if (n < 0)
            n = 0;
    }
    EndFlightAt(last);
}

// ---- through pass (kind 6) ----

void CFootBall::SetBallOutTo_ThroughPass(int x, int z, int receiverTeam, int receiverIndex)
{
    m_iDestFrame = -1;
    CPlayer* kicker = m_pTeamManager ? m_pTeamManager->m_ShareStatus.pLastKicker : nullptr;
    // A missing kicker counts as a rebound too, as does a ball played with the head or taken down
    // from high.
    m_iRebound = (!kicker || IsHeader(kicker->GetBehavior()) || IsHighControl(kicker->GetBehavior())) ? 1 : 0;

    const int weather = GetWeather();
    const int L = GroundDistanceTo(m_Position, x, z);
    const int g = WeatherPassFriction(weather) + 13;
    int r = 0;
    CTeam* receivers = m_pTeamManager ? m_pTeamManager->GetTeam(receiverTeam ? 1 : 0) : nullptr;
    // An index outside 0 to 10 leaves r at 0 and the ball is sent to die at the target. With r =
    // 600, L = 20000 and a dry g of 64, the launch speed is the root of 810000 + 2560000, about
    // 1835, which braking brings down to about 900 on arrival.
    if (receivers && receiverIndex >= 0 && receiverIndex <= 10)
        r = static_cast<uint16_t>(receivers->GetPlayer(receiverIndex)->m_Status.speed);
    // The ball arrives with about one and a half times the receiver's speed.
    int n = Sqrt64(Sq(r * 3 / 2) + static_cast<int64_t>(g) * 2 * L);

    const M3DXVector3 start = Ground(m_Position);
    const M3DXVector3 dir = UnitGround(x - m_Position.x, z - m_Position.z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(x - m_Position.x, z - m_Position.z);
    // The ball waits for two frames, so the loop starts at 2. The interpolation after the loop
    // then spreads the first movement over frames 0 to 4.
    m_Buffer.pos[0] = m_Buffer.pos[1] = start;
    StartSpin(0);
    m_Buffer.spin[1] = m_Buffer.spin[0];
    CheckDestPoint(0);
    CheckDestPoint(1);

    int v = -((L / 180 * 3) >> 1);
    int h = m_Position.y;
    int64_t dist = 0;
    int friction = g;
    bool reached = false;
    const int k = WeatherBounce(weather);
    int last = kLastFrame;
    for (int i = 2; i <= kLastFrame; ++i) {
        h -= v;
        if (h < 0) {
            v = (n > 0 && v > 1) ? (-(v * k)) >> 4 : 0;
            h = 0;
        }
        dist += n;
        m_Buffer.pos[i] = AlongUnit(start, dir, dist, h / 2);
        AddSpin(i, Clamp9000(11 * n), 0);
        // The target is the first frame that covers the distance, whether the ball is bouncing or
        // rolling there, not the first landing.
        if (!reached && dist >= L) {
            reached = true;
            m_iTargetFrame = i;
            m_TargetPoint = m_Buffer.pos[i];
        }
        CheckDestPoint(i);

        // Braking stays constant up to the target because the launch speed was solved for that
        // value. Switching to the weather ramp earlier would change the arrival speed.
        if (reached) {
            if (n < 10) {
                friction = 0;
                n = 0;
            } else if (n < 800) {
                friction = WeatherFriction(weather, n);
            }
        }
        n -= friction;
        if (v == 0 && h == 0 && n < 1) {
            last = i;
            break;
        }
        // Over the first 24576 units gravity is the same up and down; after that the uneven pair
        // of the ground pass applies.
        if (dist < 24576)
            v += 101;
        else
            v += v < 0 ? 134 : 68;
        if (n < 0)
            n = 0;
    }
    EndFlightAt(last);
    // The first frames run straight from the foot.
    if (last >= 4)
        lineInterpolation(m_Buffer.pos, 0, 4);
}

// ---- shot (kind 2) ----

void CFootBall::SetBallOutTo_Shoot(int end, int aimZ, int power, int loft, int extraPower, int curl, int recompute)
{
    m_iDestFrame = -1;
    CPlayer* shooter = GetShooter();
    m_iRebound = (!shooter || IsHeader(shooter->GetBehavior())) ? 1 : 0;

    int aimX = end < 1 ? -kPitchHalfLength : kPitchHalfLength;
    // From behind a goal line the aim point lies as far beyond the ball as the ball is beyond the
    // line, whatever end says, so the shot keeps going away from the pitch. At x = 136168 the aim
    // is x = 137168.
    if (m_Position.x > kPitchHalfLength)
        aimX = 2 * m_Position.x - kPitchHalfLength;
    else if (m_Position.x < -kPitchHalfLength)
        aimX = 2 * m_Position.x + kPitchHalfLength;
    M3DXVector3 dir = UnitGround(aimX - m_Position.x, aimZ - m_Position.z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(aimX - m_Position.x, aimZ - m_Position.z);

    const int P = extraPower * 3 / 2;
    int e = 0;
    // Elevation in degrees; without loft, or with power below 20, the shot stays flat. Power 60
    // with loft 25 gives 18 degrees in play and 14 at a penalty, and 6 is the least a lofted shot
    // gets.
    if (loft >= 1 && power >= 20) {
        int f = GetMatchState() == MATCH_STATE_PENALTY ? 19 : 24;
        e = (power + loft - 25) * f / 80;
        if (e < 6)
            e = 6;
    }
    int a = 80;
    if (shooter && shooter->m_pAbility)
        a = shooter->m_pAbility[ABILITY_STRENGTH] > 60 ? shooter->m_pAbility[ABILITY_STRENGTH] : 60;
    // Power 60 and strength 80 give the root of 130 * 5000, about 806. Strength counts from 60
    // upwards, and 80 stands in for a shooter without abilities.
    const int m = Sqrt64(static_cast<int64_t>(power + 70) * (a * 50 + 1000));

    const int angle = DegreesToAngle(e);
    const int cosv = M3DXCosIdx(angle), sinv = M3DXSinIdx(angle);
    // Forward speed still scaled by 4096. Extra power enters here but not in the vertical speed D,
    // so it makes the shot faster without lifting it.
    int64_t W = static_cast<int64_t>(P + 100) * 2 * m / 100 * cosv;
    // The limit is 1934 * 4096. Below it W comes out at 2899 or less in the next step, which keeps
    // 2900 - W positive in the side speed: very fast shots fly straight. With W = 2418 and a curl
    // of 100 the side speed is 72.
    const bool curlOn = curl != 0 && W < 7921664;
    W = (W >> 12) * 3 >> 1;
    int s = curlOn ? static_cast<int>((std::abs(curl) * (2900 - W) / 1000) * 3 >> 1) : 0;
    int C = static_cast<int>(W * 3 >> 1);
    int D = -(((((2 * m * sinv) >> 12) * 3 >> 1) * 3) >> 1);
    int spinInc = 2475;
    int friction = 69;
    // The curl acts until the first landing.
    int curlNow = curlOn ? curl : 0;
    // A computer shooter re-aims a curling shot that would cross the line wide.
    const bool computer = shooter && !shooter->m_pInput;

    int h = m_Position.y;
    M3DXVector3 prevGround = Ground(m_Position);
    bool landed = false;
    int last = kLastFrame;
    for (int i = 0; i <= kLastFrame; ++i) {
        // Gravity plus drag that grows with vertical speed: rising at 300 gives 65, falling at 300
        // gives 70.
        int G = D < 0 ? 45 + D / -15 : 45 + D / 12;
        // The side vector is the direction turned by a quarter, and the sign of the curl picks
        // which way. The strength s is kept free of sign for that reason.
        int px = curlNow >= 1 ? -dir.z : dir.z;
        int pz = curlNow >= 1 ? dir.x : -dir.x;
        int64_t ndx = static_cast<int64_t>(dir.x) * C + static_cast<int64_t>(px) * s;
        int64_t ndz = static_cast<int64_t>(dir.z) * C + static_cast<int64_t>(pz) * s;

        // Needs two written frames, and a curl still acting, meaning no landing so far. The
        // recompute flag stops the nested call from correcting itself again.
        if (computer && !recompute && curlNow != 0 && i > 1) {
            int before = std::abs(m_Buffer.pos[i - 2].x), after = std::abs(m_Buffer.pos[i - 1].x), goal = std::abs(aimX);
            if (before < goal && goal < after) {
                // Moves the aim by three fifths of the miss towards the other side: aiming at 5000
                // and crossing at 6000 gives 4400. The nested call rewrites the buffer from frame
                // 0, so this one must return at once without touching it.
                int newAim = aimZ + (aimZ - m_Buffer.pos[i - 1].z) * 3 / 5;
                SetBallOutTo_Shoot(end, newAim, power, loft, P, curl, 1);
                return;
            }
        }

        h -= D;
        bool landing = h < 0;
        if (landing) {
            // The first landing costs 7/32 of the forward speed, 3200 becoming 2500; later bounces
            // cost none.
            int N = landed ? C : C * 25 / 32;
            if (i > 0)
                spinInc = (N * -81) >> 2;
            D = (C != 0 && D > 1) ? -(D >> 1) : 0;
            curlNow = 0;
            h = 0;
            // Both signs end at -9000: a ball off the ground turns backwards at full rate until
            // its speed drops below about 445.
            if (spinInc > 9000 || spinInc < -9000)
                spinInc = -9000;
            C = N;
        }
        if (i == 0)
            StartSpin(CurlTilt(curlNow));
        else
            AddSpin(i, spinInc, CurlTilt(curlNow));

        // Scale down before normalising so the float stays exact enough; direction only counts.
        M3DXVector3 nd(static_cast<int32_t>(ndx / 4096), 0, static_cast<int32_t>(ndz / 4096));
        // When the ball has stopped the vector is zero and would wipe out the direction, so the
        // last one is kept.
        if (nd.x != 0 || nd.z != 0) {
            nd.Normalize();
            dir = nd;
        }
        // Built from the previous frame and not from the start, because the curl changes the
        // direction on the way.
        m_Buffer.pos[i] = AlongUnit(prevGround, dir, C, h);
        prevGround = Ground(m_Buffer.pos[i]);
        if (landing)
            SetFirstLanding(i, &landed);
        CheckDestPoint(i);

        int n = Sqrt64(Sq(s) + Sq(C));
        if (n < 10)
            friction = 1;
        else if (n < 1200)
            friction = (29 * n - 290) / 790 + 2;
        n -= h > 0 ? 33 : friction;
        if (D == 0 && h == 0 && n < 1) {
            last = i;
            break;
        }
        C = Sqrt64(Sq(s) + Sq(n > 0 ? n : 0));
        // The curl bites harder as the ball slows: at a curl of 100 the side speed is 100 for C =
        // 3350 and nothing from 4350 up. After the landing curlNow is 0 and the path straightens.
        s = (curlNow != 0 && C <= 4349) ? std::abs(curl) * (4350 - C) / 1000 : 0;
        D += G;
    }
    EndFlightAt(last);
}

// ---- lob shot (kind 3) ----

void CFootBall::SetBallOutTo_LobShoot(int end, int aimZ, int power, int curl)
{
    m_iDestFrame = -1;
    m_iRebound = 0;
    int aimX = end < 1 ? -kPitchHalfLength : kPitchHalfLength;
    if (m_Position.x > kPitchHalfLength)
        aimX = 2 * m_Position.x - kPitchHalfLength;
    else if (m_Position.x < -kPitchHalfLength)
        aimX = 2 * m_Position.x + kPitchHalfLength;
    M3DXVector3 dir = UnitGround(aimX - m_Position.x, aimZ - m_Position.z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(aimX - m_Position.x, aimZ - m_Position.z);

    // Fixed elevation of about 35 degrees.
    const int B = CVectorHelper::Sqrt(power * 18000 + 270000) * 8 / 7;
    const int cosv = M3DXCosIdx(6371), sinv = M3DXSinIdx(6371);
    const int o = ((B * cosv) >> 12) * 3 >> 1;
    int u = o * 3 >> 1;
    int t = -(((((B * sinv) >> 12) * 3 >> 1) * 3) >> 1);
    // The side speed comes from the ratio (o + d) / (o - d), less one, in 1/256 units and then
    // times 1.5. With o = 1500 and d = 100 it is 54; with d = -100 it is -48, so here the sign of
    // the side lies in s.
    int d = curl;
    // A curl as strong as the speed has no defined side speed: it is taken as none.
    int s = (d != 0 && o != d) ? ((((d + o) * 256 / (o - d)) * 3 - 768) >> 1) : 0;
    int friction = 40;
    int spinInc = 4500;

    int h = m_Position.y;
    M3DXVector3 prevGround = Ground(m_Position);
    bool landed = false;
    int last = kLastFrame;
    for (int i = 0; i <= kLastFrame; ++i) {
        // Drag works against the motion in both directions: rising at 600 is braked by 107, while
        // falling at 600 gains 105 instead of 135.
        int G = t < 0 ? 67 + t / -15 : 135 + t / -20;
        bool firstSide = dir.x * dir.z < 1;
        int px = firstSide ? -dir.z : dir.z;
        int pz = firstSide ? dir.x : -dir.x;
        int64_t ndx = static_cast<int64_t>(dir.x) * u + static_cast<int64_t>(px) * s;
        int64_t ndz = static_cast<int64_t>(dir.z) * u + static_cast<int64_t>(pz) * s;

        h -= t;
        bool landing = h < 0;
        if (landing) {
            // A bounce returns two thirds of the fall, 600 becoming -400, and the loss of forward
            // speed below applies to the first landing alone.
            t = (u != 0 && t > 1) ? t * 2 / -3 : 0;
            if (!landed)
                u = u * 25 / 32;
            if (i > 0) {
                spinInc = u * -9;
                if (spinInc > 9000 || spinInc < -9000)
                    spinInc = -9000;
            }
            h = 0;
            // Clearing the curl makes s zero at the end of this frame, so the ball runs straight
            // after its first landing.
            d = 0;
        }
        if (i == 0)
            StartSpin(CurlTilt(d));
        else
            AddSpin(i, spinInc, CurlTilt(d));

        M3DXVector3 nd(static_cast<int32_t>(ndx / 4096), 0, static_cast<int32_t>(ndz / 4096));
        if (nd.x != 0 || nd.z != 0) {
            nd.Normalize();
            dir = nd;
        }
        m_Buffer.pos[i] = AlongUnit(prevGround, dir, u, h);
        prevGround = Ground(m_Buffer.pos[i]);
        if (landing)
            SetFirstLanding(i, &landed);
        CheckDestPoint(i);

        int n = Sqrt64(Sq(s) + Sq(u));
        if (n < 10)
            friction = 1;
        else if (n < 800)
            friction = (31 * n - 310) / 790 + 1;
        // Air takes just 10 a frame from the lob, against 33 from a normal shot.
        n -= h > 0 ? 10 : friction;
        if (t == 0 && h == 0 && n < 1) {
            last = i;
            break;
        }
        u = Sqrt64(Sq(s) + Sq(n > 0 ? n : 0));
        s = (d != 0 && u != d) ? ((d + u) * 256 / (u - d)) - 256 : 0;
        t += G;
    }
    EndFlightAt(last);
}

// ---- long pass, long ball and cross (kinds 5, 7, 8) ----

void CFootBall::SetBallOutTo_LongPass(int x, int z, int apex, int startBend, int endBend, int byKeeper)
{
    m_iDestFrame = -1;
    CPlayer* shooter = GetShooter();
    m_iRebound = (!shooter || IsHeader(shooter->GetBehavior())) ? 1 : 0;

    const int L = GroundDistanceTo(m_Position, x, z);
    // The height of the arc grows with distance: apex 2000 over 70000 gives 12000, within the
    // limits of 3000 and 20000. A keeper's long throw keeps three quarters of it.
    int b = apex + L / 7;
    if (b < 3000)
        b = 3000;
    if (b > 20000)
        b = 20000;
    CPlayer* kicker = m_pTeamManager ? m_pTeamManager->m_ShareStatus.pLastKicker : nullptr;
    const bool keeperThrow = kicker && kicker->IsGK() &&
                             (kicker->GetBehavior() == PLAYER_BEHAVIOR_GK_THROW_BALL_M ||
                              kicker->GetBehavior() == PLAYER_BEHAVIOR_GK_THROW_BALL);
    if (byKeeper && keeperThrow)
        b = b * 3 / 4;

    // Flight time in 1/256 frames: rise under gravity 134, fall under 68.
    int T = CVectorHelper::Sqrt(b / 134 * 0x110000 / 8) + CVectorHelper::Sqrt(b / 68 * 0x90000 / 4);
    // Short balls are given extra hang time, one whole frame for each full 10000 that one and a
    // half times the distance falls short of 100000. A length of 40000 adds four frames.
    if (3 * L / 2 < 100000)
        T += (100000 - 3 * L / 2) / 10000 * 256;
    if (keeperThrow)
        T = T * 2 / 3;
    // m shapes the height and T the duration. A keeper's kick is drawn as if its arc were five
    // thirds as high, while its flight time stays as computed.
    int m = T;
    if (byKeeper && !keeperThrow)
        m = CVectorHelper::Sqrt(b * 5 / 402 * 0x110000 / 8) + CVectorHelper::Sqrt(b * 5 / 204 * 0x90000 / 4);
    // With both middle control points at height Y, a curve from the ground peaks at three quarters
    // of Y. For b = 12000, T is about 8614, or 33 frames, and Y = 15390 peaks near 11542.
    const int Y = m * 134 / 75;

    M3DXVector3 v(x - m_Position.x, 0, z - m_Position.z);
    // The two vectors are turned in opposite senses, and the second is subtracted from the target.
    // Bends of equal sign therefore push both control points to the same side and give one bow,
    // not an S.
    M3DXVector3 R1 = CVectorHelper::Vec3FromVecAndDegree(&v, DegreesToAngle(startBend));
    M3DXVector3 R2 = CVectorHelper::Vec3FromVecAndDegree(&v, DegreesToAngle(360 - endBend));
    M3DXVector3* cp = m_Buffer.bezierPoints;
    cp[0] = m_Position;
    cp[1] = M3DXVector3(m_Position.x + R1.x * 80 / 256, Y, m_Position.z + R1.z * 80 / 256);
    cp[2] = M3DXVector3(x - R2.x * 70 / 256, Y, z - R2.z * 70 / 256);
    cp[3] = M3DXVector3(x, 0, z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(v.x, v.z);

    // The curve must fit the buffer: a longer one would leave nothing written to hand over.
    int count = T >> 8;
    if (count < 1)
        count = 1;
    if (count > kLastFrame)
        count = kLastFrame;
    m_Buffer.bezier.InitializeBezier(cp, count);
    const int n = m_Buffer.bezier.ComputeBezierPoints(m_Buffer.pos, 0, _FootBallPositionBuffer::kFrames);

    int cosb = M3DXCosIdx(DegreesToAngle(startBend));
    // A bend of 90 degrees would otherwise divide by zero in the next step. A straight ball turns
    // by 6000 a frame and a bend of 60 degrees doubles that.
    if (cosb == 0)
        cosb = 1;
    const int spinInc = 24576000 / cosb;
    const int tilt = CurlTilt(startBend);
    StartSpin(tilt);
    CheckDestPoint(0);
    for (int k = 1; k <= n; ++k) {
        AddSpin(k, spinInc, tilt);
        CheckDestPoint(k);
    }

    // The target is where the ball comes down low enough to be played.
    const int reach = m_eState == FOOTBALLSTATE_CROSS ? 4000 : 2500;
    // Searched from the end because the ball is also low just after the kick. If frame 28 is the
    // last one above reach, the target is frame 29; an arc that stays below reach keeps its final
    // frame.
    m_iTargetFrame = n;
    for (int k = n - 2; k >= 0; --k) {
        if (m_Buffer.pos[k].y > reach) {
            m_iTargetFrame = k + 1;
            break;
        }
    }
    m_TargetPoint = Ground(m_Buffer.pos[m_iTargetFrame]);

    // The last step of the curve serves as velocity per frame for the bounce. The curve has at
    // least one step, so n - 1 exists.
    m_Buffer.handOverVelocity = m_Buffer.pos[n] - m_Buffer.pos[n - 1];
    // CalFuturePhysicalInfo writes on from currentFrame, so this is moved to the end of the curve
    // for the call and rewound after it. The target found above is not past this frame, so the
    // continuation leaves it alone.
    m_Buffer.currentFrame = n;
    M3DXVector3 from = m_Buffer.pos[n];
    CalFuturePhysicalInfo(&from, &m_Buffer.handOverVelocity, endBend);

    m_Buffer.currentFrame = 0;
    // The ball already stands on frame 1, and the tick offset goes into subStep; the rolling
    // flights shift their starting distance for this instead.
    m_Position = m_Buffer.pos[1];
    m_Buffer.subStep = GetTickTimeOffset();
}

// ---- deflection (kind 12) ----

void CFootBall::SetBallOutTo_Reflect(int x, int z, int startSpeed, int endSpeed, int frameBudget, int downSpeed)
{
    m_iDestFrame = -1;
    CPlayer* kicker = GetShooter();
    m_iRebound = (!kicker || (kicker->IsGK() && kicker->IsInForbiddenZone(1)) || IsHeader(kicker->GetBehavior()) ||
                  IsHighControl(kicker->GetBehavior()))
                     ? 1
                     : 0;

    const int L = GroundDistanceTo(m_Position, x, z);
    if (L == 0) {
        StayInPlace();
        return;
    }
    int64_t c = startSpeed;
    const int e = endSpeed, k = frameBudget;
    int64_t g;
    bool arrive = false;
    // A zero means not given, and the missing values follow from the others. With both speeds
    // known the braking is (c * c - e * e) / 2L: 1000 down to 500 over 7500 gives 50.
    if (c != 0 && e != 0) {
        g = (Sq(c) - Sq(e)) / 2 / L;
        arrive = true;
    } else if (c != 0) {
        g = k != 0 ? (L - Sq(c)) * 2 / Sq(k) : 51;
    } else if (e == 0 && k != 0) {
        c = L / k;
        g = 51;
        arrive = true;
    } else if (k != 0) {
        // Uniform braking over k frames with L / k as the mean speed: L = 30000, k = 30 and e =
        // 500 give c = 1500 and g = 33.
        g = (L / k - e) * 2 / k;
        c = 2 * L / k - e;
    } else {
        // Without a frame budget the start speed follows from a braking of 51, hence the 102: e =
        // 500 over 7500 needs about 1007.
        c = Sqrt64(Sq(e) + 102 * static_cast<int64_t>(L));
        g = 51;
    }

    const M3DXVector3 start = Ground(m_Position);
    const M3DXVector3 dir = UnitGround(x - m_Position.x, z - m_Position.z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(x - m_Position.x, z - m_Position.z);
    int64_t dist = (c * (GetTickTimeOffset() - 32)) >> 5;
    int h = m_Position.y;
    int v = downSpeed;
    bool landed = false;
    int last = kLastFrame;
    for (int i = 0; i <= kLastFrame; ++i) {
        dist += c;
        h -= v;
        if (h < 0) {
            landed = true;
            h = 0;
            // A fall of 120 returns as -70. One gravity step from rest is 67, below the limit of
            // 76, so on a rolling ball v is back at 0 every frame and the friction and end tests
            // below can rely on it.
            v = v < 76 ? 0 : v * -7 / 12;
        }
        if (i == 0)
            StartSpin(0);
        else
            AddSpin(i, landed ? static_cast<int>(50 * c > 9000 ? 9000 : 50 * c) : 0, 0);
        m_Buffer.pos[i] = AlongUnit(start, dir, dist, h);
        CheckDestPoint(i);

        const bool inAir = !landed || h > 0;
        if (inAir) {
            // Drag in the air is 45 at speed and eases off below about 100: a speed of 60 loses 9.
            int64_t w = 45;
            if (c <= 100)
                w = c >= 21 ? (c / 15 * 9) >> 2 : ((h == 0 || h == 1) ? 1 - h : 0);
            c -= w;
        } else if (v == 0 && (!arrive || i >= k - 1)) {
            // Arriving, the ball keeps its speed until frame k - 1, then slows to arrive with e
            // and rolls out once below it.
            c -= (arrive && c < e) ? 51 : g;
        }
        // With an arrival speed the braking can round down to 0 and the ball would roll on, so
        // such a flight is cut at frame 298.
        if ((h == 0 && v == 0 && c <= 0) || (arrive && i >= 298)) {
            last = i;
            break;
        }
        v += 67;
    }
    EndFlightAt(last);
    // The target is where the ball ends up, not its first landing.
    m_iTargetFrame = last;
    m_TargetPoint = m_Buffer.pos[last];
}

// ---- lofted deflection (kind 13) ----

void CFootBall::SetBallOutTo_Reflect_OverHead(int x, int z, int speed, int endSpeed, int apex)
{
    m_iDestFrame = -1;
    m_iRebound = 1;
    const int weather = GetWeather();
    const int L = GroundDistanceTo(m_Position, x, z);
    const int e = endSpeed;
    const bool arrive = speed != 0 && e != 0;
    int64_t c = speed != 0 ? speed : Sqrt64(Sq(e) + 102 * static_cast<int64_t>(L));

    const M3DXVector3 start = Ground(m_Position);
    const M3DXVector3 dir = UnitGround(x - m_Position.x, z - m_Position.z);
    m_iHeading = CVectorHelper::DegreeFromCoordinate(x - m_Position.x, z - m_Position.z);
    // The take-off speed grows with the root of the height difference: 2000 gives about 517. The
    // absolute value sends the ball up even when apex lies below it.
    int v = -Sqrt64(static_cast<int64_t>(std::abs(apex - m_Position.y)) * 134);
    int64_t dist = c * (GetTickTimeOffset() - 50) / 50;
    int h = m_Position.y;
    // Kept in 1/256 units. Outside speeds 11 to 799 the last value stays in force, so a ball
    // slowing below 11 goes on with the weakest friction it had.
    int64_t f = 51 * 256;
    bool landed = false;
    int last = kLastFrame;
    for (int i = 0; i <= kLastFrame; ++i) {
        dist += c;
        h -= v;
        if (h < 0) {
            landed = true;
            // Gravity here is 112, above the limit of 76, so a ball at rest takes a small bounce
            // that the next step swallows. On a rolling ball v is 0 every other frame, and the
            // flight may end one frame after c has run out.
            v = v < 76 ? 0 : (weather == 1 ? v * -7 / 16 : v / -2);
            h = 0;
        }
        if (i == 0)
            StartSpin(0);
        else
            AddSpin(i, landed ? static_cast<int>(10 * c > 9000 ? 9000 : 10 * c) : 0, 0);
        m_Buffer.pos[i] = AlongUnit(start, dir, dist, h);
        CheckDestPoint(i);

        if (!landed || h > 0) {
            c -= c > 100 ? 2 : (c >= 21 ? c / 30 : 0);
        } else {
            if (c >= 11 && c <= 799)
                f = static_cast<int64_t>(WeatherFriction(weather, static_cast<int>(c))) * 256;
            c = (c * 256 - f) >> 8;
            // Friction stops the ball; on the frame of a bounce it must not send it back.
            if (c < 0)
                c = 0;
        }
        if ((h == 0 && v == 0 && c <= 0) || (arrive && i >= 298)) {
            last = i;
            break;
        }
        v += 112;
    }
    EndFlightAt(last);
    m_iTargetFrame = last;
    m_TargetPoint = m_Buffer.pos[last];
}

// ---- generic bounce-and-roll continuation ----

void CFootBall::CalFuturePhysicalInfo(M3DXVector3* from, M3DXVector3* velocity, int turn)
{
    const int weather = GetWeather();
    // Frames before this one are kept. The caller sets currentFrame, and unless it is 0 the spin
    // of that frame must already be written, since the loop chains on it.
    const int cur = m_Buffer.currentFrame;
    const int len = CVectorHelper::Distance(velocity->x, velocity->z);
    // The vertical component becomes a downward speed: a falling ball handed over at ground
    // level goes up again.
    int v, n, base, bounce;
    if (weather == 1) {
        v = velocity->y * 9 >> 4;
        n = len * 16 >> 5;
        base = 66;
        bounce = 10;
    } else if (weather == 2) {
        v = velocity->y * 9 >> 4;
        n = len * 19 >> 5;
        base = 45;
        bounce = 12;
    } else {
        v = velocity->y * 10 >> 4;
        n = len * 21 >> 5;
        base = 51;
        bounce = 14;
    }
    const bool longPass = m_eState == FOOTBALLSTATE_LONGPASS;
    // For a slower long pass the bounce comes from the ground speed and replaces the value above:
    // n = 808 goes up at 600 and n = 1730 at 839.
    if (longPass && n <= 1730)
        v = (240 * n - 193920) / -923 - 600;

    M3DXVector3 unit = UnitGround(velocity->x, velocity->z);
    const M3DXVector3 dir = CVectorHelper::Vec3FromVecAndDegree(&unit, DegreesToAngle(360 - turn));
    int F = base + 40;
    // The first landing may take over the target only if the one already set lies beyond the next
    // frame.
    bool mayTarget = m_iTargetFrame > cur + 1;

    const M3DXVector3 start = Ground(*from);
    int h = from->y;
    m_Buffer.pos[cur] = *from;
    if (cur == 0)
        StartSpin(0);
    CheckDestPoint(cur);
    int64_t dist = 0;
    int last = cur;
    for (int i = cur + 1; i <= kLastFrame; ++i) {
        dist += n;
        h -= v;
        bool landing = h < 0;
        if (landing) {
            v = (n > 0 && v > 1) ? -((v * bounce) >> 4) : 0;
            h = 0;
        }
        AddSpin(i, Clamp9000(22 * n), 0);
        m_Buffer.pos[i] = AlongUnit(start, dir, dist, h);
        if (landing && mayTarget) {
            mayTarget = false;
            m_iTargetFrame = i;
            m_TargetPoint = m_Buffer.pos[i];
        } else if (landing) {
            mayTarget = false;
        }
        CheckDestPoint(i);
        last = i;

        if (n <= 0)
            F = 2;
        else if (n <= 749)
            F = base * (n - 1) / 749 + 2;
        n -= h > 0 ? 22 : F;
        if (n < 0)
            n = 0;
        if (v == 0 && h == 0 && n == 0)
            break;
        if (longPass)
            v += v < 0 ? 134 : 68;
        else
            v += v < 0 ? 201 : 102;
    }
    // Does part of EndFlightAt's work by hand, because currentFrame and subStep are left to the
    // caller.
    m_Buffer.frameCount = last + 1;
    if (m_iDestFrame < 0) {
        m_iDestFrame = last;
        m_DestPoint = m_Buffer.pos[last];
    }
}

// ---- rebound from a point ----

void CFootBall::SetBallOutTo_Reflect_Hit(M3DXVector3* from, M3DXVector3* velocity)
{
    // Without a point the ball's own position is used, and without a velocity the ball drops where
    // it is.
    M3DXVector3 start = from ? *from : m_Position;
    M3DXVector3 vel = velocity ? *velocity : M3DXVector3();
    m_iRebound = 1;
    // Set before the call, which reads the state to choose its bounce and gravity; a leftover long
    // pass state would give the wrong ones.
    m_eState = FOOTBALLSTATE_REFLECT;
    m_iDestFrame = -1;
    m_Buffer.currentFrame = 0;
    CalFuturePhysicalInfo(&start, &vel, 0);
    m_Buffer.currentFrame = 0;
    m_Buffer.subStep = 0;
    m_Position = m_Buffer.pos[0];
    m_iHeading = CVectorHelper::DegreeFromCoordinate(vel.x, vel.z);
}

// ---- Bezier curve ----

CBezier3D::CBezier3D() : m_uStep(0), m_uParam(0), m_iIndex(0), m_iCount(0) {}

void CBezier3D::InitializeBezier(M3DXVector3 points[4], int count)
{
    m_P0 = points[0];
    // The factor 4 joins the 1/1024 weights of Evaluate to a scale of 4096, which its final shift
    // by 12 removes.
    m_D1 = (points[1] - points[0]) * 4;
    m_D2 = (points[2] - points[0]) * 4;
    m_D3 = (points[3] - points[0]) * 4;
    m_iCount = count > 0 ? count : 1;
    m_iIndex = 0;
    m_uParam = 0;
    // Halving first and doubling afterwards keeps m_iCount steps within 32 bits: four steps of
    // 0x3FFFFFFE end just under a full range.
    m_uStep = static_cast<uint32_t>(0x7FFFFFFFu / static_cast<uint32_t>(m_iCount) * 2u);
}

M3DXVector3 CBezier3D::Evaluate(uint32_t T, uint32_t S) const
{
    // Coefficients in 1/1024: 3t(1-t)^2, 3t^2(1-t), t^3.
    int64_t c1 = (static_cast<int64_t>(T) * ((static_cast<int64_t>(S) * S) >> 18) * 3) >> 20;
    // T and S are 16-bit fractions that add up to 65535. At the middle the three weights are 384,
    // 384 and 128, and the remaining 128 belongs to P0, which the differences already contain.
    int64_t c2 = (static_cast<int64_t>(S) * ((static_cast<int64_t>(T) * T) >> 18) * 3) >> 20;
    int64_t c3 = (static_cast<int64_t>(T) * ((static_cast<int64_t>(T) * T) >> 16)) >> 22;
    auto axis = [&](int32_t p0, int32_t d1, int32_t d2, int32_t d3) {
        return static_cast<int32_t>(p0 + ((c1 * d1 + c2 * d2 + c3 * d3) >> 12));
    };
    return M3DXVector3(axis(m_P0.x, m_D1.x, m_D2.x, m_D3.x), axis(m_P0.y, m_D1.y, m_D2.y, m_D3.y), axis(m_P0.z, m_D1.z, m_D2.z, m_D3.z));
}

int CBezier3D::ComputeBezierPoints(M3DXVector3* frames, int first, int limit)
{
    // A curve writes m_iCount + 1 points. If they do not fit, nothing is written and first comes
    // back, so callers can tell by the unchanged index.
    if (first + m_iCount >= limit)
        return first;
    // Evaluated from both ends towards the middle so the curve is exactly symmetric; the ends are
    // P0 and P3 themselves.
    frames[first] = m_P0;
    frames[first + m_iCount] = m_P0 + (m_D3 >> 2);
    uint32_t t = m_uStep;
    // Both halves share one parameter with T and S swapped. For five steps this fills 1 and 4,
    // then 2 and 3; for four steps it fills 1 and 3 and leaves the middle to the block below.
    for (int k = 1; 2 * k < m_iCount; ++k, t += m_uStep) {
        uint32_t T = t >> 16, S = (~t) >> 16;
        frames[first + k] = Evaluate(T, S);
        frames[first + m_iCount - k] = Evaluate(S, T);
    }
    if (m_iCount % 2 == 0) {
        uint32_t mid = m_uStep * static_cast<uint32_t>(m_iCount / 2);
        frames[first + m_iCount / 2] = Evaluate(mid >> 16, (~mid) >> 16);
    }
    return first + m_iCount;
}

void CBezier3D::ComputeBezierPoint(M3DXVector3* out)
{
    *out = Evaluate(m_uParam >> 16, (~m_uParam) >> 16);
    // Advanced after the point is taken, so the first call after InitializeBezier gives P0.
    m_uParam += m_uStep;
    ++m_iIndex;
}

void CBezier3D::SetIndex(int index)
{
    // An index out of range leaves the curve where it was, and m_iCount itself is out of range.
    // Otherwise the parameter is set to what that many single steps would have reached, so index
    // and parameter stay in line.
    if (index < 0 || index >= m_iCount)
        return;
    m_iIndex = index;
    m_uParam = m_uStep * static_cast<uint32_t>(index);
}
