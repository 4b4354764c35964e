// The training bookkeeping of the match context: which exercise is current, whether it is done,
// and the frame counts the ball and the players use to decide that it is; and the touch-pad
// course's set-ups, demonstrations and steps.
#include "match/Device.h"

#include "match/ActionPowerGuage.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"

namespace {

// The touch-pad course's players: A is the player's own footballer, B his team-mate, O the
// opponent who attacks him.
constexpr int kPlayerA = 10;
constexpr int kPlayerB = 9;
constexpr int kPlayerO = 10;
constexpr int kKeeperX = PlacementSteps::kGoalLine;
// Facing sectors of the set-ups.
constexpr int kFacePlusX = 4;
constexpr int kFaceMinusX = 12;
constexpr int kNoFacing = -1;
// Where the ball is put down: in front of A (towards +x); O's is on his -x side.
constexpr int kBallAhead = 700;
constexpr int kBallAheadFar = 1000;
// The demonstrations: how far A dribbles or runs, how far O dribbles, O's shot.
constexpr int kDribbleA = 38000;
constexpr int kRunA = 20000;
constexpr int kDribbleO = 30000;
constexpr int kShotPower = 50;
constexpr int kShotTargetZ = 9728;

struct TPPlace {
    bool on = false;
    int x = 0, z = 0;
    int facing = kNoFacing;
    bool ball = false;
};

struct TPSetup {
    TPPlace a, b, o;
    // O's ball lies this far on his -x side.
    int ballBehindO = kBallAhead;
};

TPSetup SetupOf(int state)
{
    const TPPlace none;
    auto at = [](int x, int z, int facing, bool ball) { return TPPlace {true, x, z, facing, ball}; };
    switch (state) {
    case 26: case 27:
        return {at(7680, 3840, kFacePlusX, true), none, none};
    case 28: case 29:
        return {at(7680, 3840, kFacePlusX, true), at(46080, 7680, kFaceMinusX, false), none};
    case 30:
        return {at(-7680, 2560, kFacePlusX, true), at(46080, 20480, kFaceMinusX, false), none};
    case 31: case 34: case 35: case 36:
        return {at(11520, 2560, kFacePlusX, true), at(40960, 15360, kFaceMinusX, false), none};
    case 32: case 33: case 37:
        return {at(84480, 5120, kFacePlusX, true), none, none};
    case 38:
        return {at(-46080, 2560, kFaceMinusX, false), none, at(-33280, 2560, kFacePlusX, true)};
    case 39:
        return {at(-51200, 2560, kFaceMinusX, false), none, at(-28160, 2560, kFacePlusX, true)};
    case 40:
        return {at(-64000, 20480, kNoFacing, false), at(-92160, 5120, kNoFacing, false),
                at(-71680, 5120, kNoFacing, true), kBallAheadFar};
    case 41:
        return {at(-64000, 20480, kNoFacing, false), none, at(-84480, 5120, kNoFacing, true), kBallAheadFar};
    default:
        // 25, the introduction: nobody but the keepers.
        return {};
    }
}

// Where the set-up puts the ball down, and whether it puts it down at all.
bool SetupBall(const TPSetup& setup, M3DXVector3& ball)
{
    if (setup.a.ball)
        ball = M3DXVector3(setup.a.x + kBallAhead, 0, setup.a.z);
    else if (setup.o.ball)
        ball = M3DXVector3(setup.o.x - setup.ballBehindO, 0, setup.o.z);
    else
        return false;
    return true;
}

// A set-up's facing as an angle; A's is towards the ball he was turned to.
int TargetAngle(const TPSetup& setup, const TPPlace& place, bool isA)
{
    M3DXVector3 ball;
    if (isA && SetupBall(setup, ball))
        return CVectorHelper::DegreeFromCoordinate(ball.x - place.x, ball.z - place.z);
    return place.facing == kNoFacing ? kNoFacing : CVectorHelper::DegreeFromDir(place.facing);
}

void TakePart(CPlayer* p)
{
    // Someone already playing keeps his input.
    if (p->m_iControlMode == CONTROL_MODE_OFF)
        p->SetAvailable(1);
}

void Place(CPlayer* p, const TPPlace& place)
{
    if (!place.on) {
        p->SetAvailable(0);
        p->SetInputHandle(nullptr);
        return;
    }
    TakePart(p);
    PlacementSteps::PlaceAt(p, place.x, place.z);
    if (place.facing != kNoFacing)
        PlacementSteps::FaceAngle(p, CVectorHelper::DegreeFromDir(place.facing));
}

bool IsRunningCommand(CPlayer* p, int command)
{
    return p->m_pCurrentCommand && p->m_pCurrentCommand->GetType() == command && !p->m_pCurrentCommand->IsComplete();
}

void Dribble(CPlayer* p, int dx, int runType)
{
    _Cmd_Param_Dribble param;
    param.runType = runType;
    param.destination = M3DXVector3(p->m_Status.position.x + dx, 0, p->m_Status.position.z);
    p->SetCommand(PLAYER_COMMAND_DRIBBLE, &param);
}

} // namespace

