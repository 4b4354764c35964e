#pragma once
// The GLT scalar helpers: 16.16 fixed point (65536 = 1.0), the format OpenGL ES receives through
// its fixed-point entry points. Angles are 4096 steps per turn; camera angles are degrees as
// 16.16. Everything is integer arithmetic with 64-bit intermediates; nothing here uses floats.

#include <cstdint>

// sin(2 pi i / 4096) x 65536 rounded, i = 0..1024: the first quarter turn.
extern const int32_t GLT_TSIN[1025];
// asin(i / 1023) in degrees as 16.16, rounded, i = 0..1023 (for the camera's arcsine).
extern const int32_t kASinTable[1024];
// 65536 / i rounded for i = 1..511, 0 elsewhere.
extern const int32_t GLT_INVERSE_INT[1024];

// 16.16 sine and cosine of a 4096-step angle.
int32_t GLTSin(int32_t a);
int32_t GLTCos(int32_t a);
// ((int64)a << 16) / b truncated, low 32 bits; b must not be 0.
int32_t GLTDiv(int32_t a, int32_t b);
int32_t GLTInv(int32_t a);
// 16.16 square root, bit by bit on the unsigned value (precision drops for large inputs).
int32_t GLTSqrt(int32_t a);
// 16.16 degrees to a 4096-step angle.
int32_t GLTDeg2FixedAngle(int32_t degrees);
