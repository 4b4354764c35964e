// The lobby's frames byte for byte: the packet's field encodings and limits, the request
// builders of the connection, the parameter block and the older packet and address forms.
#include "link/service/XPApi.h"
#include "link/service/LobbyConnection.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/LobbyPacket.h"
#include "link/service/LobbyParameter.h"
#include "link/service/VXPlayerMPLobby.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Frame(DataPacket& p)
{
    return Bytes(p.getMessageBody(), p.getMessageBody() + p.getMessageLen());
}

// The socket layer of a connection made in a test, made before it.
struct OwnSocketLayer {
    CVXPlayerSocketFactory layer;
};

// A connection that keeps the frames it would send.
class CapturingConnection : private OwnSocketLayer, public ConnectionLobby {
public:
    CapturingConnection() : ConnectionLobby(layer, "127.0.0.1", 1) { set_connected(true); }
    CVXPlayerSocketFactory& Layer() { return layer; }
    void sendData() override
    {
        while (m_pOutHead) {
            DataPacket* p = m_pOutHead;
            m_pOutHead = p->getNextPacket();
            frames.emplace_back(p->getMessageBody(), p->getMessageBody() + p->getMessageLen());
            delete p;
        }
        m_pOutTail = nullptr;
        m_nLastSendTime = m_layer.GetTime();
    }
    std::vector<Bytes> frames;
};

TEST(LobbyFrameTest, TheJoinRequestForLobbySevenAndTheKeepAliveAreTheirBytes)
{
    CapturingConnection c;
    c.sendJoinLobbyPackage(7, 2, "PLAYER2");
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.frames[0], (Bytes {0x00, 0x14, 0x01, 0x02, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00,
                                   0x07, 0x02, 0x00, 0x07, 'P', 'L', 'A', 'Y', 'E', 'R', '2'}));

    // Nothing sent for more than ten seconds: the keep-alive goes; not before.
    c.frames.clear();
    EXPECT_FALSE(c.keepConnectionAlive()) << "a frame has just gone";
    // The offset adds to the real clock, which goes on while the test runs (slowly on a busy
    // machine): a second short of the ten stays clearly before it.
    c.Layer().SetClockOffset(9000);
    EXPECT_FALSE(c.keepConnectionAlive()) << "nine seconds are not yet more than ten";
    c.Layer().SetClockOffset(10002);
    EXPECT_TRUE(c.keepConnectionAlive());
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.frames[0], (Bytes {0x00, 0x06, 0x01, 0x02, 0x00, 0x00, 0x00, 0x09}));
}

TEST(LobbyFrameTest, AnEmptyTextLeavesNoBytesAnEmptyBlobTwoAndAFloatGoesLeastSignificantFirst)
{
    DataPacketLobby p;
    EXPECT_FALSE(p.addShortLenString("", 0));
    EXPECT_FALSE(p.addShortLenString(nullptr, 3));
    EXPECT_TRUE(p.addBlob(const_cast<char*>(""), 0));
    EXPECT_TRUE(p.addBlob(nullptr, 5)) << "no data is an empty blob";
    EXPECT_TRUE(p.addFloat(1.0f));
    p.packMessage();
    EXPECT_EQ(Frame(p), (Bytes {0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F}));

    // Read back: an empty str16 is no text and false, an empty blob an empty text and true.
    const unsigned char body[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F};
    DataPacketLobby r;
    r.setMessageBody(body, sizeof body);
    char* text = reinterpret_cast<char*>(1);
    short length = 9;
    EXPECT_FALSE(r.getShortLenString(text, length));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(r.getCursor(), 2) << "the length was read";
    char* blob = nullptr;
    EXPECT_TRUE(r.getBlob(blob, length));
    ASSERT_NE(blob, nullptr);
    EXPECT_STREQ(blob, "");
    delete[] blob;
    float f = 0;
    EXPECT_TRUE(r.getFloat(f));
    EXPECT_EQ(f, 1.0f);
}

