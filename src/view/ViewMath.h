#pragma once
// Small numeric helpers the drawing and camera files of the view share.

#include <cstdint>

namespace viewmath {

// A real number in the 16.16 fixed point of the drawing device, rounded half away from zero.
constexpr int32_t Fx(double v) { return int32_t(v * 65536.0 + (v >= 0 ? 0.5 : -0.5)); }

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace viewmath
