// The match server's door on a clock the test moves: the address tokens and the proof after a
// place's datagrams, the challenges' budgets, the line with its limits and its pace, the order of
// the seats and the notices of the line.
#include "RelayDoor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <cstring>
#include <map>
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
    using Token = std::array<uint8_t, CRelayDoor::kTokenBytes>;
    static uint64_t Key(const RelayEndpoint& e) { return uint64_t(e.address) << 16 | e.port; }
    // The token the door gives an endpoint now, as its challenge carries it; the endpoint keeps
    // the last one it was given and shows it after its datagrams.
    Token Challenge(const RelayEndpoint& from)
    {
        Token token;
        door.Token(from, now, token.data());
        shown[Key(from)] = token;
        return token;
    }
    // An endpoint proves its address with the token it was given.
    CRelayDoor::Verdict Prove(const RelayEndpoint& from)
    {
        const Token token = Challenge(from);
        return door.Hear(from, token.data(), token.data(), now);
    }
    // A datagram of a proven endpoint, with its token after it.
    CRelayDoor::Verdict Speak(const RelayEndpoint& from)
    {
        return door.Hear(from, nullptr, shown[Key(from)].data(), now);
    }
    // Every place in the line sends as a game does (25 datagrams a second) for a second.
    void Play(const std::vector<RelayEndpoint>& players)
    {
        for (int frame = 0; frame < 25; ++frame) {
            now += 40;
            for (const RelayEndpoint& p : players)
                Speak(p);
        }
    }

    CRelayDoor door;
    uint32_t now = 100000;
    std::map<uint64_t, Token> shown;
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
    EXPECT_EQ(door.Hear(game, token, nullptr, now), CRelayDoor::CHALLENGE);
    EXPECT_FALSE(door.IsWaiting(game));
    EXPECT_EQ(Prove(game), CRelayDoor::WAIT);
    EXPECT_TRUE(door.IsWaiting(game));
    EXPECT_EQ(Speak(game), CRelayDoor::WAIT) << "a place is not challenged again";
}

