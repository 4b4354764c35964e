/*
 * Builds a sound effect in memory from its number, by layering synthesized bursts, tones, whistles
 * and crowd noise. SynthesizeEffect picks the recipe by number, derives a repeatable random seed
 * from that number, and sets the finished buffer's peak as the last step. The helpers above it
 * cover the recurring shapes: whistle signals, crowd textures that loop or change, chants over a
 * crowd, and menu notes. Looping sounds take their length before reverb is added, then fold the
 * longer result back to that length. CrowdNoiseFrames gives the block-aligned lengths that four of
 * the crowd recipes are built to.
 */
#include "Effects.h"

#include "Voices.h"

#include <vector>

namespace snd {

namespace {

// Seeds: one per sound, so recipes do not disturb each other.
uint32_t SeedOf(int number)
{
    // The multiplier is odd and the arithmetic wraps at 32 bits, so two different numbers can't
    // end up with the same seed. Changing either constant changes the noise in the recipes seeded
    // from here.
    return 0x51ED2701u ^ (uint32_t(number) * 2654435761u);
}

// Blast lengths and the gap are in seconds; the gap is the silence between the end of one blast
// and the start of the next.
Buffer Whistles(const std::vector<double>& blasts, double gap, uint32_t seed)
{
    Buffer out;
    // Running start time. For {0.42, 0.42, 1.15} with a gap of 0.17 the blasts start at 0, 0.59
    // and 1.18 s, and the last ends at 2.33 s.
    double at = 0.0;
    for (size_t i = 0; i < blasts.size(); ++i) {
        Buffer b = WhistleBlast(blasts[i], 1.0, seed + uint32_t(i));
        MixInto(out, b, Frames(at));
        at += blasts[i] + gap;
    }
    // Applied once over the whole signal, so the echo of one blast carries through the gap into
    // the next. The offset of 99 keeps its seed apart from those of the blasts, which count up
    // from 0.
    AddReverb(out, 0.6, 0.18, seed + 99);
    return out;
}

// A crowd texture that loops seamlessly at `length` frames.
Buffer CrowdLoop(int length, double intensity, uint32_t seed)
{
    // One second of lead-in to throw away, and 0.6 s of extra material after the loop for the
    // crossfade at the seam.
    const int pre = Frames(1.0), cross = Frames(0.6);
    Buffer b = CrowdBed(double(pre + length + cross) / kRate, intensity, seed);
    // The reverb has to come before the cut below: it starts from silence, and the discarded
    // second hides that build-up. Added afterwards, it would leave the loop's start drier than its
    // end.
    AddReverb(b, 1.6, 0.3, seed + 1);
    b.erase(b.begin(), b.begin() + pre);
    // The length is counted from the new start, so this must follow the erase. It also needs the
    // spare crossfade frames still present behind the loop.
    CrossfadeLoop(b, length, cross);
    return b;
}

// One crowd noise turning into another over the sound's length.
Buffer CrowdTransition(int length, double fromIntensity, double toIntensity, uint32_t seed)
{
    Buffer from = CrowdLoop(length, fromIntensity, seed);
    // CrowdLoop uses its seed and the one after it, so an offset of 1000 keeps the two textures
    // unrelated, which the equal-power mix relies on.
    Buffer to = CrowdLoop(length, toIntensity, seed + 1000);
    Buffer out(size_t(length), 0.0);
    for (int i = 0; i < length; ++i) {
        // The change happens in the middle half; equal power between two independent textures.
        double t = (double(i) / length - 0.2) / 0.6;
        // Clamping leaves the first noise alone for the opening fifth and the second alone for the
        // last fifth; the change runs from 20% to 80% of the length.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        // A quarter cycle takes the gains from 1 and 0 to 0 and 1, with their squares adding up to
        // 1. Halfway, both are about 0.71; a linear fade would give 0.5 each and an audible dip.
        out[size_t(i)] = from[size_t(i)] * CosCycles(t * 0.25) + to[size_t(i)] * SinCycles(t * 0.25);
    }
    // Both ends are cut out of running noise, so short fades keep them from clicking.
    FadeIn(out, Frames(0.003));
    FadeOut(out, Frames(0.02));
    return out;
}

// A chant that loops at a whole number of mixer blocks, over a crowd that keeps going.
Buffer ChantLoop(const std::vector<ChantNote>& line, const ChantStyle& style, uint32_t seed)
{
    Buffer voices = Chant(line, style, seed);
    // Measured on the voices before reverb, so that the ringing tail doesn't lengthen the loop and
    // delay the next round of the chant.
    const int length = BlockAligned(int(voices.size()));
    AddReverb(voices, 1.4, 0.28, seed + 2);
    Buffer out = CrowdLoop(length, 0.55, seed + 3);
    // Turned down before the voices go in, so the scale affects the crowd alone.
    Scale(out, 0.35);
    MixInto(out, voices, 0, 1.0);
    // Must come last: the reverb tail mixed in above can run past the loop's length, and this
    // brings the buffer back to it.
    FoldLoop(out, length);
    return out;
}

// Plays notes one after another, step seconds apart, each ringing for four times decay. With three
// notes, a step of 0.045 and a decay of 0.06, they start at 0, 0.045 and 0.09 s and last 0.24 s
// each, so they overlap.
Buffer Menu(const std::vector<double>& notes, double step, double decay, double brightness, uint32_t seed)
{
    Buffer out;
    for (size_t k = 0; k < notes.size(); ++k) {
        const double f = NoteHz(notes[k]);
        const int n = Frames(decay * 4.0);
        Buffer tone(size_t(n), 0.0);
        const double d = DecayPerSample(decay);
        double env = 1.0;
        const int attack = Frames(0.003);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            // A 3 ms rise avoids a click at the note's start. If the attack came to zero frames
            // the division would never be reached.
            const double a = i < attack ? double(i) / attack : 1.0;
            // The overtones are multiplied by the envelope twice, so they die away faster than the
            // fundamental: when env is 0.5 they are down to 0.25. The note starts bright and turns
            // mellow. A brightness of 0.2 starts the second harmonic at 20% and the third at 2%.
            tone[size_t(i)] = a * env * (SinCycles(f * t) + brightness * SinCycles(2.0 * f * t) * env +
                                         0.1 * brightness * SinCycles(3.0 * f * t) * env);
            env *= d;
        }
        MixInto(out, tone, Frames(step * double(k)));
    }
    AddReverb(out, 0.3, 0.1, seed);
    // Follows the reverb so that its tail is also brought down to silence.
    FadeOut(out, Frames(0.02));
    return out;
}

// A drum pattern of exactly the given number of beats; 8 beats at 104 bpm last about 4.6 s.
Buffer Samba(double bpm, int beats, uint32_t seed)
{
    const double beat = 60.0 / bpm;
    Buffer out(size_t(Frames(beat * beats)), 0.0);
    Rng rng(seed);
    for (int b = 0; b < beats; ++b) {
        // Surdo answering on the second beat, tamborim on the sixteenths, a snare shuffle.
        Buffer surdo = Tom(b % 2 ? 36 : 41, b % 2 ? 1.0 : 0.6, seed + uint32_t(b));
        MixInto(out, surdo, Frames(b * beat), 0.8);
        for (int s = 0; s < 4; ++s) {
            // Leaves out the second sixteenth of every other beat, for both tamborim and snare,
            // which gives the pattern its two-beat swing.
            if (s == 1 && b % 2 == 0)
                continue;
            // Hits are seeded by position, tamborim from 100 and snare from 200. The two ranges
            // stay apart for up to 25 beats.
            Buffer tam = Thump(900.0, 750.0, 0.06, 0.4, seed + 100u + uint32_t(b * 4 + s));
            // The tamborim comes up to 8 ms late at random while the snare stays on the grid, so
            // the two don't sound machine-locked. The first sixteenth of a beat is accented.
            MixInto(out, tam, Frames((b + s * 0.25) * beat + rng.Range(0.0, 0.008)), s == 0 ? 0.4 : 0.25);
            Buffer sn = SnareDrum(s % 2 ? 0.35 : 0.2, seed + 200u + uint32_t(b * 4 + s));
            MixInto(out, sn, Frames((b + s * 0.25) * beat), 0.5);
        }
    }
    // Late hits ring past the last beat and lengthen the buffer, so it is cut back to the exact
    // pattern length.
    out.resize(size_t(Frames(beat * beats)));
    return out;
}

// The chants' lines: our own tunes, one per crowd.
const std::vector<ChantNote> kGeneralChant = {
    {1, 55, 'o'}, {1, 55, 'o'}, {0.5, 57, 'o'}, {0.5, 59, 'o'}, {1, 60, 'e'}, {1, -1, 'a'},
    {1, 59, 'o'}, {1, 57, 'e'}, {2, 55, 'o'}, {1, -1, 'a'}, {1, 52, 'a'}, {1, 55, 'o'}, {1, -1, 'a'},
};
// An entry holds a length in beats, a note number and a vowel, with -1 as the note for a rest.
// This line adds up to 16 beats, or 8 s at the 120 bpm it is sung at.
const std::vector<ChantNote> kChant2 = {
    {1, 57, 'a'}, {1, 57, 'e'}, {2, 60, 'a'}, {1, 57, 'a'}, {1, 57, 'e'}, {2, 55, 'o'},
    {1, 57, 'a'}, {1, 59, 'e'}, {1, 60, 'a'}, {1, 59, 'e'}, {2, 57, 'a'}, {2, -1, 'a'},
};
const std::vector<ChantNote> kChant3 = {
    {2, 50, 'o'}, {1, 53, 'o'}, {1, 55, 'o'}, {3, 57, 'o'}, {1, -1, 'a'},
    {2, 55, 'o'}, {1, 53, 'o'}, {1, 52, 'e'}, {3, 50, 'o'}, {1, -1, 'a'},
};
const std::vector<ChantNote> kOleChant = {
    {1, 57, 'o'}, {1, 55, 'e'}, {0.5, 57, 'o'}, {0.5, 55, 'e'}, {1, 57, 'o'}, {1, 60, 'e'},
    {1, 59, 'o'}, {1, 57, 'e'}, {2, 55, 'o'}, {0.5, 57, 'o'}, {0.5, 55, 'e'}, {1, 57, 'o'}, {2, 52, 'e'}, {2, -1, 'a'},
};
const std::vector<ChantNote> kEnglandChant = {
    {1, 55, 'o'}, {1, 55, 'o'}, {1, 57, 'a'}, {1, 59, 'o'}, {2, 62, 'a'}, {1, 60, 'o'}, {1, 59, 'a'},
    {2, 57, 'o'}, {2, 55, 'a'}, {2, -1, 'a'},
};
// The 0.67 and 0.33 pairs make up one beat each, a swung rhythm that keeps the following notes on
// the claps.
const std::vector<ChantNote> kFranceChant = {
    {0.67, 60, 'a'}, {0.33, 62, 'e'}, {0.67, 64, 'a'}, {0.33, 62, 'e'}, {1, 60, 'a'}, {1, 55, 'e'},
    {0.67, 57, 'a'}, {0.33, 59, 'e'}, {0.67, 60, 'a'}, {0.33, 59, 'e'}, {2, 57, 'a'}, {1, -1, 'a'},
};
const std::vector<ChantNote> kGermanyChant = {
    {1, 52, 'o'}, {1, 52, 'e'}, {1, 55, 'o'}, {1, -1, 'a'}, {1, 52, 'o'}, {1, 52, 'e'}, {1, 50, 'o'},
    {1, -1, 'a'}, {0.5, 52, 'o'}, {0.5, 52, 'o'}, {1, 55, 'e'}, {1, 57, 'o'}, {1, -1, 'a'},
};
const std::vector<ChantNote> kGreeceChant = {
    {1, 50, 'e'}, {0.5, 52, 'e'}, {0.5, 53, 'a'}, {1, 55, 'e'}, {1, 53, 'a'}, {1, 52, 'e'}, {1, 50, 'a'},
    {2, 49, 'e'}, {1, 50, 'e'}, {0.5, 53, 'a'}, {0.5, 52, 'e'}, {2, 50, 'a'}, {1, -1, 'a'},
};
const std::vector<ChantNote> kPortugalChant = {
    {0.5, 59, 'o'}, {0.5, 60, 'o'}, {1, 62, 'a'}, {1, 62, 'o'}, {0.5, 60, 'o'}, {0.5, 59, 'a'}, {1, 57, 'o'},
    {1, 55, 'a'}, {0.5, 57, 'o'}, {0.5, 59, 'o'}, {1, 60, 'a'}, {1, 59, 'o'}, {2, 55, 'a'}, {1, -1, 'a'},
};
const std::vector<ChantNote> kUsaChant = {
    {0.5, 57, 'u'}, {0.5, 57, 'e'}, {1, 57, 'a'}, {1, -1, 'a'},
    {0.5, 57, 'u'}, {0.5, 57, 'e'}, {1, 57, 'a'}, {1, -1, 'a'},
    {0.5, 57, 'u'}, {0.5, 57, 'e'}, {1, 59, 'a'}, {1, -1, 'a'},
};
const std::vector<ChantNote> kCroatiaChant = {
    {2, 50, 'u'}, {2, 55, 'a'}, {1, 53, 'u'}, {1, 52, 'a'}, {2, 50, 'u'}, {2, -1, 'a'},
};
const std::vector<ChantNote> kBrazilChant = {
    {0.5, 60, 'o'}, {0.5, 62, 'e'}, {1, 64, 'o'}, {0.5, 62, 'e'}, {0.5, 60, 'o'}, {1, 57, 'e'},
    {0.5, 60, 'o'}, {0.5, 62, 'e'}, {1, 64, 'o'}, {1, 67, 'e'}, {2, 64, 'o'},
};
// Three silent beats and a shout on the fourth, twice over; the drum on each beat comes from the
// style passed with it.
const std::vector<ChantNote> kBoomShouts = {
    {1, -1, 'a'}, {1, -1, 'a'}, {1, -1, 'a'}, {1, 55, 'e'}, {1, -1, 'a'}, {1, -1, 'a'}, {1, -1, 'a'}, {1, 55, 'e'},
};

// clap and drum are intervals in beats, so 2 is half as frequent as 1, and chants without that
// part pass 0. Fields not set here keep ChantStyle's defaults.
ChantStyle Style(double bpm, double clap, double drum, double shout)
{
    ChantStyle s;
    s.bpm = bpm;
    s.clapEveryBeats = clap;
    s.drumEveryBeats = drum;
    s.shout = shout;
    return s;
}

} // namespace

