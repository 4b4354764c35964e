#pragma once
// The world a career test runs in: the tournament over the synthetic database of DbFixture, with a
// career of the test's making as the current competition, and the screens' way of walking a
// career day by day with the user's matches "played" (scores from std::rand).
#include "competition/ComposeMatchRuler.h"
#include "competition/DataBase.h"
#include "competition/DbFixture.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "engine/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace gvtest {

class CareerTournament : public CTournament {
public:
    // Makes the ruler the current competition of the kind; the tournament owns it.
    void Run(CL_TYPE kind, IMatchRuler* ruler)
    {
        EnterTournament(kind);
        delete m_pRuler;
        m_pRuler = ruler;
    }
    // Hands the current ruler over to the caller.
    IMatchRuler* Release()
    {
        IMatchRuler* r = m_pRuler;
        m_pRuler = nullptr;
        return r;
    }
};

struct CareerWorld {
    CareerWorld() : tournament(new CareerTournament)
    {
        DbFixture files;
        EXPECT_TRUE(tournament->LoadDBFromBytes(files.team.data(), files.team.size(), files.player.data(),
                                                files.player.size(), files.name.data(), files.name.size()));
    }
    ~CareerWorld() { delete tournament; }
    CareerWorld(const CareerWorld&) = delete;
    CareerWorld& operator=(const CareerWorld&) = delete;

    CareerTournament* tournament;
};

// The user's goals of a match: (user's goals, opponent's goals) from the user's side.
using ScoreFn = std::function<std::pair<int, int>()>;

inline std::pair<int, int> RandomScore() { return {std::rand() % 4, std::rand() % 4}; }

// Plays the day's competition as the screens do. The user's match gets a score from the user's
// side, its goals scored by the first outfield players of each side with the next as assistant.
// Returns true when the user's team played.
inline bool PlayDay(CComposeMatchRuler& career, uint16_t userTeam, const ScoreFn& score = RandomScore,
                    int national = 0)
{
    if (!career.HasMatch()) return false;
    const Match m = career.GetCurMatch();
    if (!career.HasMyMatch() || m.homeTeam == kNoTeam || m.awayTeam == kNoTeam) {
        career.GotoNextRound();
        return false;
    }
    const std::pair<int, int> s = score();
    const bool userHome = m.homeTeam == userTeam;
    const MatchResult result(m.homeTeam, m.awayTeam, uint16_t(userHome ? s.first : s.second),
                             uint16_t(userHome ? s.second : s.first));
    career.SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>(52, PlayerCardsInjuryInfo(0xFFFF)));
    if (career.IsDraw(result) && career.GetMatchType() != 0) career.SetCurShootOutWinner(m.homeTeam);
    career.SetCurMatchRecord(result);
    MatchStatisticsInfo info;
    info.homeTeam = m.homeTeam;
    info.awayTeam = m.awayTeam;
    for (int side = 0; side < 2; ++side) {
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(side ? m.awayTeam : m.homeTeam, roster);
        const int goals = side ? result.awayGoals : result.homeGoals;
        for (int g = 0; g < goals && roster.size() > 10; ++g) {
            TeamGoalInfo goal{1000 * g, roster[size_t(9 + g % 2)], int8_t(side), roster[size_t(5 + g % 4)]};
            (side ? info.awayGoals : info.homeGoals).push_back(goal);
        }
    }
    career.SetCurMatchStatisticsInfo(info);
    career.SetPlayerScore(std::vector<uint16_t>(52, 600), national);
    career.IncRound();
    return true;
}

// Walks the rest of the season day by day. Returns the number of days walked.
inline int PlaySeason(CComposeMatchRuler& career, uint16_t userTeam, const ScoreFn& score = RandomScore)
{
    int days = 0;
    for (; days < 400; ++days) {
        PlayDay(career, userTeam, score);
        if (career.GoToNextMatchDay() == 0) break;
    }
    return days;
}

inline std::vector<uint8_t> SaveBytes(ISerialable& s)
{
    CMemoryStream stream(1);
    EXPECT_EQ(s.Save(stream), 1);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(stream.GetBuffer());
    return std::vector<uint8_t>(b, b + stream.GetLength());
}

inline int LoadBytes(ISerialable& s, const std::vector<uint8_t>& bytes)
{
    CMemoryStream stream(1);
    stream.Write(bytes.data(), int32_t(bytes.size()));
    stream.SetPosition(0);
    return s.Load(stream);
}

} // namespace gvtest
