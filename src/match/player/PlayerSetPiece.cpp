// The taker of a dead ball: free kicks, goal kicks, corners, penalty kicks and throw-ins.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "match/MatchLink.h"
#include "engine/TouchScreen.h"
#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"
#include "match/MatchCamera.h"
#include "match/MatchHost.h"
#include "match/NearByPlayerSort.h"

using namespace playerlocal;

namespace {

constexpr int kFootednessByte = 46;
constexpr unsigned kAimLeftKey = KEY_LEFT;
constexpr unsigned kAimRightKey = KEY_RIGHT;
// A throw leaves the hands this many ticks into the throwing animation.
constexpr int kThrowReleaseTicks = 650;
constexpr int kReceiverRange = 117760;

// v turned about the vertical axis the way the engine turns by an angle.
M3DXVector3 RotateY(const M3DXVector3& v, int angle)
{
    MtxFx44 m;
    M3DXMatrix_DefRotateY(angle, &m);
    M3DXVector3 out;
    M3DXMatrix_TransformVector(&m, &v, &out);
    return out;
}

IMatchCamera* CameraOf(const CPlayer* p) { return p->m_pShareStatus ? p->m_pShareStatus->pCamera : nullptr; }

// The goal the taker's side attacks.
int TakerTargetGoalX(const CPlayer* p) { return p->m_pTeam && !p->m_pTeam->m_iAttackFlag ? -kGoalLine : kGoalLine; }

// His preferred side: 0 or (2 with a spot on the negative side) take the one way, else the other.
bool LeftFooted(const CPlayer* p, int sideValue)
{
    // A value of 2 follows the sign of sideValue: -5 gives true, while 0 and 5 give false. A value
    // of 1 gives false on either side.
    const int foot = p->GetDataBaseByte(kFootednessByte);
    return foot == 0 || (foot == 2 && sideValue < 0);
}

// Each link may be null, and a missing one counts as no float pad. Update then turns the aim by
// 512 a call instead of 128.
bool IsFloatPad(const CPlayer* p)
{
    const CDevice* device = DeviceOf(p);
    const IMatchHost* host = device ? device->GetHost() : nullptr;
    const CTouchScreen* touch = host ? host->GetTouchScreen() : nullptr;
    return touch && touch->IsFloatPad();
}

} // namespace

// ---- ThrowIn command ----

void CPlayerCmd_ThrowIn::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }

// A null param becomes receiver -1, which the state's Start reads as having no receiver. The
// closing UpdateCommand call enters the throw-in state at once instead of an update later.
void CPlayerCmd_ThrowIn::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_Param = param ? *static_cast<_Cmd_Param_ThrowIn*>(param) : _Cmd_Param_ThrowIn{-1, M3DXVector3()};
    m_iPhase = 0;
    UpdateCommand();
}

// Phase 0 starts the state, 1 waits for it to complete and 2 is finished. The state casts m_Param
// to its own parameter type, so the two layouts must agree.
void CPlayerCmd_ThrowIn::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    if (m_iPhase == 0) {
        if (p->m_pCurrentState && !p->m_pCurrentState->IsComplete())
            p->m_pCurrentState->SetComplete(true);
        p->SetState(PLAYER_STATE_THROWIN, &m_Param);
        m_iPhase = 1;
    } else if (m_iPhase == 1 && p->m_StateThrowIn.IsComplete()) {
        SetComplete(true);
        m_iPhase = 2;
    }
}

// ---- Placement command ----

void CPlayerCmd_Placement::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }

void CPlayerCmd_Placement::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_Param = param ? *static_cast<_Cmd_Param_Placement*>(param) : _Cmd_Param_Placement{};
    m_iPhase = 0;
    // The gauge and cached input are emptied before the state starts, so that a key press from
    // earlier play does not take the kick.
    m_pPlayer->ClearPowerGuage();
    m_pPlayer->ClearInputCache(1, 1);
    UpdateCommand();
}

