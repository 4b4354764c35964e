/*
 * Fixed-point 4x4 matrix arithmetic in 20.12, where 4096 is 1.0. Matrices are column-major:
 * elements 0 to 2, 4 to 6 and 8 to 10 are the axes, 12 to 14 the translation, and the bottom row
 * is 0 0 0 1. The Def functions overwrite their target, while the versions without Def build a
 * temporary with them and multiply it in through M3DXMatrix_Mult. Products are summed in wrapping
 * 32-bit arithmetic and shifted down afterwards.
 */
#include "engine/m3d/M3DXMatrix.h"

#include "engine/m3d/FxMath.h"

namespace {

// Sum of three wrapping 32-bit products.
int32_t Dot3(int32_t a0, int32_t b0, int32_t a1, int32_t b1, int32_t a2, int32_t b2)
{
    // The sum has 24 fraction bits, and callers shift it by 12 once, which loses less than
    // shifting each product. It wraps when the real sum reaches 128, since 128 * 2^24 is 2^31.
    return AddWrap(AddWrap(MulWrap(a0, b0), MulWrap(a1, b1)), MulWrap(a2, b2));
}

void SetBottomRow(MtxFx44* m)
{
    m->m[3] = 0;
    m->m[7] = 0;
    m->m[11] = 0;
    m->m[15] = 4096;
}

} // namespace

MtxFx44* M3DXMatrix_LoadIdentity(MtxFx44* m)
{
    for (int i = 0; i < 16; ++i)
        m->m[i] = 0;
    m->m[0] = m->m[5] = m->m[10] = m->m[15] = 4096;
    return m;
}

void M3DXMatrix_DefScale(int32_t s, MtxFx44* m)
{
    M3DXMatrix_LoadIdentity(m);
    m->m[0] = m->m[5] = m->m[10] = s;
}

void M3DXMatrix_DefScale(const M3DXVector3* s, MtxFx44* m)
{
    M3DXMatrix_LoadIdentity(m);
    m->m[0] = s->x;
    m->m[5] = s->y;
    m->m[10] = s->z;
}

void M3DXMatrix_DefTranslate(int32_t x, int32_t y, int32_t z, MtxFx44* m)
{
    M3DXMatrix_LoadIdentity(m);
    m->m[12] = x;
    m->m[13] = y;
    m->m[14] = z;
}

void M3DXMatrix_DefRotateX(int32_t angle, MtxFx44* m)
{
    int32_t s = M3DXSinIdx(angle), c = M3DXCosIdx(angle);
    M3DXMatrix_LoadIdentity(m);
    // A positive angle turns y towards z.
    m->m[5] = c;
    m->m[6] = s;
    m->m[9] = -s;
    m->m[10] = c;
}

void M3DXMatrix_DefRotateY(int32_t angle, MtxFx44* m)
{
    int32_t s = M3DXSinIdx(angle), c = M3DXCosIdx(angle);
    M3DXMatrix_LoadIdentity(m);
    // A positive angle turns z towards x, so the minus sign sits on the other side than for X and
    // Z.
    m->m[0] = c;
    m->m[2] = -s;
    m->m[8] = s;
    m->m[10] = c;
}

void M3DXMatrix_DefRotateZ(int32_t angle, MtxFx44* m)
{
    int32_t s = M3DXSinIdx(angle), c = M3DXCosIdx(angle);
    M3DXMatrix_LoadIdentity(m);
    // A positive angle turns x towards y.
    m->m[0] = c;
    m->m[1] = s;
    m->m[4] = -s;
    m->m[5] = c;
}

// The rotation goes to the right of m, so it acts on a vector before what m already held. The
// other in-place functions below work the same way.
void M3DXMatrix_RotateX(int32_t angle, MtxFx44* m)
{
    MtxFx44 r;
    M3DXMatrix_DefRotateX(angle, &r);
    M3DXMatrix_Mult(&r, m);
}

void M3DXMatrix_RotateY(int32_t angle, MtxFx44* m)
{
    MtxFx44 r;
    M3DXMatrix_DefRotateY(angle, &r);
    M3DXMatrix_Mult(&r, m);
}

