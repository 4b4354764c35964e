#pragma once
// CGameModeMenu (menu 11): the nine ways to play. Choosing one sets the factory mode of its flow,
// enters the competition kind of a career, and opens the flow's first screen; back returns to the
// title screen. Entered from the title the frame starts on the first mode.

#include "screens/menu/MainMenu.h"

class CGameModeMenu : public CMainMenu {
public:
    static constexpr int kItems = 9;

    explicit CGameModeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    // Back from a mode (or from deeper in it) the frame is on that mode's tile.
    bool KeepsFocusOnReturn() const override { return true; }

    // The shared line-up order becomes 0, 1, ... 25.
    void ClearPlayerSeq();
    static int GetItemText(int item);

private:
    // The one font the nine labels share: the largest with which every label fits its tile.
    int ChooseLabelFont();

    int m_nItemText[kItems] = {};
    int m_nLabelFont = 0;
};
