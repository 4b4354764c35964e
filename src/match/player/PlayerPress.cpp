// Pressing the ball carrier.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "match/Input.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

namespace {

// Zone compares the ball's converted x against this. It is about three fifths of the way from the
// halfway line to the goal line at 135168, and a ball exactly on it still counts as zone 2.
constexpr int kDeepInOwnHalf = -81099;

// Lets step 3 try a stand tackle during these half turns even while the two players' directions
// are still close together.
bool IsTurnBehavior(int b)
{
    return b == PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW_M || b == PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW ||
           b == PLAYER_BEHAVIOR_TURN180_WITHBALL || b == PLAYER_BEHAVIOR_TURN180_WITHBALL_M ||
           b == PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE_M || b == PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE;
}

} // namespace

// Looked up again from the stored index on each call. Gives null when there is no opposing team or
// the index is outside 0 to 10, so callers check before use.
CPlayer* CPlayerCmd_Press::Target() const
{
    CTeam* op = m_pPlayer->m_pOpTeam;
    if (!op || m_Param.target < 0 || m_Param.target > 10)
        return nullptr;
    return op->GetPlayer(m_Param.target);
}

// The goal the target attacks, which is the one the presser defends. Without a target or its team
// the +x goal is used.
M3DXVector3 CPlayerCmd_Press::TargetGoal(const CPlayer* target) const
{
    const bool plusX = !target || !target->m_pTeam || target->m_pTeam->m_iAttackFlag;
    return M3DXVector3(plusX ? 135168 : -135168, 0, 0);
}

// Grades how far the ball has come towards the presser's own goal: 1 from the halfway line
// forward, 2 inside his half, 3 deep in it. A converted x of -50000 gives 2 and -90000 gives 3.
// With no ball or team it falls back to 1.
int CPlayerCmd_Press::Zone() const
{
    const CFootBall* ball = m_pFootBall;
    const CTeam* team = m_pPlayer->m_pTeam;
    if (!ball || !team)
        return 1;
    const int x = team->ConvertPos(ball->m_Position.x);
    return x >= 0 ? 1 : x < kDeepInOwnHalf ? 3 : 2;
}

// Step 5 matches no case in UpdateCommand's switch, so no step logic runs for a finished command.
void CPlayerCmd_Press::Finish()
{
    m_iStep = 5;
    SetComplete(true);
}

// Starts a fresh run to goDestination. Height is zeroed on the local copy, so m_Param keeps its
// own value. To steer a run already under way, use Redirect.
void CPlayerCmd_Press::RunState(int mode, int speed, int autoTurn)
{
    _State_Param_RunTo run = {mode, speed, autoTurn, m_Param.goDestination, 1};
    run.destination.y = 0;
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &run);
}

// Picks the run mode from the current step, so the caller must change m_iStep after this call, not
// before.
void CPlayerCmd_Press::StartRunTo()
{
    if (m_iStep == 2)
        RunState(RUNTO_MODE_SPEED, m_pStatus->jogSpeed, 1);
    else if (m_iStep == 0)
        RunState(RUNTO_MODE_LEVEL, 0, 1);
    else
        RunState(RUNTO_MODE_LEVEL, m_pStatus->jogSpeed, 1);
}

// Translates a speed into a run level where one matches exactly: 2 for jog or slower, 0 for run, 1
// for sprint. Other values, such as one between run and sprint, go through as a plain speed. At
// jog level autoTurn is dropped.
void CPlayerCmd_Press::KeepFollow(int speed, int autoTurn)
{
    const _PlayerStatus& st = *m_pStatus;
    if (speed <= st.jogSpeed)
        RunState(RUNTO_MODE_LEVEL, 2, 0);
    else if (speed == st.runSpeed)
        RunState(RUNTO_MODE_LEVEL, 0, autoTurn);
    else if (speed == st.sprintSpeed)
        RunState(RUNTO_MODE_LEVEL, 1, autoTurn);
    else
        RunState(RUNTO_MODE_SPEED, speed, autoTurn);
}

