#pragma once
// The small plain records every competition keeps: fixtures and their scores, standings rows,
// the players' season statistics, the human squad's morale and card lists, season honours and
// the dates of the career calendar. They are values, copied freely and held in growable arrays by
// the ruler that owns them. The records that go into the competition save keep fixed byte
// layouts (checked below), since the save writes them as their raw images.
//
// The match hands a played match over in MatchResult, MatchStatisticsInfo and
// PlayerCardsInjuryInfo; the statistics screen passes them to the current ruler.

#include <cstddef>
#include <cstdint>
#include <vector>

// SORT_TYPE: the orders of a player table.
enum SORT_TYPE {
    SORT_BY_GOALS = 0,
    SORT_BY_ASSISTS = 1,
    SORT_BY_SCORE = 2,
};

// MATCH_RESULT: a match from the human team's point of view.
enum MATCH_RESULT {
    MATCH_WIN = 0,
    MATCH_DRAW = 1,
    MATCH_LOSE = 2,
};

constexpr uint16_t kNoTeam = 0xFFFF;
constexpr uint16_t kNoPlayer = 0xFFFF;
constexpr uint16_t kNoGoals = 0xFFFF;

// A fixture without a score.
struct Match {
    Match() : homeTeam(kNoTeam), awayTeam(kNoTeam) {}
    Match(uint16_t home, uint16_t away) : homeTeam(home), awayTeam(away) {}
    bool operator==(const Match& o) const { return homeTeam == o.homeTeam && awayTeam == o.awayTeam; }

    uint16_t homeTeam;
    uint16_t awayTeam;
};

// A fixture with its score. 0xFFFF in a goal field: not played; in all four: an empty knock-out
// slot whose pairing is not known yet.
struct MatchResult {
    MatchResult() : homeTeam(kNoTeam), awayTeam(kNoTeam), homeGoals(kNoGoals), awayGoals(kNoGoals) {}
    // A fixture drawn but not played.
    MatchResult(uint16_t home, uint16_t away) : homeTeam(home), awayTeam(away), homeGoals(kNoGoals), awayGoals(kNoGoals) {}
    MatchResult(uint16_t home, uint16_t away, uint16_t hg, uint16_t ag) : homeTeam(home), awayTeam(away), homeGoals(hg), awayGoals(ag) {}

    // 0 home win, 1 level, 2 away win. An unplayed fixture counts as level.
    int IsWinDrawLose() const { return homeGoals > awayGoals ? 0 : homeGoals == awayGoals ? 1 : 2; }
    uint16_t WinTeamId() const
    {
        int r = IsWinDrawLose();
        return r == 0 ? homeTeam : r == 2 ? awayTeam : kNoTeam;
    }
    uint16_t LoseTeamId() const
    {
        int r = IsWinDrawLose();
        return r == 0 ? awayTeam : r == 2 ? homeTeam : kNoTeam;
    }
    bool IsUnEnd() const { return homeTeam != kNoTeam && awayTeam != kNoTeam && homeGoals == kNoGoals && awayGoals == kNoGoals; }
    bool IsEmpty() const { return homeTeam == kNoTeam && awayTeam == kNoTeam && homeGoals == kNoGoals && awayGoals == kNoGoals; }
    bool IsPlayed() const { return homeGoals != kNoGoals && awayGoals != kNoGoals; }
    // Whether the team plays in the fixture, home or away.
    bool operator==(uint16_t team) const { return team != kNoTeam && (homeTeam == team || awayTeam == team); }
    bool operator==(const MatchResult& o) const
    {
        return homeTeam == o.homeTeam && awayTeam == o.awayTeam && homeGoals == o.homeGoals && awayGoals == o.awayGoals;
    }
    Match GetMatch() const { return Match(homeTeam, awayTeam); }

    uint16_t homeTeam;
    uint16_t awayTeam;
    uint16_t homeGoals;
    uint16_t awayGoals;
};
static_assert(sizeof(MatchResult) == 8, "a fixture is 8 bytes");

// One standings row, 20 bytes as it lies in memory (bytes 2-3 are alignment).
struct TeamSortItem {
    TeamSortItem() : TeamSortItem(0, 0) {}
    explicit TeamSortItem(uint16_t team, int32_t initialPoints = 0)
        : teamId(team), pad0(0), points(initialPoints), wins(0), draws(0), losses(0), finalShootOut(0),
          goalsFor(0), goalsAgainst(0), yellowCards(0), redCards(0)
    {
    }

