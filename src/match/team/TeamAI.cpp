// The side's AI step: every tick it decides which player belongs to which pool (the offside line,
// pressing, covering and marking while the opponents have the ball, chasing a loose ball,
// support runs, the formation pool for the rest) and lets the 18 pools update their members; and
// its reactions to new match and placement states, which move the players into the set-piece
// pools and choose the takers.
#include "match/team/Team.h"

#include "engine/KeyBits.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TickTrace.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/FormationPool.h"
#include "match/team/MarkPool.h"
#include "match/team/PlacementEmotion.h"
#include "match/team/PlacementEntrance.h"
#include "match/team/PlacementFreekick.h"
#include "match/team/PlacementPenaltyPool.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PressPool.h"
#include "match/team/SupportPool.h"
#include "match/AnimationStore.h"

#include <bit>
#include <cstdlib>

using PlacementSteps::kAnyDistance;
using PlacementSteps::kGoalLine;

namespace {

// Half the pitch's width in position units. SpotBeforeGoalLine puts the two corners of the own
// goal line at plus and minus this z.
constexpr int kTouchLine = 86016;
// The key that asks the computer to press for a human's side.
constexpr int kPressKey = KEY_CALL_PRESS;

// A player without a pool gives -1, which matches none of the AI_POOL_ values, since those are
// indices into m_pAIPool. InPool and Busy therefore answer false for a free player without a test
// of their own.
int PoolType(const CPlayer* p) { return p->m_Status.pool ? p->m_Status.pool->GetType() : -1; }

bool InPool(const CPlayer* p, int type) { return PoolType(p) == type; }

// The pool pointer is not cleared here: the removal goes through the pool itself, by the player's
// index in the side. A player without a pool is left as he is.
void LeavePool(CPlayer* p)
{
    if (CAIPool* pool = p->m_Status.pool)
        pool->Remove(p->m_iIndex);
}

bool RunsLoseBallInertia(CPlayer* p)
{
    // Both halves matter: a player whose inertia command has run out may chase the ball again. The
    // pressing searches are stricter and look at the command alone.
    return p->m_Status.command == PLAYER_COMMAND_LOSEBALLINERTIA && !p->IsCommandFinished();
}

// Whether the player belongs to one of the pools that already give him a job against the ball.
bool Busy(const CPlayer* p)
{
    const int type = PoolType(p);
    return type == AI_POOL_PRESS || type == AI_POOL_GOFORBALL || type == AI_POOL_TACTIC;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The tick

void CTeam::UpdateTeamAI()
{
    TickTrace::Note(m_iSide == 0 ? "teamAI0" : "teamAI1");
    // This is the guard for the whole tick: the assignment steps below read m_pShareStatus without
    // testing it again.
    if (m_bSuspendAI || !m_pShareStatus)
        return;
    const _TeamShareStatus* s = m_pShareStatus;
    CDevice* device = Device();
    // This comes before the assignment because AssignPlayerToPool reads each player's m_pInput and
    // m_iControlMode to tell a human's player from the computer's.
    if (s->matchState != MATCH_STATE_PENALTY && s->matchState != MATCH_STATE_WALKON && device &&
        device->GetParticipationMode() == 0)
        SetupPlayerInputHandle();
    // Membership is settled before the pools run, so each pool updates with the players it was
    // given this tick.
    AssignPlayerToPool();
    UpdateAIPools();
}

// Pools run in index order, and an empty slot in the table is skipped.
void CTeam::UpdateAIPools()
{
    for (CAIPool* pool : m_pAIPool)
        if (pool)
            pool->Update();
}

// The steps run from the most urgent job to the least: defending, the loose ball, support, and
// last a sweep that puts whoever still has no pool into the formation pool. A new job must be
// handed out before that sweep, or its player may already have been given to the formation.
void CTeam::AssignPlayerToPool()
{
    const _TeamShareStatus* s = m_pShareStatus;
    ComputeOffsidePos();
    // Outside open play only the cover assignments are dropped, so none survives into the next
    // phase. The pools are left alone here, because OnMatchStateChange and OnPlacementStateChange
    // fill them.
    if (s->matchState != MATCH_STATE_OPENPLAY) {
        for (int i = 1; i <= 10; ++i)
            m_Players[i].m_iFormationSlotOverride = -1;
        return;
    }
    CDevice* device = Device();
    const int training = device ? device->GetTrainingState() : 0;
    // The touchpad training states and the shoot-out stop after the offside line: pools and covers
    // stay as they were.
    if ((training >= TRAINING_STATE_TOUCHPAD_FIRST && training <= TRAINING_STATE_TOUCHPAD_LAST) ||
        s->period == PERIOD_SHOOTOUT)
        return;
    // A value of -1 means this side is not in possession. Defending and chasing can both happen in
    // one tick, when the ball is loose and the side is not in possession.
    if (m_iInPossession == -1)
        AssignDefencPlayer();
    if (!s->pBallOwner)
        AssignGetBallPlayer();
    // Called without the ball too, because it is this call that then empties the support pool.
    AssignSupportPlayer();
    if (m_iInPossession != -1)
        for (int i = 1; i <= 10; ++i) {
            // With possession won, marks, presses and covers have no purpose. Removing the players
            // here leaves them free for the formation pool in the sweep below, within the same
            // tick.
            CPlayer* p = &m_Players[i];
            if (InPool(p, AI_POOL_MARK) || InPool(p, AI_POOL_PRESS))
                LeavePool(p);
            p->m_iFormationSlotOverride = -1;
        }

    CFootBall* ball = Ball();
    const CPlayer* kicker = s->pLastKicker;
    // A kick of the opponents in the air: the human's players defend like the computer's.
    const bool opponentsKick = ball && !s->pBallOwner && ball->m_eState > FOOTBALLSTATE_DRIBBLE && kicker &&
                               kicker->m_pTeam != this;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        const bool human = p->m_pInput && p->m_iControlMode != CONTROL_MODE_COMPUTER;
        // A human's player is taken out of the pools so that they do not steer against him; only
        // the chase for the ball may keep him. During an opponents' kick he falls through and
        // keeps his pool, but the tests below still bar him from the dribble and formation pools.
        if (human && !opponentsKick) {
            if (p->m_Status.pool && !InPool(p, AI_POOL_GOFORBALL))
                LeavePool(p);
            continue;
        }
        // A player in a one-two runs outside the pools altogether, so he is released and skips the
        // formation sweep.
        if (p->IsOneTwoPassPlayer()) {
            LeavePool(p);
            continue;
        }
        if (p == s->pBallOwner && p->m_iControlMode == CONTROL_MODE_COMPUTER)
            m_pAIPool[AI_POOL_DRIBBLE]->Add(i);
        // The last resort: only an available, computer-controlled player whom no earlier step has
        // claimed. One who is fetching the ball is left to finish that command.
        if (!p->m_Status.pool && Available(p) && p->m_Status.command != PLAYER_COMMAND_GETBALL &&
            p->m_iControlMode == CONTROL_MODE_COMPUTER)
            m_pAIPool[AI_POOL_FORMATION]->Add(i);
    }
}

// Works in the side's own frame, where ConvertPos puts its own goal at -kGoalLine and the
// opponents' at +kGoalLine, then converts the result back. The line is the furthest forward of the
// halfway line, the ball and the opponents' outfield players. With the ball at 10000 and the
// deepest opponent at 30000 it is 30000; with everything behind halfway it stays 0.
void CTeam::ComputeOffsidePos()
{
    CDevice* device = Device();
    if (device && device->GetAIType() == AI_TYPE_TRAINING) {
        m_iOffsideLine = ConvertPos(kGoalLine);
        return;
    }
    CFootBall* ball = Ball();
    int line = 0;
    if (ball && ConvertPos(ball->m_Position.x) > line)
        line = ConvertPos(ball->m_Position.x);
    for (int i = 1; i <= 10 && m_pOpTeam; ++i) {
        const CPlayer* q = m_pOpTeam->GetPlayer(i);
        const int X = ConvertPos(q->m_Status.position.x);
        // An opponent on or behind his goal line does not count. Their player 0, the keeper, is
        // left out by the loop's range.
        if (Available(q) && X < kGoalLine && X > line)
            line = X;
    }
    m_iOffsideLine = ConvertPos(line);
}

// Finds the available outfield player closest to the point, or null if nobody qualifies. While
// somebody owns the ball, human-controlled players and those still carried by lose-ball inertia
// are passed over; with a loose ball both are allowed. On equal distances the lower index wins.
CPlayer* CTeam::FindNearestUnfocusPlayerToPosition(const M3DXVector3* point, CPlayer* exclude)
{
    const bool loose = !m_pShareStatus->pBallOwner;
    CPlayer* best = nullptr;
    int bestDistance = 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (p == exclude || !Available(p))
            continue;
        if (!loose && (p->m_iControlMode != CONTROL_MODE_COMPUTER || p->m_Status.command == PLAYER_COMMAND_LOSEBALLINERTIA))
            continue;
        const int d = CVectorHelper::Distance(p->m_Status.position.x - point->x, p->m_Status.position.z - point->z);
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Defending

void CTeam::AssignDefencPlayer()
{
    // Three passes in a fixed order: choose who presses, choose who covers places left open, then
    // hand out marks. Covering skips players the first pass made pressers, and marking reads the
    // covers from m_iFormationSlotOverride, so the order cannot be changed freely.
    _TeamShareStatus* s = m_pShareStatus;
    CFootBall* ball = Ball();
    if (!ball)
        return;
    CDevice* device = Device();
    CPressPool* press = static_cast<CPressPool*>(m_pAIPool[AI_POOL_PRESS]);
    CMarkPool* mark = static_cast<CMarkPool*>(m_pAIPool[AI_POOL_MARK]);
    CPlayer* owner = s->pBallOwner;
    M3DXVector3 T;
    // Where the ball is expected shortly: carried along by the owner's velocity for 7 steps, or on
    // its own path 5 frames on. ChooseAssistPresser compares the zones with this point.
    if (owner)
        T = ball->m_Position + owner->m_Status.velocity * 7;
    else
        ball->GetFutureFramePos(5, &T);

    const bool heroMode = device && device->GetParticipationMode() == 1;
    // The computer picks the presser when no human plays on this side, and in hero mode. Otherwise
    // pressing is ordered with the key below.
    const bool computer = GetMyTeamInputCount() == 0 || heroMode;
    const M3DXVector3 ahead = ball->m_Position + ball->m_Velocity * 5;
    if (computer) {
        const CPlayer* loser = s->pPrevBallOwner;
        // No new presser is chosen while this side's own last owner is still stumbling on after
        // losing the ball, nor when the ball has no owner, is captured or has been kicked. In
        // those cases the present presser stays.
        const bool skip = (loser && loser->m_pTeam == this && loser->m_Status.command == PLAYER_COMMAND_LOSEBALLINERTIA) ||
                          s->matchState != MATCH_STATE_OPENPLAY || !owner || ball->GetCapture() ||
                          ball->m_eState > FOOTBALLSTATE_DRIBBLE;
        if (!skip) {
            // Measured to where the ball will be in 5 steps, so a player in its path is preferred
            // to one it is leaving behind.
            CPlayer* q = FindNearestUnfocusPlayerToPosition(&ahead, nullptr);
            // The career hero presses by himself.
            if (heroMode && q && q->m_pInput && GetMyTeamInputCount() > 0)
                return;
            // The swap happens only when the nearest man is not already the presser, so an
            // unchanged choice does not restart his press. A man in the tactic pool is not pulled
            // out of it.
            if (q && !InPool(q, AI_POOL_TACTIC) && press->GetPressPlayerID() != q->m_iIndex) {
                const int old = press->GetPressPlayerID();
                if (old >= 0) {
                    CPlayer* presser = &m_Players[old];
                    // Only a press command is cut short; if the old presser has moved on to
                    // something else, that runs on.
                    if (presser->m_Status.command == PLAYER_COMMAND_PRESS)
                        presser->CancelCurrentCommand();
                    press->Remove(old);
                }
                press->Add(q->m_iIndex, PRESS_TYPE_PRESS);
            }
            // This follows the swap because the assistant search excludes whoever is the presser
            // at that moment.
            if (device && device->m_NewMatchInfo.difficulty >= 4)
                ChooseAssistPresser(T);
        }
    } else if (device && device->IsKeyPressed(kPressKey)) {
        CPlayer* q = FindNearestUnfocusPlayerToPosition(&ahead, nullptr);
        if (q && press->GetPressPlayerID() != q->m_iIndex) {
            const int old = press->GetPressPlayerID();
            if (old >= 0)
                press->Remove(old);
            press->Add(q->m_iIndex, PRESS_TYPE_PRESS);
        }
    }

    // Covering the spots the defence has left open.
    const int goalX = ConvertPos(-kGoalLine);
    const int ballX = ball->m_Position.x, ballZ = ball->m_Position.z;
    // The reference point for ranking the places by danger: on the own goal line, half as far to
    // the side as the ball. A ball at z 40000 gives z 20000.
    const M3DXVector3 H(goalX, 0, ball->m_Position.z / 2);
    M3DXVector3 F;
    // A longer look ahead than T, 20 steps. A zone the ball will have reached by then is worth
    // covering before it arrives.
    if (owner)
        F = ball->m_Position + owner->m_Status.velocity * 20;
    else
        ball->GetFutureFramePos(20, &F);

    struct Entry {
        // The formation place, 1 to 10. It has to be stored because sorting breaks the link
        // between an entry's index and its place.
        int place = 0;
        // From the place's formation spot, not from the player, to the reference point H.
        int distance = 0;
        // 0 no cover needed, -1 a cover is wanted, else the place of the team-mate covering.
        int need = 0;
    } entries[10];
    // The zones do not change during the pass (only the spots move them), so each is boxed once.
    ZoneBox zone[11];
    for (int i = 1; i <= 10; ++i)
        zone[i] = ActiveZoneBox(i);
    // The team-mates covering each place, as a set of places. A place's covers are only ever
    // dropped during its own turn below, so the sets gathered up front are the ones each turn
    // would find by looking again.
    unsigned coveredBy[11] = {};
    // Bit j of coveredBy[c] says that player j covers place c. Players 3 and 7 covering place 5
    // give 8 + 128 = 136.
    for (int j = 1; j <= 10; ++j) {
        const int c = m_Players[j].m_iFormationSlotOverride;
        if (c >= 1 && c <= 10)
            coveredBy[c] |= 1u << j;
    }
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        const _TeamFormation_PlayerInfo& spot = p->m_CurrentSpot;
        const int sx = GridToPos(spot.column), sz = GridToPos(spot.row);
        Entry& e = entries[i - 1];
        e = Entry{i, CVectorHelper::Distance(sx - H.x, sz - H.z), 0};
        // A player with a job against the ball leaves his entry at need 0, and any cover already
        // standing in for him is not disturbed.
        if (Busy(p))
            continue;
        const bool inZone = zone[i].Contains(p->m_Status.position.x, p->m_Status.position.z);
        unsigned& covers = coveredBy[i];
        for (unsigned left = covers; left; left &= left - 1) {
            const int j = std::countr_zero(left);
            CPlayer* mate = &m_Players[j];
            if (!inZone && zone[i].Contains(mate->m_Status.position.x, mate->m_Status.position.z)) {
                e.need = j;
            } else {
                mate->m_iFormationSlotOverride = -1;
                covers &= ~(1u << j);
            }
        }
        bool needed = false;
        // A cover is considered only for a place on the own-goal side of the ball whose player is
        // out of his zone. It is then needed if the spot lies between the ball and the goal line,
        // or if the ball is heading into the zone.
        if (ConvertPos(sx) < ConvertPos(ball->m_Position.x) && !inZone) {
            needed = SpotBeforeGoalLine(ballX, ballZ, goalX, sx, sz) || zone[i].Contains(F.x, F.z);
        }
        // The first of the covers still in place.
        const int current = covers ? std::countr_zero(covers) : 0;
        if (needed) {
            if (!current)
                e.need = -1;
        } else if (current) {
            m_Players[current].m_iFormationSlotOverride = -1;
            e.need = 0;
        }
    }
    // Sorts the places by distance from H, nearest first. The order decides both which place is
    // served first and, in the search below, who may serve it.
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j)
            if (entries[j].distance < entries[i].distance) {
                const Entry t = entries[i];
                entries[i] = entries[j];
                entries[j] = t;
            }
    // Gives a place's rank in the sorted list. Every place from 1 to 10 is in the list, so the 10
    // at the end is only a fallback.
    auto order = [&](int place) {
        for (int k = 0; k < 10; ++k)
            if (entries[k].place == place)
                return k;
        return 10;
    };
    for (int k = 0; k < 10; ++k) {
        Entry& e = entries[k];
        if (e.need == 0)
            continue;
        if (e.need > 0) {
            if (order(e.need) >= k)
                continue;
            m_Players[e.need].m_iFormationSlotOverride = -1;
        }
        CPlayer* covered = &m_Players[e.place];
        const int sx = GridToPos(covered->m_CurrentSpot.column), sz = GridToPos(covered->m_CurrentSpot.row);
        CPlayer* chosen = nullptr;
        int best = 0;
        // Starting at k means that only players from places further from H can be called in, so
        // covering one gap does not open a more dangerous one.
        for (int m = k; m < 10; ++m) {
            CPlayer* q = &m_Players[entries[m].place];
            if (q == covered || q->m_iControlMode != CONTROL_MODE_COMPUTER || q->m_iFormationRole < covered->m_iFormationRole ||
                Busy(q))
                continue;
            if (q->m_iFormationSlotOverride == e.place) {
                chosen = q;
                break;
            }
            // One player covers one place at most, so those already standing in elsewhere are out.
            if (q->m_iFormationSlotOverride != -1)
                continue;
            const int d = CVectorHelper::Distance(q->m_Status.position.x - sx, q->m_Status.position.z - sz);
            if (!chosen || d < best) {
                chosen = q;
                best = d;
            }
        }
        // If nobody qualifies the place stays open, and the next defending tick tries again.
        if (chosen)
            chosen->m_iFormationSlotOverride = e.place;
    }

