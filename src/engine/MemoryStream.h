#pragma once
#include "engine/Stream.h"

// CMemoryStream: a stream over bytes in memory: a resource loaded whole by name, a caller's
// buffer, or a growing buffer being written. The buffer grows exactly to the highest byte
// written. Owned by its creator; it frees the buffer it owns when closed or destroyed.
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

    char* GetBuffer() { return m_pBuffer; }
    // Hands the buffer to the caller, who frees it with delete[]; the stream is left empty.
    // Null when the stream does not own its buffer.
    char* ReleaseBuffer();

private:
    bool Grow(int32_t size);

    // Initialised here as well: streams also live on the stack.
    char* m_pBuffer = nullptr;
    int32_t m_nPosition = 0;
    int32_t m_nLength = 0;
    bool m_bOwnsBuffer = false;
};
