/*
 * Binds a player to his team's records, decides who controls him, runs his AI step each tick and
 * answers small queries for the rest of the player code. Initialize has to come first, since it
 * gives the player the shared match status and enters the command and state objects in their
 * tables; squad slot and input are bound afterwards. UpdatePlayerAI settles the control mode, lets
 * the input read its keys, then runs the state, the command and the power gauge. Most queries go
 * through the shared status or the team and fall back to a fixed value while these are null, so an
 * unbound player can still be asked.
 */
#include "match/player/Player.h"

#include "competition/BecomeLegend.h"
#include "competition/DataBaseRecords.h"
#include "competition/Tournament.h"
#include "engine/TouchScreen.h"
#include "match/ActionPowerGuage.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TickTrace.h"
#include "match/MatchHost.h"
#include "match/MatchRandom.h"
#include "match/TeamManager.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

#include <string>

using playerlocal::DeviceOfShare;

namespace {

constexpr int kHeroPlayerId = 5229;
// The blank area of the touch screen: a finger there is not steering the hero.
constexpr int kTouchZoneBlank = 8;

} // namespace

// These three counters idle at -1, which their in-class default of 0 would not give. Both tables
// stay empty until Initialize.
CPlayer::CPlayer() : m_iGKReplayCounter(-1), m_iGKRushCountdown(-1), m_iCommandLock(-1)
{
    m_pCurrentCommand = nullptr;
    m_pCurrentState = nullptr;
    m_pInput = nullptr;
    m_iControlMode = CONTROL_MODE_OFF;
    m_iBookkeeping[0] = m_iBookkeeping[1] = -1;
}

CPlayer::~CPlayer() {}

void CPlayer::Initialize(_TeamShareStatus* share, CAnimationStore* animation)
{
    m_pShareStatus = share;
    m_pAnimationManager = animation;
    m_iFormationSlotOverride = -1;
    SetCurrentAction(0, 0, 0);
    // A new state has to be listed here as well as declared: its Initialize call is what enters it
    // in the state table. The same holds for the commands below.
    CPlayerState* states[] = {&m_StateWait, &m_StateTurnOn, &m_StateRunOn, &m_StateRunTo, &m_StateTrap,
                              &m_StateInertia, &m_StateTurnOnWithBall, &m_StateRunToWithBall, &m_StateDribbleSide,
                              &m_StateFool, &m_StateShortPass, &m_StateLongPass, &m_StateShoot,
                              &m_StateSpecialDribble, &m_StateSlideTackle, &m_StateTackle, &m_StateGKGuardMove,
                              &m_StateGKSave, &m_StateGKKickOut, &m_StateGKRunWithBall, &m_StateThrowIn,
                              &m_StatePlacement, &m_StateRefereeRaiseCard, &m_StateEmotion, &m_StateWarmUp};
    for (CPlayerState* s : states)
        s->Initialize(this);
    CPlayerCommand* commands[] = {&m_CmdWait, &m_CmdInputHandle, &m_CmdGKWait, &m_CmdGKRushOut, &m_CmdRunTo,
                                  &m_CmdGetBall, &m_CmdFool, &m_CmdSlideTackle, &m_CmdTackle, &m_CmdDribble,
                                  &m_CmdTurnOn, &m_CmdShortPass, &m_CmdLongPass, &m_CmdShoot,
                                  &m_CmdLoseBallInertia, &m_CmdPress, &m_CmdThrowIn, &m_CmdPlacement,
                                  &m_CmdRefereeRaiseCard, &m_CmdEmotion};
    for (CPlayerCommand* c : commands)
        c->Initialize(this);
}

// The three pointers lead into the team's own arrays, so they follow later changes there and must
// not outlive the team. A slot outside the squad leaves the earlier binding as it was.
void CPlayer::SetupPlayerDataBaseAndStatistic(int slot)
{
    if (!m_pTeam || slot < 0 || slot >= CTeam::kSquadSize)
        return;
    m_pDataBase = &m_pTeam->m_PlayerDataBase[slot];
    m_pAbility = m_pTeam->m_Ability[slot];
    m_pFatigue = &m_pTeam->m_FatigueInfo[slot];
    const int half = m_pShareStatus ? m_pShareStatus->period : 0;
    // Scores are wiped only when he is bound in period 0 or for the shoot-out; a binding in
    // another period keeps what the slot has already scored. Without a shared status the period
    // counts as 0.
    if (half == 0 || half == PERIOD_SHOOTOUT)
        for (int k = 0; k < CTeam::kScoreKinds; ++k)
            m_pTeam->ResetPlyScoreInOneMatch(slot, k);
}

