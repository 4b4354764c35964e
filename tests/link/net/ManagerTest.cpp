// The multiplayer manager and its states against a scripted peer: the peer's messages are built
// here from the protocol, delivered as the link would (with a sequence number), and what the
// device sends is caught and decoded.
#include "engine/Keypad.h"
#include "link/net/GameNetwork.h"
#include "link/net/LinkMessages.h"
#include "link/net/MPFrameRecord.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a 16-bit field at the offset, lengthening the message to hold it.
void Write16(Bytes& b, int offset, int v)
{
    if (int(b.size()) < offset + 2)
        b.resize(std::size_t(offset + 2));
    b[std::size_t(offset)] = uint8_t(v);
    b[std::size_t(offset + 1)] = uint8_t(v >> 8);
}
int Read16(const Bytes& b, int offset) { return b[std::size_t(offset)] | b[std::size_t(offset + 1)] << 8; }

using gvtest::Enter;
using gvtest::Message;

// A device with no sockets: what it sends is kept, and the notices are counted.
class ScriptedDevice : public CMultiPlayerManager3 {
public:
    std::vector<Bytes> sent;
    int restarts = 0, childLeft = 0, parentLost = 0;
    int validWhenTold = -1; // the players still there when the last departure was announced
    std::vector<int> states;

    // Discovery stays out of the machine's own network.
    ScriptedDevice() { SetRootNamespaceGuard(true); }
    uint32_t SendData(const char* data, int length, int) override
    {
        sent.emplace_back(data, data + length);
        return 0;
    }
    void OnMsg_RestartMatch() override { ++restarts; }
    void OnMsg_ChildDisconnect(unsigned short) override
    {
        ++childLeft;
        validWhenTold = GetValidPlayerCount();
    }
    void OnMsg_ParentDisconnect() override { ++parentLost; }

    // A peer's message as the link hands it over.
    void Deliver(const Bytes& m)
    {
        m_iPrvReceiveIndex = int(m_nextSequence++);
        OnDataReceived(IsHost() ? 1 : 0, const_cast<uint8_t*>(m.data()), int(m.size()));
    }
    void Frame()
    {
        sent.clear();
        UpdateMPManager();
        states.push_back(GetState());
    }
    // The messages of a type sent in the last frame.
    std::vector<Bytes> Sent(int type) const
    {
        std::vector<Bytes> out;
        for (const Bytes& m : sent)
            if (m.size() >= 2 && Read16(m, 0) == type)
                out.push_back(m);
        return out;
    }
    uint32_t m_nextSequence = 0;
};

class ManagerTest : public ::testing::Test {
protected:
    ScriptedDevice* host = nullptr;
    ScriptedDevice* child = nullptr;

    void SetUp() override
    {
        host = new ScriptedDevice;
        child = new ScriptedDevice;
        host->SetHost(true);
        host->SetOwnAID(0);
        child->SetHost(false);
        child->SetOwnAID(1);
        for (ScriptedDevice* d : {host, child}) {
            d->SetPlayerInfo("home", 0);
            d->SetPlayerInfo("away", 1);
        }
    }
    void TearDown() override
    {
        delete host;
        delete child;
    }
    // Both players' sides.
    void Sides(int hostTeam, int childTeam)
    {
        for (ScriptedDevice* d : {host, child}) {
            d->m_PlayerInfo[0].team = int8_t(hostTeam);
            d->m_PlayerInfo[1].team = int8_t(childTeam);
        }
    }
    // One frame on both devices, with every message of each delivered to the other.
    void Exchange(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            host->Frame();
            const auto fromHost = host->sent;
            child->Frame();
            const auto fromChild = child->sent;
            for (const Bytes& m : fromHost)
                child->Deliver(m);
            for (const Bytes& m : fromChild)
                host->Deliver(m);
        }
    }
};

// ---- the queue and the enter messages -----------------------------------------------------------

TEST(LiteListTest, KeepsSequenceOrderDropsOldAndReplacesWithTheKeepFlag)
{
    auto* list = new CLiteListT<int, 4>;
    int items[6] = {0, 1, 2, 3, 4, 5};
    int* replaced = nullptr;
    EXPECT_TRUE(list->Insert(7, &items[0], false, &replaced));
    EXPECT_TRUE(list->Insert(5, &items[1], false, &replaced));
    EXPECT_FALSE(list->Insert(5, &items[2], false, &replaced)) << "the same number twice";
    EXPECT_TRUE(list->Insert(5, &items[3], true, &replaced));
    EXPECT_EQ(replaced, &items[1]);
    EXPECT_EQ(list->PopHead(), &items[3]);
    EXPECT_EQ(list->LastRemoved(), 5u);
    EXPECT_FALSE(list->Insert(4, &items[4], false, &replaced)) << "older than the one handled";
    EXPECT_TRUE(list->Insert(4, &items[4], true, &replaced)) << "the relay's keep flag queues it anyway";
    EXPECT_TRUE(list->Insert(9, &items[5], false, &replaced));
    EXPECT_TRUE(list->Insert(8, &items[2], false, &replaced));
    EXPECT_FALSE(list->Insert(10, &items[1], false, &replaced)) << "no free node";
    std::vector<int> order;
    while (int* i = list->PopHead())
        order.push_back(*i);
    EXPECT_EQ(order, (std::vector<int>{4, 0, 2, 5}));
    delete list;
}

TEST_F(ManagerTest, TheEnterMessageGoesOutSixTimesAndTheChildEntersOnce)
{
    child->EnterMPState(MPM3_STATE_SELECTSIDE);
    host->EnterMPState(MPM3_STATE_LOADING);
    int sends = 0;
    for (int frame = 0; frame < 8; ++frame) {
        host->Frame();
        for (const Bytes& m : host->Sent(1)) {
            ++sends;
            EXPECT_EQ(m.size(), 10u);
            EXPECT_EQ(Read16(m, 2), MPM3_STATE_LOADING);
            child->Deliver(m);
        }
        child->Frame();
    }
    EXPECT_EQ(sends, 6);
    EXPECT_EQ(child->GetState(), MPM3_STATE_LOADING);
    EXPECT_EQ(child->GetPrevState(), MPM3_STATE_SELECTSIDE) << "entered once: the repeats change nothing";
}