int CDevice::InitTrainingState(int type)
{
    m_iTrainingFrameCounter = 0;
    m_iNextTrainingState = 0;
    // An introduction counts as done: the player may step on at once.
    m_iTrainingDone = 1;
    switch (type) {
    case AI_TYPE_COURSE_2:
        m_iTrainingState = TRAINING_STATE_COURSE2_INTRO;
        return AI_TYPE_TRAINING;
    case AI_TYPE_TOUCHPAD:
        return AI_TYPE_TRAINING;
    case AI_TYPE_COURSE_1:
        m_iTrainingState = m_NewMatchInfo.tutorial ? TRAINING_STATE_TUTORIAL_INTRO : TRAINING_STATE_COURSE1_INTRO;
        return AI_TYPE_TRAINING;
    default:
        m_iTrainingState = TRAINING_STATE_NONE;
        return type;
    }
}

void CDevice::SetTrainingState(_TrainingState state)
{
    m_iTrainingState = state;
    m_iNextTrainingState = 0;
    m_iTrainingFrameCounter = 0;
    m_iWaitedTrainingState = 0;
    m_iTrainingDone = 0;
}

void CDevice::SetNextTrainingState(_TrainingState state)
{
    m_iNextTrainingState = state;
    m_iTrainingDone = 1;
    m_iTrainingFrameCounter = 0;
    m_iWaitedTrainingState = 0;
}

void CDevice::SwitchNextTrainingState()
{
    m_iTrainingState = m_iNextTrainingState;
    m_iNextTrainingState = 0;
    m_iTrainingDone = 0;
    m_iWaitedTrainingState = 0;
}

int CDevice::WaitTrainingStateComplete(_TrainingState state)
{
    if (m_iTrainingState != state || m_iTrainingDone)
        return 0;
    m_iWaitedTrainingState = state;
    ++m_iTrainingFrameCounter;
    return 1;
}

int CDevice::IsWaitingStateComplete(_TrainingState state, unsigned n)
{
    if (m_iTrainingState != state || m_iWaitedTrainingState != state || m_iTrainingDone ||
        unsigned(m_iTrainingFrameCounter) < n)
        return 0;
    m_iTrainingDone = 1;
    return 1;
}

int CDevice::IsTrainingStateComplete(_TrainingState state, unsigned n)
{
    if (m_iTrainingState != state || m_iTrainingDone)
        return 0;
    if (unsigned(m_iTrainingFrameCounter) < n) {
        ++m_iTrainingFrameCounter;
        return 0;
    }
    m_iTrainingDone = 1;
    return 1;
}

void CDevice::SetResult(int result)
{
    m_iTrainingResult = m_iTrainingResultArmed ? result : 0;
    SetTPStep(3);
}

CPlayer* CDevice::TPPlayer(int side, int index) const
{
    return m_pTeamManager ? m_pTeamManager->GetTeam(side)->GetPlayer(index) : nullptr;
}

void CDevice::SetTPStep(_TouchPadStep step)
{
    m_iTPStep = step;
    CPlayer* A = TPPlayer(0, kPlayerA);
    CPlayer* O = TPPlayer(1, kPlayerO);
    if (!A || !O)
        return;
    const int state = m_iTrainingState;
    if (step == TP_STEP_SETUP) {
        m_iTrainingFrameCounter = 0;
        A->CancelCurrentCommand();
        O->CancelCurrentCommand();
    }
    CInput* input = m_pInputManager ? m_pInputManager->GetInput(0) : nullptr;
    if (step == TP_STEP_SETUP || step == TP_STEP_DEMONSTRATION) {
        // The demonstration is the computer's: the player watches. The input leaves the team as
        // well, or the team would hand it straight back to whoever holds the ball.
        A->SetInputHandle(nullptr);
        if (input) {
            input->ModifyTeamID(-1);
            m_pInputManager->CalculateInputCountOfTeam();
        }
    } else if (step == TP_STEP_PLAY && input && state != 26 && state != 27 && state != 36 && state != 39) {
        input->ModifyTeamID(0);
        m_pInputManager->CalculateInputCountOfTeam();
        A->SetInputHandle(input);
        A->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
    }
    if (step != TP_STEP_DEMONSTRATION)
        return;
    if (state == 26 || (state >= 28 && state <= 37)) {
        Dribble(A, kDribbleA, 0);
    } else if (state == 27) {
        Dribble(A, kDribbleA, 1);
    } else if (state == 39) {
        _Cmd_Param_RunTo run;
        run.mode = RUNTO_MODE_LEVEL;
        run.autoTurn = 1;
        run.destination = M3DXVector3(A->m_Status.position.x + kRunA, 0, A->m_Status.position.z);
        A->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    } else if (state == 40 || state == 41) {
        Dribble(O, -kDribbleO, 0);
    }
}

