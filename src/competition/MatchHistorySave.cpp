#include "competition/MatchHistorySave.h"

CMatchHistorySave::CMatchHistorySave(const char* name)
    : m_strName(name ? name : "")
{
}

int CMatchHistorySave::SaveStartUpCheck()
{
    if (m_Stream.Open(m_strName.c_str(), FILE_OPEN_READ)) {
        m_Stream.Close();
        return 0;
    }
    if (!m_Stream.Open(m_strName.c_str(), FILE_OPEN_CREATE))
        return 1;
    m_Stream.WriteIntLE(0); // empty slot map
    m_Stream.Close();
    return 0;
}
