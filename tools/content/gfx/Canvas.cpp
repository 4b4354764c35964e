/*
 * Paints shapes and text into an array of ARGB pixels in memory and converts the result to packed
 * 16-bit rows or a PNG file. The drawing methods all end in Blend, which clips to the canvas, so
 * shapes may run over the edges. Ellipses, polygons, lines and rounded rectangles are inside tests
 * handed to FillShape, which turns them into coverage. Each call paints over what is already
 * there, so the order of calls is the order of layers. The converters only read the pixels.
 */
#include "content/gfx/Canvas.h"

#include "content/gfx/GlyphRasteriser.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cmath>

namespace {

// Shift 24 picks alpha, 16 red, 8 green and 0 blue.
inline int Ch(uint32_t c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}

} // namespace

std::string DejaVuFont(const char* file)
{
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

// The width is widened before multiplying so that the pixel count is not computed in int.
Canvas::Canvas(int w, int h, uint32_t fill) : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h, fill) {}

// The colour's own alpha is scaled by coverage, so a translucent colour stays translucent at full
// coverage. coverage must not exceed 255, as only its lower end is checked.
void Canvas::Blend(int x, int y, uint32_t c, int coverage)
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || coverage <= 0)
        return;
    const int a = Ch(c, 24) * coverage / 255;
    if (a <= 0)
        return;
    uint32_t& d = m_px[static_cast<size_t>(y) * m_w + x];
    const int da = Ch(d, 24);
    const int oa = a + da * (255 - a) / 255;
    if (oa == 0) {
        d = 0;
        return;
    }
    uint32_t out = static_cast<uint32_t>(oa) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Stored colours are not multiplied by their alpha, hence the division by the resulting
        // alpha. Over an empty pixel (da 0) the new colour is kept unchanged and only its alpha is
        // low; opaque white at coverage 128 over opaque black gives 128.
        const int v = (Ch(c, shift) * a + Ch(d, shift) * da * (255 - a) / 255) / oa;
        out |= static_cast<uint32_t>(std::min(255, v)) << shift;
    }
    d = out;
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t c)
{
    for (int j = std::max(0, y); j < std::min(m_h, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_w, x + w); ++i)
            Blend(i, j, c);
}

void Canvas::Gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    for (int j = 0; j < h; ++j) {
        // The last row gets exactly the bottom colour: five rows from 0 to 200 give 0, 50, 100,
        // 150, 200. A single row takes the top colour and avoids dividing by zero.
        const double t = h > 1 ? static_cast<double>(j) / (h - 1) : 0.0;
        uint32_t c = 0;
        for (int shift = 0; shift <= 24; shift += 8) {
            const int v = static_cast<int>(std::lround(Ch(top, shift) + (Ch(bottom, shift) - Ch(top, shift)) * t));
            c |= static_cast<uint32_t>(v) << shift;
        }
        FillRect(x, y + j, w, 1, c);
    }
}

void Canvas::FillShape(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
                       uint32_t c)
{
    // The box limits where the inside test is tried, so a box that is too small cuts the shape
    // off. One spare pixel is added on each side.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(m_w, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(m_h, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
            // Eight hits of 16 give coverage 127. Two shapes meeting inside one pixel are blended
            // one after the other, so a little of the ground shows through at the seam.
            if (hits)
                Blend(x, y, c, hits * 255 / 16);
        }
    }
}

// The radii must be above zero, as the test divides by them.
void Canvas::FillEllipse(double cx, double cy, double rx, double ry, uint32_t c)
{
    FillShape(cx - rx, cy - ry, cx + rx, cy + ry,
              [=](double x, double y) {
                  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                  return dx * dx + dy * dy <= 1.0;
              },
              c);
}

void Canvas::StrokeEllipse(double cx, double cy, double rx, double ry, double width, uint32_t c)
{
    // The stroke straddles the given radius: radius 10 and width 2 paint from 9 to 11.
    const double h = width / 2;
    FillShape(cx - rx - h, cy - ry - h, cx + rx + h, cy + ry + h,
              [=](double x, double y) {
                  const double ox = (x - cx) / (rx + h), oy = (y - cy) / (ry + h);
                  // A stroke at least twice as wide as the radius would make the inner radius zero
                  // or negative; the floor of 0.001 leaves a practically solid ellipse instead.
                  const double ix = (x - cx) / std::max(0.001, rx - h), iy = (y - cy) / std::max(0.001, ry - h);
                  return ox * ox + oy * oy <= 1.0 && ix * ix + iy * iy >= 1.0;
              },
              c);
}

// Points are flat x, y pairs and the last joins back to the first. The fill is even-odd, so an
// area the outline encloses twice stays empty.
void Canvas::FillPolygon(const std::vector<double>& xy, uint32_t c)
{
    const size_t n = xy.size() / 2;
    if (n < 3)
        return;
    double x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    FillShape(x0, y0, x1, y1,
              [&xy, n](double x, double y) {
                  bool in = false;
                  for (size_t i = 0, j = n - 1; i < n; j = i++) {
                      const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                      // Counts the edges crossed to the right of the point. Comparing with > at
                      // both ends skips horizontal edges, so yj - yi is never zero here, and
                      // counts a corner shared by two edges only once.
                      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                          in = !in;
                  }
                  return in;
              },
              c);
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, uint32_t c)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0)
        return;
    // Half the width along the line's normal. From (0,0) to (10,0) with width 2 this is (0, 1),
    // giving a rectangle from y -1 to 1 whose ends stop flat at the end points.
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    FillPolygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, c);
}

