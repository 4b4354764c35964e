/*
 * Checks the fixed-point vector and matrix arithmetic, in which 4096 stands for one and 0x10000
 * for a full turn. Hand-worked cases pin down rounding, wrapping and axis directions, while seeded
 * random inputs are compared with references computed in 64-bit integers or doubles. Matrices are
 * stored by columns, so row r of column c is element 4 * c + r and the translation sits in
 * elements 12 to 14. The matrix references copy the 32-bit wrapping of the code under test and
 * must match exactly; the vector helpers that go through floats may differ by one unit.
 */
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Deterministic test inputs: a value in [-range, range].
struct Inputs {
    // The C++ standard fixes the output of mt19937 for a given seed, so the same values come up on
    // every platform.
    std::mt19937 gen;
    explicit Inputs(unsigned seed) : gen(seed) {}
    // With range 4096 the remainder runs from 0 to 8192, and subtracting gives -4096 to 4096. The
    // subtraction is done in 64 bits because the remainder is unsigned and would wrap below zero.
    int32_t Next(int32_t range) { return static_cast<int32_t>(static_cast<int64_t>(gen() % (2u * range + 1)) - range); }
    int32_t Any() { return static_cast<int32_t>(gen()); }
};

// Keeps the low 32 bits, as a wrapping 32-bit register would: 2^31 becomes INT32_MIN.
int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

