/*
 * Holds the tracks of one animation, deletes them with the set and passes each time on to them in
 * the order added. The stored period changes only in UpdateAnimationState, so that has to run
 * after the last track has its keys.
 */
#include "engine/m3d/M3DXAnimationSet.h"

#include "engine/m3d/M3DXKeyFrameInterpolator.h"

#include <cstring>

CM3DXAnimationSet::CM3DXAnimationSet(const char* name)
{
    SetName(name);
}

CM3DXAnimationSet::~CM3DXAnimationSet()
{
    for (CM3DXKeyFrameInterpolator_Matrix* t : m_Tracks) delete t;
}

void CM3DXAnimationSet::AddInterpolator(CM3DXKeyFrameInterpolator_Matrix* track)
{
    if (track) m_Tracks.push_back(track);
}

CM3DXKeyFrameInterpolator_Matrix* CM3DXAnimationSet::GetInterpolatorByIndex(int i) const
{
    return i >= 0 && i < int(m_Tracks.size()) ? m_Tracks[i] : nullptr;
}

void CM3DXAnimationSet::SetTime(int time)
{
    for (CM3DXKeyFrameInterpolator_Matrix* t : m_Tracks) t->SetTime(time);
}

int CM3DXAnimationSet::GetPeriod() const
{
    int period = 0;
    for (const CM3DXKeyFrameInterpolator_Matrix* t : m_Tracks)
        if (t->GetPeriod() > period) period = t->GetPeriod();
    return period;
}

void CM3DXAnimationSet::SetName(const char* name)
{
    // Clearing all 64 bytes and copying at most 63 keeps the name terminated; null gives an empty
    // name.
    std::memset(m_szName, 0, sizeof m_szName);
    if (name) std::strncpy(m_szName, name, kNameSize - 1);
}