// The phase goes 0, 2, 3 and does not use 1. In phase 2 the command waits until the state's
// StartAction marks the state complete, and only then turns the gauge result into a kick.
void CPlayerCmd_Placement::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    if (m_iPhase == 0) {
        if (p->m_pCurrentState)
            p->m_pCurrentState->SetComplete(true);
        p->SetState(PLAYER_STATE_PLACEMENT, &m_Param);
        m_iPhase = 2;
    } else if (m_iPhase == 2 && p->m_StatePlacement.IsComplete()) {
        // The command is closed and its phase moved on before StartKick, because StartKick may
        // give the player his next command through SetCommand.
        SetComplete(true);
        m_iPhase = 3;
        StartKick();
    }
}

// Turns the gauge result into a shoot, short pass or long pass command. The state has already
// polled the same result in Update, so the kick relies on it still being readable here. Without a
// gauge or a result no kick command is given.
void CPlayerCmd_Placement::StartKick()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    CActionPowerGuage* gauge = p->m_pInput ? p->m_pInput->GetPowerGuage() : nullptr;
    _PowerGuage result = {};
    if (!gauge || !gauge->GetPowerGuageResult(&result))
        return;
    const CPlayerState_Placement& state = p->m_StatePlacement;
    const CFootBall* ball = m_pFootBall;
    switch (result.kind) {
    case POWERGUAGE_SHOOT: {
        int power = result.power;
        const int goalX = TakerTargetGoalX(p);
        const int toGoal = DirTo(st.position, M3DXVector3(goalX, 0, 0));
        // Shooting more than 6 of the 16 sectors away from the goal halves the power, and what is
        // then below 15 is cut to a third. A power of 28 facing away becomes 14 and then 4.
        if (Abs(CVectorHelper::DirDiff(st.direction, toGoal)) > 6)
            power /= 2;
        if (power < 15)
            power /= 3;
        const int attackedEnd = goalX > 0 ? 0 : 1;
        // Outside the forbidden zone of the attacked end, distance adds power: a ball on the
        // halfway line gets 50 more, one half that far from the goal 25. The sum is capped at 100.
        if (ball && !ball->IsBallInForbiddenZone(attackedEnd)) {
            power += Abs(goalX - ball->m_Position.x) * 50 / kGoalLine;
            if (power > 100)
                power = 100;
        }
        _Cmd_Param_Shoot shoot = {nullptr, M3DXVector3(), power};
        if (m_Param.kind == PLACEMENT_KIND_PENALTY) {
            // The penalty's target is chosen with the gauge's raw power, while the command carries
            // the adjusted one.
            p->SelectShootPoint(st.direction & 15, result.power, &shoot.target);
        } else {
            // The spread grows with power and shrinks with ball control. Power 80 and ability 70
            // give (4 + 6) * 200 = 2000 angle units, about 11 degrees of a 65536-unit turn, to
            // either side with equal chance.
            int deviation = Random((power / 20 + (100 - p->GetAbility(ABILITY_BALL_CONTROL)) / 5) * 200);
            if (Random(10000) < 5000)
                deviation = -deviation;
            M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(4096, (state.GetAimAngle() + deviation) & 0xFFFF);
            shoot.target = p->CovertShootDirToDest(&dir);
        }
        shoot.target.y = 0;
        p->SetCommand(PLAYER_COMMAND_SHOOT, &shoot);
        break;
    }
    case POWERGUAGE_SHORTPASS:
    case POWERGUAGE_THROUGHPASS: {
        // The receiver is the one LocateReceiver last stored in the shared status. Without one the
        // ball goes to a point straight ahead of the taker. A through pass result is also played
        // as a short pass command.
        CPlayer* receiver = p->m_pShareStatus ? p->m_pShareStatus->pPotentialReceiver : nullptr;
        M3DXVector3 point = receiver ? Ground(receiver->m_Status.position)
                                     : Ground(st.position + CVectorHelper::Vec3FromDirAndLen(92160, st.direction & 15));
        _Cmd_Param_ShortPass pass = {receiver, point};
        p->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);
        break;
    }
    case POWERGUAGE_LONGPASS:
    case POWERGUAGE_LONGPASS_FULL: {
        _Cmd_Param_LongPass pass = {};
        const bool corner = m_Param.kind == PLACEMENT_KIND_CORNER;
        // A corner keeps the exact aim angle, other kicks round it to the nearest of 16 sectors.
        // The mask handles the wrap: 0xF900 plus 2048 divides to 16, which becomes sector 0.
        const int dir = corner ? state.GetAimAngle() : ((state.GetAimAngle() + 2048) / 4096) & 15;
        pass.target = corner ? Ground(st.position + CVectorHelper::Vec3FromDegreeAndLen(93440, state.GetAimAngle()))
                             : Ground(st.position + CVectorHelper::Vec3FromDirAndLen(140800, dir));
        p->SelectPassPoint(dir, corner ? SELECTPASSPOINT_CORNER : SELECTPASSPOINT_LONG, result.power, &pass.target,
                           &pass.pReceiver);
        pass.target.y = 0;
        p->SetCommand(PLAYER_COMMAND_LONGPASS, &pass);
        break;
    }
    default: break;
    }
}

