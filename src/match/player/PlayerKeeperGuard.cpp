// The keeper's guard move (GK_GUARDMOVE): following the ball, moving to the guard point, guessing
// at penalties and choosing a save, a tackle or a clearance.
#include "match/player/Player.h"

#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

namespace {

constexpr int kPenaltyReadFlag = 55;

bool IsSideOrBackHighDive(int b)
{
    // Two of the tests are ranges, so they hold only while the enum keeps these behaviours next to
    // each other. The last range is the one IsParry tests, so a parry always counts as a side dive
    // as well.
    return (b >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN) ||
           b == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M || b == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH ||
           (b >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE);
}

bool IsParry(int b)
{
    return b >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M && b <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE;
}

// Side dives to the left (the mirrored ones) fall towards facing - 0x4000.
bool DivesLeft(int b)
{
    return b == PLAYER_BEHAVIOR_GK_RUSH_OUT_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M ||
           b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M ||
           b == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M ||
           b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M || b == PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M;
}

bool InPenaltyBox(const CPlayer* gk, const M3DXVector3& p)
{
    return gk->GKFrameX(p.x) >= 92160 && Abs(p.z) <= 50432;
}

// Distance of v from the line through the origin along a 16-bit angle.
int LateralTo(const M3DXVector3& v, int angle)
{
    // u has length 4096, so dividing the dot product by 4096 gives the distance along the line,
    // and what remains of v is its sideways part. With u along x, (3000, 0, 4000) gives 4000. The
    // result has no sign; callers find the side through DegreeDiff.
    const M3DXVector3 u = CVectorHelper::Vec3FromDegreeAndLen(4096, angle);
    const int64_t along = (static_cast<int64_t>(v.x) * u.x + static_cast<int64_t>(v.z) * u.z) / 4096;
    const M3DXVector3 a(static_cast<int32_t>(u.x * along / 4096), 0, static_cast<int32_t>(u.z * along / 4096));
    return M3DXVector3(v.x - a.x, 0, v.z - a.z).Length();
}

} // namespace

bool CPlayerState_GK_GuardMove::IsShootOut() const { return PeriodOf(m_pPlayer) == PERIOD_SHOOTOUT; }

bool CPlayerState_GK_GuardMove::IsPenalty() const { return m_pPlayer->GetMatchState() == MATCH_STATE_PENALTY; }

void CPlayerState_GK_GuardMove::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    m_bGuessMade = 0;
    m_iSaveDirection = -1;
    // Complete from the first update, though Update keeps running: a command waiting for his state
    // to finish should not be held up by a move that has no end of its own.
    SetComplete(true);
    m_iLastBallKind = 0;
    m_iHold = -1;
    const int b = m_pStatus->behavior;
    if (b != PLAYER_BEHAVIOR_GK_GUARD && b != PLAYER_BEHAVIOR_RUN && b != PLAYER_BEHAVIOR_RUN_FAST &&
        !(b >= PLAYER_BEHAVIOR_STEPSIDE_LEFT_M && b <= PLAYER_BEHAVIOR_RUNBACKWARD))
        p->SetBehavior(PLAYER_BEHAVIOR_GK_GUARD);
    m_iRequestCounter = 0;
    m_iLastRequested = -1;
    m_bPenaltyRead = 0;
    m_bSaving = 0;
}

// Guards against flicker: a change is granted only on the seventh call in a row that asks for the
// same behaviour. Six requests to run followed by one to step forward start again at 1. Asking for
// the behaviour already playing also clears the count. The method only answers; the caller does
// the switch.
bool CPlayerState_GK_GuardMove::CheckSetBehavior(int behavior)
{
    if (m_pStatus->behavior == behavior) {
        m_iRequestCounter = 0;
        return false;
    }
    if (behavior != m_iLastRequested) {
        m_iLastRequested = behavior;
        m_iRequestCounter = 0;
    }
    if (++m_iRequestCounter >= 7) {
        m_iRequestCounter = 0;
        return true;
    }
    return false;
}

// A direction of -1 counts as a guess too: the flag alone stops the walking and the random pick in
// Update.
void CPlayerState_GK_GuardMove::Guess(int direction)
{
    m_bGuessMade = 1;
    m_iSaveDirection = direction;
}

