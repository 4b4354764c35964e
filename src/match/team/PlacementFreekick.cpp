/*
 * Sets up a free kick for one side and, when the computer takes it, chooses and plays the kick.
 * OnInitializeAction records whether the side was awarded it, and every later step branches on
 * that. The shared status carries the spot, the awarded side and the wall count between the two
 * sides. While the placement state is positioning, Update keeps the players turned to the ball and
 * the awarded side behind the offside line. The change to the restart state triggers the decision,
 * and the change to the leave state triggers the wall's reaction, which relies on the stances
 * stored when the wall was built.
 */
#include "match/team/PlacementFreekick.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/FormationPool.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

#include <cstdlib>

namespace {

// The wall stands this far from the ball (96 units of 256) on the line to the near post, one
// player every kWallGap across the line of the kick.
constexpr int kWallDistance = 96;
constexpr int kWallGap = 1300;
// The near post in units of 256.
constexpr int kGoalX256 = 520;
constexpr int kNearPost256 = 40;
// The formation ball point is moved this far towards the goal, and kept this far inside the pitch.
constexpr int kAheadOwnHalf = 64000;
constexpr int kAheadNear = 25600;
constexpr int kAheadFar = 46080;
constexpr int kNearHalfway = 67840;
constexpr int kDeepest = 120064;
// A shot needs a window of at least this (16-bit angle units) and the kicker this far out.
constexpr int kShotWindowUnit = 900;
constexpr int kShotMinX = 45056;
// Team-mates this far up the pitch count in full.
constexpr int kForward = 25600;

bool IsFreeKick(int state) { return state == MATCH_STATE_OFFSIDE || state == MATCH_STATE_FREEKICK; }

} // namespace

using namespace PlacementSteps;
using playerlocal::Abs;

int CPlacementFreekick::GetWallSize() const
{
    // The awarded side has no wall, so the callers' wall loops run zero times for it.
    if (m_iOwnRestart)
        return 0;
    int n = m_pTeam->m_pShareStatus->freeKickWallCount;
    // The wall is the first entries of m_pMembers, so it can't be larger than the pool: a count of
    // 4 with 3 members gives 3.
    if (n > m_iCount)
        n = m_iCount;
    return n < 0 ? 0 : n > kMaxWall ? kMaxWall : n;
}

// Gives both sides the same point, because the shift follows the awarded side's direction of
// attack whichever pool asks. In that side's frame a spot at 80000 moves 46080 on to 126080 and is
// cut back to 120064.
M3DXVector3 CPlacementFreekick::FormationBallPoint() const
{
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    const CTeam* awarded = s->pRestartTeam ? s->pRestartTeam : m_pTeam;
    const int X = awarded->ConvertPos(s->restartX);
    // A spot behind the awarded side's own goal line falls back to the centre spot.
    if (X < -kGoalLine)
        return M3DXVector3();
    const int ahead = X <= 0 ? kAheadOwnHalf : X < kNearHalfway ? kAheadNear : kAheadFar;
    int x = s->restartX + awarded->ConvertPos(ahead);
    x = x < -kDeepest ? -kDeepest : x > kDeepest ? kDeepest : x;
    return M3DXVector3(x, 0, s->restartZ);
}

void CPlacementFreekick::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    m_iOwnRestart = s->pRestartTeam == team ? 1 : 0;
    // The card shown for the foul takes effect now.
    CTeam* fouling = s->pRestartTeam ? s->pRestartTeam->m_pOpTeam : nullptr;
    // This comes before the match-state test, so the card is applied even when the rest of the
    // set-up is skipped.
    if (fouling && fouling->m_iCardPlayerIndex >= 0)
        fouling->PunishPlayer(fouling->m_iCardPlayerIndex);
    if (!IsFreeKick(s->matchState))
        return;

    team->m_iInPossession = m_iOwnRestart ? 1 : -1;
    PutDownBall(team, s->restartX, s->restartZ);
    // The first member takes the kick. With an empty pool there is no taker, and the ball steps
    // below are left out.
    m_pKicker = m_iOwnRestart && m_iCount > 0 ? m_pMembers[0] : nullptr;
    if (m_pKicker)
        s->pRestartTaker = m_pKicker;
    for (int32_t& stance : m_iWallStance)
        stance = 0;

    // Nobody of the side stands within three cells of the ball.
    InitializePositionGrid();
    team->SetGridValue(team->PosToGrid(s->restartX), team->PosToGrid(s->restartZ), 3, team->m_iSide + 1, -1, false);

    if (!m_iOwnRestart && m_iCount > 0)
        BuildWall();
    if (m_pKicker) {
        TakeBall(team, m_pKicker);
        Placement(m_pKicker, M3DXVector3(s->restartX, 0, s->restartZ), PLACEMENT_KIND_DIRECT);
    }
    SetPosition();
}

