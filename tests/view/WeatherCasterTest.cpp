// Rain and snow: where the particles appear in the play camera and the others, how long they
// fall, the fall's direction and the snow's sway, and clear weather drawing nothing. On the
// headless context with the built game pack (the snow flake's texture).
#include "engine/m3d/M3DDevice2.h"
#include "match/FootBall.h"
#include "match/MatchCamera.h"
#include "CameraWorld.h"
#include "view/WeatherCaster.h"
#include "platform/HeadlessGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using gvtest::CameraMatchWorld;

class WeatherCasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here makes gtest skip the test body, so no test runs with a null
        // m_world.
        ASSERT_TRUE(m_gl.Create()) << m_gl.GetError();
        m_world = std::make_unique<CameraMatchWorld>();
        m_world->NewNormalMatch();
    }
    // The seed goes in before Initialize because the fall direction can be read straight after it
    // and varies with the seed. The same seed gives a test the same weather on each run.
    std::unique_ptr<CWeatherCaster> Make(WEATHERPARTIAL_TYPE type, uint32_t seed = 5)
    {
        auto w = std::make_unique<CWeatherCaster>();
        w->SeedRandom(seed);
        EXPECT_EQ(w->Initialize(&m_device, m_world->camera, type), 1);
        return w;
    }
    void Mode(int mode)
    {
        m_world->camera->ResetCameraModeStack(0);
        m_world->camera->SetCameraMode(mode);
    }

    // Declared first so that it is destroyed last: the device and the match world go while the
    // context still exists.
    CHeadlessGL m_gl;
    std::unique_ptr<CameraMatchWorld> m_world;
    CM3DDevice2 m_device;
};

TEST_F(WeatherCasterTest, ClearWeatherAllocatesNothingAndDrawsNothing)
{
    std::unique_ptr<CWeatherCaster> w = Make(WEATHERPARTIAL_NONE);
    EXPECT_EQ(w->GetType(), WEATHERPARTIAL_NONE);
    EXPECT_EQ(w->GetParticles(), nullptr);
    // An update must not allocate the particles late either, so the pointer is checked again after
    // it.
    w->UpdateWeatherPartial();
    EXPECT_EQ(w->GetParticles(), nullptr);
}