TEST_F(ManagerTest, EveryMessageThatArrivedIsHandledInItsFrameAndNoStateIsSkipped)
{
    child->EnterMPState(MPM3_STATE_PLAYING);
    // A goal and the kick-off's change arrive in one frame.
    child->Deliver(Enter(MPM3_STATE_KICKOFF, 0x100, 0, 0));
    child->Deliver(Enter(MPM3_STATE_PLAYING));
    child->Frame();
    EXPECT_EQ(child->GetState(), MPM3_STATE_PLAYING);
    EXPECT_EQ(child->GetPrevState(), MPM3_STATE_KICKOFF) << "the kick-off was passed through";
    EXPECT_EQ(child->GetQueuedCount(), 0);
}

TEST_F(ManagerTest, OversizeMessagesAreRefusedAndAFullPoolDropsTheRest)
{
    child->Deliver(Bytes(500, 0));
    EXPECT_EQ(child->GetOversizeCount(), 1);
    EXPECT_EQ(child->GetQueuedCount(), 0);
    for (int i = 0; i < CMultiPlayerManager3::kPoolSize + 5; ++i)
        child->Deliver(Message(99, 8));
    EXPECT_EQ(child->GetQueuedCount(), CMultiPlayerManager3::kPoolSize);
    EXPECT_EQ(child->GetDroppedCount(), 5);
    child->Frame();
    EXPECT_EQ(child->GetQueuedCount(), 0);
}

TEST_F(ManagerTest, EnterMessagesOutOfTheirDomainAreDropped)
{
    struct Case {
        const char* what;
        Bytes message;
    } cases[] = {
        {"an unknown state", Enter(9)},
        {"a state past the last", Enter(40)},
        {"a half end in period 7", Enter(MPM3_STATE_HALFEND, 0x0102, 7)},
        {"a half end with 200 goals", Enter(MPM3_STATE_HALFEND, 200, 1)},
        {"a placement for a kick-off", Enter(MPM3_STATE_PLACEMENT, 3, 0, -1)},
        {"a card for player 12", Enter(MPM3_STATE_CARD, 0, 10, 12)},
        {"a penalty kicker of AID 5", Enter(MPM3_STATE_PENALTY, 5, 0, 1)},
    };
    child->EnterMPState(MPM3_STATE_LOADING);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        child->Deliver(c.message);
        child->Frame();
        EXPECT_EQ(child->GetState(), MPM3_STATE_LOADING);
    }
    child->Deliver(Enter(MPM3_STATE_HALFEND, 0x0102, 2));
    child->Frame();
    EXPECT_EQ(child->GetState(), MPM3_STATE_HALFEND);
}

TEST_F(ManagerTest, APlayerSwitchNamesFootballersOfTheSideOrNobody)
{
    child->EnterMPState(MPM3_STATE_PLAYING);
    auto switchTo = [](int a, int b) {
        Bytes m = Message(2, 4);
        m[2] = uint8_t(a);
        m[3] = uint8_t(b);
        return m;
    };
    child->Deliver(switchTo(4, 255));
    child->Frame();
    EXPECT_EQ(child->m_PlayerInfo[0].playerNumber, 4);
    EXPECT_EQ(child->m_PlayerInfo[1].playerNumber, 255);
    for (const Bytes& bad : {switchTo(11, 3), switchTo(3, 40)}) {
        child->Deliver(bad);
        child->Frame();
        EXPECT_EQ(child->m_PlayerInfo[0].playerNumber, 4);
        EXPECT_EQ(child->m_PlayerInfo[1].playerNumber, 255);
    }
}

TEST_F(ManagerTest, ARelaysIndexIsExpectedOnlyWhileTheTeamsAreAgreed)
{
    struct Case {
        int mode, state, trailer;
    } cases[] = {{3, MPM3_STATE_SELECTTEAM, 4}, {3, MPM3_STATE_MATCHSETTING, 0}, {1, MPM3_STATE_SELECTTEAM, 0}};
    for (const Case& c : cases) {
        child->SetNetworkMode(c.mode);
        child->EnterMPState(c.state);
        EXPECT_EQ(child->RelayTrailerBytes(), c.trailer) << c.mode << " " << c.state;
        child->EnterMPState(MPM3_STATE_LOADING);
    }
}

// A relay client learns its AID from the index after the side or team agreement's message: only
// when the message reaches that far, and only as 0 or 1.
TEST_F(ManagerTest, ARelayClientTakesItsAidOnlyFromAnIndexTheMessageHolds)
{
    struct Case {
        int state, length, offset;
        uint32_t index;
        int aid; // the AID afterwards (it starts as 1)
    } cases[] = {
        {MPM3_STATE_SELECTTEAM, 86, 82, 1, 2},
        {MPM3_STATE_SELECTTEAM, 86, 82, 0, 1},
        {MPM3_STATE_SELECTTEAM, 86, 82, 2, 1},
        {MPM3_STATE_SELECTTEAM, 86, 82, 0xFFFFFFFFu, 1},
        {MPM3_STATE_SELECTTEAM, 82, 82, 1, 1}, // the index is not there: nothing read past the end
        {MPM3_STATE_SELECTSIDE, 88, 84, 1, 2},
        {MPM3_STATE_SELECTSIDE, 88, 84, 7, 1},
        {MPM3_STATE_SELECTSIDE, 84, 84, 1, 1},
    };
    child->SetNetworkMode(NETWORK_RELAY);
    for (const Case& c : cases) {
        child->SetOwnAID(1);
        child->EnterMPState(c.state);
        Bytes m = Message(c.state + 7, c.length);
        if (c.state == MPM3_STATE_SELECTTEAM) {
            Write16(m, 2, 12);
            Write16(m, 4, 12);
        }
        // Both player records: valid, teams 0 and 1, no footballer yet.
        const int records = c.state == MPM3_STATE_SELECTTEAM ? 12 : 2;
        for (int slot = 0; slot < 2; ++slot) {
            m[std::size_t(records + 35 * slot)] = 1;
            m[std::size_t(records + 35 * slot + 33)] = uint8_t(slot);
            m[std::size_t(records + 35 * slot + 34)] = 255;
        }
        if (c.offset + 4 <= c.length)
            for (int i = 0; i < 4; ++i)
                m[std::size_t(c.offset + i)] = uint8_t(c.index >> (8 * i));
        child->Deliver(m);
        child->Frame();
        EXPECT_EQ(child->GetOwnAID(), c.aid) << "state " << c.state << ", " << c.length << " bytes, index " << c.index;
        child->EnterMPState(MPM3_STATE_LOADING);
    }
}

