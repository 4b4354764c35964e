// The lobby's frames byte for byte: the packet's field encodings and limits, the request
// builders of the connection, the parameter block and the older packet and address forms.
#include "link/service/XPApi.h"
#include "link/service/LobbyConnection.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/LobbyPacket.h"
#include "link/service/LobbyParameter.h"
#include "link/service/VXPlayerMPLobby.h"
#include "link/service/TestLobby.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the body, so the result may outlive the packet. A lobby packet shows its 2-byte length
// here once packMessage has run; an older packet's 1-byte length is not part of its body, and
// Capturing adds it.
Bytes Frame(DataPacket& p)
{
    return Bytes(p.getMessageBody(), p.getMessageBody() + p.getMessageLen());
}

// The socket layer of a connection made in a test, made before it.
struct OwnSocketLayer {
    CVXPlayerSocketFactory layer;
};

// A connection that keeps the frames it would send, as they would go on the wire (an older
// packet behind its 1-byte length).
template <class Base>
class Capturing : private OwnSocketLayer, public Base {
public:
    // Base classes are made in the order they are listed, so the layer from OwnSocketLayer already
    // exists when Base receives it, and it goes only after Base has gone. As a plain member of
    // Capturing it would be made too late. set_connected(true) stands in for a real connect.
    Capturing() : Base(layer, "127.0.0.1", 1) { this->set_connected(true); }
    // Gives a test the clock that sendData and the keep-alive go by.
    CVXPlayerSocketFactory& Layer() { return layer; }
    void sendData() override
    {
        // Takes the queue from its head. The next pointer is read before the packet is deleted,
        // and the head moves on at once, so it never points at a freed packet.
        while (this->m_pOutHead) {
            DataPacket* p = this->m_pOutHead;
            this->m_pOutHead = p->getNextPacket();
            Bytes frame;
            // Only the older packet type lacks its length in the body. On the lobby connection an
            // older command already carries two length bytes, so nothing is put before it.
            if (dynamic_cast<DefaultDataPacket*>(p))
                frame.push_back(static_cast<unsigned char>(p->getMessageLen()));
            frame.insert(frame.end(), p->getMessageBody(), p->getMessageBody() + p->getMessageLen());
            frames.push_back(frame);
            delete p;
        }
        // Every packet is freed by now; a tail left as it was would point at freed memory when the
        // next packet is queued.
        this->m_pOutTail = nullptr;
        // The keep-alive counts its ten seconds from this time, so a capturing send has to record
        // it as a real one would.
        this->m_nLastSendTime = this->m_layer.GetTime();
    }
    std::vector<Bytes> frames;
};
using CapturingConnection = Capturing<ConnectionLobby>;

TEST(LobbyFrameTest, TheJoinRequestForLobbySevenAndTheKeepAliveAreTheirBytes)
{
    CapturingConnection c;
    c.sendJoinLobbyPackage(7, 2, "PLAYER2");
    ASSERT_EQ(c.frames.size(), 1u);
    // The length 0x14 is 20 and does not count its own two bytes: 6 for the header (1, 2 and the
    // 4-byte type 15), 4 for lobby 7, 1 for the byte 2, then 2 + 7 for the name.
    EXPECT_EQ(c.frames[0], (Bytes {0x00, 0x14, 0x01, 0x02, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00,
                                   0x07, 0x02, 0x00, 0x07, 'P', 'L', 'A', 'Y', 'E', 'R', '2'}));

    // Nothing sent for more than ten seconds: the keep-alive goes; not before.
    c.frames.clear();
    EXPECT_FALSE(c.keepConnectionAlive()) << "a frame has just gone";
    // The offset adds to the real clock, which goes on while the test runs (slowly on a busy
    // machine): a second short of the ten stays clearly before it.
    c.Layer().SetClockOffset(9000);
    EXPECT_FALSE(c.keepConnectionAlive()) << "nine seconds are not yet more than ten";
    // The offset alone is past ten seconds, so this step does not depend on how long the test has
    // been running.
    c.Layer().SetClockOffset(10002);
    EXPECT_TRUE(c.keepConnectionAlive());
    ASSERT_EQ(c.frames.size(), 1u);
    // Type 9 with no fields: the length 6 is the header alone.
    EXPECT_EQ(c.frames[0], (Bytes {0x00, 0x06, 0x01, 0x02, 0x00, 0x00, 0x00, 0x09}));
}

