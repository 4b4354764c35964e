// The ball owner's dribble: the attack mode, the sectors closed by opponents and the pitch's
// edges, the target one step ahead, the run type and the tricks.
#include "match/team/DribblePool.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerLocal.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

#include <cstdlib>

using PlacementSteps::kGoalLine;
using PoolCommands::Available;
using playerlocal::Abs;

namespace {

// Trick codes of the special dribble.
constexpr int kTrickRoulette = 0x4005;
constexpr int kTrickCrossover = 0x8005;
constexpr int kTrickFlipFlap = 0xC005;

} // namespace

// Settles m_iAttackMode for DoDribble, which starts its search for a free sector from
// ConvertDir(4) in mode 0 and from the sector given by GetCloseOpPlayer in modes 1 and 2. The
// tests run from weakest to strongest: blockers or pitch zone first, then the ball's state, then
// the member's behavior, so a later match overwrites an earlier one.
void CDribblePool::UpdateAttackDirection()
{
    CPlayer* member = Member();
    if (!member)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    int attackers = 0, homeOpponents = 0;
    for (int i = 1; i <= 10; ++i) {
        if (Available(team->GetPlayer(i)) && team->IsPlayerInAttackArea(team->GetPlayer(i)))
            ++attackers;
        CPlayer* q = team->m_pOpTeam ? team->m_pOpTeam->GetPlayer(i) : nullptr;
        if (Available(q) && team->m_pOpTeam->IsPlayerInDefenceSide(q))
            ++homeOpponents;
    }
    int count = 0;
    // Range 0 asks for the default reach, 20480, or 12800 on difficulty 0.
    const int blocker = GetBlockPlayer(member, &count, 0);
    const int X = member->m_Status.position.x;
    const int Z = member->m_Status.position.z >> 8;
    const int ax = Abs(X) / 256;
    int mode = 2;
    // With a blocker ahead, one man still allows mode 0 and two or more give mode 2. Near the
    // forbidden zone and fairly central, mode 1 replaces either.
    if (blocker != -1) {
        mode = count <= 1 ? 0 : 2;
        if (member->IsNearForbiddenZone(0) && Abs(Z) <= 196)
            mode = 1;
    } else {
        // Without a blocker the zone decides. In the attacking half with count 0, Z 100 and a
        // short pass (kind 2) as current decision, ax 300 gives mode 1; with a shot (kind 7) the
        // same spot gives mode 2, and ax 400 gives mode 0.
        const int kind = m_CurDecision.kind;
        if (team->IsPlayerInDefenceSide(member) && ax > 264)
            mode = count > 0 ? 2 : 0;
        else if (ax <= 263)
            mode = attackers < homeOpponents - 3 || count > 0 ? 2 : 0;
        else if (Abs(Z) <= 196 && kind != 7 && kind != 0)
            mode = 1;
        else
            mode = ax <= 365 ? 2 : 0;
        if (mode == 2) {
            int far = 0;
            // A second, shorter look: mode 2 is kept only while someone stands within 12800 (5120
            // on difficulty 0).
            if (GetBlockPlayer(member, &far, 12800) == -1)
                mode = 0;
            // Chasing the game: straight at them.
            const int behind = team->m_pOpTeam ? team->m_pOpTeam->m_iGoals - team->m_iGoals : 0;
            if (!team->IsPlayerInDefenceSide(member) && (behind >= 2 || (behind == 1 && s->clock > 840000)))
                mode = 0;
        }
    }
    CFootBall* ball = team->Ball();
    if (ball && (ball->m_eState == FOOTBALLSTATE_THROUGHPASS || ball->m_eState == FOOTBALLSTATE_LONGBALL))
        mode = 0;
    // Tested last, so a member still bringing a high ball under control gets mode 2 even when a
    // through pass or long ball has just set mode 0.
    const int behavior = member->GetBehavior();
    if (behavior == PLAYER_BEHAVIOR_CONTROL_HIGH || behavior == PLAYER_BEHAVIOR_CONTROL_HIGH_RUN ||
        behavior == PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2 || behavior == PLAYER_BEHAVIOR_CONTROL_JUMP_RUN)
        mode = 2;
    m_iAttackMode = mode;
}

// Looks for an opponent between p and the middle of the goal line and returns his place, or -1.
// The distance is measured from p, and count is filled by the team's search.
int CDribblePool::GetBlockPlayer(CPlayer* p, int* count, int range)
{
    // Anything under 12800 counts as "use the default". The difficulty cut comes afterwards, so 0
    // becomes 20480 and then 12800 on difficulty 0, while 12800 becomes 5120.
    if (range < 12800)
        range = 20480;
    if (GetDifficult() == 0)
        range -= 7680;
    CTeam* team = m_pTeam;
    const M3DXVector3& pos = p->m_Status.position;
    const int centre = CVectorHelper::DegreeFromCoordinate(team->ConvertPos(kGoalLine) - pos.x, -pos.z);
    return team->GetBlockPlayerInSectorByDis(centre, 10923, range, count, 0, &pos);
}

