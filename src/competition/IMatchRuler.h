#pragma once
// The one interface of every competition. Interim: the questions the match core asks, until
// the competitions issue replaces it.

#include "competition/MatchResult.h"

class IMatchRuler {
public:
    virtual ~IMatchRuler() {}
    // 0 a draw may stand, 2 golden goal, 3 silver goal, any other value needs a winner.
    virtual int GetMatchType() = 0;
    // Match length 0..4.
    virtual int GetTimeType() = 0;
    virtual int GetDifficult() = 0;
    // Non-zero when the player's team is the home side (side 0) of the current match.
    virtual int IsHomeTeam() = 0;
    virtual bool IsDraw(MatchResult& result) = 0;
    // Per squad member a record whose bytes 2 and 4 hold his condition and morale.
    virtual const unsigned char* GetMyMoraleEnergy(int member) = 0;
    // Interim, answered as for a competition that has not started until the rulers come: the
    // human team, the current round and the number of rounds (the load screen's summary).
    virtual int GetMyTeamId() { return 0; }
    virtual int GetCurRound() { return 0; }
    virtual int GetTotalRound() { return 0; }
};
