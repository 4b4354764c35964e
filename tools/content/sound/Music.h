#pragma once
// The four music tracks, composed here: 0 the match intro (a fanfare played once at the walk-on),
// 1 the menu theme, 2 the title theme, 3 the team set-up theme. The three menu tracks loop: their
// length is a whole number of mixer blocks and whatever rings past the end is folded onto the
// start, so they repeat without a seam.

#include "Synth.h"

namespace snd {

struct StereoBuffer {
    Buffer left, right;
};

// False for a number that is not a music track (0..3).
bool ComposeMusic(int track, StereoBuffer& out);

} // namespace snd