    int16_t pureGoals() const { return int16_t(goalsFor - goalsAgainst); }
    // Wins in hundredths of a per cent of the matches played, truncated; 0 without matches.
    int32_t WinRate() const
    {
        const int played = wins + draws + losses;
        return played ? int32_t(float(wins) * 10000.0f / float(played)) : 0;
    }
    // The standings order: whether a goes before b.
    static bool ValueComp(TeamSortItem a, TeamSortItem b)
    {
        if (a.points != b.points) return a.points > b.points;
        if (a.pureGoals() != b.pureGoals()) return a.pureGoals() > b.pureGoals();
        if (a.goalsFor != b.goalsFor) return a.goalsFor > b.goalsFor;
        if (a.wins != b.wins) return a.wins > b.wins;
        if (a.draws != b.draws) return a.draws > b.draws;
        return a.losses < b.losses;
    }
    // Ascending team id.
    static bool IdComp(TeamSortItem a, TeamSortItem b) { return a.teamId < b.teamId; }

    uint16_t teamId;
    uint16_t pad0;
    int32_t points;
    uint8_t wins;
    uint8_t draws;
    uint8_t losses;
    // Byte 11, otherwise alignment: 1 for the team that won a knock-out competition's last match
    // on a shoot-out after a level score (earlier rounds show it by who went through).
    uint8_t finalShootOut;
    uint16_t goalsFor;
    uint16_t goalsAgainst;
    uint16_t yellowCards;
    uint16_t redCards;
};
static_assert(sizeof(TeamSortItem) == 20, "a standings row is 20 bytes");
static_assert(offsetof(TeamSortItem, points) == 4 && offsetof(TeamSortItem, wins) == 8);
static_assert(offsetof(TeamSortItem, goalsFor) == 12 && offsetof(TeamSortItem, redCards) == 18);

// A career's season row, written as 50 bytes: the standings row (bytes 0-19) and what the careers
// keep of the season around it. The 32-bit values at the odd offsets are bytes with accessors.
struct TeamSortItemEx {
    static constexpr int kSavedSize = 50;

    TeamSortItemEx() : TeamSortItemEx(0) {}
    explicit TeamSortItemEx(uint16_t team)
        : item(team, 0), grade(0), leagueType{}, leaguePosition(0), winRate{}, leagueCupPosition(0),
          championsCupPosition(0xFF), extra{}, last(0xFF)
    {
        SetLeagueType(6);
        for (uint8_t& b : extra) b = 0xFF;
    }
    int32_t GetLeagueType() const { return Get32(leagueType); }
    void SetLeagueType(int32_t type) { Set32(leagueType, type); }
    int32_t GetWinRate() const { return Get32(winRate); }
    // Hundredths of a per cent, truncated.
    void CalcWinRate()
    {
        const int played = item.wins + item.draws + item.losses;
        Set32(winRate, played ? int32_t(float(item.wins) * 10000.0f / float(played)) : 0);
    }
    bool operator!=(const TeamSortItemEx& o) const { return item.teamId != o.item.teamId; }
    bool operator==(const TeamSortItemEx& o) const { return item.teamId == o.item.teamId; }

    TeamSortItem item;
    uint8_t grade;           // 1 grade B, 0 grade A
    uint8_t leagueType[4];   // CL_TYPE of the league
    uint8_t leaguePosition;
    uint8_t winRate[4];
    uint8_t leagueCupPosition;
    uint8_t championsCupPosition;
    uint8_t extra[17];
    uint8_t last;

private:
    static int32_t Get32(const uint8_t* b) { return int32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24); }
    static void Set32(uint8_t* b, int32_t v)
    {
        for (int i = 0; i < 4; ++i) b[i] = uint8_t(uint32_t(v) >> (8 * i));
    }
};

// One player's statistics in one competition, written as 13 bytes (the struct's last byte is
// alignment and is not written).
struct PlayerGoalAssist {
    static constexpr int kSavedSize = 13;