    // Marking: a man in the zone each defender looks after.
    const M3DXVector3 ownGoal(goalX, 0, 0);
    // The opponents who can be marked: nobody moves during the pass, so they are listed once.
    int markable[10];
    int markables = 0;
    for (int o = 1; o <= 10 && m_pOpTeam; ++o) {
        const CPlayer* q = m_pOpTeam->GetPlayer(o);
        // The ball owner is left to the pressers. Opponents outside this side's defensive part of
        // the pitch are not marked.
        if (Available(q) && q != s->pBallOwner && IsPlayerInDefenceSide(q))
            markable[markables++] = o;
    }
    // Players choose from 10 down to 1, so where zones overlap the higher number chooses first.
    for (int i = 10; i >= 1; --i) {
        CPlayer* p = &m_Players[i];
        if (!Available(p) || InPool(p, AI_POOL_PRESS) || InPool(p, AI_POOL_GOFORBALL))
            continue;
        const int cover = p->m_iFormationSlotOverride;
        const ZoneBox& box = zone[cover >= 1 && cover <= 10 ? cover : i];
        const bool meInZone = box.Contains(p->m_Status.position.x, p->m_Status.position.z);
        int target = -1, best = 0;
        // A player outside the zone he looks after finds no target, and so gives up any mark he
        // had further down.
        for (int k = 0; k < markables && meInZone; ++k) {
            const int o = markable[k];
            const CPlayer* q = m_pOpTeam->GetPlayer(o);
            // The zone first: it rules out most, and the marks' look-ups change nothing.
            if (!box.Contains(q->m_Status.position.x, q->m_Status.position.z))
                continue;
            const int marker = mark->ChechEnemyInMark(o);
            // Another player's man is passed over only when CheckEnemyBeMarked confirms the mark.
            // Otherwise he may be taken over, and the old marker is removed below.
            if (marker != -1 && marker != i && mark->CheckEnemyBeMarked(o))
                continue;
            // The choice goes by distance to the own goal, not to the marker: the most dangerous
            // opponent in the zone is taken first.
            const int d = CVectorHelper::Distance(q->m_Status.position.x - ownGoal.x, q->m_Status.position.z);
            if (target == -1 || d < best) {
                target = o;
                best = d;
            }
        }
        const int current = mark->GetPlayerMarkID(i);
        if (target == -1) {
            if (current != -1)
                mark->Remove(i);
        } else if (target != current) {
            // Both sides of the old pairing are undone before the new one is made: this player's
            // previous man and the target's previous marker. Otherwise one opponent could end up
            // with two markers.
            mark->Remove(i);
            const int marker = mark->ChechEnemyInMark(target);
            if (marker != -1)
                mark->Remove(marker);
            mark->Add(i, target);
        }
    }
}

