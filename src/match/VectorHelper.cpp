#include "match/VectorHelper.h"

#include "engine/m3d/FxMath.h"

#include <cmath>
#include <cstdlib>

namespace {

// Fixed-point constants, 4096 = 1.0.
const int kSin22 = 1567;  // sin 22.5 degrees
const int kSin45 = 2896;  // sin 45 degrees
const int kCos22 = 3784;  // cos 22.5 degrees
const int kTan22 = 1696;  // tan 22.5 degrees
const int kCot22 = 9888;  // cot 22.5 degrees

int Scale12(int v, int k) { return MulWrap(v, k) >> 12; }

int WrapAbs(int v) { return v < 0 ? NegWrap(v) : v; }

} // namespace

int CVectorHelper::DirFromCoordinate(int x, int z)
{
    if (x == 0)
        return z <= 0 ? 0 : 8;
    if (z == 0)
        return x <= 0 ? 12 : 4;
    int diagonal = x > 0 ? (z <= 0 ? 2 : 6) : (z > 0 ? 10 : 14);
    if (WrapAbs(x) == WrapAbs(z))
        return diagonal;
    // |z / x| against tan 11.25, 33.75, 56.25 and 78.75 degrees, x 4096.
    int t = FloatToInt(std::fabs(static_cast<float>(z) / static_cast<float>(x)) * 4096.0f);
    if (t < 816)
        return x > 0 ? 4 : 12;
    if (t <= 2737)
        return x > 0 ? (z <= 0 ? 3 : 5) : (z <= 0 ? 13 : 11);
    if (t <= 6130)
        return diagonal;
    if (t <= 20592)
        return x > 0 ? (z <= 0 ? 1 : 7) : (z <= 0 ? 15 : 9);
    return z <= 0 ? 0 : 8;
}

namespace {

// Whether a lies strictly between the ends b and c of an arc on a circle of `turn` steps
// (values already reduced). Clockwise runs up from b to c; otherwise the shorter arc, `half`
// being the smallest difference that no longer counts as the shorter way round.
bool Between(int a, int b, int c, bool clockwise, int turn, int half)
{
    if (a == b || a == c)
        return true;
    long long lo, hi, v = a;
    if (clockwise) {
        lo = b;
        hi = c;
        if (c < b) {
            // One whole turn: with one step less the value just below b met b itself.
            hi += turn;
            if (v < b)
                v += turn;
        }
    } else if (std::abs(c - b) < half) {
        lo = b < c ? b : c;
        hi = b < c ? c : b;
    } else {
        lo = b < c ? c : b;
        hi = (b < c ? b : c) + static_cast<long long>(turn);
        if (v < (b < c ? b : c))
            v += turn;
    }
    return (hi - v) > 0 && (v - lo) > 0;
}

} // namespace

bool CVectorHelper::DirBetween(int a, int b, int c, bool clockwise)
{
    return Between(a & 15, b & 15, c & 15, clockwise, 16, 9);
}

bool CVectorHelper::DegreeBetween(int a, int b, int c, bool clockwise)
{
    return Between(a & 0xFFFF, b & 0xFFFF, c & 0xFFFF, clockwise, 0x10000, 32769);
}

int CVectorHelper::MidDegree(int a, int b)
{
    int d = WrapAbs(SubWrap(a, b));
    if (d <= 0x8000)
        return ((a < b ? a : b) + d / 2) & 0xFFFF;
    return ((a > b ? a : b) + (0x10000 - d) / 2) & 0xFFFF;
}

int CVectorHelper::LimitDegree(int centre, int limit, int angle)
{
    int hi = centre + limit;
    int lo = centre - limit;
    // Bring the angle to the turn nearest the window, then clamp.
    if (angle > hi && angle - hi > 0x8000)
        angle -= 0x10000;
    if (angle < lo) {
        if (lo - angle <= 0x8000)
            return lo & 0xFFFF;
        angle += 0x10000;
    }
    if (angle < lo)
        angle = lo;
    if (angle > hi)
        angle = hi;
    return angle & 0xFFFF;
}

int CVectorHelper::ReflectFromDirAndNormal(int dir, int normal) { return SubWrap(MulWrap(2, normal), dir) & 15; }

void CVectorHelper::VecFromDirAndLen(int len, int dir, int* x, int* z)
{
    if (dir < 0 || dir > 15)
        return;
    int s1 = Scale12(len, kSin22), s2 = Scale12(len, kSin45), c1 = Scale12(len, kCos22);
    const int table[16][2] = {
        {0, NegWrap(len)}, {s1, -c1}, {s2, -s2}, {c1, -s1}, {len, 0},          {c1, s1},  {s2, s2},   {s1, c1},
        {0, len},          {-s1, c1}, {-s2, s2}, {-c1, s1}, {NegWrap(len), 0}, {-c1, -s1}, {-s2, -s2}, {-s1, -c1},
    };
    *x = table[dir][0];
    *z = table[dir][1];
}