    PlayerGoalAssist() : PlayerGoalAssist(kNoPlayer, 0, 0, 550) {}
    PlayerGoalAssist(uint16_t player, uint16_t g, uint16_t a, uint16_t s)
        : playerId(player), goals(g), assists(a), score(s), yellowCards(0), redCards(0), pendingYellow(0),
          suspended(0), injury(0), pad(0)
    {
    }
    // The score in tenths, rounded half up (550 gives 55, shown as 5.5).
    int GetRealScore() const { return (score + 5) / 10; }
    bool operator!=(const PlayerGoalAssist& o) const { return playerId != o.playerId; }
    bool operator==(const PlayerGoalAssist& o) const { return playerId == o.playerId; }

    static bool PlayerIdComp(const PlayerGoalAssist& a, const PlayerGoalAssist& b) { return a.playerId < b.playerId; }
    static bool GoalsComp(const PlayerGoalAssist& a, const PlayerGoalAssist& b) { return a.goals > b.goals; }
    static bool AssistComp(const PlayerGoalAssist& a, const PlayerGoalAssist& b) { return a.assists > b.assists; }
    static bool ScoreComp(const PlayerGoalAssist& a, const PlayerGoalAssist& b) { return a.score > b.score; }

    uint16_t playerId;
    uint16_t goals;
    uint16_t assists;
    uint16_t score;         // running average match rating in hundredths
    uint8_t yellowCards;    // season totals
    uint8_t redCards;
    uint8_t pendingYellow;  // yellows that count toward a suspension
    uint8_t suspended;      // 1: misses his team's next match
    uint8_t injury;
    uint8_t pad;
};

// One squad member's morale, written as 5 bytes: player id (0xFFFF: empty entry), level 0..4,
// two fatigue bytes (energy is 100 minus the value).
struct MoraleEnergy {
    static constexpr int kSavedSize = 5;

    MoraleEnergy() : MoraleEnergy(kNoPlayer) {}
    explicit MoraleEnergy(uint16_t player, uint8_t level = 0) : playerId(player), morale(level), fatigue{0, 0}, pad(0) {}
    bool operator!=(const MoraleEnergy& o) const { return playerId != o.playerId; }
    bool operator==(const MoraleEnergy& o) const { return playerId == o.playerId; }
    // The record's bytes, as the match reads them by offset.
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }

    uint16_t playerId;
    uint8_t morale;
    uint8_t fatigue[2];
    uint8_t pad;
};

// A player-career statistics entry, 38 bytes: two keys (stored byte by byte), 30 counter bytes.
struct BaLHeroStatistic {
    static constexpr int kSavedSize = 38;

    BaLHeroStatistic() : BaLHeroStatistic(-1, -1) {}
    BaLHeroStatistic(int32_t first, int32_t second) : key{}, counters{}
    {
        for (int i = 0; i < 4; ++i) {
            key[i] = uint8_t(uint32_t(first) >> (8 * i));
            key[4 + i] = uint8_t(uint32_t(second) >> (8 * i));
        }
    }
    int32_t GetFirstKey() const { return int32_t(key[0] | key[1] << 8 | key[2] << 16 | uint32_t(key[3]) << 24); }
    int32_t GetSecondKey() const { return int32_t(key[4] | key[5] << 8 | key[6] << 16 | uint32_t(key[7]) << 24); }
    bool operator!=(const BaLHeroStatistic& o) const { return GetFirstKey() != o.GetFirstKey(); }
    bool operator==(const BaLHeroStatistic& o) const { return GetFirstKey() == o.GetFirstKey(); }

    // The 32-bit counters, by their byte offset in the entry.
    enum Counter { YELLOW_CARDS = 9, RED_CARDS = 13, GOALS = 17, ASSISTS = 21, MATCHES = 25, AVERAGE_SCORE = 29,
                   MAN_OF_MATCH = 33 };
    int32_t Get(Counter c) const
    {
        const uint8_t* b = counters + (c - 8);
        return int32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
    }
    void Set(Counter c, int32_t v)
    {
        for (int i = 0; i < 4; ++i) counters[c - 8 + i] = uint8_t(uint32_t(v) >> (8 * i));
    }
    void Add(Counter c, int32_t n) { Set(c, Get(c) + n); }

    uint8_t key[8];
    uint8_t counters[30];
};