TEST_F(ManagerTest, PlayerSlotsAndLeaders)
{
    EXPECT_EQ(child->GetPlayerInfoByAID(-1), &child->m_PlayerInfo[1]);
    child->m_PlayerInfo[0].valid = 0;
    EXPECT_EQ(child->GetPlayerInfoByAID(0), nullptr);
    Sides(0, 0);
    EXPECT_EQ(host->GetTeamLeader(0), 0) << "slot 0 leads a side both play";
    EXPECT_EQ(host->GetTeamLeader(1), -1);
    host->m_PlayerInfo[1].playerNumber = 7;
    EXPECT_EQ(host->GetPlayerNumberByAID(1), 7);
    // Exit info from the host: a slot that became invalid is announced.
    Bytes exit = Message(3, 6);
    Write16(exit, 2, 1);
    Write16(exit, 4, 0);
    child->m_PlayerInfo[0].valid = 1;
    child->Deliver(exit);
    child->Frame();
    EXPECT_EQ(child->childLeft, 1);
    EXPECT_EQ(child->GetValidPlayerCount(), 1);
}

// The owner decides from the players still there whether the match can go on (a match with one
// player left ends on the error screen): the one who left is no longer counted when it is told,
// whether the host lost his link or a device heard it from the host (or the match server).
TEST_F(ManagerTest, APlayerWhoLeftIsNoLongerCountedWhenTheOwnerIsTold)
{
    struct Case {
        const char* how;
        bool host;
    };
    for (const Case& c : {Case{"the host loses the child's link", true}, Case{"a device hears the exit info", false}}) {
        ScriptedDevice& d = c.host ? *host : *child;
        d.childLeft = 0;
        d.m_PlayerInfo[0].valid = 1;
        d.m_PlayerInfo[1].valid = 1;
        d.EnterMPState(14, 0, 0, 0, false);
        if (c.host) {
            d.OnDisconnected(1);
        } else {
            Bytes exit = Message(3, 6);
            Write16(exit, 2, 1);
            Write16(exit, 4, 0);
            d.Deliver(exit);
            d.Frame();
        }
        EXPECT_EQ(d.childLeft, 1) << c.how;
        EXPECT_EQ(d.validWhenTold, 1) << c.how;
    }
}

// A player who ends the session (any way out ends it through the manager's release) says so: the
// exit info with his own slot no longer valid and why it went, more than once, as a datagram may
// be lost. The other side hears that he left, not that he was lost: the host from its child, the
// child from its host (whose going ends the link), and the host passes on why.
TEST_F(ManagerTest, APlayerWhoLeavesSaysSoAndTheOtherSideHearsThatHeLeft)
{
    for (const bool hostLeaves : {false, true}) {
        SCOPED_TRACE(hostLeaves ? "the host leaves" : "the child leaves");
        ScriptedDevice h, c;
        h.SetHost(true);
        h.SetOwnAID(0);
        c.SetHost(false);
        c.SetOwnAID(1);
        for (ScriptedDevice* d : {&h, &c}) {
            d->SetPlayerInfo("home", 0);
            d->SetPlayerInfo("away", 1);
            d->EnterMPState(MPM3_STATE_PLAYING);
        }
        ScriptedDevice& leaving = hostLeaves ? h : c;
        ScriptedDevice& staying = hostLeaves ? c : h;
        const int own = hostLeaves ? 0 : 1;
        leaving.sent.clear();
        leaving.Release();
        const std::vector<Bytes> said = leaving.Sent(MPM3_MSG_EXIT_INFO);
        ASSERT_EQ(said.size(), std::size_t(CMultiPlayerManager3::kExitRepeats));
        ASSERT_EQ(said[0].size(), std::size_t(CMultiPlayerManager3::kExitInfoReasonBytes));
        EXPECT_EQ(Read16(said[0], 2 + 2 * own), 0) << "his own slot";
        EXPECT_EQ(Read16(said[0], 2 + 2 * (1 - own)), 1);
        EXPECT_EQ(Read16(said[0], 6), MPM3_EXIT_LEFT);
        for (const Bytes& m : said)
            staying.Deliver(m);
        staying.Frame();
        EXPECT_TRUE(staying.HasPeerLeft());
        EXPECT_EQ(staying.GetValidPlayerCount(), 1);
        EXPECT_EQ(staying.parentLost, hostLeaves ? 1 : 0);
        EXPECT_EQ(staying.childLeft, hostLeaves ? 0 : 1) << "told once, however often it was said";
        if (!hostLeaves) {
            const std::vector<Bytes> passed = staying.Sent(MPM3_MSG_EXIT_INFO);
            ASSERT_EQ(passed.size(), 1u);
            EXPECT_EQ(Read16(passed[0], 6), MPM3_EXIT_LEFT);
        }
        // Said once: the destructor's release says nothing more.
        leaving.sent.clear();
        leaving.Release();
        EXPECT_TRUE(leaving.Sent(MPM3_MSG_EXIT_INFO).empty());
    }

    // A device speaks for its own slot alone: the child cannot say that the host has gone.
    host->EnterMPState(MPM3_STATE_PLAYING);
    Bytes forged = Message(MPM3_MSG_EXIT_INFO, 8);
    Write16(forged, 2, 0);
    Write16(forged, 4, 1);
    Write16(forged, 6, MPM3_EXIT_LEFT);
    host->Deliver(forged);
    host->Frame();
    EXPECT_EQ(host->childLeft, 0);
    EXPECT_FALSE(host->HasPeerLeft());
    EXPECT_EQ(host->GetValidPlayerCount(), 2);
    // A player the host lost (its exit info without a reason) did not leave on purpose.
    child->EnterMPState(MPM3_STATE_PLAYING);
    Bytes lost = Message(MPM3_MSG_EXIT_INFO, 6);
    Write16(lost, 2, 1);
    Write16(lost, 4, 0);
    child->Deliver(lost);
    child->Frame();
    EXPECT_EQ(child->childLeft, 1);
    EXPECT_FALSE(child->HasPeerLeft());
    // No session under way, no one to tell.
    ScriptedDevice idle;
    idle.Release();
    EXPECT_TRUE(idle.Sent(MPM3_MSG_EXIT_INFO).empty());
}

