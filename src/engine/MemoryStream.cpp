#include "engine/MemoryStream.h"

#include "engine/RawFile.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>
#include <new>

CMemoryStream::CMemoryStream(void* buffer, int32_t length)
{
    if (buffer && length > 0) {
        m_pBuffer = static_cast<char*>(buffer);
        m_nLength = length;
    }
}

CMemoryStream::CMemoryStream(int32_t size)
{
    if (size > 0)
        Grow(size);
}

CMemoryStream::CMemoryStream(const char* name)
{
    if (!name)
        return;

    const CResFile::TableEntry* entry = nullptr;
    CResFile* pack = nullptr;
    int size = 0;
    if (CResourceManager* game = GetResourceManager())
        game->FindRecord(name, &entry, &pack, size, 2);
    if (size == 0) {
        if (CResourceManager* online = GetOnlineResourceManager())
            online->FindRecord(name, &entry, &pack, size, 3);
    }

    if (size > 0 && entry && pack) {
        char* data = new (std::nothrow) char[size];
        if (data && pack->ReadRecord(entry, data, static_cast<uint32_t>(size)) == 0) {
            m_pBuffer = data;
            m_nLength = size;
            m_bOwnsBuffer = true;
        } else {
            delete[] data;
            GV_LOG_ERROR("[CMemoryStream] cannot unpack %s: its packed record is damaged or too large", name);
        }
        return;
    }

    // Not in any pack: the name is a disk file. Read through the raw file so that a save
    // file read this way is not written back.
    CRawFile file;
    if (!file.Open(name, 1))
        return;
    int32_t length = file.GetLength();
    if (length <= 0)
        return;
    char* data = new (std::nothrow) char[length];
    if (!data)
        return;
    int32_t got = file.Read(data, length);
    m_pBuffer = data;
    m_nLength = got;
    m_bOwnsBuffer = true;
}

CMemoryStream::~CMemoryStream()
{
    Close();
}

int32_t CMemoryStream::SetPosition(int32_t offset)
{
    m_nPosition = offset;
    return 1;
}

int32_t CMemoryStream::Skip(int32_t count)
{
    m_nPosition += count;
    return 1;
}

int32_t CMemoryStream::Read(void* dst, int32_t count)
{
    if (!dst || count <= 0)
        return 0;
    int32_t available = 0;
    if (m_nPosition >= 0 && m_nPosition < m_nLength)
        available = m_nLength - m_nPosition;
    int32_t n = count < available ? count : available;
    if (n > 0) {
        std::memcpy(dst, m_pBuffer + m_nPosition, static_cast<size_t>(n));
        m_nPosition += n;
    }
    if (n < count)
        std::memset(static_cast<char*>(dst) + n, 0, static_cast<size_t>(count - n));
    return n;
}

int32_t CMemoryStream::Write(const void* src, int32_t count)
{
    if (!src || count <= 0 || !CheckSpace(count))
        return 0;
    std::memcpy(m_pBuffer + m_nPosition, src, static_cast<size_t>(count));
    m_nPosition += count;
    return count;
}

int CMemoryStream::Close()
{
    if (m_bOwnsBuffer)
        delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_nLength = 0;
    m_nPosition = 0;
    m_bOwnsBuffer = false;
    return 1;
}

int CMemoryStream::SetLength(int32_t n)
{
    if (n <= m_nLength)
        return 1;
    if (!Grow(n))
        return 0;
    m_nPosition = 0;
    return 1;
}

bool CMemoryStream::CheckSpace(int32_t n)
{
    if (n < 0 || m_nPosition < 0)
        return false;
    int64_t end = static_cast<int64_t>(m_nPosition) + n;
    if (end > INT32_MAX)
        return false;
    if (end <= m_nLength)
        return true;
    return Grow(static_cast<int32_t>(end));
}

char* CMemoryStream::ReleaseBuffer()
{
    if (!m_bOwnsBuffer)
        return nullptr;
    char* buffer = m_pBuffer;
    m_pBuffer = nullptr;
    m_nLength = 0;
    m_nPosition = 0;
    m_bOwnsBuffer = false;
    return buffer;
}

// Exact growth: a stream that will be written far is given its size in advance instead. The new
// part reads as zeros (a save image reserved ahead of its file, a write past the end).
bool CMemoryStream::Grow(int32_t size)
{
    char* grown = new (std::nothrow) char[size];
    if (!grown)
        return false;
    int32_t kept = m_pBuffer && m_nLength > 0 ? m_nLength : 0;
    if (kept > 0)
        std::memcpy(grown, m_pBuffer, static_cast<size_t>(kept));
    std::memset(grown + kept, 0, static_cast<size_t>(size - kept));
    if (m_bOwnsBuffer)
        delete[] m_pBuffer;
    m_pBuffer = grown;
    m_nLength = size;
    m_bOwnsBuffer = true;
    return true;
}
