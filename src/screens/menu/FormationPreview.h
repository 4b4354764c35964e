#pragma once
// CFormationPreview: the mini pitch that shows a team's eleven at their formation spots, the one
// instance the menu factory owns (CMenuFactory::GetFormationPreview) for the strategy pages and
// the editor's strategy page. A screen hands it the team it shows (SetControlTeam); choosing a
// formation (SelectFormation) loads it into that team at once, so the spots drawn are the spots
// the team will take.
//
// The pitch lies across the box, the team attacking to the right: a spot's column -16..16 runs
// from the own goal line to the other one, its row -10..10 from the top touch line to the bottom.
// In the plain view (the strategy pages) the spots are the formation's own, with a line showing
// how far up the attack degree pushes the side; in the line-up view each player's tuning offsets
// are added, and a player sent off is left out.

#include <cstdint>

class CGraphics;
class CMenuFactory;
class CTeam;

class CFormationPreview {
public:
    explicit CFormationPreview(CMenuFactory* factory);

    // The team shown (null: the next SelectFormation picks one of the two match teams).
    void SetControlTeam(CTeam* team) { m_pTeam = team; }
    CTeam* GetControlTeam() const { return m_pTeam; }
    // Loads formation n (0..23) into the team shown; with none set, first takes the user's match
    // team: team 1 when a competition puts the user away from home (not in the player career's
    // offer line-ups, factory modes 51..53), else team 0, and keeps it. The formation, -1 when no
    // team could be taken.
    int SelectFormation(int n);
    int GetFormation() const { return m_nFormation; }

    // The pitch in the box (x, y, w, h): the eleven at their spots, player `marked` (0..10, -1
    // none) lit; in the plain view the attack degree (0..100) as a line. Nothing without a team.
    void Paint(CGraphics* g, int x, int y, int w, int h, int marked, bool plain, int attackDegree);
    // Where a spot (column -16..16, row -10..10) of the pitch drawn in the box falls.
    static void ConvFormationPos(int column, int row, int x, int y, int w, int h, int* px, int* py);
    // Frames drawn (the marked player's ring pulses with it).
    int GetCounter() const { return m_nCounter; }

private:
    CMenuFactory* m_pFactory;
    CTeam* m_pTeam;
    int m_nFormation;
    int m_nCounter;
};
