#pragma once
// CGameOverMenu (menu 31): the end of a competition lost, or of a sacked manager's career: on a
// black screen one of the user's players, in the team's first kit, first plays an angry animation
// once ("Act\\Angry.anim") and then stays in a looping losing pose ("Act\\Lose_Pose.anim"), with
// the consolation line under him. Next returns to the competition's hub.
//
// The model, its animations and the dressed texture are loaded on every entry and freed on exit:
// the screen is rare and the memory is the menus'.

#include "competition/DataBaseRecords.h"
#include "screens/menu/Menu.h"

#include <memory>

class CPlayerPreviewPanel;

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
    void Draw3D() override;

    // The animation clock: negative while the angry animation plays, then the pose's.
    int GetAnimFrame() const { return m_nAnimFrame; }
    // The player shown: the 11th of the user's roster in a competition (-1 the match's).
    int GetShownPlayer() const { return m_nShownPlayer; }
    // The model and its texture (null once the screen is left).
    const CPlayerPreviewPanel* GetModel() const { return m_pModel.get(); }

    // Where the player stands: the box his feet and height are fitted to.
    static constexpr int kModelX = 170, kModelY = 26, kModelW = 140, kModelH = 196;

private:
    void FreeRes();

    int m_nAnimFrame;
    int m_nShownPlayer;
    _PlayerDataBase m_Player;
    std::unique_ptr<CPlayerPreviewPanel> m_pModel;
};
