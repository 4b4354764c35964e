/*
 * Ties the base pool's slots to opponents and drives the markers. Add opens a record in the new
 * member's slot, and Remove closes the gap in m_Mark. Update counts down a slot's delay, then
 * hands the member to UpdateOnePlayer, which works out a point on the goal side of the opponent
 * and orders a run or a turn. That call can remove the member, so Update checks the slot again
 * before it goes on.
 */
#include "match/team/MarkPool.h"

#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

// For a side with human input the result is d, 0 to 4. Otherwise difficulty levels 0 to 4 add 23,
// 16, 9, 2 or 0. Marking 75 gives d = 24 / 8 = 3, so at level 1 the wait is 10 + 6 + 3 = 19.
int CMarkPool::ReactionDelay(CPlayer* member)
{
    int a = member->GetAbility(ABILITY_MARKING);
    a = a < 60 ? 60 : a > 99 ? 99 : a;
    const int d = (99 - a) / 8;
    if (m_pTeam->GetMyTeamInputCount() > 0)
        return d;
    const int D = GetDifficult();
    return (D <= 2 ? 15 - 5 * D : 0) + 2 * (4 - D) + d;
}

int CMarkPool::Add(int place, int opponent)
{
    if (CAIPool::Add(place)) {
        const int slot = m_iCount - 1;
        m_Mark[slot].opponent = opponent;
        m_Mark[slot].close = 0;
        m_iDelay[slot] = ReactionDelay(m_pMembers[slot]);
    }
    return 1;
}

int CMarkPool::Remove(int place)
{
    const int slot = CAIPool::Remove(place);
    if (slot >= 0) {
        // The records above the freed slot move down one: after slot 2 is removed it holds what
        // was record 3.
        for (int i = slot; i < 10; ++i)
            m_Mark[i] = m_Mark[i + 1];
        m_Mark[10] = MarkRecord{-1, 0};
    }
    return slot;
}

int CMarkPool::ChechEnemyInMark(int opponent)
{
    for (int i = 0; i < m_iCount; ++i)
        if (m_Mark[i].opponent == opponent)
            return m_pMembers[i]->m_iIndex;
    return -1;
}

bool CMarkPool::CheckEnemyBeMarked(int opponent)
{
    for (int i = 0; i < m_iCount; ++i)
        if (m_Mark[i].opponent == opponent)
            return m_Mark[i].close != 0;
    return false;
}

int CMarkPool::GetPlayerMarkID(int place)
{
    for (int i = 0; i < m_iCount; ++i)
        if (m_pMembers[i]->m_iIndex == place)
            return m_Mark[i].opponent;
    return -1;
}

void CMarkPool::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    // The deepest outfield player of the side.
    CPlayer* lastMan = nullptr;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (p->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        if (!lastMan || team->ConvertPos(p->m_Status.position.x) < team->ConvertPos(lastMan->m_Status.position.x))
            lastMan = p;
    }
    for (int i = 0; i < m_iCount;) {
        CPlayer* member = m_pMembers[i];
        if (member->m_Status.command == PLAYER_COMMAND_GETBALL) {
            Remove(member->m_iIndex);
            // No ++i here: the freed index is looked at again.
            continue;
        }
        if (member->m_Status.command == PLAYER_COMMAND_INPUTHANDLE) {
            ++i;
            continue;
        }
        // A delay of 2 skips two ticks and acts on the third.
        if (m_iDelay[i]-- > 0) {
            ++i;
            continue;
        }
        UpdateOnePlayer(member, i, lastMan);
        // If the member has left, this slot belongs to somebody else or nobody, so his delay must
        // not be written here; the rest wait for the next tick.
        if (i >= m_iCount || m_pMembers[i] != member)
            return;
        m_iDelay[i] = ReactionDelay(member);
        ++i;
    }
}

void CMarkPool::UpdateOnePlayer(CPlayer* member, int slot, CPlayer* lastMan)
{
    using namespace PoolCommands;
    CTeam* team = m_pTeam;
    const int opponent = m_Mark[slot].opponent;
    if (opponent < 0 || opponent > 10 || !team->m_pOpTeam)
        return;
    CPlayer* op = team->m_pOpTeam->GetPlayer(opponent);
    if (op->IsBallOwner()) {
        Remove(member->m_iIndex);
        return;
    }
    const M3DXVector3 O = op->m_Status.position;
    // A man far behind the last defender is left to the offside line.
    if (lastMan && team->ConvertPos(O.x) < team->ConvertPos(lastMan->m_Status.position.x) - 10000)
        return;

    M3DXVector3 u(team->ConvertPos(-135168) - O.x, 0, -O.z);
    u.Normalize();
    // Doubling z after normalising bends the direction towards the centre line z = 0, so (-3, 4)
    // becomes (-3, 8).
    u.z *= 2;
    M3DXVector3 T;
    if (team->m_pShareStatus->matchState == MATCH_STATE_OPENPLAY) {
        // Marking tightens with difficulty: 6000 at level 0, 2000 at level 4.
        T = O + CVectorHelper::Vec3FromCoordinateAndLen(6000 - 1000 * GetDifficult(), u.x, u.z);
    } else {
        T = O + CVectorHelper::Vec3FromCoordinateAndLen(5000, u.x, u.z) +
            CVectorHelper::Vec3FromDegreeAndLen(5000, op->m_Status.BallAngle());
    }

    _PlayerStatus& st = member->m_Status;
    const int L = CVectorHelper::Distance(T.x - st.position.x, T.z - st.position.z);
    if (L < 5000)
        m_Mark[slot].close = 1;
    if (L < 3000) {
        if (!FacesWanted(member) && st.command != PLAYER_COMMAND_TURNON)
            TurnOn(member, member->GetBestDirTurnToBall());
        return;
    }
    // A run under way gets a new destination only while the member is more than 5000 from the
    // point; nearer than that he finishes the run he has.
    if (Runs(member, PLAYER_COMMAND_RUNTO)) {
        const M3DXVector3& dest = member->m_CmdRunTo.GetParam().destination;
        if ((dest.x != T.x || dest.z != T.z) && L > 5000) {
            M3DXVector3 target(T.x, 0, T.z);
            member->m_CmdRunTo.ModifyDestination(&target);
        }
    } else {
        member->CancelCurrentCommand();
    }
    if (!member->IsCommandFinished())
        return;
    RunTo(member, RUNTO_MODE_SPEED, L <= 6999 ? st.jogSpeed : st.runSpeed, 1, T.x, T.z);
}
