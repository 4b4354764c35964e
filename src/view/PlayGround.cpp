#include "view/PlayGround.h"

#include "app/GameApp.h"
#include "engine/Profile.h"
#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "engine/StadiumScoreboard.h"
#include "engine/XorShift.h"
#include "engine/m3d/FxMath.h"
#include "engine/m3d/GLTVector.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DRenderState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "engine/m3d/M3DXMesh.h"
#include "match/MatchCamera.h"
#include "view/GVCamera.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Per stadium: a value other code reads, and the advert mode (0 scrolling, 1 fading).
const int32_t kStadiumOPList[CPlayGround::kStadiums][2] = {
    {32, 0}, {33, 0}, {34, 1}, {35, 0}, {36, 1}, {37, 0}, {38, 0},
    {39, 1}, {40, 1}, {41, 0}, {42, 1}, {45, 1}, {45, 1}, {45, 1},
};

// ---- the grass tiles ----

// Grass layouts, one character per tile from the far touchline's side (row 0, z = -7424) and the
// left goal's (column 0, x = -10496): '0'..'7' a picture of the 4 x 2 sheet, 'a'..'h' the same
// picture mirrored left-right, 'A'..'H' mirrored top-bottom. Columns 0 and 15 lie behind the
// goal lines and rows 0 and 7 beyond the touchlines; columns 1 to 14 are mown in stripes (1 dark,
// 0 light). The goal mouths are worn: 7 is a dark stripe worn at its bottom right, 2 a light one
// worn at its bottom left, so columns 1 and 14 of rows 3 and 4 show the wear at the goal lines.
// The sheets of each ground and weather paint the margin pictures 3 to 6 their own way.
const char* const kGrassLayout[3][CPlayGround::kTileRows] = {
    {
        "463555555555553e",
        "5101010101010105",
        "3101010101010103",
        "5701010101010125",
        "5H010101010101C5",
        "3101010101010103",
        "5101010101010105",
        "EGDFFFFFFFFFFFDE",
    },
    {
        "465555555555556e",
        "5101010101010105",
        "5101010101010105",
        "3701010101010123",
        "3H010101010101C3",
        "5101010101010105",
        "5101010101010105",
        "EGFFFFFFFFFFFFGE",
    },
    {
        "433353335333533e",
        "6101010101010106",
        "5101010101010105",
        "5701010101010125",
        "5H010101010101C5",
        "5101010101010105",
        "6101010101010106",
        "EDDDFDDDFDDDFDDE",
    },
};

// Which layout each ground uses in clear, wet and snowy weather.
const uint8_t kGrassLayoutOf[CPlayGround::kStadiums][CPlayGround::kWeathers] = {
    {0, 1, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2},
    {1, 0, 2}, {0, 1, 2}, {1, 1, 2}, {0, 0, 2}, {1, 0, 2}, {0, 0, 0}, {1, 1, 2},
};

uint32_t DecodeTile(char c)
{
    if (c >= '0' && c <= '7') return uint32_t(c - '0');
    if (c >= 'a' && c <= 'h') return uint32_t(c - 'a') | 0x4000u << 16;
    if (c >= 'A' && c <= 'H') return uint32_t(c - 'A') | 0x2000u << 16;
    return 0;
}

// nTileIndex: 42 blocks (stadium x 3 + weather) of 128 tile codes, column + 16 x row.
struct TileIndex {
    uint32_t code[CPlayGround::kStadiums * CPlayGround::kWeathers][CPlayGround::kTiles] = {};
};

const TileIndex& nTileIndex()
{
    static const TileIndex table = [] {
        TileIndex t{};
        for (int s = 0; s < CPlayGround::kStadiums; ++s)
            for (int w = 0; w < CPlayGround::kWeathers; ++w) {
                const char* const* layout = kGrassLayout[kGrassLayoutOf[s][w]];
                for (int r = 0; r < CPlayGround::kTileRows; ++r) {
                    for (int c = 0; c < CPlayGround::kTileColumns && layout[r][c]; ++c)
                        t.code[s * 3 + w][c + CPlayGround::kTileColumns * r] = DecodeTile(layout[r][c]);
                }
            }
        return t;
    }();
    return table;
}

