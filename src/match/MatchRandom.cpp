/*
 * Runs an additive feedback generator over a ring of 31 words: Seed fills and stirs the ring, Next
 * advances it and Random folds a draw into a range.
 */
#include "match/MatchRandom.h"

void CMatchRandom::Seed(uint32_t seed)
{
    // A zero word stays zero through the recurrence below, so seed 0 gives the sequence of seed 1.
    if (seed == 0)
        seed = 1;
    m_State[0] = int32_t(seed);
    int32_t word = int32_t(seed);
    for (int i = 1; i < kWords; ++i) {
        // 16807 x word mod (2^31 - 1), without overflowing 31 bits.
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        word = int32_t(16807 * lo - 2836 * hi);
        if (word < 0)
            word += 2147483647;
        m_State[i] = word;
    }
    m_Front = kSeparation;
    m_Rear = 0;
    for (int i = 0; i < kWords * 10; ++i)
        Next();
}

int CMatchRandom::Next()
{
    // Added unsigned, so that the sum wraps instead of overflowing.
    const uint32_t value = uint32_t(m_State[m_Front]) + uint32_t(m_State[m_Rear]);
    m_State[m_Front] = int32_t(value);
    if (++m_Front >= kWords)
        m_Front = 0;
    if (++m_Rear >= kWords)
        m_Rear = 0;
    // Dropping the lowest bit leaves 31 bits, 0..kMax.
    return int(value >> 1);
}

int CMatchRandom::Random(int a, int b)
{
    // Equal bounds use up no draw, so the sequence does not move on.
    if (a == b)
        return a;
    // Widened so that bounds far apart cannot overflow the span.
    const int64_t low = a < b ? a : b;
    // For 5 and 2, low is 2 and the span 3, so the remainder by 4 gives 2..5.
    const int64_t span = a < b ? int64_t(b) - a : int64_t(a) - b;
    return int(low + Next() % (span + 1));
}