// ---- PLACEMENT state ----

void CPlayerState_Placement::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

// Compares both team and player number with the link's entry for AID -1. Without a link or an
// entry the answer is false, so a single-player match gets false too.
bool CPlayerState_Placement::IsLocalTaker() const
{
    IMatchLink* mp = LinkOf(m_pPlayer);
    const MPPlayerInfo* own = mp ? mp->GetPlayerInfoByAID(-1) : nullptr;
    return own && own->team == m_pPlayer->GetTeamID() && own->playerNumber == m_pPlayer->m_iIndex;
}

// Mode -1 leaves the camera alone. In a single-player match a taker without input gets a placement
// camera only for a penalty. In multiplayer a penalty is decided by the two shared penalty input
// ids, and other kicks by IsLocalTaker.
void CPlayerState_Placement::SetCamera()
{
    CPlayer* p = m_pPlayer;
    IMatchCamera* camera = CameraOf(p);
    const int state = p->GetMatchState();
    const bool penalty = m_Param.kind == PLACEMENT_KIND_PENALTY;
    const bool freeKick = state == MATCH_STATE_OFFSIDE || state == MATCH_STATE_FREEKICK;
    int mode = -1;
    if (!IsMultiPlayer(m_pPlayer)) {
        if (m_pInput)
            mode = penalty ? 2 : (freeKick || state == MATCH_STATE_GOALKICK) ? 0 : 1;
        else if (penalty)
            mode = freeKick ? 0 : 2;
    } else if (penalty) {
        const IMatchLink* mp = LinkOf(m_pPlayer);
        const _TeamShareStatus* s = p->m_pShareStatus;
        const int ai = mp->GetAIDForAI();
        if (s && (s->penaltyInputId[0] == ai || s->penaltyInputId[1] == ai))
            mode = 2;
    } else if (m_pInput && IsLocalTaker()) {
        mode = (freeKick || state == MATCH_STATE_GOALKICK) ? 0 : 1;
    }
    if (mode < 0 || !camera)
        return;
    camera->SetPlacementMode(m_Param.spot, &m_iAimAngle, mode);
    // Remembers that a placement mode was set, so that StartAction pops the camera only when there
    // is one to pop.
    m_bCamera = 1;
}

