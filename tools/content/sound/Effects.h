#pragma once
// The synthesised effects of the sound table: match sounds (0..13), the crowd (129..153) and the
// menu sounds (782..786). Voices (commentary and calls) are spoken elsewhere.

#include "Synth.h"

namespace snd {

// Frames of the four crowd noises that the sound manager swaps between; each is a whole number of
// mixer blocks close to the length the manager assumes for it (116, 70, 119 and 101 thirtieths of
// a second), so a loop restarts without a gap and the manager's silent countdown keeps in step.
int CrowdNoiseFrames(int number);

// True when `number` is a synthesised effect; `out` gets its mono samples (-1..1, 22050 Hz).
bool SynthesizeEffect(int number, Buffer& out);

} // namespace snd