TEST(LobbyFrameTest, AnEmptyTextLeavesNoBytesAnEmptyBlobTwoAndAFloatGoesLeastSignificantFirst)
{
    // Without InitMessage the packet has no 1, 2 and type header, so packMessage puts the length
    // directly before the fields.
    DataPacketLobby p;
    EXPECT_FALSE(p.addShortLenString("", 0));
    EXPECT_FALSE(p.addShortLenString(nullptr, 3));
    EXPECT_TRUE(p.addBlob(const_cast<char*>(""), 0));
    EXPECT_TRUE(p.addBlob(nullptr, 5)) << "no data is an empty blob";
    EXPECT_TRUE(p.addFloat(1.0f));
    p.packMessage();
    // Eight bytes follow the length: 0, 0 for each of the two empty blobs and four for the float.
    // 1.0f is 0x3F800000 and goes as 00 00 80 3F, while the integers of these frames go most
    // significant byte first.
    EXPECT_EQ(Frame(p), (Bytes {0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F}));

    // Read back: an empty str16 is no text and false, an empty blob an empty text and true.
    const unsigned char body[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F};
    DataPacketLobby r;
    r.setMessageBody(body, sizeof body);
    // A pointer that is not null and is never followed: finding nullptr afterwards proves that the
    // failed read wrote it.
    char* text = reinterpret_cast<char*>(1);
    short length = 9;
    EXPECT_FALSE(r.getShortLenString(text, length));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(r.getCursor(), 2) << "the length was read";
    char* blob = nullptr;
    // Unlike the empty text, an empty blob gives a new, terminated buffer, which the caller has to
    // delete[].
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
    // Three bytes are too few for an int or a float but enough for one short and one byte, so each
    // read can be tried both with room and without.
    const unsigned char body[] = {0x01, 0x02, 0x03};
    DataPacketLobby r;
    r.setMessageBody(body, sizeof body);
    int i = 5;
    EXPECT_FALSE(r.getInt(i));
    // A failed read still writes its output: the 5 from before is gone.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(r.getCursor(), 0);
    float f = 2;
    EXPECT_FALSE(r.getFloat(f));
    EXPECT_EQ(r.getCursor(), 0);
    short s = 0;
    EXPECT_TRUE(r.getShort(s));
    // Most significant byte first: 01 02 is 0x0102, which is 258.
    EXPECT_EQ(s, 0x0102);
    EXPECT_FALSE(r.getShort(s));
    // One byte is left. The failed short did not use it up, so the getByte that follows still gets
    // it.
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
        // Texts and blobs have the same layout, a 2-byte length and then the data, so one body
        // serves both. It promises 9 bytes and holds 2, and the output pointer must stay null,
        // with nothing to free.
        EXPECT_FALSE(kind == 0 ? t.getShortLenString(text, length) : t.getBlob(text, length));
        EXPECT_EQ(text, nullptr);
    }
    // A blob with a negative length is refused.
    const unsigned char negative[] = {0xFF, 0xFE, 'a', 'b'};
    DataPacketLobby n;
    n.setMessageBody(negative, sizeof negative);
    char* text = nullptr;
    short length = 0;
    // FF FE read as a signed short is -2. It has to be refused before it is used as a size for
    // allocating or copying.
    EXPECT_FALSE(n.getBlob(text, length));
    EXPECT_EQ(text, nullptr);
}

TEST(LobbyFrameTest, BuildingPastTwoThousandFortyEightBytesGrowsTheBufferAndKeepsEveryByte)
{
    DataPacketLobby p;
    p.InitMessage(33);
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(p.addInt(i));
    // 600 ints are 2400 bytes, which with the 6 of the header passes 2048, so the buffer has grown
    // to 4096 on the way.
    EXPECT_EQ(p.getCapacity(), 4096);
    p.packMessage();
    // getMessageLen counts the two length bytes (2408), while the length written in the frame
    // leaves them out (2406).
    ASSERT_EQ(p.getMessageLen(), 2 + 6 + 2400);
    const Bytes f = Frame(p);
    EXPECT_EQ(f[0] << 8 | f[1], 2406);
    EXPECT_EQ(Bytes(f.begin() + 2, f.begin() + 8), (Bytes {1, 2, 0, 0, 0, 33}));
    for (int i = 0; i < 600; ++i) {
        // The first int lies behind 2 length and 6 header bytes. Int 599 starts at 8 + 2396 = 2404
        // and ends on the last byte, 2407, so the loop covers the whole body.
        const std::size_t at = std::size_t(8 + 4 * i);
        ASSERT_EQ(f[at] << 24 | f[at + 1] << 16 | f[at + 2] << 8 | f[at + 3], i) << "int " << i;
    }
}

