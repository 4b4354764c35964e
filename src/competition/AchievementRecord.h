#pragma once
// The achievements' statistics record: what the achievements are judged on. It is kept by the
// tournament object and stored in the head of the competition save as its first kSavedSize
// bytes (numbers little-endian); the in-memory record keeps its natural alignment.
#include <cstddef>
#include <cstdint>

// One result as the user saw it.
struct AchievementResult {
    uint16_t user = 0;
    uint16_t opponent = 0;
};

struct AchievementRecord {
    static constexpr int kSavedSize = 282;
    static constexpr int kLastFive = 5;
    static constexpr int kOnlineResults = 20;

    uint32_t achieved = 0;      // bit n: achievement n earned
    int32_t wins = 0;           // all recorded matches
    int32_t goals = 0;          // goals counted
    int32_t lastFiveCount = 0;  // matches ever put into the last-five list
    int32_t lastFiveCupCount = 0;
    AchievementResult lastFive[kLastFive] = {};     // oldest first
    AchievementResult lastFiveCup[kLastFive] = {};  // cups and leagues only
    uint32_t stadiums = 0;      // bit per stadium played in
    uint32_t balls = 0;         // bit per ball played with
    int32_t gvLeagueScore = 0;  // GV league points submitted in total
    int32_t onlineMatches = 0;
    int32_t onlineCount = 0;    // matches ever put into the online list
    AchievementResult online[kOnlineResults] = {};
    // Achievements earned but not yet shown, so that they are announced after a restart. The
    // bytes from here to the training flags were unused and are zero in older saves.
    uint32_t unshown = 0;
    uint8_t reserved[116] = {};
    uint8_t trainingFinished[2] = {};
};
static_assert(offsetof(AchievementRecord, lastFive) == 20);
static_assert(offsetof(AchievementRecord, stadiums) == 60);
static_assert(offsetof(AchievementRecord, online) == 80);
static_assert(offsetof(AchievementRecord, unshown) == 160);
static_assert(offsetof(AchievementRecord, trainingFinished) == 280);
static_assert(sizeof(AchievementRecord) >= AchievementRecord::kSavedSize);
