/*
 * Turns a match recording into one RGB picture of team shapes and saves it as PNG. Control runs
 * from WriteShapePng to DrawShapeImage, which first has ComputePeriodShapes average the player
 * positions and then calls DrawPanel once per period and side. All drawing goes through a Canvas
 * that writes into the ShapeImage it refers to, so the pixel buffer has to be sized before the
 * first stroke. Positions stay in logic units, turned to the side's attacking direction, until
 * DrawPanel scales them to pixels.
 */
#include "ShapePng.h"

#include "MatchLook.h"
#include "MatchRecording.h"
#include "MatchRunner.h"

#include "match/MatchStates.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Half extents in logic units: the origin is the centre spot, so the pitch runs from -kTouchLineZ
// to kTouchLineZ.
constexpr int kTouchLineZ = 86016;
constexpr int kBoxX = 92160;
constexpr int kBoxZ = 50432;
constexpr int kCircle = 24000;
// Logic units per step of the recorded formation grid: a spot value of 2 lands at 16384.
constexpr int kCell = 8192;

// Picture layout, pixels.
constexpr int kPitchW = 360;
// Both limits are half extents, so their ratio gives the pitch its true proportions and one scale
// serves both axes, which keeps the centre circle round. Multiplying before dividing matters in
// integer arithmetic.
constexpr int kPitchH = kPitchW * kTouchLineZ / kGoalLineX;
constexpr int kMargin = 14;
constexpr int kTitleH = 16;
constexpr int kPanelW = kPitchW + 2 * kMargin;
constexpr int kPanelH = kPitchH + 2 * kMargin + kTitleH;
constexpr int kHeaderH = 44;

// A small 3 x 5 font for the captions: each glyph is five rows of three pixels.
struct Glyph {
    char c = 0;
    const char* rows = nullptr;
};
// Pixel k of row r is character r * 3 + k of the string, so each string needs exactly 15
// characters. 'T', for instance, is ### followed by .#. four times.
const Glyph kFont[] = {
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."},
    {'E', "####..##.#..###"}, {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
    {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."},
    {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
    {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"},
    {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."}, {'4', "#.##.####..#..#"}, {'5', "####..##...###."},
    {'6', ".###..####.####"}, {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
    {'-', "......###......"}, {'.', ".............#."}, {':', "....#.....#...."}, {'(', ".#.#..#..#...#."},
    {')', ".#...#..#..#.#."}, {'/', "..#..#.#.#..#.."}, {',', "..........#.#.."}, {'\'', ".#..#.........."},
};

// A linear search; null means the font lacks the character, as with a space, and Text then leaves
// a gap.
const char* GlyphRows(char c)
{
    for (const Glyph& g : kFont)
        if (g.c == c)
            return g.rows;
    return nullptr;
}

// Keeps a reference to the image, not a copy, so the image must outlive the canvas.
class Canvas {
public:
    explicit Canvas(ShapeImage& image) : m_image(image) {}

    // The clipping here is what lets the other drawing methods run past the picture's edge without
    // checks of their own. Adding 127 rounds to nearest: ink 20 over grass 47 at alpha 200 gives
    // (4000 + 2585 + 127) / 255 = 26.
    void Blend(int x, int y, const uint8_t* c, int alpha = 255)
    {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height)
            return;
        uint8_t* p = &m_image.rgb[(size_t(y) * m_image.width + x) * 3];
        for (int k = 0; k < 3; ++k)
            p[k] = uint8_t((c[k] * alpha + p[k] * (255 - alpha) + 127) / 255);
    }
    void Fill(int x0, int y0, int w, int h, const uint8_t* c)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Blend(x, y, c);
    }
    // Bresenham's line with both end points drawn. dy is kept negative so that one error term
    // serves every direction, and both tests must use the e2 taken before err changes. From (0,0)
    // to (3,1) it draws (0,0), (1,0), (2,1), (3,1).
    void Line(int x0, int y0, int x1, int y1, const uint8_t* c, int alpha = 255)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Blend(x0, y0, c, alpha);
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy)
                err += dy, x0 += sx;
            if (e2 <= dx)
                err += dx, y0 += sy;
        }
    }
    void Rect(int x0, int y0, int x1, int y1, const uint8_t* c)
    {
        Line(x0, y0, x1, y0, c);
        Line(x1, y0, x1, y1, c);
        Line(x1, y1, x0, y1, c);
        Line(x0, y1, x0, y0, c);
    }
    // A disc of radius r, or a ring between r - width and r.
    void Disc(double cx, double cy, double r, const uint8_t* c, double width = 0)
    {
        // With no width the inner limit is -1, below any distance, so the whole disc is filled.
        const double inner = width > 0 ? r - width : -1;
        for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
            for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
                // Distance is measured from the pixel's centre, hence the half-pixel offsets.
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= r && d >= inner)
                    Blend(x, y, c);
            }
    }
    // Text in the small font, scale pixels a font pixel; lower case shows as capitals.
    int Text(int x, int y, const std::string& text, const uint8_t* c, int scale = 2)
    {
        for (char ch : text) {
            // The cast is needed because toupper is undefined for negative char values other than
            // EOF.
            const char* rows = GlyphRows(char(std::toupper(static_cast<unsigned char>(ch))));
            if (rows)
                for (int r = 0; r < 5; ++r)
                    for (int k = 0; k < 3; ++k)
                        if (rows[r * 3 + k] == '#')
                            Fill(x + k * scale, y + r * scale, scale, scale, c);
            // Three font pixels of glyph and one of spacing; characters without a glyph advance
            // too, so a space needs no entry in the font.
            x += 4 * scale;
        }
        return x;
    }

