#pragma once
// Spoken lines: the commentator's phrases, the stadium calls and the player-name calls, spoken
// by espeak-ng at build time. Lines run in parallel, several espeak-ng processes at a time, and
// each line's raw recording is kept in a cache folder keyed by everything that shapes it (the
// espeak-ng version, the voice settings and the words), so a later run speaks only what changed.
// espeak-ng gives the same samples for the same key, so the result is deterministic; the
// processing after it (trim, tone, level) runs every time.

#include "Synth.h"

#include <string>
#include <vector>

namespace snd {

struct SpeechLine {
    std::string words;
    int speed = 165;      // words per minute
    int pitch = 45;       // espeak-ng 0..99
    int amplitude = 120;  // espeak-ng 0..200
};

class SpeechRenderer {
public:
    // cacheDir may be empty: then nothing is kept between runs.
    explicit SpeechRenderer(const std::string& cacheDir);

    // False with a message when espeak-ng cannot be run.
    bool Start(std::string* error);
    // Speaks every line; out[i] gets line i, mono at 22050 Hz, processed for the game. False
    // with a message naming the first line that failed.
    bool Render(const std::vector<SpeechLine>& lines, std::vector<Buffer>& out, std::string* error);

    int GetSpokenCount() const { return m_nSpoken; }
    int GetCachedCount() const { return m_nCached; }

private:
    bool SpeakOne(const SpeechLine& line, std::vector<uint8_t>& wav, bool* fromCache, std::string* error);
    std::vector<std::string> Arguments(const SpeechLine& line) const;

    std::string m_cacheDir;
    std::string m_version;
    int m_nSpoken = 0;
    int m_nCached = 0;
};

// Trims silence, takes out rumble, lifts the voice's presence and sets a common level.
Buffer ProcessSpeech(const std::vector<int16_t>& samples);

} // namespace snd
