/*
 * Moves and draws a fixed pool of rain streaks or snowflakes. A particle keeps its spawn point and
 * the distance fallen, from which GetParticlePosition derives its place. UpdateWeatherPartial
 * first respawns the dead particles of the columns in use, then adds one step to each and either
 * draws it or marks it dead. Rain draws one shared line list under a translation per streak, while
 * snow is packed into one batch. SeedRandom has to come before Initialize, which already draws the
 * fall direction.
 */
#include "view/WeatherCaster.h"

#include "engine/XorShift.h"
#include "engine/m3d/FxMath.h"
#include "engine/m3d/GLTVector.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DRenderState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "match/FootBall.h"
#include "match/MatchCamera.h"
#include "view/GVCamera.h"
#include "platform/Log.h"

namespace {

// The grid over the pitch: rows along z, columns along x, and how far a particle may stray from
// its cell.
constexpr int kRowStep = 2133;
constexpr int kColumnStep = 1353;
constexpr int kFirstZ = -6400;
// The last column lies at -9472 + 14 x 1353 = 9470 and the last row at -6400 + 6 x 2133 = 6398, so
// the grid reaches past the pitch on all sides even before the stray.
constexpr int kFirstX = -9472;
constexpr int kStrayX = 1353;
constexpr int kStrayZ = 2133;

// Rain: a streak 200 long falling 160 a frame; it dies below -50.
constexpr int kRainLength = 200;
constexpr int kRainStep = 160;
constexpr int kRainFloor = -50;
// Snow: a flake 40 across falling 8 a frame and swaying; it dies below -10.
constexpr int kFlakeHalf = 20;
constexpr int kSnowStep = 8;
constexpr int kSnowFloor = -10;
// Texture coordinates of the flake: 0 to 3968 / 4096 of the picture.
constexpr int kFlakeUV = 3968;

// Display lists take 16-bit components; coordinates in render units, texture coordinates 0..4096.
void Put16(uint8_t* p, int v)
{
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t((v >> 8) & 0xFF);
}

}  // namespace

CWeatherCaster::CWeatherCaster()
{
    m_eType = WEATHERPARTIAL_NONE;
    m_FallDir = M3DXVector3(0, 4096, 0);
    m_SwayDir = M3DXVector3(4096, 0, 0);
}

CWeatherCaster::~CWeatherCaster()
{
    delete[] m_pRain;
    delete[] m_pSnow;
    delete m_pSnowTexture;
    delete m_pParticleList;
    delete m_pSnowBatch;
}

void CWeatherCaster::SeedRandom(uint32_t seed)
{
    // Spread the seed's bits, so that neighbouring seeds start far apart.
    uint32_t x = seed * 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    // A xorshift generator at zero would stay at zero for good. The steps above are reversible, so
    // seed 0 alone arrives here with x = 0 and takes the fixed value.
    m_uRandom = x ? x : 0x2545F491u;
}

int CWeatherCaster::Random(int lo, int hi)
{
    return lo + XorShift32UpTo(m_uRandom, hi - lo);
}