// ---- geometry helpers ----

// Grass and markings: render units.
constexpr int kGrassLeft = -10496;
constexpr int kGrassTop = -7424;
constexpr int kTileWidth = 1312;
constexpr int kTileDepth = 1856;
constexpr int kHalfLength = 8448;
constexpr int kHalfWidth = 5376;
constexpr int kLineHalf = 12;

// One vertex of the untextured display lists: x, y, z and an unused colour, 16-bit each.
struct LineVertex {
    int16_t v[6] = {};
};

struct Point {
    int x = 0, z = 0;
};

LineVertex V(int x, int y, int z) { return LineVertex{{int16_t(x), int16_t(y), int16_t(z), 0, 0, 0}}; }

// A polyline as quads 24 wide (each segment lengthened by half the width at both ends so that
// corners close) and as line pairs.
void AddPolyline(const std::vector<Point>& pts, bool closed, std::vector<LineVertex>& quads, std::vector<LineVertex>& lines,
                 bool lengthen)
{
    const size_t n = pts.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % n];
        M3DXVector3 d(b.x - a.x, 0, b.z - a.z);
        d.Normalize();
        const int sx = -d.z * kLineHalf / 4096, sz = d.x * kLineHalf / 4096;
        const int ex = lengthen ? d.x * kLineHalf / 4096 : 0, ez = lengthen ? d.z * kLineHalf / 4096 : 0;
        quads.push_back(V(a.x - ex - sx, 0, a.z - ez - sz));
        quads.push_back(V(b.x + ex - sx, 0, b.z + ez - sz));
        quads.push_back(V(b.x + ex + sx, 0, b.z + ez + sz));
        quads.push_back(V(a.x - ex + sx, 0, a.z - ez + sz));
        lines.push_back(V(a.x, 0, a.z));
        lines.push_back(V(b.x, 0, b.z));
    }
}

CM3DXDisplayList* MakeList(CM3DDevice2* device, int type, const std::vector<LineVertex>& v)
{
    CM3DXDisplayList* list = new CM3DXDisplayList;
    const int per = type == M3DPT_QUADLIST ? 4 : 2;
    if (!v.empty()) device->BuildPrimitive(list, type, 0, int(v.size()) / per, M3DFMT_XYZ_COLOUR, v.data());
    return list;
}

int Sin(int a) { return M3DXSinIdx(a); }
int Cos(int a) { return M3DXCosIdx(a); }

// Board vertex: x, y, z, u, v (16-bit; u and v 4096 = 1).
struct BoardVertex {
    int16_t v[5] = {};
};

struct Board {
    int x = 0, z = 0;    // centre on the board line
    int rx = 0, rz = 0;  // unit direction it runs along
    int fx = 0, fz = 0;  // unit direction it faces
};

const Board kBoardPlace[CPlayGround::kBoards] = {
    {-6144, -6180, 1, 0, 0, 1}, {-2048, -6180, 1, 0, 0, 1}, {2048, -6180, 1, 0, 0, 1}, {6144, -6180, 1, 0, 0, 1},
    {-6144, 6180, -1, 0, 0, -1}, {6144, 6180, -1, 0, 0, -1},
    {-9280, -3072, 0, -1, 1, 0}, {-9280, 3072, 0, -1, 1, 0},
    {9280, -3072, 0, 1, -1, 0}, {9280, 3072, 0, 1, -1, 0},
};
// A board: 4096 long in four sections, 192 high, its foot 96 toward the pitch.
constexpr int kBoardHalf = 2048;
constexpr int kBoardSection = 1024;
constexpr int kBoardHeight = 192;
constexpr int kBoardLean = 96;
// Boards along the touchlines are left out when the camera is this close to them.
constexpr int64_t kBoardNear = 2500;

}  // namespace

// ---- construction ----

