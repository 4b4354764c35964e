// The pictures of the start-up states, our own artwork painted here: the maker logo
// "corvane.gtx" (shown with transform 4, so stored turned) and the splash "splash_noa.gtx" (a
// floodlit pitch under the title, loaded with the flip flag, so stored top row first).
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/anim/AnimMath.h"
#include "content/gfx/Canvas.h"
#include "content/gfx/StartupPictures.h"
#include "engine/GtxFile.h"

#include <cmath>

namespace {

// A small fixed generator for the crowd's speckle, so the picture is the same every build.
struct Speckle {
    uint32_t state = 20100611u;
    uint32_t Next()
    {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    }
};

bool Store565(const Canvas& c, bool topFirst, std::vector<uint8_t>& out)
{
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = static_cast<uint16_t>(c.Width());
    h.height = static_cast<uint16_t>(c.Height());
    return CGtxFile::Build(h, {}, c.To565(), topFirst, out);
}

} // namespace

Canvas PaintLogo()
{
    Canvas c(480, 320, 0xFF000000);
    c.Gradient(0, 0, 480, 320, 0xFF0E2244, 0xFF03070F);
    const double cx = 240, cy = 128;
    // The emblem: a ring, and inside it a wing swept up from a "C".
    c.StrokeEllipse(cx, cy, 70, 70, 6, 0xFF2FC4B2);
    c.FillShape(cx - 52, cy - 52, cx + 52, cy + 52,
                [=](double x, double y) {
                    const double dx = x - cx, dy = y - cy;
                    const double r = std::sqrt(dx * dx + dy * dy);
                    double a = std::atan2(dy, dx);
                    // An open ring, thick, missing its right-hand quarter.
                    return r >= 30 && r <= 48 && (a < -anim::kPi / 5 || a > anim::kPi / 5);
                },
                0xFFF2F5F8);
    c.FillPolygon({cx - 6, cy + 10, cx + 58, cy - 40, cx + 34, cy - 6, cx + 62, cy - 10, cx + 8, cy + 22}, 0xFF2FC4B2);
    c.FillEllipse(cx + 2, cy + 2, 7, 7, 0xFFF2F5F8);

    const std::string bold = DejaVuFont("DejaVuSans-Bold.ttf");
    c.Text(bold, 46, cx, 258, "CORVANE", 0xFFF2F5F8, true);
    const int w = Canvas::MeasureText(bold, 46, "CORVANE");
    c.FillRect(static_cast<int>(cx - w / 2), 272, w, 3, 0xFF2FC4B2);
    return c;
}

Canvas PaintSplash()
{
    Canvas c(512, 512, 0xFF000000);
    // Evening sky over the stands.
    c.Gradient(0, 0, 480, 120, 0xFF0B1E4A, 0xFF3A5C9A);
    // Stands: a dark tiered band speckled with the crowd.
    c.Gradient(0, 96, 480, 84, 0xFF1B2430, 0xFF2B3644);
    Speckle s;
    static const uint32_t kCrowd[6] = {0xFFE04040, 0xFFF0F0F0, 0xFF3070E0, 0xFFF0D040, 0xFF40B060, 0xFFB0B8C8};
    for (int y = 104; y < 176; y += 3) {
        for (int x = (y / 3) % 2; x < 480; x += 3) {
            if (s.Next() % 3 == 0)
                continue;
            c.Blend(x, y, kCrowd[s.Next() % 6], 150 + static_cast<int>(s.Next() % 90));
        }
    }
    for (int k = 0; k < 4; ++k)
        c.FillRect(0, 118 + 18 * k, 480, 1, 0x60000000);
    // Floodlights at both ends, clear of the title.
    for (int k = 0; k < 2; ++k) {
        const double x = 40 + k * 400;
        c.Line(x, 40, x, 100, 3, 0xFF4A5566);
        c.FillEllipse(x, 36, 16, 7, 0xFFFFF6D8);
        c.FillEllipse(x, 36, 34, 16, 0x30FFF6D8);
    }

    // The pitch in perspective: mown stripes widening towards the viewer.
    const int horizon = 180;
    const int stripes = 9;
    for (int k = 0; k < stripes; ++k) {
        const double t0 = std::pow(static_cast<double>(k) / stripes, 1.6);
        const double t1 = std::pow(static_cast<double>(k + 1) / stripes, 1.6);
        const int y0 = horizon + static_cast<int>(std::lround(140 * t0));
        const int y1 = horizon + static_cast<int>(std::lround(140 * t1));
        c.FillRect(0, y0, 480, y1 - y0, (k % 2) ? 0xFF2E8B3A : 0xFF34A043);
    }
    // Touchline, halfway line and centre circle.
    c.Line(0, horizon + 6, 480, horizon + 6, 2, 0xE0FFFFFF);
    c.Line(240, horizon + 6, 240, 320, 2.5, 0xE0FFFFFF);
    c.StrokeEllipse(240, 236, 92, 34, 2.5, 0xE0FFFFFF);
    c.FillEllipse(240, 236, 4, 2, 0xFFFFFFFF);

    // The ball in the foreground, with its shadow.
    const double bx = 352, by = 270, br = 26;
    c.FillEllipse(bx + 6, by + br - 2, br * 0.9, 6, 0x70000000);
    c.FillEllipse(bx, by, br, br, 0xFFF4F4F4);
    c.FillPolygon({bx - 8, by - 6, bx + 4, by - 12, bx + 11, by - 1, bx + 3, by + 9, bx - 9, by + 6}, 0xFF1A1A1A);
    for (int k = 0; k < 5; ++k) {
        const double a = -anim::kPi / 2 + k * 2 * anim::kPi / 5 + 0.3;
        const double px = bx + std::cos(a) * (br - 3), py = by + std::sin(a) * (br - 3);
        c.FillEllipse(px, py, 6, 6, 0xFF1A1A1A);
    }
    c.StrokeEllipse(bx, by, br, br, 1.5, 0xFF808080);

    // The title.
    const std::string bold = DejaVuFont("DejaVuSans-Bold.ttf");
    c.Text(bold, 48, 242, 70, "GOALVEX", 0xA0000000, true);
    c.Text(bold, 48, 240, 68, "GOALVEX", 0xFFFFFFFF, true);
    c.Text(bold, 30, 241, 101, "2010", 0xA0000000, true);
    c.Text(bold, 30, 240, 100, "2010", 0xFFF2C230, true);
    return c;
}

bool BuildLogoTexture(std::vector<uint8_t>& out)
{
    // Drawn with transform 4, which shows the texture anti-transposed: store it turned so that the
    // screen shows the picture upright.
    const Canvas landscape = PaintLogo();
    Canvas stored(320, 480, 0xFF000000);
    for (int j = 0; j < 480; ++j)
        for (int i = 0; i < 320; ++i)
            stored.Set(i, j, landscape.Get(479 - j, 319 - i));
    return Store565(stored, false, out);
}

bool BuildSplashTexture(std::vector<uint8_t>& out)
{
    return Store565(PaintSplash(), true, out);
}

namespace {

void GeneratePictures(ContentContext& ctx)
{
    std::vector<uint8_t> logo, splash;
    if (!BuildLogoTexture(logo))
        ctx.Error("corvane.gtx: cannot build the texture");
    else
        ctx.AddPackFile("res.pak", "corvane.gtx", std::move(logo));
    if (!BuildSplashTexture(splash))
        ctx.Error("splash_noa.gtx: cannot build the texture");
    else
        ctx.AddPackFile("res.pak", "splash_noa.gtx", std::move(splash));
}

ContentRegistration s_pictures("startup pictures", 310, GeneratePictures);

} // namespace
