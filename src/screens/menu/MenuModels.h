#pragma once
// The turning models of the set-up screens: the kit on its own ("Strip.mesh") dressed in a team's
// kit sheet, and the ball of a ball type with the match's own mesh and texture. The team screens,
// the kit screen and the competition picker share CStripPreview; the match options and the
// competition settings share CBallPreview. A screen owns its preview, builds its textures on
// entry (and on a change), frees them on exit and draws from its Draw3D.
//
// Positions are given as the screens' tables keep them: 16.16 fixed point in a view that looks
// down -z with y up (so a model 2 units ahead sits at z = -2), scales in 16.16, angles 4096 a turn.

#include <cstdint>

class CGraphics;
class CM3DTexture2;
class CM3DXMesh;
class IGameApp;

namespace MenuModels {

// The screen point (480 x 320 landscape) where a view point lands; used by the tests and by the
// screens that place a model over a box of their layout.
void ViewToScreen(const int32_t position[3], int* x, int* y);
// The view point (16.16) at a depth (16.16, positive) under a screen point.
void ScreenToView(int x, int y, int32_t depth, int32_t position[3]);

} // namespace MenuModels

class CStripPreview {
public:
    static constexpr int kTextureSize = 256;
    // How high the middle of the kit stands above the mesh's origin, in its units: the screens
    // place the strip by its origin.
    static constexpr int32_t kCentreHeight = 125;

    // Where the middle of the kit lands on the screen for a position and a scale (16.16).
    static void CentreOnScreen(const int32_t position[3], int32_t scale, int* x, int* y);

    explicit CStripPreview(IGameApp* game);
    ~CStripPreview();
    CStripPreview(const CStripPreview&) = delete;
    CStripPreview& operator=(const CStripPreview&) = delete;

    // Reads "Strip.mesh" once; false (with the file named in the log) when it is missing.
    bool LoadMesh();
    void FreeMesh();
    bool HasMesh() const { return m_pMesh != nullptr; }

    // A 256 x 256 kit texture of a team (database id) and kit (0 first "A", 1 second "B"): the
    // kit sheet with the skin and boots beside it, as the match dresses its players. Null, with
    // the sheet named in the log, when the kit sheet is missing. The caller owns it.
    static CM3DTexture2* BuildStripTexture(int teamId, int kit);
    // The shirt front's colour of a team's kit (0xAARRGGBB, its most common pixel), or 0 when
    // the sheet is missing: what a player sees first of a kit.
    static uint32_t ShirtColour(int teamId, int kit);

    // Draws the strip with a texture at a view position, uniformly scaled and turned about its
    // upright axis, lit from the viewer; the faces turned away are culled. Nothing without a mesh or a texture.
    void Render(CGraphics* g, CM3DTexture2* texture, const int32_t position[3], int32_t scale, int angle) const;

private:
    IGameApp* m_pGame;
    CM3DXMesh* m_pMesh;
};

class CBallPreview {
public:
    explicit CBallPreview(IGameApp* game);
    ~CBallPreview();
    CBallPreview(const CBallPreview&) = delete;
    CBallPreview& operator=(const CBallPreview&) = delete;

    // The mesh of a ball type, as the match chooses it.
    static const char* MeshOf(int ballType);
    // Loads the ball of a type (0..11): "Football<type>.gtx" on its mesh; a missing file is named
    // in the log and the preview then draws nothing.
    void InitBallTex(int ballType);
    void Free();
    bool IsReady() const { return m_pMesh != nullptr && m_pTexture != nullptr; }
    int GetBallType() const { return m_nBallType; }

    // Draws the ball at a view position, a quarter turn about x and `frame` sixtieths of a turn
    // about its upright axis.
    void Render(CGraphics* g, const int32_t position[3], int frame) const;
    // The same at a point of the 480 x 320 screen, at the depth of the option screens' ball.
    void RenderOnScreen(CGraphics* g, int x, int y, int frame) const;

private:
    IGameApp* m_pGame;
    CM3DXMesh* m_pMesh;
    CM3DTexture2* m_pTexture;
    int m_nBallType;
};
