/*
 * Steers the members of one side's pool to their formation spots. Each update picks one reference
 * point from the ball and its predicted path, drops keepers and members already chasing the ball,
 * and hands the others, once their countdown has run out, to a per-player step. That step asks the
 * position rule for a target and drives a small state machine of running, standing and
 * repositioning. Countdowns are kept by place, phases and stand timers by member slot. Zones,
 * formation record and mentality are shared through m_Shared only while an update runs; calls made
 * outside one work them out afresh.
 */
#include "match/team/FormationPool.h"

#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/PoolCommands.h"
#include "match/team/TacticPool.h"
#include "match/team/Team.h"

namespace {

// Both are whole multiples of 256, 528 and 336 steps, the unit Zone scales the grid lines by.
constexpr int kHalfLength = 135168;
constexpr int kHalfWidth = 86016;

// Zone of v along one axis between four grid lines (units of 256) and the half size, and how far
// through the zone v lies, in percent.
void Zone(int v, const CDevice* device, bool columns, int half, int* zone, int* percent)
{
    // Settling the far edge here means v is below half in the loop, so its last pass, where line
    // is half, is sure to match.
    if (v >= half) {
        *zone = 4;
        *percent = 100;
        return;
    }
    int lower = -half;
    for (int i = 0; i <= 4; ++i) {
        const int line = i < 4 ? (columns ? device->GetColumnGridLine(i) : device->GetRowGridLine(i)) * 256 : half;
        // The strict test puts a v lying exactly on a line into the next zone. In a zone from 0 to
        // 25600, v = 6400 gives 100 * 6400 / 25600 = 25 percent.
        if (line > v) {
            *zone = i;
            *percent = 100 * (v - lower) / (line - lower);
            return;
        }
        lower = line;
    }
    *zone = 4;
    *percent = 100;
}

} // namespace

void CFormationPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    for (int32_t& countdown : m_iRefreshCountdown)
        countdown = 0;
}

int CFormationPool::Add(int place)
{
    if (!CAIPool::Add(place))
        return 0;
    // Drops whatever wait was left from an earlier stay. When the draw below sets 15 instead,
    // Update passes over him fifteen times and places him on the sixteenth.
    m_iRefreshCountdown[place] = 0;
    // A defender reacts late now and then, by his ability.
    if (m_pTeam->m_iInPossession == -1)
        m_iRefreshCountdown[place] = Random(m_pTeam->GetPlayer(place)->GetAbility(ABILITY_DEFENCE)) < 20 ? 15 : 0;
    return 1;
}

void CFormationPool::ForceRefresh()
{
    CFootBall* ball = m_pTeam->Ball();
    const bool held = ball && ball->GetCapture();
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = m_pMembers[i];
        const int a = p->GetAbility(m_pTeam->m_iInPossession == 1 ? ABILITY_ATTACK : ABILITY_DEFENCE);
        // Ability 100 waits 10 updates, 80 waits 20 and 0 waits 60. The countdown is indexed by
        // the player's place, not by i, because members change slots.
        m_iRefreshCountdown[p->m_iIndex] = held ? 0 : (100 - a) / 2 + 10;
    }
}

