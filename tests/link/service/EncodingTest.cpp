// The request encoding, the field splitter, the file table and the clock of the online client's
// portable layer.
#include "link/service/Base64.h"
#include "link/service/SSEncDec.h"
#include "link/service/TestService.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the portable layer's text encodings, field splitter, string helpers, clock and file table
// with fixed inputs and known results. Encode turns a text into symbols and Values maps symbols
// back to their six-bit numbers, so the worked examples compare numbers and not characters. Values
// stops at the terminating NUL, so a closing symbol of value 0 still counts as an entry. The file
// table test also sets the application path and clears it at its end.
std::vector<int> Values(const char* blob)
{
    std::vector<int> v;
    for (const char* c = blob; *c; ++c)
        v.push_back(SSEncDec_GetKeyFromChar(*c));
    return v;
}

std::string Encode(const std::string& text)
{
    // The encoder's buffer belongs to the caller and is released with delete[], hence the array
    // form of unique_ptr.
    std::unique_ptr<char[]> blob(SSEncDec_String2Blob(text.c_str()));
    return blob.get();
}

TEST(SSEncDecTest, TheWorkedExamplesGiveTheirSymbols)
{
    // Bits are taken from the low end of each byte: 'a' is 0x61, so its low six bits give 33 and
    // the two left over give 1. With 'b' (0x62) following, its low four bits join them: 1 + (2 <<
    // 2) = 9.
    struct Case {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"abc", {33, 9, 54, 24, 0}},
        {"ab", {33, 9, 6}},
        {"a", {33, 1}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<char[]> blob(SSEncDec_String2Blob(c.text));
        EXPECT_EQ(Values(blob.get()), c.values) << c.text;
    }
}

TEST(SSEncDecTest, OnlyLengthsThatAreMultiplesOfThreeGetTheClosingSymbol)
{
    // Nought is left out because the empty text gets no closing symbol, although 0 is a multiple
    // of three.
    for (int n : {1, 2, 3, 4, 5, 6, 9}) {
        const std::string text(std::size_t(n), 'x');
        const std::vector<int> v = Values(Encode(text).c_str());
        // Bits rounded up to whole symbols: n = 4 gives 37 / 6 = 6, n = 3 gives 29 / 6 = 4 and
        // then the closing symbol makes 5.
        const std::size_t groups = std::size_t((8 * n + 5) / 6);
        EXPECT_EQ(v.size(), groups + (n % 3 == 0 ? 1 : 0)) << n;
        if (n % 3 == 0) {
            EXPECT_EQ(v.back(), 0) << n;
        }
    }
}

TEST(SSEncDecTest, BytesAboveTheAsciiRangeRoundTripAndTheServiceReadsTheSame)
{
    // Bytes from 0x80 up are negative where char is signed, so a sign extended into the shifts
    // would spoil neighbouring symbols. The 18 bytes also make the decoders cope with a closing
    // symbol.
    const std::string text = "f|15|u|Jos\xe9|p|\xff\x80\x7f|";
    const std::string blob = Encode(text);
    for (char c : blob)
        EXPECT_GE(SSEncDec_GetKeyFromChar(c), 0) << "every symbol is in the alphabet";
    EXPECT_EQ(blob.find_first_of("%&=+?# "), std::string::npos) << "nothing needs escaping";
    std::unique_ptr<char[]> back(SSEncDec_Blob2String(blob.c_str()));
    EXPECT_EQ(std::string(back.get()), text);
    EXPECT_EQ(gvtest::ServiceDecode(blob), text) << "the service's own decoder agrees";

    // Starts as null so that the delete[] is valid even if the failed call allocates nothing.
    unsigned char* bytes = nullptr;
    EXPECT_EQ(SSEncDec_Blob2ByteArray(&bytes, "B?"), -1) << "a character outside the alphabet";
    delete[] bytes;
}

TEST(Base64Test, EncodesWithPaddingAndDecodesBack)
{
    EXPECT_EQ(Base64Encode("Hi!", 3), "SGkh");
    EXPECT_EQ(Base64Encode("Hi", 2), "SGk=");
    std::string out;
    EXPECT_TRUE(Base64Decode("SGk=", out));
    EXPECT_EQ(out, "Hi");
    EXPECT_FALSE(Base64Decode("S*k=", out));
}

