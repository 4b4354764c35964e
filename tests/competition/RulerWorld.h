#pragma once
// The world a ruler test runs in: a tournament (the current database) over the synthetic
// database of DbFixture, where team t has ability 50 + t % 40 and every squad the positions of
// DbFixture::kPositions; and a way to play a round as the screens do, with the human team's
// result made up by the test.
#include "competition/DbFixture.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace gvtest {

struct RulerWorld {
    RulerWorld()
    {
        tournament = std::make_unique<CTournament>();
        DbFixture files;
        EXPECT_TRUE(tournament->LoadDBFromBytes(files.team.data(), files.team.size(), files.player.data(),
                                                files.player.size(), files.name.data(), files.name.size()));
    }

    std::unique_ptr<CTournament> tournament;
};

// Plays the current round. When the human team has a match there, it "plays" it: the score is
// drawn from std::rand, cards and ratings are handed over as the statistics screen hands them,
// and a level knock-out match gets a shoot-out winner (the home side when homeWinsShootOut).
inline void PlayRound(IMatchRuler& ruler, bool homeWinsShootOut = true)
{
    if (!ruler.HasMatch()) {
        ruler.GotoNextRound();
        return;
    }
    const Match m = ruler.GetCurMatch();
    const MatchResult result(m.homeTeam, m.awayTeam, uint16_t(std::rand() % 4), uint16_t(std::rand() % 4));
    ruler.SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>(52, PlayerCardsInjuryInfo(0xFFFF)));
    if (ruler.IsDraw(result) && ruler.GetMatchType() != 0)
        ruler.SetCurShootOutWinner(homeWinsShootOut ? m.homeTeam : m.awayTeam);
    ruler.SetCurMatchRecord(result);
    ruler.SetCurMatchStatisticsInfo(MatchStatisticsInfo());
    ruler.SetPlayerScore(std::vector<uint16_t>(52, 600), 0);
    ruler.IncRound();
}

inline void PlayToEnd(IMatchRuler& ruler)
{
    for (int guard = 0; ruler.GetCurRound() < ruler.GetTotalRound() && guard < 400; ++guard) PlayRound(ruler);
}

} // namespace gvtest
