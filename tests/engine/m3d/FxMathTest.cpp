/*
 * Exercises the fixed-point helpers one group at a time: conversions that saturate, arithmetic
 * that wraps at 32 bits, products and roots where 4096 stands for one, angles of 65536 steps a
 * turn, and fills counted in bytes. The tests share no state and can run in any order. Small
 * tables pin down exact results, while sine, cosine and arctangent are also swept against the C
 * library.
 */
#include "engine/m3d/FxMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace {

TEST(FxMath, FloatToIntTruncatesAndSaturates)
{
    // Floats near 2^31 are 128 apart, so 2147483520 is the largest one that still fits and must
    // pass through unchanged. Anything beyond the range clamps to the nearer limit, and NaN gives
    // 0.
    struct Case {
        float f;
        int32_t expected;
    } cases[] = {
        {2.9f, 2}, {-2.9f, -2}, {0.0f, 0}, {3e9f, INT32_MAX}, {-3e9f, INT32_MIN},
        {2147483520.0f, 2147483520}, {-2147483648.0f, INT32_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToInt(c.f), c.expected) << c.f;
    // Doubles can hold fractions right at the limits: 2147483647.9 truncates to INT32_MAX, while
    // 2147483648.0 has to be clamped to it.
    struct DoubleCase {
        double d;
        int32_t expected;
    } doubles[] = {
        {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {-7.99, -7}, {2147483647.9, INT32_MAX}, {2147483648.0, INT32_MAX},
        {-2147483648.5, INT32_MIN}, {-2147483649.0, INT32_MIN}, {std::numeric_limits<double>::infinity(), INT32_MAX},
        {-std::numeric_limits<double>::infinity(), INT32_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(DoubleToInt(c.d), c.expected) << c.d;
    EXPECT_EQ(FloatToInt(std::numeric_limits<float>::infinity()), INT32_MAX);
    EXPECT_EQ(FloatToInt(-std::numeric_limits<float>::infinity()), INT32_MIN);
}

TEST(FxMath, WrappingPrimitives)
{
    // The full product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(MulWrap(0x10000, 0x10000), 0);
    EXPECT_EQ(MulWrap(INT32_MAX, 2), -2);
    EXPECT_EQ(AddWrap(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(SubWrap(INT32_MIN, 1), INT32_MAX);
    // 2^31 has no positive 32-bit form, so the negation wraps back to the same value.
    EXPECT_EQ(NegWrap(INT32_MIN), INT32_MIN);
    EXPECT_EQ(ShlWrap(-1, 4), -16);
    EXPECT_EQ(ShlWrap(0x10000000, 4), 0);
    EXPECT_EQ(LowWord(int64_t{1} << 32), 0);
    EXPECT_EQ(LowWord(-1), -1);
}

TEST(FxMath, FixedPointProductQuotientAndRoot)
{
    EXPECT_EQ(FX_MUL(3 * 4096, 2048), 6144);
    EXPECT_EQ(FX_MUL(-3 * 4096, 2048), -6144);
    // The raw product 1 is below 4096, so shifting out the 12 fraction bits leaves nothing; the
    // product is not rounded up.
    EXPECT_EQ(FX_MUL(1, 1), 0);
    EXPECT_EQ(FX_Div(4096, 8192), 2048);
    // A third is 1365.33 units, and the negative quotient is cut toward zero; rounding down would
    // give -1366.
    EXPECT_EQ(FX_Div(-4096, 3 * 4096), -1365);
    EXPECT_EQ(FX_Inv(8192), 2048);
    EXPECT_EQ(FX_Sqrt(4096), 4096);
    EXPECT_EQ(FX_Sqrt(4 * 4096), 8192);
    // The exact root is 5792.6 units, and the fraction is dropped.
    EXPECT_EQ(FX_Sqrt(2 * 4096), 5792);
    EXPECT_EQ(FX_Sqrt(0), 0);
    // A negative input yields 0 rather than an error.
    EXPECT_EQ(FX_Sqrt(-4096), 0);
}

TEST(FxMath, SineAndCosineOfSixteenBitAngles)
{
    struct Case {
        int32_t a;
        int16_t sin, cos;
    } cases[] = {
        {0, 0, 4096}, {0x4000, 4096, 0}, {0x8000, 0, -4096}, {0xC000, -4096, 0}, {0x2000, 2896, 2896},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FX_SinIdx(c.a), c.sin) << c.a;
        EXPECT_EQ(FX_CosIdx(c.a), c.cos) << c.a;
    }
    // Single-precision truncation stays within one unit (and a float rounding) of the exact value.
    const double pi = 3.14159265358979323846;
    // Covers each of the 65536 angles, so a single bad step anywhere in the turn is caught.
    for (int a = 0; a < 0x10000; ++a) {
        ASSERT_NEAR(FX_SinIdx(a), 4096.0 * std::sin(a * pi / 32768.0), 1.01) << a;
        ASSERT_NEAR(FX_CosIdx(a), 4096.0 * std::cos(a * pi / 32768.0), 1.01) << a;
    }
}

TEST(FxMath, Atan2IndexQuarters)
{
    // The divisor lies just above 2 pi: quarter turns land one step low, negatives wrap.
    struct Case {
        int32_t y, x;
        uint16_t expected;
    } cases[] = {
        {0, 0, 0}, {4096, 0, 16383}, {0, -4096, 32767}, {-4096, 0, 49153}, {0, 4096, 0}, {5, 5, 8191}, {-5, 5, 57345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FX_Atan2Idx(c.y, c.x), c.expected) << c.y << ", " << c.x;
}

TEST(FxMath, Atan2IndexIsTheLibrarysArctangentTruncated)
{
    // The step as the C library's double arctangent gives it, scaled and truncated.
    auto library = [](int32_t y, int32_t x) -> uint16_t {
        if (y == 0 && x == 0)
            return 0;
        // Reading through volatile keeps the compiler from working out the arctangent at build
        // time, so the reference comes from the library at run time.
        volatile double vy = y, vx = x;
        const double steps = std::atan2(static_cast<double>(vy), static_cast<double>(vx)) * 65536.0 / 6.2831854820251465;
        // A negative double must go through int32_t first, since converting it straight to an
        // unsigned type is undefined. The second cast then wraps modulo 65536, so -16383 becomes
        // 49153.
        return static_cast<uint16_t>(static_cast<int32_t>(steps));
    };
    // The limits come first because INT32_MIN has no positive counterpart in 32 bits; the axes,
    // diagonals and small pairs follow.
    struct Case {
        int32_t y, x;
    } cases[] = {
        {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN},
        {INT32_MIN, 0}, {0, INT32_MIN}, {1, INT32_MAX}, {-1, INT32_MIN}, {INT32_MAX, 1}, {INT32_MIN, -1},
        {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, 1}, {1, 2}, {3, -7}, {-7, 3},
    };
    for (const Case& c : cases)
        ASSERT_EQ(FX_Atan2Idx(c.y, c.x), library(c.y, c.x)) << c.y << ", " << c.x;

    // The fixed seed repeats the same pairs on every run, so a failure can be reproduced.
    std::mt19937 random(2010);
    // Pairs of every size, every quadrant, and both sides of the octant's diagonal.
    for (int i = 0; i < 400000; ++i) {
        // Picking the bit count first, from 1 to 31, makes small magnitudes as frequent as large
        // ones; a plain 31-bit draw would hardly ever give a small pair.
        const int bits = 1 + int(random() % 31);
        const int32_t y = int32_t(random() % (1u << bits)) * (random() & 1 ? -1 : 1);
        const int32_t x = int32_t(random() % (1u << bits)) * (random() & 1 ? -1 : 1);
        ASSERT_EQ(FX_Atan2Idx(y, x), library(y, x)) << y << ", " << x;
    }
    // Pairs next to the edges between steps, where the last bit of the arctangent decides.
    const double step = 6.2831854820251465 / 65536.0;
    for (int i = 0; i < 200000; ++i) {
        const int edge = int(random() % 65536) - 32768;
        // A radius of at most 2000000000 keeps both rounded coordinates inside 32 bits.
        const double r = double(1 + random() % 2000000000u);
        const int32_t x = int32_t(std::lround(r * std::cos(edge * step)));
        const int32_t y0 = int32_t(std::llround(r * std::sin(edge * step)));
        // Rounding to whole coordinates moves the point off the edge, so the neighbours in y are
        // tried too and can fall on either side of it.
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t y = int32_t(std::clamp<int64_t>(int64_t(y0) + dy, INT32_MIN, INT32_MAX));
            ASSERT_EQ(FX_Atan2Idx(y, x), library(y, x)) << y << ", " << x;
        }
    }
}

TEST(FxMath, MemoryFillsWriteExactlyNBytes)
{
    // The 0xEE bytes act as guards: bytes 0, 1, 6, 7, 14 and 15 must survive, which shows that no
    // fill starts early or runs over.
    unsigned char buf[16];
    for (unsigned char& b : buf)
        b = 0xEE;
    MI_CpuFill8(buf + 2, 0x5A, 4);
    MI_CpuClear32(buf + 8, 4);
    // The length is in bytes, so this writes bytes 12 and 13 only. Both are expected to hold 0x34,
    // the low byte of the value, and not 0x34 followed by 0x12.
    MI_CpuFill16(buf + 12, 0x1234, 2);
    const unsigned char expected[16] = {0xEE, 0xEE, 0x5A, 0x5A, 0x5A, 0x5A, 0xEE, 0xEE,
                                        0, 0, 0, 0, 0x34, 0x34, 0xEE, 0xEE};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(buf[i], expected[i]) << i;
}

} // namespace
