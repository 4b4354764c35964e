#pragma once
// The M3DX vectors: 20.12 fixed point (4096 = 1.0), the type that carries every position and
// direction of the match and every vertex, bone and key frame of the 3D engine. Plain values,
// copied member-wise. Length, dot and cross products go through single-precision float and are
// truncated back (the VEC_ helpers at the bottom); everything else is integer arithmetic with
// 32-bit wrap.

#include "engine/m3d/FxMath.h"

#include <cmath>
#include <cstdint>

struct VecFx32 {
    int32_t x = 0, y = 0, z = 0;
};

struct VecFx16 {
    int16_t x = 0, y = 0, z = 0;
};

class M3DXVector3_16;

class M3DXVector3 : public VecFx32 {
public:
    M3DXVector3() : VecFx32{0, 0, 0} {}
    M3DXVector3(int32_t ax, int32_t ay, int32_t az) : VecFx32{ax, ay, az} {}
    M3DXVector3(const M3DXVector3_16& v);
    M3DXVector3& operator=(const M3DXVector3_16& v);

    // Defined below: the match calls these many times a tick, so they must inline.
    M3DXVector3 operator+(const M3DXVector3& o) const;
    M3DXVector3 operator-(const M3DXVector3& o) const;
    M3DXVector3 operator-() const;
    M3DXVector3& operator+=(const M3DXVector3& o);
    M3DXVector3& operator-=(const M3DXVector3& o);
    M3DXVector3 operator*(int32_t k) const;
    M3DXVector3& operator*=(int32_t k);
    M3DXVector3 operator/(int32_t k) const;
    M3DXVector3& operator/=(int32_t k);
    M3DXVector3 operator>>(int s) const;
    M3DXVector3& operator>>=(int s);
    bool operator==(const M3DXVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const M3DXVector3& o) const { return !(*this == o); }

    static int32_t Dot(const M3DXVector3& a, const M3DXVector3& b);
    // this = (a x b) / 4096.
    void Cross(const M3DXVector3& a, const M3DXVector3& b);
    int32_t Length() const;
    // Scales to length 4096; a zero vector is left as it is.
    void Normalize();
    // Normalize, then clamp each component to -4096..4095 so it fits 1.3.12.
    void ClampToFX10();
    static void MinMax(const M3DXVector3& a, const M3DXVector3& b, M3DXVector3& outMin, M3DXVector3& outMax);
    // x = pitch, y = yaw (65536-step angles) of direction d, z = 0.
    void GetRotationFromDirection(const M3DXVector3& d);
    // Projection of a on b's direction, a minus it, and twice it minus a.
    void GetProjection(const M3DXVector3& a, const M3DXVector3& b);
    void GetShadow(const M3DXVector3& a, const M3DXVector3& b);
    void GetReflexion(const M3DXVector3& a, const M3DXVector3& b);
};

// 16-bit form used in vertex formats: from 32 bits keeps the low 16 bits of each component.
class M3DXVector3_16 : public VecFx16 {
public:
    M3DXVector3_16() : VecFx16{0, 0, 0} {}
    M3DXVector3_16(int16_t ax, int16_t ay, int16_t az) : VecFx16{ax, ay, az} {}
    M3DXVector3_16(const M3DXVector3& v);
    M3DXVector3_16& operator=(const M3DXVector3& v);

    void Normalize();
    void ClampToFX10();
};

class M3DXVector2 {
public:
    int32_t x = 0, y = 0;

    M3DXVector2() = default;
    M3DXVector2(int32_t ax, int32_t ay) : x(ax), y(ay) {}
    // Scales to length 4096; a zero vector is left as it is.
    void Normalize();
};

class M3DXVector2_16 {
public:
    int16_t x = 0, y = 0;

    M3DXVector2_16() = default;
    M3DXVector2_16(int16_t ax, int16_t ay) : x(ax), y(ay) {}
    M3DXVector2_16& operator=(const M3DXVector2& v);
};

// 20.12 quaternion, w last.
class M3DXVector4 {
public:
    int32_t x = 0, y = 0, z = 0, w = 0;

