// The flag sheets: "flag_all.gtx" holds the nations' flags (team ids 0..68, from the designs of
// content/flags/nations.txt, and cell 129 for a side without a flag) and "cup_all.gtx" the clubs'
// (team id 69 and up from cell 0: a round badge in the club's colours with its initials). Both
// are grids of 48 x 33 cells, nine a row, each flag 47 x 32 one pixel in from its cell's
// corner, stored with the top row first: the menus draw the flags from them and the match cuts a
// side's flag out for the stadium ("forPal.gtx", "forPal2.gtx").
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/anim/AnimMath.h"
#include "content/db/DbWorld.h"
#include "content/gfx/Canvas.h"
#include "engine/GtxFile.h"

#include <sstream>
#include <string>
#include <vector>

namespace sceneart {

namespace {

constexpr int kCellWidth = 48;
constexpr int kCellHeight = 33;
// Nine cells take 9 * 48 = 432 of the sheets' 512 columns, so the rest of each row stays ground.
constexpr int kCellsPerRow = 9;
constexpr int kFlagWidth = 47;
constexpr int kFlagHeight = 32;
// Must stay clear of the nations' cells 0..68 and inside the sheet: cell 129 is column 3 of row
// 14, and its flag ends at row 1 + 14 * 33 + 32 = 495 of 512.
constexpr int kNoFlagCell = 129;
// Also the first club's team id, so a club's cell is its id less this number.
constexpr int kNations = 69;
// The sheets' ground between the flags: the screens' navy.
constexpr uint32_t kGround = 0xFF0B1A33;

// Draws in flag coordinates, 0..47 across and 0..32 down, and adds the corner itself. Nothing here
// clips to the flag, so a shape that leaves this range runs into the gap or a neighbouring cell.
// It holds the canvas by reference and must not outlive it.
struct Painter {
    Canvas& c;
    int x0, y0;  // the flag's top-left corner
    void Rect(double x, double y, double w, double h, uint32_t colour) const
    {
        c.FillPolygon({x0 + x, y0 + y, x0 + x + w, y0 + y, x0 + x + w, y0 + y + h, x0 + x, y0 + y + h}, colour);
    }
    // Takes x, y pairs, so the count must be even. The list is passed by value because the corner
    // is added in place.
    void Poly(std::vector<double> xy, uint32_t colour) const
    {
        for (size_t i = 0; i < xy.size(); i += 2) {
            xy[i] += x0;
            xy[i + 1] += y0;
        }
        c.FillPolygon(xy, colour);
    }
    void Disc(double cx, double cy, double r, uint32_t colour) const { c.FillEllipse(x0 + cx, y0 + cy, r, r, colour); }
    void Star(double cx, double cy, double r, uint32_t colour) const
    {
        // Ten points 36 degrees apart, starting straight up, alternate between the full radius and
        // 0.42 of it, giving five tips.
        std::vector<double> xy;
        for (int k = 0; k < 10; ++k) {
            const double a = -anim::kPi / 2 + k * anim::kPi / 5;
            const double rr = k % 2 == 0 ? r : r * 0.42;
            xy.push_back(cx + rr * anim::Cos(a));
            xy.push_back(cy + rr * anim::Sin(a));
        }
        Poly(xy, colour);
    }
};

// Clears *ok on an unknown name but never sets it, so the caller starts with true and one flag
// covers a whole list of names. The magenta returned keeps the list's length.
uint32_t Colour(const DbWorld& world, const std::string& name, bool* ok)
{
    for (const DbColour& c : world.colours)
        if (c.name == name)
            return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    *ok = false;
    return 0xFFFF00FF;
}

// Returns false with nothing painted if the pattern is unknown or has too few colours. The band
// patterns make one band per colour; the others ignore surplus colours.
bool PaintNationFlag(const Painter& p, const std::string& pattern, const std::vector<uint32_t>& c)
{
    const double W = kFlagWidth, H = kFlagHeight;
    auto need = [&](size_t n) { return c.size() >= n; };
    if (pattern == "hbands" && need(2)) {
        // Three colours give bands 32 / 3 = 10.67 high. Each but the last reaches half a pixel
        // further and the next paints over it, so no ground shows at a fractional edge; the last
        // must end with the flag.
        const double h = H / double(c.size());
        for (size_t i = 0; i < c.size(); ++i)
            p.Rect(0, h * double(i), W, h + (i + 1 < c.size() ? 0.5 : 0), c[i]);
    } else if (pattern == "vbands" && need(2)) {
        const double w = W / double(c.size());
        for (size_t i = 0; i < c.size(); ++i)
            p.Rect(w * double(i), 0, w + (i + 1 < c.size() ? 0.5 : 0), H, c[i]);
    } else if (pattern == "nordic" && need(2)) {
        p.Rect(0, 0, W, H, c[0]);
        p.Rect(12, 0, 8, H, c[1]);
        p.Rect(0, 12, W, 8, c[1]);
        // The third colour runs inside the cross, 4 of its 8 pixels wide, leaving an edge of 2 on
        // either side.
        if (need(3)) {
            p.Rect(14, 0, 4, H, c[2]);
            p.Rect(0, 14, W, 4, c[2]);
        }
    } else if (pattern == "cross" && need(2)) {
        p.Rect(0, 0, W, H, c[0]);
        p.Rect(W / 2 - 4, 0, 8, H, c[1]);
        p.Rect(0, H / 2 - 4, W, 8, c[1]);
    } else if (pattern == "saltire" && need(2)) {
        p.Rect(0, 0, W, H, c[0]);
        // Each arm is a six-point band with its ends cut to the flag's corners, so it does not
        // stick out of the cell.
        p.Poly({0, 0, 5, 0, W, H - 4, W, H, W - 5, H, 0, 4}, c[1]);
        p.Poly({W, 0, W, 4, 5, H, 0, H, 0, H - 4, W - 5, 0}, c[1]);
    } else if (pattern == "disc" && need(2)) {
        p.Rect(0, 0, W, H, c[0]);
        p.Disc(W / 2, H / 2, 9, c[1]);
    } else if (pattern == "star" && need(2)) {
        p.Rect(0, 0, W, H, c[0]);
        p.Star(W / 2, H / 2 + 1, 11, c[1]);
    } else if (pattern == "triangle" && need(3)) {
        p.Rect(0, 0, W, H / 2, c[0]);
        p.Rect(0, H / 2, W, H / 2, c[1]);
        p.Poly({0, 0, 20, H / 2, 0, H}, c[2]);
    } else if (pattern == "canton" && need(3)) {
        p.Rect(0, 0, W, H, c[0]);
        p.Rect(0, 0, 21, 16, c[1]);
        p.Star(10.5, 8.5, 6, c[2]);
    } else if (pattern == "diagonal" && need(2)) {
        p.Rect(0, 0, W, H, c[1]);
        p.Poly({0, 0, W, 0, 0, H}, c[0]);
    } else if (pattern == "border" && need(2)) {
        // The frame's colour fills the flag first; the inner field then leaves 5 pixels of it all
        // round.
        p.Rect(0, 0, W, H, c[1]);
        p.Rect(5, 5, W - 10, H - 10, c[0]);
    } else if (pattern == "chevron" && need(3)) {
        p.Rect(0, 0, W, H, c[0]);
        // The edge colour goes first and the chevron over it, 4 pixels further left, so a stripe
        // of 4 remains along the slanted sides.
        p.Poly({0, 0, 6, 0, 22, H / 2, 6, H, 0, H}, c[2]);
        p.Poly({0, 0, 2, 0, 18, H / 2, 2, H, 0, H}, c[1]);
    } else {
        return false;
    }
    return true;
}

// Lightness for choosing dark or light initials.
int Luma(uint32_t c) { return int((299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF)) / 1000); }

void PaintClubFlag(Canvas& canvas, const Painter& p, const std::string& abbr, uint32_t first, uint32_t second)
{
    const double W = kFlagWidth, H = kFlagHeight;
    // The club's colours in two bands behind a round badge of the first with its initials.
    p.Rect(0, 0, W, H / 2, first);
    p.Rect(0, H / 2, W, H / 2, second);
    // The rim crosses both bands, so it turns dark only when both are light: white (255) with
    // yellow (225) gets the dark rim, white with navy the light one.
    const uint32_t rim = Luma(first) > 150 && Luma(second) > 150 ? 0xFF202428 : 0xFFF4F4F4;
    // The larger disc must come first: the second covers all but a ring 2 pixels wide.
    p.Disc(W / 2, H / 2, 14.5, rim);
    p.Disc(W / 2, H / 2, 12.5, first);
    const uint32_t ink = Luma(first) > 150 ? 0xFF15181C : 0xFFFFFFFF;
    canvas.Text(DejaVuFont("DejaVuSans-Bold.ttf"), 9, p.x0 + W / 2, p.y0 + int(H / 2) + 3, abbr, ink, true);
}

// 565 has no alpha bits, so the canvas has to be opaque throughout, ground included.
std::vector<uint8_t> Sheet(const Canvas& c)
{
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, c.To565(), true, out);
    return out;
}

