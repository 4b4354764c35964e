/*
 * Builds rows of team ids for a competition type and moves a wrapping cursor over them. The
 * constructor fills the rows once, through AddRow; after that only the cursor changes. Rows differ
 * in length, so a row change sends the column back to 0. A type without a case gets no rows, and
 * the getters then answer 0 or -1.
 */
#include "competition/TeamMatrix.h"

#include "competition/TeamGroup.h"

namespace {

// The ids of a default group, starting at `first` and wrapping to the group's start.
std::vector<uint16_t> RotatedGroup(TEAMGROUP_INDEX group, int first)
{
    // Needs first to be no lower than the group's start, or the remainder could turn negative.
    // Asia has ids 32 to 39, so first 34 gives 34 to 39, then 32 and 33.
    CTeamGroup tg;
    int start = tg.GetGroupStart(group), count = tg.GetGroupCount(group);
    std::vector<uint16_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(uint16_t(start + (first - start + i) % count));
    return ids;
}

// The remainder of a negative number is negative in C++, hence the added n: Wrap(-1, 4) is 3. A
// count of 0 gives 0 instead of a division by zero.
int Wrap(int v, int n) { return n > 0 ? ((v % n) + n) % n : 0; }

}  // namespace

CTeamMatrix::CTeamMatrix(CL_TYPE type) : m_nCurRow(0), m_nCurCol(0)
{
    CTeamGroup tg;
    switch (type) {
    case CL_WORLD_CUP:
        AddRow(RotatedGroup(TEAMGROUP_EUROPE, 12), 1008, 0);
        AddRow(RotatedGroup(TEAMGROUP_ASIA, 34), 1009, 1);
        AddRow(RotatedGroup(TEAMGROUP_AMERICA, 46), 1010, 2);
        AddRow(RotatedGroup(TEAMGROUP_AFRICA, 55), 1011, 3);
        break;
    case CL_CHAMPIONS_CUP: {
        for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_PORTUGAL; ++g)
            AddRow(RotatedGroup(TEAMGROUP_INDEX(g), tg.GetGroupStart(TEAMGROUP_INDEX(g))),
                   uint16_t(1013 + g - TEAMGROUP_ENGLAND), uint8_t(g));
        // The leagues above use the default ranges, so clubs such as 229 appear in this row and
        // not twice.
        TeamIdSet others = ITeamGroup::GetChampionEuroSet();
        AddRow(std::vector<uint16_t>(others.begin(), others.end()), 1021, TEAMGROUP_OTHER_CLUBS);
        break;
    }
    case CL_EURO_CUP:
        AddRow(RotatedGroup(TEAMGROUP_EUROPE, 12), 1008, 0);
        break;
    case CL_MANAGER_CAREER:
    case CL_PLAYER_CAREER:
        for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_BRAZIL; ++g) {
            std::vector<uint16_t> row = RotatedGroup(TEAMGROUP_INDEX(g), tg.GetGroupStart(TEAMGROUP_INDEX(g)));
            // These ids repeat CMLTeamGroup::MLAdditionTeamId and must stay in step with it.
            if (g == TEAMGROUP_GERMANY) row.insert(row.end(), {229, 234});
            if (g == TEAMGROUP_PORTUGAL) row.insert(row.end(), {224, 231, 235, 236});
            AddRow(row, uint16_t(1013 + g - TEAMGROUP_ENGLAND), uint8_t(g));
        }
        break;
    default:
        break;
    }
}

void CTeamMatrix::AddRow(std::vector<uint16_t> ids, uint16_t title, uint8_t group)
{
    // The three vectors share one index, so they must grow together.
    m_Rows.push_back(std::move(ids));
    m_RowTitles.push_back(title);
    m_RowGroups.push_back(group);
}

int CTeamMatrix::GetColCount() const
{
    return m_Rows.empty() ? 0 : int(m_Rows[size_t(m_nCurRow)].size());
}

// Counts from 0, unlike the overload without an argument, which counts from 1.
int CTeamMatrix::GetCurRow(int k) const
{
    return Wrap(m_nCurRow + k, GetRowCount());
}

int CTeamMatrix::GetRowId() const
{
    return m_Rows.empty() ? 0 : m_RowTitles[size_t(m_nCurRow)];
}

// Answers the group index of the row k away; the title number comes from GetRowId.
int CTeamMatrix::GetRowTitle(int k) const
{
    return m_Rows.empty() ? 0 : m_RowGroups[size_t(GetCurRow(k))];
}

// Answers a team id, not a column. In the Europe row at column 0, k = -1 wraps to the last entry,
// team 11.
int CTeamMatrix::GetCurIndex(int k) const
{
    if (m_Rows.empty()) return -1;
    const std::vector<uint16_t>& row = m_Rows[size_t(m_nCurRow)];
    if (row.empty()) return -1;
    return row[size_t(Wrap(m_nCurCol + k, int(row.size())))];
}

void CTeamMatrix::IncRow()
{
    m_nCurRow = Wrap(m_nCurRow + 1, GetRowCount());
    // The old column may lie beyond the end of a shorter new row.
    m_nCurCol = 0;
}

void CTeamMatrix::DecRow()
{
    m_nCurRow = Wrap(m_nCurRow - 1, GetRowCount());
    m_nCurCol = 0;
}

void CTeamMatrix::IncCol()
{
    m_nCurCol = Wrap(m_nCurCol + 1, GetColCount());
}

void CTeamMatrix::DecCol()
{
    // From column 0 this goes to the row's last team.
    m_nCurCol = Wrap(m_nCurCol - 1, GetColCount());
}
