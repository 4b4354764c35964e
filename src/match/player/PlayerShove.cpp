#include "match/player/PlayerShove.h"

#include "match/FootBall.h"
#include "match/TickTrace.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

#include <bit>
#include <cstring>

using playerlocal::Abs;

namespace {

constexpr int kActionWall = 119;
constexpr int kActionWallJump = 120;

void MoveAlong(CPlayer* p, int angle, int length)
{
    if (length == 0)
        return;
    M3DXVector3 step = CVectorHelper::Vec3FromDegreeAndLen(length, angle & 0xFFFF);
    step.y = 0;
    p->m_Status.position += step;
}

// Along his last step (back when negative); nothing when he did not move.
void MoveAlongLastStep(CPlayer* p, int length)
{
    const M3DXVector3 step = p->m_Status.position - p->m_Status.prevPosition;
    if (length == 0 || (step.x == 0 && step.z == 0))
        return;
    M3DXVector3 move = CVectorHelper::Vec3FromCoordinateAndLen(length < 0 ? -length : length, step.x, step.z);
    move.y = 0;
    if (length < 0)
        p->m_Status.position -= move;
    else
        p->m_Status.position += move;
}

// Heading of his run, or his facing while he stands.
int Heading(const CPlayer* p)
{
    const M3DXVector3& v = p->m_Status.velocity;
    if (v.x == 0 && v.z == 0)
        return static_cast<uint16_t>(p->m_Status.facing);
    return CVectorHelper::DegreeFromCoordinate(v.x, v.z);
}

bool IsKeeperInOwnArea(const CPlayer* p) { return p->IsGK() && p->IsInForbiddenZone(1); }

bool IsInWall(const CPlayer* p)
{
    return p->m_Animation.action == kActionWall || p->m_Animation.action == kActionWallJump;
}

} // namespace

void CPlayerShove::ShoveAll()
{
    TickTrace::Note("shove");
    if (!m_pTeamManager)
        return;
    CTeam* teams = m_pTeamManager->m_Team;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i) {
            _PlayerStatus& st = teams[side].GetPlayer(i)->m_Status;
            st.inContact = 0;
            st.speedFactor = 256;
            st.contactSpeed = st.targetSpeed;
        }
    CPlayer* owner = m_pTeamManager->m_ShareStatus.pBallOwner;
    // The owner as a grid entry: his index within his side.
    const int ownerKey = owner && owner->m_iIndex >= 0 ? owner->m_iIndex + 256 * owner->GetTeamID() : -1;
    // The cells entered this call, emptied again at its end: the grid is empty between calls.
    int entered[22];
    int enteredCount = 0;

    for (int side = 0; side < 2; ++side) {
        CTeam& team = teams[side];
        // Both sides' cells in one orientation.
        const int flip = team.m_iAttackFlag ? 1 : -1;
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = team.GetPlayer(i);
            if (p->m_iControlMode == CONTROL_MODE_OFF || p->m_Status.state == PLAYER_STATE_GK_SAVE)
                continue;
            const int column = flip * p->m_Status.gridColumn + 16;
            const int row = flip * p->m_Status.gridRow + 10;
            if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
                continue;
            // His cell in the bordered grid; the neighbours column by column, row by row: the
            // bordered columns column..column+2 and rows row..row+2.
            const int at = (column + 1) * kGridRows + row + 1;
            // The occupied ones of rows row..row+2 of each column, lowest first as the scan has
            // always gone: an empty cell has nothing to shove.
            const uint32_t near[3] = {(m_Occupied[column] >> row) & 7u, (m_Occupied[column + 1] >> row) & 7u,
                                      (m_Occupied[column + 2] >> row) & 7u};
            if ((near[0] | near[1] | near[2]) != 0) {
                for (int c = 0; c < 3; ++c) {
                    for (uint32_t rows = near[c]; rows != 0; rows &= rows - 1) {
                        const uint8_t* cell = m_Grid[at + (c - 1) * kGridRows + std::countr_zero(rows) - 1];
                        for (int slot = 0; slot < 4; ++slot) {
                            if (cell[slot] == 0)
                                continue;
                            CPlayer* other = teams[slot >> 1].GetPlayer(cell[slot]);
                            if (other == owner) {
                                DoShove(owner, p, owner->m_pTeam == p->m_pTeam ? SHOVE_TYPE_TEAMMATE : SHOVE_TYPE_DUEL);
                            } else if (p == owner) {
                                DoShove(p, other, owner->m_pTeam == other->m_pTeam ? SHOVE_TYPE_TEAMMATE : SHOVE_TYPE_DUEL);
                            } else {
                                DoShove(other, p, SHOVE_TYPE_FREE);
                            }
                        }
                    }
                }
            }
            // Enter him in his own cell: the first free slot of his side, else the second,
            // unless the ball owner holds it. The owner is compared as an entry of the same side.
            uint8_t* own = m_Grid[at];
            entered[enteredCount++] = at;
            const int base = side * 2;
            if (own[base] == 0)
                own[base] = static_cast<uint8_t>(i);
            else if (own[base + 1] + 256 * side != ownerKey)
                own[base + 1] = static_cast<uint8_t>(i);
            // Index 0 reads as an empty slot, so a keeper alone leaves his cell unseen.
            if (i != 0)
                m_Occupied[column + 1] |= 1u << (row + 1);
        }
    }
    for (int k = 0; k < enteredCount; ++k)
        std::memset(m_Grid[entered[k]], 0, sizeof m_Grid[0]);
    std::memset(m_Occupied, 0, sizeof m_Occupied);
}