uint32_t g_deviceNow = 1000;
uint32_t DeviceClock() { return g_deviceNow; }

// A match server says nothing when it goes away: a device that hears nothing from it beyond the
// idle span, from the match settings on, loses the link as it would lose a parent, rather than
// standing on its last frame. (While the teams are agreed the team screen times its own waits.)
TEST_F(ManagerTest, ADeviceLosesASilentMatchServerAfterTheIdleSpan)
{
    const uint32_t span = uint32_t(CGameNetwork::kDefaultDisconnectTick * CGameNetwork::kFrameMs);
    for (const int state : {MPM3_STATE_SELECTTEAM, MPM3_STATE_PLAYING}) {
        SCOPED_TRACE(state);
        ScriptedDevice d;
        d.SetClock(DeviceClock);
        d.SetNetworkMode(NETWORK_RELAY);
        d.SetHost(false);
        d.SetOwnAID(1);
        d.EnterMPState(state);
        d.Deliver(Message(MPM3MessageTypeOf(state), 4));
        d.Frame();
        g_deviceNow += span;
        d.Frame();
        EXPECT_EQ(d.parentLost, 0) << "exactly the span is not yet beyond it";
        d.Deliver(Message(MPM3MessageTypeOf(state), 4));
        g_deviceNow += span;
        d.Frame();
        EXPECT_EQ(d.parentLost, 0) << "each datagram starts the span again";
        g_deviceNow += 1;
        d.Frame();
        EXPECT_EQ(d.parentLost, state == MPM3_STATE_PLAYING ? 1 : 0);
    }
}

// Two devices in one process, as the tests and the match server have them: what one link and
// manager keep never shows in the other.
TEST_F(ManagerTest, EachDeviceKeepsItsOwnLinkTypeAndSequenceNumbers)
{
    EXPECT_EQ(host->GetPrvReceiveIndex(), -1) << "nothing received yet";
    child->SetNetworkMode(NETWORK_RELAY);
    child->Deliver(Message(MPM3_MSG_RESTART, 2));
    child->Deliver(Message(MPM3_MSG_RESTART, 2));
    EXPECT_EQ(child->GetPrvReceiveIndex(), 1);
    EXPECT_EQ(host->GetPrvReceiveIndex(), -1);
    EXPECT_EQ(host->GetNetworkMode(), NETWORK_LAN);
    EXPECT_FALSE(host->IsRelayHost());
    child->SetOwnDBVersion(7);
    EXPECT_EQ(host->GetOwnDBVersion(), 0);
}

// The program keeps one frame record for its whole run: a session made after another writes on
// where the first stopped (a record of each manager's own would begin the file anew).
TEST_F(ManagerTest, TheFrameRecordOfTheRunTakesTheFramesOfEverySession)
{
    const std::string path = ::testing::TempDir() + "gv_frames_" + std::to_string(::getpid()) + ".txt";
    ::setenv("GV_MP_FRAMES", path.c_str(), 1);
    MPFrameRecord record;
    ::unsetenv("GV_MP_FRAMES");
    MPFrameRecord none;
    EXPECT_FALSE(none.IsOn()) << "no file without the variable";
    _MPM3Message_P_Playing frame{};
    for (uint32_t session = 0; session < 2; ++session) {
        ScriptedDevice device;
        device.SetFrameRecord(&record);
        frame.SetClock(100 + session);
        device.RecordSentFrame(frame);
    }
    host->RecordSentFrame(frame); // a manager handed no record writes nowhere
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, 7));
    EXPECT_EQ(lines, (std::vector<std::string>{"H 0 100", "H 0 101"}));
    std::remove(path.c_str());
}

// ---- the state base ------------------------------------------------------------------------------

TEST_F(ManagerTest, TheStateBaseAnswersForTheLocalPlayer)
{
    Sides(-1, 1);
    host->EnterMPState(MPM3_STATE_LOADING);
    CMPM3State* s = host->GetCurMPState();
    EXPECT_EQ(s->IsParent(), 1);
    EXPECT_EQ(s->GetTeamID(), -1);
    EXPECT_EQ(s->GetOpTeamID(), 0);
    EXPECT_EQ(s->IsTeamLeader(), 0) << "no team, no lead";
    EXPECT_EQ(s->HadPlayerInOpTeam(), 0);
    Sides(0, 0);
    EXPECT_EQ(s->IsTeamLeader(), 1);
    child->EnterMPState(MPM3_STATE_LOADING);
    EXPECT_EQ(child->GetCurMPState()->IsTeamLeader(), 0) << "the lower slot leads";
    CMPM3State_Loading other(host, 2);
    EXPECT_EQ(other.IsParent(), 0);
}

// ---- sides, teams, kits -------------------------------------------------------------------------

