#pragma once
// The records of the formation table "form.bin": 24 formations, each a label and ten outfield
// spots plus the spots' targets for every zone of the ball. The match context reads the file
// once at start-up (CDevice::LoadFormationInfo) and owns the table; the content tool writes it
// from the same definitions, so what the tool writes is what the match reads.

#include <cstdint>

#pragma pack(push, 1)

// One formation spot, six signed bytes, in grid cells (8192 units) of the side's attacking frame.
struct _TeamFormation_PlayerInfo {
    int8_t column = 0;   // along the pitch, positive towards the opponents' goal
    int8_t row = 0;      // across the pitch, negative on the left
    int8_t backward = 0; // zone extent backwards, in columns
    int8_t forward = 0;  // zone extent forwards, in columns
    int8_t negRow = 0;   // zone extent towards negative rows
    int8_t posRow = 0;   // zone extent towards positive rows
};

// One formation record: entry 0 is the label ("442", "4231"; its first two characters are the
// numbers of defenders and midfielders), entries 1..10 the base spots of places 1..10, then the
// 50 tables of ten spots by the ball's zone.
struct _TeamFormation {
    static constexpr int kEntryCount = 511;
    // Zone sets: 0 while the side has the ball or nobody has it, 1 while the opponents have it.
    static constexpr int kZoneSets = 2;
    static constexpr int kZones = 5;

    _TeamFormation_PlayerInfo entry[kEntryCount]{};

    const char* GetLabel() const { return reinterpret_cast<const char*>(&entry[0]); }
    _TeamFormation_PlayerInfo* GetSpot(int place) { return &entry[place]; }
    const _TeamFormation_PlayerInfo* GetSpot(int place) const { return &entry[place]; }
    // The target of place 1..10 for the ball in column zone c and row zone r (0..4).
    static int ZoneEntryIndex(int set, int c, int r, int place) { return 10 + (25 * set + c + 5 * r) * 10 + place; }
    _TeamFormation_PlayerInfo* GetZoneSpot(int set, int c, int r, int place) { return &entry[ZoneEntryIndex(set, c, r, place)]; }
    const _TeamFormation_PlayerInfo* GetZoneSpot(int set, int c, int r, int place) const
    {
        return &entry[ZoneEntryIndex(set, c, r, place)];
    }
};

#pragma pack(pop)

static_assert(sizeof(_TeamFormation_PlayerInfo) == 6, "a formation spot is six bytes on file");
static_assert(sizeof(_TeamFormation) == 3066, "a formation record is 3066 bytes on file");

// Layout of "form.bin": two skipped bytes, two kept bytes, four row grid lines and four column
// grid lines (signed 16-bit little-endian, units of 256), then the 24 records.
namespace FormationFile {
constexpr const char* kName = "form.bin";
constexpr int kFormationCount = 24;
constexpr int kGridLineCount = 4;
constexpr int kRowLinesOffset = 4;
constexpr int kColumnLinesOffset = 12;
constexpr int kRecordsOffset = 20;
constexpr int kSize = kRecordsOffset + kFormationCount * int(sizeof(_TeamFormation));
static_assert(kSize == 73604, "form.bin is 73604 bytes");
} // namespace FormationFile