CPlayGround::CPlayGround()
{
    m_bLoaded = false;
    // Each scene its own adverts and fall of rain: a count of the scenes made, mixed with the
    // time the program has run.
    static uint32_t s_uScenes = 0;
    SeedRandom(++s_uScenes * 0x9E3779B9u ^ GetMTime());
}

void CPlayGround::SeedRandom(uint32_t seed)
{
    // Spread the seed's bits, so that neighbouring seeds start far apart.
    uint32_t x = seed * 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    m_uRandom = x ? x : 0x9E3779B9u;
}

CPlayGround::~CPlayGround()
{
    Release();
}

void CPlayGround::Release()
{
    delete m_pWeatherCaster;
    m_pWeatherCaster = nullptr;
    delete m_pAdvTexture;
    m_pAdvTexture = nullptr;
    delete m_pSkyTexture;
    m_pSkyTexture = nullptr;
    delete m_pTileTexture;
    m_pTileTexture = nullptr;
    delete m_pCageMesh;
    m_pCageMesh = nullptr;
    delete m_pStadiumMesh;
    m_pStadiumMesh = nullptr;
    delete m_pSkyMesh;
    m_pSkyMesh = nullptr;
    for (CM3DXDisplayList*& l : m_pAdvList) {
        delete l;
        l = nullptr;
    }
    for (int i = 0; i < kMarkings; ++i) {
        delete m_pLineQuads[i];
        delete m_pLines[i];
        m_pLineQuads[i] = m_pLines[i] = nullptr;
    }
    delete m_pPenaltySpot;
    delete m_pCornerArc;
    delete m_pGrassList;
    m_pPenaltySpot = m_pCornerArc = m_pGrassList = nullptr;
    m_bLoaded = false;
    m_nScoreboardLanguage = -1;
}

int CPlayGround::Random(int n)
{
    return XorShift32UpTo(m_uRandom, n);
}

// ---- names and tables ----

void CPlayGround::GetStadiumMeshName(int stadium, int weather, int daynight, char* name, int size)
{
    if (!name || size <= 0) return;
    if (daynight) std::snprintf(name, size_t(size), "stadium\\Stadium_%02d_Night.mesh", stadium);
    else if (weather == 0) std::snprintf(name, size_t(size), "stadium\\Stadium_%02d.mesh", stadium);
    else std::snprintf(name, size_t(size), "stadium\\Stadium_%02d_Dark.mesh", stadium);
}

void CPlayGround::GetTileTextureName(int stadium, int weather, int daynight, char* name, int size)
{
    if (!name || size <= 0) return;
    std::snprintf(name, size_t(size), "stadium\\BGTile_%02d_%d.gtx", stadium, GetTileWeather(weather, daynight));
}

const char* CPlayGround::GetSkyTextureName(int weather, int daynight)
{
    if (daynight) return "skybox_Night.gtx";
    return weather == 0 ? "skybox.gtx" : "skybox_Dark.gtx";
}

uint32_t CPlayGround::GetTileCode(int stadium, int weather, int tile)
{
    if (stadium < 0 || stadium >= kStadiums || weather < 0 || weather >= kWeathers || tile < 0 || tile >= kTiles) return 0;
    return nTileIndex().code[stadium * kWeathers + weather][tile];
}

int CPlayGround::GetAdvertMode(int stadium)
{
    return stadium >= 0 && stadium < kStadiums ? kStadiumOPList[stadium][1] : kAdvertScrolling;
}

const GLTvec3D* CPlayGround::GetGrassVertices() const
{
    return m_pGrassList ? m_pGrassList->m_pPositions : nullptr;
}

const GLTvertexUV* CPlayGround::GetGrassUVs() const
{
    return m_pGrassList ? m_pGrassList->m_pUVs : nullptr;
}

int32_t CPlayGround::GetBoardV(int b) const
{
    if (b < 0 || b >= kBoards || !m_pAdvList[2 * b] || !m_pAdvList[2 * b]->m_pUVs) return 0;
    return m_pAdvList[2 * b]->m_pUVs[0].v;
}

// ---- loading ----

