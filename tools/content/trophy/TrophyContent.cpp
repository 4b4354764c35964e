// The trophy cabinet's art: the 23 trophy models "01.mesh" .. "23.mesh" with their textures
// "01.gtx" .. "23.gtx", and the "Trophies" sprite sheet (the 30 achievement icons, a small
// picture of each trophy for the carousel and the three category badges), all from the readable
// descriptions in content/trophies/.
//
// A trophy is described in a box one unit high (its foot at 0, its top at 1), x to the right and
// z towards the viewer: a turned body (a profile of radius and height pairs, turned about the
// upright axis), optional handles, and optionally a flat piece (shield, disc, star or boot outline)
// standing on it. The generator places the box where the cabinet shows the model: the cabinet
// lifts and scales each kind by its own values (CTrophiesMenu), so the mesh is made in the inverse
// of those, and every trophy stands on the same spot at the same size. The kinds whose texture
// coordinates the cabinet divides by 16 get them stored sixteen times over.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/gfx/Canvas.h"
#include "content/gfx/SpriteSource.h"
#include "content/mesh/MeshBuilder.h"
#include "engine/GtxFile.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace trophygen {

namespace {

using anim::Vec3;
using meshgen::BuildVertex;
using meshgen::MeshBuilder;

// Builds the trophy meshes, their textures and one sprite sheet from two text files and adds them
// to res.pak. Generate parses the trophies, checks that the kinds are complete, and passes them to
// GenerateTrophies, where a Builder gathers the geometry and Texture paints the matching picture.
// The same Trophy records are then drawn flat by Silhouette for the sheet, beside the icons.
// Geometry and texture agree through one convention: a height in the unit box is also the v
// coordinate on the body strip. Kinds count from 0 here, while the file names count from 1.
constexpr int kKinds = 23;
// Where the cabinet shows a trophy (world units): its foot and its height.
constexpr double kFootY = -1.84, kHeight = 0.92;
// Quads round the body. Rings hold one vertex more, 21, because the seam is stored twice.
constexpr int kSegments = 20;
// With kStripU at one half, the strip is 64 pixels wide and the face square is 64 by 64.
constexpr int kTextureSize = 128;
// The texture: the left half is the body strip (columns across the turn, rows up the height);
// the right half's top is the flat piece's face, its bottom a plain accent patch.
constexpr double kStripU = 0.5;

// The cabinet's lift and scale of each kind (CTrophiesMenu::ModelLift, ModelScale).
double Lift(int k) { return k == 15 || k == 16 || k == 17 ? -1.9 : k == 20 || k == 21 ? -1.8 : -2.1; }
// Placer divides by this, so a bigger value means smaller numbers in the file: a trophy one box
// unit high becomes about 157 file units at 24 and about 59 at 64. It must not be zero.
double Scale(int k)
{
    switch (k) {
    case 19: return 36;
    case 11: case 12: case 13: case 20: case 21: return 30;
    case 16: case 17: case 22: return 48;
    case 18: return 64;
    default: return 24;
    }
}
// True for kinds 0 to 10 except 5, and for 14. GenerateTrophies turns it into a uvScale of 16
// instead of 1.
bool ScaledCoordinates(int k) { return (k + 1 <= 11 && k != 5) || k == 14; }

// A range of heights that includes from but not to, so two bands may share a border without both
// claiming it. Where bands overlap, the later one in the list wins.
struct Band {
    double from = 0.0, to = 0.0;
    uint32_t colour = 0;
};

struct Trophy {
    int kind = -1;
    std::string title;
    uint32_t metal = 0xFFE0B030, accent = 0xFF1FB5A3, base = 0xFF2A2A30;
    std::vector<double> profile;  // r, h pairs from the foot up
    bool handles = false;
    double handleReach = 0, handleLow = 0, handleHigh = 0, handleThick = 0;
    std::string piece;             // shield, disc, star, boot or empty
    double pieceW = 0, pieceH = 0, pieceY = 0, pieceDepth = 0;
    std::string emblem;            // what the flat piece's face shows
    std::vector<Band> bands;
};

// Scales the three colour channels, rounds and clamps them, and makes the result opaque whatever
// alpha came in. With f = 1.25 a channel of 128 becomes 160, and one of 224 would be 280 and stays
// at 255.
uint32_t Shade(uint32_t c, double f)
{
    auto ch = [&](int s) {
        double v = double((c >> s) & 0xFF) * f;
        return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The three names are resolved to the trophy's colours at the moment of the call. A band line that
// uses them must therefore follow the colours line, or it takes the defaults.
bool ParseColour(const std::string& word, const Trophy& t, uint32_t& out)
{
    if (word == "metal") { out = t.metal; return true; }
    if (word == "accent") { out = t.accent; return true; }
    if (word == "base") { out = t.base; return true; }
    if (word.size() != 6) return false;
    out = 0xFF000000u | uint32_t(std::stoul(word, nullptr, 16));
    return true;
}

bool Parse(const std::string& text, std::vector<Trophy>& out, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    Trophy* t = nullptr;
    while (std::getline(in, line)) {
        ++number;
        // Any '#' starts a comment in this format, which is why colours are written as bare
        // RRGGBB.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string key;
        if (!(ls >> key)) continue;
        auto fail = [&](const char* why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (key == "trophy") {
            Trophy n;
            if (!(ls >> n.kind) || n.kind < 0 || n.kind >= kKinds) return fail("trophy wants a kind 0..22");
            std::getline(ls, n.title);
            out.push_back(n);
            // The pointer is taken again after each push_back, since growing the vector may move
            // the trophies already in it. The lines that follow fill this trophy in place.
            t = &out.back();
            continue;
        }
        if (!t) return fail("a trophy line must come first");
        if (key == "colours") {
            std::string a, b, c;
            if (!(ls >> a >> b >> c) || a.size() != 6 || b.size() != 6 || c.size() != 6)
                return fail("colours wants three RRGGBB values: metal, accent, base");
            t->metal = 0xFF000000u | uint32_t(std::stoul(a, nullptr, 16));
            t->accent = 0xFF000000u | uint32_t(std::stoul(b, nullptr, 16));
            t->base = 0xFF000000u | uint32_t(std::stoul(c, nullptr, 16));
        } else if (key == "profile") {
            double v;
            while (ls >> v) t->profile.push_back(v);
            if (t->profile.size() < 4 || t->profile.size() % 2) return fail("profile wants radius and height pairs");
            // Equal heights are allowed and make a flat ledge: the pairs 0.3 0.05 and 0.1 0.05
            // step inwards from radius 0.3 to 0.1 at one height. RadiusAt relies on the rising
            // order when it searches.
            for (size_t i = 3; i < t->profile.size(); i += 2)
                if (t->profile[i] < t->profile[i - 2]) return fail("profile heights must not go down");
        } else if (key == "handles") {
            if (!(ls >> t->handleReach >> t->handleLow >> t->handleHigh >> t->handleThick) || t->handleLow >= t->handleHigh)
                return fail("handles wants reach, low, high, thickness");
            t->handles = true;
        } else if (key == "piece") {
            if (!(ls >> t->piece >> t->pieceW >> t->pieceH >> t->pieceY >> t->pieceDepth))
                return fail("piece wants a shape and width, height, bottom, depth");
            if (t->piece != "shield" && t->piece != "disc" && t->piece != "star" && t->piece != "boot")
                return fail("piece shapes are shield, disc, star and boot");
        } else if (key == "emblem") {
            ls >> t->emblem;
        } else if (key == "band") {
            Band b{};
            std::string c;
            if (!(ls >> b.from >> b.to >> c) || !ParseColour(c, *t, b.colour) || b.from >= b.to)
                return fail("band wants from, to and a colour");
            t->bands.push_back(b);
        } else {
            // The pointer belongs to a temporary string, which lives until the end of this
            // statement; fail has copied the text into error by then.
            return fail(("unknown keyword " + key).c_str());
        }
    }
    return true;
}

// ---- the flat pieces' outlines (x across, y up, centred on their box) -----------------------

std::vector<std::pair<double, double>> Outline(const Trophy& t)
{
    // The points run counter-clockwise as seen from the front. Piece depends on that for the
    // winding of its faces and for the direction of its edge normals. Without a piece the list
    // stays empty, and the callers test for that.
    std::vector<std::pair<double, double>> p;
    const double w = t.pieceW / 2, h = t.pieceH / 2;
    if (t.piece == "disc") {
        for (int i = 0; i < 24; ++i) {
            const double a = 2 * anim::kPi * i / 24;
            p.push_back({w * anim::Cos(a), h * anim::Sin(a)});
        }
    } else if (t.piece == "star") {
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting at the top, with the odd ones pulled in to
            // 0.45 of the radius.
            const double a = anim::kPi / 2 + anim::kPi * i / 5;
            const double r = i % 2 ? 0.45 : 1.0;
            p.push_back({w * r * anim::Cos(a), h * r * anim::Sin(a)});
        }
    } else if (t.piece == "shield") {
        const double pts[][2] = {{-1, 1}, {-0.35, 0.88}, {0, 1}, {0.35, 0.88}, {1, 1}, {0.95, 0.1},
                                 {0.7, -0.5}, {0, -1}, {-0.7, -0.5}, {-0.95, 0.1}};
        // The table is written clockwise, so it is read backwards to give the counter-clockwise
        // order; the boot does the same.
        for (int i = 9; i >= 0; --i) p.push_back({w * pts[i][0], h * pts[i][1]});
    } else if (t.piece == "boot") {
        // Side view of a boot: the shaft at the left, the toe to the right, the sole flat.
        const double pts[][2] = {{-0.55, 1}, {-0.1, 1}, {-0.05, 0.15}, {0.6, -0.05}, {1, -0.4}, {0.95, -0.8},
                                 {-0.6, -0.8}, {-0.75, -0.55}, {-0.6, 0.1}};
        for (int i = 8; i >= 0; --i) p.push_back({w * pts[i][0], h * pts[i][1]});
    }
    return p;
}

// ---- geometry ---------------------------------------------------------------------------------

// The body's radius at a height, along the profile.
double RadiusAt(const Trophy& t, double h)
{
    const std::vector<double>& p = t.profile;
    // Finds the first profile segment whose upper end reaches h and interpolates in it. Between
    // the pairs 0.3 0 and 0.1 0.5, a height of 0.25 gives f = 0.5 and a radius of 0.2. Above the
    // last height the last radius is returned.
    for (size_t i = 3; i < p.size(); i += 2)
        if (h <= p[i]) {
            const double h0 = p[i - 2], h1 = p[i];
            // The test avoids a division by zero on a flat ledge, where both heights are equal.
            const double f = h1 > h0 ? (h - h0) / (h1 - h0) : 0;
            return p[i - 3] + (p[i - 1] - p[i - 3]) * f;
        }
    return p[p.size() - 2];
}

struct Placer {
    int kind = 0;
    // Box units to mesh file units (20.12).
    Vec3 operator()(const Vec3& b) const
    {
        // Undoes the cabinet's transform: the lift comes off the world height, then the scale is
        // divided out, and 4096 is one in 20.12. For kind 0 the foot is (-1.84 + 2.1) / 24 * 4096,
        // about 44, and the top about 201. The three axes share one factor, so normals need no
        // correction.
        const double s = Scale(kind);
        const double worldY = kFootY + kHeight * b.y;
        return Vec3(kHeight * b.x / s * 4096.0, (worldY - Lift(kind)) / s * 4096.0, kHeight * b.z / s * 4096.0);
    }
};

// Collects the mesh of one trophy. Body, Handles and Piece append to the same MeshBuilder and do
// not depend on each other's order. The trophy is held by reference and must outlive the builder;
// the members are filled by position in GenerateTrophies, so their order matters.
struct Builder {
    const Trophy& t;
    Placer place{};
    MeshBuilder mb{};
    double uvScale = 0.0;

    int Vertex(const Vec3& pos, const Vec3& normal, double u, double v)
    {
        return mb.AddVertex(BuildVertex{place(pos), meshgen::Normalised(normal), u * uvScale, v * uvScale, {}});
    }

    // The turned body: rings of the profile, normals from the profile's slope.
    void Body()
    {
        const std::vector<double>& p = t.profile;
        const int rings = int(p.size() / 2);
        std::vector<std::vector<int>> ids(static_cast<size_t>(rings));
        for (int r = 0; r < rings; ++r) {
            const double radius = p[size_t(2 * r)], h = p[size_t(2 * r + 1)];
            // The slope at a ring is taken between its two neighbours, which smooths the shading;
            // the first and last ring have one neighbour and use themselves for the other.
            const int a = r > 0 ? r - 1 : r, b = r + 1 < rings ? r + 1 : r;
            const double dr = p[size_t(2 * b)] - p[size_t(2 * a)], dh = p[size_t(2 * b + 1)] - p[size_t(2 * a + 1)];
            // Runs one step past the full turn: the last vertex lies on the first but has u = 0.5
            // instead of 0. Without it the closing quad would run the whole strip backwards.
            for (int s = 0; s <= kSegments; ++s) {
                const double ang = 2 * anim::kPi * s / kSegments;
                const Vec3 dir(anim::Sin(ang), 0, anim::Cos(ang));
                // Turns the profile's slope by a right angle. Where the radius falls by 0.2 over a
                // rise of 0.2, dr is -0.2 and the normal points equally outwards and upwards.
                const Vec3 n = dir * dh + Vec3(0, -dr, 0);
                // Identical neighbouring pairs give a zero normal, which cannot be normalised, so
                // straight up is used instead.
                ids[size_t(r)].push_back(Vertex(dir * radius + Vec3(0, h, 0), n.Length() > 1e-9 ? n : Vec3(0, 1, 0),
                                                kStripU * s / kSegments, h));
            }
        }
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                // a and b are on the lower ring, c and d above them. Since the angle grows from
                // the front towards +x, a, b, c runs counter-clockwise when seen from outside.
                const int a = ids[size_t(r)][size_t(s)], b = ids[size_t(r)][size_t(s) + 1];
                const int c = ids[size_t(r) + 1][size_t(s) + 1], d = ids[size_t(r) + 1][size_t(s)];
                mb.Triangle(a, b, c);
                mb.Triangle(a, c, d);
            }
        // Closed top and bottom.
        for (int end = 0; end < 2; ++end) {
            const int r = end ? rings - 1 : 0;
            const double h = p[size_t(2 * r + 1)], radius = p[size_t(2 * r)];
            // A profile that ends at radius 0 already closes in a point and needs no cap.
            if (radius <= 0) continue;
            const Vec3 n(0, end ? 1 : -1, 0);
            // The caps get vertices of their own: they share positions with the rings but need a
            // normal straight up or down, which keeps the rim sharp.
            const int centre = Vertex(Vec3(0, h, 0), n, kStripU * 0.5, h);
            std::vector<int> rim;
            for (int s = 0; s <= kSegments; ++s) {
                const double ang = 2 * anim::kPi * s / kSegments;
                rim.push_back(Vertex(Vec3(anim::Sin(ang) * radius, h, anim::Cos(ang) * radius), n,
                                     kStripU * s / kSegments, h));
            }
            for (int s = 0; s < kSegments; ++s) mb.Triangle(centre, rim[size_t(s)], rim[size_t(s) + 1]);
        }
    }

    // A handle each side: a bent square tube from the body out and back.
    void Handles()
    {
        if (!t.handles) return;
        const int steps = 8;
        for (int side = -1; side <= 1; side += 2) {
            std::vector<std::vector<int>> rows;
            for (int i = 0; i <= steps; ++i) {
                const double a = anim::kPi * i / steps;
                // The path is half an ellipse: at i = 0 it is at handleLow, at i = 4 halfway up
                // with the full reach, and at i = 8 at handleHigh.
                const double h = t.handleLow + (t.handleHigh - t.handleLow) * (1 - anim::Cos(a)) / 2;
                // The factor 0.9 starts and ends the tube a little inside the body, so no gap
                // shows where they meet.
                const double x = side * (RadiusAt(h) * 0.9 + (t.handleReach) * anim::Sin(a));
                const Vec3 c(x, h, 0);
                std::vector<int> row;
                for (int q = 0; q <= 4; ++q) {
                    const double qa = 2 * anim::kPi * q / 4 + anim::kPi / 4;
                    // The square section turns with the path: at the ends, where the tube runs
                    // sideways, it lies in the y-z plane, and halfway, where the tube runs
                    // upwards, in the x-z plane. handleThick is the distance from the middle to a
                    // corner, so the full diagonal is twice that.
                    const Vec3 off(anim::Cos(qa) * t.handleThick * side * anim::Sin(a), 0, anim::Sin(qa) * t.handleThick);
                    const Vec3 off2 = off + Vec3(0, anim::Cos(qa) * t.handleThick * anim::Cos(a), 0);
                    row.push_back(Vertex(c + off2, off2, kStripU * q / 4, h));
                }
                rows.push_back(row);
            }
            for (int i = 0; i < steps; ++i)
                for (int q = 0; q < 4; ++q) {
                    const int a = rows[size_t(i)][size_t(q)], b = rows[size_t(i)][size_t(q) + 1];
                    const int c = rows[size_t(i) + 1][size_t(q) + 1], d = rows[size_t(i) + 1][size_t(q)];
                    mb.Triangle(a, b, c);
                    mb.Triangle(a, c, d);
                }
        }
    }

    // The free function is named with its namespace because this member hides it inside the
    // struct.
    double RadiusAt(double h) const { return trophygen::RadiusAt(t, h); }

    // The flat piece: its face (front and back) mapped onto the texture's face square, its edge
    // onto the body strip.
    void Piece()
    {
        const auto outline = Outline(t);
        if (outline.empty()) return;
        // pieceY is the bottom of the piece, whereas the outline is centred on its own box, so cy
        // moves it into place.
        const double cy = t.pieceY + t.pieceH / 2, d = t.pieceDepth / 2;
        const double w = t.pieceW / 2, hh = t.pieceH / 2;
        for (int face = 0; face < 2; ++face) {
            const double z = face ? -d : d;
            const Vec3 n(0, 0, face ? -1 : 1);
            auto uv = [&](double x, double y, double& u, double& v) {
                // Maps the piece's box to u 0.5 to 1 and v 0.5 to 1, with its centre at 0.75,
                // 0.75. The back face mirrors x, so that the emblem also reads the right way round
                // from behind.
                u = kStripU + 0.5 * ((face ? -x : x) / w + 1) / 2;
                v = 0.5 + 0.5 * (y / hh + 1) / 2;
            };
            double u, v;
            uv(0, 0, u, v);
            const int centre = Vertex(Vec3(0, cy, z), n, u, v);
            std::vector<int> rim;
            for (const auto& p : outline) {
                uv(p.first, p.second, u, v);
                rim.push_back(Vertex(Vec3(p.first, cy + p.second, z), n, u, v));
            }
            for (size_t i = 0; i < rim.size(); ++i) {
                const int a = rim[i], b = rim[(i + 1) % rim.size()];
                // Seen from behind the outline runs clockwise, so the back face swaps two corners
                // to wind towards its own side.
                face ? mb.Triangle(centre, b, a) : mb.Triangle(centre, a, b);
            }
        }
        // The edge.
        for (size_t i = 0; i < outline.size(); ++i) {
            const auto& p0 = outline[i];
            const auto& p1 = outline[(i + 1) % outline.size()];
            // The edge direction turned a quarter clockwise, which points outwards because the
            // outline is counter-clockwise.
            const Vec3 n(p1.second - p0.second, -(p1.first - p0.first), 0);
            const double v0 = cy + p0.second, v1 = cy + p1.second;
            // Each side has four vertices of its own, so the corners stay sharp. The u values 0.1
            // and 0.4 lie within the body strip and v is the height, so bands continue round the
            // edge of the piece.
            const int a = Vertex(Vec3(p0.first, v0, d), n, 0.1, v0), b = Vertex(Vec3(p1.first, v1, d), n, 0.1, v1);
            const int c = Vertex(Vec3(p1.first, v1, -d), n, 0.4, v1), e = Vertex(Vec3(p0.first, v0, -d), n, 0.4, v0);
            mb.Triangle(a, b, c);
            mb.Triangle(a, c, e);
        }
    }
};

// ---- pictures ---------------------------------------------------------------------------------

void Emblem(Canvas& c, const std::string& emblem, double cx, double cy, double r, uint32_t colour)
{
    if (emblem == "star") {
        std::vector<double> xy;
        for (int i = 0; i < 10; ++i) {
            // Canvas rows grow downwards, so the star starts at minus a quarter turn to point up,
            // where Outline starts at plus a quarter.
            const double a = -anim::kPi / 2 + anim::kPi * i / 5;
            const double rr = i % 2 ? r * 0.42 : r;
            xy.push_back(cx + rr * anim::Cos(a));
            xy.push_back(cy + rr * anim::Sin(a));
        }
        c.FillPolygon(xy, colour);
    } else if (emblem == "ring") {
        c.StrokeEllipse(cx, cy, r * 0.8, r * 0.8, r * 0.25, colour);
    } else if (emblem == "ball") {
        c.FillEllipse(cx, cy, r * 0.8, r * 0.8, 0xFFF4F4F0);
        c.FillEllipse(cx, cy, r * 0.28, r * 0.28, colour);
        for (int i = 0; i < 5; ++i) {
            const double a = -anim::kPi / 2 + 2 * anim::kPi * i / 5;
            c.FillEllipse(cx + r * 0.72 * anim::Cos(a), cy + r * 0.72 * anim::Sin(a), r * 0.16, r * 0.16, colour);
        }
    } else if (emblem == "crown") {
        const std::vector<double> xy = {cx - r, cy + r * 0.6, cx - r, cy - r * 0.5, cx - r * 0.5, cy, cx, cy - r * 0.8,
                                        cx + r * 0.5, cy, cx + r, cy - r * 0.5, cx + r, cy + r * 0.6};
        c.FillPolygon(xy, colour);
    } else if (emblem == "laurel") {
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 5; ++i) {
                const double a = anim::kPi * (0.6 + 0.16 * i);
                c.FillEllipse(cx + side * r * 0.8 * anim::Cos(a - anim::kPi / 2) * -1, cy + r * 0.8 * anim::Sin(a - anim::kPi / 2) * -1,
                              r * 0.18, r * 0.1, colour);
            }
        c.FillEllipse(cx, cy, r * 0.3, r * 0.3, colour);
    } else if (!emblem.empty() && emblem != "none") {
        // Any other word is drawn as it stands, so an emblem of "1" shows the digit. An empty
        // emblem or "none" leaves the face plain.
        const std::string font = DejaVuFont("DejaVuSans-Bold.ttf");
        c.Text(font, int(r * 1.3), cx, int(cy + r * 0.45), emblem, colour, true);
    }
}

Canvas Texture(const Trophy& t)
{
    const int n = kTextureSize;
    Canvas c(n, n, t.metal);
    // The body strip: the metal shaded across the turn (a highlight where the light falls), with
    // its bands; rows run up the height, the top row last.
    const int stripW = int(n * kStripU);
    for (int y = 0; y < n; ++y) {
        // Row 0 is the top: its centre is at height 1 - 0.5 / 128, about 0.996. This matches the
        // geometry, which uses the height as v.
        const double h = 1.0 - (y + 0.5) / n;
        uint32_t base = t.metal;
        for (const Band& b : t.bands)
            if (h >= b.from && h < b.to) base = b.colour;
        for (int x = 0; x < stripW; ++x) {
            const double a = 2 * anim::kPi * (x + 0.5) / stripW;
            // Column 0 is the front of the body, as Body starts its turn at +z. The factor is 1.2
            // there and falls to 0.36 at the back, where both cosines are -1.
            const double light = 0.78 + 0.3 * anim::Cos(a) + 0.12 * anim::Cos(3 * a);
            c.Set(x, y, Shade(base, light));
        }
    }
    // The face square: the metal with a rim and the emblem in the accent colour.
    const double fx = stripW, fy = 0, fs = n / 2.0;
    c.FillRect(int(fx), int(fy), int(fs), int(fs), Shade(t.metal, 1.05));
    // The rim has a radius of about 28 pixels in the 64 pixel square, and the emblem below it
    // about 19, so the two do not touch.
    c.StrokeEllipse(fx + fs / 2, fy + fs / 2, fs * 0.44, fs * 0.44, fs * 0.05, Shade(t.metal, 0.7));
    Emblem(c, t.emblem, fx + fs / 2, fy + fs / 2, fs * 0.3, t.accent);
    c.FillRect(int(fx), int(fs), int(fs), int(fs), t.accent);
    return c;
}

// Packs the picture as 16-bit 565, which has no room for alpha; the opaque colours used by Texture
// lose nothing but precision.
std::vector<uint8_t> Gtx(const Canvas& c)
{
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, c.To565(), false, out);
    return out;
}

