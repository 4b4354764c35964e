// Fatigue, injuries and the abilities and speeds they change.
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

namespace {

using gvtest::PlayerWorld;

class PlayerFatigue : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = world.Player(0, 7);
        world.ClearPitchBut({p});
        world.Place(p, 0, 0, 4);
        member = p->GetPlySubstitutionIdx();
    }
    _PlayerFatigueInfo& Fatigue() { return *p->m_pFatigue; }
    int32_t& Distance() { return world.Team(0)->m_ScoreInfo[member][0]; }

    PlayerWorld world;
    CPlayer* p;
    int member;
};

TEST_F(PlayerFatigue, SpeedsFollowTheSpeedAbility)
{
    struct Case {
        int ability;
        int walk, jog, run, sprint;
    };
    const Case cases[] = {
        {80, 185, 495, 720, 1080},
        {99, 204, 547, 777, 1223},
        // Below 60 counts as 60.
        {30, 164, 440, 660, 930},
    };
    for (const Case& c : cases) {
        world.SetAbility(p, 2, c.ability);
        EXPECT_EQ(p->m_Status.walkSpeed, c.walk) << c.ability;
        EXPECT_EQ(p->m_Status.jogSpeed, c.jog) << c.ability;
        EXPECT_EQ(p->m_Status.runSpeed, c.run) << c.ability;
        EXPECT_EQ(p->m_Status.sprintSpeed, c.sprint) << c.ability;
    }
}

TEST_F(PlayerFatigue, RunFatigueFollowsTheDistanceAgainstTheStamina)
{
    struct Case {
        int stamina;
        int matchLength;
        int distance;
        int runFatigue;
    };
    const Case cases[] = {
        {99, 0, 63150, 25},  // stamina 99 runs 63150 for 25 points
        {60, 0, 30000, 25},
        {40, 0, 30000, 25},  // below 60 counts as 60
        {75, 0, 42750, 25},  // between the table's steps
        {99, 1, 63150, 12},  // a longer match tires less per unit run
        {99, 4, 63150, 62},  // the longest, more
    };
    _PlayerStatus& st = p->m_Status;
    for (const Case& c : cases) {
        world.SetAbility(p, 6, c.stamina);
        world.Device()->m_NewMatchInfo.matchLength = c.matchLength;
        st.targetSpeed = st.runSpeed;
        Distance() = c.distance - st.targetSpeed / 100;
        p->UpdateFatigue();
        EXPECT_EQ(Distance(), c.distance);
        EXPECT_EQ(Fatigue().runFatigue, c.runFatigue) << c.stamina << " " << c.matchLength;
    }
    // Standing or jogging tires nobody.
    Fatigue().runFatigue = 3;
    st.targetSpeed = st.runSpeed - 101;
    p->UpdateFatigue();
    EXPECT_EQ(Fatigue().runFatigue, 3);
}

TEST_F(PlayerFatigue, TiringCrossesEachThresholdOnce)
{
    _PlayerStatus& st = p->m_Status;
    world.SetAbility(p, 6, 70); // 38500 units run for each point
    st.targetSpeed = st.runSpeed;
    Fatigue().eventFatigue = 74.2f;
    ASSERT_EQ(p->GetCurrentFatigue(), 74);
    auto runTo = [&](int points) { Distance() = 38500 * points / 25 - st.targetSpeed / 100; };

    // 74 -> 75: abilities recomputed, with the tired penalty and a raised injury risk.
    runTo(1);
    p->UpdateFatigue();
    EXPECT_EQ(p->GetCurrentFatigue(), 75);
    EXPECT_EQ(p->GetAbility(ABILITY_ATTACK), PlayerWorld::kAbility - 12);
    EXPECT_EQ(p->m_iInjuryRisk, 50);

    // 75 -> 76 crosses nothing: the abilities stay as they are.
    runTo(2);
    p->UpdateFatigue();
    EXPECT_EQ(p->GetCurrentFatigue(), 76);
    EXPECT_EQ(p->GetAbility(ABILITY_ATTACK), PlayerWorld::kAbility - 12);

    // 76 -> 77 crosses the next threshold: recomputed, and only 75 itself carries the penalty.
    runTo(3);
    p->UpdateFatigue();
    EXPECT_EQ(p->GetCurrentFatigue(), 77);
    EXPECT_EQ(p->GetAbility(ABILITY_ATTACK), PlayerWorld::kAbility);

    // A player with the no-fatigue mark is never recomputed by tiring.
    reinterpret_cast<uint8_t*>(p->m_pDataBase)[56] = 1;
    Fatigue().eventFatigue = 74.2f;
    runTo(-1);
    p->UpdateFatigue();
    world.Team(0)->IncPlayerAbility(7, -20);
    runTo(1);
    p->UpdateFatigue();
    EXPECT_EQ(p->GetAbility(ABILITY_ATTACK), PlayerWorld::kAbility - 20);
}