TEST(LobbyFrameTest, ReadsPastTheEndFailAndLeaveTheCursorWhereItWas)
{
    const unsigned char body[] = {0x01, 0x02, 0x03};
    DataPacketLobby r;
    r.setMessageBody(body, sizeof body);
    int i = 5;
    EXPECT_FALSE(r.getInt(i));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(r.getCursor(), 0);
    float f = 2;
    EXPECT_FALSE(r.getFloat(f));
    EXPECT_EQ(r.getCursor(), 0);
    short s = 0;
    EXPECT_TRUE(r.getShort(s));
    EXPECT_EQ(s, 0x0102);
    EXPECT_FALSE(r.getShort(s));
    EXPECT_EQ(r.getCursor(), 2);
    unsigned char b = 0;
    EXPECT_TRUE(r.getByte(b));
    EXPECT_FALSE(r.getByte(b));
    EXPECT_EQ(r.GetMessageType(), 0) << "an unreadable type is 0";

    // A text or blob whose length promises more than the body holds gives nothing.
    const unsigned char cut[] = {0x00, 0x09, 'a', 'b'};
    for (int kind = 0; kind < 2; ++kind) {
        DataPacketLobby t;
        t.setMessageBody(cut, sizeof cut);
        char* text = nullptr;
        short length = 0;
        EXPECT_FALSE(kind == 0 ? t.getShortLenString(text, length) : t.getBlob(text, length));
        EXPECT_EQ(text, nullptr);
    }
    // A blob with a negative length is refused.
    const unsigned char negative[] = {0xFF, 0xFE, 'a', 'b'};
    DataPacketLobby n;
    n.setMessageBody(negative, sizeof negative);
    char* text = nullptr;
    short length = 0;
    EXPECT_FALSE(n.getBlob(text, length));
    EXPECT_EQ(text, nullptr);
}

TEST(LobbyFrameTest, BuildingPastTwoThousandFortyEightBytesGrowsTheBufferAndKeepsEveryByte)
{
    DataPacketLobby p;
    p.InitMessage(33);
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(p.addInt(i));
    EXPECT_EQ(p.getCapacity(), 4096);
    p.packMessage();
    ASSERT_EQ(p.getMessageLen(), 2 + 6 + 2400);
    const Bytes f = Frame(p);
    EXPECT_EQ(f[0] << 8 | f[1], 2406);
    EXPECT_EQ(Bytes(f.begin() + 2, f.begin() + 8), (Bytes {1, 2, 0, 0, 0, 33}));
    for (int i = 0; i < 600; ++i) {
        const std::size_t at = std::size_t(8 + 4 * i);
        ASSERT_EQ(f[at] << 24 | f[at + 1] << 16 | f[at + 2] << 8 | f[at + 3], i) << "int " << i;
    }
}

TEST(LobbyFrameTest, ACreateCarriesSevenParameterRecordsWithSlotFiveAnEmptyText)
{
    CLobbyParameterAndQuery block;
    const char* values[] = {"2", "0", "0", "1", "0", "", "1"};
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(block.SetParameterValue(i, values[i]));
    CapturingConnection c;
    c.sendCreateLobbyPackage("keeper9", 1, 0, 2, "GAME-AgAAAQFNTQA=", "PLAYER1", &block);
    ASSERT_EQ(c.frames.size(), 1u);
    Bytes want = {0x01, 0x02, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x07, 'k', 'e', 'e', 'p', 'e', 'r', '9', 0x01, 0x00, 0x00, 0x02};
    const std::string game = "GAME-AgAAAQFNTQA=";
    want.push_back(0);
    want.push_back(static_cast<unsigned char>(game.size()));
    want.insert(want.end(), game.begin(), game.end());
    const std::string player = "PLAYER1";
    want.push_back(0);
    want.push_back(7);
    want.insert(want.end(), player.begin(), player.end());
    want.push_back(7); // seven records
    for (int i = 0; i < 7; ++i) {
        want.push_back(static_cast<unsigned char>(i));
        want.push_back(i == 5 ? 2 : 0);
        want.push_back(0);
        want.push_back(static_cast<unsigned char>(std::strlen(values[i])));
        want.insert(want.end(), values[i], values[i] + std::strlen(values[i]));
    }
    const Bytes& got = c.frames[0];
    EXPECT_EQ((got[0] << 8 | got[1]), int(want.size()));
    EXPECT_EQ(Bytes(got.begin() + 2, got.end()), want);
}

