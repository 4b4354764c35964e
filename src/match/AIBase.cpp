/*
 * Stores the manager pointers handed over by SetupManager and reaches the match's random sequence
 * and the link to the other device through the device pointer. Before that call the pointers are
 * null, so the accessors test m_pDevice first and work from a null source instead.
 */
#include "match/AIBase.h"

#include "match/Device.h"

CAIBase::CAIBase()
    : m_pDevice(nullptr), m_pInputManager(nullptr), m_pVectorHelper(nullptr), m_pFootBall(nullptr),
      m_pTeamManager(nullptr), m_pAnimationManager(nullptr), m_pPlayerShove(nullptr), m_pCamera(nullptr),
      m_pAIManager(nullptr)
{
}

void CAIBase::SetupManager(CDevice* device, CInputManager* inputManager, CVectorHelper* vectorHelper,
                           CFootBall* football, CTeamManager* teamManager, CAnimationStore* animationManager,
                           CPlayerShove* playerShove, IMatchCamera* camera, CAIManager* aiManager)
{
    // The pointers are copied as they come, null included, so a match without a camera leaves
    // m_pCamera null.
    m_pDevice = device;
    m_pInputManager = inputManager;
    m_pVectorHelper = vectorHelper;
    m_pFootBall = football;
    m_pTeamManager = teamManager;
    m_pAnimationManager = animationManager;
    m_pPlayerShove = playerShove;
    m_pCamera = camera;
    m_pAIManager = aiManager;
}

int CAIBase::Random(int n) const { return MatchRandom(m_pDevice ? m_pDevice->GetRandom() : nullptr, n); }

int CAIBase::Random(int a, int b) const
{
    return MatchRandom(m_pDevice ? m_pDevice->GetRandom() : nullptr, a, b);
}

IMatchLink* CAIBase::MatchLink() const { return m_pDevice ? m_pDevice->GetMatchLink() : nullptr; }