// Tells whether the direction from the ball to the spot falls inside the angle formed by the two
// ends of the own goal line. Only direction counts, not distance. Cross products settle the clear
// cases cheaply; close ones fall back on the measured angles, so that the answer agrees with those
// in every case.
bool CTeam::SpotBeforeGoalLine(int ballX, int ballZ, int goalX, int sx, int sz)
{
    // The true angles: u1, u2 towards the corners, v towards the spot, all from the ball.
    const double u1x = goalX - ballX, u1z = -kTouchLine - ballZ, u2x = u1x, u2z = kTouchLine - ballZ;
    const double vx = sx - ballX, vz = sz - ballZ;
    auto cross = [](double ax, double az, double bx, double bz) { return ax * bz - az * bx; };
    // A measured angle lies within a step and a thousandth of the true one, so a direction more
    // than two steps inside the arc's ends or outside them is on the same side for the measured
    // angles; the test keeps almost four (sin of the margin, squared against the cross products).
    constexpr double kSin2 = 3.8e-4 * 3.8e-4;
    // Squared lengths, because a cross product equals both lengths times the sine. Comparing
    // squares tests the sine against the margin without a square root or a division.
    double l1 = u1x * u1x + u1z * u1z, l2 = u2x * u2x + u2z * u2z;
    const double lv = vx * vx + vz * vz;
    // Far from the ends along a turn of less than half a circle (u2 turned from u1 by the sense of
    // the angles; the arc's ends are unordered).
    double w = cross(u1x, u1z, u2x, u2z);
    // c1 is the turn from the first end to the spot, c2 from the spot to the second end. Once w is
    // positive, both positive means the spot lies between the ends. A ball at (0, 0), goalX
    // -100000 and a spot at (-50000, 0) give negative w, c1 and c2; the swap makes all three
    // positive, so the answer is true.
    double c1 = cross(u1x, u1z, vx, vz), c2 = cross(vx, vz, u2x, u2z);
    if (w < 0) {
        // The ends swapped: c1 and c2 measure from the other end, whose length goes with them.
        w = -w;
        const double t = -c1;
        c1 = -c2;
        c2 = t;
        const double l = l1;
        l1 = l2;
        l2 = l;
    }
    // A ball level with the goal line makes both ends point along the same line and w becomes 0.
    // The cross products cannot tell inside from outside then, and the measured angles decide.
    if (w > 0 && w * w > kSin2 * l1 * l2) {
        // Being inside needs a clear margin from both ends, while being clearly past one end is
        // enough for outside. A spot exactly on the ball has zero length, passes neither test and
        // goes to the fallback.
        const bool in1 = c1 > 0 && c1 * c1 > kSin2 * l1 * lv, in2 = c2 > 0 && c2 * c2 > kSin2 * l2 * lv;
        if (in1 && in2)
            return true;
        const bool out1 = c1 < 0 && c1 * c1 > kSin2 * l1 * lv, out2 = c2 < 0 && c2 * c2 > kSin2 * l2 * lv;
        if (out1 || out2)
            return false;
    }
    // The slow path for directions close to an end of the arc.
    const int a1 = CVectorHelper::DegreeFromCoordinate(goalX - ballX, -kTouchLine - ballZ);
    const int a2 = CVectorHelper::DegreeFromCoordinate(goalX - ballX, kTouchLine - ballZ);
    return CVectorHelper::DegreeBetween(CVectorHelper::DegreeFromCoordinate(sx - ballX, sz - ballZ), a1, a2, false);
}