void CPlayer::SetAvailable(int on) { m_iControlMode = on ? CONTROL_MODE_COMPUTER : CONTROL_MODE_OFF; }

// A player who is off stays off and loses his input. A refused input ends like a null one: the
// computer plays him.
void CPlayer::SetInputHandle(CInput* input)
{
    if (m_iControlMode == CONTROL_MODE_OFF) {
        m_pInput = nullptr;
        return;
    }
    const _TeamShareStatus* s = m_pShareStatus;
    const CPlayer* holder = s ? s->pBallOwner : nullptr;
    // While a keeper owns the ball, of either side, only that keeper himself can be given an
    // input.
    const bool holderAllows = !holder || !holder->IsGK() || holder == this;
    const bool shootOutPlay = s && s->period == PERIOD_SHOOTOUT && s->matchState == MATCH_STATE_OPENPLAY;
    if (input && holderAllows && !shootOutPlay) {
        input->SetAssociatePlayer(this);
        // What was pressed before the binding is dropped, so it cannot start an action for this
        // player.
        input->ClearCache(1, 1);
        if (CActionPowerGuage* gauge = input->GetPowerGuage())
            gauge->SetHoldDirectionWhenPenalty(-1);
        m_pInput = input;
        m_iControlMode = input->GetInputType() == 0 ? CONTROL_MODE_HUMAN : CONTROL_MODE_PEER;
        return;
    }
    m_pInput = nullptr;
    m_iControlMode = CONTROL_MODE_COMPUTER;
}

void CPlayer::UpdatePlayerAI()
{
    if (TickTrace::IsEnabled())
        TickTrace::NotePlayer(GetTeamID(), m_iIndex, 'a');
    _TeamShareStatus* s = m_pShareStatus;
    CDevice* device = DeviceOfShare(s);

    // A career hero lets the computer play him while the finger is on the blank area away from
    // the ball, and takes him back when the finger lifts or the ball comes to him.
    if (device && device->GetParticipationMode() == 1 && m_pInput && s->matchState == MATCH_STATE_OPENPLAY) {
        IMatchHost* host = device->GetHost();
        CTouchScreen* touch = host ? host->GetTouchScreen() : nullptr;
        bool ballCheck = false;
        if (!touch || !touch->IsZonePressed(kTouchZoneBlank)) {
            // Lifting the finger, or having no touch screen, restarts the count and asks for human
            // control in the same tick.
            m_iTouchIdleCounter = 0;
            ballCheck = true;
        } else if (IsBallOwner() || (s->pBallReceiver[GetTeamID() & 1] == this && m_pTeam && m_pTeam->m_iInPossession == 1)) {
            ballCheck = true;
        } else {
            // The count rises before the test, so the eleventh counted tick hands him to the
            // computer and the tenth does not.
            ++m_iTouchIdleCounter;
            if (m_iControlMode == CONTROL_MODE_HUMAN && m_iTouchIdleCounter >= 11) {
                m_iControlMode = CONTROL_MODE_COMPUTER;
                CancelCurrentCommand();
            }
        }
        if (ballCheck) {
            const CPlayer* holder = s->pBallOwner;
            // A keeper owning the ball forces computer control even when the finger is up. The
            // input stays bound meanwhile, which lets a later tick give the hero back.
            if (!holder || !holder->IsGK()) {
                if (m_iControlMode != CONTROL_MODE_HUMAN) {
                    m_iControlMode = CONTROL_MODE_HUMAN;
                    CancelCurrentCommand();
                    m_iTouchIdleCounter = 0;
                }
            } else if (m_iControlMode == CONTROL_MODE_HUMAN) {
                m_iControlMode = CONTROL_MODE_COMPUTER;
                CancelCurrentCommand();
            }
        }
    }

    if (m_iControlMode == CONTROL_MODE_OFF)
        return;
    if (m_iControlMode != CONTROL_MODE_COMPUTER && m_pInput) {
        // While his side has the ball only the owner reads his keys.
        const bool teamHasBall = m_pTeam && m_pTeam->m_iInPossession == 1;
        if (!teamHasBall || IsBallOwner())
            m_pInput->UpdateInput();
    }
    // The state goes first, so the command decides on the state as this tick left it.
    UpdateState();
    UpdateCommand();
    // Training state 2 holds the gauge still; without a device it goes on.
    if (m_iControlMode != CONTROL_MODE_COMPUTER && m_pInput && (!device || device->GetTrainingState() != 2))
        if (CActionPowerGuage* gauge = m_pInput->GetPowerGuage())
            gauge->Update();
}

