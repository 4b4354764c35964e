#pragma once
// CRematchMenu (menu 49): the result screen a match outside any competition ends on, shown over
// the match scene: the final score, "play again" (the same match at once, or in a multiplayer
// match the vote for a rematch, which restarts the set-up once both players have given it) and
// "main menu" (through the confirm screen); back returns to the title (or the online hub) at once.
// The keyboard's focus starts on "play again".

#include "screens/menu/Menu.h"

class CRematchMenu : public CMenu {
public:
    static constexpr int kFadeFrames = 7;

    explicit CRematchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void FollowSession() override;
    // While it waits for the other player's vote no item takes the focus: Return does nothing
    // (a press too many never leaves), Escape and the back button leave.
    bool IsAreaFocusable(int area) const override { return !m_bWaiting && CMenu::IsAreaFocusable(area); }

    void UpdateDataFromMPManager();
    bool IsWaiting() const { return m_bWaiting; }

private:
    void LeaveToMenus(int menu);
    bool m_bWaiting = false;
    bool m_bRestartAsked = false;
    int m_nFrames = 0;
};