void CPlayerState_Placement::Start(void* param)
{
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = *static_cast<_State_Param_Placement*>(param);
    m_Param.spot.y = 0;
    m_pInput = p->m_pInput;
    p->ClearPowerGuage();
    m_iTicks = m_iSteps = m_iPrevSteps = 0;
    m_bCamera = 0;
    m_pReceiver = nullptr;
    const bool plusAttack = p->m_pTeam && p->m_pTeam->m_iAttackFlag;
    M3DXVector3& spot = m_Param.spot;

    switch (m_Param.kind) {
    case PLACEMENT_KIND_CORNER: {
        // A z of 0 counts as the negative side. The given spot serves only to choose the side; it
        // is then replaced by a fixed point at the end this team attacks.
        m_iCornerSide = spot.z < 1 ? 1 : 0;
        const int x = plusAttack ? 134656 : -134656;
        spot = M3DXVector3(x, 0, m_iCornerSide ? -85504 : 85504);
        const int convertedZ = p->m_pTeam ? p->m_pTeam->ConvertPos(spot.z) : spot.z;
        const M3DXVector3 along(0, 0, 4096);
        // The offset is 8192 long and turned 30 degrees one way or 45 the other, depending on his
        // foot. Adding it on the positive side and subtracting it on the negative one puts him
        // outside the touchline, behind the ball.
        M3DXVector3 off = RotateY(along, LeftFooted(p, convertedZ) ? -0x1555 : 0x2000) * 2;
        off.y = 0;
        const int flagX = plusAttack ? kGoalLine : -kGoalLine;
        m_StandPoint = m_iCornerSide ? M3DXVector3(flagX, 0, -86016) - off : M3DXVector3(flagX, 0, 86016) + off;
        m_StandPoint.y = 0;
        // Angle 0 points to negative z, 0x4000 to positive x. Each of the four values therefore
        // looks along the goal line toward the goal, turned 0x1000 (22.5 degrees) into the pitch.
        m_iBaseAngle = !plusAttack ? (m_iCornerSide ? 0x7000 : 0x1000) : (m_iCornerSide ? 0x9000 : 0xF000);
        break;
    }
    case PLACEMENT_KIND_PENALTY: {
        // The sideways step changes sign with the attacked end, so the run-up lies on the same
        // side of the ball as the taker sees it at both ends.
        const int sideZ = (LeftFooted(p, spot.z) ? 4096 : -4096) * (plusAttack ? -1 : 1);
        m_StandPoint = spot + M3DXVector3(plusAttack ? -8192 : 8192, 0, sideZ);
        m_iBaseAngle = plusAttack ? 0x4000 : 0xC000;
        break;
    }
    default: {
        const int goalX = plusAttack ? kGoalLine : -kGoalLine;
        const M3DXVector3 aim = CVectorHelper::Vec3FromCoordinateAndLen(4096, goalX - spot.x, -spot.z);
        m_iBaseAngle = CVectorHelper::DegreeFromCoordinate(goalX - spot.x, -spot.z);
        // He stands 8192 behind the ball on a line turned 30 degrees (0x1555) from the aim, to the
        // side his foot calls for. The aim itself still points at the middle of the goal.
        M3DXVector3 back = RotateY(aim, LeftFooted(p, spot.z) ? -0x1555 : 0x1555);
        back.y = 0;
        m_StandPoint = spot - CVectorHelper::Vec3FromCoordinateAndLen(8192, back.x, back.z);
        m_StandPoint.y = 0;
        break;
    }
    }
    m_iAimAngle = m_iBaseAngle;
    m_Aim = CVectorHelper::Vec3FromDegreeAndLen(4096, m_iBaseAngle);
    // The previous position is set as well, so the jump to the standing point does not look like
    // movement.
    st.position = st.prevPosition = m_StandPoint;
    Stop(st);
    st.speed = 0;
    const M3DXVector3 toSpot = spot - m_StandPoint;
    st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromCoordinate(toSpot.x, toSpot.z));
    st.direction = static_cast<uint16_t>(CVectorHelper::DirFromCoordinate(toSpot.x, toSpot.z));
    p->SetBehavior(PLAYER_BEHAVIOR_STAND_FK);
    SetCamera();
    p->GetBall();
    // The ball goes to the adjusted spot, which for a corner differs from the one passed in.
    if (m_pFootBall)
        m_pFootBall->PutDownFootball(spot.x, spot.z);
}