private:
    ShapeImage& m_image;
};

const uint8_t kWhite[3] = {245, 245, 245};
const uint8_t kInk[3] = {20, 20, 24};
const uint8_t kGrass[3] = {47, 125, 58};
const uint8_t kBackground[3] = {29, 33, 38};
const uint8_t kGrey[3] = {170, 178, 186};

// Draws one side in one period with its top left corner at (px, py). The order is the layering:
// grass, markings, then spots, then mean positions.
void DrawPanel(Canvas& c, int px, int py, const PeriodShape& shape, const MatchLookSide& side)
{
    static const char* const kPeriodNames[] = {"", "1st half", "2nd half", "Extra time 1", "Extra time 2"};
    std::string title = side.abbr + "  " + (shape.period >= 1 && shape.period <= 4 ? kPeriodNames[shape.period] : "");
    if (!side.formation.empty())
        title += "  " + side.formation;
    c.Fill(px + kMargin, py + 3, 10, 10, side.shirt);
    c.Text(px + kMargin + 16, py + 3, title, kWhite);

    const int ox = px + kMargin, oy = py + kTitleH + kMargin;
    // X and Z map logic units to picture pixels, with the pitch centre in the middle: x = 0 gives
    // ox + 180.
    auto X = [&](double x) { return ox + (x + kGoalLineX) * kPitchW / (2.0 * kGoalLineX); };
    auto Z = [&](double z) { return oy + (z + kTouchLineZ) * kPitchH / (2.0 * kTouchLineZ); };
    c.Fill(px + 2, py + kTitleH + 2, kPanelW - 4, kPanelH - kTitleH - 4, kGrass);
    const uint8_t* line = kWhite;
    c.Rect(int(X(-kGoalLineX)), int(Z(-kTouchLineZ)), int(X(kGoalLineX)), int(Z(kTouchLineZ)), line);
    c.Line(int(X(0)), int(Z(-kTouchLineZ)), int(X(0)), int(Z(kTouchLineZ)), line);
    c.Disc(X(0), Z(0), kCircle * kPitchW / (2.0 * kGoalLineX), line, 1);
    c.Rect(int(X(-kGoalLineX)), int(Z(-kBoxZ)), int(X(-kBoxX)), int(Z(kBoxZ)), line);
    c.Rect(int(X(kBoxX)), int(Z(-kBoxZ)), int(X(kGoalLineX)), int(Z(kBoxZ)), line);
    // An arrow: the side attacks to the right.
    const int ay = int(Z(kTouchLineZ)) + 7, ax = int(X(0));
    c.Line(ax - 20, ay, ax + 20, ay, kWhite);
    c.Line(ax + 20, ay, ax + 15, ay - 4, kWhite);
    c.Line(ax + 20, ay, ax + 15, ay + 4, kWhite);

    // Place 0, the goalkeeper, is left out. Rings and joining lines get a loop of their own so
    // that no later player's ring covers a disc drawn in the next loop.
    for (int i = 1; i < 11; ++i) {
        const double sx = X(shape.spot[i][0]), sz = Z(shape.spot[i][1]);
        if (shape.present[i]) {
            const double mx = X(shape.mean[i][0]), mz = Z(shape.mean[i][1]);
            c.Line(int(sx), int(sz), int(mx), int(mz), kInk, 200);
        }
        // The ink ring covers radii 4 to 7 and the shirt ring 4.5 to 6 on top of it, which leaves
        // a dark edge on both sides of the colour.
        c.Disc(sx, sz, 7, kInk, 3);
        c.Disc(sx, sz, 6, side.shirt, 1.5);
    }
    for (int i = 1; i < 11; ++i) {
        if (!shape.present[i])
            continue;
        const double mx = X(shape.mean[i][0]), mz = Z(shape.mean[i][1]);
        c.Disc(mx, mz, 7.5, kInk);
        c.Disc(mx, mz, 6.5, side.shirt);
        const std::string place = std::to_string(i);
        // Centres the number at scale 1: one digit is 3 pixels wide and starts 1 to the left, two
        // digits take 7 and start 3 to the left. The height of 5 gives the offset of 2.
        c.Text(int(mx) - (place.size() == 1 ? 1 : 3), int(mz) - 2, place, side.text, 1);
    }
}

} // namespace

