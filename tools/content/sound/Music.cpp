/*
 * Renders four pieces of music from note tables written into the code. An instrument function
 * returns one note as a mono buffer, a Mix places it by beat, gain and pan in a stereo buffer, and
 * a theme function repeats this for its drums, chords and melody. The theme then hands the buffer
 * to Finish, which must come last: it adds the room, folds or fades the tail, and sets the level
 * from the peak of the complete mix. Seeds are constants or are built from loop counters and note
 * positions.
 */
#include "Music.h"

#include "Voices.h"

#include <cmath>
#include <vector>

namespace snd {

namespace {

// Phases count in cycles, not radians. Rounding down with floor keeps the result in 0..1 for
// negative input too: -0.25 becomes 0.75.
double Wrap(double phase)
{
    return phase - std::floor(phase);
}

// A simple attack-decay-sustain-release envelope, in frames.
double Adsr(int i, int length, int attack, int decay, double sustain, int release)
{
    // `length` is where the release begins, so a caller needs length + release frames to hold the
    // note. A zero attack or decay skips its branch and so is not divided by.
    double e;
    if (i < attack)
        e = double(i) / attack;
    else if (i < attack + decay)
        e = 1.0 - (1.0 - sustain) * double(i - attack) / decay;
    else
        e = sustain;
    // The release multiplies the level the earlier stages give, so it starts from a factor of 1
    // and a note cut short during its attack does not jump. With a sustain of 0.8, halfway through
    // the release the result is 0.4. A release of zero frames takes the 0.0 branch and avoids the
    // division.
    if (i >= length)
        e *= i - length < release ? 1.0 - double(i - length) / release : 0.0;
    return e;
}

// Instruments: each renders one note of `seconds` (plus its release) as mono samples.

Buffer Bass(double note, double seconds)
{
    // The buffer is longer than the note by the release, so notes placed back to back overlap by
    // `rel` frames in the mix.
    const int len = Frames(seconds), rel = Frames(0.06);
    Buffer out(size_t(len + rel), 0.0);
    const double f = NoteHz(note), dt = f / kRate;
    Biquad lp = Biquad::LowPass(900.0, 0.9);
    double p = 0;
    for (int i = 0; i < len + rel; ++i) {
        // The filter is retuned on one sample in sixteen. The cutoff starts at 280 + 900 = 1180 Hz
        // and sinks towards 280, passing about 611 Hz after 0.08 s, which gives the note a bright
        // start and a dull body.
        if ((i & 15) == 0) {
            const double sweep = 280.0 + 900.0 * Exp(-double(i) / Frames(0.08));
            lp.CopyCoefficients(Biquad::LowPass(sweep, 1.1));
        }
        p = Wrap(p + dt);
        // The sine shares the saw's phase, so it strengthens the fundamental that the low cutoff
        // leaves.
        const double x = 0.6 * PolyBlepSaw(p, dt) + 0.8 * SinCycles(p);
        out[size_t(i)] = Adsr(i, len, Frames(0.004), Frames(0.12), 0.7, rel) * lp.Process(x);
    }
    return out;
}

// Three detuned saws make the slow shimmer: at 440 Hz they run at about 437.4, 440 and 442.9 Hz.
// The two offsets differ in size, so the beats against the middle voice run at different rates.
// The factor 0.33 brings the sum of three back to about the level of one.
Buffer Pad(double note, double seconds, uint32_t seed)
{
    Rng rng(seed);
    const int len = Frames(seconds), rel = Frames(0.5);
    Buffer out(size_t(len + rel), 0.0);
    const double f = NoteHz(note);
    const double det[3] = {-0.006, 0.0, 0.0065};
    // The starting phases come from the seed, so chord notes with different seeds do not begin in
    // step. Braces evaluate from left to right, which ties the draws to the voices in a fixed
    // order.
    double ph[3] = {rng.Uniform(), rng.Uniform(), rng.Uniform()};
    Biquad lp = Biquad::LowPass(1400.0, 0.7);
    for (int i = 0; i < len + rel; ++i) {
        double x = 0;
        for (int k = 0; k < 3; ++k) {
            const double dt = f * (1.0 + det[k]) / kRate;
            ph[k] = Wrap(ph[k] + dt);
            x += PolyBlepSaw(ph[k], dt);
        }
        out[size_t(i)] = Adsr(i, len, Frames(0.25), Frames(0.3), 0.8, rel) * lp.Process(x) * 0.33;
    }
    return out;
}

// There is no sustain stage: `env` falls from the first sample and drives both the loudness and
// the filter, so the tone darkens as it fades.
Buffer Pluck(double note, double seconds)
{
    const int len = Frames(seconds), rel = Frames(0.15);
    Buffer out(size_t(len + rel), 0.0);
    const double f = NoteHz(note), dt = f / kRate;
    Biquad lp = Biquad::LowPass(3000.0, 0.8);
    double p = 0, env = 1.0;
    const double k = DecayPerSample(0.18);
    for (int i = 0; i < len + rel; ++i) {
        // The cutoff follows the envelope, from 600 + 3500 = 4100 Hz at full level down towards
        // 600 Hz.
        if ((i & 15) == 0)
            lp.CopyCoefficients(Biquad::LowPass(600.0 + 3500.0 * env, 0.8));
        p = Wrap(p + dt);
        // A triangle from the phase: -1 at 0, 1 at 0.5 and back to -1 at 1, so it meets itself
        // where the phase wraps.
        const double tri = 1.0 - 4.0 * std::fabs(p - 0.5);
        const double x = 0.5 * PolyBlepSaw(p, dt) + 0.6 * tri;
        // The 3 ms ramp avoids a click at the start. The linear fade after `len` brings the still
        // decaying envelope down to nothing by the end of the buffer.
        out[size_t(i)] = (i < Frames(0.003) ? double(i) / Frames(0.003) : 1.0) * env * lp.Process(x) *
                         (i >= len ? 1.0 - double(i - len) / rel : 1.0);
        env *= k;
    }
    return out;
}

Buffer Lead(double note, double seconds)
{
    const int len = Frames(seconds), rel = Frames(0.08);
    Buffer out(size_t(len + rel), 0.0);
    const double f0 = NoteHz(note);
    Biquad lp = Biquad::LowPass(3200.0, 0.8);
    // The sine voice starts half a cycle from the pulse voice. Both advance by the same `dt`, so
    // the offset holds through the vibrato.
    double p1 = 0, p2 = 0.5;
    double dt = f0 / kRate;
    for (int i = 0; i < len + rel; ++i) {
        const double t = double(i) / kRate;
        if ((i & 15) == 0) {
            // Vibrato comes in once the note has settled.
            const double depth = t < 0.18 ? 0.0 : (t < 0.4 ? (t - 0.18) / 0.22 : 1.0);
            // At full depth the pitch swings 0.5 percent either way, 5.5 times a second: 440 Hz
            // moves between 437.8 and 442.2. The step is then held for sixteen samples.
            dt = f0 * (1.0 + 0.005 * depth * SinCycles(5.5 * t)) / kRate;
        }
        p1 = Wrap(p1 + dt);
        p2 = Wrap(p2 + dt);
        // Subtracting a saw shifted by 0.35 of a cycle leaves a pulse wave of that width, because
        // the two ramps cancel and the jumps remain.
        const double pulse = PolyBlepSaw(p1, dt) - PolyBlepSaw(Wrap(p1 + 0.35), dt);
        const double x = 0.55 * pulse + 0.3 * SinCycles(p2);
        out[size_t(i)] = Adsr(i, len, Frames(0.01), Frames(0.1), 0.75, rel) * lp.Process(x);
    }
    return out;
}

// Two saws 0.3 percent either side of the note give the width of a section. The seed sets their
// starting phases, so layered notes need different seeds to stay distinct.
Buffer Brass(double note, double seconds, uint32_t seed)
{
    Rng rng(seed);
    const int len = Frames(seconds), rel = Frames(0.12);
    Buffer out(size_t(len + rel), 0.0);
    const double f = NoteHz(note);
    double p1 = rng.Uniform(), p2 = rng.Uniform();
    Biquad lp = Biquad::LowPass(800.0, 0.9);
    for (int i = 0; i < len + rel; ++i) {
        const double t = double(i) / kRate;
        if ((i & 15) == 0) {
            // The filter opens over the first 0.07 s, then eases back to 0.75 over the next 0.4 s
            // and stays there. The cutoff thus goes from 500 to 3100 and settles at 2450 Hz, which
            // makes the brassy bite at the onset.
            const double open = t < 0.07 ? t / 0.07 : 1.0 - 0.25 * (t - 0.07 < 0.4 ? (t - 0.07) / 0.4 : 1.0);
            lp.CopyCoefficients(Biquad::LowPass(500.0 + 2600.0 * open, 1.0));
        }
        const double dt1 = f * 0.997 / kRate, dt2 = f * 1.003 / kRate;
        p1 = Wrap(p1 + dt1);
        p2 = Wrap(p2 + dt2);
        const double x = PolyBlepSaw(p1, dt1) + PolyBlepSaw(p2, dt2);
        out[size_t(i)] = Adsr(i, len, Frames(0.03), Frames(0.15), 0.8, rel) * lp.Process(x) * 0.45;
    }
    return out;
}

// Frequency modulation: a sine at 3.5 times the note bends the phase of the main sine, giving
// partials such as 2.5 and 4.5 times the note, off the harmonic series as in a bell. The buffer
// runs 1.2 s past the written length so the note can ring on.
Buffer Bell(double note, double seconds)
{
    const int n = Frames(seconds + 1.2);
    Buffer out(size_t(n), 0.0);
    const double f = NoteHz(note);
    double env = 1.0, menv = 1.0;
    const double k = DecayPerSample(0.7), mk = DecayPerSample(0.25);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // The modulation has its own, quicker decay, so the metallic edge goes before the tone
        // does.
        const double mod = 1.6 * menv * SinCycles(f * 3.5 * t);
        // The modulation depth is in radians while SinCycles takes cycles, hence the division by 2
        // pi. The ramp over the first 40 samples softens the strike.
        out[size_t(i)] = env * SinCycles(f * t + mod / (2.0 * kPi)) * (i < 40 ? i / 40.0 : 1.0);
        env *= k;
        menv *= mk;
    }
    return out;
}

// Places mono sounds in a stereo mix.
class Mix {
public:
    // The beat is a whole number of frames, so beats times BeatFrames() gives an exact loop length
    // with no rounding.
    Mix(int beatFrames) : m_beat(beatFrames) {}

