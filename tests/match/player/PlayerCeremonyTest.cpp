// Ceremonies with the built animations: the referee's card, celebrations and other emotions, and
// the warm-up.
#include "match/VectorHelper.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

namespace {

using gvtest::PlayerWorld;

class PlayerCeremony : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.AnimationsLoaded()); }
    int Frames(int action) { return world.Animation()->GetAnimationSetInfo(action)->nFrames; }
    int Distance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(a.x - b.x, a.z - b.z); }

    PlayerWorld world;
};

TEST_F(PlayerCeremony, TheRefereeShowsTheCardInFrontOfTheBookedPlayer)
{
    CPlayer* booked = world.Player(1, 5);
    // Nobody else near the ball the referee puts down: in open play they would go for it.
    world.ClearPitchBut({booked});
    world.Place(booked, 30000, -20000, 12);
    CPlayer* referee = world.Referee();
    // A yellow card for side 1 (card flag 1).
    world.Flow()->EnableReferee(1, booked, 1, world.Player(0, 8));
    world.Tick();
    ASSERT_EQ(referee->m_Status.state, PLAYER_STATE_REFEREE_RAISECARD);
    // 12000 in front of him (he faces -x), facing him; the ball 15000 beyond the referee.
    EXPECT_EQ(referee->m_Status.position, M3DXVector3(30000 - 12000, 0, -20000));
    EXPECT_EQ(referee->m_Status.direction, 4);
    EXPECT_EQ(world.Ball()->m_Position, M3DXVector3(30000 - 27000, 0, -20000));
    EXPECT_EQ(referee->m_Status.behavior, PLAYER_BEHAVIOR_WAIT);

    // He stands 30 steps, then raises the card.
    int cardTick = 0, commentTick = 0, emotionTick = 0, kind = 0;
    for (int tick = 2; tick <= 120; ++tick) {
        world.Tick();
        if (!cardTick && referee->m_Status.behavior == PLAYER_BEHAVIOR_REFEREE)
            cardTick = tick;
        if (!commentTick && world.Status().commentId == 31)
            commentTick = tick;
        if (emotionTick && tick == emotionTick + 1)
            kind = booked->m_Status.behavior;
        if (!emotionTick && booked->m_Status.command == PLAYER_COMMAND_EMOTION)
            emotionTick = tick;
    }
    EXPECT_EQ(cardTick, 32);
    // Steps count from the card: step 1 is reached on the second update after it.
    EXPECT_EQ(commentTick, cardTick + 2);
    EXPECT_EQ(emotionTick, cardTick + 28);
    // The booked player's disappointment (either of two, drawn).
    EXPECT_TRUE(kind == 192 || kind == 193) << kind;
    // The card stays up until the match flow takes the referee off.
    EXPECT_EQ(referee->m_Status.state, PLAYER_STATE_REFEREE_RAISECARD);
    EXPECT_FALSE(referee->IsStateFinished());
    EXPECT_EQ(referee->m_Status.targetSpeed, 0);
    EXPECT_EQ(referee->m_Animation.action, 116);
}

TEST_F(PlayerCeremony, WithoutABookedPlayerTheRefereeFacesTheCentreSpot)
{
    CPlayer* referee = world.Referee();
    world.Flow()->EnableReferee(1, nullptr, 0, nullptr);
    world.Tick();
    ASSERT_EQ(referee->m_Status.state, PLAYER_STATE_REFEREE_RAISECARD);
    // The sine table rounds the diagonal sectors a little.
    EXPECT_NEAR(Distance(referee->m_Status.position, M3DXVector3()), 12000, 12);
    const M3DXVector3 toCentre = M3DXVector3() - referee->m_Status.position;
    EXPECT_EQ(referee->m_Status.direction, CVectorHelper::DirFromCoordinate(toCentre.x, toCentre.z));
    EXPECT_NEAR(Distance(world.Ball()->m_Position, M3DXVector3()), 27000, 27);
    world.Tick(140);
    EXPECT_EQ(referee->m_Status.behavior, PLAYER_BEHAVIOR_REFEREE);
    EXPECT_EQ(world.Status().commentId, 31);
}

