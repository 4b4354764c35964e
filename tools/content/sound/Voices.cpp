/*
 * Renders whistles, drums, claps, crowds, sung lines and horns into mono buffers, sample by
 * sample, from oscillators, filtered noise and envelopes. Larger sounds are mixed from smaller
 * ones: applause from single claps over a hiss, the crowd from noise, murmuring voices and shouts,
 * a chant from singers, claps and drums. Randomness comes from generators built within each call
 * from the seed, so equal arguments give equal samples and no state outlives a call. Draws depend
 * on their order: adding, removing or moving one changes what the same generator yields
 * afterwards.
 */
#include "Voices.h"

#include <cmath>

namespace snd {

namespace {

// Rounds off the saw's jump within one step dt on either side of the wrap. At t = 0 it gives -1
// and just below 1 it gives nearly 1, so the corrected saw passes through 0 there instead of
// leaping from 1 to -1; at a distance of dt it has faded to 0. This takes away much of the
// aliasing a bare jump would cause.
double Blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Brings a phase into 0..1, the range that Blep and PolyBlepSaw expect.
double Wrap(double phase)
{
    return phase - std::floor(phase);
}

const Vowel& VowelOf(char v)
{
    switch (v) {
    case 'e': return kVowelE;
    case 'i': return kVowelI;
    case 'o': return kVowelO;
    case 'u': return kVowelU;
    // Letters without a case of their own sing as 'a'.
    default: return kVowelA;
    }
}

// A voice's filter bank: three formants in parallel with falling weights.
struct FormantBank {
    Biquad f1{}, f2{}, f3{};
    // Only the coefficients change, so a voice can move to a new vowel in the middle of a sound
    // without a click. shift moves all three formants together, which makes singers of the same
    // vowel sound different.
    void Tune(const Vowel& v, double shift)
    {
        f1.CopyCoefficients(Biquad::BandPass(v.f1 * shift, 6.0));
        f2.CopyCoefficients(Biquad::BandPass(v.f2 * shift, 8.0));
        f3.CopyCoefficients(Biquad::BandPass(v.f3 * shift, 10.0));
    }
    double Process(double x) { return f1.Process(x) + 0.55 * f2.Process(x) + 0.25 * f3.Process(x); }
};

} // namespace

// phase must lie in 0..1, and dt must be the step by which the caller advances it, or the rounding
// has the wrong width.
double PolyBlepSaw(double phase, double dt)
{
    return 2.0 * phase - 1.0 - Blep(phase, dt);
}

Buffer WhistleBlast(double seconds, double loudness, uint32_t seed)
{
    Rng rng(seed);
    // The base pitch lies between 2630 and 2870 Hz and the trill between 29 and 37 Hz, so whistles
    // with different seeds are told apart.
    const double f0 = 2750.0 + rng.Range(-120.0, 120.0);
    const double trill = 33.0 + rng.Range(-4.0, 4.0);
    const int n = Frames(seconds);
    const int attack = Frames(0.012), release = Frames(0.05);
    Biquad breathFilter = Biquad::BandPass(f0, 5.0);
    Buffer out(size_t(n), 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double env = 1.0;
        if (i < attack)
            env = double(i) / attack;
        // Multiplied onto the attack rather than replacing it, so a blast too short for both still
        // rises and falls.
        if (i > n - release)
            env *= double(n - i) / release;
        // The pitch starts at 93 percent and reaches its full height after 40 ms, as the breath
        // builds up.
        const double rise = t < 0.04 ? t / 0.04 : 1.0;
        const double freq = f0 * (0.93 + 0.07 * rise) + 110.0 * SinCycles(trill * t);
        // The phase is summed step by step because the frequency changes; multiplying the current
        // frequency by t would make the phase jump.
        phase = Wrap(phase + freq / kRate);
        const double am = 0.78 + 0.22 * SinCycles(trill * t + 0.3);
        const double tone = SinCycles(phase) + 0.14 * SinCycles(2.0 * phase) + 0.04 * SinCycles(3.0 * phase);
        const double breath = breathFilter.Process(rng.Bipolar()) * 0.9;
        out[size_t(i)] = env * loudness * (tone * am * 0.8 + breath * 0.35);
    }
    return out;
}

// A falling sine for the body and a short high-passed noise for the crack, each with its own
// decay. With 120 and 48 Hz, the pitch is down to about 74 Hz after 22 ms. The short attack
// softens only the sine; the crack starts at full strength.
Buffer Thump(double startHz, double endHz, double seconds, double crack, uint32_t seed)
{
    Rng rng(seed);
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);
    Biquad crackFilter = Biquad::HighPass(1800.0, 0.7);
    const double bodyDecay = DecayPerSample(seconds * 0.3);
    const double pitchDecay = DecayPerSample(0.022);
    const double crackDecay = DecayPerSample(0.006);
    double body = 1.0, pitch = 1.0, crk = 1.0, phase = 0.0;
    const int attack = Frames(0.0015);
    for (int i = 0; i < n; ++i) {
        const double freq = endHz + (startHz - endHz) * pitch;
        phase = Wrap(phase + freq / kRate);
        const double a = i < attack ? double(i) / attack : 1.0;
        out[size_t(i)] = a * body * SinCycles(phase) + crack * crk * crackFilter.Process(rng.Bipolar());
        body *= bodyDecay;
        pitch *= pitchDecay;
        crk *= crackDecay;
    }
    // The body has decayed only to about 4 percent by the end, so the rest is faded to avoid a
    // click.
    FadeOut(out, Frames(0.01));
    return out;
}

