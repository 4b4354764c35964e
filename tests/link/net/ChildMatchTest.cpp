// The other device's match: the host's restart and playing messages, written here from the
// protocol, reach a child device (AID 1, side 1) that plays a real match context, and what the
// child takes from them lands where its screens and achievements read it. Messages out of their
// domain change nothing.
#include "link/net/GameNetwork.h"
#include "link/net/LinkMessages.h"
#include "link/net/MPM3Snapshot.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "support/MatchWorld.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using gvtest::Enter;
using gvtest::Message;

// A device without sockets: what it sends is dropped, the host's messages are handed over as the
// link would.
class Device : public CMultiPlayerManager3 {
public:
    // The last message of each type this device sent.
    uint32_t SendData(const char* data, int length, int) override
    {
        if (length >= 2)
            sent[MPGet16(reinterpret_cast<const uint8_t*>(data)) & 0xFF].assign(data, data + length);
        return 0;
    }
    Bytes sent[256];
    void Deliver(const Bytes& m)
    {
        m_iPrvReceiveIndex = int(++m_sequence);
        OnDataReceived(IsHost() ? 1 : 0, const_cast<uint8_t*>(m.data()), int(m.size()));
    }
    uint32_t m_sequence = 0;
};

constexpr int kHostPlayer = 3;  // side 0, index 3
constexpr int kOwnPlayer = 7;   // side 1, index 7
constexpr int kOwnCode = 11 + kOwnPlayer;

class ChildMatch : public ::testing::Test {
protected:
    gvtest::MatchWorld world;
    Device* child = nullptr;

    void SetUp() override
    {
        child = new Device;
        child->SetRootNamespaceGuard(true);
        child->SetupAIManager(world.ai);
        child->SetHost(false);
        child->SetOwnAID(1);
        child->m_PlayerInfo[0] = MPPlayerInfo{1, "host", 0, kHostPlayer};
        child->m_PlayerInfo[1] = MPPlayerInfo{1, "client", 1, kOwnPlayer};
        child->EnterMPState(MPM3_STATE_LOADING); // the match is being loaded on both devices
        world.Device()->SetMatchLink(child);
        world.Device()->InitializeNewMatchInfo(nullptr);
        world.Device()->NewMatch(0, 1);
    }
    void TearDown() override
    {
        world.Device()->SetMatchLink(nullptr);
        delete child;
    }
    _TeamShareStatus& S() { return world.Status(); }
    CTeam* Team(int side) { return world.Team(side); }
    // The host's state change, applied in the child's next frame.
    void EnterState(int state, int a = 0, int b = 0, int c = 0)
    {
        child->Deliver(Enter(state, a, b, c));
        child->UpdateMPManager();
        ASSERT_EQ(child->GetState(), state);
    }
    void Frame(const Bytes& m)
    {
        child->Deliver(m);
        child->UpdateMPManager();
    }
    // A restart state's host message: placement step and the fields from offset 370.
    static Bytes Restart(int type, int placement, int length = 380)
    {
        Bytes m = Message(type, length);
        MPPut16(m.data() + 368, unsigned(placement));
        return m;
    }
    // A playing snapshot packed as the host sends it.
    static Bytes Snapshot(uint32_t elapsed, int holder, int gauge, int receiver = kMPM3NoPlayer)
    {
        _MPM3Message_P_Playing r{};
        r.type = kMPM3MsgPlaying;
        r.elapsed = elapsed;
        r.holder = uint16_t(holder);
        r.gauge = uint16_t(gauge);
        r.receiver = uint16_t(receiver);
        Bytes packed(kMPM3PackedPlayingBytes, 0);
        PackPlayingSnapshot(r, reinterpret_cast<char*>(packed.data()));
        return packed;
    }
    CMPM3State_Playing* Playing() { return static_cast<CMPM3State_Playing*>(child->GetCurMPState()); }
};

