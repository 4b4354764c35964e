#pragma once
// Interim: the stand-ins of the ball, the players, the team AI and the shove grid note their
// per-tick calls here, so that the match flow's tests can check the order of a tick. It goes
// with the last of those stand-ins; nothing else writes or reads it.

#include <string>

namespace InterimTrace {
// Off unless a test turns it on, so the game pays nothing for it.
void SetEnabled(bool on);
bool IsEnabled();
void Note(const std::string& what);
// Everything noted since the last call, space-separated; clears the record.
std::string Take();
} // namespace InterimTrace
