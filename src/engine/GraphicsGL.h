#pragma once
#include "engine/Graphics.h"
#include "engine/m3d/GLTVector.h"

#include <cstdint>

class CGLImage;

// CGraphicsGL: the CGraphics the running game draws its screens with, on OpenGL ES 1.x, in the
// 480 x 320 landscape space laid onto the 320 x 480 portrait viewport. Image regions become
// textured quads; with batching on they are gathered into up to 32 batches keyed by (texture,
// colour) and drawn together at the end of the 2D pass, the depth buffer keeping the order in
// which they were drawn. Fills and lines are drawn at once. CGame owns the game's one for the
// whole run (the online screens own a second); the batch store is part of the object.
class CGraphicsGL : public CGraphics {
public:
    enum { MAX_BATCHES = 32, MAX_QUADS = 512, DEPTH_STEP = 256 };

    struct TexRegions {
        GLTvec3D vertices[MAX_QUADS * 4] = {};
        GLTvertexUV uvs[MAX_QUADS * 4] = {};
        int32_t texture = 0;
        int16_t quads = 0;
        uint32_t colour = 0;
    };

    CGraphicsGL();
    ~CGraphicsGL() override;

    void SetClip(int x, int y, int w, int h) override;
    void ResetClip() override;
    unsigned ToNativeColor(unsigned argb) override { return argb; }
    unsigned ToRGB24Color(unsigned native) override { return native; }
    void SetPixel(int, int, unsigned) override {}
    using CGraphics::DrawRegion;
    void DrawRegion(CImage* img, int sx, int sy, int w, int h, int t, int x, int y, unsigned palette) override;
    void DrawRegionWithVertex(CImage* img, int sx, int sy, int w, int h, int t, int x, int y, unsigned palette,
                              int* quad) override;
    void DrawRegion_NoClip_NoTranslat(CImage* img, int sx, int sy, int w, int h, int t, int x, int y,
                                      unsigned palette) override;
    void FillRect(int x, int y, int w, int h) override;
    void FillRoundRect(int x, int y, int w, int h) override;
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
    void BeginDraw2D(int w, int h) override;
    void EndDraw2D(bool flag) override;
    void BeginScale(float sx, float sy, int cx, int cy) override;
    void EndScale() override;
    void BeginRotate(int degrees, int cx, int cy) override;
    void EndRotate() override;
    void EnableBatch(bool enable) override { m_bBatch = enable; }
    void BeginDraw3D() override;
    void EndDraw3D() override;
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}

    void DrawRegion_NoClip_NoTranslatWithVertex(CImage* img, int sx, int sy, int w, int h, int t, int x, int y,
                                                unsigned palette, int* quad);
    void ResetRegions();
    void AddRegion(int texture, int colour, GLTvec3D* corners, GLTvertexUV* uvs);
    void RenderRegions();

    bool IsBatch() const { return m_bBatch; }
    int GetBatchCount() const { return m_nBatches; }
    int GetDepth() const { return m_nDepth; }

private:
    // Draws one textured quad (corners top-left, bottom-left, bottom-right, top-right) at the
    // current depth, batched or at once.
    void DrawTexturedQuad(CGLImage* img, int sx, int sy, int w, int h, int t, const int corners[4][2]);
    void DrawUntextured(const GLTvec3D* vertices, int count, unsigned mode, const uint16_t* indices, int indexCount);

    TexRegions m_regions[MAX_BATCHES];
    int32_t m_nBatches = 0;
    uint16_t m_indices[MAX_QUADS * 6] = {};
    int32_t m_nDepth = 0;
    bool m_bBatch = false;
    void KeepClip(int16_t clip[4]) const;
    void Restart2D(const int16_t clip[4]);
    int16_t m_savedClip[4] = {};
    int16_t m_rotateClip[4] = {};
};