const _TeamFormation_PlayerInfo* CFormationPool::GetMyPosition(CPlayer* player, int* x, int* z, M3DXVector3 ball,
                                                               int* columnZone, int* rowZone)
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const int X = team->ConvertPos(ball.x), Z = team->ConvertPos(ball.z);
    int cz, cp, rz, rp;
    Shared& shared = m_Shared;
    // The key is the raw ball position, so a call with another point during an update is worked
    // out anew and then replaces the stored zones.
    if (shared.valid && ball.x == shared.ballX && ball.z == shared.ballZ) {
        cz = shared.cz;
        cp = shared.cp;
        rz = shared.rz;
        rp = shared.rp;
    } else {
        const CDevice* device = team->Device();
        Zone(X, device, true, kHalfLength, &cz, &cp);
        Zone(Z, device, false, kHalfWidth, &rz, &rp);
        // Stored before the percentages are adjusted below, so the cache keeps the plain values
        // and each call applies the adjustments to its own copies.
        if (shared.valid) {
            shared.ballX = ball.x;
            shared.ballZ = ball.z;
            shared.cz = cz;
            shared.cp = cp;
            shared.rz = rz;
            shared.rp = rp;
        }
    }
    // The position rule starts one row below the spot and adds this share of two rows, so 50
    // percent puts him on the spot's own row and only the ball's zone moves him sideways.
    if (s->matchState == MATCH_STATE_OPENPLAY)
        rp = 50;
    // A side whose possession value is 0 reads the same table as the attacking one, yet the
    // position rule is told it is not attacking.
    const int defending = team->m_iInPossession == -1 ? 1 : 0;
    if (team->m_iInPossession == 1) {
        // Running with the ball at the opponents' box, or a cross in the air: everyone goes up.
        CPlayer* owner = s->pBallOwner;
        // The owner's speed is taken along the side's own direction of play, so running back
        // towards his own goal does not count.
        if (cz == 4 && owner && team->ConvertPos(owner->m_Status.velocity.x) >= owner->m_Status.runSpeed)
            cp = 100;
        CFootBall* b = team->Ball();
        if (b && b->m_eState == FOOTBALLSTATE_CROSS)
            cp = 100;
    }

    const _TeamFormation* record = shared.record;
    // Outside an update nothing is kept, so the record is looked up for this call.
    if (!shared.valid) {
        CDevice* device = team->Device();
        record = device->GetTeamFormationInfo(device->m_NewMatchInfo.formation[team->m_iSide & 1]);
    }
    CPlayer* tuned = player;
    int place = player->m_iIndex;
    const int cover = player->m_iFormationSlotOverride;
    // A player covering another place takes both that place's spot and the tuning offsets of the
    // player who normally holds it. The flank swap is then not considered for him.
    if (cover >= 1 && cover <= 10) {
        place = cover;
        tuned = team->GetPlayer(cover);
    } else {
        // The tactic that swaps the two wide midfielders' flanks.
        CTacticPool* tactic = static_cast<CTacticPool*>(team->m_pAIPool[AI_POOL_TACTIC]);
        if (tactic && tactic->GetType() == AI_POOL_TACTIC && tactic->GetTactic() == 2) {
            const int left = team->GetRolePlayer(4), right = team->GetRolePlayer(7);
            // Both roles must be filled, or one midfielder would move across with nobody taking
            // his flank. The offsets follow the place here too.
            if (left >= 0 && right >= 0 && (place == left || place == right)) {
                place = place == left ? right : left;
                tuned = team->GetPlayer(place);
            }
        }
    }
    // The tables hold the ten outfield places; the keeper keeps his own spot.
    const _TeamFormation_PlayerInfo* spot =
        place >= 1 && place <= 10 ? record->GetZoneSpot(defending, cz, rz, place) : &player->m_BaseSpot;
    GetMyPosition(tuned, x, z, spot, team->m_iInPossession == 1, cp, rp, ball.x, team->PosToGrid(ball.z));
    if (columnZone)
        *columnZone = cz;
    if (rowZone)
        *rowZone = rz;
    return spot;
}

