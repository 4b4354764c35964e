#pragma once
// CTrainingMenu (menu 22): the two training courses and free training, each played in the
// training ground in clear weather. CMatchSettingsMenu (menu 15): a competition's match length,
// difficulty and group draw before its team picker; no flow leads to it, but its id has its
// screen.
//
// Keys: up and down choose, Return presses (left and right change a setting's value), Escape goes
// back. Taps: the items, the arrows, the buttons.

#include "screens/menu/Menu.h"

class CTrainingMenu : public CMenu {
public:
    static constexpr int kTrainingStadium = 13;

    explicit CTrainingMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

private:
    int m_nEnterFrames = 0;
};

class CMatchSettingsMenu : public CMenu {
public:
    explicit CMatchSettingsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    bool IsAreaFocusable(int area) const override;
    bool OnKeyHorizontal(int dx) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetValue(int item) const { return item >= 0 && item < 3 ? m_nValue[item] : -1; }
    int GetValueCount(int item) const;

private:
    int m_nValue[3] = {};
    bool m_bGroupHidden = false;
    int m_nGroupValues = 0;
};
