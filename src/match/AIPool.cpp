/*
 * Keeps a pool's member list in step with the pool link in each player's status, and finds free
 * cells of the team's position grid for players. InitializePool must come first, as it sets the
 * team and the array that the other methods use. Placing players takes InitializePositionGrid
 * first and then SelectPosition for one player after another. Each selection marks cells, so the
 * order of the players decides who gets the nearer place.
 */
#include "match/AIPool.h"

#include "match/Device.h"
#include "match/MatchRandom.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

CAIPool::~CAIPool() { delete[] m_pMembers; }

void CAIPool::InitializePool(CTeam* team)
{
    m_pTeam = team;
    m_iCapacity = 11;
    // Running this again frees the old array. Clean then nulls the entries of the new one, which
    // start out undefined, and it needs m_pTeam to be set already.
    delete[] m_pMembers;
    m_pMembers = new CPlayer*[m_iCapacity];
    Clean();
}

int CAIPool::Add(int index)
{
    if (m_iCount >= m_iCapacity)
        return 0;
    for (int i = 0; i < m_iCount; ++i)
        if (m_pMembers[i]->m_iIndex == index)
            return 0;
    CPlayer* player = m_pTeam->GetPlayer(index);
    m_pMembers[m_iCount++] = player;
    // Remove clears the player's pool link, so it has to run before the new link is written. The
    // other way round he would be listed here with a null link.
    if (CAIPool* previous = player->m_Status.pool)
        previous->Remove(index);
    player->m_Status.pool = this;
    return 1;
}

int CAIPool::Remove(int index)
{
    for (int i = 0; i < m_iCount; ++i) {
        if (m_pMembers[i]->m_iIndex != index)
            continue;
        m_pMembers[i]->m_Status.pool = nullptr;
        // Later members move down one place, which keeps their order: removing the second of three
        // puts the third at index 1, clears index 2 and returns 1.
        for (int j = i + 1; j < m_iCount; ++j)
            m_pMembers[j - 1] = m_pMembers[j];
        m_pMembers[--m_iCount] = nullptr;
        return i;
    }
    return -1;
}

void CAIPool::Clean()
{
    m_iCount = 0;
    for (int i = 0; i < m_iCapacity; ++i)
        m_pMembers[i] = nullptr;
    // Links are compared by pool type over the whole side and not through the member list, which
    // has just been emptied.
    AI_POOL_TYPE type = GetType();
    for (int i = 0; i < 11; ++i) {
        CPlayer* player = m_pTeam->GetPlayer(i);
        if (player->m_Status.pool && player->m_Status.pool->GetType() == type)
            player->m_Status.pool = nullptr;
    }
}

void CAIPool::InitializeAction()
{
    m_iActionCounter = 0;
    OnInitializeAction();
}

// The comparison is strict, so pools of equal level cannot cover each other.
bool CAIPool::CanCover(AI_POOL_TYPE type) { return m_pTeam->m_pAIPool[type]->GetLevel() < GetLevel(); }

// The path runs through the team manager's device pointer, which is null until SetupManager has
// run.
int CAIPool::GetDifficult() { return m_pTeam->m_pShareStatus->pTeamManager->m_pDevice->m_NewMatchInfo.difficulty; }

void CAIPool::SetPlayerInputHandle(CPlayer* /*player*/) { m_pTeam->SetupPlayerInputHandle(); }

void CAIPool::SetPlacementState(PLACEMENT_STATE state) { m_pTeam->m_pShareStatus->pTeamManager->SetPlacementState(state); }

void CAIPool::ResetPlayer(CPlayer* player)
{
    player->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    player->CancelCurrentCommand();
    player->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // The run state is marked complete before WAIT is entered; its table entry may be null, hence
    // the test.
    if (CPlayerState* run = player->m_pStateTable[PLAYER_STATE_RUNTO])
        run->SetComplete(true);
    player->SetState(PLAYER_STATE_WAIT, nullptr);
    player->m_Status.targetSpeed = 0;
    player->m_Status.speedFactor = 0;
    player->m_Status.velocity = M3DXVector3();
}

