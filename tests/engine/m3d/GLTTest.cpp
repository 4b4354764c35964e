/*
 * Checks the 16.16 fixed-point maths, where 65536 stands for one, from its lookup tables up
 * through scalar functions and vectors to matrices. Tables are recomputed from their formulas, and
 * roots and matrix products are compared with wider arithmetic on seeded random input. Angles come
 * in two units: steps of 4096 a turn, and degrees in 16.16.
 */
#include "engine/m3d/GLTMath.h"
#include "engine/m3d/GLTMatrix.h"
#include "engine/m3d/GLTVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

const long double kPi = 3.141592653589793238462643383279502884L;

TEST(GLTMath, TablesFollowTheirFormulas)
{
    // The table covers a quarter turn with both ends included, hence 1025 entries from 0 to 65536.
    // Entry 1 is 100.53 rounded to 101.
    for (int i = 0; i <= 1024; ++i)
        ASSERT_EQ(GLT_TSIN[i], static_cast<int32_t>(std::lround(65536.0L * std::sin(2.0L * kPi * i / 4096.0L)))) << i;
    // Dividing by 1023 puts the last of the 1024 entries at exactly 1, whose arcsine is 90
    // degrees.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(kASinTable[i], static_cast<int32_t>(std::lround(std::asin(i / 1023.0L) * 180.0L / kPi * 65536.0L))) << i;
    EXPECT_EQ(kASinTable[1023], 90 * 65536);
    // Entries are 65536 / i with the fraction dropped, so 3 gives 21845. Index 0 holds 0, and so
    // do the samples at 512 and 1023.
    struct Case {
        int i, v;
    } inverse[] = {{0, 0}, {1, 65536}, {3, 21845}, {7, 9362}, {511, 128}, {512, 0}, {1023, 0}};
    for (const Case& c : inverse)
        EXPECT_EQ(GLT_INVERSE_INT[c.i], c.v) << c.i;
}

TEST(GLTMath, SineAndCosineQuadrants)
{
    // Angles outside one turn wrap: 4096 reads as 0, and -1024 gives the same value as 3072.
    struct Case {
        int32_t a, sin;
    } cases[] = {{0, 0}, {1024, 65536}, {2048, 0}, {3072, -65536}, {4095, -101}, {4096, 0}, {1, 101}, {-1024, -65536}};
    for (const Case& c : cases)
        EXPECT_EQ(GLTSin(c.a), c.sin) << c.a;
    EXPECT_EQ(GLTCos(0), 65536);
    EXPECT_EQ(GLTCos(2048), -65536);
}

