// gvhudart: paints the match's head-up display sheets and writes each as the readable source
// gvcontent builds from: content/sprites/<name>.png beside content/sprites/<name>.sprite. A
// developer runs it when the art changes and commits what it wrote; the same program gives the
// same pictures every time.
//
//     build/tools/gvhudart --source content
//
// The sheets: "pause" (the display's panels, icons, radar and the pause button), "Interface_Replay"
// (the replay controls), "PadButton" (the touch stick and buttons), "arrow" (the markers over
// players), "vs" (the versus emblem of the walk-on) and the caption banners: one picture
// "feizi_EN" holding the banners of the three languages, read through the sources "feizi_EN",
// "feizi_FR" and "feizi_SP" that differ only in which banners their frames show.
//
// The look is the menus': navy translucent panels with a thin border, teal accents, gold for what
// stands out, red and yellow for cards; 1-pixel dark outlines where a picture sits on grass.
#include "content/gfx/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

constexpr uint32_t kNavy = 0xFF0B1A33, kPanel = 0xD916305A, kPanelDark = 0xE00B1A33, kBorder = 0xFF2D4F86;
constexpr uint32_t kTeal = 0xFF1FB5A3, kTealLight = 0xFF3FD3C1, kGold = 0xFFF2C230, kGreen = 0xFF2E9E47;
constexpr uint32_t kRed = 0xFFD9413A, kYellow = 0xFFF5D33A, kWhite = 0xFFFFFFFF;
constexpr uint32_t kInk = 0xFF050B16, kClock = 0xE6004F04;

// The sixteen kit colours of the team records (shirt colour nibble).
const uint32_t kKitColour[16] = {0xFFF0F0F0, 0xFF16161A, 0xFFC81820, 0xFF70162A, 0xFFEE7818, 0xFFF8D224,
                                 0xFF22963E, 0xFF0C522C, 0xFF70B4E6, 0xFF2048C0, 0xFF101E52, 0xFF662A8E,
                                 0xFF8C8C92, 0xFF008080, 0xFFE87AAA, 0xFFCAA234};

std::string Bold() { return DejaVuFont("DejaVuSans-Bold.ttf"); }

// A navy panel with its border, the menus' plate.
void Plate(Canvas& c, double x, double y, double w, double h, double r = 4, uint32_t fill = kPanel)
{
    RoundRect(c, x + 0.5, y + 0.5, w - 1, h - 1, r, fill);
    RoundRing(c, x + 0.5, y + 0.5, w - 1, h - 1, r, 1.2, kBorder);
}

// A teal round button with its dark outline.
void Button(Canvas& c, double x, double y, double w, double h, bool pressed)
{
    RoundRect(c, x + 0.5, y + 0.5, w - 1, h - 1, 6, kInk);
    RoundRect(c, x + 1.5, y + 1.5, w - 3, h - 3, 5, pressed ? kTealLight : kTeal);
    c.FillShape(x, y + h / 2, x + w, y + h,
                [=](double px, double py) { return InRoundRect(px, py, x + 1.5, y + 1.5, w - 3, h - 3, 5) && py > y + h * 0.62; },
                0x30000000);
}

void Triangle(Canvas& c, double x0, double y0, double x1, double y1, double x2, double y2, uint32_t colour)
{
    c.FillPolygon({x0, y0, x1, y1, x2, y2}, colour);
}

// An arrow of the given direction (radians, 0 to the right, y down) centred on (cx, cy).
void DirArrow(Canvas& c, double cx, double cy, double size, double angle, uint32_t colour)
{
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double vx = -uy, vy = ux;
    const double tipx = cx + ux * size * 0.5, tipy = cy + uy * size * 0.5;
    const double bx = cx - ux * size * 0.05, by = cy - uy * size * 0.05;
    Triangle(c, tipx, tipy, bx + vx * size * 0.38, by + vy * size * 0.38, bx - vx * size * 0.38, by - vy * size * 0.38,
             colour);
    c.Line(cx - ux * size * 0.5, cy - uy * size * 0.5, bx, by, size * 0.2, colour);
}

// Text with a dark shadow so it reads over any scene.
void ShadowText(Canvas& c, int size, double x, int baseline, const std::string& text, uint32_t colour, bool centre = true)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 2; ++dy)
            if (dx || dy)
                c.Text(Bold(), size, x + dx, baseline + dy, text, Alpha(kInk, 150), centre);
    c.Text(Bold(), size, x, baseline, text, colour, centre);
}

// ---------------------------------------------------------------------------------------------
// A sheet: its picture, modules, frames and animations, written as a .sprite source. Pictures
// are packed on shelves as they are added.

struct Place {
    int module = 0;
    int dx = 0, dy = 0;
};

struct Step {
    int frame = 0, ticks = 0, dx = 0, dy = 0;
};

class Sheet {
public:
    Sheet(std::string name, int w, int h, std::string about)
        : m_name(std::move(name)), m_about(std::move(about)), m_canvas(w, h, 0)
    {
    }

    Canvas& C() { return m_canvas; }
    const std::string& Name() const { return m_name; }

    // Paints a w x h picture into a free place of the sheet and returns its module.
    int Picture(int w, int h, const std::function<void(Canvas&)>& paint)
    {
        if (m_shelfX + w + 1 > m_canvas.Width()) {
            m_shelfX = 0;
            m_shelfY += m_shelfH + 1;
            m_shelfH = 0;
        }
        if (m_shelfY + h > m_canvas.Height()) {
            std::fprintf(stderr, "gvhudart: sheet %s is full\n", m_name.c_str());
            m_full = true;
            return -1;
        }
        const int x = m_shelfX, y = m_shelfY;
        Canvas pic(w, h, 0);
        paint(pic);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                m_canvas.Set(x + px, y + py, pic.Get(px, py));
        m_shelfX += w + 1;
        m_shelfH = std::max(m_shelfH, h);
        m_modules.push_back({x, y, w, h});
        return int(m_modules.size()) - 1;
    }