// Picks a second man to help the presser. Candidate a is the nearest to T among those whose zone
// contains it; candidate b is the cheapest to bring onto the line from the ball to the own goal.
void CTeam::ChooseAssistPresser(const M3DXVector3& T)
{
    CFootBall* ball = Ball();
    CPressPool* press = static_cast<CPressPool*>(m_pAIPool[AI_POOL_PRESS]);
    // An assistant: one in whose zone the ball is heading, or one who can cut the way to the goal.
    const int presser = press->GetPressPlayerID();
    const M3DXVector3 goal(ConvertPos(-kGoalLine), 0, 0);
    M3DXVector3 from = ball->m_Position;
    M3DXVector3 to = goal;
    CVectorHelper helper;
    CPlayer* a = nullptr;
    CPlayer* b = nullptr;
    int bestA = 0, bestB = 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (!Available(p) || p->m_iIndex == presser || p->m_Status.command == PLAYER_COMMAND_LOSEBALLINERTIA)
            continue;
        const int cover = p->m_iFormationSlotOverride;
        const int zone = cover >= 1 && cover <= 10 ? cover : i;
        const M3DXVector3& pos = p->m_Status.position;
        // The present assistant stays a candidate even after T has left his zone, which keeps the
        // job from changing hands at each zone border.
        if (IsInActiveZoom(zone, T.x, T.z) || press->GetAsistPlayerID() == i) {
            const int d = CVectorHelper::Distance(pos.x - T.x, pos.z - T.z);
            if (!a || d < bestA) {
                a = p;
                bestA = d;
            }
        }
        // A copy, so that the player's own position cannot be altered through the pointer.
        M3DXVector3 at = pos;
        if (CVectorHelper::CalculateShadowPointSideInfo(&from, &to, &at) == 0) {
            const M3DXVector3 foot = *helper.CalculateShadowPoint(&from, &to, &at);
            // The cost is the way to the line plus the way to the ball. A man 3000 off the line
            // and 5000 from the ball costs 8000 and beats one at 1000 and 9000.
            const int cost = CVectorHelper::Distance(pos.x - foot.x, pos.z - foot.z) + p->m_Status.BallDistance();
            if (!b || cost < bestB) {
                b = p;
                bestB = cost;
            }
        }
    }
    // In effect b wins whenever he exists, since if both are the same man it makes no difference.
    // Candidate a is used only when nobody can cut the way.
    CPlayer* assistant = b && b != a ? b : a;
    if (!assistant)
        return;
    const int old = press->GetAsistPlayerID();
    // An unchanged assistant is left alone, so his action is not started again every tick.
    if (old == assistant->m_iIndex)
        return;
    if (old >= 0)
        press->Remove(old);
    press->Add(assistant->m_iIndex, PRESS_TYPE_ASSIST);
}

