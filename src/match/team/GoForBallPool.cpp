/*
 * Manages the single player a side sends after a loose ball. Adding a chaser replaces the previous
 * one and sets his reaction delay; each update then drops him once the ball is owned or off the
 * field, counts the delay down, and treats human and computer chasers differently. A human is only
 * marked as receiver or let go, while a computer player gets the GetBall command and then tries a
 * shot, a clearance and a pass, in that order. The checks hand their result to DoDirect through
 * m_Point and m_pTargetPlayer, so they have to run from there.
 */
#include "match/team/GoForBallPool.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/DribblePool.h"
#include "match/player/PlayerLocal.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

#include <cstdlib>

using PoolCommands::Available;
using PoolCommands::kActionLongPass;
using PoolCommands::kActionShortPass;
using PoolCommands::kActionShot;
using playerlocal::Abs;

namespace {

// Whether an opponent stands within `cells` grid cells of p both ways (cells of the opponents).
bool OpponentWithin(CTeam* team, CPlayer* p, int cells)
{
    CTeam* op = team->m_pOpTeam;
    if (!op)
        return false;
    // The player's position is converted with the opponents' own grid, since their stored cells
    // are counted in that frame.
    const int column = op->PosToGrid(p->m_Status.position.x), row = op->PosToGrid(p->m_Status.position.z);
    for (int i = 0; i <= 10; ++i) {
        const CPlayer* q = op->GetPlayer(i);
        if (Available(q) && Abs(q->m_Status.gridColumn - column) <= cells && Abs(q->m_Status.gridRow - row) <= cells)
            return true;
    }
    return false;
}

} // namespace

void CGoForBallPool::InitializePool(CTeam* team)
{
    m_pTeam = team;
    // One place is enough, and Add relies on it by removing the old chaser first. The member array
    // is released before a new one is made, so the pool can be initialized again.
    m_iCapacity = 1;
    delete[] m_pMembers;
    m_pMembers = new CPlayer*[m_iCapacity];
    m_iHumanFlag = 0;
    Clean();
}

int CGoForBallPool::Add(int place)
{
    CPlayer* player = m_pTeam->GetPlayer(place);
    // Adding the present chaser again changes nothing, so his running delay is not started over.
    if (player->m_iControlMode == CONTROL_MODE_OFF || (m_iCount > 0 && m_pMembers[0] == player))
        return 0;
    if (m_iCount > 0)
        Remove(m_pMembers[0]->m_iIndex);
    if (!CAIPool::Add(place))
        return 0;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    CFootBall* ball = m_pTeam->Ball();
    m_iHumanFlag = player->m_pInput ? 1 : 0;
    m_iDirectFlag = 0;
    int a4 = player->GetAbility(ABILITY_AGILITY);
    if (a4 < 60)
        a4 = 60;
    // Agility 60 or less waits 15 updates, 80 waits 10 and 100 waits 5.
    m_iReactionDelay = (100 - a4) / 4 + 5;
    const int kind = ball ? ball->m_eState : 0;
    const CPlayer* loser = s->pPrevBallOwner;
    // No hesitation for a long ball, after a lost tackle or from a throw-in.
    if (kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_CROSS ||
        player->m_Status.prevCommand == PLAYER_COMMAND_LOSEBALLINERTIA ||
        (loser && loser->m_Status.state == PLAYER_STATE_THROWIN))
        m_iReactionDelay = 0;
    // Comes last on purpose: at the lowest difficulty a computer chaser waits 30 updates even
    // where the cases above had removed the delay. In about half of the chases the flag also rules
    // out a direct play from the start.
    if (GetDifficult() == 0 && !m_iHumanFlag) {
        m_iReactionDelay = 30;
        if (Random(100) > 50)
            m_iDirectFlag = 1;
    }
    return 1;
}