int CPlayGround::Initialize(CM3DDevice2* device, CGVCamera* camera, CM3DTextureManager* textures, int stadium,
                            WEATHERPARTIAL_TYPE weather, DAYNIGHT_TYPE daynight)
{
    Release();
    m_pDevice = device;
    m_pCamera = camera;
    m_pTextureManager = textures;
    m_pGame = GameApp();
    m_nStadium = stadium;
    m_eWeather = weather < 0 ? 0 : weather > 2 ? 2 : int(weather);
    m_eDayNight = daynight < 0 ? 0 : daynight > 1 ? 1 : int(daynight);
    if (!device) return 0;
    if (stadium < 0 || stadium >= kStadiums) {
        GV_LOG_ERROR("[CPlayGround] there is no stadium %d", stadium);
        return 0;
    }

    char name[64];
    GetStadiumMeshName(stadium, m_eWeather, m_eDayNight, name, sizeof name);
    m_pStadiumMesh = new CM3DXMesh;
    if (m_pStadiumMesh->Load(name, device, textures) != 0) {
        GV_LOG_ERROR("[CPlayGround] %s is missing or damaged", name);
        Release();
        return 0;
    }
    // Every texture of the stadium must be there, except the two team flags, which only a
    // match paints (elsewhere they show plain).
    for (int i = 0; i < m_pStadiumMesh->m_nMaterialCount; ++i) {
        const _M3DMaterial& m = m_pStadiumMesh->m_Materials[i];
        if (strncasecmp(m.szTextureName, "forPal", 6) == 0) continue;
        if (!m.pTexture || !m.pTexture->IsRead()) {
            GV_LOG_ERROR("[CPlayGround] %s needs the texture %s, which is not loaded", name, m.szTextureName);
            Release();
            return 0;
        }
    }

    if (!LabelScoreboard(m_pGame ? m_pGame->GetLanguageIndex() : 0)) {
        Release();
        return 0;
    }

    GetTileTextureName(stadium, m_eWeather, m_eDayNight, name, sizeof name);
    m_pTileTexture = new CM3DTexture2(name, false);
    if (!m_pTileTexture->IsRead()) {
        GV_LOG_ERROR("[CPlayGround] %s is missing or damaged", name);
        Release();
        return 0;
    }

    m_pCageMesh = new CM3DXMesh;
    if (m_pCageMesh->Load("Cage.mesh", device, textures) != 0) {
        GV_LOG_ERROR("[CPlayGround] Cage.mesh is missing or damaged");
        Release();
        return 0;
    }

    const char* sky = GetSkyTextureName(m_eWeather, m_eDayNight);
    m_pSkyTexture = new CM3DTexture2(sky, false);
    m_pSkyMesh = new CM3DXMesh;
    if (!m_pSkyTexture->IsRead() || m_pSkyMesh->Load("SkyBox.mesh", device, m_pSkyTexture) != 0) {
        GV_LOG_ERROR("[CPlayGround] the sky (SkyBox.mesh with %s) is missing or damaged", sky);
        Release();
        return 0;
    }

    // One of the three advert sheets, each as likely.
    const char* advert = Random(2) == 0 ? "Adv02.gtx" : (Random(1) == 0 ? "Adv00_noe.gtx" : "Adv01_noe.gtx");
    std::snprintf(m_szAdvertTexture, sizeof m_szAdvertTexture, "%s", advert);
    m_pAdvTexture = new CM3DTexture2(advert, false);
    if (!m_pAdvTexture->IsRead()) {
        GV_LOG_ERROR("[CPlayGround] %s is missing or damaged", advert);
        Release();
        return 0;
    }

    BuildPlayGround();
    BuildPlayGroundLine();
    BuildAdv();
    m_pWeatherCaster = new CWeatherCaster;
    m_pWeatherCaster->SeedRandom(XorShift32(m_uRandom));
    if (!m_pWeatherCaster->Initialize(device, camera, WEATHERPARTIAL_TYPE(m_eWeather))) {
        Release();
        return 0;
    }
    m_nAdvPhase = 0;
    m_nAdvCounter = 0;
    m_bLoaded = true;
    return 1;
}