void ExpectVec(const M3DXVector3& v, int32_t x, int32_t y, int32_t z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

TEST(M3DXVector, IntegerOperatorsTruncateShiftAndWrap)
{
    M3DXVector3 a(-7, 8, 9), b(1, 2, 3);
    ExpectVec(a + b, -6, 10, 12);
    ExpectVec(a - b, -8, 6, 6);
    ExpectVec(-a, 7, -8, -9);
    ExpectVec(a * 3, -21, 24, 27);
    ExpectVec(a / 2, -3, 4, 4);     // toward zero
    ExpectVec(a >> 1, -4, 4, 4);    // toward minus infinity
    M3DXVector3 c = a;
    c += b;
    c -= b;
    c *= 2;
    c /= 2;
    c >>= 0;
    EXPECT_TRUE(c == a);
    EXPECT_TRUE(c != b);
    ExpectVec(M3DXVector3(INT32_MAX, 0x10000, 0) + M3DXVector3(1, 0, 0), INT32_MIN, 0x10000, 0);
    // 0x10000 * 0x10000 is 2^32, whose low 32 bits are 0, while 3 * 0x10000 still fits.
    ExpectVec(M3DXVector3(0x10000, 3, 0) * 0x10000, 0, 0x30000, 0);
}

TEST(M3DXVector, SixteenBitFormsKeepTheLowBits)
{
    M3DXVector3_16 s = M3DXVector3(70000, -70000, 4096);
    // 70000 - 65536 = 4464: the upper bits are dropped and the value is not clamped to 32767.
    EXPECT_EQ(s.x, 4464);
    EXPECT_EQ(s.y, -4464);
    EXPECT_EQ(s.z, 4096);
    M3DXVector3 back = M3DXVector3_16(-2, 3, -32768);
    ExpectVec(back, -2, 3, -32768);
    M3DXVector2_16 v2;
    v2 = M3DXVector2(65537, -1);
    EXPECT_EQ(v2.x, 1);
    EXPECT_EQ(v2.y, -1);
}

TEST(M3DXVector, NormalizeLengthDotCross)
{
    M3DXVector3 v(3, 0, 4);
    EXPECT_EQ(v.Length(), 5);
    v.Normalize();
    // 3 * 4096 / 5 is 2457.6 and 4 * 4096 / 5 is 3276.8; both are cut, not rounded.
    ExpectVec(v, 2457, 0, 3276);
    M3DXVector3 zero;
    // A zero vector has no direction and must come back unchanged instead of dividing by its
    // length.
    zero.Normalize();
    ExpectVec(zero, 0, 0, 0);
    M3DXVector3 along(100, 0, 0);
    along.ClampToFX10();
    // The positive end stops at 4095 while the negative end below reaches -4096, unlike Normalize,
    // which gives a full 4096.
    ExpectVec(along, 4095, 0, 0);
    M3DXVector3 back(0, -7, 0);
    back.ClampToFX10();
    ExpectVec(back, 0, -4096, 0);

    EXPECT_EQ(M3DXVector3::Dot(M3DXVector3(4096, 0, 0), M3DXVector3(4096, 0, 0)), 4096);
    // -3 * 4095 / 4096 is just above -3 and is cut toward zero; an arithmetic shift would give -3.
    EXPECT_EQ(M3DXVector3::Dot(M3DXVector3(-3, 0, 0), M3DXVector3(4095, 0, 0)), -2);
    M3DXVector3 z;
    z.Cross(M3DXVector3(4096, 0, 0), M3DXVector3(0, 4096, 0));
    ExpectVec(z, 0, 0, 4096);

    M3DXVector3_16 s(0, 300, -400);
    s.Normalize();
    EXPECT_EQ(s.y, 2457);
    EXPECT_EQ(s.z, -3276);
    M3DXVector2 v2(0, -9);
    v2.Normalize();
    EXPECT_EQ(v2.x, 0);
    EXPECT_EQ(v2.y, -4096);
    M3DXVector2 z2;
    z2.Normalize();
    EXPECT_EQ(z2.x, 0);
    EXPECT_EQ(z2.y, 0);
}

TEST(M3DXVector, FloatHelpersAgreeWithWideIntegersWithinOneUnit)
{
    Inputs in(2010);
    for (int i = 0; i < 300; ++i) {
        M3DXVector3 a(in.Next(4096), in.Next(4096), in.Next(4096));
        M3DXVector3 b(in.Next(4096), in.Next(4096), in.Next(4096));
        // The operands are widened before they are multiplied, so the reference cannot overflow.
        int64_t dot = (int64_t{a.x} * b.x + int64_t{a.y} * b.y + int64_t{a.z} * b.z) / 4096;
        ASSERT_NEAR(M3DXVector3::Dot(a, b), dot, 1);
        M3DXVector3 c;
        c.Cross(a, b);
        ASSERT_NEAR(c.x, (int64_t{a.y} * b.z - int64_t{a.z} * b.y) / 4096, 1);
        ASSERT_NEAR(c.y, (int64_t{a.z} * b.x - int64_t{a.x} * b.z) / 4096, 1);
        ASSERT_NEAR(c.z, (int64_t{a.x} * b.y - int64_t{a.y} * b.x) / 4096, 1);

        M3DXVector3 p(in.Next(300000), in.Next(20000), in.Next(300000));
        double len = std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
        ASSERT_NEAR(p.Length(), std::floor(len), 1);
        M3DXVector3 n = p;
        n.Normalize();
        // The reference divides by len, so a zero vector has to be skipped here.
        if (len > 0) {
            ASSERT_NEAR(n.x, std::trunc(p.x * 4096.0 / len), 1);
            ASSERT_NEAR(n.z, std::trunc(p.z * 4096.0 / len), 1);
        }
    }
}

TEST(M3DXVector, ProjectionShadowAndReflexion)
{
    M3DXVector3 a(3000, 5000, 0), b(8192, 0, 0), r;
    // b is twice unit length, so these results also show that the axis need not be normalized. The
    // projection is the part of a along b, the shadow is what remains, and the reflexion is twice
    // the projection minus a: 2 * 3000 - 3000 and 0 - 5000.
    r.GetProjection(a, b);
    ExpectVec(r, 3000, 0, 0);
    r.GetShadow(a, b);
    ExpectVec(r, 0, 5000, 0);
    r.GetReflexion(a, b);
    ExpectVec(r, 3000, -5000, 0);
    M3DXVector3 lo, hi;
    M3DXVector3::MinMax(M3DXVector3(1, -5, 9), M3DXVector3(-2, 7, 9), lo, hi);
    ExpectVec(lo, -2, -5, 9);
    ExpectVec(hi, 1, 7, 9);
    M3DXVector3 rot;
    rot.GetRotationFromDirection(M3DXVector3(4096, 0, 0));
    // A quarter turn about y, one unit short of 0x4000 = 16384.
    ExpectVec(rot, 0, 16383, 0);
}

TEST(M3DXVector, SlerpFastBlendsUnequalComponents)
{
    // The blend factor runs from 0 to 1024, so 512 is the midpoint: 1000 and 3000 give 2000.
    M3DXVector4 q1(0, 1000, -4096, 77), q2(4096, 3000, 4096, 77), r;
    r.SlerpFast(q1, q2, 0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 1000);
    r.SlerpFast(q1, q2, 1024);
    EXPECT_EQ(r.x, 4096);
    EXPECT_EQ(r.z, 4096);
    r.SlerpFast(q1, q2, 512);
    EXPECT_EQ(r.x, 2048);
    EXPECT_EQ(r.y, 2000);
    EXPECT_EQ(r.z, 0);
    EXPECT_EQ(r.w, 77); // equal components are copied
}

TEST(M3DXVector, SineIndexCutsToSixteenBits)
{
    EXPECT_EQ(M3DXSinIdx(0x4000), 4096);
    // 0x14000 is a full turn plus a quarter; its low 16 bits are 0x4000 again.
    EXPECT_EQ(M3DXSinIdx(0x14000), 4096);
    EXPECT_EQ(M3DXSinIdx(-0x4000), -4096);
    EXPECT_EQ(M3DXCosIdx(0x10000), 4096);
}

// ---- matrices ----

int32_t At(const MtxFx44& m, int r, int c) { return m.m[4 * c + r]; }

MtxFx44 RandomMatrix(Inputs& in, int32_t range)
{
    // A range of 0 asks for full 32-bit values instead of bounded ones.
    MtxFx44 m;
    for (int32_t& e : m.m)
        e = range ? in.Next(range) : in.Any();
    return m;
}

// Product computed wide, then cut to 32 bits before the shift.
MtxFx44 ReferenceProduct(const MtxFx44& a, const MtxFx44& b)
{
    MtxFx44 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            // The bottom row is set to 0 0 0 4096 whatever the inputs hold there, as the code
            // under test does.
            if (row == 3) {
                r.m[4 * c + row] = c == 3 ? 4096 : 0;
                continue;
            }
            int64_t s = 0;
            for (int k = 0; k < 3; ++k)
                s += int64_t{At(a, row, k)} * At(b, k, c);
            // The cut has to come before the shift: a sum of 2^31 gives -524288 this way, but
            // 524288 if shifted while wide.
            int32_t v = Low32(s) >> 12;
            // The translation of a is added after the shift, because it is not multiplied by
            // anything, and the sum may wrap once more.
            r.m[4 * c + row] = c == 3 ? Low32(int64_t{At(a, row, 3)} + v) : v;
        }
    return r;
}

