/*
 * Stands both sides ready for a kick-off in one pass, then waits in Update for the moment to play
 * the first pass. The kicking side alone touches the ball: it puts it down, gives it to its kicker
 * and later moves the placement state on. The other side works out places on the centre circle for
 * its forwards. The share status carries the restart side and spot to both pools, so these must be
 * set before OnInitializeAction runs.
 */
#include "match/team/PlacementKickOffPool.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

using namespace PlacementSteps;
// The kick-off's short pass, at full power.
using PoolCommands::kActionShortPass;

namespace {

// The edge of the centre circle, where the defending side's forwards wait.
constexpr int kCircleEdge = 24800;

} // namespace

void CPlacementKickOffPool::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    // Minus one makes ForwardPosition count the forwards again for this kick-off, since the
    // line-up may have changed since the last one.
    m_iForwardCount = -1;
    m_pKicker = m_pReceiver = nullptr;
    m_iActionCounter = 0;
    m_iOwnRestart = s->pRestartTeam == team ? 1 : 0;
    const bool plusX = team->m_iAttackFlag != 0;

    if (m_iOwnRestart) {
        m_pKicker = team->GetPlayerByOffset(10);
        m_pReceiver = team->GetPlayerByOffset(9);
        // The owner, of whichever side, has to lose the ball before it is put down; TakeBall then
        // gives it to the kicker.
        if (s->pBallOwner)
            s->pBallOwner->LoseBall();
        if (CFootBall* ball = team->Ball()) {
            ball->PutDownFootball(0, plusX ? 1000 : -1000);
            ball->UpdateBallInfo();
        }
        if (m_pKicker)
            TakeBall(team, m_pKicker);
    }

    const int spotX = s->restartX, spotZ = s->restartZ;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        ResetPlayer(p);
        if (p == m_pKicker) {
            // Kicker and receiver stand on opposite sides of the spot in z, 4096 apart, the kicker
            // also 1024 back towards his own goal.
            PlaceAt(p, plusX ? spotX - 1024 : spotX + 1024, plusX ? spotZ + 2048 : spotZ - 2048);
            continue;
        }
        if (p == m_pReceiver) {
            PlaceAt(p, spotX, plusX ? spotZ - 2048 : spotZ + 2048);
            continue;
        }
        if (i == 0) {
            PlaceAt(p, OwnGoalCentre(team));
            continue;
        }
        M3DXVector3 at = KickOffPosition(team, i);
        if (!m_iOwnRestart && p->m_iFormationSubRole == 9)
            at = ForwardPosition(at);
        PlaceAt(p, at);
        p->UpdatePosition();
    }
}

M3DXVector3 CPlacementKickOffPool::ForwardPosition(const M3DXVector3& formation)
{
    CTeam* team = m_pTeam;
    if (m_iForwardCount < 0) {
        // Forwards hold the highest places.
        int first = 11;
        for (int i = 1; i <= 10 && first == 11; ++i)
            if (team->GetPlayer(i)->m_iFormationSubRole == 9)
                first = i;
        // Places are counted, not players on the pitch: a first forward at place 9 gives 11 - 9 =
        // 2, even if one of them has been sent off.
        m_iForwardCount = 11 - first;
    }
    // B points from the centre at the side's own goal.
    const bool plusX = team->m_iAttackFlag != 0;
    // Directions are sixteenths of a turn, with 4 along +x and 12 along -x. For a side attacking
    // +x with two forwards, z = 5000 gives 12 - 2 = 10 and z = -5000 gives 14. With three the
    // outer ones get 9 and 15.
    const int B = plusX ? 12 : 4;
    const int z = formation.z;
    // Towards the forward's own half of the pitch's width (z = 0 counts as the -z half).
    auto towardsOwnHalf = [&](int turn) {
        if (B == 4)
            return z < 1 ? B - turn : B + turn;
        return z > 0 ? B - turn : B + turn;
    };
    int dir;
    switch (m_iForwardCount) {
    case 1:
        dir = B;
        break;
    case 2:
        dir = towardsOwnHalf(2);
        break;
    case 3:
        dir = z > -1000 && z < 1000 ? B : towardsOwnHalf(3);
        break;
    default: {
        // With four or more forwards each keeps the direction of his formation place from the
        // centre and is moved along it onto the circle.
        M3DXVector3 at = CVectorHelper::Vec3FromCoordinateAndLen(kCircleEdge, formation.x, formation.z);
        at.y = 0;
        return at;
    }
    }
    M3DXVector3 at = CVectorHelper::Vec3FromDirAndLen(kCircleEdge, dir & 15);
    at.y = 0;
    return at;
}

void CPlacementKickOffPool::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (s->matchState != MATCH_STATE_GOAL && s->matchState != MATCH_STATE_KICKOFF) {
        Clean();
        return;
    }
    // This comes before the restart test below, so the players of both sides keep turning to the
    // ball.
    if (s->placementState == PLACEMENT_STATE_POSITIONING)
        for (int i = 0; i < m_iCount; ++i)
            if (OnPitch(m_pMembers[i]) && !FacesBall(m_pMembers[i]))
                FaceBall(m_pMembers[i]);
    if (!m_iOwnRestart)
        return;
    ++m_iActionCounter;
    CPlayer* kicker = m_pKicker;
    if (!kicker || !m_pReceiver)
        return;
    const bool computer = m_iActionCounter > kComputerWait && kicker->m_iControlMode == CONTROL_MODE_COMPUTER;
    const bool forced = m_iActionCounter > kMultiPlayerWait && IsMultiPlayerMatch(m_pTeam);
    // A human kicker outside multiplayer kicks off by his own input. The pass goes to the
    // receiver's feet: a kick needs a point to aim at.
    M3DXVector3 target = m_pReceiver->m_Status.position;
    // A pass that is refused is tried again on the next update, because the counter stays above
    // its limit; the state changes once the pass is accepted.
    if ((computer || forced) && kicker->TestActionAvailable(kActionShortPass, 100, m_pReceiver, &target, 0))
        SetPlacementState(PLACEMENT_STATE_RESTART);
}