TEST(LobbyFrameTest, ACreateCarriesSevenParameterRecordsWithSlotFiveAnEmptyText)
{
    CLobbyParameterAndQuery block;
    // One value for each slot from 0 to 6. The empty text in slot 5 is a value that has been set,
    // so it still gets a record.
    const char* values[] = {"2", "0", "0", "1", "0", "", "1"};
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(block.SetParameterValue(i, values[i]));
    CapturingConnection c;
    c.sendCreateLobbyPackage("keeper9", 1, 0, 2, "GAME-AgAAAQFNTQA=", "PLAYER1", &block);
    ASSERT_EQ(c.frames.size(), 1u);
    // The expected bytes start behind the length field, which is checked on its own below from the
    // size of this vector.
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
    // A record is the slot, a byte that is 2 for slot 5 and 0 for the others, a 2-byte length and
    // the text. Slot 5 therefore goes as 5, 2, 0, 0: its zero length is written out, where an
    // empty text field of a packet leaves nothing.
    for (int i = 0; i < 7; ++i) {
        want.push_back(static_cast<unsigned char>(i));
        want.push_back(i == 5 ? 2 : 0);
        want.push_back(0);
        want.push_back(static_cast<unsigned char>(std::strlen(values[i])));
        want.insert(want.end(), values[i], values[i] + std::strlen(values[i]));
    }
    const Bytes& got = c.frames[0];
    // Here 82: 19 bytes up to the four after the lobby name, 19 for the game text with its length,
    // 9 for the player, 1 for the record count, and 7 * 4 + 6 for the records.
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
    // 4242 is 0x1092. After it come the count 6, the 4-byte start and the final byte: 6 + 4 + 1 +
    // 4 + 1 = 16. A condition object that holds nothing adds no byte at all, not even a count of
    // 0.
    EXPECT_EQ(c.frames[0], (Bytes {0x00, 0x10, 0x01, 0x02, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x10, 0x92, 0x06, 0x00,
                                   0x00, 0x00, 0x00, 0x00}));
    // A null condition pointer makes the frame one byte longer than an empty object does, 17
    // against 16, so the two are not interchangeable.
    EXPECT_EQ(c.frames[1], (Bytes {0x00, 0x11, 0x01, 0x02, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x10, 0x92, 0x06, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00}))
        << "without a condition object the block is the byte 0";
}