// ---------------------------------------------------------------------------------------------
// The loose ball and support

void CTeam::AssignGetBallPlayer()
{
    const _TeamShareStatus* s = m_pShareStatus;
    CFootBall* ball = Ball();
    // Nobody is sent after a ball that has left the field.
    if (!ball || !IsBallInPlayfield(ball->m_Position))
        return;
    const CPlayer* receiver = s->pBallReceiver[m_iSide & 1];
    // On a side with a human player, a receiver already going for the ball is enough; sending
    // another would only get in his way.
    if (GetMyTeamInputCount() > 0 && receiver && receiver->m_Status.command == PLAYER_COMMAND_GETBALL)
        return;
    const int kind = ball->m_eState;
    // For these kinds of kick the players race to the ball's target point instead of to where it
    // is now. Once the ball has passed that stage, or for any other kind, the distance to the ball
    // itself counts.
    const bool toTarget = (kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_LONGPASS ||
                           kind == FOOTBALLSTATE_THROUGHPASS || kind == FOOTBALLSTATE_LONGBALL ||
                           kind == FOOTBALLSTATE_CROSS || kind == FOOTBALLSTATE_REFLECT) &&
                          !ball->IsBallArriveOutToParam();
    int tx = 0, tz = 0;
    if (toTarget)
        ball->GetLastParam(&tx, &tz, nullptr, nullptr);
    const CPlayer* loser = s->pPrevBallOwner;
    // The keeper leaves his goal only for a ball his own outfield players lost.
    const bool keeperMay = loser && loser->m_pTeam == this && !loser->IsGK();
    CPlayer* best = nullptr;
    int bestDistance = 0;
    // Unlike the other searches this one starts at 0, so the keeper can be chosen when keeperMay
    // allows it.
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (!Available(p) || (i == 0 && !keeperMay) || RunsLoseBallInertia(p))
            continue;
        const int d = toTarget ? CVectorHelper::Distance(p->m_Status.position.x - tx, p->m_Status.position.z - tz)
                               : p->m_Status.BallDistance();
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    // A man already chasing is not added again. An earlier chaser is not removed here when
    // somebody else becomes the nearest.
    if (best && !InPool(best, AI_POOL_GOFORBALL))
        m_pAIPool[AI_POOL_GOFORBALL]->Add(best->m_iIndex);
}

