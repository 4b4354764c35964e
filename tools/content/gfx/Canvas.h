#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Canvas: an RGBA picture the content tool paints our own artwork on (logo, splash, glyph sheets)
// before storing it as a .gtx texture. Colours are 0xAARRGGBB; shapes are antialiased by 4 x 4
// supersampling; text is set with FreeType from the DejaVu fonts. Deterministic: the same calls
// give the same pixels.
class Canvas {
public:
    Canvas(int w, int h, uint32_t fill = 0);

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    uint32_t Get(int x, int y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
    void Set(int x, int y, uint32_t c) { m_px[static_cast<size_t>(y) * m_w + x] = c; }

    // Source-over blend of colour c with extra coverage 0..255.
    void Blend(int x, int y, uint32_t c, int coverage = 255);
    void FillRect(int x, int y, int w, int h, uint32_t c);
    // Vertical gradient from top colour to bottom colour over the rectangle.
    void Gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
    // Any shape given by an inside test on real coordinates (pixel centres at +0.5).
    void FillShape(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
                   uint32_t c);
    void FillEllipse(double cx, double cy, double rx, double ry, uint32_t c);
    void StrokeEllipse(double cx, double cy, double rx, double ry, double width, uint32_t c);
    void FillPolygon(const std::vector<double>& xy, uint32_t c);
    void Line(double x0, double y0, double x1, double y1, double width, uint32_t c);

    // Text with the font file at a pixel size; (x, baseline y); returns the advance. With centre the
    // text is centred on x.
    int Text(const std::string& fontFile, int pixelSize, double x, int baseline, const std::string& utf8, uint32_t c,
             bool centre = false);
    static int MeasureText(const std::string& fontFile, int pixelSize, const std::string& utf8);

    // Packed pixel rows, top row first: R5G6B5 with ordered dithering, or R4G4B4A4.
    std::vector<uint8_t> To565() const;
    std::vector<uint8_t> To4444() const;

private:
    int m_w, m_h;
    std::vector<uint32_t> m_px;
};

// The DejaVu font files the tool sets text with.
std::string DejaVuFont(const char* file);

// A colour with its opacity replaced.
inline uint32_t Alpha(uint32_t c, int a) { return (c & 0x00FFFFFFu) | (uint32_t(a & 0xFF) << 24); }
// Whether a point lies in a rectangle with rounded corners of radius r.
bool InRoundRect(double px, double py, double x, double y, double w, double h, double r);
// A filled rounded rectangle, and its outline t wide inside the same edge.
void RoundRect(Canvas& c, double x, double y, double w, double h, double r, uint32_t colour);
void RoundRing(Canvas& c, double x, double y, double w, double h, double r, double t, uint32_t colour);
// The canvas as an RGBA PNG with no time or text chunks: the same picture gives the same bytes.
bool WritePng(const Canvas& c, const std::string& path);
