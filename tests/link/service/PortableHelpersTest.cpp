// The portable layer's number, address, search and character helpers, the name copies, and the
// traffic logs (off unless asked for, private to the user, never holding a secret).
#include "link/service/SSEncDec.h"
#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A buffer is filled in place and its own address returned, even for a refused base such as 1 or
// 37, where it receives an empty text. Digits above nine are capital letters, so 35 in base 36 is
// Z and 36 carries over to 10. The minimum int is a case of its own because its magnitude has no
// positive int to be negated into.
TEST(XPApiNumberTest, ItoaWritesTheDigitsOfEachBase)
{
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int. In base 2 it takes a sign, 32 digits and the terminator, 34 bytes, which the 40-byte
    // buffer below must hold.
    struct Case {
        int value, base;
        const char* text;
    } cases[] = {
        {0, 10, "0"},
        {7, 10, "7"},
        {-7, 10, "-7"},
        {255, 16, "FF"},
        {-255, 16, "-FF"},
        {5, 2, "101"},
        {35, 36, "Z"},
        {36, 36, "10"},
        {2147483647, 10, "2147483647"},
        {-2147483647 - 1, 10, "-2147483648"},
        {-2147483647 - 1, 2, "-10000000000000000000000000000000"},
        {10, 1, ""},  // no such base
        {10, 37, ""},
    };
    for (const Case& c : cases) {
        char out[40];
        // Filling with 'x' makes a missing terminator show: even the empty result of a refused
        // base has to be written, not found there by luck.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(XP_API_ITOA(c.value, out, sizeof out, c.base), out);
        EXPECT_STREQ(out, c.text) << c.value << " in base " << c.base;
    }
}

// An integer is written whole or not at all: 12345 needs six bytes with its terminator and the
// buffer has four, while -12 needs exactly four and fits.
TEST(XPApiNumberTest, TextsThatDoNotFitAreNotCutIntoAnotherNumber)
{
    char out[4];
    XP_API_ITOA(12345, out, sizeof out, 10);
    EXPECT_STREQ(out, "") << "a cut 123 would read as a different number";
    XP_API_ITOA(-12, out, sizeof out, 10);
    EXPECT_STREQ(out, "-12");

    char guarded[8];
    std::memset(guarded, '#', sizeof guarded);
    // A fraction, unlike an integer, may be cut: the long form has six decimals, as -2.25 shows
    // below, so a size of 4 keeps three characters and the terminator.
    XP_API_FTOA(1.5, guarded, 4);
    EXPECT_STREQ(guarded, "1.5");
    EXPECT_EQ(guarded[4], '#') << "nothing past the size given";
    char whole[32];
    EXPECT_STREQ(XP_API_FTOA(-2.25, whole, sizeof whole), "-2.250000");
}

// Read as hexadecimal, the value runs backwards: in 0x0100007F the lowest byte 7F is 127, then
// come 0, 0 and 1. The text conversion and its reverse are held to the same table, so they must
// agree on this order.
TEST(XPApiNumberTest, AddressesKeepTheFirstPartInTheLowestByte)
{
    struct Case {
        uint32_t address;
        const char* text;
    } cases[] = {
        {0x0100007Fu, "127.0.0.1"},
        {0x0200000Au, "10.0.0.2"},
        {0x00000000u, "0.0.0.0"},
        {0xFFFFFFFFu, "255.255.255.255"},
        {0x04030201u, "1.2.3.4"},
    };
    for (const Case& c : cases) {
        // Sixteen bytes are exactly enough for the longest address, 15 characters and the
        // terminator.
        char out[16];
        EXPECT_STREQ(XP_API_IP_INT2STR(c.address, out, sizeof out), c.text);
        bool ok = false;
        EXPECT_EQ(XP_API_IP_STR2INT(c.text, &ok), c.address) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

TEST(XPApiNumberTest, OnlyFourDottedNumbersOfAByteAreAnAddress)
{
    // Refusal covers the form as well as the range: 0004 has the value 4 but too many digits, and
    // a space on either side is enough to fail the whole text.
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.256", "1..2.3", "a.b.c.d", "1.2.3.4 ",
                             " 1.2.3.4", "1.2.3.-4", "1.2.3.0004", "1.2.3.4x", ".1.2.3", "1.2.3."}) {
        // Starting from true proves that a refusal clears the flag instead of leaving it as the
        // caller had it.
        bool ok = true;
        EXPECT_EQ(XP_API_IP_STR2INT(text, &ok), 0u) << "'" << text << "'";
        EXPECT_FALSE(ok) << "'" << text << "'";
    }
    bool ok = true;
    EXPECT_EQ(XP_API_IP_STR2INT(nullptr, &ok), 0u);
    EXPECT_FALSE(ok);
}

