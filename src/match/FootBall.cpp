#include "match/FootBall.h"

#include "match/InterimTrace.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"

CFootBall::CFootBall() {}

CFootBall::~CFootBall() {}

void CFootBall::ResetStatus()
{
    m_Position = M3DXVector3();
    m_iKickKind = FOOTBALLSTATE_NONE;
    m_iKickCounter = 0;
    m_pCapture = nullptr;
}

void CFootBall::PutDownFootball(int x, int z)
{
    m_pCapture = nullptr;
    m_Position = M3DXVector3(x, 0, z);
    m_iKickKind = FOOTBALLSTATE_NONE;
    ++m_iKickCounter;
}

void CFootBall::UpdateBallInfo()
{
    if (m_pCapture)
        m_Position = m_pCapture->m_Status.position;
    InterimTrace::Note("ball");
}

void CFootBall::SetCapture(CPlayer* holder)
{
    m_pCapture = holder;
    m_iKickKind = FOOTBALLSTATE_NONE;
    if (m_pTeamManager)
        m_pTeamManager->m_ShareStatus.pBallOwner = holder;
}