    // A frame of one picture placed at (dx, dy) from the frame's anchor.
    void Frame(int frame, int w, int h, int dx, int dy, const std::function<void(Canvas&)>& paint)
    {
        const int m = Picture(w, h, paint);
        if (m >= 0)
            m_frames[frame].push_back({m, dx, dy});
    }
    // A frame of a module already painted.
    void FrameOf(int frame, int module, int dx = 0, int dy = 0) { m_frames[frame].push_back({module, dx, dy}); }
    void Anim(int anim, std::vector<Step> steps) { m_anims[anim] = std::move(steps); }

    bool Write(const std::string& dir, bool picture = true) const;
    // The same frames read from another sheet's picture (the caption banners of a language).
    Sheet Alias(const std::string& name, const std::string& about) const
    {
        Sheet s(name, 1, 1, about);
        s.m_image = m_name;
        s.m_modules = m_modules;
        return s;
    }
    bool Full() const { return m_full; }

private:
    std::string m_name, m_about, m_image;
    Canvas m_canvas;
    std::vector<std::array<int, 4>> m_modules;
    std::map<int, std::vector<Place>> m_frames;
    std::map<int, std::vector<Step>> m_anims;
    int m_shelfX = 0, m_shelfY = 0, m_shelfH = 0;
    bool m_full = false;
};

bool Sheet::Write(const std::string& dir, bool picture) const
{
    if (m_full)
        return false;
    const std::string image = m_image.empty() ? m_name : m_image;
    if (picture && m_image.empty() && !WritePng(m_canvas, dir + "/" + m_name + ".png"))
        return false;
    std::ostringstream s;
    s << "# " << m_about << "\n# Painted by tools/hudart (gvhudart); edit the painter and run it again.\n";
    s << "image  " << image << ".png\nformat rgba4444\n\n";
    for (const auto& m : m_modules)
        s << "module " << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << "\n";
    const int frames = m_frames.empty() ? 0 : m_frames.rbegin()->first + 1;
    for (int f = 0; f < frames; ++f) {
        auto it = m_frames.find(f);
        // A frame bigger than its rectangle's bytes, or placed further off its anchor, gives a
        // rectangle cut to them (the picture is still drawn whole).
        std::string rect;
        if (it != m_frames.end()) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            bool any = false;
            for (const Place& p : it->second) {
                const auto& m = m_modules[size_t(p.module)];
                x0 = any ? std::min(x0, p.dx) : p.dx;
                y0 = any ? std::min(y0, p.dy) : p.dy;
                x1 = any ? std::max(x1, p.dx + m[2]) : p.dx + m[2];
                y1 = any ? std::max(y1, p.dy + m[3]) : p.dy + m[3];
                any = true;
            }
            if (x0 < -128 || y0 < -128 || x0 > 127 || y0 > 127 || x1 - x0 > 255 || y1 - y0 > 255)
                rect = " " + std::to_string(std::clamp(x0, -128, 127)) + " " + std::to_string(std::clamp(y0, -128, 127)) +
                       " " + std::to_string(std::min(x1 - x0, 255)) + " " + std::to_string(std::min(y1 - y0, 255));
        }
        s << "\nframe" << rect << "  # " << f << "\n";
        if (it != m_frames.end())
            for (const Place& p : it->second)
                s << "place  " << p.module << " " << p.dx << " " << p.dy << "\n";
    }
    const int anims = m_anims.empty() ? 0 : m_anims.rbegin()->first + 1;
    for (int a = 0; a < anims; ++a) {
        s << "\nanim  # " << a << "\n";
        auto it = m_anims.find(a);
        if (it != m_anims.end())
            for (const Step& st : it->second) {
                s << "step   " << st.frame << " " << st.ticks;
                if (st.dx || st.dy)
                    s << " " << st.dx << " " << st.dy << " 0";
                s << "\n";
            }
    }
    std::ofstream out(dir + "/" + m_name + ".sprite", std::ios::binary);
    out << s.str();
    return bool(out);
}

// ---------------------------------------------------------------------------------------------
// Icons

void Sun(Canvas& c, double cx, double cy, double r)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        c.Line(cx + std::cos(a) * r * 1.2, cy + std::sin(a) * r * 1.2, cx + std::cos(a) * r * 1.7,
               cy + std::sin(a) * r * 1.7, 2, kGold);
    }
    c.FillEllipse(cx, cy, r, r, kGold);
}

// A crescent: the disc less a disc shifted to its upper right, and two small stars.
void Moon(Canvas& c, double cx, double cy, double r)
{
    const double bx = cx + r * 0.55, by = cy - r * 0.35, br = r * 0.85;
    for (int py = int(cy - r) - 1; py <= int(cy + r) + 1; ++py)
        for (int px = int(cx - r) - 1; px <= int(cx + r) + 1; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            const bool in = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            const bool bitten = (x - bx) * (x - bx) + (y - by) * (y - by) <= br * br;
            if (in && !bitten)
                c.Blend(px, py, kGold);
        }
    c.FillEllipse(cx + r * 1.05, cy + r * 0.55, 1.3, 1.3, kWhite);
    c.FillEllipse(cx + r * 0.35, cy - r * 1.35, 1.0, 1.0, kWhite);
}

void Cloud(Canvas& c, double cx, double cy, double s, uint32_t colour)
{
    c.FillEllipse(cx - s * 0.45, cy + s * 0.1, s * 0.4, s * 0.32, colour);
    c.FillEllipse(cx + s * 0.05, cy - s * 0.15, s * 0.45, s * 0.42, colour);
    c.FillEllipse(cx + s * 0.5, cy + s * 0.12, s * 0.35, s * 0.3, colour);
    c.FillRect(int(cx - s * 0.45), int(cy + s * 0.1), int(s * 0.95), int(s * 0.32), colour);
}

