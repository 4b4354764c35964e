#pragma once
// Drawing the game's frames in a test on the headless context.
//
// A test that only passes through frames to reach a situation does not look at their pictures,
// and the software driver spends most of such a test drawing them. A blind frame runs the whole
// drawing (every draw call, the camera's step, the replay's cursor, the captions' timers: all a
// frame's drawing moves on) with the pixels clipped to one. The game never clips, and a match
// frame starts by clearing the whole picture, so a match frame drawn whole after blind ones is
// the one the window would show. (Some menu screens dim the picture they were drawn over frame
// after frame: a loop through them draws them whole.)

class CGame;

namespace gvtest {

// The application's paint, blind when `picture` is false.
void PaintGameFrame(CGame* game, bool picture);

} // namespace gvtest
