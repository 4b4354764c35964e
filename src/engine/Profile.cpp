/*
 * Keeps a begin and an end time for each named section, in the order the names were first begun.
 */
#include "engine/Profile.h"

#include "platform/Clock.h"

#include <cstring>

unsigned GetMTime()
{
    return GetMonotonicMs();
}

void CProfile::Begin(const char* name)
{
    for (int i = 0; i < m_nCount; ++i) {
        // Names are stored cut to 255 characters, so only that many are compared.
        if (!std::strncmp(m_Sections[i].name, name, kNameSize - 1))
            return;
    }
    if (m_nCount >= kMaxSections)
        return;
    Section& s = m_Sections[m_nCount++];
    std::strncpy(s.name, name, kNameSize - 1);
    s.name[kNameSize - 1] = 0;
    s.begin = int(GetMTime());
    // A section not yet ended shows a length of 0.
    s.end = s.begin;
}

void CProfile::End(const char* name)
{
    int now = int(GetMTime());
    for (int i = 0; i < m_nCount; ++i) {
        if (!std::strncmp(m_Sections[i].name, name, kNameSize - 1))
            m_Sections[i].end = now;
    }
}