TEST_F(ManagerTest, SidesAreAgreedAndTheHostMovesOnOnceBothConfirmed)
{
    host->EnterMPState(MPM3_STATE_SELECTSIDE);
    child->EnterMPState(MPM3_STATE_SELECTSIDE);
    EXPECT_EQ(host->GetDisconnectTick(), 20) << "choosing sides gives up quickly";
    auto* h = static_cast<CMPM3State_SelectSide*>(host->GetCurMPState());
    auto* c = static_cast<CMPM3State_SelectSide*>(child->GetCurMPState());
    h->SetTeamID(0);
    c->SetTeamID(1);
    h->SetConfirmed(1);
    Exchange(2);
    // What each side sends.
    ASSERT_EQ(host->Sent(9).size(), 1u);
    EXPECT_EQ(host->Sent(9)[0].size(), 84u);
    ASSERT_EQ(child->Sent(9).size(), 1u);
    const Bytes childMessage = child->Sent(9)[0];
    EXPECT_EQ(childMessage.size(), 12u);
    EXPECT_EQ(Read16(childMessage, 2), 1) << "the child's side";
    EXPECT_EQ(host->m_PlayerInfo[1].team, 1) << "the host takes the child's side";
    EXPECT_EQ(host->GetState(), MPM3_STATE_SELECTSIDE) << "the child has not confirmed";
    c->SetConfirmed(1);
    Exchange(2);
    h = static_cast<CMPM3State_SelectSide*>(host->GetCurMPState());
    h->SetConfirmed(1);
    EXPECT_EQ(host->GetState(), MPM3_STATE_SELECTTEAM);
    EXPECT_EQ(host->GetDisconnectTick(), 150);
    EXPECT_TRUE(host->IsGameStarted()) << "the room closes once teams are chosen";
    Exchange(2);
    EXPECT_EQ(child->GetState(), MPM3_STATE_SELECTTEAM);
    EXPECT_EQ(child->m_PlayerInfo[0].team, 0) << "the child copies the host's view";
}

TEST_F(ManagerTest, ASideMessageOutOfItsDomainIsNotApplied)
{
    host->EnterMPState(MPM3_STATE_SELECTSIDE);
    child->EnterMPState(MPM3_STATE_SELECTSIDE);
    Bytes fromChild = Message(9, 12);
    Write16(fromChild, 2, 7);
    host->Deliver(fromChild);
    host->Frame();
    EXPECT_EQ(host->m_PlayerInfo[1].team, -1);
    // A host message whose slot names team 4, or a name without its end, from the scripted host.
    Bytes fromHost = Message(9, 84);
    fromHost[2] = 1;
    std::memset(fromHost.data() + 3, 'A', 32);
    fromHost[2 + 33] = 0;
    fromHost[2 + 34] = 255;
    fromHost[37] = 1;
    std::memset(fromHost.data() + 38, 'B', 31);
    fromHost[37 + 33] = 4;
    child->Deliver(fromHost);
    child->Frame();
    EXPECT_STREQ(child->m_PlayerInfo[0].name, "home") << "the whole message was dropped";
    fromHost[37 + 33] = 1;
    child->Deliver(fromHost);
    child->Frame();
    EXPECT_EQ(std::strlen(child->m_PlayerInfo[0].name), 31u) << "a name from the network always ends";
    EXPECT_EQ(child->m_PlayerInfo[1].team, 1);
}

TEST_F(ManagerTest, TeamsAreAgreedByTheLeadersAndTheRateIsShared)
{
    Sides(0, 1);
    host->EnterMPState(MPM3_STATE_SELECTTEAM);
    child->EnterMPState(MPM3_STATE_SELECTTEAM);
    auto* h = static_cast<CMPM3State_SelectTeam*>(host->GetCurMPState());
    auto* c = static_cast<CMPM3State_SelectTeam*>(child->GetCurMPState());
    EXPECT_EQ(h->GetTeamIDOfSlot(0), CMPM3State_SelectTeam::kDefaultTeam);
    h->SetTeamIDInDB(30);
    c->SetTeamIDInDB(41);
    c->SetConfirmed(1);
    h->SetConfirmed(1);
    Exchange();
    ASSERT_EQ(host->Sent(10).size(), 1u);
    EXPECT_EQ(host->Sent(10)[0].size(), 82u);
    EXPECT_EQ(Read16(host->Sent(10)[0], 6), 25) << "the host's rate";
    ASSERT_EQ(child->Sent(10).size(), 1u);
    EXPECT_EQ(child->Sent(10)[0].size(), 44u);
    EXPECT_STREQ(reinterpret_cast<const char*>(child->Sent(10)[0].data() + 9), "away");
    Exchange(2);
    EXPECT_EQ(host->GetState(), MPM3_STATE_MATCHSETTING);
}

TEST_F(ManagerTest, OnOneSideTheHostChoosesBothTeamsAndKitsAndTheChildKeepsTheLinkAlive)
{
    Sides(0, 0);
    host->EnterMPState(MPM3_STATE_SELECTTEAM);
    child->EnterMPState(MPM3_STATE_SELECTTEAM);
    auto* h = static_cast<CMPM3State_SelectTeam*>(host->GetCurMPState());
    h->SetTeamIDInDB(3);
    h->SetConfirmed(1);
    h->SetTeamIDInDB(4);
    EXPECT_EQ(h->GetTeamIDOfSlot(0), 3);
    EXPECT_EQ(h->GetTeamIDOfSlot(1), 4);
    child->Frame();
    ASSERT_EQ(child->sent.size(), 1u);
    EXPECT_EQ(child->sent[0], Bytes(4, 0)) << "the keep-alive message";

    host->EnterMPState(MPM3_STATE_SELECTSTRIP);
    auto* strip = static_cast<CMPM3State_SelectStrip*>(host->GetCurMPState());
    struct Step {
        int backwards;
        int kit0, kit1;
    } steps[] = {{0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 0, 1}};
    for (const Step& s : steps) {
        strip->SwitchStripType(s.backwards);
        EXPECT_EQ(strip->GetKit(0), s.kit0);
        EXPECT_EQ(strip->GetKit(1), s.kit1);
    }
    strip->SetConfirmed();
    EXPECT_EQ(host->GetState(), MPM3_STATE_SUBMAIN);
}

