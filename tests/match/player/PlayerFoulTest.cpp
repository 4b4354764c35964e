// Fouls and reactions: the referee's call on a tackle, booking a foul with the match flow, the
// reactions a knocked player plays, and a slide tackle from behind in a real match tick.
#include "support/PlayerWorld.h"

#include "match/VectorHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using gvtest::PlayerWorld;

class PlayerFoul : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        // Side 0 attacks +x; side 1 defends the goal at +x.
        victim = world.Player(0, 9);
        offender = world.Player(1, 6);
        world.ClearPitchBut({victim, offender});
    }

    // Open play again with clean cards and counters.
    void Reset(int leniency)
    {
        world.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        world.Status().placementState = PLACEMENT_STATE_RESTART;
        world.Device()->m_NewMatchInfo.refereeLeniency = static_cast<int16_t>(leniency);
        for (int s = 0; s < 2; ++s) {
            CTeam* t = world.Team(s);
            for (auto& c : t->m_CardInfo)
                c = {};
            for (auto& i : t->m_iInjury)
                i = 0;
            t->m_iYellowCards = t->m_iRedCards = t->m_iFoulCount = 0;
            t->m_iCardPlayerIndex = -1;
        }
        // An injury of the last run lowered his abilities.
        victim->m_iInjured = 0;
        victim->ApplyPlayerStatistics();
        world.Status().injuryPending = 0;
        world.Status().commentId = -1;
    }

    // The victim carries the ball along +x at a jog, the ball a step ahead of him.
    void StartCarry(int x, int z)
    {
        world.Place(victim, x, z, 4);
        world.PlaceBall(x + 1000, z);
        victim->GetBall();
        _Cmd_Param_RunTo run = {RUNTO_MODE_SPEED, victim->m_Status.jogSpeed, 1, M3DXVector3(x + 60000, 0, z)};
        victim->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    }

    void KeepBallAtFeet()
    {
        if (world.Status().pBallOwner != victim)
            return;
        const M3DXVector3 ahead = victim->m_Status.position + CVectorHelper::Vec3FromDirAndLen(1000, victim->m_Status.direction);
        world.Ball()->m_Position = M3DXVector3(ahead.x, 0, ahead.z);
    }

    PlayerWorld world;
    CPlayer* victim;
    CPlayer* offender;
};

// ---- the referee's call ----

TEST_F(PlayerFoul, TheCallOnATackleByDirectionBallAndReaction)
{
    Reset(11);
    world.Place(victim, 0, 0, 4);
    world.PlaceBall(1000, 0);
    // Hit directions: the sector from the victim (facing 4) toward the tackler.
    constexpr uint16_t kFront = 4, kSide = 8, kBehind = 12;
    struct Case {
        const char* what;
        uint16_t hit;
        int won;
        int behavior;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"won from the front: never", kFront, 1, 134, {0}},
        {"won from the front, stagger: never", kFront, 1, 137, {0}},
        {"won from the side, stagger: never", kSide, 1, 135, {0}},
        {"won from the side, stumble: a foul at most", kSide, 1, 134, {0, 1}},
        {"won from behind, stagger: a foul at most", kBehind, 1, 135, {0, 1}},
        {"won from behind, stumble: always booked", kBehind, 1, 134, {1, 2}},
        {"front, not won, stumble: a foul or a caution", kFront, 0, 134, {1, 2}},
        {"behind, not won, stumble: always a card", kBehind, 0, 134, {2, 3}},
        {"behind, not won, stagger: always a foul", kBehind, 0, 137, {1, 2, 3}},
        {"a dodge is never a foul", kBehind, 0, 136, {0}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(victim->m_StateFool.GetFoulType(c.hit, 1, c.behavior, c.won));
        for (int t : seen)
            EXPECT_TRUE(c.allowed.count(t)) << c.what << ": type " << t;
        if (c.allowed.size() > 1) {
            EXPECT_EQ(seen, c.allowed) << c.what;
        }
    }
}

TEST_F(PlayerFoul, ALenientRefereeStillSendsOffAStumbleFromBehind)
{
    // u = 14: a stumble from behind without the ball is red when r <= 66, 67 of 101 draws.
    Reset(14);
    world.Place(victim, 0, 0, 4);
    world.PlaceBall(1000, 0);
    world.Device()->SeedRandom(7);
    const int n = 20000;
    int red = 0, stagger = 0;
    for (int i = 0; i < n; ++i) {
        red += victim->m_StateFool.GetFoulType(12, 1, 134, 0) == FOUL_TYPE_SENDINGOFF;
        // A stagger from the side without the ball is a card only when r <= 20 - u of a first
        // draw of r <= 100 - u: rare.
        stagger += victim->m_StateFool.GetFoulType(8, 0, 135, 0) == FOUL_TYPE_CAUTION;
    }
    EXPECT_NEAR(static_cast<double>(red) / n, 67.0 / 101, 0.015);
    EXPECT_NEAR(static_cast<double>(stagger) / n, (87.0 / 101) * (7.0 / 101), 0.01);
}

