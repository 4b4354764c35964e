// The match scene's own art: the players' and the ball's shadows ("PShadow1.gtx" for a day
// match, "PShadow0.gtx" under floodlights, "BallShadow.gtx"), the marker under the human's player
// ("PlayerID1.gtx") and the arrows of his stick ("PlayerDirArrow.gtx"), the corner flag (pole
// "CornerFlag_1.mesh", waving cloth "CornerFlag_0.smesh" with "CornerFlag_0.anim", both painted
// from "CornerFlag.gtx"), the mark a slide tackle leaves (the clods "trace.smesh" thrown up by
// "trace.anim", the scuffed strip "ta_trace.gtx"). The stadium's two team-flag textures come with the grounds.
//
// Every picture is stored with its top row first: row 0 is texture coordinate 0, as the scene's
// quads and meshes map them.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/anim/AnimMath.h"
#include "content/gfx/Canvas.h"
#include "content/mesh/MeshBuilder.h"
#include "engine/GtxFile.h"
#include "engine/m3d/M3DXFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sceneart {

namespace {

using anim::Round;
using anim::Vec3;
using meshgen::BuildVertex;
using meshgen::MeshBuilder;

double Clamp01(double x) { return x < 0 ? 0 : x > 1 ? 1 : x; }

// 0 below e0, 1 above e1, smooth between.
double Smooth(double e0, double e1, double x)
{
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

uint32_t Argb(double a, int r, int g, int b)
{
    const int ai = int(Round(Clamp01(a) * 255));
    return uint32_t(ai) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

std::vector<uint8_t> TextureRgba(const Canvas& c)
{
    GtxHeader h;
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_UNSIGNED_BYTE;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> rows;
    rows.reserve(size_t(c.Width()) * size_t(c.Height()) * 4);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const uint32_t p = c.Get(x, y);
            rows.push_back(uint8_t(p >> 16));
            rows.push_back(uint8_t(p >> 8));
            rows.push_back(uint8_t(p));
            rows.push_back(uint8_t(p >> 24));
        }
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, rows, true, out);
    return out;
}

std::vector<uint8_t> TextureRgb(const Canvas& c)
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

// Distance from p to the segment a-b (2D).
double SegmentDistance(double px, double pz, double ax, double az, double bx, double bz, double* along)
{
    const double dx = bx - ax, dz = bz - az;
    const double len2 = dx * dx + dz * dz;
    double t = len2 > 0 ? ((px - ax) * dx + (pz - az) * dz) / len2 : 0;
    t = Clamp01(t);
    if (along)
        *along = t;
    const double qx = ax + t * dx - px, qz = az + t * dz - pz;
    return anim::Sqrt(qx * qx + qz * qz);
}

// ---- shadows -----------------------------------------------------------------------------------

// The player's shadow quad spans -240..240 on x and z (its model units; the renderer scales it
// by 5500/4096). A player stands about 215 of them tall at that scale.
constexpr int kShadowSize = 128;
constexpr double kShadowHalf = 240;
constexpr double kPlayerTall = 215;

// The shadow a body of the given foot radius casts along (dx, dz) to the given length, darkest at
// the feet and softer towards the head.
double CastShadow(double x, double z, double dx, double dz, double length, double opacity)
{
    double along = 0;
    const double d = SegmentDistance(x, z, 0, 0, dx * length, dz * length, &along);
    const double radius = 27 - 7 * along;
    const double soft = 12 + 10 * along;
    return opacity * (1 - 0.35 * along) * (1 - Smooth(radius - soft * 0.5, radius + soft, d));
}

std::vector<uint8_t> BuildPlayerShadow(bool day)
{
    Canvas c(kShadowSize, kShadowSize, 0);
    for (int r = 0; r < kShadowSize; ++r)
        for (int i = 0; i < kShadowSize; ++i) {
            const double x = -kShadowHalf + 2 * kShadowHalf * (i + 0.5) / kShadowSize;
            const double z = -kShadowHalf + 2 * kShadowHalf * (r + 0.5) / kShadowSize;
            double clear = 1;
            if (day) {
                // The match's light stands at (-40, 60, 26): the shadow falls towards +x and -z, a
                // little shorter than the player is tall.
                const double dx = 40 / 47.7, dz = -26 / 47.7;
                clear *= 1 - CastShadow(x, z, dx, dz, kPlayerTall * 0.8, 0.62);
            } else {
                // Four floodlights at the corners: four faint shadows on a darker spot at the feet.
                for (int k = 0; k < 4; ++k) {
                    const double dx = (k & 1) ? 0.7071 : -0.7071, dz = (k & 2) ? 0.7071 : -0.7071;
                    clear *= 1 - CastShadow(x, z, dx, dz, kPlayerTall * 0.55, 0.26);
                }
            }
            // Contact darkness right under the feet.
            const double feet = anim::Sqrt(x * x + z * z);
            clear *= 1 - 0.5 * (1 - Smooth(14, 40, feet));
            c.Set(i, r, Argb(1 - clear, 6, 10, 6));
        }
    return TextureRgba(c);
}

std::vector<uint8_t> BuildBallShadow()
{
    // The quad spans -60..60; the ball's shadow is about as wide as the ball (11 cm).
    constexpr int n = 32;
    Canvas c(n, n, 0);
    for (int r = 0; r < n; ++r)
        for (int i = 0; i < n; ++i) {
            const double x = (i + 0.5) / n * 2 - 1, z = (r + 0.5) / n * 2 - 1;
            const double d = anim::Sqrt(x * x + z * z);
            c.Set(i, r, Argb(0.95 * (1 - Smooth(0.22, 0.62, d)), 0, 0, 0));
        }
    return TextureRgba(c);
}

// ---- the marker and the arrows -----------------------------------------------------------------

std::vector<uint8_t> BuildMarker()
{
    // A white ring (tinted by the renderer) with a dark edge, so that it reads over grass.
    constexpr int n = 64;
    Canvas c(n, n, 0);
    const double mid = n / 2.0;
    c.StrokeEllipse(mid, mid, 23, 23, 9, 0xD0101410);
    c.StrokeEllipse(mid, mid, 23, 23, 5.5, 0xFFFFFFFF);
    // Four short ticks on the ring's inside point at the player.
    for (int k = 0; k < 4; ++k) {
        const double a = k * anim::kPi / 2 + anim::kPi / 4;
        const double ca = anim::Cos(a), sa = anim::Sin(a);
        c.Line(mid + ca * 14, mid + sa * 14, mid + ca * 19, mid + sa * 19, 4.5, 0xD0101410);
        c.Line(mid + ca * 14.5, mid + sa * 14.5, mid + ca * 19, mid + sa * 19, 2.5, 0xFFFFFFFF);
    }
    return TextureRgba(c);
}

// An arrow head pointing left (towards smaller x) with its tip at x, between rows y0 and y1.
void ArrowHead(Canvas& c, double tipX, double baseX, double y0, double y1)
{
    const double mid = (y0 + y1) / 2;
    const std::vector<double> outline = {tipX - 1.5, mid, baseX + 1.5, y0 - 2, baseX + 1.5, y1 + 2};
    c.FillPolygon(outline, 0xD0101410);
    const std::vector<double> head = {tipX + 1, mid, baseX, y0, baseX, y1};
    c.FillPolygon(head, 0xFFFFFFFF);
}

void Bar(Canvas& c, double x0, double x1, double y0, double y1)
{
    const std::vector<double> outline = {x0, y0 - 1.5, x1 + 1.5, y0 - 1.5, x1 + 1.5, y1 + 1.5, x0, y1 + 1.5};
    c.FillPolygon(outline, 0xD0101410);
    const std::vector<double> bar = {x0, y0, x1, y0, x1, y1, x0, y1};
    c.FillPolygon(bar, 0xFFFFFFFF);
}

std::vector<uint8_t> BuildArrows()
{
    // The atlas the renderer's texture windows read (u across, v down, 256 x 256):
    //   u 0.38..0.56: the arrow, its tip at u 0.38; v 0.75..1 plain, v 0.5..0.75 with the ball;
    //   u 0.19..0.375: the sprint arrow's shaft, v in four rows stepping its chevrons on;
    //   u 0..0.19: the sprint arrow's head, the same in each row.
    constexpr int n = 256;
    Canvas c(n, n, 0);
    const double a0 = 0.38 * n, a1 = 0.56 * n;
    // Plain: a slim arrow.
    ArrowHead(c, a0 + 3, a0 + 22, 192 + 10, 256 - 10);
    Bar(c, a0 + 21, a1 - 3, 192 + 25, 256 - 25);
    // With the ball: a broad arrow with a second head.
    ArrowHead(c, a0 + 2, a0 + 20, 128 + 6, 192 - 6);
    ArrowHead(c, a0 + 17, a0 + 33, 128 + 12, 192 - 12);
    Bar(c, a0 + 32, a1 - 3, 128 + 22, 192 - 22);
    // Sprint: chevrons marching towards the head, a quarter step further each row.
    const double s0 = 0.19 * n, s1 = 0.375 * n;
    for (int row = 0; row < 4; ++row) {
        const double y0 = row * 64 + 16, y1 = row * 64 + 48, mid = (y0 + y1) / 2;
        for (int k = -1; k < 4; ++k) {
            const double x = s0 + k * 14 - row * 3.5 + 14;
            if (x < s0 - 6 || x > s1 - 2)
                continue;
            const std::vector<double> chevron = {x, mid, x + 9, y0, x + 15, y0, x + 6, mid, x + 15, y1, x + 9, y1};
            c.FillPolygon(chevron, 0xE8FFFFFF);
        }
        ArrowHead(c, 2, 0.19 * n - 2, y0 - 8, y1 + 8);
    }
    return TextureRgba(c);
}

// ---- the corner flag ---------------------------------------------------------------------------

// Drawn at 3200/4096 of its model: a model unit is 0.49 cm.
constexpr double kFlagUnitsPerCm = 1.0 / (0.625 * 3200.0 / 4096.0);
constexpr double kPoleHeight = 150 * kFlagUnitsPerCm;
constexpr double kPoleRadius = 1.6 * kFlagUnitsPerCm;
constexpr double kClothLength = 42 * kFlagUnitsPerCm;
constexpr double kClothHeight = 30 * kFlagUnitsPerCm;
constexpr int kFlagFrames = 16;

std::vector<uint8_t> BuildCornerFlagTexture()
{
    // Left half: the pole's red and white bands; right half: the cloth, yellow with a red band.
    Canvas c(64, 64, 0xFFFFFFFF);
    for (int r = 0; r < 64; ++r)
        if ((r / 8) % 2 == 0)
            c.FillRect(0, r, 32, 1, 0xFFD83A2E);
    c.FillRect(32, 0, 32, 64, 0xFFF7D21E);
    c.FillPolygon({32, 40, 32, 64, 40, 64, 64, 24, 64, 0, 56, 0}, 0xFFD83A2E);
    return TextureRgb(c);
}

void To43(const double r[3][3], const double t[3], int32_t out[12])
{
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[3 * col + row] = int32_t(Round(r[row][col] * 4096));
    for (int i = 0; i < 3; ++i)
        out[9 + i] = int32_t(Round(t[i]));
}

void Translation(double x, double y, double z, int32_t out[12])
{
    const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double t[3] = {x, y, z};
    To43(id, t, out);
}

M3DXWriteKey Key(int frame, double angleY, double angleX, double x, double y, double z)
{
    const double cy = anim::Cos(angleY), sy = anim::Sin(angleY), cx = anim::Cos(angleX), sx = anim::Sin(angleX);
    // R = Ry * Rx.
    const double r[3][3] = {{cy, sy * sx, sy * cx}, {0, cx, -sx}, {-sy, cy * sx, cy * cx}};
    const double t[3] = {x, y, z};
    int32_t m[12];
    To43(r, t, m);
    M3DXWriteKey k;
    k.time = frame * 1024;
    for (int i = 0; i < 12; ++i)
        k.m[i] = int16_t(m[i]);
    return k;
}

std::vector<uint8_t> BuildCornerFlagPole()
{
    MeshBuilder mb;
    const meshgen::UvRect band{16, 8, 112, 248};
    mb.Tube({meshgen::Ring{Vec3(0, 0, 0), kPoleRadius, kPoleRadius, {}},
             meshgen::Ring{Vec3(0, kPoleHeight, 0), kPoleRadius, kPoleRadius, {}},
             meshgen::Ring{Vec3(0, kPoleHeight + 2.5 * kFlagUnitsPerCm, 0), kPoleRadius * 1.6, kPoleRadius * 1.6, {}}},
            6, Vec3(1, 0, 0), band, band, false, true);
    const int32_t centre[3] = {0, int32_t(Round(kPoleHeight / 2)), 0};
    return M3DXWriteStaticMeshFile(mb.ToMesh("CornerFlagPole", "CornerFlag.gtx", 0x112), int32_t(Round(kPoleHeight)), centre);
}

std::vector<uint8_t> BuildCornerFlagCloth()
{
    // A cloth of four columns hung from the top of the pole: the first on the pole, the others
    // on two bones that the wave turns.
    const double top = kPoleHeight - 1 * kFlagUnitsPerCm;
    const double seg = kClothLength / 3;
    MeshBuilder mb;
    const int cols = 4, rows = 3;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            BuildVertex v;
            v.pos = Vec3(col * seg, top - row * kClothHeight / (rows - 1), 0);
            v.normal = Vec3(0, 0, 1);
            v.u = (32 + 31.0 * col / (cols - 1) + 0.5) / 64.0;
            v.v = (1 + 62.0 * row / (rows - 1)) / 64.0;
            if (col == 0)
                v.weights = {{0, 1024}};
            else if (col == 1)
                v.weights = {{1, 1024}};
            else if (col == 2)
                v.weights = {{1, 512}, {2, 512}};
            else
                v.weights = {{2, 1024}};
            mb.AddVertex(v);
        }
    for (int row = 0; row + 1 < rows; ++row)
        for (int col = 0; col + 1 < cols; ++col) {
            const int a = row * cols + col, b = a + 1, c = a + cols + 1, d = a + cols;
            mb.Triangle(a, b, c);
            mb.Triangle(a, c, d);
        }
    M3DXWriteMesh mesh = mb.ToMesh("CornerFlagCloth", "CornerFlag.gtx", 0x112);
    const char* const bones[3] = {"Flag_Pole", "Flag_B1", "Flag_B2"};
    for (int b = 0; b < 3; ++b) {
        M3DXWriteBone wb;
        wb.name = bones[b];
        // Each bone's offset undoes its rest position: the pole's top, then one and two thirds
        // along the cloth.
        Translation(-b * seg, -top, 0, wb.offset);
        for (size_t v = 0; v < mb.Vertices().size(); ++v)
            for (const auto& w : mb.Vertices()[v].weights)
                if (w.first == b)
                    wb.weights.push_back({uint16_t(v), uint16_t(w.second)});
        mesh.bones.push_back(wb);
    }
    M3DXWriteFrame b2;
    b2.name = "Flag_B2";
    Translation(seg, 0, 0, b2.matrix);
    Translation(0, 0, 0, b2.placement);
    M3DXWriteFrame b1;
    b1.name = "Flag_B1";
    Translation(seg, 0, 0, b1.matrix);
    Translation(0, 0, 0, b1.placement);
    b1.children.push_back(b2);
    M3DXWriteFrame pole;
    pole.name = "Flag_Pole";
    Translation(0, top, 0, pole.matrix);
    Translation(0, 0, 0, pole.placement);
    pole.children.push_back(b1);
    M3DXWriteFrame body;
    body.name = "Flag_Cloth";
    Translation(0, 0, 0, body.matrix);
    Translation(0, 0, 0, body.placement);
    body.meshes.push_back(mesh);
    const int32_t centre[3] = {int32_t(Round(kClothLength / 2)), int32_t(Round(top)), 0};
    return M3DXWriteHierarchyFile({pole, body}, int32_t(Round(kPoleHeight)), centre);
}