void Flake(Canvas& c, double cx, double cy, double r, uint32_t colour)
{
    for (int i = 0; i < 3; ++i) {
        const double a = i * kPi / 3 + kPi / 2;
        c.Line(cx - std::cos(a) * r, cy - std::sin(a) * r, cx + std::cos(a) * r, cy + std::sin(a) * r, 1.8, colour);
    }
    c.FillEllipse(cx, cy, 1.8, 1.8, colour);
}

// A small pitch seen from above (the radar's field, the line-up's pitch).
void TopPitch(Canvas& c, double x, double y, double w, double h, int stripes, uint32_t line, double lw)
{
    for (int py = int(y); py < int(y + h); ++py)
        for (int px = int(x); px < int(x + w); ++px) {
            const int band = int((px - x) * stripes / w) & 1;
            c.Blend(px, py, band ? 0xFF2A8E41 : 0xFF24803A);
        }
    RoundRing(c, x + 1, y + 1, w - 2, h - 2, 1, lw, line);
    c.Line(x + w / 2, y + 1, x + w / 2, y + h - 1, lw, line);
    c.StrokeEllipse(x + w / 2, y + h / 2, h * 0.16, h * 0.16, lw, line);
    const double bw = w * 0.14, bh = h * 0.55;
    RoundRing(c, x + 1, y + (h - bh) / 2, bw, bh, 0, lw, line);
    RoundRing(c, x + w - 1 - bw, y + (h - bh) / 2, bw, bh, 0, lw, line);
}

// ---------------------------------------------------------------------------------------------
// "pause": the head-up display's panels and icons (also the factory's sprite of slot 9, whose
// pause screen draws its backdrop from frames 0..2).

