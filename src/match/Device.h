#pragma once
// CDevice: the match context (kind of match, the new-match record the set-up screens fill, the
// formation table, training bookkeeping). Interim: only the record, whose difficulty the AI
// pools read; the match core's developer builds the context here.

#include "match/AIBase.h"

#include <cstddef>
#include <cstdint>

// The new-match record: 648 bytes, little-endian, stored whole inside every saved highlight.
struct _NewMatchInfo {
    int16_t refereeLeniency;
    int16_t unused0;
    int32_t weather;
    int32_t night;
    int32_t matchType;
    int32_t aiType;
    int32_t participationMode;
    int16_t heroLineUpIndex;
    int16_t heroIndex;
    uint8_t tutorial;
    uint8_t padding0[3];
    int32_t difficulty;
    int32_t matchLength;
    int16_t stadium;
    int16_t ballType;
    int16_t keeperKit[2];
    int16_t substitutions;
    int16_t teamId[2];
    int16_t formation[2];
    uint8_t autoLineUp[2];
    uint8_t lineUp[2][26][2];
    int16_t kit[2];
    int32_t mentality[2];
    uint8_t cards[2][26][8];
    uint8_t injury[2][26];
    uint8_t unused1[4];
};
static_assert(sizeof(_NewMatchInfo) == 648, "the new-match record is stored whole in saved highlights");
static_assert(offsetof(_NewMatchInfo, difficulty) == 32 && offsetof(_NewMatchInfo, lineUp) == 60 &&
                  offsetof(_NewMatchInfo, cards) == 176 && offsetof(_NewMatchInfo, injury) == 592,
              "record layout");

class CDevice : public CAIBase {
public:
    CDevice();
    virtual ~CDevice();

    int32_t m_iClockStep;
    _NewMatchInfo m_NewMatchInfo;
};