TEST(XPApiTest, FieldSplittingGivesTheFieldAndItsStart)
{
    // The buffer is shared by the cases, so the empty results also show that the previous field is
    // cleared. An empty field and one past the end both return -1.
    char field[8];
    struct Case {
        int n;
        int start;
        const char* field;
    } cases[] = {{0, 0, "a"}, {1, -1, ""}, {2, 3, "b"}, {3, -1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(XP_API_PARSE_DATA("a||b", field, sizeof field, c.n, '|'), c.start) << c.n;
        EXPECT_STREQ(field, c.field) << c.n;
    }
    // A field longer than the destination is cut, never written past it.
    char small[4];
    // Three characters and the terminator fit; the returned start, 2, does not depend on the cut.
    EXPECT_EQ(XP_API_PARSE_DATA("x|abcdefgh|y", small, sizeof small, 1, '|'), 2);
    EXPECT_STREQ(small, "abc");
    char* copy = nullptr;
    EXPECT_EQ(XP_API_PARSE_DATA_NEW("x|abcdefgh|y", &copy, 1, '|'), 2);
    EXPECT_STREQ(copy, "abcdefgh");
    delete[] copy;
}

TEST(XPApiTest, TextHelpers)
{
    char text[] = "  ab  ";
    EXPECT_STREQ(XP_API_STRTRIM(text), "ab  ");
    EXPECT_EQ(XP_API_STRICMP(nullptr, "a", -1), -1);
    // The limit of 2 compares only "AB" with "ab"; -1 compares the whole strings.
    EXPECT_EQ(XP_API_STRICMP("ABC", "abd", 2), 0);
    EXPECT_NE(XP_API_STRICMP("ABC", "abd", -1), 0);
    EXPECT_EQ(XP_API_ATOI(nullptr), 0);
    char lower[8];
    XP_API_TOLOWER("AbC", lower);
    EXPECT_STREQ(lower, "abc");
}

TEST(XPApiTest, ElapsedTimeIsRightAcrossTheWrapOfTheCount)
{
    // The count passes from the largest int to the smallest: 16 ticks up to 0x80000000 and 16
    // beyond it make 0x20.
    EXPECT_EQ(XP_API_ELAPSED(int(0x80000010), int(0x7ffffff0)), 0x20);
    EXPECT_EQ(XP_API_ELAPSED(5, -10), 15);
    // A socket layer's clock moves forward by its offset; another layer's does not.
    CVXPlayerSocketFactory moved, other;
    const int before = moved.GetTime();
    moved.SetClockOffset(18001);
    EXPECT_GE(XP_API_ELAPSED(moved.GetTime(), before), 18001);
    EXPECT_LT(XP_API_ELAPSED(other.GetTime(), before), 18001);
}

TEST(XPApiTest, TheFileTableHoldsEightFilesAndReusesAFreedSlot)
{
    gvtest::TempDir dir;
    setApplicationPath((dir.Path() + "/goalvex").c_str());
    gvtest::WriteFileBytes(dir.File("f.txt"), gvtest::Bytes("12345"));
    CXPFileTable files;
    int handles[8];
    // Handles start at 1, which leaves 0 to mean failure.
    for (int& h : handles) {
        h = XP_API_FILE_OPEN(files, "f.txt", "r");
        EXPECT_GT(h, 0);
    }
    EXPECT_EQ(XP_API_FILE_OPEN(files, "f.txt", "r"), 0) << "a ninth file";
    {
        CXPFileTable other;
        EXPECT_EQ(XP_API_FILE_OPEN(other, "f.txt", "r"), 1) << "another table has slots of its own";
    }
    XP_API_FILE_CLOSE(files, handles[3]);
    // The freed slot is the only one, so the same number must come back, and handles[3] is valid
    // again for the closing loop.
    EXPECT_EQ(XP_API_FILE_OPEN(files, "f.txt", "r"), handles[3]);
    EXPECT_EQ(XP_API_FILE_GET_LENGTH(files, handles[0]), 5);
    char buffer[8] = {};
    EXPECT_EQ(XP_API_FILE_READ(files, buffer, 1, 5, handles[0]), 5);
    EXPECT_STREQ(buffer, "12345");
    for (int h : handles)
        XP_API_FILE_CLOSE(files, h);
    // Tried after all the slots are free, so the 0 comes from the name and not from a full table.
    EXPECT_EQ(XP_API_FILE_OPEN(files, "missing.txt", "r"), 0);
    EXPECT_EQ(XP_API_FILE_OPEN(files, std::string(300, 'n').c_str(), "r"), 0) << "a path over 259 characters";
    setApplicationPath(nullptr);
}

} // namespace
