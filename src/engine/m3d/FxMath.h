#pragma once
// Scalar helpers under the M3DX types: 20.12 fixed point (4096 = 1.0) computed partly in
// single-precision float and truncated back, 16-bit angle sine and cosine, the arctangent
// index, the memory clears, and the wrap-around integer primitives the fixed-point code uses.
//
// The match depends on 32-bit two's complement wrap of products and sums; the primitives below
// do that arithmetic on unsigned values so it is defined whatever the compiler flags. Float to
// integer conversions truncate toward zero and saturate (NaN gives 0) instead of being undefined.

#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

inline int32_t MulWrap(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t AddWrap(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t SubWrap(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t NegWrap(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
inline int32_t ShlWrap(int32_t a, int s) { return static_cast<int32_t>(static_cast<uint32_t>(a) << s); }
// Keeps the low 32 bits of a wide result.
inline int32_t LowWord(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// The 16.16 product: the 64-bit product shifted down 16, its low 32 bits kept.
inline int32_t Mul16(int32_t a, int32_t b) { return LowWord((static_cast<int64_t>(a) * b) >> 16); }

// The processor's truncating conversion answers INT32_MIN for NaN and for every value out of
// range; only that answer is looked at again, so the common case is one instruction.
inline int32_t FloatToInt(float f)
{
#if defined(__SSE__)
    const int32_t v = _mm_cvtt_ss2si(_mm_set_ss(f));
    if (v != INT32_MIN) [[likely]]
        return v;
    if (f != f)
        return 0;
    return f > 0.0f ? INT32_MAX : INT32_MIN;
#else
    if (f != f)
        return 0;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
#endif
}

inline int32_t DoubleToInt(double d)
{
#if defined(__SSE2__)
    const int32_t v = _mm_cvttsd_si32(_mm_set_sd(d));
    if (v != INT32_MIN) [[likely]]
        return v;
    if (d != d)
        return 0;
    return d > 0.0 ? INT32_MAX : INT32_MIN;
#else
    if (d != d)
        return 0;
    if (d >= 2147483648.0)
        return INT32_MAX;
    if (d <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int32_t>(d);
#endif
}

// 20.12 product and quotient through float, as the engine has always computed them.
inline int32_t FX_MUL(int32_t a, int32_t b) { return FloatToInt((a / 4096.0f) * (b / 4096.0f) * 4096.0f); }
inline int32_t FX_Div(int32_t a, int32_t b) { return FloatToInt((a / 4096.0f) / (b / 4096.0f) * 4096.0f); }
inline int32_t FX_Inv(int32_t a) { return FloatToInt(1.0f / (a / 4096.0f) * 4096.0f); }
// 20.12 square root of a 20.12 value; sqrtf is exact to the last bit on every build.
inline int32_t FX_Sqrt(int32_t a) { return FloatToInt(std::sqrt(a / 4096.0f) * 4096.0f); }

// Sine and cosine of a 65536-step angle, 4096 = 1.0.
int16_t FX_SinIdx(int32_t a);
int16_t FX_CosIdx(int32_t a);
// 65536-step angle of (y, x); 0 for (0, 0), negative angles wrap into the upper half.
uint16_t FX_Atan2Idx(int32_t y, int32_t x);

void MI_CpuClearFast(void* dst, std::size_t n);
void MI_CpuClear8(void* dst, std::size_t n);
void MI_CpuClear16(void* dst, std::size_t n);
void MI_CpuClear32(void* dst, std::size_t n);
void MI_CpuFill8(void* dst, uint8_t value, std::size_t n);
void MI_CpuFill16(void* dst, uint16_t value, std::size_t n);
