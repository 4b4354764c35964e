#include "platform/PlatformEvent.h"

void LandscapeToRaw(int x, int y, int& rawX, int& rawY)
{
    if (x < 0)
        x = 0;
    else if (x > kLandscapeWidth - 1)
        x = kLandscapeWidth - 1;
    if (y < 0)
        y = 0;
    else if (y > kLandscapeHeight - 1)
        y = kLandscapeHeight - 1;
    rawY = x;
    rawX = kLandscapeHeight - y;
}

int CFingerIndexMap::Acquire(std::int64_t id)
{
    int found = Find(id);
    if (found >= 0)
        return found;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!m_used[i]) {
            m_used[i] = true;
            m_ids[i] = id;
            return i + 1;
        }
    }
    return -1;
}

int CFingerIndexMap::Find(std::int64_t id) const
{
    for (int i = 0; i < kMaxFingers; ++i) {
        if (m_used[i] && m_ids[i] == id)
            return i + 1;
    }
    return -1;
}

int CFingerIndexMap::Release(std::int64_t id)
{
    int index = Find(id);
    if (index > 0)
        m_used[index - 1] = false;
    return index;
}

CFocusTracker::CFocusTracker()
    : m_focused(true)
    , m_minimised(false)
{
}

int CFocusTracker::Change(bool wasActive) const
{
    if (wasActive == IsActive())
        return 0;
    return IsActive() ? 1 : -1;
}

int CFocusTracker::OnInputFocus(bool focused)
{
    bool was = IsActive();
    m_focused = focused;
    return Change(was);
}

int CFocusTracker::OnMinimised(bool minimised)
{
    bool was = IsActive();
    m_minimised = minimised;
    return Change(was);
}
