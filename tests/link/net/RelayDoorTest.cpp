// The match server's door on a clock the test moves: the address tokens, the challenges' budget,
// the line with its limits, the order of the seats and the notices of the line.
#include "RelayDoor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <vector>

namespace {

RelayEndpoint DoorEndpoint(int host, int port = 40000) { return RelayEndpoint{htonl(0x0a000000u + uint32_t(host)), htons(uint16_t(port))}; }

class RelayDoor : public ::testing::Test {
protected:
    void SetUp() override
    {
        uint8_t key[16];
        for (int i = 0; i < 16; ++i)
            key[i] = uint8_t(0xA0 + i);
        door.SetKey(key);
    }
    // An endpoint proves its address with the token it was given.
    CRelayDoor::Verdict Prove(const RelayEndpoint& from)
    {
        uint8_t token[CRelayDoor::kTokenBytes];
        door.Token(from, now, token);
        return door.Hear(from, token, now);
    }
    // Every place in the line sends as a game does (25 datagrams a second) for a second.
    void Play(const std::vector<RelayEndpoint>& players)
    {
        for (int frame = 0; frame < 25; ++frame) {
            now += 40;
            for (const RelayEndpoint& p : players)
                door.Hear(p, nullptr, now);
        }
    }

    CRelayDoor door;
    uint32_t now = 100000;
};

} // namespace

TEST(RelaySipHash, GivesThePublishedValues)
{
    uint8_t key[16], data[15];
    for (int i = 0; i < 16; ++i)
        key[i] = uint8_t(i);
    for (int i = 0; i < 15; ++i)
        data[i] = uint8_t(i);
    EXPECT_EQ(RelaySipHash(key, data, 0), 0x726fdb47dd0e0e31ull);
    EXPECT_EQ(RelaySipHash(key, data, 8), 0x93f5f5799a932462ull);
    EXPECT_EQ(RelaySipHash(key, data, 15), 0xa129ca6149be45e5ull);
}

TEST_F(RelayDoor, ATokenProvesOnlyItsOwnAddressAndPortForOneToTwoWindows)
{
    const RelayEndpoint game = DoorEndpoint(1);
    uint8_t token[CRelayDoor::kTokenBytes];
    door.Token(game, now, token);
    EXPECT_TRUE(door.IsTokenValid(game, token, now));
    EXPECT_TRUE(door.IsTokenValid(game, token, now + CRelayDoor::kTokenWindowMs));
    EXPECT_FALSE(door.IsTokenValid(game, token, now + 2 * CRelayDoor::kTokenWindowMs));
    EXPECT_FALSE(door.IsTokenValid(DoorEndpoint(1, 40001), token, now)) << "another port";
    EXPECT_FALSE(door.IsTokenValid(DoorEndpoint(2), token, now)) << "another address";
    CRelayDoor other;
    uint8_t key[16] = {};
    other.SetKey(key);
    EXPECT_FALSE(other.IsTokenValid(game, token, now)) << "another server's secret";
    token[3] ^= 1;
    EXPECT_FALSE(door.IsTokenValid(game, token, now));

    // A wrong token is answered as a stranger is, with a challenge; the right one gives a place.
    EXPECT_EQ(door.Hear(game, token, now), CRelayDoor::CHALLENGE);
    EXPECT_FALSE(door.IsWaiting(game));
    EXPECT_EQ(Prove(game), CRelayDoor::WAIT);
    EXPECT_TRUE(door.IsWaiting(game));
    EXPECT_EQ(door.Hear(game, nullptr, now), CRelayDoor::WAIT) << "a place is not challenged again";
}

