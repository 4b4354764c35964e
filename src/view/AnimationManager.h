#pragma once
// The match renderer: the animation store of the match (actions, key frames, replay ring, nets)
// with the drawing of the scene on top. The application hands one to the AI manager before its
// set-up steps, so the match it runs is drawn; a headless match runs with a plain store.
// AnimationManager.cpp holds the models, the staged loading and the drawing of players, ball,
// shadows, referee and nets; AnimationManagerMarkers.cpp the markers and effects (the player's
// marker and arrow, the free-kick circle, the offside strip, corner flags, slide traces, team
// flags); AnimationManagerKits.cpp the kit textures of the 22 players.
//
// Drawing never writes the match's records: what the renderer keeps from frame to frame (what is
// on screen, the hair's swing, the slide marks) lives here, so a match plays the same with or
// without it.

#include "engine/m3d/M3DXVector.h"
#include "match/AnimationStore.h"

#include <cstdint>
#include <memory>

class ASprite;
class CGraphics;
class CImage;
struct _NewMatchInfo;
class CM3DTexture2;
class CM3DXAnimationController;
class CM3DXAnimationSet;
class CM3DXDisplayList;
class CM3DXMesh;
class CM3DXSkinMesh;

// Where the visibility pass saw a point: in range (in front of the camera, not too far), its
// screen position and depth, and the outside-screen bits (M3DVIS_*).
struct SVisibility {
    int32_t inRange = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t depth = 0;
    uint32_t outside = 0;
    bool OnScreen() const { return inRange != 0 && outside == 0; }
};

class CAnimationManager : public CAnimationStore {
public:
    // Loader steps: 0 release, 1 player and hair models, 2 nothing, 3 kits, 4 referee and ball,
    // 5 shadows, markers and props, 6 the nets set moving, then the key-frame cache, two actions
    // a step.
    static constexpr int kFirstCacheStep = 7;
    static constexpr int kCachedActions = 40;
    // What LoadMeshAndTexture returns when a file the match cannot be drawn without is missing or
    // damaged (GetLoadFailure names it).
    static constexpr int kLoadFailed = int(0x80070002);

    // Slide marks kept on the pitch at once.
    static constexpr int kSlideTraces = 16;
    // A mark fades over this many frames and its slot is free again after kTraceFreeFrames.
    static constexpr int kTraceFadeFrames = 200;
    static constexpr int kTraceFreeFrames = 350;

    // The drawing state of one slide tackle seen this frame: its visibility, render position,
    // animation time, facing and action (90 or 91).
    struct SSlideTrace {
        SVisibility vis;
        int32_t x = 0, y = 0, z = 0;
        int32_t time = 0;
        int32_t facing = 0;
        int32_t action = 0;
    };
    // A mark kept on the pitch: the last state of the slide, whose side and place made it
    // (team x 65536 + place, -1 a free slot), the frame it was last seen and its age in frames.
    struct SSlideTraceKeeper {
        SSlideTrace trace;
        int32_t finished = 0;
        int32_t owner = 0;
        int32_t lastFrame = 0;
        int32_t age = 0;
    };

    // What the last drawn frame drew, for tests and the benchmark.
    struct SFrameStats {
        int players = 0;
        int shadows = 0;
        int referee = 0;
        int ball = 0;
        int nets = 0;
        int cornerFlags = 0;
        int traces = 0;
        int marker = 0;
        int freeKickCircle = 0;
        int offsideLine = 0;
    };

    CAnimationManager();
    ~CAnimationManager() override;

    // ---- loading (AnimationManager.cpp) ----
    int LoadMeshAndTexture(CM3DTextureManager* textures) override;
    // The file the loader could not load, null while nothing failed.
    const char* GetLoadFailure() const { return m_szLoadFailure[0] ? m_szLoadFailure : nullptr; }
    int GetLoadStep() const { return m_nLoadStep; }
    // Deletes every model, texture and display list of the loader and the kit textures.
    void ReleaseMeshAndTex();
    bool IsLoaded() const { return m_bLoaded; }
    // Whether the packs hold a file of that name (the loader's files must all be there).
    static bool IsResourcePresent(const char* name);

    // ---- drawing ----
    void RenderAll(int) override;
    void RenderReplayAll() override;
    void SetRefereeCardType(int type) override;
    const SVisibility& GetPlayerVisibility(int i) const { return m_PlayerVis[i >= 0 && i < kBoundPlayers ? i : 0]; }
    const SVisibility& GetBallVisibility() const { return m_BallVis; }
    bool IsBallNear() const { return m_bBallNear; }
    const SFrameStats& GetFrameStats() const { return m_Stats; }
    // The hair's swing of a bound player (angle, speed).
    int GetHairSwing(int i) const { return i >= 0 && i < kBoundPlayers ? m_HairSwing[i][0] : 0; }