void CPlayerState_GK_GuardMove::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    CFootBall* ball = m_pFootBall;
    if (!ball)
        return;

    // A ball well beyond a goal line.
    if (Abs(ball->m_Position.x) > 138168) {
        if (p->m_pCurrentCommand)
            p->m_pCurrentCommand->SetComplete(true);
        Stop(st);
        st.speed = 0;
        if (CheckSetBehavior(PLAYER_BEHAVIOR_GK_GUARD))
            p->SetBehavior(PLAYER_BEHAVIOR_GK_GUARD);
        return;
    }
    // His ball.
    if (p->IsBallOwner()) {
        // A ball in his hands keeps him standing with it. Otherwise he passes it short, unless
        // there is no team or no mate other than himself is found, in which case only the state is
        // completed.
        if (ball->GetCapture() == p) {
            p->SetBehavior(PLAYER_BEHAVIOR_GK_STAND_WITH_BALL);
        } else {
            SetComplete(true);
            CPlayer* mate = p->m_pTeam ? p->m_pTeam->GetPlayerNear(2) : nullptr;
            if (mate && mate != p) {
                _Cmd_Param_ShortPass pass = {mate, Ground(mate->m_Status.position)};
                p->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);
            }
        }
        return;
    }
    // Turning comes before moving because GetMoveBehaviorAndSpeed measures its turn from the
    // direction set here.
    GetDirection(1);

    // Penalties.
    const bool penaltyKick = (IsShootOut() || IsPenalty()) && p->GetPlacementState() == PLACEMENT_STATE_POSITIONING;
    if (penaltyKick) {
        if (!p->m_pInput) {
            // The shot is considered once per guard move, with a chance of about one in ten of
            // being read. A read replaces a guess already made.
            if (IsShootOut() && ball->m_eState == FOOTBALLSTATE_SHOOT && !m_bPenaltyRead) {
                m_bPenaltyRead = 1;
                if (p->GetDataBaseByte(kPenaltyReadFlag) && Random(100) < 10) {
                    M3DXVector3 dest;
                    ball->GetBallCurrentDest(&dest, nullptr);
                    int d;
                    // Under 4201 high, z picks 10, 8 or 4; above that, 2, 14 or 0. A shot to
                    // height 3000 at z 5000 gives 4, one to height 5000 at the same z gives 2.
                    // DoFakeSave turns the sideways numbers into dives.
                    if (dest.y < 4201)
                        d = dest.z < -3000 ? 10 : dest.z < 3001 ? 8 : 4;
                    else
                        d = dest.z > 4000 ? 2 : dest.z < -4000 ? 14 : 0;
                    Guess(d);
                }
            }
            // Picked once, so it does not change from update to update. A roll of 5 to 7 spreads
            // evenly over 6, 4 and 2, and 1 to 3 over 8, 10 and 12; 0 and 4 leave -1, for which
            // CheckSaveBallAction works from the ball's flight.
            if (!m_bGuessMade) {
                int d = -1;
                const int r = Random(8);
                if (r == 8) {
                    d = Random(10) < 6 ? 8 : 0;
                } else if (r >= 5) {
                    const int c = Random(30000);
                    d = c < 10000 ? 6 : c < 20000 ? 4 : 2;
                } else if (r >= 1 && r <= 3) {
                    const int c = Random(30000);
                    d = c < 10000 ? 8 : c < 20000 ? 10 : c < 30000 ? 12 : -1;
                }
                Guess(d);
            }
        } else if (!ball->IsBallMoving()) {
            // With input the direction is taken again in each update until the ball moves, so the
            // last one held before the kick counts.
            const CActionPowerGuage* gauge = p->m_pInput->GetPowerGuage();
            Guess(gauge ? gauge->GetHoldDirectionWhenPenalty() : -1);
        }
    } else if (!m_bGuessMade) {
        GetMoveBehaviorAndSpeed();
    }

    // A team-mate's ball, or a shot to face.
    const _TeamShareStatus* s = p->m_pShareStatus;
    const CPlayer* owner = s->pBallOwner;
    const CPlayer* last = owner ? owner : s->pPrevBallOwner;
    // After a team-mate's touch he may only kick the ball clear, and only once nobody owns it; a
    // rebound or a last touch by a keeper opens the saves again.
    if (last && last->m_pTeam == p->m_pTeam && !last->IsGK() && !ball->m_iRebound) {
        if (!owner)
            CheckKickSameTeamBallAction();
    } else {
        CheckSaveBallAction();
    }
    m_iLastBallKind = ball->m_eState;
}

void CPlayerState_GK_GuardMove::GetDirection(int flag)
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    if (IsPenalty())
        return;
    const bool shot = ball && ball->m_eState == FOOTBALLSTATE_SHOOT;
    if (flag && shot && (m_iSaveDirection < -7 || m_iSaveDirection > 7) && !m_bGuessMade)
        return;
    int target = st.BallAngle();
    if (st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST)
        target = AngleTo(st.position, st.destination);
    const int facing = FacingOf(p);
    // He turns by at most 0x800 an update, a 32nd of a circle: from 0x1000 towards 0x4000 he first
    // reaches 0x1800, then 0x2000.
    const int d = CVectorHelper::DegreeDiff(facing, target);
    const int turned = Abs(d) <= 0x800 ? target : facing + (d < 0 ? -0x800 : 0x800);
    st.facing = static_cast<int16_t>(turned & 0xFFFF);
    // The top four bits of the angle make one of 16 sectors. Without the unsigned cast a negative
    // facing would shift in sign bits; 0xF000 must give 15.
    st.direction = static_cast<uint16_t>(static_cast<uint16_t>(st.facing) >> 12);
}

// Sets the stance directly, past the seven-call wait, and keeps him there: a hold of 6 stops him
// for five updates, and the sixth lets him move again.
void CPlayerState_GK_GuardMove::SetHimself()
{
    _PlayerStatus& st = *m_pStatus;
    Stop(st);
    m_pPlayer->SetBehavior(PLAYER_BEHAVIOR_GK_GUARD);
    m_iHold = 6;
}

