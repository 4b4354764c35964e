#pragma once
// The service's trophy lists (a game's complete list, the trophies a user won in a game): records
// separated by "|", each the fields id, name, description, points and an extra text separated by
// "^". The record at position k describes trophy index k of the local trophy file (TrophyFile.h).
class CGLImage;

// One trophy of a list. Cleared by its constructor; owns its texts and icon.
struct TrophyInfo {
    int id = 0;
    int points = 0;
    CGLImage* icon = nullptr;
    char* name = nullptr;
    char* description = nullptr;
    char* extra = nullptr;

    TrophyInfo() = default;
    ~TrophyInfo();
    TrophyInfo(const TrophyInfo&) = delete;
    TrophyInfo& operator=(const TrophyInfo&) = delete;
};

// A record is cut to this many characters, each of its fields to kTrophyMaxField.
constexpr int kTrophyMaxRecord = 255;
constexpr int kTrophyMaxField = 127;
// More records than this are not kept, whatever the reply holds.
constexpr int kTrophyMaxRecords = 1005;

// The list in a reply (a new array freed with delete[], count its records); null and count 0
// for no data. A trailing "|" makes one more, empty record.
TrophyInfo* processTrophyList(const char* data, int length, int& count);
