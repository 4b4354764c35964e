#pragma once
// The one 2D drawing interface of the program (a 480 x 320 landscape space, colours 0xAARRGGBB).
// Interim: only the operations the shell calls, drawing nothing; the 2D drawing issue replaces it.

class CImage;

// How the landscape space lies on the portrait device (90).
extern int g_screenAngle;

class CGraphics {
public:
    CGraphics();
    virtual ~CGraphics() {}

    virtual void SetClip(int x, int y, int w, int h);
    virtual void ResetClip() {}
    virtual void DrawRegion(CImage*, int, int, int, int, int, int, int, unsigned) {}
    virtual void DrawImage(CImage*, int, int, int) {}
    virtual void FillRect(int, int, int, int) {}
    virtual void BeginDraw2D(int, int) {}
    virtual void EndDraw2D(bool) {}
    virtual void EnableBatch(bool) {}

    void SetColor(unsigned rgb) { m_nColor = rgb | (m_nColor & 0xFF000000u); }
    void SetARGBColor(unsigned argb) { m_nColor = argb; }
    unsigned GetColor() const { return m_nColor; }

protected:
    short m_nClipLeft, m_nClipTop, m_nClipRight, m_nClipBottom;
    unsigned m_nColor;
};