int Canvas::Text(const std::string& fontFile, int pixelSize, double x, int baseline, const std::string& utf8, uint32_t c,
                 bool centre)
{
    GlyphRasteriser r;
    // The font is opened anew on each call; if that fails, nothing is drawn and the width is 0.
    if (!r.Open(fontFile, pixelSize))
        return 0;
    const int width = r.Measure(utf8);
    int pen = static_cast<int>(std::lround(centre ? x - width / 2.0 : x));
    for (uint32_t cp : GlyphRasteriser::Decode(utf8)) {
        GlyphRasteriser::Glyph g;
        // A glyph that cannot be rendered is skipped without moving the pen.
        if (!r.Render(cp, g))
            continue;
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i)
                Blend(pen + g.left + i, baseline - g.top + j, c, g.coverage[static_cast<size_t>(j) * g.width + i]);
        pen += g.advance;
    }
    return width;
}

int Canvas::MeasureText(const std::string& fontFile, int pixelSize, const std::string& utf8)
{
    GlyphRasteriser r;
    return r.Open(fontFile, pixelSize) ? r.Measure(utf8) : 0;
}

std::vector<uint8_t> Canvas::To565() const
{
    // A 4 x 4 ordered dither keeps gradients smooth in 16 bits.
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out;
    out.reserve(m_px.size() * 2);
    for (int y = 0; y < m_h; ++y) {
        for (int x = 0; x < m_w; ++x) {
            const uint32_t c = Get(x, y);
            const int a = Ch(c, 24);
            // The threshold runs from 1/32 to 31/32 and so stays below one level: black remains 0
            // and full channels remain at the maximum. A value of 100 in five bits is 12.16, which
            // becomes 13 in three of every 16 pixels and 12 in the rest.
            const double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
            // Pictures are opaque; anything left transparent shows black.
            auto q = [&](int v, int levels) {
                const double s = v * a / 255.0 / 255.0 * (levels - 1);
                return std::min(levels - 1, static_cast<int>(std::floor(s + t)));
            };
            const int r = q(Ch(c, 16), 32), g = q(Ch(c, 8), 64), b = q(Ch(c, 0), 32);
            const uint16_t p = static_cast<uint16_t>((r << 11) | (g << 5) | b);
            // Low byte first, as in To4444.
            out.push_back(static_cast<uint8_t>(p & 0xFF));
            out.push_back(static_cast<uint8_t>(p >> 8));
        }
    }
    return out;
}

std::vector<uint8_t> Canvas::To4444() const
{
    std::vector<uint8_t> out;
    out.reserve(m_px.size() * 2);
    for (uint32_t c : m_px) {
        // Rounds to the nearest of 16 levels, so 128 becomes 8. Alpha goes in the lowest four bits
        // and the colour is not darkened by it.
        auto q = [](int v) { return (v * 15 + 127) / 255; };
        const uint16_t p = static_cast<uint16_t>((q(Ch(c, 16)) << 12) | (q(Ch(c, 8)) << 8) | (q(Ch(c, 0)) << 4) | q(Ch(c, 24)));
        out.push_back(static_cast<uint8_t>(p & 0xFF));
        out.push_back(static_cast<uint8_t>(p >> 8));
    }
    return out;
}

bool InRoundRect(double px, double py, double x, double y, double w, double h, double r)
{
    if (px < x || py < y || px > x + w || py > y + h)
        return false;
    // Finds the nearest point of the rectangle shrunk by r and compares the distance with r. With
    // a 100 x 40 rectangle at the origin and r 10, the point (2,2) is 11.3 from (10,10) and falls
    // outside. r should be at most half the shorter side.
    const double cx = std::min(std::max(px, x + r), x + w - r);
    const double cy = std::min(std::max(py, y + r), y + h - r);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

void RoundRect(Canvas& c, double x, double y, double w, double h, double r, uint32_t colour)
{
    c.FillShape(x, y, x + w, y + h, [=](double px, double py) { return InRoundRect(px, py, x, y, w, h, r); }, colour);
}

void RoundRing(Canvas& c, double x, double y, double w, double h, double r, double t, uint32_t colour)
{
    c.FillShape(x, y, x + w, y + h,
                [=](double px, double py) {
                    // The inner radius shrinks by t along with the inner rectangle, which keeps
                    // the ring equally thick round the corners. If t is more than half a side,
                    // there is no hole.
                    return InRoundRect(px, py, x, y, w, h, r)
                           && !InRoundRect(px, py, x + t, y + t, w - 2 * t, h - 2 * t, r > t ? r - t : 0);
                },
                colour);
}

bool WritePng(const Canvas& c, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to here, so this branch also serves failures in the
    // calls below.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, uint32_t(c.Width()), uint32_t(c.Height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // No time or text chunks: the same picture gives the same bytes.
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(c.Width()) * 4);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const uint32_t p = c.Get(x, y);
            // PNG wants red, green, blue, alpha, with colour not multiplied by alpha, just as the
            // canvas holds it.
            row[size_t(x) * 4 + 0] = uint8_t(p >> 16);
            row[size_t(x) * 4 + 1] = uint8_t(p >> 8);
            row[size_t(x) * 4 + 2] = uint8_t(p);
            row[size_t(x) * 4 + 3] = uint8_t(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here.
    return std::fclose(f) == 0;
}