bool CPlayGround::LabelScoreboard(int language)
{
    using namespace StadiumScoreboard;
    if (!m_pStadiumMesh || m_nStadium == kTrainingGround)
        return true;
    // The ground's texture B, whatever its light.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "stadium_%02dB", m_nStadium);
    CM3DTexture2* board = nullptr;
    for (int i = 0; i < m_pStadiumMesh->m_nMaterialCount && !board; ++i) {
        const _M3DMaterial& m = m_pStadiumMesh->m_Materials[i];
        if (m.pTexture && strncasecmp(m.szTextureName, prefix, std::strlen(prefix)) == 0)
            board = m.pTexture;
    }
    if (!board || !board->IsLoaded())
        return true;
    CMemoryStream sheet(kSheetName);
    GtxHeader h;
    std::vector<uint8_t> data;
    if (!CGtxFile::ReadHeader(sheet, h) || h.format != GTX_RGB || h.type != GTX_TYPE_565 || h.width != kSheetW ||
        h.height != kSheetH || !CGtxFile::ReadData(sheet, h, 1, data)) {
        GV_LOG_ERROR("[CPlayGround] %s is missing or damaged", kSheetName);
        return false;
    }
    const int shown = language >= 0 && language < kLanguages ? language : 0;
    const int top = LineTop(shown, m_eDayNight == DAYNIGHT_NIGHT);
    std::vector<uint8_t> line(size_t(kLineW) * kLineH * 2);
    for (int r = 0; r < kLineH; ++r)
        std::memcpy(&line[size_t(r) * kLineW * 2], &data[(size_t(top + r) * kSheetW) * 2], size_t(kLineW) * 2);
    if (board->WriteRect565(kLineX, kLineY, kLineW, kLineH, line.data()))
        m_nScoreboardLanguage = shown;
    return true;
}

void CPlayGround::BuildPlayGround()
{
    m_pGrassList = new CM3DXDisplayList;
    m_pGrassList->m_pPositions = new GLTvec3D[kTiles * 4];
    m_pGrassList->m_pUVs = new GLTvertexUV[kTiles * 4];
    m_pGrassList->m_pIndices = new uint16_t[kGrassIndices];
    m_pGrassList->m_nVertexCount = kTiles * 4;
    m_pGrassList->m_nIndexCount = kGrassIndices;
    m_pGrassList->m_nPrimitiveCount = kTiles * 2;
    m_pGrassList->m_nMode = 4;  // triangles
    const int block = GetTileWeather(m_eWeather, m_eDayNight);
    for (int r = 0; r < kTileRows; ++r)
        for (int c = 0; c < kTileColumns; ++c) {
            const int t = c + kTileColumns * r;
            const uint32_t code = GetTileCode(m_nStadium, block, t);
            const int x0 = kGrassLeft + kTileWidth * c, x1 = x0 + kTileWidth;
            const int z0 = kGrassTop + kTileDepth * r, z1 = z0 + kTileDepth;
            // A quarter of the sheet wide and half of it high, flipped by the mirror bits.
            int32_t u0 = int32_t(code & 3) * 16384, u1 = u0 + 16384;
            int32_t v0 = int32_t((code & 0xFFFF) >> 2) * 32768, v1 = v0 + 32768;
            if ((code >> 16) == 0x4000) std::swap(u0, u1);
            if ((code >> 16) == 0x2000) std::swap(v0, v1);
            GLTvec3D* p = m_pGrassList->m_pPositions + 4 * t;
            GLTvertexUV* uv = m_pGrassList->m_pUVs + 4 * t;
            p[0] = GLTvec3D(x0 << 4, 0, z0 << 4);
            p[1] = GLTvec3D(x1 << 4, 0, z0 << 4);
            p[2] = GLTvec3D(x1 << 4, 0, z1 << 4);
            p[3] = GLTvec3D(x0 << 4, 0, z1 << 4);
            uv[0] = GLTvertexUV{u0, v0};
            uv[1] = GLTvertexUV{u1, v0};
            uv[2] = GLTvertexUV{u1, v1};
            uv[3] = GLTvertexUV{u0, v1};
            // Facing up (counter-clockwise seen from above).
            const uint16_t b = uint16_t(4 * t);
            const uint16_t ix[6] = {b, uint16_t(b + 3), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 1)};
            std::memcpy(m_pGrassList->m_pIndices + 6 * t, ix, sizeof ix);
        }
}

