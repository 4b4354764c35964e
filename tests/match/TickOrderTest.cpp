// The order of a match tick: every manager runs once per tick in a fixed order.
#include "support/MatchWorld.h"

#include "match/TickTrace.h"

#include <gtest/gtest.h>

namespace {

using gvtest::MatchWorld;

// Every player of side 0 then side 1, each with the given calls in turn.
std::string Players(const std::string& calls)
{
    std::string out;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i)
            for (char c : calls) {
                if (!out.empty())
                    out += ' ';
                out += "p" + std::to_string(side) + "." + std::to_string(i) + c;
            }
    return out;
}

TEST(MatchTick, RunsEveryManagerInItsFixedOrder)
{
    MatchWorld world;
    world.NewNormalMatch();
    world.KickOff();
    TickTrace::Take();

    world.ai->Update();
    EXPECT_EQ(TickTrace::Take(), Players("f") + " ball teamAI0 teamAI1 " + Players("atp") + " shove");

    // A held ball follows its holder after the players moved; the referee runs while he shows a card.
    // The holder is taking a throw-in: the ball stays in his hands.
    world.Team(1)->GetPlayer(4)->m_Status.behavior = PLAYER_BEHAVIOR_THROW_IN;
    world.GiveBall(world.Team(1)->GetPlayer(4));
    world.Flow()->EnableReferee(1, world.Team(0)->GetPlayer(2), 1, nullptr);
    world.ai->Update();
    EXPECT_EQ(TickTrace::Take(),
              Players("f") + " reff ball teamAI0 teamAI1 " + Players("atp") + " ball refa refp shove");
}

TEST(MatchTick, TeamAIRunsBySideForEachAIType)
{
    struct Case {
        int aiType;
        const char* teamAI;
    };
    const Case cases[] = {{0, " teamAI0 teamAI1"}, {1, ""}, {2, " teamAI0"}, {3, " teamAI0"}, {4, " teamAI0 teamAI1"},
                          {5, " teamAI0"},         {6, " teamAI0"}};
    MatchWorld world;
    world.NewNormalMatch();
    world.KickOff();
    for (const Case& c : cases) {
        world.Device()->m_NewMatchInfo.aiType = c.aiType;
        TickTrace::Take();
        world.Device()->UpdateAI();
        EXPECT_EQ(TickTrace::Take(), std::string("ball") + c.teamAI + " " + Players("atp") + " shove") << c.aiType;
    }
}

TEST(MatchTick, ClientRunsOnlyTheRefereeAndFatigue)
{
    MatchWorld world;
    world.NewNormalMatch();
    world.Device()->m_iClient = 1;
    TickTrace::Take();
    world.ai->Update();
    EXPECT_EQ(TickTrace::Take(), Players("t"));
    world.Flow()->EnableReferee(1, nullptr, 0, nullptr);
    world.ai->Update();
    EXPECT_EQ(TickTrace::Take(), "reff refa refp " + Players("t"));
}

} // namespace