TEST(XPApiSearchTest, OccurrencesAreFoundFromEitherEndAndByCount)
{
    // The separators stand at offsets 1, 4 and 6 and the terminator at 7. XP_API_STRCHR points at
    // the separator itself, the first for 1 and the last for 0. XP_API_STRCHRFIND counts from one
    // and points just past the match, so the third gives offset 7, an empty text and not null.
    const char* text = "a|bc|d|";
    struct Case {
        const char* name;
        const char* got;
        const char* want; // null: none
    } cases[] = {
        {"first", XP_API_STRCHR(text, '|', 1), text + 1},
        {"last", XP_API_STRCHR(text, '|', 0), text + 6},
        {"absent", XP_API_STRCHR(text, '#', 1), nullptr},
        {"the first occurrence", XP_API_STRCHRFIND(text, '|', 1), text + 2},
        {"the second", XP_API_STRCHRFIND(text, '|', 2), text + 5},
        {"the third, at the end", XP_API_STRCHRFIND(text, '|', 3), text + 7},
        {"past the end", XP_API_STRCHRFIND(text, '|', 4), nullptr},
        {"no zeroth", XP_API_STRCHRFIND(text, '|', 0), nullptr},
        {"null text", XP_API_STRCHRFIND(nullptr, '|', 1), nullptr},
    };
    // These are char pointers compared with EXPECT_EQ, so the address has to match, not merely the
    // text found there.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(XPApiSearchTest, MemoryNationalityAndNameCopies)
{
    void* p = XP_API_MALLOC(16);
    ASSERT_NE(p, nullptr);
    XP_API_FREE(p);
    // A request for no bytes yields null, and the release below must accept null, so callers can
    // pair the two without a check.
    EXPECT_EQ(XP_API_MALLOC(0), nullptr);
    XP_API_FREE(nullptr);
    EXPECT_EQ(XP_API_GetNationality(17), 17);

    // Both name copies are new arrays the caller owns and must release with delete[], which the
    // unique_ptr of char[] does.
    std::unique_ptr<char[]> received(RevFromServerForName("Ana"));
    EXPECT_STREQ(received.get(), "Ana");
    std::unique_ptr<char[]> sent(SendToServerForName("Ana"));
    EXPECT_STREQ(sent.get(), "Ana");
    // Three characters reserve nine bytes and a terminator, ten in all, so indexes 3 to 9 lie
    // inside the copy and must be zero.
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(sent[std::size_t(i)], '\0') << "three bytes a character, zero-filled";
    EXPECT_EQ(RevFromServerForName(nullptr), nullptr);
    EXPECT_EQ(SendToServerForName(nullptr), nullptr);
}

// Each case goes through four conversions: the two that stop at a terminator and the two _Old
// forms that take a length. The cases sit on the edges where the encoded size changes, 0x07FF
// being the last unit of two bytes and 0x0800 the first of three. Units are converted singly, so
// half a surrogate pair gets three bytes and comes back unchanged.
TEST(XPApiUnicodeTest, UnitsAndBytesConvertBothWays)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> units;
        std::string utf8;
    } cases[] = {
        {"ASCII", {'G', 'o', 'a', 'l'}, "Goal"},
        {"two bytes", {0x00E9, 0x00F1}, "\xC3\xA9\xC3\xB1"},
        {"the last two-byte unit", {0x07FF}, "\xDF\xBF"},
        {"three bytes", {0x20AC, 'x', 0x65E5}, "\xE2\x82\xAC" "x" "\xE6\x97\xA5"},
        {"the first three-byte unit", {0x0800}, "\xE0\xA0\x80"},
        {"a surrogate half is a unit of its own", {0xD83D}, "\xED\xA0\xBD"},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> source = c.units;
        // The first conversion finds its end by a zero unit, which the case's own list lacks. The
        // _Old form below is given that list without the zero, so it must rely on the count.
        source.push_back(0);
        char bytes[64];
        std::memset(bytes, '#', sizeof bytes);
        // The count returned leaves out the terminator, which is still written.
        EXPECT_EQ(ConvertUnicodeToUTF8(source.data(), bytes, sizeof bytes), int(c.utf8.size())) << c.name;
        EXPECT_EQ(std::string(bytes), c.utf8) << c.name;
        EXPECT_EQ(ConvertUnicodeToUTF8_Old(c.units.data(), int(c.units.size()), bytes, sizeof bytes),
                  int(c.utf8.size())) << c.name;
        EXPECT_EQ(std::string(bytes), c.utf8) << c.name;

        uint16_t units[32];
        EXPECT_EQ(ConvertUTF8ToUnicode(c.utf8.c_str(), units, 32), int(c.units.size())) << c.name;
        EXPECT_EQ(std::vector<uint16_t>(units, units + c.units.size()), c.units) << c.name;
        EXPECT_EQ(units[c.units.size()], 0) << c.name;
        EXPECT_EQ(UTF8ToUnicode_Old(c.utf8.c_str(), int(c.utf8.size()), units, 32), int(c.units.size())) << c.name;
    }
}