void M3DXMatrix_RotateZ(int32_t angle, MtxFx44* m)
{
    MtxFx44 r;
    M3DXMatrix_DefRotateZ(angle, &r);
    M3DXMatrix_Mult(&r, m);
}

void M3DXMatrix_Scale(int32_t s, MtxFx44* m)
{
    MtxFx44 r;
    M3DXMatrix_DefScale(s, &r);
    M3DXMatrix_Mult(&r, m);
}

void M3DXMatrix_Scale(const M3DXVector3* s, MtxFx44* m)
{
    MtxFx44 r;
    M3DXMatrix_DefScale(s, &r);
    M3DXMatrix_Mult(&r, m);
}

// Moves along m's own axes: if m scales by 2, a translation of 1.0 shifts the result by 2.0.
void M3DXMatrix_Translate(int32_t x, int32_t y, int32_t z, MtxFx44* m)
{
    MtxFx44 t;
    M3DXMatrix_DefTranslate(x, y, z, &t);
    M3DXMatrix_Mult(&t, m);
}

// Computes a * b, so b acts on a vector first. The result is built in a local, which lets out be
// the same matrix as a or b; M3DXMatrix_Mult depends on that. The bottom rows of the inputs are
// taken as 0 0 0 1 and not read.
void M3DXMatrix_GetProduct(const MtxFx44* a, const MtxFx44* b, MtxFx44* out)
{
    const int32_t* A = a->m;
    const int32_t* B = b->m;
    MtxFx44 r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.m[4 * c + row] = Dot3(A[row], B[4 * c], A[4 + row], B[4 * c + 1], A[8 + row], B[4 * c + 2]) >> 12;
    // The translation of a is already in 20.12 and is added after the shift.
    for (int row = 0; row < 3; ++row)
        r.m[12 + row] = AddWrap(A[12 + row], Dot3(A[row], B[12], A[4 + row], B[13], A[8 + row], B[14]) >> 12);
    SetBottomRow(&r);
    *out = r;
}

void M3DXMatrix_Mult(const MtxFx44* a, MtxFx44* m) { M3DXMatrix_GetProduct(m, a, m); }

// Expects a unit quaternion in 20.12. The formula's factor of two is folded into the shift, 11 in
// place of 12. For a quarter turn about z, z and w are 2896: zz is 8386816, which shifts to 4095,
// so M[0] is 1 and M[1] is 4095, and x turns into y to within rounding.
void M3DXMatrix_MatrixFromQuaternion(int32_t x, int32_t y, int32_t z, int32_t w, MtxFx44* m)
{
    int32_t xx = MulWrap(x, x), yy = MulWrap(y, y), zz = MulWrap(z, z);
    int32_t xy = MulWrap(x, y), xz = MulWrap(x, z), yz = MulWrap(y, z);
    int32_t xw = MulWrap(x, w), yw = MulWrap(y, w), zw = MulWrap(z, w);
    int32_t* M = m->m;
    M[0] = 4096 - (AddWrap(yy, zz) >> 11);
    M[5] = 4096 - (AddWrap(xx, zz) >> 11);
    M[10] = 4096 - (AddWrap(xx, yy) >> 11);
    M[1] = AddWrap(xy, zw) >> 11;
    M[4] = SubWrap(xy, zw) >> 11;
    M[2] = SubWrap(xz, yw) >> 11;
    M[8] = AddWrap(xz, yw) >> 11;
    M[6] = AddWrap(yz, xw) >> 11;
    M[9] = SubWrap(yz, xw) >> 11;
    M[12] = M[13] = M[14] = 0;
    SetBottomRow(m);
}

// All three sums are finished before out is written, so out may be the input vector.
void MTX_MultVec44(const VecFx32* v, const MtxFx44* m, VecFx32* out)
{
    const int32_t* M = m->m;
    int32_t x = AddWrap(M[12], Dot3(M[0], v->x, M[4], v->y, M[8], v->z) >> 12);
    int32_t y = AddWrap(M[13], Dot3(M[1], v->x, M[5], v->y, M[9], v->z) >> 12);
    int32_t z = AddWrap(M[14], Dot3(M[2], v->x, M[6], v->y, M[10], v->z) >> 12);
    out->x = x;
    out->y = y;
    out->z = z;
}