// Steers the run in progress instead of restarting it, so callers first check that a RUNTO state
// is active. Speed 0 means no new speed is given, and autoTurn and keep are then ignored.
void CPlayerCmd_Press::Redirect(int speed, bool autoTurn, bool keep)
{
    M3DXVector3 dest = m_Param.goDestination;
    dest.y = 0;
    if (speed == 0)
        m_pPlayer->m_StateRunTo.ModifyDestination(&dest);
    else
        m_pPlayer->m_StateRunTo.ModifyDestination(&dest, speed, autoTurn, keep);
}

// The ball owner at this moment becomes the target, whatever target the parameters carried; delay
// and fooled are reset too. With no owner the command ends at once.
void CPlayerCmd_Press::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (param)
        m_Param = *static_cast<_Cmd_Param_Press*>(param);
    CPlayer* p = m_pPlayer;
    CPlayer* owner = OwnerOf(p);
    if (!owner) {
        Finish();
        return;
    }
    m_Param.target = owner->m_iIndex;
    m_Param.delay = 0;
    if (!p->HasTeamInput()) {
        const int difficulty = p->GetDifficulty();
        // Weaker computer teams react later: difficulty 0 waits 60 updates, 1 waits 40, 2 waits
        // 20, and 3 or more starts without delay.
        if (difficulty < 3)
            m_Param.delay = (3 - difficulty) * 20;
        // Close to an owner who is turning, this replaces the difficulty delay, so 60 drops to 8
        // but 0 also rises to 8.
        if (owner->m_Status.state == PLAYER_STATE_TURNONWITHBALL && m_pStatus->BallDistance() <= 8000)
            m_Param.delay = 8;
    }
    m_Param.fooled = 0;
    m_iStep = 3;
    // Must come before DecideSpeed, which reads the destination, side and nearLine set here.
    UpdateGoDest(false, true);
    if (m_pStatus->state == PLAYER_STATE_RUNTO && !p->IsStateFinished())
        Redirect(DecideSpeed(), true, false);
}

