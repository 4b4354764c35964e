// The stored form of a highlight: the whole record a replay slot keeps (the match set-up, time
// stamp, names, looks, the replay ring with its four values, both teams' match record blocks and
// both goal counts), written little-endian with no padding, and checked when read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CTeam;
class CTeamManager;
struct _NewMatchInfo;
struct _ReplayInfoRing;

namespace ReplayRecord {

constexpr size_t kSetUpBytes = 648;
constexpr size_t kNameBytes = 16;
constexpr size_t kLooksBytes = 33;
constexpr size_t kFrameBytes = 1556;
constexpr int kFrames = 150;
constexpr size_t kTeamBlockBytes = 1488;

// Offsets in the record.
constexpr size_t kTimeStamp = 648;
constexpr size_t kScorerName = 652;
constexpr size_t kAssistName = 668;
constexpr size_t kLooks0 = 684;
constexpr size_t kLooks1 = 717;
constexpr size_t kRingFrames = 750;
constexpr size_t kWriteIndex = 234150;
constexpr size_t kFrameCount = 234154;
constexpr size_t kReplayPos = 234158;
constexpr size_t kCursor = 234162;
constexpr size_t kTeamBlock0 = 234166;
constexpr size_t kTeamBlock1 = 235654;
constexpr size_t kGoals0 = 237142;
constexpr size_t kGoals1 = 237144;
constexpr size_t kRecordBytes = 237146;

// A team's match record block, field by field (little-endian), the rest zero:
//   0 yellow cards (i16)      2 red cards (i32)          6 goals (i32)
//  10 shoot-out goal index (i32, -1 before a shoot-out)  14 substitutions (i32)
//  18 last card colour (i32)
//  22 penalties, corners, free kicks, fouls, offsides, shots, shots on target (7 x i16)
//  36 possession time (i32)
//  40 line-up: 26 places x (in use, current slot, requested slot) (u8 each)
// 118 goal list: 50 x (clock i32, scorer id u16, scorer side i8, assist id u16), 9 bytes each
// 568 squad slot of each place on the pitch (11 x u8)
// 579 score counters: 26 squad members x 7 kinds (i32)
// 1307 sent-off marks (26 x u8)
// 1333..1487 zero
void WriteTeamBlock(const CTeam& team, uint8_t* out);
// Reads a block into the team; refuses (false, with the reason) a block whose values are out of
// range, leaving the team untouched.
bool ReadTeamBlock(const uint8_t* in, CTeam& team, std::string* why);
bool CheckTeamBlock(const uint8_t* in, std::string* why);

// Checks a whole record before anything is drawn from it: its size, the ring's indices, both
// team blocks and both goal counts.
bool CheckRecord(const uint8_t* record, size_t size, std::string* why);

// The record's fields the replay list shows.
int32_t TimeStamp(const uint8_t* record);
// The scorer's (0) or assistant's (1) name, at most 15 characters.
std::string Name(const uint8_t* record, int which);
// The team ids of the record's set-up.
int TeamId(const uint8_t* record, int side);
int Goals(const uint8_t* record, int side);

} // namespace ReplayRecord
