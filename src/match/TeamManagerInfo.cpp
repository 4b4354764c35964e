// What the players read every tick: ball owner and possession, bearings to the ball, the likely
// pass receiver, switch requests and the clock; and the team manager's binding and reset.
#include "match/TeamManager.h"

#include "engine/KeyBits.h"
#include "engine/SoundManager.h"
#include "match/ActionPowerGuage.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/VectorHelper.h"
#include "match/team/FormationPool.h"

namespace {

// Clock values from which the crowd grows busy in the closing minutes of periods 1..4.
const int kClosingMinutes[4] = {516000, 1056000, 1200000, 1380000};

// Flag 1 plays towards +x and so owns the negative half. The halfway line, x = 0, counts for the
// side without the flag.
bool InOwnHalf(const CTeam& team, const CPlayer* p)
{
    const int x = p->m_Status.position.x;
    return team.m_iAttackFlag ? x < 0 : x >= 0;
}

} // namespace

// Publishes the manager, ball, camera and random source in the shared status before both teams are
// bound to it. It must run again whenever the status is wiped, as ClearAll does.
void CTeamManager::SetupStatusAndInfo()
{
    _TeamShareStatus& s = m_ShareStatus;
    s.pTeamManager = this;
    s.pFootBall = m_pFootBall;
    s.pAnimationManager = m_pAnimationManager;
    s.pCamera = m_pCamera;
    s.pRandom = m_pDevice ? m_pDevice->GetRandom() : nullptr;
    m_Team[0].SetupStatusAndInfo(&s, 0);
    m_Team[1].SetupStatusAndInfo(&s, 1);
    s.pRestartTeam = &m_Team[0];
    InitializeReferee();
}

// Resets the match in a fixed order: save the shoot-out rule, wipe the status, bind it again, then
// place the players.
void CTeamManager::ClearAll()
{
    m_iOnlineResult = 0;
    // The shoot-out rule of the set-up screens outlives the reset.
    const uint8_t shootOut = m_ShareStatus.penaltiesAfterNormalTime;
    m_ShareStatus = {};
    m_ShareStatus.penaltiesAfterNormalTime = shootOut;
    m_ShootOutKicks.clear();
    // Has to follow the wipe, which would otherwise leave 0 here.
    m_ShareStatus.penaltyDirection = -1;
    SetupStatusAndInfo();
    m_ShareStatus.ticksInState = 0;
    for (CTeam& team : m_Team)
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = team.GetPlayer(i);
            // Needs the binding above: the column depends on pRestartTeam, which
            // SetupStatusAndInfo has just set to team 0.
            M3DXVector3 position(GetPlayerInitalPosX(p), 0, team.GridToPos(p->m_BaseSpot.row));
            p->SetPosition(&position);
            p->m_iFormationSlotOverride = -1;
        }
}

// Squeezes the formation into the own half, counted from -16 at the own end. The side that kicks
// off stands further forward: column 0 gives 16 * 4 / 5 - 16 = -4, for the other side 16 * 2 / 3 -
// 16 = -6.
int CTeamManager::GetPlayerInitalPosX(CPlayer* player)
{
    const CTeam* team = player->m_pTeam;
    const int depth = player->m_BaseSpot.column;
    const int side = player->m_BaseSpot.row;
    int x = m_ShareStatus.pRestartTeam == team ? (depth + 16) * 4 / 5 - 16 : (depth + 16) * 2 / 3 - 16;
    // For rows outside -2 to 2, a result of -2 is kept and anything further forward becomes -1.
    if (x > -3) {
        // Central players stay outside the centre circle; nobody stands in the opponents' half.
        if (side >= -2 && side <= 2)
            x = -3;
        else if (x > -2)
            x = -1;
    }
    // The column is worked out for a side playing towards +x and mirrored for the other: -4
    // becomes -32768 or 32768.
    return team && !team->m_iAttackFlag ? -x * 8192 : x * 8192;
}

// The order matters: ownership is settled before the receiver search that reads it, and the clock
// comes last because it can end the period and change the state for the steps before it.
void CTeamManager::UpdateInfo()
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.countdown > 0)
        --s.countdown;
    ++s.tickCounter;
    UpdateBallOwnerState();
    SetDefaultPosition();
    SetPotentialPlayer();
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->m_Position : M3DXVector3();
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i) {
            _PlayerStatus& p = m_Team[side].GetPlayer(i)->m_Status;
            p.ballBearing.SetOffset(ball.x - p.position.x, ball.z - p.position.z);
        }
    if (s.pBallOwner)
        ++s.ballOwnerFrames;
    UpdateManuelFocusSwitch();
    UpdateMatchTime();
}

