// gvmenuart: paints the menus' sprite sheets and writes each as the readable source gvcontent
// builds from: content/sprites/<name>.png beside content/sprites/<name>.sprite (the modules,
// frames and animations). A developer runs it when the menu art changes and commits what it wrote;
// the same program gives the same pictures every time.
//
//     build/tools/gvmenuart --source content
//
// The art follows the look of the menus (the palette and sizes of src/engine/MenuStyle.h): deep
// navy, translucent panels, teal accents, gold for what is chosen. The title screen's logo is
// painted where the title screen's source (content/menus/000_title.txt) puts its "art" box.
#include "content/gfx/Canvas.h"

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

// Standard <cmath> does not promise an M_PI, so the value is spelled out here.
const double kPi = 3.14159265358979323846;

// The palette of the menus.
constexpr uint32_t kNavyTop = 0xFF0B1A33, kNavyBottom = 0xFF13284A, kTitleBar = 0xFF08142A;
// Colours are packed as 0xAARRGGBB. The leading 0xD9 of kPanel is an alpha of 217 out of 255,
// about 85 percent, and kPanelLit's 0xF0 is about 94 percent.
constexpr uint32_t kPanel = 0xD916305A, kPanelLit = 0xF01F3F73, kBorder = 0xFF2D4F86;
constexpr uint32_t kTeal = 0xFF1FB5A3, kTealLight = 0xFF3FD3C1, kTealLighter = 0xFF62DDCD;
constexpr uint32_t kGold = 0xFFF2C230, kRed = 0xFFD9413A, kWhite = 0xFFFFFFFF;
constexpr uint32_t kSecondary = 0xFFC9D3E0;

std::string Bold() { return DejaVuFont("DejaVuSans-Bold.ttf"); }
std::string Regular() { return DejaVuFont("DejaVuSans.ttf"); }

// Interpolates the four bytes separately, alpha included, from a at t = 0 to b at t = 1.
// Mix(0xFF1F7233, 0xFF2E9E47, 0.35) takes red 31 to 36, green 114 to 129 and blue 51 to 58, giving
// 0xFF24813A. Keep t within 0..1: a channel pushed outside 0..255 would spill into its neighbours
// when the bytes are joined.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int s = 0; s <= 24; s += 8) {
        const double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
        out |= uint32_t(std::lround(va + (vb - va) * t)) << s;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Shapes

// A chevron pointing left (-1) or right (+1), centred on (cx, cy).
void Chevron(Canvas& c, double cx, double cy, double size, int dir, double width, uint32_t colour)
{
    // The mark is 0.7 of size wide and size tall, and its two strokes meet at the tip. With cx 13,
    // size 12 and dir -1 the tip is at x 8.8 and the open ends at 17.2. A dir of 0 would collapse
    // it into a vertical line.
    const double tip = cx + dir * size * 0.35, back = cx - dir * size * 0.35;
    c.Line(back, cy - size * 0.5, tip, cy, width, colour);
    c.Line(tip, cy, back, cy + size * 0.5, width, colour);
}

// A football: a white ball with a dark pentagon in the middle and the seams around it.
void Football(Canvas& c, double cx, double cy, double r, uint32_t ink)
{
    c.FillEllipse(cx, cy, r, r, 0xFFF4F6F8);
    // Polygons are flat lists of alternating x and y, so two pushes make one corner.
    std::vector<double> pent;
    for (int i = 0; i < 5; ++i) {
        // Rows grow downward, so -90 degrees is the top of the ball. The corners follow at steps
        // of 72 degrees.
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        pent.push_back(cx + std::cos(a) * r * 0.38);
        pent.push_back(cy + std::sin(a) * r * 0.38);
    }
    c.FillPolygon(pent, ink);
    for (int i = 0; i < 5; ++i) {
        // These are the same angles as the pentagon's corners, so a seam starts at each corner, at
        // 0.38 of the radius, and runs out to 0.82.
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        const double x0 = cx + std::cos(a) * r * 0.38, y0 = cy + std::sin(a) * r * 0.38;
        const double x1 = cx + std::cos(a) * r * 0.82, y1 = cy + std::sin(a) * r * 0.82;
        // The floor of one pixel matters for small balls: the penalty icon's ball with r 4.8 would
        // otherwise get seams 0.38 wide.
        c.Line(x0, y0, x1, y1, std::max(1.0, r * 0.08), ink);
        // The outer patches, cut by the ball's edge.
        std::vector<double> patch;
        for (int k = 0; k < 5; ++k) {
            const double b = a + kPi / 5 * (k - 2) * 0.45;
            const double rr = k == 0 || k == 4 ? r * 1.02 : r * (k == 2 ? 0.86 : 0.93);
            patch.push_back(cx + std::cos(b) * rr);
            patch.push_back(cy + std::sin(b) * rr);
        }
        // The lambda decides which points inside the given box are inked: those within the ball,
        // beyond 0.9 of its radius and near this seam's direction.
        c.FillShape(cx - r, cy - r, cx + r, cy + r,
                    [=](double px, double py) {
                        const double dx = px - cx, dy = py - cy;
                        if (dx * dx + dy * dy > r * r)
                            return false;
                        const double pa = std::atan2(dy, dx);
                        // atan2 answers in -180..180 degrees while the seam angles run from -90 to
                        // 198, so the difference is brought back into that range. For the last
                        // seam, at 198 degrees, a point in the same direction reads as -162; the
                        // raw difference of -360 becomes 0, and without the wrap that patch would
                        // be lost.
                        double d = pa - a;
                        while (d > kPi)
                            d -= 2 * kPi;
                        while (d < -kPi)
                            d += 2 * kPi;
                        // 0.28 radians is about 16 degrees to either side, so a patch takes 32 of
                        // the 72 degrees between seams.
                        return std::fabs(d) < 0.28 && std::sqrt(dx * dx + dy * dy) > r * 0.9;
                    },
                    ink);
    }
    // Drawn last so that the outline runs over the outer ends of the patches.
    c.StrokeEllipse(cx, cy, r, r, std::max(1.0, r * 0.07), Alpha(ink, 200));
}

// ---------------------------------------------------------------------------------------------
// A sheet: its picture, modules, frames and animations, written as a .sprite source.

struct Place {
    // An index into the sheet's module list, which is also the module's position in the written
    // source. The offsets are from the frame's origin, and flags are written only when they are
    // not 0.
    int module = 0;
    int dx = 0, dy = 0;
    int flags = 0;
};

// One step of an animation. The defaults let {12, 3} stand for frame 12 for 3 ticks without an
// offset.
struct Step {
    int frame = 0, ticks = 0, dx = 0, dy = 0;
};

// A painter draws on the sheet's own canvas through C(), records which rectangles make up which
// frame, and Write turns both into files. Frames and animations are kept under their numbers, so
// they can be added in any order and with gaps.
class Sheet {
public:
    Sheet(std::string name, int w, int h, std::string format, std::string about)
        : m_name(std::move(name)), m_format(std::move(format)), m_about(std::move(about)), m_canvas(w, h, 0)
    {
    }