int CFormationPool::GetMyPosition(CPlayer* player, int* x, int* z, const _TeamFormation_PlayerInfo* spot,
                                  int attacking, int columnPercent, int rowPercent, int ballX, int ballRow)
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const int dx = player->m_iTuneOffset[0], dz = player->m_iTuneOffset[1];
    // Tuning offsets count in half cells, so a dz of 4 shifts the row by two.
    const int row = spot->row + dz / 2;
    int depth = spot->column - 2 + (m_Shared.valid ? m_Shared.mentality : team->GetTeamMentality());
    // The limit covers spot and mentality only; the player's own depth offset is added afterwards
    // and can carry him past it.
    depth = depth < -13 ? -13 : depth > 13 ? 13 : depth;
    // With spot column 5, mentality 0 and no offset, depth is 3 and column is 1. The ball's place
    // in its zone then adds up to five cells, so he ranges between columns 1 and 6.
    const int column = dx / 2 - 2 + depth;
    const int sideFlag = ballRow < row - 1 ? 1 : row <= -3 ? 0 : -1;

    // At a restart the column share is at least 25 percent for attackers and is halved for
    // defenders, which holds them deeper. The row share is squeezed into one half of its range:
    // for attackers at row 0 or above, 40 becomes 70, and below row 0 it becomes 20.
    if (s->matchState != MATCH_STATE_OPENPLAY) {
        if (attacking && columnPercent < 25)
            columnPercent = 25;
        if (!attacking)
            columnPercent >>= 1;
        if (attacking)
            rowPercent = row >= 0 ? rowPercent / 2 + 50 : rowPercent / 2;
        else if (sideFlag == 1)
            rowPercent = rowPercent / 2;
        else if (sideFlag == 0)
            rowPercent = rowPercent / 2 + 50;
    }

    int tx, tz;
    if (s->matchState == MATCH_STATE_CORNERKICK) {
        // Attackers and defenders mill about the box at a corner.
        const int c = attacking ? 50 : 30, r = attacking ? 50 : 40, sp = attacking ? 70 : 40;
        tx = team->GridToPos(column) + team->GridToPos(5) * (c + Random(r)) / 100;
        tz = team->GridToPos(row - 1) + team->GridToPos(3) * (25 + Random(sp)) / 100;
    } else {
        tx = team->GridToPos(column) + team->GridToPos(5) * columnPercent / 100;
        tz = team->GridToPos(row - 1) + team->GridToPos(2) * rowPercent / 100;
    }

    // Depth limits in the side's own frame.
    int X = team->ConvertPos(tx);
    const int B = team->ConvertPos(ballX);
    // He stays no deeper than -92160 unless the ball is deep as well. With the ball at -90000, a
    // target of -100000 becomes -95000, 5000 behind the ball; with the ball at 0 it becomes
    // -92160. When the ball is deeper than -92160 and he is less than 5000 behind it, the target
    // stands.
    if (X < -92160) {
        if (B < -87160 && X < B - 5000)
            X = B - 5000;
        else if (B >= -92160)
            X = -92160;
    } else if (X > kHalfLength) {
        // This is 5000 inside the goal line.
        X = 130168;
    }
    const int line = team->ConvertPos(team->m_iOffsideLine);
    // Comes after the depth limits so that the offside line has the last word over them; 1000 is
    // the margin kept behind it.
    if (X > line && s->matchState != MATCH_STATE_PENALTY)
        X = line - 1000;
    CFootBall* ball = team->Ball();
    // While the ball is out wide, central players of the side in possession hold 20224 short of
    // the goal line.
    if (team->m_iInPossession == 1 && X > 114944 && tz <= 50431 && tz >= -50431 && ball &&
        (ball->m_Position.z > 50432 || ball->m_Position.z < -50432))
        X = 114944;

    *x = team->ConvertPos(X);
    *z = tz < -76016 ? -76016 : tz > 76016 ? 76016 : tz;
    return 0;
}