// Recomputes goDestination and the position flags that DecideSpeed and the steps read. Early
// returns leave the older flags in place, and one path starts a tackle, so the caller has to look
// at the player's state again afterwards.
void CPlayerCmd_Press::UpdateGoDest(bool, bool start)
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    CPlayer* o = Target();
    if (!ball || !o)
        return;
    const bool human = p->m_pInput != nullptr;
    const int difficulty = p->GetDifficulty();
    _Cmd_Param_Press& prm = m_Param;

    // Reaction.
    const int r = !human && difficulty < 4 ? (4 - difficulty) * 10 : 0;
    if (!start && !human) {
        // Difficulty 1 with defence 70 gives a threshold of 100 - 70 + 30 = 60, so he often misses
        // an update. The miss counts only once his state has finished; a run under way is still
        // steered.
        const bool skip = Random(100) < 100 - p->GetAbility(ABILITY_DEFENCE) + r;
        if (skip && p->IsStateFinished())
            return;
    }
    // On the starting call a pending delay makes his own position the destination, so he holds his
    // place.
    if (start && prm.delay > 0) {
        --prm.delay;
        prm.goDestination = st.position;
        return;
    }

    // Falling for a turn or a trick.
    const int oState = o->m_Status.state;
    // fooled stays set for as long as the owner's turn or trick lasts, so one move cannot trigger
    // a second delay. It clears once he leaves those states.
    const bool tricking = oState == PLAYER_STATE_TURNONWITHBALL || oState == PLAYER_STATE_SPECIALDRIBBLE;
    if (!tricking)
        prm.fooled = 0;
    const M3DXVector3 me = Ground(st.position), at = Ground(ball->m_Position), oPos = Ground(o->m_Status.position);
    if (prm.delay == 0 && !prm.fooled && st.BallDistance() <= 8000 &&
        (ball->m_eState == FOOTBALLSTATE_DRIBBLE || ball->m_eState == FOOTBALLSTATE_REFLECT) && tricking) {
        prm.fooled = 1;
        // Agility shortens the delay. With agility 80, a human gets 15 + 4 - 3 = 16 updates, and a
        // computer player at difficulty 5 gets 5 + 4 - 3 = 6.
        prm.delay = (human ? 15 : (6 - difficulty) * 5) + 4 + (50 - p->GetAbility(ABILITY_AGILITY)) / 10;
        if (oState == PLAYER_STATE_TURNONWITHBALL) {
            const int turnTo = o->m_StateTurnOnWithBall.GetTargetDirection() & 15;
            const M3DXVector3 point = oPos + CVectorHelper::Vec3FromDirAndLen(2000, turnTo);
            // Already facing the owner's way out cuts the delay. For a human 0x1000 off that
            // point, the weighted angle is 0x2000, half of the 0x4000 quarter turn, so a delay of
            // 16 becomes 8. Wider angles keep the full delay.
            const int a = Abs(CVectorHelper::DegreeDiff(FacingOf(p), AngleTo(me, point))) * (human ? 2 : 6 - difficulty);
            if (a < 0x4000)
                prm.delay = prm.delay * a / 0x4000;
            // Within 5000 of the ball, a real change of direction costs a human at least 5
            // updates, however well he was facing.
            if (human && st.BallDistance() <= 5000 && turnTo != (o->m_Status.direction & 15) && prm.delay < 5)
                prm.delay = 5;
        }
    }

    // While the delay runs he keeps going straight on; the owner gets away at full pace.
    if (!start && prm.delay > 0) {
        --prm.delay;
        // This writes into the opponent's own status. The factor is a fraction of 256, as step 3
        // uses it, so 255 is practically his whole speed.
        o->m_Status.speedFactor = 255;
        o->m_Status.contactSpeed = o->m_Status.targetSpeed;
        // A standing presser recovers sooner, since the halving repeats on each update: 16 goes to
        // 7, 3, 1 and then 0.
        if (st.state == PLAYER_STATE_WAIT)
            prm.delay /= 2;
    }
    if (prm.delay > 0 && st.state == PLAYER_STATE_RUNTO) {
        // The point lies as far along his present course as he will travel in the remaining delay.
        // Returning here also keeps the old side, zone and canCut values.
        prm.goDestination = st.position + st.velocity * prm.delay;
        prm.goDestination.y = 0;
        return;
    }

    // A tackle chance on the way.
    const int facing = FacingOf(p);
    const int toBall = CVectorHelper::DegreeDiff(facing, st.BallAngle());
    // A running player with the ball within 1500 and about 66 degrees of his facing goes straight
    // into a tackle, and the sign of the angle picks which of the two tackle behaviours plays.
    // goDestination is left as it was.
    if (st.BallDistance() <= 1500 && st.state != PLAYER_STATE_TURNONWITHBALL && st.state != PLAYER_STATE_TACKLE &&
        Abs(toBall) <= 12000 && (st.state == PLAYER_STATE_RUNON || st.state == PLAYER_STATE_RUNTO)) {
        if (p->m_pCurrentState)
            p->m_pCurrentState->SetComplete(true);
        _State_Param_Tackle tackle = {toBall >= 0 ? PLAYER_BEHAVIOR_TACKLE : PLAYER_BEHAVIOR_TACKLE_M,
                                      st.direction & 15, -1, st.velocity, 0, 1200};
        p->SetState(PLAYER_STATE_TACKLE, &tackle);
        return;
    }

    // Where he stands against the opponent, the ball and the goal.
    const M3DXVector3 goal = TargetGoal(o);
    // side is 0 when he stands in the lane between opponent and ball. besideLine asks the same of
    // the lane from ball to goal, and nearLine narrows that to within 0x1000, or 22.5 degrees, of
    // the line.
    prm.side = ShadowSide(oPos, at, me);
    prm.besideLine = ShadowSide(at, goal, me) == 0;
    prm.nearLine = prm.besideLine && Abs(CVectorHelper::DegreeDiff(AngleTo(at, goal), AngleTo(at, me))) <= 0x1000;
    const int attackDir = o->m_pTeam && !o->m_pTeam->m_iAttackFlag ? 12 : 4;
    // Directions run in 16 steps, so 5 steps is 112.5 degrees. With an attack direction of 4,
    // facing 12 is 8 steps off and counts as turned away, while facing 8 is 4 off and does not.
    prm.opponentTurnedAway = Abs(CVectorHelper::DirDiff(o->m_Status.direction, attackDir)) >= 5;
    const int oBall = o->m_Status.BallDistance(), myBall = st.BallDistance();
    const int angleApart = Abs(CVectorHelper::DegreeDiff(o->m_Status.BallAngle(), st.BallAngle()));
    // He may go straight for the ball if he is in the lane and clearly nearer to it than the
    // owner. A bigger lead allows a wider angle: owner at 3500 and presser at 1000 gives 2500, so
    // up to 5000 of angle passes.
    prm.canCut = prm.side == 0 && ((oBall - myBall >= 1001 && angleApart <= 0x6A3) || (oBall - myBall > 2000 && angleApart < 5000));
    prm.zone = Zone();

    // The destination.
    const bool nearerBall = myBall < oBall;
    const bool nearerGoal = GroundDistance(me, goal) < GroundDistance(oPos, goal);
    M3DXVector3 P;
    // Being nearer to the ball than the owner is enough to go for it. A computer player who is no
    // assistant still takes the covering branch when the owner beats him to both ball and goal
    // while the ball moves.
    if ((!prm.assist || nearerBall) && (nearerGoal || human || !ball->IsBallMoving() || nearerBall)) {
        if (!prm.canCut) {
            // f is how many sprint steps he is from the ball, and the aim leads the ball by two
            // thirds of f + 1 owner steps. At 9000 away and sprint speed 300, f is 30 and the lead
            // is 62/3 steps. Against an opponent turned away the lead shrinks to two thirds of a
            // step.
            const int f = prm.opponentTurnedAway ? 0 : (st.sprintSpeed > 0 ? myBall / st.sprintSpeed : 0);
            P = at + o->m_Status.velocity * ((f + 1) * 2) / 3;
            P.y = 0;
            // The angle that calls for an arc narrows with distance: about 13107 at 20000 away,
            // zero at 100000. Beyond that the limit is negative and he runs straight.
            const int limit = (100000 - myBall) * 0x4000 / 100000;
            if (prm.side != 1 && Abs(CVectorHelper::DegreeDiff(AngleTo(me, oPos), o->m_Status.BallAngle())) <= limit &&
                (!prm.nearLine || human)) {
                // He arcs round the opponent instead of running into his back.
                const int a = CVectorHelper::DegreeDiff(o->m_Status.BallAngle(), AngleTo(oPos, me));
                // Straight behind the owner, a is 0x8000, so the path bends by 0x4000 / 4 =
                // 0x1000, or 22.5 degrees, and by half that when the ball is over 16000 away.
                // Level with him at 0x4000 there is no bend, and in front of him the sign flips.
                const int turn = ((Abs(a) - 0x4000) / (myBall > 16000 ? 8 : 4)) * (a < 0 ? -1 : 1);
                const M3DXVector3 v(P.x - me.x, 0, P.z - me.z);
                const int len = v.Length();
                M3DXVector3 turned = CVectorHelper::Vec3FromVecAndDegree(&v, turn & 0xFFFF);
                turned.y = 0;
                // Only the direction should change, so the rotated vector is scaled back to the
                // original distance.
                P = me + CVectorHelper::Vec3FromCoordinateAndLen(len, turned.x, turned.z);
                P.y = 0;
            }
        } else {
            P = at + ball->m_Velocity * 2;
            P.y = 0;
        }
    } else {
        // The assistant covers the way to the goal behind the presser.
        const M3DXVector3 S = Ground(ShadowPoint(at, goal, me));
        const int pace = st.speed != 0 ? st.speed : st.runSpeed;
        // Estimated steps to reach the line between ball and goal; a standing player is judged by
        // his run speed.
        const int f = pace > 0 ? GroundDistance(me, S) / pace : 0;
        int cover;
        if (f < 4) {
            // Near the line he closes in as he covers: with f at 3 he aims for 12/15 of his
            // present distance to the ball.
            cover = myBall * (15 - f) / 15;
        } else {
            int toGoal = GroundDistance(at, goal);
            // The clamp caps cover at 20000 and also keeps the multiplication below within int
            // range. Halfway, at 67584, cover is 15000.
            if (toGoal > 135168)
                toGoal = 135168;
            cover = 10000 + toGoal * 10000 / 135168;
        }
        // Up to 5 steps from the line he must end up nearer the ball than now: at 9000 away, cover
        // is at most 7800.
        if (f <= 5 && cover > myBall * 13 / 15)
            cover = myBall * 13 / 15;
        M3DXVector3 ahead;
        // The distance is measured from the ball's present place, but the direction to the goal is
        // taken from where the ball will be 30 frames on.
        ball->GetFutureFramePos(30, &ahead);
        P = at + CVectorHelper::Vec3FromCoordinateAndLen(cover, goal.x - ahead.x, goal.z - ahead.z);
        P.y = 0;
    }
    // A target almost under his feet is dropped in favour of the destination his state already
    // has.
    if (GroundDistance(me, P) < 1200)
        P = Ground(st.destination);
    prm.goDestination = P;
}