int CGoForBallPool::Remove(int place)
{
    if (m_iCount > 0 && m_pMembers[0]->m_iIndex == place) {
        CPlayer* member = m_pMembers[0];
        // His chase is ended before he leaves the pool, including the run under it, or he would
        // keep running after a ball that is no longer his.
        if (member->m_Status.command == PLAYER_COMMAND_GETBALL) {
            member->CancelCurrentCommand();
            if (member->m_Status.state == PLAYER_STATE_RUNTO && member->m_pCurrentState)
                member->m_pCurrentState->SetComplete(true);
        }
    }
    return CAIPool::Remove(place);
}

void CGoForBallPool::Release(CPlayer* member)
{
    // The receiver marks are left alone while he is on the GetBall command.
    if (member->m_Status.command != PLAYER_COMMAND_GETBALL)
        member->ClearBallReceivers();
    Remove(member->m_iIndex);
}

void CGoForBallPool::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    CFootBall* ball = team->Ball();
    CPlayer* member = m_pMembers[0];
    // The chase ends as soon as there is nothing left to chase: no ball, a ball with an owner, or
    // one outside the field.
    if (!ball || s->pBallOwner || !team->IsBallInPlayfield(ball->m_Position)) {
        Remove(member->m_iIndex);
        return;
    }
    if (m_iReactionDelay > 0) {
        // A short pass to his own side is met at once.
        M3DXVector3 start, dest;
        int frame = 0;
        ball->GetBallStartPosition(&start);
        ball->GetBallCurrentDest(&dest, &frame);
        // The division drops the remainder, so a pass shorter than 32768 counts as short.
        const bool shortPass = ball->m_eState == FOOTBALLSTATE_PASS &&
                               CVectorHelper::Distance(dest.x - start.x, dest.z - start.z) / 256 <= 127;
        if (shortPass && team->m_iInPossession == 1) {
            // Falls through to the chase in this same update, while the other branch uses the
            // update up on waiting.
            m_iReactionDelay = 0;
        } else {
            --m_iReactionDelay;
            return;
        }
    }

    if (m_iHumanFlag) {
        CPlayer* receiver = s->pBallReceiver[team->m_iSide & 1];
        // Nothing changes for a human chaser once the side's receiver is already fetching the
        // ball, or when he is within 600 of it.
        if ((receiver && receiver->m_Status.command == PLAYER_COMMAND_GETBALL) || member->m_Status.BallDistance() <= 600)
            return;
        // The player was human when he was added but has lost his input since, so the pool lets
        // him go.
        if (!member->m_pInput) {
            Release(member);
            return;
        }
        if (team->m_iInPossession == 1) {
            member->SetBallReceiver();
            return;
        }
        const int kind = ball->m_eState;
        // Here the side does not have possession, so a pass under way is not treated as his to
        // receive. A ball running free is his unless an opposing outfield player had it last.
        if (kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_THROUGHPASS) {
            Release(member);
        } else if (kind == FOOTBALLSTATE_NONE || kind == FOOTBALLSTATE_REFLECT) {
            const CPlayer* last = s->pBallOwner ? s->pBallOwner : s->pPrevBallOwner;
            if (last && !last->IsGK() && last->m_pTeam != team)
                Release(member);
            else
                member->SetBallReceiver();
        } else {
            member->SetBallReceiver();
        }
        return;
    }

    member->SetBallReceiver();
    // The command is given once; repeating it on each update would restart his run.
    if (member->m_Status.command != PLAYER_COMMAND_GETBALL) {
        member->CancelCurrentCommand();
        member->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    }
    DoDirect();
}

