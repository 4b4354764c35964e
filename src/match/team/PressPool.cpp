/*
 * Keeps up to two members on the ball owner through the Press command. Members and their press
 * types sit in two parallel arrays, so Add and Remove here repeat on the types what the base class
 * does to the members. Update first empties the pool when nobody owns the ball or when it is
 * captured, then hands each member to UpdateOnePlayer, which relies on an owner being there.
 */
#include "match/team/PressPool.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"

void CPressPool::InitializePool(CTeam* team)
{
    m_pTeam = team;
    m_iCapacity = 2;
    delete[] m_pMembers;
    m_pMembers = new CPlayer*[m_iCapacity];
    m_iPressType[0] = m_iPressType[1] = PRESS_TYPE_NONE;
    Clean();
}

void CPressPool::Clean()
{
    CAIPool::Clean();
    m_iPressType[0] = m_iPressType[1] = PRESS_TYPE_NONE;
}

int CPressPool::Add(int place, _PRESS_TYPE type)
{
    const int added = CAIPool::Add(place);
    if (m_iCount > 0 && m_iPressType[m_iCount - 1] != type)
        m_iPressType[m_iCount - 1] = type;
    return added;
}

int CPressPool::Remove(int place)
{
    const int slot = CAIPool::Remove(place);
    if (slot >= 0) {
        // Closes the gap so that the types stay aligned with the members: removing slot 0 from
        // press and assist leaves assist at 0 and none at 1.
        for (int i = slot; i < 1; ++i)
            m_iPressType[i] = m_iPressType[i + 1];
        m_iPressType[1] = PRESS_TYPE_NONE;
    }
    return slot;
}

int CPressPool::GetPressPlayerID()
{
    for (int i = 0; i < m_iCount && i < 2; ++i)
        if (m_iPressType[i] == PRESS_TYPE_PRESS && !m_pMembers[i]->m_pInput)
            return m_pMembers[i]->m_iIndex;
    return -1;
}

int CPressPool::GetAsistPlayerID()
{
    for (int i = 0; i < m_iCount && i < 2; ++i)
        if (m_iPressType[i] == PRESS_TYPE_ASSIST)
            return m_pMembers[i]->m_iIndex;
    return -1;
}

void CPressPool::Update()
{
    if (m_iCount == 0)
        return;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    CFootBall* ball = m_pTeam->Ball();
    if (!s->pBallOwner) {
        // Taking out member 0 each time works because the rest move down.
        while (m_iCount > 0)
            Remove(m_pMembers[0]->m_iIndex);
        return;
    }
    if (ball && ball->GetCapture()) {
        // Nobody presses a ball held in the hands.
        while (m_iCount > 0) {
            CPlayer* p = m_pMembers[0];
            if (p->m_Status.command == PLAYER_COMMAND_PRESS)
                p->CancelCurrentCommand();
            Remove(p->m_iIndex);
        }
        return;
    }
    for (int i = 0; i < m_iCount; ++i)
        UpdateOnePlayer(m_pMembers[i], i);
}

void CPressPool::UpdateOnePlayer(CPlayer* member, int slot)
{
    const int other = 1 - slot;
    // The partner's place goes into both commands; -1 tells a member that he presses alone.
    const int partner = m_iPressType[other] == PRESS_TYPE_NONE || other >= m_iCount ? -1 : m_pMembers[other]->m_iIndex;
    const int command = member->m_Status.command;
    // A tackle already under way is left to finish; once the command changes, an update gives
    // Press again.
    if (command != PLAYER_COMMAND_PRESS && command != PLAYER_COMMAND_SLIDETACKLE && command != PLAYER_COMMAND_TACKLE) {
        member->CancelCurrentCommand();
        _Cmd_Param_Press param = {};
        param.target = m_pTeam->m_pShareStatus->pBallOwner->m_iIndex;
        param.assist = m_iPressType[slot] != PRESS_TYPE_PRESS ? 1 : 0;
        param.reserved = partner;
        member->SetCommand(PLAYER_COMMAND_PRESS, &param);
    }
    if (member->m_Status.command == PLAYER_COMMAND_PRESS) {
        _Cmd_Param_Press* param = member->m_CmdPress.GetParam();
        param->assist = m_iPressType[slot] != PRESS_TYPE_PRESS ? 1 : 0;
        param->reserved = partner;
    }
}
