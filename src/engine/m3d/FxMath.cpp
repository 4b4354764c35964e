#include "engine/m3d/FxMath.h"

#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// The library calls below read their argument through a volatile so that the compiler never
// folds them at build time with its own (differently rounded) arithmetic: every build then
// takes the same C library result.

namespace {

int16_t LibrarySinIdx(int32_t a)
{
    volatile float x = static_cast<float>(a) * 3.1415927f * 2.0f * (1.0f / 65536.0f);
    return static_cast<int16_t>(FloatToInt(std::sin(static_cast<float>(x)) * 4096.0f));
}

int16_t LibraryCosIdx(int32_t a)
{
    volatile float x = static_cast<float>(a) * 3.1415927f * 2.0f * (1.0f / 65536.0f);
    return static_cast<int16_t>(FloatToInt(std::cos(static_cast<float>(x)) * 4096.0f));
}

// The sine and cosine of every angle of one turn, taken from the library once (the first time
// one is asked) by the very code above: the match asks them hundreds of thousands of times.
struct SineCosineTable {
    int16_t sine[65536];
    int16_t cosine[65536];
    SineCosineTable()
    {
        for (int32_t a = 0; a < 65536; ++a) {
            sine[a] = LibrarySinIdx(a);
            cosine[a] = LibraryCosIdx(a);
        }
    }
};

const SineCosineTable& Table()
{
    static const SineCosineTable table;
    return table;
}

} // namespace

// Angles outside one turn are rare; they go to the library as they always did (their float is
// not that of the angle within the turn, so the table does not answer for them).
int16_t FX_SinIdx(int32_t a) { return static_cast<uint32_t>(a) < 65536u ? Table().sine[a] : LibrarySinIdx(a); }

int16_t FX_CosIdx(int32_t a) { return static_cast<uint32_t>(a) < 65536u ? Table().cosine[a] : LibraryCosIdx(a); }

namespace {

// The divisor lies just above 2 pi, so exact quarter turns land one step low.
constexpr double kAtan2Divisor = 6.2831854820251465;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// Arctangents of k / 32, k = 0..32, the anchors of the fast arctangent below. Written out, so
// that the hot path reads a plain table (no guarded local); their last bit does not matter,
// see FX_Atan2Idx.
constexpr int kAtanAnchors = 32;
constexpr double kAtanAnchor[kAtanAnchors + 1] = {
    0.0, 0.031239833430268277, 0.06241880999595735, 0.09347678115858947,
    0.12435499454676144, 0.15499674192394097, 0.18534794999569476, 0.21535769969773805,
    0.24497866312686414, 0.2741674511196588, 0.3028848683749714, 0.3310960767041321,
    0.35877067027057225, 0.38588266939807375, 0.4124104415973873, 0.43833655985795783,
    0.4636476090008061, 0.48833395105640554, 0.5123894603107377, 0.5358112379604637,
    0.5585993153435624, 0.5807563535676704, 0.6022873461349642, 0.6231993299340659,
    0.6435011087932844, 0.6632029927060933, 0.6823165548747481, 0.7008544078844502,
    0.7188299996216245, 0.7362574289814281, 0.7531512809621944, 0.7695264804056583,
    0.7853981633974483,
};
// Steps per radian: a product here, where the library path divides.
constexpr double kStepsPerRadian = 65536.0 / kAtan2Divisor;

// 1 / v to about 12 bits (v >= 1): only the anchor of the arctangent is chosen with it.
inline float RoughInverse(float v)
{
#if defined(__SSE__)
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(v)));
#else
    return 1.0f / v;
#endif
}

uint16_t LibraryAtan2Idx(int32_t y, int32_t x)
{
    volatile double vy = static_cast<double>(y);
    volatile double vx = static_cast<double>(x);
    return static_cast<uint16_t>(DoubleToInt(std::atan2(vy, vx) * 65536.0 / kAtan2Divisor));
}

} // namespace

uint16_t FX_Atan2Idx(int32_t y, int32_t x)
{
    if (y == 0 && x == 0)
        return 0;
    // The step is the C library's arctangent scaled and truncated. Most of the time it is found
    // without the library: the angle is taken to within about 1e-13 of a radian (an anchor near
    // tan, then four terms of the series for what is left), and unless that lands within a
    // millionth of a step of a step's edge, where the library's own last bit could tip it, both
    // truncate to the same step. Near an edge the library decides.
    const double ax = std::fabs(static_cast<double>(x)), ay = std::fabs(static_cast<double>(y));
    const bool steep = ay > ax;
    // tan = n / d, within 0..1.
    const double n = steep ? ax : ay, d = steep ? ay : ax;
    // The anchor nearest tan, or one next to it: a rough quotient is enough to pick it, the
    // series covers the rest exactly.
    int k = static_cast<int>(static_cast<float>(n) * RoughInverse(static_cast<float>(d)) * kAtanAnchors + 0.5f);
    k = k < 0 ? 0 : k > kAtanAnchors ? kAtanAnchors : k;
    const double c = static_cast<double>(k) / kAtanAnchors;
    // tan of what is left past the anchor, (t - c) / (1 + t c), with the quotient t unrolled:
    // c has five fractional bits, so the products and sums are exact and one division remains.
    const double u = (n - c * d) / (d + c * n);
    const double u2 = u * u;
    double a = kAtanAnchor[k] + u * (1.0 - u2 * (1.0 / 3.0 - u2 * (1.0 / 5.0 - u2 * (1.0 / 7.0))));
    if (steep)
        a = kHalfPi - a;
    if (x < 0)
        a = kPi - a;
    if (y < 0)
        a = -a;
    const double steps = a * kStepsPerRadian;
    // |steps| < 32769: its whole part fits, and the fraction left shows how near an edge it lies.
    const int32_t whole = static_cast<int32_t>(steps);
    const double fraction = std::fabs(steps - static_cast<double>(whole));
    if (fraction < 1e-6 || fraction > 1.0 - 1e-6)
        return LibraryAtan2Idx(y, x);
    return static_cast<uint16_t>(whole);
}

void MI_CpuClearFast(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuClear8(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuClear16(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuClear32(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuFill8(void* dst, uint8_t value, std::size_t n) { std::memset(dst, value, n); }
// Fills bytes with the low byte of value, not 16-bit words.
void MI_CpuFill16(void* dst, uint16_t value, std::size_t n) { std::memset(dst, static_cast<uint8_t>(value), n); }
