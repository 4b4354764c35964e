#pragma once
#include <cstdint>

// LZMA blocks of resource-pack records (method 2): a filter byte (0, or 1 for an x86
// branch-converted payload, which is not undone), the five LZMA property bytes, the unpacked
// size as 64-bit little-endian, then the raw LZMA stream.
enum {
    LZMA_RAM_FILTER_OFFSET = 0,
    LZMA_RAM_PROPS_OFFSET = 1,
    LZMA_RAM_PROPS_SIZE = 5,
    LZMA_RAM_SIZE_OFFSET = 6,
    LZMA_RAM_HEADER_SIZE = 14,
};

// Decodes a block into out, at most outCapacity bytes; the stream ends at its end marker or
// when out is full. 0 on success with *outSize the bytes produced; 1 on any error (bad header,
// corrupt or truncated stream), in which case out holds nothing usable.
int LzmaRamDecompress(const void* in, uint32_t inSize, void* out, uint32_t outCapacity, uint32_t* outSize);
// Reads the block's unpacked size. 1 when the block is too short or the size needs more than
// 32 bits.
int LzmaRamGetUncompressedSize(const void* in, uint32_t inSize, uint32_t* size);
