// A computer side at a stoppage: its mentality, its substitutes and its late formation changes.
#include "support/TeamWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gvtest::TeamWorld;

// Drives a computer side's tactical update through staged match situations and checks the
// mentality, substitutions and formation that come out. Each test writes score, clock, ratings,
// cards, injuries or fatigue straight into the match state, calls UpdateCPUTeamTactic, then reads
// what the side requested. A change shows as a squad slot whose requested player differs from its
// current one, so tests that repeat the call under many random seeds put the slots and the
// substitution count back before each run.
class TeamTactic : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.OpenPlay();
        team = w.Team(0);
        // Nobody hurt, tired or booked unless a test says so.
        for (int k = 0; k < CTeam::kSquadSize; ++k) {
            team->m_iInjury[k] = 0;
            team->m_CardInfo[k] = _PlayerCardInfo{};
        }
    }
    void Score(int own, int other, int minute)
    {
        team->m_iGoals = own;
        w.Team(1)->m_iGoals = other;
        // The clock runs 12000 units to the minute, so minute 61 is 732000.
        w.S().clock = minute * 12000;
    }
    // Counts the eleven places on the pitch, 0 to 10, where a different player has been requested.
    // Bench entries from 11 up are left out, so one substitution counts once.
    int ChangedPlaces()
    {
        int n = 0;
        for (int place = 0; place <= 10; ++place)
            n += team->m_SquadSlot[place].requested != team->m_SquadSlot[place].current;
        return n;
    }

    TeamWorld w;
    CTeam* team;
};

// The rating edge can shift the result by one step, but 4 and 0 are the ends: 2-0 at minute 80
// gives 4 with or without an edge of 10, while 0-2 at 80 rises from 0 to 1 with it.
TEST_F(TeamTactic, MentalityFollowsTheScoreClockAndRatings)
{
    struct Case {
        int own, other, minute, ratingEdge, mentality;
    } cases[] = {
        {2, 0, 80, 0, 4}, {2, 0, 80, 10, 4}, {2, 0, 70, 0, 3}, {1, 0, 50, 0, 3},  {1, 0, 50, -10, 2},
        {0, 0, 30, 0, 2}, {0, 0, 30, 10, 3}, {0, 1, 50, 0, 1}, {0, 2, 80, 0, 0},  {0, 2, 70, 0, 1},
        {0, 2, 80, 10, 1}, {0, 3, 85, -10, 0},
    };
    for (const Case& c : cases) {
        Score(c.own, c.other, c.minute);
        w.Team(1)->m_TeamDataBase.ratings[0] = 70;
        team->m_TeamDataBase.ratings[0] = uint8_t(70 + c.ratingEdge);
        // With no substitutions allowed, the update cannot swap players or formation, so one case
        // does not leak into the next.
        w.Record().substitutions = 0;
        team->UpdateCPUTeamTactic(false);
        EXPECT_EQ(team->GetTeamMentality(), c.mentality)
            << c.own << "-" << c.other << " at " << c.minute << " edge " << c.ratingEdge;
    }
}

TEST_F(TeamTactic, FormationChangesOnlyLateWithSubstitutesLeft)
{
    struct Case {
        int formation, own, other, minute, substitutions;
        bool mayChange;
    } cases[] = {
        {0, 0, 1, 60, 3, false}, // not before the 61st minute
        {0, 0, 1, 61, 0, false}, // no substitutes left
        {0, 0, 1, 61, 3, true},  // trailing: family 0 goes to 3 or 1
        {6, 0, 1, 80, 3, false}, // family 2 has nothing to change to when trailing
        {3, 1, 0, 80, 3, true},  // leading: a computer side brings a forward off
        {0, 1, 1, 80, 3, false}, // level
    };
    for (const Case& c : cases) {
        int changes = 0;
        for (int seed = 1; seed <= 40; ++seed) {
            // An earlier seed may have changed the formation, so both the match record and the
            // team's own copy go back to the case's formation before each run.
            w.Record().formation[0] = int16_t(c.formation);
            team->LoadFormationInfo(c.formation);
            w.Record().substitutions = int16_t(c.substitutions);
            team->m_iSubstitutions = 0;
            for (int k = 0; k < CTeam::kSquadSize; ++k) {
                team->m_SquadSlot[k].requested = team->m_SquadSlot[k].current;
                team->m_SquadSlot[k].hasPlayed = k <= 10;
            }
            Score(c.own, c.other, c.minute);
            // The choice is partly random; a fixed seed per run makes a failure repeatable.
            w.world.Device()->SeedRandom(unsigned(seed));
            team->UpdateCPUTeamTactic(false);
            if (w.Record().formation[0] != c.formation) {
                ++changes;
                // The new formation is in use, with the change's substitution recorded.
                EXPECT_EQ(team->m_iFormation, w.Record().formation[0]);
                EXPECT_GE(ChangedPlaces(), 1);
            }
        }
        // A permitted change need not come every time, so more than 5 of the 40 seeds are enough;
        // a forbidden one must not come at all.
        if (c.mayChange)
            EXPECT_GT(changes, 5) << "formation " << c.formation << " minute " << c.minute;
        else
            EXPECT_EQ(changes, 0) << "formation " << c.formation << " minute " << c.minute;
    }
}

