// The match with the multiplayer manager as its link: an input for each peer on the peer's side,
// and the sides' records read from the shipped files, whatever the user edited.
#include "support/InputFixture.h"
#include "support/TeamWorld.h"

#include "competition/DataBase.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "match/Input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using gvtest::TeamWorld;

// A multiplayer match: the host's input and one per peer, on the peers' sides.
class MultiPlayerInputTest : public InputFixture {
protected:
    std::unique_ptr<CMultiPlayerManager3> mp;

    void SetUp() override
    {
        InputFixture::SetUp();
        mp.reset(new CMultiPlayerManager3());
        // These values must be in place before the inputs are allocated below, because the
        // allocation reads the link's player slots.
        mp->m_nMatchRunning = 1;
        // The third value is the side. Slot 0 goes to side 1 and slot 1 to side 0, so a mix-up of
        // slot index and side shows in the tests.
        mp->m_PlayerInfo[0] = MPPlayerInfo{1, "host", 1, 255};
        mp->m_PlayerInfo[1] = MPPlayerInfo{1, "peer", 0, 255};
        device->SetMatchLink(mp.get());
        inputs->AllocInputManagerByUserCount();
        // Taken after the allocation, so that the fixture's pointers and its player refer to the
        // inputs made for this match.
        input = inputs->GetInput(0);
        gauge = input->GetPowerGuage();
        player->SetInputHandle(input);
    }
};

TEST_F(MultiPlayerInputTest, EachPeerHasAnInputOnItsSide)
{
    ASSERT_EQ(inputs->GetInputCount(), 2);
    CInput* host = inputs->GetInput(0);
    CInput* peer = inputs->GetInput(1);
    EXPECT_EQ(host->m_iTeamID, 1);
    EXPECT_EQ(peer->m_iTeamID, 0);
    EXPECT_EQ(peer->m_iIndex, 1);
    EXPECT_EQ(peer->GetInputType(), 1);
    EXPECT_EQ(peer->GetKeypad(), Host()->GetKeypad(1)) << "a peer's keys arrive on the second keypad";

    // Control mode 3 goes with a player driven by a peer's input; the next test expects 2 once
    // that input is taken away.
    team[0]->GetPlayer(6)->SetInputHandle(peer);
    EXPECT_EQ(team[0]->GetPlayer(6)->m_iControlMode, 3);
    EXPECT_EQ(mp->m_PlayerInfo[1].playerNumber, 6) << "the switch is recorded for the peer";
    // The per-side counts are worked out on request. Side 0 has one input, the peer's, as the host
    // is on side 1.
    inputs->CalculateInputCountOfTeam();
    EXPECT_EQ(inputs->GetInputCountOfTeam(0), 1);
}

TEST_F(MultiPlayerInputTest, APeerThatLeftLosesItsPlayer)
{
    CInput* peer = inputs->GetInput(1);
    CPlayer* p = team[0]->GetPlayer(6);
    p->SetInputHandle(peer);
    // Clearing the flag alone detaches nothing; the reallocation below has to break the link from
    // both ends, player to input and input to player.
    mp->m_PlayerInfo[1].valid = 0;
    inputs->ReAllocInputManagerByUserValidState();
    EXPECT_EQ(p->m_pInput, nullptr);
    EXPECT_EQ(p->m_iControlMode, 2);
    EXPECT_EQ(peer->m_pPlayer, nullptr);
    EXPECT_EQ(peer->m_iTeamID, -1);
    EXPECT_EQ(inputs->GetInputCountOfTeam(0), 0);
}

TEST_F(MultiPlayerInputTest, NoValidPlayersStillLeaveTheLocalInput)
{
    mp->m_PlayerInfo[0].valid = mp->m_PlayerInfo[1].valid = 0;
    inputs->AllocInputManagerByUserCount();
    EXPECT_EQ(inputs->GetInputCount(), 1);
    EXPECT_NE(inputs->GetInput(0), nullptr);
}

// A relay host plays no side: both inputs are its peers', AID 1 on side 0 reading the second
// keypad, AID 2 on side 1 reading the third, and each peer's key messages reach its own keypad.
class RelayHostInputTest : public InputFixture {
protected:
    std::unique_ptr<CMultiPlayerManager3> mp;

    void SetUp() override
    {
        InputFixture::SetUp();
        mp.reset(new CMultiPlayerManager3());
        // Mode, host role and own AID come before the allocation, which numbers the inputs
        // differently for a relay host: slot 0 gives index 1, not 0.
        mp->SetNetworkMode(NETWORK_RELAY);
        mp->SetHost(true);
        mp->SetOwnAID(0);
        mp->m_nMatchRunning = 1;
        mp->m_PlayerInfo[0] = MPPlayerInfo{1, "first", 0, 9};
        mp->m_PlayerInfo[1] = MPPlayerInfo{1, "second", 1, 9};
        // AID 1 writes to keypad 1 and AID 2 to keypad 2, which leaves keypad 0 to the host
        // itself.
        mp->SetRemoteKeypads(Host()->GetKeypad(1), Host()->GetKeypad(2));
        device->SetMatchLink(mp.get());
        inputs->AllocInputManagerByUserCount();
    }
    void TearDown() override
    {
        // The device holds a raw pointer to the manager, so it is cleared before the manager is
        // destroyed and before the base fixture shuts down.
        device->SetMatchLink(nullptr);
        mp.reset();
        InputFixture::TearDown();
    }
    void Keys(int aid, uint32_t keys)
    {
        // A key message is six bytes: the type 23, a zero byte, then the 32-bit key mask from
        // offset 2.
        uint8_t m[6] = {23, 0};
        MPPut32(m + 2, keys);
        mp->OnDataReceived(aid, m, sizeof m);
    }
};