TEST(M3DXMatrix, ProductMatchesWideReference)
{
    Inputs in(77);
    for (int i = 0; i < 300; ++i) {
        // Engine-sized values, and full-range values where every sum wraps.
        int32_t range = i % 3 == 2 ? 0 : (i % 3 ? 1 << 20 : 8192);
        MtxFx44 a = RandomMatrix(in, range), b = RandomMatrix(in, range), out;
        M3DXMatrix_GetProduct(&a, &b, &out);
        MtxFx44 ref = ReferenceProduct(a, b);
        for (int e = 0; e < 16; ++e)
            ASSERT_EQ(out.m[e], ref.m[e]) << "case " << i << " element " << e;
        MtxFx44 m = a;
        M3DXMatrix_Mult(&b, &m); // m = a x b, in place
        for (int e = 0; e < 16; ++e)
            ASSERT_EQ(m.m[e], ref.m[e]) << "case " << i << " element " << e;
    }
}

TEST(M3DXMatrix, TransformMatchesWideReference)
{
    Inputs in(5);
    for (int i = 0; i < 300; ++i) {
        // Odd rounds keep entries within 4096, where the largest sum, 3 * 4096 * 140000, still
        // fits in 32 bits; even rounds use full-range entries so that sums wrap.
        MtxFx44 m = RandomMatrix(in, i % 2 ? 4096 : 0);
        M3DXVector3 v(in.Next(140000), in.Next(140000), in.Next(140000)), out;
        M3DXMatrix_TransformVector(&m, &v, &out);
        int32_t expected[3];
        for (int row = 0; row < 3; ++row) {
            int64_t s = int64_t{At(m, row, 0)} * v.x + int64_t{At(m, row, 1)} * v.y + int64_t{At(m, row, 2)} * v.z;
            expected[row] = Low32(int64_t{At(m, row, 3)} + (Low32(s) >> 12));
        }
        ASSERT_EQ(out.x, expected[0]);
        ASSERT_EQ(out.y, expected[1]);
        ASSERT_EQ(out.z, expected[2]);
    }
    // The second and third axes are swapped with a sign, then (10, 20, 30) is added: 1 + 10, -3 +
    // 20 and 2 + 30.
    MtxFx43 m43 = {{4096, 0, 0, 0, 0, 4096, 0, -4096, 0, 10, 20, 30}};
    VecFx32 v = {1, 2, 3}, out;
    MTX_MultVec43(&v, &m43, &out);
    EXPECT_EQ(out.x, 11);
    EXPECT_EQ(out.y, 17);
    EXPECT_EQ(out.z, 32);
}

TEST(M3DXMatrix, IdentityProductKeepsTheMatrixAndResetsTheBottomRow)
{
    MtxFx44 m, id;
    // Fills the bottom row with values other than 0 0 0 4096, so the checks at the end see it
    // being reset.
    for (int i = 0; i < 16; ++i)
        m.m[i] = 1000 * i - 7000;
    MtxFx44 before = m;
    M3DXMatrix_LoadIdentity(&id);
    M3DXMatrix_Mult(&id, &m);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(At(m, r, c), At(before, r, c));
    EXPECT_EQ(m.m[3], 0);
    EXPECT_EQ(m.m[7], 0);
    EXPECT_EQ(m.m[11], 0);
    EXPECT_EQ(m.m[15], 4096);
}