TEST(LobbyFrameTest, AListRequestWithoutConditionsEndsWithUserCountStartAndTheFinalByte)
{
    CapturingConnection c;
    CLobbyParameterAndQuery none;
    c.sendGetLobbyListPackage(4242, 6, 0, &none, 0);
    c.sendGetLobbyListPackage(4242, 6, 0, nullptr, 0);
    ASSERT_EQ(c.frames.size(), 2u);
    EXPECT_EQ(c.frames[0], (Bytes {0x00, 0x10, 0x01, 0x02, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x10, 0x92, 0x06, 0x00,
                                   0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(c.frames[1], (Bytes {0x00, 0x11, 0x01, 0x02, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x10, 0x92, 0x06, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00}))
        << "without a condition object the block is the byte 0";
}

TEST(LobbyFrameTest, TheParameterBlockKeepsTheLastRecordOfASlotAndRefusesWhatDoesNotFit)
{
    CLobbyParameterAndQuery block;
    int length = -1;
    EXPECT_EQ(block.PackParameter(length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(block.AddQueryCondition(3, CLobbyParameterAndQuery::COMPARE_EQUAL, "6"));
    EXPECT_TRUE(block.AddQueryCondition(3, CLobbyParameterAndQuery::COMPARE_EQUAL, "12"));
    EXPECT_FALSE(block.SetParameterValue(7, "1"));
    EXPECT_FALSE(block.SetParameterValue(-1, "1"));
    EXPECT_FALSE(block.SetParameterValue(0, nullptr));
    EXPECT_FALSE(block.SetParameterValue(5, std::string(300, 'x').c_str())) << "too long a text is refused, not cut";
    unsigned char* packed = block.PackParameter(length);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(Bytes(packed, packed + length), (Bytes {1, 3, 2, 0, 2, '1', '2'}));
    delete[] packed;
}

TEST(LobbyFrameTest, TheOtherRequestsCarryTheirFieldsInOrder)
{
    CapturingConnection c;
    c.sendLobbyLoginPackage(20107, "u1001", 5, 1, "500");
    c.sendKickOutPackage("");
    c.sendAutoMatchPackage("GAME", 10, 3, "PLAYER");
    c.sendGetLobbyForName("striker");
    ASSERT_EQ(c.frames.size(), 4u);
    EXPECT_EQ(c.frames[0], (Bytes {0x00, 0x17, 1, 2, 0, 0, 0, 5, 0x00, 0x00, 0x4E, 0x8B, 0x00, 0x05, 'u', '1', '0', '0',
                                   '1', 0x01, 0x00, 0x03, '5', '0', '0'}))
        << "the login ends with the web session's stamp";
    EXPECT_EQ(c.frames[1], (Bytes {0x00, 0x06, 1, 2, 0, 0, 0, 24})) << "an empty name leaves no bytes";
    EXPECT_EQ(c.frames[2], (Bytes {0x00, 0x18, 1, 2, 0, 0, 0, 56, 0, 4, 'G', 'A', 'M', 'E', 0, 10, 0, 3, 0, 6, 'P', 'L',
                                   'A', 'Y', 'E', 'R'}));
    EXPECT_EQ(c.frames[3], (Bytes {0x00, 0x18, 1, 2, 0, 0, 0, 52, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 's', 't', 'r', 'i',
                                   'k', 'e', 'r'}));
}

TEST(LobbyFrameTest, TheOlderPacketRefusesWhatWouldRunPastItsBufferAndTheAddressSplitsHostAndPort)
{
    DefaultDataPacket p;
    for (int i = 0; i < DefaultDataPacket::kSize - 3; ++i)
        ASSERT_TRUE(p.addByte(0));
    EXPECT_FALSE(p.addInt(1)) << "from 2045 on";
    EXPECT_TRUE(p.addShort(1));
    EXPECT_FALSE(p.addShort(1)) << "from 2047 on";
    EXPECT_TRUE(p.addByte(9));
    EXPECT_FALSE(p.addByte(9));

    DefaultDataPacket s;
    s.addQueryString("gr", 2);
    s.addByteLenString("kick", 4);
    EXPECT_EQ(Frame(s), (Bytes {'g', 'r', 4, 'k', 'i', 'c', 'k'}));
    DefaultDataPacket r;
    r.setMessageBody(Frame(s).data() + 2, 5);
    char* text = nullptr;
    unsigned char length = 0;
    ASSERT_TRUE(r.getByteLenString(text, length));
    EXPECT_STREQ(text, "kick");
    delete[] text;

    DefaultDataPacket* built = DataBuilder::Begin(DataBuilder::KEEP_ALIVE);
    EXPECT_EQ(Frame(*built), (Bytes {'g', 'a'}));
    delete built;

    XIPAddress a("192.168.4.20:7001");
    EXPECT_STREQ(a.GetHost(), "192.168.4.20");
    EXPECT_EQ(a.GetTcpPort(), 7001);
    EXPECT_EQ(a.GetUdpPort(), 7001);
    EXPECT_TRUE(a.IsPrivateAddress());
    XIPAddress copy(a);
    EXPECT_STREQ(copy.GetHost(), "192.168.4.20");
    struct Case {
        const char* text;
        bool isPrivate;
    } cases[] = {{"10.0.0.1:1", true},     {"172.16.0.1:1", true}, {"172.31.255.1:1", true}, {"172.32.0.1:1", false},
                 {"192.169.0.1:1", false}, {"8.8.4.4:1", false},    {"lobby.test:1", false}};
    for (const Case& k : cases)
        EXPECT_EQ(XIPAddress(k.text).IsPrivateAddress(), k.isPrivate) << k.text;
}

TEST(LobbyFrameTest, TheLobbyAddressIsReadOnlyInItsOwnForms)
{
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        int port;
        bool secure;
    } cases[] = {
        {"socket://127.0.0.1:7500", true, "127.0.0.1", 7500, false},
        {"sockets://lobby.test:7501", true, "lobby.test", 7501, true},
        {"socket://127.0.0.1", false, "", 0, false},
        {"socket://:7500", false, "", 0, false},
        {"socket://127.0.0.1:0", false, "", 0, false},
        {"socket://127.0.0.1:65536", false, "", 0, false},
        {"socket://127.0.0.1:75x", false, "", 0, false},
        {"http://127.0.0.1:7500", false, "", 0, false},
    };
    for (const Case& k : cases) {
        char host[256] = {};
        int port = 0;
        bool secure = false;
        EXPECT_EQ(CVXPlayerMPLobby::ParseAddress(k.address, host, sizeof host, port, secure), k.ok) << k.address;
        if (k.ok) {
            EXPECT_STREQ(host, k.host);
            EXPECT_EQ(port, k.port);
            EXPECT_EQ(secure, k.secure);
        }
    }
    char host[256];
    int port = 0;
    bool secure = false;
    const std::string longHost = "socket://" + std::string(300, 'a') + ":1";
    EXPECT_FALSE(CVXPlayerMPLobby::ParseAddress(longHost.c_str(), host, sizeof host, port, secure));
}

} // namespace
