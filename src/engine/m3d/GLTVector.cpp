/*
 * Does component-wise 16.16 vector arithmetic, with Normalize building on Length and Length on
 * Length2.
 */
#include "engine/m3d/GLTVector.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/GLTMath.h"

GLTvec3D GLTvec3D::operator+(const GLTvec3D& o) const { return GLTvec3D(AddWrap(x, o.x), AddWrap(y, o.y), AddWrap(z, o.z)); }
GLTvec3D GLTvec3D::operator-(const GLTvec3D& o) const { return GLTvec3D(SubWrap(x, o.x), SubWrap(y, o.y), SubWrap(z, o.z)); }
GLTvec3D& GLTvec3D::operator+=(const GLTvec3D& o) { return *this = *this + o; }

GLTvec3D& GLTvec3D::operator*=(int32_t k)
{
    x = Mul16(x, k);
    y = Mul16(y, k);
    z = Mul16(z, k);
    return *this;
}

int32_t GLTvec3D::Length2() const { return AddWrap(AddWrap(Mul16(x, x), Mul16(y, y)), Mul16(z, z)); }

int32_t GLTvec3D::Length() const
{
    int32_t l2 = Length2();
    return l2 == 0 ? 0 : GLTSqrt(l2);
}

int32_t GLTvec3D::Normalize()
{
    int32_t len = Length();
    if (len == 0 || len == 65536)
        return len;
    // For (3, 4, 0) the length is 327680 and k truncates to 13107, so the result is (39321, 52428,
    // 0), a hair under unit length.
    int32_t k = GLTDiv(65536, len);
    x = Mul16(k, x);
    y = Mul16(k, y);
    z = Mul16(k, z);
    return len;
}