    // ---- markers and effects (AnimationManagerMarkers.cpp) ----
    void RenderOffsideLine() override;
    void RenderFreeKickCircle() override;
    void RenderCornerFlag();
    void RenderAllSlideTrace();
    void UpdateAllSlideTrace();
    // The two sides' flags into the stadium's "forPal.gtx" and "forPal2.gtx".
    void InitializeTeamFlag(CM3DTextureManager* textures);
    // The marker under the player the local human controls and the arrow of his stick.
    void DrawPlayerArrow(CPlayer* player);
    const SSlideTraceKeeper& GetKeptTrace(int i) const { return m_TraceKeeper[i >= 0 && i < kSlideTraces ? i : 0]; }
    int GetLiveTraceCount() const { return m_nLiveTraces; }
    const SVisibility& GetCornerVisibility(int i) const { return m_CornerVis[i & 3]; }
    // The sheet cell of a team's flag byte: which sheet (0 "flag_all.gtx", 1 "cup_all.gtx") and cell.
    static void GetTeamFlagCell(int flagByte, int* sheet, int* cell);

    // ---- kits (AnimationManagerKits.cpp) ----
    // The 22 kit textures: each player's 256 x 256 sheet composed in software from his side's
    // strip (or the keeper kit for the keeper), his skin, hair and boots and his number. The
    // sheet's layout is the player model's: the kit at (0, 0), boots at (180, 0), skin then
    // hair at (180, 49), the number centred at (144, 106) on the back of the shirt.
    static constexpr int kKitSheetSize = 256;
    // The kinds of picture a player's sheet is composed of: paletted (skin), paletted with magenta
    // let through (hair), true colour (boots, kits).
    enum class KitLayer { Indexed, Keyed, TrueColour };
    // One picture of a player's sheet; null, with the file named in the log, when it is missing or
    // not that kind of image (a layer is no bigger than the sheet, other pictures may be).
    static std::unique_ptr<CImage> LoadKitLayer(const char* name, KitLayer kind, bool layer = true);
    static constexpr int kKeeperKits = 6;
    static constexpr int kNumberFrames = 26;  // per number colour
    static constexpr int kNumberX = 144;
    static constexpr int kNumberY = 106;

    // The pictures every sheet draws from (owned by whoever loaded them).
    struct KitLayers {
        CImage* skin[3] = {};   // by skin tone: "Texture\Texture_SkinHair1.gtx" to 3
        CImage* hair[4] = {};   // by hair colour: "Texture_SkinHair_0.gtx" to 3, transparent round the hair
        CImage* boots[5] = {};  // by boot style: "Texture\Texture_Shoe1.gtx" to 5
        int skinWidth = 0, skinHeight = 0;  // the size skin and hair are copied in (of the first skin)
        ASprite* numbers = nullptr;  // "number_10": 26 frames a colour, frame = colour x 26 + squad slot
    };
    // What one player wears of them.
    struct KitWearer {
        int skinTone = 0;    // 0..2; 3 and above draw no skin
        int hairColour = 0;  // 0..3; 4 and above draw no hair
        int hairStyle = 0;   // 2 (a shaven head) draws no hair
        int bootStyle = 0;   // 0..4; another value takes boots 0
        int squadSlot = 0;   // the number worn is frame colour x 26 + this; outside 0..25 none
    };
    // Draws one player's layers over the sheet in order: skin, hair, boots, the kit (strip or
    // keeper kit) and the number. Nothing is cleared: each layer covers the last player's.
    static void ComposeKitSheet(CGraphics& g, const KitLayers& layers, CImage* kit, int numberColour,
                                const KitWearer& wearer);
    // "Texture\Texture_%03d_%c.gtx" of a team's kit number and kit choice (0 kit A, 1 kit B; any
    // other choice, such as the 65535 of an unset one, takes kit A) into name (size bytes,
    // always terminated); 1, or 0 when it does not fit.
    static int MakeStripName(int kitNumber, int kitChoice, char* name, int size);
    // A side's number colour from "PlayerNumber.bin": byte 3 + kit number, its low four bits for
    // kit A, the high four for the other kit (an unknown choice wears kit A); -1 when the table
    // has no byte for the kit number.
    static int NumberColour(const uint8_t* table, int length, int kitNumber, int kitChoice);
    // The keeper kits of both sides: a set-up value of 0..5 stands; any other (65535, unset)
    // is drawn from a generator seeded with the set-up itself, so the same set-up always gives
    // the same kits, avoiding keeper kits whose shirt is close to either side's (0xRRGGBB
    // shirt colours; keeperShirt may be null) and never giving both sides the same one. When a
    // kit was drawn both choices are written back into the set-up, so rebuilds and replays keep
    // them.
    static void ChooseKeeperKits(_NewMatchInfo& setup, const uint32_t outfieldShirt[2], const uint32_t* keeperShirt);