// The trophy seen from the front, as a flat picture in a square cell.
void Silhouette(Canvas& c, const Trophy& t, int x0, int y0, int size, bool grey)
{
    // The unit box takes 86 percent of the cell: in a cell of 48 the foot is 45.6 pixels down and
    // the top about 4.3, which leaves a margin at both ends.
    const double scale = size * 0.86, left = x0 + size / 2.0, foot = y0 + size * 0.95;
    auto X = [&](double x) { return left + x * scale; };
    auto Y = [&](double h) { return foot - h * scale; };
    const std::vector<double>& p = t.profile;
    auto tone = [&](uint32_t col) { return grey ? Shade(0xFF9AA4B4, 0.6 + 0.4 * ((col >> 8) & 0xFF) / 255.0) : col; };
    // The handles behind the body.
    if (t.handles) {
        for (int side = -1; side <= 1; side += 2) {
            double px = 0, py = 0;
            for (int i = 0; i <= 8; ++i) {
                const double a = anim::kPi * i / 8;
                const double h = t.handleLow + (t.handleHigh - t.handleLow) * (1 - anim::Cos(a)) / 2;
                // Follows the same path as Builder::Handles, so the picture and the model agree; a
                // change to one curve belongs in the other too.
                const double x = X(side * (RadiusAt(t, h) * 0.9 + t.handleReach * anim::Sin(a))), y = Y(h);
                // The first point has no predecessor to draw from. Thin handles are kept at 1.5
                // pixels: a thickness of 0.02 in a cell of 48 would come to about 1.3.
                if (i > 0)
                    c.Line(px, py, x, y, t.handleThick * scale * 1.6 > 1.5 ? t.handleThick * scale * 1.6 : 1.5,
                           tone(Shade(t.metal, 0.8)));
                px = x;
                py = y;
            }
        }
    }
    // The body: the profile mirrored, each band in its colour.
    for (size_t i = 0; i + 3 < p.size(); i += 2) {
        const double r0 = p[i], h0 = p[i + 1], r1 = p[i + 2], h1 = p[i + 3];
        uint32_t col = t.metal;
        // A segment takes one colour, chosen at its middle height, whereas Texture decides row by
        // row. A segment from 0.2 to 0.6 is coloured by the band that covers 0.4, so a band
        // narrower than its segment can be missed here.
        for (const Band& b : t.bands)
            if ((h0 + h1) / 2 >= b.from && (h0 + h1) / 2 < b.to) col = b.colour;
        const std::vector<double> quad = {X(-r0), Y(h0), X(r0), Y(h0), X(r1), Y(h1), X(-r1), Y(h1)};
        c.FillPolygon(quad, tone(col));
        // A highlight down the left.
        const std::vector<double> shine = {X(-r0 * 0.55), Y(h0), X(-r0 * 0.35), Y(h0), X(-r1 * 0.35), Y(h1), X(-r1 * 0.55), Y(h1)};
        c.FillPolygon(shine, tone(Shade(col, 1.25)));
    }
    const auto outline = Outline(t);
    if (!outline.empty()) {
        std::vector<double> xy;
        const double cy = t.pieceY + t.pieceH / 2;
        for (const auto& q : outline) {
            xy.push_back(X(q.first));
            xy.push_back(Y(cy + q.second));
        }
        c.FillPolygon(xy, tone(t.metal));
        Emblem(c, t.emblem, X(0), Y(cy), std::min(t.pieceW, t.pieceH) * scale * 0.28, tone(t.accent));
    }
}