TEST(XPApiUnicodeTest, MalformedBytesEndTheConversionThere)
{
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // without the break, \x80 would swallow the c and d after it. In each case the units before
    // the bad sequence are kept, and nothing after it is converted.
    struct Case {
        const char* name;
        std::string utf8;
        std::vector<uint16_t> units;
    } cases[] = {
        {"a stray continuation byte", "ab\x80" "cd", {'a', 'b'}},
        {"a two-byte sequence cut by the end", "a\xC3", {'a'}},
        {"a three-byte sequence cut by the end", "a\xE2\x82", {'a'}},
        {"a sequence broken by a plain byte", "a\xE2" "x\xAC" "b", {'a'}},
        {"an over-long two-byte form", "a\xC0\xAF", {'a'}},
        {"an over-long three-byte form", "a\xE0\x80\xAF", {'a'}},
        {"a four-byte character", "a\xF0\x9F\x98\x80", {'a'}},
        {"a byte no text holds", "a\xFF", {'a'}},
    };
    for (const Case& c : cases) {
        uint16_t units[16];
        // The filler is not zero, so the zero checked after the last unit must have been written
        // by the conversion.
        std::fill(units, units + 16, uint16_t(0xBEEF));
        EXPECT_EQ(ConvertUTF8ToUnicode(c.utf8.c_str(), units, 16), int(c.units.size())) << c.name;
        EXPECT_EQ(std::vector<uint16_t>(units, units + c.units.size()), c.units) << c.name;
        EXPECT_EQ(units[c.units.size()], 0) << c.name;
    }
    // The length bounds the old form: a sequence cut by the length is not read past it.
    const char text[] = "\xC3\xA9\xC3\xA9";
    uint16_t units[8];
    // Three bytes hold one whole character and the first byte of another. The byte completing it
    // is in the array, so a conversion that ignored the length would return 2.
    EXPECT_EQ(UTF8ToUnicode_Old(text, 3, units, 8), 1);
    EXPECT_EQ(units[0], 0x00E9);
}

TEST(XPApiUnicodeTest, ConversionsStayInsideTheirDestination)
{
    const uint16_t euros[] = {0x20AC, 0x20AC, 0x20AC, 0};
    char bytes[12];
    std::memset(bytes, '#', sizeof bytes);
    // Room for one character and a half: only the whole one is written.
    EXPECT_EQ(ConvertUnicodeToUTF8(euros, bytes, 6), 3);
    EXPECT_STREQ(bytes, "\xE2\x82\xAC");
    EXPECT_EQ(bytes[6], '#');
    // The three-bytes-per-unit rule always has room.
    EXPECT_EQ(ConvertUnicodeToUTF8(euros, bytes, 3 * 3 + 1), 9);

    uint16_t units[4];
    std::fill(units, units + 4, uint16_t(0xBEEF));
    // The size counts units including the terminator: 3 leaves room for a and b, and the fourth
    // unit keeps its filler.
    EXPECT_EQ(ConvertUTF8ToUnicode("abcdef", units, 3), 2);
    EXPECT_EQ(units[2], 0);
    EXPECT_EQ(units[3], 0xBEEF);
    // The units still hold the result of the call before, which is why the first is expected to be
    // 'a'.
    EXPECT_EQ(ConvertUTF8ToUnicode("abc", units, 0), 0);
    EXPECT_EQ(units[0], 'a') << "a zero size writes nothing";
}

