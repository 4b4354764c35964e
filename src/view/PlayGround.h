#pragma once
// CPlayGround: the stadium scene of a match: the stadium model (day, dark-weather or night
// variant), the sky, the two goal frames, the grass laid out from tiles, the pitch markings, the
// ten advertising boards and the weather. The match game state embeds one and draws it in three
// calls around the players; the stadium preview uses the same object for its backdrop. Render
// units throughout: the pitch runs from x = -8448 to 8448 and z = -5376 to 5376, y up. The
// advert sheet is picked from the scene's own generator, never the match's.

#include "view/WeatherCaster.h"

#include <cstdint>

class CGVCamera;
class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
class CM3DXDisplayList;
class CM3DXMesh;
class IGameApp;
class GLTvec3D;
struct GLTvertexUV;

enum DAYNIGHT_TYPE {
    DAYNIGHT_DAY = 0,
    DAYNIGHT_NIGHT = 1,
};

class CPlayGround {
public:
    static constexpr int kStadiums = 14;
    static constexpr int kWeathers = 3;
    // The grass: 16 columns by 8 rows of tiles, each 1312 x 1856.
    static constexpr int kTileColumns = 16;
    static constexpr int kTileRows = 8;
    static constexpr int kTiles = kTileColumns * kTileRows;
    static constexpr int kGrassIndices = kTiles * 6;
    static constexpr int kBoards = 10;
    static constexpr int kMarkings = 9;
    // Advert modes of kStadiumOPList.
    static constexpr int kAdvertScrolling = 0;
    static constexpr int kAdvertFading = 1;
    // The training ground, which has no scoreboard.
    static constexpr int kTrainingGround = 13;

    CPlayGround();
    virtual ~CPlayGround();
    CPlayGround(const CPlayGround&) = delete;
    CPlayGround& operator=(const CPlayGround&) = delete;

    // Loads and builds everything for one match: 1, or 0 when a file of the scene is missing or
    // damaged (named in the log); nothing is drawn then. A stadium outside 0..13 is refused;
    // weather is clamped to 0..2 and day or night to 0..1.
    int Initialize(CM3DDevice2* device, CGVCamera* camera, CM3DTextureManager* textures, int stadium,
                   WEATHERPARTIAL_TYPE weather, DAYNIGHT_TYPE daynight);
    // Sky, stadium, grass and markings.
    void DrawPlayGround(bool);
    // The weather.
    void DrawPlayGround_Step2();
    // Advertising boards and goal frames; all draws every board whatever the camera's distance.
    void DrawPlayGround_Step3(bool all);

    // Writes the scoreboard's line of words (home, score, away) in a language (0 English, 1
    // French, 2 Spanish; another one English) over the ground's texture B, in the scene's light;
    // Initialize writes the game's. true when written, or when there is nothing to write on (the
    // training ground, a texture without OpenGL name); false when the sheet of words is missing
    // or damaged (named in the log).
    bool LabelScoreboard(int language);
    // The language the scoreboard was last written in; -1 none.
    int GetScoreboardLanguage() const { return m_nScoreboardLanguage; }

    bool IsLoaded() const { return m_bLoaded; }
    // Restarts the scene's own generator (adverts, weather) from a seed, so a test sees the same
    // choices every time; a scene made by the game starts from the clock.
    void SeedRandom(uint32_t seed);

    int GetStadium() const { return m_nStadium; }
    int GetWeather() const { return m_eWeather; }
    int GetDayNight() const { return m_eDayNight; }
    const char* GetAdvertTextureName() const { return m_szAdvertTexture; }
    int GetAdvertPhase() const { return m_nAdvPhase; }
    int GetAdvertCounter() const { return m_nAdvCounter; }
    // Whether board b (0..9) was drawn by the last DrawPlayGround_Step3.
    bool WasBoardDrawn(int b) const { return b >= 0 && b < kBoards && (m_nBoardsDrawn >> b & 1); }
    // The first texture coordinate of a board's front face (16.16), which the adverts move.
    int32_t GetBoardV(int b) const;
    const CWeatherCaster* GetWeatherCaster() const { return m_pWeatherCaster; }
    // The grass as built: four corners per tile (16.16) and their texture coordinates.
    const GLTvec3D* GetGrassVertices() const;
    const GLTvertexUV* GetGrassUVs() const;

    // The files a scene loads, by stadium, weather (0..2) and day or night (0..1).
    static void GetStadiumMeshName(int stadium, int weather, int daynight, char* name, int size);
    static void GetTileTextureName(int stadium, int weather, int daynight, char* name, int size);
    static const char* GetSkyTextureName(int weather, int daynight);
    // The grass sheet's weather: at night a clear sky takes the wet sheet.
    static int GetTileWeather(int weather, int daynight) { return daynight && weather == 0 ? 1 : weather; }
    // Tile code of nTileIndex: block stadium x 3 + weather, tile column + 16 x row. Bits 0-1 the
    // picture's column, bit 2 its row in the 4 x 2 sheet; bits 16-31 0x4000 mirror it left-right,
    // 0x2000 top-bottom. 0 outside the table.
    static uint32_t GetTileCode(int stadium, int weather, int tile);
    static int GetAdvertMode(int stadium);

private:
    void Release();
    void BuildPlayGround();
    void BuildPlayGroundLine();
    void BuildAdv();
    void DrawAdverts(bool all);
    void ProfileBegin(const char* name);
    void ProfileEnd(const char* name);
    int Random(int n);

    CWeatherCaster* m_pWeatherCaster = nullptr;
    int m_nAdvPhase = 0;
    int m_nAdvCounter = 0;
    // Ten boards, a front and a back face each.
    CM3DXDisplayList* m_pAdvList[2 * kBoards] = {};
    CM3DTexture2* m_pAdvTexture = nullptr;
    int m_eWeather = 0;
    int m_eDayNight = 0;
    int m_nStadium = 0;
    CM3DXMesh* m_pCageMesh = nullptr;
    // The markings as thin quads, the penalty spot, the corner arc, and the markings as lines.
    CM3DXDisplayList* m_pLineQuads[kMarkings] = {};
    CM3DXDisplayList* m_pPenaltySpot = nullptr;
    CM3DXDisplayList* m_pCornerArc = nullptr;
    CM3DXDisplayList* m_pLines[kMarkings] = {};
    CM3DXMesh* m_pStadiumMesh = nullptr;
    CM3DTexture2* m_pSkyTexture = nullptr;
    CM3DXMesh* m_pSkyMesh = nullptr;
    CM3DTexture2* m_pTileTexture = nullptr;
    CM3DTextureManager* m_pTextureManager = nullptr;
    CGVCamera* m_pCamera = nullptr;
    CM3DDevice2* m_pDevice = nullptr;
    IGameApp* m_pGame = nullptr;
    // The grass grid: 128 tiles of four corners (16.16), their texture coordinates and 768
    // triangle indices, drawn as one list.
    CM3DXDisplayList* m_pGrassList = nullptr;

    bool m_bLoaded;
    int m_nScoreboardLanguage = -1;
    char m_szAdvertTexture[16] = {};
    uint32_t m_nBoardsDrawn = 0;
    uint32_t m_uRandom = 0;
};