int CPlayer::GetTeamID() const { return m_pTeam ? m_pTeam->m_iSide : 0; }

bool CPlayer::IsBallOwner() const { return m_pShareStatus && m_pShareStatus->pBallOwner == this; }

int CPlayer::GetMatchState() const { return m_pShareStatus ? m_pShareStatus->matchState : 0; }

int CPlayer::GetPlacementState() const { return m_pShareStatus ? m_pShareStatus->placementState : 0; }

int CPlayer::GetDifficulty() const
{
    const CDevice* device = DeviceOfShare(m_pShareStatus);
    return device ? device->m_NewMatchInfo.difficulty : 0;
}

bool CPlayer::HasTeamInput() const { return m_pTeam && m_pTeam->GetMyTeamInputCount() > 0; }

int CPlayer::Random(int n) const { return MatchRandom(m_pShareStatus ? m_pShareStatus->pRandom : nullptr, n); }

int CPlayer::Random(int a, int b) const
{
    return MatchRandom(m_pShareStatus ? m_pShareStatus->pRandom : nullptr, a, b);
}

int CPlayer::GetGameTickOffset() const
{
    const CDevice* device = DeviceOfShare(m_pShareStatus);
    return device ? device->GetTickTimeOffset() : CDevice::kNominalTickTimeOffset;
}

// Gives the animation time that passes for him this tick: the game's offset, shortened for turns
// with the ball and for runs below the target speed.
int CPlayer::GetTickTimeOffset() const
{
    int t = GetGameTickOffset();
    const _PlayerStatus& st = m_Status;

    switch (st.state) {
    case PLAYER_STATE_TURNONWITHBALL: {
        // A ball carrier turns more slowly the less ball skill he has.
        const CFootBall* ball = m_pShareStatus ? m_pShareStatus->pFootBall : nullptr;
        if (IsBallOwner() && ball && ball->m_eState != FOOTBALLSTATE_PASS) {
            const int skill = GetAbility(ABILITY_BALL_CONTROL);
            // With t = 50 and skill 60, r is 70: an ordinary turn gives 50 - 6 = 44. The two
            // 135-degree behaviours are slowed twice, first to 44 and then to 38. Skill 71 to 84
            // gives 47, and from 85 on nothing is taken off. The divisions truncate towards zero,
            // so the loss is rounded down.
            const int r = skill < 71 ? 70 : skill < 85 ? 85 : 100;
            if (st.behavior == PLAYER_BEHAVIOR_TURN135_RIGHT_M || st.behavior == PLAYER_BEHAVIOR_TURN135_RIGHT)
                t = t + t * (100 - r) / -250;
            t = t + (100 - r) * t / -215;
        }
        return t;
    }
    case PLAYER_STATE_RUNTO:
    case PLAYER_STATE_RUNTOWITHBALL:
    case PLAYER_STATE_RUNON:
        break;
    case PLAYER_STATE_TURNON:
        if (st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST)
            break;
        return t;
    default:
        return t;
    }

    // A runner's stride plays at the pace of his speed.
    if (st.jogSpeed < st.targetSpeed && st.speed != st.contactSpeed) {
        const int half = t >> 1;
        t = half + st.speed * half / st.targetSpeed;
        // An offset of 1 halves to 0, which would stop the animation clock.
        if (t == 0)
            t = 1;
    }
    return t;
}

// Another player's ball is left alone. The previous owner is recorded only when he really had the
// ball, so calling this on a loose ball keeps the earlier name.
void CPlayer::LoseBall()
{
    _TeamShareStatus* s = m_pShareStatus;
    if (!s)
        return;
    if (s->pBallOwner && s->pBallOwner != this)
        return;
    if (s->pBallOwner == this)
        s->pPrevBallOwner = this;
    s->pBallOwner = nullptr;
    s->ballOwnerFrames = 0;
}

// After a kick or dribble touch the answer is no until the ball's current frame has passed 3:
// frame 3 is still too early, frame 4 is enough. Other ball states, or no ball, allow a reaction
// at once.
bool CPlayer::CanReactionByBallStateChange() const
{
    const CFootBall* ball = m_pShareStatus ? m_pShareStatus->pFootBall : nullptr;
    if (!ball)
        return true;
    switch (ball->m_eState) {
    case FOOTBALLSTATE_DRIBBLE:
    case FOOTBALLSTATE_SHOOT:
    case FOOTBALLSTATE_PASS:
    case FOOTBALLSTATE_LONGPASS:
    case FOOTBALLSTATE_THROUGHPASS:
    case FOOTBALLSTATE_LONGBALL:
    case FOOTBALLSTATE_CROSS: {
        // A kick-off pass may be read at once.
        const _TeamShareStatus* s = m_pShareStatus;
        if (ball->m_eState == FOOTBALLSTATE_PASS && (s->prevMatchState == MATCH_STATE_GOAL || s->prevMatchState == MATCH_STATE_KICKOFF) &&
            s->ticksInState <= 29)
            return true;
        return ball->m_Buffer.currentFrame > 3;
    }
    default:
        return true;
    }
}

