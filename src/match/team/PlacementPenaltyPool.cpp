/*
 * Prepares a penalty from both sides' pools and then lets the placement state drive it.
 * Initialization fixes the spot and the taker, stands the players, hands over the inputs and last
 * gives the taker his waiting command; later steps rely on the earlier ones. Update keeps the idle
 * outfield players turned to the ball, and OnPlacementStateChange shoots for a computer taker. The
 * two pools meet through the share status, which holds the spot, the taker and the shoot-out kick
 * number.
 */
#include "match/team/PlacementPenaltyPool.h"

#include "match/Input.h"
#include "match/InputManager.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/FormationPool.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"

using namespace PlacementSteps;

namespace {

// In a shoot-out the others line up this far from the halfway line, 10 rows apart.
constexpr int kShootOutRowX = 2560;

bool IsPenaltyState(const _TeamShareStatus* s) { return s->matchState == MATCH_STATE_PENALTY; }

// The input with the given id among all inputs, null when none.
CInput* InputById(CInputManager* inputs, int id)
{
    for (int i = 0; inputs && id >= 0 && i < inputs->GetInputCount(); ++i)
        if (inputs->GetInput(i)->m_iIndex == id)
            return inputs->GetInput(i);
    return nullptr;
}

// Takes an input from whoever it controls (in a normal match) and gives it to the player.
void HandInputTo(CTeam* team, CInput* input, CPlayer* player)
{
    if (!input || !player)
        return;
    // In a normal match an input drives one player, so the former holder must let go of it first;
    // otherwise two players would hold the same handle. In the other modes the handle is simply
    // given.
    if (ParticipationMode(team) == 0) {
        if (CPlayer* holder = input->GetAssociatePlayer())
            if (holder != player)
                holder->SetInputHandle(nullptr);
        input->SetAssociatePlayer(nullptr);
    }
    player->SetInputHandle(input);
}

} // namespace

CPlayer* CPlacementPenaltyPool::GetShootOutTaker(int kick)
{
    int n = 0;
    for (int i = 0; i <= 10; ++i)
        n += OnPitch(m_pTeam->GetPlayer(i)) ? 1 : 0;
    if (n == 0)
        return nullptr;
    // Halving the kick number gives the side's own count, as the sides alternate: kicks 6 and 7
    // both give 3. With 11 players kick 0 takes offset 10, kick 20 takes offset 0, the keeper, and
    // kick 22 is back at offset 10. Adding n does not change the remainder.
    const int r = (n + kick / 2) % n;
    return m_pTeam->GetPlayerByOffset(10 - r);
}

void CPlacementPenaltyPool::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    m_iOwnRestart = s->pRestartTeam == team ? 1 : 0;
    m_iShootOut = s->period == PERIOD_SHOOTOUT ? 1 : 0;
    // The card shown for the foul takes effect now.
    CTeam* fouling = s->pRestartTeam ? s->pRestartTeam->m_pOpTeam : nullptr;
    // Done before the taker is chosen and the players are placed, so that both steps see who is
    // still on the pitch after the card.
    if (fouling && fouling->m_iCardPlayerIndex >= 0)
        fouling->PunishPlayer(fouling->m_iCardPlayerIndex);
    if (!IsPenaltyState(s))
        return;

    team->m_iInPossession = m_iOwnRestart ? 1 : -1;
    if (!m_iOwnRestart) {
        m_pTaker = nullptr;
        // The defending side works the spot out from the other side's attack flag, so its own
        // placing does not have to wait for the taking side's pool.
        const bool awardedPlusX = s->pRestartTeam && s->pRestartTeam->m_iAttackFlag;
        s->restartX = awardedPlusX ? kPenaltySpotX : -kPenaltySpotX;
        s->restartZ = 0;
        // Every shoot-out kick is taken at the +x goal.
        if (m_iShootOut)
            team->m_iAttackFlag = 0;
    } else {
        CPlayer* taker = nullptr;
        if (m_iShootOut) {
            taker = GetShootOutTaker(s->shootOutKickIndex);
            team->m_iAttackFlag = 1;
        } else {
            // The taker the user named for this penalty, else the last player on the pitch.
            taker = s->pRestartTaker;
            // The recorded taker may be left from an earlier restart, since TakeBall writes the
            // same field, so he must belong to this side and still be on the pitch.
            if (!taker || taker->m_pTeam != team || !OnPitch(taker))
                taker = team->GetPlayerByOffset(10);
        }
        m_pTaker = taker;
        s->pRestartTaker = taker;
        if (taker && m_iShootOut && s->pTeamManager)
            s->pTeamManager->SetShootOutTaker(s->shootOutKickIndex, team->m_iSide, taker->m_iIndex);
        // The attack flag has to be settled before this conversion: in a shoot-out it was just set
        // to 1, which puts the spot at the +x goal.
        s->restartX = team->ConvertPos(kPenaltySpotX);
        s->restartZ = 0;
        PutDownBall(team, s->restartX, s->restartZ);
    }

    // The ball must already be down here: PutDownBall takes it from its owner, so calling it after
    // HandOverControl would take it away from the taker again.
    SetPosition(m_iShootOut);
    HandOverControl();

    if (!m_iOwnRestart) {
        // The keeper faces the pitch.
        CPlayer* keeper = team->GetPlayer(0);
        FaceAngle(keeper, team->m_iAttackFlag ? 0x4000 : 0xC000);
    } else if (m_pTaker) {
        // SetPosition stood the taker among the others, so the command has to name the spot for
        // him.
        Placement(m_pTaker, M3DXVector3(s->restartX, 0, s->restartZ), PLACEMENT_KIND_PENALTY);
    }
}

