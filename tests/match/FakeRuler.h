#pragma once
// A competition ruler whose answers the test sets, and the tournament that makes it current.
#include "competition/BecomeLegend.h"
#include "competition/LeagueCupRuler.h"
#include "competition/Tournament.h"

namespace gvtest {

class FakeRuler : public CFriendlyRuler {
public:
    FakeRuler()
    {
        // Every squad member in condition 4 with a fatigue of 3.
        MoraleEnergy e(0, 4);
        e.fatigue[1] = 3;
        energy.assign(26, e);
    }
    int GetMatchType() override { return matchType; }
    int GetTimeType() override { return timeType; }
    int GetDifficult() override { return difficulty; }
    bool IsHomeTeam() override { return home != 0; }
    bool IsDraw(const MatchResult& r) override { return r.homeGoals == r.awayGoals; }
    const std::vector<MoraleEnergy>& GetMyMoraleEnergy() override { return energy; }
    std::vector<uint8_t> GetBanInfos() override { return bans; }

    int matchType = 1;
    int timeType = 0;
    int difficulty = 2;
    int home = 1;
    std::vector<MoraleEnergy> energy;
    std::vector<uint8_t> bans = std::vector<uint8_t>(52, 0);
};

// A tournament that runs a ruler the test made as the current competition, and owns it.
class TestTournament : public CTournament {
public:
    void Run(int kind, IMatchRuler* ruler)
    {
        EnterTournament(CL_TYPE(kind));
        delete m_pRuler;
        m_pRuler = ruler;
    }
};

// Owns a tournament (the current one while it lives) running a fake ruler as a competition of
// the kind, or the player career for kind 17.
struct Competition {
    explicit Competition(int type = 3) : tournament(new TestTournament)
    {
        if (type == CL_PLAYER_CAREER) {
            legend = new CBecomeLegend;
            tournament->Run(type, legend);
        } else {
            ruler = new FakeRuler;
            tournament->Run(type, ruler);
        }
    }
    ~Competition() { delete tournament; }
    Competition(const Competition&) = delete;
    Competition& operator=(const Competition&) = delete;

    TestTournament* tournament;
    FakeRuler* ruler = nullptr;
    CBecomeLegend* legend = nullptr;
};

} // namespace gvtest
