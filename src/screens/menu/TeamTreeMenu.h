#pragma once
// CTeamTreeMenu (menu 30): the knock-out bracket of a cup: the teams of the first knock-out round
// as a row of flags and above them the lines up to the final, the branches of the teams that went
// through in gold. A bracket of 16 or 32 teams is wider than the screen and follows the finger
// (or the left and right keys) sideways. "Next" returns to the hub of the running competition.

#include "screens/menu/Menu.h"

#include <cstdint>
#include <vector>

class CTeamTreeMenu : public CMenu {
public:
    explicit CTeamTreeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void OnKeyBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool OnKeyHorizontal(int dx) override;

    const std::vector<uint16_t>& GetTeams() const { return m_aTeams; }
    const std::vector<std::vector<bool>>& GetTreeFlags() const { return m_aTreeFlags; }
    const std::vector<std::vector<int>>& GetTreeX() const { return m_aTreeX; }
    int GetScrollX() const { return m_nScrollX; }
    void SetScrollX(int x);
    int GetMaxScroll() const;
    int GetEmblemFrame() const { return m_nEmblemFrame; }

private:
    void DrawLine(CGraphics* g, int x0, int y0, int x1, int y1, uint32_t colour);

    int m_nTitleText;
    std::vector<uint16_t> m_aTeams;
    std::vector<std::vector<bool>> m_aTreeFlags;
    std::vector<std::vector<int>> m_aTreeX;
    int m_nEmblemFrame = 0;
    int m_nScrollX = 0;
};