TEST_F(RelayHostInputTest, EachPlayersKeysDriveTheInputOfHisOwnSide)
{
    ASSERT_TRUE(mp->IsRelayHost());
    ASSERT_EQ(inputs->GetInputCount(), 2);
    // Slot i belongs to AID i + 1: slot 0 has index 1, side 0 and keypad 1, slot 1 has index 2,
    // side 1 and keypad 2.
    for (int i = 0; i < 2; ++i) {
        CInput* in = inputs->GetInput(i);
        EXPECT_EQ(in->m_iIndex, i + 1);
        EXPECT_EQ(in->m_iTeamID, i);
        EXPECT_EQ(in->GetKeypad(), Host()->GetKeypad(i + 1));
    }
    // The keys are sent in the playing state and checked after an update. The two masks differ, so
    // swapped peers would fail.
    mp->EnterMPState(MPM3_STATE_PLAYING);
    Keys(1, KEY_LEFT);
    Keys(2, KEY_RIGHT | KEY_SHOOT);
    mp->UpdateMPManager();
    EXPECT_EQ(inputs->GetInput(0)->GetKeypad()->GetCurrentKeys(), KEY_LEFT);
    EXPECT_EQ(inputs->GetInput(1)->GetKeypad()->GetCurrentKeys(), KEY_RIGHT | KEY_SHOOT);
    EXPECT_EQ(Host()->GetKeypad(0)->GetCurrentKeys(), 0u) << "nobody's keys reach the host's own keypad";
    // A sender the relay never assigned changes nothing.
    Keys(3, KEY_UP);
    mp->UpdateMPManager();
    EXPECT_EQ(inputs->GetInput(0)->GetKeypad()->GetCurrentKeys(), KEY_LEFT);
}

TEST_F(RelayHostInputTest, TheFirstPlayerLeavingFreesHisSide)
{
    CInput* first = inputs->GetInput(0);
    CPlayer* p = team[0]->GetPlayer(6);
    p->SetInputHandle(first);
    // The input's index is 1, yet the switch lands in slot 0: under a relay host the slot is the
    // index less one.
    EXPECT_EQ(mp->m_PlayerInfo[0].playerNumber, 6);
    mp->m_PlayerInfo[0].valid = 0;
    inputs->ReAllocInputManagerByUserValidState();
    EXPECT_EQ(p->m_pInput, nullptr);
    EXPECT_EQ(first->m_iTeamID, -1);
    EXPECT_EQ(inputs->GetInput(1)->m_iTeamID, 1);
}

TEST(TeamRecord, AMultiplayerMatchReadsTheShippedFiles)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    // The user's edits do not travel to the other device.
    w.db.EditTeamFormation(40, 7, 3);
    w.db.RenamePlayer(40, 2, "Renamed");
    _PlayerDataBase edited = {};
    // Player records are numbered 21 to a team, so player 2 of team 40 is record 40 * 21 + 2 =
    // 842. This copy, read through the database, is the reference for the comparisons below.
    ASSERT_TRUE(CDataBase::LoadPlayerDataBase(40 * 21 + 2, &edited));

    CMultiPlayerManager3 mp;
    w.world.Device()->SetMatchLink(&mp);
    const CTeam* t = w.world.Team(0);
    _TeamDataBase team = {};
    ASSERT_TRUE(t->LoadTeamInfo(40, &team));
    EXPECT_EQ(team.teamId, 40);
    EXPECT_NE(team.formation, 7);
    EXPECT_EQ(team.tactic, 0);
    EXPECT_EQ(team.rosterCount, 21);
    // Ids the file does not hold leave the record alone.
    _TeamDataBase untouched = team;
    // The count is the first id past the end, as ids start at 0; -3 covers the other side of the
    // range.
    EXPECT_FALSE(t->LoadTeamInfo(kDBAllTeamCount, &untouched));
    EXPECT_FALSE(t->LoadTeamInfo(-3, &untouched));
    EXPECT_EQ(std::memcmp(&untouched, &team, sizeof(team)), 0);

    _PlayerDataBase p = {};
    ASSERT_TRUE(t->LoadPlayerDataBase(40 * 21 + 2, &p));
    EXPECT_EQ(p.playerId, 2);
    EXPECT_EQ(p.teamId, 40);
    EXPECT_STRNE(p.name, "Renamed");
    // Only the name was edited, so equal abilities show that both reads reached the same player.
    EXPECT_EQ(std::memcmp(p.ability, edited.ability, 9), 0);
    // Ages count from 2008 in a multiplayer match.
    EXPECT_EQ(p.age + 2, edited.age);
    EXPECT_FALSE(t->LoadPlayerDataBase(kDBAllPlayerCount, &p));

    w.world.Team(0)->LoadTeamAndPlayerStatisticInfo(40);
    // Slot 20 is the last of the 21, so a load that stopped early would show here.
    EXPECT_EQ(w.world.Team(0)->m_PlayerDataBase[20].playerId, 20);
    // The manager is declared after the world and is destroyed first, so the device must let go of
    // it here.
    w.world.Device()->SetMatchLink(nullptr);
}

} // namespace
