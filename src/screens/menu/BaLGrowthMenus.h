#pragma once
// The hero's growth in the player career:
// - CBALPlayerGrowthMenu (menu 94): the growth points he has earned in his matches spent on his
//   22 abilities, 100 points a level; a second page shows his profile and rating chart. Next
//   writes the spending into the career and runs the call-up and special-skill tests; back drops
//   it.
// - CBaLGrowthPopupMenu (menu 99): the call-up and the new special skills that the spending
//   brought, before the hub.

#include "screens/menu/MainMenu.h"
#include "screens/menu/Octagon.h"

#include <cstdint>
#include <vector>

class CBecomeLegend;

class CBALPlayerGrowthMenu : public CMainMenu {
public:
    static constexpr int kAbilities = 22;
    static constexpr int kShownRows = 6;
    static const int kGrowthAbilityTitle[kAbilities];
    static const int kGrowthSpName[7];
    static const int kGrowthPosName[13];
    static const int kGrowthPreferFootItem[3];
    static const int kGrowthLeanItem[8];
    // The chart's eight abilities, in its axis order.
    static const int kChartAbilities[8];

    explicit CBALPlayerGrowthMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    // The list's arrows (and the keyboard on them) move the selected ability.
    void OnItemMoveUp() override { OnItemSlideDown(); }
    void OnItemMoveDown() override { OnItemSlideUp(); }
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    bool OnKeyHorizontal(int dx) override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Selected ability + 1 (at most 21) and - 1 (at least 0); nothing on the profile page.
    void OnItemSlideUp();
    void OnItemSlideDown();
    void InitPlayerHexagon();

    int GetPage() const { return m_nPage; }
    int GetRemaining() const { return m_nRemaining; }
    int GetSelected() const { return m_nSelected; }
    void SetSelected(int ability) { m_nSelected = ability < 0 ? 0 : (ability >= kAbilities ? kAbilities - 1 : ability); }
    int GetValue(int ability) const { return m_aValues[ability]; }
    int GetProgress(int ability) const { return m_aProgress[ability]; }
    int GetSpent(int ability) const { return m_aSpent[ability]; }
    const std::vector<uint8_t>& GetOwnedSkills() const { return m_aOwnedSkills; }

private:
    void DrawGrowthPage(CGraphics* g);
    void DrawProfilePage(CGraphics* g);
    void DrawListLine(CGraphics* g, int ability, int x, int y, int w, int h, bool selected);
    void DrawAbilityBar(CGraphics* g, int ability, int x, int y, int w, int h) const;

    int m_nPage;
    CBecomeLegend* m_pCareer;
    int m_nRemaining;
    int m_aSpent[kAbilities];
    uint8_t m_aValues[kAbilities];
    int m_aProgress[kAbilities];
    int m_nSelected;
    std::vector<uint8_t> m_aOwnedSkills;
    COctagon m_Octagon;
    bool m_bSliding;
    int m_nTouchX, m_nTouchY;
    // Frames the finger has held the minus or plus button.
    int m_nHeldFrames;
};

class CBaLGrowthPopupMenu : public CMainMenu {
public:
    explicit CBaLGrowthPopupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    const std::vector<uint8_t>& GetNewSkills() const { return m_aNewSkills; }

private:
    std::vector<uint8_t> m_aNewSkills;
    CBecomeLegend* m_pCareer;
};