TEST(GLTMath, DegreesToAngleSteps)
{
    // One degree is 11.38 steps and is cut toward zero for both signs, giving 11 and -11.
    struct Case {
        int32_t degrees, steps;
    } cases[] = {
        {90 * 65536, 1024}, {360 * 65536, 4096}, {0, 0}, {-90 * 65536, -1024}, {45 * 65536, 512},
        {180 * 65536, 2048}, {65536, 11}, {-65536, -11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLTDeg2FixedAngle(c.degrees), c.steps) << c.degrees;
}

TEST(GLTMath, DivisionAndSquareRoot)
{
    EXPECT_EQ(GLTDiv(65536, 2 * 65536), 32768);
    EXPECT_EQ(GLTDiv(-65536, 3 * 65536), -21845);
    EXPECT_EQ(GLTDiv(1 << 30, 1), 0); // the quotient keeps its low 32 bits
    EXPECT_EQ(GLTInv(4 * 65536), 16384);

    // The root is approximate: for 131072 the exact value is 92681.9 but 92680 is expected, and
    // for INT32_MAX the result falls about 227 units short. That is why the random check below
    // stays under 2^30.
    struct Case {
        int32_t a, root;
    } cases[] = {{0, 0}, {65536, 65536}, {131072, 92680}, {262144, 131072}, {INT32_MAX, 11863056}, {25 * 65536, 5 * 65536}};
    for (const Case& c : cases)
        EXPECT_EQ(GLTSqrt(c.a), c.root) << c.a;
    // Below 2^30 (16384.0) the root is within one 16.16 unit of the exact one.
    std::mt19937 gen(4);
    for (int i = 0; i < 300; ++i) {
        uint32_t a = gen() & 0x3FFFFFFF;
        // The root of a raw 16.16 value a is sqrt(a * 65536), as 65536 itself shows: sqrt(2^32) is
        // 65536 again.
        ASSERT_NEAR(GLTSqrt(static_cast<int32_t>(a)), std::floor(std::sqrt(double(a) * 65536.0)), 1.0) << a;
    }
}

TEST(GLTVector, ScaleLengthNormalize)
{
    GLTvec3D v(3 * 65536, 4 * 65536, 0);
    EXPECT_EQ(v.Length2(), 25 * 65536);
    EXPECT_EQ(v.Length(), 5 * 65536);
    // Normalize returns the length from before the scaling. The components become 3/5 and 4/5 of
    // 65536, cut from 39321.6 and 52428.8.
    EXPECT_EQ(v.Normalize(), 5 * 65536);
    EXPECT_EQ(v.x, 39321);
    EXPECT_EQ(v.y, 52428);
    GLTvec3D zero;
    EXPECT_EQ(zero.Length(), 0);
    // A zero vector has no direction; the returned length 0 is how a caller can tell.
    EXPECT_EQ(zero.Normalize(), 0);
    GLTvec3D unit(0, 65536, 0);
    EXPECT_EQ(unit.Normalize(), 65536);
    EXPECT_EQ(unit.y, 65536);
    GLTvec3D w(65536, -3, 10);
    w *= 2 * 65536 + 32768;
    EXPECT_EQ(w.x, 163840);
    EXPECT_EQ(w.y, -8); // 64-bit product shifted toward minus infinity
    EXPECT_EQ(w.z, 25);
    GLTvec3D sum = GLTvec3D(1, 2, 3) + GLTvec3D(10, 20, 30) - GLTvec3D(1, 1, 1);
    sum += GLTvec3D(0, 0, 1);
    EXPECT_EQ(sum.x, 10);
    EXPECT_EQ(sum.y, 21);
    EXPECT_EQ(sum.z, 33);
}

// Each product is shifted before it is summed. Summing first and shifting once would keep carries
// from the low bits and could differ in the last units.
int64_t Term(int32_t a, int32_t b) { return (int64_t{a} * b) >> 16; }

TEST(GLTMatrix, ProductMatchesWideReference)
{
    std::mt19937 gen(16);
    for (int i = 0; i < 300; ++i) {
        GLTmatrix a, b;
        for (int e = 0; e < 16; ++e) {
            a.m[e] = static_cast<int32_t>(gen());
            b.m[e] = static_cast<int32_t>(gen());
            // Even rounds use the full 32-bit range, so sums overflow and must wrap; odd rounds
            // keep elements within 8.0, where the sums fit.
            if (i % 2) { // camera-sized values
                a.m[e] >>= 12;
                b.m[e] >>= 12;
            }
        }
        GLTmatrix p = a * b;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                int64_t s = 0;
                for (int k = 0; k < 4; ++k)
                    s += Term(a.m[4 * k + r], b.m[4 * c + k]);
                // Elements are stored by column, so m[4 * c + r] is row r of column c. The cast
                // keeps the low 32 bits of the 64-bit sum.
                ASSERT_EQ(p.m[4 * c + r], static_cast<int32_t>(static_cast<uint32_t>(s))) << i << " " << r << "," << c;
            }
    }
}

TEST(GLTMatrix, BuildersRotationsAndTransform)
{
    MtxFx44 fx;
    M3DXMatrix_DefTranslate(1, -2, 3, &fx);
    GLTmatrix g(fx);
    EXPECT_EQ(g.m[0], 65536);
    EXPECT_EQ(g.m[15], 65536);
    // Going from 4096 to 65536 as one multiplies by 16, so -2 becomes -32.
    EXPECT_EQ(g.m[13], -32);

    GLTmatrix m;
    m.SetRotateY(1024);
    GLTvec3D out;
    m.Mul(GLTvec3D(65536, 0, 0), out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.z, -65536);
    m.SetTranslate(10, 20, 30);
    // The rotation acts on the point before the translation already in the matrix: x turns into y,
    // then (10, 20) is added. The opposite order would turn the offset as well and give x = -20.
    m.RotateZ(1024);
    m.Mul(GLTvec3D(65536, 0, 0), out);
    EXPECT_EQ(out.x, 10);
    EXPECT_EQ(out.y, 65536 + 20);
    m.SetScale(2 * 65536, 65536, 65536);
    m.RotateX(0);
    m.RotateY(0);
    m.Mul(GLTvec3D(3, 4, 5), out);
    EXPECT_EQ(out.x, 6);
    EXPECT_EQ(out.y, 4);
    EXPECT_EQ(out.z, 5);

    // An axis rotation about z by 90 degrees, whatever the axis length, is the plain z rotation
    // (up to the two units the axis loses when it is normalised).
    GLTmatrix axis, plain;
    // SetRotate takes 16.16 degrees, whereas SetRotateZ takes steps, so 90 * 65536 and 1024 are
    // the same quarter turn.
    axis.SetRotate(90 * 65536, 0, 0, 5 * 65536);
    plain.SetRotateZ(1024);
    for (int e = 0; e < 16; ++e)
        EXPECT_NEAR(axis.m[e], plain.m[e], 2) << e;
    axis.SetRotate(90 * 65536, 65536, 0, 0);
    plain.SetRotateX(1024);
    for (int e = 0; e < 16; ++e)
        EXPECT_NEAR(axis.m[e], plain.m[e], 2) << e;
}

} // namespace
