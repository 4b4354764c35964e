/*
 * Computes sines, arc tangents and 3x3 rotations from plain double arithmetic and a square root.
 * Angles and ratios are first folded into a narrow range where a power series converges quickly,
 * and the result is adjusted for the folding. Cosine goes through sine and arc cosine through arc
 * tangent, so two series serve all the angle functions. The rotation builders take degrees, the
 * scalar functions radians.
 */
#include "AnimMath.h"

#include <cmath>

namespace anim {

namespace {

// sin on [-pi/2, pi/2] by its Taylor series; 12 terms are far below the precision we keep.
double SinSeries(double x)
{
    double x2 = x * x;
    double term = x;
    double sum = x;
    // Nine terms in all, up to x^17; at pi/2 the first one left out is about 4e-14.
    for (int n = 1; n < 9; ++n) {
        term = -term * x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// atan on [-0.42, 0.42] by its series.
double AtanSeries(double x)
{
    double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n < 40; ++n) {
        term = -term * x2;
        sum += term / double(2 * n + 1);
    }
    return sum;
}

}  // namespace

double Sqrt(double x)
{
    // IEEE square root is exact on every conforming build.
    return x > 0 ? std::sqrt(x) : 0.0;
}

double Sin(double x)
{
    // Whole turns come off first: 7 radians is 1.11 turns, so one turn is removed and 0.717 is
    // left.
    double turns = x / (2 * kPi);
    double k = double(Round(turns));
    x -= k * 2 * kPi;  // now in [-pi, pi]
    if (x > kPi / 2) x = kPi - x;
    else if (x < -kPi / 2) x = -kPi - x;
    return SinSeries(x);
}

double Cos(double x) { return Sin(x + kPi / 2); }

double Atan2(double y, double x)
{
    if (x == 0 && y == 0) return 0;
    double ax = x < 0 ? -x : x;
    double ay = y < 0 ? -y : y;
    bool swap = ay > ax;
    // Dividing the smaller by the larger keeps t at most 1, so after both halvings u is at most
    // about 0.199.
    double t = swap ? ax / ay : ay / ax;  // in [0, 1]
    // Two halvings: atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))).
    double u = t / (1 + Sqrt(1 + t * t));
    u = u / (1 + Sqrt(1 + u * u));
    double a = 4 * AtanSeries(u);
    // The folds are undone in reverse order: for y = 1, x = -2, a is 0.464 and becomes pi - 0.464
    // = 2.678.
    if (swap) a = kPi / 2 - a;
    if (x < 0) a = kPi - a;
    return y < 0 ? -a : a;
}

double Acos(double x)
{
    // Rounding can push a computed cosine just past 1, so the ends are answered directly.
    if (x >= 1) return 0;
    if (x <= -1) return kPi;
    return Atan2(Sqrt(1 - x * x), x);
}

int64_t Round(double x)
{
    // The cast truncates toward zero, so negatives are rounded by magnitude: -2.5 becomes -3.
    return x < 0 ? -int64_t(-x + 0.5) : int64_t(x + 0.5);
}

Mat3 Mat3::FromColumns(const Vec3& a, const Vec3& b, const Vec3& c)
{
    Mat3 r;
    const Vec3* cols[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        r.m[0][i] = cols[i]->x;
        r.m[1][i] = cols[i]->y;
        r.m[2][i] = cols[i]->z;
    }
    return r;
}

Mat3 Mat3::RotX(double deg)
{
    double s = Sin(deg * kDeg), c = Cos(deg * kDeg);
    Mat3 r;
    r.m[1][1] = c; r.m[1][2] = -s;
    r.m[2][1] = s; r.m[2][2] = c;
    return r;
}

Mat3 Mat3::RotY(double deg)
{
    double s = Sin(deg * kDeg), c = Cos(deg * kDeg);
    Mat3 r;
    r.m[0][0] = c; r.m[0][2] = s;
    r.m[2][0] = -s; r.m[2][2] = c;
    return r;
}

Mat3 Mat3::RotZ(double deg)
{
    double s = Sin(deg * kDeg), c = Cos(deg * kDeg);
    Mat3 r;
    r.m[0][0] = c; r.m[0][1] = -s;
    r.m[1][0] = s; r.m[1][1] = c;
    return r;
}

// In a product the right-hand matrix acts on the vector first.
Mat3 Mat3::operator*(const Mat3& o) const
{
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

Vec3 Mat3::operator*(const Vec3& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// For a pure rotation this is also the inverse.
Mat3 Mat3::Transposed() const
{
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
}

}  // namespace anim