void CPlayerState_GK_GuardMove::GetMoveBehaviorAndSpeed()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    // In a shoot-out outside the penalty state, and at the kick-off, his movement is left exactly
    // as it is; he is not even stopped.
    if ((IsShootOut() && !IsPenalty()) || p->GetMatchState() == MATCH_STATE_KICKOFF)
        return;
    const M3DXVector3& b = ball->m_Position;
    if (Abs(b.x) > 135168 || Abs(b.z) > 86016) {
        GetDirection(0);
        Stop(st);
        return;
    }
    // Set in the stance.
    if (st.behavior == PLAYER_BEHAVIOR_GK_GUARD && m_iHold > 0) {
        --m_iHold;
        if (m_iHold > 0) {
            Stop(st);
            return;
        }
    }
    // Where he should stand, kept inside the pitch.
    const bool rushing = st.command == PLAYER_COMMAND_GK_RUSHOUT;
    // In a rush the destination belongs to the rush-out command, which sets it in its own update;
    // overwriting it here would pull him back to his guard point.
    if (!rushing)
        st.destination = p->GetGKNeedPosition();
    if (st.destination.x > 134368)
        st.destination.x = 134368;
    if (st.destination.x < -134368)
        st.destination.x = -134368;
    // The way there and the pace it wants: a sprint straight on, slower on a turn.
    const M3DXVector3 D(st.destination.x - st.position.x, 0, st.destination.z - st.position.z);
    const int L = D.Length();
    const int delta = CVectorHelper::DirFromCoordinate(D.x, D.z);
    const int turn = CVectorHelper::DirDiff(st.direction, delta);
    const int wanted = turn == 0 ? st.sprintSpeed : Abs(turn) <= 2 ? st.runSpeed : st.walkSpeed + st.jogSpeed;
    // A shot ends a cross interception; arrived, he stops in his stance.
    const int kind = ball->m_eState;
    if (kind == FOOTBALLSTATE_SHOOT)
        p->m_iGKCrossIntercept = 0;
    // Closer than one jogging step counts as arrived, so he does not step over the point and back.
    // The hold is renewed while the stance still waits for its seventh request.
    if (L <= st.jogSpeed) {
        p->m_iGKCrossIntercept = 0;
        Stop(st);
        st.speed = 0;
        if (st.behavior != PLAYER_BEHAVIOR_GK_GUARD) {
            m_iHold = 6;
            if (CheckSetBehavior(PLAYER_BEHAVIOR_GK_GUARD))
                p->SetBehavior(PLAYER_BEHAVIOR_GK_GUARD);
        }
        return;
    }
    // The behaviour of the move.
    const bool intercepting = p->m_iGKCrossIntercept != 0;
    const bool blocks = p->IsBlockDoor(nullptr, nullptr);
    const bool running = st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST;
    const bool longFlight = kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LOBSHOOT || kind == FOOTBALLSTATE_LONGPASS ||
                            kind == FOOTBALLSTATE_CROSS;
    // Far from his place, with the ball in the other half and no long flight on the way, he runs
    // even for a turn of 3 to 5 sectors, which would otherwise be a side step.
    const bool farOut = L > 4 * st.sprintSpeed && !blocks && Abs(turn) <= 5 && p->GKFrameX(b.x) < 0 && !longFlight;
    int behavior;
    int speed;
    if (Abs(turn) <= 2 || rushing || intercepting || (running && Abs(turn) <= 1) || farOut) {
        // A shot 21 frames or more into its flight, with him still over four sprint steps away,
        // leaves no time for the careful step forward, so he runs.
        const bool lateShot = (kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LOBSHOOT) &&
                              ball->m_Buffer.currentFrame >= 21 && L > 4 * st.sprintSpeed;
        if (blocks && !rushing && !intercepting && !lateShot) {
            behavior = PLAYER_BEHAVIOR_STEPFORWARD;
            speed = st.jogSpeed;
        } else {
            behavior = PLAYER_BEHAVIOR_RUN_FAST;
            speed = L < wanted ? L : wanted;
            if (rushing && L <= 4000 && speed > st.runSpeed)
                speed = st.runSpeed;
        }
    } else if (turn >= -5 && turn <= -3) {
        behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT_M;
        speed = st.jogSpeed;
    } else if (turn >= 3 && turn <= 5) {
        behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT;
        speed = st.jogSpeed;
    } else {
        // What is left is a turn of six to eight sectors, so he goes backwards. A running keeper
        // drops to walking speed; otherwise a long way or a failed IsBlockDoor makes him hurry.
        speed = running ? st.walkSpeed : (L > 6000 || !blocks) ? st.runSpeed : st.jogSpeed;
        behavior = speed > st.jogSpeed ? PLAYER_BEHAVIOR_RUNBACKWARD : PLAYER_BEHAVIOR_STEPBACKWARD;
    }
    const M3DXVector3 v = CVectorHelper::Vec3FromCoordinateAndLen(speed, D.x, D.z);
    if (st.speed >= st.runSpeed && M3DXVector3::Dot(Ground(v), Ground(st.velocity)) < 0)
        st.speed = st.jogSpeed;
    if (CheckSetBehavior(behavior))
        p->SetBehavior(behavior);
    // From the stance he only edges along.
    if (st.behavior == PLAYER_BEHAVIOR_GK_GUARD && speed > st.walkSpeed / 2)
        speed = st.walkSpeed / 2;
    st.targetSpeed = speed;
    // Worked out again because the stance may have cut the speed since v. The new behaviour can
    // lag six calls behind, and at full speed he would slide along in his stance.
    st.velocity = CVectorHelper::Vec3FromCoordinateAndLen(speed, D.x, D.z);
    st.velocity.y = 0;
    // An interception run faces the way it goes.
    if (intercepting && L > 4000 && Abs(turn) <= 2) {
        st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromCoordinate(D.x, D.z));
        st.direction = static_cast<uint16_t>(delta);
    }
}

