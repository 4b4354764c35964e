#include "match/view/AnimationManager.h"

CAnimationManager::CAnimationManager() : m_nLastHighlightState(-1) {}

CAnimationManager::~CAnimationManager() {}

void CAnimationManager::StorageReplayInfo()
{
    m_nWritePos = (m_nWritePos + 1) % kReplayFrames;
    if (m_nStored < kReplayFrames)
        ++m_nStored;
}

void CAnimationManager::StartReplay()
{
    m_bReplaying = true;
    m_nCursorLeft = m_nStored;
}

void CAnimationManager::ForwardReplayCursor()
{
    if (m_nCursorLeft > 0)
        --m_nCursorLeft;
}
