// The six game fonts as built by the content tool, drawn by the OpenGL ES renderer on a headless
// context: every font draws legible ink where its measure says, centred and right-aligned text
// with accents lands in its box, and pages wrap into the lines they were prepared with.
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/GraphicsGL.h"
#include "platform/HeadlessGL.h"
#include "support/TestPacks.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kFonts[6] = {"font_11", "font_14", "font_18_1", "font_25", "font_16", "font_big"};

class FontRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        ASSERT_TRUE(m_gl.Create()) << m_gl.GetError();
        m_g.reset(new CGraphicsGL);
    }

    void Frame(const std::function<void()>& draw)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_g->BeginDraw2D(320, 480);
        draw();
        m_g->EndDraw2D(true);
        std::vector<uint8_t> portrait(320 * 480 * 4);
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, portrait.data());
        m_ink.assign(480 * 320, 0);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
                m_ink[y * 480 + x] = portrait[((479 - x) * 320 + (319 - y)) * 4 + 1];
    }

    // The bounding box of pixels brighter than half within rows [y0, y1).
    bool Ink(int y0, int y1, int& left, int& right, int& top, int& bottom) const
    {
        left = 480;
        right = -1;
        top = 320;
        bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 480; ++x)
                if (m_ink[y * 480 + x] > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right >= 0;
    }

    gvtest::GamePacks m_packs;
    CHeadlessGL m_gl;
    std::unique_ptr<CGraphicsGL> m_g;
    std::vector<uint8_t> m_ink;
};

TEST_F(FontRender, EveryFontDrawsCentredAndRightAlignedAccentedText)
{
    const char* text = "\xC7" "a \xE9t\xE9 \xF1" "and\xFA \xBFS\xED? 2010"; // the texts' 8-bit code page
    for (int id = 0; id < 6; ++id) {
        CFont font;
        font.Load(kFonts[id], 1);
        font.SetFontID(id);
        ASSERT_EQ(font.GetSprite()->GetFrameCount(), 167) << kFonts[id];
        font.UpdateStringSizeEN(text);
        const int w = font.GetStringWidth(), h = font.GetStringHeight();
        EXPECT_GT(w, 40) << kFonts[id];
        EXPECT_LT(w, 470) << kFonts[id];

        Frame([&] {
            font.SetFontColor(0);
            font.DrawString(m_g.get(), text, 240, 100, CGraphics::HCENTER | CGraphics::VCENTER);
        });
        int left, right, top, bottom;
        ASSERT_TRUE(Ink(0, 320, left, right, top, bottom)) << kFonts[id];
        // The ink lies in the measured box, the same margin each side of the centre.
        EXPECT_GE(left, 240 - w / 2) << kFonts[id];
        EXPECT_LE(right, 240 - w / 2 + w) << kFonts[id];
        EXPECT_LE(std::abs((left - (240 - w / 2)) - (240 - w / 2 + w - 1 - right)), 3) << kFonts[id];
        EXPECT_GE(top, 100 - h / 2) << kFonts[id];
        EXPECT_LE(bottom, 100 - h / 2 + h) << kFonts[id];
        // Ink reaches most of the box: the glyphs are there, not blank cells.
        EXPECT_GT(right - left, w * 8 / 10) << kFonts[id];

        Frame([&] { font.DrawString(m_g.get(), text, 400, 50, CGraphics::RIGHT); });
        ASSERT_TRUE(Ink(0, 320, left, right, top, bottom)) << kFonts[id];
        EXPECT_LE(right, 399) << kFonts[id];
        EXPECT_GE(right, 395) << kFonts[id];
    }
}

TEST_F(FontRender, PagesDrawTheirLinesOnePitchApart)
{
    CFont font;
    font.Load("font_14", 1);
    font.SetFontID(1);
    const char* text = "The referee points to the spot and the crowd holds its breath";
    font.InitPage(text, 150);
    const int lines = font.GetLineCount();
    ASSERT_GE(lines, 3);
    const int lineHeight = font.GetSprite()->GetModuleHeight(0);
    const int pitch = 4 + font.GetLineSpacing() + lineHeight;
    Frame([&] { font.DrawPage(m_g.get(), text, 20, 30, 0, 4); });
    for (int k = 0; k < lines; ++k) {
        int left, right, top, bottom;
        ASSERT_TRUE(Ink(30 + k * pitch, 30 + k * pitch + lineHeight, left, right, top, bottom)) << k;
        EXPECT_GE(left, 20);
        EXPECT_LE(right - 20, 150 + 2 * lineHeight) << k;
    }
    int left, right, top, bottom;
    EXPECT_FALSE(Ink(30 + lines * pitch, 320, left, right, top, bottom));
}

} // namespace