    // Equal-power panning: -1 sends the sound left, 1 sends it right, and 0 gives both sides about
    // 0.707, so loudness holds steady as a sound moves across. `pan` must stay within -1..1 for
    // this to work.
    void Add(const Buffer& b, double beat, double gain, double pan)
    {
        // Rounds to the nearest frame, which assumes a beat of zero or more. At 10848 frames a
        // beat, beat 2.5 lands on frame 27120.
        const int at = int(beat * m_beat + 0.5);
        const double l = CosCycles((pan + 1.0) * 0.125), r = SinCycles((pan + 1.0) * 0.125);
        MixInto(m_out.left, b, at, gain * l);
        MixInto(m_out.right, b, at, gain * r);
    }
    double BeatSeconds() const { return double(m_beat) / kRate; }
    int BeatFrames() const { return m_beat; }
    StereoBuffer& Out() { return m_out; }

private:
    int m_beat;
    StereoBuffer m_out;
};

// `beat` and `length` are counted in beats from the start of the piece, so themes multiply the
// length by the beat's seconds before rendering. `note` is a MIDI number.
struct Note {
    double beat = 0.0, length = 0.0;
    int note = 0;
};

// A third of 4 makes a major chord and 3 a minor one: {50, 4, 7} gives 50, 54 and 57.
struct Chord {
    int root = 0;              // MIDI note of the bass root
    int third = 0, fifth = 0;  // semitones above the root
};

// Takes the raw mix in place. A `loopFrames` above zero makes a loop of that length; zero makes a
// piece that ends with a fade.
void Finish(StereoBuffer& s, int loopFrames, double room, double wet)
{
    // The channels may differ in length, and the loop below indexes both, so they are padded to
    // the longer one first.
    const size_t n = s.left.size() > s.right.size() ? s.left.size() : s.right.size();
    s.left.resize(n, 0.0);
    s.right.resize(n, 0.0);
    // The room's echo runs past the end; a loop folds it back onto its start.
    Reverb rl(room, 0.45, 101), rr(room, 0.45, 202);
    // Extra silence of one room length gives the reverb time to ring out before the tail is folded
    // or faded.
    const size_t total = n + size_t(Frames(room));
    s.left.resize(total, 0.0);
    s.right.resize(total, 0.0);
    for (size_t i = 0; i < total; ++i) {
        // The reverb hears a mono sum, but the two sides use different seeds, so their echoes
        // differ and sound wide. With `wet` at 0.2 the dry signal is scaled by 0.94 and the echo
        // by 0.6.
        const double m = (s.left[i] + s.right[i]) * 0.5;
        const double el = rl.Process(m), er = rr.Process(m);
        s.left[i] = s.left[i] * (1.0 - 0.3 * wet) + 3.0 * wet * el;
        s.right[i] = s.right[i] * (1.0 - 0.3 * wet) + 3.0 * wet * er;
    }
    if (loopFrames > 0) {
        FoldLoop(s.left, loopFrames);
        FoldLoop(s.right, loopFrames);
    } else {
        FadeOut(s.left, Frames(room * 0.6));
        FadeOut(s.right, Frames(room * 0.6));
    }
    // Measured after the fold, since laying the tail over the start can raise the peak. One factor
    // for both channels keeps the stereo balance, and a silent mix is left alone rather than
    // divided by zero.
    const double pl = Peak(s.left), pr = Peak(s.right);
    const double p = pl > pr ? pl : pr;
    if (p > 0) {
        Scale(s.left, 0.8 / p);
        Scale(s.right, 0.8 / p);
    }
}

// Snare on the odd beats, bass drum on the even ones or on every beat. The seed offsets of 100 and
// 200 keep the three drums' seeds apart for a 32-beat piece.
void Drums(Mix& m, int beats, bool fourOnFloor, uint32_t seed)
{
    for (int b = 0; b < beats; ++b) {
        if (fourOnFloor || b % 2 == 0)
            m.Add(BassDrum(1.0, seed + uint32_t(b)), b, 0.55, 0.0);
        if (b % 2 == 1)
            m.Add(SnareDrum(1.0, seed + 100u + uint32_t(b)), b, 0.45, 0.05);
        // Two hats a beat; the one on the half beat is longer and louder, which pushes the rhythm
        // forward.
        for (int h = 0; h < 2; ++h)
            m.Add(HiHat(h ? 0.05 : 0.03, 1.0, seed + 200u + uint32_t(b * 2 + h)), b + 0.5 * h, h ? 0.16 : 0.1, 0.35);
    }
}

// 1: the menu theme. D major, bright and driving.
void MenuTheme(StereoBuffer& out)
{
    Mix m(32 * 339);          // 32 beats make exactly 339 mixer blocks
    const int beats = 32;
    const Chord chords[8] = {{50, 4, 7}, {47, 3, 7}, {43, 4, 7}, {45, 4, 7},
                             {50, 4, 7}, {42, 3, 7}, {43, 4, 7}, {45, 4, 7}};
    const double beat = m.BeatSeconds();
    Drums(m, beats, true, 11);
    m.Add(Cymbal(2.0, 1.0, 12), 0, 0.25, -0.2);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        for (int e = 0; e < 8; ++e) {
            // The bass sits an octave under the root and leaps up on the last eighth: root 50
            // plays 38 seven times, then 50.
            const int note = c.root - 12 + (e == 7 ? 12 : 0);
            m.Add(Bass(note, beat * 0.45), bar * 4 + e * 0.5, 0.5, 0.0);
        }
        int tones[3] = {c.root + 12, c.root + 12 + c.third, c.root + 12 + c.fifth};
        for (int k = 0; k < 3; ++k)
            m.Add(Pad(tones[k], beat * 4.0, uint32_t(bar * 3 + k)), bar * 4, 0.18, k == 0 ? -0.5 : (k == 1 ? 0.5 : 0.0));
        const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e)
            m.Add(Pluck(tones[arp[e]] + 12, beat * 0.4), bar * 4 + e * 0.5, 0.12, -0.45);
    }
    const Note melody[] = {
        {0, 1, 69}, {1, 1, 74}, {2, 1.5, 78}, {3.5, 0.5, 76},
        {4, 1, 74}, {5, 1, 71}, {6, 2, 78},
        {8, 1, 79}, {9, 0.5, 78}, {9.5, 0.5, 76}, {10, 1, 74}, {11, 1, 71},
        {12, 1, 73}, {13, 1, 76}, {14, 2, 81},
        {16, 1, 81}, {17, 1, 78}, {18, 1.5, 74}, {19.5, 0.5, 76},
        {20, 1, 78}, {21, 1, 81}, {22, 2, 85},
        {24, 1, 83}, {25, 0.5, 81}, {25.5, 0.5, 79}, {26, 1, 78}, {27, 1, 76},
        {28, 1, 76}, {29, 1, 73}, {30, 1, 69},
    };
    for (const Note& n : melody)
        m.Add(Lead(n.note, n.length * beat * 0.9), n.beat, 0.22, 0.2);
    out = m.Out();
    // The loop length is the 32 written beats, not the size of the buffer, so notes still ringing
    // after the last beat join the echo in the fold.
    Finish(out, beats * m.BeatFrames(), 1.2, 0.2);
}