void CPlayerState_GK_GuardMove::CheckSaveBallAction()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    const M3DXVector3& b = ball->m_Position;
    // The difference is at most eight sectors, so this rules out only a ball almost straight
    // behind him. GetSaveBallAction_InForbidden narrows it to four itself.
    if (Abs(b.x) > 135168 || Abs(b.z) > 86016 || Abs(CVectorHelper::DirDiff(st.direction, st.BallDirection())) > 6)
        return;
    const bool guessed = m_bGuessMade && (IsShootOut() || IsPenalty());
    const bool inArea = p->m_pTeam && ball->IsBallInForbiddenZone(p->m_pTeam->m_iAttackFlag);
    if (!guessed && !inArea)
        return;
    if (guessed) {
        const int d = m_iSaveDirection;
        // These directions name no side, so the save is worked out from the flight: a full save if
        // the ball's destination lies within 3000 of him, otherwise the body block.
        if (d == 8 || d == 1 || d == 0 || d == -1) {
            M3DXVector3 dest;
            ball->GetBallCurrentDest(&dest, nullptr);
            if (GroundDistance(dest, st.position) <= 3000)
                DoFakeSave();
            else
                DoWard();
        } else {
            DoFakeSave(d);
        }
        return;
    }
    if (IsShootOut())
        return;
    // The ball's place seven frames on decides between hands and feet, so a ball about to leave
    // the area is already treated as outside.
    M3DXVector3 ahead;
    ball->GetFutureFramePos(7, &ahead);
    if (Abs(ahead.x) > 93360 && Abs(ahead.z) <= 51631) {
        // The two calls share out the directions: the first acts up to four sectors off his
        // facing, the second only beyond that, so at least one of them returns at once.
        GetSaveBallAction_InForbidden();
        GetSaveBallAction_InForbidden_AfterChangeDir();
    } else {
        GetSaveBallAction_OutForbidden();
    }
}

void CPlayerState_GK_GuardMove::GetSaveBallAction_OutForbidden()
{
    CPlayer* p = m_pPlayer;
    if (p->GetMatchState() != MATCH_STATE_OPENPLAY)
        return;
    if (!OwnerOf(p)) {
        CheckKickSameTeamBallAction();
        return;
    }
    _PlayerGetBallParam contact = {};
    const int sector = m_pStatus->direction & 15;
    if (p->GetPlayerGetBallAction(PLAYERGETBALL_SLIDETACKLE, sector, nullptr, &contact)) {
        SetComplete(true);
        _State_Param_SlideTackle slide = {contact.nBehavior, sector, contact.remainingTurn, contact.contactOffset,
                                          contact.nLow, contact.nHigh};
        p->SetState(PLAYER_STATE_SLIDETACKLE, &slide);
    } else if (p->GetPlayerGetBallAction(PLAYERGETBALL_TACKLE, sector, nullptr, &contact)) {
        SetComplete(true);
        _State_Param_Tackle tackle = {contact.nBehavior, sector, contact.remainingTurn, contact.contactOffset,
                                      contact.nLow, contact.nHigh};
        p->SetState(PLAYER_STATE_TACKLE, &tackle);
    }
}

bool CPlayerState_GK_GuardMove::CheckKickSameTeamBallAction()
{
    CPlayer* p = m_pPlayer;
    if (p->GetMatchState() != MATCH_STATE_OPENPLAY || IsShootOut() || m_pStatus->BallDistance() > 38400 || !p->m_pTeam)
        return false;
    const int forward = p->m_pTeam->m_iAttackFlag ? 4 : 12;
    // The default target is 140800 straight ahead, more than the 135168 from the centre to a goal
    // line. A point found by SelectPassPoint replaces it only if there is a receiver for it.
    M3DXVector3 target = Ground(m_pStatus->position + CVectorHelper::Vec3FromDirAndLen(140800, forward));
    CPlayer* receiver = nullptr;
    M3DXVector3 found = target;
    p->SelectPassPoint(forward, SELECTPASSPOINT_LONG, 100, &found, &receiver);
    if (receiver)
        target = found;
    if (p->TestActionAvailable(POWERGUAGE_SHOOT, 100, receiver, &target, 0)) {
        SetComplete(true);
        return true;
    }
    return false;
}

// Every save of this state starts here. The offset goes in twice, on its own and inside the key
// frame record, so record.contactOffset must be final before the call. frames is 0 for a save
// found by GetGKSaveBallAction, otherwise the number of frames the caller looked ahead.
void CPlayerState_GK_GuardMove::StartSave(const _PlayerGetBallParam& record, int frames)
{
    _State_Param_GK_Save save = {};
    save.contactOffset = record.contactOffset;
    save.keyFrame = record;
    save.frames = frames;
    SetComplete(true);
    m_bSaving = 1;
    m_pPlayer->SetState(PLAYER_STATE_GK_SAVE, &save);
}

