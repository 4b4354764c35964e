#pragma once
// The client of the service's score tables: submits high scores (function 0) and fetches a table
// page (12) or the part of a table around the player (13). No screen creates it: the game's own
// league ranking goes through the online utility.
#include "link/service/VXPlayerWebComponent.h"

#include <string>
#include <vector>

class CVXPlayerLeaderboard : public CVXPlayerWebComponent {
public:
    using CVXPlayerWebComponent::CVXPlayerWebComponent;
    static constexpr int kNoValue = -666666;
    // A table never holds more entries than this.
    static constexpr int kMaxEntries = 1000;

    int sendHighScore(int s, int l, int t);
    // The caller's ready-made fields (see addScoreEntry) after "f|0|i|..|u|..|".
    int sendHighScore(const char* fields);
    int sendRankGet(int l, int p, int t);
    int sendRankGetAroundPlayer(int l, int p, int t);
    int sendRankGetFriends(int l, int p, int t) { return sendRankGet(l, p, t); }
    // Appends the score's fields to buf, ready for sendHighScore(text).
    static void addScoreEntry(std::string& buf, int score, int l, int t, const int* values, int n);

    int getLeaderboardSize() const { return m_bHaveTable ? static_cast<int>(m_Entries.size()) : -1; }
    int getLeaderboardEntry(int index, const char** name, int* position, int* score, const int** values, int* count) const;
    const char* getLeaderboardEntryPlayerName(int index) const;
    int getLeaderboardEntryPlayerPosition(int index) const;
    int getLeaderboardEntryPlayerScore(int index) const;
    const int* getLeaderboardEntryPlayerScoreData(int index) const;
    int getCurrentPlayerLeaderboardPosition() const { return m_nPosition; }
    int getCurrentPlayerLeaderboardScore() const { return m_nScore; }
    const int* getCurrentPlayerLeaderboardScoreData() const { return m_Values.empty() ? nullptr : m_Values.data(); }

    void OnUpdateSuccess(int id) override;

private:
    struct Entry {
        std::string name;
        int position = 0;
        int score = 0;
        std::vector<int> values;
    };
    int SendRank(int function, int l, int p, int t);
    void ParseRanking(bool header);
    const Entry* EntryAt(int index) const;

    std::vector<Entry> m_Entries;
    bool m_bHaveTable = false;
    int m_nValuesPerEntry = 0;
    int m_nPosition = kNoValue;
    int m_nScore = kNoValue;
    std::vector<int> m_Values;
};