void GenerateTrophies(trophygen::Trophy const* list, int count, ContentContext& ctx)
{
    for (int i = 0; i < count; ++i) {
        const Trophy& t = list[i];
        Builder b{t, Placer{t.kind}, {}, ScaledCoordinates(t.kind) ? 16.0 : 1.0};
        b.Body();
        b.Handles();
        b.Piece();
        char name[16];
        // Kind 0 becomes "01". The mesh stores the name of its texture, so it must be the same
        // name the .gtx is added under below.
        std::snprintf(name, sizeof name, "%02d", t.kind + 1);
        const int32_t centre[3] = {0, 0, 0};
        const double s = Scale(t.kind);
        const int32_t radius = int32_t(anim::Round(kHeight / s * 4096.0));
        ctx.AddPackFile("res.pak", std::string(name) + ".mesh",
                        M3DXWriteStaticMeshFile(b.mb.ToMesh(std::string("trophy") + name, std::string(name) + ".gtx", 0x112),
                                                radius, centre));
        ctx.AddPackFile("res.pak", std::string(name) + ".gtx", Gtx(Texture(t)));
    }
}

// ---- the achievement icons --------------------------------------------------------------------

struct Icon {
    uint32_t colour = 0;
    std::string glyph;
};

bool ParseIcons(const std::string& text, std::vector<Icon>& out, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string key, colour, glyph;
        int index = -1;
        if (!(ls >> key)) continue;
        // The index must equal the number of icons read so far, so the file has to list them in
        // order from 0 without gaps or repeats.
        if (key != "icon" || !(ls >> index >> colour >> glyph) || index != int(out.size()) || colour.size() != 6) {
            error = "line " + std::to_string(number) + ": icon wants the next index, RRGGBB and a symbol";
            return false;
        }
        out.push_back(Icon{0xFF000000u | uint32_t(std::stoul(colour, nullptr, 16)), glyph});
    }
    return true;
}

