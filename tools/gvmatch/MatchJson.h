#pragma once
// The runner's output: one JSON object per match on one line, made from the match's settings
// and its recording. The same recording always gives the same bytes.

#include <string>

struct MatchSettings;
class CMatchRecording;

// With `figures` the line also carries the match's figures (MatchFigures.h).
std::string MatchJsonLine(const MatchSettings& settings, const CMatchRecording& recording, bool stalled,
                          bool figures = false);
