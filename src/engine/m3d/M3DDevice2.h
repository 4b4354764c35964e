#pragma once
// The one 3D device of the program, created by CGame::Initialize and owned by CGame for the
// whole run. A thin layer over OpenGL ES 1.x that speaks the engine's 20.12 types: three stored
// transforms (world, view, texture), fixed-point pushes onto the model-view stack, the few
// render states the game switches, texture binding with the right blending, display lists built
// from raw vertex arrays, and the on-screen test of a world point. Meshes, skinned meshes, the
// goal nets and the match renderers draw through it. The on-screen test measures against the
// screen size its owner sets (480 x 320 until told otherwise).

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"

#include <cstdint>

class CM3DTexture2;
class CM3DXDisplayList;
class CPlayerSkin;

enum M3DTRANSFORMSTATETYPE {
    M3DTS_WORLD = 0,
    M3DTS_VIEW = 1,
    M3DTS_TEXTURE = 2,
};

enum M3DRENDERSTATETYPE {
    M3DRS_ZENABLE = 0,     // 1 on, 0 off
    M3DRS_CULLMODE = 13,   // 0 off, 1 cull front faces, 2 cull back faces
};

enum M3DPRIMITIVETYPE {
    M3DPT_LINELIST = 2,
    M3DPT_LINESTRIP = 3,
    M3DPT_TRIANGLELIST = 4,
    M3DPT_TRIANGLESTRIP = 5,
    M3DPT_QUADLIST = 7,
    M3DPT_QUADSTRIP = 8,
};

// Vertex formats BuildPrimitive reads; every component is 16-bit, coordinates in 1/4096 units
// and texture coordinates 0..4096 for 0..1.
enum M3DVERTEXFORMAT {
    M3DFMT_XYZ_COLOUR = 0x42,  // 12 bytes: x, y, z, then a colour that is ignored
    M3DFMT_XYZ_N_UV = 0x112,   // 16 bytes: x, y, z, normal (ignored), u, v
    M3DFMT_XYZ_UV = 0x102,     // 10 bytes: x, y, z, u, v
};

// Outside-screen bits of TestPositionVisibility.
enum {
    M3DVIS_LEFT = 1,
    M3DVIS_RIGHT = 2,
    M3DVIS_TOP = 4,
    M3DVIS_BOTTOM = 8,
    M3DVIS_NEAR = 16,
    M3DVIS_FAR = 32,
};

class CM3DDevice2 {
public:
    CM3DDevice2();
    virtual ~CM3DDevice2() {}
    CM3DDevice2(const CM3DDevice2&) = delete;
    CM3DDevice2& operator=(const CM3DDevice2&) = delete;

    // World is also loaded as the OpenGL model-view matrix and texture as the texture matrix;
    // view is only stored (the camera loads its own).
    void SetTransform(int type, const MtxFx44* m);
    void GetTransform(int type, MtxFx44* m) const;
    void SetRenderState(int state, int value);
    // Binds the texture (0 for null), blending on for a texture with alpha and off otherwise.
    void SetTexture(int stage, CM3DTexture2* texture);
    void SetTexturePal(CPlayerSkin* skin) { m_pPlayerSkin = skin; }
    // The screen TestPositionVisibility measures against, in pixels.
    void SetScreenSize(int width, int height)
    {
        m_nScreenWidth = width;
        m_nScreenHeight = height;
    }
    CPlayerSkin* GetTexturePal() const { return m_pPlayerSkin; }

    // Each pushes the model-view matrix and multiplies it; PopMatrix(n) undoes n of them.
    void PushAndRotateX(int angle);
    void PushAndRotateY(int angle);
    void PushAndRotateZ(int angle);
    void PushAndScale(const M3DXVector3* s);
    void PushAndTranslate(const M3DXVector3* t);
    void PushAndMultWorldMatrix(const MtxFx44* m);
    void PopMatrix(int n);
    int PushAndGetWorldMatrix() { return 0; }

    int DrawPrimitive() { return int(0x80004005); }
    // Fills a new display list from count primitives of the given type in the given vertex
    // format. 0, or 0x80004005 for a primitive type or vertex format it does not know.
    int BuildPrimitive(CM3DXDisplayList* list, int type, int unused, int primitiveCount, int formatCode,
                       const void* vertices);
    int DrawDisplayList(CM3DXDisplayList* list, int unused = 0);

    void TransformVectorToViewWorldSpace(const MtxFx44* m, const M3DXVector3* in, M3DXVector3* out);
    // Projects a world point through the stored view transform: 1 when it lies in front of the
    // camera (flags then tell whether it is off screen), 0 when too near, behind or too far.
    int TestPositionVisibility(const M3DXVector3* world, M3DXVector3* screen, unsigned long* flags);
    int TestPositionVisibility(const MtxFx44* m, const M3DXVector3* world, M3DXVector3* screen, unsigned long* flags);
    // View x world.
    void GetCurrentPipeLineMatrix(MtxFx44* out) const;

private:
    int Project(const M3DXVector3& v, M3DXVector3* screen, unsigned long* flags);

    MtxFx44 m_Transform[3] = {};
    CPlayerSkin* m_pPlayerSkin = nullptr;
    int m_nScreenWidth = 480;
    int m_nScreenHeight = 320;
};
