#pragma once
// The small xorshift generator the sound, the camera and the content tools use for choices of
// their own, so that none of them consumes the match's random sequence. The state must not be 0.
#include <cstdint>

// Advances the state and returns it.
inline uint32_t XorShift32(uint32_t& state)
{
    uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// 0..n inclusive from the state (0 for n <= 0, still advancing it).
inline int XorShift32UpTo(uint32_t& state, int n)
{
    const uint32_t x = XorShift32(state);
    return n <= 0 ? 0 : int(x % uint32_t(n + 1));
}
