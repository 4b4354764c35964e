// The side's geometry: its frame of the pitch and position grid, formation spots moved with
// the ball, the zone and area tests and the nearest-player queries of the pools. Pure
// computations on the present state of the side and its players; nothing here allocates.
#include "match/team/Team.h"

#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/PlacementSteps.h"

#include <cstdlib>

using PlacementSteps::kGoalLine;

// Column and row steps for eight directions, neighbours an eighth of a turn apart. Directions in
// the game count to 16, so they are halved before the look-up: direction 4 gives entry 2, one
// column forward and no row.
const int DIR_TRANSFORM[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// ---------------------------------------------------------------------------------------------
// Frame and grid

int CTeam::GridToPosRandom(int cell) const { return ConvertPos((cell * 32 + Random(-16, 16)) * 256); }

// Both ends belong to the pitch, which makes 33 columns by 21 rows around the centre cell.
bool CTeam::IsInPlayfield(int column, int row) { return column >= -16 && column <= 16 && row >= -10 && row <= 10; }

bool CTeam::IsBallInPlayfield(const M3DXVector3& ball) const
{
    // How far beyond the goal and touch lines a ball on the ground is still in play.
    constexpr int kGoalLineOut = 135424;
    constexpr int kTouchLineOut = 86528;
    // Cells are 8192 wide and centred on their position, so 86016 is ten and a half cells, the
    // outer edge of row 10.
    constexpr int kTouchLine = 86016;
    // A ball lying just over a line is pulled back to one unit inside it before the cell is taken:
    // z = 86200 becomes 86015 and still counts as row 10. Beyond the outer limit the value is left
    // as it is and falls outside the grid.
    auto onLine = [](int v, int line, int out) { return v > line && v <= out ? line - 1 : v < -line && v >= -out ? 1 - line : v; };
    const int x = onLine(ball.x, kGoalLine, kGoalLineOut);
    const int z = onLine(ball.z, kTouchLine, kTouchLineOut);
    return IsInPlayfield(PosToGrid(x), PosToGrid(z));
}

// Stores the cells as of now; they go out of date as soon as the players move, so this has to run
// again before the stored values are used.
void CTeam::CalGridCoordinates()
{
    for (CPlayer& p : m_Players) {
        p.m_Status.gridColumn = static_cast<int8_t>(PosToGrid(p.m_Status.position.x));
        p.m_Status.gridRow = static_cast<int8_t>(PosToGrid(p.m_Status.position.z));
    }
}

// Marks a rectangle around a cell in the position grid. With dir -1 it is the full square of the
// radius; a direction either cuts it down to the part lying that way or, with widen, stretches it
// by one cell.
void CTeam::SetGridValue(int column, int row, int radius, int value, int dir, bool widen)
{
    int a = -radius, b = radius, c = -radius, d = radius;
    if (dir != -1) {
        const int* step = DIR_TRANSFORM[(dir >> 1) & 7];
        if (!widen) {
            // Keeps the half, or for a diagonal the quarter, that lies in the direction. Radius 2
            // and step (1, 0) give columns 0 to 2 and rows -2 to 2; step (1, 1) gives 0 to 2 in
            // both.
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
            // Keeps the whole square and adds one line of cells on the leading side: radius 2 and
            // step (1, 0) give columns -2 to 3 and rows -2 to 2.
            int ex = step[0] * (radius + 1), ez = step[1] * (radius + 1);
            a = ex < -radius ? ex : -radius;
            b = ex > radius ? ex : radius;
            c = ez < -radius ? ez : -radius;
            d = ez > radius ? ez : radius;
        }
    }
    // Clipped to the pitch, since GridIndex is then used directly as an index into the array.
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
            // Marks are bits that add up over several calls, while a value of 0 wipes the cell
            // whatever it held.
            cell = value == 0 ? 0 : static_cast<int8_t>(cell | value);
        }
}

// ---------------------------------------------------------------------------------------------
// Formation spots

