#pragma once
// The set-piece taker's receiver search: up to ten team-mates scored by how closely they lie on a
// line of sight. The camera carries one for its view; a match with no camera (the match server's)
// scores along the taker's aim alone.
#include "engine/m3d/M3DXVector.h"

class CNearByPlayerSort {
public:
    static constexpr int kCandidates = 10;

    CNearByPlayerSort();
    virtual ~CNearByPlayerSort() {}

    // Forgets the candidates; origin in render units, direction 4096-scaled.
    void BeginNewSort(M3DXVector3 origin, M3DXVector3 direction);
    // Forgets the candidates and looks from just above the taker (logic units) along his aim.
    void BeginSortAlongAim(M3DXVector3 takerPos, int angle);
    // Scores a candidate at a render position by the cosine between the line of sight and the
    // way to him. Candidates beyond the tenth are ignored.
    void AddPlayerPositionToSort(M3DXVector3 position, int place);
    // Sorts the candidates, best first, and gives the best one's place (0 when none was added).
    int GetNearByPlayerIndex();

    int GetCount() const { return m_nCount; }
    const M3DXVector3& GetOrigin() const { return m_Origin; }
    const M3DXVector3& GetDirection() const { return m_Direction; }

private:
    struct Pair {
        int score = 0;
        int place = 0;
    };

    int m_nCount = 0;
    Pair m_Pairs[kCandidates] = {};
    M3DXVector3 m_Origin;
    M3DXVector3 m_Direction;
};
