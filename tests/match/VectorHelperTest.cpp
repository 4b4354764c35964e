/*
 * Checks the integer geometry that turns map vectors into headings and back. A full turn is 65536
 * angle units or 16 sectors of 4096; heading 0 points along -z and 0x4000 along +x, so angles grow
 * clockwise. Most tests walk a table of exact values chosen at boundaries and wrap-arounds, and
 * some add seeded random vectors compared with a slower or second way of reckoning. The tests
 * share no state and can run in any order.
 */
#include "match/VectorHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

namespace {

using VH = CVectorHelper;

TEST(VectorHelper, SectorsAndAngles)
{
    // A sector is centred on its multiple of 4096 and reaches 2048 to either side, the lower edge
    // included. So 0x07FF is still sector 0 and 0x0800 is already 1, while 0xF800 wraps round to
    // 0.
    struct Case {
        int angle, dir;
    } fromDegree[] = {
        {0xF800, 0}, {0x07FF, 0}, {0x0800, 1}, {0x4000, 4}, {0xC7FF, 12}, {0x10000, 0},
        {-1, 0}, {-2049, 15}, {-0x4000, 12}, // a negative angle still gives its nearest sector
    };
    for (const Case& c : fromDegree)
        EXPECT_EQ(VH::DirFromDegree(c.angle), c.dir) << c.angle;
    EXPECT_EQ(VH::DegreeFromDir(3), 12288);
    // The way back does not wrap: sector 16 gives a full turn of 65536, not 0.
    EXPECT_EQ(VH::DegreeFromDir(16), 65536);

    // The zero vector answers 0 in both forms. The axes are exact, but the diagonals are expected
    // one unit off the ideal value, such as 8193 for 8192, so code that compares angles should not
    // count on exact eighths of a turn.
    struct Coord {
        int x, z, degree, dir;
    } coords[] = {
        {0, 0, 0, 0},       {0, -5, 0, 0},       {5, 0, 0x4000, 4},   {0, 5, 0x8000, 8},     {-5, 0, 0xC000, 12},
        {5, -5, 8193, 2},   {5, 5, 24577, 6},    {-5, 5, 40959, 10},  {-5, -5, 57343, 14},
    };
    for (const Coord& c : coords) {
        EXPECT_EQ(VH::DegreeFromCoordinate(c.x, c.z), c.degree) << c.x << ", " << c.z;
        EXPECT_EQ(VH::DirFromCoordinate(c.x, c.z), c.dir) << c.x << ", " << c.z;
    }
}

TEST(VectorHelper, DirectionThresholdsAtElevenAndAQuarterDegrees)
{
    // Each pair straddles the edge between two sectors. The first edge lies 11.25 degrees off the
    // axis, where z is 4096 x 0.1989, about 815: -815 is still sector 4 and -817 is 3. The last
    // two rows use lengths that would overflow 32 bits if simply scaled by 4096.
    struct Case {
        int x, z, dir;
    } cases[] = {
        {4096, -815, 4}, {4096, -817, 3}, {4096, -2737, 3}, {4096, -2739, 2}, {4096, -6130, 2},
        {4096, -6132, 1}, {4096, -20592, 1}, {4096, -20594, 0}, {-4096, 817, 11}, {-4096, -20594, 0},
        {-1000, -20594000, 0}, {1, INT_MAX, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VH::DirFromCoordinate(c.x, c.z), c.dir) << c.x << ", " << c.z;
    // The sector of a vector and the nearest sector of its angle differ at most at a boundary.
    std::mt19937 gen(8);
    for (int i = 0; i < 400; ++i) {
        int x = static_cast<int>(gen() % 400001) - 200000, z = static_cast<int>(gen() % 400001) - 200000;
        // DirDiff wraps, so sectors 15 and 0 count as neighbours here; a plain subtraction would
        // report 15.
        int viaAngle = VH::DirFromDegree(VH::DegreeFromCoordinate(x, z));
        ASSERT_LE(std::abs(VH::DirDiff(VH::DirFromCoordinate(x, z), viaAngle)), 1) << x << ", " << z;
    }
}

TEST(VectorHelper, Differences)
{
    // The difference runs from a to b the short way, between -7 and 8. Opposite sectors give +8 in
    // both directions.
    struct Case {
        int a, b, diff;
    } dirs[] = {{15, 0, 1}, {0, 8, 8}, {0, 9, -7}, {8, 0, 8}, {0, 15, -1}, {3, 3, 0}};
    for (const Case& c : dirs)
        EXPECT_EQ(VH::DirDiff(c.a, c.b), c.diff) << c.a << " -> " << c.b;
    // Opposite angles, unlike opposite sectors, keep a sign: 0 to 0x8000 is positive and 0x8000 to
    // 0 is negative. Callers that need only the size of a half turn must take the absolute value.
    Case degrees[] = {{0xFFFF, 0, 1}, {0, 0x8000, 0x8000}, {0x8000, 0, -0x8000}, {0x100, 0xFF00, -0x200}, {0xFF00, 0x100, 0x200}};
    for (const Case& c : degrees)
        EXPECT_EQ(VH::DegreeDiff(c.a, c.b), c.diff) << c.a << " -> " << c.b;
    // The limit itself counts as inside. From 0x100 to 0xFF00 is a turn of -0x200, accepted by a
    // limit of 0x200 and refused by 0x1FF.
    EXPECT_TRUE(VH::DirDiffAbsIn(1, 15, 0));
    EXPECT_FALSE(VH::DirDiffAbsIn(6, 0, 9));
    EXPECT_TRUE(VH::DegreeDiffAbsIn(0x200, 0x100, 0xFF00));
    EXPECT_FALSE(VH::DegreeDiffAbsIn(0x1FF, 0x100, 0xFF00));
}

// The quick answer to "does the heading turn further than the limit to face (x, z)" is the
// measured one, above all for directions a step either side of the limit, whatever the length.
TEST(VectorHelper, TurnExceedsAnswersAsTheMeasuredAngle)
{
    const double kStep = 6.283185307179586 / 65536.0;
    std::mt19937 rng(5);
    // The limits lie below, at and above the quarter turn of 16384, with 0 as the smallest.
    for (int limit : {12288, 8192, 4000, 49, 16335, 16384, 20000, 0}) {
        for (int heading = 0; heading < 65536; heading += 97) {
            for (int side : {-1, 1})
                for (int off = -70; off <= 70; off += 3) {
                    // A direction off + side x limit steps from the heading (angle a points along
                    // (sin a, -cos a)).
                    const double a = (heading + side * (limit + off)) * kStep;
                    for (double radius : {3.0, 1000.0, 150000.0, 2.0e8}) {
                        const int x = int(std::lround(radius * std::sin(a))), z = int(std::lround(-radius * std::cos(a)));
                        // The expected answer is measured from the rounded x and z, not taken from
                        // off. At radius 3 the rounding can swing the direction far from the
                        // intended angle, so off alone would not tell which side of the limit the
                        // point is on.
                        const bool measured = std::abs(VH::DegreeDiff(heading, VH::DegreeFromCoordinate(x, z))) > limit;
                        ASSERT_EQ(VH::TurnExceeds(heading, x, z, limit), measured)
                            << "heading " << heading << " limit " << limit << " to " << x << ", " << z;
                    }
                }
            const int x = int(rng() % 400001) - 200000, z = int(rng() % 400001) - 200000;
            ASSERT_EQ(VH::TurnExceeds(heading, x, z, limit), std::abs(VH::DegreeDiff(heading, VH::DegreeFromCoordinate(x, z))) > limit);
        }
        // The zero vector counts as heading 0, so 1234 exceeds only the limits 49 and 0 of this
        // list.
        EXPECT_EQ(VH::TurnExceeds(1234, 0, 0, limit), std::abs(VH::DegreeDiff(1234, 0)) > limit) << "the zero vector";
    }
}

TEST(VectorHelper, Betweenness)
{
    // Asks whether a lies on the way from b to c, both ends included. For sectors, clockwise means
    // rising numbers: 14 to 2 passes 15, 0 and 1, while 8 to 2 with the flag false falls through
    // 5. A value beyond 15 is reduced first, so 18 is treated as 2.
    struct Case {
        int a, b, c;
        bool clockwise, expected;
    } dirs[] = {
        {0, 14, 2, true, true},   {1, 14, 2, true, true},  {3, 14, 2, true, false}, {5, 2, 8, true, true},
        {5, 8, 2, true, false},   {5, 8, 2, false, true},  {0, 1, 14, false, true}, {15, 1, 14, false, true},
        {5, 1, 14, false, false}, {2, 2, 9, true, true},   {9, 2, 9, false, true},  {18, 14, 4, true, true},
        {0, 15, 3, true, true},   // just past the end of the turn: wraps by a whole turn
    };
    for (const Case& c : dirs)
        EXPECT_EQ(VH::DirBetween(c.a, c.b, c.c, c.clockwise), c.expected) << c.a << " in " << c.b << ".." << c.c;
    // The sector rule does not carry over to angles when the flag is false: 0x2000 counts as
    // between 0x1000 and 0x3000, although falling from 0x1000 would not meet it. The expected
    // answers with false agree with the shorter arc between the two bounds.
    Case degrees[] = {
        {0x0100, 0xF000, 0x1000, true, true},   {0x2000, 0xF000, 0x1000, true, false},
        {0x2000, 0x1000, 0x3000, false, true},  {0x8000, 0x1000, 0xF000, false, false},
        {0x0000, 0x1000, 0xF000, false, true},  {0x1000, 0x1000, 0xF000, false, true},
        {0xFFFF, 0x0000, 0x9000, false, true},  {0x0000, 0xFFFF, 0x0100, true, true},
    };
    for (const Case& c : degrees)
        EXPECT_EQ(VH::DegreeBetween(c.a, c.b, c.c, c.clockwise), c.expected) << c.a << " in " << c.b << ".." << c.c;
}

TEST(VectorHelper, MidLimitAndReflect)
{
    // The middle is taken along the shorter arc. From 0x1000 to 0xF800 is a turn of -0x1800; half
    // of that leads back to 0x0400, where a plain average would land on the far side.
    EXPECT_EQ(VH::MidDegree(0x1000, 0x3000), 0x2000);
    EXPECT_EQ(VH::MidDegree(0xF000, 0x1000), 0);
    EXPECT_EQ(VH::MidDegree(0x1000, 0xF800), 0x0400);
    // An angle outside centre +- limit is pulled to the edge nearer by turning, across the wrap if
    // need be. Around 0xF000 with 0x800, the angle 0x0100 lies 0x1100 clockwise and becomes
    // 0xF800.
    struct Case {
        int centre, limit, angle, expected;
    } limits[] = {
        {0x1000, 0x800, 0x1000, 0x1000}, {0x1000, 0x800, 0x2000, 0x1800}, {0x1000, 0x800, 0xF000, 0x0800},
        {0xF000, 0x800, 0x0100, 0xF800}, {0x0100, 0x800, 0xFF00, 0xFF00}, {0x0100, 0x800, 0x8000, 0x0900},
        {0xF000, 0x800, 0xE000, 0xE800},
    };
    for (const Case& c : limits)
        EXPECT_EQ(VH::LimitDegree(c.centre, c.limit, c.angle), c.expected) << c.centre << " +- " << c.limit << " : " << c.angle;
    // The result is the direction mirrored about the normal, twice the normal minus the direction,
    // modulo 16: 2 x 4 - 2 = 6, and 0 - 15 wraps to 1.
    EXPECT_EQ(VH::ReflectFromDirAndNormal(2, 4), 6);
    EXPECT_EQ(VH::ReflectFromDirAndNormal(15, 0), 1);
}

TEST(VectorHelper, VectorsFromHeadings)
{
    const int expected[16][2] = {
        {0, -4096},     {1567, -3784}, {2896, -2896}, {3784, -1567}, {4096, 0},      {3784, 1567},
        {2896, 2896},   {1567, 3784},  {0, 4096},     {-1567, 3784}, {-2896, 2896},  {-3784, 1567},
        {-4096, 0},     {-3784, -1567}, {-2896, -2896}, {-1567, -3784},
    };
    for (int dir = 0; dir < 16; ++dir) {
        // Start values that the table does not contain, so a component the call failed to write
        // would not pass for a right answer.
        int x = 99, z = 99;
        VH::VecFromDirAndLen(4096, dir, &x, &z);
        EXPECT_EQ(x, expected[dir][0]) << dir;
        EXPECT_EQ(z, expected[dir][1]) << dir;
        // This form reduces the sector modulo 16, which the added 32 checks.
        M3DXVector3 v = VH::Vec3FromDirAndLen(10000, dir + 32);
        EXPECT_NEAR(VH::Distance(v.x, v.z), 10000, 3) << dir;
        // The sector vector and the angle vector point the same way.
        M3DXVector3 w = VH::Vec3FromDegreeAndLen(10000, VH::DegreeFromDir(dir));
        EXPECT_NEAR(v.x, w.x, 3) << dir;
        EXPECT_NEAR(v.z, w.z, 3) << dir;
        EXPECT_EQ(v.y, 0);
    }
    // The form with output pointers does not wrap. For 16 and -1 it leaves both outputs as they
    // were, so a caller must set them beforehand.
    int x = 7, z = 7;
    VH::VecFromDirAndLen(100, 16, &x, &z);
    VH::VecFromDirAndLen(100, -1, &x, &z);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(z, 7);

    M3DXVector3 e = VH::Vec3FromDegreeAndLen(4096, 0x4000);
    EXPECT_EQ(e.x, 4096);
    EXPECT_EQ(e.z, 0);
    // A negative length points the opposite way: heading 0 is -z, so -300 gives z = +300.
    VH::VecFromDegreeAndLen(-300, 0, &x, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 300);

    M3DXVector3 v(4096, 77, 0);
    // A positive turn takes +x to +z, clockwise like the headings, and carries the height through
    // unchanged.
    M3DXVector3 turned = VH::Vec3FromVecAndDegree(&v, 0x4000);
    EXPECT_EQ(turned.x, 0);
    EXPECT_EQ(turned.y, 77);
    EXPECT_EQ(turned.z, 4096);
    turned = VH::Vec3FromVecAndDegree(&v, -0x4000);
    EXPECT_EQ(turned.z, -4096);
}

TEST(VectorHelper, VectorsTowardsCoordinates)
{
    int x = 1, z = 1;
    // Without a direction the outputs are overwritten with 0, not left at 1.
    VH::VecFromCoordinateAndLen(500, 0, 0, &x, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
    VH::VecFromCoordinateAndLen(1000, 3, -4, &x, &z);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(z, -800);
    M3DXVector3 v = VH::Vec3FromCoordinateAndLen(1000, 3, 4);
    EXPECT_EQ(v.x, 600);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 800);
    v = VH::Vec3FromCoordinateAndLen(1000, 0, 0);
    EXPECT_EQ(v, M3DXVector3());
    std::mt19937 gen(3);
    for (int i = 0; i < 300; ++i) {
        int px = static_cast<int>(gen() % 300001) - 150000, pz = static_cast<int>(gen() % 300001) - 150000;
        int len = static_cast<int>(gen() % 20000);
        M3DXVector3 r = VH::Vec3FromCoordinateAndLen(len, px, pz);
        // The allowance grows with the length, from 3 up to 22 for lengths near 20000, because the
        // rounding of the unit vector is scaled up with it.
        ASSERT_NEAR(VH::Distance(r.x, r.z), len, 3 + len / 1000) << px << ", " << pz;
    }
    // Bit for bit the vector normalised in 1.3.12 and scaled with integer division, whatever the
    // coordinates and however long (products past 2^31 wrap).
    auto byDivision = [](int len, int px, int pz) {
        M3DXVector3 n(px, 0, pz);
        n.Normalize();
        // The length of the normalised vector is measured, not assumed to be exactly 4096, as
        // rounding can shift it. It is 0 for the zero vector, which must not reach the division.
        const int dn = VH::Distance(n.x, n.z);
        return dn == 0 ? M3DXVector3() : M3DXVector3(MulWrap(n.x, len) / dn, 0, MulWrap(n.z, len) / dn);
    };
    for (int i = 0; i < 200000; ++i) {
        // The changing shift spreads z over all magnitudes, and each third round sets it to 0 to
        // cover vectors along x. Even rounds take any 32-bit length, negative ones included, to
        // reach the wrapping products.
        const int px = static_cast<int>(gen()), pz = i % 3 == 0 ? 0 : static_cast<int>(gen()) >> (i % 31);
        const int len = i % 2 ? static_cast<int>(gen() % 70000) : static_cast<int>(gen());
        ASSERT_EQ(VH::Vec3FromCoordinateAndLen(len, px, pz), byDivision(len, px, pz)) << len << ": " << px << ", " << pz;
    }
}

TEST(VectorHelper, RayLeavesTheRectangle)
{
    CVectorHelper* helper = new CVectorHelper;
    // The four distances run from the origin to the sides: left is -x, right +x, back -z and front
    // +z. The ray stops at the side it meets first. Sector 1 meets the back at x = 4140 in the
    // wide rectangle, but with right at 2000 it stops there, at z = -2000 x 2.414 = -4828.
    struct Case {
        int dir, left, right, back, front, x, z;
    } cases[] = {
        {0, 10000, 10000, 10000, 10000, 0, -10000},     {4, 1, 2, 3, 4, 2, 0},
        {8, 1, 2, 3, 4, 0, 4},                           {12, 1, 2, 3, 4, -1, 0},
        {2, 10000, 10000, 10000, 10000, 10000, -10000}, {1, 10000, 10000, 10000, 10000, 4140, -10000},
        {1, 10000, 2000, 10000, 10000, 2000, -4828},    {3, 10000, 10000, 2000, 10000, 4828, -2000},
        {6, 9000, 9000, 9000, 3000, 3000, 3000},         {9, 2000, 9000, 9000, 9000, -2000, 4828},
        {13, 9000, 9000, 9000, 9000, -9000, -3726},     {15, 9000, 9000, 9000, 9000, -3726, -9000},
    };
    for (const Case& c : cases) {
        M3DXVector3* p = helper->Vec3FromDirAndRectangle(c.dir, c.left, c.right, c.back, c.front);
        EXPECT_EQ(p->x, c.x) << "dir " << c.dir;
        EXPECT_EQ(p->z, c.z) << "dir " << c.dir;
        EXPECT_GE(p->x, -c.left);
        EXPECT_LE(p->x, c.right);
        EXPECT_GE(p->z, -c.back);
        EXPECT_LE(p->z, c.front);
    }
    // Copied by value, because the next call also answers through a pointer. Sector 16 is out of
    // range and yields the previous answer again, not a point on the rectangle of size 1.
    M3DXVector3 last = *helper->Vec3FromDirAndRectangle(5, 100, 100, 100, 100);
    EXPECT_EQ(*helper->Vec3FromDirAndRectangle(16, 1, 1, 1, 1), last);
    delete helper;
}

TEST(VectorHelper, RootsAndDistance)
{
    EXPECT_EQ(VH::Distance(3, 4), 5);
    EXPECT_EQ(VH::Distance(0, 0), 0);
    // The squares add up to about 2.57e10, far beyond 32 bits, and the root is rounded down.
    EXPECT_EQ(VH::Distance(-135168, 86016), 160215);
    // Roots are rounded down as well, and a negative input gives 0.
    struct Case {
        int v, root;
    } roots[] = {{0, 0}, {1, 1}, {3, 1}, {15, 3}, {16, 4}, {INT_MAX, 46340}, {-4, 0}};
    for (const Case& c : roots)
        EXPECT_EQ(VH::Sqrt(c.v), c.root) << c.v;
}

TEST(VectorHelper, LineIntersections)
{
    // The two points define an endless line, not a segment: y = -512 lies outside them and still
    // gives x = -1024. The order of the points does not matter.
    EXPECT_EQ(VH::CalculateIntersectXByLine(0, 0, 2560, 1280, 512), 1024);
    EXPECT_EQ(VH::CalculateIntersectXByLine(2560, 1280, 0, 0, -512), -1024);
    EXPECT_EQ(VH::CalculateIntersectXByLine(0, 0, 2560, 1280, 640), 1024); // in units of 256
    EXPECT_EQ(VH::CalculateIntersectYByLine(0, 0, 2560, 1280, 2048), 1024);
    EXPECT_EQ(VH::CalculateIntersectYByLine(-2560, 2560, 2560, -2560, 0), 0);
    // Lines parallel to the searched axis, also after the reduction to units of 256.
    EXPECT_EQ(VH::CalculateIntersectXByLine(0, 512, 9000, 512, 100), 0x7FFFFFFF);
    // 512 and 700 both reduce to 2 units of 256, so this slightly slanted line counts as parallel
    // and gives the same marker value as a truly parallel one. Callers must test for it before
    // using the result as a coordinate.
    EXPECT_EQ(VH::CalculateIntersectXByLine(0, 512, 9000, 700, 100), 0x7FFFFFFF);
    EXPECT_EQ(VH::CalculateIntersectYByLine(1024, 0, 1024, 9000, 0), 0x7FFFFFFF);
}

TEST(VectorHelper, ShadowPointsAndBetweenness)
{
    CVectorHelper* helper = new CVectorHelper;
    M3DXVector3 a(0, 0, 0), b(40960, 0, 0);
    // The foot of the perpendicular from c onto the line through a and b is not held within the
    // segment. The side tells where it fell: -1 before a, 0 between the two, 1 beyond b.
    struct Case {
        M3DXVector3 c;
        int footX, side;
    } cases[] = {
        {M3DXVector3(10000, 0, 5000), 10000, 0},
        {M3DXVector3(-5000, 0, 100), -5000, -1},
        {M3DXVector3(50000, 0, -900), 50000, 1},
    };
    for (Case& c : cases) {
        M3DXVector3* foot = helper->CalculateShadowPoint(&a, &b, &c.c);
        EXPECT_EQ(foot->x, c.footX);
        EXPECT_EQ(foot->z, 0);
        EXPECT_EQ(VH::CalculateShadowPointSideInfo(&a, &b, &c.c), c.side) << c.c.x;
    }
    // A slanted line: the foot lies on the line.
    M3DXVector3 s(30000, 0, 30000), p(0, 0, 20000);
    // On the line x = z the foot of (0, 20000) is (10000, 10000), half of the 20000 on each axis.
    // The tolerance covers integer rounding on a slope.
    M3DXVector3* foot = helper->CalculateShadowPoint(&a, &s, &p);
    EXPECT_NEAR(foot->x, 10000, 5);
    EXPECT_NEAR(foot->z, 10000, 5);

    M3DXVector3 left(-100, 0, 0), right(100, 0, 0), mid(0, 0, 0), out(200, 0, 0);
    EXPECT_TRUE(VH::IsPointBetweenTwoPoints(&mid, &left, &right));
    EXPECT_FALSE(VH::IsPointBetweenTwoPoints(&out, &left, &right));
    // In this overload for three vectors the height plays no part: 999 does not spoil the match.
    // Moving x to 11, just past the 10 of the second vector, is enough to turn the answer to
    // false.
    EXPECT_TRUE(VH::DirDiffAbsIn(M3DXVector3(5, 999, -5), M3DXVector3(10, 0, -10), M3DXVector3(0, 0, 0)));
    EXPECT_FALSE(VH::DirDiffAbsIn(M3DXVector3(11, 0, -5), M3DXVector3(10, 0, -10), M3DXVector3(0, 0, 0)));
    delete helper;
}

} // namespace