void CTeam::AssignSupportPlayer()
{
    const _TeamShareStatus* s = m_pShareStatus;
    CSupportPool* support = static_cast<CSupportPool*>(m_pAIPool[AI_POOL_SUPPORT]);
    // At support difficulty 0 a side played wholly by the computer makes no support runs.
    if (support->GetDifficult() == 0 && GetMyTeamInputCount() == 0)
        return;
    if (m_iInPossession == -1) {
        for (int i = 1; i <= 10; ++i)
            if (InPool(&m_Players[i], AI_POOL_SUPPORT))
                support->Remove(i);
        return;
    }
    CPlayer* owner = s->pBallOwner;
    CFootBall* ball = Ball();
    // With the ball loose or captured, the supporters already running keep their runs but no new
    // ones are given out.
    if (!owner || owner->m_pTeam != this || (ball && ball->GetCapture()))
        return;
    // The owner's facing turned by half a circle, in units where 0x10000 is a full turn; the masks
    // handle the wrap. A facing of 0xC000 gives 0x14000, which becomes 0x4000. A player ahead of
    // the owner sees the ball in about this direction.
    const int D = ((owner->m_Status.facing & 0xFFFF) + 0x8000) & 0xFFFF;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (p == owner || !Available(p) || p->m_Status.command == PLAYER_COMMAND_GETBALL)
            continue;
        // Ahead of the owner (his way to the ball within 45 degrees of the owner's back, or 67.5
        // when near the ball): offer support.
        const CBallBearing& bearing = p->m_Status.ballBearing;
        const bool ahead = !bearing.TurnExceeds(D, 0x2000) ||
                           (p->m_Status.BallDistance() < 8000 && !bearing.TurnExceeds(D, 0x3000));
        const bool member = InPool(p, AI_POOL_SUPPORT);
        const int kind = member ? support->GetSupportKind(i) : SUPPORT_NONE;
        if (ahead) {
            // A run in progress is not replaced. Only players outside the pool, or holding, or
            // without a kind, are offered a new one.
            if (member && kind != SUPPORT_NONE && kind != SUPPORT_HOLD)
                continue;
            const int type = support->GetSupportType(i);
            if (type != SUPPORT_NONE)
                support->Add(i, static_cast<_SupportType>(type));
        } else if (member && kind != SUPPORT_NONE && kind != SUPPORT_FORWARD_RUN && kind != SUPPORT_HOLD) {
            // A supporter who is no longer ahead of the owner stops his run and holds. A forward
            // run is excepted and goes on.
            support->Add(i, SUPPORT_HOLD);
        }
    }
}

// Moves the available players into one pool, with or without player 0. With onlyIfHigher a player
// changes only if the new pool's level is strictly above that of his present one; equal levels
// leave him where he is. A player without a pool is added regardless of level.
void CTeam::AssignAllPlayerToPool(int type, int withKeeper, int onlyIfHigher)
{
    if (type < 0 || type >= AI_POOL_COUNT || !m_pAIPool[type])
        return;
    CAIPool* pool = m_pAIPool[type];
    for (int i = withKeeper ? 0 : 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (!Available(p))
            continue;
        if (p->m_Status.pool) {
            if (p->m_Status.pool == pool)
                continue;
            if (onlyIfHigher && pool->GetLevel() <= p->m_Status.pool->GetLevel())
                continue;
            LeavePool(p);
        }
        pool->Add(i);
    }
}

// ---------------------------------------------------------------------------------------------
// Match-state and placement-state changes

void CTeam::OnMatchStateChange()
{
    // A side not bound to a match has nothing to move.
    if (!m_pShareStatus)
        return;
    const _TeamShareStatus* s = m_pShareStatus;
    // The pool of the state just left is emptied first, so that its players are free before the
    // new state assigns them. A negative type means the state has no pool.
    const int previous = CTeamManager::GetPoolTypeByMatchState(s->prevMatchState);
    // The corner's pool keeps its players: the corner may be followed by a new one.
    if (previous >= 0 && previous != AI_POOL_CORNERKICK && m_pAIPool[previous])
        m_pAIPool[previous]->Clean();
    switch (s->matchState) {
    // Nothing to assign here: in open play the tick hands out the pools itself.
    case MATCH_STATE_OPENPLAY:
    case MATCH_STATE_HIGHLIGHTS:
        break;
    case MATCH_STATE_KICKOFF:
        AssignAllPlayerToPool(AI_POOL_KICKOFF, 1, 0);
        m_pAIPool[AI_POOL_KICKOFF]->InitializeAction();
        break;
    case MATCH_STATE_HANDOVER:
        // With all the players unavailable, keeper included, the assignment loops pass them by.
        for (CPlayer& p : m_Players)
            p.SetAvailable(0);
        break;
    case MATCH_STATE_WALKON:
        AssignAllPlayerToPool(AI_POOL_ENTRANCE, 1, 0);
        // The entrance is started before InitializeAction, once its players are in the pool.
        if (CPlacementEntrance* entrance = dynamic_cast<CPlacementEntrance*>(m_pAIPool[AI_POOL_ENTRANCE]))
            entrance->Start();
        m_pAIPool[AI_POOL_ENTRANCE]->InitializeAction();
        break;
    default:
        // Any other state first sends the whole side to the emotion pool. The set-piece pools take
        // over later, when the placement reaches its positioning stage.
        AssignAllPlayerToPool(AI_POOL_EMOTION, 1, 0);
        m_pAIPool[AI_POOL_EMOTION]->InitializeAction();
        break;
    }
}

