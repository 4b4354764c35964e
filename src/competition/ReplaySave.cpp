#include "competition/ReplaySave.h"

CReplaySave::CReplaySave(const char* name)
    : m_strName(name ? name : "")
{
}

CReplaySave::~CReplaySave()
{
    m_Stream.Close();
}

void CReplaySave::SaveStartUpCheck(const char* applicationPath)
{
    std::string upload = std::string(applicationPath ? applicationPath : "") + "REPLAY_UPLOAD.REC";
    if (m_UploadStream.Open(upload.c_str(), FILE_OPEN_READ)) {
        m_UploadStream.Close();
    } else if (m_UploadStream.Open(upload.c_str(), FILE_OPEN_CREATE)) {
        m_UploadStream.WriteIntLE(0);
        m_UploadStream.Close();
    }
    if (!m_Stream.Open(m_strName.c_str(), FILE_OPEN_READ) && m_Stream.Open(m_strName.c_str(), FILE_OPEN_CREATE))
        m_Stream.WriteIntLE(0); // empty slot map
}