int CPlayer::GetPlySubstitutionIdx() const
{
    if (!m_pTeam || m_iIndex < 0 || m_iIndex > 10)
        return 0;
    return m_pTeam->MemberAt(m_iIndex);
}

// k is a byte offset into the record, so reordering the fields of _PlayerDataBase changes what
// callers with fixed numbers read.
int CPlayer::GetDataBaseByte(int k) const
{
    if (!m_pDataBase || k < 0 || k >= int(sizeof(_PlayerDataBase)))
        return 0;
    return reinterpret_cast<const uint8_t*>(m_pDataBase)[k];
}

// The first matching group wins, so the order of the tests matters: byte 31 at 92 and byte 24 at
// 95 give style 1, not 4. An unbound player reads 0 throughout and gets style 0.
int CPlayer::GetPlayerShooeStyle() const
{
    CTournament* tournament = CTournament::GetTournament();
    if (tournament && tournament->IsInTournament() && m_pDataBase && m_pDataBase->playerId == kHeroPlayerId)
        if (CBecomeLegend* legend = tournament->GetBecomeLegend())
            return legend->GetHero().m_nStyle6;
    auto at = [this](int k) { return GetDataBaseByte(k); };
    if (at(31) >= 90 || at(50) || at(53))
        return 1;
    if (at(24) >= 90 || at(28) >= 90 || at(49))
        return 4;
    if (at(30) >= 90 || at(29) >= 90 || at(54))
        return 3;
    if (at(27) >= 90 || at(25) >= 90 || at(26) >= 90 || at(51) || at(56))
        return 2;
    if (at(55))
        return 2;
    return 0;
}

// Writes the sectors from `from` up to and including `to`, wrapping after 15: 14 to 1 sets 14, 15,
// 0 and 1. Equal ends set one entry, and `to` one below `from` sets all 16. The table needs 16
// entries.
void CPlayer::SetDirectionFlag(int* table, int from, int to, int value)
{
    int d = from & 15;
    const int last = to & 15;
    for (;;) {
        table[d] = value;
        if (d == last)
            break;
        d = (d + 1) & 15;
    }
}

// The point is copied, but the target is kept as a bare pointer and has to stay valid while the
// preset is in use.
void CPlayer::SetCoachPresetAction(int kind, int param, CPlayer* target, M3DXVector3* point)
{
    m_CoachPresetAction.kind = kind;
    m_CoachPresetAction.param = param;
    m_CoachPresetAction.pTarget = target;
    m_CoachPresetAction.point = point ? *point : M3DXVector3();
}

void CPlayer::SetCoachPresetSpecialDribble(int kind, int param)
{
    m_iCoachSpecialDribble = static_cast<int16_t>(kind);
    m_iCoachSpecialDribbleParam = static_cast<int16_t>(param);
}

// With an input bound only the input's trick is cleared; the coach's preset keeps its values.
void CPlayer::ClearSpecialDribble()
{
    if (m_pInput) {
        m_pInput->ClearSpecialDribble();
        return;
    }
    m_iCoachSpecialDribble = 0;
    m_iCoachSpecialDribbleParam = 0;
}

void CPlayer::CancelGetBallCommandAfterDirect()
{
    if (m_Status.command == PLAYER_COMMAND_GETBALL)
        CancelCurrentCommand();
}

void CPlayer::ClearInputCache(int action, int direction)
{
    if (m_pInput)
        m_pInput->ClearCache(action, direction);
}

void CPlayer::ClearPowerGuage()
{
    if (!m_pInput)
        return;
    if (m_pInput->GetPowerGuage())
        m_pInput->GetPowerGuage()->ClearPowerGuage();
    // The pending action goes too; the stick's direction stays.
    m_pInput->ClearCache(1, 0);
}

int CPlayer::GetInputCachedDirection() const
{
    if (!m_pInput)
        return -1;
    // Narrowing turns a 16-bit 0xFFFF into -1; whatever lies outside the 16 sectors is then
    // reported as no direction.
    const int d = static_cast<int16_t>(m_pInput->GetDirectionCache());
    return d >= 0 && d < 16 ? d : -1;
}
