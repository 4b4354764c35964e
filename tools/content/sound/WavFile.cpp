/*
 * Packs 16-bit samples into a RIFF/WAVE byte vector and unpacks one again. Both directions go byte
 * by byte, low byte first, so the result does not depend on the host's byte order. The writer
 * emits one fixed 44-byte header and then the samples; the reader walks the chunks and needs the
 * format chunk before the data chunk.
 */
#include "WavFile.h"

#include <cstring>

namespace snd {

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);                                   // PCM
    Put16(b, uint16_t(channels));
    Put32(b, uint32_t(rate));
    Put32(b, uint32_t(rate * channels * 2));      // bytes per second
    Put16(b, uint16_t(channels * 2));             // block align
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (int16_t s : samples)
        Put16(b, uint16_t(s));
    return b;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, WavData* out)
{
    const size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    if (n < 12 || std::memcmp(p, "RIFF", 4) || std::memcmp(p + 8, "WAVE", 4))
        return false;
    size_t at = 12;
    bool haveFormat = false;
    int channels = 0, rate = 0;
    while (at + 8 <= n) {
        const uint32_t size = Get32(p + at + 4);
        const size_t body = at + 8;
        if (!std::memcmp(p + at, "fmt ", 4)) {
            if (size < 16 || body + 16 > n)
                return false;
            if (Get16(p + body) != 1 || Get16(p + body + 14) != 16)
                return false;
            channels = Get16(p + body + 2);
            rate = int(Get32(p + body + 4));
            if (channels < 1 || channels > 2 || rate <= 0)
                return false;
            haveFormat = true;
        } else if (!std::memcmp(p + at, "data", 4)) {
            if (!haveFormat)
                return false;
            // A streamed header does not know the length: take what is there.
            size_t avail = n - body;
            if (size < avail)
                avail = size;
            // Drops a trailing partial frame: in stereo a frame is 4 bytes, so 10 available bytes
            // become 8. The format check has kept channels at 1 or 2, so the divisor is not zero.
            avail -= avail % size_t(2 * channels);
            out->channels = channels;
            out->rate = rate;
            out->samples.resize(avail / 2);
            for (size_t i = 0; i < avail / 2; ++i)
                out->samples[i] = int16_t(Get16(p + body + 2 * i));
            return true;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        const size_t next = body + size_t(size) + (size & 1);
        if (next <= at || next > n)
            return false;
        at = next;
    }
    return false;
}

} // namespace snd