    // Refers to the canvas inside this sheet, so the reference must not outlive it. The painters
    // below use it only until they return the sheet.
    Canvas& C() { return m_canvas; }

    // Modules are only ever appended, so a returned index stays valid and matches the order of the
    // module lines in the source. Equal rectangles are not merged; to share one, keep its index
    // and pass it to Show.
    int Module(int x, int y, int w, int h)
    {
        m_modules.push_back({x, y, w, h});
        return int(m_modules.size()) - 1;
    }

    // A frame showing a region of the picture at (dx, dy), cut in strips of at most 255 rows.
    void Region(int frame, int x, int y, int w, int h, int dx = 0, int dy = 0)
    {
        // A 480 x 320 screen becomes two modules: rows 0..254 at dy, and the remaining 65 rows at
        // dy + 255. Calling Region again for the same frame adds to it rather than replacing it.
        for (int top = 0; top < h; top += 255) {
            const int rows = std::min(255, h - top);
            m_frames[frame].push_back({Module(x, y + top, w, rows), dx, dy + top, 0});
        }
        // A rectangle the frame's bytes can hold; big frames give only their first corner.
        if (w > 255 || h > 255 || dx < -128 || dx > 127 || dy < -128 || dy > 127)
            m_rects[frame] = {0, 0, std::min(w, 255), std::min(h, 255)};
    }

    // The bare lookup is the whole work: operator[] inserts an empty list, which is enough for
    // Write to count the frame. A frame that already has places keeps them.
    void Empty(int frame) { m_frames[frame]; }
    // A frame showing a module already cut, at the frame's origin.
    void Show(int frame, int module) { m_frames[frame].push_back({module, 0, 0, 0}); }
    // Unlike Region, a second call for the same number replaces the earlier steps.
    void Anim(int anim, std::vector<Step> steps) { m_anims[anim] = std::move(steps); }
    // Sets a minimum only. Write still goes past it when a higher animation exists, and a smaller
    // later call has no effect; FrameCount works the same way.
    void AnimCount(int n) { m_animCount = std::max(m_animCount, n); }
    void FrameCount(int n) { m_frameCount = std::max(m_frameCount, n); }

    bool Write(const std::string& dir) const;

private:
    std::string m_name, m_format, m_about;
    Canvas m_canvas;
    // x, y, width and height in the picture; the position in this list is the module's number.
    std::vector<std::array<int, 4>> m_modules;
    // The map's ordering is relied on: Write takes the last key as the highest frame number.
    std::map<int, std::vector<Place>> m_frames;
    // Holds entries only for frames whose size or offset passes the byte limits tested in Region.
    // Write prints the rectangle after the word "frame" for these and leaves it out for the
    // others.
    std::map<int, std::array<int, 4>> m_rects;
    std::map<int, std::vector<Step>> m_anims;
    int m_animCount = 0;
    int m_frameCount = 0;
};

bool Sheet::Write(const std::string& dir) const
{
    // The picture goes first, and if it fails the source is not touched, so a new .sprite never
    // points at a picture that could not be written.
    if (!WritePng(m_canvas, dir + "/" + m_name + ".png"))
        return false;
    std::ostringstream s;
    s << "# " << m_about << "\n# Painted by tools/menuart (gvmenuart); edit the picture or the painter.\n";
    s << "image  " << m_name << ".png\nformat " << m_format << "\n\n";
    for (const auto& m : m_modules)
        s << "module " << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << "\n";
    // The count is the highest used number plus one, or the requested minimum if that is larger.
    int frames = m_frameCount;
    if (!m_frames.empty())
        frames = std::max(frames, m_frames.rbegin()->first + 1);
    // Gaps are written too, because a frame line carries its number only after the # and is
    // otherwise known by its position. In menu_frame only frame 23 is filled, so 23 bare frame
    // lines come before it; skipping them would renumber it to 0.
    for (int f = 0; f < frames; ++f) {
        s << "\nframe";
        // Looked up with find rather than [], which would insert missing entries and cannot be
        // used in a const method.
        auto r = m_rects.find(f);
        if (r != m_rects.end())
            s << " " << r->second[0] << " " << r->second[1] << " " << r->second[2] << " " << r->second[3];
        s << "  # " << f << "\n";
        auto it = m_frames.find(f);
        if (it != m_frames.end())
            for (const Place& p : it->second)
                s << "place  " << p.module << " " << p.dx << " " << p.dy << (p.flags ? " " + std::to_string(p.flags) : "")
                  << "\n";
    }
    // Animations follow the same counting rule as frames. With animation 19 alone, numbers 0..18
    // are written without steps.
    int anims = m_animCount;
    if (!m_anims.empty())
        anims = std::max(anims, m_anims.rbegin()->first + 1);
    for (int a = 0; a < anims; ++a) {
        s << "\nanim  # " << a << "\n";
        auto it = m_anims.find(a);
        if (it != m_anims.end())
            for (const Step& st : it->second) {
                // A step without an offset is just its frame and ticks. The further columns appear
                // together as soon as either offset is not 0.
                s << "step   " << st.frame << " " << st.ticks;
                if (st.dx || st.dy)
                    s << " " << st.dx << " " << st.dy << " 0";
                s << "\n";
            }
    }
    // Binary mode keeps line ends as a single \n on every platform, so the written source does not
    // change with the machine it was made on.
    std::ofstream out(dir + "/" + m_name + ".sprite", std::ios::binary);
    out << s.str();
    // A stream that failed to open stays failed through the writing, so this one test covers that
    // case as well.
    return bool(out);
}

// ---------------------------------------------------------------------------------------------
// Backgrounds

// The navy ground every screen stands on: a gradient, faint mown bands and the arc of a centre
// circle, the title bar on top.
void PaintBackground(Canvas& c, int x0, int y0)
{
    // Painted from back to front: the bands and the circle are faint white laid over the gradient,
    // so the gradient has to come first.
    c.Gradient(x0, y0, 480, 320, kNavyTop, kNavyBottom);
    for (int band = 0; band < 480; band += 80)
        c.FillRect(x0 + band, y0 + 36, 40, 284, 0x06FFFFFF);
    // The circle reaches down to y0 + 360, past the 320 rows of the screen. MenuBG therefore has
    // to paint its ticker strip, which lies just below the screen in the sheet, after calling
    // this.
    c.StrokeEllipse(x0 + 420, y0 + 250, 110, 110, 2, 0x0CFFFFFF);
    c.Line(x0 + 420, y0 + 36, x0 + 420, y0 + 320, 2, 0x0CFFFFFF);
    // The opaque bar fills the top 36 rows, with the border line in the row below it. PaintStadium
    // draws the same three rectangles; change them together if the screens are to match.
    c.FillRect(x0, y0, 480, 36, kTitleBar);
    c.FillRect(x0, y0 + 36, 480, 1, kBorder);
    c.FillRect(x0, y0 + 6, 4, 24, kTeal);
}

