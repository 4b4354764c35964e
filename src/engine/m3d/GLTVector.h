#pragma once
// The GLT vectors and quaternions: 16.16 fixed point (65536 = 1.0), laid out as OpenGL ES takes
// GL_FIXED arrays. Plain values; products go through 64-bit intermediates.

#include <cstdint>

class GLTvec3D {
public:
    int32_t x = 0, y = 0, z = 0;

    GLTvec3D() = default;
    GLTvec3D(int32_t ax, int32_t ay, int32_t az) : x(ax), y(ay), z(az) {}

    GLTvec3D operator+(const GLTvec3D& o) const;
    GLTvec3D operator-(const GLTvec3D& o) const;
    GLTvec3D& operator+=(const GLTvec3D& o);
    // Multiplies each component by k taken as 16.16.
    GLTvec3D& operator*=(int32_t k);

    // Sum of the 16.16 squares.
    int32_t Length2() const;
    int32_t Length() const;
    // Scales to length 65536 and returns the old length; a zero or unit vector is left as it is.
    int32_t Normalize();
};

struct GLTquat {
    int32_t x = 0, y = 0, z = 0, w = 0;
};

// 16.16 four-vector used as a quaternion.
struct GLTvec4D : GLTquat {
};

// 1.15 quaternion (32768 = 1.0).
struct GLTquat16 {
    int16_t x = 0, y = 0, z = 0, w = 0;
};

struct GLTvertexUV {
    int32_t u = 0, v = 0;
};