TEST_F(PlayerFoul, InjuryChancesOfAStumble)
{
    struct Case {
        uint16_t hit;
        int kind;
        int won;
        int behavior;
        int chance;
    };
    const Case cases[] = {
        {4, 1, 0, 134, 5}, {4, 0, 0, 134, 0}, {8, 0, 0, 134, 2}, {8, 1, 0, 134, 10},
        {8, 1, 1, 134, 5}, {12, 1, 0, 134, 15}, {12, 0, 1, 134, 5}, {12, 1, 0, 135, 0},
    };
    world.Place(victim, 0, 0, 4);
    for (const Case& c : cases)
        EXPECT_EQ(victim->m_StateFool.GetInjuryPossibility(c.hit, c.kind, c.behavior, c.won), c.chance)
            << c.hit << " " << c.kind << " " << c.won << " " << c.behavior;
}

// ---- booking ----

TEST_F(PlayerFoul, BookingAFoulByTypePlaceAndRecord)
{
    CPlayer* keeper = world.Player(1, 0);
    // The offenders' own area lies at +x.
    constexpr int kInArea = 110000, kOutside = 40000;
    struct Case {
        const char* what;
        CPlayer* by;
        int type;
        int x;
        bool priorYellow;
        bool injured;
        int state;
        int comment;
        int yellow;
        int red;
    };
    const Case cases[] = {
        // Without a card the match flow captions the restart itself (7 free kick, 5 penalty).
        {"foul: free kick", offender, 1, kOutside, false, false, MATCH_STATE_FREEKICK, 7, 0, 0},
        {"foul in his area: penalty", offender, 1, kInArea, false, false, MATCH_STATE_PENALTY, 5, 0, 0},
        {"caution", offender, 2, kOutside, false, false, MATCH_STATE_CARD, 10, 1, 0},
        {"caution in his area", offender, 2, kInArea, false, false, MATCH_STATE_CARD, 11, 1, 0},
        {"sending-off", offender, 3, kOutside, false, false, MATCH_STATE_CARD, 12, 0, 1},
        {"sending-off in his area", offender, 3, kInArea, false, false, MATCH_STATE_CARD, 13, 0, 1},
        {"no second caution", offender, 2, kOutside, true, false, MATCH_STATE_FREEKICK, 7, 0, 0},
        {"a keeper is never carded", keeper, 3, kInArea, false, false, MATCH_STATE_PENALTY, 5, 0, 0},
        {"an injured victim stops play", offender, 1, kOutside, false, true, MATCH_STATE_INJURY, -1, 0, 0},
        {"a card with an injured victim", offender, 2, kOutside, false, true, MATCH_STATE_CARD, 10, 1, 0},
    };
    for (const Case& c : cases) {
        Reset(11);
        world.Place(victim, c.x, 5000, 4);
        CTeam* offenders = world.Team(1);
        if (c.priorYellow)
            offenders->m_CardInfo[offenders->MemberAt(c.by->m_iIndex)].yellow = 1;
        victim->m_iInjured = c.injured ? 1 : 0;
        c.by->DoFoul(c.type, victim);
        const _TeamShareStatus& s = world.Status();
        EXPECT_EQ(s.matchState, c.state) << c.what;
        EXPECT_EQ(s.pRestartTeam, world.Team(0)) << c.what;
        EXPECT_EQ(s.pFoulVictim, victim) << c.what;
        EXPECT_EQ(s.commentId, c.comment) << c.what;
        EXPECT_EQ(offenders->m_iFoulCount, 1) << c.what;
        EXPECT_EQ(offenders->m_iOffenderIndex, c.by->m_iIndex) << c.what;
        EXPECT_EQ(offenders->m_iYellowCards, c.yellow) << c.what;
        EXPECT_EQ(offenders->m_iRedCards, c.red) << c.what;
        EXPECT_EQ(world.Team(0)->GetInjury(victim->m_iIndex), c.injured ? 1 : 0) << c.what;
        if (c.state == MATCH_STATE_PENALTY) {
            EXPECT_EQ(s.restartX, -1) << c.what;
        } else {
            EXPECT_EQ(s.restartX, c.x) << c.what;
            EXPECT_EQ(s.restartZ, 5000) << c.what;
        }
        if (c.state == MATCH_STATE_CARD) {
            // The card scene shows the offender the right card.
            EXPECT_EQ(offenders->m_iCardPlayerIndex, c.by->m_iIndex) << c.what;
            EXPECT_EQ(offenders->m_iCardKind, c.red ? 1 : 0) << c.what;
        }
    }
}