// Both cutoffs must stay below 11025 Hz, as the filter designs demand. Two low-passes in a row
// give a steeper upper edge than one.
Buffer NoiseBurst(double seconds, double attack, double decay, double lowHz, double highHz, uint32_t seed)
{
    Rng rng(seed);
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);
    Biquad hp = Biquad::HighPass(lowHz, 0.7);
    Biquad lp1 = Biquad::LowPass(highHz, 0.7);
    Biquad lp2 = Biquad::LowPass(highHz, 0.7);
    // At least one frame, because the ramp divides by it.
    const int a = Frames(attack) > 0 ? Frames(attack) : 1;
    const double k = DecayPerSample(decay);
    double env = 1.0;
    for (int i = 0; i < n; ++i) {
        double e;
        if (i < a) {
            e = double(i) / a;
        } else {
            // env is not touched during the attack, so the decay starts from exactly 1 where the
            // ramp ends.
            e = env;
            env *= k;
        }
        out[size_t(i)] = e * lp2.Process(lp1.Process(hp.Process(rng.Bipolar())));
    }
    FadeOut(out, Frames(0.01));
    return out;
}

// Sums five partials whose ratios are not whole numbers, which makes the ear hear metal instead of
// a note. The higher partials start weaker and die sooner, so the sound grows duller as it rings.
Buffer Clang(double seconds, uint32_t seed)
{
    Rng rng(seed);
    static const double kRatio[5] = {1.0, 2.76, 5.40, 8.93, 13.34};
    static const double kGain[5] = {1.0, 0.7, 0.45, 0.3, 0.15};
    static const double kDecay[5] = {0.9, 0.55, 0.33, 0.2, 0.12};
    const double base = 455.0 + rng.Range(-15.0, 15.0);
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);
    for (int p = 0; p < 5; ++p) {
        const double f = base * kRatio[p];
        // With base at most 470 the top partial is about 6270 Hz, below the limit of about 9922.
        // The test matters once the ratios or the base are raised; frequencies beyond half the
        // rate would fold back as wrong tones.
        if (f > kRate * 0.45)
            continue;
        // Each partial is a pair of sines 0.8 to 2.5 Hz apart, which drift in and out of step and
        // make the ringing waver.
        const double beat = rng.Range(0.8, 2.5);
        // The decay table reads directly in seconds for a clang of 1.2 seconds and stretches with
        // the length.
        const double k = DecayPerSample(kDecay[p] * seconds / 1.2);
        double env = kGain[p];
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            out[size_t(i)] += env * 0.5 * (SinCycles(f * t) + SinCycles((f + beat) * t));
            env *= k;
        }
    }
    // The noise of the blow itself. At 50 ms it can be longer than a very short clang, and MixInto
    // then lengthens the result.
    Buffer strike = NoiseBurst(0.05, 0.0005, 0.008, 1500.0, 7000.0, seed + 1);
    MixInto(out, strike, 0, 0.8);
    return out;
}

