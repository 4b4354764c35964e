#pragma once
// CPlayerPreviewPanel: the player panel that the line-up screens embed (and, later, the career
// screens): a walking 3D model of the player in his side's kit with his own skin, hair and boots,
// his eight-axis rating chart, and three pages of information: the profile (shown beside the
// model), fourteen ratings, then eight more with his special skills. The 22 ratings are derived
// from the nine ability bytes, height, weight and age of the player record.
//
// A screen owns one panel: LoadModel once, Enter and Exit with the screen (the side's kit images
// and the hair meshes live between them), SetPlayer whenever the player under the cursor changes
// (the dressed texture and the chart are rebuilt), Tick once a frame (the walk), DrawPage and
// DrawChart from its DrawItems and DrawModel from its Draw3D.

#include "screens/menu/Octagon.h"

#include <cstdint>
#include <memory>
#include <string>

class CFont;
class CGraphics;
class CImage;
class CMutableImage;
class CM3DTexture2;
class CM3DXAnimationController;
class CM3DXAnimationSet;
class CM3DXMesh;
class CM3DXSkinMesh;
class IScreensApp;
struct _PlayerDataBase;

class CPlayerPreviewPanel {
public:
    static constexpr int kRatings = 22;
    // Ratings on the first page (0..13) and on the second (14..21).
    static constexpr int kFirstPageRatings = 14;
    static constexpr int kPages = 3;
    static constexpr int kTextureSize = 256;
    // Texts: the first rating's label, the first skill's, the first play style's.
    static constexpr int kRatingLabelText = 1182;
    static constexpr int kSkillText = 259;
    static constexpr int kSkills = 9;
    static constexpr int kPlayStyleText = 1277;
    static constexpr int kPlayStyles = 5;

    explicit CPlayerPreviewPanel(IScreensApp* game);
    ~CPlayerPreviewPanel();
    CPlayerPreviewPanel(const CPlayerPreviewPanel&) = delete;
    CPlayerPreviewPanel& operator=(const CPlayerPreviewPanel&) = delete;

    // ---- the ratings (no drawing) --------------------------------------------------------------
    // Rating n (0..21) of a player; keeper is bit 0 of his own position flags. 0 for n outside.
    static int DerivedRating(const _PlayerDataBase& r, int n);
    // The chart's eight axis values from upper left clockwise.
    static void ChartRatings(const _PlayerDataBase& r, int out[8]);
    // The model's uniform scale, in 1/4096, from a height in cm.
    static int ModelScaleFactor(int height);
    // The text of a play style, of a foot (0 right, 1 left, else both) and the label of a detail
    // position flag (-1 when the flag has none).
    static int PlayStyleText(int style);
    static int FootText(int foot);
    static int PositionText(int flag);
    // The colour of a detail position's line: keeper, defence, midfield, attack (the panel border
    // for none).
    static uint32_t PositionColour(int flag);
    // A list row's position badge: a 30 x h box at (x, y) in the colour of the line, the
    // position's label on it.
    static void DrawPositionBadge(CGraphics* g, CFont* font, int flag, int x, int y, int h);
    // A rating's colour on the light panel.
    static uint32_t RatingColour(int value);
    // The short names of a player chart's eight axes around its middle (cx, cy): the abilities
    // ChartRatings gives, not the team chart's.
    static void DrawChartLabels(CGraphics* g, CFont* font, int cx, int cy);