// The same for a matrix stored without its bottom row: axes three elements apart, translation at 9
// to 11.
void MTX_MultVec43(const VecFx32* v, const MtxFx43* m, VecFx32* out)
{
    const int32_t* M = m->m;
    int32_t x = AddWrap(M[9], Dot3(M[0], v->x, M[3], v->y, M[6], v->z) >> 12);
    int32_t y = AddWrap(M[10], Dot3(M[1], v->x, M[4], v->y, M[7], v->z) >> 12);
    int32_t z = AddWrap(M[11], Dot3(M[2], v->x, M[5], v->y, M[8], v->z) >> 12);
    out->x = x;
    out->y = y;
    out->z = z;
}

void M3DXMatrix_TransformVector(const MtxFx44* m, const M3DXVector3* in, M3DXVector3* out) { MTX_MultVec44(in, m, out); }

void M3DXMatrix_TransformVector(const MtxFx44* m, const M3DXVector3_16* in, M3DXVector3_16* out)
{
    // Widened to 32 bits, transformed in place and narrowed again on assignment.
    M3DXVector3 v(*in);
    MTX_MultVec44(&v, m, &v);
    *out = v;
}

namespace {

// The three unit axes of a look-at frame: z from target to eye, x = up x z, y = z x x.
void LookAtAxes(const VecFx32* eye, const VecFx32* up, const VecFx32* target, M3DXVector3& ax, M3DXVector3& ay,
                M3DXVector3& az)
{
    // z points from the target back to the eye, so the view direction is -z. Eye and target must
    // differ, or there is no direction to normalise.
    az = M3DXVector3(eye->x, eye->y, eye->z) - M3DXVector3(target->x, target->y, target->z);
    az.Normalize();
    // up must not be parallel to z, since the cross product would then be zero.
    ax.Cross(M3DXVector3(up->x, up->y, up->z), az);
    ax.Normalize();
    // y is derived again from z and x, so up need not be perpendicular to the view direction.
    ay.Cross(az, ax);
    ay.Normalize();
}

} // namespace

// Builds the world-to-camera matrix. The axes lie in the rows, which inverts the rotation, and
// each translation element is minus the eye's distance along that axis, so the eye lands on the
// origin. With the eye at z = 5 looking at the origin, M[14] is -5 and the target ends up at z =
// -5.
void MTX_LookAt(const VecFx32* eye, const VecFx32* up, const VecFx32* target, MtxFx44* m)
{
    M3DXVector3 ax, ay, az;
    LookAtAxes(eye, up, target, ax, ay, az);
    M3DXVector3 e(eye->x, eye->y, eye->z);
    M3DXMatrix_LoadIdentity(m);
    int32_t* M = m->m;
    M[0] = ax.x;
    M[4] = ax.y;
    M[8] = ax.z;
    M[1] = ay.x;
    M[5] = ay.y;
    M[9] = ay.z;
    M[2] = az.x;
    M[6] = az.y;
    M[10] = az.z;
    M[12] = NegWrap(M3DXVector3::Dot(ax, e));
    M[13] = NegWrap(M3DXVector3::Dot(ay, e));
    M[14] = NegWrap(M3DXVector3::Dot(az, e));
}

void M3DXMatrix_CameraLookAt(const M3DXVector3* eye, const M3DXVector3* target, const M3DXVector3* up, MtxFx44* m)
{
    // up and target change places here; the two functions take them in opposite order.
    MTX_LookAt(eye, up, target, m);
}

// Places an object in the world, the reverse of MTX_LookAt: the axes lie in the columns and the
// translation is the position itself. The object's -z side faces the target.
void M3DXMatrix_ObjectLookAt(const M3DXVector3* pos, const M3DXVector3* target, const M3DXVector3* up, MtxFx44* m)
{
    M3DXVector3 ax, ay, az;
    LookAtAxes(pos, up, target, ax, ay, az);
    M3DXMatrix_LoadIdentity(m);
    int32_t* M = m->m;
    M[0] = ax.x;
    M[1] = ax.y;
    M[2] = ax.z;
    M[4] = ay.x;
    M[5] = ay.y;
    M[6] = ay.z;
    M[8] = az.x;
    M[9] = az.y;
    M[10] = az.z;
    M[12] = pos->x;
    M[13] = pos->y;
    M[14] = pos->z;
}