Buffer Clap(uint32_t seed)
{
    Rng rng(seed);
    const int n = Frames(0.16);
    Buffer out(size_t(n), 0.0);
    Biquad bp = Biquad::BandPass(rng.Range(950.0, 1500.0), 1.1);
    Biquad hp = Biquad::HighPass(500.0, 0.7);
    const double tail = DecayPerSample(rng.Range(0.025, 0.04));
    // 132 to 221 frames between slaps. With a gap of 8 ms the envelope falls to about 0.07 before
    // the next slap sets it back to 1, so the three stay distinct.
    const int gap = Frames(rng.Range(0.006, 0.010));
    double env = 0;
    for (int i = 0; i < n; ++i) {
        // Three quick slaps of the palms, then the decay.
        if (i == 0 || i == gap || i == 2 * gap)
            env = 1.0;
        else
            env *= i < 3 * gap ? DecayPerSample(0.003) : tail;
        out[size_t(i)] = env * hp.Process(bp.Process(rng.Bipolar())) * 2.5;
    }
    return out;
}

// density is the mean number of claps per second and must be above zero. The steps are drawn from
// 0 to 2 / density: for 20 they average 0.05 seconds.
Buffer Applause(double seconds, double density, uint32_t seed)
{
    Rng rng(seed);
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);
    double t = 0.0;
    // The multiplication spreads neighbouring seeds far apart, so two applauses with seeds 1 and 2
    // do not share most of their claps.
    uint32_t clapSeed = seed * 2654435761u + 1u;
    while (true) {
        t += rng.Range(0.0, 2.0 / density);
        if (t >= seconds)
            break;
        Buffer c = Clap(clapSeed++);
        MixInto(out, c, Frames(t), rng.Range(0.25, 1.0));
    }
    // Claps started near the end ring past it; this brings the buffer back to its length.
    out.resize(size_t(n));
    // Far-away hands blur into a hiss under the near ones.
    Buffer far = NoiseBurst(seconds, 0.2, 1000.0, 800.0, 4000.0, seed + 7);
    // With a decay time of 1000 seconds the hiss stays practically level after its attack. Its
    // gain follows the square root of density, as the level of many unrelated claps does: 40 gives
    // 0.1, twice the value at 10.
    MixInto(out, far, 0, 0.05 * std::sqrt(density / 10.0));
    return out;
}

