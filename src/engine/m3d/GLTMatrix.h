#pragma once
// The GLT matrix: 16.16 fixed point, 4x4 column-major (translation in elements 12..14), the
// form glLoadMatrixx and glMultMatrixx take. Unlike the M3DX matrices all 16 elements take part
// in products. Rotation angles are 4096 steps per turn; SetRotate takes 16.16 degrees.

#include "engine/m3d/GLTVector.h"
#include "engine/m3d/M3DXMatrix.h"

#include <cstdint>

class GLTmatrix {
public:
    int32_t m[16] = {};

    GLTmatrix() = default;
    // A 20.12 matrix widened to 16.16 (every element shifted left by 4).
    explicit GLTmatrix(const MtxFx44& src);

    void SetIdentity();
    void SetScale(int32_t x, int32_t y, int32_t z);
    void SetTranslate(int32_t x, int32_t y, int32_t z);
    void SetRotateX(int32_t a);
    void SetRotateY(int32_t a);
    void SetRotateZ(int32_t a);
    // this = this x rotation.
    void RotateX(int32_t a);
    void RotateY(int32_t a);
    void RotateZ(int32_t a);
    // Rotation by 16.16 degrees about the axis (x, y, z), which need not be unit length.
    void SetRotate(int32_t degrees, int32_t x, int32_t y, int32_t z);

    GLTmatrix operator*(const GLTmatrix& o) const;
    // out = this applied to the point v (3x3 part and translation).
    void Mul(const GLTvec3D& v, GLTvec3D& out) const;
};