// Makes one pass over all frames for each period start in range, summing positions per place and
// dividing at the end. The result follows the order of the period starts.
std::vector<std::vector<PeriodShape>> ComputePeriodShapes(const CMatchRecording& rec)
{
    std::vector<std::vector<PeriodShape>> out;
    const std::vector<MatchFrame>& frames = rec.Frames();
    const std::vector<MatchLineUpChange>& lineUp = rec.LineUpChanges();
    for (const MatchPeriodStart& start : rec.PeriodStarts()) {
        if (start.period < PERIOD_FIRST_HALF || start.period > PERIOD_EXTRA_SECOND)
            continue;
        std::vector<PeriodShape> sides(2);
        // 64-bit because the totals grow with the ticks: at x = 92160 a 32-bit sum would overflow
        // after about 23,300 of them.
        int64_t sum[2][11][2] = {};
        int64_t count[2][11] = {};
        bool sentOff[2][11] = {};
        // Starts again from the first line-up change in each period, so a sending-off in an
        // earlier period still holds in this one.
        size_t next = 0;
        for (size_t t = 0; t < frames.size(); ++t) {
            // Applies every change up to and including this tick before the frame is counted,
            // which relies on the changes being in tick order. The mask and the remainder keep the
            // indexes inside the arrays.
            for (; next < lineUp.size() && lineUp[next].tick <= int(t); ++next)
                sentOff[lineUp[next].side & 1][lineUp[next].place % 11] = lineUp[next].sentOff != 0;
            const MatchFrame& f = frames[t];
            if (f.period != start.period || f.matchState != MATCH_STATE_OPENPLAY)
                continue;
            for (int s = 0; s < 2; ++s) {
                // A side attacking towards -x has both axes negated, a half turn that keeps its
                // left and right: (-40000, 10000) counts as (40000, -10000).
                const int sgn = start.attackPlusX[s] ? 1 : -1;
                for (int i = 1; i < 11; ++i) {
                    // The on-pitch mask has eleven bits a side, so place 3 of side 1 is bit 14.
                    if (sentOff[s][i] || !(f.onPitch & (1u << (s * 11 + i))))
                        continue;
                    sum[s][i][0] += int64_t(f.player[s][i][0]) * sgn;
                    sum[s][i][1] += int64_t(f.player[s][i][1]) * sgn;
                    ++count[s][i];
                }
            }
        }
        for (int s = 0; s < 2; ++s) {
            PeriodShape& shape = sides[s];
            shape.period = start.period;
            shape.formation = start.formation[s];
            for (int i = 0; i < 11; ++i) {
                // Unlike the player positions, the spots are not multiplied by sgn; they are taken
                // as already being in the attacking frame.
                shape.spot[i][0] = start.spot[s][i][0] * kCell;
                shape.spot[i][1] = start.spot[s][i][1] * kCell;
                // A place with no counted ticks keeps a mean of zero, which is not a position, so
                // check present before using it. The same test avoids dividing by zero.
                shape.present[i] = count[s][i] > 0;
                if (count[s][i] > 0) {
                    shape.mean[i][0] = int(sum[s][i][0] / count[s][i]);
                    shape.mean[i][1] = int(sum[s][i][1] / count[s][i]);
                }
            }
        }
        out.push_back(std::move(sides));
    }
    return out;
}