// Tests run from special to general, and the first match wins. The result may be 0, which callers
// treat as giving no new speed.
int CPlayerCmd_Press::DecideSpeed()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    const CPlayer* o = Target();
    if (!ball || !o)
        return st.runSpeed;
    const M3DXVector3 me = Ground(st.position), at = Ground(ball->m_Position);
    if (p->m_pInput) {
        M3DXVector3 next;
        ball->GetFutureFramePos(1, &next);
        // A human slows to a run near the ball unless it is about to pull away by more than a jog
        // step in one frame; otherwise he sprints.
        if (st.BallDistance() <= 7000 && GroundDistance(me, next) <= st.BallDistance() + st.jogSpeed)
            return st.runSpeed;
        return st.sprintSpeed;
    }
    if (m_Param.assist)
        return st.runSpeed;
    // Brakes over the last two steps of the current run: 500 left at target speed 300 is under
    // 600, so the answer is 250. On the spot itself this gives 0.
    const int toRunEnd = GroundDistance(me, st.destination);
    if (toRunEnd < 2 * st.targetSpeed && st.targetSpeed > st.jogSpeed)
        return toRunEnd / 2;
    m_Param.zone = Zone();
    // Already guarding the line to goal and heading close to the ball, he holds back instead of
    // charging in.
    if (m_Param.nearLine && GroundDistance(m_Param.goDestination, at) <= 3000)
        return ball->IsBallMoving() ? (st.jogSpeed + st.runSpeed) / 2 : st.jogSpeed;
    if (m_Param.zone == 1 ||
        (GroundDistance(me, m_Param.goDestination) <= 10000 && (m_Param.side != -1 || m_Param.nearLine))) {
        const M3DXVector3 V = Ground(o->m_Status.velocity);
        // 30/24 is a quarter more than the owner's pace, so 200 becomes 250. If the two are
        // running against each other, jog speed replaces it.
        int s = (V * 30).Length() / 24;
        if (M3DXVector3::Dot(V, Ground(st.velocity)) < 0)
            s = st.jogSpeed;
        M3DXVector3 later;
        ball->GetFutureFramePos(5, &later);
        // The matched pace is used if the ball will be no nearer in 5 frames or he is already
        // above a jog. It is then held between jog and sprint.
        const bool away = GroundDistance(me, later) >= st.BallDistance();
        if (away || st.targetSpeed > st.jogSpeed)
            return s < st.jogSpeed ? st.jogSpeed : s > st.sprintSpeed ? st.sprintSpeed : s;
        return st.jogSpeed;
    }
    return st.sprintSpeed;
}