void CPlacementPenaltyPool::HandOverControl()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    CInputManager* inputs = team->m_pInputManager;
    CPlayer* keeper = team->GetPlayer(0);
    if (!IsMultiPlayerMatch(team)) {
        if (!m_iOwnRestart) {
            if (team->GetMyTeamInputCount() > 0 && ParticipationMode(team) == 0 && inputs)
                HandInputTo(team, inputs->GetInput(team->GetMyTeamInputHandleByIndex(0)), keeper);
            keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        } else if (m_pTaker) {
            TakeBall(team, m_pTaker);
        }
        return;
    }
    // A multiplayer match: the inputs the match flow chose for this kick, nobody else's.
    for (int i = 0; i <= 10; ++i)
        team->GetPlayer(i)->SetInputHandle(nullptr);
    if (!m_iOwnRestart) {
        HandInputTo(team, InputById(inputs, s->penaltyInputId[1]), keeper);
    } else if (m_pTaker) {
        // GetBall is called directly because TakeBall could bind the side's inputs again and undo
        // the clearing above.
        m_pTaker->GetBall();
        HandInputTo(team, InputById(inputs, s->penaltyInputId[0]), m_pTaker);
    }
}

void CPlacementPenaltyPool::SetPosition(int shootOut)
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const CTeam* taking = s->pRestartTeam ? s->pRestartTeam : team;
    CFormationPool* formation = static_cast<CFormationPool*>(team->m_pAIPool[AI_POOL_FORMATION]);
    const M3DXVector3 ball(s->restartX, 0, s->restartZ);

    InitializePositionGrid();
    // The penalty area of the goal the taker attacks.
    if (m_iOwnRestart)
        MarkCells(team, 10, 15, -6, 6);
    else
        MarkCells(team, -15, -10, -6, 6);

    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        ResetPlayer(p);
        if (i == 0) {
            PlaceAt(p, OwnGoalCentre(team));
        } else if (!shootOut) {
            int x = 0, z = 0;
            formation->GetMyPosition(p, &x, &z, ball);
            // The test is made in the taking side's frame for both sides. If that side attacks -x,
            // a place at x = -80000 converts to 80000, beyond 76800, and is brought back to x =
            // -76800.
            if (taking->ConvertPos(x) > kAreaLine)
                x = taking->ConvertPos(kAreaLine);
            PlaceAt(p, x, z);
        } else {
            const bool first = team->m_iSide == 0;
            // The rows run from z = -10240 for place 1 to 12800 for place 10, in steps of 2560,
            // with place 5 on the centre line.
            PlaceAt(p, first ? -kShootOutRowX : kShootOutRowX, (10 * i - 50) * 256);
            FaceAngle(p, first ? 0x4000 : 0xC000);
        }
    }
}

void CPlacementPenaltyPool::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    // In a shoot-out the pool keeps its players between kicks.
    if (!IsPenaltyState(s) && s->period != PERIOD_SHOOTOUT) {
        Clean();
        return;
    }
    if (s->placementState != PLACEMENT_STATE_POSITIONING)
        return;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        // Human-controlled players are left to turn themselves, and the taker keeps the direction
        // from which his shot is chosen.
        if (OnPitch(p) && p->m_iControlMode == CONTROL_MODE_COMPUTER && p != m_pTaker && !FacesBall(p))
            FaceBall(p);
    }
}

void CPlacementPenaltyPool::OnPlacementStateChange()
{
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    CPlayer* taker = m_pTaker;
    // ComputerKicks is false for a null taker, so a side without one stops here.
    if (s->placementState != PLACEMENT_STATE_RESTART || !m_iOwnRestart || !ComputerKicks(taker))
        return;
    // The division gives whole powers from 40 to about 80.
    const int power = Random(4000, 8000) / 100;
    M3DXVector3 aim;
    taker->SelectShootPoint(taker->m_Status.direction & 15, power, &aim);
    Shoot(taker, aim, power);
}