void CPlayGround::BuildPlayGroundLine()
{
    const int L = kHalfLength, W = kHalfWidth;
    std::vector<std::vector<Point>> shapes;
    std::vector<bool> closed;
    shapes.push_back({{-L, -W}, {L, -W}, {L, W}, {-L, W}});
    closed.push_back(true);
    shapes.push_back({{0, -W}, {0, W}});
    closed.push_back(false);
    for (int s = -1; s <= 1; s += 2) {
        shapes.push_back({{s * L, -3152}, {s * 5760, -3152}, {s * 5760, 3152}, {s * L, 3152}});
        closed.push_back(false);
    }
    for (int s = -1; s <= 1; s += 2) {
        shapes.push_back({{s * L, -1424}, {s * 7504, -1424}, {s * 7504, 1424}, {s * L, 1424}});
        closed.push_back(false);
    }
    std::vector<Point> circle;
    for (int k = 0; k < 32; ++k) circle.push_back({1500 * Sin(k * 2048) / 4096, 1500 * Cos(k * 2048) / 4096});
    shapes.push_back(circle);
    closed.push_back(true);
    // The arcs outside the penalty areas start and end on the area's line.
    const int centre = 5760 + 1500 * Sin(5472) / 4096;
    for (int s = -1; s <= 1; s += 2) {
        std::vector<Point> arc;
        for (int k = 0; k <= 16; ++k) {
            const int a = 5472 + 1364 * k;
            arc.push_back({s * (centre - 1500 * Sin(a) / 4096), 1500 * Cos(a) / 4096});
        }
        shapes.push_back(arc);
        closed.push_back(false);
    }
    for (int i = 0; i < kMarkings; ++i) {
        std::vector<LineVertex> quads, lines;
        // Straight lines are lengthened to close their corners; the curves' pieces meet as they are.
        AddPolyline(shapes[size_t(i)], closed[size_t(i)], quads, lines, i < 6);
        m_pLineQuads[i] = MakeList(m_pDevice, M3DPT_QUADLIST, quads);
        m_pLines[i] = MakeList(m_pDevice, M3DPT_LINELIST, lines);
    }
    // The penalty spot, a diamond; the corner arc, a quarter turn into the pitch from its corner.
    m_pPenaltySpot = MakeList(m_pDevice, M3DPT_QUADLIST, {V(30, 0, 0), V(0, 0, -30), V(-30, 0, 0), V(0, 0, 30)});
    std::vector<Point> corner;
    for (int k = 0; k <= 8; ++k) corner.push_back({150 * Cos(k * 2048) / 4096, 150 * Sin(k * 2048) / 4096});
    std::vector<LineVertex> quads, lines;
    AddPolyline(corner, false, quads, lines, false);
    m_pCornerArc = MakeList(m_pDevice, M3DPT_QUADLIST, quads);
}

void CPlayGround::BuildAdv()
{
    for (int b = 0; b < kBoards; ++b) {
        const Board& p = kBoardPlace[b];
        for (int face = 0; face < 2; ++face) {
            // Five pairs along the board, each top then foot (so the strip winds towards its
            // viewer); the back face runs the other way with u reversed, so that it reads left to
            // right from behind.
            BoardVertex v[10];
            for (int k = 0; k <= 4; ++k) {
                const int along = face == 0 ? -kBoardHalf + kBoardSection * k : kBoardHalf - kBoardSection * k;
                const int x = p.x + p.rx * along, z = p.z + p.rz * along;
                const int16_t u = int16_t(kBoardSection * k);
                v[2 * k] = BoardVertex{{int16_t(x), int16_t(kBoardHeight), int16_t(z), u, 0}};
                v[2 * k + 1] = BoardVertex{{int16_t(x + p.fx * kBoardLean), 0, int16_t(z + p.fz * kBoardLean), u, 2048}};
            }
            CM3DXDisplayList* list = new CM3DXDisplayList;
            m_pDevice->BuildPrimitive(list, M3DPT_QUADSTRIP, 0, 4, M3DFMT_XYZ_UV, v);
            m_pAdvList[2 * b + face] = list;
        }
    }
}