// A floodlit stadium at night: sky, towers, stands with the crowd, the pitch in perspective.
void PaintStadium(Canvas& c, int x0, int y0, bool titleBar)
{
    // The layers go from far to near, later ones hiding the ends of earlier ones. The sky runs to
    // row 180 although the stands begin at row 150, so no gap can show between them.
    c.Gradient(x0, y0, 480, 180, 0xFF081428, 0xFF1B3B6B);
    // Floodlight towers with their glow.
    for (int side = 0; side < 2; ++side) {
        // The towers stand 50 pixels in from either side of the 480-pixel screen.
        const double tx = x0 + (side ? 430 : 50), ty = y0 + 70;
        // Six ellipses of alpha 10 lie on top of each other, so the glow builds up toward the
        // lamp: the centre gets six layers, the rim, 84 pixels out, just one.
        for (int k = 6; k >= 1; --k)
            c.FillEllipse(tx, ty, 14.0 * k, 10.0 * k, Alpha(0xFFDDE8FF, 10));
        // The mast runs from row 70 to row 170, and its last 20 rows vanish behind the stands
        // painted next.
        c.FillRect(int(tx) - 2, int(ty), 4, 100, 0xFF0A1222);
        RoundRect(c, tx - 16, ty - 8, 32, 14, 2, 0xFF1A2438);
        for (int l = 0; l < 4; ++l)
            c.FillEllipse(tx - 11 + l * 7.3, ty - 1, 2.6, 2.6, 0xFFF8FBFF);
    }
    // The stands: tiers with the crowd's speckle.
    c.Gradient(x0, y0 + 150, 480, 64, 0xFF121C2E, 0xFF1C2A40);
    // The seed is fixed and local, so each call paints the same crowd. MenuBG01 depends on this:
    // it cuts the logos and the emblem from freshly painted stadiums, and a different crowd would
    // show as seams around them on frame 0.
    uint32_t state = 0x2010u;
    const uint32_t crowd[6] = {0xFFD9413A, 0xFFE8ECF0, 0xFF3A7BD5, 0xFFF2C230, 0xFF2E9E47, 0xFF9AA6B8};
    // Odd rows start one pixel to the right: y 156 gives 52 and starts at x 0, y 159 gives 53 and
    // starts at x 1. This breaks up the regular grid.
    for (int y = 156; y < 210; y += 3)
        for (int x = (y / 3) % 2; x < 480; x += 3) {
            // A linear congruential step; unsigned overflow wraps by definition. The picks use
            // bits 16 and up because the low bits of such a generator repeat after short periods.
            // About one seat in three stays empty.
            state = state * 1103515245u + 12345u;
            if ((state >> 16) % 3 == 0)
                continue;
            // Drawn only for taken seats, so adding or removing a draw anywhere changes all the
            // seats after it. The alpha comes out between 90 and 159.
            state = state * 1103515245u + 12345u;
            c.Blend(x0 + x, y0 + y, Alpha(crowd[(state >> 16) % 6], 90 + int((state >> 20) % 70)));
        }
    c.FillRect(x0, y0 + 212, 480, 3, 0xFF2B3A55);
    // The pitch: mown stripes narrowing toward the far side, the lines in white.
    for (int y = 215; y < 320; ++y) {
        // t goes from 0 at the stands to almost 1 at the bottom row, and depth from 0.35 to almost
        // 1.
        const double t = (y - 215) / 105.0;
        const double depth = 0.35 + 0.65 * t;
        for (int x = 0; x < 480; ++x) {
            // Dividing by depth undoes the perspective around the centre column. A stripe 46 units
            // wide covers about 16 pixels at row 215 and about 46 at the bottom.
            const double wx = (x - 240) / depth;
            // The shift of 2000 keeps the value positive, since the smallest wx is -240 / 0.35,
            // about -686. The parity of the stripe's number then picks one of the two greens.
            const int stripe = int(std::floor((wx + 2000) / 46.0)) & 1;
            const uint32_t base = stripe ? 0xFF24803A : 0xFF1F7233;
            // The tint toward the lighter green grows with t and stays below 35 percent, so the
            // near grass is the brightest.
            c.Set(x0 + x, y0 + y, Mix(base, 0xFF2E9E47, t * 0.35));
        }
    }
    // Darken the far pitch a little: the light falls off toward the stands.
    c.Gradient(x0, y0 + 215, 480, 50, 0x70081428, 0x00081428);
    const uint32_t line = 0xC8F4F6F8;
    c.Line(x0 + 0, y0 + 232, x0 + 480, y0 + 232, 1.6, line);
    c.Line(x0 + 240, y0 + 232, x0 + 240, y0 + 320, 1.8, line);
    // The centre circle is flattened to 86 by 30 to sit in the same perspective as the stripes.
    c.StrokeEllipse(x0 + 240, y0 + 282, 86, 30, 1.8, line);
    c.FillEllipse(x0 + 240, y0 + 282, 2.5, 1.6, line);
    if (titleBar) {
        c.FillRect(x0, y0, 480, 36, kTitleBar);
        c.FillRect(x0, y0 + 36, 480, 1, kBorder);
        c.FillRect(x0, y0 + 6, 4, 24, kTeal);
    }
}

// The title's logo over the art: the name, the year, and a line in the language.
void PaintLogo(Canvas& c, double x, double y, double w, const std::string& tagline)
{
    const std::string bold = Bold();
    // The width only sets the centre line. The text sizes are fixed, so a narrower box does not
    // shrink the logo.
    const double cx = x + w / 2;
    // A soft dark backing keeps the white name readable over the floodlights.
    for (int k = 5; k >= 1; --k)
        c.FillEllipse(cx, y + 44, 20.0 * k + 10, 8.0 * k + 6, Alpha(0xFF050B16, 22));
    // 24 faint copies, shifted by up to two pixels, merge into a dark outline. The unshifted
    // position is skipped because the white name goes there.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (dx || dy)
                c.Text(bold, 38, cx + dx, int(y + 44 + dy), "GOALVEX", Alpha(0xFF050B16, 60), true);
    c.Text(bold, 38, cx, int(y + 44), "GOALVEX", kWhite, true);
    // The measured width sets the underline and the ends that the year and the tagline align to.
    const int nameW = Canvas::MeasureText(bold, 38, "GOALVEX");
    c.FillRect(int(cx - nameW / 2), int(y + 52), nameW, 3, kTeal);
    // The text is placed by its centre, so half its own width is taken off to align its right end
    // 2 pixels inside the end of the name.
    c.Text(bold, 22, cx + nameW / 2 - Canvas::MeasureText(bold, 22, "2010") / 2 - 2, int(y + 76), "2010", kTeal, true);
    // Here half the width is added instead, aligning the tagline's left end with the name's start.
    // It shares the space under the name with the year, so a long translation would run into it.
    c.Text(Regular(), 12, cx - nameW / 2 + Canvas::MeasureText(Regular(), 12, tagline) / 2, int(y + 72), tagline, kSecondary,
           true);
}

// ---------------------------------------------------------------------------------------------
// Small pictures