Sheet Pause()
{
    Sheet s("pause", 512, 1024,
            "The head-up display: 0..2 the paused match's backdrop (bottom band, pause tab, right edge line); 3/4 the pause screen's item button (plain, chosen); 5 the stadium name's tab; "
            "6 the wide panel (result, event card); 7 and 8 rows; 10..12 weather (rain, snow, sun), 13 a clear night; 15 "
            "temperature; 16 wind; 17 the pause button; 18 the line-up pitch; 23 the line-up's blinking mark; 24 "
            "the score board with its clock box; 25/27 the stamina bar and its fill; 28/29 the versus bands; 32 "
            "the line-up's bottom bar; 33 the radar's field; 47 the mentality marker; 49 the player panel; 54/99 "
            "the power gauge's fill and frame; 55/56 red and yellow card; 60..63 the radar's ball and hero; "
            "64..68 the throw-in tip; 92..94 the substitution panel; 100..104 the speed control; 110..125 the "
            "radar's dots in the 16 kit colours.");
    // Pause screen items.
    s.Frame(3, 190, 40, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 190, 40, 6); });
    s.Frame(4, 190, 40, 0, 0, [](Canvas& c) {
        Plate(c, 0, 0, 190, 40, 6, 0xF01F3F73);
        RoundRing(c, 0.5, 0.5, 189, 39, 6, 2, kGold);
    });
    s.Frame(5, 220, 26, 0, 0, [](Canvas& c) {
        RoundRect(c, -6, 0.5, 225, 25, 5, kPanelDark);
        c.FillRect(0, 22, 214, 3, kTeal);
    });
    s.Frame(6, 404, 30, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 404, 30, 5); });
    s.Frame(7, 160, 20, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 160, 20, 3, kPanelDark); });
    s.Frame(8, 194, 18, 0, 0, [](Canvas& c) { RoundRect(c, 0.5, 0.5, 193, 17, 3, 0xB00B1A33); });
    s.Frame(10, 32, 32, 0, 0, [](Canvas& c) {
        Cloud(c, 16, 12, 16, 0xFFB8C4D6);
        for (int i = 0; i < 4; ++i)
            c.Line(7 + i * 6, 22, 4 + i * 6, 29, 1.6, 0xFF70B4E6);
    });
    s.Frame(11, 32, 32, 0, 0, [](Canvas& c) {
        Cloud(c, 16, 11, 15, 0xFFD8E0EC);
        Flake(c, 10, 25, 4, kWhite);
        Flake(c, 22, 25, 4, kWhite);
    });
    s.Frame(12, 32, 32, 0, 0, [](Canvas& c) { Sun(c, 16, 16, 8); });
    s.Frame(13, 32, 32, 0, 0, [](Canvas& c) { Moon(c, 14, 17, 10); });
    s.Frame(15, 20, 32, 0, 0, [](Canvas& c) {
        RoundRect(c, 7, 2, 6, 22, 3, kWhite);
        c.FillEllipse(10, 25, 5.5, 5.5, kWhite);
        c.FillRect(9, 10, 2, 14, kRed);
        c.FillEllipse(10, 25, 3.5, 3.5, kRed);
    });
    s.Frame(16, 32, 32, 0, 0, [](Canvas& c) {
        c.Line(3, 11, 22, 11, 2, kWhite);
        c.StrokeEllipse(23, 8, 4, 3.5, 2, kWhite);
        c.Line(3, 17, 27, 17, 2, kWhite);
        c.Line(3, 23, 18, 23, 2, kWhite);
        c.StrokeEllipse(19, 26, 3.5, 3, 2, kWhite);
    });
    s.Frame(17, 28, 28, 0, 0, [](Canvas& c) {
        RoundRect(c, 0.5, 0.5, 27, 27, 6, 0xC00B1A33);
        RoundRing(c, 0.5, 0.5, 27, 27, 6, 1.2, kBorder);
        c.FillRect(9, 8, 4, 12, kWhite);
        c.FillRect(16, 8, 4, 12, kWhite);
    });
    s.Frame(18, 326, 232, 0, 0, [](Canvas& c) {
        RoundRect(c, 0, 0, 326, 232, 6, 0xFF0B1A33);
        TopPitch(c, 4, 4, 318, 224, 12, 0xC8F4F6F8, 1.5);
    });
    s.Frame(23, 16, 16, -8, -8, [](Canvas& c) {
        c.FillEllipse(8, 8, 7, 7, kGold);
        c.StrokeEllipse(8, 8, 7, 7, 1.2, kInk);
    });
    // The score board: the names' plate (x 0..96) and the clock's box (x 97..141); the frame's
    // anchor is 4 pixels under the plate's top.
    s.Frame(24, 142, 22, 0, -4, [](Canvas& c) {
        Plate(c, 0, 0, 97, 22, 4);
        RoundRect(c, 97.5, 0.5, 44, 21, 4, kClock);
        RoundRing(c, 97.5, 0.5, 44, 21, 4, 1.2, kBorder);
        c.FillRect(3, 19, 91, 2, kTeal);
    });
    s.Frame(25, 100, 6, 0, 0, [](Canvas& c) { RoundRect(c, 0, 0, 100, 6, 2, 0xC0050B16); });
    s.Frame(27, 100, 6, 0, 0, [](Canvas& c) {
        for (int x = 0; x < 100; ++x)
            c.FillRect(x, 1, 1, 4, x < 30 ? kRed : x < 60 ? kGold : kGreen);
    });
    s.Frame(28, 366, 56, 0, 0, [](Canvas& c) {
        c.FillShape(0, 0, 366, 56, [](double px, double py) { return px < 366 - py * 0.5; }, kPanel);
        c.FillRect(0, 50, 340, 4, kTeal);
    });
    s.Frame(29, 366, 56, 0, 0, [](Canvas& c) {
        c.FillShape(0, 0, 366, 56, [](double px, double py) { return px > (56 - py) * 0.5; }, kPanel);
        c.FillRect(26, 2, 340, 4, kGold);
    });
    s.Frame(32, 404, 50, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 404, 50, 6); });
    s.Frame(33, 92, 57, 0, 0, [](Canvas& c) {
        RoundRect(c, 0, 0, 92, 57, 3, 0xFF0B1A33);
        TopPitch(c, 1, 1, 90, 55, 8, 0x90F4F6F8, 1);
        for (int y = 0; y < 57; ++y)
            for (int x = 0; x < 92; ++x)
                c.Set(x, y, Alpha(c.Get(x, y), std::min(int(c.Get(x, y) >> 24), 170)));
    });
    s.Frame(47, 20, 4, 0, 0, [](Canvas& c) { RoundRect(c, 0, 0, 20, 4, 2, kGold); });
    s.Frame(49, 100, 30, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 100, 30, 4); });
    s.Frame(54, 40, 10, 0, 0, [](Canvas& c) {
        for (int x = 0; x < 40; ++x)
            c.FillRect(x, 2, 1, 6, x < 20 ? kGreen : x < 32 ? kGold : kRed);
    });
    s.Frame(99, 40, 10, 0, 0, [](Canvas& c) {
        RoundRect(c, 0, 0, 40, 10, 2, kInk);
        RoundRect(c, 1, 1, 38, 8, 1.5, 0xFF2B3A55);
    });
    s.Frame(55, 10, 14, 0, 0, [](Canvas& c) {
        RoundRect(c, 0, 0, 10, 14, 1.5, kInk);
        RoundRect(c, 1, 1, 8, 12, 1, kRed);
    });
    s.Frame(56, 10, 14, 0, 0, [](Canvas& c) {
        RoundRect(c, 0, 0, 10, 14, 1.5, kInk);
        RoundRect(c, 1, 1, 8, 12, 1, kYellow);
    });
    // The radar's ball (animation 5) and the hero's dot (animation 9), centred on their point.
    s.Frame(60, 7, 7, -3, -3, [](Canvas& c) {
        c.FillEllipse(3.5, 3.5, 3.3, 3.3, kInk);
        c.FillEllipse(3.5, 3.5, 2.3, 2.3, kWhite);
    });
    s.Frame(61, 9, 9, -4, -4, [](Canvas& c) {
        c.FillEllipse(4.5, 4.5, 4.3, 4.3, Alpha(kWhite, 90));
        c.FillEllipse(4.5, 4.5, 2.5, 2.5, kWhite);
    });
    s.Frame(62, 7, 7, -3, -3, [](Canvas& c) {
        c.FillEllipse(3.5, 3.5, 3.4, 3.4, kInk);
        c.FillEllipse(3.5, 3.5, 2.5, 2.5, kGold);
    });
    s.Frame(63, 9, 9, -4, -4, [](Canvas& c) {
        c.FillEllipse(4.5, 4.5, 4.4, 4.4, kInk);
        c.FillEllipse(4.5, 4.5, 3.4, 3.4, kGold);
    });
    // The throw-in tip: the swipe's arc arrow, the finger, and the two buttons' small marks.
    s.Frame(64, 56, 28, 0, 0, [](Canvas& c) {
        for (int i = 0; i < 24; ++i) {
            const double a0 = kPi + i * kPi / 26, a1 = kPi + (i + 1) * kPi / 26;
            c.Line(28 + std::cos(a0) * 24, 26 + std::sin(a0) * 22, 28 + std::cos(a1) * 24, 26 + std::sin(a1) * 22, 2.5,
                   kNavy);
        }
        Triangle(c, 54, 26, 46, 18, 50, 28, kNavy);
    });
    s.Frame(65, 56, 28, 0, 0, [](Canvas& c) {
        for (int i = 0; i < 24; ++i) {
            const double a0 = kPi + i * kPi / 26, a1 = kPi + (i + 1) * kPi / 26;
            c.Line(28 + std::cos(a0) * 24, 26 + std::sin(a0) * 22, 28 + std::cos(a1) * 24, 26 + std::sin(a1) * 22, 2.5,
                   kTeal);
        }
        Triangle(c, 54, 26, 46, 18, 50, 28, kTeal);
    });
    s.Frame(66, 14, 14, -7, -7, [](Canvas& c) {
        c.FillEllipse(7, 7, 6.5, 6.5, Alpha(kNavy, 200));
        c.FillEllipse(7, 7, 4, 4, kWhite);
    });
    // The buttons' marks in the pad's order: A (left, drawn by animation 14), B (right, 13).
    s.Frame(67, 18, 14, 0, 0, [](Canvas& c) {
        c.FillEllipse(7, 7, 6.5, 6.5, 0xFF3A7BD5);
        c.Text(Bold(), 9, 7, 10, "B", kWhite, true);
    });
    s.Frame(68, 18, 14, 0, 0, [](Canvas& c) {
        c.FillEllipse(7, 7, 6.5, 6.5, kRed);
        c.Text(Bold(), 9, 7, 10, "A", kWhite, true);
    });
    // The substitution panel: its ground, the row of the player coming on and the exchange sign.
    s.Frame(92, 320, 76, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 320, 76, 6); });
    s.Frame(93, 176, 20, 0, 0, [](Canvas& c) { RoundRect(c, 0.5, 0.5, 175, 19, 3, 0x50FFFFFF); });
    s.Frame(94, 16, 40, 0, 0, [](Canvas& c) {
        Triangle(c, 8, 0, 1, 9, 15, 9, kGreen);
        c.FillRect(6, 8, 4, 10, kGreen);
        Triangle(c, 8, 40, 1, 31, 15, 31, kRed);
        c.FillRect(6, 22, 4, 10, kRed);
    });
    // The speed control: its plate, the slower and faster buttons (plain 101/102, pressed 103/104).
    s.Frame(100, 104, 34, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 104, 34, 5); });
    for (int pressed = 0; pressed < 2; ++pressed)
        for (int faster = 0; faster < 2; ++faster)
            s.Frame(101 + faster + 2 * pressed, 22, 26, 0, 4, [=](Canvas& c) {
                Button(c, 0, 0, 22, 26, pressed != 0);
                DirArrow(c, 11, 13, 13, faster ? 0 : kPi, kWhite);
            });
    for (int colour = 0; colour < 16; ++colour)
        s.Frame(110 + colour, 6, 6, -3, -3, [=](Canvas& c) {
            c.FillEllipse(3, 3, 3, 3, kInk);
            c.FillEllipse(3, 3, 2.1, 2.1, kKitColour[colour]);
        });
    // The paused match's backdrop, drawn round the frozen picture by the pause screen and its quit
    // question: 0 the band along the bottom (0, 195), 1 the pause tab hanging from the top right
    // corner (403, 0), 2 the line down the right edge (drawn at (310, 157)). Painted last so the
    // modules above keep their numbers.
    constexpr int kTabLineY = 39, kEdgeLineX = 476;
    s.Frame(0, 480, 125, 0, 0, [](Canvas& c) {
        for (int y = 0; y < 125; ++y) {
            // Clear at the top, deepening to the screen's navy at the bottom.
            const double t = y / 124.0;
            c.FillRect(0, y, 480, 1, Alpha(kNavy, int(20 + 200 * t * t)));
        }
        c.FillRect(0, 96, 480, 2, Alpha(kTeal, 200));
        c.FillRect(0, 98, 480, 1, Alpha(kInk, 160));
        // A row of faint chevrons along the band, the maker's accent.
        for (int i = 0; i < 16; ++i) {
            const double x = 8 + i * 30;
            c.Line(x, 104, x + 8, 112, 2, Alpha(kTeal, 70));
            c.Line(x + 8, 112, x, 120, 2, Alpha(kTeal, 70));
        }
    });
    s.Frame(1, 77, 44, 0, 0, [](Canvas& c) {
        RoundRect(c, 0.5, -8, 84, 51.5, 8, kPanelDark);
        RoundRing(c, 0.5, -8, 84, 51.5, 8, 1.2, kBorder);
        c.FillRect(8, 39, 69, 2, kTeal);
        c.FillEllipse(38, 19, 14, 14, kTeal);
        c.StrokeEllipse(38, 19, 14, 14, 1.2, kInk);
        c.FillRect(32, 11, 4, 16, kWhite);
        c.FillRect(40, 11, 4, 16, kWhite);
    });
    // The edge line runs down the right edge from the tab's line to the band's, so the three pieces
    // frame the picture as one; it keeps clear of the dialogs drawn over the backdrop, whose right
    // edges stand well inside it.
    // One short piece of the line, placed four times one under another (the last overlapping the
    // third) down to the band's line.
    constexpr int kPiece = 64, kBandLineY = 195 + 98;
    const int edge = s.Picture(3, kPiece, [](Canvas& c) {
        c.FillRect(0, 0, 2, kPiece, kTeal);
        c.FillRect(2, 0, 1, kPiece, Alpha(kInk, 160));
    });
    for (const int top : {kTabLineY, kTabLineY + kPiece, kTabLineY + 2 * kPiece, kBandLineY - kPiece})
        s.FrameOf(2, edge, kEdgeLineX - 310, top - 157);
    s.Anim(0, {{17, 8}});
    s.Anim(1, {{23, 8}});
    s.Anim(5, {{60, 4}, {61, 4}});
    s.Anim(9, {{62, 4}, {63, 4}});
    s.Anim(11, {{64, 6}, {65, 6}});
    s.Anim(12, {{66, 3}, {66, 3, 10, -4}, {66, 3, 20, -6}, {66, 3, 30, -6}, {66, 3, 40, -4}, {66, 6, 50, 0}});
    s.Anim(13, {{67, 8}});
    s.Anim(14, {{68, 8}});
    return s;
}

