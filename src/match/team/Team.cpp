#include "match/team/Team.h"

#include "engine/FMath.h"
#include "match/Device.h"
#include "match/InputManager.h"
#include "match/InterimTrace.h"
#include "match/TeamManager.h"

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

void CTeam::SetupPlayerInputHandle_Manuel() {}

void CTeam::SetupStatusAndInfo(_TeamShareStatus* status, int side)
{
    CTeamManager* manager = status->pTeamManager;
    m_iSide = side;
    m_iOpSide = 1 - side;
    m_pShareStatus = status;
    m_pOpTeam = &manager->m_Team[1 - side];
    for (int i = 0; i < 11; ++i) {
        CPlayer& p = m_Players[i];
        p.Initialize(status, status->pAnimationManager);
        p.m_pTeam = this;
        p.m_pOpTeam = m_pOpTeam;
        p.m_iIndex = static_cast<int16_t>(i);
    }
}

void CTeam::SetupPlayersAvailableStatus(int, int)
{
    for (int i = 0; i < 11; ++i)
        m_Players[i].SetAvailable(IsMemberSentOff(MemberAt(i)) ? 0 : 1);
}

void CTeam::UpdateTeamAI() { InterimTrace::Note(m_iSide == 0 ? "teamAI0" : "teamAI1"); }

void CTeam::LoadFormationInfo(int index)
{
    m_iFormation = index;
    CDevice* device = m_pShareStatus && m_pShareStatus->pTeamManager ? m_pShareStatus->pTeamManager->m_pDevice : nullptr;
    if (!device)
        return;
    const _TeamFormation* formation = device->GetTeamFormationInfo(index);
    for (int i = 1; i <= 10; ++i) {
        _TeamFormation_PlayerInfo spot = *formation->GetSpot(i);
        if (spot.column < -33 || spot.column > 33)
            spot.column = 0;
        if (spot.row < -33 || spot.row > 33)
            spot.row = 0;
        m_Players[i].m_BaseSpot = spot;
    }
}

void CTeam::LoadTeamAndPlayerStatisticInfo(int teamId)
{
    m_iTeamID = static_cast<int16_t>(teamId);
    m_iTeamNumber = static_cast<uint8_t>(teamId + 1);
}

int CTeam::GetNewMatchFatigueStateByPlayerIndexInDB(int member)
{
    CDevice* device = m_pShareStatus && m_pShareStatus->pTeamManager ? m_pShareStatus->pTeamManager->m_pDevice : nullptr;
    if (device)
        for (int j = 0; j < kSquadSize; ++j)
            if (device->m_NewMatchInfo.lineUp[m_iSide][j][1] == member)
                return device->m_NewMatchInfo.lineUp[m_iSide][j][0];
    return 2;
}

int CTeam::GetMyTeamInputCount()
{
    CInputManager* inputs = m_pShareStatus && m_pShareStatus->pTeamManager ? m_pShareStatus->pTeamManager->m_pInputManager : nullptr;
    return inputs ? inputs->GetInputCountOfTeam(m_iSide) : 0;
}

void CTeam::ResetTeamMatchInfo()
{
    m_iGoals = 0;
    m_iShootOutGoalIndex = -1;
    m_iPenaltyCount = m_iCornerCount = m_iFreeKickCount = m_iFoulCount = m_iOffsideCount = 0;
    m_iYellowCards = m_iRedCards = 0;
    m_iPossessionTime = 1;
    m_iPossessionStart = 0;
    m_iOffenderIndex = -1;
    m_iCardPlayerIndex = -1;
    m_iCardKind = 0;
    for (auto& player : m_PlyScoreInfo)
        for (int32_t& v : player)
            v = 0;
}

void CTeam::IncOnFieldPlyScoreInfo(int index, int kind)
{
    if (index >= 0 && index < 11 && kind >= 0 && kind < PLYSCORE_COUNT)
        ++m_PlyScoreInfo[index][kind];
}

void CTeam::AddGoalInfo(int clock, int scorerId, int teamId, int assistId)
{
    // The list holds 50 goals; later goals still count, without a record.
    if (m_iGoals < 0 || m_iGoals >= kMaxGoalRecords)
        return;
    _TeamGoalInfo& g = m_GoalInfo[m_iGoals];
    g.clock = clock;
    g.scorerId = static_cast<int16_t>(scorerId);
    g.scorerTeam = static_cast<int8_t>(teamId);
    g.assistId = static_cast<int16_t>(assistId);
}

void CTeam::SetYellowCard(int index)
{
    ++m_CardInfo[MemberAt(index)].yellow;
    ++m_iYellowCards;
    m_iLastCardColour = 0;
}

void CTeam::SetRedCard(int index)
{
    m_CardInfo[MemberAt(index)].red = 1;
    ++m_iRedCards;
    m_iLastCardColour = 1;
}

bool CTeam::IsMemberSentOff(int member) const
{
    if (member < 0 || member >= kSquadSize)
        return false;
    return m_CardInfo[member].red != 0 || m_CardInfo[member].yellow >= 2;
}

int CTeam::MemberAt(int index) const
{
    int member = index >= 0 && index < kSquadSize ? m_SquadSlot[index].current : 0;
    return member < kSquadSize ? member : 0;
}

bool CTeam::IsPointInMyFBZ(int x, int z) const { return ConvertPos(x) < -92160 && z > -50432 && z < 50432; }
