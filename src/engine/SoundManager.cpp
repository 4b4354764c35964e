#include "engine/SoundManager.h"

namespace {
unsigned Clamp99(unsigned v)
{
    return v > 99 ? 99 : v;
}
} // namespace

CSoundManager::CSoundManager()
    : m_nCurrentMusic(-1)
{
}

CSoundManager::~CSoundManager()
{
}

int CSoundManager::SoundInitializeByStep()
{
    ++m_nLoadStep;
    return m_nLoadStep == 5 ? 1 : 0;
}

void CSoundManager::SetVolume(unsigned v)
{
    if (m_bPaused)
        return;
    m_nMusicVolume = m_nSfxVolume = m_nVoiceVolume = Clamp99(v);
}

void CSoundManager::SetMusicVolume(unsigned v, int)
{
    m_nMusicVolume = Clamp99(v);
}

void CSoundManager::SetSfxVolume(unsigned v)
{
    m_nSfxVolume = Clamp99(v);
}

void CSoundManager::SetVoiceVolume(unsigned v)
{
    m_nVoiceVolume = Clamp99(v);
}

void CSoundManager::Pause(int)
{
    m_bPaused = true;
}

void CSoundManager::Resume(int)
{
    m_bPaused = false;
}

void CSoundManager::PlayMusic(unsigned number, bool)
{
    if (number <= 3 && m_nMusicVolume != 0)
        m_nCurrentMusic = int(number);
}