// Derives possession from the ball owner. possessionSide follows the ball itself, while
// m_iInPossession is a pair of 1 and -1 that says which side is on the attack and survives a loose
// ball.
void CTeamManager::UpdateBallOwnerState()
{
    _TeamShareStatus& s = m_ShareStatus;
    CPlayer* owner = s.pBallOwner;
    CSoundManager* sound = Sound();
    if (!owner) {
        // 2 stands for nobody and must be ruled out before the value is used to index m_Team.
        s.possessionSide = 2;
        // A loose ball belongs to the side that touched it last, unless its keeper did.
        CPlayer* last = s.pLastKicker;
        // Index 0 is the keeper. The test for -1 makes the switch happen once, and both sides
        // change together so that they stay opposite.
        if (last && last->m_iIndex != 0 && last->m_pTeam && last->m_pTeam->m_iInPossession == -1) {
            last->m_pTeam->m_iInPossession = 1;
            last->m_pTeam->m_pOpTeam->m_iInPossession = -1;
        }
    } else {
        s.possessionSide = owner->GetTeamID();
        const int ballX = m_pFootBall ? m_pFootBall->m_Position.x : 0;
        bool busy = s.possessionSide == 0 && m_Team[0].m_iInPossession == 1 && m_Team[0].ConvertPos(ballX) > kSafeHalf;
        // The period range protects the four-entry table; a shoot-out has no closing minutes.
        if (s.period >= PERIOD_FIRST_HALF && s.period <= PERIOD_EXTRA_SECOND && s.clock > kClosingMinutes[s.period - 1])
            busy = true;
        if (sound)
            sound->SetBusyNoiseFlag(busy);
    }

    const bool changed = s.possessionSide != s.prevPossessionSide;
    s.possessionChanged = changed ? 1 : 0;
    s.prevPossessionSide = s.possessionSide;
    const bool toSide = changed && s.possessionSide != 2;
    if (toSide) {
        // Both start marks are set, so neither side is credited with clock time from before the
        // change.
        m_Team[0].m_iPossessionStart = m_Team[1].m_iPossessionStart = s.clock;
    } else if (!changed && s.possessionSide != 2 && s.matchState == MATCH_STATE_OPENPLAY) {
        CTeam& team = m_Team[s.possessionSide];
        if (team.m_iInPossession == 1) {
            // Adds the clock time since the last mark and moves the mark up: from 100 to 130 adds
            // 30. During added time the clock stands still and nothing is added.
            team.m_iPossessionTime += s.clock - team.m_iPossessionStart;
            team.m_iPossessionStart = s.clock;
        }
    }

    if (toSide) {
        CTeam& team = m_Team[s.possessionSide];
        // A side that wins back its own loose ball is already at 1, so nothing flips and no
        // counter-attack is announced.
        if (team.m_iInPossession == -1) {
            team.m_iInPossession = 1;
            team.m_pOpTeam->m_iInPossession = -1;
            // A counter-attack: the ball won deep in the own half against an opponent gone forward.
            int backHome = 0;
            for (int i = 1; i <= 10; ++i)
                if (InOwnHalf(*team.m_pOpTeam, team.m_pOpTeam->GetPlayer(i)))
                    ++backHome;
            const M3DXVector3& at = owner->m_Status.position;
            const bool inArea = team.IsPointInMyFBZ(at.x, at.z) || team.m_pOpTeam->IsPointInMyFBZ(at.x, at.z);
            // Fewer than four opposing outfield players in their own half leaves room to break.
            // The winner must be an outfield player in his own half, outside both areas, with his
            // height below 50.
            if (backHome < 4 && !inArea && !owner->IsGK() && InOwnHalf(team, owner) && at.y < 50)
                PlaySpeech(22 + SoundRandom(1));
        }
        // Both formations are refreshed whenever the ball passes to a side, even if the attacking
        // side stays the same. The type is checked before the cast.
        for (CTeam& t : m_Team)
            if (CAIPool* pool = t.m_pAIPool[AI_POOL_FORMATION]; pool && pool->GetType() == AI_POOL_FORMATION)
                static_cast<CFormationPool*>(pool)->ForceRefresh();
    }

    // Outside open play the restart side overrides whatever was worked out from the owner above.
    if (s.matchState != MATCH_STATE_OPENPLAY && s.pRestartTeam) {
        s.pRestartTeam->m_iInPossession = 1;
        s.pRestartTeam->m_pOpTeam->m_iInPossession = -1;
    }
}

