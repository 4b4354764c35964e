#pragma once
// OpenGL-ready geometry built once by CM3DDevice2::BuildPrimitive from raw 16-bit vertex data:
// 16.16 positions, optional 16.16 texture coordinates and a 16-bit index list drawn as
// triangles or lines. The pitch lines, adverts, nets and referee cards are display lists; their
// owner keeps them for as long as it draws them.

#include "engine/m3d/GLTVector.h"

#include <cstdint>

class CM3DXDisplayList {
public:
    CM3DXDisplayList() {}
    virtual ~CM3DXDisplayList();
    CM3DXDisplayList(const CM3DXDisplayList&) = delete;
    CM3DXDisplayList& operator=(const CM3DXDisplayList&) = delete;

    uint16_t* m_pIndices = nullptr;
    GLTvec3D* m_pPositions = nullptr;
    GLTvertexUV* m_pUVs = nullptr;  // null: untextured
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    int m_nPrimitiveCount = 0;  // as given; quads count as two triangles each
    int m_nMode = 4;            // 4 GL_TRIANGLES, 1 GL_LINES
};
