#pragma once
// CStripSelectionMenu (menu 2): each side of the coming match chooses its first or second kit,
// the two shirts side by side. Next writes the choice into the match context and goes on to the
// start of the match (a shoot-out starts at once); back returns to where the set-up came from.
//
// Keys: up on a panel's side of the screen and Return change its kit (the focus moves between the
// two panels and the buttons with the arrow keys). Taps: a panel changes its side's kit.

#include "menu/Menu.h"

class CGLImage;

class CStripSelectionMenu : public CMenu {
public:
    explicit CStripSelectionMenu(CMenuFactory* factory);
    ~CStripSelectionMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetHomeKit() const { return m_nHomeKit; }
    int GetAwayKit() const { return m_nAwayKit; }
    int GetKitCombination() const { return m_nKitCombination; }
    // Whether the four kit sheets were found.
    bool HasKits() const;

private:
    void BuildStripTexture();
    void FreeKits();
    void DrawSide(CGraphics* g, const char* area, int side);

    CGLImage* m_pKitTexture[4];
    int m_nHomeKit, m_nAwayKit;
    int m_nKitCombination;
};