// ---- the traffic logs -------------------------------------------------------------------------

class TrafficLogTest : public ::testing::Test {
protected:
    gvtest::TempDir dir;
    CXPTrafficLogs logs;

    void SetUp() override
    {
        // The logs are looked for in this folder, so the application path is set to a name inside
        // the temporary one before any log opens. The variable is cleared too, or a setting in the
        // tester's own environment would decide the outcome.
        setApplicationPath((dir.Path() + "/goalvex").c_str());
        ::unsetenv("GV_TRAFFIC_LOG");
    }
    void TearDown() override
    {
        ::unsetenv("GV_TRAFFIC_LOG");
        // The path and the variable belong to the whole process and would otherwise carry over
        // into later tests.
        setApplicationPath(nullptr);
    }
    // A missing file gives a marker text, so it can't be mistaken for an empty log.
    std::string Read(const char* name)
    {
        std::vector<uint8_t> bytes;
        if (!gvtest::ReadFileBytes(dir.File(name), bytes))
            return "<missing>";
        return std::string(bytes.begin(), bytes.end());
    }
    static std::string Blob(const std::string& plain)
    {
        std::unique_ptr<char[]> blob(SSEncDec_String2Blob(plain.c_str()));
        return blob.get();
    }
    // The plain text of the first b field of a logged request.
    static std::string LoggedPlain(const std::string& logged)
    {
        const std::size_t at = logged.find("b=");
        if (at == std::string::npos)
            return "<no b field>";
        // The field ends at the first character outside the blob alphabet or at the end of the
        // log, so the same search serves a query followed by & and a body.
        std::size_t end = at + 2;
        while (end < logged.size() && SSEncDec_GetKeyFromChar(logged[end]) >= 0)
            ++end;
        std::unique_ptr<char[]> plain(SSEncDec_Blob2String(logged.substr(at + 2, end - at - 2).c_str()));
        return plain ? plain.get() : "<bad blob>";
    }
    // Feeds the bytes to the send log in order, the last piece being shorter when they don't
    // divide evenly: 10 bytes in pieces of 7 go as 7 and 3. A piece of zero would loop forever.
    void Save(const std::string& bytes, std::size_t piece)
    {
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            XP_DEBUG_SAVE_SENDDATA_LOG(logs, bytes.data() + at, int(std::min(piece, bytes.size() - at)));
    }
};

TEST_F(TrafficLogTest, TheLogsStayClosedUnlessTheDebugSettingAsks)
{
    // The null entry means unset and has to come first: it relies on SetUp having cleared the
    // variable, and after any setenv the earlier value would remain.
    for (const char* setting : {static_cast<const char*>(nullptr), "0", "yes", ""}) {
        if (setting)
            ::setenv("GV_TRAFFIC_LOG", setting, 1);
        XP_DEBUG_OPEN_SENDDATA_LOG(logs);
        XP_DEBUG_OPEN_RECVDATA_LOG(logs);
        // Saving and closing must be harmless after an open that was refused, since callers do not
        // ask whether the log is on.
        XP_DEBUG_SAVE_SENDDATA_LOG(logs, "GET /x?b=abc", 12);
        XP_DEBUG_SAVE_RECVDATA_LOG(logs, "f|15|r|s|", 9);
        XP_DEBUG_CLOSE_SENDDATA_LOG(logs);
        XP_DEBUG_CLOSE_RECVDATA_LOG(logs);
        EXPECT_FALSE(gvtest::FileExists(dir.File("log_send.txt"))) << (setting ? setting : "unset");
        EXPECT_FALSE(gvtest::FileExists(dir.File("log_recv.txt"))) << (setting ? setting : "unset");
    }
}

