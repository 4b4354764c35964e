#include "engine/FileStream.h"

#include "engine/MemoryStream.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

const char* const saveFileNames[5] = {
    "gvb_replay.rec", "gvb_matchhistory.rec", "gvb_gvbsav.sav", "gvb_profile.sav", "gvb_trophy.sav",
};

CFileStream::CFileStream()
{
    m_pBuffer = new CMemoryStream(1);
}

CFileStream::~CFileStream()
{
    Close();
    delete m_pBuffer;
}

bool CFileStream::IsSaveFileName(const char* path)
{
    if (!path)
        return false;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    for (const char* save : saveFileNames) {
        if (strcasecmp(name, save) == 0)
            return true;
    }
    return false;
}

bool CFileStream::isSaveFile(const char* path)
{
    if (IsSaveFileName(path))
        m_bIsSaveFile = true;
    return m_bIsSaveFile;
}

int CFileStream::Open(const char* path, int flags)
{
    if (!path)
        return 0;
    m_nFlags = flags;
    m_Path = path;

    // Reopening an open stream works from the memory image, earlier writes included.
    if (m_bOpened) {
        m_pBuffer->SetPosition(0);
        return 1;
    }

    if (IsSaveFileName(path) && (flags & FILE_OPEN_CREATE)) {
        // The previous save stays on disk until the new image replaces it at Close; here
        // we only make sure the file can be created. Nothing is read.
        if (!CRawFile::EnsureFile(path))
            return 0;
        m_bOpened = true;
        m_bCreatePending = true;
        isSaveFile(path);
        return 1;
    }

    if (!m_RawFile.Open(path, flags))
        return 0;
    m_bOpened = true;
    if (!isSaveFile(path))
        return 1;

    // A save file is read whole into the image, which only grows: a larger reserve keeps
    // its size.
    int32_t length = m_RawFile.GetLength();
    if (length > m_pBuffer->GetLength() && !m_pBuffer->SetLength(length))
        length = 0;
    m_RawFile.Seek(0, 0);
    // Read in pieces and stored through the image's writes, which skip zeros bound for blocks
    // never written: a save is mostly zeros, and its image then takes memory only for the blocks
    // that hold something. What the file does not give reads as zeros.
    constexpr int32_t kPiece = 65536;
    std::vector<char> piece(length > 0 ? size_t(kPiece) : 0);
    m_pBuffer->SetPosition(0);
    bool reading = true;
    for (int32_t at = 0; at < length;) {
        const int32_t want = length - at < kPiece ? length - at : kPiece;
        const int32_t got = reading ? m_RawFile.Read(piece.data(), want) : 0;
        if (got < want) {
            std::memset(piece.data() + got, 0, static_cast<size_t>(want - got));
            reading = false;
        }
        m_pBuffer->Write(piece.data(), want);
        at += want;
    }
    m_pBuffer->SetPosition(0);
    m_RawFile.Close();
    return 1;
}

int CFileStream::OpenNewDB(const char* path, int flags)
{
    m_nFlags = flags;
    if (!m_RawFile.OpenNewDB(path, flags))
        return 0;
    m_bOpened = true;
    return 1;
}

int CFileStream::WriteImage()
{
    if (m_Path.empty())
        return 1;
    int32_t length = m_pBuffer->GetLength();
    if (length <= 1 && !m_bCreatePending)
        return 1;
    // An image of one byte is the initial buffer: nothing was buffered.
    const void* data = length > 1 ? m_pBuffer->GetBuffer() : nullptr;
    if (!CRawFile::ReplaceFile(m_Path.c_str(), data, length > 1 ? length : 0, &m_pBuffer->GetWrittenBlocks())) {
        GV_LOG_ERROR("[CFileStream] cannot write %s: the save file was not replaced", m_Path.c_str());
        return 0;
    }
    m_bCreatePending = false;
    return 1;
}

int CFileStream::Close()
{
    m_bOpened = false;
    m_RawFile.Close();
    int ok = WriteImage();
    m_bCreatePending = false;
    // Written once: closing again (the destructor after an explicit Close) writes nothing more,
    // while an image that could not be written is tried again.
    if (ok)
        m_Path.clear();
    return ok;
}

const char* CFileStream::GetImage() const
{
    return m_pBuffer->GetBuffer();
}

const std::vector<uint8_t>& CFileStream::GetWrittenBlocks() const
{
    return m_pBuffer->GetWrittenBlocks();
}

int CFileStream::FlushBuffer()
{
    return WriteImage();
}

int CFileStream::RequestMemory(int32_t size)
{
    if (m_pBuffer->GetLength() >= size)
        return 1;
    return m_pBuffer->SetLength(size);
}

int32_t CFileStream::GetLength()
{
    return m_bIsSaveFile ? m_pBuffer->GetLength() : m_RawFile.GetLength();
}

int32_t CFileStream::GetPosition()
{
    return m_bIsSaveFile ? m_pBuffer->GetPosition() : m_RawFile.GetPosition();
}

int32_t CFileStream::SetPosition(int32_t offset)
{
    return m_bIsSaveFile ? m_pBuffer->SetPosition(offset) : m_RawFile.Seek(offset, 0);
}

int32_t CFileStream::Skip(int32_t count)
{
    return m_bIsSaveFile ? m_pBuffer->Skip(count) : m_RawFile.Seek(count, 1);
}

int32_t CFileStream::Read(void* dst, int32_t count)
{
    if (m_bIsSaveFile)
        return m_pBuffer->Read(dst, count);
    if (!dst || count <= 0)
        return 0;
    int32_t got = m_RawFile.Read(dst, count);
    if (got < count)
        std::memset(static_cast<char*>(dst) + got, 0, static_cast<size_t>(count - got));
    return got;
}

int32_t CFileStream::Write(const void* src, int32_t count)
{
    return m_bIsSaveFile ? m_pBuffer->Write(src, count) : m_RawFile.Write(src, count);
}