// Lengths are counted in thirtieths of a second, so 116 is about 3.87 s before alignment.
// Multiplying by the rate first matters, since 116 / 30 in integers would drop to 3. Other numbers
// give 0.
int CrowdNoiseFrames(int number)
{
    switch (number) {
    case 134: return BlockAligned(116 * kRate / 30);
    case 135: return BlockAligned(70 * kRate / 30);
    case 150: return BlockAligned(119 * kRate / 30);
    case 151: return BlockAligned(101 * kRate / 30);
    default: return 0;
    }
}

// Returns false for a number without a recipe and leaves out as it was; otherwise out is replaced.
bool SynthesizeEffect(int number, Buffer& out)
{
    const uint32_t seed = SeedOf(number);
    // Used by recipes that set no peak of their own, such as the whistles.
    double peak = 0.85;
    switch (number) {
    case 0: { // ball blocked by a body
        out = Thump(170.0, 80.0, 0.25, 0.12, seed);
        Buffer body = NoiseBurst(0.12, 0.002, 0.03, 150.0, 900.0, seed + 1);
        MixInto(out, body, 0, 0.6);
        peak = 0.8;
        break;
    }
    case 1: { // keeper's catch
        out = NoiseBurst(0.22, 0.001, 0.025, 600.0, 3500.0, seed);
        Buffer palm = Thump(210.0, 120.0, 0.15, 0.0, seed + 1);
        MixInto(out, palm, 0, 0.6);
        Buffer grip = NoiseBurst(0.12, 0.01, 0.03, 800.0, 3000.0, seed + 2);
        MixInto(out, grip, Frames(0.05), 0.25);
        peak = 0.75;
        break;
    }
    case 2: // header
        out = Thump(230.0, 140.0, 0.18, 0.08, seed);
        MixInto(out, NoiseBurst(0.05, 0.001, 0.01, 400.0, 2000.0, seed + 1), 0, 0.3);
        peak = 0.8;
        break;
    case 3: // ball against the post
        out = Thump(220.0, 100.0, 0.15, 0.35, seed);
        MixInto(out, Clang(1.4, seed + 1), 0, 0.9);
        AddReverb(out, 0.8, 0.2, seed + 2);
        peak = 0.9;
        break;
    case 4: { // ball in the net
        // Must match the 0.8 s given to the burst below, because the flutter loop indexes that
        // buffer by this count.
        const int n = Frames(0.8);
        Buffer rustle = NoiseBurst(0.8, 0.01, 0.22, 1800.0, 6500.0, seed);
        SlowNoise flutter(seed + 1, 0.018);
        for (int i = 0; i < n; ++i)
            rustle[size_t(i)] *= 0.6 + 0.4 * flutter.Next();
        out = Thump(140.0, 90.0, 0.2, 0.05, seed + 2);
        // Lowers the thump before the rustle is added, so the net stays in front.
        Scale(out, 0.4);
        MixInto(out, rustle, 0, 1.0);
        peak = 0.75;
        break;
    }
    case 5: // pass
        out = Thump(160.0, 70.0, 0.2, 0.35, seed);
        peak = 0.7;
        break;
    case 6: // shot
        out = Thump(135.0, 55.0, 0.35, 0.8, seed);
        MixInto(out, NoiseBurst(0.09, 0.0005, 0.015, 900.0, 6000.0, seed + 1), 0, 0.6);
        peak = 0.95;
        break;
    case 7: { // sliding tackle
        out = NoiseBurst(0.5, 0.06, 0.16, 300.0, 2500.0, seed);
        MixInto(out, Thump(150.0, 70.0, 0.2, 0.3, seed + 1), Frames(0.06), 0.8);
        MixInto(out, Thump(90.0, 50.0, 0.3, 0.05, seed + 2), Frames(0.28), 0.7);
        peak = 0.8;
        break;
    }
    case 8: out = Whistles({1.05}, 0.0, seed); break;                    // serious foul
    case 9: out = Whistles({0.42, 0.42, 1.15}, 0.17, seed); break;       // end of the match
    case 10: out = Whistles({0.7}, 0.0, seed); break;                    // kick-off
    case 11: out = Whistles({0.34}, 0.0, seed); break;                   // foul
    case 12: out = Whistles({0.45, 0.9}, 0.2, seed); break;              // half time
    case 13: out = Whistles({0.22}, 0.0, seed); break;                   // ball out

    case 129: // light applause
        out = Applause(2.6, 22.0, seed);
        FadeIn(out, Frames(0.1));
        // Fading before the reverb lets the hall ring on after the clapping has gone.
        FadeOut(out, Frames(1.1));
        AddReverb(out, 1.2, 0.25, seed + 1);
        peak = 0.5;
        break;
    case 130: { // warm applause with cheering
        out = Applause(3.2, 70.0, seed);
        MixInto(out, CrowdVowel(3.0, kVowelA, 55.0, 2.0, 24, seed + 1), 0, 0.25);
        FadeIn(out, Frames(0.15));
        FadeOut(out, Frames(1.2));
        AddReverb(out, 1.4, 0.25, seed + 2);
        peak = 0.6;
        break;
    }
    case 131: // a big crowd booing
        out = CrowdVowel(3.0, kVowelU, 47.0, -1.0, 40, seed);
        MixInto(out, CrowdBed(3.0, 0.6, seed + 1), 0, 0.25);
        FadeOut(out, Frames(0.6));
        AddReverb(out, 1.6, 0.3, seed + 2);
        peak = 0.6;
        break;
    case 132: // part of the crowd booing
        out = CrowdVowel(2.2, kVowelU, 48.0, -1.0, 18, seed);
        FadeOut(out, Frames(0.5));
        AddReverb(out, 1.4, 0.3, seed + 1);
        peak = 0.45;
        break;
    // Follows the same steps as ChantLoop, written out so that the drums can join before the fold.
    // The tempo is given twice, to the style and to Samba, and the two must agree.
    case 133: { // samba drums and song
        ChantStyle s = Style(104, 0, 0, 0);
        Buffer song = Chant(kBrazilChant, s, seed);
        const int length = BlockAligned(int(song.size()));
        AddReverb(song, 1.4, 0.28, seed + 1);
        out = CrowdLoop(length, 0.55, seed + 2);
        Scale(out, 0.3);
        MixInto(out, song, 0, 0.9);
        MixInto(out, Samba(104, 8, seed + 3), 0, 0.6);
        FoldLoop(out, length);
        peak = 0.55;
        break;
    }
    // Ends at intensity 0.25, the level that 151 loops at, just as 150 ends at the 0.85 of 135.
    // Change these values in pairs.
    case 134: out = CrowdTransition(CrowdNoiseFrames(134), 0.85, 0.25, seed); peak = 0.5; break;
    case 135: out = CrowdLoop(CrowdNoiseFrames(135), 0.85, 0xB0517u); peak = 0.5; break;
    case 150: out = CrowdTransition(CrowdNoiseFrames(150), 0.25, 0.85, seed); peak = 0.5; break;
    case 151: out = CrowdLoop(CrowdNoiseFrames(151), 0.25, 0x9E1E7u); peak = 0.3; break;
    case 136: out = ChantLoop(kCroatiaChant, Style(92, 0, 2, 0), seed); peak = 0.55; break;
    case 137: out = ChantLoop(kGeneralChant, Style(132, 1, 0, 0.2), seed); peak = 0.55; break;
    case 138: out = ChantLoop(kChant2, Style(120, 1, 0, 0.3), seed); peak = 0.55; break;
    case 139: out = ChantLoop(kChant3, Style(96, 0, 0, 0), seed); peak = 0.5; break;
    case 140: out = ChantLoop(kOleChant, Style(116, 1, 0, 0), seed); peak = 0.55; break;
    case 141: // the crowd rising with an attack
        out = CrowdVowel(2.6, kVowelO, 50.0, 4.0, 40, seed);
        // Only the voices swell; the crowd bed added next stays level beneath them.
        Ramp(out, 0.3, 1.0);
        MixInto(out, CrowdBed(2.6, 0.8, seed + 1), 0, 0.3);
        FadeOut(out, Frames(0.4));
        AddReverb(out, 1.6, 0.3, seed + 2);
        peak = 0.6;
        break;
    case 142: { // drums and shouts
        ChantStyle s = Style(110, 0, 1, 0.8);
        out = ChantLoop(kBoomShouts, s, seed);
        peak = 0.55;
        break;
    }
    case 143: { // the home crowd celebrating a goal
        out = CrowdBed(4.5, 1.0, seed);
        MixInto(out, CrowdVowel(4.2, kVowelA, 56.0, 3.0, 40, seed + 1), Frames(0.1), 0.8);
        MixInto(out, Applause(4.0, 90.0, seed + 2), Frames(0.6), 0.4);
        // Four faint whistles from the stands, starting at 0.8, 1.5, 2.2 and 2.9 s.
        for (int w = 0; w < 4; ++w)
            MixInto(out, WhistleBlast(0.4, 1.0, seed + 10u + uint32_t(w)), Frames(0.8 + 0.7 * w), 0.05);
        // Rises at once, holds, then settles.
        const size_t n = out.size();
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            // Full level is reached at 0.25 s and held to 2.5 s, then it falls to 0.7 at 3.5 s.
            // The floor of 0.2 on the next line makes the roar start at a fifth of its level
            // instead of from silence.
            const double env = t < 0.25 ? t / 0.25 : (t < 2.5 ? 1.0 : 1.0 - 0.6 * (t - 2.5) / 2.0);
            out[i] *= env < 0.2 ? 0.2 : env;
        }
        FadeOut(out, Frames(0.5));
        AddReverb(out, 1.8, 0.3, seed + 3);
        peak = 0.75;
        break;
    }
    case 144: out = ChantLoop(kEnglandChant, Style(84, 0, 2, 0), seed); peak = 0.55; break;
    case 145: out = ChantLoop(kFranceChant, Style(112, 1, 0, 0), seed); peak = 0.55; break;
    case 146: out = ChantLoop(kGermanyChant, Style(100, 0, 1, 0.6), seed); peak = 0.55; break;
    case 147: out = ChantLoop(kGreeceChant, Style(120, 2, 0, 0), seed); peak = 0.55; break;
    case 148: { // air horns
        out.assign(size_t(Frames(3.0)), 0.0);
        static const double kNotes[4] = {58.0, 61.0, 55.0, 58.0};
        static const double kAt[4] = {0.0, 0.3, 1.1, 1.7};
        static const double kLen[4] = {1.0, 1.3, 0.9, 1.2};
        for (int h = 0; h < 4; ++h)
            MixInto(out, AirHorn(kNotes[h], kLen[h], seed + uint32_t(h)), Frames(kAt[h]), 0.6);
        // The last horn is set to end at 2.9 s; anything ringing beyond 3 s is dropped before the
        // reverb adds its own tail for the fold.
        out.resize(size_t(Frames(3.0)));
        AddReverb(out, 1.2, 0.25, seed + 9);
        FoldLoop(out, BlockAligned(Frames(3.0)));
        peak = 0.5;
        break;
    }
    case 149: out = ChantLoop(kPortugalChant, Style(126, 1, 0, 0), seed); peak = 0.55; break;
    case 152: // the home crowd groaning at a goal against
        out = CrowdVowel(3.0, kVowelA, 55.0, -6.0, 40, seed);
        MixInto(out, Applause(2.5, 15.0, seed + 1), Frames(0.4), 0.15);
        FadeOut(out, Frames(0.8));
        AddReverb(out, 1.6, 0.3, seed + 2);
        peak = 0.6;
        break;
    case 153: out = ChantLoop(kUsaChant, Style(110, 1, 0, 1.0), seed); peak = 0.55; break;

    case 782: out = Menu({88, 83}, 0.05, 0.05, 0.2, seed); peak = 0.5; break;      // back
    // With a single note the step has no effect; the note itself lasts 0.048 s.
    case 783: out = Menu({91}, 0.0, 0.012, 0.1, seed); peak = 0.35; break;        // browse
    case 784: out = Menu({83, 88, 95}, 0.045, 0.06, 0.3, seed); peak = 0.55; break; // confirm
    case 785: out = Menu({84, 79, 72}, 0.07, 0.09, 0.2, seed); peak = 0.5; break;   // pause
    // The pause notes in reverse order, so the two cues mirror each other.
    case 786: out = Menu({72, 79, 84}, 0.07, 0.09, 0.2, seed); peak = 0.5; break;   // unpause
    default:
        return false;
    }
    // Levels inside a recipe are only relative; loudness between effects is set by peak. It runs
    // after reverb and folding because both change the highest sample.
    Normalize(out, peak);
    return true;
}

} // namespace snd