void CPlayerState_GK_GuardMove::GetSaveBallAction_InForbidden()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    if (m_bSaving || st.state == PLAYER_STATE_GK_SAVE || p->GKFrameX(ball->m_Position.x) > 135068 ||
        p->GetMatchState() != MATCH_STATE_OPENPLAY || Abs(CVectorHelper::DirDiff(st.direction, st.BallDirection())) > 4)
        return;
    const _TeamShareStatus* s = p->m_pShareStatus;
    const CPlayer* owner = s->pBallOwner;
    const CPlayer* last = owner ? owner : s->pPrevBallOwner;
    // A team-mate's ball he goes out for.
    if (last && last->m_pTeam == p->m_pTeam && !last->IsGK() && !ball->m_iRebound) {
        GetSaveBallAction_OutForbidden();
        return;
    }
    const M3DXVector3 K = Ground(st.position), B = Ground(ball->m_Position);
    const int facing = FacingOf(p);
    // A save he can reach with his hands.
    _PlayerGetBallParam record = {};
    if (p->GetGKSaveBallAction(0, &record)) {
        M3DXVector3 hand;
        p->GetGKHandPosByBehavior(&hand, record.nBehavior, record.nKeyFrame, 0);
        const M3DXVector3 h = Ground(TurnByFacing(hand, facing));
        // The reach is the hands' distance plus 2000, so hands 1500 out test a point 3500 out.
        // With no ground offset there is no direction to stretch, hence his facing. A save whose
        // reach leaves the penalty area is dropped.
        const M3DXVector3 reach = h.x == 0 && h.z == 0 ? CVectorHelper::Vec3FromDegreeAndLen(2000, facing)
                                                       : CVectorHelper::Vec3FromCoordinateAndLen(h.Length() + 2000, h.x, h.z);
        if (!InPenaltyBox(p, K + reach))
            return;
        if (owner) {
            if (ShadowSide(B, Ground(owner->m_Status.position), K) == 1)
                return;
        } else if (ball->m_Position.y < 2000 && p->m_pOpTeam) {
            // For a low loose ball, each opponent in play who is nearer to it gets the same test
            // as the owner above; one hit is enough to give up the save.
            for (int i = 0; i <= 10; ++i) {
                const CPlayer* o = p->m_pOpTeam->GetPlayer(i);
                if (o->m_iControlMode != CONTROL_MODE_OFF && o->m_Status.BallDistance() < st.BallDistance() &&
                    ShadowSide(B, Ground(o->m_Status.position), K) == 1)
                    return;
            }
        }
        const int b = record.nBehavior;
        if (IsSideOrBackHighDive(b) && IsParry(b)) {
            // A quarter turn from his facing gives the side the dive falls to. A negative dot
            // product means the contact lies on the other side, where this parry could not meet
            // it.
            const int sideAngle = facing + (DivesLeft(b) ? -0x4000 : 0x4000);
            const M3DXVector3 sideVec = CVectorHelper::Vec3FromDegreeAndLen(4096, sideAngle & 0xFFFF);
            if (M3DXVector3::Dot(sideVec, Ground(record.contactOffset)) < 0)
                return;
        }
        if ((b == PLAYER_BEHAVIOR_GK_CATCHBALL || b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID) && record.contactOffset.y < 0)
            record.contactOffset.y = 0;
        StartSave(record, 0);
        m_bGuessMade = 0;
        return;
    }
    // A flight that goes at his goal, which he may come out for.
    const int kind = ball->m_eState;
    M3DXVector3 D;
    int destFrame = 0;
    ball->GetBallCurrentDest(&D, &destFrame);
    if (kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_LOBSHOOT || kind == FOOTBALLSTATE_CROSS ||
        (kind == FOOTBALLSTATE_PASS && Abs(D.z) <= 12639)) {
        if (ball->GetTargetPointFrame() < destFrame)
            D = ball->m_TargetPoint;
    }
    // 12640 leaves a margin of 2400 beyond the post at 10240. A ball going wider counts only if it
    // is below 7400 and heads within 0x1000, 22.5 degrees, of the near post's angle; an owner
    // lifts the rule.
    if (Abs(D.z) > 12640) {
        const int goalX = p->GKFrameX(135168);
        const int nearPost = CVectorHelper::DegreeFromCoordinate(goalX, 10240 * (D.z < 0 ? -1 : 1));
        const int heading = CVectorHelper::DegreeFromCoordinate(D.x, D.z);
        const bool toPost = CVectorHelper::DegreeDiffAbsIn(0x1000, heading, nearPost) && ball->m_Position.y < 7400;
        if (!toPost && !owner)
            return;
    }
    if (kind != FOOTBALLSTATE_CROSS) {
        const int ability = p->GetAbility(ABILITY_AGILITY);
        const int a = ability > 60 ? ability : 60;
        // The threshold is 20 at ability 60 or less and 0 at 99, so an agile keeper hesitates
        // less. Within 7000 the roll no longer matters.
        if (Random(100) > (a * 20 - 1200) / -39 + 20 || st.BallDistance() < 7000)
            DoFakeSave();
    }
    if (!m_bSaving && kind != FOOTBALLSTATE_NONE && kind != FOOTBALLSTATE_REFLECT && owner && st.BallDistance() <= 5999 &&
        (owner->m_Status.state == PLAYER_STATE_SHORTPASS || owner->m_Status.state == PLAYER_STATE_LONGPASS ||
         owner->m_Status.state == PLAYER_STATE_SHOOT) &&
        p->IsGKDef1On1())
        Do1On1Save();
    if (!m_bSaving && !owner && ball->m_Position.y < 7400 &&
        (st.BallDistance() < 3000 || (st.BallDistance() < 7000 && ball->m_Buffer.currentFrame < 5)))
        DoWard();
}