TEST_F(ChildMatch, TheGaugeShowsOverTheOwnFootballerOnlyWhileHeHasTheBall)
{
    EnterState(MPM3_STATE_PLAYING);
    struct Case {
        int holder;
        int word;
        int power, kind, charging, finished;
    } cases[] = {
        {kOwnCode, 0x4000 | 4 << 8 | 55, 55, 4, 1, 0},           // a shot charging
        {kOwnCode, 0x8000 | 3 << 8 | 100, 100, 0x8002, 0, 1},    // a kind with bit 15 set
        {kOwnCode, 2 << 8 | 100, 100, 2, 0, 0},                  // a short pass
        {kHostPlayer, 0x4000 | 1 << 8 | 70, 0, 0, 0, 0},         // the host's player: nothing shown
        {kMPM3NoPlayer, 0x4000 | 1 << 8 | 70, 0, 0, 0, 0},
    };
    uint32_t elapsed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Frame(Snapshot(elapsed += 40, c.holder, c.word));
        const auto& g = S().remoteGauge;
        EXPECT_EQ(g.power, c.power);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.charging, c.charging);
        EXPECT_EQ(g.finished, c.finished);
    }

    // A gauge beyond full power or of an unknown kind: the whole snapshot is refused.
    Frame(Snapshot(elapsed += 40, kOwnCode, 0x4000 | 4 << 8 | 60));
    for (int bad : {0x4000 | 4 << 8 | 101, 0x4000 | 9 << 8 | 60}) {
        Frame(Snapshot(elapsed + 40, kOwnCode, bad));
        EXPECT_EQ(Playing()->GetLatest().elapsed, elapsed);
        EXPECT_EQ(S().remoteGauge.power, 60);
    }
}

TEST_F(ChildMatch, TheReceiversOffsideFlagTravelsWithHim)
{
    EnterState(MPM3_STATE_PLAYING);
    Frame(Snapshot(40, kHostPlayer, 0, 5 | 0x100));
    EXPECT_EQ(S().pPotentialReceiver, Team(0)->GetPlayer(5));
    EXPECT_EQ(S().receiverOffside, 1);
    Frame(Snapshot(80, kHostPlayer, 0, 12));
    EXPECT_EQ(S().pPotentialReceiver, Team(1)->GetPlayer(1));
    EXPECT_EQ(S().receiverOffside, 0);
}

TEST_F(ChildMatch, AShootOutKickTurningIntoAGoalAddsOneGoalForTheSideWhoseTurnItWas)
{
    S().period = 5;
    S().shootOutKickIndex = 1; // odd: this device's side (1) kicks
    EnterState(MPM3_STATE_PLAYING);
    const int before[2] = {Team(0)->m_iGoals, Team(1)->m_iGoals};
    const CPlayer* kicker = Team(1)->GetPlayer(kOwnPlayer);
    Frame(Snapshot(40, kMPM3NoPlayer, 0 << 8 | 1)); // slot 0 still pending
    EXPECT_EQ(Team(1)->m_iGoals, before[1]);
    Frame(Snapshot(80, kMPM3NoPlayer, 0 << 8 | 2)); // slot 0 scored
    ASSERT_EQ(Team(1)->m_iGoals, before[1] + 1);
    const _TeamGoalInfo& goal = Team(1)->m_GoalInfo[before[1]];
    EXPECT_EQ(goal.clock, CMPM3State_Playing::kShootOutGoalClock);
    EXPECT_EQ(goal.scorerTeam, 1);
    EXPECT_EQ(goal.scorerId, kicker->m_pDataBase ? kicker->m_pDataBase->playerId : -1);
    Frame(Snapshot(120, kMPM3NoPlayer, 0 << 8 | 2)); // the same word again
    EXPECT_EQ(Team(1)->m_iGoals, before[1] + 1) << "one goal per kick";
    EXPECT_EQ(Team(0)->m_iGoals, before[0]);

    // The next kick is the other side's: its goal is the host's player's.
    S().shootOutKickIndex = 2;
    Frame(Snapshot(160, kMPM3NoPlayer, 1 << 8 | 2));
    ASSERT_EQ(Team(0)->m_iGoals, before[0] + 1);
    const CPlayer* other = Team(0)->GetPlayer(kHostPlayer);
    EXPECT_EQ(Team(0)->m_GoalInfo[before[0]].scorerId, other->m_pDataBase ? other->m_pDataBase->playerId : -1);

    // A slot beyond the board or a result beyond "scored": refused.
    Frame(Snapshot(200, kMPM3NoPlayer, 10 << 8 | 2));
    Frame(Snapshot(240, kMPM3NoPlayer, 2 << 8 | 3));
    EXPECT_EQ(Playing()->GetLatest().elapsed, 160u);
    EXPECT_EQ(S().shootOutResult[2], 0);
}