// ---------------------------------------------------------------------------------------------
// "Interface_Replay": the replay controls (the factory's sprite of slot 12).

// The ten buttons' symbols: 0 play, 1 a frame on, 2 back to the start, 3..8 the replay camera's
// moves (up, down, down-left, down-right, up-left, up-right), 9 leave; 10 stop.
void ReplaySymbol(Canvas& c, int kind, double cx, double cy)
{
    switch (kind) {
    case 0:
        Triangle(c, cx - 6, cy - 8, cx - 6, cy + 8, cx + 8, cy, kWhite);
        break;
    case 1:
        Triangle(c, cx - 8, cy - 7, cx - 8, cy + 7, cx + 3, cy, kWhite);
        c.FillRect(int(cx + 4), int(cy - 7), 3, 14, kWhite);
        break;
    case 2:
        c.FillRect(int(cx - 9), int(cy - 7), 3, 14, kWhite);
        Triangle(c, cx + 1, cy - 7, cx + 1, cy + 7, cx - 6, cy, kWhite);
        Triangle(c, cx + 9, cy - 7, cx + 9, cy + 7, cx + 2, cy, kWhite);
        break;
    case 3: DirArrow(c, cx, cy, 18, -kPi / 2, kWhite); break;
    case 4: DirArrow(c, cx, cy, 18, kPi / 2, kWhite); break;
    case 5: DirArrow(c, cx, cy, 18, kPi * 3 / 4, kWhite); break;
    case 6: DirArrow(c, cx, cy, 18, kPi / 4, kWhite); break;
    case 7: DirArrow(c, cx, cy, 18, -kPi * 3 / 4, kWhite); break;
    case 8: DirArrow(c, cx, cy, 18, -kPi / 4, kWhite); break;
    case 9:
        c.Line(cx - 6, cy - 6, cx + 6, cy + 6, 3, kWhite);
        c.Line(cx - 6, cy + 6, cx + 6, cy - 6, 3, kWhite);
        break;
    case 10:
        c.FillRect(int(cx - 6), int(cy - 7), 4, 14, kWhite);
        c.FillRect(int(cx + 2), int(cy - 7), 4, 14, kWhite);
        break;
    case 14: // the next highlight
        Triangle(c, cx - 9, cy - 7, cx - 9, cy + 7, cx - 1, cy, kWhite);
        Triangle(c, cx, cy - 7, cx, cy + 7, cx + 8, cy, kWhite);
        c.FillRect(int(cx + 8), int(cy - 7), 2, 14, kWhite);
        break;
    default:
        break;
    }
}