M3DXVector3 CVectorHelper::Vec3FromDirAndLen(int len, int dir)
{
    int x = 0, z = 0;
    VecFromDirAndLen(len, dir & 15, &x, &z);
    return M3DXVector3(x, 0, z);
}

void CVectorHelper::VecFromDegreeAndLen(int len, int angle, int* x, int* z)
{
    *x = MulWrap(len, FX_SinIdx(angle)) / 4096;
    *z = NegWrap(MulWrap(len, FX_CosIdx(angle)) / 4096);
}

M3DXVector3 CVectorHelper::Vec3FromDegreeAndLen(int len, int angle)
{
    int x, z;
    VecFromDegreeAndLen(len, angle, &x, &z);
    return M3DXVector3(x, 0, z);
}

M3DXVector3 CVectorHelper::Vec3FromVecAndDegree(const M3DXVector3* v, int angle)
{
    // Sine and cosine kept to 8 fractional bits.
    int s = FX_SinIdx(angle) >> 4;
    int c = FX_CosIdx(angle) >> 4;
    int x = SubWrap(MulWrap(v->x, c), MulWrap(v->z, s)) / 256;
    int z = AddWrap(MulWrap(v->z, c), MulWrap(v->x, s)) / 256;
    return M3DXVector3(x, v->y, z);
}

void CVectorHelper::VecFromCoordinateAndLen(int len, int x, int z, int* outX, int* outZ)
{
    int d = Distance(x, z);
    if (d == 0) {
        *outX = 0;
        *outZ = 0;
        return;
    }
    *outX = MulWrap(len, x) / d;
    *outZ = MulWrap(len, z) / d;
}

namespace {

// Sine of k / 1024 of a turn, k = 0..1023, built when the program is compiled (a series taken far
// enough for the float it is kept in).
struct SineTable {
    float value[1024] = {};
    constexpr SineTable()
    {
        constexpr double kTwoPi = 6.283185307179586476925;
        for (int k = 0; k < 1024; ++k) {
            double x = kTwoPi * (k < 512 ? k : k - 1024) / 1024.0;  // -pi..pi
            double term = x, sum = x;
            for (int n = 1; n < 30; ++n) {
                term *= -x * x / ((2.0 * n) * (2.0 * n + 1.0));
                sum += term;
            }
            value[k] = static_cast<float>(sum);
        }
    }
};
constexpr SineTable kSine;

// Cosine of entry k of the table (k x 64 steps).
double TableCos(int k) { return kSine.value[(k + 256) & 1023]; }

} // namespace

bool CVectorHelper::TurnExceeds(int heading, int x, int z, int limit)
{
    // The heading is taken from the table to within 32 steps and the measured angle lies within a
    // step of the true one: an estimate further than this from the limit decides alone.
    constexpr int kMargin = 48;
    if ((x == 0 && z == 0) || limit - kMargin <= 0 || limit + kMargin >= 0x4000)
        return std::abs(DegreeDiff(heading, DegreeFromCoordinate(x, z))) > limit;
    // The heading's direction: angle a points along (sin a, -cos a), a = 0 towards -z.
    const int k = ((heading & 0xFFFF) + 32) >> 6 & 1023;
    const double hx = kSine.value[k], hz = -static_cast<double>(kSine.value[(k + 256) & 1023]);
    const double dx = x, dz = z;
    const double dot = hx * dx + hz * dz;
    const double length2 = dx * dx + dz * dz;
    // Nearer the heading than an entry at or below limit - margin: cos of the angle above its cos.
    const double near = TableCos((limit - kMargin) >> 6);
    if (dot > 0.0 && dot * dot > near * near * length2)
        return false;
    // Further than an entry at or above limit + margin: cos below its cos.
    const double far = TableCos((limit + kMargin + 63) >> 6);
    if (dot <= 0.0 || dot * dot < far * far * length2)
        return true;
    return std::abs(DegreeDiff(heading, DegreeFromCoordinate(x, z))) > limit;
}

M3DXVector3 CVectorHelper::Vec3FromCoordinateAndLen(int len, int x, int z)
{
    // Whole coordinates have a length of at least 1 unless both are 0: that is the zero test.
    if (x == 0 && z == 0)
        return M3DXVector3();
    // The vector normalised as M3DXVector3::Normalize does it, on the plane (its y stays 0).
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const float length = VEC_MagF(fx, 0.0f, fz);
    const int nx = FloatToInt(fx * 4096.0f / length), nz = FloatToInt(fz * 4096.0f / length);
    const int dn = Distance(nx, nz);
    if (dn == 0)
        return M3DXVector3();
    // |nx| and |nz| are at most 4096, so dn is at most 5793: a quotient of whole numbers below
    // 2^31 by it, taken in double, lies more than its rounding away from the next whole number,
    // so it truncates as the integer division.
    const double d = dn;
    return M3DXVector3(static_cast<int32_t>(static_cast<double>(MulWrap(nx, len)) / d), 0,
                       static_cast<int32_t>(static_cast<double>(MulWrap(nz, len)) / d));
}

