/*
 * Sets up a throw-in for both sides and, on the throwing side, keeps two players moving while the
 * throw waits. Initialization places everybody by formation, then moves the thrower to the spot
 * and picks a near receiver. From then on Update steers that receiver to stay in front of the
 * thrower, and sends a second player on short runs, one at a time. A runner leaves his pool for
 * the run and joins the formation pool when it is over. The first pool member is the thrower, so
 * he must have been added before initialization.
 */
#include "match/team/PlacementThrowIn.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/FormationPool.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

using namespace PlacementSteps;
using playerlocal::Clamp;

namespace {

// A receiver farther than this from the ball is brought to kReceiverPull from it.
constexpr int kReceiverReach = 12000;
constexpr int kReceiverPull = 8000;
// The receiver waits this far in front of the thrower.
constexpr int kReceiverAhead = 17920;
// A second receiver nearer than this runs away from the ball, one farther than kRunTowards to it.
constexpr int kRunAway = 8000;
constexpr int kRunTowards = 30000;
// Commands a second receiver drops once his run is over, while the throw waits.
constexpr int kRunLock = 6;

} // namespace

void CPlacementThrowIn::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    m_iOwnRestart = s->pRestartTeam == team ? 1 : 0;
    team->m_iInPossession = m_iOwnRestart ? 1 : -1;
    m_pThrower = m_iOwnRestart && m_iCount > 0 ? m_pMembers[0] : nullptr;
    m_pReceiver = nullptr;
    // A run from an earlier throw-in that had not ended when the ball was thrown is dropped:
    // everybody is placed anew.
    m_pSecondReceiver = nullptr;
    m_iRunGiven = 0;
    m_RunDestination = M3DXVector3();

    // Everybody is placed here, the thrower too, so his move to the spot has to come afterwards.
    SetPosition();

    if (!m_pThrower)
        return;
    const M3DXVector3 spot(s->restartX, 0, s->restartZ);
    TakeBall(team, m_pThrower);
    PlaceAt(m_pThrower, spot);

    const int place = team->GetPlayerByDis(&spot, AI_POOL_THROWIN, -1, kAnyDistance, 0x8000, 0x8000);
    // A negative place means that nobody was found, and place 6 then receives.
    m_pReceiver = team->GetPlayer(place >= 0 ? place : 6);
    _Cmd_Param_ThrowIn throwIn = {m_pReceiver->m_iIndex, spot};
    m_pThrower->SetCommand(PLAYER_COMMAND_THROWIN, &throwIn);

    Add(m_pReceiver->m_iIndex);
    ResetPlayer(m_pReceiver);
    const CFootBall* ball = team->Ball();
    const M3DXVector3 ballAt = ball ? ball->m_Position : spot;
    const M3DXVector3 at = m_pReceiver->m_Status.position;
    if (CVectorHelper::Distance(ballAt.x - at.x, ballAt.z - at.z) > kReceiverReach) {
        const M3DXVector3 back = CVectorHelper::Vec3FromCoordinateAndLen(kReceiverPull, ballAt.x - at.x, ballAt.z - at.z);
        // The vector points from receiver to ball, so taking it from the ball keeps him on his own
        // side. With the ball at x = 0 and him at x = 20000 on the same line, it is -8000 and he
        // lands at x = 8000.
        PlaceAt(m_pReceiver, ballAt.x - back.x, ballAt.z - back.z);
    }
    // UpdateReceiver compares this destination with the wanted cell. An old one left here could
    // match by chance, and he would stay where he is.
    m_pReceiver->m_Status.destination = m_pReceiver->m_Status.position;
}

void CPlacementThrowIn::SetPosition()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    CFormationPool* formation = static_cast<CFormationPool*>(team->m_pAIPool[AI_POOL_FORMATION]);
    const M3DXVector3 ball(s->restartX, 0, s->restartZ);
    // The grid is reset before the loop so that marks from an earlier placement do not influence
    // the search for places.
    InitializePositionGrid();
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        ResetPlayer(p);
        if (i == 0) {
            PlaceAt(p, OwnGoalCentre(team));
            continue;
        }
        int x = 0, z = 0;
        formation->GetMyPosition(p, &x, &z, ball);
        PlaceAt(p, x, z);
        // The search starts from his grid cell, which PlaceAt has just updated, so the two calls
        // must stay in this order.
        SelectPosition(p, 1);
    }
}

void CPlacementThrowIn::Update()
{
    if (m_iCount == 0)
        return;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if (s->matchState != MATCH_STATE_THROWIN) {
        Clean();
        return;
    }
    // A goalkeeper as receiver gets no orders here, and no second runner is sent either.
    if (s->placementState != PLACEMENT_STATE_POSITIONING || !m_iOwnRestart || !m_pThrower || !m_pReceiver ||
        m_pReceiver->IsGK())
        return;
    UpdateReceiver();
    UpdateSecondReceiver();
}

