#pragma once
// Building blocks of the synthesised sounds: oscillators, noise, filters, envelopes and buffer
// operations, all in double precision at the game's 22050 Hz. Everything here is deterministic:
// no library transcendental functions (their last bits may differ between C libraries), no shared
// random generator; the same recipe gives the same samples on every build.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace snd {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

inline int Frames(double seconds)
{
    return int(seconds * kRate + 0.5);
}

// sin(2 pi x) for any x (x in cycles).
double SinCycles(double x);
inline double CosCycles(double x) { return SinCycles(x + 0.25); }
double Exp(double x);
inline double Exp2(double x) { return Exp(x * 0.69314718055994530942); }
// Frequency of a MIDI note number (69 = A 440 Hz).
inline double NoteHz(double note) { return 440.0 * Exp2((note - 69.0) / 12.0); }
// Amplitude factor of a level in decibels.
inline double Db(double db) { return Exp(db * 0.11512925464970228420); }
// Per-sample multiplier that decays to 1/e in the given time.
inline double DecayPerSample(double seconds) { return Exp(-1.0 / (seconds * kRate)); }

// A private generator per recipe, seeded by the recipe.
class Rng {
public:
    explicit Rng(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }     // 0..1
    double Bipolar() { return Uniform() * 2.0 - 1.0; }                 // -1..1
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }

private:
    uint32_t m_state;
};

// Biquad filter (direct form I) with the usual cookbook designs.
class Biquad {
public:
    static Biquad LowPass(double hz, double q);
    static Biquad HighPass(double hz, double q);
    static Biquad BandPass(double hz, double q);   // peak gain 1
    static Biquad Peak(double hz, double q, double gainDb);
    static Biquad FromCoefficients(double b0, double b1, double b2, double a1, double a2);
    double Process(double x);
    // Takes another design's coefficients and keeps this filter's state (a sweep without a click).
    void CopyCoefficients(const Biquad& o)
    {
        m_b0 = o.m_b0;
        m_b1 = o.m_b1;
        m_b2 = o.m_b2;
        m_a1 = o.m_a1;
        m_a2 = o.m_a2;
    }
    void Reset() { m_x1 = m_x2 = m_y1 = m_y2 = 0; }

private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// One-pole smoothing low-pass; cheap for noise colouring and control signals.
class OnePole {
public:
    explicit OnePole(double hz = 1000);
    void SetHz(double hz);
    double Process(double x) { m_y += m_a * (x - m_y); return m_y; }

private:
    double m_a = 1, m_y = 0;
};

// Noise with a slowly wandering value (interpolated random points every `seconds`).
class SlowNoise {
public:
    SlowNoise(uint32_t seed, double seconds);
    double Next();   // -1..1

private:
    Rng m_rng;
    int m_period, m_pos;
    double m_a, m_b;
};

// Formant voice: a glottal-like pulse through vowel formants; the crowd's singing and booing.
struct Vowel {
    double f1 = 0.0, f2 = 0.0, f3 = 0.0;
};
extern const Vowel kVowelA, kVowelE, kVowelO, kVowelU, kVowelI;

// Adds src (scaled) into dst starting at frame `at`, growing dst when needed.
void MixInto(Buffer& dst, const Buffer& src, int at, double gain = 1.0);
void Scale(Buffer& b, double gain);
double Peak(const Buffer& b);
void Normalize(Buffer& b, double peak);
void FadeIn(Buffer& b, int frames);
void FadeOut(Buffer& b, int frames);
// Loops for sounds that repeat: FoldLoop adds whatever rings past `length` onto the start (notes
// and echoes that cross the loop point); CrossfadeLoop blends the `crossfade` frames rendered past
// the end into the start (textures such as crowd noise). Both leave exactly `length` frames.
void FoldLoop(Buffer& b, int length);
void CrossfadeLoop(Buffer& b, int length, int crossfade);
// Linear ramp between two gains over the buffer.
void Ramp(Buffer& b, double from, double to);
// Sizes a buffer to a whole number of 1024-frame mixer blocks (nearest), so a looping sound ends
// exactly at a block boundary and restarts without a gap.
int BlockAligned(int frames);

// A small stadium-like reverb (parallel combs into series all-passes).
class Reverb {
public:
    Reverb(double roomSeconds, double damping, uint32_t seed);
    double Process(double x);

private:
    std::vector<Buffer> m_combs;
    std::vector<int> m_combPos;
    std::vector<double> m_combStore;
    std::vector<Buffer> m_allpasses;
    std::vector<int> m_allPos;
    double m_feedback, m_damp;
};

// Samples as 16-bit with rounding and clipping.
std::vector<int16_t> ToPcm16(const Buffer& b);
std::vector<int16_t> ToPcm16Stereo(const Buffer& left, const Buffer& right);

} // namespace snd