TEST_F(RelayDoor, NewAddressesGetABoundedNumberOfChallengesASecond)
{
    int challenged = 0;
    for (int i = 0; i < 3 * CRelayDoor::kChallengesPerSecond; ++i)
        challenged += door.Hear(DoorEndpoint(i), nullptr, now) == CRelayDoor::CHALLENGE ? 1 : 0;
    EXPECT_EQ(challenged, CRelayDoor::kChallengesPerSecond);
    EXPECT_EQ(door.TakeUnchallenged(), 2 * CRelayDoor::kChallengesPerSecond);
    now += 100;
    challenged = 0;
    for (int i = 0; i < CRelayDoor::kChallengesPerSecond; ++i)
        challenged += door.Hear(DoorEndpoint(i), nullptr, now) == CRelayDoor::CHALLENGE ? 1 : 0;
    EXPECT_EQ(challenged, CRelayDoor::kChallengesPerSecond / 10) << "the budget comes back with time";
    EXPECT_EQ(door.Waiting(), 0) << "an address that has not proven itself holds nothing";
}

TEST_F(RelayDoor, OneHostHasAFewPlacesSeatsIncluded)
{
    for (int port = 0; port < CRelayDoor::kPlacesPerHost - 1; ++port)
        ASSERT_EQ(Prove(DoorEndpoint(7, 41000 + port)), CRelayDoor::WAIT);
    door.Seat(0, DoorEndpoint(7, 42000));
    EXPECT_EQ(Prove(DoorEndpoint(7, 43000)), CRelayDoor::FULL);
    EXPECT_EQ(door.LastRefusal(), CRelayDoor::REFUSED_HOST);
    EXPECT_EQ(Prove(DoorEndpoint(8)), CRelayDoor::WAIT) << "another host is not affected";
    door.Unseat(0);
    EXPECT_EQ(Prove(DoorEndpoint(7, 43000)), CRelayDoor::WAIT);
}

TEST_F(RelayDoor, AFullLineGivesUpThePlaceOfOneThatDoesNotSpeakAsAGame)
{
    std::vector<RelayEndpoint> games;
    for (int i = 0; i < CRelayDoor::kLinePlaces; ++i) {
        games.push_back(DoorEndpoint(100 + i));
        ASSERT_EQ(Prove(games.back()), CRelayDoor::WAIT);
    }
    Play(games);
    // Every place speaks as a game: the newcomer is told the line is full.
    EXPECT_EQ(Prove(DoorEndpoint(1)), CRelayDoor::FULL);
    EXPECT_EQ(door.LastRefusal(), CRelayDoor::REFUSED_LINE);
    EXPECT_FALSE(door.IsWaiting(DoorEndpoint(1)));

    // One of them sends twice a second from now on: its place goes to the next newcomer.
    const RelayEndpoint slow = games[10];
    games.erase(games.begin() + 10);
    for (int half = 0; half < 4; ++half) {
        Play(games);
        door.Hear(slow, nullptr, now);
    }
    EXPECT_EQ(Prove(DoorEndpoint(2)), CRelayDoor::WAIT);
    RelayEndpoint out;
    ASSERT_TRUE(door.TakePushedOut(out));
    EXPECT_TRUE(out == slow);
    EXPECT_FALSE(door.IsWaiting(slow));
    EXPECT_EQ(door.Waiting(), CRelayDoor::kLinePlaces);
}

TEST_F(RelayDoor, ASeatGoesToTheLongestWaitingThatSpeaksAsAGame)
{
    const RelayEndpoint squatter = DoorEndpoint(1), first = DoorEndpoint(2), second = DoorEndpoint(3);
    for (const RelayEndpoint& e : {squatter, first, second}) {
        ASSERT_EQ(Prove(e), CRelayDoor::WAIT);
        now += 10;
    }
    RelayEndpoint next;
    EXPECT_FALSE(door.TakeNext(now, next)) << "none has spoken enough yet";
    // The first in line repeats a game's first message every half second; the others play.
    for (int half = 0; half < 6; ++half) {
        for (int frame = 0; frame < 12; ++frame) {
            now += 40;
            door.Hear(first, nullptr, now);
            door.Hear(second, nullptr, now);
        }
        door.Hear(squatter, nullptr, now);
    }
    ASSERT_TRUE(door.TakeNext(now, next));
    EXPECT_TRUE(next == first);
    ASSERT_TRUE(door.TakeNext(now, next));
    EXPECT_TRUE(next == second);
    EXPECT_FALSE(door.TakeNext(now, next));
    EXPECT_TRUE(door.IsWaiting(squatter));
    // Silent for longer than a game ever is: its place is gone.
    now += CRelayDoor::kStillThereMs + 1;
    EXPECT_FALSE(door.TakeNext(now, next));
    EXPECT_EQ(door.Waiting(), 0);
}