// Works in units of 256 up to the first man's place, then steps the others sideways from him.
// Every man takes the same facing, back along the line from the ball.
void CPlacementFreekick::BuildWall()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const int x = s->restartX, z = s->restartZ;
    const bool awardedPlusX = s->pRestartTeam && s->pRestartTeam->m_iAttackFlag;
    const int gx = awardedPlusX ? kGoalX256 : -kGoalX256;
    // The near post is the one on the ball's side of the pitch; a ball at z 0 counts as the
    // negative side.
    const int gz = z <= 0 ? -kNearPost256 : kNearPost256;
    const M3DXVector3 v = CVectorHelper::Vec3FromCoordinateAndLen(kWallDistance, gx - x / 256, gz - z / 256);
    const M3DXVector3 first(x + 256 * v.x, 0, z + 256 * v.z);
    const int facing = CVectorHelper::DegreeFromCoordinate(-v.x, -v.z);
    // The angle is reduced to one of sixteen directions, so the 4 added or taken below is a
    // quarter turn, and the & 15 wraps it: 2 - 4 becomes 14.
    const int sector = CVectorHelper::DirFromDegree(facing);
    // Across the line of the kick.
    const int along = (sector + team->ConvertDir(z <= 0 ? 4 : -4)) & 15;
    const int wall = GetWallSize();
    for (int k = 0; k < wall; ++k) {
        CPlayer* p = m_pMembers[k];
        ResetPlayer(p);
        // Man 0 stands on the line to the post itself and man 4 stands 5200 to the side of it.
        const M3DXVector3 step = CVectorHelper::Vec3FromDirAndLen(kWallGap * k, along);
        PlaceAt(p, first.x + step.x, first.z + step.z);
        FaceAngle(p, facing);
        // About half the men get the mirrored stance. It is stored because the reaction after the
        // kick has to match it.
        m_iWallStance[k] = Random(10000) <= 5000 ? FOOLACTION_WALL_READY_M : FOOLACTION_WALL_READY;
        WallReaction(p, m_iWallStance[k]);
    }
}

// Places everybody but the taker and the wall, who already have their places. Place 0 goes to the
// centre of his own goal; the others take the formation's position for the shifted ball point.
void CPlacementFreekick::SetPosition()
{
    CTeam* team = m_pTeam;
    CFormationPool* formation = static_cast<CFormationPool*>(team->m_pAIPool[AI_POOL_FORMATION]);
    const M3DXVector3 ball = FormationBallPoint();
    const int wall = GetWallSize();
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p) || p == m_pKicker)
            continue;
        bool inWall = false;
        for (int k = 0; k < wall; ++k)
            inWall = inWall || m_pMembers[k] == p;
        if (inWall)
            continue;
        ResetPlayer(p);
        if (i == 0) {
            PlaceAt(p, OwnGoalCentre(team));
            continue;
        }
        int px = 0, pz = 0;
        formation->GetMyPosition(p, &px, &pz, ball);
        PlaceAt(p, px, pz);
        SelectPosition(p, 1);
    }
}

