#pragma once
#include <cstdint>

// CStream: the one byte-stream interface of the program. Every resource is read and every save
// file written through it, with the byte order stated at each call. Streams are owned by whoever
// creates them; CMemoryStream keeps its bytes in memory, CFileStream over a disk file.
class CStream {
public:
    virtual ~CStream() {}

    virtual int32_t GetLength() = 0;
    virtual int32_t GetPosition() = 0;
    virtual int32_t SetPosition(int32_t offset) = 0;
    virtual int32_t Skip(int32_t count) = 0;
    virtual bool IsReadOnly() = 0;

    // Returns the bytes read; bytes that were not available are stored as zero.
    virtual int32_t Read(void* dst, int32_t count) = 0;
    // Typed reads assemble the bytes that Read gives, so a short read yields zero bytes.
    virtual int8_t ReadByte();
    virtual uint8_t ReadUByte();
    virtual int16_t ReadShortLE();
    virtual uint16_t ReadUShortLE();
    virtual int32_t ReadIntLE();
    virtual uint32_t ReadUIntLE();
    virtual int16_t ReadShortBE();
    virtual uint16_t ReadUShortBE();
    virtual int32_t ReadIntBE();
    virtual uint32_t ReadUIntBE();

    virtual int32_t Write(const void* src, int32_t count) = 0;
    // Each writes the low 8, 16 or 32 bits of the value; returns the bytes written.
    virtual int32_t WriteByte(int value);
    virtual int32_t WriteShortLE(int value);
    virtual int32_t WriteIntLE(int value);
    virtual int32_t WriteShortBE(int value);
    virtual int32_t WriteIntBE(int value);

    // 1 on success; 0 when buffered data could not be written back.
    virtual int Close() = 0;

    // Big-endian is the default byte order of the save records.
    int16_t ReadShort() { return ReadShortBE(); }
    int32_t ReadInt() { return ReadIntBE(); }
    int32_t WriteShort(int value) { return WriteShortBE(value); }
    int32_t WriteInt(int value) { return WriteIntBE(value); }
};