ShapeImage DrawShapeImage(const MatchSettings& settings, const CMatchRecording& rec, const MatchLook& look)
{
    const std::vector<std::vector<PeriodShape>> shapes = ComputePeriodShapes(rec);
    ShapeImage image;
    image.width = 2 * kPanelW + 3 * kMargin;
    // Room for at least one row is kept so that the message for an empty result has somewhere to
    // go.
    image.height = kHeaderH + int(std::max<size_t>(shapes.size(), 1)) * (kPanelH + kMargin);
    image.rgb.assign(size_t(image.width) * image.height * 3, 0);
    Canvas c(image);
    c.Fill(0, 0, image.width, image.height, kBackground);

    std::string score = std::to_string(rec.Goals(0)) + " - " + std::to_string(rec.Goals(1));
    if (rec.HadShootOut())
        score += " (pens " + std::to_string(rec.ShootOutGoals(0)) + "-" + std::to_string(rec.ShootOutGoals(1)) + ")";
    const std::string title = look.side[0].name + " " + score + " " + look.side[1].name;
    c.Text(kMargin, 8, title, kWhite);
    c.Text(kMargin, 26, "seed " + std::to_string(settings.seed) + ". ring: formation spot. disc: mean position in open play",
           kGrey);
    if (shapes.empty())
        c.Text(kMargin, kHeaderH + 10, "no open play recorded", kWhite);
    // Each period is a row, with side 0 on the left and side 1 on the right.
    for (size_t k = 0; k < shapes.size(); ++k)
        for (int s = 0; s < 2; ++s)
            DrawPanel(c, kMargin + s * (kPanelW + kMargin), kHeaderH + int(k) * (kPanelH + kMargin), shapes[k][s],
                      look.side[s]);
    return image;
}

bool WriteShapePng(const std::string& path, const MatchSettings& settings, const CMatchRecording& recording,
                   const MatchLook& look, std::string* error)
{
    const ShapeImage image = DrawShapeImage(settings, recording, look);
    png_image png;
    // libpng's simplified API wants the structure zeroed, with its version set, before use.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    // The first 0 asks for no conversion to 8 bits, and the second, the row stride, means rows
    // packed without padding, which is how rgb is laid out. On failure the message goes through
    // error, which must not be null.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
        *error = "cannot write " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}
