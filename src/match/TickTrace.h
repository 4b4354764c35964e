#pragma once
// TickTrace: the tick observer of the match's tick-order tests. While a test has it on, the ball,
// each side's team AI, every player's steps (f the animation frame, a the AI, t the fatigue, p
// the position) and the shove grid note their calls here in the order they run, so the test reads
// the order of a tick back. Off (always, outside those tests) it costs one flag test per call.

#include <string>

namespace TickTrace {

// The observer's switch, read where the steps are noted: off, a note is one test, not a call.
extern bool g_bEnabled;

void SetEnabled(bool on);
inline bool IsEnabled() { return g_bEnabled; }
void NoteWhenEnabled(const char* what);
void NotePlayerWhenEnabled(int side, int place, char step);
// Notes a step when the observer is on.
inline void Note(const char* what)
{
    if (g_bEnabled)
        NoteWhenEnabled(what);
}
// A player's step: "p<side>.<place><step>", or "ref<step>" for the referee (place < 0).
inline void NotePlayer(int side, int place, char step)
{
    if (g_bEnabled)
        NotePlayerWhenEnabled(side, place, step);
}
// Everything noted since the last call, space-separated; clears the record.
std::string Take();

} // namespace TickTrace