void CPlayerState_GK_GuardMove::GetSaveBallAction_InForbidden_AfterChangeDir()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (m_bSaving || st.state == PLAYER_STATE_GK_SAVE || Abs(CVectorHelper::DirDiff(st.direction, st.BallDirection())) <= 4)
        return;
    const int facing = FacingOf(p);
    const M3DXVector3 left = st.position + CVectorHelper::Vec3FromDegreeAndLen(6000, (facing - 0x4000) & 0xFFFF);
    const M3DXVector3 right = st.position + CVectorHelper::Vec3FromDegreeAndLen(6000, (facing + 0x4000) & 0xFFFF);
    if (p->GKFrameX(left.x) <= kDefaultLine && p->GKFrameX(right.x) <= kDefaultLine)
        return;
    const uint16_t direction = st.direction;
    const int16_t savedFacing = st.facing;
    // For a moment he faces straight out of his goal.
    FaceSector(st, p->m_pTeam && p->m_pTeam->m_iAttackFlag ? 4 : 12);
    GetSaveBallAction_InForbidden();
    // The borrowed facing stays only if a save came of it, since the save was worked out for that
    // facing; otherwise both values go back.
    if (!m_bSaving) {
        st.direction = direction;
        st.facing = savedFacing;
    }
}

int CPlayerState_GK_GuardMove::FramesToCrossLine(int limit) const
{
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    const M3DXVector3 u = CVectorHelper::Vec3FromDegreeAndLen(4096, st.BallAngle() & 0xFFFF);
    // Counts the frames until the ball draws level with him, seen along the line from him to the
    // ball. A ball 3000 off closing at 800 a frame is still 600 ahead at frame 3 and 200 past at
    // frame 4, so the answer is 4. Past the goal line first, or not level within the limit, gives
    // -1.
    for (int k = 0; k <= limit; ++k) {
        M3DXVector3 at;
        ball->GetFutureFramePos(k, &at);
        if (Abs(at.x) > 135167)
            return -1;
        const M3DXVector3 r(at.x - st.position.x, 0, at.z - st.position.z);
        if (M3DXVector3::Dot(r, u) <= 0)
            return k;
    }
    return -1;
}

