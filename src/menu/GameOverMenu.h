#pragma once
// CGameOverMenu (menu 31): the end of a competition lost, or of a sacked manager's career: on a
// black screen one of the user's players, in the team's kit, first plays an angry animation once
// and then stays in a looping losing pose, with the consolation line under him. Next returns to
// the competition's hub.
//
// Interim: the 3D player (the skinned model in the team's kit, posed by "Act\\Angry.anim" then
// "Act\\Lose_Pose.anim") is not drawn yet; the screen already keeps the animation clock and the
// player it will show, and the line and the way on are in place.

#include "menu/Menu.h"

class CGameOverMenu : public CMenu {
public:
    explicit CGameOverMenu(CMenuFactory* factory);
    ~CGameOverMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // The animation clock: negative while the angry animation plays, then the pose's.
    int GetAnimFrame() const { return m_nAnimFrame; }
    // The player shown: the 11th of the user's roster in a competition.
    int GetShownPlayer() const { return m_nShownPlayer; }

private:
    int m_nAnimFrame;
    int m_nShownPlayer;
};
