// Textures of the 3D engine on the headless context: every .gtx format read by its real layout
// and drawn, the colour key of paletted textures, the flag-sheet cut-out, and the texture
// manager's requests, steps and name lookup.
#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<uint8_t> Gtx(uint16_t format, uint16_t type, int w, int h, const std::vector<uint8_t>& palette,
                         const std::vector<uint8_t>& rowsTopFirst)
{
    GtxHeader hd;
    hd.format = format;
    hd.type = type;
    hd.width = uint16_t(w);
    hd.height = uint16_t(h);
    hd.paletteCount = palette.empty() ? 0 : 1;
    std::vector<uint8_t> out;
    EXPECT_TRUE(CGtxFile::Build(hd, palette, rowsTopFirst, true, out));
    return out;
}

std::vector<uint8_t> Le16(std::initializer_list<uint16_t> v)
{
    std::vector<uint8_t> out;
    for (uint16_t x : v) {
        out.push_back(uint8_t(x));
        out.push_back(uint8_t(x >> 8));
    }
    return out;
}

class M3DTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Create()) << m_gl.GetError();
        // 2 x 2 pictures, rows top first in the file: red, green / blue, white.
        std::vector<uint8_t> palette(512, 0);
        const uint16_t entries[3] = {0xF81F, 0xF800, 0x001F};  // magenta (the key), red, blue
        for (int i = 0; i < 3; ++i) {
            palette[size_t(i) * 2] = uint8_t(entries[i]);
            palette[size_t(i) * 2 + 1] = uint8_t(entries[i] >> 8);
        }
        gvtest::PackRecords records = {
            {"rgb565.gtx", Gtx(GTX_RGB, GTX_TYPE_565, 2, 2, {}, Le16({0xF800, 0x07E0, 0x001F, 0xFFFF}))},
            {"rgbbytes.gtx", Gtx(GTX_RGB, GTX_TYPE_UNSIGNED_BYTE, 2, 2, {},
                                 {255, 0, 0, 9, 0, 255, 0, 9, 0, 0, 255, 9, 255, 255, 255, 9})},
            {"rgba.gtx", Gtx(GTX_RGBA, GTX_TYPE_UNSIGNED_BYTE, 2, 2, {},
                             {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255})},
            {"key.gtx", Gtx(GTX_PALETTE8_R5_G6_B5, 0, 2, 2, palette, {0, 1, 2, 1})},
            {"Kits\\kit.gtx", Gtx(GTX_RGB, GTX_TYPE_565, 2, 2, {}, Le16({1, 2, 3, 4}))},
            {"broken.gtx", {0x07, 0x19, 0x63, 0x83, 64, 0, 64, 0, 0, 0, 0, 0, 1, 2}},
        };
        ASSERT_TRUE(gvtest::WritePack(m_dir.File("res.pak"), 0, records));
        ASSERT_TRUE(m_packs.Add(m_dir.File("res.pak")));
    }

    // Draws the texture over the whole frame on a blue background and reads it back: pixel
    // (x, y) of a 2 x 2 texture lands in the quarter of the frame it covers.
    gvtest::Picture Show(CM3DTexture2* texture)
    {
        glViewport(0, 0, 320, 480);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthox(0, 65536, 0, 65536, -65536, 65536);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glColor4x(65536, 65536, 65536, 65536);
        // A quad over the unit square; texture row 0 at the bottom of the frame.
        const int16_t quad[4][5] = {{0, 0, 0, 0, 0}, {4096, 0, 0, 4096, 0}, {4096, 4096, 0, 4096, 4096}, {0, 4096, 0, 0, 4096}};
        CM3DXDisplayList list;
        EXPECT_EQ(m_device.BuildPrimitive(&list, 7, 0, 1, M3DFMT_XYZ_UV, quad), 0);
        m_device.SetTexture(0, texture);
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        m_device.DrawDisplayList(&list);
        glFinish();
        return gvtest::ReadFrame(320, 480);
    }

    CHeadlessGL m_gl;
    gvtest::TempDir m_dir;
    gvtest::GamePacks m_packs;
    CM3DDevice2 m_device;
};