void Plate(Canvas& c, int x, int y, int w, int h, bool lit)
{
    // The lit form keeps the same outline and only changes colours and adds a bar at the left, so
    // a button does not shift when it is pressed. The bar is h - 16 tall, which needs a plate
    // higher than 16.
    RoundRect(c, x + 0.5, y + 0.5, w - 1, h - 1, 4, lit ? kPanelLit : kPanel);
    RoundRing(c, x + 0.5, y + 0.5, w - 1, h - 1, 4, 1.2, lit ? kTeal : kBorder);
    if (lit)
        RoundRect(c, x + 3, y + 8, 3, h - 16, 1.5, kTeal);
}

void AccentPlate(Canvas& c, int x, int y, int w, int h, uint32_t colour)
{
    RoundRect(c, x + 0.5, y + 0.5, w - 1, h - 1, 4, colour);
    // A strip of black at a quarter alpha darkens the bottom 3.5 rows. Testing against the same
    // rounded rectangle keeps the shade out of the cut corners.
    c.FillShape(x, y + h - 4, x + w, y + h,
                [=](double px, double py) { return InRoundRect(px, py, x + 0.5, y + 0.5, w - 1, h - 1, 4) && py > y + h - 3.5; },
                0x40000000);
}

void Gear(Canvas& c, double cx, double cy, double r, uint32_t colour)
{
    c.FillShape(cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
                [=](double px, double py) {
                    const double dx = px - cx, dy = py - cy;
                    const double d = std::sqrt(dx * dx + dy * dy);
                    const double a = std::atan2(dy, dx);
                    // Adding a full turn makes the angle positive for fmod without moving the
                    // teeth. The period of 45 degrees gives eight teeth, half of each period at
                    // full radius and half at 0.78. For r 9 the radii are 9 and about 7, round a
                    // hole of about 3.
                    const double tooth = std::fmod(a + kPi * 2, kPi / 4) < kPi / 8 ? r : r * 0.78;
                    return d <= tooth && d >= r * 0.34;
                },
                colour);
}