// 2: the title theme. A minor, broad brass over drums.
void TitleTheme(StereoBuffer& out)
{
    // With 32 beats of 32 * 414 frames the loop is 414 blocks of 1024 frames. Changing the tempo
    // means changing the 414, so that the length stays a whole number of blocks.
    Mix m(32 * 414);
    const int beats = 32;
    // The last chord, on 40 with a major third, contains G sharp, which the melody also ends on
    // (80). It leads back to the A minor of the first bar when the loop restarts.
    const Chord chords[8] = {{45, 3, 7}, {41, 4, 7}, {48, 4, 7}, {43, 4, 7},
                             {45, 3, 7}, {41, 4, 7}, {43, 4, 7}, {40, 4, 7}};
    const double beat = m.BeatSeconds();
    m.Add(Cymbal(3.0, 1.0, 21), 0, 0.3, 0.2);
    for (int b = 0; b < beats; ++b) {
        if (b % 2 == 0)
            m.Add(Tom(36, 1.0, 30u + uint32_t(b)), b, 0.5, -0.1);
        if (b % 4 == 3)
            m.Add(Tom(43, 1.0, 60u + uint32_t(b)), b + 0.5, 0.35, 0.3);
        if (b % 2 == 1)
            m.Add(SnareDrum(1.0, 90u + uint32_t(b)), b, 0.4, 0.0);
        m.Add(HiHat(0.04, 1.0, 120u + uint32_t(b)), b + 0.5, 0.08, 0.4);
    }
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        for (int q = 0; q < 4; ++q)
            m.Add(Bass(c.root - 12 + (q == 3 ? 12 : 0), beat * 0.9), bar * 4 + q, 0.5, 0.0);
        const int tones[3] = {c.root + 12, c.root + 12 + c.third, c.root + 12 + c.fifth};
        for (int k = 0; k < 3; ++k) {
            m.Add(Pad(tones[k], beat * 4.0, 40u + uint32_t(bar * 3 + k)), bar * 4, 0.2, k - 1.0);
            m.Add(Brass(tones[k], beat * 0.7, 70u + uint32_t(bar * 6 + k)), bar * 4, 0.16, (k - 1.0) * 0.6);
            // A second, shorter stab on the half beat after the third beat. Seeds step by six a
            // bar: the first stab takes three and this one the next three, so none repeat between
            // them.
            m.Add(Brass(tones[k], beat * 0.45, 73u + uint32_t(bar * 6 + k)), bar * 4 + 2.5, 0.12, (k - 1.0) * 0.6);
        }
    }
    const Note melody[] = {
        {0, 1.5, 76}, {1.5, 0.5, 81}, {2, 1, 83}, {3, 1, 84},
        {4, 3, 81}, {7, 0.5, 79}, {7.5, 0.5, 77},
        {8, 1.5, 76}, {9.5, 0.5, 79}, {10, 1, 84}, {11, 1, 88},
        {12, 3, 86}, {15, 1, 83},
        {16, 1.5, 84}, {17.5, 0.5, 83}, {18, 1, 81}, {19, 1, 76},
        {20, 1, 77}, {21, 1, 81}, {22, 2, 84},
        {24, 1.5, 83}, {25.5, 0.5, 84}, {26, 2, 86},
        {28, 2, 83}, {30, 2, 80},
    };
    for (const Note& n : melody) {
        // The brass carries the tune an octave below the written note; the quieter lead doubles it
        // at pitch on the other side.
        m.Add(Brass(n.note - 12, n.length * beat * 0.95, 200u + uint32_t(n.beat * 4)), n.beat, 0.28, 0.15);
        m.Add(Lead(n.note, n.length * beat * 0.9), n.beat, 0.1, -0.15);
    }
    out = m.Out();
    Finish(out, beats * m.BeatFrames(), 1.8, 0.28);
}

