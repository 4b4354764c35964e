/*
 * Does fixed-point vector arithmetic, with 4096 as 1.0, on 32-bit and 16-bit components, plus a
 * quaternion blend and angle wrappers. Cross products and 3D normalising run in float and return
 * to integers, while the 2D normalise and the blend stay in integers. Shadow and reflexion are
 * both derived from the projection. Operations on two vectors finish their arithmetic before
 * writing the target, so an operand may also be the target.
 */
#include "engine/m3d/M3DXVector.h"

#include "engine/m3d/FxMath.h"

#include <cmath>

// ---- float-based helpers ----

void VEC_CrossProduct(const VecFx32* a, const VecFx32* b, VecFx32* out)
{
    float ax = static_cast<float>(a->x), ay = static_cast<float>(a->y), az = static_cast<float>(a->z);
    float bx = static_cast<float>(b->x), by = static_cast<float>(b->y), bz = static_cast<float>(b->z);
    // Both factors carry a scale of 4096, so one division restores it: unit x cross unit y gives z
    // = 4096 * 4096 / 4096 = 4096.
    int32_t x = FloatToInt((ay * bz - az * by) / 4096.0f);
    int32_t y = FloatToInt((az * bx - ax * bz) / 4096.0f);
    int32_t z = FloatToInt((ax * by - ay * bx) / 4096.0f);
    out->x = x;
    out->y = y;
    out->z = z;
}

int32_t VEC_Fx16Mag(const VecFx16* v)
{
    return FloatToInt(VEC_MagF(static_cast<float>(v->x), static_cast<float>(v->y), static_cast<float>(v->z)));
}

void VEC_Fx16Normalize(const VecFx16* in, VecFx16* out)
{
    float x = static_cast<float>(in->x), y = static_cast<float>(in->y), z = static_cast<float>(in->z);
    float len = VEC_MagF(x, y, z);
    // A zero vector has no direction, and going on would divide by zero.
    if (len == 0.0f) {
        *out = *in;
        return;
    }
    out->x = static_cast<int16_t>(FloatToInt(x * 4096.0f / len));
    out->y = static_cast<int16_t>(FloatToInt(y * 4096.0f / len));
    out->z = static_cast<int16_t>(FloatToInt(z * 4096.0f / len));
}

// ---- M3DXVector3 ----

M3DXVector3::M3DXVector3(const M3DXVector3_16& v) : VecFx32{v.x, v.y, v.z} {}

M3DXVector3& M3DXVector3::operator=(const M3DXVector3_16& v)
{
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}

void M3DXVector3::Cross(const M3DXVector3& a, const M3DXVector3& b) { VEC_CrossProduct(&a, &b, this); }

// The top is 4095, so a positive unit axis loses one step while -4096 passes unchanged.
static int32_t ClampFX10(int32_t v) { return v < -4096 ? -4096 : (v > 4095 ? 4095 : v); }

void M3DXVector3::ClampToFX10()
{
    Normalize();
    x = ClampFX10(x);
    y = ClampFX10(y);
    z = ClampFX10(z);
}

void M3DXVector3::MinMax(const M3DXVector3& a, const M3DXVector3& b, M3DXVector3& outMin, M3DXVector3& outMax)
{
    M3DXVector3 lo(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
    M3DXVector3 hi(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
    outMin = lo;
    outMax = hi;
}

void M3DXVector3::GetRotationFromDirection(const M3DXVector3& d)
{
    // FX_Sqrt returns 64 times the plain integer root, which the shift removes: x = 3000, z = 4000
    // gives 5000. The sum of squares must fit in 31 bits.
    int32_t flat = FX_Sqrt(AddWrap(MulWrap(d.x, d.x), MulWrap(d.z, d.z))) >> 6;
    int32_t pitch = FX_Atan2Idx(d.y, flat);
    int32_t yaw = FX_Atan2Idx(d.x, d.z);
    x = pitch;
    y = yaw;
    z = 0;
}

void M3DXVector3::GetProjection(const M3DXVector3& a, const M3DXVector3& b)
{
    M3DXVector3 n = b;
    n.Normalize();
    // With n at length 4096, d is the signed length of a along b. For a = (4096, 4096, 0) and b =
    // (8192, 0, 0), d is 4096 and the result (4096, 0, 0). A zero b gives a zero projection.
    int32_t d = Dot(a, n);
    *this = n * d / 4096;
}

void M3DXVector3::GetShadow(const M3DXVector3& a, const M3DXVector3& b)
{
    M3DXVector3 p;
    p.GetProjection(a, b);
    *this = a - p;
}

void M3DXVector3::GetReflexion(const M3DXVector3& a, const M3DXVector3& b)
{
    M3DXVector3 p;
    p.GetProjection(a, b);
    *this = p * 2 - a;
}

// ---- M3DXVector3_16 ----

M3DXVector3_16::M3DXVector3_16(const M3DXVector3& v)
    : VecFx16{static_cast<int16_t>(v.x), static_cast<int16_t>(v.y), static_cast<int16_t>(v.z)}
{
}

M3DXVector3_16& M3DXVector3_16::operator=(const M3DXVector3& v)
{
    x = static_cast<int16_t>(v.x);
    y = static_cast<int16_t>(v.y);
    z = static_cast<int16_t>(v.z);
    return *this;
}

void M3DXVector3_16::Normalize() { VEC_Fx16Normalize(this, this); }

void M3DXVector3_16::ClampToFX10()
{
    Normalize();
    x = static_cast<int16_t>(ClampFX10(x));
    y = static_cast<int16_t>(ClampFX10(y));
    z = static_cast<int16_t>(ClampFX10(z));
}

// ---- 2D and quaternion ----

void M3DXVector2::Normalize()
{
    int32_t len = FX_Sqrt(AddWrap(MulWrap(x, x), MulWrap(y, y)));
    if (len == 0)
        return;
    // 262144 is 4096 * 64, the 64 cancelling the root's scale. The product fits 32 bits for
    // components from -8192 to 8191.
    x = MulWrap(x, 262144) / len;
    y = MulWrap(y, 262144) / len;
}

M3DXVector2_16& M3DXVector2_16::operator=(const M3DXVector2& v)
{
    x = static_cast<int16_t>(v.x);
    y = static_cast<int16_t>(v.y);
    return *this;
}

static int32_t BlendComponent(int32_t a, int32_t b, int32_t t)
{
    if (a == b)
        return a;
    // Times 4 turns 1024ths into 4096ths, so t = 256 weighs a by 3072 and b by 1024.
    return AddWrap(FX_MUL((1024 - t) * 4, a), FX_MUL(t * 4, b));
}

void M3DXVector4::SlerpFast(const M3DXVector4& q1, const M3DXVector4& q2, int32_t t)
{
    M3DXVector4 r(BlendComponent(q1.x, q2.x, t), BlendComponent(q1.y, q2.y, t), BlendComponent(q1.z, q2.z, t),
                  BlendComponent(q1.w, q2.w, t));
    *this = r;
}

// The mask also folds negative angles into one turn: -16384 becomes 49152.
int32_t M3DXSinIdx(int32_t a) { return FX_SinIdx(a & 0xFFFF); }
int32_t M3DXCosIdx(int32_t a) { return FX_CosIdx(a & 0xFFFF); }