TEST_F(ChildMatch, ASetPieceCarriesTheTakersAimAndHisGaugeToHisOwnDeviceOnly)
{
    EnterState(MPM3_STATE_PLACEMENT, MATCH_STATE_FREEKICK, 1, -1);
    auto message = [](int taker, int aim, int word) {
        Bytes m = Restart(18, PLACEMENT_STATE_POSITIONING);
        MPPut16(m.data() + 370, 0xFFFF);
        MPPut16(m.data() + 372, unsigned(taker | taker << 8));
        MPPut16(m.data() + 374, unsigned(aim));
        MPPut16(m.data() + 376, unsigned(word));
        MPPut16(m.data() + 378, kMPM3NoPlayer);
        return m;
    };
    Frame(message(kOwnCode, 0x5A00, 5 << 11 | 0x4000 | 4 << 8 | 40));
    EXPECT_EQ(S().pRestartTaker, Team(1)->GetPlayer(kOwnPlayer));
    EXPECT_EQ(S().pBallOwner, S().pRestartTaker) << "the taker has the ball from the positioning on";
    EXPECT_EQ(S().setPieceValue, 0x5A00);
    EXPECT_EQ(S().freeKickKind, 5);
    EXPECT_EQ(S().kickerAim[0], 40);
    EXPECT_EQ(S().kickerAim[1], 4);
    EXPECT_EQ(S().kickerAim[2], 1);
    EXPECT_EQ(S().kickerAim[3], 0);
    Frame(message(kOwnCode, 0x5B00, 0x8000 | 3 << 8 | 90));
    EXPECT_EQ(S().kickerAim[1], int(int16_t(0x8002)));
    EXPECT_EQ(S().kickerAim[3], 1);

    // Another taker's gauge stays on the host.
    Frame(message(12, 0x1000, 0x4000 | 1 << 8 | 20));
    EXPECT_EQ(S().setPieceValue, 0x1000);
    EXPECT_EQ(S().kickerAim[0], 90);

    // A gauge of an unknown kind or beyond full power: the message is not applied.
    for (int bad : {5 << 8 | 20, 4 << 8 | 120}) {
        Frame(message(kOwnCode, 0x2000, bad));
        EXPECT_EQ(S().setPieceValue, 0x1000);
    }

    // The next set piece starts without the last one's gauge.
    EnterState(MPM3_STATE_PLAYING);
    EnterState(MPM3_STATE_PLACEMENT, MATCH_STATE_CORNERKICK, 1, -1);
    EXPECT_EQ(S().kickerAim[0], 0);
    EXPECT_EQ(S().kickerAim[3], 0);
}

TEST_F(ChildMatch, APenaltyTakesTheKickersValuesAndBothAims)
{
    EnterState(MPM3_STATE_PENALTY, 1, 0, 5 | 3 << 8);
    EXPECT_EQ(S().penaltyInputId[0], 1);
    EXPECT_EQ(S().penaltyInputId[1], 0);
    EXPECT_EQ(S().period, 5);
    EXPECT_EQ(S().shootOutKickIndex, 3);
    Bytes m = Restart(19, PLACEMENT_STATE_POSITIONING);
    MPPut16(m.data() + 370, unsigned(kOwnCode | kOwnCode << 8));
    MPPut16(m.data() + 378, unsigned((128 + 30) | 128 << 8));
    Frame(m);
    EXPECT_EQ(S().penaltyAim[0], 30);
    EXPECT_EQ(S().penaltyAim[1], 0);
    // An aim below nothing or beyond full power: not applied.
    for (int bad : {127 | 128 << 8, 128 | 229 << 8}) {
        MPPut16(m.data() + 378, unsigned(bad));
        Frame(m);
        EXPECT_EQ(S().penaltyAim[0], 30);
    }
}