void CPlayerState_GK_GuardMove::DoFakeSave()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    if (m_bSaving || (GroundSpeedOf(ball) <= 99 && !IsPenalty()))
        return;
    const int k = FramesToCrossLine(10);
    if (k < 0)
        return;
    M3DXVector3 P;
    ball->GetFutureFramePos(k, &P);
    const int kind = ball->m_eState;
    if (Abs(P.z) > 50432 || Abs(P.x) < 92160)
        return;
    if (ball->m_Buffer.currentFrame > 20 && (Abs(P.z) > 10240 || kind == FOOTBALLSTATE_LOBSHOOT || kind == FOOTBALLSTATE_LONGPASS))
        return;
    if (P.y > 7400)
        return;
    const int facing = FacingOf(p);
    const M3DXVector3 R(P.x - st.position.x, 0, P.z - st.position.z);
    const int lambda = LateralTo(R, st.BallAngle() & 0xFFFF);
    const bool left = CVectorHelper::DegreeDiff(facing, CVectorHelper::DegreeFromCoordinate(R.x, R.z)) < 0;
    const int h = P.y;
    auto pick = [left](int l, int r) { return left ? l : r; };
    int b = -1;
    // The first match wins, so the order matters. For side dives height picks the kind, below
    // 1400, up to 3199 or higher, and from 5700 sideways the _LOSE form is used. At 3600 sideways
    // and 2000 high, five frames give the low dive, but with ten he waits, as 3600 is under 10 *
    // 400. Gaps such as 2700 sideways at height 1000 leave b at -1.
    if (lambda < 3000 && h >= 7000)
        b = CVectorHelper::DegreeDiff(facing, st.BallAngle()) < 0 ? 176 : 177;
    else if (lambda < 3000 && h >= 4000)
        b = IsShootOut() ? PLAYER_BEHAVIOR_GK_CATCHBALL_MID : PLAYER_BEHAVIOR_GK_SAVE_UP;
    else if (lambda < k * 400 && h >= 1400 && h <= 3199)
        return;
    else if (lambda >= 3200 && lambda < 5700 && h < 1400)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN);
    else if (lambda >= 5700 && h < 1400)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE);
    else if (lambda >= 3200 && lambda < 5700 && h <= 3199)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW);
    else if (lambda >= 5700 && h <= 3199)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE);
    else if (lambda >= 3200 && lambda < 5700)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP);
    else if (lambda >= 5700)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M, PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE);
    else if (lambda < 2400 && k < 5 && h <= 1199)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_DOWN_M, PLAYER_BEHAVIOR_GK_SAVE_DOWN);
    else if (lambda < 2400 && k <= 3 && h >= 1200 && h <= 2999)
        b = pick(PLAYER_BEHAVIOR_GK_SAVE_WARD_M, PLAYER_BEHAVIOR_GK_SAVE_WARD);
    if (b < 0)
        return;

    _PlayerGetBallParam record = {};
    GetPlayerKeyFrameInfo(b, &record);
    M3DXVector3 hand;
    p->GetGKHandPosByBehavior(&hand, b, record.nKeyFrame, 0);
    hand = TurnByFacing(hand, facing);
    if (record.nKeyFrame < k) {
        // The hands would arrive early: he sets himself when the dive could still reach.
        if (IsSideOrBackHighDive(b)) {
            const int handDistance = Ground(hand).Length();
            if (lambda >= handDistance + record.nNear && lambda <= handDistance + record.nFar)
                SetHimself();
        }
        return;
    }
    if (P.y > record.nHigh + 2400)
        return;
    M3DXVector3 off(R.x - hand.x, P.y - hand.y, R.z - hand.z);
    if (b == PLAYER_BEHAVIOR_GK_CATCHBALL || b == PLAYER_BEHAVIOR_GK_SAVE_UP || b == PLAYER_BEHAVIOR_GK_CATCHBALL_MID ||
        b == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M || b == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH) {
        off.y = P.y < record.nHigh ? P.y : record.nHigh;
    } else if (b == PLAYER_BEHAVIOR_GK_SAVE_WARD_M || b == PLAYER_BEHAVIOR_GK_SAVE_WARD ||
               b == PLAYER_BEHAVIOR_GK_SAVE_DOWN_M || b == PLAYER_BEHAVIOR_GK_SAVE_DOWN) {
        // A ward covers the ground per frame; a ball already on him is met at once.
        off = k > 0 ? R / k : R;
        // With R 3000 long and three frames to go, the step is 1000 and nScale records the 3. A
        // step longer than nFar is cut, so he may then fall short.
        record.nScale = static_cast<int16_t>(k);
        if (off.Length() > record.nFar && record.nFar > 0)
            off = CVectorHelper::Vec3FromCoordinateAndLen(record.nFar, off.x, off.z);
    } else if (IsSideOrBackHighDive(b)) {
        const M3DXVector3 ahead = CVectorHelper::Vec3FromDegreeAndLen(4096, facing);
        const int forward = M3DXVector3::Dot(Ground(off), ahead) / 4096;
        if (forward > 800)
            return;
        const int len = Ground(off).Length();
        // Up to twice nFar is still tried, but shortened: with nFar 1500 a gap of 2500 becomes
        // 1500, and one of 3100 drops the save. The height is put back afterwards because the new
        // vector is built from x and z alone.
        if (len > 2 * record.nFar)
            return;
        const int clamped = len < record.nNear ? record.nNear : len > record.nFar ? record.nFar : len;
        const int y = off.y;
        off = CVectorHelper::Vec3FromCoordinateAndLen(clamped, off.x, off.z);
        off.y = y;
    }
    record.contactOffset = off;
    StartSave(record, k);
}

void CPlayerState_GK_GuardMove::DoFakeSave(int direction)
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    if (ball->m_eState != FOOTBALLSTATE_SHOOT)
        return;
    M3DXVector3 dest;
    int destFrame = 0;
    ball->GetBallCurrentDest(&dest, &destFrame);
    const int L = GroundDistance(st.position, dest);
    const int f = destFrame - ball->m_Buffer.currentFrame;
    int b;
    switch (direction) {
    case 2: b = L < 5500 ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M; break;
    case 4: b = L < 5500 ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M; break;
    case 6:
        b = L < 5500 ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M;
        break;
    case 10:
        b = L < 5500 ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE;
        break;
    case 12: b = L < 5500 ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE; break;
    case 14: b = L < 5500 ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE; break;
    default: return;
    }
    _PlayerGetBallParam record = {};
    GetPlayerKeyFrameInfo(b, &record);
    // Too early: the hands would be there before the ball. The guess stays, so later updates try
    // again until f has come down to the key frame.
    if (f > record.nKeyFrame)
        return;
    const int facing = FacingOf(p);
    M3DXVector3 hand;
    p->GetGKHandPosByBehavior(&hand, b, record.nKeyFrame, 0);
    hand = TurnByFacing(hand, facing);
    const M3DXVector3 rel(dest.x - st.position.x - hand.x, dest.y - hand.y, dest.z - st.position.z - hand.z);
    int lateral = LateralTo(rel, facing);
    if (lateral > record.nFar)
        lateral = record.nFar;
    // Four sectors are a quarter turn, and the mask wraps the result: sector 2 with a side of -4
    // gives -2, which becomes 14.
    const int side = direction < 8 ? -4 : 4;
    M3DXVector3 off = CVectorHelper::Vec3FromDirAndLen(lateral, (st.direction + side) & 15);
    off.y = rel.y < record.nHigh ? rel.y : record.nHigh;
    record.contactOffset = off;
    StartSave(record, f);
    // The guess is spent; -1 sends any later call to the flight-based saves instead of a second
    // dive to that side.
    m_iSaveDirection = -1;
}