// The saved layouts are the first kSavedSize bytes of each record.
static_assert(offsetof(TeamSortItemEx, grade) == 20 && offsetof(TeamSortItemEx, leagueType) == 21);
static_assert(offsetof(TeamSortItemEx, winRate) == 26 && offsetof(TeamSortItemEx, last) == 49);
static_assert(offsetof(PlayerGoalAssist, score) == 6 && offsetof(PlayerGoalAssist, injury) == 12);
static_assert(offsetof(MoraleEnergy, fatigue) == 3 && sizeof(MoraleEnergy) >= 5);
static_assert(sizeof(BaLHeroStatistic) == 38, "a hero statistics entry is 38 bytes");

// One goal of a played match, as the team recorded it: match clock, scorer's player id, his
// side, and the assisting player's id (0xFFFF when nobody assisted).
struct TeamGoalInfo {
    int32_t clock = 0;
    uint16_t scorerId = 0;
    int8_t scorerTeam = 0;
    uint16_t assistId = 0;
};
static_assert(sizeof(TeamGoalInfo) == 12, "a goal record is 12 bytes");

// The goals of a played match: both team ids and each side's goals in the order scored.
struct MatchStatisticsInfo {
    MatchStatisticsInfo() : homeTeam(kNoTeam), awayTeam(kNoTeam) {}

    uint16_t homeTeam;
    uint16_t awayTeam;
    std::vector<TeamGoalInfo> homeGoals;
    std::vector<TeamGoalInfo> awayGoals;
};

// One squad member's cards and injury after a match, 5 bytes: player id (two bytes, low first;
// 0xFFFF = none), red-card (or suspension) mark, yellow-card count, injury mark.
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
    bool operator!=(const PlayerCardsInjuryInfo& o) const { return GetPlayerId() != o.GetPlayerId(); }
    bool operator==(const PlayerCardsInjuryInfo& o) const { return GetPlayerId() == o.GetPlayerId(); }

    uint8_t playerId[2];
    uint8_t red;
    uint8_t yellow;
    uint8_t injury;
};
static_assert(sizeof(PlayerCardsInjuryInfo) == 5, "a card and injury record is 5 bytes");

// An entry of a player table for the screens: the player and his goals, assists or rounded
// score in tenths.
struct _OnePlayerScore {
    uint16_t playerId = 0;
    uint16_t value = 0;
};

// One honour of a season. kind: the CL_TYPE of a competition won, or 16 top scorer, 17 top
// assistant, 18 best player, 20 runner-up, 21 third place.
struct SeasonResultInfo {
    SeasonResultInfo() : zero(0), kind(-1), clType(-1), teamId(kNoTeam), playerId(kNoPlayer) {}
    SeasonResultInfo(int32_t k, int32_t type, uint16_t team, uint16_t player)
        : zero(0), kind(k), clType(type), teamId(team), playerId(player)
    {
    }

    enum { TOP_SCORER = 16, TOP_ASSISTANT = 17, BEST_PLAYER = 18, RUNNER_UP = 20, THIRD_PLACE = 21 };

    int32_t zero;
    int32_t kind;
    int32_t clType;
    uint16_t teamId;
    uint16_t playerId;
};

// Two match days a week, 52 weeks: 104 days in a career season.
enum MATCH_DAY {
    MATCH_DAY_0 = 0,
    MATCH_DAY_1 = 1,
};

struct MatchDate {
    static constexpr int kWeeks = 52;

    MatchDate() : week(0), day(MATCH_DAY_0) {}
    MatchDate(int32_t w, MATCH_DAY d) : week(w), day(d) {}

    bool HasNext() const { return !(week >= kWeeks - 1 && day == MATCH_DAY_1); }
    // Advances one match day; false (unchanged) at the last day of the season.
    bool Next()
    {
        if (!HasNext()) return false;
        if (day == MATCH_DAY_0) {
            day = MATCH_DAY_1;
        } else {
            day = MATCH_DAY_0;
            ++week;
        }
        return true;
    }
    // Index of the day in the season, week x 2 + day.
    int Index() const { return week * 2 + int(day); }
    bool operator==(const MatchDate& o) const { return week == o.week && day == o.day; }
    bool operator!=(const MatchDate& o) const { return !(*this == o); }

    int32_t week;
    MATCH_DAY day;
};
