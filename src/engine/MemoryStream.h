#pragma once
#include "engine/Stream.h"

#include <cstdint>
#include <vector>

// CMemoryStream: a stream over bytes in memory: a resource loaded whole by name, a caller's
// buffer, or a growing buffer being written. The buffer grows exactly to the highest byte
// written. Owned by its creator; it frees the buffer it owns when closed or destroyed.
//
// The part a growth adds is zeros that are not touched until something other than zeros is
// written there: the stream keeps, for each block of CRawFile::kSparseBlock bytes, whether it
// was written, reads a block never written as zeros without looking at it, and skips writes of
// zeros to it. A large image that is mostly zeros (a save) then takes memory only for the
// blocks that hold something.
class CMemoryStream : public CStream {
public:
    // A stream over a caller's buffer; the caller keeps ownership. Growth makes an owned copy.
    CMemoryStream(void* buffer, int32_t length);
    // An owned, zero-filled buffer of the given size.
    explicit CMemoryStream(int32_t size);
    // The resource with that name, read whole from the packs or, failing that, from disk.
    // Length 0 when nothing was found.
    explicit CMemoryStream(const char* name);
    ~CMemoryStream() override;

    int32_t GetLength() override { return m_nLength; }
    int32_t GetPosition() override { return m_nPosition; }
    // Positions are not checked here; reads and writes outside the buffer are.
    int32_t SetPosition(int32_t offset) override;
    int32_t Skip(int32_t count) override;
    bool IsReadOnly() override { return false; }
    int32_t Read(void* dst, int32_t count) override;
    int32_t Write(const void* src, int32_t count) override;
    int Close() override;

    // Grows the buffer to exactly n bytes, keeping its contents, and rewinds. 0 on no memory.
    int SetLength(int32_t n);
    // Makes room for n bytes at the cursor. false when that is impossible.
    bool CheckSpace(int32_t n);

    // For reading whole; writes go through Write, which keeps the written blocks.
    char* GetBuffer() { return m_pBuffer; }
    // One flag a block of CRawFile::kSparseBlock bytes: 0 where the block holds only zeros
    // because nothing was written to it since the growth that added it.
    const std::vector<uint8_t>& GetWrittenBlocks() const { return m_Written; }
    // Hands the buffer to the caller, who frees it with delete[]; the stream is left empty.
    // Null when the stream does not own its buffer.
    char* ReleaseBuffer();

private:
    bool Grow(int32_t size);
    // Every block of the buffer marked written (a buffer read or handed over whole).
    void MarkAllWritten();

    // Initialised here as well: streams also live on the stack.
    char* m_pBuffer = nullptr;
    int32_t m_nPosition = 0;
    int32_t m_nLength = 0;
    bool m_bOwnsBuffer = false;
    std::vector<uint8_t> m_Written;
    // Blocks not written yet; with none, reads and writes copy straight.
    int32_t m_nUnwritten = 0;
};