TEST_F(PlayerCeremony, ACelebrationRunsItsWholeAnimation)
{
    CPlayer* p = world.Player(0, 9);
    world.ClearPitchBut({p});
    world.Place(p, 0, 0, 4);
    _Cmd_Param_Emotion celebrate = {EMOTION_CELEBRATION1, 0, M3DXVector3(120000, 0, 0)};
    p->SetCommand(PLAYER_COMMAND_EMOTION, &celebrate);
    const int loop = Frames(136) - 1;
    int steps = 0, lastTime = -1;
    bool held = false;
    while (!p->IsCommandFinished() && steps < 200) {
        world.Tick();
        if (p->m_Status.state != PLAYER_STATE_EMOTION)
            continue;
        ASSERT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_CELEBRATION1);
        // Forward through the animation until it settles on frame 82.
        if (p->m_Animation.time != 41984)
            ASSERT_GE(p->m_Animation.time, lastTime);
        else
            held = lastTime >= 41984;
        lastTime = p->m_Animation.time;
        ++steps;
    }
    EXPECT_TRUE(p->IsCommandFinished());
    EXPECT_TRUE(held);
    // One play of the animation, at a run toward the spot.
    EXPECT_GE(steps, loop);
    EXPECT_LE(steps, loop + 2);
    EXPECT_GT(p->m_Status.position.x, loop * p->m_Status.runSpeed);
}

TEST_F(PlayerCeremony, EmotionsWithoutADurationLastUntilReplaced)
{
    CPlayer* p = world.Player(1, 4);
    world.ClearPitchBut({p});
    world.Place(p, 0, 0, 12);
    // Kind 3: the state completes after one play, the command never by itself.
    _Cmd_Param_Emotion win = {3, 0, M3DXVector3(-1, 0, -1)};
    p->SetCommand(PLAYER_COMMAND_EMOTION, &win);
    world.Tick(2 * Frames(121) + 10);
    EXPECT_TRUE(p->IsStateFinished());
    EXPECT_FALSE(p->IsCommandFinished());
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_WIN_NORMAL);
    EXPECT_GE(p->m_Animation.loopCount, 1);

    // Kind 2 runs on at a sprint, fading to a stop over one play, and ends with its state.
    _Cmd_Param_Emotion runOn = {EMOTION_RUNON, 500, M3DXVector3(-1, 0, -1)};
    p->SetCommand(PLAYER_COMMAND_EMOTION, &runOn);
    world.Tick();
    const int start = p->m_Status.position.x;
    EXPECT_LT(start, 0);
    for (int i = 0; i < 200 && !p->IsCommandFinished(); ++i)
        world.Tick();
    EXPECT_TRUE(p->IsCommandFinished());
    EXPECT_EQ(p->m_Status.velocity, M3DXVector3());
    EXPECT_EQ(p->m_Status.targetSpeed, 0);
}

TEST_F(PlayerCeremony, AnInjuredPlayerLiesUntilTheFreeKick)
{
    CPlayer* p = world.Player(0, 3);
    world.ClearPitchBut({p});
    world.Place(p, 0, 0, 4);
    _Cmd_Param_Emotion injured = {EMOTION_INJURED, 0, M3DXVector3(-1, 0, -1)};
    p->SetCommand(PLAYER_COMMAND_EMOTION, &injured);
    world.Tick(3 * Frames(127));
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_INJURE);
    EXPECT_FALSE(p->IsStateFinished());
    // Lying, the animation keeps returning to frame 26.
    EXPECT_GE(p->m_Animation.time, 13312);
    world.Status().matchState = MATCH_STATE_FREEKICK;
    for (int i = 0; i < Frames(127) && !p->IsStateFinished(); ++i)
        p->m_StateEmotion.Update();
    EXPECT_TRUE(p->IsStateFinished());
}

TEST_F(PlayerCeremony, TheTwoForwardsNeverWarmUpAlike)
{
    CPlayer* nine = world.Player(0, 9);
    CPlayer* ten = world.Player(0, 10);
    world.ClearPitchBut({nine, ten});
    nine->SetState(PLAYER_STATE_WARMUP, nullptr);
    ten->SetState(PLAYER_STATE_WARMUP, nullptr);
    int changes = 0;
    for (int tick = 0; tick < 1500; ++tick) {
        const int before = nine->m_Animation.action + 1000 * ten->m_Animation.action;
        world.Tick();
        ASSERT_NE(nine->m_Animation.action, ten->m_Animation.action) << "tick " << tick;
        ASSERT_GE(nine->m_Animation.action, 130);
        ASSERT_LE(nine->m_Animation.action, 135);
        if (nine->m_Animation.action + 1000 * ten->m_Animation.action != before)
            ++changes;
    }
    EXPECT_GT(changes, 10);
    EXPECT_EQ(nine->m_Status.state, PLAYER_STATE_WARMUP);
}

} // namespace