void CTeam::LoadFormationInfo(int formation)
{
    m_iFormation = formation;
    // The keeper's spot and role are fixed and not read from the record, so they are set even
    // without a device.
    CPlayer& keeper = m_Players[0];
    keeper.m_BaseSpot = _TeamFormation_PlayerInfo{-16, 0, 0, 0, 0, 0};
    keeper.m_iFormationRole = 0;
    keeper.m_iFormationSubRole = 0;
    for (CPlayer& p : m_Players)
        for (int32_t& offset : p.m_iTuneOffset)
            if (offset < -33 || offset > 33)
                offset = 0;
    CDevice* device = Device();
    if (!device)
        return;
    const _TeamFormation* record = device->GetTeamFormationInfo(formation);
    const char* label = record->GetLabel();
    // The first two characters of the label give the sizes of the lines: 442 makes places 1 to 4
    // defenders, 5 to 8 midfielders and 9 and 10 attackers. A character that is not a digit counts
    // as 0.
    const int defenders = label[0] >= '0' && label[0] <= '9' ? label[0] - '0' : 0;
    const int midfielders = label[1] >= '0' && label[1] <= '9' ? label[1] - '0' : 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer& p = m_Players[i];
        p.m_BaseSpot = *record->GetSpot(i);
        const int row = p.m_BaseSpot.row;
        if (i <= defenders) {
            p.m_iFormationRole = 1;
            p.m_iFormationSubRole = row < -5 ? 1 : row > 5 ? 3 : 2;
        } else if (i > defenders + midfielders) {
            p.m_iFormationRole = 3;
            p.m_iFormationSubRole = 9;
        } else {
            const int column = p.m_BaseSpot.column;
            p.m_iFormationRole = 2;
            // Width is tested before depth: row -6 gives 4 whatever the column, and only rows -5
            // to 5 are split by column into 5, 6 and 8.
            p.m_iFormationSubRole = row < -5 ? 4 : row > 5 ? 7 : column < -3 ? 5 : column > 3 ? 6 : 8;
        }
    }
}

// Picks the formation spots that belong to the zone containing the given point and shifts them by
// mentality and tuning. The point is first turned into the side's own frame, so both sides can use
// the same records.
void CTeam::SetDefaultPosition(int x, int z)
{
    CDevice* device = Device();
    if (!device)
        return;
    const int X = ConvertPos(x), Z = ConvertPos(z);
    int column = 4, row = 4;
    // Running downwards leaves the lowest line that the point is still short of; beyond all four
    // lines the index stays 4.
    for (int i = 3; i >= 0; --i) {
        if (X < device->GetColumnGridLine(i))
            column = i;
        if (Z < device->GetRowGridLine(i))
            row = i;
    }
    // Only -1 selects the defending spots; 0, with neither side in possession, uses the attacking
    // ones.
    const int defending = m_iInPossession == -1 ? 1 : 0;
    const _TeamFormation* record = device->GetTeamFormationInfo(device->m_NewMatchInfo.formation[m_iSide & 1]);
    const int mentality = GetTeamMentality();
    for (int i = 1; i <= 10; ++i) {
        CPlayer& p = m_Players[i];
        const _TeamFormation_PlayerInfo& spot = *record->GetZoneSpot(defending, column, row, i);
        p.m_CurrentSpot = spot;
        // A mentality of 2 is neutral and each step moves the outfield players by one column.
        // Tuning counts half, rounded towards zero: column 4, mentality 3 and offset 5 give 4 - 2
        // + 3 + 2 = 7.
        p.m_CurrentSpot.column = static_cast<int8_t>(spot.column - 2 + mentality + p.m_iTuneOffset[0] / 2);
        p.m_CurrentSpot.row = static_cast<int8_t>(spot.row + p.m_iTuneOffset[1] / 2);
    }
}

// Several players can share a sub-role; the lowest place wins. The result is -1 when the formation
// has none.
int CTeam::GetRolePlayer(int subRole)
{
    for (int i = 0; i <= 10; ++i)
        if (m_Players[i].m_iFormationSubRole == subRole)
            return i;
    return -1;
}

int CTeam::GetPlayerInitalPosX(int column, int row, int keepDeep)
{
    const bool kicking = m_pShareStatus && m_pShareStatus->pRestartTeam == this;
    // Squeezes the pitch towards the own goal, less so for the side taking the restart. Column 0
    // becomes 16 * 4 / 5 - 16 = -4 for that side and 16 * 2 / 3 - 16 = -6 for the other.
    int v = kicking ? (column + 16) * 4 / 5 : (column + 16) * 2 / 3;
    v -= 16;
    // Without keepDeep the rearmost players are moved up to column -10.
    if (!keepDeep && v < -10)
        v = -10;
    // Central players wait outside the centre circle, everyone in the own half.
    if (row >= -2 && row <= 2 && v >= -2)
        v = -3;
    else if (v > -1)
        v = -1;
    return GridToPos(v);
}

// ---------------------------------------------------------------------------------------------
// Zones and areas

bool CTeam::isPlayerInActiveZone(int place)
{
    const M3DXVector3& p = m_Players[place].m_Status.position;
    return IsInActiveZoom(place, p.x, p.z);
}

