/*
 * Provides the arithmetic for building sounds: sine and exponential from series, recursive
 * filters, seeded noise, buffer edits, a reverb and the conversion to 16-bit samples. Filters,
 * noise and reverb carry state from one sample to the next, so an object serves one signal, fed in
 * time order. Buffers hold plain doubles that may go beyond 1 while sounds are being mixed;
 * clipping happens only in the conversion at the end.
 */
#include "Synth.h"
#include "engine/XorShift.h"

#include <cmath>

namespace snd {

double SinCycles(double x)
{
    double f = x - std::floor(x);     // 0..1, exact
    double sign = 1.0;
    if (f >= 0.5) {
        f -= 0.5;
        sign = -1.0;
    }
    if (f > 0.25)
        f = 0.5 - f;
    const double t = f * (2.0 * kPi);   // 0..pi/2
    const double t2 = t * t;
    // Taylor series to t^15: far below 16-bit resolution on this interval.
    double term = t;
    double sum = t;
    for (int n = 1; n <= 7; ++n) {
        term *= -t2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sign * sum;
}

// Splits x into k * ln2 + r with r at most about 0.35 in size, sums the series for r and scales by
// 2^k. For 10, k is 14 and r about 0.296, so 1.344 * 16384 gives about 22026. The cap at 700 keeps
// the result finite.
double Exp(double x)
{
    if (x < -700.0)
        return 0.0;
    if (x > 700.0)
        x = 700.0;
    const double ln2 = 0.69314718055994530942;
    const double k = std::nearbyint(x / ln2);
    const double r = x - k * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= r / double(n);
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

uint32_t Rng::Next() { return XorShift32(m_state); }

static Biquad MakeBiquad(double b0, double b1, double b2, double a0, double a1, double a2);

// The designs here need 0 < hz < 11025 and q > 0. Above half the rate the sine and so alpha turn
// negative, and the filter's output grows without bound.
Biquad Biquad::LowPass(double hz, double q)
{
    const double w = hz / kRate;
    const double c = CosCycles(w), s = SinCycles(w);
    const double alpha = s / (2.0 * q);
    return MakeBiquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double hz, double q)
{
    const double w = hz / kRate;
    const double c = CosCycles(w), s = SinCycles(w);
    const double alpha = s / (2.0 * q);
    return MakeBiquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double hz, double q)
{
    const double w = hz / kRate;
    const double c = CosCycles(w), s = SinCycles(w);
    const double alpha = s / (2.0 * q);
    return MakeBiquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Peak(double hz, double q, double gainDb)
{
    const double w = hz / kRate;
    const double c = CosCycles(w), s = SinCycles(w);
    const double alpha = s / (2.0 * q);
    // Half the gain, because it is applied twice: a multiplies in the numerator and divides in the
    // denominator, so the centre gets a * a. For 3 dB, a is about 1.189 and the centre gain about
    // 1.413.
    const double a = Db(gainDb / 2.0);
    return MakeBiquad(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

double Biquad::Process(double x)
{
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older slots are filled first; the other order would lose a sample of history.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

static Biquad MakeBiquad(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return Biquad::FromCoefficients(b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0);
}

Biquad Biquad::FromCoefficients(double b0, double b1, double b2, double a1, double a2)
{
    Biquad q;
    q.m_b0 = b0;
    q.m_b1 = b1;
    q.m_b2 = b2;
    q.m_a1 = a1;
    q.m_a2 = a2;
    return q;
}

OnePole::OnePole(double hz)
{
    SetHz(hz);
}

// Leaves the smoothed value alone, so the cutoff can change in the middle of a signal without a
// jump.
void OnePole::SetHz(double hz)
{
    m_a = 1.0 - Exp(-2.0 * kPi * hz / kRate);
}

// The period is at least one frame, since Next divides by it.
SlowNoise::SlowNoise(uint32_t seed, double seconds)
    : m_rng(seed)
    , m_period(Frames(seconds) > 0 ? Frames(seconds) : 1)
    , m_pos(0)
{
    m_a = m_rng.Bipolar();
    m_b = m_rng.Bipolar();
}

double SlowNoise::Next()
{
    // The old target becomes the new start, so the curve stays continuous across periods.
    if (m_pos >= m_period) {
        m_pos = 0;
        m_a = m_b;
        m_b = m_rng.Bipolar();
    }
    // Smoothstep between the two points.
    const double t = double(m_pos++) / m_period;
    const double s = t * t * (3.0 - 2.0 * t);
    return m_a + (m_b - m_a) * s;
}

const Vowel kVowelA = {800, 1200, 2500};
const Vowel kVowelE = {500, 1800, 2500};
const Vowel kVowelO = {480, 850, 2450};
const Vowel kVowelU = {330, 750, 2350};
const Vowel kVowelI = {300, 2200, 2950};

void MixInto(Buffer& dst, const Buffer& src, int at, double gain)
{
    // A negative position moves the whole source to frame 0; its beginning is not cut off.
    if (at < 0)
        at = 0;
    if (dst.size() < size_t(at) + src.size())
        dst.resize(size_t(at) + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i)
        dst[size_t(at) + i] += src[i] * gain;
}

void Scale(Buffer& b, double gain)
{
    for (double& v : b)
        v *= gain;
}

double Peak(const Buffer& b)
{
    double p = 0;
    for (double v : b)
        p = std::fabs(v) > p ? std::fabs(v) : p;
    return p;
}

void Normalize(Buffer& b, double peak)
{
    const double p = Peak(b);
    // A silent buffer stays as it is; there is no peak to divide by.
    if (p > 0)
        Scale(b, peak / p);
}

void FadeIn(Buffer& b, int frames)
{
    for (int i = 0; i < frames && size_t(i) < b.size(); ++i)
        b[size_t(i)] *= double(i) / frames;
}

// Mirrors FadeIn from the other end: the very last frame becomes exactly zero.
void FadeOut(Buffer& b, int frames)
{
    const int n = int(b.size());
    for (int i = 0; i < frames && i < n; ++i)
        b[size_t(n - 1 - i)] *= double(i) / frames;
}

void FoldLoop(Buffer& b, int length)
{
    if (int(b.size()) < length)
        b.resize(size_t(length), 0.0);
    // The modulo lets a long tail go round several times: with length 1000, frame 2300 is added to
    // frame 300. The length must be above zero.
    for (size_t i = size_t(length); i < b.size(); ++i)
        b[(i - size_t(length)) % size_t(length)] += b[i];
    b.resize(size_t(length));
}

void CrossfadeLoop(Buffer& b, int length, int crossfade)
{
    if (int(b.size()) < length + crossfade)
        b.resize(size_t(length + crossfade), 0.0);
    // The material just past the end takes the place of the start and fades into it with equal
    // power, so the wrap from the last frame to the first is continuous.
    for (int i = 0; i < crossfade; ++i) {
        // At i = 0 the gains are 0 and 1, so frame 0 becomes the old frame `length`, the natural
        // successor of the last frame kept.
        const double t = double(i) / crossfade;
        const double gIn = SinCycles(t * 0.25), gOut = CosCycles(t * 0.25);
        b[size_t(i)] = b[size_t(i)] * gIn + b[size_t(length + i)] * gOut;
    }
    b.resize(size_t(length));
}

void Ramp(Buffer& b, double from, double to)
{
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i)
        b[i] *= from + (to - from) * (n > 1 ? double(i) / double(n - 1) : 0.0);
}

int BlockAligned(int frames)
{
    // 2500 frames give 2 blocks; 2560, exactly halfway, give 3.
    int blocks = (frames + 512) / 1024;
    if (blocks < 1)
        blocks = 1;
    return blocks * 1024;
}

Reverb::Reverb(double roomSeconds, double damping, uint32_t seed)
{
    static const int kComb[8] = {558, 594, 638, 678, 711, 745, 778, 808};
    static const int kAll[4] = {278, 220, 170, 112};
    Rng rng(seed);
    // A room of 1.5 seconds gives size 1.5, so the first comb is 837 frames plus a seeded 0 to 23.
    // Unequal lengths keep the echoes from falling together.
    const double size = roomSeconds / 1.5 + 0.5;
    for (int c : kComb) {
        const int len = int(c * size) + rng.Int(0, 23);
        m_combs.push_back(Buffer(size_t(len), 0.0));
        m_combPos.push_back(0);
        m_combStore.push_back(0.0);
    }
    for (int a : kAll) {
        m_allpasses.push_back(Buffer(size_t(a), 0.0));
        m_allPos.push_back(0);
    }
    // A room of 1 second gives 0.825; from 2 seconds on the cap of 0.94 holds. It must stay below
    // 1 or the tail would not die away.
    m_feedback = 0.70 + 0.25 * (roomSeconds > 2.0 ? 1.0 : roomSeconds / 2.0);
    if (m_feedback > 0.94)
        m_feedback = 0.94;
    m_damp = damping;
}

double Reverb::Process(double x)
{
    double out = 0;
    // At feedback 0.94 a comb can build up a steady input about 17 times, and eight are added
    // together, hence the small input gain.
    const double in = x * 0.015;
    for (size_t c = 0; c < m_combs.size(); ++c) {
        Buffer& line = m_combs[c];
        int& pos = m_combPos[c];
        const double y = line[size_t(pos)];
        // A low-pass inside the loop: with each round the high frequencies lose more than the low
        // ones, and more so as m_damp grows.
        m_combStore[c] = y * (1.0 - m_damp) + m_combStore[c] * m_damp;
        line[size_t(pos)] = in + m_combStore[c] * m_feedback;
        pos = (pos + 1) % int(line.size());
        out += y;
    }
    for (size_t a = 0; a < m_allpasses.size(); ++a) {
        Buffer& line = m_allpasses[a];
        int& pos = m_allPos[a];
        const double buf = line[size_t(pos)];
        line[size_t(pos)] = out + buf * 0.5;
        out = buf - out;
        pos = (pos + 1) % int(line.size());
    }
    return out;
}

// Rounds halves away from zero, so both signs behave alike. The limits are applied before the cast
// because converting an out-of-range double is undefined: -1.2 becomes -32768.
static int16_t ToSample(double v)
{
    double s = v * 32767.0;
    s = s >= 0 ? std::floor(s + 0.5) : -std::floor(-s + 0.5);
    if (s > 32767.0)
        s = 32767.0;
    if (s < -32768.0)
        s = -32768.0;
    return int16_t(s);
}

std::vector<int16_t> ToPcm16(const Buffer& b)
{
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = ToSample(b[i]);
    return out;
}

std::vector<int16_t> ToPcm16Stereo(const Buffer& left, const Buffer& right)
{
    // The shorter channel is filled up with silence.
    const size_t n = left.size() > right.size() ? left.size() : right.size();
    std::vector<int16_t> out(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = ToSample(i < left.size() ? left[i] : 0.0);
        out[2 * i + 1] = ToSample(i < right.size() ? right[i] : 0.0);
    }
    return out;
}

} // namespace snd