Sheet InterfaceReplay()
{
    Sheet s("Interface_Replay", 512, 256,
            "The replay controls: 0..9 the buttons (play, a frame on, back to the start, the camera's six moves, "
            "leave), 10 stop; module 11 the bar's played part, module 12 its knob; 14 the next highlight; 15 save; "
            "32 the replay mark; 33 the buttons' panel; 35 the shoot-out board; 36 the penalty taker's plate; "
            "40..43 the waiting clock (animation 3).");
    // Frames 0..10 first, one module each, so the bar's pieces are modules 11 and 12.
    for (int f = 0; f <= 10; ++f)
        s.Frame(f, 42, 36, 0, 0, [=](Canvas& c) {
            Button(c, 0, 0, 42, 36, false);
            if (f == 9)
                RoundRect(c, 1.5, 1.5, 39, 33, 5, kRed);
            ReplaySymbol(c, f, 21, 18);
        });
    s.Picture(8, 9, [](Canvas& c) {
        c.FillRect(0, 0, 8, 9, kTeal);
        c.FillRect(0, 0, 8, 2, kTealLight);
    });
    s.Picture(16, 24, [](Canvas& c) {
        RoundRect(c, 0.5, 0.5, 15, 23, 4, kInk);
        RoundRect(c, 1.5, 1.5, 13, 21, 3, kGold);
        c.FillRect(5, 7, 1, 10, 0x80000000);
        c.FillRect(8, 7, 1, 10, 0x80000000);
        c.FillRect(11, 7, 1, 10, 0x80000000);
    });
    s.Frame(14, 42, 36, 0, 0, [](Canvas& c) {
        Button(c, 0, 0, 42, 36, false);
        ReplaySymbol(c, 14, 21, 18);
    });
    s.Frame(15, 44, 24, 0, 0, [](Canvas& c) {
        Button(c, 0, 0, 44, 24, false);
        // A floppy disc.
        RoundRect(c, 14, 4, 16, 16, 2, kWhite);
        c.FillRect(18, 4, 8, 5, kTeal);
        c.FillRect(17, 13, 10, 6, 0xFF2B3A55);
    });
    s.Frame(32, 40, 24, 0, 0, [](Canvas& c) {
        RoundRect(c, 0.5, 0.5, 39, 23, 5, kRed);
        RoundRing(c, 0.5, 0.5, 39, 23, 5, 1.2, kInk);
        c.FillEllipse(12, 12, 5, 5, kWhite);
        c.FillEllipse(12, 12, 2.5, 2.5, kRed);
        Triangle(c, 21, 6, 21, 18, 32, 12, kWhite);
    });
    s.Frame(33, 500, 48, 0, 0, [](Canvas& c) {
        c.FillRect(0, 0, 500, 48, 0xB00B1A33);
        c.FillRect(0, 0, 500, 1, kBorder);
    });
    s.Frame(35, 160, 44, 0, -3, [](Canvas& c) { Plate(c, 0, 0, 160, 44, 6); });
    s.Frame(36, 200, 20, 0, 0, [](Canvas& c) { Plate(c, 0, 0, 200, 20, 4); });
    for (int k = 0; k < 4; ++k)
        s.Frame(40 + k, 26, 26, 0, 0, [=](Canvas& c) {
            c.FillEllipse(13, 13, 12, 12, kInk);
            c.FillEllipse(13, 13, 10.5, 10.5, kTeal);
            const double a = -kPi / 2 + k * kPi / 2;
            c.Line(13, 13, 13 + std::cos(a) * 8, 13 + std::sin(a) * 8, 2.2, kWhite);
            c.Line(13, 13, 13, 7, 1.6, kWhite);
        });
    s.Anim(0, {{0, 8}});
    s.Anim(1, {{1, 8}});
    s.Anim(2, {{2, 8}});
    s.Anim(3, {{40, 5}, {41, 5}, {42, 5}, {43, 5}});
    return s;
}

