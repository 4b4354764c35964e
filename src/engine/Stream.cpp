/*
 * Builds typed reads and writes in both byte orders on the stream's own Read and Write. Values are
 * put together and taken apart by shifts, so the result does not depend on the byte order of the
 * machine. The signed readers reinterpret the unsigned ones.
 */
#include "engine/Stream.h"

namespace {

uint32_t LoadLE(const uint8_t* b, int n)
{
    // Goes from the last byte to the first, so b[0] ends up lowest: 34 12 gives 0x1234.
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

uint32_t LoadBE(const uint8_t* b, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[i];
    return v;
}

} // namespace

int8_t CStream::ReadByte()
{
    return static_cast<int8_t>(ReadUByte());
}

uint8_t CStream::ReadUByte()
{
    // Zeroed first because Read's result is not looked at: a byte it leaves unfilled counts as 0,
    // and the caller gets no sign of it.
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

int16_t CStream::ReadShortLE()
{
    return static_cast<int16_t>(ReadUShortLE());
}

uint16_t CStream::ReadUShortLE()
{
    uint8_t b[2] = {};
    Read(b, 2);
    return static_cast<uint16_t>(LoadLE(b, 2));
}

int32_t CStream::ReadIntLE()
{
    return static_cast<int32_t>(ReadUIntLE());
}

uint32_t CStream::ReadUIntLE()
{
    uint8_t b[4] = {};
    Read(b, 4);
    return LoadLE(b, 4);
}

int16_t CStream::ReadShortBE()
{
    return static_cast<int16_t>(ReadUShortBE());
}

uint16_t CStream::ReadUShortBE()
{
    uint8_t b[2] = {};
    Read(b, 2);
    return static_cast<uint16_t>(LoadBE(b, 2));
}

int32_t CStream::ReadIntBE()
{
    return static_cast<int32_t>(ReadUIntBE());
}

uint32_t CStream::ReadUIntBE()
{
    uint8_t b[4] = {};
    Read(b, 4);
    return LoadBE(b, 4);
}

int32_t CStream::WriteByte(int value)
{
    uint8_t b = static_cast<uint8_t>(value);
    return Write(&b, 1);
}

int32_t CStream::WriteShortLE(int value)
{
    // Only the low 16 bits are kept: 70000 (0x11170) is written as 70 11 and reads back as 4464.
    uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return Write(b, 2);
}

int32_t CStream::WriteIntLE(int value)
{
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(b, 4);
}

int32_t CStream::WriteShortBE(int value)
{
    uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Write(b, 2);
}

int32_t CStream::WriteIntBE(int value)
{
    uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Write(b, 4);
}
