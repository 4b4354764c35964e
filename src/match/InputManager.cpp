#include "match/InputManager.h"

#include "match/Input.h"

CInputManager::CInputManager(CAIManager* manager) : m_pOwner(manager)
{
    const int side = 0;
    SetInputs(1, &side);
}

CInputManager::~CInputManager() { ReleaseAllInput(); }

void CInputManager::CalculateInputCountOfTeam()
{
    m_iTeamInputCount[0] = m_iTeamInputCount[1] = 0;
    for (int i = 0; i < m_iInputCount; ++i) {
        CInput* input = m_pInput[i];
        if (input->m_iSwitched && (input->m_iTeamID == 0 || input->m_iTeamID == 1))
            ++m_iTeamInputCount[input->m_iTeamID];
    }
}

void CInputManager::ReleaseAllInput()
{
    for (int i = 0; i < m_iInputCount; ++i) {
        delete m_pInput[i];
        m_pInput[i] = nullptr;
    }
    m_iInputCount = 0;
}

void CInputManager::SetInputs(int count, const int* sides)
{
    ReleaseAllInput();
    if (count > kMaxInputs)
        count = kMaxInputs;
    for (int i = 0; i < count; ++i)
        m_pInput[i] = new CInput(this, i, i, sides[i], 0);
    m_iInputCount = count;
    CalculateInputCountOfTeam();
}
