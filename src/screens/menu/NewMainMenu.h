#pragma once
// CNewMainMenu (menu 0): the front page. Two pages of buttons over the title art lead to the
// quick match, the game modes, multiplayer and the editor (page 0), and to the about screen and
// the tips (page 1); the command bar's places hold the page button and the options (page 0) or
// the way back to page 0 (page 1). Entering it leaves the game clean: no competition, no
// multiplayer session, no pause, no pending match.

#include "screens/menu/Menu.h"

// The page of the title screen, which the tap sounds read.
extern int tempm_nMenuItemPage;

class CNewMainMenu : public CMenu {
public:
    // Items of the two bottom buttons.
    enum { ITEM_PAGE = 4, ITEM_OPTIONS = 5, ITEM_NOTHING = 8 };

    explicit CNewMainMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    // A damaged file the start kept aside is told first, in the confirm screen's notice.
    void Update() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void OnKeyBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawCommandBar(CGraphics*) override {}

    int GetPage() const { return m_nPage; }
    void SetPage(int page);
    int GetLogoFrame() const { return m_nLogoFrame; }

private:
    void TurnPage();
    // Whether the area is shown pressed: under the finger, or the item whose tap is acting.
    bool IsPressed(int area, int item) const;

    int m_nPage = 0;
    int m_nBGCounter = 0;
    int m_nItemCounter = 0;
    int m_nLogoFrame = 0;
    char m_szEnglishTitle[24] = {};
    int m_nFrameCounter = 0;
};