TEST(LobbyFrameTest, TheParameterBlockKeepsTheLastRecordOfASlotAndRefusesWhatDoesNotFit)
{
    CLobbyParameterAndQuery block;
    // Starts at -1 so that the 0 found afterwards must have been written by PackParameter.
    int length = -1;
    EXPECT_EQ(block.PackParameter(length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(block.AddQueryCondition(3, CLobbyParameterAndQuery::COMPARE_EQUAL, "6"));
    EXPECT_TRUE(block.AddQueryCondition(3, CLobbyParameterAndQuery::COMPARE_EQUAL, "12"));
    // Slots run from 0 to 6; the numbers just outside on both sides are refused.
    EXPECT_FALSE(block.SetParameterValue(7, "1"));
    EXPECT_FALSE(block.SetParameterValue(-1, "1"));
    EXPECT_FALSE(block.SetParameterValue(0, nullptr));
    EXPECT_FALSE(block.SetParameterValue(5, std::string(300, 'x').c_str())) << "too long a text is refused, not cut";
    unsigned char* packed = block.PackParameter(length);
    ASSERT_NE(packed, nullptr);
    // One record: slot 3, the byte 2, the length 0 2 and "12". The "6" set first has been
    // replaced, and none of the refused calls left a trace.
    EXPECT_EQ(Bytes(packed, packed + length), (Bytes {1, 3, 2, 0, 2, '1', '2'}));
    // PackParameter hands over a new array, which the caller frees.
    delete[] packed;
}

TEST(LobbyFrameTest, TheOtherRequestsCarryTheirFieldsInOrder)
{
    CapturingConnection c;
    // The name's length, 5, is passed along with the name. 20107 appears in the frame as 00 00 4E
    // 8B.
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
    // The name comes last, behind nine zero bytes that stand even though the caller gave nothing
    // but the name: 6 + 9 + 2 + 7 = 24.
    EXPECT_EQ(c.frames[3], (Bytes {0x00, 0x18, 1, 2, 0, 0, 0, 52, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 's', 't', 'r', 'i',
                                   'k', 'e', 'r'}));
}

TEST(LobbyFrameTest, TheOlderPacketRefusesWhatWouldRunPastItsBufferAndTheAddressSplitsHostAndPort)
{
    DefaultDataPacket p;
    // Leaves exactly three of the 2048 bytes free, so that each field size can be tried at its own
    // limit.
    for (int i = 0; i < DefaultDataPacket::kSize - 3; ++i)
        ASSERT_TRUE(p.addByte(0));
    // An int would end at 2049. The refusal writes nothing, so the short after it still fits and
    // takes the packet to 2047, where only a single byte has room.
    EXPECT_FALSE(p.addInt(1)) << "from 2045 on";
    EXPECT_TRUE(p.addShort(1));
    EXPECT_FALSE(p.addShort(1)) << "from 2047 on";
    EXPECT_TRUE(p.addByte(9));
    EXPECT_FALSE(p.addByte(9));

    DefaultDataPacket s;
    // addQueryString writes the bare letters and addByteLenString puts a 1-byte length before its
    // text.
    s.addQueryString("gr", 2);
    s.addByteLenString("kick", 4);
    EXPECT_EQ(Frame(s), (Bytes {'g', 'r', 4, 'k', 'i', 'c', 'k'}));
    DefaultDataPacket r;
    // Skips the two letters "gr" and hands over the length byte with "kick", five bytes. The
    // vector from Frame is gone after this statement, so the read below relies on the packet
    // holding its own bytes.
    r.setMessageBody(Frame(s).data() + 2, 5);
    char* text = nullptr;
    unsigned char length = 0;
    ASSERT_TRUE(r.getByteLenString(text, length));
    EXPECT_STREQ(text, "kick");
    delete[] text;

    // Begin returns a packet that the caller owns; the keep-alive is complete with its two
    // letters.
    DefaultDataPacket* built = DataBuilder::Begin(DataBuilder::KEEP_ALIVE);
    EXPECT_EQ(Frame(*built), (Bytes {'g', 'a'}));
    delete built;

    XIPAddress a("192.168.4.20:7001");
    EXPECT_STREQ(a.GetHost(), "192.168.4.20");
    EXPECT_EQ(a.GetTcpPort(), 7001);
    // The text has one port, and it serves for both TCP and UDP.
    EXPECT_EQ(a.GetUdpPort(), 7001);
    EXPECT_TRUE(a.IsPrivateAddress());
    XIPAddress copy(a);
    EXPECT_STREQ(copy.GetHost(), "192.168.4.20");
    // The private ranges are tried at their edges: 172.16 to 172.31 is private and 172.32 is not,
    // and 192.169 lies just past 192.168. A host name is not resolved or guessed at; it counts as
    // not private.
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
    // Each refused form breaks one rule: no port, no host, a port of 0, a port past 65535, a
    // letter after the digits, another scheme. The scheme alone decides secure.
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
        // The outputs are compared only after a success; the table's values for a refused address
        // are mere fillers.
        if (k.ok) {
            EXPECT_STREQ(host, k.host);
            EXPECT_EQ(port, k.port);
            EXPECT_EQ(secure, k.secure);
        }
    }
    char host[256];
    int port = 0;
    bool secure = false;
    // 300 letters do not fit the 256 bytes of host. The address has to fail, since a shortened
    // host would name another machine.
    const std::string longHost = "socket://" + std::string(300, 'a') + ":1";
    EXPECT_FALSE(CVXPlayerMPLobby::ParseAddress(longHost.c_str(), host, sizeof host, port, secure));
}

// The fields of an older frame as the test lobby's reader takes them: 'b' a byte, 'i' an int, 'c'
// a letter, 't' a text (1-byte length in the base's frames, 2 in the lobby's); "" when the frame
// does not read whole.
std::string ReadOlder(const Bytes& frame, int lengthBytes, std::size_t letters, const char* kinds)
{
    gvtest::LobbyReader r;
    // The reader checks the length in front, one or two bytes wide, before any field is taken.
    if (!gvtest::LobbyReader::Older(std::string(frame.begin(), frame.end()), lengthBytes, r))
        return "";
    std::string out;
    if (!r.Letters(letters, out))
        return "";
    for (const char* k = kinds; *k; ++k) {
        int v = 0;
        std::string t;
        bool ok = false;
        // Each value is added to out before ok is looked at. That does no harm, because a failed
        // read drops the whole text below; an unknown kind leaves ok false and ends the same way.
        switch (*k) {
        case 'b': ok = r.Byte(v); out += " b" + std::to_string(v); break;
        case 'i': ok = r.Int(v); out += " i" + std::to_string(v); break;
        case 'c': ok = r.Byte(v); out += std::string(" c") + char(v); break;
        case 't': ok = lengthBytes == 1 ? r.Str8(t) : r.Str16(t); out += " t" + t; break;
        default: break;
        }
        if (!ok)
            return "";
    }
    // Bytes left over also give "", so a frame with a field too many fails as one with a field too
    // few does.
    return r.AtEnd() ? out : "";
}

// Goes by the string's size and not by a terminator, so zero bytes inside a frame are kept.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(LobbyFrameTest, TheOlderCommandsAreTheirBytesOnTheBaseAndTheLobbyConnections)
{
    struct Case {
        const char* name;
        std::function<bool(Connection&)> send;
        std::string base;  // the base connection's frame: 1-byte length, 1-byte text lengths
        std::string lobby; // the lobby connection's: 2-byte length, str16 texts, no type header
        std::size_t letters;
        const char* kinds;
        const char* read; // as the reader takes it
    };
    // Thirteen characters, hence the 0d before it in the frames. The base frame has 3 + 1 + 13 =
    // 17 (0x11) bytes behind its length, the lobby's 3 + 2 + 13 = 18 (0x12). The login case holds
    // this string by reference, so it has to outlive the table.
    const std::string login = "20107-keeper9";
    // Frames with zero bytes are given with their size, since a bare literal would end at the
    // first one. Literals are split after an escape such as \x0c before "a", because a hex escape
    // takes in every hex digit that follows it.
    const Case cases[] = {
        {"keep-alive", [](Connection& c) { return c.sendOldKeepAlive(); }, "\x02ga", std::string("\x00\x02ga", 4), 2, "", "ga"},
        {"finish", [](Connection& c) { return c.sendOldFinish(); }, "\x02sx", std::string("\x00\x02sx", 4), 2, "", "sx"},
        {"login", [&](Connection& c) { return c.sendOldLogin(login.c_str()); }, "\x11gri\x0d" + login,
         std::string("\x00\x12gri\x00\x0d", 7) + login, 3, "t", "gri t20107-keeper9"},
        {"create", [](Connection& c) { return c.sendOldCreateSession("room", "PLAYER1"); }, "\x10grc\x04room\x07PLAYER1",
         std::string("\x00\x12grc\x00\x04room\x00\x07PLAYER1", 20), 3, "tt", "grc troom tPLAYER1"},
        {"quick game", [](Connection& c) { return c.sendOldQuickGame(); }, "\x03gru", std::string("\x00\x03gru", 5), 3, "", "gru"},
        {"join", [](Connection& c) { return c.sendOldJoinSession("room"); }, "\x08grj\x04room",
         std::string("\x00\x09grj\x00\x04room", 11), 3, "t", "grj troom"},
        {"leave", [](Connection& c) { return c.sendOldLeaveSession(); }, "\x03grq", std::string("\x00\x03grq", 5), 3, "", "grq"},
        {"list", [](Connection& c) { return c.sendOldListSessions(6, 0); }, std::string("\x08grl\x06\x00\x00\x00\x00", 9),
         std::string("\x00\x08grl\x06\x00\x00\x00\x00", 10), 3, "bi", "grl b6 i0"},
        {"list all", [](Connection& c) { return c.sendOldListSessions(6, 12, Connection::OLD_LIST_ALL); },
         std::string("\x09grl\x06\x00\x00\x00\x0c" "a", 10), std::string("\x00\x09grl\x06\x00\x00\x00\x0c" "a", 11), 3, "bic",
         "grl b6 i12 ca"},
        {"list by name", [](Connection& c) { return c.sendOldListSessions(1, 0, Connection::OLD_LIST_NAME, "ann"); },
         std::string("\x0dgrl\x01\x00\x00\x00\x00n\x03" "ann", 14), std::string("\x00\x0egrl\x01\x00\x00\x00\x00n\x00\x03" "ann", 16),
         3, "bict", "grl b1 i0 cn tann"},
        {"list by data", [](Connection& c) { return c.sendOldListSessions(2, 256, Connection::OLD_LIST_DATA, "\x01\x00\x02", 3); },
         std::string("\x0dgrl\x02\x00\x00\x01\x00" "d\x03\x01\x00\x02", 14),
         std::string("\x00\x0egrl\x02\x00\x00\x01\x00" "d\x00\x03\x01\x00\x02", 16), 3, "bic", ""},
        {"start", [](Connection& c) { return c.sendOldStartGame(); }, "\x03grs", std::string("\x00\x03grs", 5), 3, "", "grs"},
        {"finish game", [](Connection& c) { return c.sendOldFinishGame(); }, "\x03grf", std::string("\x00\x03grf", 5), 3, "", "grf"},
        {"update", [](Connection& c) { return c.sendOldUpdateSession(3); }, "\x04gre\x03", std::string("\x00\x04gre\x03", 6), 3, "b",
         "gre b3"},
        {"kick, empty name", [](Connection& c) { return c.sendOldKickPlayer(""); }, std::string("\x04grk\x00", 5),
         std::string("\x00\x05grk\x00\x00", 7), 3, "t", "grk t"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both connections get the same call through Connection&. The bytes differ in the width of
        // their lengths, yet both must read back as the same text. New connections for each case
        // keep the frame counts at one.
        Capturing<Connection> base;
        CapturingConnection lobby;
        ASSERT_TRUE(k.send(base));
        ASSERT_TRUE(k.send(lobby));
        ASSERT_EQ(base.frames.size(), 1u);
        ASSERT_EQ(lobby.frames.size(), 1u);
        EXPECT_EQ(base.frames[0], B(k.base));
        EXPECT_EQ(lobby.frames[0], B(k.lobby));
        // An empty read means the reader is left out: the data filter's raw bytes are no kind that
        // ReadOlder knows, so that case is checked by its bytes alone.
        if (*k.read) {
            EXPECT_EQ(ReadOlder(base.frames[0], 1, k.letters, k.kinds), k.read);
            EXPECT_EQ(ReadOlder(lobby.frames[0], 2, k.letters, k.kinds), k.read);
        }
    }

    // The establish goes as two frames, each a random int.
    Capturing<Connection> base;
    ASSERT_TRUE(base.sendOldEstablish());
    ASSERT_EQ(base.frames.size(), 2u);
    // The first four characters leave out the random number. A frame that does not read whole
    // gives "" and fails here too.
    EXPECT_EQ(ReadOlder(base.frames[0], 1, 2, "i").substr(0, 4), "sw i");
    EXPECT_EQ(ReadOlder(base.frames[1], 1, 2, "i").substr(0, 4), "sr i");

    // What a frame cannot carry whole is not sent at all: a text past a 1-byte length, a filter
    // without its text.
    const std::string longName(256, 'n');
    Capturing<Connection> refused;
    EXPECT_FALSE(refused.sendOldLogin(longName.c_str()));
    EXPECT_FALSE(refused.sendOldListSessions(1, 0, Connection::OLD_LIST_NAME, nullptr));
    EXPECT_FALSE(refused.sendOldJoinSession(nullptr));
    // Refused means that not even part of a frame was queued.
    EXPECT_TRUE(refused.frames.empty());
    CapturingConnection wide;
    EXPECT_TRUE(wide.sendOldLogin(longName.c_str())) << "a str16 carries it";
    ASSERT_EQ(wide.frames.size(), 1u);
    EXPECT_EQ(ReadOlder(wide.frames[0], 2, 3, "t"), "gri t" + longName);
}

// A lobby client base with the older operations only, its base connection a capturing one.
class OlderClient : public CVXPlayerMPBase {
public:
    // The login text starts with the game id, which is why the expected frames carry "20107-".
    OlderClient() : CVXPlayerMPBase(nullptr) { m_nGameId = 20107; }
    // The tests make the connection with new and never delete it; once plugged in, it is the
    // client's.
    void Plug(Connection* connection) { m_pBaseConnection = connection; }
    // Runs the base connection alone. The overrides below are fixed answers, as these tests have
    // no session, room or game.
    void Update() override { UpdateBaseConnection(); }
    void mpDisconnect() override {}
    bool mpIsInSession() override { return false; }
    bool mpIsInRoom() override { return false; }
    bool mpIsInGame() override { return false; }
    bool mpIsMaster() override { return false; }
    bool mpProcessIncomingMessages() override { return false; }
};

TEST(LobbyFrameTest, TheBaseLoginSendsTheGameIdAndTheNameOnTheOlderFrame)
{
    struct Case {
        const char* name;
        bool connected;
        const char* text;
        int error;
        std::string frame;
    };
    // With "20107-" in front the text has 256 characters, one more than its length byte can state.
    const std::string tooLong(250, 'k');
    // Only the name may be empty, not null: "20107-" is sent with its 6 characters, in a frame of
    // 3 + 1 + 6 = 10 (0x0a). ERR_PENDING marks a login that went out, ERR_REFUSED one that sent
    // nothing.
    const Case cases[] = {
        {"a name", true, "keeper9", CVXPlayerMPBase::ERR_PENDING, "\x11gri\x0d" "20107-keeper9"},
        {"an empty name", true, "", CVXPlayerMPBase::ERR_PENDING, "\x0agri\x06" "20107-"},
        {"no name", true, nullptr, CVXPlayerMPBase::ERR_REFUSED, ""},
        {"not connected", false, "keeper9", CVXPlayerMPBase::ERR_REFUSED, ""},
        {"too long for the frame", true, tooLong.c_str(), CVXPlayerMPBase::ERR_REFUSED, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OlderClient client;
        auto* connection = new Capturing<Connection>;
        // Replaces the true set by the constructor, so the unconnected case really starts without
        // a connection.
        connection->set_connected(k.connected);
        // The test keeps its own pointer to look at the frames, good only as long as the client
        // holds the connection.
        client.Plug(connection);
        client.mpSendLogin(k.text);
        EXPECT_EQ(client.GetLastError(), k.error);
        if (k.frame.empty()) {
            EXPECT_TRUE(connection->frames.empty());
        } else {
            ASSERT_EQ(connection->frames.size(), 1u);
            EXPECT_EQ(connection->frames[0], B(k.frame));
            // Stays in this branch because the refused cases include a null text, from which no
            // std::string may be made.
            EXPECT_EQ(ReadOlder(connection->frames[0], 1, 3, "t"), "gri t20107-" + std::string(k.text));
        }
    }
    // The base's disconnect says finish on its connection and lets it go.
    OlderClient client;
    auto* connection = new Capturing<Connection>;
    client.Plug(connection);
    // The connection pointer must not be used from here on, so the result is asked of the client.
    client.mpSendDisconnect();
    EXPECT_FALSE(client.mpIsConnected());
}

TEST(LobbyFrameTest, TheQueryConditionJoinsItsFieldsRangesAndTextsWithBars)
{
    struct Case {
        const char* name;
        std::function<bool(CQueryCondition&)> add;
        std::string condition;
    };
    // A condition is a type letter, then either a range or a test with a text. Square brackets
    // include an end, round ones leave it out, and both ends are in by default. The bounds are raw
    // bytes, not digits: 256 as a short is 01 00, and 0.5f goes as 00 00 00 3F.
    const Case cases[] = {
        {"byte range, both ends in", [](CQueryCondition& q) { return q.AddByteRange("level", 1, 5); }, "b[\x01,\x05]"},
        {"short range, both ends out", [](CQueryCondition& q) { return q.AddShortRange("time", 10, 256, false, false); },
         std::string("s(\x00\x0a,\x01\x00)", 8)},
        {"int range, lower in, upper out", [](CQueryCondition& q) { return q.AddIntRange("rating", -1, 100, true, false); },
         std::string("i[\xff\xff\xff\xff,\x00\x00\x00\x64)", 12)},
        {"float range, least significant byte first", [](CQueryCondition& q) { return q.AddFloatRange("speed", 0.5f, 2.0f); },
         std::string("f[\x00\x00\x00\x3f,\x00\x00\x00\x40]", 12)},
        {"text equal", [](CQueryCondition& q) { return q.AddText("name", "ann", true); }, "t=\x03" "ann"},
        {"text, the other test", [](CQueryCondition& q) { return q.AddText("name", "ann", false); }, "t?\x03" "ann"},
        {"empty text", [](CQueryCondition& q) { return q.AddText("name", "", true); }, std::string("t=\x00", 3)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CQueryCondition q;
        ASSERT_TRUE(k.add(q));
        ASSERT_EQ(q.GetCount(), 1);
        // The field's name is no part of its condition, and it does not go into the packet either:
        // what the reader finds behind the length is the condition alone.
        EXPECT_EQ(q.GetField(0)->condition, k.condition);
        DataPacketLobby* p = q.ToPacket();
        ASSERT_NE(p, nullptr);
        gvtest::LobbyReader r;
        ASSERT_TRUE(gvtest::LobbyReader::Older(std::string(p->getMessageBody(), p->getMessageBody() + p->getMessageLen()), 2, r));
        EXPECT_EQ(r.Rest(), k.condition);
        // ToPacket gives the caller a packet to delete; the reader was made from a copy of its
        // bytes.
        delete p;
    }

    // Several fields: joined in the order they came, a field set again keeps its place with its
    // new condition, and the reader takes each one apart.
    CQueryCondition q;
    EXPECT_EQ(q.ToPacket(), nullptr) << "no condition, no packet";
    ASSERT_TRUE(q.AddByteRange("level", 1, 5));
    ASSERT_TRUE(q.AddText("name", "ann", true));
    // Same name as the first field, so this replaces its condition in place and the count stays 2.
    // The lower end is now out and the upper one in, which gives "b(" and "]".
    ASSERT_TRUE(q.AddByteRange("level", 2, 3, false, true));
    EXPECT_FALSE(q.AddText("", "x", true)) << "a field has a name";
    EXPECT_FALSE(q.AddText(nullptr, "x", true));
    EXPECT_FALSE(q.AddText("name", nullptr, true));
    EXPECT_FALSE(q.AddText("long", std::string(256, 'x').c_str(), true)) << "a text past its 1-byte length is refused, not cut";
    // The refused calls changed nothing; even the null text for "name" left its earlier condition
    // standing.
    ASSERT_EQ(q.GetCount(), 2);
    EXPECT_EQ(q.GetField(0)->name, "level");
    EXPECT_EQ(q.GetField(1)->name, "name");
    EXPECT_EQ(q.GetField(2), nullptr);
    DataPacketLobby* p = q.ToPacket();
    ASSERT_NE(p, nullptr);
    const Bytes frame(p->getMessageBody(), p->getMessageBody() + p->getMessageLen());
    delete p;
    // Six bytes for the range, one for the bar and six for the text make 13, which is 0x0d.
    EXPECT_EQ(frame, B(std::string("\x00\x0d", 2) + "b(\x02,\x03]|t=\x03" "ann"));
    gvtest::LobbyReader r;
    ASSERT_TRUE(gvtest::LobbyReader::Older(std::string(frame.begin(), frame.end()), 2, r));
    std::string head, low, high, bar, text;
    int lowByte = 0, highByte = 0;
    // The fields are taken by their known sizes, not by searching for the bar: a raw bound of 124
    // is the same byte as '|'.
    ASSERT_TRUE(r.Letters(2, head));
    EXPECT_EQ(head, "b(");
    ASSERT_TRUE(r.Byte(lowByte));
    ASSERT_TRUE(r.Letters(1, low));
    ASSERT_TRUE(r.Byte(highByte));
    // The closing bracket and the bar are taken together, so the next two letters start the second
    // field.
    ASSERT_TRUE(r.Letters(2, high));
    EXPECT_EQ(lowByte, 2);
    EXPECT_EQ(highByte, 3);
    EXPECT_EQ(high, "]|");
    ASSERT_TRUE(r.Letters(2, bar));
    EXPECT_EQ(bar, "t=");
    ASSERT_TRUE(r.Str8(text));
    EXPECT_EQ(text, "ann");
    EXPECT_TRUE(r.AtEnd());
}

} // namespace