// ---------------------------------------------------------------------------------------------
// "PadButton": the touch stick and the two action buttons.

Sheet PadButton()
{
    Sheet s("PadButton", 256, 256,
            "The touch controls: 20/21 the A button (shoot, over the left button's touch zone) plain and pressed, "
            "22/23 the B button (pass, the right one); 32 the stick's base; 33 its knob. Animations 0 and 1: the "
            "buttons held.");
    const uint32_t blue = 0xFF3A7BD5;
    for (int k = 0; k < 4; ++k)
        s.Frame(20 + k, 56, 56, 0, 0, [=](Canvas& c) {
            const bool pressed = k & 1;
            const uint32_t colour = k < 2 ? kRed : blue;
            c.FillEllipse(28, 28, 27, 27, Alpha(kInk, 150));
            c.FillEllipse(28, 28, 24, 24, Alpha(colour, pressed ? 255 : 170));
            c.StrokeEllipse(28, 28, 24, 24, 2, pressed ? kWhite : Alpha(kWhite, 200));
            c.Text(Bold(), 22, 28, 36, k < 2 ? "A" : "B", kWhite, true);
        });
    s.Frame(32, 98, 98, 0, 0, [](Canvas& c) {
        c.FillEllipse(49, 49, 48, 48, Alpha(kInk, 90));
        c.StrokeEllipse(49, 49, 46, 46, 2, Alpha(kWhite, 170));
        for (int i = 0; i < 4; ++i)
            DirArrow(c, 49 + std::cos(i * kPi / 2) * 37, 49 + std::sin(i * kPi / 2) * 37, 9, i * kPi / 2, Alpha(kWhite, 170));
    });
    s.Frame(33, 62, 60, 0, 0, [](Canvas& c) {
        c.FillEllipse(31, 30, 26, 26, Alpha(kInk, 120));
        c.FillEllipse(31, 30, 23, 23, Alpha(kTeal, 220));
        c.StrokeEllipse(31, 30, 23, 23, 2, kWhite);
    });
    s.Anim(0, {{21, 8}});
    s.Anim(1, {{23, 8}});
    return s;
}

// ---------------------------------------------------------------------------------------------
// "arrow": the markers over players: 66..68 at a screen edge (pointing right; mirrored on the
// left edge) and 71..73 over a player on screen (pointing down), for the kinds 0 (the player you
// control), 1 (a team-mate, the pass target) and 2 (offside); 65 and 69 the second device's player.

