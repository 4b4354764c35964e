#pragma once
// A cup or league set up through the tournament object as the competition screens leave it, for
// the tests of the result screens: the user's team, rounds walked to a point, the user's matches
// "played" with a score the test chooses and handed over as the statistics screen does.
#include "competition/IMatchRuler.h"
#include "competition/MatchResult.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"

#include <vector>

namespace gvtest {

// The shortest match length of the settings.
inline constexpr int kShortestMatch = 4;

// The first team of the database that the test wants (a league's club, a nation).
template <typename Pred> int FirstTeam(Pred pred)
{
    for (int t = 0; t < kDBTeamCount; ++t)
        if (pred(t))
            return t;
    return -1;
}

// A new competition of the kind for the team, with auto-save on.
inline IMatchRuler* StartCompetition(CTournament* t, CL_TYPE kind, int team)
{
    t->EnterTournament(kind);
    t->NewTournament();
    t->InitTournament(uint16_t(team));
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (ruler)
        ruler->SetAutoSave(true);
    return ruler;
}

// Hands the user's match of the current round over with the user's goals first; false when the
// user has no match this round.
inline bool HandOverUserMatch(IMatchRuler& r, int userGoals, int opponentGoals)
{
    if (!r.HasMatch())
        return false;
    const Match m = r.GetCurMatch();
    if (m.homeTeam == kNoTeam || m.awayTeam == kNoTeam)
        return false;
    const bool home = m.homeTeam == r.GetMyTeamId();
    const MatchResult result(m.homeTeam, m.awayTeam, uint16_t(home ? userGoals : opponentGoals),
                             uint16_t(home ? opponentGoals : userGoals));
    r.SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>(52, PlayerCardsInjuryInfo(0xFFFF)));
    if (r.IsDraw(result) && r.GetMatchType() != 0)
        r.SetCurShootOutWinner(r.GetMyTeamId());
    r.SetCurMatchRecord(result);
    r.SetCurMatchStatisticsInfo(MatchStatisticsInfo());
    r.SetPlayerScore(std::vector<uint16_t>(52, 600), 0);
    return true;
}

// Plays the current round outside the screens: the user's match with the score, then the round
// closed as the round-results screen closes it.
inline void PlayRound(IMatchRuler& r, int userGoals, int opponentGoals)
{
    if (HandOverUserMatch(r, userGoals, opponentGoals))
        r.IncRound();
    else
        r.GotoNextRound();
}

} // namespace gvtest