TEST_F(ManagerTest, SettingsComeFromTheAuthorityExceptTheOtherSidesRow)
{
    Sides(0, 1);
    host->EnterMPState(MPM3_STATE_MATCHSETTING);
    child->EnterMPState(MPM3_STATE_MATCHSETTING);
    auto* h = static_cast<CMPM3State_MatchSetting*>(host->GetCurMPState());
    auto* c = static_cast<CMPM3State_MatchSetting*>(child->GetCurMPState());
    EXPECT_EQ(h->GetField(6), 13) << "a random stadium at first";
    h->SetField(6, 4);
    h->SetRow(0, 3);
    h->SetRow(4, 1);
    c->SetRow(4, 2);
    c->SetRow(0, 9);
    Exchange(2);
    EXPECT_EQ(c->GetField(6), 4);
    EXPECT_EQ(c->GetRow(0), 3) << "the authority's rows";
    EXPECT_EQ(c->GetRow(4), 2) << "row 4 belongs to the other side's player";
    EXPECT_EQ(h->GetRow(4), 2);
    EXPECT_EQ(c->GetField(46), h->GetField(46)) << "the authority's draws survive";
    // A stadium out of the table, or a weather seed outside 2..50, is not copied.
    for (int offset : {6, 46, 47}) {
        Bytes bad(h->Block(), h->Block() + 58);
        if (offset == 6)
            Write16(bad, 6, 40);
        else
            bad[std::size_t(offset)] = offset == 46 ? 1 : 51;
        Write16(bad, 8, 2);
        child->Deliver(bad);
        child->Frame();
        EXPECT_EQ(c->GetField(6), 4);
        EXPECT_NE(c->GetField(8), 2);
    }
    h->SetConfirmed();
    EXPECT_EQ(host->GetState(), MPM3_STATE_SELECTSTRIP);
}

TEST_F(ManagerTest, LineUpsAndTakerRequestsAreCheckedBeforeUse)
{
    int team = -1, index = -1;
    EXPECT_FALSE(CMPM3State_SubMain::DecodeTakerRequest(0, team, index));
    EXPECT_TRUE(CMPM3State_SubMain::DecodeTakerRequest(1 << 8, team, index));
    EXPECT_EQ(team, 0);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(CMPM3State_SubMain::DecodeTakerRequest(22 << 8, team, index));
    EXPECT_EQ(team, 1);
    EXPECT_EQ(index, 10);
    EXPECT_FALSE(CMPM3State_SubMain::DecodeTakerRequest(23 << 8, team, index));

    Sides(0, 0);
    host->EnterMPState(MPM3_STATE_SUBMAIN);
    auto* h = static_cast<CMPM3State_SubMain*>(host->GetCurMPState());
    host->Frame();
    ASSERT_EQ(host->Sent(13).size(), 1u);
    EXPECT_EQ(host->Sent(13)[0].size(), 164u);
    EXPECT_EQ(host->GetState(), MPM3_STATE_SUBMAIN);
    h->HostRecord(0)[0] = 1;
    host->Frame();
    EXPECT_EQ(host->GetState(), MPM3_STATE_LOADING) << "one side: the host's record alone";
}

TEST_F(ManagerTest, LoadingEndsWhenEveryValidPlayerHasLoaded)
{
    host->EnterMPState(MPM3_STATE_LOADING);
    child->EnterMPState(MPM3_STATE_LOADING);
    static_cast<CMPM3State_Loading*>(host->GetCurMPState())->SetConfirmed();
    Exchange(2);
    EXPECT_EQ(host->GetState(), MPM3_STATE_LOADING);
    static_cast<CMPM3State_Loading*>(child->GetCurMPState())->SetConfirmed();
    Exchange(4);
    EXPECT_EQ(host->GetState(), MPM3_STATE_ENTRANCE);
    EXPECT_EQ(child->GetState(), MPM3_STATE_ENTRANCE);
}

// ---- restarts, result, open play -------------------------------------------------------------------

TEST_F(ManagerTest, RestartMessagesOutOfTheirDomainAreDropped)
{
    EXPECT_EQ(CMPM3State_HalfEnd::PossessionPercent(0, 0), 50) << "nobody had the ball";
    EXPECT_EQ(CMPM3State_HalfEnd::PossessionPercent(300, 100), 75);

    // The child keeps the newest host message it accepted; a dropped one leaves it as it was.
    auto deliver = [&](const Bytes& m) {
        child->Deliver(m);
        child->Frame();
        return static_cast<CMPM3State_Restart*>(child->GetCurMPState())->LastHostMessage();
    };
    child->EnterMPState(MPM3_STATE_KICKOFF, 0x100, 0, 0);
    Bytes m = Message(17, 380);
    m[372] = 3;
    m[373] = 4;
    m[377] = 51; // goals beyond the goal records
    m[378] = 255;
    EXPECT_EQ(deliver(m)[377], 0);
    m[377] = 2;
    m[372] = 40; // no such player
    EXPECT_EQ(deliver(m)[377], 0);
    m[372] = 255;
    EXPECT_EQ(deliver(m)[377], 2);

    child->EnterMPState(MPM3_STATE_CARD, 1, 10, 3);
    Bytes c = Message(22, 376);
    c[370] = 19;
    c[371] = 40; // an injured code beyond 21
    c[372] = 255;
    EXPECT_EQ(deliver(c)[370], 0);
    c[371] = 12;
    EXPECT_EQ(deliver(c)[371], 12);

    child->EnterMPState(MPM3_STATE_HALFEND, 0, 1, 0);
    Bytes h = Message(20, 380);
    Write16(h, 372, 6); // no seventh item
    EXPECT_EQ(deliver(h)[0], 0);
}

