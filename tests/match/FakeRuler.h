#pragma once
// A competition ruler whose answers the test sets, and the tournament that makes it current.
#include "competition/BecomeLegend.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"

namespace gvtest {

class FakeRuler : public IMatchRuler {
public:
    int GetMatchType() override { return matchType; }
    int GetTimeType() override { return timeType; }
    int GetDifficult() override { return difficulty; }
    int IsHomeTeam() override { return home; }
    bool IsDraw(MatchResult& r) override { return r.homeGoals == r.awayGoals; }
    const unsigned char* GetMyMoraleEnergy(int) override { return energy; }

    int matchType = 1;
    int timeType = 0;
    int difficulty = 2;
    int home = 1;
    unsigned char energy[8] = {0, 0, 4, 0, 3, 0, 0, 0};
};

// Owns a tournament (the current one while it lives) running the ruler as a competition.
struct Competition {
    explicit Competition(int type = 3) : tournament(new CTournament), legend(new CBecomeLegend)
    {
        tournament->SetCurrentCompetition(type, &ruler, legend);
    }
    ~Competition()
    {
        delete tournament;
        delete legend;
    }
    Competition(const Competition&) = delete;
    Competition& operator=(const Competition&) = delete;

    FakeRuler ruler;
    CTournament* tournament;
    CBecomeLegend* legend;
};

} // namespace gvtest