TEST_F(RelayDoor, APlaceHearsItsPlaceEverySecondAndNotBeforeTheFirst)
{
    const RelayEndpoint a = DoorEndpoint(1), b = DoorEndpoint(2);
    ASSERT_EQ(Prove(a), CRelayDoor::WAIT);
    now += 300;
    ASSERT_EQ(Prove(b), CRelayDoor::WAIT);
    struct Notice {
        RelayEndpoint to;
        int place, waiting;
    };
    std::vector<Notice> told;
    auto step = [&](int ms) {
        for (int t = 0; t < ms; t += 40) {
            now += 40;
            door.Hear(a, nullptr, now);
            door.Hear(b, nullptr, now);
            door.Notices(now, [&](const RelayEndpoint& to, int place, int waiting) { told.push_back({to, place, waiting}); });
        }
    };
    step(600);
    ASSERT_EQ(told.size(), 0u) << "a seat that comes at once is not preceded by a notice";
    step(100);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].to == a);
    EXPECT_EQ(told[0].place, 1);
    EXPECT_EQ(told[0].waiting, 2);
    step(300);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1].to == b);
    EXPECT_EQ(told[1].place, 2);
    step(2000);
    EXPECT_EQ(told.size(), 6u);
}

TEST_F(RelayDoor, AnAddressThatHeldASeatWithoutPlayingIsBarredForAWhile)
{
    const RelayEndpoint squatter = DoorEndpoint(1);
    door.Bar(squatter, now);
    EXPECT_EQ(door.Hear(squatter, nullptr, now), CRelayDoor::DROP) << "not even challenged";
    EXPECT_EQ(Prove(squatter), CRelayDoor::DROP);
    EXPECT_EQ(Prove(DoorEndpoint(1, 40001)), CRelayDoor::WAIT) << "another port of the host is not barred";
    now += CRelayDoor::kBarMs;
    EXPECT_EQ(Prove(squatter), CRelayDoor::WAIT);
    // The bars are few and the oldest make way.
    for (int i = 0; i < 2 * CRelayDoor::kBarred; ++i)
        door.Bar(DoorEndpoint(50 + i), now + uint32_t(i));
    EXPECT_FALSE(door.IsBarred(DoorEndpoint(50), now + 1));
    EXPECT_TRUE(door.IsBarred(DoorEndpoint(50 + 2 * CRelayDoor::kBarred - 1), now + 1));
}

TEST_F(RelayDoor, APlaceThatSendsFasterThanAGameHasTheRestDropped)
{
    const RelayEndpoint fast = DoorEndpoint(1);
    ASSERT_EQ(Prove(fast), CRelayDoor::WAIT);
    int passed = 1;
    for (int i = 0; i < 1000; ++i)
        passed += door.Hear(fast, nullptr, now) == CRelayDoor::WAIT ? 1 : 0;
    EXPECT_EQ(passed, CRelayDoor::kDatagramBurst);
    EXPECT_EQ(door.TakeDroppedFast(), 1001 - CRelayDoor::kDatagramBurst);
    now += 1000;
    passed = 0;
    for (int i = 0; i < 1000; ++i)
        passed += door.Hear(fast, nullptr, now) == CRelayDoor::WAIT ? 1 : 0;
    EXPECT_EQ(passed, CRelayDoor::kDatagramsPerSecond);
}