TEST_F(RelayDoor, NewAddressesGetABoundedNumberOfChallengesASecond)
{
    int challenged = 0;
    for (int i = 0; i < 3 * CRelayDoor::kChallengesPerSecond; ++i)
        challenged += door.Hear(DoorEndpoint(i), nullptr, nullptr, now) == CRelayDoor::CHALLENGE ? 1 : 0;
    EXPECT_EQ(challenged, CRelayDoor::kChallengesPerSecond);
    EXPECT_EQ(door.TakeUnchallenged(), 2 * CRelayDoor::kChallengesPerSecond);
    now += 100;
    challenged = 0;
    for (int i = 0; i < CRelayDoor::kChallengesPerSecond; ++i)
        challenged += door.Hear(DoorEndpoint(i), nullptr, nullptr, now) == CRelayDoor::CHALLENGE ? 1 : 0;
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
        Speak(slow);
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
    RelayProof none;
    EXPECT_FALSE(door.TakeNext(now, next, none)) << "none has spoken enough yet";
    // The first in line repeats a game's first message every half second; the others play.
    for (int half = 0; half < 6; ++half) {
        for (int frame = 0; frame < 12; ++frame) {
            now += 40;
            Speak(first);
            Speak(second);
        }
        Speak(squatter);
    }
    RelayProof proof;
    ASSERT_TRUE(door.TakeNext(now, next, proof));
    EXPECT_TRUE(next == first);
    EXPECT_TRUE(proof.Matches(shown[Key(first)].data())) << "the seat keeps the place's proof";
    ASSERT_TRUE(door.TakeNext(now, next, proof));
    EXPECT_TRUE(next == second);
    EXPECT_FALSE(door.TakeNext(now, next, proof));
    EXPECT_TRUE(door.IsWaiting(squatter));
    // Silent for longer than a game ever is: its place is gone.
    now += CRelayDoor::kStillThereMs + 1;
    EXPECT_FALSE(door.TakeNext(now, next, proof));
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
            Speak(a);
            Speak(b);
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

TEST_F(RelayDoor, AHostThatHeldASeatWithoutPlayingIsBarredForAWhileFromEveryPort)
{
    const RelayEndpoint squatter = DoorEndpoint(1), otherPort = DoorEndpoint(1, 40001), neighbour = DoorEndpoint(2);
    ASSERT_EQ(Prove(otherPort), CRelayDoor::WAIT);
    door.Bar(squatter, now);
    EXPECT_EQ(door.Hear(squatter, nullptr, nullptr, now), CRelayDoor::DROP) << "not even challenged";
    EXPECT_EQ(Prove(squatter), CRelayDoor::DROP);
    EXPECT_EQ(Prove(DoorEndpoint(1, 40002)), CRelayDoor::DROP) << "nor from another port of its host";
    // What the host held in the line is given up, and to be told.
    EXPECT_FALSE(door.IsWaiting(otherPort));
    RelayEndpoint out;
    ASSERT_TRUE(door.TakePushedOut(out));
    EXPECT_TRUE(out == otherPort);
    EXPECT_FALSE(door.TakePushedOut(out));
    EXPECT_EQ(Prove(neighbour), CRelayDoor::WAIT) << "another host is not barred";
    now += CRelayDoor::kBarMs;
    EXPECT_EQ(Prove(squatter), CRelayDoor::WAIT);
    // The bars are few and the oldest make way.
    for (int i = 0; i < 2 * CRelayDoor::kBarred; ++i)
        door.Bar(DoorEndpoint(50 + i), now + uint32_t(i));
    EXPECT_FALSE(door.IsBarred(DoorEndpoint(50).address, now + 1));
    EXPECT_TRUE(door.IsBarred(DoorEndpoint(50 + 2 * CRelayDoor::kBarred - 1).address, now + 1));
}

TEST_F(RelayDoor, APlaceThatSendsFasterThanAGameHasTheRestDropped)
{
    const RelayEndpoint fast = DoorEndpoint(1);
    ASSERT_EQ(Prove(fast), CRelayDoor::WAIT);
    int passed = 1;
    for (int i = 0; i < 1000; ++i)
        passed += Speak(fast) == CRelayDoor::WAIT ? 1 : 0;
    EXPECT_EQ(passed, CRelayDoor::kDatagramBurst);
    EXPECT_EQ(door.TakeDroppedFast(), 1001 - CRelayDoor::kDatagramBurst);
    now += 1000;
    passed = 0;
    for (int i = 0; i < 1000; ++i)
        passed += Speak(fast) == CRelayDoor::WAIT ? 1 : 0;
    EXPECT_EQ(passed, CRelayDoor::kDatagramsPerSecond);
}

// Forging a waiting game's source address is no use: what comes without the token it proved with
// neither counts for its pace nor uses up its allowance nor keeps its place.
TEST_F(RelayDoor, APlaceCountsOnlyTheDatagramsThatShowItsProof)
{
    const RelayEndpoint game = DoorEndpoint(1);
    ASSERT_EQ(Prove(game), CRelayDoor::WAIT);
    Token wrong = shown[Key(game)];
    wrong[0] ^= 1;
    const Token another = Challenge(DoorEndpoint(2));
    const uint8_t* const forged[] = {nullptr, wrong.data(), another.data()};
    for (const uint8_t* trailer : forged)
        EXPECT_EQ(door.Hear(game, nullptr, trailer, now), CRelayDoor::DROP);
    EXPECT_EQ(door.TakeUnproven(), 3);
    for (int i = 0; i < 10 * CRelayDoor::kDatagramBurst; ++i)
        door.Hear(game, nullptr, nullptr, now);
    EXPECT_EQ(Speak(game), CRelayDoor::WAIT) << "its allowance is whole";
    RelayEndpoint next;
    RelayProof proof;
    for (int frame = 0; frame < 45; ++frame) {
        now += 40;
        door.Hear(game, nullptr, wrong.data(), now);
    }
    EXPECT_FALSE(door.TakeNext(now, next, proof)) << "forged datagrams give it no pace";
    EXPECT_TRUE(door.IsWaiting(game));
    now += 300;
    door.Hear(game, nullptr, nullptr, now);
    EXPECT_FALSE(door.TakeNext(now, next, proof));
    EXPECT_EQ(door.Waiting(), 0) << "nor keep a silent place";
}

// A token lives in windows of the server's clock, and a game may be challenged on either side of
// a window's end before its proof arrives: the game shows the last token it was given, and the
// place and then the seat take it, whichever it proved with.
TEST_F(RelayDoor, AGameShowsTheLastTokenItWasGivenAcrossAWindowsEnd)
{
    constexpr uint32_t kEnd = 20 * CRelayDoor::kTokenWindowMs;
    struct Case {
        const char* what;
        std::vector<int> challenges; // ms from the window's end
        int provedAt;
        int provedWith; // which challenge's token the proof echoes
    };
    const Case cases[] = {
        {"within one window", {-5000}, -4900, 0},
        {"proven after the window's end", {-20}, 20, 0},
        {"challenged again after the end, the first proven", {-20, 10}, 20, 0},
        {"challenged again after the end, the second proven", {-20, 10}, 30, 1},
        {"proven late in the next window", {-9000}, 9000, 0},
    };
    int host = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RelayEndpoint game = DoorEndpoint(host++);
        std::vector<Token> tokens;
        for (int at : c.challenges) {
            now = kEnd + uint32_t(at);
            tokens.push_back(Challenge(game));
        }
        now = kEnd + uint32_t(c.provedAt);
        const Token& proven = tokens[std::size_t(c.provedWith)];
        ASSERT_EQ(door.Hear(game, proven.data(), tokens.back().data(), now), CRelayDoor::WAIT);
        for (const Token& t : tokens)
            EXPECT_EQ(door.Hear(game, nullptr, t.data(), now), CRelayDoor::WAIT) << "a token it was given";
        Play({game});
        RelayEndpoint next;
        RelayProof proof;
        ASSERT_TRUE(door.TakeNext(now, next, proof));
        EXPECT_TRUE(next == game);
        EXPECT_TRUE(proof.Matches(tokens.back().data())) << "the seat knows it by the token it shows";
    }
}

