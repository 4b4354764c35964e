#pragma once
// CBaLViewOfferMenu (menu 103): in the player career, the squad of a club that offers the hero his
// first contract, so that the player can look at it before he accepts an offer (menu 92). It is the
// line-up screen's body made read-only: the squad in the club's roster order, the rating chart, the
// club's formation on the small pitch and the three-page player panel with the walking model; no
// pick, no swap, no save. The offer screen opens it in factory mode 51, 52 or 53 for its offers 1,
// 2 and 3; back returns there with the same three offers.

#include "screens/menu/FormationMenu.h"

class CBaLViewOfferMenu : public CFormationMenu {
public:
    static constexpr int kTitleText = 1293;

    explicit CBaLViewOfferMenu(CMenuFactory* factory);

    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The offer shown (0..2) and its club, -1 when the factory mode names no offer.
    int GetOffer() const { return m_nOffer; }
    // Zeroes the formation offsets of players 1..10 of both match teams, so that the small pitch
    // shows the club's formation as it stands.
    void ClearPlayerFormationOffset();

protected:
    bool ShowsSquadState() const override { return false; }

private:
    int m_nOffer;
    // What the screen borrows while it shows the club: the factory's line-up order and the
    // new-match formation of side 0, given back on leaving.
    int m_aBorrowedOrder[kSquad];
    int m_nBorrowedFormation;
    bool m_bBorrowed;
};