void CPlayerState_Placement::LocateReceiver()
{
    CPlayer* p = m_pPlayer;
    if (!p->m_pTeam)
        return;
    IMatchCamera* camera = CameraOf(p);
    // With no camera (the match server's match) his aim line alone picks the receiver, as a host
    // picks it for the other device's taker: without one his pass would have nobody to go to.
    CNearByPlayerSort aimSort;
    if (!camera)
        aimSort.BeginSortAlongAim(m_Param.spot, m_iAimAngle);
    else if (!IsMultiPlayer(m_pPlayer) || IsLocalTaker())
        camera->BeginNewSort();
    else
        camera->BeginNewSort_ForClientPlacement(m_Param.spot, m_iAimAngle);
    // Leaves out the taker, players switched off and those beyond kReceiverRange. The others enter
    // the sort under their team index, which is how the result is turned back into a player below.
    for (int i = 0; i <= 10; ++i) {
        CPlayer* mate = p->m_pTeam->GetPlayer(i);
        if (mate == p || mate->m_iControlMode == CONTROL_MODE_OFF ||
            GroundDistance(mate->m_Status.position, m_pStatus->position) > kReceiverRange)
            continue;
        const M3DXVector3& q = mate->m_Status.position;
        const M3DXVector3 at(q.x >> 4, 0, q.z >> 4);
        if (camera)
            camera->AddPlayerPositionToSort(at, i);
        else
            aimSort.AddPlayerPositionToSort(at, i);
    }
    int index = camera ? camera->GetNearByPlayerIndex() : aimSort.GetNearByPlayerIndex();
    // Index 0 is not accepted as a receiver; player 10 takes its place.
    if (index == 0)
        index = 10;
    m_pReceiver = p->m_pTeam->GetPlayer(index);
    if (p->m_pShareStatus)
        p->m_pShareStatus->pPotentialReceiver = m_pReceiver;
}

void CPlayerState_Placement::BoundaryAngle()
{
    // The aim may stray 0x2000 (45 degrees) from the base angle. Masking before and after keeps it
    // within 0 to 0xFFFF when repeated key steps take it below zero or past a full turn.
    m_iAimAngle = CVectorHelper::LimitDegree(m_iBaseAngle, 0x2000, m_iAimAngle & 0xFFFF) & 0xFFFF;
    if (m_Param.kind != PLACEMENT_KIND_CORNER || !m_pFootBall)
        return;
    // The corner stays inside the pitch.
    const M3DXVector3& b = m_pFootBall->m_Position;
    // The ball's quadrant tells which corner this is, and each has one limit about 0x200 (2.8
    // degrees) off the goal line. With x and z positive, an aim of 0xFF00 is pulled back to
    // 0xFDFF.
    if (b.x > 0 && b.z > 0) {
        if (m_iAimAngle > 0xFDFF)
            m_iAimAngle = 0xFDFF;
    } else if (b.x > 0 && b.z < 0) {
        if (m_iAimAngle < 0x8200)
            m_iAimAngle = 0x8200;
    } else if (b.x < 0 && b.z > 0) {
        if (m_iAimAngle < 0x200)
            m_iAimAngle = 0x200;
    } else if (m_iAimAngle > 0x7E00) {
        m_iAimAngle = 0x7E00;
    }
}

// Reports the restart, gives the camera back and completes the state, which lets the placement
// command go on to StartKick. In single-player the camera mode stays on after the first kick of a
// shoot-out.
void CPlayerState_Placement::StartAction()
{
    CPlayer* p = m_pPlayer;
    if (CTeamManager* flow = FlowOf(p))
        flow->SetPlacementState(PLACEMENT_STATE_RESTART);
    if (m_bCamera) {
        const _TeamShareStatus* s = p->m_pShareStatus;
        const bool firstShootOutKick = s && s->period == PERIOD_SHOOTOUT && s->shootOutKickIndex == 0;
        if (IsMultiPlayer(m_pPlayer) || !firstShootOutKick)
            if (IMatchCamera* camera = CameraOf(p))
                camera->PopCameraMode();
    }
    SetComplete(true);
}