void CPlacementFreekick::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (!IsFreeKick(s->matchState)) {
        Clean();
        return;
    }
    if (s->placementState != PLACEMENT_STATE_POSITIONING)
        return;
    const bool awarded = team->m_iInPossession == 1;
    // L is the x of the opponents' deepest outfield player in this side's frame, and never less
    // than 0, the halfway line. Opponents at -4000, 30000 and 52000 give 52000. Place 0 is not
    // counted.
    int L = 0;
    if (awarded && team->m_pOpTeam) {
        for (int i = 1; i <= 10; ++i) {
            const CPlayer* q = team->m_pOpTeam->GetPlayer(i);
            const int X = team->ConvertPos(q->m_Status.position.x);
            if (OnPitch(q) && X > L)
                L = X;
        }
        team->m_iOffsideLine = team->ConvertPos(L);
    }
    CFormationPool* formation = static_cast<CFormationPool*>(team->m_pAIPool[AI_POOL_FORMATION]);
    const M3DXVector3 ball = FormationBallPoint();
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        const int state = p->m_Status.state;
        // A player already turning or running finishes first; otherwise he could be given a fresh
        // order every frame.
        const bool moving = state == PLAYER_STATE_TURNON || state == PLAYER_STATE_RUNTO;
        if (moving)
            continue;
        // Nobody of the awarded side waits offside.
        if (awarded && p != m_pKicker && team->ConvertPos(p->m_Status.position.x) > L) {
            int px = 0, pz = 0;
            formation->GetMyPosition(p, &px, &pz, ball);
            PoolCommands::RunTo(p, 0, 0, 1, px, pz);
        }
        if (!FacesBall(p))
            FaceBall(p);
    }
}

void CPlacementFreekick::OnPlacementStateChange()
{
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if (s->placementState == PLACEMENT_STATE_RESTART) {
        if (!m_iOwnRestart || !ComputerKicks(m_pKicker))
            return;
        // The decision is made once, on the change of state. A kind other than 7, 5 or 2 orders no
        // kick here.
        const _CPUDecision d = DoDecision();
        if (d.kind == 7)
            Shoot(d);
        else if (d.kind == 5)
            LongPass(m_pKicker, d.param, d.point);
        else if (d.kind == 2)
            ShortPass(m_pKicker, d.param, d.point);
    } else if (s->placementState == PLACEMENT_STATE_LEAVE) {
        // The kick is over: the wall jumps or turns away.
        const int wall = GetWallSize();
        for (int k = 0; k < wall; ++k) {
            const bool stand = Random(10000) <= 5000;
            const bool mirrored = m_iWallStance[k] == FOOLACTION_WALL_READY_M;
            const int reaction = stand ? (mirrored ? FOOLACTION_WALL_STAND_M : FOOLACTION_WALL_STAND)
                                       : (mirrored ? FOOLACTION_WALL_JUMP_M : FOOLACTION_WALL_JUMP);
            WallReaction(m_pMembers[k], reaction);
        }
    }
}

void CPlacementFreekick::Shoot(const _CPUDecision& d)
{
    CTeam* team = m_pTeam;
    CPlayer* kicker = m_pKicker;
    const M3DXVector3& at = kicker->m_Status.position;
    const int goalX = team->ConvertPos(kGoalLine);
    // A better kicker aims further out on his side of the goal.
    const int post = at.z > 0 ? 10240 : -10240;
    // An ability of 80 gives 910 thousandths of 10240, so he aims at 9318, just inside the post;
    // an ability of 50 gives 8089.
    int aimZ = (4 * kicker->GetAbility(ABILITY_CROSSING) + 590) * post / 1000;
    // Below difficulty 3, a side without a human player gets a random aim instead, whatever the
    // taker's ability.
    if (GetDifficult() < 3 && team->GetMyTeamInputCount() == 0)
        aimZ = Random(10240, -10240);
    M3DXVector3 dir(goalX - at.x, 0, aimZ - at.z);
    // The decision's point holds the shot window in x and y and the power in z, not a place. The
    // qualifier is needed because the member of the same name would hide the PlacementSteps
    // function.
    PlacementSteps::Shoot(kicker, kicker->CovertShootDirToDest(&dir), d.point.z);
}

