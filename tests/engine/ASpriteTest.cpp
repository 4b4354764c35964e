#include "engine/ASprite.h"
#include "engine/GraphicsT.h"
#include "engine/Image.h"
#include "engine/SpriteWriter.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture of 4 x 2 pixels, each its own value, and a 12 x 6 target.
struct Fixture {
    uint16_t picture[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CMutableImage image{4, 2, 8, 16, picture};
    CMutableImage target{12, 6, 16};
    CGraphics16 g;
    Fixture()
    {
        std::fill_n(static_cast<uint16_t*>(target.GetPixels()), 12 * 6, 0);
        g.SetImage(&target);
    }
    uint16_t At(int x, int y) const { return static_cast<const uint16_t*>(target.GetPixels())[y * 12 + x]; }
};

bool Load(ASprite& s, const CSpriteWriter& w)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(bytes, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return s.Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(ASprite, WrittenSheetsReadBackAndFramesMirrorAboutTheirOrigin)
{
    CSpriteWriter w;
    const int left = w.AddModule(0, 0, 2, 2);  // pixels 1 2 / 5 6
    const int right = w.AddModule(2, 0, 2, 2); // pixels 3 4 / 7 8
    CSpriteWriter::Frame f;
    f.placements.push_back({left, 0, 0, 0, false});
    f.placements.push_back({right, 1, 0, 0, false}); // overlaps the first by a column: drawn on top
    const int frame = w.AddFrame(f);
    ASSERT_EQ(frame, 0);

    ASprite s;
    ASSERT_TRUE(Load(s, w));
    EXPECT_EQ(s.GetModuleCount(), 2);
    EXPECT_EQ(s.GetFrameCount(), 1);
    EXPECT_EQ(s.GetFrameWidth(0), 3);
    EXPECT_EQ(s.GetFrameModuleX(0, 1), 1);

    Fixture plain;
    s.SetImage(&plain.image);
    s.PaintFrame(&plain.g, 0, 4, 1);
    EXPECT_EQ(plain.At(4, 1), 1);
    EXPECT_EQ(plain.At(5, 1), 3); // the second placement covers the first
    EXPECT_EQ(plain.At(6, 1), 4);

    // Mirrored horizontally, the frame extends to the left of x.
    Fixture mirrored;
    s.SetImage(&mirrored.image);
    s.PaintFrame(&mirrored.g, 0, 6, 1, ASprite::FLAG_MIRROR_H);
    EXPECT_EQ(mirrored.At(5, 1), 1);
    EXPECT_EQ(mirrored.At(4, 1), 3);
    EXPECT_EQ(mirrored.At(3, 1), 4);
    EXPECT_EQ(mirrored.At(6, 1), 0);
}

// What a watcher of the drawn frames is told: one report per frame drawn, with the rectangle its
// modules cover however the frame is placed, mirrored or nested; nothing without a watcher.
TEST(ASprite, AWatcherIsToldTheRectangleEachDrawnFrameCovers)
{
    struct Watcher : IPictureWatcher {
        std::vector<DrawnPicture> seen;
        void OnPicture(const DrawnPicture& p) override { seen.push_back(p); }
    } watcher;
    CSpriteWriter w;
    const int wide = w.AddModule(0, 0, 3, 1);
    const int tall = w.AddModule(0, 0, 1, 2);
    CSpriteWriter::Frame pair; // 0: a wide module, a tall one below its right end
    pair.placements.push_back({wide, 0, 0, 0, false});
    pair.placements.push_back({tall, 2, 1, 0, false});
    w.AddFrame(pair);
    CSpriteWriter::Frame nested; // 1: frame 0 placed one step right and down
    nested.placements.push_back({0, 1, 1, 0, true});
    w.AddFrame(nested);
    w.AddAnimation({{1, 2, 0, 0, 0}});
    ASprite s;
    ASSERT_TRUE(Load(s, w));
    Fixture fx;
    s.SetImage(&fx.image);
    s.PaintFrame(&fx.g, 0, 4, 1);
    ASSERT_TRUE(watcher.seen.empty());

    ASprite::SetPictureWatcher(&watcher);
    struct Case {
        const char* what;
        int frame, x, y, flags;
        int rx, ry, rw, rh;
    } const cases[] = {
        {"placed", 0, 4, 1, 0, 4, 1, 3, 3},
        {"mirrored: to the left of x", 0, 6, 1, ASprite::FLAG_MIRROR_H, 3, 1, 3, 3},
        {"nested", 1, 4, 1, 0, 5, 2, 3, 3},
    };
    for (const Case& c : cases) {
        watcher.seen.clear();
        s.PaintFrame(&fx.g, c.frame, c.x, c.y, c.flags);
        ASSERT_EQ(watcher.seen.size(), 1u) << c.what;
        const DrawnPicture& p = watcher.seen[0];
        EXPECT_EQ(p.sprite, &s) << c.what;
        EXPECT_EQ(p.frame, c.frame) << c.what;
        EXPECT_EQ(p.x, c.rx) << c.what;
        EXPECT_EQ(p.y, c.ry) << c.what;
        EXPECT_EQ(p.w, c.rw) << c.what;
        EXPECT_EQ(p.h, c.rh) << c.what;
    }
    // An animation's step is the frame it shows.
    watcher.seen.clear();
    s.SetCurrentAnimation(0, 0, true);
    s.PaintAndUpdateCurrentAnimation(&fx.g, 0, 4, 1, 0, 0, 0);
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].frame, 1);
    ASprite::SetPictureWatcher(nullptr);
}

