#pragma once
// The quick match: a computer-against-computer friendly that the game starts at once, without
// the menus, when the GV_MATCH environment variable names one, for tests and for a person to
// watch. The value is a comma-separated list of key=value settings, every one optional:
//
//     GV_MATCH="home=3,away=80,seed=11,length=4,weather=1,night=1,extra=1,penalties=1,speed=8"
//
// home and away are team ids, seed the match's random seed, length the match-length setting
// (0 longest .. 4 shortest), weather 0 clear, 1 rain, 2 snow, night 0 or 1, extra and
// penalties 0 or 1 (extra time and a shoot-out after a draw), speed the match updates per frame
// once it is loaded (1, 2, 4 or 8, as the speed control). The same settings and seed play the
// same match as gvmatch does.

#include "match/ComputerFriendly.h"

#include <string>

// Reads the settings; false with the reason when the text names an unknown key, a value that is
// not a number, or a match that cannot be played.
bool ParseQuickMatch(const char* text, ComputerFriendlySettings* settings, std::string* error);
