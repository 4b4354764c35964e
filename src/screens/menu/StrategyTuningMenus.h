#pragma once
// The tuning page of the strategy set (menu 9): the player drags his ten outfield players to other
// cells of the formation grid (33 columns along the pitch, 21 across); the goalkeeper stays. Next
// commits the formation and mentality the strategy page handed over and keeps the positions;
// Back gives the positions of the page's entry back. The team editor's copy (menu 72) is the
// same page for a team of the edited database; no screen opens it.

#include "screens/menu/StrategyMenus.h"

class CTouchpad;
struct MenuLayoutEntry;

class CStrategyTuningMenu : public CMenu {
public:
    explicit CStrategyTuningMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override {}
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void OnItemMoveDown() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void FollowSession() override;

    // The grid cell under a point released on the pitch, each clamped to the grid.
    void CellAt(int x, int y, int& column, int& row) const;
    // Where a player's token is drawn (its hit box is 30 x 30 from 4 px right and down of it).
    void TokenAt(int player, int& x, int& y) const;
    int GetHeldPlayer() const { return m_nHeldPlayer; }
    CTeam* GetEditedTeam() const { return m_pTeam; }

    static constexpr int kHitBox = 30;

protected:
    // The pitch box of the mapping (x, y, w, h).
    void PitchBox(int& x, int& y, int& w, int& h) const;
    // The finger on the pitch: it picks up the outfield token it comes down on and lets it go on
    // a grid cell, the player's tuned place from then on.
    void DragTokens(CTouchpad* touchpad);

    int m_nHeldPlayer;
    int m_nDownX = 0, m_nDownY = 0;
    int m_nFingerX = 0, m_nFingerY = 0;
    CTeam* m_pTeam;
    int m_nSide;
    StrategyPages::Offsets m_EntryOffsets{};
    StrategyPages::Offsets m_AcceptedOffsets{};
};

class CTransferStrategyTuningMenu : public CStrategyTuningMenu {
public:
    explicit CTransferStrategyTuningMenu(CMenuFactory* factory) : CStrategyTuningMenu(factory) {}

    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnItemMoveDown() override;
    void OnItemPageDown() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