TEST_F(WeatherCasterTest, InThePlayCameraThirtyFiveParticlesFallAroundTheBall)
{
    struct Case {
        WEATHERPARTIAL_TYPE type;
        // Both ranges are 8118 wide, which is six of the 1353 column steps used for the whole
        // pitch below.
        int left, right;   // spawn range about the ball's x
        int low, high, step;
    };
    const Case cases[] = {{WEATHERPARTIAL_RAIN, -5141, 2977, 2000, 8400, 160}, {WEATHERPARTIAL_SNOW, -4510, 3608, 1200, 1840, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The ball's position is in units 16 times finer than the particles', so the ranges below
        // start from x 2000. Its z of -300 has no part in the expected rows, which stay fixed on
        // the pitch.
        m_world->Ball()->m_Position = M3DXVector3(2000 * 16, 0, -300 * 16);
        Mode(CAMERAMODE_GAME);
        for (int round = 0; round < 20; ++round) {
            std::unique_ptr<CWeatherCaster> w = Make(c.type, uint32_t(round + 11));
            w->ActivateWeatherPartial();
            const CWeatherCaster::Particle* p = w->GetParticles();
            int alive = 0;
            for (int i = 0; i < CWeatherCaster::kParticles; ++i) {
                if (!p[i].alive) continue;
                ++alive;
                ASSERT_LT(i % CWeatherCaster::kColumns, CWeatherCaster::kPlayColumns);
                EXPECT_GE(p[i].x, 2000 + c.left);
                EXPECT_LE(p[i].x, 2000 + c.right);
                const int row = i / CWeatherCaster::kColumns;
                // Rows lie 2133 apart and scatter one full step either way, so neighbours overlap:
                // row 0 spans -8533 to -4267 and row 1 spans -6400 to -2134.
                EXPECT_GE(p[i].z, -6400 + 2133 * row - 2133);
                EXPECT_LE(p[i].z, -6400 + 2133 * row + 2133);
                EXPECT_GE(p[i].y, c.low);
                EXPECT_LE(p[i].y, c.high);
                // Heights come in whole fall steps above the lowest: rain has 6400 / 160 = 40
                // steps, snow 640 / 8 = 80.
                EXPECT_EQ((p[i].y - c.low) % c.step, 0);
                // Activating only spawns; the first fall comes with an update.
                EXPECT_EQ(p[i].fallen, 0);
            }
            EXPECT_EQ(alive, 35);
        }
    }
}

TEST_F(WeatherCasterTest, OtherCamerasCoverTheWholePitchHigherInTheWalkOn)
{
    struct Case {
        WEATHERPARTIAL_TYPE type;
        int mode;
        int low, high;
    };
    const Case cases[] = {
        {WEATHERPARTIAL_RAIN, CAMERAMODE_REPLAY, 2000, 8400},
        {WEATHERPARTIAL_RAIN, CAMERAMODE_ENTRANCE, 5000, 11400},
        {WEATHERPARTIAL_SNOW, CAMERAMODE_REPLAY, 1200, 1840},
        {WEATHERPARTIAL_SNOW, CAMERAMODE_ENTRANCE, 4200, 7400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        std::unique_ptr<CWeatherCaster> w = Make(c.type);
        w->ActivateWeatherPartial();
        const CWeatherCaster::Particle* p = w->GetParticles();
        for (int i = 0; i < CWeatherCaster::kParticles; ++i) {
            ASSERT_TRUE(p[i].alive) << i;
            const int col = i % CWeatherCaster::kColumns;
            // Columns are fixed on the pitch here and do not follow the ball: column 0 spans
            // -10825 to -8119.
            EXPECT_GE(p[i].x, -9472 + 1353 * col - 1353);
            EXPECT_LE(p[i].x, -9472 + 1353 * col + 1353);
            EXPECT_GE(p[i].y, c.low);
            EXPECT_LE(p[i].y, c.high);
        }
    }
}

TEST_F(WeatherCasterTest, RainLivesAboutThirteenFramesFromTwoThousandSnowAboutOneHundredAndFifty)
{
    Mode(CAMERAMODE_REPLAY);
    for (WEATHERPARTIAL_TYPE type : {WEATHERPARTIAL_RAIN, WEATHERPARTIAL_SNOW}) {
        std::unique_ptr<CWeatherCaster> w = Make(type);
        w->UpdateWeatherPartial();  // spawned and moved once
        const CWeatherCaster::Particle* p = w->GetParticles();
        // Each particle's life: the update (counting the first as 1) at which it falls through
        // the floor, from its height.
        const int step = type == WEATHERPARTIAL_RAIN ? 160 : 8;
        const int floor = type == WEATHERPARTIAL_RAIN ? -50 : -10;
        int spawnY[CWeatherCaster::kParticles], frames[CWeatherCaster::kParticles] = {};
        bool done[CWeatherCaster::kParticles] = {};
        // y keeps the spawn height while the drop adds up in fallen, so it can still be read after
        // the first update.
        for (int i = 0; i < CWeatherCaster::kParticles; ++i) spawnY[i] = p[i].y;
        // Starts at 2 because the update above was the first. The highest flake, at 1840, needs
        // about 240 updates even at the greatest lean, so 399 are enough for every particle.
        for (int f = 2; f < 400; ++f) {
            w->UpdateWeatherPartial();
            for (int i = 0; i < CWeatherCaster::kParticles; ++i)
                if (!done[i] && !p[i].alive) {
                    // Only a slot's first death counts; done keeps later changes in the slot from
                    // overwriting it.
                    frames[i] = f;
                    done[i] = true;
                }
        }
        const int fy = w->GetFallDirection().y;
        for (int i = 0; i < CWeatherCaster::kParticles; ++i) {
            ASSERT_TRUE(done[i]) << i;
            // Counts updates until the height is below the floor; a particle exactly on it still
            // lives. With fy 4096, rain from 2000 is at 80 after 12 updates and at -80 after 13,
            // so 13 is expected.
            int expect = 1;
            while (spawnY[i] - fy * step * expect / 4096 >= floor) ++expect;
            EXPECT_EQ(frames[i], expect) << i;
        }
        // From 2000 a drop lives 13 frames; from 1200 a flake 151.
        int n = 1;
        while (2000 - fy * 160 * n / 4096 >= -50) ++n;
        if (type == WEATHERPARTIAL_RAIN) {
            EXPECT_NEAR(n, 13, 1);
        }
        // With fy 4096, a flake from 1200 is at -8 after 151 updates, still above -10, and at -16
        // after 152.
        n = 1;
        while (1200 - fy * 8 * n / 4096 >= -10) ++n;
        if (type == WEATHERPARTIAL_SNOW) {
            EXPECT_NEAR(n, 152, 2);
        }
    }
}

TEST_F(WeatherCasterTest, FallIsNearlyUprightAndSnowSwaysAcrossIt)
{
    bool vertical = false;
    // Straight down needs both random parts to be 0, one pair in 31 x 51 = 1581, so seeds are
    // tried until one gives it.
    for (uint32_t seed = 1; seed < 40000 && !vertical; ++seed) {
        auto w = std::make_unique<CWeatherCaster>();
        w->SeedRandom(seed);
        w->Initialize(&m_device, m_world->camera, WEATHERPARTIAL_SNOW);
        const M3DXVector3 d = w->GetFallDirection();
        // Normalised (20 r1, 4096, 20 r2) with r1 0..30, r2 0..50: never more than 15 degrees off.
        EXPECT_GE(d.x, 0);
        EXPECT_GE(d.z, 0);
        // The greatest lean, (600, 4096, 1000), has a length of about 4259, which leaves y at
        // about 3939.
        EXPECT_GT(d.y, 3900);
        // Whole-number components lose their fractions, which shifts the squared length by about
        // 11000 at most; the tolerance is 65536.
        EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 4096 * 4096, 4096 * 16);
        const M3DXVector3 s = w->GetSwayDirection();
        EXPECT_EQ(s.y, 0);
        if (d.x == 0 && d.z == 0) {
            // Straight down: the flakes sway along x.
            vertical = true;
            EXPECT_EQ(s.x, 4096);
            EXPECT_EQ(s.z, 0);
            Mode(CAMERAMODE_REPLAY);
            w->UpdateWeatherPartial();
            const CWeatherCaster::Particle& p = w->GetParticles()[0];
            int widest = 0;
            // A flake lives for 151 updates or more, so slot 0 holds the same one through all 60
            // samples.
            for (int f = 0; f < 60; ++f) {
                const M3DXVector3 at = w->GetParticlePosition(0);
                EXPECT_EQ(at.z, p.z);
                EXPECT_EQ(at.y, p.y - p.fallen);
                widest = std::max(widest, std::abs(at.x - p.x));
                w->UpdateWeatherPartial();
            }
            // The lower bound fails a flake that hardly sways, the upper one a sway that is too
            // wide.
            EXPECT_GT(widest, 60);
            EXPECT_LE(widest, 128);
        }
    }
    // Without this, a search that found no upright fall would pass with the sway unchecked.
    EXPECT_TRUE(vertical);
}

}  // namespace