void CFormationPool::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    CFootBall* ball = team->Ball();
    const bool keeperHolds = ball && ball->GetCapture() && ball->GetCapture()->IsGK();

    // The reference point: where the play is heading, but never the wrong way for the side.
    const M3DXVector3 V = keeperHolds || !ball ? M3DXVector3() : ball->m_Position;
    // Without a prediction worth following, the reference point stays where the ball is.
    M3DXVector3 R = V;
    if (ball) {
        M3DXVector3 T;
        ball->GetBallTargetPosition(&T, nullptr);
        M3DXVector3 A;
        if (CPlayer* owner = s->pBallOwner) {
            A = owner->m_Status.position + owner->m_Status.velocity * 10;
        } else {
            // Ten frames on along the flight; the ball itself when no flight runs, so that a
            // buffer left from an earlier flight is never read.
            ball->GetFutureFramePos(10, &A);
        }
        const int dT = CVectorHelper::Distance(T.x - V.x, T.z - V.z);
        const int dA = CVectorHelper::Distance(A.x - V.x, A.z - V.z);
        // Of the two predictions, the one further from the ball counts.
        const M3DXVector3 far = dA > dT ? A : T;
        const bool defending = team->m_iInPossession == -1;
        const int ahead = team->ConvertPos(far.x) - team->ConvertPos(V.x);
        // An attacking side, or one with possession value 0, follows the prediction only forwards,
        // a defending side only backwards. Otherwise a short pass back would pull the attackers
        // back with it.
        if ((!defending && ahead > 0) || (defending && ahead < 0))
            R = far;
    }
    R.x = R.x < -kHalfLength ? -kHalfLength : R.x > kHalfLength ? kHalfLength : R.x;
    // Only the depth is predicted; the width stays with the base point.
    R.z = V.z;

    // Every member asks where to stand for the same reference point; its zones depend on the point,
    // the side's frame and the grid lines alone, none of which a member's run changes, so they are
    // worked out for the first and kept until the update ends. The side's formation and mentality
    // change only with its tactics, between updates.
    struct SharedScope {
        SharedScope(Shared& shared, CTeam* team) : shared(shared)
        {
            CDevice* device = team->Device();
            if (!device)
                return;
            shared.valid = true;
            // The reference x was clamped above, so this value can never match it and the first
            // member is sure to fill the cache.
            shared.ballX = shared.ballZ = INT32_MIN;
            shared.record = device->GetTeamFormationInfo(device->m_NewMatchInfo.formation[team->m_iSide & 1]);
            shared.mentality = team->GetTeamMentality();
        }
        // Clearing the flag in the destructor keeps a stale cache from reaching callers outside
        // the update.
        ~SharedScope() { shared.valid = false; }
        Shared& shared;
    } scope(m_Shared, team);
    // The index advances only past members who stay. After a removal the same index is looked at
    // again, as another member may have taken it.
    for (int i = 0; i < m_iCount;) {
        CPlayer* p = m_pMembers[i];
        const int command = p->m_Status.command;
        if (p->IsGK() || command == PLAYER_COMMAND_GETBALL) {
            Remove(p->m_iIndex);
            continue;
        }
        const int slot = i++;
        // A player under manual control is left alone, except while a keeper holds the ball.
        if (command == PLAYER_COMMAND_INPUTHANDLE && !keeperHolds)
            continue;
        if (p->IsCommandFinished() && !PoolCommands::FacesWanted(p))
            PoolCommands::TurnOn(p, PoolCommands::WantedFacing(p));
        int32_t& countdown = m_iRefreshCountdown[p->m_iIndex];
        // Zero or less lets him through. The value is set back to 0 after his step, so he is
        // placed on every update until Add or ForceRefresh gives him a new wait.
        if (countdown-- > 0)
            continue;
        // The command is read again because the turn above may have changed it.
        if (p->m_Status.command == PLAYER_COMMAND_LOSEBALLINERTIA)
            continue;
        UpdateOnePlayer(p, slot, R);
        countdown = 0;
    }
}