void CPlayerState_GK_GuardMove::DoWard()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    if (m_bSaving || (GroundSpeedOf(ball) <= 99 && !IsPenalty()))
        return;
    if (Abs(CVectorHelper::DegreeDiff(FacingOf(p), st.BallAngle())) >= 0x4000)
        return;
    const int k = FramesToCrossLine(4);
    if (k < 0)
        return;
    M3DXVector3 P;
    ball->GetFutureFramePos(k, &P);
    const M3DXVector3 R(P.x - st.position.x, 0, P.z - st.position.z);
    const int lambda = LateralTo(R, st.BallAngle() & 0xFFFF);
    const bool left = CVectorHelper::DegreeDiff(FacingOf(p), CVectorHelper::DegreeFromCoordinate(R.x, R.z)) < 0;
    int b;
    // The block covers less than 2000 to either side. A low ball is taken anywhere in the
    // four-frame look-ahead, a higher one only when at most two frames remain.
    if (lambda < 2000 && P.y <= 1199)
        b = left ? PLAYER_BEHAVIOR_GK_SAVE_DOWN_M : PLAYER_BEHAVIOR_GK_SAVE_DOWN;
    else if (k <= 2 && lambda < 2000)
        b = left ? PLAYER_BEHAVIOR_GK_SAVE_WARD_M : PLAYER_BEHAVIOR_GK_SAVE_WARD;
    else
        return;
    _PlayerGetBallParam record = {};
    GetPlayerKeyFrameInfo(b, &record);
    if (record.nKeyFrame > 0 && record.nKeyFrame <= k)
        return;
    M3DXVector3 off = k > 0 ? R / k : R;
    record.nScale = static_cast<int16_t>(k);
    if (off.Length() > record.nFar && record.nFar > 0) {
        off = CVectorHelper::Vec3FromCoordinateAndLen(record.nFar, off.x, off.z);
        // A step cut to nFar no longer reaches the ball in k frames, so nScale takes nLastFrame in
        // place of k.
        record.nScale = record.nLastFrame;
    }
    record.contactOffset = off;
    StartSave(record, k);
}

void CPlayerState_GK_GuardMove::Do1On1Save()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    M3DXVector3 P;
    ball->GetFutureFramePos(3, &P);
    const M3DXVector3 R(P.x - st.position.x, 0, P.z - st.position.z);
    const int ballAngle = st.BallAngle() & 0xFFFF;
    const int lambda = LateralTo(R, ballAngle);
    const bool left = CVectorHelper::DegreeDiff(ballAngle, CVectorHelper::DegreeFromCoordinate(R.x, R.z)) < 0;
    const int b =
        lambda < 2500 ? (left ? PLAYER_BEHAVIOR_GK_RUSH_OUT_M : PLAYER_BEHAVIOR_GK_RUSH_OUT)
        : lambda < 6700
            ? (left ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN)
            : (left ? PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M : PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE);
    _PlayerGetBallParam record = {};
    GetPlayerKeyFrameInfo(b, &record);
    M3DXVector3 hand;
    p->GetGKHandPosByBehavior(&hand, b, record.nKeyFrame, 0);
    hand = Ground(TurnByFacing(hand, ballAngle));
    const M3DXVector3 rh = R - hand;
    int d = rh.Length();
    // A negative d means the ball ends up on his side of the hands. It passes the far limits and
    // can only meet the nNear one below.
    if (M3DXVector3::Dot(rh, CVectorHelper::Vec3FromDegreeAndLen(4096, ballAngle)) < 0)
        d = -d;
    if (d > 2 * record.nFar)
        return;
    M3DXVector3 off = R;
    if (d > record.nFar)
        off = CVectorHelper::Vec3FromCoordinateAndLen(record.nFar, R.x, R.z);
    else if (d < record.nNear)
        off = CVectorHelper::Vec3FromCoordinateAndLen(record.nNear < 0 ? -record.nNear : record.nNear, R.x, R.z);
    off.y = P.y;
    if (!OwnerOf(p)) {
        const int ability = p->GetAbility(ABILITY_DIVING);
        const int a = ability > 60 ? ability : 60;
        // The threshold is 60 at ability 60 or less, 30 at 80 and 0 at 99; a roll at or under it
        // gives up the save, so a better diver goes more often.
        if (Random(100) <= (a * 60 - 3600) / -39 + 60)
            return;
    }
    record.contactOffset = off;
    StartSave(record, 3);
}

bool CPlayerState_GK_GuardMove::IsSaveDirSameToShootDir()
{
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    if (!s)
        return false;
    // 4 counts as 2 and 12 as 14, so a guess of 4 matches a penalty direction of 2. The other
    // directions, 6 and 10 among them, match only themselves.
    auto fold = [](int d) { return d == 4 ? 2 : d == 12 ? 14 : d; };
    return fold(m_iSaveDirection) == fold(s->penaltyDirection);
}