// ---- drawing ----

void CPlayGround::ProfileBegin(const char* name)
{
    if (CProfile* p = m_pGame ? m_pGame->GetProfile() : nullptr) p->Begin(name);
}

void CPlayGround::ProfileEnd(const char* name)
{
    if (CProfile* p = m_pGame ? m_pGame->GetProfile() : nullptr) p->End(name);
}

void CPlayGround::DrawPlayGround(bool)
{
    if (!m_bLoaded) return;
    const int mode = m_pCamera ? m_pCamera->GetCameraMode() : CAMERAMODE_NONE;
    CM3DDevice2* d = m_pDevice;
    M3DState_SetWhite();
    M3DState_ModulateTexture();
    // The closed ground is seen from inside its roof in the walk-on and the replays.
    const bool noCull = m_nStadium == 12 && (mode == CAMERAMODE_ENTRANCE || mode == CAMERAMODE_REPLAY);
    d->SetRenderState(M3DRS_CULLMODE, noCull ? 0 : 2);
    d->SetRenderState(M3DRS_ZENABLE, 0);

    ProfileBegin("Render Skybox");
    if (mode != CAMERAMODE_GAME) {
        const M3DXVector3 scale(6000, 6000, 6000);
        d->PushAndScale(&scale);
        m_pSkyMesh->DrawDisplayList();
        d->PopMatrix(1);
    }
    ProfileEnd("Render Skybox");

    ProfileBegin("Render Stadium");
    d->SetRenderState(M3DRS_ZENABLE, 1);
    const M3DXVector3 lower(0, m_nStadium == 5 ? -80 : -20, 0);
    d->PushAndTranslate(&lower);
    m_pStadiumMesh->DrawDisplayList();
    d->PopMatrix(1);
    ProfileEnd("Render Stadium");

    ProfileBegin("Render Playground");
    const M3DXVector3 grass(0, m_nStadium == 8 ? -40 : -30, 0);
    d->PushAndTranslate(&grass);
    d->SetTexture(0, m_pTileTexture);
    d->DrawDisplayList(m_pGrassList);
    d->PopMatrix(1);
    ProfileEnd("Render Playground");

    ProfileBegin("Render Playground Lines");
    d->SetRenderState(M3DRS_CULLMODE, 0);
    d->SetTexture(0, nullptr);
    M3DState_SetColour(51118, 61604, 51118, 65536);
    for (CM3DXDisplayList* l : m_pLineQuads) d->DrawDisplayList(l);
    for (CM3DXDisplayList* l : m_pLines) d->DrawDisplayList(l);
    for (int s = -1; s <= 1; s += 2) {
        const M3DXVector3 spot(s * 6496, 0, 0);
        d->PushAndTranslate(&spot);
        d->DrawDisplayList(m_pPenaltySpot);
        d->PopMatrix(1);
    }
    static const int kCorner[4][3] = {{-kHalfLength, -kHalfWidth, 0},
                                      {-kHalfLength, kHalfWidth, 16384},
                                      {kHalfLength, -kHalfWidth, -16384},
                                      {kHalfLength, kHalfWidth, 32768}};
    for (const auto& c : kCorner) {
        const M3DXVector3 at(c[0], 0, c[1]);
        d->PushAndTranslate(&at);
        d->PushAndRotateY(c[2]);
        d->DrawDisplayList(m_pCornerArc);
        d->PopMatrix(2);
    }
    M3DState_SetWhite();
    d->SetRenderState(M3DRS_CULLMODE, 2);
    ProfileEnd("Render Playground Lines");
}