TEST_F(TeamTactic, SubstitutesAreFitAndCountedOnce)
{
    // Every bench outfield player unfit but one.
    for (int k = 11; k < 21; ++k) {
        // Cards, injuries, fatigue and player data are indexed by the squad number held in the
        // slot, not by the slot's place.
        const int slot = team->m_SquadSlot[k].current;
        // Bench keepers stay fit, so the keeper lookup further down still has someone to find.
        if (team->m_PlayerDataBase[slot].positionBits & kPosKeeper)
            continue;
        switch (k % 3) {
        case 0:
            team->m_CardInfo[slot].yellow = 2;
            break;
        case 1:
            team->m_CardInfo[slot].red = 1;
            break;
        default:
            team->m_iInjury[slot] = 1;
            break;
        }
    }
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(team->GetBestSubRolePlayer(kind), -1) << kind;
    // Entry 12 was barred by two yellows, since 12 % 3 is 0; it now becomes the single fit
    // outfield substitute.
    const int fit = 12;
    const int slot = team->m_SquadSlot[fit].current;
    team->m_CardInfo[slot] = _PlayerCardInfo{1, 0, {}};
    team->m_iInjury[slot] = 0;
    if (team->m_PlayerDataBase[slot].positionBits & kPosKeeper)
        GTEST_SKIP() << "bench entry 12 holds a keeper";
    EXPECT_EQ(team->GetBestSubRolePlayer(3), fit) << "one yellow card is no bar";
    const int keeper = team->GetBestSubRolePlayer(0);
    // Stops here on -1, which would otherwise index the slots on the next line.
    ASSERT_GE(keeper, 11);
    EXPECT_NE(team->m_PlayerDataBase[team->m_SquadSlot[keeper].current].positionBits & kPosKeeper, 0);

    // A hurt defender and a tired one, and the one fit substitute: he comes on once, and the
    // hurt player never comes back on in the tired one's place.
    w.Record().substitutions = 3;
    // Level at minute 30, so no late formation change adds to the places counted.
    Score(0, 0, 30);
    const int hurt = team->m_SquadSlot[4].current;
    team->m_iInjury[hurt] = 1;
    team->m_FatigueInfo[team->m_SquadSlot[3].current].runFatigue = 40;
    int both = 0;
    for (int seed = 1; seed <= 30; ++seed) {
        for (int k = 0; k < CTeam::kSquadSize; ++k) {
            team->m_SquadSlot[k].requested = team->m_SquadSlot[k].current;
            team->m_SquadSlot[k].hasPlayed = k <= 10;
        }
        team->m_iSubstitutions = 0;
        w.world.Device()->SeedRandom(unsigned(seed));
        team->UpdateCPUTeamTactic(false);
        // Places 3 and 4 both want a replacement, but one fit substitute can fill only one of
        // them.
        EXPECT_LE(ChangedPlaces(), 1) << "seed " << seed;
        for (int place = 0; place <= 10; ++place)
            if (place != 4) {
                EXPECT_NE(team->m_SquadSlot[place].requested, hurt) << "seed " << seed << " place " << place;
            }
        // Place 4 was skipped above because it still requests the hurt player when no change is
        // made; here it counts the runs where the substitute did replace him.
        both += team->m_SquadSlot[4].requested == slot;
    }
    EXPECT_GT(both, 0);
}

TEST_F(TeamTactic, NoMoreSubstitutionsThanAreLeft)
{
    // Everyone on the pitch is hurt; the bench is fit.
    for (int place = 1; place <= 10; ++place)
        team->m_iInjury[team->m_SquadSlot[place].current] = 1;
    Score(0, 0, 30);
    for (int left : {0, 1, 2}) {
        for (int seed = 1; seed <= 10; ++seed) {
            for (int k = 0; k < CTeam::kSquadSize; ++k) {
                team->m_SquadSlot[k].requested = team->m_SquadSlot[k].current;
                team->m_SquadSlot[k].hasPlayed = k <= 10;
            }
            w.Record().substitutions = 3;
            // Three are allowed in all, so left = 2 starts with one used: at most two places may
            // change, though ten players are hurt.
            team->m_iSubstitutions = 3 - left;
            w.world.Device()->SeedRandom(unsigned(seed));
            team->UpdateCPUTeamTactic(false);
            EXPECT_LE(ChangedPlaces(), left) << "left " << left;
            EXPECT_LE(team->m_iSubstitutions, 3);
        }
    }
}

} // namespace