namespace {

// The spot's cell moved by the tuning offsets of the player at its place.
void TunedCell(const CPlayer& owner, const _TeamFormation_PlayerInfo* spot, int* column, int* row)
{
    *column = spot->column + owner.m_iTuneOffset[0] / 2;
    *row = spot->row + owner.m_iTuneOffset[1] / 2;
}

} // namespace

// place chooses whose tuning offsets shift the zone; player is the one whose position is tested,
// the holder of the place if null. The zone reaches a different number of cells each way from the
// spot, and its edges belong to it.
bool CTeam::IsInNextActiveZone(int place, const _TeamFormation_PlayerInfo* spot, const CPlayer* player) const
{
    const CPlayer& owner = m_Players[place];
    int column, row;
    TunedCell(owner, spot, &column, &row);
    const M3DXVector3& pos = (player ? player : &owner)->m_Status.position;
    const int gx = PosToGrid(pos.x), gz = PosToGrid(pos.z);
    return gx >= column - spot->backward && gx <= column + spot->forward && gz >= row - spot->negRow &&
           gz <= row + spot->posRow;
}

// Returns -1 inside the zone, so that it cannot be confused with a distance. Outside, the distance
// is measured to the spot's own cell and not to the nearest edge of the zone.
int CTeam::isPlayerInNextActiveZone(int place, const _TeamFormation_PlayerInfo* spot, const CPlayer* player)
{
    if (IsInNextActiveZone(place, spot, player))
        return -1;
    const CPlayer& owner = m_Players[place];
    int column, row;
    TunedCell(owner, spot, &column, &row);
    const M3DXVector3& pos = (player ? player : &owner)->m_Status.position;
    return CVectorHelper::Distance(GridToPos(column) - pos.x, GridToPos(row) - pos.z);
}

// Only x is turned into the side's frame; the range in z is the same on both sides of the middle.
bool CTeam::IsPointInMyFBZ(int x, int z) const { return ConvertPos(x) < -92160 && z > -50432 && z < 50432; }

bool CTeam::IsPlayerInAttackArea(const CPlayer* p) const { return PosToGrid(p->m_Status.position.x) > 5; }

bool CTeam::IsInOpForbidden(const CPlayer* p) const
{
    const int row = PosToGrid(p->m_Status.position.z);
    return PosToGrid(p->m_Status.position.x) > 9 && row >= -6 && row <= 6;
}

// Overlaps with IsInOpForbidden: a player in column 13 and row 6 passes both tests.
bool CTeam::IsInOpCorner(const CPlayer* p) const
{
    const int row = PosToGrid(p->m_Status.position.z);
    return PosToGrid(p->m_Status.position.x) > 12 && (row < -5 || row > 5);
}

bool CTeam::IsShootDanger()
{
    CFootBall* ball = Ball();
    if (!ball || (m_pShareStatus && m_pShareStatus->period == PERIOD_SHOOTOUT))
        return false;
    _FOOTBALL_FramePosInfo edge;
    // Looks ahead to where the ball reaches the goal line chosen by the attack flag. A frame of -1
    // means that it does not get there; otherwise the crossing point has to lie within the window
    // in width and height tested below.
    ball->GetArriveEdgeInfo(m_iAttackFlag ? 0 : 1, kGoalLine, &edge);
    return edge.frame != -1 && edge.position.z >= -10751 && edge.position.z <= 10751 && edge.position.y >= 0 &&
           edge.position.y <= 10239;
}

// ---------------------------------------------------------------------------------------------
// Player look-ups

CPlayer* CTeam::GetPlayerByOffset(int offset)
{
    // Counts available players from place 10 downwards. With all eleven present the offset equals
    // the place. With one missing, offset 1 already reaches the lowest available place and offset
    // 0 gives null.
    int wanted = 11 - offset;
    int met = 0;
    for (int i = 10; i >= 0; --i) {
        if (!Available(&m_Players[i]))
            continue;
        if (++met == wanted)
            return &m_Players[i];
    }
    return nullptr;
}

// Limits the index to 0 to 10, then looks towards the keeper first and only afterwards upwards.
// The result is never null: if nobody is available, the player at the index is returned all the
// same, so a caller who cares has to check.
CPlayer* CTeam::GetPlayerNear(int index)
{
    if (index < 0 || index > 10)
        index = index < 0 ? 0 : 10;
    for (int i = index; i >= 0; --i)
        if (Available(&m_Players[i]))
            return &m_Players[i];
    for (int i = index + 1; i <= 10; ++i)
        if (Available(&m_Players[i]))
            return &m_Players[i];
    return &m_Players[index];
}

// Leaves out the keeper and compares the stored ball distances. A tie goes to the lower place, and
// null is returned when no outfield player is available.
CPlayer* CTeam::GetNearestPlayerToBall()
{
    CPlayer* best = nullptr;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (Available(p) && (!best || p->m_Status.BallDistance() < best->m_Status.BallDistance()))
            best = p;
    }
    return best;
}