void CDevice::SetNextTPStep()
{
    SetTPStep(m_iTPStep + 1);
}

void CDevice::UpdateTPTraining()
{
    CPlayer* A = TPPlayer(0, kPlayerA);
    CPlayer* O = TPPlayer(1, kPlayerO);
    if (!A || !O)
        return;
    const int state = m_iTrainingState;
    if (state == 26 || state == 27) {
        if (m_iTPStep == TP_STEP_DEMONSTRATION && !IsRunningCommand(A, PLAYER_COMMAND_DRIBBLE))
            SetNextTPStep();
    } else if (state == 41) {
        if (m_iTPStep == TP_STEP_DEMONSTRATION)
            SetNextTPStep();
        if (m_iTPStep == TP_STEP_PLAY && O->IsBallOwner() && !IsRunningCommand(O, PLAYER_COMMAND_DRIBBLE)) {
            M3DXVector3 goal(-kKeeperX, 0, kShotTargetZ);
            O->TestActionAvailable(POWERGUAGE_SHOOT, kShotPower, nullptr, &goal, 0);
        }
    } else if (m_iTPStep == TP_STEP_DEMONSTRATION) {
        SetNextTPStep();
    }

    // Whoever stands waiting turns back to the way the set-up turned him.
    const TPSetup setup = SetupOf(state);
    const struct {
        CPlayer* p;
        const TPPlace& place;
        bool isA;
    } cast[] = {{A, setup.a, true}, {TPPlayer(0, kPlayerB), setup.b, false}, {O, setup.o, false}};
    for (const auto& c : cast) {
        const int angle = c.place.on ? TargetAngle(setup, c.place, c.isA) : kNoFacing;
        CPlayer* p = c.p;
        // A wait without a count is complete at once and still holds him: its type is what counts.
        const bool waits = p->m_pCurrentCommand && p->m_pCurrentCommand->GetType() == PLAYER_COMMAND_WAIT;
        if (angle == kNoFacing || p->m_iControlMode == CONTROL_MODE_OFF || !waits)
            continue;
        const int st = p->m_Status.state;
        if (st == PLAYER_STATE_TURNON || st == PLAYER_STATE_RUNTO || st == PLAYER_STATE_RUNTOWITHBALL)
            continue;
        PlacementSteps::FaceAngle(p, angle);
    }
}

void CDevice::InitializeTouchPadTraining(_TouchPadStep step)
{
    m_iTrainingFrameCounter = 0;
    m_iTPStep = step;
    m_iTrainingResultArmed = 0;
    CPlayer* A = TPPlayer(0, kPlayerA);
    CPlayer* B = TPPlayer(0, kPlayerB);
    CPlayer* O = TPPlayer(1, kPlayerO);
    if (!A || !B || !O)
        return;
    const struct {
        CPlayer* keeper;
        int x;
    } keepers[] = {{TPPlayer(0, 0), -kKeeperX}, {TPPlayer(1, 0), kKeeperX}};
    for (const auto& k : keepers) {
        TakePart(k.keeper);
        PlacementSteps::PlaceAt(k.keeper, k.x, 0);
    }
    for (CPlayer* p : {A, B}) {
        p->ClearInputCache(1, 1);
        p->ClearPowerGuage();
    }
    const TPSetup setup = SetupOf(m_iTrainingState);
    Place(A, setup.a);
    Place(B, setup.b);
    Place(O, setup.o);
    M3DXVector3 spot;
    if (m_pFootBall && SetupBall(setup, spot)) {
        m_pFootBall->PutDownFootball(spot.x, spot.z);
        (setup.a.ball ? A : O)->GetBall();
    }
    if (setup.a.on && m_pFootBall)
        PlacementSteps::FacePoint(A, m_pFootBall->m_Position);
}