void PaintIcon(Canvas& c, const Icon& icon, int x0, int y0, int size)
{
    const double cx = x0 + size / 2.0, cy = y0 + size / 2.0, r = size * 0.46;
    // Painted from back to front: a translucent shadow 1.5 pixels lower, the gold rim, the
    // coloured disc and a thin lighter ring. In a cell of 64 the shadow ends at about 62.9 and
    // stays within the cell.
    c.FillEllipse(cx, cy + 1.5, r, r, 0x60000000);
    c.FillEllipse(cx, cy, r, r, 0xFFF2C230);
    c.FillEllipse(cx, cy, r * 0.86, r * 0.86, icon.colour);
    c.StrokeEllipse(cx, cy, r * 0.72, r * 0.72, 1.2, Shade(icon.colour, 1.4));
    const std::string font = DejaVuFont("DejaVuSans-Bold.ttf");
    // Starts at 26 pixels for a cell of 64 and shrinks until the symbol is at most 41 pixels wide,
    // but never below 8.
    int px = int(size * 0.42);
    while (px > 8 && Canvas::MeasureText(font, px, icon.glyph) > int(r * 1.4)) --px;
    c.Text(font, px, cx, int(cy + px * 0.36), icon.glyph, 0xFFFFFFFF, true);
}

void Generate(ContentContext& ctx)
{
    std::string text, error;
    std::vector<Trophy> trophies;
    if (!ctx.ReadSourceText("trophies/trophies.txt", text)) return;
    if (!Parse(text, trophies, error)) {
        ctx.Error("trophies/trophies.txt: %s", error.c_str());
        return;
    }
    // Parse has already limited kind to the array's range. Duplicates, absent profiles and absent
    // kinds are reported separately, so one run can list several problems.
    bool seen[kKinds] = {};
    for (const Trophy& t : trophies) {
        if (seen[t.kind]) ctx.Error("trophies/trophies.txt: kind %d is described twice", t.kind);
        seen[t.kind] = true;
        // Parse checks the profile lines it meets, but a trophy without one passes it, so that
        // case is caught here.
        if (t.profile.empty()) ctx.Error("trophies/trophies.txt: kind %d has no profile", t.kind);
    }
    for (int k = 0; k < kKinds; ++k)
        if (!seen[k]) ctx.Error("trophies/trophies.txt: kind %d is not described", k);
    GenerateTrophies(trophies.data(), int(trophies.size()), ctx);

    std::vector<Icon> icons;
    if (!ctx.ReadSourceText("trophies/icons.txt", text)) return;
    if (!ParseIcons(text, icons, error) || icons.size() != 30) {
        // A parse failure fills error; an empty error here means that the lines were valid but
        // their number was not 30.
        ctx.Error("trophies/icons.txt: %s", error.empty() ? "30 icons are wanted" : error.c_str());
        return;
    }
    // The sheet: 30 icons of 64 in rows of 8, then 23 trophy pictures and 3 badges of 48 in rows of 10.
    const int W = 512, H = 512;
    Canvas sheet(W, H, 0);
    CSpriteWriter writer;
    for (int i = 0; i < 30; ++i) {
        // The last icon, 29, lands at 320, 192, so the icons end at row 256, where the trophy
        // pictures begin.
        const int x = (i % 8) * 64, y = (i / 8) * 64;
        PaintIcon(sheet, icons[size_t(i)], x, y, 64);
        writer.AddModuleFrame(writer.AddModule(x, y, 64, 64));
    }
    // The file may list the kinds in any order, but the sheet needs them by number. The pointers
    // refer into trophies, which must not grow from here on.
    std::vector<const Trophy*> byKind(kKinds, nullptr);
    for (const Trophy& t : trophies) byKind[size_t(t.kind)] = &t;
    for (int k = 0; k < kKinds; ++k) {
        // Kind 22 lands at 96, 352 and ends at row 400, clear of the badges at 416.
        const int x = (k % 10) * 48, y = 256 + (k / 10) * 48;
        Silhouette(sheet, *byKind[size_t(k)], x, y, 48, false);
        writer.AddModuleFrame(writer.AddModule(x, y, 48, 48));
    }
    // The category badges: clubs (the champions cup), nations (the world championship), awards (a star).
    const uint32_t badgeColour[3] = {0xFF1F6FB5, 0xFF2E9E47, 0xFF8A3FB5};
    // The first two badges reuse the pictures of kinds 1 and 0; -1 selects the star instead.
    const int badgeKind[3] = {1, 0, -1};
    for (int b = 0; b < 3; ++b) {
        const int x = b * 48, y = 416;
        sheet.FillEllipse(x + 24, y + 24, 23, 23, 0xFFF2C230);
        sheet.FillEllipse(x + 24, y + 24, 20.5, 20.5, badgeColour[b]);
        if (badgeKind[b] >= 0) Silhouette(sheet, *byKind[size_t(badgeKind[b])], x + 8, y + 6, 32, false);
        else Emblem(sheet, "star", x + 24, y + 24, 13, 0xFFF2C230);
        writer.AddModuleFrame(writer.AddModule(x, y, 48, 48));
    }
    std::vector<uint8_t> bsprite, gtx;
    // The sprite and its texture are both built before either is added, so a failure in one does
    // not leave the other in the pack alone.
    if (!writer.Build(bsprite, &error)) {
        ctx.Error("Trophies.bsprite: %s", error.c_str());
        return;
    }
    std::vector<uint32_t> pixels(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) pixels[size_t(y) * W + size_t(x)] = sheet.Get(x, y);
    // The sheet started fully transparent, and 4444 keeps four bits of alpha, so the space round
    // the pictures stays clear.
    if (!BuildSheetTexture(W, H, pixels, "rgba4444", gtx, error)) {
        ctx.Error("Trophies.gtx: %s", error.c_str());
        return;
    }
    ctx.AddPackFile("res.pak", "Trophies.bsprite", std::move(bsprite));
    ctx.AddPackFile("res.pak", "Trophies.gtx", std::move(gtx));
}

// Nothing in this namespace calls Generate directly; it is handed over through the constructor of
// this static object.
ContentRegistration s_trophies("trophies", 440, Generate);

}  // namespace

}  // namespace trophygen