TEST(ASprite, AnimationSlotsStepLoopAndFinish)
{
    CSpriteWriter w;
    const int m = w.AddModule(0, 0, 1, 1);
    for (int i = 0; i < 3; ++i)
        w.AddModuleFrame(m);
    w.AddAnimation({{0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {2, 2, 0, 0, 0}});
    ASprite s;
    ASSERT_TRUE(Load(s, w));
    Fixture fx;
    s.SetImage(&fx.image);

    s.SetCurrentAnimation(0, 0, false);
    for (int call = 1; call <= 6; ++call) {
        s.PaintAndUpdateCurrentAnimation(&fx.g, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(s.IsAnimationDone(0), call == 6) << call;
    }
    EXPECT_EQ(s.GetCurrentAnimationFrame(0), 2);
    s.PaintAndUpdateCurrentAnimation(&fx.g, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.GetCurrentAnimationFrame(0), 2);

    s.SetCurrentAnimation(1, 0, true);
    for (int call = 0; call < 6; ++call)
        s.PaintAndUpdateCurrentAnimation(&fx.g, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.GetCurrentAnimationFrame(1), 0);
    EXPECT_FALSE(s.IsAnimationDone(1));
}

TEST(ASprite, FileFieldsAndHostileFiles)
{
    // A placement of module 300 keeps the index's high bits in the placement flags.
    CSpriteWriter w;
    for (int i = 0; i <= 300; ++i)
        w.AddModule(0, 0, 1, 1);
    CSpriteWriter::Frame f;
    f.placements.push_back({300, 0, 0, 0, false});
    f.w = 200; // a rectangle width above 127 is a negative byte in the file
    f.h = 1;
    w.AddFrame(f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(w.Build(bytes, nullptr));
    const size_t placement = 8 + 301 * 8 + 2;
    EXPECT_EQ(bytes[placement], 44);
    EXPECT_EQ(bytes[placement + 5] >> 6, 1);
    ASprite s;
    ASSERT_TRUE(s.Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    EXPECT_EQ(s.GetFrameModule(0, 0), 300);
    EXPECT_EQ(s.GetFrameWidth(0), 200);

    // Every truncation of the file fails cleanly, never reading past the end.
    for (size_t n = 0; n + 1 < bytes.size(); n += 97) {
        std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        ASprite t;
        EXPECT_FALSE(t.Load(cut.data(), static_cast<int>(cut.size()))) << n;
        EXPECT_EQ(t.GetFrameCount(), 0);
    }

    // A frame placing itself, and a placement of a module the file does not have.
    CSpriteWriter loop;
    loop.AddModule(0, 0, 1, 1);
    loop.AddModuleFrame(0);
    std::vector<uint8_t> good;
    ASSERT_TRUE(loop.Build(good, nullptr));
    std::vector<uint8_t> self = good;
    const size_t p = 8 + 8 + 2;
    self[p + 5] |= ASprite::FLAG_FRAME; // the placement now names frame 0, its own frame
    ASprite cyclic;
    ASSERT_TRUE(cyclic.Load(reinterpret_cast<const char*>(self.data()), static_cast<int>(self.size())));
    Fixture fx;
    cyclic.SetImage(&fx.image);
    cyclic.PaintFrame(&fx.g, 0, 0, 0); // returns: the nesting is bounded
    std::vector<uint8_t> bad = good;
    bad[p] = 5;
    ASprite broken;
    EXPECT_FALSE(broken.Load(reinterpret_cast<const char*>(bad.data()), static_cast<int>(bad.size())));

    // Without 6-byte placements the layout is not supported.
    std::vector<uint8_t> old = good;
    old[3] &= ~(ASprite::BS_FMODULES_6BYTES >> 8);
    ASprite unsupported;
    EXPECT_FALSE(unsupported.Load(reinterpret_cast<const char*>(old.data()), static_cast<int>(old.size())));
}

TEST(ASprite, ZeroSizedModulesAndMissingFilesDrawNothing)
{
    CSpriteWriter w;
    w.AddModuleFrame(w.AddModule(0, 0, 0, 2));
    ASprite s;
    ASSERT_TRUE(Load(s, w));
    Fixture fx;
    s.SetImage(&fx.image);
    s.PaintFrame(&fx.g, 0, 0, 0);
    s.PaintFrame(&fx.g, 7, 0, 0); // no such frame
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(fx.At(i, 0), 0);
    ASprite missing("no_such_sprite_anywhere", 1, false);
    EXPECT_EQ(missing.GetFrameCount(), 0);
    missing.PaintFrame(&fx.g, 0, 0, 0);
}

// A picture of a sprite that is cut or not a picture at all is named in the log by its file, so a
// player's report says which file is damaged.
TEST(ASprite, ADamagedPictureIsNamedInTheLog)
{
    gvtest::TempDir dir;
    const std::string name = dir.File("MenuBG");
    for (const std::string& bytes : {std::string("GTX\x01\x02", 5), std::string(64, '\x7f')}) {
        ASSERT_TRUE(gvtest::WriteFileBytes(name + ".gtx", gvtest::Bytes(bytes)));
        ASprite s;
        ::testing::internal::CaptureStderr();
        s.LoadImage(name.c_str(), 1, false);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(name + ".gtx: the texture is not a .gtx file"), std::string::npos) << log;
    }
}

} // namespace