TEST_F(TrafficLogTest, OnTheyHoldTheTrafficWithEverySecretMasked)
{
    ::setenv("GV_TRAFFIC_LOG", "1", 1);
    // What is masked depends on the request: u stays readable in the login but is masked in
    // request 5, where it carries the access key. The last case has no secret and must pass
    // unchanged.
    struct Case {
        const char* name;
        std::string plain;
        std::string logged;
        bool post;
    } cases[] = {
        {"a login", "f|15|i|20107|u|ana|p|s3cret|un|1|n|0|l|EN|t|1",
         "f|15|i|20107|u|ana|p|*|un|1|n|0|l|EN|t|1", true},
        {"a password change", "f|50|i|20107|u|ana|p|old1|np|new22|vp|new22|",
         "f|50|i|20107|u|ana|p|*|np|*|vp|*|", false},
        {"the video account", "f|105|i|20107|u|0|gu|ana.video|gp|s3cret|l|t|vc|d|",
         "f|105|i|20107|u|0|gu|ana.video|gp|*|l|t|vc|d|", true},
        {"a download's access key", "f|5|i|19275|u|k3v9q2m8x7w4|p|res_db|", "f|5|i|19275|u|*|p|*|", false},
        {"nothing secret", "f|97|i|20107|u|1001|a|3|", "f|97|i|20107|u|1001|a|3|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string blob = Blob(c.plain);
        const std::string request =
            c.post ? "POST /xplayer/gateway.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nb=" + blob + "&v=1.2.7"
                   : "GET /xplayer/gateway.php?b=" + blob + "&v=1.2.7 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // Whole, and cut into pieces small enough to split the field many times.
        for (std::size_t piece : {request.size(), std::size_t(7), std::size_t(1)}) {
            // With one-byte pieces even "b=" arrives in two calls, so the log has to carry its
            // place in the request from one save to the next. The file is read after closing, when
            // the request is complete.
            XP_DEBUG_OPEN_SENDDATA_LOG(logs);
            Save(request, piece);
            XP_DEBUG_CLOSE_SENDDATA_LOG(logs);
            const std::string logged = Read("log_send.txt");
            EXPECT_EQ(LoggedPlain(logged), c.logged) << "pieces of " << piece;
            // A masked request must not contain the original blob anywhere. With nothing to mask,
            // the blob must stand unchanged directly after "b=".
            EXPECT_EQ(logged.find(blob), c.plain == c.logged ? logged.find("b=") + 2 : std::string::npos);
            EXPECT_EQ(logged.find("s3cret"), std::string::npos);
            EXPECT_NE(logged.find(c.post ? "POST /xplayer/gateway.php" : "GET /xplayer/gateway.php?b="),
                      std::string::npos);
            EXPECT_NE(logged.find("&v=1.2.7"), std::string::npos);
        }
    }

    XP_DEBUG_OPEN_RECVDATA_LOG(logs);
    // Received pieces are joined in order with nothing added between them.
    XP_DEBUG_SAVE_RECVDATA_LOG(logs, "f|15|r|s|", 9);
    XP_DEBUG_SAVE_RECVDATA_LOG(logs, "u|1001|", 7);
    XP_DEBUG_CLOSE_RECVDATA_LOG(logs);
    EXPECT_EQ(Read("log_recv.txt"), "f|15|r|s|u|1001|");
}

TEST_F(TrafficLogTest, TheLogFilesAreTheUsersAloneAndNeverFollowALink)
{
    ::setenv("GV_TRAFFIC_LOG", "1", 1);
    // The file exists beforehand with old text and is made readable by others, using chmod because
    // a creation mode would depend on the umask. Opening must therefore both discard the text and
    // narrow the permissions of an existing file.
    gvtest::WriteFileBytes(dir.File("log_recv.txt"), gvtest::Bytes("old"));
    ::chmod(dir.File("log_recv.txt").c_str(), 0644);
    XP_DEBUG_OPEN_RECVDATA_LOG(logs);
    XP_DEBUG_SAVE_RECVDATA_LOG(logs, "new", 3);
    XP_DEBUG_CLOSE_RECVDATA_LOG(logs);
    EXPECT_EQ(Read("log_recv.txt"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("log_recv.txt").c_str(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string elsewhere = dir.File("elsewhere.txt");
    gvtest::WriteFileBytes(elsewhere, gvtest::Bytes("keep"));
    // The log's name now leads to another file. Opening, saving and closing must leave that file's
    // text as it was.
    ASSERT_EQ(::symlink(elsewhere.c_str(), dir.File("log_send.txt").c_str()), 0);
    XP_DEBUG_OPEN_SENDDATA_LOG(logs);
    XP_DEBUG_SAVE_SENDDATA_LOG(logs, "GET / HTTP/1.1\r\n", 16);
    XP_DEBUG_CLOSE_SENDDATA_LOG(logs);
    EXPECT_EQ(Read("elsewhere.txt"), "keep");
}

} // namespace