void CGoForBallPool::DoDirect()
{
    // A flag that is set ends the search for this chase. A refused action leaves it at zero, and
    // the checks run again on the next update.
    if (m_iDirectFlag || m_iCount == 0)
        return;
    CPlayer* member = m_pMembers[0];
    CFootBall* ball = m_pTeam->Ball();
    m_pTargetPlayer = nullptr;
    m_Point = member->m_Status.position;
    int action, power;
    if (CheckShoot()) {
        const M3DXVector3& pos = member->m_Status.position;
        // CheckShoot leaves the two edges of the shooting angle in x and y, so their mean is the
        // middle of the opening. The point is then overwritten with a real destination.
        M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(4096, (m_Point.x + m_Point.y) / 2);
        m_Point = member->CovertShootDirToDest(&dir);
        // The distance left to the goal line plus the distance from the middle, in steps of 256.
        // Up to 60 the power is 20; at 120 it is 20 + 60 / 6 = 30.
        const int w = Abs(pos.z) / 256 + 528 - Abs(pos.x) / 256;
        power = w <= 60 ? 20 : 20 + (w - 60) / 6;
        action = kActionShot;
    } else if (CheckOutOfTrouble()) {
        const int kind = ball ? ball->m_eState : 0;
        action = kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_CROSS ? kActionShortPass : kActionLongPass;
        power = 100;
    } else if (CheckPass()) {
        action = kActionShortPass;
        power = 100;
    } else {
        return;
    }
    m_iDirectFlag = member->TestActionAvailable(action, power, m_pTargetPlayer, &m_Point, 0);
}

int CGoForBallPool::CheckShoot()
{
    if (m_iCount == 0)
        return 0;
    CTeam* team = m_pTeam;
    CPlayer* member = m_pMembers[0];
    CDribblePool* dribble = static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]);
    int a = 0, b = 0;
    dribble->CheckShootAngle(member, &a, &b);
    m_Point = M3DXVector3(a, b, 0);
    const M3DXVector3& pos = member->m_Status.position;
    CFootBall* ball = team->Ball();
    // A cross met in the box is shot whatever the angle.
    if (ball && ball->m_eState == FOOTBALLSTATE_CROSS && member->IsBallReceiver() && member->IsInForbiddenZone(0))
        return 1;
    // Beyond 158 steps of 256 from the middle of the goal line there is no shot. Passing this test
    // also puts him in the half being attacked, so the absolute values below are enough.
    if (CVectorHelper::Distance(pos.x - team->ConvertPos(135168), pos.z) / 256 > 158)
        return 0;
    const bool valid = (b - a) / 1200 != 0;
    const int X = Abs(pos.x) / 256, Z = Abs(pos.z) / 256;
    // Close in, the angle is not asked for. At Z = 100 an X of 450 qualifies, but 480 does not,
    // since nearer the goal line he must be within 89 of the middle.
    if (X > 400 && Z <= 128 && (X <= 469 || Z <= 89))
        return 1;
    CPlayer* keeper = team->m_pOpTeam ? team->m_pOpTeam->GetPlayer(0) : nullptr;
    if (keeper && keeper->m_Status.BallDistance() <= 19999)
        return 1;
    // Otherwise the opening must span at least 1200 units of angle.
    return valid ? 1 : 0;
}

int CGoForBallPool::CheckOutOfTrouble()
{
    if (m_iCount == 0)
        return 0;
    CTeam* team = m_pTeam;
    CPlayer* member = m_pMembers[0];
    CFootBall* ball = team->Ball();
    if (!ball)
        return 0;
    const int kind = ball->m_eState;
    if (!ball->IsBallInForbiddenZone(team->m_iAttackFlag ? 1 : 0)) {
        if (member->IsNearForbiddenZone(0) || kind != FOOTBALLSTATE_LONGPASS || !team->m_pOpTeam)
            return 0;
        for (int i = 0; i <= 10; ++i) {
            const CPlayer* q = team->m_pOpTeam->GetPlayer(i);
            const M3DXVector3& a = q->m_Status.position;
            const M3DXVector3& b = member->m_Status.position;
            if (Available(q) && CVectorHelper::Distance(a.x - b.x, a.z - b.z) <= 4000)
                return 1;
        }
        return 0;
    }
    // A keeper in his box catches rather than clears, unless the shot is a special one.
    if (member->IsGK() && member->IsInForbiddenZone(1) && !ball->m_iSpecialShot)
        return 0;
    if (kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_CROSS) {
        member->SelectPassPoint(team->ConvertDir(4), 0, 100, &m_Point, &m_pTargetPlayer);
        return 1;
    }
    CDribblePool* dribble = static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]);
    // A ball that is not in the air is cleared only under real pressure: an opponent within two
    // cells and a count above three around him.
    if (!OpponentWithin(team, member, 2) || dribble->GetOpPlayerAroundMe(member, 0) <= 3)
        return 0;
    int weight[11] = {};
    int sum = 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        const int d = p->m_Status.BallDistance();
        // Only team-mates from 360 up to 550 steps of 256 away from the ball are weighed, so a
        // clearance is always a long one.
        if (p == member || !Available(p) || d <= 92160 || d > 140799)
            continue;
        weight[i] = dribble->GetLongPassScore(p, dribble->GetOpPlayerAroundMe(p, 0)) + 10;
        sum += weight[i];
    }
    if (sum <= 0)
        return 0;
    // A weighted draw. With weights 10, 30 and 20 and r = 25, the first is passed over, r falls to
    // 15, and the second is taken because 30 exceeds it.
    int r = Random(sum);
    for (int i = 1; i <= 10; ++i) {
        if (weight[i] == 0)
            continue;
        if (weight[i] > r) {
            CPlayer* target = team->GetPlayer(i);
            m_pTargetPlayer = target;
            // Two separate statements fix the order of the draws; as arguments of one call their
            // order would be left open. The ball is aimed up to 12800 off the target along each
            // axis.
            const int dx = Random(-12800, 12800);
            const int dz = Random(-12800, 12800);
            m_Point = target->m_Status.position + M3DXVector3(dx, 0, dz);
            return 1;
        }
        r -= weight[i];
    }
    return 0;
}

