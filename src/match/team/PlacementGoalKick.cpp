/*
 * Sets up a goal kick for one side and plays it when the computer is the taker. The awarded side's
 * pool moves the shared restart spot, puts the ball down and gives it to its taker, and then each
 * side fills its own half of the work by placing its outfield players on the grid. Update turns
 * the members to the ball during positioning. In the restart state it asks DoDecision for a
 * team-mate and plays a short or a long pass.
 */
#include "match/team/PlacementGoalKick.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"

using namespace PlacementSteps;

namespace {

// A long-pass choice to a player this near is played as a short pass.
constexpr int kLongPassReach = 61079;

} // namespace

void CPlacementGoalKick::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    m_iOwnRestart = s->pRestartTeam == team ? 1 : 0;
    team->m_iInPossession = m_iOwnRestart ? 1 : -1;
    m_pKicker = nullptr;
    // Only the awarded side writes the spot, and it does so before the ball and the taker are
    // placed from it. A z of exactly 0 goes to the negative side.
    if (m_iOwnRestart) {
        // The ball stands on the goal area's corner on the side it went out.
        s->restartZ = s->restartZ > 0 ? kSpotZ : -kSpotZ;
        m_pKicker = team->GetPlayerNear(0);
        s->pRestartTaker = m_pKicker;
        PutDownBall(team, s->restartX, s->restartZ);
        TakeBall(team, m_pKicker);
        Placement(m_pKicker, M3DXVector3(s->restartX, 0, s->restartZ), PLACEMENT_KIND_DIRECT);
    }
    SetPosition();
}

void CPlacementGoalKick::SetPosition()
{
    CTeam* team = m_pTeam;
    InitializePositionGrid();
    // Nobody waits in the penalty area at the far end from the goal kick.
    if (m_iOwnRestart)
        MarkCells(team, 10, 15, -6, 6);
    else
        MarkCells(team, -15, -10, -6, 6);
    // The default spots are set for a ball at the centre before the loop reads m_CurrentSpot; a
    // player in column 4 is then placed in column 3.
    team->SetDefaultPosition(0, 0);
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        ResetPlayer(p);
        // One column nearer his own goal than his spot for a ball on the centre spot.
        PlaceAt(p, team->GridToPos(p->m_CurrentSpot.column - 1), team->GridToPos(p->m_CurrentSpot.row));
        SelectPosition(p, 1);
    }
}

void CPlacementGoalKick::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (s->matchState != MATCH_STATE_GOALKICK) {
        Clean();
        return;
    }
    if (s->placementState == PLACEMENT_STATE_POSITIONING) {
        for (int i = 0; i < m_iCount; ++i)
            if (!FacesBall(m_pMembers[i]))
                FaceBall(m_pMembers[i]);
        return;
    }
    CPlayer* kicker = m_pKicker;
    // Update runs repeatedly in this state, so the command test limits the decision to a taker
    // still on his placement command.
    if (s->placementState != PLACEMENT_STATE_RESTART || !m_iOwnRestart || !ComputerKicks(kicker) ||
        kicker->m_Status.command != PLAYER_COMMAND_PLACEMENT)
        return;
    const _CPUDecision d = DoDecision();
    // No usable pass was found, so the ball goes short to a player picked by GetPlayerNear.
    if (d.score < 1) {
        CPlayer* mate = team->GetPlayerNear(2);
        ShortPass(kicker, mate, mate->m_Status.position);
    } else if (d.kind == 2) {
        ShortPass(kicker, d.param, d.point);
    } else if (d.kind == 5) {
        const CFootBall* ball = team->Ball();
        const M3DXVector3 at = ball ? ball->m_Position : kicker->m_Status.position;
        const M3DXVector3& to = d.param->m_Status.position;
        // Long scores start at 46080, so a long choice 50000 from the ball is still played short.
        if (CVectorHelper::Distance(to.x - at.x, to.z - at.z) > kLongPassReach)
            LongPass(kicker, d.param, d.point);
        else
            ShortPass(kicker, d.param, d.point);
    }
}

// Scores each outfield team-mate by his distance from the ball and draws one kind of pass for him,
// weighted by the two scores. Players without a score keep an empty entry.
_CPUDecision CPlacementGoalKick::DoDecision()
{
    CTeam* team = m_pTeam;
    CDribblePool* scores = static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]);
    _CPUDecision entries[11] = {};
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        const int o = scores->GetOpPlayerAroundMe(p, 0);
        const int d = p->m_Status.BallDistance();
        const int shortScore = d > 10752 && d < 92160 ? scores->GetShortPassScore(p, o) : 0;
        const int longScore = d > 46080 && d < 140800 ? scores->GetLongPassScore(p, o) : 0;
        if (shortScore + longScore <= 0)
            continue;
        const int r = Random(shortScore + longScore);
        _CPUDecision& e = entries[i];
        e.kind = r < shortScore ? 2 : 5;
        e.score = r < shortScore ? shortScore : longScore;
        e.param = p;
        e.point = p->m_Status.position;
    }
    const int chosen = scores->SelectOneDecision(entries, 11, 0, 0);
    // Entry 0 is never filled, so a failed choice returns score 0 and Update takes its fallback.
    return entries[chosen > 0 ? chosen : 0];
}
