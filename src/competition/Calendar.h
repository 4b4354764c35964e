#pragma once
// CCalendar: which competition plays on each of a career season's 104 match days (52 weeks, two
// match days a week), and which round of it. Two static tables exist: grade A (the 20-team
// league's 38 rounds) and grade B (the 12-team league's 22 rounds), with the cups and friendlies
// on the same dates in both. The tables are generated at build time from
// content/competition/calendar.txt (gvschedules).
#include "competition/MatchResult.h"

#include <cstdint>

class CCalendar {
public:
    enum MATCH_TYPE {
        LEAGUE = 0,
        LEAGUE_CUP = 1,
        CHAMPIONS_CUP = 2,
        FRIENDLY = 3,
        NATIONAL_CUP = 4,
        NO_MATCH = 5,
    };

    // Per week 4 bytes: the MATCH_TYPE and the round of day 0, then those of day 1.
    static const uint8_t s_ClendarTableA[MatchDate::kWeeks * 4];
    static const uint8_t s_ClendarTableB[MatchDate::kWeeks * 4];

    CCalendar() : m_pTable(s_ClendarTableA) {}

    void SetGradeA() { m_pTable = s_ClendarTableA; }
    void SetGradeB() { m_pTable = s_ClendarTableB; }
    bool IsGradeB() const { return m_pTable == s_ClendarTableB; }

    bool HasMatch(int week, MATCH_DAY day) const { return GetMatch(MatchDate(week, day)) != NO_MATCH; }
    bool HasMatch(const MatchDate& date) const { return GetMatch(date) != NO_MATCH; }
    bool HasMatch(const MatchDate& date, MATCH_TYPE type) const { return GetMatch(date) == type; }
    // NO_MATCH for a date outside the season.
    MATCH_TYPE GetMatch(const MatchDate& date) const
    {
        const int i = Entry(date);
        return i < 0 || m_pTable[i] > NO_MATCH ? NO_MATCH : MATCH_TYPE(m_pTable[i]);
    }
    // The round of the day's competition; -1 outside the season.
    int GetLeagueRound(const MatchDate& date) const
    {
        const int i = Entry(date);
        return i < 0 ? -1 : m_pTable[i + 1];
    }

private:
    static int Entry(const MatchDate& date)
    {
        if (date.week < 0 || date.week >= MatchDate::kWeeks || (date.day != MATCH_DAY_0 && date.day != MATCH_DAY_1))
            return -1;
        return 4 * date.week + 2 * int(date.day);
    }

    const uint8_t* m_pTable;
};