// Fills one entry per outfield place, a shot for the taker and a pass for each team-mate, and lets
// the dribble pool choose between them. Entry 0 is never filled, so an index of 0 or less means
// that nothing was chosen.
_CPUDecision CPlacementFreekick::DoDecision()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    CDribblePool* scores = static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]);
    CPlayer* kicker = m_pKicker;
    _CPUDecision entries[11] = {};
    const bool noShot = team->IsPlayerInDefenceSide(kicker);
    // A shooting chance: the number of window units, 0 for none.
    auto chance = [&](CPlayer* p, int* a, int* b) {
        if (noShot)
            return 0;
        scores->CheckShootAngle(p, a, b);
        // Whole units only: a window of 2000 counts as 2, and one of 800 as none.
        return (*b - *a) / kShotWindowUnit;
    };
    const CFootBall* ballObject = team->Ball();
    const M3DXVector3 ball = ballObject ? ballObject->m_Position : M3DXVector3(s->restartX, 0, s->restartZ);
    const M3DXVector3& k = kicker->m_Status.position;
    const int kickerToBall = CVectorHelper::DegreeFromCoordinate(ball.x - k.x, ball.z - k.z);
    const int kickerColumn = team->PosToGrid(k.x);
    const bool spotOwnHalf = team->ConvertPos(s->restartX) <= 0;

    int kickerScore = 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        const M3DXVector3& at = p->m_Status.position;
        int a = 0, b = 0;
        const int w = chance(p, &a, &b);
        if (p == kicker) {
            if (w == 0 || Abs(at.x) < kShotMinX)
                continue;
            int power = 20;
            // A rough distance to goal in units of 256, sideways plus forward. At x 102400, z
            // 25600 it is 100 + 528 - 400 = 228, which gives power 41 for a foul and 48 for an
            // offside.
            const int t = Abs(at.z) / 256 + 528 - Abs(at.x) / 256;
            if (t >= 61) {
                const int t2 = t - 60;
                if (s->matchState == MATCH_STATE_FREEKICK) {
                    power = t2 / 8 + 20;
                } else {
                    power = t2 / 6 + 20;
                    if (power > 75)
                        power = Random(60, 78);
                }
            }
            entries[i] = {7, 960 * w, nullptr, M3DXVector3(a, b, power)};
            kickerScore = entries[i].score;
            continue;
        }
        const int o = scores->GetOpPlayerAroundMe(p, 0);
        const int d = p->m_Status.BallDistance();
        // The two ranges overlap between 46080 and 92160, where a team-mate can have both scores.
        int shortScore = d > 10752 && d < 92160 ? scores->GetShortPassScore(p, o) : 0;
        int longScore = d > 46080 && d < 140800 ? scores->GetLongPassScore(p, o) : 0;
        const int X = team->ConvertPos(at.x);
        if (X > kForward && spotOwnHalf)
            longScore *= 4;
        if (w != 0) {
            shortScore *= 2;
            longScore *= 2;
        }
        const int ballToHim = CVectorHelper::DegreeFromCoordinate(at.x - ball.x, at.z - ball.z);
        // 0x5555 is 120 degrees: a team-mate needing a sharper turn from the taker's line through
        // the ball gets no pass.
        if (Abs(CVectorHelper::DegreeDiff(ballToHim, kickerToBall)) > 0x5555)
            shortScore = longScore = 0;
        const int column = team->PosToGrid(at.x);
        // Passes across column 0, or to a column nearer to it than the taker's, count half.
        if ((column < 0 && kickerColumn > 0) || (column > 0 && kickerColumn < 0) || Abs(column) < Abs(kickerColumn)) {
            shortScore /= 2;
            longScore /= 2;
        }
        // The kind is drawn in proportion to the scores: 300 short and 100 long gives a short pass
        // about three times in four. The entry keeps only the drawn kind's score.
        const int r = Random(shortScore + longScore);
        if (r < shortScore)
            entries[i] = {2, shortScore, p, at};
        else
            entries[i] = {longScore != 0 ? 5 : 0, longScore, p, at};
        if (X < kForward)
            entries[i].score /= 2;
    }
    const int chosen = scores->SelectOneDecision(entries, 11, kickerScore / 4, 1);
    if (chosen > 0)
        return entries[chosen];
    // The nearest team-mate to the spot.
    const M3DXVector3 spot(s->restartX, 0, s->restartZ);
    const int place = team->GetPlayerByDis(&spot, -1, kicker->m_iIndex, kAnyDistance, 0x8000, 0x8000);
    // With no team-mate found the decision is empty.
    if (place < 0)
        return _CPUDecision{};
    CPlayer* mate = team->GetPlayer(place);
    return _CPUDecision{2, 100, mate, mate->m_Status.position};
}
