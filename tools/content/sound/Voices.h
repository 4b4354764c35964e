#pragma once
// Sound sources shared by the effect, crowd and music recipes: struck and blown sounds, a crowd
// of murmuring or singing voices, hand claps and drums. Each takes its own seed, so a recipe is
// reproducible on its own.

#include "Synth.h"

#include <vector>

namespace snd {

// A band-limited sawtooth (polyBLEP); phase in cycles, dt = frequency / rate.
double PolyBlepSaw(double phase, double dt);

// One referee's pea-whistle blast.
Buffer WhistleBlast(double seconds, double loudness, uint32_t seed);

// A ball being struck: a low thump whose pitch falls, plus the contact crack.
Buffer Thump(double startHz, double endHz, double seconds, double crack, uint32_t seed);

// Filtered noise with an attack and an exponential decay.
Buffer NoiseBurst(double seconds, double attack, double decay, double lowHz, double highHz, uint32_t seed);

// A metal post ringing: inharmonic partials with long decays.
Buffer Clang(double seconds, uint32_t seed);

// One hand clap.
Buffer Clap(uint32_t seed);

// Applause: `density` claps per second for the given time.
Buffer Applause(double seconds, double density, uint32_t seed);

// The crowd's background: roar and murmur. intensity 0 (a quiet crowd talking) .. 1 (a stadium
// on its feet).
Buffer CrowdBed(double seconds, double intensity, uint32_t seed);

// Many voices sounding one vowel together (boos, groans, "oh"s). pitchBend: semitones over the
// sound's length.
Buffer CrowdVowel(double seconds, const Vowel& vowel, double baseNote, double pitchBend, int voices,
                  uint32_t seed);

// A chant: a line of syllables sung by a crowd, with optional claps and drum on the beat.
struct ChantNote {
    double beats = 0.0;  // length in beats
    int note = 0;        // MIDI note; -1 a rest
    char vowel = 0;      // 'a', 'e', 'i', 'o', 'u'
};
struct ChantStyle {
    double bpm = 120;
    int singers = 14;
    double clapEveryBeats = 0;    // 0 none
    double drumEveryBeats = 0;    // 0 none
    double shout = 0;             // 0 sung .. 1 shouted (flatter pitch, more noise)
};
Buffer Chant(const std::vector<ChantNote>& line, const ChantStyle& style, uint32_t seed);

// Drums used by the crowd and the music.
Buffer BassDrum(double loudness, uint32_t seed);
Buffer SnareDrum(double loudness, uint32_t seed);
Buffer HiHat(double seconds, double loudness, uint32_t seed);
Buffer Cymbal(double seconds, double loudness, uint32_t seed);
Buffer Timpani(double note, double seconds, double loudness, uint32_t seed);
Buffer Tom(double note, double loudness, uint32_t seed);

// An air horn held for the given time.
Buffer AirHorn(double note, double seconds, uint32_t seed);

// Applies a mono stadium reverb in place (wet share 0..1).
void AddReverb(Buffer& b, double roomSeconds, double wet, uint32_t seed);

} // namespace snd
