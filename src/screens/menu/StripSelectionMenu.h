#pragma once
// CStripSelectionMenu (menu 2): each side of the coming match chooses its first or second kit,
// the two kits turning side by side (in opposite senses). Next writes the choice into the match context and goes on to the
// start of the match (a shoot-out starts at once); back returns to where the set-up came from.
//
// Keys: up on a panel's side of the screen and Return change its kit (the focus moves between the
// two panels and the buttons with the arrow keys). Taps: a panel changes its side's kit.

#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuModels.h"

class CGLImage;
class CMPM3State_SelectStrip;
class CM3DTexture2;

class CStripSelectionMenu : public CMatchSetupMenu {
public:
    explicit CStripSelectionMenu(CMenuFactory* factory);
    ~CStripSelectionMenu() override;

    int Load() override;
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
    void FollowSession() override;
    void Draw3D() override;

    int GetHomeKit() const { return m_nHomeKit; }
    int GetAwayKit() const { return m_nAwayKit; }
    int GetKitCombination() const { return m_nKitCombination; }
    // Whether the four kit sheets were found.
    bool HasKits() const;
    // Multiplayer: the kits follow the session's kit agreement; when it moves on, the start of the
    // match follows.
    void UpdateDataFromMPManager();
    // Texture k: 0, 1 the home side's first and second kits, 2, 3 the away side's.
    CM3DTexture2* GetKitTexture(int k) const { return k >= 0 && k < 4 ? m_pKitTexture[k] : nullptr; }
    int GetStripAngle() const { return m_nStripAngle; }

    // Home kit and away kit of each combination; the two kits' places (16.16, the view of
    // MenuModels) and their scale.
    static const int kStripTypes[4][2];
    static const int32_t kStripPosition[2][3];
    static constexpr int32_t kStripScale = 21 << 16;

private:
    void BuildStripTexture();
    void FreeKits();
    void DrawSide(CGraphics* g, const char* area, int side);
    CMPM3State_SelectStrip* StripState() const;
    void RenderStrip(CGraphics* g, int shirt);

    CStripPreview m_Strip;
    CM3DTexture2* m_pKitTexture[4] = {};
    int m_nHomeKit = 0, m_nAwayKit = 0;
    int m_nKitCombination = 0;
    int m_nStripAngle = 0;
};