void CPlayGround::DrawPlayGround_Step2()
{
    if (!m_bLoaded || !m_pWeatherCaster) return;
    m_pWeatherCaster->UpdateWeatherPartial();
}

void CPlayGround::DrawAdverts(bool all)
{
    const int mode = m_pCamera ? m_pCamera->GetCameraMode() : CAMERAMODE_NONE;
    const M3DXVector3 eye = m_pCamera ? m_pCamera->GetEye() : M3DXVector3(0, 1 << 20, 0);
    const bool fading = GetAdvertMode(m_nStadium) == kAdvertFading;
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 2);
    M3DState_SetWhite();
    m_pDevice->SetTexture(0, m_pAdvTexture);
    if (fading) {
        const int away = m_nAdvCounter > 20 ? m_nAdvCounter - 20 : 20 - m_nAdvCounter;
        M3DState_MixTextureWithColour(away * 65536 / 20);
    }
    m_nBoardsDrawn = 0;
    for (int b = 0; b < kBoards; ++b) {
        if (b < 6 && !all) {
            const int64_t dx = eye.x - kBoardPlace[b].x, dy = eye.y, dz = eye.z - kBoardPlace[b].z;
            if (dx * dx + dy * dy + dz * dz <= kBoardNear * kBoardNear) continue;
        }
        m_pDevice->DrawDisplayList(m_pAdvList[2 * b]);
        m_pDevice->DrawDisplayList(m_pAdvList[2 * b + 1]);
        m_nBoardsDrawn |= 1u << b;
    }
    if (fading) M3DState_ModulateTexture();
    m_pDevice->SetTexture(0, nullptr);

    // Move the adverts on.
    auto shift = [this](int32_t dv) {
        for (CM3DXDisplayList* l : m_pAdvList)
            for (int i = 0; l && l->m_pUVs && i < l->m_nVertexCount; ++i) l->m_pUVs[i].v += dv;
    };
    if (!fading) {
        // Each advert slides into place over 32 frames and stays for 240.
        if (m_nAdvCounter == 0) {
            shift(65536 / 64);
            m_nAdvPhase += 65536 / 64;
            if (m_nAdvPhase >= 32768) {
                m_nAdvPhase = 0;
                m_nAdvCounter = 240;
            }
        } else if (mode != CAMERAMODE_REPLAY) {
            --m_nAdvCounter;
        }
    } else {
        // Each advert stays 50 frames, then fades to white and back over 40, the next one
        // appearing at white.
        if (m_nAdvCounter == 20) shift(32768 + 1);
        if (m_nAdvPhase == 0 && m_nAdvCounter > 0) --m_nAdvCounter;
        if (m_nAdvCounter == 0 || m_nAdvCounter == 40) {
            if (++m_nAdvPhase >= 50) {
                m_nAdvPhase = 0;
                m_nAdvCounter = 40;
            }
        }
    }
}

void CPlayGround::DrawPlayGround_Step3(bool all)
{
    if (!m_bLoaded) return;
    ProfileBegin("Render ADV");
    DrawAdverts(all);
    ProfileEnd("Render ADV");

    ProfileBegin("Render Cage");
    CM3DDevice2* d = m_pDevice;
    d->SetRenderState(M3DRS_CULLMODE, 0);
    M3DState_SetColour(58982, 58982, 58982, 65536);
    const M3DXVector3 scale(4500, 4500, 4500);
    for (int s = -1; s <= 1; s += 2) {
        const M3DXVector3 at(s * 8463, 0, 0);
        d->PushAndTranslate(&at);
        d->PushAndRotateY(s < 0 ? 32768 : 0);
        d->PushAndScale(&scale);
        m_pCageMesh->DrawDisplayList();
        d->PopMatrix(3);
    }
    M3DState_SetWhite();
    d->SetRenderState(M3DRS_CULLMODE, 2);
    ProfileEnd("Render Cage");
}