// Writes value to the sectors from..to, both ends included, going upwards and wrapping after 15:
// 13 to 3 covers 13, 14, 15, 0, 1, 2, 3. Callers may pass values outside 0..15, since the mask
// turns -1 into 15.
void CDribblePool::SetDirectionFlag(int* flags, int from, int to, int value)
{
    // The delay is shared by both sides. While it runs the call changes nothing and the sectors
    // keep their earlier value.
    if (nDribbleDirChangeDelayFrames > 0)
        return;
    from &= 15;
    to &= 15;
    for (int s = from;; s = (s + 1) & 15) {
        flags[s] = value;
        if (s == to)
            break;
    }
    // On easy levels the dribbler is slow to notice the next opponent.
    const int difficulty = GetDifficult();
    // Difficulty 0 waits 80 ticks, 1 waits 60, higher levels none. On the two low levels one
    // accepted call therefore shuts out the following ones in the same pass, unless the delay is
    // cleared first.
    nDribbleDirChangeDelayFrames = difficulty <= 1 ? (4 - difficulty) * 20 : 0;
}

// Fills flags with 1 for an open sector and 0 for a closed one, and returns whether one is left.
// Null flags are allowed when only the answer matters. It is not a pure query: closing sectors can
// restart the shared delay.
int CDribblePool::CheckAvailDribbleDir(int* flags)
{
    int scratch[16];
    if (!flags)
        flags = scratch;
    for (int i = 0; i < 16; ++i)
        flags[i] = 1;
    CPlayer* owner = Member() ? Member() : Owner();
    if (!owner)
        return 1;
    CTeam* team = m_pTeam;
    const M3DXVector3& pos = owner->m_Status.position;
    const int X = team->ConvertPos(pos.x);
    const int Z = pos.z;
    // Sector 4 points along +x, 8 along +z, 12 along -x and 0 along -z. The delay is cleared
    // before each edge so that the pitch limits count on every level. At x 115200, z 52000,
    // sectors 1 to 7 and then 5 to 11 close, leaving 12 to 15 and 0.
    if (X > 110592) {
        nDribbleDirChangeDelayFrames = 0;
        if (pos.x > 0)
            SetDirectionFlag(flags, 1, 7, 0);
        else
            SetDirectionFlag(flags, 9, 15, 0);
    }
    const int limit = X > 92160 ? 50432 : 61440;
    if (Z > limit) {
        nDribbleDirChangeDelayFrames = 0;
        SetDirectionFlag(flags, 5, 11, 0);
    } else if (Z < -limit) {
        nDribbleDirChangeDelayFrames = 0;
        SetDirectionFlag(flags, 13, 3, 0);
    }

    const bool home = team->IsPlayerInDefenceSide(owner);
    int near = home ? 12800 : 10240;
    if (GetDifficult() == 0)
        near -= 2560;
    const int far = home ? 23040 : 12800;
    const bool wide = owner->IsNearForbiddenZone(0);
    const int wanted = owner->m_Status.BallDirection() & 15;
    const bool fast = owner->m_Status.speed > owner->m_Status.runSpeed;
    for (int i = 1; i <= 10 && team->m_pOpTeam; ++i) {
        CPlayer* q = team->m_pOpTeam->GetPlayer(i);
        if (!Available(q))
            continue;
        const int dx = q->m_Status.position.x - pos.x, dz = q->m_Status.position.z - pos.z;
        const int L = CVectorHelper::Distance(dx, dz);
        const int s = CVectorHelper::DirFromCoordinate(dx, dz);
        const bool ahead = CVectorHelper::DirDiffAbsIn(4, wanted, s);
        // Close to the box a near opponent closes just three sectors, which leaves gaps to slip
        // through. Otherwise the fan depends on whether he is ahead and on the owner's speed.
        if (wide && L < near) {
            SetDirectionFlag(flags, s - 1, s + 1, 0);
        } else if (L < far) {
            // An opponent off the line of the ball closes the widest fan. In the attacking half,
            // one at distance 11000 in sector 2 lies between near and far, so 15 to 5 close.
            if (!ahead) {
                if (L < near)
                    SetDirectionFlag(flags, s - 5, s + 5, 0);
                else
                    SetDirectionFlag(flags, s - 3, s + 3, 0);
            } else if (fast) {
                if (L < near)
                    SetDirectionFlag(flags, s - 2, s + 2, 0);
                else
                    SetDirectionFlag(flags, s - 1, s + 1, 0);
            } else if (L < near) {
                // A slow dribbler ignores an opponent ahead until he is within near; a fast one
                // reacts from far, but with narrower fans.
                SetDirectionFlag(flags, s - 3, s + 3, 0);
            }
        }
    }
    for (int i = 0; i < 16; ++i)
        if (flags[i])
            return 1;
    return 0;
}

