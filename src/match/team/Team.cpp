#include "match/team/Team.h"

#include "engine/FMath.h"

const int DIR_TRANSFORM[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

CTeam::CTeam()
{
    // Interim: SetupStatusAndInfo binds the players once the team AI is built.
    for (int i = 0; i < 11; ++i) {
        m_Players[i].m_pTeam = this;
        m_Players[i].m_iIndex = static_cast<int16_t>(i);
    }
}

CTeam::~CTeam()
{
    for (CAIPool*& pool : m_pAIPool) {
        delete pool;
        pool = nullptr;
    }
}

CPlayer* CTeam::GetPlayerNear(int index)
{
    for (int i = index; i >= 0; --i)
        if (m_Players[i].m_iControlMode != 0)
            return &m_Players[i];
    for (int i = index + 1; i <= 10; ++i)
        if (m_Players[i].m_iControlMode != 0)
            return &m_Players[i];
    return &m_Players[index];
}

CPlayer* CTeam::GetPlayerByOffset(int offset)
{
    int wanted = 11 - offset;
    int met = 0;
    for (int i = 10; i >= 0; --i) {
        if (m_Players[i].m_iControlMode == 0)
            continue;
        if (++met == wanted)
            return &m_Players[i];
    }
    return nullptr;
}

int CTeam::GridToPos(int cell) const { return ConvertPos(cell * 8192); }

int CTeam::GridToPosRandom(int cell) const
{
    // Interim: Math::Random draws from the same C library sequence with the same rule as
    // CGame::Random, which the shell provides.
    return ConvertPos((cell * 32 + Math::Random(-16, 16)) * 256);
}

bool CTeam::IsInPlayfield(int column, int row) { return column >= -16 && column <= 16 && row >= -10 && row <= 10; }

void CTeam::CalGridCoordinates()
{
    for (CPlayer& p : m_Players) {
        p.m_Status.gridColumn = static_cast<int8_t>(PosToGrid(p.m_Status.position.x));
        p.m_Status.gridRow = static_cast<int8_t>(PosToGrid(p.m_Status.position.z));
    }
}

void CTeam::SetGridValue(int column, int row, int radius, int value, int dir, bool widen)
{
    int a = -radius, b = radius, c = -radius, d = radius;
    if (dir != -1) {
        const int* step = DIR_TRANSFORM[(dir >> 1) & 7];
        if (!widen) {
            int ex = step[0] * radius, ez = step[1] * radius;
            if (ex > -radius)
                a = ex - radius;
            if (ex < radius)
                b = ex + radius;
            if (ez > -radius)
                c = ez - radius;
            if (ez < radius)
                d = ez + radius;
        } else {
            int ex = step[0] * (radius + 1), ez = step[1] * (radius + 1);
            a = ex < -radius ? ex : -radius;
            b = ex > radius ? ex : radius;
            c = ez < -radius ? ez : -radius;
            d = ez > radius ? ez : radius;
        }
    }
    int c0 = column + a, c1 = column + b, r0 = row + c, r1 = row + d;
    if (c0 < -16)
        c0 = -16;
    if (c1 > 16)
        c1 = 16;
    if (r0 < -10)
        r0 = -10;
    if (r1 > 10)
        r1 = 10;
    for (int col = c0; col <= c1; ++col)
        for (int r = r0; r <= r1; ++r) {
            int8_t& cell = m_PositionGrid[GridIndex(col, r)];
            cell = value == 0 ? 0 : static_cast<int8_t>(cell | value);
        }
}

void CTeam::SetupPlayerInputHandle() {}
