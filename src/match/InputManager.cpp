#include "match/InputManager.h"

#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/MatchLink.h"
#include "match/player/Player.h"

namespace {

IMatchLink* RunningMatchLink(const CInputManager* manager)
{
    IMatchLink* mp = manager->MatchLink();
    return mp && mp->IsMatchRunning() ? mp : nullptr;
}

// A host that plays no side itself (a relay serving two remote players): every input is a peer's.
bool IsHostWithoutPlayer(IMatchLink* mp) { return mp && mp->IsHost() && !mp->GetPlayerInfoByAID(-1); }

} // namespace

IMatchHost* CInputManager::GetHost() const
{
    // Before the AI manager wires the managers, its own host; afterwards the match context's.
    if (m_pOwner)
        return m_pOwner->GetHost();
    return m_pDevice ? m_pDevice->GetHost() : nullptr;
}

CInputManager::CInputManager(CAIManager* manager) : m_pOwner(manager) { AllocInputManagerByUserCount(); }

CInputManager::~CInputManager() { ReleaseAllInput(); }

void CInputManager::AllocInputManagerByUserCount()
{
    int count = 1;
    if (IMatchLink* mp = RunningMatchLink(this))
        count += mp->GetValidPlayerCount() - 1;
    InitializeInput(count);
    CalculateInputCountOfTeam();
}

// Outside multiplayer the local player takes side 0, or side 1 for a competition match away.
int CInputManager::LocalSide()
{
    CTournament* tournament = CTournament::GetTournament();
    if (tournament && tournament->IsInTournament()) {
        IMatchRuler* ruler = tournament->GetCurTournament();
        if (ruler && !ruler->IsHomeTeam())
            return 1;
    }
    return 0;
}

void CInputManager::InitializeInput(int count)
{
    ReleaseAllInput();
    IMatchLink* mp = RunningMatchLink(this);
    // The local input always exists; remote ones only in a multiplayer match, four at most.
    if (!mp || count < 1)
        count = 1;
    if (count > kMaxInputs)
        count = kMaxInputs;
    if (IsHostWithoutPlayer(mp)) {
        // Peer i reads the keypad of its AID.
        for (int i = 0; i < count; ++i) {
            const int id = mp->GetAIDFromValidChildByIndex(i);
            MPPlayerInfo* peer = mp->GetPlayerInfoByAID(id);
            m_pInput[i] = new CInput(this, 1, id, peer ? peer->team : -1, 0);
        }
        m_iInputCount = count;
        return;
    }
    int side = LocalSide();
    if (mp) {
        MPPlayerInfo* own = mp->GetPlayerInfoByAID(0);
        side = own ? own->team : -1;
    }
    m_pInput[0] = new CInput(this, 0, 0, side, 0);
    for (int i = 1; i < count; ++i) {
        int id = mp->GetAIDFromValidChildByIndex(i - 1);
        MPPlayerInfo* peer = mp->GetPlayerInfoByAID(id);
        m_pInput[i] = new CInput(this, i, id, peer ? peer->team : -1, 0);
    }
    m_iInputCount = count;
}

void CInputManager::CalculateInputCountOfTeam()
{
    m_iTeamInputCount[0] = m_iTeamInputCount[1] = 0;
    for (int i = 0; i < m_iInputCount; ++i) {
        CInput* input = m_pInput[i];
        if (input->m_iSwitched && (input->m_iTeamID == 0 || input->m_iTeamID == 1))
            ++m_iTeamInputCount[input->m_iTeamID];
    }
}

void CInputManager::ReAllocInputManagerByUserValidState()
{
    IMatchLink* mp = RunningMatchLink(this);
    if (!mp)
        return;
    for (int i = IsHostWithoutPlayer(mp) ? 0 : 1; i < m_iInputCount; ++i) {
        CInput* input = m_pInput[i];
        if (mp->GetPlayerInfoByAID(input->m_iIndex))
            continue;
        if (CPlayer* player = input->m_pPlayer)
            player->SetInputHandle(nullptr);
        input->m_pPlayer = nullptr;
        input->m_iSwitched = 0;
        input->ModifyTeamID(-1);
    }
    CalculateInputCountOfTeam();
}

void CInputManager::ReleaseAllInput()
{
    for (int i = 0; i < m_iInputCount; ++i) {
        delete m_pInput[i];
        m_pInput[i] = nullptr;
    }
    m_iInputCount = 0;
}