void CFormationPool::UpdateOnePlayer(CPlayer* player, int slot, M3DXVector3 reference)
{
    using namespace PoolCommands;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const int state = s->matchState;
    const bool openPlay = state == MATCH_STATE_OPENPLAY;
    _PlayerStatus& st = player->m_Status;

    if (state != MATCH_STATE_THROWIN)
        player->m_iCommandLock = -1;
    const int command = st.command;
    // Runs, passes and turns may finish; another unfinished command is dropped so that it cannot
    // compete with the orders below.
    if (!player->IsCommandFinished() && command != PLAYER_COMMAND_RUNTO && command != PLAYER_COMMAND_SHORTPASS &&
        command != PLAYER_COMMAND_LONGPASS && command != PLAYER_COMMAND_TURNON)
        player->CancelCurrentCommand();

    int tx = 0, tz = 0, cz = 0, rz = 0;
    const _TeamFormation_PlayerInfo* spot = GetMyPosition(player, &tx, &tz, reference, &cz, &rz);
    const M3DXVector3& pos = st.position;
    const int d = CVectorHelper::Distance(tx - pos.x, tz - pos.z);
    // d is the way to the new target, e the way to the destination he was last sent to. They
    // differ once the reference point has moved.
    const int e = CVectorHelper::Distance(st.destination.x - pos.x, st.destination.z - pos.z);
    const int cover = player->m_iFormationSlotOverride;
    const int zonePlace = cover >= 1 && cover <= 10 ? cover : player->m_iIndex;
    const bool inZone = team->IsInNextActiveZone(zonePlace, spot, player);
    // A wider radius means fewer small corrections: restarts accept 10000, and open play 2000 in
    // the active zone or 1000 outside it.
    const int radius = !openPlay ? 10000 : inZone ? 2000 : 1000;
    bool arrived = d < radius;

    int32_t& phase = m_iPhase[slot];
    const int toTarget = team->PosToGrid(tx - pos.x), toDestination = team->PosToGrid(st.destination.x - pos.x);
    // Only the sign along the pitch is compared, in whole cells, so a difference of less than one
    // cell does not trigger a turnaround.
    if ((toTarget > 0 && toDestination < 0) || (toTarget < 0 && toDestination > 0)) {
        // The target has moved to the other side of him: the run in progress is wrong.
        if (Runs(player, PLAYER_COMMAND_RUNTO))
            player->CancelCurrentCommand();
        if (st.state == PLAYER_STATE_RUNTO && player->m_pCurrentState)
            player->m_pCurrentState->SetComplete(true);
        phase = 0;
        arrived = false;
    } else if (!(arrived && st.command != PLAYER_COMMAND_PRESS && inZone)) {
        phase = 0;
    }

    int32_t& timer = m_iStandTimer[slot];
    const int difficulty = GetDifficult();
    const bool human = team->GetMyTeamInputCount() > 0;
    // A restart cycles between phases 2 and 1: stand until the timer and a draw allow it, run,
    // then stand again for at least 100 updates.
    if (phase == 1) {
        if (e < 1000) {
            TurnOn(player, player->GetBestDirTurnToBall());
            timer = Random(100, 150);
            phase = 2;
        }
    } else if (phase == 2) {
        --timer;
        if (!FacesWanted(player)) {
            TurnOn(player, player->GetBestDirTurnToBall());
            return;
        }
        if (openPlay)
            return;
        const int r = Random(0, 100);
        // The draw must beat the limit, so with the timer out he sets off on about one update in
        // four, or about one in two for an attacker in the box.
        const int limit = team->m_iInPossession == 1 && player->IsInForbiddenZone(0) ? 50 : 75;
        if (r <= limit || timer > 0)
            return;
        // A repositioning run while the restart waits.
        int mode = RUNTO_MODE_SPEED, speed = st.jogSpeed, turn = 0;
        if (d >= 16384) {
            speed = st.runSpeed;
            turn = 1;
        }
        CFootBall* ball = team->Ball();
        if (ball && CVectorHelper::Distance(ball->m_Position.x - tx, ball->m_Position.z - tz) <= 39999)
            turn = 0;
        if (difficulty > 0 && !human) {
            mode = RUNTO_MODE_LEVEL;
            speed = 0;
        }
        RunTo(player, mode, speed, turn, tx, tz);
        phase = 1;
        return;
    } else {
        if (arrived && e <= 1499) {
            if (FacesWanted(player))
                Wait(player);
            else
                TurnOn(player, player->GetBestDirTurnToBall());
            timer = Random(0, 100);
            phase = 2;
        } else if (!arrived) {
            // A run in progress is only given a new end point, so following a moving target does
            // not restart it.
            if (Runs(player, PLAYER_COMMAND_RUNTO) && state != MATCH_STATE_THROWIN) {
                M3DXVector3 target(tx, 0, tz);
                player->m_CmdRunTo.ModifyDestination(&target);
            } else {
                int mode = RUNTO_MODE_LEVEL, turn = d >= 8192 ? 1 : 0;
                int speed = openPlay && d >= 8192 && (difficulty > 0 || human) ? 1 : 0;
                if (team->m_iInPossession == 1 && team->ConvertPos(tx - pos.x) < 0) {
                    // Dropping back while the side has the ball: a jog.
                    mode = RUNTO_MODE_SPEED;
                    speed = st.jogSpeed;
                    turn = 1;
                }
                RunTo(player, mode, speed, turn, tx, tz);
            }
        }
        // e was measured before the orders above, so this concerns the earlier destination: a
        // player whose movement ended over 1500 short of it is sent to the new target.
        if (player->IsStateFinished() && e > 1500) {
            const int speed = e >= 8192 && (difficulty > 0 || human) ? 1 : 0;
            const int turn = e >= 8192 && state != MATCH_STATE_THROWIN ? 1 : 0;
            RunTo(player, RUNTO_MODE_LEVEL, speed, turn, tx, tz);
        }
    }
}
