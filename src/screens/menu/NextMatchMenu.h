#pragma once
// CNextMatchMenu (menu 18): before the player's next cup or league match, every fixture of the
// round in a list that scrolls up by itself and follows the finger (group by group in a group
// stage). "Next" goes on to the kit choice and the match; back returns to the hub, as the kit
// choice's back does, so a player who only wanted to see the round is not held there. The hub
// has set up the match before it opens this screen and does so again each time.

#include "screens/menu/Menu.h"

#include <cstdint>
#include <vector>

class IMatchRuler;

class CNextMatchMenu : public CMenu {
public:
    explicit CNextMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    const std::vector<uint16_t>& GetFixtures() const { return m_aFixtures; }
    int GetScroll() const { return m_nScroll; }
    int GetFirstLine() const { return m_nFirstLine; }

private:
    void DrawGroupListLine(CGraphics* g, int line, int y);
    void DrawMatchLine(CGraphics* g, int i, int y);
    int FixtureCount() const { return int(m_aFixtures.size() / 2); }

    std::vector<uint16_t> m_aFixtures;
    IMatchRuler* m_pRuler = nullptr;
    int m_nScroll = 0;
    int m_nFirstLine = 0;
    bool m_bGrouped = false;
    uint16_t m_nMyTeam = 0;
};
