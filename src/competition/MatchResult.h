#pragma once
// The records in which the match flow hands a played match to the competition rulers: the
// result, the goal lists and every squad member's cards and injury. The statistics screen takes
// them from the team manager and gives them to the current ruler, which keeps its own copies.
// Interim: of the competition records only these; the competitions issue adds the rest.

#include <cstdint>
#include <vector>

// One match's result: home and away team ids and goals, 16 bits each (0xFFFF = unset).
struct MatchResult {
    MatchResult() : homeTeam(0xFFFF), awayTeam(0xFFFF), homeGoals(0xFFFF), awayGoals(0xFFFF) {}
    MatchResult(unsigned short home, unsigned short away) : homeTeam(0xFFFF), awayTeam(0xFFFF), homeGoals(home), awayGoals(away) {}

    uint16_t homeTeam;
    uint16_t awayTeam;
    uint16_t homeGoals;
    uint16_t awayGoals;
};

// One goal of a played match, as the team recorded it: match clock, scorer's player id, his
// side, and the assisting player's id (0xFFFF when nobody assisted).
struct TeamGoalInfo {
    int32_t clock;
    uint16_t scorerId;
    int8_t scorerTeam;
    uint16_t assistId;
};
static_assert(sizeof(TeamGoalInfo) == 12, "a goal record is 12 bytes");

// The goals of a played match: both team ids and each side's goals in the order scored.
struct MatchStatisticsInfo {
    MatchStatisticsInfo() : homeTeam(0xFFFF), awayTeam(0xFFFF) {}

    uint16_t homeTeam;
    uint16_t awayTeam;
    std::vector<TeamGoalInfo> homeGoals;
    std::vector<TeamGoalInfo> awayGoals;
};

// One squad member's cards and injury after a match, 5 bytes: player id (two bytes, low first;
// 0xFFFF = none), red-card mark, yellow-card count, injury mark.
struct PlayerCardsInjuryInfo {
    explicit PlayerCardsInjuryInfo(int id = 0xFFFF)
        : playerId{uint8_t(id & 0xFF), uint8_t((id >> 8) & 0xFF)}
        , red(0)
        , yellow(0)
        , injury(0)
    {
    }
    int GetPlayerId() const { return playerId[0] | playerId[1] << 8; }
    void SetPlayerId(int id)
    {
        playerId[0] = uint8_t(id & 0xFF);
        playerId[1] = uint8_t((id >> 8) & 0xFF);
    }

    uint8_t playerId[2];
    uint8_t red;
    uint8_t yellow;
    uint8_t injury;
};
static_assert(sizeof(PlayerCardsInjuryInfo) == 5, "a card and injury record is 5 bytes");
