#pragma once
#include <cstdint>

class CImage;
class CMutableImage;
class CFMath;

// How the landscape virtual space lies on the portrait device, in degrees (90; 270 is the other way).
extern int g_screenAngle;

// CGraphics: the one 2D drawing interface. Every screen, menu, sprite and font draws through a
// CGraphics*: colours (0xAARRGGBB, top byte the opacity), rectangles, lines, circles, triangles and
// rectangular image regions placed with one of eight mirror/quarter-turn transforms (the MIDP
// Sprite TRANS_ numbers) and anchors (the MIDP Graphics anchor bits). CGraphicsGL draws the game's
// screen; CGraphicsT<unsigned short, 16> draws into a CMutableImage to compose textures. Each
// renderer is owned by whoever made it (CGame for the screen's, the caller for a software one).
class CGraphics {
public:
    enum Anchor {
        HCENTER = 1,
        VCENTER = 2,
        LEFT = 4,
        RIGHT = 8,
        TOP = 0x10,
        BOTTOM = 0x20,
    };

    // A corner of a textured polygon for the software filler: position and texel, in pixels.
    struct Vertex2D {
        int32_t x = 0, y = 0, u = 0, v = 0;
    };

    // One row of a polygon being filled: the left and right ends and their texels (20.12).
    struct SpanT {
        int16_t left = 0, right = 0;
        int32_t uLeft = 0, vLeft = 0, uRight = 0, vRight = 0;
    };

    // Rasterises polygon edges into per-row spans (room for 320 rows).
    class CSpanGenerator {
    public:
        enum { MAX_ROWS = 320 };
        // Rows [max(ymin, clipTop), min(ymax, clipBottom)); 0 unless 1..319 rows remain.
        int Prepare(int ymin, int ymax, int clipTop, int clipBottom);
        void EmitEdge(const Vertex2D& a, const Vertex2D& b);
        void EmitEdgeT(const Vertex2D& a, const Vertex2D& b);

        int m_first = 0;
        int m_last = 0;
        int m_clipTop = 0;
        int m_clipBottom = 0;
        SpanT m_spans[MAX_ROWS] = {};
    };

    CGraphics();
    virtual ~CGraphics();

    virtual void SetClip(int x, int y, int w, int h);
    virtual void ResetClip();
    virtual unsigned ToNativeColor(unsigned argb) = 0;
    virtual unsigned ToRGB24Color(unsigned native) = 0;
    virtual void SetPixel(int x, int y, unsigned colour) = 0;
    virtual void DrawRegion(CImage* img, int sx, int sy, int w, int h, int t, int x, int y, unsigned palette);
    virtual void DrawRegionWithVertex(CImage* img, int sx, int sy, int w, int h, int t, int x, int y,
                                      unsigned palette, int* quad);
    virtual void DrawImage(CImage* img, int x, int y, int anchor);
    virtual void DrawRegion_NoClip_NoTranslat(CImage* img, int sx, int sy, int w, int h, int t, int x, int y,
                                              unsigned palette) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    virtual void FillRoundRect(int x, int y, int w, int h);
    virtual void DrawArc(int x, int y, int a, int b) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawCircle(int x, int y, int r) = 0;
    virtual void FillCircle(int x, int y, int r) = 0;
    virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);
    virtual void BeginDraw2D(int w, int h);
    virtual void EndDraw2D(bool flag);
    virtual void BeginScale(float sx, float sy, int cx, int cy);
    virtual void EndScale();
    // What is drawn until EndRotate turns by `degrees` (clockwise on the screen) about (cx, cy);
    // the clip is lifted meanwhile (it cannot turn with the drawing). A renderer without a matrix
    // draws unturned.
    virtual void BeginRotate(int degrees, int cx, int cy);
    virtual void EndRotate();
    virtual void EnableBatch(bool enable);
    virtual void BeginDraw3D();
    virtual void EndDraw3D();
    virtual void FillHLineT(int u, int du, int v, int dv, CImage* img, void* row, int x, int count,
                            unsigned palette) = 0;

    // The opacity byte is kept; bits set in the argument's top byte are added to it.
    void SetColor(unsigned rgb) { m_color = rgb | (m_color & 0xFF000000u); }
    void SetARGBColor(unsigned argb) { m_color = argb; }
    void SetOpacity(unsigned a) { m_color = (m_color & 0x00FFFFFFu) | ((a & 0xFF) << 24); }
    unsigned GetOpacity() const { return m_color >> 24; }
    unsigned GetColor() const { return m_color; }

    void EnableTextureBlend(bool enable) { m_bTextureBlend = enable; }
    bool IsTextureBlend() const { return m_bTextureBlend; }
    void SetBrightness(int brightness) { m_nBrightness = brightness; }
    int GetBrightness() const { return m_nBrightness; }

    int ToRawX(int x) const { return x + m_nTranslateX; }
    int ToRawY(int y) const { return y + m_nTranslateY; }
    int GetClipX() const { return m_nClipLeft - m_nTranslateX; }
    int GetClipY() const { return m_nClipTop - m_nTranslateY; }
    int GetClipWidth() const { return m_nClipRight - m_nClipLeft; }
    int GetClipHeight() const { return m_nClipBottom - m_nClipTop; }
    int GetClipRight() const { return m_nClipRight; }
    int GetClipBottom() const { return m_nClipBottom; }

    void SetImage(CMutableImage* img);
    CMutableImage* GetImage() const { return m_pImage; }

    void DrawRect(int x, int y, int w, int h);
    void DrawRoundRect(int x, int y, int w, int h, int rx, int ry);

    static int TransformToFlag(int t);

    // Software polygons (scaled and rotated regions); the filler spans come from FillHLineT.
    void DrawSpanT(int y, const SpanT& span, CImage* img, unsigned palette, CFMath* math);
    void DrawPoly3T(const Vertex2D v[3], CImage* img, unsigned palette);
    void DrawPoly4T(const Vertex2D v[4], CImage* img, unsigned palette);
    void DrawRegion(CImage* img, int sx, int sy, int sw, int sh, int t, int x, int y, int dw, int dh, int cx,
                    int cy, int angle, unsigned palette);

    // Cuts a region to the clip rectangle under its transform: on return the source rectangle and the
    // destination corner of the visible part, in target coordinates. false when nothing is visible.
    bool ClipRegion(int& sx, int& sy, int& w, int& h, int t, int& x, int& y) const;

protected:
    int16_t m_nClipLeft = 0;
    int16_t m_nClipTop = 0;
    int16_t m_nClipRight = 0;
    int16_t m_nClipBottom = 0;
    int16_t m_nTranslateX = 0;
    int16_t m_nTranslateY = 0;
    uint32_t m_color = 0xFF000000u;
    CMutableImage* m_pImage = nullptr;
    int32_t m_nBrightness = 0;
    bool m_bTextureBlend = false;
};

// Cohen-Sutherland: rect = {left, top, width, height}, line = {x1, y1, x2, y2} in absolute
// coordinates, cut in place to the rectangle. 0 when the line lies wholly outside.
int ClipLine(const int* rect, int* line);

inline int IntToF12(int x) { return x << 12; }
inline int F12ToInt(int x) { return x >> 12; }
