#include "match/AIManager.h"

#include "match/Device.h"

CAIManager::CAIManager()
{
}

CAIManager::~CAIManager()
{
    delete m_pDevice;
}

int CAIManager::InitializeAIManagerByStep(CM3DDevice2*)
{
    if (m_nSetupStep == 0)
        m_pDevice = new CDevice();
    if (m_nSetupStep < 10)
        ++m_nSetupStep;
    if (m_nSetupStep < 10)
        return int(0x80004005);
    m_nReady = 1;
    return 0;
}

int CAIManager::GetCvCUpdateRatio()
{
    static const int kRatio[4] = {1, 2, 4, 8};
    if (!m_pDevice || m_pDevice->m_NewMatchInfo.participationMode != 2)
        m_nSpeedIndex = 0;
    return kRatio[m_nSpeedIndex & 3];
}

void CAIManager::SetCvCUpdateRatio(int ratio)
{
    for (int i = 0; i < 4; ++i) {
        if ((1 << i) == ratio)
            m_nSpeedIndex = i;
    }
}

void CAIManager::SetPaused(unsigned char paused, int device)
{
    m_bPaused = paused;
    m_nPausingDevice = device;
}