TEST_F(ChildMatch, AnOffsideCallNamesThePlayerCaughtOffside)
{
    EnterState(MPM3_STATE_PLACEMENT, MATCH_STATE_OFFSIDE, 0, 90000 / 16);
    EXPECT_EQ(S().offsideLineX, 90000);
    auto message = [](int placement, int value) {
        Bytes m = Restart(18, placement);
        MPPut16(m.data() + 370, 0xFFFF);
        MPPut16(m.data() + 372, 0xFFFF);
        MPPut16(m.data() + 374, unsigned(value));
        // The ball's owner, from the positioning on the taker's gauge.
        MPPut16(m.data() + 376, placement > PLACEMENT_STATE_REFEREEACTION ? 0u : unsigned(kMPM3NoPlayer));
        MPPut16(m.data() + 378, kMPM3NoPlayer);
        return m;
    };
    // While the referee calls it the value is the offside player's place (side 1, index 9).
    Frame(message(PLACEMENT_STATE_SCENEOVER, 11 + 9));
    EXPECT_EQ(S().pOffsidePlayer, Team(1)->GetPlayer(9));
    // No such player: the message is dropped.
    Frame(message(PLACEMENT_STATE_SCENEOVER, 22));
    EXPECT_EQ(S().pOffsidePlayer, Team(1)->GetPlayer(9));
    EXPECT_EQ(S().setPieceValue, 11 + 9);
    // Once the free kick is being taken the value is the taker's aim again, any angle.
    Frame(message(PLACEMENT_STATE_POSITIONING, 0x5A00));
    EXPECT_EQ(S().setPieceValue, 0x5A00);
    EXPECT_EQ(S().pOffsidePlayer, Team(1)->GetPlayer(9));

    // At any other set piece the first step carries an aim as before.
    EnterState(MPM3_STATE_PLAYING);
    EnterState(MPM3_STATE_PLACEMENT, MATCH_STATE_FREEKICK, 1, -1);
    Frame(message(PLACEMENT_STATE_SCENEOVER, 0x4000));
    EXPECT_EQ(S().setPieceValue, 0x4000);
    EXPECT_EQ(S().pOffsidePlayer, nullptr);
}

TEST_F(ChildMatch, AtThePeriodsEndTheClockStandsAtItsEnd)
{
    struct Case {
        int period, clock, periodEnd;
    } cases[] = {
        {1, 540000, 540000},
        {2, 1080000, 1080000},
        {3, 1260000, 1260000},
        {4, 1440000, 1440000},
        {5, 1100000, 1440000}, // after a shoot-out the clock stays where the match ended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EnterState(MPM3_STATE_PLAYING);
        S().clock = 1100000 - 24000 * (5 - c.period); // the last snapshots lagging or late
        if (c.period == 5)
            S().clock = 1100000;
        EnterState(MPM3_STATE_HALFEND, 2 | 1 << 8, c.period);
        EXPECT_EQ(S().period, c.period);
        EXPECT_EQ(S().periodEndClock, c.periodEnd);
        EXPECT_EQ(S().clock, c.clock);
        EXPECT_EQ(Team(0)->m_iGoals, 2);
        EXPECT_EQ(Team(1)->m_iGoals, 1);
    }
}

// The host's penalty message at a placement step, with the aim it reports for each input.
Bytes PenaltyMessage(int placement, int ownerCode, int aim0 = 0, int aim1 = 0)
{
    Bytes m(380, 0);
    MPPut16(m.data(), 19);
    MPPut16(m.data() + 368, unsigned(placement));
    MPPut16(m.data() + 370, unsigned(ownerCode | ownerCode << 8));
    MPPut16(m.data() + 378, unsigned((128 + aim0) | (128 + aim1) << 8));
    return m;
}