// Lays up to three layers into one buffer. intensity, meant as 0 to 1, makes the roar brighter and
// louder, the voices higher and more talkative, and above 0.5 adds shouts and whistles.
Buffer CrowdBed(double seconds, double intensity, uint32_t seed)
{
    Rng rng(seed);
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);

    // The roar: coloured noise that swells and falls.
    {
        Biquad lp1 = Biquad::LowPass(500.0 + 1300.0 * intensity, 0.6);
        Biquad lp2 = Biquad::LowPass(700.0 + 1500.0 * intensity, 0.6);
        Biquad body = Biquad::Peak(420.0 + 300.0 * intensity, 0.8, 6.0);
        Biquad hp = Biquad::HighPass(90.0, 0.7);
        // Two wanderings of different pace keep the swell from sounding regular. At intensity 1
        // the factor m stays between 0.6 and 1.4, so the roar never drops out.
        SlowNoise swell(seed + 11, 0.55);
        SlowNoise surge(seed + 12, 1.7);
        const double level = 0.18 + 0.5 * intensity;
        for (int i = 0; i < n; ++i) {
            const double m = 1.0 + 0.22 * swell.Next() + 0.18 * intensity * surge.Next();
            out[size_t(i)] += level * m * hp.Process(body.Process(lp2.Process(lp1.Process(rng.Bipolar()))));
        }
    }

    // The murmur: many voices talking, each syllable a new vowel.
    const int voices = 26;
    for (int v = 0; v < voices; ++v) {
        // Each voice has a generator of its own, so changing the number of voices leaves the
        // remaining ones and the shouts below as they were.
        Rng vr(seed * 31u + uint32_t(v) * 977u + 5u);
        const double note = vr.Range(43.0, 58.0) + 7.0 * intensity;
        SlowNoise drift(seed * 7u + uint32_t(v) + 100u, 0.35);
        FormantBank bank;
        bank.Tune(kVowelA, 1.0);
        // Smooths the on and off of the syllables over roughly 9 ms; switching the gain at once
        // would click.
        OnePole gate(18.0);
        double phase = vr.Uniform();
        int syllableLeft = 0;
        double target = 0.0;
        double dt = 0.0;
        const double voiceGain = vr.Range(0.3, 1.0) * (0.05 + 0.05 * intensity);
        for (int i = 0; i < n; ++i) {
            if (syllableLeft <= 0) {
                syllableLeft = Frames(vr.Range(0.09, 0.28));
                static const char kVowels[5] = {'a', 'e', 'i', 'o', 'u'};
                // One draw per statement: the order of arguments is up to the compiler.
                const char vowel = kVowels[vr.Int(0, 4)];
                bank.Tune(VowelOf(vowel), vr.Range(0.95, 1.15));
                // Between 55 and 85 percent of the syllables sound. The oscillator and the filters
                // run on through the silent ones, so a voice returns without a break in its phase.
                target = vr.Uniform() < 0.55 + 0.3 * intensity ? 1.0 : 0.0;
            }
            --syllableLeft;
            // Pitch moves slowly: recompute it at a control rate.
            const double d = drift.Next();
            // Every 32 frames is about 1.5 ms, too fine to hear as steps, and saves an exponential
            // per sample. Frame 0 is included, so dt is set before its first use. The drift is
            // advanced on every frame all the same, because it counts its period in calls.
            if ((i & 31) == 0)
                dt = NoteHz(note + 2.0 * d) / kRate;
            phase = Wrap(phase + dt);
            const double src = PolyBlepSaw(phase, dt) + 0.3 * vr.Bipolar();
            out[size_t(i)] += voiceGain * gate.Process(target) * bank.Process(src);
        }
    }

    // A busy stadium has shouts and whistles over it.
    if (intensity > 0.5) {
        // 10 seconds at intensity 0.8 give 12.
        const int shouts = int(seconds * 1.5 * intensity);
        for (int s = 0; s < shouts; ++s) {
            const double at = rng.Range(0.0, seconds - 0.5);
            if (rng.Uniform() < 0.25) {
                Buffer w = WhistleBlast(rng.Range(0.2, 0.5), 1.0, seed + 300u + uint32_t(s));
                // Taking away the highs and mixing at 0.03 puts the whistle at the far side of the
                // stadium.
                Biquad far = Biquad::LowPass(2500.0, 0.7);
                for (double& x : w)
                    x = far.Process(x);
                MixInto(out, w, Frames(at), 0.03);
            } else {
                static const char kV[3] = {'a', 'e', 'o'};
                const double length = rng.Range(0.3, 0.7);
                const char vowel = kV[rng.Int(0, 2)];
                const double note = rng.Range(50.0, 60.0);
                const double bend = rng.Range(-3.0, 2.0);
                // With a single voice CrowdVowel adds no pitch spread and no late start, so the
                // shout begins at the chosen moment and note.
                Buffer h = CrowdVowel(length, VowelOf(vowel), note, bend, 1, seed + 500u + uint32_t(s));
                MixInto(out, h, Frames(at), 0.06);
            }
        }
        // A shout may last 0.7 seconds but start 0.5 seconds before the end, so the surplus is
        // cut.
        out.resize(size_t(n));
    }
    return out;
}

