// A still of a match moment on the test pitch: 22 players and the referee in their actions and
// the ball, drawn through the 3D engine as the match draws them, written under the build folder
// ("m3d-scene/scene.png") for a person to look at. The test checks what can be checked without
// eyes: the players are drawn in their kits where they stand.
#include "M3DScene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kMetre = 160;  // render units

struct Placed {
    const char* action;
    double x, z;   // metres
    int facing;    // 16-bit angle, 0 towards -z, 16384 towards +x
    double phase;  // 0..1 of the action
    int team;      // 0 red, 1 blue, 2 keepers, 3 referee
};

M3DXVector3 At(double x, double z) { return M3DXVector3(int(x * kMetre), 0, int(z * kMetre)); }

TEST(M3DSceneTest, TwentyThreePlayersOnThePitch)
{
    gvtest::M3DScene scene;
    std::string error;
    ASSERT_TRUE(scene.Open(error)) << error;

    CM3DTexture2* kits[4] = {
        scene.Kit({0xC81E1E, 0xC81E1E, 0xF2F2F2, 0xC81E1E, 0x181818, 0xE0AC84, 0x3A2616}),
        scene.Kit({0x1E50C8, 0xF2F2F2, 0x1E3278, 0xF2F2F2, 0xF0F0F0, 0x9A6440, 0x141414}),
        scene.Kit({0x2EB84A, 0x2EB84A, 0x181818, 0x2EB84A, 0x181818, 0xE8BC94, 0xC8A050}),
        scene.Referee(),
    };
    // Red attack towards +x through the centre; blue press and drop back.
    const Placed players[] = {
        {"GK_GUARD.anim", -23, 1, 16384, 0.2, 2},
        {"RUN.anim", -16, -19, 16384, 0.1, 0},     {"WAIT.anim", -18, -6, 16384, 0.5, 0},
        {"WALK.anim", -17, 7, 20000, 0.3, 0},      {"RUN.anim", -13, 21, 15000, 0.6, 0},
        {"RUN.anim", -5, -14, 14000, 0.35, 0},     {"KICK.anim", -1.2, 0.4, 16384, 0.45, 0},
        {"RUN.anim", -6, 10, 17000, 0.8, 0},       {"RUN_FAST.anim", 6, 20, 14500, 0.25, 0},
        {"RUN_FAST.anim", 11, -7, 16384, 0.7, 0},  {"RUN.anim", 13, 6, 18000, 0.15, 0},
        {"GK_GUARD.anim", 23, -1, 49152, 0.6, 2},
        {"RUNBACKWARD.anim", 18, -17, 16384 + 32768, 0.3, 1}, {"WAIT.anim", 16, -5, 45000, 0.2, 1},
        {"STEPSIDE_LEFT.anim", 16, 5, 49152, 0.4, 1},        {"RUN.anim", 19, 16, 52000, 0.9, 1},
        {"RUN.anim", 6, -11, 42000, 0.5, 1},       {"RUN_FAST.anim", 3.5, 2.5, 47000, 0.1, 1},
        {"WALK.anim", 8, 12, 52000, 0.7, 1},       {"WAIT.anim", -8, -3, 49152, 0.9, 1},
        {"RUN.anim", -9, 9, 47000, 0.45, 1},       {"RUN.anim", 4, -22, 16384, 0.3, 0},
        {"RUN.anim", 2, -7, 60000, 0.55, 3},
    };
    auto draw = [&](const M3DXVector3& eye, const M3DXVector3& target) {
        scene.Begin(eye, target);
        scene.DrawPitch();
        scene.LightOn();
        scene.DrawBall(At(0.2, -0.2));
        for (const Placed& p : players) {
            CM3DXAnimationSet* set = scene.Action(p.action);
            ASSERT_NE(set, nullptr) << p.action;
            const int time = int(p.phase * set->GetPeriod() / 2);
            scene.DrawPlayer(p.action, time, At(p.x, p.z), p.facing, kits[p.team], p.team == 3 ? -1 : int(p.x * 7 + 100) % 3);
        }
        scene.LightOff();
        scene.End();
    };
    const std::filesystem::path dir = std::filesystem::path(GV_BINARY_DIR) / "m3d-scene";
    std::filesystem::create_directories(dir);
    // The same moment from close by, around the ball.
    draw(M3DXVector3(-2 * kMetre, 3 * kMetre, 11 * kMetre), M3DXVector3(1 * kMetre, 1 * kMetre / 2, -1 * kMetre));
    ASSERT_TRUE(gvtest::SavePng(gvtest::ReadLandscape(), (dir / "closeup.png").string()));

    // The broadcast view of the whole scene.
    draw(M3DXVector3(-4 * kMetre, 19 * kMetre, 50 * kMetre), M3DXVector3(0, 0, -1 * kMetre));
    const gvtest::Picture pic = gvtest::ReadLandscape();
    ASSERT_TRUE(gvtest::SavePng(pic, (dir / "scene.png").string()));

    // Both kits and the referee's black show up, in amounts that players of some size give.
    int red = 0, blue = 0, black = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const uint32_t c = pic.At(x, y);
            const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            red += r > 120 && g < 70 && b < 70;
            blue += b > 110 && r < 70 && g < 110 && b > g + 40;
            black += r < 40 && g < 40 && b < 40;
        }
    EXPECT_GT(red, 150);
    EXPECT_GT(blue, 60);
    EXPECT_GT(black, 20);
}

}  // namespace