void CPlacementThrowIn::UpdateReceiver()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    CPlayer* r = m_pReceiver;
    // The point follows the thrower's facing, so when he turns, the receiver is sent to a new
    // place.
    const M3DXVector3 ahead = CVectorHelper::Vec3FromDegreeAndLen(kReceiverAhead, m_pThrower->m_Status.facing & 0xFFFF);
    // The limits keep the goal inside the pitch: row 11 would already lie beyond the touchline, so
    // 10 is the last one used.
    const int column = Clamp(team->PosToGrid(s->restartX + ahead.x), -16, 16);
    const int row = Clamp(team->PosToGrid(s->restartZ + ahead.z), -10, 10);
    M3DXVector3& target = r->m_Status.destination;
    // Cells are compared, not exact points, because the point inside a cell is random. Comparing
    // points would give him a new run on nearly every update.
    if (team->PosToGrid(target.x) == column && team->PosToGrid(target.z) == row) {
        // He is turned just when he has nothing else to do, so that a run still under way is not
        // disturbed.
        if (!r->m_pCurrentCommand || r->m_Status.command == PLAYER_COMMAND_WAIT)
            FaceBall(r);
        return;
    }
    const int x = team->GridToPosRandom(column);
    const int z = team->GridToPosRandom(row);
    // The target refers to his own status, so this also records the goal that the next update
    // compares.
    target.x = x;
    target.z = z;
    PoolCommands::RunTo(r, 0, 0, 1, x, z);
}

void CPlacementThrowIn::SetSecondReceiver(CPlayer* player)
{
    m_pSecondReceiver = player;
    m_iRunGiven = 0;
    const _PlayerStatus& st = player->m_Status;
    const CFootBall* ball = m_pTeam->Ball();
    // Without a ball his own position is used, which makes the distance 0 and so selects the run
    // away.
    const M3DXVector3 ballAt = ball ? ball->m_Position : st.position;
    const int dx = ballAt.x - st.position.x, dz = ballAt.z - st.position.z;
    const int distance = CVectorHelper::Distance(dx, dz);
    int dir = CVectorHelper::DirFromCoordinate(dx, dz);
    // Three times in five he runs away from the ball; near it always away, far from it always
    // towards it.
    bool away = Random(4) > 1;
    if (distance < kRunAway)
        away = true;
    else if (distance > kRunTowards)
        away = false;
    if (away)
        dir = (dir + 8) & 15;
    const M3DXVector3 run = CVectorHelper::Vec3FromDirAndLen(Random(4000, 6000), dir);
    m_RunDestination = M3DXVector3(st.position.x + run.x, 0, st.position.z + run.z);
}

void CPlacementThrowIn::UpdateSecondReceiver()
{
    CTeam* team = m_pTeam;
    CPlayer* thrower = m_pThrower;
    if (!m_pSecondReceiver) {
        M3DXVector3 point;
        CPlayer* found = nullptr;
        // The search is repeated on each update until it finds somebody other than the first
        // receiver.
        thrower->SelectPassPoint(thrower->m_Status.direction & 15, 0, 100, &point, &found);
        m_RunDestination = point;
        if (found && found != m_pReceiver)
            SetSecondReceiver(found);
    }
    CPlayer* runner = m_pSecondReceiver;
    // The waiting state marks both ends of a run: before the order he is ready to go, and with
    // m_iRunGiven set he has finished. While he runs, nothing is done.
    if (!runner || runner->m_Status.state != PLAYER_STATE_WAIT)
        return;
    if (!m_iRunGiven) {
        if (CAIPool* pool = runner->m_Status.pool)
            pool->Remove(runner->m_iIndex);
        int mode = 1, speed = runner->m_Status.jogSpeed;
        // Above difficulty 0, a side without human inputs runs with mode and speed 0 instead of
        // the jog.
        if (GetDifficult() > 0 && team->GetMyTeamInputCount() == 0)
            mode = speed = 0;
        PoolCommands::RunTo(runner, mode, speed, 0, m_RunDestination.x, m_RunDestination.z);
        // The run counts as given once the command has really been taken; otherwise the order is
        // repeated on the next update.
        if (runner->m_Status.command == PLAYER_COMMAND_RUNTO)
            m_iRunGiven = 1;
        return;
    }
    // The run is over: he stays where it took him while the throw waits.
    runner->m_iCommandLock = kRunLock;
    team->m_pAIPool[AI_POOL_FORMATION]->Add(runner->m_iIndex);
    // Clearing the runner lets the next update look for another one, so a long wait can bring
    // several runs.
    m_pSecondReceiver = nullptr;
    m_iRunGiven = 0;
    m_RunDestination = M3DXVector3();
}