void CTeamManager::SetDefaultPosition()
{
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->m_Position : M3DXVector3();
    // The teams take the ball in units of 256, so the touchline at 86016 becomes 336.
    m_Team[0].SetDefaultPosition(ball.x / 256, ball.z / 256);
    m_Team[1].SetDefaultPosition(ball.x / 256, ball.z / 256);
}

void CTeamManager::SetPotentialPlayer()
{
    _TeamShareStatus& s = m_ShareStatus;
    // At a restart the taker's set-piece state chooses the receiver and keeps it here for his
    // kick: cleared now, his pass would have nobody to go to and never be played.
    if (s.matchState != MATCH_STATE_OPENPLAY && s.matchState != MATCH_STATE_GOAL && s.matchState != MATCH_STATE_KICKOFF)
        return;
    // Cleared before the search, so if no pass is found, last tick's receiver does not linger.
    s.pPotentialReceiver = nullptr;
    CPlayer* passer = s.pBallOwner;
    // While a pass is on its way nobody owns the ball; the player it is meant for is then treated
    // as the next passer.
    if (!passer && s.pPrevBallOwner)
        passer = s.pBallReceiver[s.pPrevBallOwner->GetTeamID() & 1];
    if (!passer)
        return;
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    if (FindPassPlayer(passer, 0, 0, 3, &point, &receiver))
        s.pPotentialReceiver = receiver;
}

// Collects this tick's requests to change the controlled player. The old ones are cleared before
// the early returns, so none outlives a penalty or a missing input manager.
void CTeamManager::UpdateManuelFocusSwitch()
{
    for (CTeam& team : m_Team) {
        team.m_iSwitchMask = 0;
        team.m_bReChoose = 0;
    }
    if (m_ShareStatus.matchState == MATCH_STATE_PENALTY || !m_pInputManager)
        return;
    if (m_pDevice && m_pDevice->GetAIType() == AI_TYPE_TRAINING && m_pDevice->GetTrainingState() == TRAINING_STATE_TOUCHPAD_INTRO)
        return;
    for (int i = 0; i < m_pInputManager->GetInputCount(); ++i) {
        CInput* input = m_pInputManager->GetInput(i);
        if (input->m_iTeamID != 0 && input->m_iTeamID != 1)
            continue;
        CTeam& team = m_Team[input->m_iTeamID];
        if (input->IsKeyPressed(KEY_SWITCH_PLAYER)) {
            team.m_bReChoose = 1;
            // One bit per input: inputs 0 and 2 asking for the same team give mask 5.
            team.m_iSwitchMask |= 1 << i;
        } else if (input->IsKeyHold(KEY_SKILL)) {
            // Holding the skill key empties the power gauges of all inputs, the opponents' too,
            // and asks for a new choice without setting a mask bit.
            for (int j = 0; j < m_pInputManager->GetInputCount(); ++j)
                m_pInputManager->GetInput(j)->GetPowerGuage()->ClearPowerGuage();
            team.m_bReChoose = 1;
        }
    }
}

// The pass goes where the player steers. If no direction is held (-1), the cached one is used; a
// passer without an input uses the way he faces. The two unnamed parameters have no effect.
int CTeamManager::FindPassPlayer(CPlayer* passer, int, int, int type, M3DXVector3* point, CPlayer** receiver)
{
    int direction = passer->m_Status.direction;
    if (CInput* input = passer->m_pInput) {
        direction = input->GetHoldDirection();
        if (direction == -1)
            direction = input->GetDirectionCache();
    }
    return passer->SelectPassPoint(direction, type, 100, point, receiver);
}

void CTeamManager::ClearBallReceivers()
{
    m_ShareStatus.pBallReceiver[0] = m_ShareStatus.pBallReceiver[1] = nullptr;
}

// Flag and gauge are cleared for both sides even if the running partner is kept, so his run is
// finished but no new one-two hangs on it.
void CTeamManager::ClearOneTwoPass()
{
    _TeamShareStatus& s = m_ShareStatus;
    for (int side = 0; side < 2; ++side) {
        CPlayer* partner = s.pOneTwoPartner[side];
        // A partner already running to his spot keeps going.
        if (partner && partner->m_Status.command != PLAYER_COMMAND_RUNTO)
            s.pOneTwoPartner[side] = nullptr;
        s.oneTwoFlag[side] = 0;
        if (CInput* input = s.pOneTwoInput[side])
            input->GetPowerGuage()->ClearOneTwoPass();
    }
}
