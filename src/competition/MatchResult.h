#pragma once
// One match's result: home and away team ids and goals, 16 bits each (0xFFFF = unset).
// Interim: the fields and the constructor the match flow uses, until the competitions issue
// replaces it with the full record.

#include <cstdint>

struct MatchResult {
    MatchResult() : homeTeam(0xFFFF), awayTeam(0xFFFF), homeGoals(0xFFFF), awayGoals(0xFFFF) {}
    MatchResult(unsigned short home, unsigned short away) : homeTeam(0xFFFF), awayTeam(0xFFFF), homeGoals(home), awayGoals(away) {}

    uint16_t homeTeam;
    uint16_t awayTeam;
    uint16_t homeGoals;
    uint16_t awayGoals;
};