TEST_F(PlayerFatigue, EventFatigueAndTheBreaks)
{
    world.Device()->m_NewMatchInfo.matchLength = 1;
    p->IncreaseFatigue(10);
    EXPECT_FLOAT_EQ(Fatigue().eventFatigue, 5.0f);
    world.Device()->m_NewMatchInfo.aiType = AI_TYPE_TRAINING;
    p->IncreaseFatigue(10);
    EXPECT_FLOAT_EQ(Fatigue().eventFatigue, 5.0f);
    world.Device()->m_NewMatchInfo.aiType = AI_TYPE_NORMAL;

    const int adjust[6][2] = {{1, -6}, {2, -3}, {3, -2}, {4, 0}, {5, 0}, {0, 0}};
    for (const auto& a : adjust) {
        Fatigue().restAdjust = 0;
        p->RecoverFatigueAfterRest(a[0]);
        EXPECT_EQ(Fatigue().restAdjust, a[1]) << a[0];
    }
}

TEST_F(PlayerFatigue, TheSprintReserveFillsOffTheBallAndDrainsWhileSprintingWithIt)
{
    _PlayerStatus& st = p->m_Status;
    Fatigue().sprintReserve = 0;
    // Off the ball: +200 a tick, up to (100 - fatigue) x 500.
    Fatigue().eventFatigue = 80.0f;
    for (int i = 0; i < 60; ++i)
        p->UpdateFatigue();
    EXPECT_EQ(Fatigue().sprintReserve, 10000);

    // The owner walking refills as well.
    world.GiveBall(p);
    Fatigue().eventFatigue = 0;
    st.targetSpeed = st.walkSpeed;
    p->UpdateFatigue();
    EXPECT_EQ(Fatigue().sprintReserve, 10200);

    // Sprinting with it drains 120 + (100 - stamina) x 3 / 2 a tick.
    p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
    st.targetSpeed = st.sprintSpeed;
    p->UpdateFatigue();
    EXPECT_EQ(Fatigue().sprintReserve, 10200 - (120 + 30 * 3 / 2));

    // Empty, he is held to his dribbling pace.
    Fatigue().sprintReserve = 0;
    st.velocity = M3DXVector3(0, 0, st.sprintSpeed);
    p->UpdateFatigue();
    const int pace = st.runSpeed * (p->GetAbility(ABILITY_DRIBBLING) + 300) / 440;
    EXPECT_EQ(st.targetSpeed, pace);
    EXPECT_NEAR(st.velocity.z, pace, 2);
    EXPECT_EQ(st.velocity.x, 0);
}

TEST_F(PlayerFatigue, InjuriesByChanceAndKindOfMatch)
{
    // Chance 150 with no risk: the roll never beats it.
    for (int i = 0; i < 20; ++i) {
        p->m_iInjured = 0;
        EXPECT_EQ(p->CheckInjury(150), 1);
    }
    // An injured player of ordinary form plays at half his abilities.
    EXPECT_EQ(p->GetAbility(ABILITY_ATTACK), PlayerWorld::kAbility / 2);
    for (int ai : {1, int(AI_TYPE_TRAINING), int(AI_TYPE_COURSE_1), int(AI_TYPE_COURSE_2)}) {
        world.Device()->m_NewMatchInfo.aiType = ai;
        EXPECT_EQ(p->CheckInjury(150), 0) << ai;
    }
}

TEST_F(PlayerFatigue, FormRaisesOrLowersTheAbilities)
{
    const int change[5] = {-6, -3, 0, 3, 6};
    for (int condition = 0; condition < 5; ++condition) {
        Fatigue().condition = condition;
        p->ApplyPlayerStatistics();
        EXPECT_EQ(p->GetAbility(ABILITY_BALL_CONTROL), PlayerWorld::kAbility + change[condition]) << condition;
        // Byte 6 is left alone.
        EXPECT_EQ(p->GetAbility(ABILITY_STAMINA), PlayerWorld::kAbility);
    }
}

} // namespace
