/*
 * Moves unsigned values to and from a bit stream and swaps byte order. 16-bit packing goes through
 * the 32-bit routines, and the order conversions test the machine's byte order at each call.
 */
#include "link/net/BitPack.h"

#include <cstring>

namespace BitPack {

// Only one bits are written, so Pack(5, 3, buffer, 6) sets bit value 0x02 in byte 0 and 0x80 in
// byte 1.
void Pack(uint32_t value, int bits, char* buffer, int pos)
{
    for (int i = bits - 1; i >= 0; --i, ++pos)
        if ((value >> i) & 1u)
            buffer[pos >> 3] = char(uint8_t(buffer[pos >> 3]) | (0x80u >> (pos & 7)));
}

void Pack(uint16_t value, int bits, char* buffer, int pos) { Pack(uint32_t(value), bits, buffer, pos); }

void Unpack(uint32_t& value, int bits, const char* buffer, int pos)
{
    uint32_t out = 0;
    for (int i = 0; i < bits; ++i, ++pos)
        out = (out << 1) | ((uint8_t(buffer[pos >> 3]) >> (7 - (pos & 7))) & 1u);
    value = out;
}

void Unpack(uint16_t& value, int bits, const char* buffer, int pos)
{
    uint32_t wide = 0;
    Unpack(wide, bits, buffer, pos);
    value = uint16_t(wide);
}

bool IsPlatformLittleEndian()
{
    const uint16_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

uint32_t ReverseBytes(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint16_t ReverseBytes(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

uint32_t HostToNetworkOrder(uint32_t v) { return IsPlatformLittleEndian() ? ReverseBytes(v) : v; }
uint16_t HostToNetworkOrder(uint16_t v) { return IsPlatformLittleEndian() ? ReverseBytes(v) : v; }
// Swapping the bytes twice restores the value, so the same conversion serves both directions.
uint32_t NetworkToHostOrder(uint32_t v) { return HostToNetworkOrder(v); }
uint16_t NetworkToHostOrder(uint16_t v) { return HostToNetworkOrder(v); }

} // namespace BitPack