int CGoForBallPool::CheckPass()
{
    if (m_iCount == 0)
        return 0;
    CTeam* team = m_pTeam;
    CPlayer* member = m_pMembers[0];
    CFootBall* ball = team->Ball();
    if (!ball)
        return 0;
    // Near the goal line, with a low ball in the opponents' corner, a cross comes before the
    // search for a team-mate.
    if (ball->m_Position.y <= 1499 && Abs(ball->m_Position.x) / 256 > 468 && team->IsPlayerInAttackArea(member) &&
        team->IsInOpCorner(member)) {
        member->SelectPassPoint_Cross(&m_Point, &m_pTargetPlayer);
        return 1;
    }
    // Without an opponent within one cell there is no hurry, and he takes the ball normally.
    if (!OpponentWithin(team, member, 1))
        return 0;
    CDribblePool* dribble = static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]);
    const int kind = ball->m_eState;
    // A ball in the air can be sent on up to 150 steps of 256, other balls up to 96.
    const int reach = kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_CROSS ? 38400 : 24576;
    const M3DXVector3& from = member->m_Status.position;
    int best = 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (p == member || !Available(p) || p->m_Status.BallDistance() <= 18751 || dribble->IsPlayerOffside(p))
            continue;
        const int dx = p->m_Status.position.x - from.x, dz = p->m_Status.position.z - from.z;
        const int sector = CVectorHelper::DirFromCoordinate(dx, dz);
        const int local = team->ConvertDir(sector);
        // Sectors above 7 are dropped in the side's own frame, and the pass must lie within five
        // sectors of the ball's direction from him.
        if (local > 7 || !CVectorHelper::DirDiffAbsIn(5, member->m_Status.BallDirection() & 15, sector))
            continue;
        const int d = CVectorHelper::Distance(dx, dz);
        if (d > reach)
            continue;
        if (team->GetBlockPlayerInSector(CVectorHelper::DegreeFromCoordinate(dx, dz), 3640, d, 3640, 0, &from) != -1)
            continue;
        // A high ball is not played to a team-mate who is also close to their own box.
        if (ball->m_Position.y > 3000 && member->IsNearForbiddenZone(1) && p->IsNearForbiddenZone(1))
            continue;
        const int score = local >= 2 && local <= 6 ? 200 : 100;
        // Team-mates in the middle sectors, 2 to 6, score double. The strict comparison lets the
        // lowest place win a tie.
        if (score > best) {
            best = score;
            m_pTargetPlayer = p;
            m_Point = p->m_Status.position;
        }
    }
    return best > 0 ? 1 : 0;
}
