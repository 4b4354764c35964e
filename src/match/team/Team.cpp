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
    // Interim: the records stay as they are (the team AI's developer loads them from the
    // database); the eleven are bound to their squad members.
    BackupPlayerAbility();
    for (int i = 0; i < 11; ++i) {
        m_Players[i].SetupPlayerDataBaseAndStatistic(MemberAt(i));
        m_Players[i].ApplyPlayerStatistics();
    }
}

namespace {
// Working ability byte of each of the record's nine ability bytes.
const int kAbilityOrder[9] = {0, 5, 6, 1, 2, 3, 4, 7, 8};

uint8_t AbilityByte(double v)
{
    int n = static_cast<int>(v + 0.5);
    return static_cast<uint8_t>(n);
}

uint8_t ClampAbility(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 99 ? 99 : v); }
} // namespace

void CTeam::RestorePlayerAbility(int index)
{
    const int m = MemberAt(index);
    for (int b = 0; b < 9; ++b)
        m_Ability[m][kAbilityOrder[b]] = m_PlayerDataBase[m].ability[b];
    CalculatePlayerExtraAbility(m);
}

void CTeam::PositionReducePlayerAbility(int index)
{
    uint8_t* a = m_Ability[MemberAt(index)];
    for (int k : {0, 3, 5, 7})
        a[k] = ClampAbility(a[k] - 6);
    CalculatePlayerExtraAbility(MemberAt(index));
}

void CTeam::IncPlayerAbility(int index, int delta)
{
    uint8_t* a = m_Ability[MemberAt(index)];
    for (int k : {0, 1, 2, 3, 4, 5, 7, 8})
        a[k] = ClampAbility(a[k] + delta);
    CalculatePlayerExtraAbility(MemberAt(index));
}

void CTeam::SetInjuryPlayerAbility(int index)
{
    uint8_t* a = m_Ability[MemberAt(index)];
    for (int k : {0, 1, 2, 3, 4, 5, 7, 8})
        a[k] = static_cast<uint8_t>(a[k] >> 1);
    CalculatePlayerExtraAbility(MemberAt(index));
}

void CTeam::CalculatePlayerExtraAbility(int member)
{
    if (member < 0 || member >= kSquadSize)
        return;
    uint8_t* a = m_Ability[member];
    const _PlayerDataBase& r = m_PlayerDataBase[member];
    const double a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3], a4 = a[4], a5 = a[5], a7 = a[7];
    const double H = r.height, W = r.weight, AGE = r.age;
    const double M = a0 > a5 ? a0 : a5;
    const bool keeper = (r.positionBits & 1) != 0;
    a[9] = AbilityByte(M / 4 + 3 * a3 / 4);
    a[10] = AbilityByte(((H - 150) * 220 / 100 + M + a1) / 3);
    a[11] = AbilityByte(a0 / 4 + a3 / 2 + a4 / 4);
    a[12] = AbilityByte((a2 + (150 - W) + a4) / 3);
    a[13] = AbilityByte((H - W - 20 + 3 * a1) / 4);
    a[14] = AbilityByte((2 * a3 + 3 * a0 + a1) / 6);
    a[15] = AbilityByte(2 * a1 / 3 + a2 / 3);
    a[16] = AbilityByte(4 * a7 / 5 + AGE / 2);
    a[17] = AbilityByte(6 * a3 / 7 + 10);
    const double X = a5 / 2 + a2 / 3 + a4 / 6, Y = 2 * a5 / 3 + a2 / 3;
    const double Z = a5 / 2 + a4 / 3 + (H - 150) / 6, U = 3 * a5 / 5 + a2 / 5 + a4 / 5, V = 3 * a5 / 5 + 2 * a4 / 5;
    a[18] = AbilityByte(keeper ? X / 2 : X);
    a[19] = AbilityByte(keeper ? Y / 2 : Y);
    a[20] = AbilityByte(keeper ? Z : Z / 2);
    a[21] = AbilityByte(keeper ? U : U / 2);
    a[22] = AbilityByte(keeper ? V : V / 2);
}

void CTeam::BackupPlayerAbility()
{
    for (int m = 0; m < kSquadSize; ++m) {
        for (int b = 0; b < 9; ++b)
            m_Ability[m][kAbilityOrder[b]] = m_PlayerDataBase[m].ability[b];
        CalculatePlayerExtraAbility(m);
    }
}

int CTeam::IncOnFieldPlyScoreInfo(int index, int kind)
{
    if (index < 0 || index > 10 || kind < 0 || kind >= kScoreKinds)
        return 0;
    int32_t& counter = m_ScoreInfo[MemberAt(index)][kind];
    counter += kind == 0 ? m_Players[index].m_Status.targetSpeed / 100 : 1;
    return counter;
}

int CTeam::GetOnFieldPlyScoreInfo(int index, int kind)
{
    if (index < 0 || index > 10 || kind < 0 || kind >= kScoreKinds)
        return 0;
    return m_ScoreInfo[MemberAt(index)][kind];
}

void CTeam::ResetPlyScoreInOneMatch(int member, int kind)
{
    if (member >= 0 && member < kSquadSize && kind >= 0 && kind < kScoreKinds)
        m_ScoreInfo[member][kind] = 0;
}

int CTeam::GetPlayerBestDirection(CPlayer*) { return m_iAttackFlag ? 4 : 12; }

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
