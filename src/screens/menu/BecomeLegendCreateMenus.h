#pragma once
// The first steps of a new player career, after the competition settings (menu 123, factory mode
// 19): the rules of the mode (86), the hero's name typed with the on-screen keyboard (87), the
// popup that refuses a name (88) and the hero's nation (125, factory mode 20), which also becomes
// his national team. The looks, the card, the league and the first offers follow in
// BecomeLegendHeroMenus.h.

#include "screens/menu/DragFling.h"
#include "screens/menu/MainMenu.h"
#include "screens/menu/MenuFactory.h"

class CBecomeLegend;
class CCustomEditBox;

// Menu 86: the rules as a text that scrolls up by itself and follows a finger.
class CBecomeLegendRulesMenu : public CMainMenu {
public:
    static constexpr int kTexts = 4;
    static const int nItemText[kTexts];
    static constexpr int kLinePitch = 16;

    explicit CBecomeLegendRulesMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void UpdateTouchpad() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetScroll() const { return m_nScroll; }
    int GetLineCount() const { return m_nLineCount; }

private:
    int m_nLineCount;
    int m_nScroll;
    int m_nDragY;
    bool m_bDragging;
};

// Menu 87: the hero's name. Every entry starts again from the default name.
class CBecomeLegendRegisterMenu : public CMainMenu {
public:
    static constexpr int kNameBuffer = 256;
    static constexpr int kMaxNameLength = 12;

    explicit CBecomeLegendRegisterMenu(CMenuFactory* factory);
    ~CBecomeLegendRegisterMenu() override;

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // 1 to 12 characters, each a letter, a digit, '.' or a space.
    static bool CheckValidRegisterName(const char* name);
    const char* GetName() const { return m_Name; }
    CCustomEditBox* GetEditBox() const { return m_pEditBox; }

private:
    void RefreshName();

    char m_Name[kNameBuffer] = {};
    CCustomEditBox* m_pEditBox;
    int m_nPulse;
};

// Menu 88: the refused name; OK returns to the name.
class CBecomeLegendIllegalPopupMenu : public CMainMenu {
public:
    explicit CBecomeLegendIllegalPopupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveDown() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};

// Menu 125: the hero's nation, from the four nation areas, as a five-row list beside the area
// wheel. A nation chosen again after going back replaces the one chosen before in the rosters; a
// nation whose squad is full is refused with a message.
class CBaLNationalityMenu : public CMenu {
public:
    static constexpr int kRows = 5;
    static constexpr int kNationAreas = 4;
    static constexpr int kRosterLimit = 25;
    static const unsigned char kTeamMap[CMenuFactory::kFlagAreas];

    explicit CBaLNationalityMenu(CMenuFactory* factory);
    ~CBaLNationalityMenu() override;

    virtual TeamValue& GetCurTeamValue();

    int Load() override { return 1; }
    void Update() override;
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override {}
    void OnItemPageDown() override {}
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool OnKeyHorizontal(int dx) override;
    void OnKeyBack() override;

    void InitTeamInformation();
    // The list moves one nation: down (+1) or up (-1).
    void StepList(int dir);
    // The nation of the highlighted row.
    int GetHighlightedNation() const;
    int GetArea() const;
    int GetTop() const { return m_nTop; }
    int GetCursorRow() const { return m_nCursorRow; }
    int GetCount() const { return m_nCount; }
    bool IsFullMessageShown() const { return m_bFullMessage; }

private:
    void ChangeArea(int dir);
    void UpdateWheelDrag();
    void UpdateFling();
    void CloseMessage();

    int m_nTop;
    int m_nCursorRow;
    int m_nCount;
    bool m_bPageLock;
    // The area wheel's drag and fling.
    CDragFling m_Wheel;
    // The list's drag: the last y that stepped it, and whether it stepped since the finger went down.
    bool m_bListDrag;
    int m_nListY;
    bool m_bListMoved;
    bool m_bFullMessage;
};