TEST_F(ChildMatch, TheKickersOwnDeviceChargesItsShotAndSendsItOnce)
{
    // Game objects rely on zero-filled allocation.
    std::unique_ptr<CKeypad> keypad(new CKeypad);
    child->SetLocalKeypad(keypad.get());
    EnterState(MPM3_STATE_PENALTY, 1, 0, 1); // this device's footballer takes the kick
    auto* penalty = static_cast<CMPM3State_Penalty*>(child->GetCurMPState());
    auto frame = [&](unsigned keys, int placement, int hostAim = 0) {
        keypad->UpdateKeyStatusRemote(keys);
        Frame(PenaltyMessage(placement, kOwnCode, 0, hostAim));
    };
    auto sentShot = [&] { return int16_t(MPGet16(child->sent[19].data() + 6)); };
    auto sentHeld = [&] { return int16_t(MPGet16(child->sent[19].data() + 8)); };

    // Before he stands at the ball the key charges nothing.
    frame(KEY_SHOOT, PLACEMENT_STATE_BEGIN);
    frame(0, PLACEMENT_STATE_BEGIN);
    ASSERT_EQ(child->sent[19].size(), 10u);
    EXPECT_EQ(sentShot(), 0);
    EXPECT_EQ(sentHeld(), -1);

    // Pressed with the stick to the right, held two more frames, released: 12 a frame.
    frame(0, PLACEMENT_STATE_POSITIONING);
    const int right = CInput::GetDirection(KEY_RIGHT);
    const int powers[] = {12, 24, 36};
    for (int power : powers) {
        frame(KEY_SHOOT | KEY_RIGHT, PLACEMENT_STATE_POSITIONING);
        EXPECT_TRUE(penalty->IsOwnShotCharging());
        EXPECT_EQ(penalty->OwnGaugePower(), power) << "the gauge shows the charge at once";
        EXPECT_EQ(sentShot(), 0) << "nothing goes out while he charges";
    }
    frame(0, PLACEMENT_STATE_POSITIONING, 30);
    EXPECT_FALSE(penalty->IsOwnShotCharging());
    EXPECT_EQ(sentShot(), 36);
    EXPECT_EQ(sentHeld(), right) << "the last held direction stays";
    EXPECT_EQ(penalty->OwnGaugePower(), 30) << "then the gauge the host reports for this input";

    // One shot a kick: a second charge changes nothing.
    for (int i = 0; i < 3; ++i)
        frame(KEY_SHOOT | KEY_LEFT, PLACEMENT_STATE_POSITIONING);
    frame(0, PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(sentShot(), 36);
    EXPECT_EQ(sentHeld(), CInput::GetDirection(KEY_LEFT));

    // Held to the end: full power, and no more.
    EnterState(MPM3_STATE_PLAYING);
    EnterState(MPM3_STATE_PENALTY, 1, 0, 1);
    frame(0, PLACEMENT_STATE_POSITIONING);
    for (int i = 0; i < 12; ++i)
        frame(KEY_SHOOT, PLACEMENT_STATE_POSITIONING);
    frame(0, PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(sentShot(), int(CActionPowerGuage::kFullPower));
    child->SetLocalKeypad(nullptr);
}

TEST_F(ChildMatch, TheKeepersDeviceSendsOnlyItsDirectionAndTheOtherDeviceNothing)
{
    std::unique_ptr<CKeypad> keypad(new CKeypad);
    child->SetLocalKeypad(keypad.get());
    struct Case {
        int kickerAid, keeperAid, held;
    } cases[] = {
        {0, 1, CInput::GetDirection(KEY_UP_LEFT)}, // this device keeps goal
        {0, -1, -1},                               // the computer keeps this device's goal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keeperAid);
        EnterState(MPM3_STATE_PLAYING);
        EnterState(MPM3_STATE_PENALTY, c.kickerAid, c.keeperAid, 1);
        for (unsigned keys : {KEY_SHOOT | KEY_UP_LEFT, KEY_SHOOT, 0u}) {
            keypad->UpdateKeyStatusRemote(keys);
            Frame(PenaltyMessage(PLACEMENT_STATE_POSITIONING, kHostPlayer));
        }
        EXPECT_EQ(int16_t(MPGet16(child->sent[19].data() + 6)), 0);
        EXPECT_EQ(int16_t(MPGet16(child->sent[19].data() + 8)), c.held);
    }
    child->SetLocalKeypad(nullptr);
}

TEST_F(ChildMatch, ACardMarksTheBookedSquadSlotAndAnInjuryStopsTheMatch)
{
    // A yellow card for side 1's player 4 (the free kick goes to side 0).
    EnterState(MPM3_STATE_CARD, 0, 10, 4);
    EXPECT_EQ(Team(1)->GetYellowCard(4), 1);
    EXPECT_EQ(Team(1)->m_iCardPlayerIndex, 4);
    EnterState(MPM3_STATE_PLAYING);
    // A red card for side 0's player 2.
    EnterState(MPM3_STATE_CARD, 1, 12, 2);
    EXPECT_EQ(Team(0)->GetRedCard(2), 1);
    EXPECT_TRUE(Team(0)->IsMemberSentOff(Team(0)->MemberAt(2)));

    // The fouled player of side 1 is hurt: the match stops for him.
    auto injury = [](int code) {
        Bytes m = Restart(22, PLACEMENT_STATE_BEGIN, 376);
        MPPut16(m.data() + 370, unsigned(19 | code << 8));
        MPPut16(m.data() + 372, kMPM3NoPlayer);
        return m;
    };
    Frame(injury(30)); // no such player: not applied
    EXPECT_NE(S().matchState, MATCH_STATE_INJURY);
    Frame(injury(11 + 6));
    EXPECT_EQ(S().matchState, MATCH_STATE_INJURY);
    EXPECT_EQ(S().pFoulVictim, Team(1)->GetPlayer(6));
    EXPECT_EQ(Team(1)->GetInjury(6), 1);
}

// The host's side during a match: the other device's plan, its chosen set-piece taker and its
// penalty shot, and what the host tells it of an offside call.
class HostMatch : public ChildMatch {
protected:
    void SetUp() override
    {
        ChildMatch::SetUp();
        child->SetHost(true);
        child->SetOwnAID(0);
        S().matchState = MATCH_STATE_FREEKICK;
        child->EnterMPState(MPM3_STATE_SUBMAIN, 1, 1, 0); // paused by the other device
    }
    // The other device's line-up message for side 1: position 0 played by squad slot 12 (and
    // slot 0 at position 12), player 0 tuned 3 forward and 2 aside, and a taker request.
    Bytes LineUp(int request)
    {
        Bytes m = Message(13, CMPM3State_SubMain::kChildBytes);
        uint8_t* r = m.data() + 2;
        for (int k = 0; k < 13; ++k) {
            const int even = k == 0 ? 12 : 2 * k == 12 ? 0 : 2 * k;
            MPPut16(r + 2 * (1 + k), unsigned(even << 8 | (2 * k + 1)));
            MPPut16(r + 2 * (14 + k), 1u << 8 | 1u);
        }
        MPPut16(r + 2 * 27, unsigned(world.Device()->m_NewMatchInfo.formation[1]));
        MPPut16(r + 2 * 28, 2);
        MPPut16(r + 2 * 29, unsigned(3 << 8 | 0xFE));
        MPPut16(m.data() + 82, unsigned(request));
        return m;
    }
};

TEST_F(HostMatch, TheOtherSidesPlanIsPlayedFromTheNextStoppage)
{
    Frame(LineUp(0));
    EXPECT_EQ(Team(1)->m_SquadSlot[0].requested, 12);
    EXPECT_EQ(Team(1)->m_SquadSlot[12].requested, 0);
    EXPECT_EQ(Team(1)->m_SquadSlot[3].requested, 3);
    EXPECT_EQ(Team(1)->GetPlayer(0)->m_iTuneOffset[0], 3);
    EXPECT_EQ(Team(1)->GetPlayer(0)->m_iTuneOffset[1], -2);
    EXPECT_EQ(world.Device()->m_NewMatchInfo.mentality[1], 2);

    // A place beyond the squad: the whole record is refused.
    Bytes bad = LineUp(0);
    MPPut16(bad.data() + 2 + 2 * 2, unsigned(30 << 8 | 3));
    MPPut16(bad.data() + 2 + 2 * 28, 3);
    Frame(bad);
    EXPECT_EQ(world.Device()->m_NewMatchInfo.mentality[1], 2);
    EXPECT_EQ(Team(1)->m_SquadSlot[2].requested, 2);
}

TEST_F(HostMatch, TheOtherDevicesTakerTakesTheKickOnce)
{
    // The decision alone: no set-piece pool of this scripted match moves its own taker in.
    S().matchState = MATCH_STATE_OPENPLAY;
    S().pRestartTaker = Team(1)->GetPlayer(2);
    S().placementState = PLACEMENT_STATE_SCENEOVER;
    // A player of the side that does not take the kick changes nothing.
    Frame(LineUp((0 * 11 + 4 + 1) << 8));
    EXPECT_EQ(S().pRestartTaker, Team(1)->GetPlayer(2));
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_SCENEOVER);
    Frame(LineUp((11 + 5 + 1) << 8));
    EXPECT_EQ(S().pRestartTaker, Team(1)->GetPlayer(5));
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_POSITIONING) << "the set piece starts over with him";
    // The same request in the next frames is not acted on again.
    S().placementState = PLACEMENT_STATE_SCENEOVER;
    Frame(LineUp((11 + 5 + 1) << 8));
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_SCENEOVER);
}

