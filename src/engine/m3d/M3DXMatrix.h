#pragma once
// The M3DX matrices: 20.12 fixed point, column-major (element (row r, column c) at 4c + r in a
// 4x4, 3c + r in a 4x3), translation in the last column. The 4x4 operations treat the matrix as
// affine: they never read the bottom row and always write 0, 0, 0, 4096 into it. Every element
// of a product is a wrapping 32-bit sum of 32-bit products shifted right by 12 (rounding toward
// minus infinity). Angles are 65536 steps per turn.

#include "engine/m3d/M3DXVector.h"

#include <cstdint>

struct MtxFx44 {
    int32_t m[16] = {};
};

struct MtxFx43 {
    int32_t m[12] = {};
};

MtxFx44* M3DXMatrix_LoadIdentity(MtxFx44* m);
void M3DXMatrix_DefScale(int32_t s, MtxFx44* m);
void M3DXMatrix_DefScale(const M3DXVector3* s, MtxFx44* m);
void M3DXMatrix_DefTranslate(int32_t x, int32_t y, int32_t z, MtxFx44* m);
void M3DXMatrix_DefRotateX(int32_t angle, MtxFx44* m);
void M3DXMatrix_DefRotateY(int32_t angle, MtxFx44* m);
void M3DXMatrix_DefRotateZ(int32_t angle, MtxFx44* m);

// m = m x (the matching definition matrix).
void M3DXMatrix_RotateX(int32_t angle, MtxFx44* m);
void M3DXMatrix_RotateY(int32_t angle, MtxFx44* m);
void M3DXMatrix_RotateZ(int32_t angle, MtxFx44* m);
void M3DXMatrix_Scale(int32_t s, MtxFx44* m);
void M3DXMatrix_Scale(const M3DXVector3* s, MtxFx44* m);
void M3DXMatrix_Translate(int32_t x, int32_t y, int32_t z, MtxFx44* m);

// out = a x b; out may be a or b.
void M3DXMatrix_GetProduct(const MtxFx44* a, const MtxFx44* b, MtxFx44* out);
// m = m x a.
void M3DXMatrix_Mult(const MtxFx44* a, MtxFx44* m);

// Rotation from a 20.12 unit quaternion, translation 0.
void M3DXMatrix_MatrixFromQuaternion(int32_t x, int32_t y, int32_t z, int32_t w, MtxFx44* m);

// out = m applied to the point in (rotation and translation); out may be in.
void M3DXMatrix_TransformVector(const MtxFx44* m, const M3DXVector3* in, M3DXVector3* out);
void M3DXMatrix_TransformVector(const MtxFx44* m, const M3DXVector3_16* in, M3DXVector3_16* out);

// View matrix of a camera at eye looking at target.
void M3DXMatrix_CameraLookAt(const M3DXVector3* eye, const M3DXVector3* target, const M3DXVector3* up, MtxFx44* m);
// Object matrix at pos whose Z axis points from target to pos.
void M3DXMatrix_ObjectLookAt(const M3DXVector3* pos, const M3DXVector3* target, const M3DXVector3* up, MtxFx44* m);

void MTX_MultVec44(const VecFx32* v, const MtxFx44* m, VecFx32* out);
void MTX_MultVec43(const VecFx32* v, const MtxFx43* m, VecFx32* out);
void MTX_LookAt(const VecFx32* eye, const VecFx32* up, const VecFx32* target, MtxFx44* m);