// Adds up voices that sing one vowel, each with its own pitch, start, vibrato and formant shift.
// voices must be at least 1, because the final gain divides by its square root.
Buffer CrowdVowel(double seconds, const Vowel& vowel, double baseNote, double pitchBend, int voices, uint32_t seed)
{
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);
    for (int v = 0; v < voices; ++v) {
        Rng vr(seed * 131u + uint32_t(v) * 7919u + 3u);
        // A group spreads from 3 semitones below to 5 above the note, and its members come in
        // during the first 12 percent of the length.
        const double note = baseNote + (voices > 1 ? vr.Range(-3.0, 5.0) : 0.0);
        const int onset = voices > 1 ? Frames(vr.Range(0.0, seconds * 0.12)) : 0;
        const int attack = Frames(vr.Range(0.08, 0.25));
        const int release = Frames(vr.Range(0.15, 0.35));
        const double vibRate = vr.Range(4.5, 6.5);
        const double gain = vr.Range(0.5, 1.0);
        FormantBank bank;
        bank.Tune(vowel, vr.Range(0.94, 1.12));
        double phase = vr.Uniform();
        double dt = 0.0;
        for (int i = onset; i < n; ++i) {
            const double t = double(i) / kRate;
            const double progress = double(i) / n;
            double env = 1.0;
            if (i - onset < attack)
                env = double(i - onset) / attack;
            // Measured from the end of the buffer and not from the onset, so late voices still
            // stop together with the others.
            if (i > n - release)
                env *= double(n - i) / release;
            // Counted from the onset, so dt is set on the voice's first frame. The bend grows
            // evenly and reaches pitchBend semitones at the end of the buffer.
            if (((i - onset) & 31) == 0)
                dt = NoteHz(note + pitchBend * progress + 0.25 * SinCycles(vibRate * t)) / kRate;
            phase = Wrap(phase + dt);
            const double src = PolyBlepSaw(phase, dt) + 0.25 * vr.Bipolar();
            out[size_t(i)] += gain * env * bank.Process(src);
        }
    }
    // Unrelated voices add in power, so the sum grows with the square root of their number: 100
    // voices are scaled by 0.1 and stay about as loud as one.
    Scale(out, 1.0 / std::sqrt(double(voices)));
    return out;
}

// Sings the line once per singer, then lays claps and drums on the same beat grid. The result has
// the exact length of the beats, at 120 bpm half a second each, so tails and late notes are cut at
// the end.
Buffer Chant(const std::vector<ChantNote>& line, const ChantStyle& style, uint32_t seed)
{
    const double beatSeconds = 60.0 / style.bpm;
    double totalBeats = 0;
    for (const ChantNote& c : line)
        totalBeats += c.beats;
    const double seconds = totalBeats * beatSeconds;
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);

    for (int s = 0; s < style.singers; ++s) {
        Rng sr(seed * 2246822519u + uint32_t(s) * 3266489917u + 1u);
        // A quarter of the singers go an octave up. The second draw is made only for the rest, so
        // about 11 percent go an octave down and 64 percent sing as written.
        const double octave = sr.Uniform() < 0.25 ? 12.0 : (sr.Uniform() < 0.15 ? -12.0 : 0.0);
        const double detune = sr.Range(-0.18, 0.18);
        const double gain = sr.Range(0.5, 1.0);
        FormantBank bank;
        double phase = sr.Uniform();
        double dt = 0.0;
        double beat = 0;
        for (const ChantNote& c : line) {
            // Singers come in up to 30 ms early or 40 ms late. An early first note starts before
            // frame 0, which the range test in the loop catches.
            const double startJitter = sr.Range(-0.03, 0.04);
            const int start = Frames((beat * beatSeconds) + startJitter);
            // Notes stop short of their beats, shouted ones at 70 percent, which leaves a gap
            // between syllables.
            const int len = Frames(c.beats * beatSeconds * (style.shout > 0.5 ? 0.7 : 0.92));
            beat += c.beats;
            // A negative note is a rest. It is skipped only after beat has advanced, so the
            // following notes keep their place.
            if (c.note < 0)
                continue;
            bank.Tune(VowelOf(c.vowel), sr.Range(0.95, 1.12));
            const int attack = Frames(style.shout > 0.5 ? 0.02 : 0.05);
            const int release = Frames(0.08);
            for (int k = 0; k < len; ++k) {
                const int i = start + k;
                if (i < 0 || i >= n)
                    continue;
                double env = 1.0;
                if (k < attack)
                    env = double(k) / attack;
                if (k > len - release)
                    env *= double(len - k) / release;
                // Shouts fall off in pitch at the end of the syllable.
                if ((k & 31) == 0)
                    dt = NoteHz(c.note + octave + detune - style.shout * 4.0 * double(k) / len) / kRate;
                // Between pitch updates dt keeps its value. At shout 1 the pitch is 2 semitones
                // down halfway through the note and close to 4 at its end.
                phase = Wrap(phase + dt);
                const double src = PolyBlepSaw(phase, dt) + (0.2 + 0.6 * style.shout) * sr.Bipolar();
                out[size_t(i)] += gain * env * bank.Process(src);
            }
        }
    }
    Scale(out, 1.0 / std::sqrt(double(style.singers)));

    // The claps draw from a separate generator, so another number of singers does not shift them.
    Rng rng(seed + 17);
    if (style.clapEveryBeats > 0) {
        // Repeated adding can leave b a hair below totalBeats; the 0.01 keeps that from adding a
        // beat at the very end.
        for (double b = 0; b < totalBeats - 0.01; b += style.clapEveryBeats) {
            // Eight pairs of hands per beat, from 12 ms early to 20 ms late, sound like a crowd.
            // On beat 0 an early clap is moved to frame 0 by MixInto.
            for (int h = 0; h < 8; ++h) {
                Buffer c = Clap(seed * 13u + uint32_t(b * 16) * 31u + uint32_t(h));
                const double late = rng.Range(-0.012, 0.02);
                MixInto(out, c, Frames(b * beatSeconds + late), rng.Range(0.15, 0.35));
            }
        }
    }
    if (style.drumEveryBeats > 0) {
        for (double b = 0; b < totalBeats - 0.01; b += style.drumEveryBeats) {
            // b * 8 gives each hit its own seed as long as hits are at least an eighth of a beat
            // apart.
            Buffer d = BassDrum(1.0, seed + uint32_t(b * 8));
            MixInto(out, d, Frames(b * beatSeconds), 0.5);
        }
    }
    out.resize(size_t(n));
    return out;
}

