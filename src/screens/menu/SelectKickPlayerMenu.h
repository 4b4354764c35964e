#pragma once
// CSelectKickPlayerMenu (menu 8): during a match, from the pause menu, the user chooses which of
// his eleven takes the pending corner, free kick or penalty. It is the line-up screen's list of
// the eleven in force (it never scrolls, no swaps), with the same chart, pitch and player panel;
// next makes the player under the cursor the taker and the match goes on (the set piece is laid
// out again when the taker changed), back returns to the pause menu and keeps the taker. The
// cursor never stops on a player who has been sent off.

#include "screens/menu/FormationMenu.h"

class CPlayer;

class CSelectKickPlayerMenu : public CFormationMenu {
public:
    static constexpr int kTitleText = 1007;

    explicit CSelectKickPlayerMenu(CMenuFactory* factory);

    void OnEnter() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void UpdateTouchpad() override;
    // In a two-device match the chosen taker goes to the session as a request (the host takes it).
    void UpdateDataFromMPManager() override;
    int IsPlayerYellowed(int pos) const override;
    int NextButtonText() const override { return 1070; }

protected:
    // Always during a match, whatever flow opened it.
    bool InMatch() const override { return true; }

public:

    int GetSavedCursor() const { return m_nSavedCursor; }
    // The designated taker (null none) and the team of the pending set piece.
    CPlayer* GetTaker() const;
    CTeam* GetSetPieceTeam() const;
    // The nearest row from `from` in a direction (+1 down, -1 up) whose player is not sent off;
    // -1 when there is none.
    int NextFreeRow(int from, int step) const;

private:
    int m_nSavedCursor;
    // The player placed at the ball when the screen was entered.
    CPlayer* m_pKickerOnEntry;
};