M3DXVector3* CVectorHelper::Vec3FromDirAndRectangle(int dir, int left, int right, int back, int front)
{
    int x, z;
    switch (dir) {
    case 0: x = 0; z = -back; break;
    case 4: x = right; z = 0; break;
    case 8: x = 0; z = front; break;
    case 12: x = -left; z = 0; break;
    case 1:
        x = Scale12(back, kTan22); z = -back;
        if (x > right) { x = right; z = -Scale12(right, kCot22); }
        break;
    case 2:
        x = back; z = -back;
        if (back > right) { x = right; z = -right; }
        break;
    case 3:
        x = right; z = -Scale12(right, kTan22);
        if (-z > back) { x = Scale12(back, kCot22); z = -back; }
        break;
    case 5:
        x = right; z = Scale12(right, kTan22);
        if (z > front) { x = Scale12(front, kCot22); z = front; }
        break;
    case 6:
        x = right; z = right;
        if (right > front) { x = front; z = front; }
        break;
    case 7:
        x = Scale12(front, kTan22); z = front;
        if (x > right) { x = right; z = Scale12(right, kCot22); }
        break;
    case 9:
        x = -Scale12(front, kTan22); z = front;
        if (-x > left) { x = -left; z = Scale12(left, kCot22); }
        break;
    case 10:
        x = -left; z = left;
        if (left > front) { x = -front; z = front; }
        break;
    case 11:
        x = -left; z = Scale12(left, kTan22);
        if (z > front) { x = -Scale12(front, kCot22); z = front; }
        break;
    case 13:
        x = -left; z = -Scale12(left, kTan22);
        if (-z > back) { x = -Scale12(back, kCot22); z = -back; }
        break;
    case 14:
        x = -left; z = -left;
        if (left > back) { x = -back; z = -back; }
        break;
    case 15:
        x = -Scale12(back, kTan22); z = -back;
        if (-x > left) { x = -left; z = -Scale12(left, kCot22); }
        break;
    default:
        return &m_RectanglePoint;
    }
    // Clamp on the sides the sector points at.
    if (dir >= 1 && dir <= 7 && x > right)
        x = right;
    if (dir >= 9 && dir <= 15 && x < -left)
        x = -left;
    if (dir >= 5 && dir <= 11 && z > front)
        z = front;
    if ((dir >= 13 || dir <= 3) && z < -back)
        z = -back;
    m_RectanglePoint = M3DXVector3(x, 0, z);
    return &m_RectanglePoint;
}

int CVectorHelper::Sqrt(int v) { return DoubleToInt(std::sqrt(static_cast<double>(v))); }

int CVectorHelper::CalculateIntersectXByLine(int x1, int z1, int x2, int z2, int z)
{
    x1 >>= 8;
    z1 >>= 8;
    x2 >>= 8;
    z2 >>= 8;
    z >>= 8;
    int f = z - z2, g = z - z1;
    if (f == g)
        return 0x7FFFFFFF;
    return ShlWrap(SubWrap(MulWrap(f, x1), MulWrap(g, x2)) / (f - g), 8);
}

int CVectorHelper::CalculateIntersectYByLine(int x1, int z1, int x2, int z2, int x)
{
    x1 >>= 8;
    z1 >>= 8;
    x2 >>= 8;
    z2 >>= 8;
    x >>= 8;
    int f = x - x1, g = x - x2;
    if (f == g)
        return 0x7FFFFFFF;
    return ShlWrap(SubWrap(MulWrap(g, z1), MulWrap(f, z2)) / (g - f), 8);
}

M3DXVector3* CVectorHelper::CalculateShadowPoint(M3DXVector3* a, M3DXVector3* b, M3DXVector3* c)
{
    M3DXVector3 u = *b - *a;
    u.Normalize();
    int d = M3DXVector3::Dot(u, *c - *a);
    m_ShadowPoint = *a + u * d / 4096;
    return &m_ShadowPoint;
}

int CVectorHelper::CalculateShadowPointSideInfo(M3DXVector3* a, M3DXVector3* b, M3DXVector3* c)
{
    M3DXVector3 p = *a - *c, q = *b - *c, r = *b - *a;
    p.Normalize();
    q.Normalize();
    r.Normalize();
    int dp = M3DXVector3::Dot(p, r);
    int dq = M3DXVector3::Dot(q, r);
    if (dp <= 0 && dq >= 0)
        return 0;
    return dp < 1 ? 1 : -1;
}

bool CVectorHelper::IsPointBetweenTwoPoints(M3DXVector3* p, M3DXVector3* a, M3DXVector3* b)
{
    return M3DXVector3::Dot(*a - *p, *b - *p) < 1;
}

bool CVectorHelper::DirDiffAbsIn(M3DXVector3 p, M3DXVector3 a, M3DXVector3 b)
{
    auto spans = [](long long v, long long lo, long long hi) { return std::llabs(lo - v) + std::llabs(hi - v) == std::llabs(hi - lo); };
    return spans(p.x, a.x, b.x) && spans(p.z, a.z, b.z);
}
