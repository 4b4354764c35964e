#pragma once
// CFMath: the 2D math helper of the software rasteriser. A sine table of 4096 units per turn
// (4096 = 1.0), a reciprocal table for division by small integers without a divide, floor
// division, rotation of a 2D point and a 48-bit linear congruential generator. The global data
// holder creates one for the whole run (the reciprocal table is 16 KB per object).
//
// Math: plain helpers used across the program; Math::Random draws from the C library
// generator, so the same srand seed gives the same sequence.

#include <cstdint>

class CFMath {
public:
    struct Point2D {
        int32_t x = 0, y = 0;
    };

    CFMath();
    virtual ~CFMath();

    // floor(4096 x sin(i x pi / 2048)), i = 0..1024: a quarter wave.
    static const uint16_t m_sinTable[1025];

    static int Sin(int a);
    static int Cos(int a);
    // out = p turned about c by angle (4096 per turn).
    static void Rotate(Point2D& out, const Point2D& p, const Point2D& c, int angle);
    // Quotient and remainder rounded toward minus infinity; b > 0.
    static void FloorDivMod(int a, int b, int& q, int& r);
    // a / b truncated toward zero by a reciprocal multiply; 0 < b <= 4096.
    int FastDiv(int a, int b) const;

    void SetRandomSeed(unsigned long long s);
    int NextRandom(int bits);

    // reciprocal[0] = 0xFFFFFFFF, reciprocal[i] = floor(0xFFFFFFFF / i).
    uint32_t m_reciprocal[4097] = {};
    uint64_t m_randomState = 0;
};

namespace Math {

// A value between 0 and n inclusive, whatever n's sign.
int Random(int n);
// A value between lo and hi inclusive, in either order.
int Random(int lo, int hi);
int abs(int v);

} // namespace Math