    // ---- the model and its texture -------------------------------------------------------------
    // Loads the model, its walk and the skin layer once; false (with the file named in the log)
    // when one is missing, and the panel then draws no model.
    bool LoadModel();
    // A screen's entry: the side's kit images of that team id (database id) and kit (0 A, 1 B),
    // and the hair meshes. Exit frees them.
    void Enter(int teamId, int kit);
    void Exit();
    // The player shown (null none) and whether he wears the keeper's kit; rebuilds the texture
    // and the chart.
    void SetPlayer(const _PlayerDataBase* r, bool keeperKit);
    const _PlayerDataBase* GetPlayer() const { return m_pPlayer; }
    void Tick() { ++m_nFrame; }
    // The career's hero designer shows the model as it is being made: turned by the player (in
    // 1/65536 turns added to the usual facing), widened or narrowed by his weight (percent), and
    // in boots chosen on the screen (-1: the boots the player's record gives). Set before SetPlayer.
    void SetTurn(int turn) { m_nTurn = turn; }
    void SetWidthPercent(int percent) { m_nWidthPercent = percent; }
    void SetBoots(int style) { m_nBoots = style; }
    // The chart of ratings the screen holds itself (the career hero's), after SetPlayer.
    void SetChart(int ratings[8]) { m_Chart.Init(ratings); }
    // Instead of the walk the model plays `once` a single time and then `loop` over and over (the
    // player who has lost a competition: angry, then dejected). Set before LoadModel.
    void SetActs(const char* once, const char* loop);
    // Frames the single act lasts (0 without one or before the model is loaded).
    int GetOnceFrames() const;
    // The model's clock in frames since its act began; Tick adds one.
    void SetFrame(int frame) { m_nFrame = frame; }
    int GetFrame() const { return m_nFrame; }
    // Whether the last drawn frame showed the looping act (false during the single act and the walk).
    bool IsLooping() const { return m_pBound && m_pBound == m_pController && m_pOnce; }
    // Without the hair meshes (the hair layer of the texture stays). Set before Enter.
    void SetHairMeshes(bool on) { m_bHairMeshes = on; }
    // The boots laid over the kit instead of under it.
    void SetBootsOverKit(bool over) { m_bBootsOverKit = over; }
    void ResetScrolls() { m_nSkillScroll = 0; m_nPosScroll = 0; }
    bool HasModel() const { return m_pMesh != nullptr; }
    bool HasTexture() const { return m_pTexture != nullptr; }
    // The composed 256 x 256 RGB565 texture pixels of the player shown (null before SetPlayer).
    const uint16_t* GetComposedPixels() const;

    // ---- drawing ---------------------------------------------------------------------------------
    // The chart in its box (x, y, w, h).
    void DrawChart(CGraphics* g, int x, int y, int w, int h) const;
    // A page (0 profile, 1 and 2 ratings) in the box (x, y, w, h); beside the ratings, the values
    // of another player (the first pick of a swap), when given.
    void DrawPage(CGraphics* g, int page, int x, int y, int w, int h, const _PlayerDataBase* compare);
    // The model inside the screen box (x, y, w, h) of the 480 x 320 screen.
    void DrawModel(CGraphics* g, int x, int y, int w, int h);

    const COctagon& GetChart() const { return m_Chart; }

private:
    void ReleaseTexture();
    CFont* Font(int i) const;
    void DrawRatingLine(CGraphics* g, int n, int value, int compare, int x, int y, int w);

    IScreensApp* m_pGame;
    const _PlayerDataBase* m_pPlayer;
    COctagon m_Chart;
    int m_nFrame;
    int m_nSkillScroll;
    int m_nPosScroll;
    int m_nTurn = 0;
    int m_nWidthPercent = 100;
    int m_nBoots = -1;
    // The model, its walk and the hair meshes.
    CM3DXSkinMesh* m_pMesh;
    CM3DXAnimationController* m_pController;
    CM3DXAnimationSet* m_pWalk;
    // The acts played instead of the walk (m_pWalk then holds the looping one), and the
    // controller the mesh is bound to now.
    std::string m_OnceAct, m_LoopAct;
    CM3DXAnimationController* m_pOnceController = nullptr;
    CM3DXAnimationSet* m_pOnce = nullptr;
    CM3DXAnimationController* m_pBound = nullptr;
    bool m_bBootsOverKit = false;
    bool m_bHairMeshes = true;
    CM3DXMesh* m_pHair[3];
    // The side's kits, the composed picture and the texture made of it.
    std::unique_ptr<CImage> m_pKit;
    std::unique_ptr<CImage> m_pKeeperKit;
    std::unique_ptr<CMutableImage> m_pCompose;
    CM3DTexture2* m_pTexture;
};