// 3: the team set-up theme. E minor, a thoughtful pulse with bells.
void FormationTheme(StereoBuffer& out)
{
    Mix m(32 * 369);
    const int beats = 32;
    // Bar eight repeats the root of bar four with a major third. Its D sharp, which the melody
    // plays as 87, pulls back to E minor at the loop point.
    const Chord chords[8] = {{40, 3, 7}, {48, 4, 7}, {50, 4, 7}, {47, 3, 7},
                             {40, 3, 7}, {48, 4, 7}, {45, 3, 7}, {47, 4, 7}};
    const double beat = m.BeatSeconds();
    for (int b = 0; b < beats; ++b) {
        if (b % 2 == 0)
            m.Add(BassDrum(0.8, 300u + uint32_t(b)), b, 0.45, 0.0);
        if (b % 4 == 3)
            m.Add(Clap(320u + uint32_t(b)), b, 0.15, 0.1);
        for (int s = 0; s < 4; ++s)
            m.Add(HiHat(0.02, 1.0, 340u + uint32_t(b * 4 + s)), b + 0.25 * s, s == 2 ? 0.09 : 0.05, 0.4);
    }
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        for (int s = 0; s < 16; ++s)
            m.Add(Bass(c.root - 12 + (s % 4 == 2 ? 12 : 0), beat * 0.2), bar * 4 + s * 0.25, 0.35, 0.0);
        const int tones[3] = {c.root + 12, c.root + 12 + c.third, c.root + 12 + c.fifth};
        for (int k = 0; k < 3; ++k)
            m.Add(Pad(tones[k], beat * 4.0, 400u + uint32_t(bar * 3 + k)), bar * 4, 0.17, (k - 1.0) * 0.8);
        // Three tones cycle over eight eighths (0, 1, 2, 0, 1, 2, 0, 1), so the pattern drifts
        // against the beat and starts afresh with the bar.
        for (int e = 0; e < 8; ++e)
            m.Add(Pluck(tones[e % 3] + 24, beat * 0.3), bar * 4 + e * 0.5, 0.06, e % 2 ? 0.6 : -0.6);
    }
    const Note melody[] = {
        {0, 1, 76}, {1, 1, 79}, {2, 1, 83}, {3, 1, 86},
        {4, 2, 84}, {6, 1, 83}, {7, 1, 79},
        {8, 2, 81}, {10, 1, 78}, {11, 1, 74},
        {12, 3, 78},
        {16, 1, 79}, {17, 1, 83}, {18, 2, 88},
        {20, 1, 86}, {21, 1, 84}, {22, 2, 79},
        {24, 1, 81}, {25, 1, 84}, {26, 1, 88}, {27, 1, 86},
        {28, 2, 87}, {30, 2, 83},
    };
    for (const Note& n : melody)
        m.Add(Bell(n.note, n.length * beat), n.beat, 0.2, 0.25);
    out = m.Out();
    Finish(out, beats * m.BeatFrames(), 1.4, 0.25);
}

