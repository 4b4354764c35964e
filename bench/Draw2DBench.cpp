// A 2D frame as the menus draw it: 500 sprite frames and 2,000 glyphs through the OpenGL ES
// renderer with batching on, on a headless context, read back so the work is really done.
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/GLImage.h"
#include "engine/GraphicsGL.h"
#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SpriteWriter.h"
#include "platform/HeadlessGL.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A 64 x 64 sheet of sixteen 16 x 16 icons, one module and one frame each.
std::unique_ptr<ASprite> MakeIcons(std::unique_ptr<CGLImage>& image)
{
    GtxHeader h;
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_4444;
    h.width = 64;
    h.height = 64;
    // Two bytes a texel, so a row takes 128 bytes and the sheet 8192.
    std::vector<uint8_t> rows(64 * 64 * 2);
    for (size_t i = 0; i < rows.size(); i += 2) {
        // The low four bits of the first byte are set in every texel, while the other bits vary by
        // column and row. At i = 128, the start of the second row, the pair is 0x8F, 0x81.
        rows[i] = static_cast<uint8_t>(0x0F | (i & 0xF0));
        rows[i + 1] = static_cast<uint8_t>(0x80 | (i >> 7 & 0x7F));
    }
    std::vector<uint8_t> file;
    CGtxFile::Build(h, {}, rows, false, file);
    CMemoryStream s(file.data(), static_cast<int32_t>(file.size()));
    image.reset(new CGLImage(s, false));
    CSpriteWriter w;
    // Icons are cut row by row, four to a row: i = 6 takes the square at (32, 16). The frames are
    // added in the same order, so the drawing loop can pick one with i % 16.
    for (int i = 0; i < 16; ++i)
        w.AddModuleFrame(w.AddModule((i % 4) * 16, (i / 4) * 16, 16, 16));
    std::vector<uint8_t> bytes;
    w.Build(bytes, nullptr);
    std::unique_ptr<ASprite> sprite(new ASprite);
    sprite->Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    sprite->SetImage(image.get());
    return sprite;
}

void BM_BatchedFrame500Sprites2000Glyphs(benchmark::State& state)
{
    CHeadlessGL gl;
    if (!gl.Create()) {
        state.SkipWithError(gl.GetError());
        return;
    }
    CResFile pack;
    CResourceManager manager;
    // Kept so that the manager in use before can be put back at the end. The missing-font path
    // does not return early, so it gets there too.
    CResourceManager* previous = GetResourceManager();
    const std::string path = std::string(GV_GAME_DIR) + "/res.pak";
    if (pack.Open(path.c_str()))
        manager.AddResFile(&pack, 1);
    SetResourceManager(&manager);
    {
        // The inner block ends the font, sprite and graphics object before the manager is switched
        // back, and while the GL context, declared first, still exists.
        CFont font;
        font.Load("font_14", 1);
        font.SetFontID(1);
        if (font.GetSprite()->GetFrameCount() == 0) {
            state.SkipWithError("no font_14 in res.pak");
        } else {
            // Declared before the sprite, so the image is destroyed after the sprite that was
            // given a plain pointer to it.
            std::unique_ptr<CGLImage> iconImage;
            std::unique_ptr<ASprite> icons = MakeIcons(iconImage);
            std::unique_ptr<CGraphicsGL> g(new CGraphicsGL);
            // 40 characters a line, 50 lines: 2,000 glyphs.
            const char* line = "Goalvex 2010: Athletic Verdemar 2-1 FC! ";
            uint8_t pixel[4];
            for (auto _ : state) {
                g->EnableBatch(true);
                g->BeginDraw2D(320, 480);
                // Multiplying and wrapping scatters the icons with the same layout in each frame.
                // x stays within 0 to 463 and y within 0 to 303, so a 16-pixel icon fits in 480 x
                // 320: i = 13 lands at (17, 81).
                for (int i = 0; i < 500; ++i)
                    icons->PaintFrame(g.get(), i % 16, (i * 37) % 464, (i * 53) % 304);
                for (int k = 0; k < 50; ++k)
                    font.DrawString(g.get(), line, 4 + (k % 2) * 8, (k * 6) % 300, 0);
                g->EndDraw2D(true);
                g->EnableBatch(false);
                glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
                benchmark::DoNotOptimize(pixel[0]);
            }
            // 500 icons plus 2,000 characters, spaces included, make 2,500 items a frame.
            state.SetItemsProcessed(state.iterations() * 2500);
        }
    }
    SetResourceManager(previous);
}
BENCHMARK(BM_BatchedFrame500Sprites2000Glyphs)->Unit(benchmark::kMillisecond);

} // namespace