void CPlayerState_Placement::Update()
{
    CPlayer* p = m_pPlayer;
    _TeamShareStatus* s = p->m_pShareStatus;
    if (!s)
        return;
    CActionPowerGuage* gauge = m_pInput ? m_pInput->GetPowerGuage() : nullptr;
    // Clearing the gauge through step 6 discards charge from keys still held when the placement
    // began.
    if (m_iSteps <= 6)
        p->ClearPowerGuage();
    const bool shootOut = s->period == PERIOD_SHOOTOUT;
    // A shoot-out kick has to wait for step 60; other kicks wait until no bench player is coming
    // on.
    const bool ready = shootOut ? m_iSteps > 59 : s->benchPlayerCameOn == 0;

    // The input must be tied to this very player. In multiplayer his turn also ends at step 600 or
    // outside the listed match states, and the automatic branch below then restarts play.
    bool human = m_pInput && m_pInput->GetAssociatePlayer() == p;
    if (human && IsMultiPlayer(m_pPlayer))
        human = m_iSteps < 600 && s->matchState >= MATCH_STATE_GOAL && s->matchState <= MATCH_STATE_PENALTY;
    bool started = false;
    if (human) {
        if (m_Param.kind != PLACEMENT_KIND_PENALTY) {
            // The aim is frozen while the gauge charges, but the receiver is still searched for,
            // since team-mates may move meanwhile.
            if (!gauge || !gauge->IsCharging()) {
                const int step = IsFloatPad(p) ? 128 : 512;
                if (m_pInput->IsKeyHold(kAimLeftKey))
                    m_iAimAngle -= step;
                if (m_pInput->IsKeyHold(kAimRightKey))
                    m_iAimAngle += step;
                BoundaryAngle();
            }
            LocateReceiver();
        }
        _PowerGuage result = {};
        if (ready && m_iSteps > 19 && gauge && gauge->GetPowerGuageResult(&result)) {
            // At a corner, through passes, shots and full long passes do not start the kick; the
            // taker stays in the state until another kind of result comes.
            const bool held = m_Param.kind == PLACEMENT_KIND_CORNER &&
                              (result.kind == POWERGUAGE_THROUGHPASS || result.kind == POWERGUAGE_SHOOT ||
                               result.kind == POWERGUAGE_LONGPASS_FULL);
            if (!held) {
                StartAction();
                started = true;
            }
        }
    } else if (ready && m_iSteps >= (shootOut ? 90 : 70)) {
        // Without a human the kick starts at step 70, or 90 in a shoot-out. A multiplayer taker
        // who ran out his 600 steps is already past both, so he is released as soon as ready
        // holds.
        StartAction();
        started = true;
        if (IsMultiPlayer(m_pPlayer) && m_pInput && s->pBallOwner) {
            s->pBallOwner->m_iControlMode = CONTROL_MODE_COMPUTER;
            s->pBallOwner->m_Status.command = PLAYER_COMMAND_WAIT;
        }
    }
    (void)started;
    // The clock stands still while a bench player comes on, so waiting for him does not use up the
    // taker's time.
    if (s->benchPlayerCameOn == 0) {
        m_iPrevSteps = m_iSteps;
        m_iTicks += p->GetTickTimeOffset();
        // Steps come from the tick total, so remainders are not lost: updates of 33 ticks give
        // totals 33, 66, 99, 132 and steps 0, 1, 1, 2.
        m_iSteps = m_iTicks / 50;
    }
}

// ---- THROWIN state ----

void CPlayerState_ThrowIn::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    // Both lengths stop two frames short of their animation and are compared with m_iSteps, so one
    // step of 50 ticks stands for one frame.
    m_iThrowLength = player->GetActionFrames(115) - 2;
    m_iReadyLength = player->GetActionFrames(114) - 2;
}