// The reasons to stop or wait are tested first, then the destination is refreshed, and only then
// does the current step act on it. Each step relies on the target and owner having been checked
// above.
void CPlayerCmd_Press::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const CFootBall* ball = m_pFootBall;
    CPlayer* owner = OwnerOf(p);
    CInput* input = p->m_pInput;
    if (!ball) {
        Finish();
        return;
    }
    const M3DXVector3 me = Ground(st.position), at = Ground(ball->m_Position);

    // In the lane between the owner and the ball.
    bool inLane = false;
    if (owner && owner != p) {
        const M3DXVector3 oPos = Ground(owner->m_Status.position);
        // Being in the lane, within 2000 of its line, lets a human keep pressing after releasing
        // the key.
        inLane = ShadowSide(oPos, at, me) == 0 && GroundDistance(me, ShadowPoint(oPos, at, me)) <= 2000;
    }
    // A human who lets go of the press key, out of the lane, stops pressing.
    if (input && !input->IsKeyHold(kPressKeys) && !inLane) {
        // The run is ended along with the command; otherwise he would carry on to the old pressing
        // point.
        if (st.state == PLAYER_STATE_RUNTO && !p->IsStateFinished())
            p->m_pCurrentState->SetComplete(true);
        Finish();
        return;
    }
    CPlayer* o = Target();
    // The target is not switched when the ball changes hands: a new owner, a loose ball or winning
    // it himself ends this press.
    if (!owner || owner != o || owner == p) {
        Finish();
        return;
    }
    // Not while he turns with the ball; a human with no key held stops.
    if (st.state == PLAYER_STATE_TURNONWITHBALL && !p->IsStateFinished())
        return;
    if (input && p->GetMatchState() == MATCH_STATE_OPENPLAY) {
        if (!input->IsAnyKeyHold()) {
            Finish();
            return;
        }
        if (input->IsKeyHold(kSlideKey)) {
            // This command is closed before the slide is ordered, so the slide is the last command
            // given.
            Finish();
            p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
            return;
        }
    }
    if ((st.state == PLAYER_STATE_TACKLE || st.state == PLAYER_STATE_SLIDETACKLE) && !p->IsStateFinished())
        return;

    // The way to the owner, and the run by the step it is at.
    UpdateGoDest(false, false);
    // UpdateGoDest may just have started a tackle, which the steps below must not override. For
    // the same reason finished and runTo are read after it.
    if (p->IsBallOwner() || (st.state == PLAYER_STATE_TACKLE && !p->IsStateFinished()))
        return;
    const bool finished = p->IsStateFinished();
    const bool runTo = st.state == PLAYER_STATE_RUNTO;
    const M3DXVector3& go = m_Param.goDestination;
    switch (m_iStep) {
    case 0:
        if (finished) {
            StartRunTo();
            m_iStep = 1;
        } else if (runTo) {
            Redirect(0, true, false);
            m_iStep = 1;
        }
        break;
    case 1:
        if (finished) {
            m_Param.followCounter = 0;
            m_iStep = 2;
        } else if (runTo) {
            // Within 10000 of the owner the approach is over and close pressing begins.
            if (GroundDistance(me, o->m_Status.position) <= 10000) {
                m_Param.waits = 0;
                m_iStep = 3;
            } else {
                Redirect(0, true, false);
            }
        }
        break;
    case 2: {
        const int difficulty = p->GetDifficulty();
        // For an assistant the counter advances only at difficulty 0, matching its only use for
        // him below.
        if (!m_Param.assist || difficulty == 0)
            ++m_Param.followCounter;
        bool close = false;
        if (finished || runTo) {
            // The main presser keeps his distance while the ball is in zone 1, for up to 50
            // counts. An assistant closes in when it reaches zone 3, or at difficulty 0 after more
            // than 100 counts.
            if (!m_Param.assist)
                close = !(m_Param.zone == 1 && m_Param.followCounter < 50);
            else
                close = m_Param.zone == 3 || (difficulty == 0 && m_Param.followCounter > 100);
        }
        if (close) {
            m_iStep = 3;
            break;
        }
        const int D = GroundDistance(me, go);
        const bool waiting = st.state == PLAYER_STATE_WAIT;
        if (!finished && !waiting) {
            if (runTo && D > st.targetSpeed) {
                const int s = DecideSpeed();
                if (s != 0)
                    p->m_StateRunTo.ModifyDestination(&m_Param.goDestination, s, s > st.jogSpeed, true);
            }
        } else if (waiting || D > 600) {
            // From 4000 away he follows again, no faster than a run. Nearer than that he turns to
            // face the ball and then waits.
            if (D >= 4000) {
                const int s = DecideSpeed();
                KeepFollow(s < st.runSpeed ? s : st.runSpeed);
            } else if ((st.direction & 15) != (st.BallDirection() & 15)) {
                _State_Param_TurnOn turn = {p->GetBestDirTurnToBall(), 0, 0};
                p->SetState(PLAYER_STATE_TURNON, &turn);
            } else if (!waiting) {
                p->SetState(PLAYER_STATE_WAIT, nullptr);
            }
        } else {
            p->SetState(PLAYER_STATE_WAIT, nullptr);
        }
        break;
    }
    case 3: {
        const int difficulty = p->GetDifficulty();
        const bool running = runTo || st.state == PLAYER_STATE_RUNON;
        int t = Abs(CVectorHelper::DirDiff(st.direction, o->m_Status.direction));
        // a. A slide at the ball when the owner runs across him.
        if (!input && difficulty > 0 && (finished || running) && !st.inContact) {
            M3DXVector3 b8;
            ball->GetFutureFramePos(8, &b8);
            const int d8 = GroundDistance(me, b8);
            const int dO = GroundDistance(me, o->m_Status.position);
            if (t <= 6 && d8 >= 3501 && d8 <= 7999 && st.BallDistance() < dO && st.BallDistance() < (t / 6) * 5000 &&
                o->m_Status.state != PLAYER_STATE_TURNONWITHBALL &&
                Abs(CVectorHelper::DirDiff(st.direction, DirTo(me, b8))) <= 2) {
                Finish();
                p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
                return;
            }
        }
        // b. The opponent's step.
        const _PlayerStatus& os = o->m_Status;
        // The owner's real movement per tick: a speedFactor of 128 halves it, and the tick time is
        // taken relative to 50.
        const M3DXVector3 v = Ground(os.velocity) * os.speedFactor / 256 * p->GetTickTimeOffset() / 50;
        const int s = v.Length();
        // c. A stand tackle when he turns away.
        if (p->CanTackle()) {
            // Past the middle of the owner's turn, the direction he will end up in counts, not the
            // one he still shows. More than 3 steps apart, at least 90 degrees, opens the tackle.
            if (os.state == PLAYER_STATE_TURNONWITHBALL && o->m_Animation.time > o->m_Animation.endTime / 2)
                t = Abs(CVectorHelper::DirDiff(st.direction, o->m_StateTurnOnWithBall.GetTargetDirection()));
            if ((t > 3 || IsTurnBehavior(os.behavior)) && p->CheckForTackleAction()) {
                Finish();
                return;
            }
        }
        // d. Level with the owner: match his pace.
        const bool level = m_Param.side == 0;
        if (level) {
            // A quarter faster than the owner, but never below run or above sprint speed.
            int speed = 5 * s / 4;
            speed = speed < st.runSpeed ? st.runSpeed : speed > st.sprintSpeed ? st.sprintSpeed : speed;
            if (!p->IsStateFinished()) {
                const int dO = GroundDistance(me, os.position);
                // The matched speed is applied only close behind him and facing nearly the same
                // way; farther off, just the destination is updated.
                if (dO <= 2500 && Abs(CVectorHelper::DirDiff(os.direction, st.direction)) < 3 && runTo)
                    Redirect(speed, true, false);
                else if (runTo && dO > 2500)
                    Redirect(0, true, false);
            } else {
                KeepFollow(speed);
            }
        }
        // e. Closing in on the run.
        if (!level && runTo && !p->IsStateFinished()) {
            int speed = DecideSpeed();
            bool autoTurn = false;
            if (st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST || speed > st.jogSpeed) {
                const bool ballAhead = Abs(CVectorHelper::DirDiff(st.direction, st.BallDirection())) <= 1;
                const int off = Abs(CVectorHelper::DirDiff(st.direction, DirTo(me, go)));
                // With the ball in front but the destination well to one side, he jogs without
                // auto turn, so he keeps facing the ball.
                if (ballAhead && off >= 3 && off <= 5) {
                    speed = st.jogSpeed;
                    autoTurn = false;
                } else {
                    autoTurn = true;
                }
            }
            if (speed != 0)
                Redirect(speed, autoTurn, true);
        }
        // f. Standing or turning near the spot.
        if (p->IsStateFinished()) {
            const int D = GroundDistance(me, go);
            // After a turn, a short gap of 1501 to 4999 is closed at a jog. Other gaps from 1501
            // use the decided speed, capped at a run.
            if (D >= 1501 && D <= 4999 && st.state == PLAYER_STATE_TURNON) {
                KeepFollow(st.jogSpeed);
            } else if (D >= 1501) {
                const int speed = DecideSpeed();
                KeepFollow(speed < st.runSpeed ? speed : st.runSpeed);
            } else if (st.state == PLAYER_STATE_WAIT) {
                // A fooled player is not allowed to turn after the ball until the trick is over.
                if ((st.direction & 15) != (st.BallDirection() & 15) && !m_Param.fooled) {
                    _State_Param_TurnOn turn = {p->GetBestDirTurnToBall(), 0, 0};
                    p->SetState(PLAYER_STATE_TURNON, &turn);
                }
            } else {
                p->SetState(PLAYER_STATE_WAIT, nullptr);
                ++m_Param.waits;
            }
        }
        break;
    }
    default: break;
    }
}
