#include "engine/MemoryStream.h"

#include "engine/RawFile.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "platform/Log.h"
#include "platform/alloc/Alloc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kBlock = CRawFile::kSparseBlock;

int32_t BlockCount(int32_t length)
{
    return length > 0 ? (length - 1) / kBlock + 1 : 0;
}

bool AllZero(const char* p, size_t n)
{
    return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

} // namespace

CMemoryStream::CMemoryStream(void* buffer, int32_t length)
{
    if (buffer && length > 0) {
        m_pBuffer = static_cast<char*>(buffer);
        m_nLength = length;
        MarkAllWritten();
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
        // The record is checked as it is unpacked: a damaged one is named with its pack.
        char* data = new (std::nothrow) char[size];
        const bool room = data != nullptr;
        const int result = room ? pack->ReadRecord(entry, data, static_cast<uint32_t>(size)) : RES_ERR_CAPACITY;
        if (result == RES_OK) {
            m_pBuffer = data;
            m_nLength = size;
            m_bOwnsBuffer = true;
            MarkAllWritten();
        } else {
            delete[] data;
            GV_LOG_ERROR("[CMemoryStream] %s in %s cannot be used: %s", name, pack->GetPath().c_str(),
                         room ? CResFile::DescribeResult(result) : "there is no memory for it");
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
    MarkAllWritten();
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
    if (n > 0 && m_nUnwritten == 0) {
        std::memcpy(dst, m_pBuffer + m_nPosition, static_cast<size_t>(n));
    } else {
        char* out = static_cast<char*>(dst);
        for (int32_t at = m_nPosition, end = m_nPosition + n; at < end;) {
            const int32_t block = at / kBlock;
            const int32_t piece = int32_t(std::min<int64_t>(end, (int64_t(block) + 1) * kBlock) - at);
            if (m_Written[size_t(block)])
                std::memcpy(out, m_pBuffer + at, static_cast<size_t>(piece));
            else
                std::memset(out, 0, static_cast<size_t>(piece));
            out += piece;
            at += piece;
        }
    }
    if (n > 0)
        m_nPosition += n;
    if (n < count)
        std::memset(static_cast<char*>(dst) + n, 0, static_cast<size_t>(count - n));
    return n;
}

int32_t CMemoryStream::Write(const void* src, int32_t count)
{
    if (!src || count <= 0 || !CheckSpace(count))
        return 0;
    if (m_nUnwritten == 0) {
        std::memcpy(m_pBuffer + m_nPosition, src, static_cast<size_t>(count));
    } else {
        const char* in = static_cast<const char*>(src);
        for (int32_t at = m_nPosition, end = m_nPosition + count; at < end;) {
            const int32_t block = at / kBlock;
            const int32_t piece = int32_t(std::min<int64_t>(end, (int64_t(block) + 1) * kBlock) - at);
            uint8_t& written = m_Written[size_t(block)];
            // Zeros written to a block never written leave it as it is: zeros, untouched.
            if (written || !AllZero(in, size_t(piece))) {
                if (!written) {
                    written = 1;
                    --m_nUnwritten;
                }
                std::memcpy(m_pBuffer + at, in, static_cast<size_t>(piece));
            }
            in += piece;
            at += piece;
        }
    }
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
    m_Written.clear();
    m_nUnwritten = 0;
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
    m_Written.clear();
    m_nUnwritten = 0;
    return buffer;
}

void CMemoryStream::MarkAllWritten()
{
    m_Written.assign(size_t(BlockCount(m_nLength)), 1);
    m_nUnwritten = 0;
}

// Exact growth: a stream that will be written far is given its size in advance instead. The new
// part reads as zeros (a save image reserved ahead of its file, a write past the end); it comes
// zero from the system and only the written blocks are copied over, so nothing touches the rest.
bool CMemoryStream::Grow(int32_t size)
{
    char* grown = static_cast<char*>(gvalloc::AllocateZeroed(static_cast<size_t>(size)));
    if (!grown)
        return false;
    int32_t kept = m_pBuffer && m_nLength > 0 ? m_nLength : 0;
    if (kept > 0 && m_nUnwritten == 0) {
        std::memcpy(grown, m_pBuffer, static_cast<size_t>(kept));
    } else if (kept > 0) {
        for (int32_t block = 0; block < BlockCount(kept); ++block) {
            if (m_Written[size_t(block)]) {
                const int32_t at = block * kBlock;
                std::memcpy(grown + at, m_pBuffer + at, static_cast<size_t>(std::min(kept - at, kBlock)));
            }
        }
    }
    if (m_bOwnsBuffer)
        delete[] m_pBuffer;
    m_pBuffer = grown;
    m_nLength = size;
    m_bOwnsBuffer = true;
    // The last block kept may grow into the new part, which is zeros: its flag holds for it.
    const int32_t blocks = BlockCount(size);
    m_nUnwritten += blocks - int32_t(m_Written.size());
    m_Written.resize(size_t(blocks), 0);
    return true;
}
