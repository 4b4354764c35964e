#pragma once
// The last steps of a new player career: the hero's body and looks beside his walking 3D model
// (89), his card with his drawn starting ratings (90, also the hub's read-only card), the league
// he starts in (91) and the three clubs that offer him his first contract (92). Accepting an offer
// puts him into the club, starts the first season and writes the career's first save.

#include "competition/DataBaseRecords.h"
#include "screens/menu/DragFling.h"
#include "screens/menu/MainMenu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/Octagon.h"

#include <memory>

class CBecomeLegend;
class CPlayerPreviewPanel;

// Menu 89: nine properties, each a ring changed with left and right.
class CBALPlayerStyleMenu : public CMainMenu {
public:
    enum Row { ROW_HEIGHT, ROW_WEIGHT, ROW_FOOT, ROW_STYLE, ROW_POSITION, ROW_HAIR_COLOUR, ROW_HAIR_STYLE, ROW_SKIN,
               ROW_BOOTS, ROW_COUNT };
    static const int kBaLPlayerPropertyItems[ROW_COUNT];
    static constexpr int kRotationLimit = 4000;
    static constexpr int kRotationStep = 200;

    explicit CBALPlayerStyleMenu(CMenuFactory* factory);
    ~CBALPlayerStyleMenu() override;

    int Load() override;
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override { RotateHeroLeft(); }
    void OnItemPageDown() override { RotateHeroRight(); }
    void OnItemPressed() override { GoNext(); }
    bool OnKeyHorizontal(int dx) override;
    void UpdateKeypad() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;

    void RotateHeroLeft();
    void RotateHeroRight();
    // The position bit number (0..12) of a ring entry of the position row.
    static int ConvPos(int index);
    // The shown values of the rings.
    static int HeightOf(int index);
    static int WeightOf(int index);
    static int HairStyleCode(int index);
    // The model's width in percent of a 70..89 kg player's.
    static int WidthPercent(int weight);
    int GetValue(int row) const { return row >= 0 && row < ROW_COUNT ? m_aValue[row] : 0; }
    int GetRotation() const { return m_nRotation; }
    const _PlayerDataBase& GetLook() const { return m_Look; }
    // The keyboard's frame rests on the selected row (else on a button).
    bool IsRowFocused() const { return m_bRowFocus; }

    void BuildPlayerTexture();

private:
    void Change(int dir);
    void DrawItem(CGraphics* g, int row);
    const char* ValueText(int row, char* buf, int size) const;

    int m_aValue[ROW_COUNT];
    bool m_bRowFocus = false;
    int m_nRotation;
    bool m_bRotateDrag;
    int m_nTouchX, m_nTouchY;
    _PlayerDataBase m_Look;
    std::unique_ptr<CPlayerPreviewPanel> m_pPanel;
};

// Menu 90: the hero's card. FACTORY_MODE_BAL_CARD in creation (new starting ratings on every
// entry), FACTORY_MODE_BAL_CARD_FROM_HUB from the hub (read only).
class CBALShowPlayerMenu : public CMainMenu {
public:
    static const int kSpName[7];

    explicit CBALShowPlayerMenu(CMenuFactory* factory);
    ~CBALShowPlayerMenu() override;

    int Load() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    bool OnKeyHorizontal(int dx) override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;

    int GetPage() const { return m_nPage; }
    void InitPlayerHexagon();
    const COctagon& GetChart() const { return m_Chart; }

private:
    void DrawHeroName(CGraphics* g, int x, int y, int w);
    void DrawListLine(CGraphics* g, int n, int value, int x, int y, int w);

    int m_nPage;
    int m_nNameScroll;
    int m_nFrame;
    int m_nSkills;
    unsigned char m_aSkills[7];
    int m_aChartRatings[8];
    COctagon m_Chart;
    _PlayerDataBase m_Record;
    std::unique_ptr<CPlayerPreviewPanel> m_pPanel;
};

// Menu 91: the club league of the hero's start, on the area wheel of the eight club leagues.
class CBALLeagueSelectionMenu : public CMainMenu {
public:
    static constexpr int kFirstLeague = 5;
    static constexpr int kLastLeague = 12;

    explicit CBALLeagueSelectionMenu(CMenuFactory* factory);
    ~CBALLeagueSelectionMenu() override;

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    bool OnKeyHorizontal(int dx) override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    TeamValue& GetCurTeamValue();
    int GetArea() const;
    int GetRow() const { return m_nRow; }

private:
    void UpdateCurrentTeamSelection(int area);
    void DrawTeamPage(CGraphics* g);
    void DrawTeamPageTitle(CGraphics* g);
    void UpdateTouchTeamPage();
    void UpdateTouchFlying();

    int m_nRow;
    // The league wheel's drag and fling.
    CDragFling m_Wheel;
    bool m_bFreeDrag;
    int m_nFreeDragY;
};

// Menu 92: three first offers from three bands of the chosen league; one is accepted.
class CBALOfferSelectionMenu : public CMenu {
public:
    static constexpr int kOffers = 3;
    static constexpr int kRosterLimit = 25;
    // Draws of three before the offers are taken band by band from the clubs with room.
    static constexpr int kMaxOfferDraws = 16;
    static constexpr int kBands[kOffers][2] = {{5, 7}, {8, 10}, {11, 12}};

    explicit CBALOfferSelectionMenu(CMenuFactory* factory);
    ~CBALOfferSelectionMenu() override;

    int Load() override { return 1; }
    void UpdateTouchpad() override;
    void Update() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnKeyBack() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Three places (a club's index in the league minus 1) of clubs with room for the hero, one from
    // each band when the band has one: first up to kMaxOfferDraws plain draws of the career, then
    // each band's clubs with room, else the nearest club with room outside it. False when no club
    // of the league has room.
    static bool GenAndCheckOfferTeam(CBecomeLegend* career, int area, int places[kOffers]);
    // The club of a place in a league area.
    static int ClubOfPlace(int area, int place);

    int GetPlace(int i) const { return i >= 0 && i < kOffers ? m_aPlace[i] : -1; }
    int GetOfferClub(int i) const;
    bool IsNoticeShown() const { return m_bNotice; }
    bool HasOffers() const { return m_bHasOffers; }
    int GetLookedAt() const { return m_nLookAt; }

private:
    void LookAt(int offer);
    void DrawHeroName(CGraphics* g, int x, int y, int w);

    int m_aPlace[kOffers];
    int m_nLookAt;
    bool m_bNotice;
    bool m_bHasOffers;
    int m_nNameScroll;
    int m_nArea;
};
