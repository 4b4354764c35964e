#pragma once
// TickTrace: the tick observer of the match's tick-order tests. While a test has it on, the ball,
// each side's team AI, every player's steps (f the animation frame, a the AI, t the fatigue, p
// the position) and the shove grid note their calls here in the order they run, so the test reads
// the order of a tick back. Off (always, outside those tests) it costs one flag test per call.

#include <string>

namespace TickTrace {

void SetEnabled(bool on);
bool IsEnabled();
// Notes a step when the observer is on.
void Note(const char* what);
// A player's step: "p<side>.<place><step>", or "ref<step>" for the referee (place < 0).
void NotePlayer(int side, int place, char step);
// Everything noted since the last call, space-separated; clears the record.
std::string Take();

} // namespace TickTrace
