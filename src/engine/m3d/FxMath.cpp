#include "engine/m3d/FxMath.h"

#include <cmath>
#include <cstring>

// The library calls below read their argument through a volatile so that the compiler never
// folds them at build time with its own (differently rounded) arithmetic: every build then
// takes the same C library result.

int16_t FX_SinIdx(int32_t a)
{
    volatile float x = static_cast<float>(a) * 3.1415927f * 2.0f * (1.0f / 65536.0f);
    return static_cast<int16_t>(FloatToInt(std::sin(static_cast<float>(x)) * 4096.0f));
}

int16_t FX_CosIdx(int32_t a)
{
    volatile float x = static_cast<float>(a) * 3.1415927f * 2.0f * (1.0f / 65536.0f);
    return static_cast<int16_t>(FloatToInt(std::cos(static_cast<float>(x)) * 4096.0f));
}

uint16_t FX_Atan2Idx(int32_t y, int32_t x)
{
    if (y == 0 && x == 0)
        return 0;
    volatile double vy = static_cast<double>(y);
    volatile double vx = static_cast<double>(x);
    // The divisor lies just above 2 pi, so exact quarter turns land one step low.
    return static_cast<uint16_t>(DoubleToInt(std::atan2(vy, vx) * 65536.0 / 6.2831854820251465));
}

void MI_CpuClearFast(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuClear8(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuClear16(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuClear32(void* dst, std::size_t n) { std::memset(dst, 0, n); }
void MI_CpuFill8(void* dst, uint8_t value, std::size_t n) { std::memset(dst, value, n); }
// Fills bytes with the low byte of value, not 16-bit words.
void MI_CpuFill16(void* dst, uint16_t value, std::size_t n) { std::memset(dst, static_cast<uint8_t>(value), n); }