int CWeatherCaster::Initialize(CM3DDevice2* device, CGVCamera* camera, WEATHERPARTIAL_TYPE type)
{
    m_pDevice = device;
    m_pCamera = camera;
    m_eType = type;
    if (type != WEATHERPARTIAL_RAIN && type != WEATHERPARTIAL_SNOW) {
        m_eType = WEATHERPARTIAL_NONE;
        return 1;
    }
    // A fall a little off the vertical, the same way for the whole match.
    const int r1 = Random(0, 30), r2 = Random(0, 50);
    // Points up, since positions subtract it; r1 = 30 and r2 = 50 would give (600, 4096, 1000),
    // which Normalize scales to length 4096.
    m_FallDir = M3DXVector3(20 * r1, 4096, 20 * r2);
    m_FallDir.Normalize();
    m_SwayDir = M3DXVector3(m_FallDir.x, 0, m_FallDir.z);
    // With r1 and r2 both 0 there is no horizontal part to normalise, so the sway falls back to
    // the x axis.
    if (m_SwayDir.x == 0 && m_SwayDir.z == 0) m_SwayDir = M3DXVector3(4096, 0, 0);
    else m_SwayDir.Normalize();

    delete m_pParticleList;
    m_pParticleList = new CM3DXDisplayList;
    if (type == WEATHERPARTIAL_RAIN) {
        uint8_t line[2][12] = {};
        // The first end stays at the origin, so the streak trails up from the particle along the
        // fall. The direction is baked in here, so the list has to be rebuilt whenever m_FallDir
        // changes.
        Put16(line[1] + 0, m_FallDir.x * kRainLength / 4096);
        Put16(line[1] + 2, m_FallDir.y * kRainLength / 4096);
        Put16(line[1] + 4, m_FallDir.z * kRainLength / 4096);
        device->BuildPrimitive(m_pParticleList, M3DPT_LINELIST, 0, 1, M3DFMT_XYZ_COLOUR, line);
        delete[] m_pRain;
        m_pRain = new Particle[kParticles]();
        return 1;
    }
    uint8_t quad[4][10] = {};
    const int corner[4][4] = {{-kFlakeHalf, -kFlakeHalf, 0, kFlakeUV},
                              {kFlakeHalf, -kFlakeHalf, kFlakeUV, kFlakeUV},
                              {kFlakeHalf, kFlakeHalf, kFlakeUV, 0},
                              {-kFlakeHalf, kFlakeHalf, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        Put16(quad[i] + 0, corner[i][0]);
        Put16(quad[i] + 2, corner[i][1]);
        Put16(quad[i] + 6, corner[i][2]);
        Put16(quad[i] + 8, corner[i][3]);
    }
    device->BuildPrimitive(m_pParticleList, M3DPT_QUADLIST, 0, 1, M3DFMT_XYZ_UV, quad);
    delete[] m_pSnow;
    m_pSnow = new Particle[kParticles]();
    delete m_pSnowBatch;
    m_pSnowBatch = new CM3DXDisplayList;
    m_pSnowBatch->m_pPositions = new GLTvec3D[kParticles * 4];
    m_pSnowBatch->m_pUVs = new GLTvertexUV[kParticles * 4];
    m_pSnowBatch->m_pIndices = new uint16_t[kParticles * 6];
    m_pSnowBatch->m_nMode = 4;  // triangles
    // Texture coordinates and indices never change from frame to frame, so they are written once
    // and UpdateSnow rewrites the positions alone. The highest index is 4 x 105 - 1 = 419, well
    // inside 16 bits.
    for (int i = 0; i < kParticles; ++i) {
        const uint16_t b = uint16_t(4 * i);
        const uint16_t ix[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
        for (int k = 0; k < 6; ++k) m_pSnowBatch->m_pIndices[6 * i + k] = ix[k];
        for (int k = 0; k < 4; ++k) {
            // From 4096ths to 16.16: 3968 << 4 = 63488, and both stand for 0.96875.
            m_pSnowBatch->m_pUVs[4 * i + k].u = corner[k][2] << 4;
            m_pSnowBatch->m_pUVs[4 * i + k].v = corner[k][3] << 4;
        }
    }
    delete m_pSnowTexture;
    m_pSnowTexture = new CM3DTexture2("Snow.gtx", false);
    if (!m_pSnowTexture->IsRead()) {
        GV_LOG_ERROR("[CWeatherCaster] Snow.gtx is missing or damaged; no snow is drawn");
        delete[] m_pSnow;
        m_pSnow = nullptr;
        m_eType = WEATHERPARTIAL_NONE;
        return 0;
    }
    return 1;
}

bool CWeatherCaster::PlayCamera() const
{
    return m_pCamera && m_pCamera->GetCameraMode() == CAMERAMODE_GAME;
}

int CWeatherCaster::BallX() const
{
    return m_pCamera && m_pCamera->m_pFootBall ? m_pCamera->m_pFootBall->m_Position.x / 16 : 0;
}

void CWeatherCaster::Spawn(Particle& p, int row, int column)
{
    const int dx = Random(-kStrayX, kStrayX), dz = Random(-kStrayZ, kStrayZ);
    const int mode = m_pCamera ? m_pCamera->GetCameraMode() : CAMERAMODE_NONE;
    const bool play = mode == CAMERAMODE_GAME;
    p.alive = 1;
    // Must restart at 0, as the position is the spawn point minus the distance fallen; an old
    // value would put the new particle far below its spawn height.
    p.fallen = 0;
    p.z = kFirstZ + kRowStep * row + dz;
    if (m_eType == WEATHERPARTIAL_RAIN) {
        // The ball's place is read at the spawn, so particles already falling keep their line and
        // new ones follow the play. Column 0 is centred on ball x - 3788 and column 4 on ball x +
        // 1624, each give or take the stray.
        p.x = play ? BallX() - 3788 + kColumnStep * column + dx : kFirstX + kColumnStep * column + dx;
        const int base = !play && mode == CAMERAMODE_ENTRANCE ? 5000 : 2000;
        // Heights differ by whole rain steps, which staggers the landings: falling straight down
        // from 2000, a streak dies on its 13th step, at -80.
        p.y = base + 160 * Random(0, 40);
    } else {
        p.x = play ? BallX() - 3157 + kColumnStep * column + dx : kFirstX + kColumnStep * column + dx;
        const bool entrance = !play && mode == CAMERAMODE_ENTRANCE;
        p.y = (entrance ? 4200 : 1200) + 8 * Random(0, entrance ? 400 : 80);
    }
}

void CWeatherCaster::ActivateWeatherPartial()
{
    Particle* particles = m_eType == WEATHERPARTIAL_RAIN ? m_pRain : m_eType == WEATHERPARTIAL_SNOW ? m_pSnow : nullptr;
    if (!particles) return;
    const int columns = ColumnsInUse();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The index counts all 15 columns even in the play camera, so a slot keeps its
            // particle when the camera mode changes; columns 5 to 14 stand still meanwhile.
            Particle& p = particles[r * kColumns + c];
            if (!p.alive) Spawn(p, r, c);
        }
}

M3DXVector3 CWeatherCaster::GetParticlePosition(int i) const
{
    const Particle* particles = GetParticles();
    if (!particles || i < 0 || i >= kParticles) return M3DXVector3();
    const Particle& p = particles[i];
    M3DXVector3 at(p.x - m_FallDir.x * p.fallen / 4096, p.y - m_FallDir.y * p.fallen / 4096,
                   p.z - m_FallDir.z * p.fallen / 4096);
    if (m_eType == WEATHERPARTIAL_SNOW) {
        // The sway: sin of the distance fallen x 64, in steps of 64, a 32nd of it (up to 128).
        const int angle = (p.fallen * 64) & 0xFFC0;
        // The angle repeats every 1024 units fallen (1024 x 64 = 65536, masked to 0), so at 8 a
        // frame one full sway takes 128 frames.
        const int sway = FX_SinIdx(angle) / 32;
        at.x += m_SwayDir.x * sway / 4096;
        at.z += m_SwayDir.z * sway / 4096;
    }
    return at;
}

void CWeatherCaster::UpdateWeatherPartial()
{
    if (m_eType != WEATHERPARTIAL_RAIN && m_eType != WEATHERPARTIAL_SNOW) return;
    if (!m_pDevice || !m_pParticleList) return;
    // Has to run before the step: it revives the particles that died last frame and, on the first
    // call, spawns all those in use.
    ActivateWeatherPartial();
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
    if (m_eType == WEATHERPARTIAL_RAIN) UpdateRain();
    else UpdateSnow();
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 2);
}