// Runs one tick of the dribble: get the command going, choose run type and sector, perhaps start a
// trick, then hand the new target to the command. The sectors must be read first because both the
// give-up test and the direction search use them.
void CDribblePool::DoDribble()
{
    CPlayer* owner = Member();
    if (!owner)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    m_iLastKind = 1;
    if (s->matchState == MATCH_STATE_OPENPLAY &&
        (s->prevMatchState == MATCH_STATE_GOAL || s->prevMatchState == MATCH_STATE_KICKOFF) && s->ticksInState <= 29)
        return;

    int flags[16];
    const int anyFree = CheckAvailDribbleDir(flags);
    _PlayerStatus& st = owner->m_Status;
    // With all sectors closed, an owner whose command and state have both finished goes back to
    // his default command instead of dribbling.
    if (!anyFree && st.command != PLAYER_COMMAND_GETBALL && st.command != PLAYER_COMMAND_WAIT &&
        owner->IsCommandFinished() && st.state != PLAYER_STATE_WAIT && owner->IsStateFinished()) {
        owner->SwitchToDefaultCommand();
        return;
    }

    if (st.state == PLAYER_STATE_WAIT || !owner->m_pCurrentCommand || st.command == PLAYER_COMMAND_WAIT ||
        owner->IsCommandFinished()) {
        owner->CancelCurrentCommand();
        // The new command starts with the run type and point left by the previous call; this
        // tick's values are worked out below and passed on at the end.
        _Cmd_Param_Dribble param = {m_iRunType, m_RememberedPoint};
        owner->SetCommand(PLAYER_COMMAND_DRIBBLE, &param);
        st.destination = m_RememberedPoint;
    } else if (st.command != PLAYER_COMMAND_DRIBBLE) {
        // This only clears the other command; the dribble itself is set by a later call.
        owner->CancelCurrentCommand();
    }

    // Run type: a fast dribble into open space.
    const bool home = team->IsPlayerInDefenceSide(owner);
    int A = 0, count = 0;
    const int nearest = GetCloseOpPlayer(&A, &count);
    const int near = home ? 12800 : 10240;
    const int far = home ? 23040 : 12800;
    const int F = team->ConvertDir(4);
    const int difficulty = GetDifficult();
    if (difficulty != 0) {
        const int toDestination = CVectorHelper::DirFromCoordinate(st.destination.x - st.position.x,
                                                                   st.destination.z - st.position.z);
        const int local = team->ConvertDir(toDestination);
        // The destination must lie close to the attack sector and in the forward half, where local
        // sector 4 is straight ahead.
        const bool heading = CVectorHelper::DirDiffAbsIn(2, toDestination, A) && local >= 1 && local <= 7;
        CFootBall* ball = team->Ball();
        bool ready = true;
        if (ball) {
            M3DXVector3 dest;
            int frame = 0;
            ball->GetBallCurrentDest(&dest, &frame);
            ready = ball->m_Buffer.currentFrame >= frame;
        }
        const int ax = std::abs(st.position.x) / 256;
        // Staying fast is easier than becoming fast. A running fast dribble ends for an opponent
        // only if both the long narrow and the short wide sector hold one, while starting needs
        // the long sector empty.
        if (st.speed > st.runSpeed) {
            m_iRunType = 1;
            if ((team->IsPlayerInAttackArea(owner) && ax > 390) || !(heading && ready))
                m_iRunType = 0;
            if (nearest != -1 &&
                team->GetBlockPlayerInSectorByDis(CVectorHelper::DegreeFromDir(A), 10923, far, nullptr, 1, nullptr) != -1 &&
                team->GetBlockPlayerInSectorByDis(CVectorHelper::DegreeFromDir(A), 21845, near, nullptr, 1, nullptr) != -1)
                m_iRunType = 0;
        } else {
            m_iRunType = 0;
            if (heading && ready) {
                if (home) {
                    if (team->GetBlockPlayerInSectorByDis(CVectorHelper::DegreeFromDir(F), 10923, far, nullptr, 1, nullptr) ==
                        -1)
                        m_iRunType = 1;
                } else if (ax <= 389 &&
                           team->GetBlockPlayerInSectorByDis(CVectorHelper::DegreeFromDir(A), 10923, far, nullptr, 1,
                                                            nullptr) == -1) {
                    m_iRunType = 1;
                }
            }
        }
    }

    // Direction: the free sector nearest to the wanted one.
    int D = A;
    // With count 0 the attack sector is taken as it is, without consulting the flags.
    if (count > 0) {
        D = m_iAttackMode == 0 ? F : A;
        if (m_CurDecision.kind == 7 && owner->IsInForbiddenZone(0)) {
            const M3DXVector3 middle =
                CVectorHelper::Vec3FromDegreeAndLen(4096, (m_iShotWindow[0] + m_iShotWindow[1]) / 2);
            D = middle.z > 0 ? 8 : 0;
        }
        int found = -1;
        // Searches outwards in both directions. With D 4 and sectors 3 to 5 closed, step 2 finds 2
        // and 6 open and draws between them. Steps 0 and 8 have a single candidate, and -1 remains
        // if nothing is open.
        for (int i = 0; i <= 8 && found == -1; ++i) {
            const int lo = (D - i) & 15, hi = (D + i) & 15;
            const bool loFree = flags[lo] != 0, hiFree = flags[hi] != 0;
            if (loFree && hiFree && i >= 1 && i <= 7)
                found = Random(10) > 5 ? lo : hi;
            else if (loFree)
                found = lo;
            else if (hiFree)
                found = hi;
        }
        D = found;
    }

    // A trick against a close opponent near the box, by a player who has it in him.
    if (m_iTrickMark == -1 && nearest != -1 && team->m_pOpTeam &&
        team->m_pOpTeam->GetPlayer(nearest)->m_Status.BallDistance() < far && st.state == PLAYER_STATE_RUNTOWITHBALL &&
        st.BallDistance() <= 2400 && !home && team->ConvertPos(st.position.x) > 86160 && owner->m_pDataBase &&
        owner->m_pDataBase->specialSkill[5] && st.state != PLAYER_STATE_SPECIALDRIBBLE &&
        CVectorHelper::DirDiffAbsIn(1, A, st.direction & 15)) {
        int p1, p2;
        if (team->IsInOpForbidden(owner)) {
            p1 = 40;
            p2 = 90;
        } else {
            p1 = std::abs(st.position.z) / 256 > 168 ? 30 : 70;
            p2 = 0;
        }
        const int r = Random(100);
        // In the box r 55 gives the crossover. Outside it p2 is 0, which rules the crossover out:
        // the same 55 gives the flip-flap out wide and the roulette in the middle.
        const int trick = r < p1 ? kTrickRoulette : r < p2 ? kTrickCrossover : kTrickFlipFlap;
        owner->SetCoachPresetSpecialDribble(trick, A);
        m_iTrickMark = trick;
        // Leaves the remembered point untouched. The mark stays set until a later call passes the
        // trick test and resets it, so two calls in a row cannot both start a trick.
        return;
    }

    m_iTrickMark = -1;
    CFootBall* ball = team->Ball();
    // With no free sector, or a shot decided, he heads for the ball's own spot instead of a step
    // ahead.
    if (D == -1 || m_CurDecision.kind == 7) {
        if (ball)
            m_RememberedPoint = M3DXVector3(ball->m_Position.x, 0, ball->m_Position.z);
    } else {
        m_RememberedPoint = st.position + CVectorHelper::Vec3FromDirAndLen(4096, D);
        m_RememberedPoint.y = 0;
    }
    // Only the coordinate that leaves the limits falls back to the player's own, so he can still
    // move along the edge. From x 131000 a full step along +x would reach 135096, so x stays
    // 131000.
    if (m_RememberedPoint.x > 132608 || m_RememberedPoint.x < -132608)
        m_RememberedPoint.x = st.position.x;
    if (m_RememberedPoint.z > 83456 || m_RememberedPoint.z < -83456)
        m_RememberedPoint.z = st.position.z;

    if (st.command == PLAYER_COMMAND_DRIBBLE) {
        const M3DXVector3& dest = owner->m_CmdDribble.GetParam().destination;
        // The command is touched only when the target moved, so a new run type travels with a new
        // target. Difficulty 0 and 1 send the normal run here whatever was chosen above.
        if (dest.x != m_RememberedPoint.x || dest.z != m_RememberedPoint.z) {
            owner->m_CmdDribble.ModifyRunType(difficulty <= 1 ? 0 : m_iRunType);
            owner->m_CmdDribble.ModifyDestination(&m_RememberedPoint);
        }
    }
}
