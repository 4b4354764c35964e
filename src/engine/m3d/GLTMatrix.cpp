/*
 * Builds and multiplies 4x4 matrices of 16.16 numbers for OpenGL ES. The Set methods overwrite the
 * whole matrix, while RotateX, RotateY and RotateZ build a temporary rotation and multiply it on
 * the right, so in a chain of such calls the last one acts on a point first. Each product is
 * formed in 64 bits and shifted back to 16.16 before the terms are summed.
 */
#include "engine/m3d/GLTMatrix.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/GLTMath.h"

namespace {

int64_t Term(int32_t a, int32_t b) { return (static_cast<int64_t>(a) * b) >> 16; }

} // namespace

GLTmatrix::GLTmatrix(const MtxFx44& src)
{
    for (int i = 0; i < 16; ++i)
        m[i] = ShlWrap(src.m[i], 4);
}

void GLTmatrix::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = m[5] = m[10] = m[15] = 65536;
}

void GLTmatrix::SetScale(int32_t x, int32_t y, int32_t z)
{
    SetIdentity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

void GLTmatrix::SetTranslate(int32_t x, int32_t y, int32_t z)
{
    SetIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void GLTmatrix::SetRotateX(int32_t a)
{
    // A quarter turn (a = 1024) gives s = 65536 and c = 0, so column 1 becomes (0, 0, 1) and +y
    // turns to +z.
    int32_t s = GLTSin(a), c = GLTCos(a);
    SetIdentity();
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void GLTmatrix::SetRotateY(int32_t a)
{
    int32_t s = GLTSin(a), c = GLTCos(a);
    SetIdentity();
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void GLTmatrix::SetRotateZ(int32_t a)
{
    int32_t s = GLTSin(a), c = GLTCos(a);
    SetIdentity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void GLTmatrix::RotateX(int32_t a)
{
    GLTmatrix r;
    r.SetRotateX(a);
    *this = *this * r;
}

void GLTmatrix::RotateY(int32_t a)
{
    GLTmatrix r;
    r.SetRotateY(a);
    *this = *this * r;
}

void GLTmatrix::RotateZ(int32_t a)
{
    GLTmatrix r;
    r.SetRotateZ(a);
    *this = *this * r;
}

void GLTmatrix::SetRotate(int32_t degrees, int32_t ax, int32_t ay, int32_t az)
{
    GLTvec3D axis(ax, ay, az);
    axis.Normalize();
    int32_t a = GLTDeg2FixedAngle(degrees);
    int32_t s = GLTSin(a), c = GLTCos(a);
    // Rodrigues' formula with t = 1 - cos. For 90 degrees about z, s and t are 65536 and c is 0,
    // so m[1] = 65536 and m[4] = -65536, as SetRotateZ(1024) gives.
    int32_t t = 65536 - c;
    int32_t x = axis.x, y = axis.y, z = axis.z;
    int32_t txy = Mul16(Mul16(t, x), y);
    int32_t txz = Mul16(Mul16(t, x), z);
    int32_t tyz = Mul16(Mul16(t, y), z);
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = AddWrap(c, Mul16(Mul16(t, x), x));
    m[5] = AddWrap(c, Mul16(Mul16(t, y), y));
    m[10] = AddWrap(c, Mul16(Mul16(t, z), z));
    m[1] = AddWrap(txy, Mul16(s, z));
    m[4] = SubWrap(txy, Mul16(s, z));
    m[2] = SubWrap(txz, Mul16(s, y));
    m[8] = AddWrap(txz, Mul16(s, y));
    m[6] = AddWrap(tyz, Mul16(s, x));
    m[9] = SubWrap(tyz, Mul16(s, x));
    m[15] = 65536;
}

GLTmatrix GLTmatrix::operator*(const GLTmatrix& o) const
{
    GLTmatrix r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[4 * c + row] = LowWord(Term(m[row], o.m[4 * c]) + Term(m[4 + row], o.m[4 * c + 1]) +
                                       Term(m[8 + row], o.m[4 * c + 2]) + Term(m[12 + row], o.m[4 * c + 3]));
    return r;
}

void GLTmatrix::Mul(const GLTvec3D& v, GLTvec3D& out) const
{
    // The three sums are complete before out is written, so v and out may be the same vector. The
    // translation is added unshifted because the point's fourth component counts as 1.
    int32_t x = LowWord(Term(m[0], v.x) + Term(m[4], v.y) + Term(m[8], v.z) + m[12]);
    int32_t y = LowWord(Term(m[1], v.x) + Term(m[5], v.y) + Term(m[9], v.z) + m[13]);
    int32_t z = LowWord(Term(m[2], v.x) + Term(m[6], v.y) + Term(m[10], v.z) + m[14]);
    out.x = x;
    out.y = y;
    out.z = z;
}