// Texel (x, y) of a 2 x 2 texture as Show puts it: texture row 0 at the bottom of the frame.
// Linear filtering at the texel's centre leaves a few units of its neighbours: rounded away.
uint32_t Texel(const gvtest::Picture& p, int x, int y)
{
    const uint32_t c = p.At(80 + 160 * x, 360 - 240 * y);
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const uint32_t v = (c >> s) & 0xFF;
        out |= (v >= 0xF0 ? 0xFFu : v <= 0x10 ? 0u : v) << s;
    }
    return out;
}

TEST_F(M3DTextureTest, EveryFormatIsReadByItsOwnLayout)
{
    struct Case {
        const char* name;
        uint32_t texels[4];  // file order: top row first
    } cases[] = {
        {"rgb565.gtx", {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        // Four bytes a pixel: read as three, every colour after the first would be wrong.
        {"rgbbytes.gtx", {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        // The third texel (yellow) is fully transparent: the blue background shows.
        {"rgba.gtx", {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CM3DTexture2 t(c.name, false);
        ASSERT_TRUE(t.IsLoaded());
        EXPECT_EQ(t.GetWidth(), 2);
        EXPECT_EQ(t.GetHeight(), 2);
        EXPECT_EQ(t.HasAlpha(), std::string(c.name) == "rgba.gtx");
        const gvtest::Picture p = Show(&t);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Texel(p, i % 2, i / 2), c.texels[i]) << i;
    }
}

TEST_F(M3DTextureTest, ColourKeyMakesMagentaTransparentWithNearestFiltering)
{
    GLint filter = 0;
    CM3DTexture2 keyed("key.gtx", true);
    ASSERT_TRUE(keyed.IsLoaded());
    EXPECT_FALSE(keyed.HasAlpha());
    glBindTexture(GL_TEXTURE_2D, keyed.GetTextureId());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    // The texture has no alpha flag, so SetTexture leaves blending off; the key is in the
    // texels' alpha, which shows once blending is on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int16_t quad[4][5] = {{0, 0, 0, 0, 0}, {4096, 0, 0, 4096, 0}, {4096, 4096, 0, 4096, 4096}, {0, 4096, 0, 0, 4096}};
    CM3DXDisplayList list;
    ASSERT_EQ(m_device.BuildPrimitive(&list, 7, 0, 1, M3DFMT_XYZ_UV, quad), 0);
    Show(nullptr);  // projection and background
    glEnable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, keyed.GetTextureId());
    m_device.DrawDisplayList(&list);
    glFinish();
    gvtest::Picture p = gvtest::ReadFrame(320, 480);
    EXPECT_EQ(Texel(p, 0, 0), 0x0000FFu);  // magenta: the background shows through
    EXPECT_EQ(Texel(p, 1, 0), 0xFF0000u);
    EXPECT_EQ(Texel(p, 0, 1), 0x0000FFu);  // palette blue
    glDisable(GL_BLEND);

    // Without the key the palette keeps its colours and the texture filters linearly.
    CM3DTexture2 plain("key.gtx", false);
    glBindTexture(GL_TEXTURE_2D, plain.GetTextureId());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    p = Show(&plain);
    EXPECT_EQ(Texel(p, 0, 0), 0xFF00FFu);
}

TEST_F(M3DTextureTest, NamesMissingAndBrokenFiles)
{
    CM3DTexture2 kit("Kits\\kit.gtx", false);
    EXPECT_STREQ(kit.GetName(), "kit.gtx");
    // A missing or short file gives a texture without OpenGL name, drawn untextured.
    CM3DTexture2 missing("nothing.gtx", false);
    EXPECT_FALSE(missing.IsLoaded());
    CM3DTexture2 broken("broken.gtx", false);
    EXPECT_FALSE(broken.IsLoaded());
    const gvtest::Picture p = Show(nullptr);
    EXPECT_EQ(Texel(p, 0, 0), 0xFFFFFFu);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(M3DTextureTest, FlagCellIsCutFromTheSheet)
{
    // A 440 x 100 sheet of one colour with cell 10 (row 1, column 1: from (50, 35), counted from
    // the top as the menus count the cells) in green over white.
    const int w = 440, h = 100;
    std::vector<uint8_t> rows;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool cell = x >= 50 && x < 114 && y >= 35 && y < 67;
            const uint16_t c = !cell ? 0xF800 : y < 51 ? 0x07E0 : 0xFFFF;
            rows.push_back(uint8_t(c));
            rows.push_back(uint8_t(c >> 8));
        }
    // Stored bottom row first, as the content tool writes the flag sheets.
    GtxHeader hd;
    hd.format = GTX_RGB;
    hd.type = GTX_TYPE_565;
    hd.width = uint16_t(w);
    hd.height = uint16_t(h);
    std::vector<uint8_t> sheetBytes;
    ASSERT_TRUE(CGtxFile::Build(hd, {}, rows, false, sheetBytes));
    CM3DTexture2 flag("kit.gtx", false);
    CMemoryStream sheet(sheetBytes.data(), int32_t(sheetBytes.size()));
    ASSERT_TRUE(flag.ReCreateTexture(sheet, "flag", 10, 0, 0));
    EXPECT_EQ(flag.GetWidth(), 64);
    EXPECT_EQ(flag.GetHeight(), 32);
    // The whole cut is the cell, upright: its top half green, its bottom half white.
    const gvtest::Picture p = Show(&flag);
    EXPECT_EQ(p.At(10, 10), 0x00FF00u);
    EXPECT_EQ(p.At(300, 200), 0x00FF00u);
    EXPECT_EQ(p.At(10, 470), 0xFFFFFFu);
    EXPECT_EQ(p.At(300, 280), 0xFFFFFFu);
    // Cell 27 would start at row 101 of a 100-row sheet, cell 8 at column 386 and end past
    // the right edge of a 440-wide one: refused, the texture kept.
    for (int cell : {27, 8}) {
        CMemoryStream again(sheetBytes.data(), int32_t(sheetBytes.size()));
        EXPECT_FALSE(flag.ReCreateTexture(again, "flag", cell, 0, 0)) << cell;
        EXPECT_EQ(flag.GetWidth(), 64);
    }
}

TEST_F(M3DTextureTest, ManagerLoadsRequestsAndFindsThemByName)
{
    CM3DTextureManager m;
    for (const char* n : {"rgb565.gtx", "missing.gtx", "Kits\\kit.gtx", "rgba.gtx"}) m.AddTextureToManager(n);
    EXPECT_EQ(m.GetTextureCount(), 4);
    EXPECT_EQ(m.GetTextureFromName("rgb565.gtx"), nullptr);  // nothing loaded yet
    int steps = 0;
    while (m.LoadTextureManagerStep()) ++steps;
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(m.LoadTextureManagerStep(), 0);
    EXPECT_EQ(m.GetTextureFromIndex(1), nullptr);  // tried, not found
    EXPECT_EQ(m.GetTextureFromIndex(4), nullptr);
    ASSERT_NE(m.GetTextureFromIndex(0), nullptr);
    // The name without its last three characters, case-insensitively; folders are not kept.
    struct Case {
        const char* name;
        int index;  // -1: none
    } cases[] = {
        {"rgb565.gtx", 0}, {"RGB565.GTX", 0}, {"rgb565.png", 0}, {"rgb565", 0} /* "rgb" */, {"kit.gtx", 2},
        {"Kits\\kit.gtx", -1}, {"", -1}, {"missing.gtx", -1}, {"rgba.gtx", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.GetTextureFromName(c.name), c.index < 0 ? nullptr : m.GetTextureFromIndex(c.index)) << c.name;

    // Another manager takes the textures over; the first keeps its entries empty.
    CM3DTextureManager other;
    other.AddTextureManager(&m);
    EXPECT_EQ(other.GetTextureCount(), 4);
    EXPECT_NE(other.GetTextureFromName("rgba.gtx"), nullptr);
    EXPECT_EQ(m.GetTextureFromName("rgba.gtx"), nullptr);

    CM3DTextureManager all;
    all.AddTextureToManager("rgb565.gtx");
    all.AddTextureToManager("key.gtx");
    all.LoadTextureManager();
    EXPECT_NE(all.GetTextureFromName("key.gtx"), nullptr);
    EXPECT_EQ(all.LoadTextureManagerStep(), 0);
}

}  // namespace