TEST_F(ManagerTest, TheChildSendsItsKeysInEveryRestartAndTheHostKeepsThem)
{
    host->EnterMPState(MPM3_STATE_PLACEMENT, 4, 0, -1);
    child->EnterMPState(MPM3_STATE_PLACEMENT, 4, 0, -1);
    Exchange();
    ASSERT_EQ(host->Sent(18).size(), 1u);
    EXPECT_EQ(host->Sent(18)[0].size(), 380u);
    ASSERT_EQ(child->Sent(18).size(), 1u);
    EXPECT_EQ(child->Sent(18)[0].size(), 6u);
    Bytes keys = Message(18, 6);
    keys[2] = 0x34;
    keys[5] = 0x80;
    host->Deliver(keys);
    host->Frame();
    EXPECT_EQ(static_cast<CMPM3State_Restart*>(host->GetCurMPState())->GetKeyWord(1), 0x80000034u);
}

// A host frame that comes late finds several child messages waiting: a key tapped for one child
// frame (held in one message, let go in the next) still reaches the match, for one frame.
TEST_F(ManagerTest, AKeyTappedBetweenTwoHostFramesStillReachesTheMatchOnce)
{
    struct Case {
        const char* name;
        int state, type;
    } cases[] = {{"a set piece", MPM3_STATE_PLACEMENT, 18}, {"open play", MPM3_STATE_PLAYING, 23}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CKeypad remote;
        host->SetRemoteKeypads(nullptr, &remote);
        if (k.state == MPM3_STATE_PLACEMENT)
            host->EnterMPState(MPM3_STATE_PLACEMENT, 4, 0, -1);
        else
            host->EnterMPState(MPM3_STATE_PLAYING);
        host->Frame();
        auto keys = [&](uint32_t word) {
            Bytes m = Message(k.type, 6);
            Write16(m, 2, int(word & 0xFFFF));
            Write16(m, 4, int(word >> 16));
            return m;
        };
        // Held, then the tap and its release arrive together, then nothing more.
        host->Deliver(keys(0x1));
        host->Frame();
        host->Deliver(keys(0x1 | 0x20));
        host->Deliver(keys(0x1));
        host->Frame();
        EXPECT_TRUE(remote.IsKeyPressed(0x20)) << "the tap";
        EXPECT_TRUE(remote.IsKeyHold(0x1)) << "the held key";
        host->Frame();
        EXPECT_TRUE(remote.IsKeyReleased(0x20)) << "let go at the next frame";
        EXPECT_TRUE(remote.IsKeyHold(0x1)) << "still held";
        host->Deliver(keys(0));
        host->Frame();
        EXPECT_EQ(remote.GetCurrentKeys(), 0u);
        host->SetRemoteKeypads(nullptr, nullptr);
    }
}

TEST_F(ManagerTest, TheRematchRestartsOnceWhenBothHaveVoted)
{
    host->EnterMPState(MPM3_STATE_RESULT);
    child->EnterMPState(MPM3_STATE_RESULT);
    auto* h = static_cast<CMPM3State_Result*>(host->GetCurMPState());
    auto* c = static_cast<CMPM3State_Result*>(child->GetCurMPState());
    h->SetOwnVoteB(1);
    Exchange(3);
    EXPECT_EQ(host->restarts, 0) << "only the host wants a rematch";
    EXPECT_EQ(host->Sent(21)[0].size(), 116u);
    c->SetOwnVoteB(1);
    int restartMessages = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Exchange();
        restartMessages += int(host->Sent(4).size());
    }
    EXPECT_EQ(host->restarts, 1);
    EXPECT_EQ(restartMessages, 1) << "not in every frame";
    EXPECT_EQ(child->restarts, 1);
    EXPECT_EQ(c->GetVoteB(0), 1);
    EXPECT_EQ(CMPM3State_Result::RatingOf(554), 55);
    EXPECT_EQ(CMPM3State_Result::RatingOf(555), 56);
}

_MPM3Message_P_Playing PlayingSnapshot(uint32_t elapsed, int16_t x)
{
    _MPM3Message_P_Playing r{};
    r.type = 23;
    r.elapsed = elapsed;
    r.holder = 255;
    r.receiver = 255;
    for (auto& p : r.player)
        p.x = x;
    r.ballX = x;
    return r;
}

Bytes Packed(const _MPM3Message_P_Playing& r)
{
    Bytes b(kMPM3PackedPlayingBytes, 0);
    PackPlayingSnapshot(r, reinterpret_cast<char*>(b.data()));
    return b;
}

TEST_F(ManagerTest, AChildLaggingBehindClosesHalfTheGapEachFrame)
{
    child->EnterMPState(MPM3_STATE_PLAYING);
    auto* p = static_cast<CMPM3State_Playing*>(child->GetCurMPState());
    child->Deliver(Packed(PlayingSnapshot(1000, 0)));
    child->Frame();
    child->Deliver(Packed(PlayingSnapshot(1120, 120)));
    struct Step {
        uint32_t elapsed;
        int x;
    } steps[] = {{1000, 0}, {1060, 60}, {1090, 90}, {1120, 120}};
    // The snapshot that arrived is applied from the next frame on.
    for (const Step& s : steps) {
        EXPECT_EQ(p->GetApplied().elapsed, s.elapsed);
        EXPECT_EQ(p->GetApplied().player[5].x, s.x);
        EXPECT_EQ(p->GetApplied().ballX, s.x);
        child->Frame();
    }
    // A late snapshot never moves the match back.
    child->Deliver(Packed(PlayingSnapshot(900, -500)));
    child->Frame();
    child->Frame();
    EXPECT_EQ(p->GetApplied().elapsed, 1120u);
    EXPECT_EQ(p->GetApplied().player[5].x, 120);
    // The keys go out every frame as a 6-byte message.
    ASSERT_EQ(child->Sent(23).size(), 1u);
    EXPECT_EQ(child->Sent(23)[0].size(), 6u);
}