TEST_F(PlayerFoul, NoFoulIsBookedAgainstATeamMateInADrillOrOutsideOpenPlay)
{
    struct Case {
        const char* what;
        CPlayer* by;
        int aiType;
        int state;
    };
    const Case cases[] = {
        {"team-mate", world.Player(0, 5), AI_TYPE_NORMAL, MATCH_STATE_OPENPLAY},
        {"drill", offender, 1, MATCH_STATE_OPENPLAY},
        {"training", offender, AI_TYPE_TRAINING, MATCH_STATE_OPENPLAY},
        {"throw-in", offender, AI_TYPE_NORMAL, MATCH_STATE_THROWIN},
    };
    for (const Case& c : cases) {
        Reset(11);
        world.Device()->m_NewMatchInfo.aiType = c.aiType;
        if (c.state != MATCH_STATE_OPENPLAY)
            world.Flow()->SetMatchState(c.state, world.Team(0), 0, 86016);
        world.Place(victim, 40000, 0, 4);
        c.by->DoFoul(FOUL_TYPE_SENDINGOFF, victim);
        EXPECT_EQ(world.Status().matchState, c.state) << c.what;
        EXPECT_EQ(world.Team(1)->m_iRedCards + world.Team(0)->m_iRedCards, 0) << c.what;
    }
    world.Device()->m_NewMatchInfo.aiType = AI_TYPE_NORMAL;
}

// ---- reactions ----

TEST_F(PlayerFoul, ReactionsPlayTheirBehaviourAndEnd)
{
    // The ticks from the start of the FOOL state until it completes (0: it never does).
    const int getUp = victim->GetActionFrames(84) - 5;
    struct Case {
        int reaction;
        int behavior;
        int ticksToEnd;
    };
    const Case cases[] = {
        {FOOLACTION_STAGGER_FAST, 137, victim->GetActionFrames(83) - 1},
        {FOOLACTION_DODGE_JUMP, 136, victim->GetActionFrames(82) - 1},
        // A stumble goes down, then gets up.
        {FOOLACTION_STUMBLE, 134, victim->GetActionFrames(80) - 1 + getUp},
        // Hit standing: (100 - ability 4) / 2 + 10 frames.
        {FOOLACTION_HIT_STANDING, 0, (100 - PlayerWorld::kAbility) / 2 + 10},
        {FOOLACTION_WALL_STAND, 187, 18},
        {FOOLACTION_WALL_READY_M, 188, 0},
    };
    for (const Case& c : cases) {
        Reset(11);
        world.Place(victim, 0, 0, 4);
        world.PlaceBall(-60000, 0);
        // No offender: nothing to book, the reaction alone.
        _Cmd_Param_Fool fool = {0, nullptr, 1, c.reaction, 0, 0, 0};
        victim->SetCommand(PLAYER_COMMAND_FOOL, &fool);
        EXPECT_EQ(victim->m_Status.state, PLAYER_STATE_FOOL) << c.reaction;
        EXPECT_EQ(victim->m_Status.behavior, c.behavior) << c.reaction;
        int ticks = 0;
        while (ticks < 200 && !victim->m_StateFool.IsComplete()) {
            world.Tick();
            ++ticks;
        }
        if (c.ticksToEnd == 0) {
            EXPECT_FALSE(victim->m_StateFool.IsComplete()) << c.reaction;
            continue;
        }
        EXPECT_EQ(ticks, c.ticksToEnd) << c.reaction;
        if (c.reaction == FOOLACTION_STUMBLE) {
            EXPECT_EQ(victim->m_Status.behavior, PLAYER_BEHAVIOR_GET_UP);
        }
        // The command ends with its state.
        world.Tick();
        EXPECT_NE(victim->m_Status.command, PLAYER_COMMAND_FOOL) << c.reaction;
        EXPECT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY);
    }
}

