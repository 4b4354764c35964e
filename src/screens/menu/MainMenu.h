#pragma once
// The list bases between CMenu and many screens:
// - CMainMenu, the base of the vertical list screens (game modes, load, pause, the editor and
//   transfer screens, the career creation screens, ...): a list cursor that stops at both ends, a
//   window of six visible rows that follows it, a list font, and command buttons hidden by
//   default. Never a screen of its own.
// - CMiniMenu, the popup list of the two career hubs: text ids shown in the hub's button column;
//   a popup may open a nested one, and the hub talks to the innermost.
// - CComposeMainMenu, the career hubs' base (ComposeMainMenu.cpp).

#include "competition/MatchResult.h"
#include "screens/menu/Menu.h"

#include <string>
#include <vector>

class CComposeMatchRuler;

class CMainMenu : public CMenu {
public:
    static constexpr int kVisibleRows = 6;

    explicit CMainMenu(CMenuFactory* factory);

    // Move the cursor one row, stopping at the ends (no sound), and keep it in the window.
    void OnItemMoveDown() override;
    void OnItemMoveUp() override;
    void OnItemPressed() override {}
    void UpdateCommandBar() override {}
    void UpdateMenuCursor();

    int GetFirstVisibleRow() const { return m_nFirstVisibleRow; }
    void SetFirstVisibleRow(int row) { m_nFirstVisibleRow = row; }

protected:
    int m_nFirstVisibleRow;
    int m_nValue[2] = {};
    bool m_bFlag = false;
};

class CMiniMenu;
class ASprite;

// The base of the two career hubs (the manager career's and the player career's), on the
// career's composed ruler: the player's club, a column of buttons that a popup list may replace,
// and an information zone of six pages (table, fixtures, last result, scorers, assists, best
// players) that scroll up and follow the finger. It finds the player's next and last matches in
// the season calendar and sets the match up for the next one. A subclass says what its buttons
// do (DoGoNext), draws the rest (DoDrawItems) and the pages 0, 1, 3, 4 and 5.
class CComposeMainMenu : public CMainMenu {
public:
    static constexpr int kMaxButtons = 16;
    static constexpr int kNoBlockedItem = -2;
    // The page's scroll restarts here when it has run out.
    static constexpr int kScrollRestart = 275;

    explicit CComposeMainMenu(CMenuFactory* factory);
    ~CComposeMainMenu() override;

    int GetBlockMenuId() const { return m_nBlockMenuId; }
    int GetBlockedText() const { return m_nBlockedText; }
    void SetBlockedText(int text) { m_nBlockedText = text; }
    void SetBlockMenuId(int id) { m_nBlockMenuId = id; }

    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void DrawTitle(CGraphics*) override {}
    void UpdateTouchpad() override;
    void GoNext() override;
    void DrawItems(CGraphics* g) override;
    // The focus rests only on the buttons shown: with a popup its rows and its back row.
    bool IsAreaFocusable(int area) const override;
    bool KeepsFocusOnReturn() const override { return true; }

    // What a hub button does, and the subclass's drawing.
    virtual void DoGoNext() = 0;
    virtual void DoDrawItems(CGraphics* g) = 0;
    virtual void DrawScoreInfo(CGraphics* g) = 0;
    virtual void DrawNextMatchInfo(CGraphics* g) = 0;
    virtual void DrawStrikersInfo(CGraphics* g) = 0;
    virtual void DrawAssistsInfo(CGraphics* g) = 0;
    virtual void DrawBestplayersInfo(CGraphics* g) = 0;
    virtual void DrawNextMatch(CGraphics* g);
    // The season and the week at the right of the title bar, one over the other in the small
    // font: beside a long title a single line would run into it.
    void DrawSeasonAndWeek(CGraphics* g, const char* season, int week);

    // The player's next match in the season calendar and its kind (5 none).
    void GetNextMatch();
    void DrawButton(CGraphics* g, ASprite* sprite, int row, int text);
    void DrawPressedButton(CGraphics* g, ASprite* sprite, int row, int text);
    void DrawInfoZone(CGraphics* g);
    void DrawLastResultInfo(CGraphics* g);
    // Sets the match up for the career's current fixture: both sides, formations, stadium,
    // weather, ball and the player's squad's condition.
    void InitNewMatchInfo();
    // The same for the given ruler's current fixture (the transfer results set up the day's
    // match with it too).
    static void InitNewMatchInfo(IGameApp* game, CMenuFactory* factory, CComposeMatchRuler* ruler);

    CMiniMenu* GetPopup() const { return m_pPopup; }
    // Takes the popup (owned; one already open is closed).
    void SetPopup(CMiniMenu* popup);
    const MatchResult& GetNextMatchResult() const { return m_NextMatch; }
    int GetNextMatchKind() const { return m_nNextMatchKind; }
    const MatchDate& GetLastResultDate() const { return m_LastResultDate; }
    bool HasLastResult() const { return m_bHasLastResult; }
    int GetPage() const { return m_nPage; }
    void SetPage(int page) { m_nPage = page; }
    int GetScroll() const { return m_nScroll; }
    void SetScroll(int scroll) { m_nScroll = scroll; }

    // Popup levels open: 0 none, 1 a popup, 2 a popup and its nested one, ...
    int PopupDepth() const;
    // Closes the innermost popup level (back row or Escape): the focus goes back to the button or
    // row that opened it.
    void ClosePopupLevel();

protected:
    // The focus frame on the first row of an open popup.
    void FocusPopup();
    // After something that may have opened or closed popup levels (depth and focus as they were
    // before it): a level opened remembers the focus it was opened from and puts the focus on its
    // first row; a level closed gives the focus back to where it was opened from.
    void FollowPopupDepth(int depthBefore, int focusBefore);
    CMiniMenu* m_pPopup;
    // The focus each open popup level was opened from, the outermost first.
    std::vector<int> m_aPopupOpeners;
    int m_nButtonTexts[kMaxButtons] = {};
    int m_nBlockedText;
    int m_nBlockMenuId;
    int m_nScroll;
    MatchResult m_NextMatch;
    int m_nNextMatchKind;
    int m_nPage;
    MatchDate m_LastResultDate;
    bool m_bHasLastResult;
    std::string m_strText;
    bool m_bGradeB;
};

class CMiniMenu {
public:
    CMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    virtual ~CMiniMenu();
    CMiniMenu(const CMiniMenu&) = delete;
    CMiniMenu& operator=(const CMiniMenu&) = delete;

    // What choosing an item does.
    virtual void GoNext(int item) = 0;
    // Closes the nested popup, if any.
    virtual void GoBack();

    bool InSubMenu() const { return m_pSubMenu != nullptr; }
    void DoGoNext(int item);
    // The item count and the texts of the innermost open popup.
    int GetMenuItemCount() const;
    std::vector<int> StrIds() const;
    CMiniMenu* GetSubMenu() const { return m_pSubMenu; }

protected:
    // Opens a nested popup (owned); one already open is closed first.
    void OpenSubMenu(CMiniMenu* sub);

    CComposeMainMenu* m_pHub;
    CMenuFactory* m_pFactory;
    std::vector<int> m_StrIds;
    CMiniMenu* m_pSubMenu;
    int m_nSavedBlockMenuId;
};