int CAIPool::GridMarkRadius()
{
    const _TeamShareStatus* status = m_pTeam->m_pShareStatus;
    // While a set piece's players walk to their places only their own cells are kept free.
    if (status->matchState != MATCH_STATE_OPENPLAY && status->placementState == PLACEMENT_STATE_BEGIN)
        return 0;
    // The side in possession takes radius 2 and so spreads its players wider than the other side
    // with radius 1.
    return m_pTeam->m_iInPossession == 1 ? 2 : 1;
}

void CAIPool::InitializePositionGrid()
{
    for (int8_t& cell : m_pTeam->m_PositionGrid)
        cell = 0;
    int radius = GridMarkRadius();
    // The mark is the side plus one because 0 means a free cell; without the addition side 0 would
    // leave its cells looking free.
    int sideMark = m_pTeam->m_iSide + 1;
    AI_POOL_TYPE type = GetType();
    for (int i = 1; i <= 10; ++i) {
        CPlayer* player = m_pTeam->GetPlayer(i);
        // Players of this pool's type are left out so that their present cells stay free. If they
        // were marked, SelectPosition would find each player's own cell taken by himself.
        if (player->m_iControlMode == CONTROL_MODE_OFF || !player->m_Status.pool || player->m_Status.pool->GetType() == type)
            continue;
        m_pTeam->SetGridValue(player->m_Status.gridColumn, player->m_Status.gridRow, radius, sideMark, -1, false);
    }
}

void CAIPool::SelectPosition(CPlayer* player, int place)
{
    CTeam* team = m_pTeam;
    int radius = GridMarkRadius();
    int sideMark = team->m_iSide + 1;
    int column = player->m_Status.gridColumn;
    int row = player->m_Status.gridRow;

    // A player standing off the grid has no own cell to keep: he is placed on the rings.
    if (CTeam::IsInPlayfield(column, row) && team->GetGridValue(column, row) == 0) {
        team->SetGridValue(column, row, radius, sideMark, -1, false);
        return;
    }

    // The search reaches at most 8 cells from the player in open play and 16 in other match
    // states.
    int rings = team->m_pShareStatus->matchState == MATCH_STATE_OPENPLAY ? 8 : 16;
    for (int i = 1; i <= rings; ++i) {
        // Clockwise round the ring from the cell above: i steps right, 2i down, 2i left, 2i up,
        // i right; the steps are every second entry of the direction table.
        const int legs[5] = {i, 2 * i, 2 * i, 2 * i, i};
        // Ring i has 8 * i cells. For i = 1 the legs are 1, 2, 2, 2 and 1 steps, 8 in all, so the
        // walk ends back at the cell above the player.
        const int* steps[5] = {DIR_TRANSFORM[2], DIR_TRANSFORM[4], DIR_TRANSFORM[6], DIR_TRANSFORM[0], DIR_TRANSFORM[2]};
        int c = column, r = row - i;
        for (int leg = 0; leg < 5; ++leg) {
            for (int k = 0; k < legs[leg]; ++k) {
                if (CTeam::IsInPlayfield(c, r) && team->GetGridValue(c, r) == 0) {
                    team->SetGridValue(c, r, radius, sideMark, -1, false);
                    if (place) {
                        M3DXVector3 pos(team->GridToPosRandom(c), 0, 0);
                        // The row's point is taken in a statement of its own, after the column's.
                        // As arguments of one call their order would be unspecified, and the same
                        // random sequence could give another position.
                        pos.z = team->GridToPosRandom(r);
                        player->SetPosition(&pos);
                    }
                    return;
                }
                c += steps[leg][0];
                r += steps[leg][1];
            }
        }
    }
    // No ring had a free cell: the player is not moved, and the marks go round the cell he started
    // from.
    team->SetGridValue(column, row, radius, sideMark, -1, false);
}

int CAIPool::Random(int n) const { return m_pTeam ? m_pTeam->Random(n) : MatchRandom(nullptr, n); }

int CAIPool::Random(int a, int b) const { return m_pTeam ? m_pTeam->Random(a, b) : MatchRandom(nullptr, a, b); }
