#pragma once
// CTeamSelectionMenu (menu 4): the two sides of a single match, one after the other: first the
// side the player controls, then the computer's. A carousel of flags browses the teams of an area
// (national teams in areas 0..4, clubs in 5..13), a wheel of areas beside it; the panel shows the
// browsed team's flag, name, stars, style, region and rating chart, and its kit turns beside the
// chart (the first side's smaller one beside it while the second is chosen). The second choice starts a
// shoot-out at once in factory mode 2 and otherwise goes on to the stadium screen.
//
// Keys: left and right browse the teams, up and down the areas, Return chooses, Escape steps back.
// Taps: the arrows beside the carousel and the wheel, the two tabs, the chosen flag and the command
// buttons. Drags: the carousel follows the finger a team per flag's width (a quick swipe runs on
// three teams), the area wheel an area per 22 px (a quick swipe three areas).

#include "screens/menu/Menu.h"
#include "screens/menu/MenuModels.h"

class CM3DTexture2;
struct TeamValue;

class CTeamSelectionMenu : public CMenu {
public:
    static constexpr int kAreas = 14;

    // The carousel's flag pitch and the drag's steps.
    static constexpr int kFlagPitch = 64;
    // The carousel's middle flag is centred here; a flag's width; the flags each side a tap reaches.
    static constexpr int kCarouselMiddleX = 276, kFlagW = 48, kCarouselSide = 2;
    static constexpr int kAreaStep = 22;

    explicit CTeamSelectionMenu(CMenuFactory* factory);
    ~CTeamSelectionMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    // The carousel's flag at a point: its place from the middle one (0 for the middle one, for a
    // point between flags, on an arrow or outside).
    int CarouselFlagAt(int x, int y) const;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;
    void OnKeyBack() override;

    virtual void InitTeamInformation();
    TeamValue& GetCurTeamValue();
    TeamValue& GetMyTeamValue();
    TeamValue& GetOtherTeamValue();

    // The team of an area and index (the index wraps within the area) with the extra teams
    // unlocked to a level 0..3; -1 for an area outside 0..13.
    static int TeamOfAreaIndex(int area, int& index, int unlock);
    // The area and index of a team id; area 0, index 0 for an id in no area.
    static void AreaIndexOfTeam(int team, int unlock, int& area, int& index);
    static int AreaCount(int area, int unlock);
    static int DefaultIndex(int area);

    int GetSelectStep() const { return m_nSelectStep; }
    bool IsClubs() const { return m_bClubs != 0; }
    int GetCurTeamIndex();
    int GetFlagOffset() const { return m_nFlagOffset; }
    int GetAreaOffset() const { return m_nAreaOffset; }
    bool IsFlinging() const { return m_bFling; }
    // The kit textures shown: [0] the browsed team (first step) or the first side's, [1] the
    // browsed team while the second side is chosen; and the team each was made for (-1 none).
    CM3DTexture2* GetKitTexture(int i) const { return m_pStripTexture[i & 1]; }
    int GetKitTeam(int i) const { return m_nStripTeam[i & 1]; }
    bool HasStripMesh() const { return m_Strip.HasMesh(); }

    // The kits' places (16.16, the view of MenuModels): strip 0 the larger, right of the panel;
    // strip 1 the first side's, smaller, on the left. Their scales.
    static const int32_t kStripPosition[2][3];
    static const int32_t kStripScale[2];

    // The process-wide latch of the carousel drag: 0, or +1 / -1 once the drag has stepped to the
    // previous / next team.
    static int g_bIsChangeFlag;

protected:
    // The caption of the side being chosen (the multiplayer screen names the slot it drives).
    virtual int SideLabelText() const;
    void BuildStripTexture();
    void FreeStripTextures();
    int Unlock() const;

private:
    void UpdateTouchTeamPage();
    void UpdateTouchFlying();
    void UpdateTeamValueByArea(TeamValue& v);
    void UpdateCurrentTeamSelection(int area);
    void DrawPanel(CGraphics* g, TeamValue& v, int x, int y, bool small);

protected:

    int m_nSelectStep = 0;
    int m_bClubs = 0;
    int m_nSubclassWord = 0;
    int m_nLabelZoom = 0;
    int m_bSelectSound = 0;
    CStripPreview m_Strip;
    CM3DTexture2* m_pStripTexture[2] = {};
    int m_nStripTeam[2] = {};
    int m_nStripAngle = 0;
    // The drag: offsets of the carousel and the wheel in pixels, the finger, where it went down
    // and the anchor the offsets count from, frames moved, the axis (1 carousel, 0 wheel), and
    // the fling (direction toward negative x or y, steps left).
    int m_nFlagOffset = 0, m_nAreaOffset = 0;
    bool m_bFingerDown = false;
    int m_nAnchorX = 0, m_nAnchorY = 0, m_nDownX = 0, m_nDownY = 0;
    int m_nMovedFrames = 0;
    int m_nDragAxis = 0;
    bool m_bFling = false, m_bFlingNegative = false;
    int m_nFlingSteps = 0;
};
