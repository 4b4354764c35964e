#include "engine/LzmaRam.h"

#include <cstdlib>
#include <lzma.h>

int LzmaRamGetUncompressedSize(const void* in, uint32_t inSize, uint32_t* size)
{
    if (!in || inSize < LZMA_RAM_HEADER_SIZE)
        return 1;
    const uint8_t* b = static_cast<const uint8_t*>(in) + LZMA_RAM_SIZE_OFFSET;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[i];
    if (v >> 32)
        return 1;
    if (size)
        *size = static_cast<uint32_t>(v);
    return 0;
}

int LzmaRamDecompress(const void* in, uint32_t inSize, void* out, uint32_t outCapacity, uint32_t* outSize)
{
    const uint8_t* block = static_cast<const uint8_t*>(in);
    if (!block || inSize <= LZMA_RAM_HEADER_SIZE - 1 || (!out && outCapacity))
        return 1;
    if (block[LZMA_RAM_FILTER_OFFSET] >= 2)
        return 1;

    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[0].options = nullptr;
    filters[1].id = LZMA_VLI_UNKNOWN;
    filters[1].options = nullptr;
    if (lzma_properties_decode(&filters[0], nullptr, block + LZMA_RAM_PROPS_OFFSET, LZMA_RAM_PROPS_SIZE) != LZMA_OK)
        return 1;
    // The output never exceeds outCapacity, so a larger window is never used: capping it keeps
    // a hostile dictionary size from claiming memory.
    lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
    uint32_t window = outCapacity > LZMA_DICT_SIZE_MIN ? outCapacity : LZMA_DICT_SIZE_MIN;
    if (options->dict_size > window)
        options->dict_size = window;

    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_ret ret = lzma_raw_decoder(&stream, filters);
    std::free(options);
    if (ret != LZMA_OK) {
        lzma_end(&stream);
        return 1;
    }
    stream.next_in = block + LZMA_RAM_HEADER_SIZE;
    stream.avail_in = inSize - LZMA_RAM_HEADER_SIZE;
    stream.next_out = static_cast<uint8_t*>(out);
    stream.avail_out = outCapacity;
    ret = lzma_code(&stream, LZMA_FINISH);
    // Success is an end marker or a full buffer; input that runs out first is a truncated
    // stream, not data.
    bool ok = ret == LZMA_STREAM_END || (ret == LZMA_OK && stream.avail_out == 0);
    uint32_t produced = outCapacity - static_cast<uint32_t>(stream.avail_out);
    lzma_end(&stream);
    if (!ok)
        return 1;
    if (outSize)
        *outSize = produced;
    return 0;
}
