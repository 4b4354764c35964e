#pragma once
// CWeatherCaster: the rain or snow falling over the pitch. The stadium scene (CPlayGround) makes
// one with the match's weather, steps and draws it once a frame and deletes it with the scene.
// Particles lie on a grid of 7 rows by 15 columns over the pitch; in the play camera only the
// first five columns are used, laid round the ball, so the fall follows the play. Clear weather
// allocates nothing and draws nothing. Positions are render units. Every draw of its own (the
// fall direction, where a particle respawns) comes from its own generator, never the match's.

#include "engine/m3d/M3DXVector.h"

#include <cstdint>

class CGVCamera;
class CM3DDevice2;
class CM3DTexture2;
class CM3DXDisplayList;
struct GLTvertexUV;
class GLTvec3D;

enum WEATHERPARTIAL_TYPE {
    WEATHERPARTIAL_NONE = 0,
    WEATHERPARTIAL_RAIN = 1,
    WEATHERPARTIAL_SNOW = 2,
};

class CWeatherCaster {
public:
    static constexpr int kRows = 7;
    static constexpr int kColumns = 15;
    static constexpr int kParticles = kRows * kColumns;
    // The columns used in the play camera.
    static constexpr int kPlayColumns = 5;

    struct Particle {
        int32_t alive = 0;
        int32_t x = 0, y = 0, z = 0;  // where it was spawned
        int32_t fallen = 0;           // how far it has fallen since
    };

    CWeatherCaster();
    virtual ~CWeatherCaster();
    CWeatherCaster(const CWeatherCaster&) = delete;
    CWeatherCaster& operator=(const CWeatherCaster&) = delete;

    // Restarts the caster's own generator from a seed; call before Initialize.
    void SeedRandom(uint32_t seed);
    // Rain (1) or snow (2): picks the fall direction, builds the particle's shape and allocates the
    // particles, all dead. Any other type does nothing. With snow, 0 when "Snow.gtx" is missing or
    // damaged (named in the log; no snow is drawn then), else 1.
    int Initialize(CM3DDevice2* device, CGVCamera* camera, WEATHERPARTIAL_TYPE type);
    // Spawns every dead particle of the columns in use again.
    void ActivateWeatherPartial();
    // Respawns, moves and draws the particles of the columns in use.
    void UpdateWeatherPartial();

    int GetType() const { return m_eType; }
    // The particles of the weather (null in clear weather).
    const Particle* GetParticles() const { return m_eType == WEATHERPARTIAL_SNOW ? m_pSnow : m_pRain; }
    const M3DXVector3& GetFallDirection() const { return m_FallDir; }
    const M3DXVector3& GetSwayDirection() const { return m_SwayDir; }
    // Where a particle is drawn now (render units).
    M3DXVector3 GetParticlePosition(int i) const;
    // Flakes in the last snow batch.
    int GetSnowBatchCount() const { return m_nSnowBatch; }

private:
    bool PlayCamera() const;
    int ColumnsInUse() const { return PlayCamera() ? kPlayColumns : kColumns; }
    int BallX() const;
    int Random(int lo, int hi);
    void Spawn(Particle& p, int row, int column);
    void UpdateRain();
    void UpdateSnow();

    Particle* m_pRain = nullptr;
    Particle* m_pSnow = nullptr;
    CM3DTexture2* m_pSnowTexture = nullptr;
    // Unit vectors (4096): the fall (up, so a particle's position is its spawn minus it times the
    // distance fallen) and its horizontal part along which the flakes sway.
    M3DXVector3 m_FallDir;
    M3DXVector3 m_SwayDir;
    CM3DXDisplayList* m_pParticleList = nullptr;
    int m_eType;
    CGVCamera* m_pCamera = nullptr;
    CM3DDevice2* m_pDevice = nullptr;
    // The snow batch: four corners, four texture coordinates and six indices per flake.
    CM3DXDisplayList* m_pSnowBatch = nullptr;
    int m_nSnowBatch = 0;
    uint32_t m_uRandom = 0x2545F491u;
};
