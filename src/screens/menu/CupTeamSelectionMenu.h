#pragma once
// CCupTeamSelectionMenu (menu 16): the one-team picker of every flow but the two-sided friendly:
// the player's team of a new cup or league, the club of a new manager career or online league
// season, the team for training, the club a manager buys from, a hero's nationality and move,
// and the team of each editing step of the team editor (its flow modes 36 to 49).
// The factory mode tells the flow. The browser is the team selection's (a carousel of flags over
// a wheel of areas), limited to the competition's own pages; the champions cup and the manager
// career browse a matrix of leagues instead. The chosen team's kit turns beside its panel, as on
// the team selection. A refused purchase shows a one-button message.
//
// Keys: left and right browse the teams, up and down the areas, Return chooses, Escape goes back.
// The finger drags the carousel (the neighbouring team is taken past 10 pixels, and one more every
// flag further) and the wheel (an area every 45 pixels); a quick swipe runs three teams or areas on.

#include "screens/menu/DragFling.h"
#include "screens/menu/Menu.h"
#include "screens/menu/MenuModels.h"

class CM3DTexture2;
class CTeamMatrix;
struct TeamValue;

class CCupTeamSelectionMenu : public CMenu {
public:
    explicit CCupTeamSelectionMenu(CMenuFactory* factory);
    ~CCupTeamSelectionMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateKeypad() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;
    void OnKeyBack() override;
    bool IsAreaFocusable(int area) const override;

    virtual TeamValue& GetCurTeamValue();

    // The team the screen would choose now: the matrix's when there is one, else the browsed one.
    int GetChosenTeam();
    bool IsClubs() const { return m_bClubs != 0; }
    bool IsMessageUp() const { return m_bMessage != 0; }
    int GetFirstArea() const { return m_nFirstArea; }
    int GetLastArea() const { return m_nLastArea; }
    CTeamMatrix* GetMatrix() const { return m_pTeamMatrix; }
    // The kit shown and the team it was made for (-1 none).
    CM3DTexture2* GetKitTexture() const { return m_pStripTexture; }
    int GetKitTeam() const { return m_nStripTeam; }
    bool HasStripMesh() const { return m_Strip.HasMesh(); }
    // How far the carousel and the wheel are drawn shifted by a drag or a fling.
    int GetFlagOffset() const { return m_Carousel.Offset(); }
    int GetAreaOffset() const { return m_Wheel.Offset(); }
    bool IsFlinging() const { return m_Carousel.IsFlinging() || m_Wheel.IsFlinging(); }

    // The kit's places and scales (the team selection's; only strip 0 is drawn here).
    static const int32_t kStripPosition[2][3];
    static const int32_t kStripScale[2];

private:
    int Unlock() const;
    // Whether a team lies on the pages the flow browses.
    bool IsOwnTeam(int team) const;
    void InitTeamInformation();
    void UpdateTeamValueByArea(TeamValue& v);
    void UpdateCurrentTeamSelection(int area);
    // The next or previous area within the pages the flow allows.
    int StepArea(int area, int step) const;
    void DrawPanel(CGraphics* g, int team, int x, int y);
    void DrawMessage(CGraphics* g);
    void BuildStripTexture();
    void FreeStrip();
    // The finger on the carousel or the wheel; the steps they take.
    void UpdateTouchTeamPage();
    void StepCarousel(int steps);

    int m_bClubs = 0;
    uint8_t m_bClubsOnly = 0;
    uint8_t m_bNationsOnly = 0;
    int m_nFirstArea, m_nAreaCount, m_nLastArea;
    CTeamMatrix* m_pTeamMatrix = nullptr;
    uint8_t m_bMessage = 0;
    uint8_t m_bSavedSeason = 0;
    CStripPreview m_Strip;
    CM3DTexture2* m_pStripTexture = nullptr;
    int m_nStripTeam;
    int m_nStripAngle = 0;
    // The drag and fling of the flag carousel and of the area wheel, and where the finger came down.
    CDragFling m_Carousel;
    CDragFling m_Wheel;
    int m_nDownX = 0, m_nDownY = 0;
    // The message's text (a refused choice's reason).
    int m_nMessageText = 0;
    // Editor flows: the refused choice is shown and nothing is written.
    void EditorRefuse(int text);
    // The editor's hint line of the factory mode, -1 none.
    int EditorHint() const;
    bool GoNextEditor(int mode, int team);
    bool GoBackEditor(int mode);
};