TEST_F(PlayerFoul, AnOwnerPulledOffTheBallInAStruggleLosesIt)
{
    Reset(11);
    world.Place(victim, 0, 0, 4);
    world.Place(offender, 1500, 600, 4);
    world.PlaceBall(2500, 0);
    victim->GetBall();
    _PlayerStatus& st = victim->m_Status;
    st.keepRunning = 1;
    st.inContact = 2;
    st.pContactPartner = offender;
    st.contactSide = 1;
    victim->UpdateStrugglePullAndResist();
    EXPECT_EQ(st.command, PLAYER_COMMAND_FOOL);
    EXPECT_EQ(victim->m_CmdFool.GetParam().reaction, FOOLACTION_PULLED);
    EXPECT_EQ(victim->m_CmdFool.GetParam().pOffender, offender);
    EXPECT_FALSE(victim->IsBallOwner());
    EXPECT_EQ(st.keepRunning, 0);
    // Pulled: 7/10 of his running pace, one sector towards the contact side.
    EXPECT_EQ(st.targetSpeed, st.runSpeed * 7 / 10);
    EXPECT_EQ(st.direction, 5);
}

// ---- a slide tackle from behind, in the match ----

// The chances of the booking of a slide from behind that takes the man and not the ball, for a
// victim jogging with abilities 70 (reaction, then the call; u the referee's leniency).
struct SlideChances {
    double red, yellow, foul;
};

SlideChances SlideFromBehind(int u)
{
    const double toStumbleOrStagger = 70.0 / 101, stumble = toStumbleOrStagger * 80 / 101;
    const double stagger = 1 - stumble;
    SlideChances c;
    c.red = stumble * (81.0 - u) / 101 + stagger * (21.0 - u) / 101;
    c.yellow = stumble * (20.0 + u) / 101 + stagger * (1 - (21.0 - u) / 101) * (61.0 - u) / 101;
    c.foul = 1 - c.red - c.yellow;
    return c;
}

TEST_F(PlayerFoul, ASlideFromBehindIsBookedByTheChancesGiven)
{
    const int u = 11;
    struct Place {
        const char* what;
        int x;
        int foulState;
        int yellowBanner;
    };
    // Outside the area a free kick; in the slider's own area a penalty.
    const Place places[] = {{"midfield", 0, MATCH_STATE_FREEKICK, 10}, {"in the area", 100000, MATCH_STATE_PENALTY, 11}};
    for (const Place& place : places) {
        const int n = 400;
        int red = 0, yellow = 0, foul = 0;
        for (int seed = 1; seed <= n; ++seed) {
            Reset(u);
            world.Device()->SeedRandom(static_cast<unsigned>(seed * 7919));
            StartCarry(place.x, 0);
            world.Place(offender, place.x - 3000, 0, 4);
            offender->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
            for (int i = 0; i < 40 && world.Status().matchState == MATCH_STATE_OPENPLAY; ++i) {
                world.Tick();
                KeepBallAtFeet();
            }
            const _TeamShareStatus& s = world.Status();
            ASSERT_TRUE(offender->m_StateSlideTackle.IsOpponentHit()) << place.what << " seed " << seed;
            ASSERT_FALSE(offender->m_StateSlideTackle.IsBallWon()) << place.what << " seed " << seed;
            ASSERT_EQ(s.pRestartTeam, world.Team(0)) << place.what;
            EXPECT_EQ(world.Team(1)->m_iFoulCount, 1) << place.what;
            if (s.matchState == MATCH_STATE_CARD) {
                const bool r = world.Team(1)->m_iRedCards == 1;
                red += r;
                yellow += !r;
                EXPECT_EQ(s.commentId, place.yellowBanner + (r ? 2 : 0)) << place.what;
            } else {
                ++foul;
                // A foul that injured the victim stops play first; otherwise the restart.
                EXPECT_TRUE(s.matchState == place.foulState || s.matchState == MATCH_STATE_INJURY)
                    << place.what << " state " << s.matchState;
            }
        }
        const SlideChances c = SlideFromBehind(u);
        // Three standard deviations of n draws.
        auto within = [&](int count, double p) { return std::fabs(count - n * p) <= 3 * std::sqrt(n * p * (1 - p)); };
        EXPECT_TRUE(within(red, c.red)) << place.what << ": " << red << " red of " << n << ", expected " << n * c.red;
        EXPECT_TRUE(within(yellow, c.yellow)) << place.what << ": " << yellow << " yellow, expected " << n * c.yellow;
        EXPECT_TRUE(within(foul, c.foul)) << place.what << ": " << foul << " fouls, expected " << n * c.foul;
    }
}

} // namespace