void CTeam::OnPlacementStateChange()
{
    if (!m_pShareStatus)
        return;
    _TeamShareStatus* s = m_pShareStatus;
    const int state = s->matchState;
    const int type = CTeamManager::GetPoolTypeByMatchState(state);
    CAIPool* t = type >= 0 ? m_pAIPool[type] : nullptr;
    // Leaving the opening stage of a stoppage, the emotion pool is told to finish before the code
    // below moves its players elsewhere.
    if (s->prevPlacementState == PLACEMENT_STATE_BEGIN && state != MATCH_STATE_KICKOFF &&
        state != MATCH_STATE_PERIODEND && state != MATCH_STATE_HANDOVER && state != MATCH_STATE_HIGHLIGHTS &&
        state != MATCH_STATE_WALKON)
        if (CPlacementEmotion* emotion = dynamic_cast<CPlacementEmotion*>(m_pAIPool[AI_POOL_EMOTION]))
            emotion->OnExit();

    if (t && s->placementState == PLACEMENT_STATE_POSITIONING) {
        switch (state) {
        case MATCH_STATE_GOAL:
        case MATCH_STATE_GOALKICK:
        case MATCH_STATE_PENALTY:
        case MATCH_STATE_PERIODEND:
            // In these states the whole side, keeper included, is moved whatever the level of the
            // present pools.
            AssignAllPlayerToPool(type, 1, 0);
            break;
        case MATCH_STATE_THROWIN:
            AssignThrownInPlayer();
            break;
        case MATCH_STATE_CORNERKICK:
            AssignCornerPlayer();
            break;
        case MATCH_STATE_OFFSIDE:
        case MATCH_STATE_FREEKICK:
            AssignFreeKickPlayer();
            break;
        default:
            // The remaining states leave the keeper out and take only players from pools of a
            // lower level.
            AssignAllPlayerToPool(type, 0, 1);
            break;
        }
        // Runs after the assignment, so the pool starts its action with its members and the taker
        // already chosen.
        t->InitializeAction();
        // Only the side not taking the kick turns the circle on, which keeps the two sides from
        // both doing it. The position is divided by 16 for the animation manager.
        if ((state == MATCH_STATE_OFFSIDE || state == MATCH_STATE_FREEKICK) && s->pRestartTeam != this && s->pAnimationManager) {
            CFootBall* ball = Ball();
            const M3DXVector3 at = ball ? ball->m_Position : M3DXVector3();
            s->pAnimationManager->EnableFreeKickCircle(at.x / 16, at.y / 16, at.z / 16);
        }
    } else if (t && s->placementState == PLACEMENT_STATE_REFEREEACTION && state == MATCH_STATE_CARD) {
        AssignCardPlayer();
        t->InitializeAction();
    } else if (t && s->placementState == PLACEMENT_STATE_BEGIN && state == MATCH_STATE_WALKON) {
        if (CPlacementEntrance* entrance = dynamic_cast<CPlacementEntrance*>(t))
            entrance->OnPlacementStateChange();
        t->InitializeAction();
    }
    // The set-piece pools' own reactions (a pool of another kind in their place has none).
    if (CPlacementFreekick* freekick = dynamic_cast<CPlacementFreekick*>(t))
        freekick->OnPlacementStateChange();
    else if (CPlacementPenaltyPool* penalty = dynamic_cast<CPlacementPenaltyPool*>(t))
        penalty->OnPlacementStateChange();
}

void CTeam::AssignThrownInPlayer()
{
    _TeamShareStatus* s = m_pShareStatus;
    CAIPool* pool = m_pAIPool[AI_POOL_THROWIN];
    // The throwing side picks its player closest to the restart point, or failing that the one
    // GetPlayerNear gives for place 6. The other side places only player 1 in the pool.
    if (s->pRestartTeam == this) {
        const M3DXVector3 spot(s->restartX, 0, s->restartZ);
        const int place = GetPlayerByDis(&spot, AI_POOL_THROWIN, 0, kAnyDistance, 0x8000, 0x8000);
        CPlayer* taker = place >= 0 ? &m_Players[place] : GetPlayerNear(6);
        s->pRestartTaker = taker;
        // Emptied first, so that the taker is the pool's only member on the throwing side.
        pool->Clean();
        pool->Add(taker->m_iIndex);
    } else {
        pool->Add(1);
    }
    // The rest of the outfield returns to the formation, except those whose pool has an equal or
    // higher level.
    AssignAllPlayerToPool(AI_POOL_FORMATION, 0, 1);
}

void CTeam::AssignCornerPlayer()
{
    _TeamShareStatus* s = m_pShareStatus;
    CAIPool* pool = m_pAIPool[AI_POOL_CORNERKICK];
    // Converted to the side's own frame, so that the sign tells the flank regardless of the
    // direction of play.
    const int z = ConvertPos(s->restartZ);
    CPlayer* first = nullptr;
    CPlayer* second = nullptr;
    if (s->pRestartTeam == this) {
        CPlayer* taker = s->pRestartTaker;
        // A taker already named for this side is kept; one left over from the other side is not.
        if (!taker || taker->m_pTeam != this) {
            // The best crosser whose foot suits the corner's side.
            int place = -1, best = -1;
            // Runs from 9 down with a strict comparison, so on equal crossing the higher number
            // takes the corner. Starting at -1 lets an ability of 0 still qualify.
            for (int i = 9; i >= 1; --i) {
                CPlayer* p = &m_Players[i];
                if (!Available(p) || !p->m_pDataBase)
                    continue;
                const int foot = p->m_pDataBase->kickingSide & 3;
                // The value 2 suits both flanks, 1 only positive z and 0 only the other side; 3
                // suits neither.
                const bool suits = z > 0 ? foot == 1 || foot == 2 : foot == 2 || foot == 0;
                if (suits && p->GetAbility(ABILITY_CROSSING) > best) {
                    best = p->GetAbility(ABILITY_CROSSING);
                    place = i;
                }
            }
            // Without a suitable crosser the taker is looked up by role, and if that fails too,
            // place 5 or 8 is drawn at random.
            if (place == -1)
                place = GetRolePlayer(z > 0 ? 7 : 4);
            if (place == -1)
                place = Random(0, 1) == 0 ? 5 : 8;
            taker = GetPlayerNear(place);
            s->pRestartTaker = taker;
            if (m_pAIPool[AI_POOL_DRIBBLE]->m_iCount == 0)
                m_pAIPool[AI_POOL_DRIBBLE]->Add(taker->m_iIndex);
        }
        first = taker;
        // Player 6 is the second man unless he takes the corner himself or is unavailable; then
        // the first available of places 7 to 10 steps in.
        if (m_Players[6].m_iIndex != taker->m_iIndex && Available(&m_Players[6]))
            second = &m_Players[6];
        for (int k = 7; !second && k <= 10; ++k) {
            CPlayer* p = GetPlayerNear(k);
            if (p != taker && Available(p))
                second = p;
        }
    } else if (Device() && Device()->GetAIType() == AI_TYPE_NORMAL) {
        // The shortest defender guards the near post.
        for (int i = 1; i <= 10 && m_Players[i].m_iFormationRole == 1; ++i) {
            // The loop ends at the first player whose m_iFormationRole is not 1, so it relies on
            // the defenders having consecutive places from 1.
            CPlayer* p = &m_Players[i];
            if (Available(p) && p->m_pDataBase && (!first || p->m_pDataBase->height < first->m_pDataBase->height))
                first = p;
        }
        if (!first)
            first = &m_Players[1];
        // For z of 0 or less the first available man counting up from place 1 is enough. On the
        // other flank the second must have one of four sub-roles, with place 6 as the fallback.
        if (z <= 0) {
            for (int k = 1; !second && k <= 10; ++k) {
                CPlayer* p = GetPlayerNear(k);
                if (p != first && Available(p))
                    second = p;
            }
        } else {
            for (int i = 1; !second && i <= 10; ++i) {
                CPlayer* p = &m_Players[i];
                const int sub = p->m_iFormationSubRole;
                if (p != first && Available(p) && (sub == 1 || sub == 3 || sub == 4 || sub == 6))
                    second = p;
            }
            if (!second)
                second = GetPlayerNear(6);
        }
    }
    // OnMatchStateChange leaves this pool filled after a corner, so the earlier members must go
    // before the two chosen men are added ahead of the rest.
    pool->Clean();
    if (first)
        pool->Add(first->m_iIndex);
    if (second)
        pool->Add(second->m_iIndex);
    AssignAllPlayerToPool(AI_POOL_CORNERKICK, 0, 1);
}