// A full line judges each place's pace over its own age: a game that has just come at game pace
// is no weaker than a place that has been there for seconds, so the next newcomer does not push
// it out; and a place that is given up is told so.
TEST_F(RelayDoor, ANewcomerAtGamePaceKeepsItsPlaceInAFullLineAndOneGivenUpIsTold)
{
    // Each place: its endpoint and the milliseconds between its datagrams.
    struct Pacer {
        RelayEndpoint who;
        uint32_t every;
    };
    std::vector<Pacer> line;
    for (int i = 0; i < CRelayDoor::kLinePlaces; ++i) {
        line.push_back({DoorEndpoint(100 + i), i == 20 ? 500u : 100u});
        ASSERT_EQ(Prove(line.back().who), CRelayDoor::WAIT);
    }
    auto pace = [&](uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 20) {
            now += 20;
            for (const Pacer& p : line)
                if (now % p.every == 0)
                    Speak(p.who);
        }
    };
    pace(2000);
    // The newcomer takes the place of the one that sends twice a second, which is told.
    const RelayEndpoint game = DoorEndpoint(1);
    ASSERT_EQ(Prove(game), CRelayDoor::WAIT);
    RelayEndpoint out;
    ASSERT_TRUE(door.TakePushedOut(out));
    EXPECT_TRUE(out == line[20].who);
    line.erase(line.begin() + 20);
    line.push_back({game, 40});
    // The next newcomers find every place speaking as a game, the new one too.
    int refused = 0;
    for (int i = 0; i < 30; ++i) {
        pace(40);
        refused += Prove(DoorEndpoint(2 + i)) == CRelayDoor::FULL && door.LastRefusal() == CRelayDoor::REFUSED_LINE;
    }
    EXPECT_EQ(refused, 30);
    EXPECT_TRUE(door.IsWaiting(game));
    EXPECT_FALSE(door.TakePushedOut(out));
}

// Four places of one host that only repeat a game's first message now and then do not keep a game
// of that host from the line (and so from a free seat): one of them makes way. Places of the host
// that speak as games keep theirs.
TEST_F(RelayDoor, AHostWithAllItsPlacesGivesUpOneThatDoesNotSpeakAsAGame)
{
    struct Case {
        uint32_t every; // the host's places, ms between datagrams
        CRelayDoor::Verdict verdict;
    };
    int host = 7;
    for (const Case& c : {Case{500, CRelayDoor::WAIT}, Case{40, CRelayDoor::FULL}}) {
        SCOPED_TRACE(c.every);
        std::vector<RelayEndpoint> places;
        for (int port = 0; port < CRelayDoor::kPlacesPerHost; ++port) {
            places.push_back(DoorEndpoint(host, 41000 + port));
            ASSERT_EQ(Prove(places.back()), CRelayDoor::WAIT);
        }
        for (uint32_t t = 0; t < 2000; t += 20) {
            now += 20;
            for (const RelayEndpoint& p : places)
                if (now % c.every == 0)
                    Speak(p);
        }
        const RelayEndpoint game = DoorEndpoint(host, 42000);
        EXPECT_EQ(Prove(game), c.verdict);
        RelayEndpoint out;
        if (c.verdict == CRelayDoor::WAIT) {
            ASSERT_TRUE(door.TakePushedOut(out));
            EXPECT_EQ(out.address, game.address);
            EXPECT_FALSE(door.IsWaiting(out));
            // The game plays and takes the seat before them.
            Play({game});
            RelayProof proof;
            ASSERT_TRUE(door.TakeNext(now, out, proof));
            EXPECT_TRUE(out == game);
        } else {
            EXPECT_EQ(door.LastRefusal(), CRelayDoor::REFUSED_HOST);
            EXPECT_FALSE(door.TakePushedOut(out));
        }
        host++;
    }
}

// One host sending unproven datagrams as fast as it can takes only its own share of the
// challenges: a game of another host is challenged at its first datagram.
TEST_F(RelayDoor, OneHostFloodingUnprovenDatagramsLeavesTheOthersTheirChallenges)
{
    const RelayEndpoint game = DoorEndpoint(2);
    int flooded = 0, gameChallenged = 0;
    uint32_t firstChallenge = 0;
    const uint32_t start = now;
    for (int ms = 0; ms < 2000; ++ms) {
        ++now;
        for (int i = 0; i < 50; ++i)
            flooded += door.Hear(DoorEndpoint(9, 1000 + (ms * 50 + i) % 60000), nullptr, nullptr, now) ==
                       CRelayDoor::CHALLENGE;
        if (ms % 40 == 0 && door.Hear(game, nullptr, nullptr, now) == CRelayDoor::CHALLENGE && gameChallenged++ == 0)
            firstChallenge = now;
    }
    EXPECT_EQ(firstChallenge, start + 1) << "its first datagram is challenged";
    EXPECT_GT(gameChallenged, CRelayDoor::kHostChallengeBurst) << "and it has its own share";
    EXPECT_LE(flooded, CRelayDoor::kHostChallengeBurst + 2 * CRelayDoor::kHostChallengesPerSecond);
    EXPECT_GT(flooded, 0);
}