Sheet Arrow()
{
    Sheet s("arrow", 128, 64,
            "Markers over players: 71..73 pointing down at a player (kinds 0 controlled, 1 team-mate, 2 offside), "
            "66..68 pointing right at one off the screen's edge; 65 and 69 the second device's player.");
    const uint32_t colour[5] = {kTeal, kGold, kRed, 0, 0xFFEE7818};
    for (int kind : {0, 1, 2, 4}) {
        const int down = kind == 4 ? 65 : 71 + kind;
        const int side = kind == 4 ? 69 : 66 + kind;
        s.Frame(down, 16, 13, -8, -13, [=](Canvas& c) {
            Triangle(c, 0.5, 0.5, 15.5, 0.5, 8, 12.5, kInk);
            Triangle(c, 2.5, 1.5, 13.5, 1.5, 8, 10.5, colour[kind]);
        });
        s.Frame(side, 13, 16, -13, -8, [=](Canvas& c) {
            Triangle(c, 0.5, 0.5, 0.5, 15.5, 12.5, 8, kInk);
            Triangle(c, 1.5, 2.5, 1.5, 13.5, 10.5, 8, colour[kind]);
        });
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// "vs": the versus emblem of the walk-on (animation 1, in the factory's slot 3 for the menus).

Sheet Vs()
{
    Sheet s("vs", 256, 256, "The versus emblem: 0 small, 1 and 2 the emblem's two beats (animation 1), 3 a flash.");
    auto emblem = [](Canvas& c, double scale, uint32_t ring) {
        const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
        c.FillEllipse(cx, cy, 44 * scale, 38 * scale, kInk);
        c.FillEllipse(cx, cy, 41 * scale, 35 * scale, kPanel);
        c.StrokeEllipse(cx, cy, 41 * scale, 35 * scale, 3 * scale, ring);
        ShadowText(c, int(36 * scale), cx, int(cy + 13 * scale), "VS", kWhite);
    };
    s.Frame(0, 60, 52, -30, -26, [&](Canvas& c) { emblem(c, 0.6, kTeal); });
    s.Frame(1, 112, 94, 0, 0, [&](Canvas& c) { emblem(c, 1.0, kTeal); });
    s.Frame(2, 112, 94, 0, 0, [&](Canvas& c) { emblem(c, 1.0, kGold); });
    s.Frame(3, 112, 94, 0, 0, [](Canvas& c) {
        for (int k = 6; k >= 1; --k)
            c.FillEllipse(56, 47, 9.0 * k, 7.5 * k, Alpha(kWhite, 18));
    });
    s.Anim(0, {{3, 2}, {0, 4}});
    s.Anim(1, {{1, 10}, {2, 10}});
    s.Anim(2, {{0, 8}});
    s.Anim(3, {{3, 4}, {1, 4}});
    s.Anim(4, {{1, 8}});
    return s;
}

// ---------------------------------------------------------------------------------------------
// The caption banners: one picture, a column per language, 15 banners each, anchored at their
// centre.

struct Caption {
    const char* text[3] = {};  // English, French, Spanish
    uint32_t accent = 0;
    int card = 0;              // 0 none, 1 red, 2 yellow
};

const Caption kCaptions[15] = {
    {{"EXTRA TIME", "PROLONGATIONS", "PRÓRROGA"}, kTeal, 0},
    {{"CORNER", "CORNER", "CÓRNER"}, kTeal, 0},
    {{"PENALTIES", "TIRS AU BUT", "PENALTIS"}, kGold, 0},
    {{"FREE KICK", "COUP FRANC", "TIRO LIBRE"}, kTeal, 0},
    {{"HALF TIME", "MI-TEMPS", "DESCANSO"}, kTeal, 0},
    {{"THROW-IN", "TOUCHE", "SAQUE DE BANDA"}, kTeal, 0},
    {{"PENALTY", "PENALTY", "PENALTI"}, kGold, 0},
    {{"OFFSIDE", "HORS-JEU", "FUERA DE JUEGO"}, kTeal, 0},
    {{"GOAL!", "BUT !", "¡GOL!"}, kGold, 0},
    {{"FULL TIME", "FIN DU MATCH", "FINAL DEL PARTIDO"}, kTeal, 0},
    {{"", "", ""}, 0, 0},
    {{"", "", ""}, 0, 0},
    {{"RED CARD", "CARTON ROUGE", "TARJETA ROJA"}, kRed, 1},
    {{"YELLOW CARD", "CARTON JAUNE", "TARJETA AMARILLA"}, kYellow, 2},
    {{"PAUSED", "EN PAUSE", "EN PAUSA"}, kTeal, 0},
};

constexpr int kBannerW = 250, kBannerH = 50;

void PaintBanner(Canvas& c, const Caption& caption, int language)
{
    const std::string text = caption.text[language];
    if (text.empty())
        return;
    const bool big = caption.accent == kGold && !caption.card;
    RoundRect(c, 0.5, 4.5, kBannerW - 1, kBannerH - 9, 8, kInk);
    RoundRect(c, 1.5, 5.5, kBannerW - 3, kBannerH - 11, 7, 0xF016305A);
    c.FillRect(10, kBannerH - 10, kBannerW - 20, 3, caption.accent);
    c.FillRect(10, 8, kBannerW - 20, 1, Alpha(kWhite, 60));
    int left = 12;
    if (caption.card) {
        RoundRect(c, 14, 11, 18, 26, 2, kInk);
        RoundRect(c, 15.5, 12.5, 15, 23, 1.5, caption.card == 1 ? kRed : kYellow);
        left = 36;
    }
    const int room = kBannerW - left - 12;
    int size = big ? 30 : 24;
    while (size > 12 && Canvas::MeasureText(Bold(), size, text) > room)
        --size;
    const double cx = left + room / 2.0;
    ShadowText(c, size, cx, 25 + size * 7 / 20, text, big ? kGold : kWhite);
}

Sheet Captions()
{
    Sheet s("feizi_EN", 3 * (kBannerW + 1), 15 * (kBannerH + 1),
            "Caption banners in English: 0 extra time, 1 corner, 2 penalties, 3 free kick, 4 half time, 5 "
            "throw-in, 6 penalty, 7 offside, 8 goal, 9 full time, 12 red card, 13 yellow card, 14 paused; each "
            "anchored at its centre. The picture holds the French and Spanish banners too (feizi_FR, feizi_SP).");
    // Column by column, so module = language x 15 + banner.
    for (int language = 0; language < 3; ++language)
        for (int b = 0; b < 15; ++b)
            s.Picture(kBannerW, kBannerH, [=](Canvas& c) { PaintBanner(c, kCaptions[b], language); });
    return s;
}

Sheet CaptionFrames(const Sheet& picture, int language)
{
    static const char* kName[3] = {"feizi_EN", "feizi_FR", "feizi_SP"};
    static const char* kAbout[3] = {"English", "French", "Spanish"};
    Sheet s = language == 0 ? picture
                            : picture.Alias(kName[language], std::string("Caption banners in ") + kAbout[language] +
                                                                 ": the frames of feizi_EN's picture that show this "
                                                                 "language's banners.");
    for (int b = 0; b < 15; ++b)
        s.FrameOf(b, language * 15 + b, -kBannerW / 2, -kBannerH / 2);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    std::string source = GV_SOURCE_DIR "/content";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--source") == 0)
            source = argv[i + 1];
    const std::string dir = source + "/sprites";
    bool ok = true;
    for (const Sheet& sheet : {Pause(), InterfaceReplay(), PadButton(), Arrow(), Vs()})
        ok = sheet.Write(dir) && ok;
    const Sheet captions = Captions();
    for (int language = 0; language < 3; ++language)
        ok = CaptionFrames(captions, language).Write(dir) && ok;
    if (!ok) {
        std::fprintf(stderr, "gvhudart: cannot write the sheets into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
