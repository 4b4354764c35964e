#pragma once
// CTeamMatrix: the row-and-column team picker that the team-selection screens of the world cup,
// the champions cup, the continental cup and the careers walk. Each row is a continent or a league
// with a title text and a group index; the cursor wraps in both directions. Owned by the screen that
// makes it.
#include "competition/CLType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CTeamMatrix {
public:
    explicit CTeamMatrix(CL_TYPE type);

    int GetRowCount() const { return int(m_Rows.size()); }
    int GetColCount() const;
    int GetCurRow() const { return m_nCurRow + 1; }
    int GetCurCol() const { return m_nCurCol + 1; }
    int GetCurRow(int k) const;
    int GetRowId() const;
    int GetRowTitle(int k) const;
    int GetCurTeam() const { return GetCurIndex(0); }
    int GetCurIndex(int k) const;   // -1 when there are no rows

    void IncRow();
    void DecRow();
    void IncCol();
    void DecCol();

private:
    void AddRow(std::vector<uint16_t> ids, uint16_t title, uint8_t group);

    int32_t m_nCurRow;
    int32_t m_nCurCol;
    std::vector<std::vector<uint16_t>> m_Rows;
    std::vector<uint16_t> m_RowTitles;
    std::vector<uint8_t> m_RowGroups;
};
