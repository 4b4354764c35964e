#pragma once
// What the online screens' drawing tests share: a graphics object that records what it is asked
// to draw, and a glyph sprite whose drawn regions name their glyphs.
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/SpriteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace onlinetest {

// Records the regions drawn (source x and y, place) and counts the fills. Without a target
// picture the clip is taken as given (480 x 320 from the start).
class RecordingGraphics : public CGraphics {
public:
    struct Region {
        int sx, sy, x, y;
    };
    std::vector<Region> regions;
    int fills = 0;

    RecordingGraphics() { SetClip(0, 0, 480, 320); }
    void SetClip(int x, int y, int w, int h) override
    {
        m_nClipLeft = static_cast<int16_t>(x);
        m_nClipTop = static_cast<int16_t>(y);
        m_nClipRight = static_cast<int16_t>(x + w);
        m_nClipBottom = static_cast<int16_t>(y + h);
    }
    unsigned ToNativeColor(unsigned c) override { return c; }
    unsigned ToRGB24Color(unsigned c) override { return c; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion(CImage*, int sx, int sy, int, int, int, int x, int y, unsigned) override
    {
        regions.push_back({sx, sy, x, y});
    }
    void DrawRegion_NoClip_NoTranslat(CImage*, int, int, int, int, int, int, int, unsigned) override {}
    void FillRect(int, int, int, int) override { ++fills; }
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}

    // The glyphs drawn from a glyph sprite (row 0), as ASCII text ('#' outside ASCII).
    std::string Text() const
    {
        std::string s;
        for (const Region& r : regions)
            if (r.sy == 0)
                s += r.sx / kGlyphStep < 96 ? static_cast<char>(r.sx / kGlyphStep + 32) : '#';
        return s;
    }
    // The frames drawn from a frame sprite (row kFrameRow).
    std::vector<int> Frames() const
    {
        std::vector<int> out;
        for (const Region& r : regions)
            if (r.sy == kFrameRow)
                out.push_back(r.sx / kGlyphStep);
        return out;
    }

    static constexpr int kGlyphStep = 100;
    static constexpr int kFrameRow = 50;
};

// The sprite a writer builds, over the picture given.
inline ASprite* BuildSprite(const CSpriteWriter& w, CImage* picture)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(w.Build(bytes, nullptr));
    ASprite* sprite = new ASprite;
    EXPECT_TRUE(sprite->Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    sprite->SetImage(picture);
    return sprite;
}

// A glyph sprite of 219 modules in frame 0 (module m at x = 100 m, row 0, 10 high, as wide as
// width(m) says), over the picture given.
template <typename Width>
ASprite* MakeGlyphSprite(Width width, CImage* picture)
{
    CSpriteWriter w;
    CSpriteWriter::Frame frame;
    for (int m = 0; m < 219; ++m)
        frame.placements.push_back({w.AddModule(RecordingGraphics::kGlyphStep * m, 0, width(m), 10), 0, 0, 0, false});
    w.AddFrame(frame);
    return BuildSprite(w, picture);
}

// A sprite of count frames, frame f one 8 x 8 module at x = 100 f of row 50.
inline ASprite* MakeFrameSprite(CImage* picture, int count = 20)
{
    CSpriteWriter w;
    for (int f = 0; f < count; ++f)
        w.AddModuleFrame(w.AddModule(RecordingGraphics::kGlyphStep * f, RecordingGraphics::kFrameRow, 8, 8));
    return BuildSprite(w, picture);
}

}  // namespace onlinetest