TEST(M3DXMatrix, BuildersAndRotations)
{
    MtxFx44 m;
    // 0x4000 is a quarter turn. These three checks fix the direction of rotation: about y, x goes
    // to -z; about x, y goes to z; about z, x goes to y.
    M3DXMatrix_DefRotateY(0x4000, &m);
    M3DXVector3 v(4096, 0, 0), out;
    M3DXMatrix_TransformVector(&m, &v, &out);
    ExpectVec(out, 0, 0, -4096);
    M3DXMatrix_DefRotateX(0x4000, &m);
    v = M3DXVector3(0, 4096, 0);
    M3DXMatrix_TransformVector(&m, &v, &out);
    ExpectVec(out, 0, 0, 4096);
    M3DXMatrix_DefRotateZ(0x4000, &m);
    v = M3DXVector3(4096, 0, 0);
    M3DXMatrix_TransformVector(&m, &v, &out);
    ExpectVec(out, 0, 4096, 0);

    // Rotate, then translate: the translation is turned by the rotation before it is added.
    M3DXMatrix_DefRotateY(0x4000, &m);
    M3DXMatrix_Translate(1000, 0, 0, &m);
    v = M3DXVector3(0, 0, 0);
    M3DXMatrix_TransformVector(&m, &v, &out);
    ExpectVec(out, 0, 0, -1000);
    M3DXMatrix_DefTranslate(5, 6, 7, &m);
    // 8192 is a factor of two. It applies to the vector before the existing translation, so the
    // result is 2 + 5, 2 + 6 and 2 + 7, with the translation itself unscaled.
    M3DXMatrix_Scale(8192, &m);
    v = M3DXVector3(1, 1, 1);
    M3DXMatrix_TransformVector(&m, &v, &out);
    ExpectVec(out, 7, 8, 9);
    // Factors of 1, 2 and 3. The turns by 0 that follow must leave them as they are.
    M3DXVector3 s(4096, 8192, 12288);
    M3DXMatrix_DefScale(&s, &m);
    M3DXMatrix_RotateZ(0, &m);
    M3DXMatrix_RotateX(0, &m);
    M3DXMatrix_RotateY(0, &m);
    M3DXMatrix_TransformVector(&m, &v, &out);
    ExpectVec(out, 1, 2, 3);

    M3DXVector3_16 v16(4096, 0, 0), out16;
    M3DXMatrix_DefRotateY(0x4000, &m);
    M3DXMatrix_TransformVector(&m, &v16, &out16);
    EXPECT_EQ(out16.z, -4096);
}

TEST(M3DXMatrix, QuaternionQuarterTurnMatchesRotationMatrix)
{
    MtxFx44 q, r;
    M3DXMatrix_MatrixFromQuaternion(0, 0, 0, 4096, &q);
    M3DXMatrix_LoadIdentity(&r);
    for (int e = 0; e < 16; ++e)
        EXPECT_EQ(q.m[e], r.m[e]) << e;
    // A quarter turn about y: (0, sin 45, 0, cos 45).
    M3DXMatrix_MatrixFromQuaternion(0, 2896, 0, 2896, &q);
    // 4096 * sin 45 is 2896.3, stored as 2896, so 2 * 2896 * 2896 / 4096 comes to about 4095.1
    // instead of 4096; hence the margin of one.
    M3DXMatrix_DefRotateY(0x4000, &r);
    for (int e = 0; e < 16; ++e)
        EXPECT_NEAR(q.m[e], r.m[e], 1) << e;
}

TEST(M3DXMatrix, LookAtPutsTheTargetInFrontOfTheCamera)
{
    M3DXVector3 eye(0, 0, 40960), target(0, 0, 0), up(0, 4096, 0);
    MtxFx44 m;
    M3DXMatrix_CameraLookAt(&eye, &target, &up, &m);
    M3DXVector3 out;
    M3DXMatrix_TransformVector(&m, &target, &out);
    // The camera looks along its negative z axis, so a target 40960 away ends up at z = -40960.
    ExpectVec(out, 0, 0, -40960);
    M3DXVector3 side(4096, 0, 0);
    M3DXMatrix_TransformVector(&m, &side, &out);
    ExpectVec(out, 4096, 0, -40960);

    M3DXVector3 pos(100, 200, 300);
    M3DXVector3 away(100, 200, 300 - 4096);
    M3DXMatrix_ObjectLookAt(&pos, &away, &up, &m);
    // Elements 8 to 10 hold the z axis. The target lies 4096 below pos in z, so the axis is (0, 0,
    // 4096) and the other axes keep their usual directions, with pos as the translation.
    EXPECT_EQ(m.m[8], 0);
    EXPECT_EQ(m.m[10], 4096); // Z axis from target to pos
    EXPECT_EQ(m.m[0], 4096);
    EXPECT_EQ(m.m[5], 4096);
    EXPECT_EQ(m.m[12], 100);
    EXPECT_EQ(m.m[14], 300);
}

} // namespace