TEST_F(ManagerTest, TheHostSendsOnePackedSnapshotPerFrameAndTakesTheChildsKeys)
{
    host->EnterMPState(MPM3_STATE_PLAYING);
    host->Frame();
    host->Frame();
    ASSERT_EQ(host->sent.size(), 2u) << "the enter message and the snapshot";
    const Bytes& snapshot = host->sent[1];
    EXPECT_EQ(snapshot.size(), 214u);
    EXPECT_EQ(snapshot[0] & 0xF8, 0xB8);
    Bytes keys = Message(23, 6);
    keys[2] = 0x21;
    host->Deliver(keys);
    host->Frame();
    EXPECT_EQ(static_cast<CMPM3State_Playing*>(host->GetCurMPState())->GetKeyWord(1), 0x21u);
}

} // namespace

// ---- pause and resume -------------------------------------------------------------------------

#include "match/AIManager.h"

namespace {

class PauseTest : public ManagerTest {
protected:
    CAIManager* hostMatch = nullptr;
    CAIManager* childMatch = nullptr;
    void SetUp() override
    {
        ManagerTest::SetUp();
        hostMatch = new CAIManager;
        childMatch = new CAIManager;
        host->SetupAIManager(hostMatch);
        child->SetupAIManager(childMatch);
        host->EnterMPState(MPM3_STATE_PLAYING);
        child->EnterMPState(MPM3_STATE_PLAYING);
        Exchange(2);
    }
    void TearDown() override
    {
        ManagerTest::TearDown();
        delete hostMatch;
        delete childMatch;
    }
};

TEST_F(PauseTest, APauseOnTheHostPausesBothAndItsResumeReturnsToPlay)
{
    host->SetPauseByParent(1);
    EXPECT_EQ(host->GetState(), MPM3_STATE_SUBMAIN);
    // Each device counts the pause down from when the pause reaches it.
    const int countdown = host->GetOtherPauseTick();
    EXPECT_GT(countdown, 0);
    EXPECT_EQ(child->GetOtherPauseTick(), 0);
    Exchange(2);
    EXPECT_EQ(child->GetState(), MPM3_STATE_SUBMAIN);
    EXPECT_TRUE(childMatch->IsPaused());
    EXPECT_EQ(childMatch->GetPausingDevice(), 0);
    EXPECT_EQ(child->GetOtherPauseTick(), countdown);
    host->SetPauseByParent(0);
    EXPECT_FALSE(hostMatch->IsPaused());
    EXPECT_EQ(host->GetState(), MPM3_STATE_PLAYING) << "the interrupted state, not the pause";
    Exchange(2);
    EXPECT_EQ(child->GetState(), MPM3_STATE_PLAYING);
    EXPECT_FALSE(childMatch->IsPaused());
}

TEST_F(PauseTest, APauseOnTheChildIsCarriedOutByTheHostForBoth)
{
    child->SetPauseByChild(1);
    Exchange(5);
    EXPECT_TRUE(hostMatch->IsPaused());
    EXPECT_EQ(hostMatch->GetPausingDevice(), 1);
    EXPECT_EQ(host->GetState(), MPM3_STATE_SUBMAIN);
    EXPECT_TRUE(childMatch->IsPaused());
    EXPECT_EQ(childMatch->GetPausingDevice(), 1);
    child->SetPauseByChild(0);
    Exchange(5);
    EXPECT_FALSE(hostMatch->IsPaused());
    EXPECT_FALSE(childMatch->IsPaused());
    EXPECT_EQ(host->GetState(), MPM3_STATE_PLAYING);
    EXPECT_EQ(child->GetState(), MPM3_STATE_PLAYING);
}

// The device that paused drives the pause menu, the other shows whose pause it is: each must
// know the pause as its own by the id the pause messages carry, on a local link and on the
// match server (where AID 2 plays input 1).
TEST_F(PauseTest, TheDeviceThatPausedKnowsThePauseAsItsOwn)
{
    host->SetPauseByParent(1);
    Exchange(2);
    EXPECT_TRUE(host->IsPausedHere());
    EXPECT_FALSE(child->IsPausedHere());
    host->SetPauseByParent(0);
    Exchange(2);
    child->SetPauseByChild(1);
    Exchange(5);
    EXPECT_FALSE(host->IsPausedHere());
    EXPECT_TRUE(child->IsPausedHere());
    child->SetPauseByChild(0);
    Exchange(5);

    // The match server's pause of AID 2, as both of its devices hear it.
    for (int own : {1, 2}) {
        ScriptedDevice device;
        CAIManager match;
        device.SetNetworkMode(NETWORK_RELAY);
        device.SetHost(false);
        device.SetOwnAID(own);
        device.SetupAIManager(&match);
        device.EnterMPState(MPM3_STATE_PLAYING);
        device.Deliver(Enter(MPM3_STATE_SUBMAIN, 1, 2));
        device.Frame();
        EXPECT_TRUE(match.IsPaused()) << own;
        EXPECT_EQ(device.IsPausedHere(), own == 2) << own;
        device.SetupAIManager(nullptr);
    }
}

TEST_F(PauseTest, APauseAtTheHalfEndStopsTheMatchWithoutAStateChange)
{
    host->EnterMPState(MPM3_STATE_HALFEND, 0, 1, 0);
    Exchange(2);
    child->SetPauseByChild(1);
    Exchange(1);
    EXPECT_EQ(host->GetState(), MPM3_STATE_HALFEND);
    EXPECT_EQ(child->GetPauseRequest(), 0) << "the child drops its request at a half end";
    Bytes request = Message(6, 4);
    Write16(request, 2, 1);
    host->Deliver(request);
    host->Frame();
    EXPECT_TRUE(hostMatch->IsPaused());
    EXPECT_EQ(host->GetState(), MPM3_STATE_HALFEND);
}

} // namespace
