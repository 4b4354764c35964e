#pragma once
#include "engine/Blitters.h"
#include "engine/Graphics.h"

template <typename Pixel, int Bits>
class CGraphicsT;

// CGraphicsT<unsigned short, 16>: the software CGraphics, drawing into a 16-bit R5G6B5
// CMutableImage chosen with SetImage. Menus and the match presentation make one on the stack to
// compose kit and player textures off screen (image regions and sprite frames), then let it go;
// it owns nothing. Regions are copied by the blitters (Blitters.h), chosen by the source's form,
// its colour key and the current opacity.
template <>
class CGraphicsT<unsigned short, 16> : public CGraphics {
public:
    CGraphicsT();
    ~CGraphicsT() override;

    unsigned ToNativeColor(unsigned argb) override { return ToNativeColorS(argb); }
    unsigned ToRGB24Color(unsigned native) override { return ToRGB24ColorS(native); }
    void SetPixel(int x, int y, unsigned colour) override;
    void DrawRegion_NoClip_NoTranslat(CImage* img, int sx, int sy, int w, int h, int t, int x, int y,
                                      unsigned palette) override;
    void FillRect(int x, int y, int w, int h) override;
    void DrawArc(int x, int y, int a, int b) override;
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
    void DrawCircle(int x, int y, int r) override;
    void FillCircle(int x, int y, int r) override;
    void FillHLineT(int u, int du, int v, int dv, CImage* img, void* row, int x, int count,
                    unsigned palette) override;

    uint16_t* GetPixelPointer(int x, int y) const;
    void SetPixel_NoTranslat(int x, int y, unsigned native);

    static unsigned ToNativeColorS(unsigned argb) { return ARGBTo565(argb); }
    static unsigned ToRGB24ColorS(unsigned native)
    {
        return (((native >> 11) & 0x1F) << 19) | (((native >> 5) & 0x3F) << 10) | ((native & 0x1F) << 3);
    }

private:
    // [0..5] at opacity 255, [6..11] below: paletted, 32-bit, 16-bit, then the same with the key.
    BlitFunc m_blitters[12];

    bool HasTarget() const;
    void FillRun(int y, int x1, int x2, uint16_t colour);
};

typedef CGraphicsT<unsigned short, 16> CGraphics16;
