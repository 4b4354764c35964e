#pragma once
// One online match of the match history (gvb_matchhistory.rec), as the statistics screen writes
// it after an online match and the history screen shows it: 68 bytes, integers 32-bit little-
// endian. Side 0 is the user's: the user's name, team, values and goals come first.
//
//   0 time of the match's end (seconds)   4 user's name (16)   20 opponent's name (16)
//  36 user's team   40 opponent's team   44/48 the profiles' second other values
//  52/56 total ratings   60/64 goals
//
// The names are read within their 16 bytes whether or not the file ends them.

#include <cstdint>

struct MatchHistoryRecord {
    static constexpr int kSize = 68;
    static constexpr int kNameSize = 16;

    uint32_t time = 0;
    char name[2][kNameSize + 1] = {};
    int32_t team[2] = {};
    int32_t value[2] = {};
    int32_t rating[2] = {};
    int32_t goals[2] = {};

    // Writes the 68 bytes (names cut to 15 characters and ended).
    void Write(uint8_t* out) const;
    // False when fewer than 68 bytes are given.
    static bool Read(const uint8_t* in, int length, MatchHistoryRecord& out);
};
