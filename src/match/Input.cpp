#include "match/Input.h"

#include "match/ActionPowerGuage.h"

CInput::CInput(CInputManager* manager, int kind, int index, int side, int)
    : m_iIndex(index), m_iTeamID(side), m_iInputKind(kind), m_pManager(manager)
{
    m_pPowerGuage = new CActionPowerGuage();
    m_pPowerGuage->Initialize(this);
}

CInput::~CInput() { delete m_pPowerGuage; }

void CInput::SetAssociatePlayer(CPlayer* player)
{
    if (player == m_pPlayer)
        return;
    m_pPlayer = player;
    m_iSwitched = 1;
}