Buffer BassDrum(double loudness, uint32_t seed)
{
    Buffer b = Thump(120.0, 48.0, 0.45, 0.25, seed);
    Scale(b, loudness);
    return b;
}

// A crack of 0 leaves the tone a pure falling sine. The rattle lasts 0.22 seconds against 0.12 for
// the tone, so mixing it in sets the final length.
Buffer SnareDrum(double loudness, uint32_t seed)
{
    Buffer tone = Thump(240.0, 185.0, 0.12, 0.0, seed);
    Buffer rattle = NoiseBurst(0.22, 0.001, 0.06, 1200.0, 8000.0, seed + 1);
    MixInto(tone, rattle, 0, 1.6);
    Scale(tone, loudness * 0.6);
    return tone;
}

// The extra 20 ms let the closing fade of NoiseBurst fall after the requested length.
Buffer HiHat(double seconds, double loudness, uint32_t seed)
{
    Buffer b = NoiseBurst(seconds + 0.02, 0.0005, seconds * 0.3, 6500.0, 10500.0, seed);
    Scale(b, loudness * 1.4);
    return b;
}

Buffer Cymbal(double seconds, double loudness, uint32_t seed)
{
    Buffer b = NoiseBurst(seconds, 0.001, seconds * 0.3, 3500.0, 10500.0, seed);
    Rng rng(seed + 3);
    const int n = int(b.size());
    for (int p = 0; p < 6; ++p) {
        const double f = rng.Range(3000.0, 8000.0);
        const double k = DecayPerSample(seconds * 0.25);
        double env = 0.08;
        for (int i = 0; i < n; ++i) {
            // The sign of the sine makes a square wave. Its overtones above half the rate fold
            // back to unrelated frequencies, which adds to the metallic clash.
            b[size_t(i)] += env * (SinCycles(f * i / kRate) > 0 ? 1.0 : -1.0);
            env *= k;
        }
    }
    Scale(b, loudness);
    return b;
}