    // (Re)builds the 22 kit textures from the sides' kits, the players' skin, hair and boots and
    // their numbers. 1, or 0 when a kit image is missing or damaged (the file is named in the
    // log; the players are then left without kit textures and the match must not be drawn).
    int BuildKitTextures();
    void BuildPlayerTexture() override { BuildKitTextures(); }
    // The strip texture name of a side ("Texture\Texture_%03d_%c.gtx") into name (size bytes,
    // always terminated); 1, or 0 when it does not fit or there is no such side.
    int GetPlayerStripName(int side, char* name, int size) const;
    // Bound player i's kit texture; null before a build or after a failed one.
    CM3DTexture2* GetKitTexture(int i) const { return i >= 0 && i < kBoundPlayers ? m_pKitTexture[i] : nullptr; }
    void ReleaseKitTextures();

private:
    // ---- loading ----
    // Records the first failure; false so that callers can return it.
    bool Fail(const char* file);
    bool LoadPlayerModels(CM3DTextureManager* textures);
    bool LoadRefereeAndBall(CM3DTextureManager* textures);
    bool LoadShadowsAndProps(CM3DTextureManager* textures);
    bool LoadMarkersAndProps(CM3DTextureManager* textures);
    void CacheKeyFrames(int firstAction, int count);
    void BuildCardQuad();
    // A plain kit per side from the team's record, for a pack that carries no kit art.
    void BuildPlainKits();
    CM3DTexture2* KitOf(int i) const;

    // ---- drawing ----
    void UpdateVisibility(bool replay);
    void DrawBallShadow(int scale);
    void DrawBall(int scale);
    void DrawPlayerShadow(int i, CPlayer* player, const _ReplayInfo_OneFrame* replay);
    void DrawRefereeShadow();
    void DrawPlayer(int i, CPlayer* player, bool force);
    void DrawReferee();
    void DrawNets(bool simulate);
    void LightOn(bool replay);
    // The keeper's shadow offset in a save (render units, height 0).
    M3DXVector3 KeeperShadowOffset(CPlayer* keeper, const _ReplayInfo_OneFrame* replay, int i) const;
    int CameraMode() const;
    int MatchState() const;

    // ---- markers (AnimationManagerMarkers.cpp) ----
    void DrawSlideTrace(const SSlideTrace& t, int age);
    int CurrentTraceFrame() const;

    // Models, textures and lists of the loader.
    CM3DXSkinMesh* m_pPlayerMesh[2] = {};
    CM3DXMesh* m_pHairMesh[3] = {};
    CM3DXMesh* m_pBallMesh = nullptr;
    CM3DTexture2* m_pBallTexture = nullptr;
    CM3DTexture2* m_pRefereeTexture = nullptr;
    CM3DXDisplayList* m_pCardQuad = nullptr;
    CM3DXDisplayList* m_pPlayerShadowQuad = nullptr;
    CM3DXDisplayList* m_pBallShadowQuad = nullptr;
    CM3DTexture2* m_pPlayerShadowTexture = nullptr;
    CM3DTexture2* m_pBallShadowTexture = nullptr;
    CM3DTexture2* m_pMarkerTexture = nullptr;
    CM3DXDisplayList* m_pMarkerQuad = nullptr;
    CM3DTexture2* m_pArrowTexture = nullptr;
    CM3DXDisplayList* m_pArrowQuad = nullptr;
    CM3DXDisplayList* m_pOffsideStrip = nullptr;
    // Corner flags: the cloth's animation with its own controller, the pole and the cloth.
    CM3DXAnimationController* m_pFlagController = nullptr;
    CM3DXAnimationSet* m_pFlagAnimation = nullptr;
    CM3DXMesh* m_pFlagPole = nullptr;
    CM3DXSkinMesh* m_pFlagCloth = nullptr;
    CM3DTexture2* m_pFlagTexture = nullptr;
    int m_nFlagTime = 0;
    int m_nFlagPeriod = 0;
    // Slide marks: the clods' animation with its own controller, their mesh, the mark's texture
    // and quad.
    CM3DXAnimationController* m_pTraceController = nullptr;
    CM3DXAnimationSet* m_pTraceAnimation = nullptr;
    int m_nTracePeriod = 0;
    CM3DXSkinMesh* m_pTraceMesh = nullptr;
    CM3DTexture2* m_pTraceTexture = nullptr;
    CM3DXDisplayList* m_pTraceQuad = nullptr;
    // Plain kits, one per side and one per keeper.
    CM3DTexture2* m_pPlainKit[4] = {};

    int m_nLoadStep = 0;
    bool m_bLoaded = false;
    char m_szLoadFailure[64] = {};
    int m_nCardType = 0;

    // Per frame.
    SVisibility m_PlayerVis[kBoundPlayers] = {};
    SVisibility m_RefereeVis = {};
    SVisibility m_BallVis = {};
    bool m_bBallNear = false;
    SVisibility m_CornerVis[4] = {};
    SVisibility m_GoalVis[4] = {};
    int m_HairSwing[kBoundPlayers][2] = {};
    int m_nMarkerFrame = 0;
    SFrameStats m_Stats = {};

    SSlideTrace m_LiveTrace[kSlideTraces] = {};
    int m_nLiveTraces = 0;
    SSlideTraceKeeper m_TraceKeeper[kSlideTraces] = {};

    CM3DTexture2* m_pKitTexture[kBoundPlayers] = {};
};