std::vector<uint8_t> BuildCornerFlagAnimation()
{
    // The cloth waves in a breeze: each bone swings about the pole's axis, the outer one later
    // and further, over 16 keys that loop.
    const double seg = kClothLength / 3;
    M3DXWriteSet set;
    set.name = "CornerFlag";
    for (int b = 1; b <= 2; ++b) {
        M3DXWriteTrack t;
        t.frame = b == 1 ? "Flag_B1" : "Flag_B2";
        for (int f = 0; f <= kFlagFrames; ++f) {
            const double phase = 2 * anim::kPi * f / kFlagFrames - (b - 1) * 1.1;
            const double swing = (b == 1 ? 16 : 26) * anim::kDeg * anim::Sin(phase);
            const double flutter = 6 * anim::kDeg * anim::Sin(2 * phase);
            t.keys.push_back(Key(f, swing, flutter, seg, 0, 0));
        }
        set.tracks.push_back(t);
    }
    return M3DXWriteAnimationFile({set});
}

// ---- the slide tackle's mark -------------------------------------------------------------------

// A simple hash of integers into 0..1, for the streaks of torn grass.
double Noise(int a, int b)
{
    uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

std::vector<uint8_t> BuildTraceTexture()
{
    // Across (u) the strip the body scraped, along (v) from the slider's feet (v 0) backwards,
    // fading out before the end so that the texture's repeat never shows.
    constexpr int w = 64, h = 128;
    Canvas c(w, h, 0);
    for (int r = 0; r < h; ++r)
        for (int i = 0; i < w; ++i) {
            const double u = (i + 0.5) / w, v = (r + 0.5) / h;
            const double across = 1 - Smooth(0.3, 0.48, anim::Sqrt((u - 0.5) * (u - 0.5)) + 0.05 * Noise(r / 6, 7));
            const double along = Smooth(0.0, 0.06, v) * (1 - Smooth(0.55, 0.95, v));
            const double streak = Noise(i / 3, r / 10);
            const double soil = Clamp01(0.55 + 0.45 * streak - 0.4 * v);
            const int red = int(46 * (1 - soil) + 88 * soil), green = int(70 * (1 - soil) + 60 * soil),
                      blue = int(26 * (1 - soil) + 32 * soil);
            c.Set(i, r, Argb(0.9 * across * along, red, green, blue));
        }
    return TextureRgba(c);
}

std::vector<uint8_t> BuildTraceMesh()
{
    // Three clods of turf, each a frame of its own that the animation throws up and lets fall.
    std::vector<M3DXWriteFrame> frames;
    for (int k = 0; k < 3; ++k) {
        MeshBuilder mb;
        const double s = 7 + 2 * k;
        const Vec3 corners[6] = {Vec3(s, 0, 0), Vec3(-s, 0, 0), Vec3(0, s * 0.8, 0), Vec3(0, -s * 0.5, 0), Vec3(0, 0, s * 1.2),
                                 Vec3(0, 0, -s * 1.2)};
        const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
        for (const auto& f : faces) {
            const Vec3 n = meshgen::Normalised((corners[f[1]] - corners[f[0]]).Cross(corners[f[2]] - corners[f[0]]));
            int id[3];
            for (int j = 0; j < 3; ++j) {
                BuildVertex v;
                v.pos = corners[f[j]];
                v.normal = n;
                v.u = 0.5;
                v.v = 0.2 + 0.05 * j;
                id[j] = mb.AddVertex(v);
            }
            mb.Triangle(id[0], id[1], id[2]);
        }
        M3DXWriteFrame frame;
        frame.name = "Clod" + std::to_string(k);
        Translation(0, 0, 0, frame.matrix);
        Translation(0, 0, 0, frame.placement);
        frame.meshes.push_back(mb.ToMesh("Clod" + std::to_string(k), "ta_trace.gtx", 0x112));
        frames.push_back(frame);
    }
    const int32_t centre[3] = {0, 0, 0};
    return M3DXWriteHierarchyFile(frames, 200, centre);
}

std::vector<uint8_t> BuildTraceAnimation()
{
    // The slide's 34 frames: from frame 3 each clod flies up from the boot, lands behind the
    // slider by frame 14 and lies there.
    M3DXWriteSet set;
    set.name = "trace";
    constexpr int frames = 34;
    for (int k = 0; k < 3; ++k) {
        M3DXWriteTrack t;
        t.frame = "Clod" + std::to_string(k);
        const double side = (k - 1) * 16.0, start = -30.0 + 8 * k, land = 90.0 + 45 * k, apex = 38 + 10 * k;
        for (int f = 0; f <= frames; ++f) {
            const double p = Clamp01((f - 3 - k) / 9.0);
            const double y = f < 3 + k ? -40 : 4 * apex * p * (1 - p) + 2;
            const double z = start + (land - start) * p;
            const double spin = 2.5 * anim::kPi * p;
            t.keys.push_back(Key(f, 0.3 * k, spin, side * (1 + p), y, z));
        }
        set.tracks.push_back(t);
    }
    return M3DXWriteAnimationFile({set});
}

void GenerateMatchArt(ContentContext& ctx)
{
    ctx.AddPackFile("res.pak", "PShadow1.gtx", BuildPlayerShadow(true));
    ctx.AddPackFile("res.pak", "PShadow0.gtx", BuildPlayerShadow(false));
    ctx.AddPackFile("res.pak", "BallShadow.gtx", BuildBallShadow());
    ctx.AddPackFile("res.pak", "PlayerID1.gtx", BuildMarker());
    ctx.AddPackFile("res.pak", "PlayerDirArrow.gtx", BuildArrows());
    ctx.AddPackFile("res.pak", "CornerFlag.gtx", BuildCornerFlagTexture());
    ctx.AddPackFile("res.pak", "CornerFlag_1.mesh", BuildCornerFlagPole());
    ctx.AddPackFile("res.pak", "CornerFlag_0.smesh", BuildCornerFlagCloth());
    ctx.AddPackFile("res.pak", "CornerFlag_0.anim", BuildCornerFlagAnimation());
    ctx.AddPackFile("res.pak", "ta_trace.gtx", BuildTraceTexture());
    ctx.AddPackFile("res.pak", "trace.smesh", BuildTraceMesh());
    ctx.AddPackFile("res.pak", "trace.anim", BuildTraceAnimation());
}

ContentRegistration s_matchArt("match art", 420, GenerateMatchArt);

} // namespace

} // namespace sceneart
