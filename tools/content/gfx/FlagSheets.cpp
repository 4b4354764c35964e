// The flag sheets the menus draw teams with: "flag_all.gtx" holds a flag for each of the 69
// national teams, "cup_all.gtx" an emblem for each club and for the three unlockable teams, each
// painted from its one-line description in content/flags/flags.txt with the kit colours of
// content/db/colours.txt (see the file's head for the patterns). Both sheets are grids of 48 x 33
// cells, nine to a row, each flag 47 x 32 one pixel in from its cell's corner; the club sheet's
// cell 178 is the empty-slot flag and cells 179..181 hold teams 246..248; the nation sheet's
// cell 129 is the flag of a side that has none. The match cuts a 64 x 32 banner out of a sheet
// from two pixels into a cell, so both sheets run on past their last column and row far enough
// for the cut of every cell to stay inside the picture.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/anim/AnimMath.h"
#include "content/db/DbWorld.h"
#include "content/gfx/Canvas.h"
#include "engine/GtxFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

constexpr int kCellW = 48, kCellH = 33, kFlagW = 47, kFlagH = 32, kColumns = 9;
constexpr int kNations = 69, kTeams = 249;
constexpr int kClubCells = 182, kEmptyCell = 178, kNoFlagCell = 129;
// The stadium banner the match cuts from a cell: its size and its inset from the cell's corner.
constexpr int kCutW = 64, kCutH = 32, kCutInset = 2;
constexpr uint32_t kBackdrop = 0xFF16305A, kOutline = 0xA0050B16;

struct FlagLine {
    int line = 0;
    std::vector<std::string> design; // pattern or shape, then colour names
    std::vector<std::string> emblem; // emblem, colour
};

// A sheet of so many rows, wide and tall enough for the banner cut from its last column and row.
int SheetWidth() { return std::max(kColumns * kCellW, (kColumns - 1) * kCellW + kCutInset + kCutW); }
int SheetHeight(int rows) { return std::max(rows * kCellH, (rows - 1) * kCellH + kCutInset + kCutH); }