void CPlayerState_ThrowIn::Start(void* param)
{
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = *static_cast<_State_Param_ThrowIn*>(param);
    m_pInput = p->m_pInput;
    const int index = m_Param.receiver;
    m_pReceiver = index >= 0 && index <= 10 && p->m_pTeam ? p->m_pTeam->GetPlayer(index) : nullptr;
    m_iSideFlag = m_Param.point.z < 1 ? 1 : 0;
    int x = m_Param.point.x;
    // Keeps the thrower short of the corners; his z is then fixed by the side alone.
    x = x < -133632 ? -133632 : x > 133632 ? 133632 : x;
    st.position = st.prevPosition = M3DXVector3(x, 0, m_iSideFlag ? -87552 : 87552);
    int dir;
    if (m_pReceiver)
        dir = DirTo(st.position, m_pReceiver->m_Status.position);
    else
        dir = m_iSideFlag ? 8 : 0;
    // Sectors facing off the pitch are moved to the nearest one allowed. On the negative side 4 to
    // 12 remain, so 14 becomes 12 and 2 becomes 4; on the other side 7 becomes 4 and 10 becomes
    // 12.
    if (m_iSideFlag) {
        if (dir > 12 || dir < 4)
            dir = dir > 12 ? 12 : 4;
    } else if (dir >= 5 && dir <= 8) {
        dir = 4;
    } else if (dir >= 9 && dir <= 11) {
        dir = 12;
    }
    FaceSector(st, dir);
    Stop(st);
    st.speed = 0;
    m_bCamera = 0;
    if (m_pInput && m_pInput->GetInputType() == 0)
        if (IMatchCamera* camera = CameraOf(p)) {
            camera->SetThrowInMode(p);
            m_bCamera = 1;
        }
    m_iTicks = m_iSteps = 0;
    m_bAiming = 1;
    p->SetBehavior(PLAYER_BEHAVIOR_THROW_IN_READY);
    p->GetBall();
    if (m_pFootBall) {
        // The capture binds the ball to the thrower until SendBallOut releases it.
        m_pFootBall->SetCapture(p);
        m_pFootBall->UpdateBallInfo();
    }
}

// Searches along his present direction and replaces the receiver given at the start. The result
// may be null; SendBallOut then searches once more.
void CPlayerState_ThrowIn::LocateReceiver()
{
    CPlayer* p = m_pPlayer;
    M3DXVector3 point = Ground(m_pStatus->position + CVectorHelper::Vec3FromDirAndLen(25600, m_pStatus->direction & 15));
    CPlayer* receiver = nullptr;
    p->SelectPassPoint(m_pStatus->direction & 15, SELECTPASSPOINT_SHORT, 100, &point, &receiver);
    m_pReceiver = receiver;
    if (p->m_pShareStatus)
        p->m_pShareStatus->pPotentialReceiver = receiver;
}

void CPlayerState_ThrowIn::BoundaryAngle()
{
    _PlayerStatus& st = *m_pStatus;
    // Read as unsigned, the facing runs from 0 to 65535. Both sides allow 68 degrees either way of
    // straight infield, which is 32768 on the negative side and 0 on the other. There 30000 snaps
    // to 12384 and 40000 to 53152.
    int f = static_cast<uint16_t>(st.facing);
    if (m_iSideFlag) {
        f = f < 20384 ? 20384 : f > 45152 ? 45152 : f;
    } else if (f >= 12385 && f <= 32768) {
        f = 12384;
    } else if (f >= 32769 && f <= 53151) {
        f = 53152;
    }
    FaceAngle(st, f);
}

void CPlayerState_ThrowIn::SendBallOut()
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = m_pFootBall;
    if (!ball)
        return;
    CPlayer* receiver = m_pReceiver;
    M3DXVector3 point;
    if (receiver) {
        // The receiver's position is read at the moment of release, so the throw follows a man who
        // moved during the animation.
        point = Ground(receiver->m_Status.position);
    } else {
        point = Ground(m_pStatus->position + CVectorHelper::Vec3FromDirAndLen(25600, m_pStatus->direction & 15));
        p->SelectPassPoint(m_pStatus->direction & 15, SELECTPASSPOINT_SHORT, 100, &point, &receiver);
    }
    ball->SetBallOutTo(FOOTBALLSTATE_PASS, point.x, point.z, 0, 0, 0, 0);
    // The ball leaves him before the receiver is called: a receiver's GetBall ends at once while
    // a team-mate still owns the ball.
    p->LoseBall();
    ball->ReleaseCapture();
    if (receiver)
        receiver->SetBallReceiver();
}

