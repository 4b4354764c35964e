/*
 * Ranks up to ten candidates by the angle between a line of sight and the way to each. A search
 * begins by setting the line and clearing the slots, then takes the candidates, and the final sort
 * yields the winner's place.
 */
#include "match/NearByPlayerSort.h"

#include "engine/m3d/M3DXMatrix.h"

CNearByPlayerSort::CNearByPlayerSort() { BeginNewSort(M3DXVector3(0, 0, 0), M3DXVector3(0, 0, 4096)); }

void CNearByPlayerSort::BeginNewSort(M3DXVector3 origin, M3DXVector3 direction)
{
    m_nCount = 0;
    m_Origin = origin;
    m_Direction = direction;
    // Unused slots get the cosine -1 in 4096 scale, so they do not outrank a candidate who lies
    // ahead.
    for (Pair& p : m_Pairs) {
        p.place = 0;
        p.score = -4096;
    }
}

void CNearByPlayerSort::BeginSortAlongAim(M3DXVector3 takerPos, int angle)
{
    // Logic units become render units first (1600 gives 100), so the 300 added to the height is in
    // render units.
    M3DXVector3 origin = takerPos / 16;
    origin.y += 300;
    MtxFx44 turn;
    M3DXMatrix_DefRotateY(-angle, &turn);
    const M3DXVector3 ahead(0, 0, -4096);
    M3DXVector3 direction;
    M3DXMatrix_TransformVector(&turn, &ahead, &direction);
    BeginNewSort(origin, direction);
}

void CNearByPlayerSort::AddPlayerPositionToSort(M3DXVector3 position, int place)
{
    // Ten slots: an eleventh candidate would write past them.
    if (m_nCount >= kCandidates)
        return;
    M3DXVector3 way = position - m_Origin;
    // Unit length takes distance out of the score, which leaves direction alone to decide.
    way.Normalize();
    m_Pairs[m_nCount].place = place;
    m_Pairs[m_nCount].score = M3DXVector3::Dot(way, m_Direction);
    ++m_nCount;
}

int CNearByPlayerSort::GetNearByPlayerIndex()
{
    // Nine passes of neighbour swaps order ten slots. The strict comparison leaves equal scores as
    // they were added, so the earlier candidate wins a tie.
    for (int pass = 0; pass < kCandidates - 1; ++pass)
        for (int i = 0; i < kCandidates - 1; ++i)
            if (m_Pairs[i + 1].score > m_Pairs[i].score) {
                Pair t = m_Pairs[i];
                m_Pairs[i] = m_Pairs[i + 1];
                m_Pairs[i + 1] = t;
            }
    return m_Pairs[0].place;
}