uint32_t Luma(uint32_t c) { return (((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000; }

// The club sheet cell of a team id 69..248 (the unlockable teams moved as the menus look them up).
int ClubCell(int team)
{
    int k = team - 69;
    int column = k % kColumns, row = k / kColumns;
    if (team == 246) {
        column += 2;
    } else if (team == 247 || team == 248) {
        column -= 7;
        row += 1;
    }
    return row * kColumns + column;
}

void Star(Canvas& c, double cx, double cy, double r, uint32_t colour, double turn = 0)
{
    std::vector<double> p;
    for (int i = 0; i < 10; ++i) {
        const double a = -anim::kPi / 2 + turn + i * anim::kPi / 5, rr = i % 2 ? r * 0.42 : r;
        p.push_back(cx + std::cos(a) * rr);
        p.push_back(cy + std::sin(a) * rr);
    }
    c.FillPolygon(p, colour);
}

void Emblem(Canvas& c, const std::string& kind, double cx, double cy, double r, uint32_t colour)
{
    if (kind == "star") {
        Star(c, cx, cy, r, colour);
    } else if (kind == "stars") {
        for (int i = -1; i <= 1; ++i)
            Star(c, cx + i * r * 0.95, cy, r * 0.5, colour);
    } else if (kind == "circle") {
        c.FillEllipse(cx, cy, r * 0.8, r * 0.8, colour);
    } else if (kind == "ring") {
        c.StrokeEllipse(cx, cy, r * 0.72, r * 0.72, r * 0.28, colour);
    } else if (kind == "diamond") {
        c.FillPolygon({cx, cy - r, cx + r * 0.7, cy, cx, cy + r, cx - r * 0.7, cy}, colour);
    } else if (kind == "sun") {
        c.FillEllipse(cx, cy, r * 0.45, r * 0.45, colour);
        for (int i = 0; i < 8; ++i) {
            const double a = i * anim::kPi / 4;
            c.Line(cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, cx + std::cos(a) * r, cy + std::sin(a) * r,
                   r * 0.16, colour);
        }
    } else if (kind == "chevron") {
        c.FillPolygon({cx - r * 0.6, cy - r, cx + r * 0.5, cy, cx - r * 0.6, cy + r, cx - r * 0.2, cy}, colour);
    }
}

// A nation's flag at (x, y); false with the reason for a description it cannot paint.
bool PaintNation(Canvas& c, int x, int y, const FlagLine& f, const std::map<std::string, uint32_t>& colours,
                 std::string& why)
{
    std::vector<uint32_t> col;
    for (size_t i = 1; i < f.design.size(); ++i) {
        auto it = colours.find(f.design[i]);
        if (it == colours.end()) {
            why = "unknown colour " + f.design[i];
            return false;
        }
        col.push_back(it->second);
    }
    const std::string& p = f.design[0];
    const double W = kFlagW, H = kFlagH;
    // Where the emblem goes, and how big.
    double ex = x + W / 2, ey = y + H / 2, er = 8.5;
    auto need = [&](size_t lo, size_t hi) {
        if (col.size() < lo || col.size() > hi) {
            why = p + " takes " + std::to_string(lo) + (hi > lo ? " or " + std::to_string(hi) : "") + " colours";
            return false;
        }
        return true;
    };
    if (p == "bands-h" || p == "bands-v") {
        if (!need(2, 3))
            return false;
        const int n = int(col.size());
        for (int i = 0; i < n; ++i) {
            if (p == "bands-h") {
                const int y0 = y + int(std::lround(H * i / n)), y1 = y + int(std::lround(H * (i + 1) / n));
                c.FillRect(x, y0, kFlagW, y1 - y0, col[size_t(i)]);
            } else {
                const int x0 = x + int(std::lround(W * i / n)), x1 = x + int(std::lround(W * (i + 1) / n));
                c.FillRect(x0, y, x1 - x0, kFlagH, col[size_t(i)]);
            }
        }
    } else if (p == "hoist") {
        if (!need(3, 3))
            return false;
        c.FillRect(x, y, kFlagW, kFlagH / 2, col[0]);
        c.FillRect(x, y + kFlagH / 2, kFlagW, kFlagH - kFlagH / 2, col[1]);
        c.FillPolygon({double(x), double(y), x + W * 0.45, y + H / 2, double(x), y + H}, col[2]);
        ex = x + W * 0.15;
        er = 6;
    } else if (p == "split-d") {
        if (!need(2, 2))
            return false;
        c.FillRect(x, y, kFlagW, kFlagH, col[1]);
        c.FillPolygon({double(x), double(y), x + W, double(y), double(x), y + H}, col[0]);
    } else if (p == "border") {
        if (!need(2, 2))
            return false;
        c.FillRect(x, y, kFlagW, kFlagH, col[1]);
        c.FillRect(x + 4, y + 4, kFlagW - 8, kFlagH - 8, col[0]);
        er = 7;
    } else if (p == "quarter") {
        if (!need(2, 2))
            return false;
        c.FillRect(x, y, kFlagW, kFlagH, col[0]);
        c.FillRect(x, y, 22, 16, col[1]);
        ex = x + 11;
        ey = y + 8;
        er = 5.5;
    } else if (p == "stripe") {
        if (!need(2, 3))
            return false;
        c.FillRect(x, y, kFlagW, kFlagH, col[0]);
        if (col.size() == 3)
            c.FillRect(x, y + 10, kFlagW, 12, col[2]);
        c.FillRect(x, y + 12, kFlagW, 8, col[1]);
    } else {
        why = "unknown pattern " + p;
        return false;
    }
    if (!f.emblem.empty() && f.emblem[0] != "none") {
        if (f.emblem.size() != 2 || !colours.count(f.emblem[1])) {
            why = "an emblem is a kind and a colour";
            return false;
        }
        static const char* const kKinds[] = {"star", "stars", "circle", "ring", "diamond", "sun", "chevron"};
        if (std::find_if(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return f.emblem[0] == k; })
            == std::end(kKinds)) {
            why = "unknown emblem " + f.emblem[0];
            return false;
        }
        Emblem(c, f.emblem[0], ex, ey, er, colours.at(f.emblem[1]));
    }
    return true;
}

bool InShield(double px, double py, double x, double y, double w, double h)
{
    // Flat top with rounded corners, straight sides for 45 %, then curving to a point.
    if (px < x || px > x + w || py < y || py > y + h)
        return false;
    const double u = (px - x) / w - 0.5, v = (py - y) / h;
    if (v < 0.45)
        return std::fabs(u) <= 0.5;
    const double t = (v - 0.45) / 0.55;
    return std::fabs(u) <= 0.5 * std::sqrt(std::max(0.0, 1 - t * t));
}

// A club's emblem (or an unlockable team's) on the panel colour, with its initials.
bool PaintClub(Canvas& c, int x, int y, const FlagLine& f, const std::string& initials,
               const std::map<std::string, uint32_t>& colours, std::string& why)
{
    if (f.design.size() != 3 || !colours.count(f.design[1]) || !colours.count(f.design[2])) {
        why = "a badge is its shape and two colours";
        return false;
    }
    const uint32_t a = colours.at(f.design[1]), b = colours.at(f.design[2]);
    c.FillRect(x, y, kFlagW, kFlagH, kBackdrop);
    const double cx = x + kFlagW / 2.0;
    const std::string bold = DejaVuFont("DejaVuSans-Bold.ttf");
    // The initials take the lighter or the darker ink, whichever stands out on their ground.
    auto ink = [](uint32_t ground) { return Luma(ground) > 140 ? 0xFF101820u : 0xFFFFFFFFu; };
    // A rim of the second colour, or white when both are the same shade.
    const uint32_t rim = std::abs(int(Luma(a)) - int(Luma(b))) < 24 ? 0xFFF0F0F0u : b;
    if (f.design[0] == "shield") {
        const double w = 26, h = 30, sx = cx - w / 2, sy = y + 1;
        c.FillShape(sx - 1, sy - 1, sx + w + 1, sy + h + 1, [=](double px, double py) { return InShield(px, py, sx - 1.5, sy - 0.5, w + 3, h + 1); },
                    rim);
        c.FillShape(sx, sy, sx + w, sy + h, [=](double px, double py) { return InShield(px, py, sx + 1, sy + 1, w - 2, h - 3); }, a);
        c.FillShape(sx, sy + 11, sx + w, sy + 20,
                    [=](double px, double py) { return py >= sy + 11 && py < sy + 20 && InShield(px, py, sx + 1, sy + 1, w - 2, h - 3); },
                    rim);
        c.Text(bold, 9, cx, int(sy + 18.5), initials, ink(rim), true);
    } else if (f.design[0] == "round") {
        const double cy = y + kFlagH / 2.0;
        c.FillEllipse(cx, cy, 15, 15, rim);
        c.FillEllipse(cx, cy, 12.5, 12.5, a);
        c.StrokeEllipse(cx, cy, 9.5, 9.5, 1, Luma(a) > 140 ? 0x60000000u : 0x60FFFFFFu);
        c.Text(bold, 9, cx, int(cy + 3.5), initials, ink(a), true);
    } else if (f.design[0] == "legend") {
        const double cy = y + kFlagH / 2.0;
        c.FillEllipse(cx, cy, 15, 15, 0xFFCAA234);
        c.FillEllipse(cx, cy, 13, 13, a);
        Star(c, cx, cy - 5, 5.5, b);
        c.Text(bold, 8, cx, int(cy + 9), initials, ink(a), true);
    } else {
        why = "unknown badge " + f.design[0];
        return false;
    }
    return true;
}

// The empty slot: a dashed frame round a question mark.
void PaintEmpty(Canvas& c, int x, int y)
{
    c.FillRect(x, y, kFlagW, kFlagH, 0xFF22324C);
    for (int i = 0; i < kFlagW; i += 4) {
        c.FillRect(x + i, y + 2, 2, 1, 0xFF6F7F99);
        c.FillRect(x + i, y + kFlagH - 3, 2, 1, 0xFF6F7F99);
    }
    c.Text(DejaVuFont("DejaVuSans-Bold.ttf"), 16, x + kFlagW / 2.0, y + 23, "?", 0xFF6F7F99, true);
}

void Outline(Canvas& c, int x, int y)
{
    c.FillRect(x, y, kFlagW, 1, kOutline);
    c.FillRect(x, y + kFlagH - 1, kFlagW, 1, kOutline);
    c.FillRect(x, y + 1, 1, kFlagH - 2, kOutline);
    c.FillRect(x + kFlagW - 1, y + 1, 1, kFlagH - 2, kOutline);
}

bool Store(const Canvas& c, std::vector<uint8_t>& out)
{
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    return CGtxFile::Build(h, {}, c.To565(), false, out);
}

void GenerateFlags(ContentContext& ctx)
{
    DbWorld world;
    std::string error;
    if (!LoadDbWorld(ctx.GetSourceDir(), &world, &error)) {
        ctx.Error("%s", error.c_str());
        return;
    }
    std::map<std::string, uint32_t> colours;
    for (const DbColour& col : world.colours)
        colours[col.name] = 0xFF000000u | uint32_t(col.r) << 16 | uint32_t(col.g) << 8 | uint32_t(col.b);

    const std::string file = "flags/flags.txt";
    std::string text;
    if (!ctx.ReadSourceText(file, text))
        return;
    std::map<int, FlagLine> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        std::vector<std::string> parts;
        std::istringstream fields(line);
        std::string part;
        while (std::getline(fields, part, '|'))
            parts.push_back(part);
        FlagLine f;
        f.line = number;
        int id = -1;
        if (parts.size() < 2 || parts.size() > 3 || !(std::istringstream(parts[0]) >> id) || id < 0 || id >= kTeams) {
            ctx.Error("%s:%d: expected 'id | design [| emblem]' with a team id 0..%d", file.c_str(), number, kTeams - 1);
            continue;
        }
        std::istringstream d(parts[1]);
        for (std::string w; d >> w;)
            f.design.push_back(w);
        if (parts.size() == 3) {
            std::istringstream e(parts[2]);
            for (std::string w; e >> w;)
                f.emblem.push_back(w);
        }
        if (f.design.empty() || !lines.emplace(id, f).second)
            ctx.Error("%s:%d: team %d has no design or a second one", file.c_str(), number, id);
    }

    // The nation sheet reaches cell 129, the flag of a side without one (the match cuts it out).
    Canvas nations(SheetWidth(), SheetHeight(kNoFlagCell / kColumns + 1), kBackdrop);
    Canvas clubs(SheetWidth(), SheetHeight((kClubCells + kColumns - 1) / kColumns), kBackdrop);
    for (int id = 0; id < kTeams && id < int(world.teams.size()); ++id) {
        auto it = lines.find(id);
        if (it == lines.end()) {
            ctx.Error("%s: no flag for team %d", file.c_str(), id);
            continue;
        }
        const bool nation = id < kNations;
        const int cell = nation ? id : ClubCell(id);
        Canvas& sheet = nation ? nations : clubs;
        const int x = (cell % kColumns) * kCellW + 1, y = (cell / kColumns) * kCellH + 1;
        std::string why;
        const bool ok = nation ? PaintNation(sheet, x, y, it->second, colours, why)
                               : PaintClub(sheet, x, y, it->second, world.teams[size_t(id)].abbr, colours, why);
        if (!ok)
            ctx.Error("%s:%d: %s", file.c_str(), it->second.line, why.c_str());
        Outline(sheet, x, y);
    }
    const int ex = (kEmptyCell % kColumns) * kCellW + 1, ey = (kEmptyCell / kColumns) * kCellH + 1;
    PaintEmpty(clubs, ex, ey);
    Outline(clubs, ex, ey);
    const int nx = (kNoFlagCell % kColumns) * kCellW + 1, ny = (kNoFlagCell / kColumns) * kCellH + 1;
    PaintEmpty(nations, nx, ny);
    Outline(nations, nx, ny);

    std::vector<uint8_t> flagAll, cupAll;
    if (!Store(nations, flagAll) || !Store(clubs, cupAll)) {
        ctx.Error("the flag sheets cannot be stored");
        return;
    }
    ctx.AddPackFile("res.pak", "flag_all.gtx", std::move(flagAll));
    ctx.AddPackFile("res.pak", "cup_all.gtx", std::move(cupAll));
}

ContentRegistration s_flags("flags", 340, GenerateFlags);

} // namespace