// Line icons, 28 x 28 (title) or 32 x 32 (game modes), white with a teal accent.
void Icon(Canvas& c, int kind, double x, double y, double s)
{
    // The shapes are laid out on a 32-unit grid and scaled by u. At s 28, u is 0.875, so the ball
    // of radius 12 becomes 10.5. A kind outside 0..14 draws nothing.
    const double cx = x + s / 2, cy = y + s / 2, u = s / 32.0;
    const double lw = 2.2 * u;
    switch (kind) {
    case 0: // quick match: a ball
        Football(c, cx, cy, 12 * u, 0xFF0B1A33);
        break;
    case 1: // game modes: a grid of four
        for (int i = 0; i < 4; ++i)
            RoundRect(c, x + (5 + (i % 2) * 12) * u, y + (5 + (i / 2) * 12) * u, 10 * u, 10 * u, 2 * u, i == 0 ? kTeal : kWhite);
        break;
    case 2: // multiplayer: two players
        for (int i = 0; i < 2; ++i) {
            const double px = cx + (i ? 6 : -6) * u;
            const uint32_t col = i ? kTeal : kWhite;
            c.FillEllipse(px, cy - 6 * u, 4.2 * u, 4.2 * u, col);
            // The shoulders are the upper half of an ellipse, cut flat at cy + 11u. The two bodies
            // overlap by 3 units in the middle, and the teal one, drawn second, stands in front.
            c.FillShape(px - 8 * u, cy, px + 8 * u, cy + 12 * u,
                        [=](double qx, double qy) {
                            const double dx = (qx - px) / (7.5 * u), dy = (qy - (cy + 11 * u)) / (9 * u);
                            return dx * dx + dy * dy <= 1 && qy <= cy + 11 * u;
                        },
                        col);
        }
        break;
    case 3: // editor: a pencil
        c.Line(x + 8 * u, y + 24 * u, x + 22 * u, y + 10 * u, 5 * u, kWhite);
        c.Line(x + 22 * u, y + 10 * u, x + 25 * u, y + 7 * u, 5 * u, kTeal);
        c.FillPolygon({x + 5 * u, y + 27 * u, x + 6.5 * u, y + 21.5 * u, x + 10.5 * u, y + 25.5 * u}, kGold);
        break;
    case 4: // about: i in a ring
        c.StrokeEllipse(cx, cy, 12 * u, 12 * u, lw, kWhite);
        c.FillEllipse(cx, cy - 6 * u, 1.9 * u, 1.9 * u, kTeal);
        c.Line(cx, cy - 1 * u, cx, cy + 7 * u, 3 * u, kTeal);
        break;
    case 5: // tips: a light bulb
        c.FillEllipse(cx, cy - 3 * u, 8.5 * u, 8.5 * u, kGold);
        RoundRect(c, cx - 4.5 * u, cy + 4 * u, 9 * u, 7 * u, 1.5 * u, kWhite);
        c.Line(cx - 4 * u, cy + 7.5 * u, cx + 4 * u, cy + 7.5 * u, 1.2 * u, 0xFF0B1A33);
        break;
    case 6: // manager career: a tactics board
        RoundRect(c, x + 5 * u, y + 4 * u, 22 * u, 25 * u, 2 * u, kWhite);
        // The smaller green field laid over the white one leaves a 2-unit frame.
        RoundRect(c, x + 7 * u, y + 6 * u, 18 * u, 21 * u, 1 * u, 0xFF1F7233);
        c.Line(x + 10 * u, y + 11 * u, x + 14 * u, y + 15 * u, 1.6 * u, kWhite);
        c.Line(x + 14 * u, y + 11 * u, x + 10 * u, y + 15 * u, 1.6 * u, kWhite);
        c.StrokeEllipse(x + 20 * u, y + 21 * u, 2.6 * u, 2.6 * u, 1.6 * u, kGold);
        c.Line(x + 13 * u, y + 17 * u, x + 18 * u, y + 20 * u, 1.4 * u, kGold);
        RoundRect(c, x + 12 * u, y + 2 * u, 8 * u, 4 * u, 1 * u, kTeal);
        break;
    case 7: // online league: a globe
        c.StrokeEllipse(cx, cy, 12 * u, 12 * u, lw, kWhite);
        c.StrokeEllipse(cx, cy, 5 * u, 12 * u, 1.6 * u, kTeal);
        c.Line(cx - 12 * u, cy, cx + 12 * u, cy, 1.6 * u, kTeal);
        c.Line(cx - 10 * u, cy - 6 * u, cx + 10 * u, cy - 6 * u, 1.2 * u, kWhite);
        c.Line(cx - 10 * u, cy + 6 * u, cx + 10 * u, cy + 6 * u, 1.2 * u, kWhite);
        break;
    case 8: // leagues: a table
        for (int r = 0; r < 4; ++r) {
            RoundRect(c, x + 5 * u, y + (6 + r * 6) * u, 4 * u, 4 * u, 1 * u, r == 0 ? kGold : kTeal);
            RoundRect(c, x + 11 * u, y + (6.5 + r * 6) * u, 16 * u, 3 * u, 1 * u, kWhite);
        }
        break;
    case 9: // training: a cone
        c.FillPolygon({cx, y + 4 * u, cx + 8 * u, y + 25 * u, cx - 8 * u, y + 25 * u}, 0xFFF08A24);
        c.FillPolygon({cx - 3.2 * u, y + 12 * u, cx + 3.2 * u, y + 12 * u, cx + 4.6 * u, y + 16 * u, cx - 4.6 * u, y + 16 * u},
                      kWhite);
        RoundRect(c, x + 5 * u, y + 25 * u, 22 * u, 3.5 * u, 1 * u, kWhite);
        break;
    case 10: // player career: a player with a star
        c.FillEllipse(cx - 2 * u, cy - 5 * u, 4.5 * u, 4.5 * u, kWhite);
        c.FillShape(cx - 11 * u, cy, cx + 7 * u, cy + 14 * u,
                    [=](double qx, double qy) {
                        const double dx = (qx - (cx - 2 * u)) / (8 * u), dy = (qy - (cy + 12 * u)) / (10 * u);
                        return dx * dx + dy * dy <= 1 && qy <= cy + 12 * u;
                    },
                    kWhite);
        {
            std::vector<double> star;
            for (int i = 0; i < 10; ++i) {
                // Ten points at steps of 36 degrees with alternating radii of 6.5 and 2.8 units
                // make a five-pointed star with one tip straight up.
                const double a = -kPi / 2 + i * kPi / 5, rr = (i % 2 ? 2.8 : 6.5) * u;
                star.push_back(cx + 8 * u + std::cos(a) * rr);
                star.push_back(cy - 8 * u + std::sin(a) * rr);
            }
            c.FillPolygon(star, kGold);
        }
        break;
    case 11: // cups: a cup
        // Only the part of the ellipse below y + 5u is kept, which gives the bowl a flat rim.
        c.FillShape(x + 8 * u, y + 4 * u, x + 24 * u, y + 18 * u,
                    [=](double qx, double qy) {
                        const double dx = (qx - cx) / (8 * u), dy = (qy - (y + 5 * u)) / (13 * u);
                        return qy >= y + 5 * u && dx * dx + dy * dy <= 1;
                    },
                    kGold);
        c.StrokeEllipse(x + 8 * u, y + 10 * u, 3.5 * u, 4 * u, 1.6 * u, kGold);
        c.StrokeEllipse(x + 24 * u, y + 10 * u, 3.5 * u, 4 * u, 1.6 * u, kGold);
        // FillRect takes whole pixels, and truncation could thin the stem; the extra 1 makes it 4
        // pixels wide at s 32 and 3 at s 28.
        c.FillRect(int(cx - 1.5 * u), int(y + 17 * u), int(3 * u + 1), int(5 * u), kGold);
        RoundRect(c, cx - 7 * u, y + 22 * u, 14 * u, 5 * u, 1 * u, kWhite);
        break;
    case 12: // penalty: a goal and a ball
        c.Line(x + 4 * u, y + 22 * u, x + 4 * u, y + 7 * u, lw, kWhite);
        c.Line(x + 4 * u, y + 7 * u, x + 28 * u, y + 7 * u, lw, kWhite);
        c.Line(x + 28 * u, y + 7 * u, x + 28 * u, y + 22 * u, lw, kWhite);
        // The net's uprights fall at 8, 12, 16, 20 and 24 units, evenly between the posts at 4 and
        // 28.
        for (int i = 1; i < 6; ++i)
            c.Line(x + (4 + i * 4) * u, y + 8 * u, x + (4 + i * 4) * u, y + 21 * u, 0.7 * u, Alpha(kWhite, 120));
        for (int i = 1; i < 4; ++i)
            c.Line(x + 5 * u, y + (7 + i * 3.5) * u, x + 27 * u, y + (7 + i * 3.5) * u, 0.7 * u, Alpha(kWhite, 120));
        Football(c, cx, y + 25 * u, 4.8 * u, 0xFF0B1A33);
        break;
    case 13: // trophies: a medal
        // The ribbons end at y + 13u, just below the medal's top edge at y + 12.5u, so the disc
        // has to be drawn after them to cover their ends.
        c.FillPolygon({cx - 8 * u, y + 3 * u, cx - 2 * u, y + 3 * u, cx + 2 * u, y + 13 * u, cx - 4 * u, y + 13 * u}, kRed);
        c.FillPolygon({cx + 8 * u, y + 3 * u, cx + 2 * u, y + 3 * u, cx - 2 * u, y + 13 * u, cx + 4 * u, y + 13 * u}, 0xFF3A7BD5);
        c.FillEllipse(cx, cy + 5 * u, 8.5 * u, 8.5 * u, kGold);
        c.StrokeEllipse(cx, cy + 5 * u, 6 * u, 6 * u, 1.2 * u, 0xFFB48A1E);
        break;
    case 14: // replays: a play sign in a frame
        RoundRect(c, x + 3 * u, y + 6 * u, 26 * u, 20 * u, 3 * u, kWhite);
        RoundRect(c, x + 5 * u, y + 8 * u, 22 * u, 16 * u, 2 * u, 0xFF16305A);
        c.FillPolygon({cx - 3.5 * u, cy - 5 * u, cx + 5.5 * u, cy, cx - 3.5 * u, cy + 5 * u}, kTeal);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The sheets

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The title screen's art box, from its screen source.
Box ReadArtBox(const std::string& source)
{
    // These values remain when the file cannot be opened or has no such line: in both cases the
    // loop ends without a match and no error is reported. The first matching line wins.
    Box box = {256, 44, 216, 204};
    std::ifstream in(source + "/menus/000_title.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, name;
        if (words >> key >> name && key == "box" && name == "art") {
            words >> box.x >> box.y >> box.w >> box.h;
            break;
        }
    }
    return box;
}

Sheet MenuBG()
{
    Sheet s("MenuBG", 512, 512, "rgb565",
            "The menus' background: 0 the navy ground with the title bar, 1 the news ticker's strip, 3..10 the eight "
            "pieces of the loading bar; animations 0..2 are the still frame 2 (empty).");
    Canvas& c = s.C();
    PaintBackground(c, 0, 0);
    s.Region(0, 0, 0, 480, 320);
    // The ticker strip, placed at the bottom edge.
    c.FillRect(0, 320, 480, 20, kTitleBar);
    c.FillRect(0, 320, 480, 1, kBorder);
    // The offset of 300 plus the 20 rows ends at 320, the screen's bottom edge. It is past the
    // byte limit, so Region also records a rectangle for this frame.
    s.Region(1, 0, 320, 480, 20, 0, 300);
    s.Empty(2);
    // The loading bar's pieces: teal with a light top edge, a dark seam between them.
    int x = 0;
    for (int i = 0; i < 8; ++i) {
        // Widths alternate between 35 and 34, so the eight pieces add up to 276 pixels and x
        // carries the running start.
        const int w = i % 2 ? 34 : 35;
        c.Gradient(x, 344, w, 14, kTealLighter, kTeal);
        // The seam is the last column of the piece itself, so it is cut along with it.
        c.FillRect(x + w - 1, 344, 1, 14, 0xFF0D5A52);
        s.Region(3 + i, x, 344, w, 14);
        x += w;
    }
    for (int a = 0; a < 3; ++a)
        s.Anim(a, {{2, 4}});
    return s;
}

Sheet MenuBG01(const Box& art)
{
    Sheet s("MenuBG_01", 512, 512, "rgb565",
            "The title screen: 0 the floodlit stadium with the title bar; 11 the emblem and 12, 18, 20, 22 the logo "
            "(English, French, Spanish, Japanese), each painted over its own place of the stadium; 23 and 24 empty.");
    Canvas& c = s.C();
    PaintStadium(c, 0, 0, true);
    s.Region(0, 0, 0, 480, 320);
    // The logo and the emblem are cut from a copy of the stadium with them painted on, so that
    // drawn at their places (the logo at the art box's top + 6, the emblem centred near its foot)
    // they sit seamlessly on frame 0.
    struct Logo {
        int frame = 0;
        const char* tagline = nullptr;
    };
    const Logo logos[4] = {{12, "The football game"}, {18, "Le jeu de football"}, {20, "El juego de fútbol"},
                           {22, "The football game"}};
    // The logos are packed two by two in slots of 216 x 96 below the stadium, with the emblem at
    // column 432. The art box may therefore be at most 216 wide, or a logo would overwrite its
    // neighbour, and it has to lie within the 480 x 320 scene. PaintLogo's text must fit in the 96
    // rows.
    const int lx = art.x, ly = art.y + 6, lw = art.w, lh = 96;
    for (int i = 0; i < 4; ++i) {
        // A fresh scene for each logo, so no earlier tagline is left underneath.
        Canvas scene(480, 320, 0);
        PaintStadium(scene, 0, 0, true);
        PaintLogo(scene, lx, ly, lw, logos[i].tagline);
        const int ox = (i % 2) * 216, oy = 320 + (i / 2) * 96;
        for (int y = 0; y < lh; ++y)
            for (int x = 0; x < lw; ++x)
                c.Set(ox + x, oy + y, scene.Get(lx + x, ly + y));
        s.Region(logos[i].frame, ox, oy, lw, lh);
    }
    {
        Canvas scene(480, 320, 0);
        PaintStadium(scene, 0, 0, true);
        const double ex = art.x + art.w / 2.0, ey = art.y + art.h - 48.0;
        for (int k = 4; k >= 1; --k)
            scene.FillEllipse(ex, ey, 20.0 + 4 * k, 20.0 + 4 * k, Alpha(kTeal, 16));
        scene.StrokeEllipse(ex, ey, 26, 26, 3, kTeal);
        Football(scene, ex, ey, 19, 0xFF0B1A33);
        // The 64-pixel square is centred on the emblem. With the fallback box the centre is (364,
        // 200) and the cut starts at (332, 168).
        const int sx = art.x + art.w / 2 - 32, sy = art.y + art.h - 80;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                c.Set(432 + x, 320 + y, scene.Get(sx + x, sy + y));
        s.Region(11, 432, 320, 64, 64);
    }
    s.Empty(23);
    s.Empty(24);
    // The highest number used, which makes the sheet 26 frames long.
    s.Empty(25);
    return s;
}

Sheet Interface()
{
    Sheet s("Interface", 512, 256, "rgba4444",
            "The menus' buttons: 1..4 the title's button plate and 5..8 its lit form; 9/10 back and pressed, 11 next "
            "and 12/13 its pressed pulse (animation 1); 23/24 the page button; 45/46 the options button; 50..57 the "
            "waiting spinner (animation 4); 58/59 the left and right arrows.");
    Canvas& c = s.C();
    Plate(c, 0, 0, 232, 44, false);
    Plate(c, 0, 44, 232, 44, true);
    // The four title buttons share the same pixels: frames 1..4 are cut from the upper plate and
    // 5..8 from the lower.
    for (int i = 1; i <= 4; ++i) {
        s.Region(i, 0, 0, 232, 44);
        s.Region(i + 4, 0, 44, 232, 44);
    }
    // Command buttons, 120 x 40.
    auto cell = [](int i) { return std::pair<int, int>{(i % 4) * 120, 88 + (i / 4) * 40}; };
    // Cells run four to a row below the two plates; cell 5, for example, is at (120, 128). The
    // nine in use end at row 208, clear of the spinner at row 216.
    auto [bx, by] = cell(0);
    // The arrows sit near the buttons' ends, the menus' margin from the longest label beside them.
    Plate(c, bx, by, 120, 40, false);
    Chevron(c, bx + 13, by + 20, 12, -1, 2.6, kWhite);
    s.Region(9, bx, by, 120, 40);
    auto [px, py] = cell(1);
    Plate(c, px, py, 120, 40, true);
    Chevron(c, px + 13, py + 20, 12, -1, 2.6, kWhite);
    s.Region(10, px, py, 120, 40);
    const uint32_t nextColours[3] = {kTeal, kTealLight, kTealLighter};
    for (int i = 0; i < 3; ++i) {
        auto [nx, ny] = cell(2 + i);
        AccentPlate(c, nx, ny, 120, 40, nextColours[i]);
        Chevron(c, nx + 107, ny + 20, 12, 1, 2.6, kWhite);
        s.Region(i == 0 ? 11 : 11 + i, nx, ny, 120, 40);
    }
    s.Anim(1, {{12, 3}, {13, 3}});
    // The page button: two page dots and an arrow.
    for (int lit = 0; lit < 2; ++lit) {
        // Cells 5 and 6 hold the two states, and the lit one takes the next frame number. The
        // options button does the same with cells 7 and 8.
        auto [mx, my] = cell(5 + lit);
        Plate(c, mx, my, 120, 40, lit != 0);
        c.FillEllipse(mx + 44, my + 20, 5, 5, kWhite);
        c.StrokeEllipse(mx + 62, my + 20, 4.5, 4.5, 1.6, kWhite);
        Chevron(c, mx + 86, my + 20, 12, 1, 2.6, kTeal);
        s.Region(23 + lit, mx, my, 120, 40);
    }
    // The options button: a gear at the left, the label drawn beside it.
    for (int lit = 0; lit < 2; ++lit) {
        auto [ox, oy] = cell(7 + lit);
        Plate(c, ox, oy, 120, 40, lit != 0);
        Gear(c, ox + 15, oy + 20, 9, kWhite);
        s.Region(45 + lit, ox, oy, 120, 40);
    }
    // The spinner: eight dots round a ring, the brightest one going round.
    std::vector<Step> spin;
    for (int f = 0; f < 8; ++f) {
        // A pitch of 26 for frames of 24 leaves a gap of two pixels, so neighbouring frames do not
        // touch.
        const int x0 = f * 26, y0 = 216;
        for (int d = 0; d < 8; ++d) {
            const double a = d * kPi / 4 - kPi / 2;
            // Counts how many frames ago the bright dot was at position d; the + 8 keeps the
            // remainder from going negative. In frame 2, dot 2 is teal, dot 1 has age 1 and alpha
            // 176, and dot 3 has age 7 and alpha 32, so the tail fades behind the bright dot.
            const int age = (f - d + 8) % 8;
            c.FillEllipse(x0 + 12 + std::cos(a) * 8.5, y0 + 12 + std::sin(a) * 8.5, 2.6, 2.6,
                          Alpha(age == 0 ? kTeal : kWhite, age == 0 ? 255 : 200 - age * 24));
        }
        s.Region(50 + f, x0, y0, 24, 24);
        spin.push_back({50 + f, 2});
    }
    s.Anim(4, spin);
    // Arrows.
    Chevron(c, 218, 226, 12, -1, 2.8, kWhite);
    s.Region(58, 208, 216, 20, 20);
    Chevron(c, 240, 226, 12, 1, 2.8, kWhite);
    s.Region(59, 230, 216, 20, 20);
    s.AnimCount(5);
    return s;
}

Sheet InterfaceCommon()
{
    Sheet s("Interface_Common", 512, 64, "rgba4444",
            "Icons of the front-end screens: 130..135 the title's buttons (28 x 28), 140..148 the nine game modes "
            "(32 x 32); 160/161 and 162/163 the browser's left and right arrows, bright and dim (animations 25, 26).");
    Canvas& c = s.C();
    // Six icons at a pitch of 30 end at column 180, where the game modes begin.
    for (int i = 0; i < 6; ++i) {
        Icon(c, i, i * 30, 0, 28);
        s.Region(130 + i, i * 30, 0, 28, 28);
    }
    // Maps the position of a mode to its kind in Icon, while the frame number follows the
    // position. Reordering this list changes the pictures, not the frame numbers.
    const int modeIcon[9] = {6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 9; ++i) {
        Icon(c, modeIcon[i], 180 + i * 34, 0, 32);
        s.Region(140 + i, 180 + i * 34, 0, 32, 32);
    }
    for (int i = 0; i < 4; ++i) {
        // The index gives direction and brightness together: 0 and 1 point left, 2 and 3 right,
        // and the odd ones are dim.
        const int dir = i < 2 ? -1 : 1;
        const uint32_t colour = i % 2 ? Alpha(kWhite, 150) : kWhite;
        Chevron(c, i * 22 + 10, 44, 12, dir, 2.8, colour);
        s.Region(160 + i, i * 22, 34, 20, 20);
    }
    s.Anim(25, {{160, 10}, {161, 10}});
    s.Anim(26, {{162, 10}, {163, 10}});
    // Beyond the defined animations, so 27..30 are written without steps.
    s.AnimCount(31);
    // The last icon is frame 163; frames 164..205 are written empty to reach this count.
    s.FrameCount(206);
    return s;
}

// One honour's picture in a 130 x 100 cell at (x0, y0): a cup in the metal of its place, or a
// medal on its ribbon for the players' titles.
void PaintHonour(Canvas& c, int x0, int y0, uint32_t metal, uint32_t shade, bool medal)
{
    // The cup uses the full cell: its rim begins at top - 2, which is y0, and its base ends at top
    // + 98, which is y0 + 100. Anything taller would run out of the 130 x 100 module.
    const double cx = x0 + 65, top = y0 + 2;
    if (medal) {
        // The two ribbons cross, and the disc is painted after them to hide their lower points.
        c.FillPolygon({cx - 22, top, cx - 6, top, cx + 4, top + 44}, kTeal);
        c.FillPolygon({cx + 22, top, cx + 6, top, cx - 4, top + 44}, kRed);
        c.FillEllipse(cx, top + 66, 30, 30, shade);
        c.FillEllipse(cx, top + 66, 26, 26, metal);
        c.FillPolygon({cx, top + 50, cx - 12, top + 76, cx + 12, top + 76}, shade);
        return;
    }
    // Handles, a bowl with a flat rim, stem and a two-step base, a gleam on the bowl.
    c.StrokeEllipse(cx - 36, top + 24, 12.5, 12.5, 5, shade);
    c.StrokeEllipse(cx + 36, top + 24, 12.5, 12.5, 5, shade);
    c.FillRect(int(cx) - 36, int(top), 73, 24, metal);
    // The box starts at the circle's centre row, so just the lower half is filled and continues
    // the 73-pixel rectangle above it.
    c.FillShape(cx - 37, top + 24, cx + 37, top + 61,
                [&](double x, double y) { return (x - cx) * (x - cx) + (y - top - 24) * (y - top - 24) <= 36.5 * 36.5; },
                metal);
    // The stem starts at row 58, above the bowl's lowest point at 60.5, so the two join without a
    // gap.
    c.FillRect(int(cx) - 6, int(top) + 58, 13, 18, metal);
    c.FillRect(int(cx) - 40, int(top) - 2, 81, 4, shade);
    c.FillRect(int(cx) - 22, int(top) + 76, 45, 8, shade);
    c.FillRect(int(cx) - 30, int(top) + 84, 61, 14, 0xFF4A2E12);
    c.FillRect(int(cx) - 24, int(top) + 6, 6, 34, 0x66FFFFFF);
}

Sheet InterfaceCups()
{
    Sheet s("Interface_Cups", 512, 256, "rgba4444",
            "The honours of the season results, one 130 x 100 frame per honour kind: 0..15 and 22 the winner's gold "
            "cup, 16..19 the players' titles (a medal), 20 the runner-up's silver cup, 21 the third place's bronze.");
    Canvas& c = s.C();
    PaintHonour(c, 0, 0, kGold, 0xFFB8901C, false);
    PaintHonour(c, 132, 0, 0xFFC8CDD6, 0xFF8C939E, false);
    PaintHonour(c, 264, 0, 0xFFC9824A, 0xFF8E5530, false);
    PaintHonour(c, 0, 102, kGold, 0xFFB8901C, true);
    // The four pictures are cut once and shared. Show only refers to them, so 23 frames need four
    // module lines.
    const int cups = s.Module(0, 0, 130, 100), silver = s.Module(132, 0, 130, 100), bronze = s.Module(264, 0, 130, 100),
              medal = s.Module(0, 102, 130, 100);
    for (int kind = 0; kind <= 22; ++kind) {
        const int module = kind >= 16 && kind <= 19 ? medal : kind == 20 ? silver : kind == 21 ? bronze : cups;
        s.Show(kind, module);
    }
    return s;
}

Sheet AlphaBG()
{
    Sheet s("AlphaBG", 32, 16, "rgba4444", "The news ticker's end cap (frame 1): the strip's colour fading out inwards.");
    Canvas& c = s.C();
    // The alpha falls in whole steps from 255 at x 0 through 128 at x 12 to 11 at x 23.
    for (int x = 0; x < 24; ++x)
        c.FillRect(x, 0, 1, 16, Alpha(kTitleBar, 255 - x * 255 / 24));
    s.Empty(0);
    s.Region(1, 0, 0, 24, 16);
    return s;
}

Sheet MenuFrame()
{
    Sheet s("menu_frame", 64, 48, "rgba4444",
            "The default menu sprite: frame 23 the gold selection frame round a 47 x 32 flag (drawn 4 pixels up and "
            "left of it); animation 19 shows it.");
    Canvas& c = s.C();
    // The ring's cell is 55 x 40, which is the 47 x 32 flag with 4 pixels on each side.
    RoundRing(c, 0.5, 0.5, 54, 39, 5, 2.2, kGold);
    s.Region(23, 0, 0, 55, 40);
    s.Anim(19, {{23, 8}});
    return s;
}

Sheet FlagSelect()
{
    Sheet s("flag_select", 64, 112, "rgba4444",
            "The flag pickers' selection frames: 0 gold and 1 white round a 47 x 32 flag (animation 0 blinks), 2 the "
            "first player's badge (animations 2, 6, 8 and 12, one per language).");
    Canvas& c = s.C();
    // This cell is 57 x 42, leaving 5 pixels round the flag. The white frame has the same size 44
    // rows lower, so the frame does not move as the animation alternates them.
    RoundRing(c, 0.5, 0.5, 56, 41, 5, 2.4, kGold);
    s.Region(0, 0, 0, 57, 42);
    RoundRing(c, 0.5, 44.5, 56, 41, 5, 2.4, kWhite);
    s.Region(1, 0, 44, 57, 42);
    RoundRect(c, 0.5, 88.5, 24, 14, 3, kTeal);
    c.Text(Bold(), 10, 12.5, 99, "1P", kWhite, true);
    s.Region(2, 0, 88, 25, 15);
    s.Anim(0, {{0, 8}, {1, 8}});
    for (int a : {2, 6, 8, 12})
        s.Anim(a, {{2, 8}});
    return s;
}

Sheet Loading()
{
    Sheet s("Loading", 512, 512, "rgb565",
            "The loading screen: 0 the control picture (a 196 x 130 match screen with the pause corner, the stick, "
            "the blank area and the A and B buttons where the tips' leader lines point), 2 the backdrop.");
    Canvas& c = s.C();
    // The backdrop: the navy ground, darker, with a pitch seen from above.
    c.Gradient(0, 0, 480, 320, 0xFF07122A, 0xFF0F2140);
    const uint32_t faint = 0x14FFFFFF;
    RoundRing(c, 40, 40, 400, 240, 2, 2, faint);
    c.Line(240, 40, 240, 280, 2, faint);
    c.StrokeEllipse(240, 160, 46, 46, 2, faint);
    RoundRing(c, 40, 100, 50, 120, 1, 2, faint);
    RoundRing(c, 390, 100, 50, 120, 1, 2, faint);
    s.Region(2, 0, 0, 480, 320);

    // The control picture.
    const int ox = 0, oy = 330;
    // Painted on its own canvas so that unpainted pixels can still be told apart when it is copied
    // into the sheet.
    Canvas pic(196, 130, 0);
    RoundRect(pic, 0.5, 0.5, 195, 129, 6, 0xFF05080F);
    // The grass starts 3 pixels in, leaving the dark plate visible as a border. Its 190 columns
    // make ten stripes of 19.
    for (int y = 3; y < 127; ++y)
        for (int x = 3; x < 193; ++x) {
            const int stripe = ((x - 3) / 19) & 1;
            pic.Set(x, y, stripe ? 0xFF27883E : 0xFF217535);
        }
    const uint32_t line = 0xB0F4F6F8;
    pic.Line(98, 4, 98, 126, 1.3, line);
    pic.StrokeEllipse(98, 65, 20, 20, 1.3, line);
    pic.Line(4, 4, 192, 4, 1.3, line);
    pic.Line(4, 126, 192, 126, 1.3, line);
    // Players of both sides and the ball.
    const double reds[4][2] = {{70, 40}, {112, 30}, {124, 82}, {86, 74}};
    const double blues[4][2] = {{150, 52}, {60, 96}, {140, 66}, {104, 52}};
    for (const auto& p : reds) {
        pic.FillEllipse(p[0], p[1], 4, 4, kRed);
        pic.StrokeEllipse(p[0], p[1], 4, 4, 1, kWhite);
    }
    for (const auto& p : blues) {
        pic.FillEllipse(p[0], p[1], 4, 4, 0xFF3A7BD5);
        pic.StrokeEllipse(p[0], p[1], 4, 4, 1, kWhite);
    }
    pic.FillEllipse(93, 70, 2.2, 2.2, kWhite);
    // The pause corner.
    RoundRect(pic, 3, 3, 13, 12, 2, 0xC0000000);
    pic.FillRect(7, 6, 2, 6, kWhite);
    pic.FillRect(11, 6, 2, 6, kWhite);
    // The stick, lower left.
    pic.FillEllipse(44, 96, 17, 17, 0x50FFFFFF);
    pic.StrokeEllipse(44, 96, 17, 17, 1.6, 0xC0FFFFFF);
    pic.FillEllipse(48, 93, 7, 7, 0xE0FFFFFF);
    // B and A, lower right.
    pic.FillEllipse(133, 106, 10, 10, 0xFF3A7BD5);
    pic.StrokeEllipse(133, 106, 10, 10, 1.5, kWhite);
    pic.Text(Bold(), 11, 133, 110, "B", kWhite, true);
    pic.FillEllipse(168, 104, 14, 14, kRed);
    pic.StrokeEllipse(168, 104, 14, 14, 1.5, kWhite);
    pic.Text(Bold(), 14, 168, 109, "A", kWhite, true);
    // The rounded corners leave pixels at 0, and rgb565 has no alpha to show them as transparent,
    // so they are filled with the menus' navy instead.
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 196; ++x)
            c.Set(ox + x, oy + y, pic.Get(x, y) ? pic.Get(x, y) : 0xFF0B1A33);
    s.Region(0, ox, oy, 196, 130);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // The two literals are joined by the compiler, so GV_SOURCE_DIR has to be defined by the build
    // as a string literal.
    std::string source = GV_SOURCE_DIR "/content";
    // Stopping one short of the end makes argv[i + 1] valid; a final --source without a value is
    // ignored, as are other arguments. If the option is repeated, the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--source") == 0)
            source = argv[i + 1];
    // Nothing here creates this folder, and ofstream does not either, so it has to exist
    // beforehand.
    const std::string dir = source + "/sprites";
    const Box art = ReadArtBox(source);
    bool ok = true;
    // The list is built in full before the loop body runs, so the nine sheets are painted before
    // the first file is written.
    for (const Sheet& sheet : {MenuBG(), MenuBG01(art), Interface(), InterfaceCommon(), InterfaceCups(), AlphaBG(),
                               MenuFrame(), FlagSelect(), Loading()})
        ok = sheet.Write(dir) && ok;
    if (!ok) {
        std::fprintf(stderr, "gvmenuart: cannot write the sheets into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