bool CTeam::IsPlayerInSector(int centre, int halfWidth, int range, CPlayer* p, int* angle, int* distance, int useStored,
                             const M3DXVector3* point)
{
    // Out of range he is outside whatever his angle: it is not measured (nor written out).
    int a, d;
    if (useStored || !point) {
        d = p->m_Status.BallDistance();
        if (d > range)
            return false;
        // The stored angle is turned by half a circle so that it runs from the ball to the player,
        // like the angle measured from a point in the other branch.
        a = (p->m_Status.BallAngle() + 0x8000) & 0xFFFF;
    } else {
        const int dx = p->m_Status.position.x - point->x, dz = p->m_Status.position.z - point->z;
        d = CVectorHelper::Distance(dx, dz);
        if (d > range)
            return false;
        a = CVectorHelper::DegreeFromCoordinate(dx, dz);
    }
    if (angle)
        *angle = a;
    // Strictly inside centre - halfWidth .. centre + halfWidth, on the circle.
    const int from = (centre - halfWidth) & 0xFFFF;
    // Measuring from the lower edge makes the test work across zero. Centre 4096 and half-width
    // 8192 give a lower edge of 61440; an angle of 2048 is then 6144 along, inside the width of
    // 16384. The angle is written out even when this test fails, the distance only on success.
    const int along = (a - from) & 0xFFFF;
    if (along <= 0 || along >= 2 * halfWidth)
        return false;
    if (distance)
        *distance = d;
    return d <= range;
}

// Nearest available player in the sector who is not already in a pool of the given type, or -1.
// The best distance starts at range, so somebody exactly at the range is not chosen. A null point
// means the stored distance and angle to the ball.
int CTeam::GetPlayerByDis(const M3DXVector3* point, int poolType, int exclude, int range, int centre, int halfWidth)
{
    int best = -1, bestDistance = range;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (i == exclude || !Available(p) || (p->m_Status.pool && p->m_Status.pool->GetType() == poolType))
            continue;
        int a, d;
        if (IsPlayerInSector(centre, halfWidth, range, p, &a, &d, 0, point) && d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int CTeam::GetBlockPlayerInSectorByDis(int centre, int halfWidth, int range, int* count, int useStored,
                                       const M3DXVector3* point)
{
    // Cleared before the early return, so the caller's count is valid even without an opposing
    // team.
    if (count)
        *count = 0;
    if (!m_pOpTeam)
        return -1;
    int best = -1, bestDistance = 0;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = m_pOpTeam->GetPlayer(i);
        // A player sent off stands beside the pitch and blocks nobody.
        if (!Available(p))
            continue;
        int a, d;
        if (!IsPlayerInSector(centre, halfWidth, range, p, &a, &d, useStored, point))
            continue;
        if (count)
            ++*count;
        // Opponents within 2400 are counted but not returned, so a result of -1 can come with a
        // count above zero.
        if (d > 2400 && (best == -1 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Picks the opponent closest in angle to the centre of the sector, where
// GetBlockPlayerInSectorByDis picks the closest in distance.
int CTeam::GetBlockPlayerInSector(int centre, int halfWidth, int range, int maxTurn, int useStored,
                                  const M3DXVector3* point)
{
    if (!m_pOpTeam)
        return -1;
    int best = -1, bestTurn = 0;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = m_pOpTeam->GetPlayer(i);
        if (!Available(p))
            continue;
        int a = 0, d = 0;
        bool inside = IsPlayerInSector(centre, halfWidth, range, p, &a, &d, useStored, point);
        // An opponent close to the ball blocks a wider lane.
        if (!inside && p->m_Status.BallDistance() <= 11999 && halfWidth < 0x4000) {
            // Half-width 0x1000 becomes 0x2000 with the ball 8000 away and 0x4000, a quarter turn
            // to each side, within 5999. The stored distance to the ball decides this even when
            // the sector starts from another point.
            int wider = p->m_Status.BallDistance() <= 5999 ? 0x4000 : 2 * halfWidth;
            if (wider > 0x4000)
                wider = 0x4000;
            inside = IsPlayerInSector(centre, wider, range, p, &a, &d, useStored, point);
        }
        if (!inside)
            continue;
        const int turn = std::abs(CVectorHelper::DegreeDiff(centre, a));
        // The limit also holds for those found through the wider sector, so widening has an effect
        // only as far as maxTurn allows.
        if (turn <= maxTurn && (best == -1 || turn < bestTurn)) {
            best = i;
            bestTurn = turn;
        }
    }
    return best;
}