TEST_F(HostMatch, AnOffsideCallSendsThePlayerCaughtOffside)
{
    child->EnterMPState(MPM3_STATE_PLACEMENT, MATCH_STATE_OFFSIDE, 1, 90000 / 16);
    S().pOffsidePlayer = Team(0)->GetPlayer(10);
    S().placementState = PLACEMENT_STATE_SCENEOVER;
    child->UpdateMPManager();
    ASSERT_EQ(child->sent[18].size(), 380u);
    EXPECT_EQ(MPGet16(child->sent[18].data() + 374), 10u);
    S().pOffsidePlayer = nullptr;
    child->UpdateMPManager();
    EXPECT_EQ(MPGet16(child->sent[18].data() + 374), unsigned(kMPM3NoPlayer));
}

TEST_F(HostMatch, TheOtherDevicesPenaltyShotGoesThroughItsKickersGaugeOnce)
{
    // Any input stands in for the other device's: the shot goes to the gauge of the footballer
    // its slot names.
    CInputManager* inputs = world.ai->GetInputManager();
    inputs->InitializeInput(2);
    CInput* input = inputs->GetInput(inputs->GetInputCount() - 1);
    ASSERT_NE(input, nullptr);
    CPlayer* own = Team(1)->GetPlayer(kOwnPlayer);
    own->SetInputHandle(input);
    ASSERT_EQ(own->m_pInput, input);
    CActionPowerGuage* gauge = input->GetPowerGuage();
    ASSERT_NE(gauge, nullptr);
    auto shot = [](int aim, int held) {
        Bytes m = Message(19, 10);
        MPPut16(m.data() + 6, unsigned(aim));
        MPPut16(m.data() + 8, unsigned(held));
        return m;
    };

    child->EnterMPState(MPM3_STATE_PENALTY, 1, 0, 1); // the other device's footballer kicks
    struct Bad {
        int aim, held;
    } bad[] = {{101, 4}, {40, 16}, {-5, 4}, {40, -2}};
    for (const Bad& b : bad) {
        Frame(shot(b.aim, b.held));
        EXPECT_FALSE(gauge->IsReady()) << b.aim << " " << b.held;
    }
    Frame(shot(0, 4)); // not shot yet
    EXPECT_FALSE(gauge->IsReady());
    Frame(shot(40, 4));
    ASSERT_TRUE(gauge->IsReady());
    EXPECT_EQ(gauge->GetResult().kind, POWERGUAGE_SHOOT);
    EXPECT_EQ(gauge->GetResult().power, 40);
    EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), 4);
    // Once the kick took it, the same shot in the next messages is not applied again.
    gauge->ClearPowerGuage();
    Frame(shot(40, 4));
    EXPECT_FALSE(gauge->IsReady());

    // Keeping goal, the other device only leans its keeper, in every frame.
    child->EnterMPState(MPM3_STATE_PLAYING);
    child->EnterMPState(MPM3_STATE_PENALTY, 0, 1, 1);
    for (int held : {12, 14}) {
        Frame(shot(0, held));
        EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), held);
        EXPECT_FALSE(gauge->IsReady());
    }
    own->SetInputHandle(nullptr);
}

} // namespace
