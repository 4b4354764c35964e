#pragma once
// The WAV files of the game's Sound folder: RIFF, PCM, signed 16-bit, 22050 Hz, mono for effects
// and voices, stereo for music. The reader takes what espeak-ng writes (its streamed header may
// give unknown lengths) and checks every size against the bytes it really has.

#include <cstdint>
#include <vector>

namespace snd {

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate);

struct WavData {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;   // interleaved
};

// PCM 16-bit only; false for anything else or a damaged file.
bool DecodeWav(const std::vector<uint8_t>& bytes, WavData* out);

} // namespace snd