void CWeatherCaster::UpdateRain()
{
    if (!m_pRain) return;
    m_pDevice->SetTexture(0, nullptr);
    // Pale streaks, a little blue, bright enough to show on the grass.
    M3DState_SetColour(56000, 60000, 65536, 65536);
    const int columns = ColumnsInUse();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int i = r * kColumns + c;
            Particle& p = m_pRain[i];
            if (!p.alive) continue;
            p.fallen += kRainStep;
            const M3DXVector3 at = GetParticlePosition(i);
            if (at.y < kRainFloor) {
                p.alive = 0;
                continue;
            }
            m_pDevice->PushAndTranslate(&at);
            m_pDevice->DrawDisplayList(m_pParticleList);
            m_pDevice->PopMatrix(1);
        }
    M3DState_SetWhite();
}

void CWeatherCaster::UpdateSnow()
{
    if (!m_pSnow || !m_pSnowBatch) return;
    // The flakes face the camera across the pitch.
    int cs = 4096, sn = 0;
    if (m_pCamera) {
        M3DXVector3 view = m_pCamera->GetLookAt() - m_pCamera->GetEye();
        view.y = 0;
        if (view.x || view.z) {
            view.Normalize();
            // The quad lies across x; turned so it lies across the view.
            cs = view.z;
            // (view.z, -view.x) is at right angles to the view: for a view along +z it is (4096,
            // 0), for one along +x it is (0, -4096).
            sn = -view.x;
        }
    }
    const int columns = ColumnsInUse();
    int n = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int i = r * kColumns + c;
            Particle& p = m_pSnow[i];
            if (!p.alive) continue;
            p.fallen += kSnowStep;
            const M3DXVector3 at = GetParticlePosition(i);
            if (at.y < kSnowFloor) {
                p.alive = 0;
                continue;
            }
            static const int kCorner[4][2] = {{-kFlakeHalf, -kFlakeHalf}, {kFlakeHalf, -kFlakeHalf}, {kFlakeHalf, kFlakeHalf},
                                              {-kFlakeHalf, kFlakeHalf}};
            for (int k = 0; k < 4; ++k) {
                const int lx = kCorner[k][0], ly = kCorner[k][1];
                const int x = at.x + lx * cs / 4096, z = at.z + lx * sn / 4096, y = at.y + ly;
                // n counts live flakes, so the batch is packed without gaps and its first 4n
                // corners fit the first 6n indices. The shift turns 4096 units into 65536, which
                // is 1.0 in 16.16.
                m_pSnowBatch->m_pPositions[4 * n + k] = GLTvec3D(ShlWrap(x, 4), ShlWrap(y, 4), ShlWrap(z, 4));
            }
            ++n;
        }
    m_nSnowBatch = n;
    if (n == 0) return;
    m_pSnowBatch->m_nVertexCount = 4 * n;
    m_pSnowBatch->m_nIndexCount = 6 * n;
    m_pSnowBatch->m_nPrimitiveCount = 2 * n;
    M3DState_SetWhite();
    m_pDevice->SetTexture(0, m_pSnowTexture);
    m_pDevice->DrawDisplayList(m_pSnowBatch);
    m_pDevice->SetTexture(0, nullptr);
}
