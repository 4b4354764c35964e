// The ball owner's decisions: the scores of his options, the draw among them, and carrying the
// chosen one out.
#include "match/team/DribblePool.h"

#include "engine/TouchScreen.h"
#include "engine/m3d/FxMath.h"
#include "match/Device.h"
#include "match/MatchHost.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerLocal.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

#include <cstdlib>

using PlacementSteps::kGoalLine;
using PoolCommands::Available;
using PoolCommands::kActionLongPass;
using PoolCommands::kActionShortPass;
using PoolCommands::kActionShot;
using playerlocal::Abs;

// Picks what a computer-controlled ball owner does next and starts it. Update tries CheckShoot
// first and turns to CheckPosition only when no shot or set-up pass started. Both leave their pick
// in m_CurDecision, which DoDecision turns into an action request on the owner, falling back to
// DoDribble when the request is refused. Scores serve as weights in a random draw, so a higher
// score makes an option likelier, not certain. CheckShoot also stores the shot window that
// GetShootScore and CheckPosition read later, so it has to run before them. The two delay counters
// are static and thus shared by every pool.
int32_t CDribblePool::nDecisionDelayFrames = 0;
int32_t CDribblePool::nDribbleDirChangeDelayFrames = 0;

namespace {

// Kick requests of the action test beyond the common ones.
constexpr int kActionThroughPass = 0x8002;
constexpr int kActionLoftedLong = 0xC001;

// A missing player or one without a database record counts as not having the skill. The index k is
// not range-checked.
int SpecialSkill(const CPlayer* p, int k) { return p && p->m_pDataBase ? p->m_pDataBase->specialSkill[k] : 0; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Membership

void CDribblePool::InitializePool(CTeam* team)
{
    // The old array is freed before the new one is allocated, so the pool can be initialised again
    // without a leak. That needs m_pMembers to be null or to come from new[] on the first call.
    // The capacity of one is why Add has to push out the current member first.
    m_pTeam = team;
    m_iCapacity = 1;
    delete[] m_pMembers;
    m_pMembers = new CPlayer*[m_iCapacity];
    m_iHoldCounter = 0;
    m_iLastActionTick = 0;
    m_pPassToPlayer = nullptr;
    m_iPassToBonus = 0;
    m_iLongPassLock = -1;
    Clean();
}

// Refuses a player with an input attached and one who is the member already. The current member is
// removed before CAIPool::Add is asked, so a refusal there leaves the pool empty. The place must
// belong to an existing player, because the pointer is used unchecked.
int CDribblePool::Add(int place)
{
    CPlayer* player = m_pTeam->GetPlayer(place);
    if (player->m_pInput || Member() == player)
        return 0;
    if (CPlayer* current = Member())
        Remove(current->m_iIndex);
    if (!CAIPool::Add(place))
        return 0;
    // The new owner starts without the trick mark, run type or delays of the one before, so he may
    // decide at once. m_iLastActionTick is not reset here, so the pause that CheckPosition keeps
    // after a pass can carry over to him.
    m_iLastKind = 0;
    m_iHoldFlag = 0;
    m_iAttackMode = 0;
    m_iRunType = 0;
    m_iTrickMark = -1;
    m_RememberedPoint = player->m_Status.position;
    nDecisionDelayFrames = 0;
    nDribbleDirChangeDelayFrames = 0;
    return 1;
}

// Returns 0 when the member was taken out and -1 when the place is not his. The hold flag is
// cleared in both cases. The player's pointer back to the pool is cleared before the slot, while
// the member is still at hand.
int CDribblePool::Remove(int place)
{
    m_iHoldFlag = 0;
    CPlayer* member = Member();
    if (!member || member->m_iIndex != place)
        return -1;
    member->m_Status.pool = nullptr;
    m_pMembers[0] = nullptr;
    m_iCount = 0;
    return 0;
}

// CheckPosition adds the bonus only to a score above zero, so it makes an open pass to this player
// likelier but cannot revive one that was ruled out.
void CDribblePool::SetPassToPlayer(CPlayer* player, int bonus)
{
    m_pPassToPlayer = player;
    m_iPassToBonus = bonus;
}

// Comes from the team's shared status, not from the pool, so it can name a player who is not the
// member. Null without a shared status or when nobody has the ball.
CPlayer* CDribblePool::Owner() const { return m_pTeam->m_pShareStatus ? m_pTeam->m_pShareStatus->pBallOwner : nullptr; }

// Prefers the pool's member to the ball owner and gives 0 without a database record. The pass
// scores pay a bonus of 4 points for each point above 80, so an ability of 90 brings 40.
int CDribblePool::PassAbility() const
{
    const CPlayer* p = Member() ? Member() : Owner();
    return p && p->m_pDataBase ? p->m_pDataBase->ability[RECORD_ABILITY_COMPOSURE] : 0;
}

// ---------------------------------------------------------------------------------------------
// Crowding, the draw and offside

struct CDribblePool::CrowdScope {
    // While a scope is open, GetOpPlayerAroundMe remembers its counts, since the scorers ask about
    // the same players again and again. Only the outermost scope wipes the table, with -1 for not
    // yet counted. The counts hold only as long as nobody changes his grid cell, so a scope must
    // not outlive one decision.
    explicit CrowdScope(CDribblePool* pool) : pool(pool), outer(pool->m_bCrowdMemo)
    {
        if (outer)
            return;
        pool->m_bCrowdMemo = true;
        for (auto& byPlace : pool->m_iCrowdMemo)
            for (int8_t& crowding : byPlace)
                crowding = -1;
    }
    // Restores the state found at the start: an inner scope leaves the memo on for the outer one,
    // and the outermost switches it off.
    ~CrowdScope() { pool->m_bCrowdMemo = outer; }
    CDribblePool* pool;
    bool outer;
};

// Weighs the opponents near p on the grid: 2 for each within r cells on both axes, 1 for each
// within twice that. With r 1, opponents at offsets (1,0), (2,1) and (3,0) give 2 + 1 + 0 = 3. A
// radius below 1 is raised to 1, so callers passing 0 get the same as 1.
int CDribblePool::GetOpPlayerAroundMe(CPlayer* p, int r)
{
    CTeam* op = m_pTeam->m_pOpTeam;
    if (!p || !op)
        return 0;
    if (r < 1)
        r = 1;
    int8_t* memo = nullptr;
    // The table is indexed by radius and place alone, so it takes only radii 1 and 2 and players
    // of this team. Without the identity check, an opponent with the same index would read a
    // team-mate's count.
    if (m_bCrowdMemo && r <= 2 && p->m_iIndex >= 0 && p->m_iIndex <= 10 && m_pTeam->GetPlayer(p->m_iIndex) == p) {
        memo = &m_iCrowdMemo[r - 1][p->m_iIndex];
        if (*memo >= 0)
            return *memo;
    }
    // His cell is worked out with the opponents' PosToGrid instead of being read from his stored
    // cell, so that it is compared on the same grid as theirs.
    const int column = op->PosToGrid(p->m_Status.position.x), row = op->PosToGrid(p->m_Status.position.z);
    int crowding = 0;
    for (int i = 0; i <= 10; ++i) {
        const CPlayer* q = op->GetPlayer(i);
        if (!Available(q))
            continue;
        const int dc = Abs(q->m_Status.gridColumn - column), dr = Abs(q->m_Status.gridRow - row);
        if (dc <= r && dr <= r)
            crowding += 2;
        else if (dc <= 2 * r && dr <= 2 * r)
            crowding += 1;
    }
    if (memo)
        *memo = static_cast<int8_t>(crowding);
    return crowding;
}

// Draws an entry with its score as weight, leaving out index 0 and scores below the threshold.
// With scores 300 and 100, a threshold of 40 and r = 320, the first entry is passed over, 20 is
// left, and the second is drawn. Returns -1 when nothing qualifies or the drawn entry fails the
// second test.
int CDribblePool::SelectOneDecision(_CPUDecision* d, int n, int threshold, int keepAny)
{
    int sum = 0;
    for (int i = 1; i < n; ++i)
        if (d[i].score >= threshold)
            sum += d[i].score;
    if (sum <= 0)
        return -1;
    int r = Random(sum);
    for (int i = 1; i < n; ++i) {
        if (d[i].score < threshold || d[i].kind == 0)
            continue;
        if (r >= d[i].score) {
            r -= d[i].score;
            continue;
        }
        // The drawn option must still beat the threshold with a random part of its score, so a
        // weak option often loses to carrying on with the ball. The last entry and calls with
        // keepAny skip this test.
        if (Random(d[i].score) > threshold || keepAny || i == n - 1)
            return i;
        return -1;
    }
    return -1;
}

// Both positions are converted to the team's direction of attack, so one comparison serves both
// ends. From 8001 units beyond the line the answer is certain. Nearer than that it is drawn anew
// on each call, so two calls for the same player in one decision can differ.
bool CDribblePool::IsPlayerOffside(CPlayer* p)
{
    const int X = m_pTeam->ConvertPos(p->m_Status.position.x);
    const int L = m_pTeam->ConvertPos(m_pTeam->m_iOffsideLine);
    if (X <= L)
        return false;
    if (X - L >= 8001)
        return true;
    // Just beyond the line the linesman may miss it.
    return Random(100) > 15;
}

// ---------------------------------------------------------------------------------------------
// Scores

int CDribblePool::GetBallOwnerScore(int crowding)
{
    // The score for keeping the ball, which CheckPosition uses as the threshold a pass must reach.
    // It starts at 40 and doubles or halves with each step of n. An owner in midfield (+1) with an
    // opponent ahead 15,000 from the ball (-1) and a crowding of 2 (-1) ends at n = -1, which
    // gives 20.
    CPlayer* owner = Owner();
    if (!owner || owner->IsGK() || !CheckAvailDribbleDir(nullptr) || owner->IsInForbiddenZone(1))
        return 0;
    CTeam* team = m_pTeam;
    int n = 0;
    const int c = crowding >= 0 ? crowding : GetOpPlayerAroundMe(owner, 0);
    const int range = owner->IsNearForbiddenZone(0) ? 6400 : 12800;
    // 5461 is about 30 degrees where 65536 is a full circle. Place 0, the goalkeeper, is then
    // turned into -1, so he does not count as a man in the way.
    int blocker = team->GetBlockPlayerInSectorByDis(owner->m_Status.facing & 0xFFFF, 5461, range, nullptr, 1, nullptr);
    if (blocker == 0)
        blocker = -1;
    const bool inSector = blocker != -1;
    if (blocker == -1) {
        int count = 0;
        // With nobody ahead, the nearest opponent stands in when the count exceeds 3 and the owner
        // is not too near either end. He affects the distance steps below but leaves inSector
        // false.
        const int nearest = GetCloseOpPlayer(nullptr, &count);
        if (count > 3 && Abs(owner->m_Status.position.x) / 256 <= 209)
            blocker = nearest;
    }
    if (blocker != -1 && team->m_pOpTeam) {
        const int d = team->m_pOpTeam->GetPlayer(blocker)->m_Status.BallDistance();
        if (d < 10240)
            n = -2;
        else if (d < 20480)
            n = -1;
    }
    const bool home = team->IsPlayerInDefenceSide(owner);
    if (home)
        n -= 1;
    if (!home && !team->IsPlayerInAttackArea(owner))
        n += 1;
    if (team->IsInOpForbidden(owner))
        n += 2;
    // In his own half a crowded owner gets 0, which also drops the threshold to 0 and lets any
    // pass with a positive score into the draw.
    if (c > 1) {
        const CPlayer* member = Member() ? Member() : owner;
        if (team->IsPlayerInDefenceSide(member))
            return 0;
        if (inSector)
            n -= 1;
    }
    if (c > 3)
        n -= SpecialSkill(Member() ? Member() : owner, 5) ? 1 : 2;
    // Two branches are needed because shifting by a negative count is undefined. At n = -4 the
    // score is 2; below that it is 0.
    if (n >= 0)
        return 40 << n;
    if (n >= -4)
        return 40 >> -n;
    return 0;
}

int CDribblePool::GetShortPassScore(CPlayer* p, int crowding)
{
    // Returns 0 for a pass that is ruled out, otherwise 100 plus 80 for each step of n and the
    // ability bonus. A receiver 20,000 away with no opponent in the lane, an uncrowded owner and
    // an ability of 85 give 100 + 20 + 80 * 5 = 520. A negative crowding means the owner's own is
    // counted here.
    CPlayer* owner = Owner();
    if (!owner || !p || p == owner)
        return 0;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const int d = p->m_Status.BallDistance();
    if (d > 61440 || d < 10752 || IsPlayerOffside(p))
        return 0;
    const int c0 = crowding >= 0 ? crowding : GetOpPlayerAroundMe(owner, 0);
    const int c1 = GetOpPlayerAroundMe(p, 0);
    const bool openPlay = s->matchState == MATCH_STATE_OPENPLAY;
    if (openPlay && c1 > c0 && team->IsPlayerInDefenceSide(p))
        return 0;
    const int detail = team->Manager()->GetPlayerDetailPos(p->m_iIndex, team->m_iSide);
    if ((detail == 8 && c1 > 0) || (detail == 0x40 && c1 > 4))
        return 0;

    int n = 5;
    bool hero = false;
    CDevice* device = team->Device();
    if (device && device->GetParticipationMode() == 1 && openPlay && team->GetMyTeamInputCount() > 0 &&
        p->m_iIndex == device->m_NewMatchInfo.heroIndex && d < 92160) {
        // The career hero calls for the ball by resting a finger on the blank part of the screen.
        IMatchHost* host = device->GetHost();
        // A finger on the blank zone returns a score that dwarfs the ordinary hundreds. Without it
        // the hero still starts at n = 50, worth 4,100 against 500 for another player, unless the
        // column or lane tests below replace n.
        CTouchScreen* touch = host ? host->GetTouchScreen() : nullptr;
        if (touch && touch->IsZonePressed(TOUCH_BLANK) && p->m_iControlMode == CONTROL_MODE_HUMAN)
            return 80000;
        hero = true;
        n = 50;
    }
    // A receiver more than one column behind the owner and outside the attack area is considered
    // only in attack mode 2, and then at a lower n.
    if (p->m_Status.gridColumn < owner->m_Status.gridColumn - 1 && !team->IsPlayerInAttackArea(p)) {
        if (m_iAttackMode != 2)
            return 0;
        n = 3;
    }

    const bool pInBox = p->IsInForbiddenZone(0);
    // BallAngle looks from the player to the ball, so half a circle is added to get the direction
    // of the pass. A value of 49152 becomes 81920, wraps to 16384, and the shift by 12 makes it
    // sector 4 of 16.
    const int A = (p->m_Status.BallAngle() + 32768) & 0xFFFF;
    const int sector = A >> 12;
    int L = d + 12800;
    L = L < 18752 ? 18752 : L > 92160 ? 92160 : L;
    const int blocker = team->GetBlockPlayerInSector(A, 3640, L, 3640, 1, nullptr);
    if (blocker > 0 && team->m_pOpTeam) {
        // An opponent within about 10 degrees of the line closes the lane. A wider one sets n to
        // the whole steps of 1820 between them, so a gap of 3,000 leaves n = 1. A receiver in the
        // box keeps his n.
        const int D = Abs(CVectorHelper::DegreeDiff(p->m_Status.BallAngle(), team->m_pOpTeam->GetPlayer(blocker)->m_Status.BallAngle()));
        if (D <= 1819)
            return 0;
        if (!pInBox)
            n = D / 1820;
    }

    const int b7 = PassAbility();
    const int facing = owner->m_Status.direction & 15;
    // The reach is in sectors of 22.5 degrees: 5 allows a pass up to 112.5 degrees off his facing,
    // 6 up to 135.
    const int reach = b7 > 80 || hero || pInBox ? 6 : 5;
    if (!CVectorHelper::DirDiffAbsIn(reach, facing, sector))
        return 0;
    const int bonus = b7 > 80 ? (b7 - 80) * 4 : 0;
    if (d > 32768)
        n -= 1;
    if (p->m_Status.gridColumn < owner->m_Status.gridColumn && c0 < c1 && !pInBox) {
        // A square ball sideways is fine; anything else backwards into traffic is a poor pass.
        if (CVectorHelper::DirDiffAbsIn(1, facing, sector) &&
            (CVectorHelper::DirDiffAbsIn(1, sector, 8) || CVectorHelper::DirDiffAbsIn(1, sector, 0)))
            n >>= 1;
        else
            return 100;
    }
    if (pInBox || (!hero && c0 > 1))
        n += 2;
    if (!pInBox && Abs(owner->m_Status.position.x) > 84160 && Abs(owner->m_Status.position.z) > 22784)
        n -= 2;
    return 100 + bonus + 80 * (n > 0 ? n : 0);
}

int CDribblePool::GetThroughPassScore(CPlayer* p, M3DXVector3* point)
{
    // Returns 0 for a ruled-out pass, else 100 for each step of n plus the ability bonus.
    // Difficulty 0 gets no through passes at all. The destination is written to point before the
    // last tests, so callers must go by the score and not by whether point was filled.
    CPlayer* owner = Owner();
    if (GetDifficult() == 0 || !owner || !p || p == owner || p->IsGK() || p->m_Status.state == PLAYER_STATE_TURNON ||
        IsPlayerOffside(p))
        return 0;
    CTeam* team = m_pTeam;
    const int gx = p->m_Status.gridColumn, gz = p->m_Status.gridRow, oz = owner->m_Status.gridRow;
    if ((gx <= 10 && oz > gz) || gx > 14)
        return 0;
    const int c0 = GetOpPlayerAroundMe(owner, 0), c1 = GetOpPlayerAroundMe(p, 0);
    const bool attackArea = team->IsPlayerInAttackArea(p);
    if (attackArea && !p->IsNearForbiddenZone(0) && c1 > 3)
        return 0;
    const int d = p->m_Status.BallDistance();
    const M3DXVector3& op = owner->m_Status.position;
    const M3DXVector3& pp = p->m_Status.position;
    if (d > 43008 || team->ConvertPos(op.x - pp.x) > 8192 || (!attackArea && Abs(op.z - pp.z) > 58432))
        return 0;

    M3DXVector3 target;
    owner->GetThroughPassDestination(p, owner, 100, &target, 0);
    if (point)
        *point = target;
    const int vx = target.x - op.x, vz = target.z - op.z;
    // This skill waives the test on the direction to the target and the crowding limits around the
    // receiver, and widens the reach for a pool member.
    const bool skill4 = SpecialSkill(owner, 4) != 0;
    const int facing = owner->m_Status.direction & 15;
    if (!CVectorHelper::DirDiffAbsIn(4, owner->m_Status.BallDirection() & 15, CVectorHelper::DirFromCoordinate(vx, vz)) &&
        !skill4)
        return 0;
    const int reach = Member() && skill4 ? 6 : 5;
    if (!CVectorHelper::DirDiffAbsIn(reach, facing, (p->m_Status.BallDirection() + 8) & 15))
        return 0;

    int n = CVectorHelper::Distance(vx, vz) <= 32768 ? 5 : 4;
    if (!skill4) {
        if (c1 > 4)
            return 0;
        if (c1 > 1)
            n = 2;
    }
    const int b7 = PassAbility();
    const int bonus = b7 > 80 ? (b7 - 80) * 4 : 0;
    // From the own half only a runner out on the wing with at most one point of crowding
    // qualifies, and at one step less.
    if (team->IsPlayerInDefenceSide(p)) {
        if (Abs(pp.z) <= 50431 || c1 > 1)
            return 0;
        n -= 1;
    } else {
        // Free space ahead of the runner.
        const int px = pp.x + team->ConvertPos(12000) - op.x, pz = pp.z - op.z;
        // Looks from the owner towards a spot 12,000 ahead of the runner. No blocker, or only the
        // goalkeeper at place 0, counts as free space. An uncrowded runner near the box, 20,000
        // from the ball, with his target within 32,768 then reaches n = 5 + 5, a score of 1,000.
        const int blocker = team->GetBlockPlayerInSector(CVectorHelper::DegreeFromCoordinate(px, pz), 7281,
                                                         CVectorHelper::Distance(px, pz), 3640, 1, nullptr);
        if (blocker <= 0)
            n += p->IsNearForbiddenZone(0) && d < 24576 ? 5 : 2;
    }
    if (c0 > 1 && attackArea)
        n += 2;
    return 100 * n + bonus;
}

int CDribblePool::GetLongPassScore(CPlayer* p, int crowding)
{
    // Scores a high ball, with separate rules for an owner in the corner. There, a receiver in the
    // box, 50,000 away, one column back and with a crowding of 2 has n = 4 + 6 and cm = 3, so 20 *
    // (1 - 3 + 10) + 100 = 260 for an ability of at most 80.
    CPlayer* owner = Owner();
    if (!owner || !p || p == owner || p->IsGK() || IsPlayerOffside(p))
        return 0;
    CTeam* team = m_pTeam;
    const bool attackArea = team->IsPlayerInAttackArea(p);
    const int own = GetOpPlayerAroundMe(p, attackArea ? 0 : 2);
    int cm = crowding >= 0 ? crowding : own;
    m_iCrowding = cm;
    int n = p->IsInForbiddenZone(0) ? 4 : 2;
    const bool corner = team->IsInOpCorner(owner);
    const bool wide = p->IsNearForbiddenZone(0);
    if (!corner) {
        if (!wide && cm > 0)
            return 0;
        // The lock is -1 when free. A long pass sets it to 0 and CheckPosition counts it up, so
        // open-field long balls do not follow each other closely. Corners are exempt.
        if (m_iLongPassLock != -1)
            return 0;
        if (team->m_pShareStatus->matchState == MATCH_STATE_OPENPLAY && (crowding > 2 || own > cm))
            return 0;
        if (team->IsPlayerInAttackArea(owner))
            return 0;
    } else if (!wide) {
        return 0;
    }
    const int b7 = PassAbility();
    const int reach = b7 > 80 ? 4 : 3;
    if (!corner && !CVectorHelper::DirDiffAbsIn(reach, owner->m_Status.direction & 15, (p->m_Status.BallDirection() + 8) & 15))
        return 0;
    const int columns = p->m_Status.gridColumn - owner->m_Status.gridColumn;
    if (!corner && columns < -1)
        return 0;
    if (!team->IsPlayerInDefenceSide(p))
        cm += 1;
    int m = 20, bonus = 0;
    if (corner) {
        const int d = p->m_Status.BallDistance();
        m = d >= 28672 && d <= 107520 ? 20 : 10;
        if (columns < -2) {
            if (columns != -3)
                return 0;
            n += 4;
        } else {
            n += 6;
        }
        bonus = 5 * m;
    }
    if (b7 > 80)
        bonus = (b7 - 80) * 4;
    return cm <= n ? m * (1 - cm + n) + bonus : bonus;
}

int CDribblePool::GetLongShootScore(CPlayer*, int a, int b)
{
    // Gives points only when at least two outfield opponents stand within 12,800 in the sector
    // around the middle of the window. The division comes first, so a window of 1,900 counts as 6
    // whole steps and scores 600.
    CTeam* op = m_pTeam->m_pOpTeam;
    if (!op)
        return 0;
    const int centre = (a + b) / 2;
    int found = 0;
    for (int i = 1; i <= 10; ++i) {
        int angle, distance;
        CPlayer* q = op->GetPlayer(i);
        if (Available(q) && m_pTeam->IsPlayerInSector(centre, 5461, 12800, q, &angle, &distance, 1, nullptr) &&
            ++found >= 2)
            return (b - a) / 300 * 100;
    }
    return 0;
}

int CDribblePool::CheckShootAngle(CPlayer* p, int* a, int* b)
{
    // Gives the angles between which p can shoot, as seen from him between the posts at z -10240
    // and 10240. When the keeper covers the goal, only the part on one side of him is returned.
    // The choice of side can be random, so a second call may give a different window.
    CTeam* team = m_pTeam;
    const int goalX = team->ConvertPos(kGoalLine);
    const M3DXVector3& pos = p->m_Status.position;
    int lo = CVectorHelper::DegreeFromCoordinate(goalX - pos.x, -10240 - pos.z);
    int hi = CVectorHelper::DegreeFromCoordinate(goalX - pos.x, 10240 - pos.z);
    // Which post has the larger angle depends on the goal attacked, and the code below needs lo to
    // be the smaller.
    if (lo > hi) {
        const int t = lo;
        lo = hi;
        hi = t;
    }
    CPlayer* keeper = team->m_pOpTeam ? team->m_pOpTeam->GetPlayer(0) : nullptr;
    if (!keeper || !keeper->IsBlockDoor(nullptr, nullptr)) {
        *a = lo;
        *b = hi;
        return 1;
    }
    const int K = (keeper->m_Status.BallAngle() + 32768) & 0xFFFF;
    const int kd = keeper->m_Status.BallDistance();
    // The keeper takes up the angle of 1,200 units at his distance, about 1,040 at 12,000, and
    // nothing beyond 16,000.
    const int w = kd > 16000 ? 0 : FX_Atan2Idx(1200, kd);
    // L and R are the gaps on his two sides. A gap more than twice the other wins outright, else
    // the draw favours the wider. With lo 14000, hi 18000, K 15000 and w 500 the gaps are 500 and
    // 2,500, so the window is 15500 to 18000.
    const int L = (K - w) - lo, R = hi - (K + w);
    bool left;
    if (L > 2 * R)
        left = true;
    else if (R > 2 * L)
        left = false;
    else
        left = Random(L + R) <= L;
    if (left) {
        *a = lo;
        *b = K - w;
    } else {
        *a = K + w;
        *b = hi;
    }
    return 1;
}

M3DXVector3 CDribblePool::CrossPoint(CPlayer* p, int d) const
{
    // Aims a corner cross ahead of the receiver, by more the longer the ball, and in front of the
    // middle of the goal. At d = 70,400 the lead is 10,639 + 4,000, so a receiver at 100,000 gives
    // 114,639, inside the limits. The y of the result is not a height but the kick's power, here
    // 50, which DoDecision unpacks.
    int X = m_pTeam->ConvertPos(p->m_Status.position.x) + (d / 256) * 26000 / 672 + 4000;
    X = X < 102160 ? 102160 : X > 132668 ? 132668 : X;
    const int power = d / 1408 > 45 ? d / 1408 : 45;
    return M3DXVector3(m_pTeam->ConvertPos(X), power, 0);
}

_CPUDecision CDribblePool::GetShootScore(CPlayer* p)
{
    // For the owner this scores a shot, for a team-mate the best way to set him up, so the result
    // can be of a pass kind. In a shot decision the point holds the two window angles and the
    // power, not a position.
    _CPUDecision none = {0, 0, nullptr, M3DXVector3()};
    CTeam* team = m_pTeam;
    CPlayer* owner = Owner();
    CPlayer* keeper = team->m_pOpTeam ? team->m_pOpTeam->GetPlayer(0) : nullptr;
    CFootBall* ball = team->Ball();
    if (!p || !keeper || !ball)
        return none;
    const M3DXVector3& pos = p->m_Status.position;
    const int goalX = team->ConvertPos(kGoalLine);
    const int kd = keeper->m_Status.BallDistance();
    const bool skill = SpecialSkill(p, 2) != 0;
    if (!skill) {
        if (CVectorHelper::Distance(pos.x - goalX, pos.z) / 256 > 128 && kd > 32000)
            return none;
        if (p == owner && GetOpPlayerAroundMe(owner, 0) < 4 && kd > 24576 &&
            Abs(pos.x) < Abs(keeper->m_Status.position.x))
            return none;
    } else if (Abs(ball->m_Position.z) > 22784 || GetDifficult() < 2) {
        return none;
    }
    if (Abs(pos.x) / 256 <= 261)
        return none;

    int a = 0, b = 0;
    bool valid;
    if (p == owner) {
        // The owner's window is read from the member that CheckShoot has just filled, not worked
        // out again, because a new call could pick the other side of the keeper.
        a = m_iShotWindow[0];
        b = m_iShotWindow[1];
        valid = a != 0 || b != 0;
    } else {
        CheckShootAngle(p, &a, &b);
        valid = true;
    }
    // One step for each 1,200 of window and two more with the keeper within 32,000 of the ball. A
    // window of 2,500 then gives n = 4 and a score of 960. Anything narrower than 1,200 is no
    // shot.
    int n = (b - a) / 1200;
    if (n == 0)
        valid = false;
    if (n > 0 && kd <= 32000)
        n += 2;
    if (!valid)
        return none;

    if (p == owner) {
        M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(4096, (a + b) / 2);
        const M3DXVector3 target = p->CovertShootDirToDest(&dir);
        // The distance is in units of 256. Up to 60 the power is 20, and each further 6 add one,
        // so 120 gives 30.
        const int w = CVectorHelper::Distance(528 - Abs(pos.x) / 256, target.z / 256 - pos.z / 256);
        const int power = w <= 60 ? 20 : 20 + (w - 60) / 6;
        return _CPUDecision{7, 240 * n, nullptr, M3DXVector3(a, b, power)};
    }
    if (IsPlayerOffside(p))
        return none;
    // A team-mate in the box: set him up with a pass of one kind or another.
    const int d = p->m_Status.BallDistance();
    // The factors lift these passes above their plain scores, as they lead to a chance: 1.2 for a
    // through ball, 1.5 for a short or long one and 48 for a cross from the corner. A short pass
    // of 520 becomes 780.
    _CPUDecision through = none, shortPass = none, longPass = none;
    if (d > 10752 && d < 92160) {
        M3DXVector3 point;
        through = _CPUDecision{3, GetThroughPassScore(p, &point) * 120 / 100, p, point};
        shortPass = _CPUDecision{2, GetShortPassScore(p, -1) * 120 / 80, p, pos};
    }
    if (d > 71680 && d < 140800) {
        const int l = GetLongPassScore(p, -1);
        if (owner && team->IsInOpCorner(owner))
            longPass = _CPUDecision{6, l * 6 * 8, p, CrossPoint(p, d)};
        else
            longPass = _CPUDecision{5, (l * 6) >> 2, p, pos};
    }
    const int sum = through.score + shortPass.score + longPass.score;
    if (sum <= 0)
        return none;
    const int r = Random(sum);
    _CPUDecision chosen = r < through.score ? through : r - through.score < shortPass.score ? shortPass : longPass;
    if (!p->IsInForbiddenZone(0))
        chosen.score /= 2;
    return chosen;
}

// ---------------------------------------------------------------------------------------------
// Looking around

int CDribblePool::GetCloseOpPlayer(int* dir, int* count)
{
    // Returns the place of the opponent nearest the ball inside the radius, or -1. The count goes
    // up only when an opponent is nearer than the best so far, so it depends on their order and
    // can be less than the number inside. Above zero it does mean that someone is there.
    CPlayer* member = Member() ? Member() : Owner();
    CTeam* team = m_pTeam;
    int n = 0, best = -1;
    if (!member || !team->m_pOpTeam) {
        if (count)
            *count = 0;
        return -1;
    }
    // The radius is wider in the own half, where losing the ball costs more. Difficulty 0 shortens
    // it to 15,360 there and 5,120 elsewhere, so those players notice pressure later.
    int radius = team->IsPlayerInDefenceSide(member) ? 23040 : 12800;
    if (GetDifficult() == 0)
        radius -= 7680;
    if (dir) {
        if (m_iAttackMode == 2)
            *dir = member->m_Status.direction & 15;
        else if (m_iAttackMode == 1)
            *dir = CVectorHelper::DirFromCoordinate(team->ConvertPos(kGoalLine) - member->m_Status.position.x,
                                                    -member->m_Status.position.z);
        else
            *dir = team->ConvertDir(4);
    }
    int bestDistance = radius;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* q = team->m_pOpTeam->GetPlayer(i);
        if (!Available(q))
            continue;
        if (q->m_Status.BallDistance() < bestDistance) {
            bestDistance = q->m_Status.BallDistance();
            best = i;
            ++n;
        }
    }
    if (count)
        *count = n;
    return best;
}

int CDribblePool::CheckOutOfTrouble(CPlayer*, M3DXVector3& point)
{
    // Finds a point for a clearance and returns 1, or returns 0 with the point untouched. It
    // applies only deep in the own half with an opponent within two grid cells on both axes.
    CPlayer* owner = Owner();
    CPlayer* member = Member();
    CTeam* team = m_pTeam;
    if (!owner || !member || !team->m_pOpTeam || !team->IsPlayerInDefenceSide(owner) ||
        Abs(owner->m_Status.position.x) / 256 < 360)
        return 0;
    // An opponent right on top of him.
    CTeam* op = team->m_pOpTeam;
    const int column = op->PosToGrid(member->m_Status.position.x), row = op->PosToGrid(member->m_Status.position.z);
    bool pressed = false;
    for (int i = 0; i <= 10 && !pressed; ++i) {
        const CPlayer* q = op->GetPlayer(i);
        pressed = Available(q) && Abs(q->m_Status.gridColumn - column) <= 2 && Abs(q->m_Status.gridRow - row) <= 2;
    }
    if (!pressed)
        return 0;
    int sector = team->ConvertDir(4);
    const int blocker = team->GetBlockPlayerInSectorByDis(CVectorHelper::DegreeFromDir(sector), 5461, 10000, nullptr, 1, nullptr);
    if (blocker > 0) {
        // With the way ahead blocked the kick turns by two sectors, 45 degrees. The sign depends
        // on the side of the pitch and flips with the direction of attack, because adding 2 leans
        // to opposite touchlines at the two ends. On the centre line neither side is given, so it
        // is drawn.
        const int z = member->m_Status.position.z;
        int turn;
        if (z == 0)
            turn = Random(10) > 5 ? 2 : -2;
        else if (team->m_iAttackFlag)
            turn = z > 0 ? 2 : -2;
        else
            turn = z > 0 ? -2 : 2;
        sector = (sector + turn) & 15;
    }
    CPlayer* receiver = nullptr;
    owner->SelectPassPoint(sector, 1, 100, &point, &receiver);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Choosing

int CDribblePool::CheckShoot()
{
    // Takes the highest score, not a draw, among the member's shot and set-up passes to team-mates
    // in the box. In the own half it returns before touching the shot window, which then keeps
    // older values; CheckPosition uses the window only outside the own half.
    CPlayer* member = Member();
    CTeam* team = m_pTeam;
    if (!member || team->IsPlayerInDefenceSide(member))
        return 0;
    const CrowdScope crowd(this);
    _CPUDecision entries[11];
    int best = -1;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        entries[i] = _CPUDecision{0, 0, nullptr, M3DXVector3()};
        if (p == member) {
            CheckShootAngle(member, &m_iShotWindow[0], &m_iShotWindow[1]);
            entries[i] = GetShootScore(member);
        } else if (Available(p) && p->IsInForbiddenZone(0)) {
            entries[i] = GetShootScore(p);
        } else {
            continue;
        }
        if (best == -1 || entries[i].score > entries[best].score)
            best = i;
    }
    if (best == -1 || entries[best].score <= 0)
        return 0;
    _CPUDecision chosen = entries[best];
    if (team->GetPlayer(best) != member) {
        int a, b;
        CheckShootAngle(team->GetPlayer(best), &a, &b);
        // A mate's window of 2,400 loses to one of his own above 1,600. His own entry may have
        // scored 0, and the method still returns 1; DoDecision then starts nothing and Update
        // decides whether to wait.
        const int own = m_iShotWindow[1] - m_iShotWindow[0];
        // A window of his own nearly as good as the mate's: he shoots himself.
        if (own > 1800 || own > 2 * Abs(b - a) / 3)
            chosen = entries[member->m_iIndex];
    }
    m_CurDecision = chosen;
    return 1;
}

int CDribblePool::CheckPosition()
{
    // Gives each place one entry, draws among them against the owner's dribble score and returns 1
    // with the pick in m_CurDecision. On 0 the decision is empty and Update goes on to the
    // dribble.
    CPlayer* owner = Owner();
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    m_CurDecision = _CPUDecision{0, 0, nullptr, M3DXVector3()};
    // Counts calls of this method, not frames, and frees the lock on the 201st call after a long
    // pass.
    if (m_iLongPassLock != -1 && m_iLongPassLock++ > 199)
        m_iLongPassLock = -1;
    if (!owner)
        return 0;
    const int tick = s->ticksInState;
    // The tick is counted within the match state, so a value left from an earlier state would mean
    // nothing. Setting -60 makes the difference at least 60 early on, so the pause of 59 ticks
    // after a pass does not apply there.
    if (tick <= 50)
        m_iLastActionTick = -60;
    const int since = tick - m_iLastActionTick;
    if (since >= 1 && since <= 59)
        return 0;
    const CrowdScope crowd(this);

    const bool ownerHome = team->IsPlayerInDefenceSide(owner);
    int backHome = 0;
    if (team->m_pOpTeam)
        for (int i = 0; i <= 10; ++i)
            backHome += team->m_pOpTeam->IsPlayerInDefenceSide(team->m_pOpTeam->GetPlayer(i)) ? 1 : 0;
    // With four or fewer opponents back in their own half there is a chance to break, so passes
    // backwards are cut harder below.
    const bool fewBack = ownerHome && backHome <= 4;
    const bool corner = team->IsInOpCorner(owner);
    const int ownerX = team->ConvertPos(owner->m_Status.position.x);

    _CPUDecision entries[11];
    for (_CPUDecision& e : entries)
        e = _CPUDecision{0, 0, nullptr, M3DXVector3()};
    int threshold = 0;
    CFootBall* ball = team->Ball();

    for (int place = 0; place <= 10; ++place) {
        CPlayer* p = team->GetPlayer(place);
        _CPUDecision& entry = entries[place];
        if (p == owner) {
            // The owner's own entry keeps score 0 and cannot be drawn. Unless the long shot
            // replaces it, dribbling is what remains when the draw fails.
            entry.kind = 1;
            threshold = GetBallOwnerScore(-1);
            const int ax = Abs(owner->m_Status.position.x) / 256;
            const int a = m_iShotWindow[0], b = m_iShotWindow[1];
            const int facing = team->ConvertDir(owner->m_Status.direction & 15);
            const int middle = team->ConvertDir(CVectorHelper::DirFromDegree((a + b) / 2));
            // A long shot needs him in a band of distance, facing within one sector of straight
            // ahead, out of contact, and with a window lying that way too. It must also match the
            // dribble score. The point is laid out as in GetShootScore: two angles and the power.
            if (!ownerHome && ax >= 264 && ax < 360 && facing >= 3 && facing <= 5 && owner->m_Status.inContact == 0 &&
                (a != 0 || b != 0) && middle >= 3 && middle <= 5) {
                const int longShot = GetLongShootScore(owner, a, b);
                if (longShot >= threshold)
                    entry = _CPUDecision{7, longShot, nullptr, M3DXVector3(a, b, Random(60, 78))};
            }
            continue;
        }
        // Nobody passes to a player who is not on the pitch.
        if (!Available(p))
            continue;
        if (IsPlayerOffside(p) || (p->IsInForbiddenZone(1) && GetOpPlayerAroundMe(p, 0) > 0))
            continue;
        entry = _CPUDecision{0, 0, p, p->m_Status.position};
        const int d = p->m_Status.BallDistance();

        _CPUDecision shortCand = entry, longCand = entry;
        if (d > 10752 && d < 92160) {
            const int sScore = GetShortPassScore(p, -1);
            M3DXVector3 point;
            const int tScore = GetThroughPassScore(p, &point);
            if (tScore >= sScore)
                shortCand = _CPUDecision{3, tScore, p, point};
            else
                shortCand = _CPUDecision{2, sScore, p, p->m_Status.position};
            // Straight after a kick-off the first pass goes back or square to a team-mate.
            if ((s->prevMatchState == MATCH_STATE_GOAL || s->prevMatchState == MATCH_STATE_KICKOFF) && tick <= 29 &&
                CVectorHelper::DirDiffAbsIn(1, team->ConvertDir(p->m_Status.BallDirection() & 15), 4))
                shortCand = _CPUDecision{2, (shortCand.score + 50) * (d < 64000 ? 256 : 16), p, p->m_Status.position};
        }
        if (d > 46080 && d <= 140799 && place != 0) {
            const int l = GetLongPassScore(p, -1);
            if (l <= 0)
                longCand = _CPUDecision{4, 0, p, p->m_Status.position};
            else if (corner)
                longCand = _CPUDecision{6, l, p, CrossPoint(p, d)};
            else
                longCand = _CPUDecision{5, l, p, p->m_Status.position};
            if (ball && ball->IsBallInForbiddenZone(team->m_iAttackFlag ? 1 : 0) && d > 71680 &&
                !(ownerHome && Abs(p->m_Status.position.x) > 108031)) {
                int count = 0;
                GetCloseOpPlayer(nullptr, &count);
                // With an opponent close, the long ball is pushed far up the draw. A score of 0
                // becomes 1,600 here but keeps kind 4, which DoDecision does not kick, so drawing
                // it ends in a dribble.
                if (count > 0)
                    longCand.score = (longCand.score + 50) * 32;
            }
        }
        if (shortCand.score == 0 && longCand.score == 0)
            continue;
        if (longCand.score == 0)
            entry = shortCand;
        else if (shortCand.score == 0)
            entry = longCand;
        else
            entry = Random(shortCand.score + longCand.score) < shortCand.score ? shortCand : longCand;

        // Positive when the team-mate is behind the owner. Outside the own half a short ball back
        // is cut to a quarter, or an eighth beyond 25,600. In the own half long balls back are
        // dropped, and short ones are cut to a quarter or a half; without the chance to break, up
        // to 3,840 behind is forgiven.
        const int behind = ownerX - team->ConvertPos(p->m_Status.position.x);
        const bool isShort = entry.kind == 2 || entry.kind == 3;
        const bool isLong = entry.kind == 4 || entry.kind == 5;
        if (!ownerHome) {
            if (isShort && behind > 0)
                entry.score /= d > 25600 ? 8 : 4;
            if (corner)
                entry.score *= 8;
        } else {
            if (fewBack) {
                if (isLong && behind > 0)
                    entry = _CPUDecision{0, 0, p, p->m_Status.position};
                else if (isShort && behind > 0)
                    entry.score /= 4;
            } else if (behind > 3840) {
                if (isLong)
                    entry = _CPUDecision{0, 0, p, p->m_Status.position};
                else if (isShort)
                    entry.score /= 2;
            }
            // Deep in the own half the passes count double, so that he gets rid of the ball
            // sooner.
            if (Abs(owner->m_Status.position.x) > 108032)
                entry.score *= 2;
        }
        if (p == m_pPassToPlayer && entry.score > 0)
            entry.score += m_iPassToBonus;
    }

    const int chosen = SelectOneDecision(entries, 11, threshold, 0);
    if (chosen < 0)
        return 0;
    m_CurDecision = entries[chosen];
    return 1;
}

int CDribblePool::DoDecision()
{
    // Returns non-zero when the kick was accepted. An empty decision returns 0 without dribbling,
    // while a refused one runs DoDribble here and resets m_CurDecision to kind 1.
    CPlayer* owner = Owner();
    CTeam* team = m_pTeam;
    _CPUDecision& d = m_CurDecision;
    if (!owner || d.score < 1)
        return 0;
    const bool easy = GetDifficult() == 0;
    CPlayer* receiver = d.param;
    int started = 0;
    switch (d.kind) {
    case 2:
        // At difficulty 0 about half of the passes are dropped at this point and become dribbles.
        // Shots and corner crosses are not affected. This case takes the receiver's position
        // afresh rather than the decision's point.
        if ((!easy || Random(10000) <= 5000) && receiver) {
            M3DXVector3 at = receiver->m_Status.position;
            started = owner->TestActionAvailable(kActionShortPass, 100, receiver, &at, 0);
        }
        break;
    case 3:
        if (!easy || Random(10000) <= 5000)
            started = owner->TestActionAvailable(kActionThroughPass, 100, receiver, &d.point, 0);
        break;
    case 5:
        if (!easy || Random(10000) <= 5000) {
            started = owner->TestActionAvailable(kActionLongPass, 100, receiver, &d.point, 0);
            if (started)
                m_iLongPassLock = 0;
        }
        break;
    case 6: {
        // CrossPoint put the power in y, so it is taken out and the target is set on the ground.
        M3DXVector3 at(d.point.x, 0, d.point.z);
        started = owner->TestActionAvailable(kActionLoftedLong, d.point.y, receiver, &at, 0);
        break;
    }
    case 7: {
        const bool plusX = team->m_iAttackFlag != 0;
        // x and y are the ends of the window. He aims at the upper end if it lies past the angle
        // straight at the goal line, else at the lower. Attacking towards plus x, a window of
        // 15500 to 18000 gives 18000, and one of 14000 to 16000 gives 14000. The limits keep the
        // shot going forward.
        int angle = d.point.y > (plusX ? 16384 : 49152) ? d.point.y : d.point.x;
        const int lo = plusX ? 2800 : 29000, hi = plusX ? 29000 : 60000;
        angle = angle < lo ? lo : angle > hi ? hi : angle;
        M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(4096, angle);
        M3DXVector3 target = owner->CovertShootDirToDest(&dir);
        started = owner->TestActionAvailable(kActionShot, d.point.z, nullptr, &target, 0);
        break;
    }
    default:
        break;
    }
    m_iLastKind = d.kind;
    if (started) {
        m_iHoldCounter = 0;
        // Only passes and crosses stamp the tick that holds back the next CheckPosition; a shot
        // does not.
        if (d.kind >= 2 && d.kind <= 6)
            m_iLastActionTick = team->m_pShareStatus->ticksInState;
        if (d.kind != 1)
            nDribbleDirChangeDelayFrames = 0;
    } else {
        DoDribble();
        m_iLastKind = d.kind;
        d = _CPUDecision{1, 0, nullptr, M3DXVector3()};
    }
    m_iHoldFlag = started;
    return started;
}

void CDribblePool::Update()
{
    // Runs one step for the member: leave if he lost the ball, wait after a kick, then shot, pass,
    // clearance and dribble in that order. A step that starts a kick ends the update.
    CPlayer* member = Member();
    if (!member) {
        m_iLongPassLock = -1;
        return;
    }
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (s->pBallOwner != member) {
        Remove(member->m_iIndex);
        return;
    }
    if (m_iHoldFlag) {
        // After a kick the pool waits for it to take effect.
        if (m_iHoldCounter++ > 30)
            m_iHoldFlag = 0;
        return;
    }
    ++m_iHoldCounter;
    UpdateAttackDirection();
    CFootBall* ball = team->Ball();
    const M3DXVector3 ballPoint = ball ? M3DXVector3(ball->m_Position.x, 0, ball->m_Position.z) : M3DXVector3();

    int started = 0;
    bool delayed = false;
    if (CheckShoot()) {
        started = DoDecision();
        delayed = started != 0;
        // In the box with a wide window he neither passes nor goes on to the dribble below, so the
        // next update can try the shot again.
        if (!started && member->IsInForbiddenZone(0) && m_iShotWindow[1] - m_iShotWindow[0] > 1800) {
            m_RememberedPoint = ballPoint;
            return;
        }
    }
    if (!started) {
        // The delay holds back only CheckPosition. Shots are tried on each update that gets this
        // far, and the clearance and the dribble below still run.
        if (nDecisionDelayFrames != 0) {
            delayed = true;
        } else {
            const int chosen = CheckPosition();
            if (chosen) {
                started = DoDecision();
                const int difficulty = GetDifficult();
                if (started && difficulty <= 1)
                    nDecisionDelayFrames = (4 - difficulty) * 20;
            }
            if (!chosen || !started)
                m_RememberedPoint = ballPoint;
        }
    }
    // The delay runs down on a shot and while it holds decisions back.
    if (delayed && nDecisionDelayFrames > 0)
        --nDecisionDelayFrames;
    if (started)
        return;

    // A clearance out of a crowd deep in the own half.
    const int crowd = GetOpPlayerAroundMe(member, 0);
    // CheckOutOfTrouble asks for 360 where this asks for more than 228, so in between only the
    // delays are cleared and he dribbles. The clearance bypasses DoDecision and sets neither the
    // hold flag nor the last action tick.
    if (Abs(member->m_Status.position.x) / 256 > 228 && team->IsPlayerInDefenceSide(member) && crowd > 1) {
        nDecisionDelayFrames = 0;
        nDribbleDirChangeDelayFrames = 0;
        M3DXVector3 point;
        if (CheckOutOfTrouble(member, point) && member->TestActionAvailable(kActionLongPass, 100, nullptr, &point, 0))
            return;
    }
    DoDribble();
}
