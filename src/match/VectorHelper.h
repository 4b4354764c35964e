#pragma once
// CVectorHelper: headings and plane geometry of the match. The pitch plane is x along the pitch,
// z across it, y up, in logic units. A heading is either one of 16 sectors (22.5 degrees each,
// clockwise seen from above: 0 towards -z, 4 towards +x, 8 towards +z, 12 towards -x) or a
// 16-bit angle with the same origin and sense (sector n = angle n x 4096). CAIManager creates
// the one helper; almost everything is static, and the two member operations leave their
// result in the helper.

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXVector.h"
#include "match/AIBase.h"

class CVectorHelper : public CAIBase {
public:
    static int DegreeFromDir(int dir);
    // Nearest sector of an angle.
    static int DirFromDegree(int angle);
    // Angle of (x, z); 0 for the zero vector.
    static int DegreeFromCoordinate(int x, int z);
    // Sector of (x, z); 0 for the zero vector.
    static int DirFromCoordinate(int x, int z);

    // b - a brought into -7..8.
    static int DirDiff(int a, int b);
    static bool DirDiffAbsIn(int limit, int a, int b);
    // b - a brought into -0x8000..0x8000.
    static int DegreeDiff(int a, int b);
    static bool DegreeDiffAbsIn(int limit, int a, int b);
    // Abs(DegreeDiff(heading, DegreeFromCoordinate(x, z))) > limit, the same answer, mostly found
    // without the arctangent: the angle between the heading and (x, z) is compared through their
    // dot product, and only an answer within a few steps of the limit measures the angle.
    static bool TurnExceeds(int heading, int x, int z, int limit);
    // Whether a lies between b and c: going up from b to c when clockwise, else on the shorter arc.
    static bool DirBetween(int a, int b, int c, bool clockwise);
    static bool DegreeBetween(int a, int b, int c, bool clockwise);
    static int MidDegree(int a, int b);
    // angle clamped into centre +- limit on the circle.
    static int LimitDegree(int centre, int limit, int angle);
    static int ReflectFromDirAndNormal(int dir, int normal);

    // (x, z) of length len along a sector; nothing is written for a sector outside 0..15.
    static void VecFromDirAndLen(int len, int dir, int* x, int* z);
    static M3DXVector3 Vec3FromDirAndLen(int len, int dir);
    static void VecFromDegreeAndLen(int len, int angle, int* x, int* z);
    static M3DXVector3 Vec3FromDegreeAndLen(int len, int angle);
    // v turned about the y axis by angle.
    static M3DXVector3 Vec3FromVecAndDegree(const M3DXVector3* v, int angle);
    static void VecFromCoordinateAndLen(int len, int x, int z, int* outX, int* outZ);
    static M3DXVector3 Vec3FromCoordinateAndLen(int len, int x, int z);
    // Where the ray from the origin along sector dir leaves the rectangle -left..right (x),
    // -back..front (z). A sector outside 0..15 leaves the previous result.
    M3DXVector3* Vec3FromDirAndRectangle(int dir, int left, int right, int back, int front);

    static int Distance(int x, int z) { return M3DXVector3(x, 0, z).Length(); }
    static int Sqrt(int v);
    // x at which the line through (x1, z1), (x2, z2) reaches z; 0x7FFFFFFF when it runs along x.
    static int CalculateIntersectXByLine(int x1, int z1, int x2, int z2, int z);
    // z at which that line reaches x; 0x7FFFFFFF when it runs along z.
    static int CalculateIntersectYByLine(int x1, int z1, int x2, int z2, int x);

    // Foot of the perpendicular from c on the line a-b.
    M3DXVector3* CalculateShadowPoint(M3DXVector3* a, M3DXVector3* b, M3DXVector3* c);
    // 0 when that foot lies on the segment a-b, 1 when it lies beyond b, -1 when before a.
    static int CalculateShadowPointSideInfo(M3DXVector3* a, M3DXVector3* b, M3DXVector3* c);
    static bool IsPointBetweenTwoPoints(M3DXVector3* p, M3DXVector3* a, M3DXVector3* b);
    // Whether p lies in the box spanned by a and b on the pitch plane.
    static bool DirDiffAbsIn(M3DXVector3 p, M3DXVector3 a, M3DXVector3 b);

    M3DXVector3 m_ShadowPoint;
    M3DXVector3 m_RectanglePoint;
};

// The small heading helpers are asked for many times a tick: they are defined here so that they
// inline.
inline int CVectorHelper::DegreeFromDir(int dir) { return MulWrap(dir, 4096); }

inline int CVectorHelper::DirFromDegree(int angle)
{
    // Floor by shift: a negative angle still gives its nearest sector.
    return (AddWrap(angle, 2048) >> 12) & 15;
}

inline int CVectorHelper::DegreeFromCoordinate(int x, int z)
{
    // The axes are exact; through the arctangent they would land a step off.
    if (x == 0)
        return z > 0 ? 0x8000 : 0;
    if (z == 0)
        return x > 0 ? 0x4000 : 0xC000;
    return (0x8000 - FX_Atan2Idx(x, z)) & 0xFFFF;
}

inline int CVectorHelper::DirDiff(int a, int b)
{
    int d = SubWrap(b, a);
    if (d > 8)
        d -= 16;
    else if (d < -7)
        d += 16;
    return d;
}

inline bool CVectorHelper::DirDiffAbsIn(int limit, int a, int b)
{
    const int d = DirDiff(a, b);
    return (d < 0 ? NegWrap(d) : d) <= limit;
}

inline int CVectorHelper::DegreeDiff(int a, int b)
{
    int d = SubWrap(b, a);
    if (d > 0x8000)
        d -= 0x10000;
    else if (d < -0x8000)
        d += 0x10000;
    return d;
}

inline bool CVectorHelper::DegreeDiffAbsIn(int limit, int a, int b)
{
    const int d = DegreeDiff(a, b);
    return (d < 0 ? NegWrap(d) : d) <= limit;
}

// A measure of the direction last asked (its angle, its length), kept with it: where one caller
// asks about a direction that often has not changed since it last asked (a player's way to the
// ball, a run's heading), it is measured again only when it changed.
template <int (*Measure)(int, int)> class CPlaneMemo {
public:
    int Of(int x, int z)
    {
        // Both measures of the zero vector are 0, which is what the memo starts as.
        if (x != m_iX || z != m_iZ) {
            m_iX = x;
            m_iZ = z;
            m_iValue = Measure(x, z);
        }
        return m_iValue;
    }

private:
    int32_t m_iX = 0, m_iZ = 0, m_iValue = 0;
};
using CAngleMemo = CPlaneMemo<&CVectorHelper::DegreeFromCoordinate>;
using CDistanceMemo = CPlaneMemo<&CVectorHelper::Distance>;

// The direction last asked scaled to the length last asked, kept with both: a run asks its
// velocity along the same heading at the same pace tick after tick.
class CScaleMemo {
public:
    M3DXVector3 Of(int len, int x, int z)
    {
        // A zero length along the zero vector is the zero vector, which is what the memo starts as.
        if (len != m_iLen || x != m_iX || z != m_iZ) {
            m_iLen = len;
            m_iX = x;
            m_iZ = z;
            m_Out = CVectorHelper::Vec3FromCoordinateAndLen(len, x, z);
        }
        return m_Out;
    }

private:
    int32_t m_iLen = 0, m_iX = 0, m_iZ = 0;
    M3DXVector3 m_Out;
};
