#pragma once
// CMatchRandom: the match's own random sequence. Every draw the match logic makes (the players'
// choices, the pools, the placements, the referee) comes from the one generator the match
// context owns, so a match depends on its seed and its inputs alone, whatever else the program
// draws, draws or does not draw. The numbers are those of the C library's rand() after
// srand(seed) (the additive feedback generator with 31 words of state), so a seed gives the
// same sequence it always gave.

#include <cstdint>

class CMatchRandom {
public:
    static constexpr int kMax = 0x7FFFFFFF;

    CMatchRandom() { Seed(1); }

    void Seed(uint32_t seed);
    // The next number, 0..kMax.
    int Next();
    // 0..n inclusive (n..0 for a negative n).
    int Random(int n) { return Random(0, n); }
    // a..b inclusive, in either order.
    int Random(int a, int b);

private:
    static constexpr int kWords = 31;
    static constexpr int kSeparation = 3;

    int32_t m_State[kWords] = {};
    int m_Front = 0;
    int m_Rear = 0;
};

// A draw from a sequence that may not be wired yet (a part tested alone): without one, the lower
// end of the range.
inline int MatchRandom(CMatchRandom* random, int n) { return random ? random->Random(n) : (n < 0 ? n : 0); }
inline int MatchRandom(CMatchRandom* random, int a, int b)
{
    return random ? random->Random(a, b) : (a < b ? a : b);
}
