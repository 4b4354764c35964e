#pragma once
// CVLiveStateTrophy: the online service's trophy screen (the trophies the user has won in each
// game the account has played). What is here so far is the part the login and the main menu
// share with it: the trophy records and the parser of the service's trophy lists, whose record
// k describes trophy index k of the local trophy file.
#include "screens/online/VLiveScreen.h"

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

class CVLiveStateTrophy : public CVLiveScreen {
public:
    // A record is cut to this many characters, each of its fields to kMaxField.
    static constexpr int kMaxRecord = 255;
    static constexpr int kMaxField = 127;
    // More records than this are not kept, whatever the reply holds.
    static constexpr int kMaxRecords = 1005;

    explicit CVLiveStateTrophy(CVLiveScreenHandler* host);
    ~CVLiveStateTrophy() override;

    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_TROPHY; }
    bool IsProcess() override { return false; }

    // The records of a trophy-list reply: '|' between records (a trailing one makes one more,
    // empty record), '^' between a record's fields: id, name, description, points, a fifth text.
    // A new array (delete[]) and its length in count; null and 0 for empty or missing data.
    static TrophyInfo* processTrophyList(const char* data, int length, int& count);
};