Buffer Timpani(double note, double seconds, double loudness, uint32_t seed)
{
    const double f = NoteHz(note);
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);
    static const double kRatio[3] = {1.0, 1.504, 1.742};
    static const double kGain[3] = {1.0, 0.5, 0.3};
    for (int p = 0; p < 3; ++p) {
        // The fundamental rings longer than the two upper partials, so the tone becomes purer as
        // it fades.
        const double k = DecayPerSample(seconds * (p == 0 ? 0.35 : 0.2));
        double env = kGain[p];
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            // The pitch starts 3 percent high and settles with a time constant of 50 ms, like a
            // skin that is stretched by the blow.
            const double drop = 1.0 + 0.03 * Exp(-double(i) / Frames(0.05));
            phase = Wrap(phase + f * kRatio[p] * drop / kRate);
            out[size_t(i)] += env * SinCycles(phase);
            env *= k;
        }
    }
    Buffer mallet = NoiseBurst(0.04, 0.0005, 0.01, 200.0, 2000.0, seed);
    MixInto(out, mallet, 0, 0.5);
    // Takes back any growth from the 40 ms mallet noise when the note is shorter than that.
    out.resize(size_t(n));
    FadeOut(out, Frames(0.05));
    Scale(out, loudness * 0.6);
    return out;
}

Buffer Tom(double note, double loudness, uint32_t seed)
{
    const double f = NoteHz(note);
    // Starts at 1.6 times the note's frequency and falls to it, so the pitch that remains is the
    // one asked for.
    Buffer b = Thump(f * 1.6, f, 0.5, 0.1, seed);
    Scale(b, loudness);
    return b;
}

Buffer AirHorn(double note, double seconds, uint32_t seed)
{
    Rng rng(seed);
    const int n = Frames(seconds);
    Buffer out(size_t(n), 0.0);
    FormantBank bank;
    bank.Tune({620.0, 1250.0, 2600.0}, 1.0);
    // The two saws start out of step and run 0.6 percent apart; at 440 Hz they beat about 2.6
    // times a second.
    double p1 = 0, p2 = 0.3;
    const int attack = Frames(0.05), release = Frames(0.1);
    SlowNoise flutter(seed + 1, 0.08);
    double f = 0.0;
    for (int i = 0; i < n; ++i) {
        double env = 1.0;
        if (i < attack)
            env = double(i) / attack;
        if (i > n - release)
            env *= double(n - i) / release;
        // Slides up from one semitone below during the first 0.12 seconds.
        const double rise = i < Frames(0.12) ? -1.0 + double(i) / Frames(0.12) : 0.0;
        const double fl = flutter.Next();
        if ((i & 31) == 0)
            f = NoteHz(note + rise + 0.08 * fl);
        p1 = Wrap(p1 + f / kRate);
        p2 = Wrap(p2 + f * 1.006 / kRate);
        const double src = PolyBlepSaw(p1, f / kRate) + PolyBlepSaw(p2, f * 1.006 / kRate);
        // A little of the unfiltered saw keeps the harsh edge that the formants take away.
        out[size_t(i)] = env * (0.6 * bank.Process(src) + 0.15 * src);
    }
    return out;
}

// Lengthens the buffer by roomSeconds to hold the tail: 1 second in a 2-second room becomes 3. A
// wet of 0.5 leaves the dry sound at 0.8 and adds the reverb at 1.5.
void AddReverb(Buffer& b, double roomSeconds, double wet, uint32_t seed)
{
    Reverb r(roomSeconds, 0.4, seed);
    const size_t dry = b.size();
    b.resize(dry + size_t(Frames(roomSeconds)), 0.0);
    for (size_t i = 0; i < b.size(); ++i) {
        // Past the original end the reverb is fed with zeros, which lets its stored echoes ring
        // out.
        const double x = i < dry ? b[i] : 0.0;
        b[i] = x * (1.0 - 0.4 * wet) + 3.0 * wet * r.Process(x);
    }
    // The tail may still be sounding where the buffer stops, so its second half is faded to zero.
    FadeOut(b, Frames(roomSeconds * 0.5));
}

} // namespace snd