// Cell 68 is column 5 of row 7, so its flag starts at x = 5 * 48 + 1 = 241, y = 7 * 33 + 1 = 232.
Painter CellPainter(Canvas& c, int cell) { return Painter{c, (cell % kCellsPerRow) * kCellWidth + 1, (cell / kCellsPerRow) * kCellHeight + 1}; }

void GenerateFlags(ContentContext& ctx)
{
    DbWorld world;
    std::string error;
    if (!LoadDbWorld(ctx.GetSourceDir(), &world, &error)) {
        ctx.Error("flags: %s", error.c_str());
        return;
    }
    std::string text;
    if (!ctx.ReadSourceText("flags/nations.txt", text))
        return;

    Canvas nations(512, 512, kGround);
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // A flag's place among the flag lines is its team id. The code before the bar is not read, so
    // reordering lines gives nations each other's flags.
    int count = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t bar = line.find('|');
        if (bar == std::string::npos) {
            ctx.Error("flags/nations.txt:%d: \"code | pattern colours\" expected", lineNo);
            continue;
        }
        std::istringstream fields(line.substr(bar + 1));
        std::string pattern, name;
        fields >> pattern;
        std::vector<uint32_t> colours;
        bool ok = true;
        while (fields >> name)
            colours.push_back(Colour(world, name, &ok));
        // The tests run left to right, so a surplus flag or one with an unknown colour is reported
        // without being painted.
        if (count >= kNations || !ok || !PaintNationFlag(CellPainter(nations, count), pattern, colours))
            ctx.Error("flags/nations.txt:%d: an unknown pattern or colour, or more than %d flags", lineNo, kNations);
        // Counts a rejected flag too, so those after it keep their ids.
        ++count;
    }
    if (count != kNations)
        ctx.Error("flags/nations.txt: %d flags for %d nations", count, kNations);
    // No flag: a plain grey flag with a white ball.
    const Painter none = CellPainter(nations, kNoFlagCell);
    none.Rect(0, 0, kFlagWidth, kFlagHeight, 0xFF8A939E);
    none.Disc(kFlagWidth / 2.0, kFlagHeight / 2.0, 9, 0xFFF4F4F4);
    none.Disc(kFlagWidth / 2.0, kFlagHeight / 2.0, 3.5, 0xFF30343A);

    Canvas clubs(512, 1024, kGround);
    for (const DbTeam& team : world.teams) {
        if (team.id < kNations)
            continue;
        const int cell = team.id - kNations;
        // Rows 0..29 fit, since 30 * 33 + 2 = 992 while 31 rows need 1025 of 1024. That is room
        // for 270 clubs, ids 69..338.
        if ((cell / kCellsPerRow + 1) * kCellHeight + 2 > clubs.Height()) {
            ctx.Error("flags: team %d does not fit the club sheet", team.id);
            continue;
        }
        // Kits refer to colours by index, not by name; an index outside the table gives grey.
        auto rgb = [&](int index) {
            if (index < 0 || index >= int(world.colours.size()))
                return 0xFF808080u;
            const DbColour& c = world.colours[size_t(index)];
            return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        };
        const uint32_t first = rgb(team.kitA), second = rgb(team.kitASecond);
        PaintClubFlag(clubs, CellPainter(clubs, cell), team.abbr, first, second);
    }
    ctx.AddPackFile("res.pak", "flag_all.gtx", Sheet(nations));
    ctx.AddPackFile("res.pak", "cup_all.gtx", Sheet(clubs));
}

ContentRegistration s_flags("flags", 425, GenerateFlags);

} // namespace

} // namespace sceneart
