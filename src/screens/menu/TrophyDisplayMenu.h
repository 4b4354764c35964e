#pragma once
// CTrophyDisplayMenu (menu 26): announces the achievements earned since the last announcement,
// one at a time and the lowest first: the icon, name, points and what earned it. Each one shown is
// recorded in the online service's trophy file (not in the developer panel's view-all mode); OK
// shows the next new one, and after the last the tracker is saved and the screen returns to the
// tracker's return menu in the menu state. The trophy view game state opens it.

#include "screens/menu/Menu.h"

class CMyAchievement;
class IGameApp;

class CTrophyDisplayMenu : public CMenu {
public:
    static constexpr int kTitleText = 1922;
    static constexpr int kCongratulationText = 1861;
    static constexpr int kPointsText = 1860;

    explicit CTrophyDisplayMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { m_bPressed = true; }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The after-match screens go on through here: when an achievement is new (and the developer
    // panel's view-all mode is off) the trophy view opens first and returns to `nextMenu` in the
    // menu state; true then. Otherwise nothing is done and the caller goes on as before.
    static bool AnnounceBefore(IGameApp* game, int nextMenu);

    // The achievement shown, -1 when none is new.
    int GetShown() const { return m_nShown; }

private:
    CMyAchievement* Tracker() const;

    int m_nShown;
    bool m_bPressed = false;
};