    M3DXVector4() = default;
    M3DXVector4(int32_t ax, int32_t ay, int32_t az, int32_t aw) : x(ax), y(ay), z(az), w(aw) {}
    // Linear blend of two key-frame rotations, t in 1024ths (0..1024), no renormalisation.
    // Components equal in both inputs are copied so a constant channel never drifts.
    void SlerpFast(const M3DXVector4& q1, const M3DXVector4& q2, int32_t t);
};

// Sine and cosine of a 65536-step angle (cut to 16 bits), 4096 = 1.0.
int32_t M3DXSinIdx(int32_t a);
int32_t M3DXCosIdx(int32_t a);

// The float helpers are built without contraction (see FxMath.h), so inlined they give the
// same bits as anywhere else.
inline float VEC_MagF(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

inline int32_t VEC_DotProduct(const VecFx32* a, const VecFx32* b)
{
    float s = static_cast<float>(a->x) * static_cast<float>(b->x) + static_cast<float>(a->y) * static_cast<float>(b->y) +
              static_cast<float>(a->z) * static_cast<float>(b->z);
    return FloatToInt(s / 4096.0f);
}

void VEC_CrossProduct(const VecFx32* a, const VecFx32* b, VecFx32* out);

inline int32_t VEC_Mag(const VecFx32* v)
{
    return FloatToInt(VEC_MagF(static_cast<float>(v->x), static_cast<float>(v->y), static_cast<float>(v->z)));
}

inline void VEC_Normalize(const VecFx32* in, VecFx32* out)
{
    float x = static_cast<float>(in->x), y = static_cast<float>(in->y), z = static_cast<float>(in->z);
    float len = VEC_MagF(x, y, z);
    if (len == 0.0f) {
        *out = *in;
        return;
    }
    out->x = FloatToInt(x * 4096.0f / len);
    out->y = FloatToInt(y * 4096.0f / len);
    out->z = FloatToInt(z * 4096.0f / len);
}

int32_t VEC_Fx16Mag(const VecFx16* v);
void VEC_Fx16Normalize(const VecFx16* in, VecFx16* out);

inline M3DXVector3 M3DXVector3::operator+(const M3DXVector3& o) const { return M3DXVector3(AddWrap(x, o.x), AddWrap(y, o.y), AddWrap(z, o.z)); }
inline M3DXVector3 M3DXVector3::operator-(const M3DXVector3& o) const { return M3DXVector3(SubWrap(x, o.x), SubWrap(y, o.y), SubWrap(z, o.z)); }
inline M3DXVector3 M3DXVector3::operator-() const { return M3DXVector3(NegWrap(x), NegWrap(y), NegWrap(z)); }
inline M3DXVector3& M3DXVector3::operator+=(const M3DXVector3& o) { return *this = *this + o; }
inline M3DXVector3& M3DXVector3::operator-=(const M3DXVector3& o) { return *this = *this - o; }
inline M3DXVector3 M3DXVector3::operator*(int32_t k) const { return M3DXVector3(MulWrap(x, k), MulWrap(y, k), MulWrap(z, k)); }
inline M3DXVector3& M3DXVector3::operator*=(int32_t k) { return *this = *this * k; }
inline M3DXVector3 M3DXVector3::operator/(int32_t k) const { return M3DXVector3(x / k, y / k, z / k); }
inline M3DXVector3& M3DXVector3::operator/=(int32_t k) { return *this = *this / k; }
inline M3DXVector3 M3DXVector3::operator>>(int s) const { return M3DXVector3(x >> s, y >> s, z >> s); }
inline M3DXVector3& M3DXVector3::operator>>=(int s) { return *this = *this >> s; }
inline int32_t M3DXVector3::Dot(const M3DXVector3& a, const M3DXVector3& b) { return VEC_DotProduct(&a, &b); }
inline int32_t M3DXVector3::Length() const { return VEC_Mag(this); }
inline void M3DXVector3::Normalize() { VEC_Normalize(this, this); }
