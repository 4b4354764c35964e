#pragma once
#include "engine/RawFile.h"
#include "engine/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

class CMemoryStream;

// CFileStream: a stream over a disk file. The program's five save files are held whole in a
// memory image from the moment they are opened and written back whole by FlushBuffer and Close
// (by replacing the file, so that a failed write never loses the previous save); every other
// file is read and written on disk directly. Owned by whoever opens it (the tournament, the
// replay store, the match history, the pack reader).
class CFileStream : public CStream {
public:
    CFileStream();
    ~CFileStream() override;

    // flags: FILE_OPEN_*. 1 on success, 0 when the file cannot be opened.
    int Open(const char* path, int flags);
    // Opens the disk file directly: no save-file buffering, the path is not kept.
    int OpenNewDB(const char* path, int flags);
    // Writes a buffered image back to disk (when it holds anything); 1 on success, 0 when
    // the write failed. Close leaves the stream closed, FlushBuffer keeps it open.
    int Close() override;
    int FlushBuffer();
    // Grows the memory image to size bytes in advance. 0 on no memory.
    int RequestMemory(int32_t size);
    // Marks the stream as a save file when the path names one; returns the mark.
    bool isSaveFile(const char* path);
    // Whether the last part of path is one of the save-file names (case ignored).
    static bool IsSaveFileName(const char* path);

    int32_t GetLength() override;
    int32_t GetPosition() override;
    int32_t SetPosition(int32_t offset) override;
    int32_t Skip(int32_t count) override;
    bool IsReadOnly() override { return m_nFlags == FILE_OPEN_READ; }
    int32_t Read(void* dst, int32_t count) override;
    int32_t Write(const void* src, int32_t count) override;

    bool IsOpen() const { return m_bOpened; }
    // The memory image of a save file (GetLength bytes), and which of its blocks were written
    // (see CMemoryStream::GetWrittenBlocks; for CRawFile::ReplaceFile).
    const char* GetImage() const;
    const std::vector<uint8_t>& GetWrittenBlocks() const;

private:
    int WriteImage();

    CRawFile m_RawFile;
    int m_nFlags = 0;
    CMemoryStream* m_pBuffer = nullptr;
    bool m_bIsSaveFile = false;
    std::string m_Path;
    bool m_bOpened = false;
    // A save file opened for creation whose image stays empty is written as an empty file.
    bool m_bCreatePending = false;
};

// The save files, kept whole in memory while open.
extern const char* const saveFileNames[5];