void CPlayerShove::DoShove(CPlayer* a, CPlayer* b, _SHOVE_TYPE kind, int)
{
    if (!a || !b || a == b || a->m_iControlMode == CONTROL_MODE_OFF || b->m_iControlMode == CONTROL_MODE_OFF)
        return;
    // A wall jumps together.
    if (IsInWall(a) && IsInWall(b))
        return;
    _PlayerStatus& sa = a->m_Status;
    _PlayerStatus& sb = b->m_Status;
    const M3DXVector3 ab = sb.position - sa.position;
    const int d = CVectorHelper::Distance(ab.x, ab.z);
    // The angle from a to b, measured only when a contact asks for it: most pairs the grid
    // brings together are not touching.
    int angleMemo = -1;
    auto angleAB = [&] {
        if (angleMemo < 0)
            angleMemo = CVectorHelper::DegreeFromCoordinate(ab.x, ab.z);
        return angleMemo;
    };
    sa.pContactPartner = b;
    sb.pContactPartner = a;

    // Contact: touching now, or about to.
    const M3DXVector3 pa = sa.position * 6 - sa.prevPosition * 5;
    const M3DXVector3 pb = sb.position * 6 - sb.prevPosition * 5;
    const M3DXVector3 ahead = pb - pa;
    const bool touching = d < 2000 || CVectorHelper::Distance(ahead.x, ahead.z) < 2500;
    if (touching && sb.command != PLAYER_COMMAND_LOSEBALLINERTIA) {
        if (a->m_pTeam != b->m_pTeam) {
            const int angle = angleAB();
            const int toB = CVectorHelper::DirFromDegree(angle);
            const int toA = CVectorHelper::DirFromDegree((angle + 0x8000) & 0xFFFF);
            sa.contactSide = CVectorHelper::DirDiff(sa.direction, toB) < 0 ? 1 : 0;
            sb.contactSide = CVectorHelper::DirDiff(sb.direction, toA) < 0 ? 1 : 0;
            sa.inContact = 2;
            sb.inContact = 2;
        }
        if (kind == SHOVE_TYPE_DUEL) {
            // The one nearer the ball keeps more of his pace, the stronger the more so.
            CPlayer* nearer = sa.BallDistance() <= sb.BallDistance() ? a : b;
            CPlayer* farther = nearer == a ? b : a;
            const CFootBall* ball = a->m_pShareStatus ? a->m_pShareStatus->pFootBall : nullptr;
            const bool aerial = ball && (ball->m_eState == FOOTBALLSTATE_LONGPASS || ball->m_eState == FOOTBALLSTATE_CROSS);
            int sN, sF;
            if (aerial) {
                sN = nearer->GetAbility(ABILITY_POWER) + 2 * nearer->GetAbility(ABILITY_JUMPING);
                sF = farther->GetAbility(ABILITY_POWER) + 2 * farther->GetAbility(ABILITY_JUMPING);
            } else {
                sN = nearer->GetAbility(ABILITY_DRIBBLING) + 2 * nearer->GetAbility(ABILITY_POWER);
                sF = farther->GetAbility(ABILITY_DEFENCE) + 2 * farther->GetAbility(ABILITY_POWER);
            }
            const bool sideBySide = sb.BallDistance() < sa.BallDistance() && Abs(CVectorHelper::DirDiff(sa.direction, sb.direction)) <= 2;
            const bool shielding =
                sideBySide || (sa.state == PLAYER_STATE_TURNONWITHBALL &&
                               Abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromDir(a->m_StateTurnOnWithBall.GetTargetDirection() & 15),
                                                             angleAB())) <= 0x3FFF);
            const int percentNear = (sN - sF) * 10 / 294 + 90;
            const int percentFar = (sF - sN) * 10 / 294 + (shielding ? 80 : 90);
            for (CPlayer* p : {nearer, farther}) {
                _PlayerStatus& st = p->m_Status;
                st.contactSpeed = (st.targetSpeed + 1) * (p == nearer ? percentNear : percentFar) / 100;
                if (st.targetSpeed != 0)
                    st.speedFactor = st.contactSpeed * 256 / st.targetSpeed;
            }
        }
    }

    if (d >= kBodyDistance)
        return;
    const int angle = angleAB();
    const int o = kBodyDistance - d;
    const int away = (angle + 0x8000) & 0xFFFF;
    switch (kind) {
    case SHOVE_TYPE_TEAMMATE:
        MoveAlong(b, angle, o);
        break;
    case SHOVE_TYPE_FREE: {
        int h;
        if (IsKeeperInOwnArea(a)) {
            h = 0;
        } else if (IsKeeperInOwnArea(b)) {
            h = o;
        } else {
            // Each yields as much as the other is stronger; two without strength share alike.
            const int strengthA = a->GetAbility(ABILITY_STRENGTH), strengthB = b->GetAbility(ABILITY_STRENGTH);
            h = strengthA + strengthB > 0 ? o * strengthB / (strengthA + strengthB) : o / 2;
        }
        if (d == 0) {
            const int facing = CVectorHelper::DegreeFromDir(sa.direction & 15);
            MoveAlong(a, facing + 0x8000, h);
            MoveAlong(b, facing, o - h);
        } else {
            MoveAlong(a, away, h);
            MoveAlong(b, angle, o - h);
        }
        break;
    }
    case SHOVE_TYPE_DUEL: {
        const int t = CVectorHelper::DegreeDiff(Heading(a), Heading(b));
        const int u = CVectorHelper::DegreeDiff(sa.BallAngle() & 0xFFFF, angle);
        if (((t > 0 && u < 0) || (t < 0 && u > 0)) && Abs(u) > 14000) {
            MoveAlong(b, angle, o);
        } else if (Abs(t) > 3999) {
            MoveAlong(a, away, o / 2);
            MoveAlong(b, angle, o / 2);
        } else if (Abs(u) > 21000) {
            MoveAlong(b, angle, o);
        } else if (sa.BallDistance() == 0) {
        } else if (sb.behavior == PLAYER_BEHAVIOR_WAIT && sb.targetSpeed == 0) {
            const int turn = CVectorHelper::DegreeDiff(sa.BallAngle() & 0xFFFF, sb.BallAngle() & 0xFFFF) > 0 ? 0x4000 : -0x4000;
            MoveAlong(a, static_cast<uint16_t>(sa.facing) + turn, o / 2);
        } else {
            const bool turning = sb.state == PLAYER_STATE_TURNONWITHBALL;
            const bool knocked = sb.command == PLAYER_COMMAND_LOSEBALLINERTIA;
            MoveAlongLastStep(a, knocked ? 0 : -(turning ? o : o / 2));
            MoveAlongLastStep(b, knocked ? -o : turning ? 0 : o / 2);
        }
        break;
    }
    }
}