void CTeam::AssignFreeKickPlayer()
{
    _TeamShareStatus* s = m_pShareStatus;
    CAIPool* pool = m_pAIPool[AI_POOL_FREEKICK];
    // Emptied even when no side has the kick, so that no earlier wall or taker is left in the
    // pool.
    pool->Clean();
    CTeam* kicking = s->pRestartTeam;
    if (!kicking)
        return;
    // From the spot to the goal the kicking side attacks, in units of 256.
    const int dx = kicking->ConvertPos(520) - (s->restartX >> 8), dz = -(s->restartZ >> 8);
    const int dir = CVectorHelper::DirFromCoordinate(dx, dz);
    const int distance = CVectorHelper::Distance(dx, dz);
    // In units of 256, 368 is 94208 in position units. Beyond that there is no wall, and the
    // nearest man takes the kick instead of a specialist.
    const bool far = distance > 368;
    if (kicking == this) {
        CPlayer* taker = s->pRestartTaker;
        if (!taker || taker->m_pTeam != this) {
            taker = nullptr;
            // A taker from the other side is discarded. The cases are tried in order: a point in
            // this side's own FBZ, an offside, a distant kick, and only then a direct attempt by
            // the specialist.
            if (IsPointInMyFBZ(s->restartX, s->restartZ)) {
                taker = GetPlayerNear(0);
            } else if (s->matchState == MATCH_STATE_OFFSIDE) {
                taker = GetPlayerNear(Random(1, 4));
            } else if (far) {
                const M3DXVector3 spot(s->restartX, 0, s->restartZ);
                const int place = GetPlayerByDis(&spot, -1, -1, kAnyDistance, 0x8000, 0x8000);
                taker = place >= 0 ? &m_Players[place] : nullptr;
            } else {
                // The free-kick specialist.
                int best = -1;
                for (int i = 0; i <= 10; ++i) {
                    CPlayer* p = &m_Players[i];
                    if (!Available(p) || !p->m_pDataBase)
                        continue;
                    const _PlayerDataBase& r = *p->m_pDataBase;
                    // The first special skill outweighs ordinary differences in ball control: 70
                    // with it scores 270, while 90 with the second one scores 140. Equal scores go
                    // to the lower index.
                    const int score = r.ability[RECORD_ABILITY_BALL_CONTROL] + (r.specialSkill[1] ? 200 : 0) +
                                      (r.specialSkill[2] ? 50 : 0);
                    if (score > best) {
                        best = score;
                        taker = p;
                    }
                }
            }
            if (taker)
                s->pRestartTaker = taker;
        }
        if (taker)
            pool->Add(taker->m_iIndex);
    } else {
        // The kicking side's own half depends on its direction of play. A kick from there needs no
        // wall, whatever the distance.
        const bool kickersHalf = kicking->m_iAttackFlag ? s->restartX < 0 : s->restartX >= 0;
        int wall;
        if (kickersHalf || far)
            wall = 0;
        else if (distance > 318)
            wall = 3;
        else {
            // Clearing the lowest bit joins each odd direction to the even one below it: 13
            // becomes 12 and gives a wall of five, 9 becomes 8 and gives three, 7 becomes 6 and
            // gives four.
            const int d = dir & ~1;
            wall = d == 4 || d == 12 ? 5 : d == 0 || d == 8 ? 3 : 4;
        }
        s->freeKickWallCount = wall;
        // The wall is filled by counting offsets down: 10 to 6 for five men, 9 to 6 for four, 9 to
        // 7 for three.
        const int b = wall == 5 ? 10 : 9;
        for (int k = 0; k < wall; ++k) {
            CPlayer* p = GetPlayerByOffset(b - k);
            if (!p)
                continue;
            // Reaching the keeper ends the wall, so he is not drawn into it.
            if (p->IsGK())
                break;
            pool->Add(p->m_iIndex);
        }
    }
    AssignAllPlayerToPool(AI_POOL_FREEKICK, 0, 1);
}

// One man from each side joins the card pool: player 0 for the side with the restart, the player
// in m_iCardPlayerIndex for the other. An index outside 0 to 10 adds nobody.
void CTeam::AssignCardPlayer()
{
    const _TeamShareStatus* s = m_pShareStatus;
    CAIPool* pool = m_pAIPool[AI_POOL_CARD];
    if (s->pRestartTeam == this)
        pool->Add(0);
    else if (m_iCardPlayerIndex >= 0 && m_iCardPlayerIndex <= 10)
        pool->Add(m_iCardPlayerIndex);
}