// 0: the match intro. B flat major fanfare over a timpani roll; played once.
void MatchIntro(StereoBuffer& out)
{
    Mix m(14382);   // 92 beats a minute
    const double beat = m.BeatSeconds();
    // Timpani roll rising through the first bar.
    for (int s = 0; s < 24; ++s) {
        // Six strokes a beat for four beats, with the level climbing from 0.15 to 0.75 and halved
        // when mixed.
        const double level = 0.15 + 0.6 * s / 23.0;
        m.Add(Timpani(41, 0.6, 1.0, 500u + uint32_t(s)), s / 6.0, level * 0.5, s % 2 ? 0.3 : -0.3);
    }
    const Note call[] = {{2.0, 0.33, 65}, {2.33, 0.33, 65}, {2.67, 0.33, 65}, {3.0, 1.0, 70}};
    for (const Note& n : call)
        m.Add(Brass(n.note, n.length * beat * 0.9, 520u + uint32_t(n.beat * 3)), n.beat, 0.35, 0.0);
    const Note fanfare[] = {
        {4, 1, 70}, {5, 0.5, 74}, {5.5, 0.5, 77}, {6, 2, 82},
        {8, 1, 79}, {9, 0.5, 77}, {9.5, 0.5, 75}, {10, 1, 74}, {11, 1, 72},
        {12, 0.5, 74}, {12.5, 0.5, 77}, {13, 3, 82},
    };
    for (const Note& n : fanfare) {
        m.Add(Brass(n.note, n.length * beat * 0.92, 540u + uint32_t(n.beat * 4)), n.beat, 0.32, 0.1);
        m.Add(Brass(n.note - 12, n.length * beat * 0.92, 560u + uint32_t(n.beat * 4)), n.beat, 0.22, -0.1);
    }
    const Chord chords[3] = {{46, 4, 7}, {51, 4, 7}, {46, 4, 7}};
    const double chordAt[3] = {4, 8, 12};
    const double chordLen[3] = {4, 4, 4};
    for (int c = 0; c < 3; ++c) {
        const int tones[3] = {chords[c].root + 12, chords[c].root + 12 + chords[c].third,
                              chords[c].root + 12 + chords[c].fifth};
        for (int k = 0; k < 3; ++k)
            m.Add(Pad(tones[k], chordLen[c] * beat, 600u + uint32_t(c * 3 + k)), chordAt[c], 0.22, k - 1.0);
        m.Add(Bass(chords[c].root - 12, chordLen[c] * beat * 0.9), chordAt[c], 0.5, 0.0);
        // The drum is tuned an octave under the chord's root: 34 for 46 and 39 for 51. A change of
        // chord needs a matching change here.
        m.Add(Timpani(c == 1 ? 39 : 34, 1.2, 1.0, 620u + uint32_t(c)), chordAt[c], 0.6, 0.0);
    }
    m.Add(Cymbal(2.5, 1.0, 640), 4, 0.35, -0.3);
    m.Add(Cymbal(3.0, 1.0, 641), 12, 0.4, 0.3);
    // Six snare strokes fill the beat before the last chord, growing from 0.6 to 1.0 and leading
    // into the cymbal on beat 12.
    for (int s = 0; s < 6; ++s)
        m.Add(SnareDrum(0.6 + 0.08 * s, 650u + uint32_t(s)), 11.0 + s / 6.0, 0.35, 0.0);
    out = m.Out();
    // A loop length of zero selects the fade in Finish, over 0.6 of the room time, here 1.2 s.
    Finish(out, 0, 2.0, 0.3);
}

} // namespace

// On success the previous content of `out` is replaced; for an unknown number it is left as it
// was.
bool ComposeMusic(int track, StereoBuffer& out)
{
    switch (track) {
    case 0: MatchIntro(out); return true;
    case 1: MenuTheme(out); return true;
    case 2: TitleTheme(out); return true;
    case 3: FormationTheme(out); return true;
    default: return false;
    }
}

} // namespace snd