void CPlayerState_ThrowIn::StartAction()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (CTeamManager* flow = FlowOf(p))
        flow->SetPlacementState(PLACEMENT_STATE_RESTART);
    m_bAiming = 0;
    // The counters start again because from here they time the throwing animation;
    // kThrowReleaseTicks and m_iThrowLength both count from this point.
    m_iTicks = m_iSteps = 0;
    p->SetBehavior(PLAYER_BEHAVIOR_THROW_IN);
    if (m_bCamera) {
        if (IMatchCamera* camera = CameraOf(p))
            camera->PopCameraMode();
        if (m_pReceiver) {
            const M3DXVector3& r = m_pReceiver->m_Status.position;
            st.facing = static_cast<int16_t>(AngleTo(st.position, r));
            st.direction = static_cast<uint16_t>(DirTo(st.position, r));
        }
    }
}

// Runs in two stages split by m_bAiming: choosing a direction, then playing the throw. A bench
// player coming on halts both, clock included.
void CPlayerState_ThrowIn::Update()
{
    CPlayer* p = m_pPlayer;
    _TeamShareStatus* s = p->m_pShareStatus;
    if (!s || s->benchPlayerCameOn)
        return;
    const int t = p->GetTickTimeOffset();
    const bool ready = m_iSteps > 590 || s->substitutionDone == 0;
    if (m_bAiming) {
        // After 600 steps the human loses the choice and the automatic branch throws. By then
        // ready is true, because it holds from step 591 whatever the substitution state.
        const bool human = m_pInput && m_iSteps < 600;
        if (!human) {
            if (ready && m_iSteps >= m_iReadyLength)
                StartAction();
        } else {
            // This uses the direction from before this update's key presses; the turn below counts
            // from the next search on.
            LocateReceiver();
            _PlayerStatus& st = *m_pStatus;
            if (m_pInput->IsKeyHold(kAimLeftKey))
                st.facing = static_cast<int16_t>(static_cast<uint16_t>(st.facing) - 512);
            if (m_pInput->IsKeyHold(kAimRightKey))
                st.facing = static_cast<int16_t>(static_cast<uint16_t>(st.facing) + 512);
            BoundaryAngle();
            if (IsMultiPlayer(m_pPlayer)) {
                if (CPlayer* associated = m_pInput->GetAssociatePlayer())
                    if (associated->m_pTeam)
                        associated->m_pTeam->m_iInPossession = 1;
                if (LinkOf(p)->GetNetworkMode() == NETWORK_RELAY) {
                    m_pInput->SetAssociatePlayer(p);
                    p->m_iControlMode = CONTROL_MODE_PEER;
                }
            }
            CActionPowerGuage* gauge = m_pInput->GetPowerGuage();
            _PowerGuage result = {};
            // The gauge is read only once ready holds. Shots and full long passes do not start a
            // throw.
            if (ready && gauge && gauge->GetPowerGuageResult(&result) &&
                (result.kind == POWERGUAGE_SHORTPASS || result.kind == POWERGUAGE_THROUGHPASS || result.kind == POWERGUAGE_LONGPASS))
                StartAction();
        }
    } else {
        // Half a tick step on either side makes one update hit the release time: with 40 ticks,
        // 640 passes and 680 does not. With 100 ticks both 600 and 700 pass, and the ownership
        // test stops a second throw, since SendBallOut gives the ball up.
        if (Abs(m_iTicks - kThrowReleaseTicks) <= t / 2 && p->IsBallOwner())
            SendBallOut();
        if (m_iSteps >= m_iThrowLength) {
            SetComplete(true);
            return;
        }
    }
    m_iTicks += t;
    m_iSteps = m_iTicks / 50;
}
